#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A sound held in memory: interleaved 16-bit PCM, the sound card's own depth,
// in half the memory of floats. It is made from float samples in [-1, 1];
// beyond that they are clipped.
class AudioClip {
public:
    AudioClip(std::string name, const std::vector<float>& samples, int frequency, int channels = 1);

    static constexpr float kFullScale = 32767.0f;  // the PCM value of 1.0

    const std::string& name() const { return _name; }
    int frequency() const { return _frequency; }  // samples per second per channel
    int channels() const { return _channels; }
    int samples() const {
        return _channels > 0 ? static_cast<int>(_pcm.size()) / _channels : 0;
    }  // per channel
    float length() const {
        return _frequency > 0 ? static_cast<float>(samples()) / _frequency : 0.0f;
    }  // seconds
    // The interleaved value at `index`, in [-1, 1].
    float sample(size_t index) const { return static_cast<float>(_pcm[index]) / kFullScale; }
    const std::vector<int16_t>& pcm() const { return _pcm; }

private:
    std::string _name;
    std::vector<int16_t> _pcm;
    int _frequency;
    int _channels;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Engine
