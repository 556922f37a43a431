/*
 * Boots the game headless in a new test world and plays it from outside: it steps frames, injects
 * pointer presses and drags, answers cards in the way, and reads back texts, popups, sounds and
 * errors. Each launch makes a new world and log, while the preference store and the platform
 * belong to the harness and outlive them. Waits loop on RunUntil, which steps through Frame.
 * Button presses end in Tap, which first asks WhyNotPressable, so a hidden, locked or covered
 * button is refused.
 */
#include "ShippedGame.h"

#include <cmath>
#include <fstream>

#include "app/Boot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/TestPlatform.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/foundation/UserData.h"
#include "game/screens/EndView.h"
#include "game/screens/Popup.h"
#include "game/screens/UIManager.h"
#include "game/shell/Autopilot.h"
#include "game/zoo/ZooItemInfo.h"
#include "game/zoo/ZooManager.h"
#include "game/zoo/ZooPlayer.h"
#include "sdk/QM_GameHooks.h"
#include "sdk/SDKSettings.h"
#include "sdk/clients/AdCard.h"
#include "sdk/clients/ConsentCard.h"
#include "sdk/clients/EventLog.h"
#include "sdk/clients/ServiceClients.h"
#include "sdk/clients/TestAdNetwork.h"

using namespace Engine;

namespace {

// Cuts at each slash, so "StartGroup/BtnStart" gives two parts and a bare name gives one.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

// Whether the object is named by the last part and has ancestors named by
// the others, in order (other objects may lie between).
bool MatchesPath(const GameObject* go, const std::vector<std::string>& parts) {
    if (!go || parts.empty() || go->name() != parts.back()) return false;
    // Counts the ancestor names still to be found, the nearest first. For "StartGroup/BtnStart" it
    // is 1 until an ancestor called StartGroup is met; a bare name starts at 0 and matches at
    // once.
    size_t next = parts.size() - 1;
    for (const Transform* t = go->transform()->parent(); t && next > 0; t = t->parent())
        if (t->gameObject()->name() == parts[next - 1]) --next;
    return next == 0;
}

// The button's centre in screen pixels.
glm::vec2 ScreenCentre(Button* button) {
    auto* rect = dynamic_cast<RectTransform*>(button->transform());
    Canvas* canvas = button->GetComponentInParent<Canvas>();
    // A point outside the screen stands for no position, and WhyNotPressable then reports the
    // button as off the screen.
    if (!rect || !canvas) return {-1.0f, -1.0f};
    // The rectangle is in canvas units and the root canvas holds the scale to pixels: at a factor
    // of 0.5, a centre of (540, 960) becomes (270, 480).
    return rect->worldRect().center() * canvas->rootCanvas()->scaleFactor();
}

}  // namespace

ShippedGame::ShippedGame() : ShippedGame(Options{}) {}

ShippedGame::ShippedGame(Options options) : _options(std::move(options)) {
    // Made once for the harness and not in Launch, so a relaunched game finds the same store.
    _prefs = std::make_shared<MemoryPreferenceStore>();
    _platform = std::make_shared<TestPlatform>();
    Launch();
}

ShippedGame::~ShippedGame() { Quit(); }

void ShippedGame::Launch() {
    // Capture starts before the world exists, so errors logged during the boot are kept too.
    _log = std::make_unique<Log::Capture>();
    _tw = std::make_unique<TestWorld>();
    // As formdash sets up a headless session, in the fresh world: seed,
    // store, device, services.
    Random::InitState(_options.seed);
    PlayerPrefs::SetStore(_prefs);
    Platform::Set(_platform);
    const std::string contentRoot = Resources::ContentRoot().string();
    QuillmoorSDK::SDKSettings settings = QuillmoorSDK::SDKSettings::Load(contentRoot, "");
    if (!_options.remoteValues.empty()) {
        const auto file = _dir / "RemoteValues.json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path goes into the settings.
        std::ofstream(file) << _options.remoteValues;
        settings.remoteValuesFile = file.string();
    }
    // Runs after the remote values are set, so it can override them, and before the settings are
    // published and the service clients are built from them.
    if (_options.configure) _options.configure(settings);
    QuillmoorSDK::SDKSettings::Set(settings);
    QuillmoorSDK::ServiceClients::Install(QuillmoorSDK::ServiceClients::MakeLocal(settings, contentRoot, ""));
    // The last hook before the boot: the store, the platform and the services are in place, but no
    // game scene has been built.
    if (_options.beforeBoot) _options.beforeBoot();
    if (_options.startLevel > 0) UserData::SetCurrentLevel(_options.startLevel);

    App::AppOptions app;
    app.headless = true;
    app.seed = _options.seed;
    App::BootGame(_tw->world, app);
}

// Ends the game while its world still exists, then drops the world before the log, so messages
// from the teardown still have a capture to go to. A second call finds no world and does nothing.
void ShippedGame::Quit() {
    if (_tw) App::QuitGame(_tw->world);
    _tw.reset();
    _log.reset();
}

void ShippedGame::Relaunch() {
    Quit();
    Launch();
}

bool ShippedGame::ReachStartScreen(double limit) { return RunUntilPressable("StartGroup/BtnStart", limit); }

bool ShippedGame::RunUntilPressable(const std::string& nameOrPath, double limit) {
    return RunUntil(
        [&] {
            // The button is tried before any prompt is answered, so a prompt that does not stop
            // the press is left alone.
            if (Button* button = FindButton(nameOrPath); button && WhyNotPressable(button).empty())
                return true;
            AnswerPrompts();
            return false;
        },
        limit);
}

bool ShippedGame::RunUntilAnswering(const std::function<bool()>& done, double limit) {
    return RunUntil(
        [&] {
            // While a consent or ad card is up the condition is not even asked, so something that
            // already holds behind a card ends the wait only once the card is gone.
            const bool carded = QuillmoorSDK::ConsentCard::Current() || QuillmoorSDK::AdCard::Current();
            if (!carded && done()) return true;
            AnswerPrompts();
            return false;
        },
        limit);
}

// Answers at most one prompt per call, the consent card before the ad card. A card that cannot be
// pressed yet still ends the call, so nothing else is tapped while it is up.
void ShippedGame::AnswerPrompts() {
    if (auto* consent = QuillmoorSDK::ConsentCard::Current()) {
        if (WhyNotPressable(consent->consentButton()).empty()) Tap(consent->consentButton());
        return;
    }
    if (auto* card = QuillmoorSDK::AdCard::Current()) {
        if (WhyNotPressable(card->closeButton()).empty()) Tap(card->closeButton());
        return;
    }
    if (Button* tutorial = FindButton("ControlsCanvas/TutorialZoo");
        tutorial && WhyNotPressable(tutorial).empty())
        Tap(tutorial);
}

bool ShippedGame::RunUntilPopupsSettle(double limit) {
    return RunUntil(
        [&] {
            // With no popup open there is nothing to wait for, and this is true at once.
            for (Popup* popup : OpenPopups())
                if (!popup->IsAllowClick) return false;
            return true;
        },
        limit);
}

// Hands the game to an autopilot until the results are displayed or the limit runs out, and
// removes it in both cases.
bool ShippedGame::PlayToResults(double limit) {
    GameObject* pilot = GameObject::Create("Autopilot");
    // The pilot has to survive scene loads on the way to the results.
    DontDestroyOnLoad(pilot);
    pilot->AddComponent<Autopilot>();
    const bool shown = RunUntil(
        [] {
            UIManager* ui = UIManager::Instance();
            EndView* results = ui ? ui->EndView() : nullptr;
            return results && results->gameObject()->activeInHierarchy() && results->IsDisplayed();
        },
        limit);
    Destroy(pilot);
    // Destruction takes effect at the end of a frame, so this one makes sure the pilot is gone
    // before the caller goes on.
    Frame();
    return shown;
}

::testing::AssertionResult ShippedGame::EnterZoo(double limit) {
    if (!ReachStartScreen(limit)) return ::testing::AssertionFailure() << "no start screen";
    if (auto pressed = Press("BtnZoo"); !pressed) return pressed;
    // The keeper must exist as well as the manager, because the walking methods read its position.
    // This wait has its own 5 s; the limit covers only the way to the start screen.
    if (!RunUntil([] { return ZooManager::Instance() && ZooManager::Instance()->_player; }, 5.0))
        return ::testing::AssertionFailure() << "the zoo did not load";
    Frame();
    return ::testing::AssertionSuccess();
}

// Steers by holding a drag: the pointer goes down at a fixed point, moves 100 pixels in the given
// direction and stays down until the condition holds or time runs out. A direction of {0, -1}
// drags from (540, 500) to (540, 400). Only the direction counts, not its length, but it must not
// be zero, as it is normalised.
bool ShippedGame::WalkKeeper(glm::vec2 direction, const std::function<bool()>& done, double limit) {
    const glm::vec2 from{540.0f, 500.0f};
    const glm::vec2 to = from + glm::normalize(direction) * 100.0f;
    Input::InjectPointerDown(from);
    Frame();
    Input::InjectPointerMove(to);
    const bool reached = RunUntil(done, limit);
    // Released on failure too, so the next walk begins with a new press.
    Input::InjectPointerUp(to);
    Frame();
    return reached;
}

namespace {
// Gives the origin when there is no zoo or no keeper, which a caller cannot tell from a keeper
// standing there.
glm::vec3 KeeperAt() {
    ZooManager* zoo = ZooManager::Instance();
    return zoo && zoo->_player ? zoo->_player->transform()->position() : glm::vec3(0.0f);
}
}  // namespace

// Walks in two legs, first along z until level with the enclosure, then sideways into it. Each leg
// has the whole limit, so the call can take twice as long.
bool ShippedGame::WalkKeeperInto(Configs::ANIMAL_TYPE animal, double limit) {
    ZooItemInfo* item = Enclosure(animal);
    if (!item || !ZooManager::Instance()) return false;
    const glm::vec3 pen = item->transform()->position();
    // The first leg is skipped when the keeper is already within 0.08. From z 2 to an enclosure at
    // z 5, dz is 3, so it walks towards +z and stops once past 4.92.
    if (const float dz = pen.z - KeeperAt().z;
        std::abs(dz) > 0.08f &&
        !WalkKeeper(
            {0.0f, dz > 0 ? 1.0f : -1.0f}, [&] { return std::abs(KeeperAt().z - pen.z) < 0.08f; }, limit))
        return false;
    // The sign of the enclosure's x chooses the side, which relies on the keeper starting between
    // the two sides. The leg ends when the zoo reports this enclosure as current, not at a set
    // position.
    return WalkKeeper(
        {pen.x > 0 ? 1.0f : -1.0f, 0.0f}, [&] { return ZooManager::Instance()->CurrentItem() == item; },
        limit);
}

bool ShippedGame::WalkKeeperOut(double limit) {
    // Heads for the middle from whichever side the keeper is on: at x 3 it walks towards -x until
    // within 0.1 of 0.
    const float side = KeeperAt().x > 0 ? -1.0f : 1.0f;
    return WalkKeeper(
               {side, 0.0f}, [] { return std::abs(KeeperAt().x) < 0.1f; }, limit) &&
           ZooManager::Instance()->CurrentItem() == nullptr;
}

ZooItemInfo* ShippedGame::Enclosure(Configs::ANIMAL_TYPE animal) const {
    for (ZooItemInfo* item : _tw->world.FindObjectsOfType<ZooItemInfo>(true))
        if (item->AnimalType == animal) return item;
    return nullptr;
}

// The harness's other methods step through here, so the afterFrame hook also sees the frames spent
// inside taps and waits.
void ShippedGame::Frame(double dt) {
    _tw->Frame(dt);
    if (_options.afterFrame) _options.afterFrame();
}

void ShippedGame::Run(double seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) Frame();
}

// Asks before each frame and once after the last. Only the frames stepped here count towards the
// limit: a condition that taps, as those calling AnswerPrompts do, adds two uncounted frames per
// tap.
bool ShippedGame::RunUntil(const std::function<bool()>& done, double limit) {
    const int frames = static_cast<int>(limit / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

GameObject* ShippedGame::Find(const std::string& nameOrPath, bool includeInactive) const {
    const std::vector<std::string> parts = Split(nameOrPath);
    // Inactive objects are always searched and then filtered, so one lookup serves both settings.
    // If several match, the first one found is returned.
    for (Transform* t : _tw->world.FindObjectsOfType<Transform>(true)) {
        GameObject* go = t->gameObject();
        if ((includeInactive || go->activeInHierarchy()) && MatchesPath(go, parts)) return go;
    }
    return nullptr;
}

// Skips buttons that are not active in the hierarchy but says nothing about whether the one it
// finds can be pressed; WhyNotPressable decides that.
Button* ShippedGame::FindButton(const std::string& nameOrPath) const {
    const std::vector<std::string> parts = Split(nameOrPath);
    for (Button* button : _tw->world.FindObjectsOfType<Button>())
        if (button->gameObject()->activeInHierarchy() && MatchesPath(button->gameObject(), parts))
            return button;
    return nullptr;
}

std::vector<Button*> ShippedGame::PressableButtons() const {
    std::vector<Button*> out;
    for (Button* button : _tw->world.FindObjectsOfType<Button>())
        if (WhyNotPressable(button).empty()) out.push_back(button);
    return out;
}

// Climbs from the object to its root and puts each name in front, so the result reads from the
// root down. Null gives an empty path.
std::string ShippedGame::PathOf(const GameObject* go) {
    std::string path;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
    return path;
}

// Returns an empty string for a button that a tap would reach, or else the first reason against
// it. The button's own state is checked before its place on the screen and what lies over it. Null
// is accepted, so a failed lookup can be passed straight in.
std::string ShippedGame::WhyNotPressable(Button* button) const {
    if (!button) return "there is no such button";
    GameObject* go = button->gameObject();
    if (!go->activeInHierarchy() || !button->isActiveAndEnabled()) return PathOf(go) + " is not shown";
    if (!button->IsInteractable()) return PathOf(go) + " is not interactable";
    if (!CanvasGroup::AllowsInteraction(go)) return PathOf(go) + " is locked by a canvas group";
    EventSystem* events = EventSystem::current();
    if (!events) return "there is no event system";
    const glm::vec2 centre = ScreenCentre(button);
    // The far edges are exclusive: on a screen 1080 wide, x may be 0 but not 1080.
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x >= Screen::size().x || centre.y >= Screen::size().y)
        return PathOf(go) + " is off the screen";
    const auto hits = events->RaycastAll(centre);
    if (hits.empty()) return PathOf(go) + " is not a pointer target at its centre";
    // The tap goes to the nearest button at or above the topmost graphic (a
    // label on the button presses it).
    const GameObject* hit = hits.front().gameObject;
    Button* owner = nullptr;
    for (const Transform* t = hit->transform(); t && !owner; t = t->parent())
        owner = t->gameObject()->GetComponent<Button>();
    if (owner != button) return PathOf(go) + " is covered by " + PathOf(hit);
    return {};
}

::testing::AssertionResult ShippedGame::Press(const std::string& nameOrPath) {
    Button* button = FindButton(nameOrPath);
    if (!button) return ::testing::AssertionFailure() << "no shown button \"" << nameOrPath << "\"";
    return Tap(button);
}

::testing::AssertionResult ShippedGame::Tap(Button* button) {
    // Down and up come in separate frames, so the game sees a press and then a release. Both use
    // the position worked out before the press, even if the button moves in between.
    if (const std::string why = WhyNotPressable(button); !why.empty())
        return ::testing::AssertionFailure() << "cannot press: " << why;
    const glm::vec2 at = ScreenCentre(button);
    Input::InjectPointerDown(at);
    Frame();
    Input::InjectPointerUp(at);
    Frame();
    return ::testing::AssertionSuccess();
}

std::vector<Popup*> ShippedGame::OpenPopups() const {
    std::vector<Popup*> out;
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->_popup) return out;
    Transform* parent = ui->_popup.Get();
    // Looks only at direct children of the popup root, in child order, which TopPopup relies on
    // when it takes the last one as the top.
    for (int i = 0; i < parent->childCount(); ++i) {
        GameObject* child = parent->GetChild(i)->gameObject();
        if (child->activeInHierarchy())
            if (auto* popup = child->GetComponent<Popup>()) out.push_back(popup);
    }
    return out;
}

std::vector<std::string> ShippedGame::OpenPopupNames() const {
    std::vector<std::string> names;
    for (Popup* popup : OpenPopups()) names.push_back(popup->gameObject()->name());
    return names;
}

Popup* ShippedGame::TopPopup() const {
    const auto open = OpenPopups();
    return open.empty() ? nullptr : open.back();
}

// Counts a text as visible by its own alpha times that of its canvas groups: 0.5 in a group at
// 0.01 gives 0.005 and is left out. Being covered or off the screen is not considered.
std::vector<std::string> ShippedGame::VisibleTexts() const {
    std::vector<std::string> out;
    for (Text* text : _tw->world.FindObjectsOfType<Text>())
        if (!text->text.empty() && text->isActiveAndEnabled() &&
            text->color.a * CanvasGroup::GroupAlpha(text->gameObject()) > 0.01f)
            out.push_back(text->text);
    return out;
}

// Matches any part of a text, so "START" is also found in "RESTART".
bool ShippedGame::ShowsText(const std::string& fragment) const {
    for (const std::string& text : VisibleTexts())
        if (text.find(fragment) != std::string::npos) return true;
    return false;
}

// Needs the audio system to be running on its recording backend.
RecordingAudioBackend& ShippedGame::audio() const { return *_tw->world.GetSystem<AudioSystem>().recording(); }

int ShippedGame::Plays(const std::string& clip) const { return audio().CountPlays(clip); }

// Reads the log of the current launch, boot included; a Relaunch starts an empty one.
std::vector<std::string> ShippedGame::Errors() const {
    std::vector<std::string> out;
    for (const LogLine& line : _log->lines())
        if (line.level == LogLevel::Error) out.push_back(line.text);
    return out;
}

// Launch installs a new set of clients, so ask again after a Relaunch instead of keeping the
// reference.
QuillmoorSDK::TestAdNetwork& ShippedGame::adNetwork() const {
    return *QuillmoorSDK::ServiceClients::All().testAdNetwork;
}

QuillmoorSDK::EventLog& ShippedGame::eventLog() const {
    return *QuillmoorSDK::ServiceClients::All().eventLog;
}
