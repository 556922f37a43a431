#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace Engine {

// Position, rotation and scale relative to the parent. World values are
// derived from the chain of parents when first read and kept until a local
// value of this transform or of a parent changes, or the parent does.
class Transform : public Component {
public:
    const glm::vec3& localPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p) {
        if (SameBits(p, _localPosition)) return;
        _localPosition = p;
        ++_localChanges;
        MarkWorldStale();
    }
    const glm::quat& localRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q) {
        if (SameBits(q, _localRotation)) return;
        _localRotation = q;
        ++_localChanges;
        MarkWorldStale();
    }
    const glm::vec3& localScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s) {
        if (SameBits(s, _localScale)) return;
        _localScale = s;
        ++_localChanges;
        MarkWorldStale();
    }
    // Counts the changes to this transform's own values (a RectTransform's
    // layout among them): equal counts, nothing of it changed in between.
    uint64_t localChanges() const { return _localChanges; }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const {
        if (_rotationStale) RefreshRotation();
        return _world.rotation;
    }
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const { return Matrix().scale; }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localToWorldMatrix() const { return Matrix().localToWorld; }
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

    Transform* parent() const;
    // Moves this object under `parent` (nullptr: to the root of its scene).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(const std::string& childName) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // Reports this transform's changes to `list` (nullptr: no more reports):
    // it adds itself once when its world values may have changed (a local
    // value of it or of a parent, its place in the hierarchy) and not again
    // until the report is taken. The physics world watches its objects this
    // way, so a step looks only at what moved. Reports at once when set; a
    // report already on the old list stays there for its owner to drop.
    // `tag` is the list owner's own record of this transform, handed back by
    // changeTag() so that a report needs no search to find it.
    void ReportChangesTo(std::vector<Transform*>* list, void* tag = nullptr);
    std::vector<Transform*>* changeList() const { return _changeList; }
    void* changeTag() const { return _changeTag; }
    // The next change is reported again. Brings the world rotation (and so
    // every parent's) up to date: a change anywhere above then always walks
    // down to this transform.
    void TakeChangeReport() {
        _changeReported = false;
        rotation();
    }

    // Whether this is a RectTransform (RectTransform::Of casts without RTTI).
    bool isRectTransform() const { return _isRect; }

protected:
    void CountLocalChange() { ++_localChanges; }
    bool _isRect = false;  // set by RectTransform

private:
    friend class World;

    // The world values, each the parent's combined with the local one.
    struct WorldValues {
        glm::mat4 localToWorld{1.0f};
        glm::mat4 worldToLocal{1.0f};                // valid only while _inverseStale is false
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // kept apart: many read only the rotation
        glm::vec3 scale{1.0f};
    };
    const WorldValues& Matrix() const {
        if (_matrixStale) RefreshMatrix();
        return _world;
    }
    void RefreshMatrix() const;  // the matrix and the scale
    void RefreshRotation() const;
    // Setting a value to the very bits it has changes nothing, so the world
    // values stay.
    template <class T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    // Marks the world values of this transform and of everything below it
    // stale. A transform's values are only ever fresh when its parent's are,
    // so the walk stops where it finds both stale (a watched transform whose
    // report was taken has a fresh rotation, so the walk always reaches it).
    void MarkWorldStale();
    void ReportChange() {
        _changeReported = true;
        _changeList->push_back(this);
    }

    static std::vector<std::unique_ptr<GameObject>>* SiblingList(GameObject* go);

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable WorldValues _world;
    mutable bool _matrixStale = true;
    mutable bool _rotationStale = true;
    mutable bool _inverseStale = true;
    bool _changeReported = false;
    uint64_t _localChanges = 0;
    std::vector<Transform*>* _changeList = nullptr;
    void* _changeTag = nullptr;
};

// Euler angles in degrees in the Z, X, Y order game code expects.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace Engine
