#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {

// Draws a mesh at its object's transform with a material. Several renderers
// may share one material; `material()` gives this renderer its own copy on
// first use, so changing it changes this object alone.
class MeshRenderer : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
    MaterialPtr sharedMaterial;

    // Picks a shared primitive mesh (with its morph target, if any).
    void SetPrimitive(PrimitiveType type, MorphTarget morph = MorphTarget::None);
    // Shortcut for a plain coloured primitive: its own material of that colour.
    void Setup(PrimitiveType type, const glm::vec4& color, MorphTarget morph = MorphTarget::None);

    Material* material();
    const Material& drawMaterial() const;  // the material drawing uses

    // Weight of the mesh's morph target, 0 (base shape) to 100 (target).
    // Only index 0 exists; other indices are ignored with a warning.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;

private:
    std::weak_ptr<Material> _ownMaterial;  // the copy this renderer made
    float _blendWeight = 0.0f;
};

}  // namespace Engine
