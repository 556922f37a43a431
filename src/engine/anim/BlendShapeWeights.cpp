/*
 * Keeps named weights in a vector and hands out positions in it as indices. Entries are not
 * removed or reordered once added, so an index stays valid for the life of the component. Writes
 * go through one checked setter, which warns and changes nothing on a bad index or NaN; reads
 * answer a bad index quietly with an empty name or 0.
 */
#include "engine/anim/BlendShapeWeights.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

int BlendShapeWeights::AddBlendShape(const std::string& shapeName, float weight) {
    if (int existing = GetBlendShapeIndex(shapeName); existing >= 0) return existing;
    // Pushed at 0 so that the setter can clamp the caller's weight; a NaN weight leaves the new
    // shape at 0.
    _shapes.push_back({shapeName, 0.0f});
    const int index = static_cast<int>(_shapes.size()) - 1;
    SetBlendShapeWeight(index, weight);
    return index;
}

int BlendShapeWeights::GetBlendShapeIndex(const std::string& shapeName) const {
    for (size_t i = 0; i < _shapes.size(); ++i)
        if (_shapes[i].name == shapeName) return static_cast<int>(i);
    return -1;
}

const std::string& BlendShapeWeights::GetBlendShapeName(int index) const {
    // Static, because the returned reference must outlive the call.
    static const std::string none;
    return index >= 0 && index < blendShapeCount() ? _shapes[static_cast<size_t>(index)].name : none;
}

bool BlendShapeWeights::Check(int index, const char* operation) const {
    if (index >= 0 && index < blendShapeCount()) return true;
    Log::Warning(std::string(operation) + " on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                 "': no blend shape " + std::to_string(index) + " (the mesh has " +
                 std::to_string(blendShapeCount()) + ")");
    return false;
}

void BlendShapeWeights::SetBlendShapeWeight(int index, float weight) {
    if (!Check(index, "SetBlendShapeWeight")) return;
    // Tested before the clamp: comparisons with NaN are false, so std::clamp would let it through.
    if (std::isnan(weight)) {
        Log::Warning("SetBlendShapeWeight on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                     "': weight is not a number; kept " + std::to_string(_shapes[static_cast<size_t>(index)].weight));
        return;
    }
    _shapes[static_cast<size_t>(index)].weight = std::clamp(weight, 0.0f, 100.0f);
}

float BlendShapeWeights::GetBlendShapeWeight(int index) const {
    return index >= 0 && index < blendShapeCount() ? _shapes[static_cast<size_t>(index)].weight : 0.0f;
}

}  // namespace Engine
