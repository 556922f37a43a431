#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/foundation/Configs.h"
#include "game/race/FormSchedule.h"
#include "game/shell/AutopilotZoo.h"

namespace Engine {
class Button;
}
class LevelData;
class Obstacle;
class PlayerController;
class TerrainInfo;

// What one level of an autopiloted session produced.
struct RaceRecord {
    int level = 0;
    std::string mapId;
    int rank = 0;  // 1..3; 0 when the race did not finish in time
    double raceTime = 0.0;
    int switches = 0;
    int coinsBefore = 0;
    int coinsAfter = 0;
    // The zoo visit before this level's race (the skilled autopilot's).
    int zooVisits = 0;
    int zooFeeds = 0;
    int zooLevels = 0;  // animal levels bought
};

// Plays the game through its real controls, as a person would: presses
// start, watches the track ahead and presses the form button that suits it
// after a human reaction delay (respecting the buttons' press lock), takes
// "no thanks" on the results and answers every other screen (the zoo
// tutorial, the rating and new-pet popups, ad and consent cards). Presses are
// pointer taps at the button's place on screen, so what covers a button
// blocks it as it would block a finger.
class Autopilot : public Engine::Component {
public:
    enum class Skill { Skilled, Novice };

    Skill skill = Skill::Skilled;
    // Called when a level's race has finished and its results were left (or
    // the race ran out of time).
    std::function<void(const RaceRecord&)> OnLevelDone;
    float maxRaceSeconds = 240.0f;  // a race still running after this counts as unfinished

    void Awake() override;
    void Update() override;

    // For a live view: the race being watched, when there is one.
    PlayerController* Player() const;

private:
    friend class AutopilotZoo;

    struct Pending {
        int slot = -1;
        double at = 0.0;  // real time of the press
    };

    bool AnswerScreens();
    void Drive(PlayerController& player);
    void FollowSchedule(PlayerController& player);
    void TimeWallTop(PlayerController& player, const FormSchedule::Wall& wall, bool tapInFlight);
    bool PressForm(int slot);
    int WantedSlot(PlayerController& player, float lookahead);
    void ScanLevel(LevelData& level);
    void PlanRace(PlayerController& player);
    static float Speed(PlayerController& player, int slot, Configs::SPEED_TYPE surface);
    static int BestSlotFor(PlayerController& player, Configs::SPEED_TYPE surface);
    void TrackLevel();
    // Taps the button after a short human pause; true when a tap went out.
    bool Tap(Engine::Button* button);
    // A popup's button by name, looked up once: popups are hidden, not destroyed.
    Engine::Button* PopupButton(Engine::GameObject* popup, const char* name);
    double Now() const;
    float ReactionDelay();

    Engine::RandomStream _random{1};
    // Skilled: the level's ideal form schedule, followed a reaction delay
    // ahead (the delay of the next press is drawn in advance, so the racer
    // decides that much early); none when the level's map cannot be read.
    std::optional<FormSchedule> _schedule;
    float _nextDelay = 0.0f;
    std::deque<Pending> _presses;
    float _furthestAhead = 0.0f;
    double _lastPressAt = 0.0;
    int _lastPressSlot = -1;
    std::optional<double> _wallReadyAt;  // while climbing: when the press for the wall's top may go out
    // The look-ahead's view of the level being raced, gathered once per level.
    Engine::Ref<LevelData> _scannedLevel;
    std::vector<Engine::Ref<Obstacle>> _obstacles;
    std::vector<Engine::Ref<TerrainInfo>> _segments;
    Pending _pending;
    int _decided = -1;
    double _nextTapAt = 0.0;
    // The button a tap is being prepared for. A handle, not an address: a
    // button made where a destroyed one lived is a new screen to pause for.
    Engine::Ref<Engine::Button> _answering;
    struct FoundButton {
        Engine::Ref<Engine::GameObject> popup;
        std::string name;
        Engine::Ref<Engine::Button> button;
    };
    std::vector<FoundButton> _popupButtons;

    // Level bookkeeping.
    bool _inRace = false;
    bool _awaitingResults = false;
    bool _restartWanted = false;  // a stalled race is restarted with the retry button
    RaceRecord _record;
    int _watchedLoad = 0;

    AutopilotZoo _zoo{*this};
};
