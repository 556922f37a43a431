/*
 * Builds the whole zoo scene in code: templates, camera and light, ground, animal enclosures,
 * keeper, gift box and the touch controls. Most of it is driven by a ZooLayout, whose areas and
 * points are 2D, with their y used as world z. The builders hand the objects they make to one
 * ZooManager through its public fields, and the buttons call back into that manager, while the
 * joystick drives the keeper directly. Order matters: content and templates are registered before
 * anything is loaded, the camera rig exists before it is given a target, and the keeper exists
 * before the controls that steer it.
 */
#include "game/shell/ZooScene.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/CinemachineVirtualCamera.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/UiFactory.h"
#include "game/foundation/Configs.h"
#include "game/foundation/Icons.h"
#include "game/foundation/SFXManager.h"
#include "game/pets/PetScreens.h"
#include "game/race/CameraController.h"
#include "game/race/FormAnimation.h"
#include "game/race/ModelBase.h"
#include "game/race/ModelDataSO.h"
#include "game/race/RaceContent.h"
#include "game/race/RaceEffects.h"
#include "game/race/SkinGroupSO.h"
#include "game/screens/PopupStyle.h"
#include "game/screens/ScreenHost.h"
#include "game/screens/UIScaler.h"
#include "game/zoo/Banana.h"
#include "game/zoo/ZooContent.h"
#include "game/zoo/ZooInfoPanel.h"
#include "game/zoo/ZooItemInfo.h"
#include "game/zoo/ZooKeyboardControls.h"
#include "game/zoo/ZooManager.h"
#include "game/zoo/ZooPlayer.h"

using namespace Engine;
using namespace PopupStyle;
namespace UI = Engine::UiFactory;

namespace {

// Signs are laid out in canvas units and shrunk by this factor, so a board of 240 by 90 units ends
// up 0.75 by about 0.28 world units.
constexpr float kCanvasUnit = 1.0f / 320.0f;  // world units per canvas unit of the signs in the zoo

// These paths tie RegisterTemplates to the LoadPrefab calls in BuildZooScene; both sides must use
// the same constants, or the manager is handed no template.
const char* const kBananaPath = "Prefabs/Zoo/Banana";
const char* const kToastPath = "Prefabs/Zoo/ToastBanana";
const char* const kEffectPath = "Prefabs/Zoo/UpgradeEffect";

template <class Handler>
void OnClick(Button* button, Handler handler) {
    button->onClick.Add(std::move(handler));
}

// Makes a new material on each call, so two blocks with the same name still have separate
// materials and recolouring one leaves the other alone.
MaterialPtr Colour(const std::string& name, glm::vec4 color) {
    auto material = std::make_shared<Material>(name);
    material->SetColor("_Color", color);
    return material;
}

// A coloured box: a drawn cube with, when `solid`, a collider of its size.
GameObject* Block(Transform* parent, const std::string& name, glm::vec3 center, glm::vec3 size,
                  glm::vec4 color, bool solid) {
    // Centre and size are in the parent's space. Inside an enclosure, which is turned by 90
    // degrees, a block's x therefore runs along world z.
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(center);
    go->transform()->SetLocalScale(size);
    auto* mesh = go->AddComponent<MeshRenderer>();
    mesh->SetPrimitive(PrimitiveType::Cube);
    mesh->sharedMaterial = Colour(name, color);
    if (solid) go->AddComponent<BoxCollider>();
    return go;
}

// Returns null after logging when the model is missing. Callers test the result and carry on
// without the visual, so one bad path costs a prop and not the scene.
std::shared_ptr<PropModel> LoadProp(const std::string& path) {
    auto model = Resources::Load<PropModel>(path);
    if (!model) Log::Error("Zoo: no model at \"" + path + "\"");
    return model;
}

// Position and rotation are set in world space, whatever the parent's turn. The placement's own
// `at` is not read here: the caller turns it into the world point passed as `at`.
GameObject* PlaceProp(Transform* parent, const ZooPlacement& placement, glm::vec3 at) {
    auto model = LoadProp(placement.model);
    if (!model) return nullptr;
    // The object is named after the last part of the model path, so "Zoo/Props/Banana" gives
    // "Banana". A path without a slash is kept whole, because npos + 1 wraps to 0.
    GameObject* go = GameObject::Create(placement.model.substr(placement.model.rfind('/') + 1), parent);
    go->transform()->SetPosition(at);
    go->transform()->SetEulerAngles({0.0f, placement.rotation, 0.0f});
    go->transform()->SetLocalScale(glm::vec3(placement.scale));
    model->Build(go->transform());
    return go;
}

// A small world-space canvas that reads from the camera behind the keeper.
Canvas* WorldSign(Transform* parent, const std::string& name, glm::vec3 worldPosition, glm::vec2 size) {
    // The last argument asks for a UI object; the cast to RectTransform below depends on it.
    GameObject* go = GameObject::Create(name, parent, true);
    go->transform()->SetPosition(worldPosition);
    // This is the identity rotation, set in world space after parenting. It cancels the quarter
    // turn of the enclosure, so signs on both sides of the path face the same way.
    go->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    go->transform()->SetLocalScale(glm::vec3(kCanvasUnit));
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    static_cast<RectTransform*>(go->transform())->SetSizeDelta(size);
    return canvas;
}

// ------------------------------------------------------------------ templates

void RegisterTemplates() {
    // The template holds a function that fills in a root object. If the model cannot be loaded the
    // root still gets its Banana component, just without a visual.
    Resources::RegisterPrefab(kBananaPath, Prefab{"Banana", [](GameObject& root) {
                                                      root.AddComponent<Banana>();
                                                      if (auto model = LoadProp("Zoo/Props/Banana"))
                                                          model->Build(root.transform());
                                                  }});
    Resources::RegisterPrefab(
        kToastPath,
        Prefab{"ToastBanana", [](GameObject& root) {
                   root.AddComponent<ToastBanana>();
                   // The canvas goes on a child, so its tiny canvas scale applies to the sign
                   // alone and the root keeps normal world scale. At 160 by 70 units the sign is
                   // 0.5 by about 0.22 world units.
                   GameObject* sign = GameObject::Create("Sign", root.transform(), true);
                   sign->transform()->SetLocalPosition({0.0f, 0.75f, 0.0f});
                   sign->transform()->SetLocalScale(glm::vec3(kCanvasUnit));
                   sign->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
                   static_cast<RectTransform*>(sign->transform())->SetSizeDelta({160, 70});
                   root.AddComponent<CanvasGroup>();
                   GameObject* icon = UI::Rect(sign->transform(), "Banana", {0.5f, 0.5f}, {-40, 0}, {50, 50});
                   Icons::Add(icon->transform(), "banana", {50.0f, 50.0f});
                   GameObject* label = UI::Rect(sign->transform(), "Text", {0.5f, 0.5f}, {25, 0}, {90, 70});
                   UI::AddText(label, "+1", 52, ZOO_BANANA);
               }});
    Resources::RegisterPrefab(kEffectPath, Prefab{"UpgradeEffect", [](GameObject& root) {
                                                      auto* effect = root.AddComponent<ParticleSystem>();
                                                      // The shared confetti setup comes first and the
                                                      // lines below override parts of it for a small burst
                                                      // at the animal's scale; calling it later could
                                                      // overwrite them.
                                                      RaceEffects::ConfigureConfetti(*effect);
                                                      effect->radius = 0.3f;
                                                      effect->startSpeed = {1.5f, 3.0f};
                                                      effect->startSize = {0.03f, 0.06f};
                                                      effect->bursts = {{0.0f, 50}};
                                                      effect->playOnAwake = true;
                                                      // The effect plays on awake, emits one burst of 50
                                                      // and removes itself when it stops, so whoever
                                                      // spawns it need not keep track of it.
                                                      effect->stopAction =
                                                          ParticleSystem::StopAction::Destroy;
                                                  }});
}

// --------------------------------------------------------------------- world

CameraController* BuildCamera() {
    GameObject* sun = GameObject::Create("Directional Light");
    sun->AddComponent<Light>();
    sun->transform()->SetEulerAngles({55.0f, -35.0f, 0.0f});
    GameObject* camera = GameObject::Create("Main Camera");
    auto* cam = camera->AddComponent<Camera>();
    cam->fieldOfView = 50.0f;
    cam->backgroundColor = {0.62f, 0.84f, 0.98f, 1.0f};
    // The rig is also reachable through CameraController::Instance(), which is how BuildZooScene
    // later gives it the keeper to follow; the pointer returned from here is not kept.
    CameraController* rig = CameraController::CreateRig(camera);
    if (CinemachineVirtualCamera* follow = rig->_followCam.Get()) {
        // High behind the keeper, so the pens on both sides of the path are in view.
        follow->followOffset = {0.0f, 5.6f, -4.6f};
        follow->trackedObjectOffset = {0.0f, 0.0f, 1.2f};
        follow->damping = {0.35f, 0.35f, 0.35f};
        follow->fieldOfView = 50.0f;
    }
    if (CinemachineVirtualCamera* close = rig->_winCam.Get()) {
        // The close-up stands on the path side of the enclosure, whose heading points at the path.
        close->bindingMode = CinemachineVirtualCamera::BindingMode::LockToTargetWithWorldUp;
        // The offset turns with the target. For a pen at negative x, turned by 90 degrees, local
        // +z is world +x, so the close-up stands 2 units toward the path and looks back at the
        // animal.
        close->followOffset = {0.0f, 1.0f, 2.0f};
        close->trackedObjectOffset = {0.0f, 0.3f, 0.0f};
        close->fieldOfView = 45.0f;
    }
    return rig;
}

// Heights are chosen so that flat surfaces do not coincide: the grass has its top at 0, the field
// at -0.03 and the paths at 0.008. Changing one of them can make two surfaces flicker against each
// other. Only the grass, not the field or paths, has a collider.
void BuildGround(const ZooLayout& layout) {
    GameObject* ground = GameObject::Create("Ground");
    const ZooArea& g = layout.ground;
    Block(ground->transform(), "Grass", {g.center.x, -0.1f, g.center.y}, {g.size.x, 0.2f, g.size.y}, g.color,
          true);
    // A wide field beyond the fence, so the zoo does not float in the sky.
    Block(ground->transform(), "Field", {g.center.x, -0.13f, g.center.y},
          {g.size.x * 5.0f, 0.2f, g.size.y * 4.0f}, g.color * glm::vec4(0.85f, 0.9f, 0.8f, 1.0f), false);
    int n = 0;
    for (const ZooArea& path : layout.paths)
        Block(ground->transform(), "Path" + std::to_string(n++), {path.center.x, 0.003f, path.center.y},
              {path.size.x, 0.01f, path.size.y}, path.color, false);
    // The outer fence keeps the keeper on the ground.
    const float h = layout.fenceHeight;
    // The corners of the ground in x and z. Each fence is moved inward by half its thickness so
    // its outer face is flush with the edge: on a ground 6 wide centred at 0, the right fence is
    // centred at 2.96 and spans 2.92 to 3.
    const glm::vec2 lo = g.center - g.size * 0.5f, hi = g.center + g.size * 0.5f;
    const float t = 0.08f;
    Block(ground->transform(), "FenceBack", {g.center.x, h * 0.5f, hi.y - t * 0.5f}, {g.size.x, h, t},
          layout.fenceColor, true);
    Block(ground->transform(), "FenceFront", {g.center.x, h * 0.5f, lo.y + t * 0.5f}, {g.size.x, h, t},
          layout.fenceColor, true);
    Block(ground->transform(), "FenceLeft", {lo.x + t * 0.5f, h * 0.5f, g.center.y}, {t, h, g.size.y},
          layout.fenceColor, true);
    Block(ground->transform(), "FenceRight", {hi.x - t * 0.5f, h * 0.5f, g.center.y}, {t, h, g.size.y},
          layout.fenceColor, true);
    for (const ZooPlacement& prop : layout.props)
        PlaceProp(ground->transform(), prop, {prop.at.x, 0.0f, prop.at.y});
}

std::shared_ptr<AnimatorController> AnimalController() {
    // Built once on first use and then shared by the animators of all the animals. A change to
    // this controller therefore reaches every pen.
    static auto controller = [] {
        auto c = std::make_shared<AnimatorController>("ZooAnimal");
        c->AddState("Idle");
        c->AddTriggerState("Celeb", "Upgraded", 1.5f);
        return c;
    }();
    return controller;
}

std::shared_ptr<AnimatorController> KeeperController() {
    // Switching IsRun on leads to Run, and switching it off leads from Run back to Idle. The state
    // and parameter names are plain strings, so code that sets them must spell them the same way.
    static auto controller = [] {
        auto c = std::make_shared<AnimatorController>("Keeper");
        c->AddBool("IsRun");
        c->AddState("Idle");
        c->AddState("Run", 0.5f);
        c->AddTransition({"", "Run", {{"IsRun", AnimatorCondition::Mode::If, 0.0f}}});
        c->AddTransition({"Run", "Idle", {{"IsRun", AnimatorCondition::Mode::IfNot, 0.0f}}});
        return c;
    }();
    return controller;
}

// The animal of the skin, as the race builds its form, standing still.
void AddAnimal(GameObject& enclosure, ZooItemInfo& item, const ZooEnclosure& data, const SkinGroupSO* skins) {
    // A missing skin group, skin or prefab all end in the same null prefab. The item then keeps
    // its mesh, animator and model fields unset, but the pen, its signs and its trigger are still
    // built.
    SkinDataPtr skin = skins ? skins->GetSkins(data.animal) : nullptr;
    const Prefab* prefab = skin ? Resources::LoadPrefab(skin->ModelPath()) : nullptr;
    if (!prefab) {
        Log::Error("Zoo: no model for " + Configs::ToString(data.animal));
        return;
    }
    GameObject* animal = Instantiate(*prefab, enclosure.transform());
    animal->SetName("Animal");
    if (auto* form = animal->GetComponent<ModelBase>()) {
        const ModelDataPtr stats = form->ModelStats();
        // The form's own race position and size are the base, and the layout adds height and a
        // scale factor. The -0.1 moves the animal toward the back fence, as local +z is the gate
        // side.
        animal->transform()->SetLocalPosition(stats->ModelPosition() +
                                              glm::vec3(0.0f, data.animalHeight, -0.1f));
        animal->transform()->SetLocalScale(stats->ModelSize() * data.animalScale);
        item._mesh = form->_mesh;
        form->SetEnabled(false);  // a race form with no racer: nothing for it to steer
    }
    if (auto* animator = animal->GetComponent<Animator>()) {
        // The zoo's controller takes over here, so the animal answers to "Upgraded" and not to the
        // race's states.
        animator->SetController(AnimalController());
        item._animator = animator;
    }
    item._model = animal;
}

void AddSigns(GameObject& enclosure, ZooItemInfo& item, const ZooEnclosure& data, glm::vec3 center) {
    // The position is given in world space, 1.05 above the middle of the pen, so the pen's
    // rotation does not shift the sign. The lock sign below sits lower, at 0.3. Both are left
    // active here and handed to the item.
    Canvas* marker =
        WorldSign(enclosure.transform(), "IconNotify", center + glm::vec3(0.0f, 1.05f, 0.0f), {80, 80});
    UI::AddImage(UI::Stretch(marker->transform(), "Dot"), ZOO_NEWS_DOT, "circle")->raycastTarget = false;
    UI::AddText(UI::Stretch(marker->transform(), "Text"), "!", 60);
    item._iconNotify = marker->gameObject();

    Canvas* lock =
        WorldSign(enclosure.transform(), "LockSign", center + glm::vec3(0.0f, 0.3f, 0.0f), {240, 90});
    UI::AddImage(UI::Stretch(lock->transform(), "Board"), HUD_PANEL, "rounded(24)")->raycastTarget = false;
    UI::AddText(UI::Stretch(lock->transform(), "Text", 8.0f), "Level " + std::to_string(data.openLevel), 44);
    item._lockSign = lock->gameObject();
}

ZooItemInfo* BuildEnclosure(const ZooLayout& layout, const ZooEnclosure& data, const SkinGroupSO* skins) {
    GameObject* enclosure = GameObject::Create("Zoo_" + Configs::ToString(data.animal));
    const glm::vec3 center{data.at.x, 0.0f, data.at.y};
    enclosure->transform()->SetPosition(center);
    // Local +z points at the path, where the gate is.
    enclosure->transform()->SetEulerAngles({0.0f, data.at.x < 0.0f ? 90.0f : -90.0f, 0.0f});
    Transform* root = enclosure->transform();

    // Depth comes from penSize.x because the pen is turned by a quarter: its local z lies along
    // world x.
    const float depth = layout.penSize.x, width = layout.penSize.y, h = layout.penFenceHeight, t = 0.05f;
    // Slightly smaller than the pen so its edges stay inside the fence, with its top at 0.011,
    // just above the paths' 0.008.
    Block(root, "Floor", {0.0f, 0.006f, 0.0f}, {width - 0.04f, 0.01f, depth - 0.04f}, data.floor, false);
    Block(root, "FenceBack", {0.0f, h * 0.5f, -depth * 0.5f}, {width, h, t}, layout.penFenceColor, true);
    Block(root, "FenceLeft", {-width * 0.5f, h * 0.5f, 0.0f}, {t, h, depth}, layout.penFenceColor, true);
    Block(root, "FenceRight", {width * 0.5f, h * 0.5f, 0.0f}, {t, h, depth}, layout.penFenceColor, true);
    // The front fence is split into two pieces around the gate. With a width of 2 and a gate of
    // 0.6, each piece is 0.7 long and centred at 0.65 on its side, covering 0.3 to 1.0 and leaving
    // the middle 0.6 open.
    const float side = (width - layout.gate) * 0.5f;
    for (int s = -1; s <= 1; s += 2) {
        Block(root, "FenceFront", {s * (width - side) * 0.5f, h * 0.5f, depth * 0.5f}, {side, h, t},
              layout.penFenceColor, true);
        // The centre is at half the post's height, 0.65 h for a post 1.3 h tall, which puts its
        // foot on the ground. A change to one factor needs the same change to the other.
        Block(root, "GatePost", {s * layout.gate * 0.5f, h * 0.65f, depth * 0.5f}, {0.08f, h * 1.3f, 0.08f},
              layout.postColor, true);
    }
    // Bit 0 of the counter picks left or right and bit 1 picks back or front, so 0 is back left
    // and 3 is front right. These posts need no collider, as solid fences already meet at the
    // corners.
    for (int corner = 0; corner < 4; ++corner)
        Block(root, "Post",
              {(corner & 1 ? 0.5f : -0.5f) * width, h * 0.6f, (corner & 2 ? 0.5f : -0.5f) * depth},
              {0.07f, h * 1.2f, 0.07f}, layout.postColor, false);
    // Decor offsets are added in world axes and do not turn with the pen. An offset of +0.5 in x
    // moves a prop toward the path in a pen at negative x, but away from it in a pen at positive
    // x.
    for (const ZooPlacement& decor : data.decor)
        PlaceProp(root, decor, center + glm::vec3(decor.at.x, 0.0f, decor.at.y));

    // The volume that counts as being in the enclosure: the pen and the stretch in front of its gate.
    auto* volume = enclosure->AddComponent<BoxCollider>();
    // A trigger reports the keeper without blocking the way in; only the fences and gate posts are
    // solid.
    volume->SetTrigger(true);
    // Shifting the centre by half the reach extends the box at the gate end alone. With a depth of
    // 2 and a reach of 1, it is centred at z 0.5 with length 3, so it runs from the back fence at
    // -1 to 2, one unit past the gate.
    volume->SetCenter({0.0f, 0.5f, layout.reach * 0.5f});
    volume->SetSize({width, 1.0f, depth + layout.reach});

    auto* item = enclosure->AddComponent<ZooItemInfo>();
    item->AnimalType = data.animal;
    item->Name = data.name;
    item->_investedThreshold = data.thresholds;
    item->_unlockedLevel = data.openLevel;
    AddAnimal(*enclosure, *item, data, skins);
    AddSigns(*enclosure, *item, data, center);
    return item;
}

ZooPlayer* BuildKeeper(const ZooLayout& layout) {
    GameObject* keeper = GameObject::Create("ZooPlayer");
    keeper->transform()->SetPosition({layout.keeperStart.x, 0.02f, layout.keeperStart.y});
    auto* body = keeper->AddComponent<Rigidbody>();
    // Without this a bump against a fence could tip the capsule over or spin it.
    body->SetFreezeRotation(true);
    // The zoo is flat: the keeper floats a hair above the ground, so no
    // ground friction eats into the walking speed; fences still stop it.
    body->SetUseGravity(false);
    auto* capsule = keeper->AddComponent<CapsuleCollider>();
    // Half the height of 0.7, so the capsule starts at the keeper's origin. With the keeper placed
    // at y 0.02 it clears the grass, whose top is at 0.
    capsule->SetCenter({0.0f, 0.35f, 0.0f});
    capsule->SetRadius(0.14f);
    capsule->SetHeight(0.7f);
    auto* shadow = keeper->AddComponent<BlobShadow>();
    shadow->radius = 0.22f;
    shadow->offset = {0.0f, 0.3f, 0.0f};

    // The visual lives on a child, apart from the body and collider, so it can be turned or
    // animated without moving the physics shape. If its model fails to load, the keeper still
    // walks, only unseen.
    GameObject* model = GameObject::Create("Model", keeper->transform());
    auto* animator = model->AddComponent<Animator>();
    animator->SetController(KeeperController());
    auto* player = keeper->AddComponent<ZooPlayer>();
    player->_animator = animator;
    player->_model = model->transform();
    if (auto description = LoadProp(layout.keeperModel)) {
        GameObject* visual = description->Build(model->transform());
        auto* motion = model->AddComponent<FormAnimation>();
        motion->_animator = animator;
        motion->_body = visual->transform();
        motion->_style = description->animation;
        // Child i of the built visual is taken to be part i of the description, so this depends on
        // Build adding one child per part in the same order. Parts with no motion, or marked
        // "shape", are skipped but still use up an index.
        for (size_t i = 0; i < description->parts.size(); ++i) {
            const ModelPart& part = description->parts[i];
            if (part.motion.empty() || part.motion == "shape") continue;
            Transform* t = visual->transform()->GetChild(static_cast<int>(i));
            // The position and rotation are recorded before any animation has run, giving
            // FormAnimation the pose each part starts from.
            motion->_parts.push_back({t, part.motion, part.position, t->localRotation()});
        }
    }
    return player;
}

GameObject* BuildGiftBox(const ZooLayout& layout) {
    GameObject* box = GameObject::Create("GiftBox");
    box->transform()->SetPosition({layout.giftBox.x, 0.0f, layout.giftBox.y});
    box->AddComponent<GiftBox>();
    auto* volume = box->AddComponent<BoxCollider>();
    volume->SetTrigger(true);
    volume->SetCenter({0.0f, 0.25f, 0.0f});
    volume->SetSize({0.4f, 0.5f, 0.4f});
    if (auto model = LoadProp("Zoo/Props/GiftBox")) {
        GameObject* visual = model->Build(box->transform());
        // Only the visual bobs, up to 0.06 and back without end; the trigger is on the root and
        // stays where it is.
        Tween::DOLocalMoveY(visual->transform(), 0.06f, 0.6f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    return box;
}

// ------------------------------------------------------------------------ UI

Button* RoundButton(Transform* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size, glm::vec4 color, const std::string& label, int fontSize = 44) {
    return UI::AddButton(UI::Rect(parent, name, anchor, position, size), color, label, fontSize,
                         "rounded(40)");
}

// Both panels share this content and differ only in anchor, position and the layout flag, so a
// change here shows in both.
ZooInfoPanel* BuildPanel(Transform* root, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                         bool mrec) {
    GameObject* go = UI::Rect(root, name, anchor, position, {920.0f, 470.0f});
    UI::AddImage(go, ZOO_PANEL, "rounded(48)")->raycastTarget = false;
    auto* panel = go->AddComponent<ZooInfoPanel>();
    panel->_isMrecLayout = mrec;
    GameObject* frame = UI::Rect(go->transform(), "PreviewFrame", {0.0f, 0.5f}, {170.0f, 20.0f}, {270, 270});
    UI::AddImage(frame, ZOO_PREVIEW_FRAME, "rounded(36)")->raycastTarget = false;
    GameObject* preview = UI::Rect(frame->transform(), "Preview", {0.5f, 0.5f}, {0, 0}, {240, 240});
    panel->_imgPreview = UI::AddImage(preview, WHITE);
    panel->_imgPreview->raycastTarget = false;
    panel->_imgPreview->preserveAspect = true;
    // The label doubles as the object's name, not as shown text: the texts start empty, and the
    // panel holds pointers through which they are filled.
    auto text = [&](const std::string& label, glm::vec2 at, glm::vec2 size, int font, glm::vec4 color) {
        Text* t = UI::AddText(UI::Rect(go->transform(), label, {0.0f, 0.5f}, at, size), "", font, color,
                              TextAnchor::MiddleLeft);
        return t;
    };
    panel->_txtName = text("TextName", {620.0f, 160.0f}, {560, 80}, 64, ZOO_NAME);
    panel->_txtLevel = text("TextLevel", {620.0f, 85.0f}, {560, 60}, 44, ZOO_LEVEL);
    panel->_txtStats = text("TextStats", {620.0f, 15.0f}, {560, 60}, 46, ZOO_STATS);
    GameObject* bar = UI::Rect(go->transform(), "Progress", {0.0f, 0.5f}, {620.0f, -60.0f}, {560, 44});
    UI::AddImage(bar, ZOO_BAR_TRACK, "rounded(22)")->raycastTarget = false;
    Image* fill = UI::AddImage(UI::Stretch(bar->transform(), "Fill", 5.0f), ZOO_BANANA, "rounded(17)");
    fill->raycastTarget = false;
    // Filled horizontally, the bar shows progress by how much of the image is drawn, so its
    // rectangle keeps its size.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    panel->_progress = fill;
    panel->_txtInfoNext = text("TextInfoNext", {620.0f, -135.0f}, {560, 60}, 38, ZOO_NEXT_LEVEL);
    return panel;
}

void BuildControls(ZooManager& zoo, ZooPlayer* keeper) {
    Canvas* canvas = UI::RootCanvas("ZooCanvas", 10);
    canvas->gameObject()->AddComponent<UIScaler>();
    Transform* root = canvas->transform();
    // The click handlers copy this Ref and test it before use, so a press does nothing when the
    // director is no longer there.
    Ref<ZooManager> director(&zoo);

    // The joystick's touch zone lies under every button: the lower part of the screen.
    GameObject* zone = UI::Rect(root, "JoyStick", {0.5f, 0.0f}, {0.0f, 0.0f}, {100, 100});
    auto* zoneRect = static_cast<RectTransform*>(zone->transform());
    // The zone spans the full width and the lowest 62 percent of the screen; zero offsets replace
    // the 100 by 100 size given above. It is created first so that later siblings lie over it and
    // get the touch.
    zoneRect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.62f});
    zoneRect->SetOffsetMin({0.0f, 0.0f});
    zoneRect->SetOffsetMax({0.0f, 0.0f});
    // Fully transparent, yet needed: this image is what receives the touches. The circles drawn in
    // the zone have raycasts switched off so they do not take them.
    UI::AddImage(zone, {1.0f, 1.0f, 1.0f, 0.0f});
    auto* stick = zone->AddComponent<FloatingJoystick>();
    stick->deadZone = 0.1f;
    stick->handleRange = 1.0f;
    GameObject* bg = UI::Rect(zone->transform(), "Background", {0.5f, 0.5f}, {0, 0}, {280, 280});
    UI::AddImage(bg, {1.0f, 1.0f, 1.0f, 0.35f}, "circle")->raycastTarget = false;
    // The knob is a child of the background, so it moves along when the background is
    // repositioned.
    GameObject* knob = UI::Rect(bg->transform(), "Handle", {0.5f, 0.5f}, {0, 0}, {130, 130});
    UI::AddImage(knob, {1.0f, 1.0f, 1.0f, 0.85f}, "circle")->raycastTarget = false;
    stick->background = static_cast<RectTransform*>(bg->transform());
    stick->handle = static_cast<RectTransform*>(knob->transform());
    GameObject* hint = UI::Rect(zone->transform(), "Hint", {0.5f, 0.0f}, {0.0f, 640.0f}, {600, 200});
    GameObject* ring = UI::Rect(hint->transform(), "Ring", {0.5f, 0.5f}, {0.0f, 30.0f}, {140, 140});
    UI::AddImage(ring, {1.0f, 1.0f, 1.0f, 0.5f}, "ring(12)")->raycastTarget = false;
    UI::AddText(UI::Rect(hint->transform(), "Text", {0.5f, 0.0f}, {0.0f, 10.0f}, {600, 60}), "Drag to walk",
                44);
    Tween::DOScale(ring->transform(), 1.15f, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    stick->hint = hint;
    Ref<ZooPlayer> walker(keeper);
    stick->onDrag.Add([walker](glm::vec2 input) {
        if (!walker) return;
        // The drag is reduced to a direction, so its length does not affect the velocity input:
        // (0.3, 0.4) has length 0.5 and becomes (0.6, 0.8). A near-zero drag is passed on as zero,
        // which avoids dividing by zero.
        const float length = glm::length(input);
        walker->UpdateVelocity(length > 0.00001f ? input / length : glm::vec2(0.0f));
    });
    stick->onRelease.Add([walker] {
        if (walker) walker->StopMove();
    });
    zoo._joyStick = zone;

    // Back to the race: slides in from the left edge.
    Button* back =
        RoundButton(root, "BtnBack", {0.0f, 1.0f}, {0.0f, -90.0f}, {230, 130}, HUD_ORANGE, "RACE", 44);
    AddIconBeforeLabel(back, "race");
    auto* backRect = static_cast<RectTransform*>(back->transform());
    // With the pivot on the left edge, x is where the button begins: at -260 and 230 wide it ends
    // at -30, fully off screen. The manager gets the rectangle so that it can be moved into view.
    backRect->SetPivot({0.0f, 0.5f});
    backRect->SetAnchoredPosition({-260.0f, -90.0f});
    OnClick(back, [director] {
        if (director) director->OnClickBack();
    });
    zoo._btnBack = backRect;

    Button* setting =
        RoundButton(root, "BtnSetting", {1.0f, 1.0f}, {-100.0f, -230.0f}, {150, 150}, HUD_PANEL, "", 34);
    Icons::Add(setting->transform(), "gear", {96.0f, 96.0f});
    OnClick(setting, [director] {
        if (director) director->OnClickSetting();
    });
    zoo._settingBtn = setting->gameObject();

    zoo._infoPanel = BuildPanel(root, "InfoPanel", {0.5f, 1.0f}, {0.0f, -560.0f}, false);
    zoo._infoPanelMrec = BuildPanel(root, "InfoPanelMrec", {0.5f, 0.5f}, {-160.0f, 70.0f}, true);

    Button* feed = RoundButton(root, "BtnFeed", {0.5f, 0.0f}, {0.0f, 330.0f}, {460, 170}, ZOO_FEED, "", 56);
    // The button has a material of its own, shared with the manager, so changing _IsEnable there
    // alters this button alone. It starts at 0.
    zoo._btnMaterial = std::make_shared<Material>("BtnFeed");
    zoo._btnMaterial->SetInt("_IsEnable", 0);
    static_cast<Image*>(feed->targetGraphic.Get())->material = zoo._btnMaterial;
    Icons::Add(feed->transform(), "banana", {104.0f, 104.0f}, glm::vec4(1.0f), {-150.0f, 0.0f});
    UI::AddText(UI::Rect(feed->transform(), "Label", {0.5f, 0.5f}, {40.0f, 18.0f}, {320, 80}), "FEED", 60);
    // The label is made from the manager's constant, so the price shown follows a change to COST.
    UI::AddText(UI::Rect(feed->transform(), "Cost", {0.5f, 0.5f}, {40.0f, -42.0f}, {320, 50}),
                std::to_string(ZooManager::COST), 38, {1.0f, 0.95f, 0.7f, 1.0f});
    OnClick(feed, [director] {
        if (director) director->OnClickFeed();
    });
    zoo._btnFeed = feed->gameObject();

    Button* detail =
        RoundButton(root, "BtnDetail", {1.0f, 0.0f}, {-150.0f, 330.0f}, {170, 170}, HUD_BLUE, "", 40);
    Icons::Add(detail->transform(), "look", {100.0f, 100.0f});
    OnClick(detail, [director] {
        if (director) director->OnClickDetail();
    });
    zoo._btnDetail = detail->gameObject();
    // This button has the same place and size as the detail button and, being created later,
    // covers it while both are active. The manager holds both objects so that it can show one at a
    // time.
    Button* backDetail =
        RoundButton(root, "BtnBackDetail", {1.0f, 0.0f}, {-150.0f, 330.0f}, {170, 170}, HUD_PANEL, "", 40);
    Icons::Add(backDetail->transform(), "back", {96.0f, 96.0f});
    OnClick(backDetail, [director] {
        if (director) director->OnClickBackDetail();
    });
    zoo._btnBackDetail = backDetail->gameObject();

    GameObject* tutorial = UI::Rect(root, "Tutorial", {0.5f, 1.0f}, {0.0f, -420.0f}, {900, 190});
    UI::AddImage(tutorial, HUD_PANEL, "rounded(40)")->raycastTarget = false;
    UI::AddText(UI::Stretch(tutorial->transform(), "Text", 20.0f),
                "Walk into an enclosure and feed the animal: every level makes it faster in races!", 42);
    // Hidden at first; the manager receives the object and decides when it appears.
    tutorial->SetActive(false);
    zoo._tutorial = tutorial;
}

}  // namespace

void BuildZooScene(Scene&) {
    // Registration has to come first: the layout, the skins and the three templates are all
    // fetched by path further down.
    RaceContent::Register();
    ZooContent::Register();
    RegisterTemplates();
    std::shared_ptr<ZooLayout> layout = Resources::Load<ZooLayout>(ZooContent::LAYOUT);
    if (!layout) {
        // Without its layout the zoo cannot be walked; say so and show an empty field with the way back.
        Log::Error(std::string("Zoo: the layout \"") + ZooContent::LAYOUT + "\" could not be read");
        // An empty layout stands in for the missing one, since the code below dereferences it
        // without another check. It has a 6 by 6 ground, and the keeper and the controls are still
        // built.
        layout = std::make_shared<ZooLayout>();
        layout->ground = {{0.0f, 0.0f}, {6.0f, 6.0f}, {0.49f, 0.76f, 0.35f, 1.0f}};
    }

    BuildCamera();
    SFXManager::Create();
    // The fog colour equals the camera's background colour, so the far field fades into the sky.
    // Change the two together or the horizon shows an edge.
    RenderSettings::Get().fogStartDistance = 12.0f;
    RenderSettings::Get().fogEndDistance = 40.0f;
    RenderSettings::Get().fogColor = {0.62f, 0.84f, 0.98f};

    GameObject* director = GameObject::Create("ZooManager");
    auto* zoo = director->AddComponent<ZooManager>();
    // This may be null; AddAnimal then logs an error for each pen and leaves it without an animal.
    zoo->_skinGroup = Resources::Load<SkinGroupSO>(SkinGroupSO::PathFor(layout->skinGroup));
    zoo->_bgMusic = AudioClips::Get("music_zoo");
    zoo->_banana = Resources::LoadPrefab(kBananaPath);
    zoo->_toast = Resources::LoadPrefab(kToastPath);
    zoo->_effectUpgrade = Resources::LoadPrefab(kEffectPath);

    BuildGround(*layout);
    // The raw pointer is only lent for the build; the manager's field keeps the skin group alive.
    for (const ZooEnclosure& enclosure : layout->enclosures)
        BuildEnclosure(*layout, enclosure, zoo->_skinGroup.get());
    ZooPlayer* keeper = BuildKeeper(*layout);
    zoo->_player = keeper;
    // As a child of the keeper, half a unit up, the sparkle moves along with the walk.
    GameObject* spark = GameObject::Create("Spark", keeper->transform());
    spark->transform()->SetLocalPosition({0.0f, 0.5f, 0.0f});
    auto* sparkle = spark->AddComponent<ParticleSystem>();
    RaceEffects::ConfigureTransform(*sparkle);
    zoo->_spark = sparkle;
    zoo->_giftBox = BuildGiftBox(*layout);
    // The rig was made by BuildCamera above; it can be aimed only now that the keeper exists.
    if (CameraController* rig = CameraController::Instance()) rig->SetTargets(keeper->transform());

    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    BuildControls(*zoo, keeper);
    PetScreens::Register();
    BuildScreenHost();
    GameObject::Create("ZooKeyboardControls")->AddComponent<ZooKeyboardControls>();
}

// Only the build function is registered here; no objects are made until the world runs it. The
// index comes from the shared enum, so code that loads the zoo by that value reaches this scene.
void RegisterZooScene(World& world) {
    world.RegisterScene(static_cast<int>(Configs::SCENE_INDEX::ZOO), "Zoo", BuildZooScene);
}
