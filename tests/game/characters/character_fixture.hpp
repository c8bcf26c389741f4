#pragma once
// The characters' test world: a floor, walls, a walking player with its three components and a
// controller asset with the walking bools, and the input fed by name.
#include <string>

#include <glm/vec3.hpp>

#include "game/characters/player_animation_c.hpp"
#include "game/characters/player_input_controller_c.hpp"
#include "game/characters/player_move.hpp"
#include "platform/anim/animation_controller.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/character_controller.hpp"
#include "support/world_fixture.hpp"

namespace characters_test {

class CharacterTest : public testing_support::WorldTest {
  protected:
    CharacterTest();

    engine::SceneObject& Box(const std::string& name, glm::vec3 centre, glm::vec3 size,
                             const std::string& tag = "Untagged", bool trigger = false);
    engine::SceneObject& Floor() { return Box("Floor", {0, -0.5f, 0}, {200, 1, 200}); }
    // A player standing at `feet` facing `yaw` degrees, with PlayerMove, PlayerInputControllerC,
    // PlayerAnimationC (driving the controller's bools) and a 2 m capsule; settled on the floor.
    engine::SceneObject& Player(glm::vec3 feet = {0, 0, 0}, float yaw = 0.0f);

    engine::Input& In() { return world.GetInput(); }
    void Axes(float horizontal, float vertical) {
        In().SetAxis("Horizontal", horizontal);
        In().SetAxis("Vertical", vertical);
    }

    engine::CharacterController& Cc(engine::SceneObject& o) {
        return *o.GetComponent<engine::CharacterController>();
    }
    engine::AnimationController& Anim(engine::SceneObject& o) {
        return *o.GetComponent<engine::AnimationController>();
    }
};

}  // namespace characters_test
