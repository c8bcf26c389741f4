// The shipped content played as a player plays it: the autoplay bot completes a level of each
// mode of the real gameplay scene (so a content change that breaks a level fails here), the
// level designers' worked example is a shipped level as the page shows it, and the driving view
// puts the family car under the player's control.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include "app/game_app.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/pref_store.hpp"

namespace {

const std::string kContent = std::string(HW_SOURCE_DIR) + "/content";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ShippedLevels, TheBotCompletesALevelOfEachMode) {
    // A button level in the kitchen, a walking level through three rooms and the garden's
    // button level; the orbit camera keeps the player in view in all of them.
    for (const char* level : {"1:1", "2:2", "3:1"}) {
        std::ostringstream out, err;
        const int code = app::Main({"--content", kContent, "--autoplay", "--level", level,
                                    "--autoplay-limit", "120", "--autoplay-camera-limit", "2"},
                                   out, err);
        EXPECT_EQ(code, 0) << level << "\n" << out.str() << err.str();
        EXPECT_NE(out.str().find("1 of 1 level completed, 0 stuck, 0 failed"), std::string::npos)
            << level << "\n"
            << out.str();
    }
}

// "M:L" of the level whose data object is `data`, counted from 1, from the gameplay scene's lists.
std::string LevelOf(const std::string& data) {
    const nlohmann::json scene =
        nlohmann::json::parse(ReadFile(kContent + "/scenes/MainScene.json"));
    for (const nlohmann::json& object : scene["objects"]) {
        if (object.value("name", "") != "Manager") continue;
        const nlohmann::json& modes = object["components"][0]["fields"]["gameModes"];
        for (size_t m = 0; m < modes.size(); ++m)
            for (size_t l = 0; l < modes[m]["levels"].size(); ++l)
                if (modes[m]["levels"][l].value("levelsData", "") == data)
                    return std::to_string(m + 1) + ":" + std::to_string(l + 1);
    }
    ADD_FAILURE() << "no level " << data;
    return "";
}

std::string Autoplay(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--content", kContent, "--autoplay", "--autoplay-limit",
                                     "120"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream out, err;
    app::Main(args, out, err);
    return out.str() + err.str();
}

TEST(ShippedLevels, TheBotReadsTheTalksAndStartsTheCheckpointsOfTheirLevels) {
    // Breakfast in bed opens in a talk that hands over to walking; the spider prank has a talk
    // between its task buttons (a chat task point); the glass of milk is a chain of checkpoints,
    // the first walked into, the others started by their buttons, the last starting the talk
    // whose last line completes the level.
    for (const char* data :
         {"/Levels/BreakfastInBed", "/Levels/SpiderPrank", "/Levels/GlassOfMilk"}) {
        const std::string out = Autoplay({"--level", LevelOf(data)});
        EXPECT_NE(out.find("1 of 1 level completed, 0 stuck, 0 failed"), std::string::npos)
            << data << "\n"
            << out;
    }
}

TEST(ShippedLevels, TheBotBuysTheItemsTheCoinsOnScreenCoverOrSaysWhatItLacks) {
    const std::string level = LevelOf("/Levels/PancakeSunday");
    const auto store =
        std::filesystem::temp_directory_path() / ("hw-shipped-items-" + std::to_string(::getpid()));
    struct Case {
        int coins;
        bool completed;
        int basket;  // owned afterwards
        int coinsAfter;
    };
    // The pan costs 150 and the basket 200; the level pays 200.
    for (const Case c : {Case{400, true, 1, 250}, Case{300, false, 0, 150}}) {
        SCOPED_TRACE(c.coins);
        std::filesystem::remove_all(store);
        {
            engine::WorldOptions options;
            options.logToStderr = false;
            options.dataDir = store;
            engine::World world(options);
            world.Prefs().SetInt("TotalCoins", c.coins);
        }
        const std::string out = Autoplay({"--level", level, "--data-dir", store.string()});
        if (c.completed) {
            EXPECT_NE(out.find("1 of 1 level completed"), std::string::npos) << out;
        } else {
            // Stuck on the panel, saying why, as soon as the coins rest after the first purchase.
            EXPECT_NE(out.find("0 of 1 level completed, 1 stuck"), std::string::npos) << out;
            EXPECT_NE(out.find("the bot waited: needs 200 coins, has 150 (the video that gets "
                               "every item is declined)"),
                      std::string::npos)
                << out;
        }
        engine::WorldOptions options;
        options.logToStderr = false;
        options.dataDir = store;
        engine::World world(options);
        EXPECT_EQ(world.Prefs().GetInt("ItemFryingPan"), 1) << "bought with coins";
        EXPECT_EQ(world.Prefs().GetInt("ItemPicnicBasket"), c.basket);
        EXPECT_EQ(world.Prefs().GetInt("TotalCoins"), c.coinsAfter);
    }
    std::filesystem::remove_all(store);
}

TEST(ShippedLevels, TheWorkedExampleOfTheLevelsPageIsTheShippedLevel) {
    using nlohmann::json;
    const std::string page = ReadFile(std::string(HW_SOURCE_DIR) + "/docs/levels.md");
    const size_t begin = page.find("```json\n");
    ASSERT_NE(begin, std::string::npos);
    const size_t end = page.find("```", begin + 8);
    const json example = json::parse(page.substr(begin + 8, end - begin - 8));
    EXPECT_EQ(example, json::parse(ReadFile(kContent + "/scenes/levels/feed_the_bunny.json")));

    // Its record, as the page gives it, is one of its mode's list in the scene (levels added after
    // it follow it).
    const size_t at = page.find("`{\"levelsData\": \"/Levels/FeedTheBunny\"");
    ASSERT_NE(at, std::string::npos);
    const json record = json::parse(page.substr(at + 1, page.find('`', at + 1) - at - 1));
    const json scene = json::parse(ReadFile(kContent + "/scenes/MainScene.json"));
    bool found = false;
    for (const json& object : scene["objects"]) {
        if (object.value("name", "") != "Manager") continue;
        found = true;
        const json& levels = object["components"][0]["fields"]["gameModes"][2]["levels"];
        EXPECT_NE(std::find(levels.begin(), levels.end(), record), levels.end()) << record;
    }
    EXPECT_TRUE(found);
}

TEST(ShippedLevels, TheDriveTourCarDrivesDownTheStreetWithItsCameraBehind) {
    engine::WorldOptions options;
    options.logToStderr = false;
    engine::World world(options);
    world.MakeCurrent();
    ASSERT_TRUE(app::RegisterScenes(world, kContent));
    std::ostringstream out;
    ASSERT_TRUE(app::OpenFirstScene(world, kContent, "DriveTour", out)) << out.str();
    const auto step = [&](double seconds) {
        for (int i = 0; i < seconds * 60; ++i)
            world.Step(1.0f / 60);
    };
    step(0.5);
    engine::SceneObject* car = world.FindByPath("/Family/Car");
    engine::SceneObject* camera = world.FindByPath("/DrivingCamera");
    ASSERT_TRUE(car && camera);
    const glm::vec3 start = car->GetTransform().Position();

    // Full throttle: the car goes east along its lane, and the camera follows behind it.
    world.GetInput().SetAxis("Vertical", 1.0f);
    step(3.0);
    const glm::vec3 moved = car->GetTransform().Position();
    EXPECT_GT(moved.x - start.x, 10.0f);
    EXPECT_NEAR(moved.z, start.z, 1.0f);
    EXPECT_GT(moved.z, -20.0f) << "still on the road";
    EXPECT_LT(moved.z, -13.0f) << "still on the road";
    const glm::vec3 view = camera->GetTransform().Position();
    EXPECT_LT(view.x, moved.x) << "behind the car";
    EXPECT_GT(view.y, moved.y + 1.0f) << "above the car";
}

}  // namespace
