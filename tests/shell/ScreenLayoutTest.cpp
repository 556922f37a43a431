// The shipped game's screens on phones of every shape: the boot and race
// scenes as formdash builds them, played by the autopilot for two levels,
// checked every few frames for buttons and name tags outside the screen,
// buttons on top of each other, and HUD buttons over the player.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "ShippedGame.h"
#include "engine/anim/CinemachineBrain.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "game/control/RaceManager.h"
#include "game/foundation/UserData.h"
#include "game/race/CameraController.h"
#include "game/race/NameTagPlacer.h"
#include "game/race/PlayerController.h"
#include "game/screens/EndView.h"
#include "game/screens/Popup.h"
#include "game/screens/UIManager.h"
#include "game/shell/Autopilot.h"

using Engine::Rect;

namespace {

struct Shape {
    const char* name;
    int width;
    int height;
};

bool Overlap(const Rect& a, const Rect& b, float slack = 1.0f) {
    return a.min().x + slack < b.max().x && b.min().x + slack < a.max().x && a.min().y + slack < b.max().y &&
           b.min().y + slack < a.max().y;
}

bool Inside(const Rect& inner, glm::vec2 screen, float slack = 1.0f) {
    return inner.min().x >= -slack && inner.min().y >= -slack && inner.max().x <= screen.x + slack &&
           inner.max().y <= screen.y + slack;
}

std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "[" << r.min().x << "," << r.min().y << " .. " << r.max().x << "," << r.max().y << "]";
    return out.str();
}

// The opacity the player sees: the product of the canvas groups above.
float Opacity(const Engine::GameObject* go) {
    float alpha = 1.0f;
    for (; go; go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr)
        if (auto* group = go->GetComponent<Engine::CanvasGroup>(); group && group->enabled())
            alpha *= group->alpha();
    return alpha;
}

bool IsAncestor(const Engine::GameObject* a, const Engine::GameObject* b) {
    for (const Engine::Transform* t = b->transform()->parent(); t; t = t->parent())
        if (t->gameObject() == a) return true;
    return false;
}

// A button the player can see, with what it lies in: buttons of one popup,
// or of one canvas outside the popups, form a layer; layers cover each other
// on purpose.
struct Seen {
    std::string name;
    Rect rect;
    const void* layer = nullptr;
    const Engine::GameObject* object = nullptr;
    bool hud = false;  // the race screen's own buttons, not a popup's or a card's
};

std::vector<Seen> VisibleButtons(glm::vec2 screen) {
    std::vector<Seen> seen;
    const Engine::Transform* popups = UIManager::Instance() ? UIManager::Instance()->_popup.Get() : nullptr;
    for (Engine::Button* button : Engine::World::Current().FindObjectsOfType<Engine::Button>()) {
        const Engine::GameObject* go = button->gameObject();
        if (!go->activeInHierarchy() || Opacity(go) < 0.05f) continue;
        auto* rect = dynamic_cast<const Engine::RectTransform*>(go->transform());
        Rect r;
        if (!rect || !Engine::RectTransformUtility::ScreenRect(rect, &r)) continue;
        if (r.width >= screen.x * 0.9f && r.height >= screen.y * 0.6f)
            continue;  // a backdrop that closes its screen
        Seen s{go->name(), r, nullptr, go, false};
        const Engine::Transform* t = go->transform();
        for (; t->parent(); t = t->parent())
            if (t->parent() == popups) break;
        // A popup moving in or out is not where its buttons stay.
        if (auto* popup = t->gameObject()->GetComponent<Popup>(); popup && !popup->IsAllowClick) continue;
        s.layer = t;  // the popup, or else the root canvas
        auto* canvas = go->GetComponentInParent<Engine::Canvas>();
        s.hud = t->parent() != popups && canvas && canvas->rootCanvas()->sortingOrder < 100;
        seen.push_back(s);
    }
    return seen;
}

// The player's body on screen: the box around its capsule.
bool PlayerOnScreen(Rect* out) {
    RaceManager* race = RaceManager::Instance();
    Engine::Camera* camera = Engine::Camera::main();
    if (!race || !camera || race->_playerController.empty() || !race->_playerController[0]) return false;
    PlayerController* player = race->_playerController[0].Get();
    auto* capsule = player->GetComponent<Engine::CapsuleCollider>();
    const float radius = capsule ? capsule->radius() : 0.3f;
    const float height = capsule ? capsule->height() : 1.0f;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner =
            player->transform()->position() +
            glm::vec3(i & 1 ? radius : -radius, i & 2 ? height : 0.0f, i & 4 ? radius : -radius);
        const glm::vec3 p = camera->WorldToScreenPoint(corner);
        if (p.z <= camera->nearClipPlane) return false;
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    *out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

// The race camera behind the player, not the finish's camera or a blend.
bool FollowCameraSettled() {
    Engine::Camera* camera = Engine::Camera::main();
    auto* brain = camera ? camera->GetComponent<Engine::CinemachineBrain>() : nullptr;
    CameraController* rig = CameraController::Instance();
    return brain && rig && !brain->IsBlending() && brain->ActiveVirtualCamera() == rig->_followCam.Get();
}

class ScreenLayoutTest : public ::testing::TestWithParam<Shape> {
protected:
    // Reports the first time each fault is seen, with where and when.
    void Fault(const std::string& what, const std::string& detail, const std::string& moment) {
        if (faults.emplace(what).second) ADD_FAILURE() << what << " " << detail << " (" << moment << ")";
    }

    void Check(const std::string& moment) {
        const glm::vec2 screen = Engine::Screen::size();
        const std::vector<Seen> buttons = VisibleButtons(screen);
        for (const Seen& b : buttons)
            if (!Inside(b.rect, screen)) Fault(b.name + " leaves the screen", Describe(b.rect), moment);
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                const Seen& a = buttons[i];
                const Seen& b = buttons[j];
                if (a.layer != b.layer || IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object))
                    continue;
                if (Overlap(a.rect, b.rect))
                    Fault(a.name + " overlaps " + b.name, Describe(a.rect) + " " + Describe(b.rect), moment);
            }

        const bool popupUp = UIManager::Instance() && UIManager::Instance()->IsShowPopup;
        RaceManager* race = RaceManager::Instance();
        Rect player;
        if (!popupUp && race && FollowCameraSettled() && PlayerOnScreen(&player)) {
            ++playerChecks;
            for (const Seen& b : buttons)
                if (b.hud && Overlap(b.rect, player))
                    Fault(b.name + " covers the player", Describe(player), moment);
        }
        for (NameTagPlacer* tag : Engine::World::Current().FindObjectsOfType<NameTagPlacer>()) {
            auto* canvas = tag->GetComponent<Engine::Canvas>();
            Rect bounds;
            if (!canvas || !canvas->enabled() || !tag->gameObject()->activeInHierarchy() ||
                !tag->ScreenBounds(&bounds))
                continue;
            ++tagChecks;
            const std::string owner = tag->transform()->parent()->gameObject()->name();
            if (!Inside(bounds, screen))
                Fault(owner + "'s name tag leaves the screen", Describe(bounds), moment);
            // Readable however far its racer runs ahead.
            if (bounds.height < NameTagPlacer::MIN_HEIGHT * screen.y - 0.5f)
                Fault(owner + "'s name tag is too small to read", Describe(bounds), moment);
            if (tag->transform()->localScale().y > 1.01f / 140.0f) ++farTagChecks;
            if (popupUp) continue;
            for (const Seen& b : buttons)
                if (b.hud && Overlap(b.rect, bounds))
                    Fault(owner + "'s name tag lies over " + b.name, Describe(bounds), moment);
        }
    }

    std::set<std::string> faults;
    int playerChecks = 0;
    int tagChecks = 0;
    int farTagChecks = 0;  // tags grown to their least size
};

}  // namespace

TEST_P(ScreenLayoutTest, ButtonsAndNameTagsStayOnScreenAndApart) {
    const Shape shape = GetParam();
    ShippedGame::Options options;
    options.startLevel = 2;  // the pre-race boosts show from level 2 on
    options.beforeBoot = [shape] {
        Engine::Screen::SetResolution(shape.width, shape.height);
        Engine::Screen::SetShown(true);  // what a player sees is checked: the frames count as shown
    };
    ShippedGame game(options);
    Engine::GameObject* pilotObject = Engine::GameObject::Create("Autopilot");
    Engine::DontDestroyOnLoad(pilotObject);
    auto* pilot = pilotObject->AddComponent<Autopilot>();
    int levels = 0;
    pilot->OnLevelDone = [&levels](const RaceRecord&) { ++levels; };
    bool sawResults = false;
    bool sawStart = false;
    for (int frame = 0; frame < 60 * 400 && levels < 2; ++frame) {
        game.Frame();
        if (frame % 5 != 0) continue;
        RaceManager* race = RaceManager::Instance();
        std::ostringstream moment;
        moment << shape.name << ", level " << UserData::CurrentLevel() << ", " << frame / 60.0 << " s";
        Check(moment.str());
        if (UIManager* host = UIManager::Instance();
            host && host->EndView() && host->EndView()->IsDisplayed())
            sawResults = true;
        if (race && race->_playerController.size() == 3 && !race->IsRacing()) sawStart = true;
    }
    EXPECT_EQ(levels, 2) << "the autopilot did not get through two levels";
    EXPECT_TRUE(sawResults);
    EXPECT_TRUE(sawStart);
    EXPECT_GT(playerChecks, 100);
    EXPECT_GT(tagChecks, 100);
    EXPECT_GT(farTagChecks, 10) << "no tag was seen far enough away to grow";
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, ScreenLayoutTest,
                         ::testing::Values(Shape{"4:3", 768, 1024}, Shape{"16:9", 1080, 1920},
                                           Shape{"19.5:9", 1080, 2340}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ':' || c == '.') c = '_';
                             return "Aspect" + name;
                         });
