#pragma once
// PlayerAnimationC: the player's walk, run and idle animation from the joystick's forward axis.
// With `b_Animator` it sets the bools "walk", "run" and "idle" (and the playback speed) of the
// AnimationController on `mainModel`; without it, it cross-fades the clips `idle`, `walk` and
// `run` of the ClipPlayer there. Only the vertical axis counts, with strict comparisons:
//   0.01 < v < 0.9          walk (neither, with `race`), speed 1
//   v > 0.9 while sprinting run = race, walk = !race, speed 1.8 with race, else 1.5
//   v > 0.9                 walk, speed 1
//   v < -0.01               walk (backwards), speed 1
//   otherwise (also v = 0.9) idle — never set back to false here
// Every frame starts with walk and run false; in the air nothing more is set. At a time scale of
// 0 nothing changes. A forward push above 0.01 on ground before the player has ever walked ends
// the joystick hint (GameManager.HideJostickOnBoarding).
//
// Lifecycle: a component on the player character; `player` (whose CharacterController tells
// whether it stands on ground) is its own object and `mainModel` defaults to it, both set before
// the first frame.
#include <boost/describe/class.hpp>

#include "platform/anim/animation_clip.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {
class AnimationController;
class ClipPlayer;
}  // namespace engine

namespace game {

class PlayerAnimationC : public engine::Component {
  public:
    bool b_Animator = false;  // drive the animation controller (true) or the clip player
    float runMaxAnimationSpeed = 1.0f;
    engine::Ref<engine::SceneObject> mainModel;  // own object when empty
    engine::Asset<engine::AnimationClip> idle;
    engine::Asset<engine::AnimationClip> walk;
    engine::Asset<engine::AnimationClip> run;
    engine::Asset<engine::AnimationClip> die;
    bool race = false;  // the run-speed reward

    // Applies runMaxAnimationSpeed: the controller's speed, or the speed of the `run` clip.
    void AnimationSpeedSet();
    // Plays the clip `die` (bound to an animation event).
    void AnimPlay();

    engine::SceneObject* Player() const { return player.Get(); }

    void OnStart() override;
    void Update() override;

    BOOST_DESCRIBE_CLASS(PlayerAnimationC, (),
                         (b_Animator, runMaxAnimationSpeed, mainModel, idle, walk, run, die, race,
                          AnimationSpeedSet, AnimPlay),
                         (), ())

  private:
    engine::AnimationController* Controller() const;
    engine::ClipPlayer* Clips() const;
    void CrossFade(const engine::Asset<engine::AnimationClip>& clip) const;
    void SetBool(const char* name, bool value) const;
    void SetSpeed(float speed) const;

    engine::Ref<engine::SceneObject> player;  // its own object, from the first frame on
    float moveVertical = 0.0f;
};

}  // namespace game
