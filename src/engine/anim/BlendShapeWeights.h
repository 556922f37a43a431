#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

// The blend-shape weights of the mesh on this object: named morph targets,
// each with a weight from 0 (base shape) to 100 (full target). The renderer
// of the object reads the weights and applies the morphs it knows by name.
class BlendShapeWeights : public Component {
public:
    bool WantsFrameUpdates() const override { return false; }

    // Declares a shape and returns its index; a name declared twice keeps
    // its first index.
    int AddBlendShape(const std::string& shapeName, float weight = 0.0f);
    int GetBlendShapeIndex(const std::string& shapeName) const;  // -1 if none
    const std::string& GetBlendShapeName(int index) const;
    int blendShapeCount() const { return static_cast<int>(_shapes.size()); }

    // Weights are clamped to [0, 100]. An index without a shape is a warning
    // naming the object and the index, and changes nothing.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    // The weight as a fraction 0..1, as the renderer applies it.
    float GetBlendShapeFraction(int index) const { return GetBlendShapeWeight(index) / 100.0f; }

private:
    struct Shape {
        std::string name;
        float weight = 0.0f;
    };
    bool Check(int index, const char* operation) const;

    std::vector<Shape> _shapes;
};

}  // namespace Engine
