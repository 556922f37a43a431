#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace Engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency, int channels)
    : _name(std::move(name)), _data(std::move(samples)), _frequency(frequency), _channels(channels) {
    if (frequency <= 0 || channels <= 0)
        throw std::invalid_argument("Audio clip '" + _name + "': frequency and channels must be positive");
    if (_data.size() % static_cast<size_t>(channels) != 0)
        throw std::invalid_argument("Audio clip '" + _name +
                                    "': sample count is not a multiple of the channels");
}

}  // namespace Engine
