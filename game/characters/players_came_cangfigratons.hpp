#pragma once
// PlayersCameCangfigratons: a playable character's orbit-camera settings — the look height, the
// distance and the object to follow — and two camera places at its sides for task shots.
// cameCongfiger() makes this character the level's player and hands the settings to the orbit
// camera. The game manager calls it while it picks the level's character, which can be before
// this character's first frame (the characters wait inactive until their level starts), so the
// call finds the orbit camera and the game manager itself when they are not taken yet.
//
// Lifecycle: a component on each playable character.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class GameManager;
class RPGCamera;

class PlayersCameCangfigratons : public engine::Component {
  public:
    float Heigth = 1.2f;                         // the orbit's look height for this character
    float Distance = 4.0f;                       // the orbit's distance
    engine::Ref<engine::SceneObject> Target;     // what the orbit follows; the character if empty
    engine::Ref<engine::SceneObject> leftMove;   // camera place at one side, for task shots
    engine::Ref<engine::SceneObject> rightMove;  // at the other side

    // Taken before the first frame (or by cameCongfiger, if it comes first).
    engine::Ref<RPGCamera> MainCame;
    engine::Ref<GameManager> GM;

    // This character becomes GameManager.LevelPlayer and the orbit camera follows it.
    void cameCongfiger();

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(PlayersCameCangfigratons, (),
                         (Heigth, Distance, Target, leftMove, rightMove, cameCongfiger), (), ())

  private:
    void FindManagers();
};

}  // namespace game
