/*
 * Makes voices audible on SDL2_mixer channels. Each voice has a Playing entry, and Launch halts
 * what that entry was doing, gets the clip in the device's format from Convert and puts it on a
 * free channel; starting, seeking and changing pitch or loop all take this path. The mixer can
 * finish with a channel by itself and give it to another voice, so _channelOwner says who holds it
 * and is checked before a voice's channel is changed. A chunk only points at its bytes, so the
 * converted or rotated buffer must outlive it.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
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
    QuietStderr() {
#if defined(__unix__) || defined(__APPLE__)
        // Text already buffered goes to the real stderr before the switch.
        std::fflush(stderr);
        _saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        // Redirects only when the original was saved, since otherwise it could not be restored.
        if (_saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
#endif
    }
    ~QuietStderr() {
#if defined(__unix__) || defined(__APPLE__)
        // Pushes buffered noise to /dev/null before the real stderr comes back.
        std::fflush(stderr);
        if (_saved >= 0) {
            dup2(_saved, STDERR_FILENO);
            close(_saved);
        }
#endif
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int _saved = -1;
};
}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open(std::string& why) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        why = Mix_GetError();
        // Balances the successful init above, as there is no instance yet whose destructor would
        // do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    uint16_t format = 0;
    // The device may have opened with other values than those requested, and Convert has to aim at
    // the actual ones.
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kChannels);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Dev(std::string("Audio: SDL2_mixer on '") + (driver ? driver : "?") + "', " + std::to_string(frequency) +
             " Hz, " + std::to_string(channels) + " channels");
    return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend(frequency, format, channels));
}

SdlMixerAudioBackend::SdlMixerAudioBackend(int frequency, uint16_t format, int channels)
    : _frequency(frequency), _format(format), _deviceChannels(channels) {}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Channel -1 means all of them. Playback stops before the chunks are freed, and the device
    // closes before its subsystem, the reverse of Open.
    Mix_HaltChannel(-1);
    for (auto& [id, playing] : _playing)
        if (playing.chunk) Mix_FreeChunk(playing.chunk);
    _playing.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const SdlMixerAudioBackend::Converted* SdlMixerAudioBackend::Convert(const AudioClipPtr& clip, float pitch) {
    // Rounding to thousandths lets nearly equal pitches share one conversion: 1.25 and 1.2504 both
    // give 1250.
    const int pitchKey = static_cast<int>(std::lround(pitch * 1000.0f));
    auto key = std::make_pair(clip.get(), pitchKey);
    if (auto it = _converted.find(key); it != _converted.end()) return &it->second;

    // Playing faster is the same as the clip claiming a higher sample rate.
    const int sourceRate = std::max(1, static_cast<int>(std::lround(clip->frequency() * pitchKey / 1000.0)));
    // At pitch 1.5 a 44100 Hz clip is declared as 66150 Hz, so it converts to two thirds of its
    // normal length.
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip->channels()), sourceRate, _format,
                           static_cast<Uint8>(_deviceChannels), _frequency);
    if (!stream) {
        Log::Warning("Audio: cannot convert clip '" + clip->name() + "': " + SDL_GetError());
        return nullptr;
    }
    const auto& data = clip->data();
    SDL_AudioStreamPut(stream, data.data(), static_cast<int>(data.size() * sizeof(float)));
    // Releases the samples the resampler still holds back; without it the clip's tail would be
    // missing from the count below.
    SDL_AudioStreamFlush(stream);
    Converted converted;
    converted.clip = clip;
    converted.bytes.resize(static_cast<size_t>(std::max(0, SDL_AudioStreamAvailable(stream))));
    const int got = SDL_AudioStreamGet(stream, converted.bytes.data(), static_cast<int>(converted.bytes.size()));
    // Trims to what was delivered; an error leaves no bytes, and Launch then plays nothing.
    converted.bytes.resize(static_cast<size_t>(std::max(0, got)));
    SDL_FreeAudioStream(stream);
    return &_converted.emplace(key, std::move(converted)).first->second;
}

void SdlMixerAudioBackend::Launch(Playing& playing, float startTime) {
    Halt(playing);
    const VoiceInfo& info = playing.info;
    if (!info.clip) return;
    const Converted* converted = Convert(info.clip, info.pitch);
    if (!converted || converted->bytes.empty()) return;
    // With 16-bit samples and two channels a frame is 4 bytes.
    const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(_format) / 8 * _deviceChannels);
    // Converted length varies with pitch, so the start is taken as a fraction: 1 s into a 4 s clip
    // is a quarter of the bytes at any pitch.
    const double fraction = info.clip->length() > 0 ? startTime / info.clip->length() : 0.0;
    // Rounds down to whole frames, as an offset inside one would split a sample or shift the
    // channels.
    size_t offset = static_cast<size_t>(std::clamp(fraction, 0.0, 1.0) * (converted->bytes.size() / frameBytes)) *
                    frameBytes;
    if (offset >= converted->bytes.size()) {
        // Starting at the very end leaves a non-looping voice nothing to play; a loop goes round
        // to the beginning.
        if (!info.loop) return;
        offset = 0;
    }
    // A chunk that points into a buffer: freeing it leaves the buffer. A loop
    // that starts mid-clip must come round to the clip's start, so it plays
    // a copy turned to begin at the offset.
    const Uint8* data = converted->bytes.data() + offset;
    size_t size = converted->bytes.size() - offset;
    // For frames A B C D starting at C, the copy is C D A B, which repeats without a jump in the
    // order.
    if (info.loop && offset > 0) {
        playing.rotated.assign(converted->bytes.begin() + static_cast<std::ptrdiff_t>(offset), converted->bytes.end());
        playing.rotated.insert(playing.rotated.end(), converted->bytes.begin(),
                               converted->bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        data = playing.rotated.data();
        size = playing.rotated.size();
    }
    playing.chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(data), static_cast<Uint32>(size));
    if (!playing.chunk) return;
    // The first -1 picks any free channel; the last argument repeats forever with -1 and plays
    // once with 0.
    const int channel = Mix_PlayChannel(-1, playing.chunk, info.loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        if (!_warnedFull) Log::Dev("Audio: every mixer channel is busy; '" + info.clip->name() + "' is not heard");
        _warnedFull = true;
        Mix_FreeChunk(playing.chunk);
        playing.chunk = nullptr;
        return;
    }
    if (VoiceId previous = _channelOwner[channel]; previous != 0 && previous != info.id) {
        // The channel finished that voice on its own and was reused.
        if (auto it = _playing.find(previous); it != _playing.end()) {
            it->second.channel = -1;
        }
    }
    _channelOwner[channel] = info.id;
    playing.channel = channel;
    // A volume of 0.5 becomes 64 on the mixer's scale of 0 to 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(info.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // A seek or pitch change relaunches a paused voice, which must stay paused on its new channel.
    if (playing.paused) Mix_Pause(channel);
}

void SdlMixerAudioBackend::Halt(Playing& playing) {
    // If the channel has passed to another voice, halting it would cut that one off.
    if (playing.channel >= 0 && _channelOwner[playing.channel] == playing.info.id) {
        Mix_HaltChannel(playing.channel);
        _channelOwner[playing.channel] = 0;
    }
    playing.channel = -1;
    // The chunk goes before the rotated buffer it may point into.
    if (playing.chunk) Mix_FreeChunk(playing.chunk);
    playing.chunk = nullptr;
    playing.rotated.clear();
}

void SdlMixerAudioBackend::StartVoice(const VoiceInfo& voice) {
    Playing& playing = _playing[voice.id];
    playing.info = voice;
    Launch(playing, voice.startTime);
}

// The finished flag makes no difference here, as both cases release the channel and chunk.
void SdlMixerAudioBackend::StopVoice(VoiceId id, bool) {
    auto it = _playing.find(id);
    if (it == _playing.end()) return;
    Halt(it->second);
    _playing.erase(it);
}

void SdlMixerAudioBackend::PauseVoice(VoiceId id, bool paused) {
    auto it = _playing.find(id);
    if (it == _playing.end()) return;
    it->second.paused = paused;
    const int channel = it->second.channel;
    if (channel < 0 || _channelOwner[channel] != id) return;
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

void SdlMixerAudioBackend::UpdateVoice(const VoiceInfo& voice) {
    auto it = _playing.find(voice.id);
    if (it == _playing.end()) return;
    Playing& playing = it->second;
    // Pitch is baked into the converted bytes and the loop count is fixed when the channel starts,
    // so either change needs a relaunch. Volume alone is set in place, without interrupting the
    // sound.
    const bool restart = playing.info.pitch != voice.pitch || playing.info.loop != voice.loop;
    playing.info = voice;
    if (restart) {
        Launch(playing, voice.startTime);
    } else if (playing.channel >= 0 && _channelOwner[playing.channel] == voice.id) {
        Mix_Volume(playing.channel, static_cast<int>(std::lround(std::clamp(voice.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
}

void SdlMixerAudioBackend::SeekVoice(VoiceId id, float seconds) {
    auto it = _playing.find(id);
    if (it != _playing.end()) Launch(it->second, seconds);
}

}  // namespace Engine
