/*
 * Derives world matrices, rotations and scales from local values and the parent chain, on demand.
 * A change marks the subtree stale; a later read refreshes the parents it needs first, then
 * itself. World-space setters convert into the parent's space and end in the local setters, which
 * do the marking. Reparenting moves the object's owning pointer to another list and then restores
 * its world pose if asked.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine {

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Applied Z first, then X, then Y (Y outermost).
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // Inverse of EulerToQuat for the Y-X-Z decomposition; angles in [0, 360).
    const glm::mat3 m = glm::mat3_cast(q);
    // This element is -sin(x); rounding can push it just past 1, where asin would give NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis, so y takes the whole
        // turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Wraps -90 to 270. As asin stays within 90 degrees of zero, (100, 0, 0) comes back as
        // (80, 180, 180), the same rotation.
        degrees[i] = std::fmod(degrees[i], 360.0f);
        if (degrees[i] < 0) degrees[i] += 360.0f;
    }
    return degrees;
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parentObject();
    return p ? p->transform() : nullptr;
}

void Transform::RefreshMatrix() const {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                            glm::scale(glm::mat4(1.0f), _localScale);
    if (Transform* p = parent()) {
        const WorldValues& up = p->Matrix();
        _world.localToWorld = up.localToWorld * local;
        // Multiplied per component, so a parent's rotation does not enter into it.
        _world.scale = up.scale * _localScale;
    } else {
        _world.localToWorld = local;
        _world.scale = _localScale;
    }
    _matrixStale = false;
    // The inverse is left for worldToLocalMatrix() to work out when somebody asks.
    _inverseStale = true;
}

void Transform::RefreshRotation() const {
    if (Transform* p = parent())
        _world.rotation = p->rotation() * _localRotation;
    else
        _world.rotation = _localRotation;
    _rotationStale = false;
}

void Transform::MarkWorldStale() {
    if (_changeList && !_changeReported) ReportChange();
    // One stale flag is not enough to stop: after a read of rotation() alone the matrix is still
    // stale, yet children may hold fresh rotations.
    if (_matrixStale && _rotationStale) return;
    _matrixStale = _rotationStale = true;
    if (GameObject* go = gameObject())
        for (auto& child : go->_children) child->transform()->MarkWorldStale();
}

void Transform::ReportChangesTo(std::vector<Transform*>* list, void* tag) {
    _changeTag = list ? tag : nullptr;
    // Setting the same list again only replaces the tag and makes no new report.
    if (list == _changeList) return;
    _changeList = list;
    _changeReported = false;
    if (list) ReportChange();
}

glm::mat4 Transform::worldToLocalMatrix() const {
    // Must come before the test below, because refreshing the matrix is what marks the inverse
    // stale.
    const WorldValues& world = Matrix();
    if (_inverseStale) {
        _world.worldToLocal = glm::inverse(world.localToWorld);
        _inverseStale = false;
    }
    return _world.worldToLocal;
}

glm::vec3 Transform::position() const {
    if (Transform* p = parent()) return p->TransformPoint(_localPosition);
    return _localPosition;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (Transform* par = parent())
        SetLocalPosition(par->InverseTransformPoint(p));
    else
        SetLocalPosition(p);
}

void Transform::SetRotation(const glm::quat& q) {
    if (Transform* p = parent())
        SetLocalRotation(glm::inverse(p->rotation()) * q);
    else
        SetLocalRotation(q);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    // Nothing to do if the parent stays the same. An object with neither parent nor scene is in no
    // root list yet, so a null parent must still place it.
    if ((newParent ? newParent->gameObject() : nullptr) == go->parentObject() && (newParent || go->_scene))
        return;
    // Read before the move, as afterwards these would be derived from the new parent.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    const bool wasActive = go->activeInHierarchy();

    World& world = World::Current();
    Scene* scene = go->scene();
    std::unique_ptr<GameObject> owned = world.Detach(go);
    if (newParent) {
        GameObject* p = newParent->gameObject();
        go->_parent = p;
        p->_children.push_back(std::move(owned));
    } else {
        go->_parent = nullptr;
        go->_scene = scene ? scene : world.TargetScene();
        go->_scene->_roots.push_back(std::move(owned));
    }
    // Needed even when the pose is restored below: a local setter that finds its value unchanged
    // returns without marking, which would leave world values from the old parent.
    MarkWorldStale();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        // Dividing by the size and multiplying by the sign keeps mirrored parents right: world 6
        // under parent -2 gives -3. The floor avoids dividing by zero; a zero parent scale gives a
        // local 0.
        SetLocalScale(worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) *
                      glm::sign(parentScale));
    }
    // The callbacks run last, once the object has its new place and pose, and only if the move
    // changed its activity.
    const bool isActive = go->activeInHierarchy();
    if (wasActive != isActive) {
        if (isActive)
            world.OnActivated(go);
        else
            world.OnDeactivated(go);
    }
}

int Transform::childCount() const { return static_cast<int>(gameObject()->_children.size()); }

Transform* Transform::GetChild(int index) const {
    auto& children = gameObject()->_children;
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[index]->transform();
}

// Looks at direct children only and returns the first match.
Transform* Transform::Find(const std::string& childName) const {
    for (auto& child : gameObject()->_children)
        if (child->name() == childName) return child->transform();
    return nullptr;
}

std::vector<std::unique_ptr<GameObject>>* Transform::SiblingList(GameObject* go) {
    if (go->_parent) return &go->_parent->_children;
    if (go->_scene) return &go->_scene->_roots;
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    auto* list = SiblingList(gameObject());
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == gameObject()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = SiblingList(gameObject());
    if (!list || list->empty()) return;
    const int from = GetSiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    // Moving the pointer out first leaves a null entry, so the erase does not destroy the object.
    auto owned = std::move((*list)[from]);
    list->erase(list->begin() + from);
    // The index counts the list without the object, so it lands exactly at `to`: moving A to 2 in
    // A B C D gives B C A D.
    list->insert(list->begin() + to, std::move(owned));
}

// The clamp in SetSiblingIndex brings this large index down to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

}  // namespace Engine
