/*
 * Plays clip data onto a scene object: samples keyframes, writes them to transforms and component
 * fields, and calls methods for timed events. A binding pairs one clip with one root object and
 * finds its targets by path while Apply runs, caching them for later frames. ClipTime maps an
 * ever-growing play time into the clip, and its result is what Apply expects. Events take the
 * unwrapped play times instead, so that FireClipEvents can tell loops apart, and reach components
 * through CallMethod.
 */
#include "platform/anim/clip_binding.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "platform/anim/animated_fields.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine {

namespace {

// The value of sorted `keys` at `time`: the first or last key outside them, else between the two
// keys around it as the interpolation says.
template <class Key>
auto SampleKeys(const std::vector<Key>& keys, TrackInterpolation interpolation, float time) {
    using Value = decltype(Key{}.value);
    if (keys.empty()) return Value(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than the time. The two early returns guarantee that this key and
    // the one before it exist.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    const float span = b.time - a.time;
    float s = span > 0.0f ? (time - a.time) / span : 1.0f;
    switch (interpolation) {
        case TrackInterpolation::Step:
            return a.value;
        case TrackInterpolation::Smooth:
            // Eases in and out: with keys at 1 and 3 s, time 1.5 gives s = 0.25, which becomes
            // 0.15625. Between values 10 and 20 that is 11.56 instead of the linear 12.5.
            s = s * s * (3.0f - 2.0f * s);
            break;
        case TrackInterpolation::Linear:
            break;
    }
    return glm::mix(a.value, b.value, s);
}

}  // namespace

glm::vec3 TransformTrack::Sample(float time) const {
    return SampleKeys(keys, interpolation, time);
}

glm::vec4 FieldTrack::Sample(float time) const {
    return SampleKeys(keys, interpolation, time);
}

// Sizes the target tables to match the clip's track lists, which are indexed in parallel, and
// forgets earlier targets. No object is looked up yet.
void ClipBinding::Bind(const AnimationClip* clip, SceneObject& root) {
    clip_ = clip;
    root_ = &root;
    targets_.assign(clip ? clip->tracks.size() : 0, Target{});
    fieldTargets_.assign(clip ? clip->fields.size() : 0, FieldTarget{});
}

// Returns the cached component until it is gone or being destroyed, then searches again. A failed
// search is repeated on each Apply, so a target that appears later is picked up.
Component* ClipBinding::ResolveField(size_t track) {
    FieldTarget& t = fieldTargets_[track];
    if (Component* c = t.component.Get(); c && !c->IsDestroying()) return c;
    SceneObject* root = root_.Get();
    if (!root) return nullptr;
    const FieldTrack& f = clip_->fields[track];
    auto fail = [&](const std::string& why) -> Component* {
        // One warning is given per run of failures; a successful lookup clears the flag, so a
        // later loss is reported again.
        if (!t.warned)
            root->GetWorld().GetLog().Warning("animation '{}' on {}: {}, field track skipped",
                                              clip_->name, root->Path(), why);
        t.warned = true;
        t.component = nullptr;
        return nullptr;
    };
    SceneObject* o = root->Find(f.path);
    if (!o) return fail("no object at '" + f.path + "'");
    const TypeInfo* type = TypeRegistry::Instance().Find(f.component);
    Component* c = type ? o->GetComponent(*type) : nullptr;
    if (!c) return fail(fmt::format("no {} on {}", f.component, o->Path()));
    std::string why;
    // The namespace qualifier is needed because this member function hides the free function of
    // the same name.
    std::optional<FieldAccess> access = engine::ResolveField(c->Type(), f.field, why);
    if (!access) return fail(why);
    t.component = c;
    t.access = *access;
    t.warned = false;
    return c;
}

// Same caching, retrying and single warning as for fields, but for the object whose transform a
// track moves.
SceneObject* ClipBinding::Resolve(size_t track) {
    Target& t = targets_[track];
    if (SceneObject* o = t.object.Get()) return o;
    SceneObject* root = root_.Get();
    if (!root) return nullptr;
    const std::string& path = clip_->tracks[track].path;
    SceneObject* found = root->Find(path);
    if (found) {
        t.object = found;
        t.warned = false;
    } else if (!t.warned) {
        t.warned = true;
        root->GetWorld().GetLog().Warning("animation '{}' on {}: no object at '{}', track skipped",
                                          clip_->name, root->Path(), path);
    }
    return found;
}

// A weight of 1 or more overwrites the target, and a smaller one blends from whatever value it has
// now, so callers must write the base pose first. Zero or less leaves everything untouched.
void ClipBinding::Apply(float time, float weight) {
    if (!clip_ || weight <= 0.0f) return;
    for (size_t i = 0; i < clip_->tracks.size(); ++i) {
        const TransformTrack& track = clip_->tracks[i];
        // Sampling an empty track yields zero, which would collapse a scale or move the object to
        // its parent's origin.
        if (track.keys.empty()) continue;
        SceneObject* o = Resolve(i);
        if (!o) continue;
        Transform& t = o->GetTransform();
        const glm::vec3 v = track.Sample(time);
        switch (track.property) {
            case TrackProperty::Position:
                t.SetLocalPosition(weight >= 1.0f ? v : glm::mix(t.LocalPosition(), v, weight));
                break;
            case TrackProperty::Rotation: {
                // Keys are interpolated as Euler angles and converted afterwards; only the blend
                // with the current rotation works on quaternions.
                const glm::quat q = EulerToQuat(v);
                t.SetLocalRotation(weight >= 1.0f ? q : glm::slerp(t.LocalRotation(), q, weight));
                break;
            }
            case TrackProperty::Scale:
                t.SetLocalScale(weight >= 1.0f ? v : glm::mix(t.LocalScale(), v, weight));
                break;
        }
    }
    for (size_t i = 0; i < clip_->fields.size(); ++i) {
        const FieldTrack& track = clip_->fields[i];
        if (track.keys.empty()) continue;
        Component* c = ResolveField(i);
        if (!c) continue;
        fieldTargets_[i].access.Write(*c, track.Sample(time), weight);
        // Runs after each field track written, so a component with three animated fields is
        // notified three times per Apply.
        if (auto* listener = dynamic_cast<IAnimatedFields*>(c)) listener->OnFieldsAnimated();
    }
}

// On a 2 s clip, a play time of 5 gives 1 when looping and 2 otherwise. At exactly 2 the loop is
// back at 0, while a clip that does not loop holds its end. Negative times give 0.
float ClipTime(const AnimationClip& clip, double playTime) {
    if (clip.length <= 0.0f) return 0.0f;
    if (clip.loop) {
        const double t = std::fmod(std::max(0.0, playTime), double(clip.length));
        return static_cast<float>(t);
    }
    return static_cast<float>(std::clamp(playTime, 0.0, double(clip.length)));
}

// Fires events later than previous and no later than now. Windows that meet end to end thus call
// an event on the boundary once, and time standing still or running backwards calls nothing.
void FireClipEvents(const AnimationClip& clip, double previous, double now, SceneObject& object) {
    if (clip.events.empty() || now <= previous) return;
    const std::string what = "animation event of '" + clip.name + "'";
    const double length = clip.length;
    if (!clip.loop || length <= 0.0) {
        for (const AnimationEvent& e : clip.events)
            if (e.time > previous && e.time <= now)
                CallMethod(object, {}, e.method, e.argument, what);
        return;
    }
    // Bounds the work after a long step: the starting cycle and at most four more are scanned.
    // With length 1, going from 0.5 to 10.2 covers cycles 0 to 4, and events of later cycles are
    // dropped.
    constexpr int64_t kMaxCycles = 4;
    const int64_t first = static_cast<int64_t>(std::floor(std::max(previous, 0.0) / length));
    const int64_t last =
        std::min(first + kMaxCycles, static_cast<int64_t>(std::floor(now / length)));
    for (int64_t cycle = first; cycle <= last; ++cycle)
        for (const AnimationEvent& e : clip.events) {
            // Places the event on the unwrapped time line. With length 2 and an event at 0.5, the
            // window from 1.9 to 2.6 rejects 0.5 in cycle 0 and accepts 2.5 in cycle 1.
            const double t = static_cast<double>(cycle) * length + e.time;
            if (t > previous && t <= now) CallMethod(object, {}, e.method, e.argument, what);
        }
}

namespace {

// Fits an event's argument to what the method takes, or returns nullopt if it cannot. A float
// passed for an int is rounded, so 2.6 becomes 3, and a method without a parameter accepts and
// discards any argument.
std::optional<EventArgument> Convert(ArgKind kind, const EventArgument& a) {
    switch (kind) {
        case ArgKind::None:
            return EventArgument{};
        case ArgKind::Int:
            if (auto* i = std::get_if<int>(&a)) return EventArgument{*i};
            if (auto* f = std::get_if<float>(&a)) return EventArgument{int(std::lround(*f))};
            if (auto* b = std::get_if<bool>(&a)) return EventArgument{*b ? 1 : 0};
            return std::nullopt;
        case ArgKind::Float:
            if (auto* f = std::get_if<float>(&a)) return EventArgument{*f};
            if (auto* i = std::get_if<int>(&a)) return EventArgument{float(*i)};
            return std::nullopt;
        case ArgKind::Bool:
            if (auto* b = std::get_if<bool>(&a)) return EventArgument{*b};
            if (auto* i = std::get_if<int>(&a)) return EventArgument{*i != 0};
            return std::nullopt;
        case ArgKind::String:
            if (auto* s = std::get_if<std::string>(&a)) return EventArgument{*s};
            return std::nullopt;
        case ArgKind::Object:
            if (std::holds_alternative<Ref<SceneObject>>(a)) return a;
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

// Calls the named method on the object's components and returns how many calls were made. With an
// empty component name each component that has the method is called; otherwise only the first
// suitable instance of that type is.
int CallMethod(SceneObject& object, std::string_view component, std::string_view method,
               const EventArgument& argument, std::string_view what) {
    World& world = object.GetWorld();
    const TypeInfo* only = nullptr;
    if (!component.empty()) {
        only = TypeRegistry::Instance().Find(component);
        if (!only) {
            world.GetLog().Warning("{} on {}: no component type '{}'", what, object.Path(),
                                   component);
            return 0;
        }
    }
    int calls = 0;
    bool mismatched = false;
    // The list and its size are read again each time round, as a called method may change them.
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component& c = *object.Components()[i];
        if (c.IsDestroying() || (only && !only->isInstance(c))) continue;
        const MethodInfo* m = c.Type().FindMethod(method);
        if (!m || !m->invoke) continue;
        std::optional<EventArgument> arg = Convert(m->arg, argument);
        if (!arg) {
            mismatched = true;
            continue;
        }
        try {
            m->invoke(c, *arg);
        } catch (...) {
            // A throwing method is reported and still counted, and the remaining components get
            // their turn.
            world.ReportHookException(c, m->name.c_str(), std::current_exception());
        }
        ++calls;
        // Reached only after a call, so an instance whose method rejects the argument does not end
        // the search.
        if (only) break;
    }
    if (calls == 0)
        world.GetLog().Warning("{} on {}: no component with a method '{}'{}", what, object.Path(),
                               method, mismatched ? " taking that argument" : "");
    return calls;
}

}  // namespace engine
