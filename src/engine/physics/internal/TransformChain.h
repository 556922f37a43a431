#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

class Transform;

// A record of the local values of a transform and all its parents, so the
// physics world can tell cheaply (without matrix work) whether an object
// moved, was re-parented or changed scale since the last look. Entries at
// `fullDepth` and above are compared on scale only: a collider that rides a
// body cares about where it sits on the body, not about where the body went.
class TransformChain {
public:
    bool Changed(const Transform* leaf) const;
    void Take(const Transform* leaf, size_t fullDepth = static_cast<size_t>(-1));
    void Clear() { _entries.clear(); }

private:
    struct Entry {
        const Transform* transform;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    std::vector<Entry> _entries;
    size_t _fullDepth = 0;
};

}  // namespace Engine
