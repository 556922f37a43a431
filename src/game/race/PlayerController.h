#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "game/foundation/Configs.h"
#include "game/race/IAnimal.h"

namespace Engine {
class GameObject;
class Transform;
class Rigidbody;
class CapsuleCollider;
class AudioSource;
class AudioClip;
class ParticleSystem;
class Text;
class Image;
class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;
struct Collision;
}  // namespace Engine
class TerrainInfo;
class ObstacleDebris;
class IRacerControl;

// One racer: the player's character or a bot. It does not let the physics
// engine accelerate it: it keeps its own speed and direction, blends them
// whenever its surface changes, and overwrites the body's velocity with
// direction x speed every physics step. The surface comes from solid
// contacts with track segments and from the ground sensing of the active
// animal form. This file's class also carries the racer's forms, their
// shrink-and-grow switch, the surface sound loop, the pointer and the name
// tag (PlayerControllerForms.cpp).
class PlayerController : public Engine::Component {
public:
    // Velocity factor while the in-race boost is on.
    static constexpr float BOOST_VALUE = 1.5f;
    // Height above ground (world units) under which a lost contact counts as
    // a short hop and the deceleration curve applies.
    static constexpr float LOW_HOP_HEIGHT = 0.15f;
    // Real seconds a deceleration-curve blend waits before it starts.
    static constexpr float DECELERATION_DELAY = 0.5f;
    // Seconds the direction blend takes on ground, in the air, and when a
    // flying form changes course.
    static constexpr float GROUND_TURN_DURATION = 0.3f;
    static constexpr float AIR_TURN_DURATION = 1.0f;
    static constexpr float AIR_COURSE_DURATION = 0.4f;
    // The hop over the top of a climbing wall: wait (game seconds), then move
    // along the direction at the speed.
    static constexpr float CLIMB_HOP_DELAY = 0.35f;
    static constexpr glm::vec3 CLIMB_HOP_DIRECTION{0.0f, 0.75f, 0.65f};
    static constexpr float CLIMB_HOP_FORCE = 2.5f;
    // Seconds the move over a wall top takes.
    static constexpr float TELEPORT_DURATION = 0.25f;
    // Game seconds an airborne finisher may take to come down before it is stopped.
    static constexpr float STUCK_FINISH_TIMEOUT = 4.0f;
    // The pointer floats this far above the form's capsule, moving there in
    // this many seconds.
    static constexpr float POINTER_OFFSET = 0.15f;
    static constexpr float POINTER_DURATION = 0.35f;
    // Seconds of the surface loop's fade out and fade in on a delayed change.
    static constexpr float AUDIO_FADE_OUT = 0.5f;
    static constexpr float AUDIO_FADE_IN = 0.25f;

    // ---- Authored on the racer's template
    glm::vec3 _startPos{0.0f};  // its x is the racer's lane, kept by teleports
    bool _isPlayer = false;
    Engine::AnimationCurve ACCELERATION_CURVE;  // over [0, 1]; clamped to [0, 1] where used
    Engine::AnimationCurve DECELERATION_CURVE;
    Engine::Ref<Engine::ParticleSystem> _windEffect;  // optional, player
    Engine::Ref<Engine::GameObject> _trailEffect;     // optional, player
    Engine::Ref<Engine::Transform> _modelContainer;   // parent of the form models
    Engine::Ref<Engine::GameObject> _pointer;         // optional marker above the head
    Engine::Ref<Engine::Text> _playerName;
    Engine::Ref<Engine::Image> _playerFlag;

    // ---- Motion, contacts and the race lifecycle
    void ResetControl();
    void StartRace();
    void StopRace();
    void ForcePlayerLand();
    void CheckEnviroment();
    void UpdateGroundSpeedModifyer(TerrainInfo* terrainInfo = nullptr, bool isFall = false);
    void UpdateAirSpeedModifyer(glm::vec3 direction);
    void TeleportPlayer(glm::vec3 target);
    void CheckFallVector();
    void SetBoost(bool isBoost);
    void SetPetMultiplier(float value = 1.0f);
    void MoveBody();
    void UpdateGrounded(bool isUpdateSpeed = true);

    // ---- Forms, audio and name tag
    void SetUpModelData(const std::vector<Engine::GameObject*>& listModel);
    void UpdateModelIndex(int index = 0, bool isSnap = false);
    void ClearModel();
    void SetAudio(Configs::SPEED_TYPE speedType, bool isDelay = false);
    void CheckAudio();
    void SetPlayerInfo(const std::string& playerName, Engine::SpritePtr flag);

    // ---- Properties
    bool IsPlayer() const { return _isPlayer; }
    bool IsEnable() const { return _isEnable; }
    bool IsGrounded() const { return _isGrounded; }
    bool IsClimbing() const { return _isClimbing; }
    bool IsFinishedRace() const { return _isFinishedRace; }
    bool IsReady() const { return _isReady; }
    Configs::SPEED_TYPE CurrentSpeedModify() const { return _currentSpeedModify; }
    IAnimal* CurrentModel() const;
    int CurrentModelIndex() const { return _currentModelIndex; }
    std::string PlayerName() const;
    Engine::SpritePtr PlayerFlag() const;

    // Read-only views of the motion state, for the race's observers (the
    // progress bar, tests, the state hash).
    float Speed() const { return _speed; }
    float TargetSpeed() const { return _targetSpeed; }
    const glm::vec3& Direction() const { return _direction; }
    const glm::vec3& TargetDirection() const { return _targetDirection; }
    const glm::vec3& Velocity() const { return _velocity; }
    bool IsClimbBoost() const { return _isClimbBoost; }
    bool IsBoost() const { return _isBoost; }
    float PetMultiplier() const { return _petMultiplier; }
    ObstacleDebris* PendingObstacle() const;
    std::vector<TerrainInfo*> Contacts() const;
    int ModelCount() const { return static_cast<int>(_listModelObj.size()); }
    Engine::GameObject* ModelObject(int index) const;
    Engine::Rigidbody* Body() const { return _rigidbody.Get(); }
    Engine::CapsuleCollider* Capsule() const { return _capsule.Get(); }
    Engine::AudioSource* Audio() const { return _audioSource.Get(); }
    // Height of the racer's base above the ground below; 0 with no ground.
    float CheckHeight() const;

    // ---- Engine hooks
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;
    void OnDestroy() override;

private:
    // Motion
    void ChangeSpeed(float duration = Configs::ACCELERATION_TIME, bool isSnap = false);
    void ChangeDirection(glm::vec3 target, float duration = GROUND_TURN_DURATION, bool isSnap = false);
    Engine::Routine ApplyChangeSpeed(float duration, float delay);
    Engine::Routine ApplyChangeDirection(glm::vec3 target, float duration);
    void ClimbSupportBoost();
    Engine::Routine ApplyClimbSupportBoost(float force = CLIMB_HOP_FORCE);
    Engine::Routine CheckStuckFinish();
    void StopMotionRoutines();
    float GetTotalGroundSpeed(const TerrainInfo& terrainInfo) const;
    float GetTotalAirSpeed() const;
    float FormBoostFactor() const;
    bool CheckWaterSlope() const;
    void AddContactTerrain(TerrainInfo* terrainInfo);
    void RemoveContactTerrain(TerrainInfo* terrainInfo);
    TerrainInfo* LastContact();
    void PruneContacts();
    void BreakObstacle(ObstacleDebris* debris);
    void OnTeleportDone();

    // Forms
    void SetCurrentModel();
    void TransformModel(int lastIndex);
    void OnTransitionShrinkDone(int newIndex);
    void ShowOnly(int indexA, int indexB);
    IAnimal* ModelAt(int index) const;
    void UpdatePointerPosition();
    void SyncAudio();
    AudioClipPtr GetAudio(Configs::SPEED_TYPE speedType) const;
    void ApplyClip(const AudioClipPtr& clip);
    void OnAudioFadedOut(AudioClipPtr clip);

    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Engine::CapsuleCollider> _capsule;
    Engine::Ref<Engine::AudioSource> _audioSource;
    // The bot's input or the player's assistant, on this object.
    Engine::Ref<IRacerControl> _racerControl;

    float _speed = 0.0f;
    float _targetSpeed = 0.0f;
    glm::vec3 _direction{0.0f, 0.0f, 1.0f};
    glm::vec3 _targetDirection{0.0f};
    glm::vec3 _velocity{0.0f};
    const Engine::AnimationCurve* _currentCurve = nullptr;
    std::vector<Engine::Ref<TerrainInfo>> _listContact;
    bool _isGrounded = true;
    bool _isClimbing = false;
    bool _isClimbBoost = false;
    Configs::SPEED_TYPE _currentSpeedModify = Configs::SPEED_TYPE::NONE;
    Engine::Ref<ObstacleDebris> _pendingObstacle;
    bool _isEnable = false;
    bool _isFinishedRace = false;
    bool _isReady = false;
    bool _isBoost = false;
    float _petMultiplier = 1.0f;
    glm::vec3 _targetTrailDirection{0.0f};
    Engine::Coroutine _speedRoutine;
    Engine::Coroutine _directionRoutine;
    Engine::Coroutine _climbRoutine;

    std::vector<Engine::Ref<Engine::GameObject>> _listModelObj;
    int _currentModelIndex = -1;
    Engine::Ref<Engine::Component> _currentModelComponent;
    IAnimal* _currentModel = nullptr;
    // Counts form switches, so the grow pending from an older switch knows
    // it has been overtaken.
    int _transitionId = 0;
    bool _isAudioSubscribed = false;
};
