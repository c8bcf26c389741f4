/*
 * Drives an object's transforms, fields and event calls from a state machine held in a shared
 * asset. Public calls go through Ready(), which binds the asset the first time and again whenever
 * the asset pointer changes, so the index-based helpers behind it can rely on rt_ matching the
 * asset. Parameter setters store values that Tick reads later, while Play and CrossFade switch
 * state at once through Enter. Tick moves time on, fires events, tries transitions, then writes
 * the pose. Clips are looked up and bound per state on first use, through ClipOf.
 */
#include "platform/anim/animation_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/animators.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(AnimationController);

namespace {
const char* ParameterTypeName(ParameterType t) {
    switch (t) {
        case ParameterType::Float:
            return "float";
        case ParameterType::Int:
            return "int";
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Trigger:
            return "trigger";
    }
    return "?";
}
}  // namespace

// --- binding -----------------------------------------------------------------------------------

bool AnimationController::Ready() const {
    const AnimationControllerAsset* a = controller.Get();
    if (!a || a->states.empty()) return false;
    // The common path is one pointer comparison. rt_.keep shares ownership of the bound asset, so
    // its address cannot be reused by a different asset while it is still compared here.
    if (rt_.bound == a) return true;
    rt_.bound = a;
    rt_.keep = controller.Shared();
    rt_.values.assign(a->parameters.size(), Value{});
    for (size_t i = 0; i < a->parameters.size(); ++i) {
        const AnimatorParameter& p = a->parameters[i];
        rt_.values[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
    }
    const size_t n = a->states.size();
    rt_.clips.assign(n, nullptr);
    rt_.bindings.assign(n, ClipBinding{});
    rt_.resolved.assign(n, false);
    // An out-of-range default is pulled to the nearest state: with 3 states, 7 becomes 2 and -1
    // becomes 0. The empty check above keeps the upper bound from falling below 0.
    rt_.state = std::clamp(a->defaultState, 0, static_cast<int>(n) - 1);
    rt_.time = 0.0;
    // A negative previous time lets the first event window include events placed at exactly 0.
    rt_.previous = -1.0;
    rt_.fromState = -1;
    return true;
}

// Resolves a state's clip once and caches the outcome, including a failed lookup, so a missing
// clip is warned about once per binding rather than every frame. An inline clip wins over a clip
// name. Callers must have passed Ready() first, because rt_.bound is dereferenced.
const AnimationClip* AnimationController::ClipOf(int state) const {
    if (state < 0 || static_cast<size_t>(state) >= rt_.clips.size()) return nullptr;
    if (!rt_.resolved[state]) {
        rt_.resolved[state] = true;
        const AnimatorState& s = rt_.bound->states[state];
        std::shared_ptr<const AnimationClip> clip = s.clip;
        if (!clip && !s.clipName.empty() && HasWorld()) {
            clip = GetWorld().Get<Assets>().Find<AnimationClip>(s.clipName).Shared();
            if (!clip)
                GetWorld().GetLog().Warning(
                    "{}: AnimationController state '{}' names no animation clip '{}'",
                    Object().Path(), s.name, s.clipName);
        }
        rt_.clips[state] = clip;
        if (clip && HasWorld()) rt_.bindings[state].Bind(clip.get(), Object());
    }
    return rt_.clips[state].get();
}

// The binding gets its clip inside ClipOf, so that call has to come first. The index must be a
// valid state, since this access has no range check of its own.
ClipBinding& AnimationController::BindingOf(int state) const {
    ClipOf(state);
    return rt_.bindings[state];
}

float AnimationController::LengthOf(int state) const {
    const AnimationClip* c = ClipOf(state);
    return c ? c->length : 0.0f;
}

// Gives the index of a parameter only if both name and type match, else -1, which callers turn
// into a no-op or a zero result. It binds through Ready(), so values set before the first tick
// land on top of the defaults instead of being reset by a later binding.
int AnimationController::Param(std::string_view name, ParameterType type, const char* what) const {
    if (Ready()) {
        const int i = rt_.bound->FindParameter(name);
        if (i >= 0 && rt_.bound->parameters[i].type == type) return i;
    }
    // Testing the log level first avoids building the object path on each failed access when debug
    // output is off.
    if (HasWorld() && GetWorld().GetLog().Wants(LogLevel::Debug))
        GetWorld().GetLog().Debug("{}: AnimationController.{}: no {} parameter '{}'",
                                  Object().Path(), what, ParameterTypeName(type), name);
    return -1;
}

// --- parameters --------------------------------------------------------------------------------

void AnimationController::SetBool(std::string_view name, bool value) {
    if (int i = Param(name, ParameterType::Bool, "SetBool"); i >= 0) rt_.values[i].b = value;
}
bool AnimationController::GetBool(std::string_view name) const {
    const int i = Param(name, ParameterType::Bool, "GetBool");
    return i >= 0 && rt_.values[i].b;
}
// A trigger shares the bool slot of Value and stays set across ticks until a transition that reads
// it is taken or ResetTrigger clears it.
void AnimationController::SetTrigger(std::string_view name) {
    if (int i = Param(name, ParameterType::Trigger, "SetTrigger"); i >= 0) rt_.values[i].b = true;
}
void AnimationController::ResetTrigger(std::string_view name) {
    if (int i = Param(name, ParameterType::Trigger, "ResetTrigger"); i >= 0)
        rt_.values[i].b = false;
}
void AnimationController::SetInteger(std::string_view name, int value) {
    if (int i = Param(name, ParameterType::Int, "SetInteger"); i >= 0) rt_.values[i].i = value;
}
int AnimationController::GetInteger(std::string_view name) const {
    const int i = Param(name, ParameterType::Int, "GetInteger");
    return i >= 0 ? rt_.values[i].i : 0;
}
void AnimationController::SetFloat(std::string_view name, float value) {
    if (int i = Param(name, ParameterType::Float, "SetFloat"); i >= 0) rt_.values[i].f = value;
}
float AnimationController::GetFloat(std::string_view name) const {
    const int i = Param(name, ParameterType::Float, "GetFloat");
    return i >= 0 ? rt_.values[i].f : 0.0f;
}
bool AnimationController::HasParameter(std::string_view name) const {
    return Ready() && rt_.bound->FindParameter(name) >= 0;
}
std::optional<ParameterType> AnimationController::ParameterTypeOf(std::string_view name) const {
    if (!Ready()) return std::nullopt;
    const int i = rt_.bound->FindParameter(name);
    if (i < 0) return std::nullopt;
    return rt_.bound->parameters[i].type;
}

// --- states ------------------------------------------------------------------------------------

void AnimationController::Enter(int state, double time, float fade) {
    if (fade > 0.0f && rt_.state >= 0) {
        rt_.fromState = rt_.state;
        rt_.fromTime = rt_.time;
        rt_.fade = fade;
        rt_.fadeElapsed = 0.0f;
    } else {
        rt_.fromState = -1;
    }
    rt_.state = state;
    rt_.time = time;
    // Starting partway sets the event window to begin there, so earlier events are not called.
    // Entering a 2 s clip at 1.0 s fires only events after 1.0; entering at 0 leaves -1, so events
    // at 0 still fire.
    rt_.previous = time > 0.0 ? time : -1.0;
    ClipOf(state);
}

void AnimationController::Play(std::string_view state) {
    if (!Ready()) return;
    const int s = rt_.bound->FindState(state);
    if (s < 0) {
        if (HasWorld())
            GetWorld().GetLog().Warning("{}: AnimationController.Play: no state '{}'",
                                        Object().Path(), state);
        return;
    }
    if (s != rt_.state) Enter(s, 0.0, 0.0f);
}

void AnimationController::Play(std::string_view state, float normalizedTime) {
    if (!Ready()) return;
    const int s = rt_.bound->FindState(state);
    if (s < 0) {
        if (HasWorld())
            GetWorld().GetLog().Warning("{}: AnimationController.Play: no state '{}'",
                                        Object().Path(), state);
        return;
    }
    // Unlike the overload without a time, this restarts a state that is already current. Values
    // above 1 are kept: 2.5 on a 2 s clip gives 5 s, which a looping clip shows as 1 s. Negative
    // input becomes 0.
    Enter(s, std::max(0.0f, normalizedTime) * LengthOf(s), 0.0f);
}

void AnimationController::CrossFade(std::string_view state, float seconds) {
    if (!Ready()) return;
    const int s = rt_.bound->FindState(state);
    if (s < 0) {
        if (HasWorld())
            GetWorld().GetLog().Warning("{}: AnimationController.CrossFade: no state '{}'",
                                        Object().Path(), state);
        return;
    }
    // A duration of zero or less makes Enter switch without a fade. Asking for the current state
    // changes nothing, even during a fade.
    if (s != rt_.state) Enter(s, 0.0, std::max(0.0f, seconds));
}

const std::string& AnimationController::CurrentStateName() const {
    // The function returns a reference, so the empty result needs a string that outlives the call.
    static const std::string none;
    return Ready() && rt_.state >= 0 ? rt_.bound->states[rt_.state].name : none;
}

bool AnimationController::IsInState(std::string_view state) const {
    return Ready() && rt_.state >= 0 && rt_.bound->states[rt_.state].name == state;
}

bool AnimationController::IsInTransition() const {
    return Ready() && rt_.fromState >= 0;
}

float AnimationController::NormalizedTime() const {
    if (!Ready()) return 0.0f;
    const float length = LengthOf(rt_.state);
    // Play time is not wrapped or clamped by Tick, so 5 s in a 2 s clip reads as 2.5, even for a
    // clip that does not loop.
    return length > 0.0f ? static_cast<float>(rt_.time / length) : 1.0f;
}

float AnimationController::StateTime() const {
    return Ready() ? static_cast<float>(rt_.time) : 0.0f;
}

// All conditions must hold, and an empty list holds at once. Each condition's parameter must be a
// valid index into the asset's parameters, because it is used unchecked.
bool AnimationController::ConditionsHold(const AnimatorTransition& t) const {
    for (const TransitionCondition& c : t.conditions) {
        const Value& v = rt_.values[c.parameter];
        const bool isInt = rt_.bound->parameters[c.parameter].type == ParameterType::Int;
        const float number = isInt ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::If:
                holds = v.b;
                break;
            case ConditionMode::IfNot:
                holds = !v.b;
                break;
            case ConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case ConditionMode::Less:
                holds = number < c.threshold;
                break;
            case ConditionMode::Equals:
                // Equality compares whole numbers, with the threshold rounded to the nearest one:
                // 2.6 matches the value 3. Greater and Less use the unrounded threshold.
                holds = v.i == static_cast<int>(std::lround(c.threshold));
                break;
            case ConditionMode::NotEqual:
                holds = v.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Decides whether play time has got to the transition's exit point, given the play times before
// and after this tick's step.
bool AnimationController::ExitTimeReached(const AnimatorTransition& t, double previous,
                                          double now) const {
    if (!t.hasExitTime) return true;
    const AnimationClip* clip = ClipOf(rt_.state);
    const double length = clip ? clip->length : 0.0;
    // A state without length has no progress to measure, so exit times up to 1 count as reached at
    // once and later ones never do.
    if (length <= 0.0) return t.exitTime <= 1.0f;
    const double n0 = std::max(0.0, previous) / length, n1 = now / length;
    if (!clip->loop || t.exitTime >= 1.0f) return n1 >= t.exitTime;
    // A looping state passes its exit time once per loop.
    return std::floor(n1 - t.exitTime) > std::floor(n0 - t.exitTime);
}

// During a fade the outgoing pose is written at full weight and the incoming one is blended over
// it, so the order matters. An outgoing 10 and incoming 20 at weight 0.25 give 12.5. A track that
// only the outgoing clip has stays at full strength until the fade ends.
void AnimationController::ApplyPose() const {
    const AnimationClip* clip = ClipOf(rt_.state);
    if (rt_.fromState >= 0) {
        if (const AnimationClip* from = ClipOf(rt_.fromState))
            BindingOf(rt_.fromState).Apply(ClipTime(*from, rt_.fromTime), 1.0f);
        const float w = rt_.fade > 0.0f ? std::clamp(rt_.fadeElapsed / rt_.fade, 0.0f, 1.0f) : 1.0f;
        if (clip) BindingOf(rt_.state).Apply(ClipTime(*clip, rt_.time), w);
        return;
    }
    if (clip) BindingOf(rt_.state).Apply(ClipTime(*clip, rt_.time), 1.0f);
}

void AnimationController::Tick(float dt) {
    if (!Ready()) return;
    const AnimationControllerAsset* asset = rt_.bound;
    const double d = static_cast<double>(dt) * speed;
    // Kept for the exit time test. rt_.previous cannot serve there, as it is moved forward before
    // transitions are tried.
    const double before = rt_.time;
    rt_.time += d * asset->states[rt_.state].speed;
    if (rt_.fromState >= 0) {
        rt_.fromTime += d * asset->states[rt_.fromState].speed;
        // The absolute value lets a fade finish when speed is negative. Controller speed scales
        // the fade but state speed does not: at speed 2, a 0.2 s fade takes 0.1 s.
        rt_.fadeElapsed += static_cast<float>(std::abs(d));
        if (rt_.fadeElapsed >= rt_.fade) rt_.fromState = -1;
    }

    // The events passed in this frame, before any transition leaves the state.
    const int state = rt_.state;
    if (const AnimationClip* clip = ClipOf(state); clip && !clip->events.empty()) {
        const double from = rt_.previous;
        // Stored before the events run, because a handler may call Play and have Enter set a new
        // value, which a later write would destroy.
        rt_.previous = rt_.time;
        FireClipEvents(*clip, from, rt_.time, Object());
        if (rt_.bound != asset || rt_.state != state) {  // an event switched the state
            // The new state is posed now, but its transitions wait for the next tick, and so do
            // any events at its start. Ready() also picks up a controller asset that was swapped
            // by the handler.
            if (Ready()) ApplyPose();
            return;
        }
    } else {
        rt_.previous = rt_.time;
    }

    for (const AnimatorTransition& t : asset->transitions) {
        // An any-state transition is skipped when its target is already current, otherwise a
        // condition that stays true would restart the state every tick. A transition that names
        // its own state as both ends is allowed.
        if (t.from == AnimatorTransition::kAnyState ? t.to == rt_.state : t.from != rt_.state)
            continue;
        if (!ConditionsHold(t) || !ExitTimeReached(t, before, rt_.time)) continue;
        // Only the transition taken consumes its triggers, so those read by rejected transitions
        // remain set.
        for (const TransitionCondition& c : t.conditions)
            if (asset->parameters[c.parameter].type == ParameterType::Trigger)
                rt_.values[c.parameter].b = false;
        Enter(t.to, 0.0, t.duration);
        // Asset order is priority: the first match wins. Going on would test the remaining
        // transitions against the state just entered.
        break;
    }
    ApplyPose();
    if (rt_.previous < 0.0) {  // just entered: the events at its start
        // Moved to 0 before firing, so a handler that switches state keeps the value set by Enter,
        // and the next tick's window starts after 0 and does not repeat these events.
        rt_.previous = 0.0;
        if (const AnimationClip* clip = ClipOf(rt_.state); clip && !clip->events.empty())
            FireClipEvents(*clip, -1.0, 0.0, Object());
    }
}

// --- lifecycle ---------------------------------------------------------------------------------

void AnimationController::OnCreate() {
    // Binds early so the parameters hold their defaults; without a usable asset this does nothing
    // and later calls try again.
    Ready();
}

void AnimationController::OnEnable() {
    // The flag pairs each Add with one Remove, which makes repeated enable or disable calls
    // harmless to the list.
    if (rt_.registered) return;
    GetWorld().Get<Animators>().Add(*this);
    rt_.registered = true;
}

void AnimationController::OnDisable() {
    if (!rt_.registered) return;
    GetWorld().Get<Animators>().Remove(*this);
    rt_.registered = false;
}

void AnimationController::OnDestroy() {
    // Animators holds a plain pointer to this component, so it must be taken off the list before
    // destruction. If OnDisable already ran, this does nothing.
    OnDisable();
}

}  // namespace engine
