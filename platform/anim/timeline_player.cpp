/*
 * Plays a timeline by evaluating the stretch of time each tick has covered. Play binds the tracks,
 * opens a new session and evaluates the starting moment; Tick advances the clock and applies the
 * wrap mode; Finish closes the session. Evaluate does the work in a fixed order: activation,
 * poses, parameter keys, timeline events, then clip events. Since SetActive and event handlers may
 * stop or restart this same player, Evaluate reports whether its session survived, and callers
 * must leave the state alone when it did not.
 */
#include "platform/anim/timeline_player.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_controller.hpp"
#include "platform/anim/animators.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(TimelinePlayer);

namespace {

// The parameter's type decides the call, and the key is converted to fit. A number key of 2.6 sets
// an int to 3 and a bool to true; a true bool key sets a float to 1; a false or zero key resets a
// trigger.
void ApplyKey(AnimationController& a, const std::string& parameter, const ParameterKey& k) {
    const std::optional<ParameterType> type = a.ParameterTypeOf(parameter);
    if (!type) {
        a.SetBool(parameter, false);  // logs the unknown name at debug level, changes nothing
        return;
    }
    const bool on = k.kind == ParameterKey::Kind::Trigger ||
                    (k.kind == ParameterKey::Kind::Bool ? k.flag : k.number != 0.0);
    const double number = k.kind == ParameterKey::Kind::Number ? k.number : (on ? 1.0 : 0.0);
    switch (*type) {
        case ParameterType::Trigger:
            if (on)
                a.SetTrigger(parameter);
            else
                a.ResetTrigger(parameter);
            break;
        case ParameterType::Bool:
            a.SetBool(parameter, on);
            break;
        case ParameterType::Int:
            a.SetInteger(parameter, static_cast<int>(std::lround(number)));
            break;
        case ParameterType::Float:
            a.SetFloat(parameter, static_cast<float>(number));
            break;
    }
}

// Loops walked in one frame at most (a tiny looping timeline after a long frame).
constexpr int kMaxLoopsPerTick = 4;

}  // namespace

SceneObject* TimelinePlayer::Resolve(const std::string& path, const char* what) const {
    SceneObject* o = Object().Find(path);
    if (!o)
        GetWorld().GetLog().Warning("{}: TimelinePlayer: no object at '{}' for {}", Object().Path(),
                                    path, what);
    return o;
}

// Holds the asset for the whole session, so the bound lists keep matching its tracks by index even
// if the timeline field changes. Must run before the first Evaluate, because wasActive has to
// record the state from before playback. rt_.clips owns the clips that the bindings point to.
void TimelinePlayer::Bind() {
    rt_.asset = timeline.Shared();
    const TimelineAsset& a = *rt_.asset;
    rt_.activation.assign(a.activation.size(), Bound{});
    for (size_t i = 0; i < a.activation.size(); ++i)
        if (SceneObject* o = Resolve(a.activation[i].path, "an activation track")) {
            rt_.activation[i].object = o;
            rt_.activation[i].wasActive = o->ActiveSelf();
        }
    rt_.animations.assign(a.animations.size(), ClipBinding{});
    rt_.clips.assign(a.animations.size(), nullptr);
    for (size_t i = 0; i < a.animations.size(); ++i) {
        const TimelineAnimation& t = a.animations[i];
        std::shared_ptr<const AnimationClip> clip = t.clip;
        if (!clip && !t.clipName.empty()) {
            clip = GetWorld().Get<Assets>().Find<AnimationClip>(t.clipName).Shared();
            if (!clip)
                GetWorld().GetLog().Warning("{}: TimelinePlayer: no animation clip '{}'",
                                            Object().Path(), t.clipName);
        }
        rt_.clips[i] = clip;
        if (!clip) continue;
        if (SceneObject* o = Resolve(t.path, "an animation track"))
            rt_.animations[i].Bind(clip.get(), *o);
    }
}

// The window excludes previous and includes now, so a key at 2.0 fires in the tick that reaches
// 2.0 and not again in the next. Returns false once playing is cleared or the session number has
// moved on.
bool TimelinePlayer::Evaluate(double previous, double now, bool fire) {
    const unsigned session = rt_.session;
    auto still = [&] { return rt_.playing && rt_.session == session; };
    const TimelineAsset& a = *rt_.asset;
    const float t = static_cast<float>(now);
    for (size_t i = 0; i < a.activation.size(); ++i) {
        SceneObject* o = rt_.activation[i].object.Get();
        if (!o) continue;
        const bool on = a.activation[i].ActiveAt(t);
        if (o->ActiveSelf() != on) {
            o->SetActive(on);
            if (!still()) return false;
        }
    }
    for (size_t i = 0; i < a.animations.size(); ++i) {
        const AnimationClip* clip = rt_.clips[i].get();
        if (clip && now >= a.animations[i].start)
            rt_.animations[i].Apply(ClipTime(*clip, now - a.animations[i].start), 1.0f);
    }
    if (!fire) return true;
    for (const ParameterTrack& track : a.parameters) {
        // The path is looked up only when a key is due, so a missing object is not logged every
        // frame.
        bool due = false;
        for (const ParameterKey& k : track.keys)
            due |= k.time > previous && k.time <= now;
        if (!due) continue;
        SceneObject* o = Resolve(track.path, "a parameter track");
        AnimationController* c = o ? o->GetComponent<AnimationController>() : nullptr;
        if (!c) {
            if (o)
                GetWorld().GetLog().Warning("{}: TimelinePlayer: {} has no AnimationController",
                                            Object().Path(), o->Path());
            continue;
        }
        for (const ParameterKey& k : track.keys)
            if (k.time > previous && k.time <= now) ApplyKey(*c, track.parameter, k);
    }
    for (const TimelineEvent& e : a.events) {
        if (e.time <= previous || e.time > now) continue;
        if (SceneObject* o = Resolve(e.path, "an event"))
            CallMethod(*o, e.component, e.method, e.argument, "timeline event");
        if (!still()) return false;
    }
    for (size_t i = 0; i < a.animations.size(); ++i) {
        const AnimationClip* clip = rt_.clips[i].get();
        const double start = a.animations[i].start;
        if (!clip || clip->events.empty() || now < start) continue;
        // Looked up without a warning, since Bind has already reported a missing path.
        SceneObject* o = Object().Find(a.animations[i].path);
        if (!o) continue;
        // Shifted to the clip's own time. With a start of 2, a tick from 1.9 to 2.1 becomes -0.1
        // to 0.1, so a clip event at 0 fires.
        FireClipEvents(*clip, previous - start, now - start, *o);
        if (!still()) return false;
    }
    return true;
}

void TimelinePlayer::Play() {
    if (!HasWorld()) return;
    if (rt_.playing) {
        rt_.paused = false;
        return;
    }
    if (!IsActiveAndEnabled()) {
        GetWorld().GetLog().Debug("{}: TimelinePlayer.Play skipped, the player is inactive",
                                  Object().Path());
        return;
    }
    if (!timeline) {
        GetWorld().GetLog().Warning("{}: TimelinePlayer.Play: no timeline", Object().Path());
        return;
    }
    Bind();
    rt_.playing = true;
    rt_.paused = false;
    ++rt_.session;
    const double start = std::clamp(rt_.time, 0.0, static_cast<double>(rt_.asset->duration));
    rt_.time = start;
    // From the beginning, -1 lets keys at time 0 fire. After SetTime(2) the window runs from 2 to
    // 2 and is empty, so only activation and poses are applied.
    Evaluate(start > 0.0 ? start : -1.0, start, true);
}

// The state is cleared before any object is switched or stopped is invoked. If an activation track
// switches off the player's own object, OnDisable then finds playing false and does not finish a
// second time.
void TimelinePlayer::Finish(bool notify) {
    rt_.playing = false;
    rt_.paused = false;
    rt_.time = 0.0;
    ++rt_.session;
    if (!notify) return;
    if (rt_.asset) {
        const TimelineAsset& a = *rt_.asset;
        for (size_t i = 0; i < a.activation.size() && i < rt_.activation.size(); ++i) {
            SceneObject* o = rt_.activation[i].object.Get();
            if (!o) continue;
            switch (a.activation[i].after) {
                case PostPlayback::Revert:
                    o->SetActive(rt_.activation[i].wasActive);
                    break;
                case PostPlayback::Active:
                    o->SetActive(true);
                    break;
                case PostPlayback::Inactive:
                    o->SetActive(false);
                    break;
                case PostPlayback::LeaveAsIs:
                    break;
            }
        }
    }
    stopped.Invoke();
}

void TimelinePlayer::Stop() {
    if (rt_.playing) Finish(true);
}

void TimelinePlayer::Pause() {
    if (rt_.playing) rt_.paused = true;
}

void TimelinePlayer::Resume() {
    if (rt_.playing) rt_.paused = false;
}

// While playing, even paused, shows the new moment without firing keys or events. Otherwise it
// sets where the next Play begins.
void TimelinePlayer::SetTime(double seconds) {
    const double duration = Duration();
    rt_.time = std::clamp(seconds, 0.0, duration);
    if (rt_.playing) Evaluate(rt_.time, rt_.time, false);
}

double TimelinePlayer::Duration() const {
    return timeline ? timeline->duration : 0.0;
}

void TimelinePlayer::Tick(float dt) {
    if (!rt_.playing || rt_.paused || !rt_.asset) return;
    const TimelineAsset& a = *rt_.asset;
    const double duration = a.duration;
    double previous = rt_.time;
    double now = previous + dt;
    if (now < duration || (a.wrap == TimelineWrap::Hold && previous >= duration)) {
        rt_.time = std::min(now, duration);
        Evaluate(previous, rt_.time, true);
        return;
    }
    switch (a.wrap) {
        case TimelineWrap::Hold:
            rt_.time = duration;
            Evaluate(previous, duration, true);
            return;
        case TimelineWrap::Loop:
            if (duration > 0.0) {
                // With duration 2, a tick from 1.9 to 2.2 evaluates 1.9 to 2, then -1 to 0.2, so
                // keys at 0 fire again each cycle. Whatever remains after the loop limit is cut to
                // one duration below.
                for (int i = 0; i < kMaxLoopsPerTick && now >= duration; ++i) {
                    rt_.time = duration;
                    if (!Evaluate(previous, duration, true)) return;
                    now -= duration;
                    previous = -1.0;
                }
                rt_.time = std::min(now, duration);
                Evaluate(previous, rt_.time, true);
                return;
            }
            // A looping timeline of zero length cannot advance, so it ends like one that does not
            // wrap.
            [[fallthrough]];
        case TimelineWrap::None:
            rt_.time = duration;
            // On false the session is already over or replaced; finishing here would end a
            // restarted one or invoke stopped twice.
            if (!Evaluate(previous, duration, true)) return;
            Finish(true);
            return;
    }
}

void TimelinePlayer::OnEnable() {
    if (!rt_.registered) {
        GetWorld().Get<Animators>().Add(*this);
        rt_.registered = true;
    }
    if (playOnAwake) Play();
}

// Ends playback instead of pausing it: time returns to 0, activation objects stay as they are and
// stopped is not invoked.
void TimelinePlayer::OnDisable() {
    // Quietly: the player's own subtree is being switched off, maybe by a scene unload.
    if (rt_.playing) Finish(false);
    if (rt_.registered) {
        GetWorld().Get<Animators>().Remove(*this);
        rt_.registered = false;
    }
}

void TimelinePlayer::OnDestroy() {
    OnDisable();
}

}  // namespace engine
