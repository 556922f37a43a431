#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/IAudioBackend.h"

struct Mix_Chunk;

namespace Engine {

// Plays voices on the sound card through SDL2_mixer: each voice takes a
// mixer channel. Clips are converted once to the device's format (and once
// more per pitch) and kept while the backend lives.
class SdlMixerAudioBackend final : public IAudioBackend {
public:
    // Opens the device; on failure returns null and says why in `why`.
    static std::unique_ptr<SdlMixerAudioBackend> Open(std::string& why);
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    const char* name() const override { return "sdl2_mixer"; }
    void StartVoice(const VoiceInfo& voice) override;
    void StopVoice(VoiceId id, bool finished) override;
    void PauseVoice(VoiceId id, bool paused) override;
    void UpdateVoice(const VoiceInfo& voice) override;
    void SeekVoice(VoiceId id, float seconds) override;

    static constexpr int kChannels = 32;

private:
    struct Converted {
        AudioClipPtr clip;  // keeps the source alive while its chunk may play
        std::vector<uint8_t> bytes;
    };
    struct Playing {
        VoiceInfo info;
        int channel = -1;
        Mix_Chunk* chunk = nullptr;  // ours: points into a Converted buffer or `rotated`
        std::vector<uint8_t> rotated;  // a loop started mid-clip: its rest, then its start
        bool paused = false;
    };

    SdlMixerAudioBackend(int frequency, uint16_t format, int channels);
    const Converted* Convert(const AudioClipPtr& clip, float pitch);
    void Launch(Playing& playing, float startTime);
    void Halt(Playing& playing);

    int _frequency;
    uint16_t _format;
    int _deviceChannels;
    std::map<std::pair<const AudioClip*, int>, Converted> _converted;  // by clip and pitch in 1/1000
    std::map<VoiceId, Playing> _playing;
    int _channelOwner[kChannels] = {};
    bool _warnedFull = false;
};

}  // namespace Engine
