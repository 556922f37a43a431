/*
 * Runs one object's state machine over a shared, read-only controller. Setters check a parameter's
 * name and type and store its value as a float; Step advances the clock, tests the transitions
 * against those values and enters at most one new state. Every state change goes through
 * EnterState, which resets the time and the fade and then tells the listener. Two caches keep Step
 * cheap: pointers from conditions straight to their values, and a record of the last step that
 * found nothing to do. Both depend on values being changed only through Write or ResetParameters,
 * which raise the write count.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/internal/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Screen.h"

namespace Engine {

namespace {
const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
    }
    return "?";
}
}  // namespace

// A state already entered, by SetController or Play before this call, is kept; the default state
// only fills a gap.
void Animator::Awake() {
    if (_controller && _state.empty()) EnterState(_controller->defaultState(), 0.0f, 0.0f);
}

void Animator::OnEnable() {
    World::Current().GetSystem<AnimationSystem>().Add(this);
    _registered = true;
}

// The flag makes a second call, or one without a matching OnEnable, do nothing.
void Animator::OnDisable() {
    if (!_registered) return;
    World::Current().GetSystem<AnimationSystem>().Remove(this);
    _registered = false;
}

// The values are refilled before the default state is entered, so a listener called from
// EnterState already reads the new controller's defaults. Clearing the state names first makes
// this a fresh entry: no fade, and an empty `from`. A null controller leaves the state empty, and
// Step then returns at once.
void Animator::SetController(AnimatorControllerPtr controller) {
    _controller = std::move(controller);
    ResetParameters();
    _state.clear();
    _previousState.clear();
    if (_controller) EnterState(_controller->defaultState(), 0.0f, 0.0f);
}

void Animator::ResetParameters() {
    ++_writes;
    _values.clear();
    // Without this, setting the same controller again would give the same pointer and the same
    // counts, and ResolveConditions would keep pointers into freed map entries.
    _resolvedFor = nullptr;  // the entries the conditions pointed at are gone
    if (!_controller) return;
    for (const auto& p : _controller->parameters()) _values[p.name] = p.defaultValue;
}

// The gate in front of every setter: returns the declared parameter when its type fits the
// operation, otherwise logs a warning and returns null, and the setter then writes nothing.
const AnimatorParameter* Animator::Parameter(const std::string& parameter, AnimatorParameterType type,
                                             const char* operation) const {
    const AnimatorParameter* p = _controller ? _controller->FindParameter(parameter) : nullptr;
    const auto where = [this] {
        return "Animator of '" + (gameObject() ? gameObject()->name() : std::string("?")) + "'";
    };
    if (!p) {
        Log::Warning(where() + ": " + operation + " of unknown parameter '" + parameter + "'");
        return nullptr;
    }
    // Bools and triggers share their storage, as a trigger is a bool that a
    // transition resets; only a float/int mismatch with them is an error.
    const bool boolish = [](AnimatorParameterType t) {
        return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
    }(p->type);
    const bool wantBoolish = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    const bool numeric = p->type == AnimatorParameterType::Float || p->type == AnimatorParameterType::Int;
    const bool wantNumeric = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    // Floats and ints also pass for each other, so SetFloat may put 2.6 in an int parameter; it is
    // stored as 2.6 and GetInteger reads 3.
    if ((boolish && wantBoolish) || (numeric && wantNumeric)) return p;
    Log::Warning(where() + ": " + operation + " of parameter '" + parameter + "', which is a " +
                 TypeName(p->type));
    return nullptr;
}

void Animator::Write(const std::string& parameter, float value) {
    auto [it, added] = _values.try_emplace(parameter, value);
    // Writing the value already there does not count as a write, so game code may set the same
    // parameter every frame without forcing Step to test the transitions again.
    if (!added && it->second == value) return;
    it->second = value;
    ++_writes;
}

void Animator::SetBool(const std::string& parameter, bool value) {
    if (Parameter(parameter, AnimatorParameterType::Bool, "SetBool")) Write(parameter, value ? 1.0f : 0.0f);
}

// The getters look only in the stored values, past the check in Parameter: an unknown name reads
// as false or 0 without a warning, and a number reads as true when it is not 0.
bool Animator::GetBool(const std::string& parameter) const {
    auto it = _values.find(parameter);
    return it != _values.end() && it->second != 0.0f;
}

void Animator::SetFloat(const std::string& parameter, float value) {
    if (Parameter(parameter, AnimatorParameterType::Float, "SetFloat")) Write(parameter, value);
}

float Animator::GetFloat(const std::string& parameter) const {
    auto it = _values.find(parameter);
    return it == _values.end() ? 0.0f : it->second;
}

void Animator::SetInteger(const std::string& parameter, int value) {
    if (Parameter(parameter, AnimatorParameterType::Int, "SetInteger"))
        Write(parameter, static_cast<float>(value));
}

int Animator::GetInteger(const std::string& parameter) const {
    return static_cast<int>(std::lround(GetFloat(parameter)));
}

void Animator::SetTrigger(const std::string& parameter) {
    if (Parameter(parameter, AnimatorParameterType::Trigger, "SetTrigger")) Write(parameter, 1.0f);
}

void Animator::ResetTrigger(const std::string& parameter) {
    if (Parameter(parameter, AnimatorParameterType::Trigger, "ResetTrigger")) Write(parameter, 0.0f);
}

void Animator::Play(const std::string& state, float normalizedTime) {
    EnterState(state, normalizedTime, 0.0f);
}

void Animator::CrossFade(const std::string& state, float duration) { EnterState(state, 0.0f, duration); }

// An unknown state leaves everything as it was, apart from the warning. Entering the current state
// again restarts its time but does not call onStateChanged.
void Animator::EnterState(const std::string& state, float normalizedTime, float fade) {
    const AnimatorStateInfo* info = _controller ? _controller->FindState(state) : nullptr;
    if (!info) {
        Log::Warning("Animator of '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                     "': no state '" + state + "' to play");
        return;
    }
    const std::string from = _state;
    _previousState = from;
    _state = state;
    // FindState returns a pointer into the states vector, so the distance from its start is the
    // index that Step uses in place of a search by name.
    _stateIndex = static_cast<size_t>(info - _controller->states().data());
    // Normalized time becomes seconds: 0.25 of a 2 second state starts at 0.5. The first state
    // ever entered has nothing to fade from, so its fade is 0.
    _timeInState = std::max(0.0f, normalizedTime) * info->length;
    _fadeDuration = from.empty() ? 0.0f : std::max(0.0f, fade);
    _fadeElapsed = 0.0f;
    // Called last, when the time and the fade already describe the new state, so the listener can
    // read them or play another state.
    if (onStateChanged && from != state) onStateChanged(from, state);
}

bool Animator::ShouldPose() const { return cullingMode == CullingMode::AlwaysAnimate || Screen::IsShown(); }

// Not wrapped for looping states: 3 seconds into a 2 second state gives 1.5. The division relies
// on AddState refusing lengths of zero or less.
float Animator::normalizedTime() const {
    const AnimatorStateInfo* info = _controller ? _controller->FindState(_state) : nullptr;
    return info ? _timeInState / info->length : 0.0f;
}

float Animator::transitionProgress() const {
    // No fade counts as a finished one, which also avoids dividing by zero. A 0.5 second fade
    // gives 0.4 after 0.2 seconds.
    if (_fadeDuration <= 0.0f) return 1.0f;
    return std::min(1.0f, _fadeElapsed / _fadeDuration);
}

void Animator::ResolveConditions() const {
    const auto& transitions = _controller->transitions();
    // The tables are kept while the controller, the number of values and the number of transitions
    // are unchanged. A new value must trigger a rebuild because a condition that found none holds
    // a null pointer.
    if (_resolvedFor == _controller.get() && _resolvedValues == _values.size() &&
        _firstCondition.size() == transitions.size() + 1)
        return;
    _conditionValues.clear();
    _firstCondition.clear();
    _transitionTo.clear();
    _fromAnyState.clear();
    _fromState.assign(_controller->states().size(), {});
    // Transitions name known states only (the controller checks).
    const auto indexOf = [this](const std::string& state) {
        return static_cast<size_t>(_controller->FindState(state) - _controller->states().data());
    };
    for (size_t index = 0; index < transitions.size(); ++index) {
        const AnimatorTransition& t = transitions[index];
        (t.from.empty() ? _fromAnyState : _fromState[indexOf(t.from)]).push_back(index);
        _transitionTo.push_back(indexOf(t.to));
        // Conditions of all transitions lie in one flat list, and this is where each one's share
        // begins: transitions with 2, 0 and 1 conditions start at 0, 2 and 2, and the closing
        // entry is 3.
        _firstCondition.push_back(_conditionValues.size());
        for (const auto& c : t.conditions) {
            auto it = _values.find(c.parameter);
            _conditionValues.push_back(it == _values.end() ? nullptr : &it->second);
        }
    }
    _firstCondition.push_back(_conditionValues.size());
    _resolvedValues = _values.size();
    _resolvedFor = _controller.get();
}

// Holds when no condition fails, so a transition without conditions passes here and is governed by
// its exit time alone. The values lie in the same order as `t.conditions`.
bool Animator::ConditionsHold(size_t transitionIndex, const AnimatorTransition& t) const {
    const float* const* values = _conditionValues.data() + _firstCondition[transitionIndex];
    for (size_t i = 0; i < t.conditions.size(); ++i) {
        const AnimatorCondition& c = t.conditions[i];
        const float v = values[i] ? *values[i] : 0.0f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorCondition::Mode::If:
                ok = v != 0.0f;
                break;
            case AnimatorCondition::Mode::IfNot:
                ok = v == 0.0f;
                break;
            case AnimatorCondition::Mode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorCondition::Mode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorCondition::Mode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorCondition::Mode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Step(float dt) {
    // A frozen clock (time scale 0 for a normal animator) freezes the machine too.
    if (!_controller || _state.empty() || dt <= 0.0f) return;
    const auto& states = _controller->states();
    if (_stateIndex >= states.size()) return;
    const AnimatorStateInfo* info = &states[_stateIndex];
    // Time in state follows both speed factors, while the fade below runs on plain `dt`: with
    // speed 2 and a `dt` of 0.1, the state gains 0.2 seconds and the fade 0.1.
    _timeInState += dt * speed * info->speed;
    _fadeElapsed += dt;
    const float normalized = _timeInState / info->length;

    // Transitions from any state come first, then the current state's own,
    // each list in authored order; the first that holds is taken.
    const auto& transitions = _controller->transitions();
    // Nothing the tests read has changed since they last all failed, so they are skipped. With a
    // single exit time of 0.75 in a 2 second state, steps end here until 1.5 seconds, unless a
    // value is written.
    if (_settled.controller == _controller.get() && _settled.transitions == transitions.size() &&
        _settled.state == _stateIndex && _settled.writes == _writes && normalized < _settled.until)
        return;
    ResolveConditions();
    const AnimatorTransition* chosen = nullptr;
    float nextExit = std::numeric_limits<float>::infinity();
    const auto holds = [&](size_t index) {
        const AnimatorTransition& t = transitions[index];
        // The exit time is tested before the conditions, and the nearest one still ahead is noted,
        // as passing it can change the outcome without any write.
        if (t.exitTime >= 0.0f && normalized < t.exitTime) {
            nextExit = std::min(nextExit, t.exitTime);
            return false;
        }
        if (!ConditionsHold(index, t)) return false;
        chosen = &t;
        return true;
    };
    for (size_t index : _fromAnyState) {
        // Otherwise a state held by a bool would be entered anew on every step while the bool is
        // true, and its time would never get past the start.
        if (_transitionTo[index] == _stateIndex && !transitions[index].canTransitionToSelf) continue;
        if (holds(index)) break;
    }
    // A state added to the controller after the tables were built may lie beyond them; it has no
    // transitions of its own, as those would have forced a rebuild.
    if (!chosen && _stateIndex < _fromState.size())
        for (size_t index : _fromState[_stateIndex])
            if (holds(index)) break;
    if (!chosen) {
        _settled = {_controller.get(), transitions.size(), _stateIndex, _writes, nextExit};
        return;
    }
    // The transition consumes the triggers it tested.
    for (const auto& c : chosen->conditions)
        if (const auto* p = _controller->FindParameter(c.parameter);
            p && p->type == AnimatorParameterType::Trigger)
            Write(c.parameter, 0.0f);
    // Triggers are cleared before this call, so one that the listener sets again survives for the
    // next step. Time past the exit point is dropped: the new state starts at 0.
    EnterState(chosen->to, 0.0f, chosen->duration);
}

}  // namespace Engine
