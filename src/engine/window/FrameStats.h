#pragma once

#include <deque>
#include <string>

#include "engine/render/Renderer.h"

namespace Engine {

// Rolling frame-time figures for the F3 overlay: the last second of frames.
class FrameStats {
public:
    // `frameSeconds` is the whole frame, from one present to the next.
    void Add(double frameSeconds, const RenderStats& render);
    double averageFrameMilliseconds() const;
    double worstFrameMilliseconds() const;
    double framesPerSecond() const;
    std::string OverlayText() const;

private:
    std::deque<double> _frames;  // seconds
    double _total = 0.0;
    RenderStats _last;
};

}  // namespace Engine
