// Field tracks: clips and timelines move authored fields of components — an image's fill and
// colour, a slider's value — found through their described names, and loading names what a track
// gets wrong.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <boost/describe.hpp>

#include "anim_test_support.hpp"
#include "platform/anim/timeline_player.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
#include "support/world_fixture.hpp"

namespace engine {

// Tracks find these fields by their described names. An int and a bool can be animated; the string
// is here for the case where loading must refuse a field of that type.
struct FieldProbe : Component {
    int count = 0;
    bool lit = false;
    std::string label;
    BOOST_DESCRIBE_CLASS(FieldProbe, (), (count, lit, label), (), ())
};
// The tracks give the component type as text, "FieldProbe", and the loader reports an error for a
// name it does not know as a component type.
ENGINE_REGISTER_COMPONENT(FieldProbe);

namespace {

using ::testing::HasSubstr;

// Two seconds: the bar fills and fades out, the slider runs from 0 to 10, the counter counts to
// 10 and the lamp comes on at 1.5 s.
const char* kFill = R"({
  "kind": "timeline", "name": "Fill",
  "animations": [{"path": "Bar", "clip": {"fields": [
    {"component": "Image", "field": "fillAmount",
     "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 1}]},
    {"component": "Image", "field": "color.a",
     "keys": [{"time": 0, "value": 1}, {"time": 2, "value": 0}]},
    {"component": "Slider", "field": "value",
     "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 10}]},
    {"component": "FieldProbe", "field": "count",
     "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 10}]},
    {"component": "FieldProbe", "field": "lit", "interpolation": "step",
     "keys": [{"time": 0, "value": false}, {"time": 1.5, "value": true}]}]}}]
})";

class FieldTrackTest : public testing_support::WorldTest {};

TEST_F(FieldTrackTest, ATimelineMovesAFillAColourASliderAndPlainFields) {
    SceneObject& director = world.CreateObject("Director");
    // Kept inactive while the children, components and timeline are put in place. Activating it
    // below starts the timeline without a call to play, by which time the path "Bar" leads to a
    // complete object.
    director.SetActive(false);
    SceneObject& bar = world.CreateObject("Bar", &director);
    auto* image = bar.AddComponent<Image>();
    // Red, green and blue differ from one another, so a track that wrote to the wrong element
    // would show in the check on the colour.
    image->color = {1, 0.5f, 0, 1};
    auto* slider = bar.AddComponent<Slider>();
    // Matches the track's last key of 10, so value 5 is half of the range and puts the fill's
    // right anchor at 0.5.
    slider->maxValue = 10;
    SceneObject& fill = world.CreateObject("Fill", &bar);
    slider->fillRect = fill.AddComponent<RectTransform>();
    std::vector<float> reported;
    slider->onValueChanged.AddListener([&](float v) { reported.push_back(v); });
    auto* probe = bar.AddComponent<FieldProbe>();
    auto* player = director.AddComponent<TimelinePlayer>();
    player->timeline = anim_test::Parse<TimelineAsset>(LoadTimeline, "Fill", kFill);
    director.SetActive(true);

    // Half of the two seconds: the fill rises to 0.5, the alpha falls to 0.5 and the slider
    // reaches 5.
    StepFor(1.0);
    EXPECT_NEAR(image->FillAmount(), 0.5f, 0.02f);
    EXPECT_NEAR(image->color.a, 0.5f, 0.02f);
    EXPECT_EQ(glm::vec3(image->color), glm::vec3(1, 0.5f, 0)) << "one element of the colour";
    EXPECT_NEAR(slider->Value(), 5.0f, 0.1f);
    EXPECT_NEAR(fill.GetComponent<RectTransform>()->anchorMax.x, 0.5f, 0.02f)
        << "the slider's fill follows its animated value";
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), slider->Value()) << "and the slider reports it";
    // The count and slider tracks have the same keys, but count is an int and takes the nearest
    // whole number: 4.98 gives 5, where cutting off the fraction would give 4.
    EXPECT_EQ(probe->count, static_cast<int>(std::lround(slider->Value())));
    EXPECT_FALSE(probe->lit);
    // 1.6 s, just past the key at 1.5 s. Step interpolation holds false until that key instead of
    // blending towards true.
    StepFor(0.6);
    EXPECT_TRUE(probe->lit);
    // 2.2 s, past the last keys at 2 s, so the fields must hold the exact end values; hence the
    // strict comparisons.
    StepFor(0.6);
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
    EXPECT_EQ(probe->count, 10);
}

TEST_F(FieldTrackTest, LoadingNamesWhatAFieldTrackGetsWrong) {
    // The track is only the inside of a JSON object; the loop adds the braces and the clip around
    // it.
    struct Case {
        const char* track;
        const char* error;
    };
    // The cases go from finding the component and field, through the element after the dot, to the
    // keys. A key's value must fit its target: color takes four numbers, so [1, 0, 0] is refused,
    // and fillAmount takes a plain number, so [1] is refused.
    const Case cases[] = {
        {R"("component": "Nope", "field": "x", "keys": [{"time": 0, "value": 1}])",
         "fields[0].component: no component type 'Nope'"},
        {R"("component": "Image", "field": "fill", "keys": [{"time": 0, "value": 1}])",
         "fields[0].field: Image has no field 'fill'"},
        {R"("component": "FieldProbe", "field": "label", "keys": [{"time": 0, "value": 1}])",
         "only numbers, bools and vectors can be animated"},
        {R"("component": "Image", "field": "fillAmount.x", "keys": [{"time": 0, "value": 1}])",
         "has no element 'x'"},
        {R"("component": "Image", "field": "color.q", "keys": [{"time": 0, "value": 1}])",
         "has no element 'q'"},
        {R"("component": "Image", "field": "color", "keys": [{"time": 0, "value": [1, 0, 0]}])",
         "fields[0].keys[0].value: expected [4 numbers]"},
        {R"("component": "Image", "field": "fillAmount", "keys": [{"time": 0, "value": [1]}])",
         "fields[0].keys[0].value: expected a number"},
        {R"("component": "Image", "field": "fillAmount", "keys": [])", "at least one key"},
        {R"("field": "fillAmount", "keys": [{"time": 0, "value": 1}])", "needs 'component'"},
    };
    for (const Case& c : cases) {
        // Adds the track text to any failure below, since the cases share the same checks.
        SCOPED_TRACE(c.track);
        const std::string json = std::string(R"({"name": "Bad", "fields": [{)") + c.track + "}]}";
        const std::vector<std::string> errors = anim_test::Errors(LoadAnimationClip, json.c_str());
        // Guards errors.front(). A failure here ends the whole test, so the later cases do not
        // run.
        ASSERT_FALSE(errors.empty());
        // Looks at the first error only, so the expected one must be reported before any that
        // follow from it.
        EXPECT_THAT(errors.front(), HasSubstr(c.error));
    }
}

}  // namespace
}  // namespace engine
