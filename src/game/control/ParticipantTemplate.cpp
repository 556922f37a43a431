#include "game/control/ParticipantTemplate.h"

#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/control/BotInputController.h"
#include "game/control/PlayerHelper.h"
#include "game/race/NameTagPlacer.h"
#include "game/race/PlayerController.h"

using Engine::GameObject;

namespace {

constexpr glm::vec4 POINTER_COLOR_PLAYER{0.2f, 0.85f, 0.3f, 1.0f};
constexpr glm::vec4 POINTER_COLOR_BOT{0.9f, 0.3f, 0.25f, 1.0f};
constexpr glm::vec4 TRAIL_COLOR{1.0f, 0.95f, 0.6f, 0.6f};

// The name and flag above the racer: a small world-space canvas, one world
// unit per 140 canvas units, facing the camera behind the racers. The name
// starts right after the flag, so a flag always sits beside its own name and
// never drifts over the next lane. A dark backing keeps the white name
// readable over snow and sky, and far away the tag keeps a least size.
void AddNameTag(GameObject& root, PlayerController& controller) {
    GameObject* tag = GameObject::Create("NameTag", root.transform(), true);
    tag->transform()->SetLocalPosition({0.0f, ParticipantTemplate::NAME_TAG_HEIGHT, 0.0f});
    tag->transform()->SetLocalScale(glm::vec3(1.0f / 140.0f));
    auto* canvas = tag->AddComponent<Engine::Canvas>();
    canvas->renderMode = Engine::RenderMode::WorldSpace;
    static_cast<Engine::RectTransform*>(tag->transform())->SetSizeDelta({220.0f, 44.0f});
    tag->AddComponent<NameTagPlacer>();
    Engine::Image* backing = Engine::UiFactory::AddImage(
        Engine::UiFactory::Stretch(tag->transform(), "Backing"), {0.0f, 0.0f, 0.0f, 0.45f}, "rounded(20)");
    backing->raycastTarget = false;

    GameObject* flag = GameObject::Create("Flag", tag->transform(), true);
    auto* flagRect = static_cast<Engine::RectTransform*>(flag->transform());
    flagRect->SetAnchoredPosition({-70.0f, 0.0f});
    flagRect->SetSizeDelta({40.0f, 28.0f});
    controller._playerFlag = flag->AddComponent<Engine::Image>();
    flag->SetActive(false);  // until a flag is given

    GameObject* label = GameObject::Create("Name", tag->transform(), true);
    auto* labelRect = static_cast<Engine::RectTransform*>(label->transform());
    labelRect->SetAnchoredPosition({33.0f, 0.0f});
    labelRect->SetSizeDelta({154.0f, 44.0f});
    auto* text = label->AddComponent<Engine::Text>();
    text->fontSize = 28;
    text->fontStyle = Engine::Text::FontStyle::Bold;
    text->alignment = Engine::TextAnchor::MiddleLeft;
    controller._playerName = text;
    tag->SetActive(false);  // until a name is given: the player's own racer has none
}

std::string NameFor(int index) {
    return index == ParticipantTemplate::PLAYER_INDEX ? "Player" : "Bot" + std::to_string(index);
}

}  // namespace

Engine::AnimationCurve ParticipantTemplate::AccelerationCurve() {
    // Quick off the mark, settling onto the target.
    return Engine::AnimationCurve({{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}

Engine::AnimationCurve ParticipantTemplate::DecelerationCurve() {
    return Engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
}

void ParticipantTemplate::Fill(GameObject& root, int index) {
    const bool isPlayer = index == PLAYER_INDEX;
    const float laneX = LANE_X[static_cast<size_t>(index) % LANE_X.size()];
    root.SetName(NameFor(index));
    root.transform()->SetPosition({laneX, 0.0f, 0.0f});

    auto* body = root.AddComponent<Engine::Rigidbody>();
    body->SetFreezeRotation(true);
    body->SetUseGravity(true);
    auto* capsule = root.AddComponent<Engine::CapsuleCollider>();
    capsule->SetCenter({0.0f, 0.25f, 0.0f});
    capsule->SetRadius(0.2f);
    capsule->SetHeight(0.5f);
    auto* audio = root.AddComponent<Engine::AudioSource>();
    audio->SetLoop(true);
    audio->playOnAwake = false;

    GameObject* models = GameObject::Create("Models", root.transform());
    // The racer's shadow: the ray starts inside the capsule, which it ignores,
    // so it finds the ground under the racer also on raised sections.
    auto* shadow = root.AddComponent<Engine::BlobShadow>();
    shadow->radius = SHADOW_RADIUS;
    shadow->offset = {0.0f, 0.3f, 0.0f};
    GameObject* pointer = GameObject::Create("Pointer", root.transform());
    pointer->transform()->SetLocalPosition({0.0f, POINTER_HEIGHT, 0.0f});
    pointer->transform()->SetLocalScale(glm::vec3(0.12f));
    pointer->transform()->SetLocalEulerAngles({180.0f, 0.0f, 0.0f});  // tip down, at the head
    pointer->AddComponent<Engine::MeshRenderer>()->Setup(Engine::PrimitiveType::Cone,
                                                         isPlayer ? POINTER_COLOR_PLAYER : POINTER_COLOR_BOT);

    // The bot controller and the assistant must exist before the racer's
    // creation hook looks them up.
    if (isPlayer) {
        root.AddComponent<PlayerHelper>();
    } else {
        auto* bot = root.AddComponent<BotInputController>();
        bot->_reactionTimeRange = BOT_REACTION_RANGE;
        GameObject* sensor = GameObject::Create("Sensor", root.transform());
        auto* box = sensor->AddComponent<Engine::BoxCollider>();
        box->SetTrigger(true);
        box->SetCenter({0.0f, (SENSOR_BOTTOM + SENSOR_TOP) * 0.5f, (SENSOR_NEAR + SENSOR_FAR) * 0.5f});
        box->SetSize({SENSOR_WIDTH, SENSOR_TOP - SENSOR_BOTTOM, SENSOR_FAR - SENSOR_NEAR});
    }

    auto* controller = root.AddComponent<PlayerController>();
    controller->_startPos = {laneX, 0.0f, 0.0f};
    controller->_isPlayer = isPlayer;
    controller->ACCELERATION_CURVE = AccelerationCurve();
    controller->DECELERATION_CURVE = DecelerationCurve();
    controller->_modelContainer = models->transform();
    controller->_pointer = pointer;
    AddNameTag(root, *controller);

    if (isPlayer) {
        // Wind streaks rushing back past the racer while the boost lasts; the
        // emitter's cone opens along its up axis, turned to point backwards.
        GameObject* wind = GameObject::Create("Wind", root.transform());
        wind->transform()->SetLocalPosition({0.0f, 0.35f, 0.7f});
        wind->transform()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        auto* particles = wind->AddComponent<Engine::ParticleSystem>();
        particles->loop = true;
        particles->playOnAwake = false;
        particles->rateOverTime = 30.0f;
        particles->shape = Engine::ParticleSystem::Shape::Cone;
        particles->angle = 10.0f;
        particles->radius = 0.35f;
        particles->startLifetime = {0.25f, 0.4f};
        particles->startSpeed = {6.0f, 9.0f};
        particles->startSize = {0.04f, 0.07f};
        particles->startColor = {1.0f, 1.0f, 1.0f, 0.7f};
        particles->endColorFactor = {1.0f, 1.0f, 1.0f, 0.0f};
        particles->simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
        controller->_windEffect = particles;

        GameObject* trail = GameObject::Create("Trail", root.transform());
        trail->transform()->SetLocalPosition({0.0f, 0.2f, -0.4f});
        trail->transform()->SetLocalScale({0.15f, 0.05f, 0.8f});
        trail->AddComponent<Engine::MeshRenderer>()->Setup(Engine::PrimitiveType::Cube, TRAIL_COLOR);
        trail->SetActive(false);
        controller->_trailEffect = trail;
    }
}

Engine::Prefab ParticipantTemplate::Make(int index) {
    return Engine::Prefab{NameFor(index), [index](GameObject& root) { Fill(root, index); }};
}

PlayerController* ParticipantTemplate::Create(int index, Engine::Transform* parent) {
    GameObject* root = Engine::Instantiate(Make(index), parent);
    return root ? root->GetComponent<PlayerController>() : nullptr;
}
