// A slider's change event authored in a scene file: a call with no argument of its own gets the
// slider's new value; a call with an authored argument keeps it.
#include <boost/describe.hpp>

#include "platform/content/scene_loader.hpp"
#include "platform/ui/slider.hpp"
#include "support/world_fixture.hpp"

namespace {

struct Volume : engine::Component {
    float music = -1.0f;
    int presets = 0;
    void SetMusic(float v) { music = v; }
    void Preset(int n) { presets += n; }
    BOOST_DESCRIBE_CLASS(Volume, (), (SetMusic, Preset), (), ())
};
ENGINE_REGISTER_COMPONENT(Volume);

using ValueEventContent = testing_support::WorldTest;

TEST_F(ValueEventContent, AnAuthoredCallWithoutArgumentTakesTheValue) {
    const auto result = engine::content::LoadSceneText(world, R"({"objects": [
      {"name": "Settings", "components": [{"type": "Volume"}]},
      {"name": "Slider", "components": [{"type": "Slider", "fields": {"onValueChanged": [
        {"object": "/Settings", "component": "Volume", "method": "SetMusic"},
        {"object": "/Settings", "component": "Volume", "method": "Preset", "argument": 2}]}}]}
    ]})");
    ASSERT_TRUE(result.errors.empty()) << result.errors.front().ToString();
    auto* slider = world.FindByPath("/Slider")->GetComponent<engine::Slider>();
    auto* volume = world.FindByPath("/Settings")->GetComponent<Volume>();
    slider->SetValue(0.75f);
    EXPECT_FLOAT_EQ(volume->music, 0.75f);
    EXPECT_EQ(volume->presets, 2);
}

}  // namespace
