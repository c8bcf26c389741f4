#pragma once
// SuccessCamera: the closing shot of a won level, on the main camera. The game manager enables it
// (and disables the other camera behaviours) in the level-complete step; every frame it then
// moves the camera by the running level's entry of `Modes[mode].IDTarget[level]`: `rotate` turns
// around the entry's Target about the world's vertical axis at 20 degrees per second, `left`
// slides along the world's left at 1 unit per second, `right` along the world's right at 0.25,
// `back` backs away along the camera's own view at 0.5 (only when the entry has a Target), and
// `none` holds still. Modes and levels outside the tables, and a missing game manager, leave the
// camera still.
//
// Where the shot starts: an entry's `View` (a camera pose of the level, optional) puts the camera
// at its position and rotation when the shot begins (the success camera is enabled); without one
// the shot starts where the orbit camera left the camera. A View in open space with a clear line
// to the player is what `--check-content` asks for (success_camera_check.cpp).
//
// The shot never takes the camera into anything solid: a frame's move that would bring the near
// plane (with a small margin) into a collider is not made, so a camera backing away from the
// player stops short of a wall or a lintel and holds there, and a turn that would swing it into
// a cupboard waits. Triggers are invisible and never stop it.
//
// Lifecycle: a component on the main camera, normally disabled until a level is won.
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class GameManager;

class SuccessCamera : public engine::Component {
  public:
    enum class directions { none = 0, rotate = 1, left = 2, right = 3, back = 4 };
    BOOST_DESCRIBE_NESTED_ENUM(directions, none, rotate, left, right, back)

    struct Targets {
        directions dir = directions::none;
        engine::Ref<engine::SceneObject> Target;
        engine::Ref<engine::SceneObject> View;  // where the shot starts; none: where it is
        BOOST_DESCRIBE_CLASS(Targets, (), (dir, Target, View), (), ())
    };
    // The shots of one mode, by level index.
    struct GameMode {
        std::vector<Targets> IDTarget;
        BOOST_DESCRIBE_CLASS(GameMode, (), (IDTarget), (), ())
    };

    std::vector<GameMode> Modes;  // by mode index

    // The running level's entry, or null outside the tables.
    const Targets* Shot();

    void OnStart() override;
    void OnEnable() override;
    void Update() override;

    BOOST_DESCRIBE_CLASS(SuccessCamera, (), (Modes), (), ())

  private:
    // Whether the camera can go from where it is to `to` without its near plane meeting a
    // collider on the way or there.
    bool WayIsClear(const glm::vec3& to);

    engine::Ref<GameManager> GM;
};

}  // namespace game
