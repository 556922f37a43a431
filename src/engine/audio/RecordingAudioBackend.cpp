/*
 * Keeps a log of voice events and a map of the voices still active, and makes no sound. StartVoice
 * puts a voice in the map and StopVoice takes it out; the calls in between act on that entry and
 * ignore an unknown id. Starts, stops and pause changes go through Record into the log, while
 * updates and seeks alter the stored voice and leave no event.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/core/World.h"

namespace Engine {

void RecordingAudioBackend::Record(AudioEvent::Kind kind, const VoiceInfo& info) {
    AudioEvent e;
    e.kind = kind;
    e.voice = info.id;
    e.sourceId = info.sourceId;
    e.source = info.sourceName;
    e.clip = info.clip ? info.clip->name() : std::string();
    e.volume = info.volume;
    e.pitch = info.pitch;
    e.loop = info.loop;
    e.oneShot = info.oneShot;
    // With no current world, the time and frame fields keep their zero defaults.
    if (World* w = World::CurrentOrNull()) {
        e.gameTime = w->time().time;
        e.realTime = w->time().unscaledTime;
        e.frame = w->time().frameCount;
    }
    // At 100000 events the oldest 10000 go in one step, so the costly shift of the vector is not
    // repeated for each new event.
    if (_events.size() >= kMaxEvents) _events.erase(_events.begin(), _events.begin() + kMaxEvents / 10);
    _events.push_back(std::move(e));
}

void RecordingAudioBackend::StartVoice(const VoiceInfo& voice) {
    _active[voice.id] = {voice, false};
    Record(AudioEvent::Kind::Play, voice);
}

void RecordingAudioBackend::StopVoice(VoiceId id, bool finished) {
    auto it = _active.find(id);
    if (it == _active.end()) return;
    // Recorded before the erase, because the event is filled from the map entry.
    Record(finished ? AudioEvent::Kind::End : AudioEvent::Kind::Stop, it->second.info);
    _active.erase(it);
}

void RecordingAudioBackend::PauseVoice(VoiceId id, bool paused) {
    auto it = _active.find(id);
    // Asking for the state the voice is already in adds no event.
    if (it == _active.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    Record(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::UnPause, it->second.info);
}

void RecordingAudioBackend::UpdateVoice(const VoiceInfo& voice) {
    auto it = _active.find(voice.id);
    if (it != _active.end()) it->second.info = voice;
}

void RecordingAudioBackend::SeekVoice(VoiceId id, float seconds) {
    auto it = _active.find(id);
    if (it != _active.end()) it->second.info.startTime = seconds;
}

std::vector<RecordingAudioBackend::ActiveVoice> RecordingAudioBackend::ActiveVoices() const {
    std::vector<ActiveVoice> out;
    // The map iterates by id, which matches start order because AudioSystem hands out rising ids.
    for (const auto& [id, voice] : _active) out.push_back(voice);
    return out;
}

const RecordingAudioBackend::ActiveVoice* RecordingAudioBackend::FindVoice(VoiceId id) const {
    auto it = _active.find(id);
    return it == _active.end() ? nullptr : &it->second;
}

std::vector<AudioEvent> RecordingAudioBackend::Events(AudioEvent::Kind kind, const std::string& clip,
                                                      const std::string& source) const {
    std::vector<AudioEvent> out;
    for (const auto& e : _events)
        if (e.kind == kind && (clip.empty() || e.clip == clip) && (source.empty() || e.source == source))
            out.push_back(e);
    return out;
}

int RecordingAudioBackend::CountPlays(const std::string& clip, const std::string& source) const {
    return static_cast<int>(Events(AudioEvent::Kind::Play, clip, source).size());
}

const AudioEvent* RecordingAudioBackend::LastPlay(const std::string& clip) const {
    // The result points into _events, so a later recorded event or ClearEvents can invalidate it.
    for (auto it = _events.rbegin(); it != _events.rend(); ++it)
        if (it->kind == AudioEvent::Kind::Play && (clip.empty() || it->clip == clip)) return &*it;
    return nullptr;
}

bool RecordingAudioBackend::IsSounding(const std::string& clip, const std::string& source) const {
    // A muted voice still counts, since volume is not tested; a voice without a clip does not.
    for (const auto& [id, voice] : _active)
        if (!voice.paused && voice.info.clip && voice.info.clip->name() == clip &&
            (source.empty() || voice.info.sourceName == source))
            return true;
    return false;
}

}  // namespace Engine
