/*
 * Keeps a sliding window of frame times with their running total, from which the averages and the
 * overlay line are computed.
 */
#include "engine/window/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace Engine {

void FrameStats::Add(double frameSeconds, const RenderStats& render) {
    _frames.push_back(frameSeconds);
    _total += frameSeconds;
    // Drops the oldest frame only while the rest still cover a second: 0.5, 0.4 and 0.7 lose the
    // 0.5, then stop, as 0.7 alone is too short.
    while (_frames.size() > 1 && _total - _frames.front() >= 1.0) {
        _total -= _frames.front();
        _frames.pop_front();
    }
    // Scene, UI and draw figures come from the latest frame alone, not averaged.
    _last = render;
}

double FrameStats::averageFrameMilliseconds() const {
    return _frames.empty() ? 0.0 : _total * 1000.0 / _frames.size();
}

double FrameStats::worstFrameMilliseconds() const {
    return _frames.empty() ? 0.0 : *std::max_element(_frames.begin(), _frames.end()) * 1000.0;
}

double FrameStats::framesPerSecond() const { return _total > 0.0 ? _frames.size() / _total : 0.0; }

std::string FrameStats::OverlayText() const {
    char text[192];
    std::snprintf(text, sizeof text, "%.0f FPS  %.1f ms (worst %.1f)  scene %.1f ms  UI %.1f ms  %d draws",
                  framesPerSecond(), averageFrameMilliseconds(), worstFrameMilliseconds(),
                  _last.sceneMilliseconds, _last.uiMilliseconds, _last.drawCalls);
    return text;
}

}  // namespace Engine
