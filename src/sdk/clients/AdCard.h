#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace QuillmoorSDK {

// The full-screen card the test ad network shows for an interstitial, a
// rewarded or an app-open ad. It counts real time (an ad plays whatever the
// game clock does); a rewarded card pays once it has played to the end. The
// player closes it with its button; tests and the autopilot use Close and
// WatchToEnd. While it is up the app has lost focus.
class AdCard : public Engine::Component {
public:
    enum class Kind { Interstitial, Rewarded, AppOpen };

    // The card that is up in the current world, or nothing.
    static AdCard* Current();

    Kind kind() const { return _kind; }
    const std::string& unit() const { return _unit; }
    double Elapsed() const { return _elapsed; }
    double Duration() const { return _duration; }
    bool IsComplete() const { return _isComplete; }
    bool IsClosed() const { return _isClosed; }

    // Closes the card now; a rewarded ad closed before its end pays nothing.
    void Close();
    // Plays the card to its end (paying a rewarded ad) and closes it.
    void WatchToEnd();
    // A click on the ad itself.
    void Click();

    // The card's buttons: closing it, and the ad itself (a click).
    Engine::Button* closeButton() const { return _closeButton.Get(); }
    Engine::Button* adButton() const { return _adButton.Get(); }
    Engine::Text* statusText() const { return _status.Get(); }

    // Set by the network right after the card is created; builds its widgets
    // on the card's own (UI) object.
    void Setup(Kind kind, std::string unit, double duration, std::function<void()> onComplete,
               std::function<void(bool complete)> onClosed, std::function<void()> onClicked);

    void Update() override;

    void Awake() override;

private:
    // The cards of this kind alive in any world, so finding the one that is up
    // does not search the world (the autopilot asks every frame).
    static std::vector<Engine::Ref<AdCard>>& Live();

    void Complete();
    void RefreshStatus();

    Kind _kind = Kind::Interstitial;
    std::string _unit;
    double _duration = 0.0;
    double _elapsed = 0.0;
    bool _isComplete = false;
    bool _isClosed = false;
    std::function<void()> _onComplete;
    std::function<void(bool)> _onClosed;
    std::function<void()> _onClicked;
    Engine::Ref<Engine::Button> _closeButton;
    Engine::Ref<Engine::Button> _adButton;
    Engine::Ref<Engine::Text> _status;
};

}  // namespace QuillmoorSDK
