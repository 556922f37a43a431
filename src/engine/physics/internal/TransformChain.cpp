/*
 * Records local values from a leaf up to its root, then walks that path again later, stopping at
 * the first difference.
 */
#include "engine/physics/internal/TransformChain.h"

#include "engine/core/Transform.h"

namespace Engine {

bool TransformChain::Changed(const Transform* leaf) const {
    size_t i = 0;
    for (const Transform* t = leaf; t; t = t->parent(), ++i) {
        if (i >= _entries.size()) return true;
        const Entry& e = _entries[i];
        if (e.transform != t || e.scale != t->localScale()) return true;
        // With a full depth of 1, only the leaf's position and rotation count.
        if (i < _fullDepth && (e.position != t->localPosition() || e.rotation != t->localRotation()))
            return true;
    }
    // Catches a chain that now ends sooner, say 2 transforms against 3 recorded.
    return i != _entries.size();
}

void TransformChain::Take(const Transform* leaf, size_t fullDepth) {
    _entries.clear();
    _fullDepth = fullDepth;
    for (const Transform* t = leaf; t; t = t->parent())
        _entries.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
}

}  // namespace Engine
