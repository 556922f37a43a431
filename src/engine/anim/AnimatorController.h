#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

enum class AnimatorParameterType { Bool, Trigger, Float, Int };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f;  // bools and triggers: 0 or 1
};

// One condition of a transition; all conditions of a transition must hold.
struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0.0f;
};

struct AnimatorStateInfo {
    std::string name;
    float length = 1.0f;  // seconds of one pass at speed 1
    bool loop = true;
    float speed = 1.0f;  // multiplies the animator's speed in this state
};

// Leaves `from` (empty: from any state) for `to` when every condition holds
// and, with an exit time, once the state's normalized time has reached it.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1.0f;  // normalized time; negative: no exit time
    float duration = 0.0f;   // cross-fade in seconds, for renderers
    bool canTransitionToSelf = false;
};

// The authored state machine an Animator runs: parameters, states and
// transitions. Shared between the animators that use it.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = "Controller") : name(std::move(name)) {}

    AnimatorController& AddBool(const std::string& parameter, bool defaultValue = false);
    AnimatorController& AddTrigger(const std::string& parameter);
    AnimatorController& AddFloat(const std::string& parameter, float defaultValue = 0.0f);
    AnimatorController& AddInt(const std::string& parameter, int defaultValue = 0);
    // The first state added is the default (entry) state unless SetDefaultState says otherwise.
    AnimatorController& AddState(const std::string& state, float length = 1.0f, bool loop = true);
    AnimatorController& SetDefaultState(const std::string& state);
    AnimatorController& AddTransition(AnimatorTransition transition);

    // A state entered from any state while its bool of the same name is true,
    // and left for the default state when that bool turns false.
    AnimatorController& AddBoolState(const std::string& state, float length = 1.0f, bool loop = true);
    // A one-shot state entered from any state by the trigger `trigger`; it
    // plays once for `length` seconds and returns to the default state.
    AnimatorController& AddTriggerState(const std::string& state, const std::string& trigger, float length);

    const AnimatorParameter* FindParameter(const std::string& parameter) const;
    const AnimatorStateInfo* FindState(const std::string& state) const;
    const std::string& defaultState() const { return _defaultState; }
    const std::vector<AnimatorParameter>& parameters() const { return _parameters; }
    const std::vector<AnimatorStateInfo>& states() const { return _states; }
    const std::vector<AnimatorTransition>& transitions() const { return _transitions; }

    std::string name;

private:
    AnimatorController& AddParameter(AnimatorParameter parameter);

    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorStateInfo> _states;
    std::vector<AnimatorTransition> _transitions;
    std::string _defaultState;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace Engine
