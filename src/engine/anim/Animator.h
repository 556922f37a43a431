#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace Engine {

// Runs an AnimatorController on its object: parameters set by game code pick
// the current state, and renderers read the state and the time spent in it to
// move the model procedurally. The animation system steps every enabled
// animator once per frame, after the routines and before LateUpdate.
class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    void SetController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& controller() const { return _controller; }

    // Parameters. An unknown name is a warning naming the object and the
    // parameter; it changes nothing.
    void SetBool(const std::string& parameter, bool value);
    bool GetBool(const std::string& parameter) const;
    void SetFloat(const std::string& parameter, float value);
    float GetFloat(const std::string& parameter) const;
    void SetInteger(const std::string& parameter, int value);
    int GetInteger(const std::string& parameter) const;
    // A trigger stays set until a transition consumes it or it is reset.
    void SetTrigger(const std::string& parameter);
    void ResetTrigger(const std::string& parameter);
    bool IsTriggerSet(const std::string& parameter) const { return GetBool(parameter); }

    // Enters `state` at once, at `normalizedTime` of it (0: from its start).
    void Play(const std::string& state, float normalizedTime = 0.0f);
    // Enters `state` at once, remembering the old one for a cross-fade of
    // `duration` seconds.
    void CrossFade(const std::string& state, float duration);

    const std::string& currentStateName() const { return _state; }
    bool IsInState(const std::string& state) const { return _state == state; }
    float timeInState() const { return _timeInState; }  // seconds, scaled by speed
    // Passes through the current state: 0 at its start, 1 after one length.
    float normalizedTime() const;
    // The state being faded out and the fade's progress (1: none running).
    const std::string& previousStateName() const { return _previousState; }
    float transitionProgress() const;
    bool IsInTransition() const { return transitionProgress() < 1.0f; }

    // Called with the new state whenever the state changes.
    std::function<void(const std::string& from, const std::string& to)> onStateChanged;

    float speed = 1.0f;  // playback factor of every state
    UpdateMode updateMode = UpdateMode::Normal;

    // Whether the poses that follow this animator's state are worked out.
    // CullUpdateTransforms: only while the frames are shown (Screen::IsShown),
    // as nothing else reads them; AlwaysAnimate: always. The state machine,
    // its timers and onStateChanged run either way, as the game reads them.
    enum class CullingMode { AlwaysAnimate, CullUpdateTransforms };
    CullingMode cullingMode = CullingMode::CullUpdateTransforms;
    bool ShouldPose() const;

    // Advances the state machine by `dt` seconds: time in state, then at most
    // one transition. The animation system calls it every frame.
    void Step(float dt);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ResetParameters();
    void Write(const std::string& parameter, float value);
    void EnterState(const std::string& state, float normalizedTime, float fade);
    bool ConditionsHold(size_t transitionIndex, const AnimatorTransition& transition) const;
    // Points every condition of the controller's transitions at the value it
    // reads, once per set of values (a map entry stays where it is while it
    // exists), so a step reads them without searching by name.
    void ResolveConditions() const;
    const AnimatorParameter* Parameter(const std::string& parameter, AnimatorParameterType type,
                                       const char* operation) const;

    AnimatorControllerPtr _controller;
    std::map<std::string, float> _values;
    mutable std::vector<const float*> _conditionValues;   // null: a parameter with no value, which reads 0
    mutable std::vector<size_t> _firstCondition;          // per transition, its first entry there
    mutable std::vector<size_t> _transitionTo;            // per transition, its target's place in the states
    mutable std::vector<size_t> _fromAnyState;            // the transitions from any state, in authored order
    mutable std::vector<std::vector<size_t>> _fromState;  // per state, the transitions from it
    mutable size_t _resolvedValues = 0;                   // the size of _values they were made for
    mutable const AnimatorController* _resolvedFor = nullptr;
    // What a step that took no transition saw. Until a value is written, the
    // state changes or its time reaches `until` (the nearest exit time still
    // ahead), every transition's test comes out the same, so none is taken.
    struct Settled {
        const AnimatorController* controller = nullptr;
        size_t transitions = 0;
        size_t state = 0;
        uint64_t writes = 0;
        float until = 0.0f;
    };
    Settled _settled;
    uint64_t _writes = 1;  // counts writes of _values; the settled record above starts stale
    std::string _state;
    size_t _stateIndex = 0;  // _state's place in the controller's states, while _state is set
    std::string _previousState;
    float _timeInState = 0.0f;
    float _fadeDuration = 0.0f;
    float _fadeElapsed = 0.0f;
    bool _registered = false;
};

}  // namespace Engine
