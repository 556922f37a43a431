#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

AudioClip::AudioClip(std::string name, const std::vector<float>& samples, int frequency, int channels)
    : _name(std::move(name)), _frequency(frequency), _channels(channels) {
    if (frequency <= 0 || channels <= 0)
        throw std::invalid_argument("Audio clip '" + _name + "': frequency and channels must be positive");
    if (samples.size() % static_cast<size_t>(channels) != 0)
        throw std::invalid_argument("Audio clip '" + _name +
                                    "': sample count is not a multiple of the channels");
    _pcm.reserve(samples.size());
    for (float s : samples) {
        // Out of range would wrap around to the other side (a loud click);
        // a broken filter's NaN is silence.
        const float clipped = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
        _pcm.push_back(static_cast<int16_t>(std::lround(clipped * kFullScale)));
    }
}

}  // namespace Engine
