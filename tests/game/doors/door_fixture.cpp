/*
 * Builds the doors' test world and the tools to act in it and measure it. The constructor loads
 * the floor and walls, and tests add doors and volumes as JSON through the same Load, then reach
 * them by path. Characters are made directly and moved by setting their position and stepping the
 * world, so time passes as they walk. The pieces meet by name: a volume points at "/Door" unless
 * told otherwise, which is the name the hinged door gets.
 */
#include "door_fixture.hpp"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/doors/door.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "support/scene_json.hpp"

namespace doors_test {

using nlohmann::json;
using testing_support::At;
using testing_support::Comp;
using testing_support::Obj;

namespace {

json Solid(const std::string& name, glm::vec3 centre, glm::vec3 size, const char* tag = nullptr) {
    json o = At(Obj(name, {Comp("BoxCollider", {{"size", {size.x, size.y, size.z}}})}),
                {centre.x, centre.y, centre.z});
    if (tag) o["tag"] = tag;
    return o;
}

}  // namespace

DoorTest::DoorTest() {
    world.Get<engine::Physics>();
    // The floor's top is at y = 0. The walls end at -5.05 + 5 = -0.05 and start at 6.35 - 5 =
    // 1.35, which leaves the 1.4 m doorway.
    Load({Solid("Floor", {0, -0.5f, 0}, {30, 1, 30}),
          Solid("WallWest", {-5.05f, 1.5f, 0}, {10, 3, 0.2f}, "Wall"),
          Solid("WallEast", {6.35f, 1.5f, 0}, {10, 3, 0.2f}, "Wall")});
}

void DoorTest::Load(const std::vector<json>& objects) {
    json scene = json::object();
    scene["objects"] = objects;
    const auto r = engine::content::LoadSceneText(world, scene.dump(), "doors.json");
    // A failure leaves only Load, so the calling test carries on.
    ASSERT_TRUE(r.Ok()) << r.Report();
}

// Throws on a missing object so a mistyped path names itself. Inside the class this name hides
// testing_support::Obj, hence the qualified calls below.
engine::SceneObject& DoorTest::Obj(const std::string& path) {
    engine::SceneObject* o = world.FindByPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

json DoorTest::HingedDoor(json fields) {
    // The panel runs from 0 to -1.3 along the pivot's own z, and the -90 degree yaw turns that to
    // world +x, from 0 to 1.3.
    json panel =
        At(testing_support::Obj("Panel", {Comp("BoxCollider", {{"size", {0.05f, 2.1f, 1.3f}}})}),
           {0, 1.05f, -0.65f});
    panel["layer"] = 3;
    panel["tag"] = "Wall";
    return At(testing_support::Obj("Door", {Comp("Door", std::move(fields))}, {panel}), {0, 0, 0},
              {0, -90, 0});
}

json DoorTest::Volume(json fields) {
    // The box reaches z = 2.4 on both sides, so a character of radius 0.28 is clear of it beyond
    // 2.68.
    if (!fields.contains("Door")) fields["Door"] = "/Door";
    return At(testing_support::Obj("Volume", {Comp("BoxCollider", {{"size", {2.4f, 2.2f, 4.8f}},
                                                                   {"center", {0, 1.1f, 0}},
                                                                   {"isTrigger", true}}),
                                              Comp("DoorTrigger", std::move(fields))}),
              {0.65f, 0, 0});
}

game::Door& DoorTest::DoorAt(const std::string& path) {
    return *Obj(path).GetComponent<game::Door>();
}

engine::SceneObject& DoorTest::Character(glm::vec3 feet, const std::string& tag) {
    world.BeginBatch();
    engine::SceneObject& o = world.CreateObject(tag == "Player" ? "Mother" : "Dad");
    o.SetTag(tag);
    o.GetTransform().SetPosition(feet);
    auto* cc = o.AddComponent<engine::CharacterController>();
    cc->radius = 0.28f;
    cc->height = 1.8f;
    // Half the height is 0.9, so the capsule's bottom sits 0.02 above the feet.
    cc->center = {0, 0.92f, 0};
    world.EndBatch();
    return o;
}

void DoorTest::WalkTo(engine::SceneObject& character, glm::vec3 to, float speed) {
    for (;;) {
        const glm::vec3 at = Pos(character);
        const glm::vec3 way = to - at;
        const float step = speed * kFrame;
        // The last stretch lands exactly on `to`, which also keeps a zero vector out of normalize.
        // `speed` must be above zero for the loop to end.
        if (glm::length(way) <= step) {
            character.GetTransform().SetPosition(to);
            Step();
            return;
        }
        character.GetTransform().SetPosition(at + glm::normalize(way) * step);
        Step();
    }
}

float DoorTest::YawFromRest(const std::string& path) {
    const game::Door& door = DoorAt(path);
    const glm::quat rel =
        Obj(path).GetTransform().Rotation() * glm::inverse(engine::EulerToQuat(door.StartRotation));
    // Holds for a turn about y alone. A rotation has two quaternions of opposite sign, so -90 can
    // come out as 270, and the wrap below brings it back to -90.
    float angle = glm::degrees(2.0f * std::atan2(rel.y, rel.w));
    if (angle > 180.0f) angle -= 360.0f;
    if (angle <= -180.0f) angle += 360.0f;
    return angle;
}

// Counts lines, so a fragment found twice in one line counts once.
int DoorTest::Logged(std::string_view fragment) const {
    int n = 0;
    for (const engine::LogLine& line : log.Lines())
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace doors_test
