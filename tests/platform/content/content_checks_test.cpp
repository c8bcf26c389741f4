// Checks of a component type: a type's check sees its component built but not run, reports at
// the component's file and place, stops a synchronous or staged load with its errors (nothing of
// the scene runs), logs its warnings, and runs its costly part only under the content check.
#include <sstream>

#include <gtest/gtest.h>
#include <boost/describe/class.hpp>

#include "content_fixture.hpp"
#include "platform/content/content_checks.hpp"
#include "platform/content/content_library.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"

namespace check_test {

// A lamp must be plugged into something that exists, and be neither negative nor blinding.
struct CheckedLamp : engine::Component {
    float brightness = 1.0f;
    engine::Ref<engine::SceneObject> plug;
    static inline int created = 0;
    void OnCreate() override { ++created; }
    BOOST_DESCRIBE_CLASS(CheckedLamp, (), (brightness, plug), (), ())
};
ENGINE_REGISTER_COMPONENT(CheckedLamp);

ENGINE_REGISTER_CHECK(CheckedLamp, [](const CheckedLamp& lamp, engine::content::Check& check) {
    if (!lamp.plug) check.Error("plug", "a lamp needs a plug");
    if (lamp.brightness < 0) check.Error("brightness", "a lamp cannot shine below nothing");
    if (lamp.brightness > 100) check.Warning("brightness", "a lamp this bright blinds the player");
    // The scene around it: the plug's object is switched on with the lamp's parent.
    if (lamp.plug && !check.Scene().ActiveWith(*lamp.plug, lamp.Object().Parent()))
        check.ErrorAt(*lamp.plug, "the plug stays off");
    // Only the content check pays for this.
    if (check.Full() && lamp.brightness == 7) check.Warning("", "seven is unlucky");
});

// Stands in for a class still to come; content that relies on it is refused.
struct Socket : engine::Component {
    BOOST_DESCRIBE_CLASS(Socket, (), (), (), ())
};
ENGINE_REGISTER_COMPONENT(Socket);
ENGINE_REGISTER_STAND_IN(Socket);

struct Appliance : engine::Component {
    engine::Ref<Socket> socket;
    BOOST_DESCRIBE_CLASS(Appliance, (), (socket), (), ())
};
ENGINE_REGISTER_COMPONENT(Appliance);
ENGINE_REGISTER_CHECK(Appliance, [](const Appliance& a, engine::content::Check& check) {
    if (a.socket && engine::content::IsStandIn<Socket>())
        check.Error("socket", "the socket is a stand-in that gives no power yet");
});

// A scene check: objects tagged "Fuse" must sit under a "Board".
ENGINE_REGISTER_SCENE_CHECK([](engine::content::Check& check) {
    for (engine::SceneObject* root : check.Scene().Roots())
        for (const auto& child : root->Children())
            if (child->Tag() == "Fuse" && root->Name() != "Board")
                check.ErrorAt(*child, "a fuse belongs in the board");
});

}  // namespace check_test

namespace {

using namespace content_test;
using check_test::CheckedLamp;
using engine::LogLevel;
using engine::content::CheckContent;
using engine::content::RegisterContentScenes;

constexpr const char* kGood = R"({"objects": [
    {"name": "Room", "children": [
        {"name": "Lamp", "components": [{"type": "CheckedLamp",
                                         "fields": {"brightness": 7, "plug": "/Room/Wall"}}]},
        {"name": "Wall"}]}]})";

bool HasLine(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

class ContentChecks : public ContentTest {
  protected:
    ContentChecks() {
        CheckedLamp::created = 0;
        dir.Write("build.json", R"({"scenes": ["Good", "Bad"]})");
        dir.Write("scenes/Good.json", kGood);
        dir.Write("scenes/Bad.json", R"({"objects": [
            {"name": "Room", "children": [
                {"include": "room/lamps.json"},
                {"name": "Wall", "active": false},
                {"name": "Fuse", "tag": "Fuse"}]},
            {"name": "Fridge", "components": [{"type": "Appliance", "fields": {"socket": "/Plug"}}]},
            {"name": "Plug", "components": [{"type": "Socket"}]}]})");
        dir.Write("scenes/room/lamps.json", R"({"objects": [
            {"name": "Dim", "components": [{"type": "CheckedLamp",
                                            "fields": {"brightness": -1, "plug": "/Room/Wall"}}]},
            {"name": "Loose", "components": [{"type": "CheckedLamp", "fields": {"brightness": 500}}]}]})");
    }
    ScratchDir dir;
};

TEST_F(ContentChecks, ErrorsStopTheLoadAtTheirFileAndPlaceAndNothingRuns) {
    ASSERT_TRUE(RegisterContentScenes(world, dir.Path()).empty());
    EXPECT_FALSE(world.Scenes().LoadSceneNow("Bad"));
    EXPECT_EQ(CheckedLamp::created, 0);
    EXPECT_EQ(world.FindByPath("/Room"), nullptr);
    const std::string lamps = (dir.Path() / "scenes/room/lamps.json").generic_string();
    for (const std::string& expected :
         {lamps + ":/objects/0/components/0/fields/brightness: object /Room/Dim, component "
                  "CheckedLamp, field brightness: a lamp cannot shine below nothing",
          lamps + ":/objects/1/components/0/fields/plug: object /Room/Loose, component "
                  "CheckedLamp, field plug: a lamp needs a plug",
          (dir.Path() / "scenes/Bad.json").generic_string() +
              ":/objects/0/children/1: object /Room/Wall: the plug stays off",
          std::string("object /Room/Fuse: a fuse belongs in the board"),
          std::string("object /Fridge, component Appliance, field socket: the socket is a "
                      "stand-in")})
        EXPECT_TRUE(log.Contains(LogLevel::Error, expected)) << expected;
    EXPECT_FALSE(world.Scenes().ActiveSceneLoaded());
    EXPECT_TRUE(HasLine(world.Scenes().LoadErrors(), "a fuse belongs in the board"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "a lamp this bright blinds the player"));
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "seven is unlucky")) << "not at a load";

    // A clean scene loads and runs; its warnings would only be logged.
    EXPECT_TRUE(world.Scenes().LoadSceneNow("Good"));
    EXPECT_EQ(CheckedLamp::created, 1);
    EXPECT_TRUE(world.Scenes().LoadErrors().empty());
}

TEST_F(ContentChecks, AStagedLoadWithErrorsDoesNotLoad) {
    ASSERT_TRUE(RegisterContentScenes(world, dir.Path()).empty());
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Good"));
    auto op = world.Scenes().LoadSceneAsync("Bad");
    world.Scenes().WaitForAsyncLoad();
    ASSERT_TRUE(StepUntil([&] { return op->isDone; }, 5.0));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a lamp needs a plug"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scene 'Bad' did not load"));
    // Kept for whoever tells the player (the terminal), with the synchronous load's below.
    EXPECT_FALSE(world.Scenes().ActiveSceneLoaded());
    EXPECT_EQ(world.Scenes().LoadErrorCount(), 5u);
    EXPECT_TRUE(HasLine(world.Scenes().LoadErrors(), "field plug: a lamp needs a plug"));
    EXPECT_EQ(world.FindByPath("/Fridge"), nullptr);
    EXPECT_EQ(CheckedLamp::created, 1) << "only Good's lamp ever ran";
}

TEST_F(ContentChecks, TheContentCheckListsErrorsAndWarningsAndRunsTheFullChecks) {
    std::ostringstream report;
    EXPECT_EQ(CheckContent(dir.Path(), report), 5);
    const std::string text = report.str();
    for (const char* expected :
         {"field brightness: a lamp cannot shine below nothing", "warning: " /* prefix */,
          "field brightness: a lamp this bright blinds the player",
          "object /Room/Lamp, component CheckedLamp: seven is unlucky",
          "content check: 5 errors in", ", 2 warnings"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(CheckedLamp::created, 0) << "the check runs nothing";
}

}  // namespace
