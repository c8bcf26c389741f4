#include <string>

#include "platform/anim/animation_controller.hpp"
#include "platform/anim/timeline_player.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/core/world.hpp"
#include "support/world_fixture.hpp"

using namespace engine;

namespace {

// The motion and sound asset kinds read from a registry file as the content layer reads them,
// including a controller state that names a clip asset.
const char* kRegistry = R"({"assets": [
  {"kind": "audioClip", "name": "Click", "length": 0.2},
  {"kind": "animationClip", "name": "Sweep", "length": 1, "loop": true,
   "tracks": [{"property": "position", "keys": [{"time": 0, "value": [-1, 0, 0]},
                                                {"time": 0.5, "value": [1, 0, 0]},
                                                {"time": 1, "value": [-1, 0, 0]}]}]},
  {"kind": "animationController", "name": "Arrow",
   "states": [{"name": "Sweep", "clip": "Sweep"}]},
  {"kind": "timeline", "name": "Empty", "duration": 1},
  {"kind": "timeline", "name": "Broken", "wrap": "sideways"}
]})";

class AssetRegistryTest : public testing_support::WorldTest {};

TEST_F(AssetRegistryTest, MotionAndSoundKindsLoadThroughTheRegistry) {
    const auto errors = content::LoadAssetText(world, kRegistry, "motion.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("timeline 'Broken': wrap: expected one of"), std::string::npos)
        << errors[0].message;

    Assets& assets = world.Get<Assets>();
    EXPECT_FLOAT_EQ(assets.Find<AudioClip>("Click")->length, 0.2f);
    EXPECT_DOUBLE_EQ(assets.Find<TimelineAsset>("Empty")->duration, 1.0);
    EXPECT_FALSE(assets.Find<TimelineAsset>("Broken"));

    // An arrow swept by its controller, as a reward multiplier reads the arrow's position.
    SceneObject& arrow = world.CreateObject("Arrow");
    auto& anim = *arrow.AddComponent<AnimationController>();
    anim.controller = assets.Find<AnimationControllerAsset>("Arrow");
    StepFor(0.25);
    EXPECT_NEAR(arrow.GetTransform().LocalPosition().x, 0.0f, 0.01f);
    StepFor(0.25);
    EXPECT_NEAR(arrow.GetTransform().LocalPosition().x, 1.0f, 0.01f);
    anim.speed = 0.0f;  // stopped: the arrow stays where it is
    StepFor(0.5);
    EXPECT_NEAR(arrow.GetTransform().LocalPosition().x, 1.0f, 0.01f);
}

}  // namespace
