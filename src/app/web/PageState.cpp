#include "app/web/PageState.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/resources/ContentError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/control/BtnSelectAnimal.h"
#include "game/control/PlayerInput.h"
#include "game/control/RaceManager.h"
#include "game/foundation/UserData.h"
#include "game/foundation/Utils.h"
#include "game/race/FormSchedule.h"
#include "game/race/IAnimal.h"
#include "game/race/PlayerController.h"
#include "game/race/RaceContent.h"
#include "game/race/SkinDataSO.h"
#include "game/screens/EndView.h"
#include "game/screens/UIManager.h"
#include "game/zoo/ZooManager.h"
#include "game/zoo/ZooPlayer.h"
#include "sdk/clients/AdCard.h"
#include "sdk/clients/ConsentCard.h"
#include "sdk/clients/EventLog.h"
#include "sdk/clients/ServiceClients.h"

namespace App {

namespace {

bool Visible(const Engine::GameObject* go) { return go && go->activeInHierarchy(); }

// The tutorial hand sits on the button of the form it recommends.
int HintedSlot() {
    PlayerInput* controls = PlayerInput::Instance();
    if (!controls || !Visible(controls->_tutorialHand.Get())) return -1;
    const glm::vec3 hand = controls->_tutorialHand->transform()->position();
    int best = -1;
    float nearest = 1e9f;
    for (size_t slot = 0; slot < controls->_listBtnAnimal.size(); ++slot) {
        BtnSelectAnimal* button = controls->_listBtnAnimal[slot].Get();
        if (!button || !Visible(button->gameObject())) continue;
        const float distance = glm::distance(button->transform()->position(), hand);
        if (distance < nearest) {
            nearest = distance;
            best = static_cast<int>(slot);
        }
    }
    return best;
}

// The slot the level's ideal form schedule wants where the player will be a
// script's tap later (a third of a second); -1 when the level has none.
int SuitedSlot(RaceManager& race, PlayerController& player) {
    static int plannedLevel = 0;
    static std::optional<FormSchedule> schedule;
    if (plannedLevel != race.LoadedLevel()) {
        plannedLevel = race.LoadedLevel();
        schedule.reset();
        std::vector<ScheduleForm> forms;
        const auto& skins = race.SkinData();
        for (int slot = 0; slot < player.ModelCount(); ++slot) {
            Engine::GameObject* model = player.ModelObject(slot);
            auto* form = model ? model->GetComponent<IAnimal>() : nullptr;
            const size_t index = static_cast<size_t>(slot);
            if (!form || index >= skins.size() || !skins[index]) return -1;
            forms.push_back(ScheduleForm::Of(skins[index]->AnimalType(), *form));
        }
        try {
            schedule.emplace(RaceContent::ReadLevel(Utils::GetMapId(plannedLevel)), forms);
        } catch (const Engine::ContentError&) {
            return -1;
        }
    }
    if (!schedule || !player.Body()) return -1;
    constexpr float kTapLatency = 0.33f;  // seconds from a script's look to its tap's arrival
    return schedule->SlotAt(player.transform()->position().z + player.Body()->velocity().z * kTapLatency);
}

// The keeper on the ground, [x, z], the stick under the finger, and the
// screen's view of the ground at the keeper: the canvas pixels (from the top
// left) that one world unit along x and along z moves a point there, so that
// a script can tell which way on the screen the keeper walked.
nlohmann::json DescribeZoo(ZooManager& zoo) {
    nlohmann::json described;
    auto* stick = zoo._joyStick ? zoo._joyStick->GetComponent<Engine::FloatingJoystick>() : nullptr;
    described["held"] = stick && stick->IsHeld();
    ZooPlayer* keeper = zoo._player.Get();
    if (!keeper) return described;
    const glm::vec3 at = keeper->transform()->position();
    described["keeper"] = {at.x, at.z};
    if (Engine::Camera* camera = Engine::Camera::main()) {
        const glm::vec3 origin = camera->WorldToScreenPoint(at);
        auto along = [&](glm::vec3 axis) {
            const glm::vec3 moved = camera->WorldToScreenPoint(at + axis) - origin;
            return nlohmann::json{moved.x, -moved.y};  // screen y grows upwards
        };
        described["screenX"] = along({1.0f, 0.0f, 0.0f});
        described["screenZ"] = along({0.0f, 0.0f, 1.0f});
    }
    return described;
}

}  // namespace

std::string DescribePage(const Engine::FrameStats& frameStats, long long frames) {
    nlohmann::json page;
    page["frames"] = frames;
    page["fps"] = frameStats.framesPerSecond();
    page["costs"] = frameStats.OverlayText();
    page["width"] = Engine::Screen::width();
    page["height"] = Engine::Screen::height();
    Engine::World* world = Engine::World::CurrentOrNull();
    page["scene"] = world && world->activeScene() ? world->activeScene()->buildIndex() : -1;
    page["level"] = UserData::CurrentLevel();
    page["coin"] = UserData::Coin();
    RaceManager* race = RaceManager::Instance();
    page["racing"] = race && race->IsRacing();
    UIManager* ui = UIManager::Instance();
    page["results"] = ui && ui->EndView() && Visible(ui->EndView()->gameObject());
    page["consent"] = QuillmoorSDK::ConsentCard::Current() != nullptr;
    page["ad"] = QuillmoorSDK::AdCard::Current() != nullptr;
    page["hint"] = HintedSlot();
    // What a player who reads the track would press now, for scripts that
    // play as one: the form slot that suits the ground ahead, and the current one.
    PlayerController* player =
        race && !race->_playerController.empty() ? race->_playerController[0].Get() : nullptr;
    page["form"] = player ? player->CurrentModelIndex() : -1;
    int rank = 0;  // the player's place once finished
    if (race && player)
        for (size_t i = 0; i < race->ListFinished().size(); ++i)
            if (race->ListFinished()[i].Get() == player) rank = static_cast<int>(i) + 1;
    page["rank"] = rank;
    page["suited"] = player && page["racing"].get<bool>() ? SuitedSlot(*race, *player) : -1;

    if (ZooManager* zoo = ZooManager::Instance()) page["zoo"] = DescribeZoo(*zoo);
    // The analytics events the page keeps (in memory, the newest up to the
    // log's capacity): how many and the id of the newest.
    if (const auto& log = QuillmoorSDK::ServiceClients::All().eventLog) {
        const std::vector<QuillmoorSDK::EventRecord> rows = log->Read();
        page["events"] = {{"kept", rows.size()},
                          {"newest", rows.empty() ? 0 : rows.back().id},
                          {"names", nlohmann::json::array()}};
        for (size_t i = rows.size() > 8 ? rows.size() - 8 : 0; i < rows.size(); ++i)
            page["events"]["names"].push_back(rows[i].name);
    }

    nlohmann::json buttons = nlohmann::json::array();
    if (world) {
        for (Engine::Button* button : world->FindObjectsOfType<Engine::Button>()) {
            if (!button->IsInteractable() || !Engine::CanvasGroup::AllowsInteraction(button->gameObject()))
                continue;
            auto* rect = dynamic_cast<Engine::RectTransform*>(button->transform());
            Engine::Canvas* canvas = button->GetComponentInParent<Engine::Canvas>();
            if (!rect || !canvas || !canvas->rootCanvas()) continue;
            const float scale = canvas->rootCanvas()->scaleFactor();
            const Engine::Rect area = rect->worldRect();
            buttons.push_back({{"name", button->gameObject()->name()},
                               {"x", area.x * scale},
                               {"y", Engine::Screen::height() - (area.y + area.height) * scale},
                               {"w", area.width * scale},
                               {"h", area.height * scale}});
        }
    }
    page["buttons"] = std::move(buttons);
    return page.dump();
}

}  // namespace App
