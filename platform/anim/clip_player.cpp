/*
 * Keeps one slot per named clip, holding its clock, weight and binding. Name lookups go through
 * Build, which remakes the slots when the clip fields have changed. Play, CrossFade and Stop only
 * change slot state; Tick then advances clocks and weights, writes the blended poses and fires
 * events. OnEnable and OnDisable add the player to Animators and remove it, while the slots stay,
 * so a disabled clip keeps its place.
 */
#include "platform/anim/clip_player.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/animators.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(ClipPlayer);

void ClipPlayer::Build() const {
    if (!HasWorld()) return;
    // Rebuilt only when the clip fields changed since the last build.
    bool same = rt_.built && rt_.sources.size() == clips.size() + 1 && rt_.sources[0] == clip.Get();
    for (size_t i = 0; same && i < clips.size(); ++i)
        same = rt_.sources[i + 1] == clips[i].Get();
    if (same) return;
    rt_.built = true;
    rt_.sources.assign(1, clip.Get());
    for (const auto& c : clips)
        rt_.sources.push_back(c.Get());
    // Old slots are matched by clip data and moved over whole, so a playing clip keeps its time,
    // weight and speed. Slot pointers obtained before a rebuild are invalid after it.
    std::vector<Slot> old = std::move(rt_.slots);
    rt_.slots.clear();
    auto add = [&](const Asset<AnimationClip>& a) {
        if (!a) return;
        const std::string name = a->name.empty() ? a.Name() : a->name;
        // The first clip to claim a name keeps it; the default clip is added first, so it wins
        // over the list.
        for (const Slot& s : rt_.slots)
            if (s.data == a.Shared() || s.name == name) return;
        for (Slot& s : old)
            if (s.data == a.Shared()) {
                rt_.slots.push_back(std::move(s));
                return;
            }
        Slot s;
        s.data = a.Shared();
        s.name = name;
        s.binding.Bind(s.data.get(), Object());
        rt_.slots.push_back(std::move(s));
    };
    add(clip);
    for (const auto& c : clips)
        add(c);
}

ClipPlayer::Slot* ClipPlayer::Find(std::string_view name) const {
    Build();
    for (Slot& s : rt_.slots)
        if (s.name == name) return &s;
    return nullptr;
}

ClipPlayer::Slot* ClipPlayer::FindOrWarn(std::string_view name, const char* what) const {
    Slot* s = Find(name);
    if (!s && HasWorld())
        GetWorld().GetLog().Warning("{}: ClipPlayer.{}: no clip '{}'", Object().Path(), what, name);
    return s;
}

bool ClipPlayer::Play() {
    if (!clip) return false;
    return Play(clip->name.empty() ? clip.Name() : clip->name);
}

bool ClipPlayer::Play(std::string_view name) {
    Slot* s = FindOrWarn(name, "Play");
    if (!s) return false;
    for (Slot& o : rt_.slots)
        if (&o != s) {
            o.playing = false;
            o.weight = o.target = 0.0f;
        }
    // A clip already playing carries on from its current time. A stopped one restarts with
    // previous at -1, so events at time 0 fire.
    if (!s->playing) {
        s->time = 0.0;
        s->previous = -1.0;
    }
    s->playing = true;
    s->weight = s->target = 1.0f;
    s->fadeRate = 0.0f;
    return true;
}

bool ClipPlayer::CrossFade(std::string_view name, float seconds) {
    Slot* s = FindOrWarn(name, "CrossFade");
    if (!s) return false;
    // Weight change per second: a 0.5 second fade gives 2, so a 0.1 second tick moves the weight
    // by 0.2. Zero or negative seconds give 0, an immediate switch.
    const float rate = seconds > 0.0f ? 1.0f / seconds : 0.0f;
    for (Slot& o : rt_.slots) {
        if (&o == s || !o.playing) continue;
        o.target = 0.0f;
        o.fadeRate = rate;
        if (rate == 0.0f) {
            o.playing = false;
            o.weight = 0.0f;
        }
    }
    // A clip still fading out keeps its time and weight and climbs back from there, so the pose
    // does not jump.
    if (!s->playing) {
        s->playing = true;
        s->time = 0.0;
        s->previous = -1.0;
        s->weight = 0.0f;
    }
    s->target = 1.0f;
    s->fadeRate = rate;
    if (rate == 0.0f) s->weight = 1.0f;
    return true;
}

void ClipPlayer::Stop() {
    Build();
    for (Slot& s : rt_.slots) {
        s.playing = false;
        s.weight = s.target = 0.0f;
        s.time = 0.0;
    }
}

void ClipPlayer::Stop(std::string_view name) {
    if (Slot* s = FindOrWarn(name, "Stop")) {
        s->playing = false;
        s->weight = s->target = 0.0f;
        s->time = 0.0;
    }
}

bool ClipPlayer::IsPlaying() const {
    Build();
    return std::any_of(rt_.slots.begin(), rt_.slots.end(), [](const Slot& s) { return s.playing; });
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    const Slot* s = Find(name);
    return s && s->playing;
}

bool ClipPlayer::HasClip(std::string_view name) const {
    return Find(name) != nullptr;
}

void ClipPlayer::SetSpeed(std::string_view name, float speed) {
    if (Slot* s = FindOrWarn(name, "SetSpeed")) s->speed = speed;
}

float ClipPlayer::Speed(std::string_view name) const {
    const Slot* s = Find(name);
    return s ? s->speed : 1.0f;
}

float ClipPlayer::Time(std::string_view name) const {
    const Slot* s = Find(name);
    return s && s->playing ? static_cast<float>(s->time) : 0.0f;
}

float ClipPlayer::Weight(std::string_view name) const {
    const Slot* s = Find(name);
    return s && s->playing ? s->weight : 0.0f;
}

void ClipPlayer::Tick(float dt) {
    Build();
    // Advance clocks and weights first, then pose, then events (which may start other clips).
    float total = 0.0f;
    for (Slot& s : rt_.slots) {
        if (!s.playing) continue;
        s.time += static_cast<double>(dt) * s.speed;
        if (s.fadeRate > 0.0f) {
            const float step = dt * s.fadeRate;
            s.weight = s.weight < s.target ? std::min(s.target, s.weight + step)
                                           : std::max(s.target, s.weight - step);
        }
        const AnimationClip& c = *s.data;
        const bool ended = !c.loop && s.time >= c.length;
        if (s.weight > 0.0f) {
            total += s.weight;
            // Dividing by the running total turns successive blends into a weighted mean. Weights
            // 0.25 and 0.75 are applied as 0.25 / 0.25 = 1, then 0.75 / 1 = 0.75, leaving a
            // quarter of the first pose.
            s.binding.Apply(ClipTime(c, s.time), s.weight / total);
        }
        // Cleared after Apply, so the frame that passes the end still writes the final pose.
        if (ended || (s.target == 0.0f && s.weight <= 0.0f)) s.playing = false;
    }
    for (size_t i = 0; i < rt_.slots.size(); ++i) {
        Slot& s = rt_.slots[i];
        if (s.previous == s.time || s.data->events.empty()) {
            s.previous = s.time;
            continue;
        }
        const double from = s.previous;
        // Stored before the events run: a handler that restarts this clip after its end sets
        // previous to -1, and a later write would undo that.
        s.previous = s.time;
        if (s.weight > 0.0f) FireClipEvents(*s.data, from, s.time, Object());
    }
}

void ClipPlayer::OnEnable() {
    if (!rt_.registered) {
        GetWorld().Get<Animators>().Add(*this);
        rt_.registered = true;
    }
    if (playAutomatically && clip) Play();
}

void ClipPlayer::OnDisable() {
    if (!rt_.registered) return;
    GetWorld().Get<Animators>().Remove(*this);
    rt_.registered = false;
}

void ClipPlayer::OnDestroy() {
    OnDisable();
}

}  // namespace engine
