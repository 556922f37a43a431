/*
 * Builds the state machine through chained calls and checks each piece as it is added, throwing
 * std::invalid_argument for a bad one. States and parameters must therefore exist before a
 * transition names them. Animators rely on these checks: they look up transition targets without
 * testing for null and divide by state lengths. The order of the AddTransition calls is also the
 * order in which an animator tries them within its any-state list and each state's own list.
 */
#include "engine/anim/AnimatorController.h"

#include <stdexcept>

namespace Engine {

// Declaring a name again with the same type only replaces its default value, which lets several
// states share one trigger. A bool and a trigger count as different types here, although the
// animator stores them alike.
AnimatorController& AnimatorController::AddParameter(AnimatorParameter parameter) {
    for (auto& existing : _parameters)
        if (existing.name == parameter.name) {
            if (existing.type != parameter.type)
                throw std::invalid_argument("Animator controller '" + name + "': parameter '" +
                                            parameter.name + "' is declared twice with different types");
            existing = parameter;
            return *this;
        }
    _parameters.push_back(std::move(parameter));
    return *this;
}

AnimatorController& AnimatorController::AddBool(const std::string& parameter, bool defaultValue) {
    return AddParameter({parameter, AnimatorParameterType::Bool, defaultValue ? 1.0f : 0.0f});
}

AnimatorController& AnimatorController::AddTrigger(const std::string& parameter) {
    return AddParameter({parameter, AnimatorParameterType::Trigger, 0.0f});
}

AnimatorController& AnimatorController::AddFloat(const std::string& parameter, float defaultValue) {
    return AddParameter({parameter, AnimatorParameterType::Float, defaultValue});
}

AnimatorController& AnimatorController::AddInt(const std::string& parameter, int defaultValue) {
    // Ints are kept as floats, which are exact up to 16,777,216.
    return AddParameter({parameter, AnimatorParameterType::Int, static_cast<float>(defaultValue)});
}

AnimatorController& AnimatorController::AddState(const std::string& state, float length, bool loop) {
    // The length is the divisor of normalized time, so zero cannot be allowed.
    if (length <= 0.0f)
        throw std::invalid_argument("Animator controller '" + name + "': state '" + state +
                                    "' needs a positive length");
    // A repeated name updates the state where it stands, keeping its index, its speed and the
    // transitions that name it.
    for (auto& existing : _states)
        if (existing.name == state) {
            existing.length = length;
            existing.loop = loop;
            return *this;
        }
    _states.push_back({state, length, loop, 1.0f});
    if (_defaultState.empty()) _defaultState = state;
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(const std::string& state) {
    if (!FindState(state))
        throw std::invalid_argument("Animator controller '" + name + "': no state '" + state + "'");
    _defaultState = state;
    return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    // An empty `from` means any state and passes; an empty `to` passes this loop as well and is
    // refused just below. The transition is stored only after every check, so a refused one leaves
    // the list unchanged.
    for (const std::string* state : {&transition.from, &transition.to})
        if (!state->empty() && !FindState(*state))
            throw std::invalid_argument("Animator controller '" + name +
                                        "': transition names unknown state '" + *state + "'");
    if (transition.to.empty())
        throw std::invalid_argument("Animator controller '" + name + "': a transition needs a target state");
    for (const auto& condition : transition.conditions)
        if (!FindParameter(condition.parameter))
            throw std::invalid_argument("Animator controller '" + name + "': transition to '" +
                                        transition.to + "' tests unknown parameter '" + condition.parameter +
                                        "'");
    _transitions.push_back(std::move(transition));
    return *this;
}

// The bool and the state come first because AddTransition refuses names it does not know.
AnimatorController& AnimatorController::AddBoolState(const std::string& state, float length, bool loop) {
    AddBool(state);
    AddState(state, length, loop);
    AddTransition({"", state, {{state, AnimatorCondition::Mode::If, 0.0f}}});
    // The first state added to a controller becomes its default and so gets no way back. The
    // target is the default at this moment; a later SetDefaultState does not redirect it.
    if (state != _defaultState)
        AddTransition({state, _defaultState, {{state, AnimatorCondition::Mode::IfNot, 0.0f}}});
    return *this;
}

AnimatorController& AnimatorController::AddTriggerState(const std::string& state, const std::string& trigger,
                                                        float length) {
    AddTrigger(trigger);
    AddState(state, length, false);
    // The final `true` lets the trigger restart the state while it is still playing. The -1 means
    // no exit time, so it interrupts any state at once.
    AddTransition({"", state, {{trigger, AnimatorCondition::Mode::If, 0.0f}}, -1.0f, 0.0f, true});
    // With no conditions, the exit time of 1 decides alone: a state of 0.8 seconds is left after
    // 0.8 seconds at speed 1.
    AddTransition({state, _defaultState, {}, 1.0f});
    return *this;
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& parameter) const {
    for (auto& p : _parameters)
        if (p.name == parameter) return &p;
    return nullptr;
}

// The pointer leads into the vector, so adding another state may invalidate it. Animators also
// subtract the vector's start from it to get an index, so it must not point to a copy.
const AnimatorStateInfo* AnimatorController::FindState(const std::string& state) const {
    for (auto& s : _states)
        if (s.name == state) return &s;
    return nullptr;
}

}  // namespace Engine
