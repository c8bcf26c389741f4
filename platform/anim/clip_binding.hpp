#pragma once
// ClipBinding: one clip bound to the transforms it moves under a root object. Used by the
// animation controller, the clip player and the timeline player, each of which owns its
// bindings. Bind() resolves the tracks' paths (a missing path is logged once and its track
// skipped; it is looked up again while missing, so an object created later is found);
// Apply() samples the clip and writes the pose, blended into the current pose by `weight`
// (1 sets it; a smaller weight moves the current value that share of the way, which is how
// cross-fades mix two clips). FireEvents() calls the clip's events whose times were passed.
// Field tracks are bound the same way, to the component their type names on the object (looked
// up again while missing, and again when that component is destroyed); a component that takes
// animated fields (IAnimatedFields) hears of each write.
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.hpp"
#include "platform/anim/field_track.hpp"
#include "platform/core/ref.hpp"

namespace engine {

class SceneObject;
class World;

class ClipBinding {
  public:
    void Bind(const AnimationClip* clip, SceneObject& root);
    const AnimationClip* Clip() const { return clip_; }
    // `time` is the clip's own time: wrapped by the caller for looping clips, clamped otherwise.
    void Apply(float time, float weight);

  private:
    struct Target {
        Ref<SceneObject> object;
        bool warned = false;
    };
    struct FieldTarget {
        Ref<Component> component;
        FieldAccess access;
        bool warned = false;
    };
    SceneObject* Resolve(size_t track);
    Component* ResolveField(size_t track);

    const AnimationClip* clip_ = nullptr;
    Ref<SceneObject> root_;
    std::vector<Target> targets_;
    std::vector<FieldTarget> fieldTargets_;
};

// The clip time for a total play time: wrapped into [0, length) when the clip loops, clamped to
// [0, length] when it does not.
float ClipTime(const AnimationClip& clip, double playTime);

// Calls the events of `clip` met while the play time went from `previous` (exclusive; use a
// negative value for "just started", so events at 0 fire) to `now` (inclusive), on the
// components of `object`. Looping clips fire again each cycle (at most a few cycles per call).
void FireClipEvents(const AnimationClip& clip, double previous, double now, SceneObject& object);

// Calls `method` with `argument` on the component `component` of `object` (or, with an empty
// component name, on every component that has the method). The argument is converted to what
// the method takes (int and float either way; none for a method without one). Exceptions are
// caught and logged as the engine does for hooks. Returns the number of calls made; none is
// logged as a warning naming `what`.
int CallMethod(SceneObject& object, std::string_view component, std::string_view method,
               const EventArgument& argument, std::string_view what);

}  // namespace engine
