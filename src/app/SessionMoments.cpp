/*
 * Reads the game's singletons once a frame and turns what they show into at most one candidate
 * label. Next picks the candidate by a fixed precedence, from cards and splash down to racing and
 * the start screen, and Take releases it only after it has held for its delay. The pending label,
 * its start time, the labels already given out and the last form carry over between frames. Screen
 * reads much the same singletons but touches none of that state.
 */
#include "app/SessionMoments.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFactory.h"
#include "game/control/PlayerInput.h"
#include "game/control/RaceManager.h"
#include "game/foundation/Configs.h"
#include "game/race/PlayerController.h"
#include "game/screens/Popup.h"
#include "game/screens/SplashScreen.h"
#include "game/screens/UIManager.h"
#include "game/shell/GameManager.h"
#include "sdk/clients/AdCard.h"
#include "sdk/clients/ConsentCard.h"

namespace App {

namespace {

struct Moment {
    std::string label;
    double delay = 0.0;  // seconds it must last before its picture is taken
};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The popup on top of the screen host, settled or not.
Popup* TopPopup() {
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->_popup) return nullptr;
    Engine::Transform* parent = ui->_popup.Get();
    Popup* top = nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        Engine::GameObject* child = parent->GetChild(i)->gameObject();
        // Later children overwrite earlier ones, so the last active child that has a Popup wins.
        if (auto* popup = child->activeInHierarchy() ? child->GetComponent<Popup>() : nullptr) top = popup;
    }
    return top;
}

// The popup on top, once it has finished coming in.
Popup* SettledTopPopup() {
    Popup* top = TopPopup();
    return top && top->IsAllowClick ? top : nullptr;
}

}  // namespace

std::string SessionMoments::Screen() {
    if (QuillmoorSDK::ConsentCard::Current() || QuillmoorSDK::AdCard::Current()) return "ad";
    GameManager* game = GameManager::Instance();
    if (SplashScreen* splash = game ? game->_splashScreen.Get() : nullptr; splash && splash->IsShowing())
        return "splash";
    // A popup counts here even while it is still coming in, unlike in Next, which waits for it to
    // settle.
    if (Popup* popup = TopPopup())
        return Lower(popup->gameObject()->name()) == "endview" ? "results" : "popup";
    RaceManager* race = RaceManager::Instance();
    return race && race->IsRacing() ? "race" : "menu";
}

std::string SessionMoments::Take(const std::string& label, double now, double& since, double delay) {
    // Any change of label restarts the wait, even to an empty one, so an interrupted moment starts
    // again from zero.
    if (label != _pending) {
        _pending = label;
        since = now;
    }
    // A popup first seen at 10.00 with a delay of 0.15 gives nothing at 10.10 and its label at
    // 10.20.
    if (label.empty() || _seen.count(label) || now - since < delay || _taken >= MAX_MOMENTS) return {};
    _seen.insert(label);
    ++_taken;
    return label;
}

std::string SessionMoments::Next(double now) {
    Moment moment;
    RaceManager* race = RaceManager::Instance();
    PlayerController* player =
        race && !race->_playerController.empty() ? race->_playerController[0].Get() : nullptr;
    const bool racing = race && race->IsRacing() && player;
    // The first racing frame only sets the baseline, so a form left over from an earlier race is
    // not counted as a switch.
    if (racing && !_wasRacing) _lastForm = player->CurrentModelIndex();
    if (racing && player->CurrentModelIndex() != _lastForm) {
        _lastForm = player->CurrentModelIndex();
        ++_switches;
    }
    _wasRacing = racing;

    GameManager* game = GameManager::Instance();
    SplashScreen* splash = game ? game->_splashScreen.Get() : nullptr;
    PlayerInput* controls = PlayerInput::Instance();
    if (QuillmoorSDK::ConsentCard::Current()) {
        moment = {"consent", 0.25};
    } else if (auto* card = QuillmoorSDK::AdCard::Current()) {
        // Indexed by the card's numeric kind, so the labels must keep that enum's order, one for
        // each value.
        const char* kinds[] = {"interstitial ad", "rewarded ad", "app-open ad"};
        moment = {kinds[static_cast<int>(card->kind())], 0.5};
    } else if (splash && splash->IsShowing()) {
        moment = {"splash", 0.1};
    } else if (player && !_seen.count("finish") &&
               std::count(race->ListFinished().begin(), race->ListFinished().end(), player)) {
        moment = {"finish", 0.4};  // the win camera swinging round, before the results
    } else if (Popup* popup = SettledTopPopup()) {
        // The results show their rows, wheel and buttons after coming in:
        // their picture waits for "No thanks".
        const std::string name = Lower(popup->gameObject()->name());
        Engine::Button* noThanks = Engine::UiFactory::FindButton(popup->gameObject(), "BtnNoThanks");
        // Until the button is more than half opaque the moment stays empty, so the 0.15 s wait
        // begins only then.
        if (name != "endview" || (noThanks && noThanks->gameObject()->activeInHierarchy() &&
                                  Engine::CanvasGroup::GroupAlpha(noThanks->gameObject()) > 0.5f))
            moment = {name, 0.15};
    } else if (racing && !_seen.count("race start")) {
        moment = {"race start", 1.0};
    } else if (racing && _switches > 0 && !_seen.count("switch")) {
        // A switch made in the race's first second is not lost: the count stays, and its 0.3 s
        // wait begins once the race start is taken.
        moment = {"switch", 0.3};
    } else if (racing) {
        // Moving to another surface before 0.6 s changes the label and restarts the wait, so short
        // stretches give no picture.
        moment = {"on " + Lower(Configs::ToString(player->CurrentSpeedModify())), 0.6};
    } else if (controls && controls->_btnStart && controls->_btnStart->activeInHierarchy()) {
        moment = {"start screen", 0.4};
    }
    return Take(moment.label, now, _pendingSince, moment.delay);
}

}  // namespace App
