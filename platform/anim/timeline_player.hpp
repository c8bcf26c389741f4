#pragma once
// TimelinePlayer: plays a TimelineAsset on its object (objects of the tracks are found by path
// under it). Play() starts from the current time (0 unless SetTime moved it) and evaluates the
// start at once; each frame (animation phase) the time moves on by the frame time, objects are
// switched by the activation tracks, parameter keys and events whose times were passed are
// applied, and animation tracks pose their objects. At the end: with wrap None the player stops;
// Hold stays at the end, playing; Loop starts again.
//
// Stopping (Stop(), or the end of a None timeline) puts the time back to 0, applies the
// activation tracks' "after" settings and raises `stopped`: its authored calls, then its run-time
// listeners. Disabling the player or deactivating its object (which a scene unload does too)
// stops it quietly: time back to 0, no object switched, no `stopped`. Play() while
// playing does nothing (while paused it resumes); Pause() holds the time. With `playOnAwake` it
// plays each time it becomes enabled and active. `unscaledTime` plays it in real time.
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/anim/clip_binding.hpp"
#include "platform/anim/timeline_asset.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"

namespace engine {

class TimelinePlayer : public Component {
  public:
    Asset<TimelineAsset> timeline;
    bool playOnAwake = true;
    bool unscaledTime = false;
    Event stopped;

    void Play();
    void Stop();
    void Pause();
    void Resume();

    bool IsPlaying() const { return rt_.playing && !rt_.paused; }
    bool IsPaused() const { return rt_.playing && rt_.paused; }
    double Time() const { return rt_.time; }
    // Moves the time; while playing, the tracks are evaluated there (events in between are not
    // called).
    void SetTime(double seconds);
    double Duration() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // One frame of `dt` seconds (called by Animators).
    void Tick(float dt);

    BOOST_DESCRIBE_CLASS(TimelinePlayer, (),
                         (timeline, playOnAwake, unscaledTime, stopped, Play, Stop, Pause, Resume),
                         (), ())

  private:
    struct Bound {
        Ref<SceneObject> object;
        bool wasActive = false;
    };
    // Run-time state; a copy starts stopped.
    struct Runtime {
        std::shared_ptr<const TimelineAsset> asset;
        std::vector<Bound> activation;
        std::vector<ClipBinding> animations;
        std::vector<std::shared_ptr<const AnimationClip>> clips;
        double time = 0.0;
        bool playing = false;
        bool paused = false;
        bool registered = false;
        unsigned session = 0;  // goes up on every Play and Stop
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
    };

    SceneObject* Resolve(const std::string& path, const char* what) const;
    void Bind();
    // Applies the timeline between `previous` (exclusive) and `now`; false when an event stopped
    // or restarted the player.
    bool Evaluate(double previous, double now, bool fire);
    void Finish(bool notify);  // stops; with `notify` also applies "after" and raises stopped

    Runtime rt_;
};

}  // namespace engine
