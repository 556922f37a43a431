#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Scene;

using SceneBuilder = std::function<void(Scene&)>;

// A loaded scene: owns its root objects.
class Scene {
public:
    Scene(int buildIndex, std::string name) : _buildIndex(buildIndex), _name(std::move(name)) {}
    int buildIndex() const { return _buildIndex; }
    const std::string& name() const { return _name; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    int _buildIndex;
    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

// The state of an asynchronous scene load; done on a later frame.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0.0f;
    std::function<void()> completed;
};

}  // namespace Engine
