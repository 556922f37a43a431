#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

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

    // Set by the network before the card wakes.
    void Setup(Kind kind, std::string unit, double duration, std::function<void()> onComplete,
               std::function<void(bool complete)> onClosed, std::function<void()> onClicked);

    void Update() override;

private:
    void Complete();

    Kind _kind = Kind::Interstitial;
    std::string _unit;
    double _duration = 0.0;
    double _elapsed = 0.0;
    bool _isComplete = false;
    bool _isClosed = false;
    std::function<void()> _onComplete;
    std::function<void(bool)> _onClosed;
    std::function<void()> _onClicked;
};

}  // namespace QuillmoorSDK
