#pragma once

// The shipped game in a test.
//
// `ShippedGame` boots the game's own scenes through the same function the
// formdash binary calls (`App::BootGame`: every registered scene, the boot
// scene first, then whatever the game loads itself: the race, the zoo...),
// headless on the stepped clock at 60 frames per second, with what a headless
// session has: an in-memory preference store, the local service clients
// (in-memory event log, the test ad network, the local consent card), the
// recording audio backend, and a TestPlatform for the device.
//
//     ShippedGame game;                       // boots; nothing has run yet
//     ASSERT_TRUE(game.ReachStartScreen());   // consent answered, START shown
//     ASSERT_TRUE(game.Press("BtnStart"));    // a finger tap through the event system
//     game.Run(2.0);
//     EXPECT_TRUE(game.Errors().empty());
//
// Time: Frame, Run and RunUntil advance the clock (real time; game time
// follows the time scale). Nothing happens between calls.
//
// Finding: Find takes an object's name, or a path of names: "PetView/BtnClose"
// is an object named BtnClose with an ancestor named PetView (other objects
// may lie between). Only active objects are found unless asked otherwise;
// the first match in creation order wins.
//
// Pressing: Press and Tap tap the button's centre as a finger would
// (pointer down, a frame, pointer up, a frame), so the event system decides
// what is hit. They refuse, with the reason, a button that is not shown, not
// interactable, locked by a canvas group, off the screen, or covered at its centre by
// something else the pointer would hit first.
//
// Seeing: open popups, visible texts, sounds played, log lines and errors.
//
// One game at a time per process (the engine's current world, store and
// services are process-wide); the destructor restores what it set.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/core/Log.h"
#include "game/foundation/Configs.h"

namespace Engine {
class Button;
class GameObject;
class MemoryPreferenceStore;
class RecordingAudioBackend;
class TestPlatform;
}  // namespace Engine
namespace QuillmoorSDK {
class EventLog;
class TestAdNetwork;
struct SDKSettings;
}  // namespace QuillmoorSDK
class Popup;
class ZooItemInfo;

class ShippedGame {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    struct Options {
        uint64_t seed = 1;   // as --seed
        int startLevel = 0;  // as --start-level (0: the saved level; a fresh player is on 1)
        // A JSON object of remote values served instead of the content's
        // RemoteValues.json (empty: the content's file).
        std::string remoteValues;
        // Edits the service settings (content/sdk/config.json) before boot:
        // shorter ad delays, no fill, another consent region...
        std::function<void(QuillmoorSDK::SDKSettings&)> configure;
        // Runs after the store and the device are set up and before boot: seed
        // saved progress with PlayerPrefs, set the device's reachability.
        std::function<void()> beforeBoot;
        // Runs after every frame the test advances (a windowed test draws
        // frames there).
        std::function<void()> afterFrame;
    };

    ShippedGame();
    explicit ShippedGame(Options options);
    ~ShippedGame();
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    // ---- Launches
    // Quits as formdash quits (`App::QuitGame`: the game loses focus first)
    // and starts the game again over the same saved progress and device
    // (`beforeBoot` runs again; the log, errors and sounds start afresh).
    void Relaunch();
    // Runs until the start screen is up and nothing covers it, answering as
    // a player would: consent given on the consent card, an ad card closed
    // once its close button works, the zoo tutorial (first shown at level 3)
    // tapped away. The splash gone, the pre-race roll over,
    // START shown and pressable; a popup over it (the rating, a new pet) is
    // the test's to answer. False when that did not happen within `limit` seconds.
    bool ReachStartScreen(double limit = 60.0);
    // Runs, answering the consent and ad cards and the zoo tutorial as
    // ReachStartScreen does, until the button is pressable (shown,
    // interactable, uncovered); a prompt that is itself the button is not
    // answered.
    bool RunUntilPressable(const std::string& nameOrPath, double limit = 60.0);
    // The same until `done` holds (checked whenever no card is up).
    bool RunUntilAnswering(const std::function<bool()>& done, double limit = 60.0);
    // Runs until every open popup takes presses (its entry animation is
    // over: a popup ignores its buttons before).
    bool RunUntilPopupsSettle(double limit = 2.0);

    // From the start screen: presses START and lets the game's autopilot play
    // the race through the real controls until the results are displayed,
    // then takes the autopilot away (the results are the test's to answer).
    // False when the results did not come within `limit` seconds.
    bool PlayToResults(double limit = 300.0);

    // ---- The zoo
    // From the start screen through the race's zoo button, until the zoo's
    // keeper stands there.
    ::testing::AssertionResult EnterZoo(double limit = 60.0);
    // A finger pressed on the lower screen and dragged towards `direction`
    // (x right, y up), held until `done` holds; false when it did not within
    // `limit` seconds. The finger is lifted either way.
    bool WalkKeeper(glm::vec2 direction, const std::function<bool()>& done, double limit = 20.0);
    // Walks the keeper along the middle path to the enclosure's row and in
    // through its gate, until its panel is up.
    bool WalkKeeperInto(Configs::ANIMAL_TYPE animal, double limit = 20.0);
    // Back out through the gate onto the middle path; its panel goes.
    bool WalkKeeperOut(double limit = 20.0);
    ZooItemInfo* Enclosure(Configs::ANIMAL_TYPE animal) const;

    // ---- Time
    void Frame(double dt = kFrame);
    void Run(double seconds);
    // Runs frames until `done` holds (checked before each frame); false when
    // `limit` seconds passed first.
    bool RunUntil(const std::function<bool()>& done, double limit = 30.0);

    // ---- Finding
    Engine::GameObject* Find(const std::string& nameOrPath, bool includeInactive = false) const;
    // The active button of that name (or path), or null.
    Engine::Button* FindButton(const std::string& nameOrPath) const;
    // Every button a player can press now: shown, interactable, and the
    // topmost pointer target at its centre. In hierarchy order.
    std::vector<Engine::Button*> PressableButtons() const;
    // The object's path of names from its root, for messages.
    static std::string PathOf(const Engine::GameObject* go);

    // ---- Pressing
    ::testing::AssertionResult Press(const std::string& nameOrPath);
    ::testing::AssertionResult Tap(Engine::Button* button);
    // Why a tap at the button's centre would not press it (empty: it would).
    std::string WhyNotPressable(Engine::Button* button) const;

    // ---- What the player sees
    std::vector<Popup*> OpenPopups() const;           // active popups, bottom to top
    std::vector<std::string> OpenPopupNames() const;  // their object names
    Popup* TopPopup() const;
    // Texts shown now: active, not empty, not faded out.
    std::vector<std::string> VisibleTexts() const;
    bool ShowsText(const std::string& fragment) const;
    // Sounds played since (re)launch, of `clip` (every clip when empty).
    int Plays(const std::string& clip = "") const;
    Engine::RecordingAudioBackend& audio() const;
    // Every log line since (re)launch.
    const Engine::Log::Capture& log() const { return *_log; }
    std::vector<std::string> Errors() const;

    // ---- The device, the store and the services
    Engine::World& world() { return _tw->world; }
    Engine::SteppedClock& clock() { return *_tw->clock; }
    Engine::TestPlatform& platform() { return *_platform; }
    Engine::MemoryPreferenceStore& prefs() { return *_prefs; }
    QuillmoorSDK::TestAdNetwork& adNetwork() const;
    QuillmoorSDK::EventLog& eventLog() const;
    const Options& options() const { return _options; }

private:
    // Answers what stands between a launch and the screens, as a player
    // would: the consent card, an ad card, the zoo tutorial.
    void AnswerPrompts();
    void Launch();
    void Quit();

    Options _options;
    TempDir _dir;
    std::shared_ptr<Engine::MemoryPreferenceStore> _prefs;
    std::shared_ptr<Engine::TestPlatform> _platform;
    std::unique_ptr<Engine::Log::Capture> _log;
    std::unique_ptr<TestWorld> _tw;
};
