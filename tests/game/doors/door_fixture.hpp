#pragma once
// The doors' test world: a floor, a wall along x at z = 0 with a 1.4 m doorway from x = -0.05 to
// x = 1.35, and characters that walk by being moved a step every frame (their character
// colliders set off the door volumes). Door scenes are written as JSON, since a door's settings
// are authored fields.
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/scene_object.hpp"
#include "support/world_fixture.hpp"

namespace game {
class Door;
class DoorTrigger;
}  // namespace game

namespace doors_test {

class DoorTest : public testing_support::WorldTest {
  protected:
    DoorTest();

    // Builds the objects of a scene written as JSON; fails the test on an error.
    void Load(const std::vector<nlohmann::json>& objects);
    engine::SceneObject& Obj(const std::string& path);

    // A hinged leaf in the doorway: its pivot on the hinge at x = 0, its front (+x axis) facing
    // +z, the 1.3 m panel running along +x across the doorway. `fields` are the Door's.
    static nlohmann::json HingedDoor(nlohmann::json fields = nlohmann::json::object());
    // The door's volume: 2.4 m across the doorway, 2.4 m deep on each side.
    static nlohmann::json Volume(nlohmann::json fields = nlohmann::json::object());
    game::Door& DoorAt(const std::string& path = "/Door");

    // A character standing at `feet`: a 1.8 m capsule of radius 0.28, tagged `tag`.
    engine::SceneObject& Character(glm::vec3 feet, const std::string& tag = "Player");
    // Moves the character towards `to` at `speed` metres per second, one step per frame, until it
    // is there.
    void WalkTo(engine::SceneObject& character, glm::vec3 to, float speed = 2.0f);

    static glm::vec3 Pos(const engine::SceneObject& o) { return o.GetTransform().Position(); }
    // The leaf's turn about the world y axis from its rest pose, in degrees.
    float YawFromRest(const std::string& path = "/Door");
    int Logged(std::string_view fragment) const;
};

}  // namespace doors_test
