#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/IAudioBackend.h"
#include "engine/audio/Mixer.h"

namespace Engine {

// Plays the game's mix on the sound card. SDL2_mixer opens the device and
// calls back from its audio thread for each buffer; the buffer is filled by
// the game's own Mixer (every voice summed in floating point, then limited),
// so the card never receives a clipped sum.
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

private:
    SdlMixerAudioBackend(int frequency, uint16_t format, int channels);
    static void Fill(void* self, uint8_t* stream, int bytes);

    uint16_t _format;
    int _deviceChannels;
    std::mutex _lock;  // the game's thread changes voices while the audio thread mixes
    Mixer _mixer;
    std::vector<float> _buffer;  // stereo frames of one callback
};

}  // namespace Engine
