#include "game/shell/AutopilotZoo.h"

#include <algorithm>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiFactory.h"
#include "game/control/PlayerInput.h"
#include "game/control/RaceManager.h"
#include "game/foundation/UserData.h"
#include "game/foundation/Utils.h"
#include "game/race/IAnimal.h"
#include "game/race/ModelDataSO.h"
#include "game/race/PlayerController.h"
#include "game/screens/KeyboardControls.h"
#include "game/screens/Popup.h"
#include "game/shell/Autopilot.h"
#include "game/shell/GameManager.h"
#include "game/zoo/ZooItemInfo.h"
#include "game/zoo/ZooManager.h"
#include "game/zoo/ZooPlayer.h"

using namespace Engine;
using Configs::ANIMAL_TYPE;

namespace {
constexpr float kStickReach = 0.09f;  // of the screen's width: how far the finger drags
constexpr float kOnTheSpot = 0.12f;   // world units from a waypoint that count as there

bool Visible(const GameObject* go) { return go && go->activeInHierarchy(); }

int LevelsOwned() {
    int total = 0;
    for (int i = 0; i < Configs::ANIMAL_TYPE_COUNT; ++i)
        total += Utils::GetAnimalLevel(static_cast<ANIMAL_TYPE>(i));
    return total;
}
}  // namespace

void AutopilotZoo::TakeCounts(RaceRecord& record) {
    record.zooVisits = _visits;
    record.zooFeeds = _feeds;
    record.zooLevels = _levels;
    _visits = _feeds = _levels = 0;
}

void AutopilotZoo::ObserveRace() {
    RaceManager* race = RaceManager::Instance();
    PlayerController* player =
        race && !race->_playerController.empty() ? race->_playerController[0].Get() : nullptr;
    if (!player || !race->IsRacing() || !player->CurrentModel()) return;
    if (ModelDataPtr stats = player->CurrentModel()->ModelStats())
        _raced[static_cast<size_t>(stats->Type())] += Time::deltaTime();
}

std::vector<ANIMAL_TYPE> AutopilotZoo::Favourites() const {
    std::vector<ANIMAL_TYPE> types;
    for (size_t i = 0; i < _raced.size(); ++i)
        if (_raced[i] > 0.0) types.push_back(static_cast<ANIMAL_TYPE>(i));
    std::stable_sort(types.begin(), types.end(), [this](ANIMAL_TYPE a, ANIMAL_TYPE b) {
        return _raced[static_cast<size_t>(a)] > _raced[static_cast<size_t>(b)];
    });
    // Then the forms of the coming race, which it is about to use.
    for (ANIMAL_TYPE type : _coming)
        if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    return types;
}

bool AutopilotZoo::WantsVisit() const {
    if (UserData::Coin() < VISIT_FROM_COINS) return false;
    constexpr int top = static_cast<int>(Configs::UPGRADE_STATS.size()) - 1;
    const auto favourites = Favourites();
    return std::any_of(favourites.begin(), favourites.end(),
                       [](ANIMAL_TYPE type) { return Utils::GetAnimalLevel(type) < top; });
}

bool AutopilotZoo::Update() {
    ObserveRace();
    if (_pilot.skill != Autopilot::Skill::Skilled) return false;
    if (ZooManager* zoo = ZooManager::Instance()) return InZoo(*zoo);
    _inZoo = false;
    _stickDown = false;
    return InRaceScene();
}

bool AutopilotZoo::InRaceScene() {
    GameManager* shell = GameManager::Instance();
    if (shell && shell->IsLoadingScene()) return true;  // on the way to the zoo, or back
    PlayerInput* controls = PlayerInput::Instance();
    RaceManager* race = RaceManager::Instance();
    if (!controls || !race || race->IsRacing() || !Visible(controls->_btnStart.Get())) return false;
    const int level = race->LoadedLevel();
    if (_askedForLevel == level) return false;
    _coming = race->ListAnimal();
    if (!WantsVisit() || !Visible(controls->_btnZoo.Get())) {
        _askedForLevel = level;
        return false;
    }
    if (_pilot.Tap(controls->_btnZoo->GetComponent<Button>())) {
        _askedForLevel = level;
        ++_visits;
    }
    return true;
}

ZooItemInfo* AutopilotZoo::NextEnclosure(ZooManager&) const {
    if (UserData::Coin() - ZooManager::COST < RESERVE) return nullptr;
    const auto enclosures = World::Current().FindObjectsOfType<ZooItemInfo>();
    for (ANIMAL_TYPE type : Favourites())
        for (ZooItemInfo* item : enclosures)
            if (item->AnimalType == type && item->IsEnable() && !item->IsMax()) return item;
    return nullptr;
}

// Lifts the finger off the stick; true when it was down. The release needs
// a frame of its own: a tap sent in the same frame would take it over.
bool AutopilotZoo::ReleaseStick() {
    if (!_stickDown) return false;
    Input::InjectPointerUp(_stickTo);
    _stickDown = false;
    return true;
}

// Steers the keeper towards `goal` with the on-screen stick: a finger held on
// the lower screen, dragged the way the keeper should go. True when there.
bool AutopilotZoo::Walk(ZooManager& zoo, glm::vec3 goal) {
    ZooPlayer* keeper = zoo._player.Get();
    if (!keeper || !Visible(zoo._joyStick.Get())) return false;
    const glm::vec3 at = keeper->transform()->position();
    glm::vec2 way{goal.x - at.x, goal.z - at.z};
    if (glm::length(way) < kOnTheSpot) {
        ReleaseStick();
        return true;
    }
    _pilot._answering = nullptr;  // a tap planned before the walk is planned again after it
    const glm::vec2 screen = Screen::size();
    if (!_stickDown) {
        _stickAt = _stickTo = {screen.x * 0.5f, screen.y * 0.28f};
        Input::InjectPointerDown(_stickAt);
        _stickDown = true;
        return false;
    }
    // Screen right is the world's +x and screen up its +z, as the camera looks.
    const glm::vec2 to = _stickAt + glm::normalize(way) * (kStickReach * screen.x);
    if (glm::length(to - _stickTo) > 2.0f) {
        _stickTo = to;
        Input::InjectPointerMove(_stickTo);
    }
    return false;
}

bool AutopilotZoo::InZoo(ZooManager& zoo) {
    const double now = Time::unscaledTime();
    if (!_inZoo) {
        _inZoo = true;
        _leaving = false;
        _enteredAt = now;
        _levelsAtEntry = LevelsOwned();
    }
    if (_leaving) return true;
    if (Popup* top = KeyboardControls::TopPopup()) {
        // The gift on the path: no thanks.
        if (ReleaseStick()) return true;
        if (top->IsAllowClick) _pilot.Tap(UiFactory::FindButton(top->gameObject(), "BtnClose"));
        return true;
    }
    ZooItemInfo* next = now - _enteredAt < MAX_VISIT_SECONDS ? NextEnclosure(zoo) : nullptr;
    if (!next) {
        if (ReleaseStick()) return true;
        // The back button may be pressed once it has slid in.
        RectTransform* back = zoo._btnBack.Get();
        if (back && back->anchoredPosition().x >= -0.5f && _pilot.Tap(back->GetComponent<Button>())) {
            _leaving = true;
            _levels += LevelsOwned() - _levelsAtEntry;
        }
        return true;
    }
    if (zoo.CurrentItem() == next) {
        if (ReleaseStick()) return true;
        if (_pilot.Tap(zoo._btnFeed ? zoo._btnFeed->GetComponent<Button>() : nullptr)) ++_feeds;
        return true;
    }
    // Along the middle of the path to the enclosure's row, then in at its gate.
    const glm::vec3 pen = next->transform()->position();
    const glm::vec3 at = zoo._player ? zoo._player->transform()->position() : glm::vec3(0.0f);
    const glm::vec3 gate{pen.x * 0.5f, 0.0f, pen.z};
    const bool onTheRow = std::abs(at.z - gate.z) < 2.5f * kOnTheSpot;
    Walk(zoo, onTheRow ? gate : glm::vec3(0.0f, 0.0f, gate.z));
    return true;
}
