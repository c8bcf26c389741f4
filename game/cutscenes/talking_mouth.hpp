#pragma once
// TalkingMouth: the mouth of a family member that opens and closes while the dialogue box shows
// one of its lines. `mouth` is the mouth shape under the character's head; while the character
// talks it switches between the scale it was authored with and `openScale` every `flapSeconds`
// of game time, starting open, and it is back at its authored scale as soon as the talk stops.
//
// Lifecycle: a component on the character, owned by its scene object. The flapping is a routine
// of the character's object, so it stops (with the mouth closed) when the character is
// deactivated; Talk(true) on an inactive character only marks it talking, and the mouth moves
// once it is active again.
#include <boost/describe/class.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/time/routine.hpp"

namespace game {

class TalkingMouth : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> mouth;
    glm::vec3 openScale{1.0f, 3.0f, 1.0f};
    float flapSeconds = 0.14f;

    // Starts or stops the talking; a repeated call changes nothing.
    void Talk(bool talking);
    bool Talking() const { return talking_; }
    // The mouth is open at this moment.
    bool IsOpen() const { return open_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    BOOST_DESCRIBE_CLASS(TalkingMouth, (), (mouth, openScale, flapSeconds), (), ())

  private:
    engine::Routine Flap();
    void SetOpen(bool open);

    engine::RoutineHandle flap_{};
    glm::vec3 rest_{1.0f, 1.0f, 1.0f};
    bool talking_ = false;
    bool open_ = false;
};

}  // namespace game
