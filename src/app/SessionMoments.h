#pragma once

#include <set>
#include <string>

namespace App {

// Watches a session for the moments a reviewer wants a picture of: the
// splash, the consent and ad cards, each popup once it has settled, the
// start screen, the race's start, each new surface under the player, a form
// switch, the finish and the zoo. Each moment is reported once, when it is
// worth a picture (a popup after its entry, the race a second in).
class SessionMoments {
public:
    // At most this many moments are reported in a session.
    static constexpr int MAX_MOMENTS = 16;

    // Call once a frame after the world ticked, with its unscaled time; the
    // label of a moment to take now, or empty.
    std::string Next(double now);
    int count() const { return _taken; }
    // What the screen shows now, for the frame statistics: "results" (the
    // results popup), "popup" (another), "ad" (a card), "splash", "race"
    // (racing) or "menu" (the start screen and the rest).
    static std::string Screen();

private:
    // Reports `label` once `now` has passed `since` + `delay`.
    std::string Take(const std::string& label, double now, double& since, double delay);

    std::set<std::string> _seen;
    int _taken = 0;
    std::string _pending;  // a moment started and waiting to settle
    double _pendingSince = 0.0;
    bool _wasRacing = false;
    int _lastForm = -1;
    int _switches = 0;
};

}  // namespace App
