#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A sound held in memory: interleaved float PCM in [-1, 1].
class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int frequency, int channels = 1);

    const std::string& name() const { return _name; }
    int frequency() const { return _frequency; }  // samples per second per channel
    int channels() const { return _channels; }
    int samples() const {
        return _channels > 0 ? static_cast<int>(_data.size()) / _channels : 0;
    }  // per channel
    float length() const {
        return _frequency > 0 ? static_cast<float>(samples()) / _frequency : 0.0f;
    }  // seconds
    const std::vector<float>& data() const { return _data; }

private:
    std::string _name;
    std::vector<float> _data;
    int _frequency;
    int _channels;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Engine
