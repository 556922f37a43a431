#include "game/shell/Autopilot.h"

#include <algorithm>
#include <deque>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/resources/ContentError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/control/BtnSelectAnimal.h"
#include "game/control/PlayerInput.h"
#include "game/control/RaceManager.h"
#include "game/foundation/UserData.h"
#include "game/foundation/Utils.h"
#include "game/pets/NewPetView.h"
#include "game/race/IAnimal.h"
#include "game/race/LevelData.h"
#include "game/race/ModelDataSO.h"
#include "game/race/ModelGlider.h"
#include "game/race/Obstacle.h"
#include "game/race/ObstacleDebris.h"
#include "game/race/PlayerController.h"
#include "game/race/RaceContent.h"
#include "game/race/SkinDataSO.h"
#include "game/race/TerrainInfo.h"
#include "game/screens/ConnectionView.h"
#include "game/screens/EndView.h"
#include "game/screens/RateView.h"
#include "game/screens/StartView.h"
#include "game/screens/UIManager.h"
#include "sdk/clients/AdCard.h"
#include "sdk/clients/ConsentCard.h"

using namespace Engine;
using Configs::SPEED_TYPE;

namespace {
constexpr float kLaneHalfWidth = 0.75f;
constexpr double kTapGap = 0.05;             // seconds between two taps of the same finger
constexpr float kTapLatency = 1.0f / 60.0f;  // a tap reaches its button on the next frame
constexpr float kWallTopMargin = 0.08f;  // world units inside the wall top's switch reach that a tap aims for

bool Visible(const GameObject* go) { return go && go->activeInHierarchy(); }
}  // namespace

void Autopilot::Awake() { _random = RandomStream(Random::seed() * 0x9E3779B97F4A7C15ull + 17); }

double Autopilot::Now() const { return Time::unscaledTime(); }

float Autopilot::ReactionDelay() {
    return skill == Skill::Skilled ? _random.Range(0.25f, 0.45f) : _random.Range(0.55f, 1.1f);
}

// A tap at the middle of the button, in screen pixels, after a short pause:
// the first call for a button schedules it, a later one sends it.
bool Autopilot::Tap(Button* button) {
    if (!button || !button->IsInteractable()) return false;  // its own switch and its canvas groups
    if (_answering.Get() != button) {
        _answering = button;
        _nextTapAt = Now() + _random.Range(0.3f, 0.7f);
        return false;
    }
    if (Now() < _nextTapAt) return false;
    auto* rect = dynamic_cast<RectTransform*>(button->transform());
    Canvas* canvas = button->GetComponentInParent<Canvas>();
    if (!rect || !canvas) return false;
    const float scale = canvas->rootCanvas()->scaleFactor();
    const Rect area = rect->worldRect();
    const glm::vec2 point = (area.min() + glm::vec2(area.width, area.height) * 0.5f) * scale;
    Input::InjectPointerDown(point);
    Input::InjectPointerUp(point);
    _answering = nullptr;
    return true;
}

Button* Autopilot::PopupButton(GameObject* popup, const char* name) {
    for (FoundButton& found : _popupButtons)
        if (found.popup.Get() == popup && found.name == name) {
            if (!found.button) found.button = UiFactory::FindButton(popup, name);
            return found.button.Get();
        }
    Button* button = UiFactory::FindButton(popup, name);
    if (button) _popupButtons.push_back({popup, name, button});
    return button;
}

// The screens a session can show, answered as a player would. True while
// one of them is up (the race waits).
bool Autopilot::AnswerScreens() {
    if (auto* consent = QuillmoorSDK::ConsentCard::Current()) {
        Tap(consent->consentButton());
        return true;
    }
    if (auto* card = QuillmoorSDK::AdCard::Current()) {
        // Ads are closed once their close button may be used; a rewarded one is
        // watched to its end.
        if (card->kind() != QuillmoorSDK::AdCard::Kind::Rewarded || card->IsComplete())
            Tap(card->closeButton());
        return true;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) return false;
    auto answer = [&](Popup* popup, std::initializer_list<const char*> names) {
        if (!popup || !Visible(popup->gameObject())) return false;
        if (!popup->IsAllowClick) return true;
        for (const char* name : names)
            if (Button* button = PopupButton(popup->gameObject(), name)) {
                Tap(button);
                break;
            }
        return true;
    };
    if (answer(ui->NewPetView(), {"BtnClose", "BtnNoThanks"})) return true;
    if (answer(ui->RateView(), {"BtnLater", "BtnClose"})) return true;
    if (answer(ui->ConnectionView(), {"BtnRetry"})) return true;
    if (answer(ui->EndView(), {"BtnNoThanks"})) return true;
    if (PlayerInput* controls = PlayerInput::Instance(); controls && Visible(controls->_tutorialZoo.Get())) {
        Tap(controls->_tutorialZoo->GetComponent<Button>());
        return true;
    }
    if (StartView* roll = ui->StartView(); roll && Visible(roll->gameObject())) return true;
    return false;
}

void Autopilot::Update() {
    TrackLevel();
    if (AnswerScreens()) return;
    if (_zoo.Update()) return;
    PlayerInput* controls = PlayerInput::Instance();
    if (!controls) return;
    if (_restartWanted) {
        RaceManager* race = RaceManager::Instance();
        if (!race || !race->IsRacing())
            _restartWanted = false;
        else if (Visible(controls->_btnReplay.Get()))
            Tap(controls->_btnReplay->GetComponent<Button>());
        return;
    }
    if (Visible(controls->_btnStart.Get())) {
        Tap(controls->_btnStart->GetComponent<Button>());
        return;
    }
    if (PlayerController* player = Player(); player && player->IsEnable()) Drive(*player);
}

PlayerController* Autopilot::Player() const {
    RaceManager* race = RaceManager::Instance();
    if (!race || race->_playerController.empty()) return nullptr;
    return race->_playerController[0].Get();
}

// The obstacles and track segments of the level, in the order the level holds
// them; the level does not change its pieces during a race.
void Autopilot::ScanLevel(LevelData& level) {
    _scannedLevel = &level;
    _obstacles.clear();
    _segments.clear();
    for (Obstacle* obstacle : level.gameObject()->GetComponentsInChildren<Obstacle>(true))
        _obstacles.emplace_back(obstacle);
    for (TerrainInfo* segment : level.gameObject()->GetComponentsInChildren<TerrainInfo>(true))
        _segments.emplace_back(segment);
}

// The best form for what lies `lookahead` ahead in the player's lane: an
// obstacle's first listed form we carry, or the fastest form on the surface.
int Autopilot::WantedSlot(PlayerController& player, float lookahead) {
    RaceManager* race = RaceManager::Instance();
    LevelData* level = race ? race->CurrentLevel() : nullptr;
    if (!level) return -1;
    if (_scannedLevel.Get() != level) ScanLevel(*level);
    const auto& skins = race->SkinData();
    const glm::vec3 at = player.transform()->position();

    for (const Engine::Ref<Obstacle>& ref : _obstacles) {
        Obstacle* obstacle = ref.Get();
        if (!obstacle || !obstacle->gameObject()->activeInHierarchy()) continue;
        const glm::vec3 p = obstacle->transform()->position();
        auto* debris = obstacle->GetComponent<ObstacleDebris>();
        if ((debris && debris->IsBroken()) || std::abs(p.x - at.x) > kLaneHalfWidth) continue;
        if (p.z < at.z - 0.2f || p.z > at.z + lookahead) continue;
        for (Configs::ANIMAL_TYPE wanted : obstacle->ListSuitableAnimal())
            for (size_t slot = 0; slot < skins.size(); ++slot)
                if (skins[slot] && skins[slot]->AnimalType() == wanted) return static_cast<int>(slot);
    }

    // A wall face ahead that rises above the racer is what it meets first;
    // otherwise the ground at the point ahead whose top is nearest its feet.
    TerrainInfo* ahead = nullptr;
    float nearestWall = 1e9f;
    float nearestGround = 1e9f;
    const float z = at.z + lookahead;
    TerrainInfo* ground = nullptr;
    for (const Engine::Ref<TerrainInfo>& ref : _segments) {
        TerrainInfo* segment = ref.Get();
        if (!segment || !segment->gameObject()->activeInHierarchy()) continue;
        auto* box = segment->GetComponent<BoxCollider>();
        if (!box) continue;
        const glm::vec3 lo = box->boundsMin(), hi = box->boundsMax();
        if (at.x < lo.x || at.x > hi.x) continue;
        if (segment->SpeedModifyer() == SPEED_TYPE::CLIMB) {
            if (hi.z >= at.z - 0.5f && lo.z <= z && hi.y > at.y + 0.3f && lo.z < nearestWall) {
                nearestWall = lo.z;
                ahead = segment;
            }
            continue;
        }
        if (z < lo.z || z > hi.z) continue;
        const float gap = std::abs(hi.y - at.y);
        if (gap < nearestGround) {
            nearestGround = gap;
            ground = segment;
        }
    }
    if (!ahead) ahead = ground;
    if (!ahead) return -1;
    return BestSlotFor(player, ahead->SpeedModifyer());
}

float Autopilot::Speed(PlayerController& player, int slot, SPEED_TYPE surface) {
    GameObject* model = player.ModelObject(slot);
    auto* form = model ? model->GetComponent<IAnimal>() : nullptr;
    ModelDataPtr stats = form ? form->ModelStats() : nullptr;
    if (!stats) return 0.0f;
    const float speed = stats->GetGroundSpeed(surface);
    // Nobody runs a cliff: the gliders drift across on their forward air speed.
    if (speed <= 0.0f && surface == SPEED_TYPE::CLIFF && dynamic_cast<ModelGlider*>(form))
        return 0.5f * stats->GetAirSpeed(Configs::AIR_SPEED::FORWARD);
    return speed;
}

int Autopilot::BestSlotFor(PlayerController& player, SPEED_TYPE surface) {
    int best = -1;
    float bestSpeed = 0.0f;
    for (int slot = 0; slot < player.ModelCount(); ++slot)
        if (const float speed = Speed(player, slot, surface); speed > bestSpeed) {
            bestSpeed = speed;
            best = slot;
        }
    return best;
}

// The schedule of the level just started, from its map and the racer's forms.
void Autopilot::PlanRace(PlayerController& player) {
    _schedule.reset();
    _presses.clear();
    _furthestAhead = -1e9f;
    _wallReadyAt.reset();
    _lastPressAt = -1.0;
    if (skill != Skill::Skilled) return;
    RaceManager* race = RaceManager::Instance();
    if (!race) return;
    std::vector<ScheduleForm> forms;
    const auto& skins = race->SkinData();
    for (int slot = 0; slot < player.ModelCount(); ++slot) {
        GameObject* model = player.ModelObject(slot);
        auto* form = model ? model->GetComponent<IAnimal>() : nullptr;
        const size_t index = static_cast<size_t>(slot);
        if (!form || index >= skins.size() || !skins[index]) return;
        forms.push_back(ScheduleForm::Of(skins[index]->AnimalType(), *form));
    }
    try {
        _schedule.emplace(RaceContent::ReadLevel(Utils::GetMapId(race->LoadedLevel())), forms);
    } catch (const ContentError& error) {
        Log::Warning(std::string("Autopilot: no schedule for this level (") + error.what() +
                     "); looking ahead instead");
    }
    _nextDelay = ReactionDelay();
}

// A form button pressed now, unless the buttons are still locked.
bool Autopilot::PressForm(int slot) {
    PlayerInput* controls = PlayerInput::Instance();
    if (!controls || !controls->IsEnableTouch()) return false;
    const size_t index = static_cast<size_t>(slot);
    if (index >= controls->_listBtnAnimal.size() || !controls->_listBtnAnimal[index]) return false;
    _answering = controls->_listBtnAnimal[index]->_button.Get();  // form presses need no extra pause
    _nextTapAt = Now();
    if (!Tap(controls->_listBtnAnimal[index]->_button.Get())) return false;
    _lastPressAt = Now();
    _lastPressSlot = slot;
    return true;
}

// Skilled: follows the ideal schedule at the place the racer will be when a
// press decided now lands, so presses land where the schedule switches; a
// second change seen before the first press landed is queued behind it.
void Autopilot::FollowSchedule(PlayerController& player) {
    const glm::vec3 at = player.transform()->position();
    const bool tapInFlight = Now() < _lastPressAt + kTapGap;  // the last tap has not reached its button yet
    if (player.IsClimbing())
        if (const FormSchedule::Wall* wall = _schedule->ClimbingWall(at)) {
            TimeWallTop(player, *wall, tapInFlight);
            return;
        }
    _wallReadyAt.reset();
    // Where the racer will be when a press decided now lands. It only ever
    // moves on: a racer slowing for a switch does not undo what was decided.
    const float lead = _nextDelay + kTapLatency;
    glm::vec3 ahead = at + player.Body()->velocity() * lead;
    ahead.z = _furthestAhead = std::max(_furthestAhead, ahead.z);
    const int wanted = _schedule->Steer(at, ahead, false);
    const int planned = !_presses.empty() ? _presses.back().slot
                        : tapInFlight     ? _lastPressSlot
                                          : player.CurrentModelIndex();
    if (wanted != planned) {
        _presses.push_back({wanted, Now() + _nextDelay});
        _nextDelay = ReactionDelay();
    }
    // One tap at a time: the next waits until the last has reached the button.
    if (_presses.empty() || Now() < _presses.front().at || tapInFlight) return;
    const int slot = _presses.front().slot;
    if (slot == player.CurrentModelIndex() || PressForm(slot)) _presses.pop_front();
}

// A wall's top is met by timing rather than by reaction: the climb is seen
// coming, so once the reaction delay has passed the press for the land behind
// goes out on the frame whose tap lands inside the switch's reach of the top,
// where the switch carries the racer over the edge. Pressed too late, the
// racer has left the wall and the new form is thrown up past it.
void Autopilot::TimeWallTop(PlayerController& player, const FormSchedule::Wall& wall, bool tapInFlight) {
    _presses.clear();  // what was planned before the climb is the climb's to decide now
    if (!_wallReadyAt) _wallReadyAt = Now() + ReactionDelay();
    if (player.CurrentModelIndex() == wall.after || tapInFlight || Now() < *_wallReadyAt) return;
    const glm::vec3 at = player.transform()->position();
    // The lowest height from which the switch still reaches the top's mark.
    const float across = std::abs(wall.mark.z - at.z);
    const float reach = Configs::TELEPORT_THRESHOLD;
    const float lowest =
        across < reach ? wall.mark.y - std::sqrt(reach * reach - across * across) : wall.mark.y;
    if (at.y < std::min(lowest + kWallTopMargin, wall.mark.y - kWallTopMargin)) return;
    if (PressForm(wall.after)) _schedule->HoldOver(wall);
}

void Autopilot::Drive(PlayerController& player) {
    if (_schedule) {
        FollowSchedule(player);
        return;
    }
    const float lookahead = skill == Skill::Skilled ? 3.0f : 1.2f;
    int wanted = WantedSlot(player, lookahead);
    // What the racer touches now comes first: a form that cannot use it would
    // stop there (a cliff's edge, a wall being climbed).
    const SPEED_TYPE here = player.CurrentSpeedModify();
    if (wanted >= 0 && here != SPEED_TYPE::NONE && Speed(player, wanted, here) <= 0.0f)
        if (const int keep = BestSlotFor(player, here); keep >= 0) wanted = keep;
    if (wanted < 0) return;
    if (wanted != _decided) {
        _decided = wanted;
        // A novice now and then reaches for the wrong button.
        if (skill == Skill::Novice && player.ModelCount() > 1 && _random.Value01() < 0.15f)
            wanted = (wanted + 1 + _random.Range(0, player.ModelCount() - 1)) % player.ModelCount();
        _pending = {wanted, Now() + ReactionDelay()};
    } else if (_pending.slot < 0 && player.CurrentModelIndex() != wanted) {
        // A wrong press (or one the lock swallowed) is noticed, a little later.
        _pending = {wanted, Now() + 2.0f * ReactionDelay()};
    }
    if (_pending.slot < 0 || Now() < _pending.at) return;
    if (_pending.slot == player.CurrentModelIndex()) {
        _pending.slot = -1;
        return;
    }
    if (PressForm(_pending.slot)) _pending.slot = -1;
}

// Watches the director: a race starts, the player finishes, the next level
// loads (after the results were left).
void Autopilot::TrackLevel() {
    RaceManager* race = RaceManager::Instance();
    PlayerController* player = Player();
    if (!race || !player) return;
    if (!_inRace && race->IsRacing() && !_awaitingResults) {
        _inRace = true;
        _decided = -1;
        _pending = {};
        _record = {};
        _record.level = race->LoadedLevel();
        _record.mapId = Utils::GetMapId(_record.level);
        _record.coinsBefore = UserData::Coin();
        _watchedLoad = RaceManager::LoadCount();
        PlanRace(*player);
        return;
    }
    if (_inRace) {
        const auto& finished = race->ListFinished();
        for (size_t i = 0; i < finished.size(); ++i)
            if (finished[i] == player) _record.rank = static_cast<int>(i) + 1;
        if (_record.rank == 0 && race->RaceTime() > maxRaceSeconds) {
            // Stuck for good: record it and restart, as a player would.
            _record.raceTime = race->RaceTime();
            if (PlayerInput* controls = PlayerInput::Instance()) _record.switches = controls->SwitchCount();
            _restartWanted = true;
            _inRace = false;
            _record.coinsAfter = UserData::Coin();
            _zoo.TakeCounts(_record);
            if (OnLevelDone) OnLevelDone(_record);
            return;
        }
        if (_record.rank > 0) {
            _record.raceTime = race->RaceTime();
            if (PlayerInput* controls = PlayerInput::Instance()) _record.switches = controls->SwitchCount();
            _inRace = false;
            _awaitingResults = true;
        }
        return;
    }
    // The results were left once the next level has loaded.
    if (_awaitingResults && !race->IsRacing() && RaceManager::LoadCount() != _watchedLoad) {
        _awaitingResults = false;
        _record.coinsAfter = UserData::Coin();
        _zoo.TakeCounts(_record);
        if (OnLevelDone) OnLevelDone(_record);
    }
}
