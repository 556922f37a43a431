/*
 * Decides which mesh and material one object is drawn with, and how far its morph is blended in.
 * The shared pointer holds the material in use, while a weak one remembers the material this
 * renderer made; comparing the two tells `material()` whether it must copy before handing out
 * something to edit.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
const Material& DefaultMaterial() {
    static const Material material("Default");
    return material;
}
}  // namespace

void MeshRenderer::SetPrimitive(PrimitiveType type, MorphTarget morph) {
    mesh = Mesh::Primitive(type, morph);
}

void MeshRenderer::Setup(PrimitiveType type, const glm::vec4& color, MorphTarget morph) {
    SetPrimitive(type, morph);
    // Without an owning object to take a name from, the material is called "Material".
    sharedMaterial = std::make_shared<Material>(gameObject() ? gameObject()->name() : "Material");
    sharedMaterial->color = color;
    _ownMaterial = sharedMaterial;
}

Material* MeshRenderer::material() {
    // Assigning another shared material since the last call means the copy
    // is no longer ours to edit.
    if (!sharedMaterial || sharedMaterial != _ownMaterial.lock()) {
        sharedMaterial =
            sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        // Held weakly so that a replaced material can still be freed; once expired it locks to
        // null, which never equals a set `sharedMaterial`.
        _ownMaterial = sharedMaterial;
    }
    return sharedMaterial.get();
}

const Material& MeshRenderer::drawMaterial() const {
    return sharedMaterial ? *sharedMaterial : DefaultMaterial();
}

void MeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index != 0) {
        Log::Warning("MeshRenderer '" + name() + "': blend shape " + std::to_string(index) +
                     " does not exist");
        return;
    }
    _blendWeight = std::clamp(weight, 0.0f, 100.0f);
}

float MeshRenderer::GetBlendShapeWeight(int index) const { return index == 0 ? _blendWeight : 0.0f; }

}  // namespace Engine
