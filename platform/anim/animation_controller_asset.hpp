#pragma once
// AnimationControllerAsset: the state machine that an AnimationController component runs, as
// shared, read-only asset data. Parameters are named bools, triggers, ints and floats with
// defaults. Each state plays a clip (inline, or an "animationClip" asset named by "clip", found
// when a controller first uses the state) at its own speed. Transitions go from a state (or from
// any state) to another when all their conditions hold and, with an exit time, once the state's
// normalised time (its time over the clip length: 1 at the end of the first pass) reaches it; a
// transition may cross-fade over `duration` seconds.
//
// Registry entry, kind "animationController":
//   {"kind": "animationController", "name": "Door",
//    "parameters": [{"name": "open", "type": "bool"}, {"name": "speed", "type": "float",
//                    "default": 1}, {"name": "kick", "type": "trigger"}],
//    "defaultState": "Closed",
//    "states": [{"name": "Closed", "length": 1, "loop": true},
//               {"name": "Opening", "speed": 2, "length": 1, "tracks": [...], "events": [...]},
//               {"name": "Swing", "clip": "DoorSwing"}],
//    "transitions": [{"from": "Closed", "to": "Opening",
//                     "conditions": [{"parameter": "open", "mode": "if"}]},
//                    {"from": "Opening", "to": "Closed", "exitTime": 1.0, "duration": 0.2},
//                    {"from": "Any", "to": "Closed", "conditions": [{"parameter": "kick",
//                     "mode": "if"}]}]}
// Condition modes: "if" / "ifNot" (bool, trigger), "greater" / "less" (int, float, against
// "threshold"), "equals" / "notEqual" (int). "defaultState" defaults to the first state.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/enum.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/anim/animation_clip.hpp"

namespace engine {

enum class ParameterType { Float, Int, Bool, Trigger };
BOOST_DESCRIBE_ENUM(ParameterType, Float, Int, Bool, Trigger)

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
BOOST_DESCRIBE_ENUM(ConditionMode, If, IfNot, Greater, Less, Equals, NotEqual)

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct TransitionCondition {
    int parameter = 0;  // index into the parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // a state index, or any state
    int to = 0;
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised state time
    float duration = 0.0f;  // cross-fade, seconds
};

struct AnimatorState {
    std::string name;
    float speed = 1.0f;
    std::string clipName;                       // an "animationClip" asset, or empty
    std::shared_ptr<const AnimationClip> clip;  // inline clip (also for a state without tracks)
};

struct AnimationControllerAsset {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindParameter(std::string_view name) const;  // -1 when absent
    int FindState(std::string_view name) const;      // -1 when absent
};

// The loader of the "animationController" asset kind; reports each problem through `error`.
std::shared_ptr<AnimationControllerAsset> LoadAnimationController(
    const nlohmann::json& entry, const std::function<void(std::string)>& error);

}  // namespace engine
