#pragma once
// ClipPlayer: the simple per-object player of named animation clips. Its clips are `clip` (the
// default) and `clips`, named by the clip's own name (or its asset name). Play(name) plays one
// clip alone, CrossFade(name, seconds) fades it in while every other playing clip fades out;
// each clip has its own speed. A clip that does not loop stops at its end (its last pose stays).
// Playing clips are advanced in the animation phase (Animators); their tracks move transforms
// under the object, several playing clips blending by their weights, and their events call
// described methods on the object's components.
//
// The clip fields may change at run time: clips that stay keep their state, new ones join
// stopped. With `playAutomatically` the default clip starts each time the player is enabled.
// Disabling the player freezes its clips where they are. An unknown clip name does nothing and is
// logged.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/anim/animation_clip.hpp"
#include "platform/anim/clip_binding.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"

namespace engine {

class ClipPlayer : public Component {
  public:
    Asset<AnimationClip> clip;  // the default clip
    std::vector<Asset<AnimationClip>> clips;
    bool playAutomatically = true;
    bool unscaledTime = false;

    bool Play();  // the default clip
    bool Play(std::string_view name);
    bool CrossFade(std::string_view name, float seconds = 0.3f);
    void Stop();
    void Stop(std::string_view name);

    bool IsPlaying() const;  // any clip
    bool IsPlaying(std::string_view name) const;
    bool HasClip(std::string_view name) const;
    void SetSpeed(std::string_view name, float speed);
    float Speed(std::string_view name) const;
    float Time(std::string_view name) const;  // seconds played of the clip, 0 when stopped
    float Weight(std::string_view name) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // One frame of `dt` seconds (called by Animators).
    void Tick(float dt);

    BOOST_DESCRIBE_CLASS(ClipPlayer, (), (clip, clips, playAutomatically, unscaledTime), (), ())

  private:
    struct Slot {
        std::shared_ptr<const AnimationClip> data;
        std::string name;
        ClipBinding binding;
        double time = 0.0;
        double previous = -1.0;
        float speed = 1.0f;
        float weight = 0.0f;
        float target = 0.0f;
        float fadeRate = 0.0f;  // weight per second; 0 jumps
        bool playing = false;
    };
    // Run-time state; a copy starts afresh.
    struct Runtime {
        std::vector<Slot> slots;
        std::vector<const AnimationClip*> sources;  // the clip fields the slots were made from
        bool built = false;
        bool registered = false;
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
    };

    void Build() const;
    Slot* Find(std::string_view name) const;
    Slot* FindOrWarn(std::string_view name, const char* what) const;

    mutable Runtime rt_;
};

}  // namespace engine
