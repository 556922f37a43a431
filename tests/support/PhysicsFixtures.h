#pragma once

// Small builders and recorders for physics tests: boxes, capsules, bodies,
// and a component that writes down every contact and trigger callback.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace PhysicsFixtures {

inline Engine::BoxCollider* MakeBox(const std::string& name, glm::vec3 position, glm::vec3 size,
                                    Engine::Transform* parent = nullptr) {
    auto* go = Engine::GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->SetSize(size);
    return box;
}

inline Engine::CapsuleCollider* MakeCapsule(Engine::GameObject* go, float radius, float height,
                                            glm::vec3 centre = glm::vec3(0.0f)) {
    auto* capsule = go->AddComponent<Engine::CapsuleCollider>();
    capsule->SetRadius(radius);
    capsule->SetHeight(height);
    capsule->SetCenter(centre);
    return capsule;
}

// A racer-like body: frozen rotation, a capsule whose base is the object's
// position.
inline Engine::Rigidbody* MakeRacer(const std::string& name, glm::vec3 position, float radius = 0.2f,
                                    float height = 0.5f) {
    auto* go = Engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* body = go->AddComponent<Engine::Rigidbody>();
    body->SetFreezeRotation(true);
    MakeCapsule(go, radius, height, glm::vec3(0.0f, height * 0.5f, 0.0f));
    return body;
}

// Writes "kind other-object [this-collider-object]" for every callback.
class Recorder : public Engine::Component {
public:
    void OnCollisionEnter(const Engine::Collision& c) override { Add("collision-enter", c); }
    void OnCollisionExit(const Engine::Collision& c) override { Add("collision-exit", c); }
    void OnTriggerEnter(Engine::Collider* other) override { log.push_back("trigger-enter " + other->name()); }
    void OnTriggerExit(Engine::Collider* other) override { log.push_back("trigger-exit " + other->name()); }

    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& line : log) n += line == entry;
        return n;
    }

    std::vector<std::string> log;
    std::vector<Engine::Collision> enters;

private:
    void Add(const char* kind, const Engine::Collision& c) {
        log.push_back(std::string(kind) + " " + c.gameObject->name() + " via " + c.thisCollider->name());
        if (std::string(kind) == "collision-enter") enters.push_back(c);
    }
};

// Sets the body's velocity every physics step, the way the racers do.
class Driver : public Engine::Component {
public:
    void FixedUpdate() override {
        if (auto* body = GetComponent<Engine::Rigidbody>()) body->SetVelocity(velocity);
    }
    glm::vec3 velocity{0.0f};
};

}  // namespace PhysicsFixtures
