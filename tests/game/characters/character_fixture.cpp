/*
 * Builds the scene that the character tests run in. The constructor loads the text of one
 * controller asset into the world, and Player later looks that asset up by name, so the two
 * spellings of "Walker" must agree. Player also steps the world before it returns, so a test puts
 * its floor down first, or the capsule has nothing to land on.
 */
#include "character_fixture.hpp"

#include "platform/content/asset_registry.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"

namespace characters_test {

namespace {
const char* const kAssets = R"({"assets": [
  {"kind": "animationController", "name": "Walker",
   "parameters": [{"name": "walk", "type": "bool"}, {"name": "run", "type": "bool"},
                  {"name": "idle", "type": "bool"}],
   "states": [{"name": "Idle", "length": 1, "loop": true}]}
]})";
}  // namespace

CharacterTest::CharacterTest() {
    // A load error is reported as a test failure without stopping the constructor, so the message
    // appears beside whatever fails later for want of the asset.
    for (const auto& e : engine::content::LoadAssetText(world, kAssets, "characters.json"))
        ADD_FAILURE() << e.message;
    world.Get<engine::Physics>();
}

engine::SceneObject& CharacterTest::Box(const std::string& name, glm::vec3 centre, glm::vec3 size,
                                        const std::string& tag, bool trigger) {
    engine::SceneObject& o = world.CreateObject(name);
    o.SetTag(tag);
    o.GetTransform().SetPosition(centre);
    auto* box = o.AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
}

engine::SceneObject& CharacterTest::Player(glm::vec3 feet, float yaw) {
    // Components and their fields are filled in inside one batch, so the player is complete before
    // the first frame runs.
    world.BeginBatch();
    engine::SceneObject& o = world.CreateObject("Player");
    o.SetTag("Player");
    o.GetTransform().SetPositionAndRotation(feet, engine::EulerToQuat({0, yaw, 0}));
    auto* cc = o.AddComponent<engine::CharacterController>();
    // Half of the 2 m capsule lies below its centre, so a centre 1 above the origin puts the soles
    // at the object's own position, 1 - 2 / 2 = 0.
    cc->center = {0, 1, 0};
    o.AddComponent<game::PlayerMove>();
    o.AddComponent<game::PlayerInputControllerC>();
    auto* anim = o.AddComponent<engine::AnimationController>();
    anim->controller = world.Get<engine::Assets>().Find<engine::AnimationControllerAsset>("Walker");
    o.AddComponent<game::PlayerAnimationC>()->b_Animator = true;
    world.EndBatch();
    Step(5);  // lands on the floor
    return o;
}

}  // namespace characters_test
