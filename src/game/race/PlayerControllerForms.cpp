// The racer's animal forms, their shrink-and-grow switch, the surface sound
// loop, the pointer above the head and the name tag.
#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameEventHub.h"
#include "game/foundation/SFXManager.h"
#include "game/foundation/UserData.h"
#include "game/race/EffectManager.h"
#include "game/race/IRaceDirector.h"
#include "game/race/IRacerControl.h"
#include "game/race/PlayerController.h"
#include "game/race/TerrainInfo.h"

using Configs::SPEED_TYPE;

// -------------------------------------------------------------- form list

void PlayerController::SetUpModelData(const std::vector<Engine::GameObject*>& listModel) {
    // Entries left out below get no slot in _listModelObj or in stats, so the two stay in step and
    // later forms move down. Of three models whose second has no IAnimal, the third becomes index
    // 1.
    _currentModelIndex = -1;
    if (_pointer) _pointer->SetActive(true);
    ClearModel();

    Engine::Transform* container = _modelContainer ? _modelContainer.Get() : transform();
    std::vector<ModelDataPtr> stats;
    for (Engine::GameObject* go : listModel) {
        if (!go) continue;
        IAnimal* animal = go->GetComponent<IAnimal>();
        if (!animal) {
            Engine::Log::Error("Racer '" + name() + "': model '" + go->name() +
                               "' carries no animal form component; it is left out");
            continue;
        }
        _listModelObj.emplace_back(go);
        go->transform()->SetParent(container, false);
        animal->InitModel(this);
        stats.push_back(animal->ModelStats());
    }

    if (_racerControl) _racerControl->InitBehavior(stats);
    // The snap shows form 0 at once. With no usable model the range check returns first, the index
    // stays -1, and _isReady is still set.
    UpdateModelIndex(0, true);
    _isReady = true;
}

// Raising _transitionId makes a shrink callback still under way fail its id test, so it cannot
// start growing a form from the next set.
void PlayerController::ClearModel() {
    for (auto& model : _listModelObj)
        if (model) Engine::Destroy(model.Get());
    _listModelObj.clear();
    // The forms are gone (at the end of the frame): nothing is current now.
    _currentModelComponent = nullptr;
    _currentModel = nullptr;
    _currentModelIndex = -1;
    ++_transitionId;
}

// Gives null for an index out of range, -1 included, so callers can pass "no form" without testing
// it first.
Engine::GameObject* PlayerController::ModelObject(int index) const {
    if (index < 0 || index >= static_cast<int>(_listModelObj.size())) return nullptr;
    return _listModelObj[static_cast<size_t>(index)].Get();
}

IAnimal* PlayerController::ModelAt(int index) const {
    Engine::GameObject* go = ModelObject(index);
    return go ? go->GetComponent<IAnimal>() : nullptr;
}

// The interface pointer is handed out only while the component handle beside it tests true. Set
// and clear the two together, as SetCurrentModel and ClearModel do.
IAnimal* PlayerController::CurrentModel() const { return _currentModelComponent ? _currentModel : nullptr; }

// ------------------------------------------------------------ switching

void PlayerController::ShowOnly(int indexA, int indexB) {
    for (int i = 0; i < static_cast<int>(_listModelObj.size()); ++i)
        if (Engine::GameObject* go = ModelObject(i)) go->SetActive(i == indexA || i == indexB);
}

// A snap puts the form up at full size in one step. Otherwise the old form shrinks, and its
// callback starts the new one growing. Asking for the current form again does nothing unless it is
// a snap.
void PlayerController::UpdateModelIndex(int index, bool isSnap) {
    if (index < 0 || index >= static_cast<int>(_listModelObj.size())) return;
    if (index == _currentModelIndex && !isSnap) return;

    if (isSnap) {
        // No transition: a switch in progress is dropped and the form stands
        // at full size at once.
        ++_transitionId;
        // Every form's scale tween is stopped, not just the current one's, since a tween left
        // running would overwrite the full size set below.
        for (int i = 0; i < static_cast<int>(_listModelObj.size()); ++i)
            if (Engine::GameObject* go = ModelObject(i)) Engine::Tween::Kill(go->transform());
        ShowOnly(index, -1);
        _currentModelIndex = index;
        if (IAnimal* model = ModelAt(index))
            model->ObjTransform()->SetLocalScale(model->ModelStats()->ModelSize());
        SetCurrentModel();
        return;
    }
    // Both forms stay visible while the old one shrinks. Going from 0 to 2 shows 0 and 2 and hides
    // a form still shrinking from an earlier switch. This needs the old index, so it comes before
    // the assignment.
    ShowOnly(index, _currentModelIndex);
    const int lastIndex = _currentModelIndex;
    _currentModelIndex = index;
    TransformModel(lastIndex);
}

// Makes the form at _currentModelIndex the one the racer's body follows: mass, capsule, pointer
// height and ground checks all take its values. Set the index first. An index without a form
// leaves no current model and returns early.
void PlayerController::SetCurrentModel() {
    // Also cancels a teleport move in progress.
    Engine::Tween::Kill(transform());
    Engine::GameObject* go = ModelObject(_currentModelIndex);
    IAnimal* model = go ? go->GetComponent<IAnimal>() : nullptr;
    _currentModel = model;
    _currentModelComponent = dynamic_cast<Engine::Component*>(model);
    if (!model) return;

    const ModelDataPtr stats = model->ModelStats();
    if (_rigidbody) _rigidbody->SetMass(stats->Mass());
    if (_capsule) {
        // The racer's position is the base of its capsule.
        _capsule->SetCenter({0.0f, stats->ColliderHeight() * 0.5f, 0.0f});
        _capsule->SetRadius(stats->ColliderRadius());
        _capsule->SetHeight(stats->ColliderHeight());
    }
    model->SetModelState(_isEnable);
    UpdatePointerPosition();

    // A switch in the middle of a climb can finish it. Being within the threshold of the wall's
    // mark, or level with it or higher, sends the racer there. The capsule is off for that move,
    // and the return keeps the lines below from turning it back on.
    if (_isClimbing) {
        if (TerrainInfo* wall = LastContact()) {
            UpdateGroundSpeedModifyer(wall, false);
            const glm::vec3 mark = wall->TeleportPosition();
            const glm::vec3 position = transform()->position();
            if (glm::distance(position, mark) <= Configs::TELEPORT_THRESHOLD || position.y >= mark.y) {
                if (_capsule) _capsule->SetEnabled(false);
                TeleportPlayer(mark);
                return;
            }
        }
    }
    // The tween killed at the top may have been a teleport that had turned the capsule off, so it
    // is turned on again here before the surroundings are checked.
    if (_capsule) _capsule->SetEnabled(true);
    CheckEnviroment();
}

void PlayerController::TransformModel(int lastIndex) {
    // Each switch takes a new id, and only the newest may finish. If A to B gets id 5 and B to C
    // gets id 6, the callback carrying 5 is ignored when A's shrink ends.
    const int transitionId = ++_transitionId;
    IAnimal* oldModel = ModelAt(lastIndex);
    IAnimal* newModel = ModelAt(_currentModelIndex);
    // Switching back to the form that is still shrinking: its shrink and the
    // grow it would start for the form in between are cancelled, and it grows
    // back by this switch's own transition.
    if (newModel) Engine::Tween::Kill(newModel->ObjTransform());

    if (oldModel) oldModel->SetModelState(false);
    SetCurrentModel();
    // Read again because SetCurrentModel has just replaced the current form. The new one is
    // already active, so a scale of zero keeps it unseen until the old form has shrunk.
    newModel = CurrentModel();
    if (!newModel) return;
    newModel->ObjTransform()->SetLocalScale(glm::vec3(0.0f));
    if (EffectManager* effects = EffectManager::Instance()) effects->ShowSmokeTransition(transform());
    UpdateGrounded(true);

    // With no form to shrink, nothing would ever call back, so the growing starts directly.
    if (!oldModel) {
        OnTransitionShrinkDone(transitionId);
        return;
    }
    Engine::Ref<PlayerController> self = this;
    oldModel->EnableModel(false, [self, transitionId]() {
        if (self) self->OnTransitionShrinkDone(transitionId);
    });
}

// Second half of a switch: the id test drops calls from a switch that a later one, a snap or
// ClearModel has replaced. Only the player's own racer plays the transition sound.
void PlayerController::OnTransitionShrinkDone(int transitionId) {
    if (transitionId != _transitionId) return;
    IAnimal* model = CurrentModel();
    if (!model) return;
    if (_isPlayer) {
        if (const AudioClipPtr& clip = model->ModelStats()->AudioData().Transition) {
            if (SFXManager* sfx = SFXManager::Instance()) sfx->PlayAudioData(clip, 1.0f);
        }
    }
    model->EnableModel(true, nullptr);
    // A flier is in the air from the moment it is shown.
    if (model->IsIgnoreCollisionBehavior()) SetAudio(SPEED_TYPE::NONE, false);
}

// ---------------------------------------------------------------- pointer

void PlayerController::UpdatePointerPosition() {
    if (!_pointer) return;
    Engine::Tween::Kill(_pointer->transform());
    IAnimal* model = CurrentModel();
    if (!model) return;
    Engine::Tween::DOLocalMoveY(_pointer->transform(), model->ModelStats()->ColliderHeight() + POINTER_OFFSET,
                                POINTER_DURATION)
        .SetEase(Engine::Ease::OutSine);
}

// ------------------------------------------------------------ surface loop

AudioClipPtr PlayerController::GetAudio(SPEED_TYPE speedType) const {
    AudioClipPtr clip;
    if (IAnimal* model = CurrentModel()) clip = model->ModelStats()->AudioData().GetAudio(speedType);
    if (!clip) {
        if (IRaceDirector* race = IRaceDirector::Instance()) clip = race->GetDefaultAudio(speedType);
    }
    return clip;
}

// Changes the surface loop, at once or by fading out, swapping and fading in. The fades are tweens
// targeted at the source, which is how the next call finds and kills them.
void PlayerController::SetAudio(SPEED_TYPE speedType, bool isDelay) {
    Engine::AudioSource* source = _audioSource.Get();
    if (!source) return;
    const AudioClipPtr clip = GetAudio(speedType);
    Engine::Tween::Kill(source);
    source->SetVolume(1.0f);
    // The comparison comes after the kill and the volume reset on purpose. Going from land to
    // water and back before the fade-out ends finds the land clip still set, so the loop just
    // returns to full volume without restarting.
    if (clip == source->clip()) return;

    if (!UserData::IsSound()) {
        // The clip is stored even while sound is off, so that SyncAudio has the right loop to play
        // once sound is on again.
        source->SetClip(clip);
        source->Stop();
        return;
    }
    if (!isDelay) {
        ApplyClip(clip);
        return;
    }
    Engine::Ref<PlayerController> self = this;
    Engine::Ref<Engine::AudioSource> sourceRef = source;
    Engine::Tween::To([sourceRef]() { return sourceRef ? sourceRef->volume() : 0.0f; },
                      [sourceRef](float v) {
                          if (sourceRef) sourceRef->SetVolume(v);
                      },
                      0.0f, AUDIO_FADE_OUT)
        .SetTarget(source)
        .OnComplete([self, clip]() {
            if (self) self->OnAudioFadedOut(clip);
        });
}

void PlayerController::OnAudioFadedOut(AudioClipPtr clip) {
    Engine::AudioSource* source = _audioSource.Get();
    if (!source) return;
    Engine::Ref<Engine::AudioSource> sourceRef = source;
    // The fade-in starts from the volume the fade-out left, near 0, so the new clip comes in
    // quietly. It has the same target, so a later SetAudio can stop it too.
    Engine::Tween::To([sourceRef]() { return sourceRef ? sourceRef->volume() : 0.0f; },
                      [sourceRef](float v) {
                          if (sourceRef) sourceRef->SetVolume(v);
                      },
                      1.0f, AUDIO_FADE_IN)
        .SetTarget(source);
    ApplyClip(clip);
}

// Does not test the source: both callers have done so already.
void PlayerController::ApplyClip(const AudioClipPtr& clip) {
    Engine::AudioSource* source = _audioSource.Get();
    source->SetClip(clip);
    source->Play();
}

void PlayerController::SyncAudio() {
    Engine::AudioSource* source = _audioSource.Get();
    if (!source) return;
    if (!_isEnable)
        source->Stop();
    else if (UserData::IsSound())
        source->Play();
}

void PlayerController::CheckAudio() { SyncAudio(); }

void PlayerController::Start() {
    if (GameEventHub* hub = GameEventHub::Instance()) {
        // The handler captures a bare this and is registered under it as the key, so OnDestroy has
        // to remove it before the object goes.
        hub->OnAudioChange.Add(this, [this]() { CheckAudio(); });
        _isAudioSubscribed = true;
    }
}

void PlayerController::OnDestroy() {
    if (_pointer) Engine::Tween::Kill(_pointer->transform());
    if (_isAudioSubscribed && GameEventHub::IsValid) {
        if (GameEventHub* hub = GameEventHub::Instance()) hub->OnAudioChange.Remove(this);
    }
}

// --------------------------------------------------------------- name tag

void PlayerController::SetPlayerInfo(const std::string& playerName, Engine::SpritePtr flag) {
    if (_playerName) {
        _playerName->text = playerName;
        // A tag with neither name nor flag (the player's own): no empty backing.
        if (Engine::Transform* tag = _playerName->transform()->parent())
            tag->gameObject()->SetActive(!playerName.empty() || flag != nullptr);
    }
    if (!_playerFlag) return;
    // No flag (the player's own tag): no empty white box either.
    _playerFlag->gameObject()->SetActive(flag != nullptr);
    // The flag is moved from here, so the tests against null above must stay ahead of this line.
    _playerFlag->sprite = std::move(flag);
}

std::string PlayerController::PlayerName() const { return _playerName ? _playerName->text : std::string(); }

Engine::SpritePtr PlayerController::PlayerFlag() const { return _playerFlag ? _playerFlag->sprite : nullptr; }
