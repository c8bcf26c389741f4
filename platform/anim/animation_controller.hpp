#pragma once
// AnimationController: the component that runs an AnimationControllerAsset on its object. It
// keeps the values of the asset's parameters, the current state and its time, and each frame
// (in the animation phase, through the Animators service) advances the state by the frame time
// times `speed` times the state's speed, takes at most one transition whose conditions hold
// (a trigger is used up by the transition that reads it), writes the state's keyframe tracks to
// the transforms under its object (cross-fading over a transition's duration) and calls the
// clip's events. Root motion is never applied; `applyRootMotion` is kept for the game to read.
//
// Parameters are set and read by name; a name the asset does not have (or of another type) does
// nothing and reads as 0 / false (logged at debug level). Parameters can be set while the object
// is inactive. The state and the parameters are kept while the component is disabled or its
// object inactive, so a stopped animation resumes where it stopped. `unscaledTime` runs it in
// real time. Changing `controller` at run time takes effect at the next use, from the asset's
// default state with default parameters.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/anim/animation_controller_asset.hpp"
#include "platform/anim/clip_binding.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"

namespace engine {

class AnimationController : public Component {
  public:
    Asset<AnimationControllerAsset> controller;
    float speed = 1.0f;
    bool applyRootMotion = false;
    bool unscaledTime = false;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    std::optional<ParameterType> ParameterTypeOf(std::string_view name) const;

    // Switches to a state at once. Without a time, a state that is already playing goes on
    // from where it is; another one starts at its beginning. An unknown state is logged.
    void Play(std::string_view state);
    void Play(std::string_view state, float normalizedTime);
    // Switches to a state, cross-fading from the current pose over `seconds`.
    void CrossFade(std::string_view state, float seconds);

    // The current state ("" without a controller asset).
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view state) const;
    bool IsInTransition() const;
    // The state's time over its length: 0 at its start, 1 at the end of its first pass, growing
    // on with each loop. 1 for a state of length 0.
    float NormalizedTime() const;
    float StateTime() const;  // seconds of the state's own clip time

    float Speed() const { return speed; }
    void SetSpeed(float s) { speed = s; }
    void SetApplyRootMotion(bool on) { applyRootMotion = on; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // One frame of `dt` seconds (called by Animators).
    void Tick(float dt);

    BOOST_DESCRIBE_CLASS(AnimationController, (),
                         (controller, speed, applyRootMotion, unscaledTime), (), ())

  private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    // Run-time state; a copy (a clone) starts afresh from the asset.
    struct Runtime {
        const AnimationControllerAsset* bound = nullptr;
        std::shared_ptr<const AnimationControllerAsset> keep;
        std::vector<Value> values;
        std::vector<std::shared_ptr<const AnimationClip>> clips;  // per state, once resolved
        std::vector<ClipBinding> bindings;                        // per state
        std::vector<bool> resolved;
        int state = -1;
        double time = 0.0;       // play time of the current state, clip seconds
        double previous = -1.0;  // play time at the last tick (-1: just entered)
        int fromState = -1;      // cross-fade: the state faded out
        double fromTime = 0.0;
        float fade = 0.0f, fadeElapsed = 0.0f;
        bool registered = false;
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
    };

    bool Ready() const;  // binds to the current asset if needed; false without one
    int Param(std::string_view name, ParameterType type, const char* what) const;
    const AnimationClip* ClipOf(int state) const;
    ClipBinding& BindingOf(int state) const;
    float LengthOf(int state) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t, double previous, double now) const;
    void Enter(int state, double time, float fade);
    void ApplyPose() const;

    mutable Runtime rt_;
};

}  // namespace engine
