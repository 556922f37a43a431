/*
 * Gives a piece of terrain its teleport point and runs its sound. Awake starts the sound if the
 * setting allows and hooks the source to the four SFXManager events, whose handlers pass each one
 * on. OnDestroy unhooks them.
 */
#include "game/race/TerrainInfo.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "game/foundation/SFXManager.h"
#include "game/foundation/UserData.h"

glm::vec3 TerrainInfo::TeleportPosition() const {
    // Without a mark, the terrain's own position serves as the target.
    const Engine::Transform* mark = _teleportMark.Get();
    return mark ? mark->position() : transform()->position();
}

void TerrainInfo::Awake() {
    // Terrain without a sound never subscribes, so OnDestroy has nothing to undo.
    if (!_audio) return;
    if (UserData::IsSound()) _audio->Play();
    if (SFXManager* sfx = SFXManager::Instance()) {
        sfx->PauseSoundFX.Add(this, [this] { PauseSound(); });
        sfx->UnPauseSoundFX.Add(this, [this] { UnPauseSound(); });
        sfx->PlaySoundFX.Add(this, [this] { PlaySound(); });
        sfx->StopSoundFX.Add(this, [this] { StopSound(); });
        _isSubscribed = true;
    }
}

void TerrainInfo::OnDestroy() {
    if (!_isSubscribed) return;
    _isSubscribed = false;
    // The handlers hold a bare this, so they are removed while the manager is still valid.
    if (!SFXManager::IsValid) return;
    if (SFXManager* sfx = SFXManager::Instance()) {
        sfx->PauseSoundFX.Remove(this);
        sfx->UnPauseSoundFX.Remove(this);
        sfx->PlaySoundFX.Remove(this);
        sfx->StopSoundFX.Remove(this);
    }
}

void TerrainInfo::PauseSound() {
    if (Engine::AudioSource* audio = _audio.Get()) audio->Pause();
}
void TerrainInfo::UnPauseSound() {
    if (Engine::AudioSource* audio = _audio.Get()) audio->UnPause();
}
void TerrainInfo::PlaySound() {
    if (Engine::AudioSource* audio = _audio.Get()) audio->Play();
}
void TerrainInfo::StopSound() {
    if (Engine::AudioSource* audio = _audio.Get()) audio->Stop();
}
