/*
 * Feeds the sound card through SDL2_mixer while the engine's own Mixer does the mixing. Open
 * starts the device and registers Fill, which the audio thread calls whenever it needs samples;
 * Fill renders stereo floats and converts them to the device's layout. The voice methods pass the
 * game's requests to the same Mixer. Since two threads meet there, `_lock` is held around each use
 * of it.
 */
#include "engine/audio/internal/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/Log.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace Engine {

namespace {
// ALSA prints a page of its own errors to stderr when there is no sound card.
// The caller says what happened in one line, so the library's noise is kept
// out of the terminal while the device is being opened.
class QuietStderr {
public:
    // Points the process's stderr at /dev/null until destruction. The flush first sends out text
    // already buffered, which would otherwise be lost. If stderr cannot be duplicated it is left
    // alone, as there would be no way to restore it.
    QuietStderr() {
#if defined(__unix__) || defined(__APPLE__)
        std::fflush(stderr);
        _saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (_saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
#endif
    }
    ~QuietStderr() {
#if defined(__unix__) || defined(__APPLE__)
        // Flushed while stderr still leads to /dev/null, so that leftover buffered messages do not
        // appear after the restore.
        std::fflush(stderr);
        if (_saved >= 0) {
            dup2(_saved, STDERR_FILENO);
            close(_saved);
        }
#endif
    }
    // A copy would restore and close the same saved descriptor twice.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int _saved = -1;
};
}  // namespace

// Each failure undoes the steps that had succeeded, in reverse order, and takes the error text
// before the cleanup calls can change it.
std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open(std::string& why) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device may run at settings other than those requested, so the real ones are read back
    // and used from here on.
    int frequency = 0, channels = 0;
    uint16_t format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // Fill can write only these two sample formats.
    if (format != AUDIO_S16SYS && format != AUDIO_F32SYS) {
        why = "the device's sample format " + std::to_string(format) + " is neither 16-bit nor float";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Dev(std::string("Audio: SDL2_mixer on '") + (driver ? driver : "?") + "', " +
             std::to_string(frequency) + " Hz, " + std::to_string(channels) + " channels");
    // The hook keeps a plain pointer to this object. It lives on the heap, so handing the
    // unique_ptr to the caller does not move it.
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend(frequency, format, channels));
    // The whole mix comes through the music hook; no mixer channel is used.
    Mix_HookMusic(&SdlMixerAudioBackend::Fill, backend.get());
    return backend;
}

// The Mixer runs at the device's own rate, so its output needs no further resampling. At least one
// channel is assumed because Fill divides by the count.
SdlMixerAudioBackend::SdlMixerAudioBackend(int frequency, uint16_t format, int channels)
    : _format(format), _deviceChannels(std::max(channels, 1)), _mixer(frequency) {}

// The hook is removed first, so the audio thread cannot enter Fill while the Mixer and buffer are
// being destroyed.
SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Runs on the audio thread. `bytes` covers all channels: 4096 bytes of 16-bit stereo are 1024
// frames.
void SdlMixerAudioBackend::Fill(void* self, uint8_t* stream, int bytes) {
    auto& backend = *static_cast<SdlMixerAudioBackend*>(self);
    const int sampleBytes = backend._format == AUDIO_F32SYS ? 4 : 2;
    const int frames = bytes / (sampleBytes * backend._deviceChannels);
    backend._buffer.resize(static_cast<size_t>(frames) * 2);
    {
        // The lock covers only the rendering. The conversion below works on `_buffer`, which the
        // voice methods do not touch, so they need not wait for it.
        std::lock_guard<std::mutex> hold(backend._lock);
        backend._mixer.Render(backend._buffer.data(), frames);
    }
    // Stereo to the device's channels: a mono device gets the middle, extra
    // channels stay silent.
    for (int i = 0; i < frames; ++i) {
        const float left = backend._buffer[2 * static_cast<size_t>(i)];
        const float right = backend._buffer[2 * static_cast<size_t>(i) + 1];
        for (int c = 0; c < backend._deviceChannels; ++c) {
            const float value = backend._deviceChannels == 1 ? (left + right) * 0.5f
                                : c == 0                     ? left
                                : c == 1                     ? right
                                                             : 0.0f;
            const size_t at = static_cast<size_t>(i) * backend._deviceChannels + c;
            // Integer samples are clamped before scaling: 1.2 would become 39320, which does not
            // fit in 16 bits. Float samples are passed on as they are.
            if (sampleBytes == 4)
                reinterpret_cast<float*>(stream)[at] = value;
            else
                reinterpret_cast<int16_t*>(stream)[at] =
                    static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
        }
    }
}

// May wait for a Render in progress, and takes effect from the next one. The same holds for the
// other voice methods.
void SdlMixerAudioBackend::StartVoice(const VoiceInfo& voice) {
    std::lock_guard<std::mutex> hold(_lock);
    _mixer.StartVoice(voice);
}

void SdlMixerAudioBackend::StopVoice(VoiceId id, bool finished) {
    std::lock_guard<std::mutex> hold(_lock);
    _mixer.StopVoice(id, finished);
}

void SdlMixerAudioBackend::PauseVoice(VoiceId id, bool paused) {
    std::lock_guard<std::mutex> hold(_lock);
    _mixer.PauseVoice(id, paused);
}

void SdlMixerAudioBackend::UpdateVoice(const VoiceInfo& voice) {
    std::lock_guard<std::mutex> hold(_lock);
    _mixer.UpdateVoice(voice);
}

// The lock makes a seek fall between two rendered blocks, so a voice's position never changes
// halfway through one.
void SdlMixerAudioBackend::SeekVoice(VoiceId id, float seconds) {
    std::lock_guard<std::mutex> hold(_lock);
    _mixer.SeekVoice(id, seconds);
}

}  // namespace Engine
