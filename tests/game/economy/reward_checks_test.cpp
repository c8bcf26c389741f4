// The content checks of the rewards: a small scene that passes them (a level with a coin pickup
// and a permanent one swapped by CheckRewardStatus, the pickups' RewardManager and
// TimerManager, a mystery gift, a calendar, a wheel, a multiplier and the store's counters), and
// a table of a designer's mistakes, one each, with what the check reports.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/content/asset_registry.hpp"
#include "platform/content/content_checks.hpp"
#include "platform/content/content_error.hpp"
#include "platform/core/world.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One mode with one level, matching the single level the scene's GameManager lists. The scene
// refers to this asset by the name "Catalogue", so Check() loads it before the scene.
constexpr const char* kCatalogue = R"({"assets": [{"kind": "gameData", "name": "Catalogue",
    "gameModes": [{"modeName": "Career", "levels": {"count": 1}}]}]})";

// The level is a walk on a floor of 30 m into a task point; the coins lie on the way, the watch
// (a permanent reward) beside it.
constexpr const char* kScene = R"({"objects": [
  {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]},
  {"name": "Wall", "transform": {"position": [8, 1.5, 0]},
   "components": [{"type": "BoxCollider", "fields": {"size": [0.2, 3, 30]}}]},
  {"name": "Family", "children": [
    {"name": "Mother", "tag": "Player",
     "components": [{"type": "CharacterController", "fields": {"radius": 0.28, "height": 1.7}}]}]},
  {"name": "Manager", "components": [{"type": "GameManager", "fields": {
    "gameData": "Catalogue", "Players": ["/Family/Mother"],
    "MystryBox": "/Canvas/Gift", "Glasses": "/Family/Mother",
    "gameModes": [{"modeName": "Career", "levels": [
        {"levelsData": "/Levels/Walk", "PlayerPos": "/Levels/Walk/Start"}]}]}}]},
  {"name": "Rewards", "components": [{"type": "RewardManager"}, {"type": "TimerManager"}]},
  {"name": "Levels", "children": [
    {"name": "Walk", "active": false,
     "components": [
       {"type": "LevelManager", "fields": {"TypeofControl": "PlayerCont"}},
       {"type": "LevelButtons"},
       {"type": "ItemRequirments"}],
     "children": [
       {"name": "Start"},
       {"name": "Point", "transform": {"position": [0, 0, 6]},
        "components": [
          {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2], "center": [0, 1, 0]}},
          {"type": "TaskManager", "fields": {"Mtask": "none", "endt": "levelup"}}]},
       {"name": "Coins", "transform": {"position": [2, 0, 3]},
        "components": [
          {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1.6, 2, 1.6], "center": [0, 1, 0]}},
          {"type": "LevelReward", "fields": {"rewardType": "_2XReward"}}]},
       {"name": "Watch", "transform": {"position": [-2, 0, 3]},
        "components": [
          {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1.6, 2, 1.6], "center": [0, 1, 0]}},
          {"type": "LevelReward", "fields": {"rewardType": "Permanentitem", "Permanentitem": true,
                                             "ItemKey": "WatchFound", "Item": "/Levels/Walk/Earned"}}]},
       {"name": "Earned", "active": false},
       {"name": "Swap", "components": [{"type": "CheckRewardStatus", "fields": {
          "Reward": "/Levels/Walk/Earned", "CheckPoint": "/Levels/Walk/Watch"}}]}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Gift", "active": false,
     "components": [{"type": "MistryGift", "fields": {
       "mysteryButtons": ["/Canvas/Gift/Box1", "/Canvas/Gift/Box2"],
       "rewardImages": ["/Canvas/Gift/Box1", "/Canvas/Gift/Box2"],
       "rewards": [{"rewardType": "500"}, {"rewardType": "0"}, {"rewardType": "1000"}]}}],
     "children": [
       {"name": "Box1", "components": [{"type": "Image"}, {"type": "Button"}]},
       {"name": "Box2", "components": [{"type": "Image"}, {"type": "Button"}]},
       {"name": "Picture", "components": [{"type": "Image"}]}]},
    {"name": "Days", "components": [{"type": "DailyReward", "fields": {
       "dayRewardButton": ["/Canvas/Days/D1", "/Canvas/Days/D2"],
       "dayClaimedMarks": ["/Canvas/Days/D1", "/Canvas/Days/D2"]}}],
     "children": [
       {"name": "D1", "components": [{"type": "Button"}]},
       {"name": "D2", "components": [{"type": "Button"}]},
       {"name": "D3", "components": [{"type": "Button"}]}]},
    {"name": "Wheel", "components": [{"type": "SpiningManager", "fields": {
       "PrizeName": [100, 250, 50, 500, 150, 1000, 200, 300]}}]},
    {"name": "Multiplier", "components": [{"type": "CoinX_Animator", "fields": {
       "rewardSegments": ["/Canvas/Multiplier/S1", "/Canvas/Multiplier/S2"], "rewardValues": [2, 3]}}],
     "children": [
       {"name": "S1", "components": [{"type": "RectTransform"}]},
       {"name": "S2", "components": [{"type": "RectTransform"}]}]},
    {"name": "Store", "components": [{"type": "AdsWatch"}, {"type": "UnlockOnVideo"}]}]}]})";

// Follows a path such as "/Levels/Walk/Coins" one name at a time, starting after the leading slash
// and going down through "children". It returns a reference into the scene, so edits through it
// change the scene itself. Adding or removing objects in an enclosing list can invalidate that
// reference.
json& Find(json& objects, const std::string& path) {
    json* list = &objects;
    json* found = nullptr;
    size_t start = 1;
    while (start <= path.size()) {
        const size_t end = path.find('/', start);
        // For the last name `end` is npos, and the huge count that results makes substr take the
        // rest of the path.
        const std::string name = path.substr(start, end - start);
        found = nullptr;
        for (json& o : *list)
            if (o.value("name", "") == name) found = &o;
        // Throwing stops a test whose path is mistyped. Otherwise the mistake would never be made
        // and the check would run on an intact scene.
        if (!found) throw std::runtime_error("no object " + path);
        if (end == std::string::npos) break;
        // An object without children gets a null entry here. Looping over null does nothing, so
        // the next name is reported as missing.
        list = &(*found)["children"];
        start = end + 1;
    }
    return *found;
}
// Returns the fields of the first component of that type, by reference. If the component has no
// "fields", a null one is added; writing a key turns it into an object, but erasing a key from
// null throws.
json& Fields(json& scene, const std::string& path, const std::string& type) {
    for (json& c : Find(scene["objects"], path)["components"])
        if (c["type"] == type) return c["fields"];
    throw std::runtime_error("no component " + type + " on " + path);
}
// Removes the first component of the type and returns at once, since the erase shifts the later
// elements. Like Fields(), it throws when there is none, so an entry cannot pass without having
// changed anything.
void Drop(json& scene, const std::string& path, const std::string& type) {
    json& components = Find(scene["objects"], path)["components"];
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i]["type"] == type) {
            components.erase(i);
            return;
        }
    throw std::runtime_error("no component " + type + " on " + path);
}

// Chooses which of the result's two lists is searched. An error reported as a mere warning
// therefore counts as not found.
enum class Says { Error, Warning };

// One way to break the fixture and the report it must cause. The message is matched as a
// substring, while the field has to be equal.
struct Mistake {
    const char* name;
    std::function<void(json& scene)> make;
    Says says;
    const char* message;  // a part of the message
    const char* field;    // the field it is reported at ("" for the component)
    // Set for a mistake that only the full check finds. The test then also requires the plain load
    // check to stay silent about it.
    bool fullOnly = false;
};

const std::vector<Mistake>& Mistakes() {
    using S = Says;
    // The table is static and outlives this local string, so the lambdas that use it capture by
    // value. A reference capture would dangle after the first call.
    const std::string coins = "/Levels/Walk/Coins";
    static const std::vector<Mistake> mistakes = {
        // Pickups.
        {"PickupWithoutTrigger", [=](json& s) { Drop(s, coins, "BoxCollider"); }, S::Error,
         "a reward pickup needs a trigger collider (isTrigger) on its object", ""},
        {"PickupWithASolidCollider",
         [=](json& s) { Fields(s, coins, "BoxCollider")["isTrigger"] = false; }, S::Error,
         "a reward pickup needs a trigger collider", ""},
        {"PickupBehindAWall",
         [](json& s) {
             // The wall fills x from 7.9 to 8.1 and runs the whole 30 m of the floor. At x = 12
             // the pickup is still on the floor, which ends at 15, but no way leads round the
             // wall.
             Find(s["objects"], "/Levels/Walk/Coins")["transform"]["position"] = {12, 0, 3};
         },
         S::Error, "the player cannot walk into this pickup from PlayerPos /Levels/Walk/Start", "",
         true},
        {"PermanentWithoutKey",
         [](json& s) { Fields(s, "/Levels/Walk/Watch", "LevelReward").erase("ItemKey"); }, S::Error,
         "a permanent reward needs its ItemKey", "ItemKey"},
        {"GiftPickupWithoutTheGiftPanel",
         [=](json& s) {
             // Two edits are needed, because the fixture's manager does have a MystryBox. The
             // headphone entry below needs only the type, since no Headphone is set there.
             Fields(s, coins, "LevelReward")["rewardType"] = "MistryBox";
             Fields(s, "/Manager", "GameManager").erase("MystryBox");
         },
         S::Error,
         "a MistryBox pickup shows the game manager's MystryBox, and /Manager leaves it unset",
         "rewardType"},
        {"HeadphonePickupWithoutHeadphones",
         [=](json& s) { Fields(s, coins, "LevelReward")["rewardType"] = "HeadPhone"; }, S::Error,
         "shows the game manager's Headphone, and /Manager leaves it unset", "rewardType"},
        {"PickupsWithoutRewardManager", [](json& s) { Drop(s, "/Rewards", "RewardManager"); },
         S::Error, "the scene has no RewardManager: the pickup's offer never shows", ""},
        {"PickupsWithoutTimerManager", [](json& s) { Drop(s, "/Rewards", "TimerManager"); },
         S::Warning, "the scene has no TimerManager", ""},
        {"SwapOfAPickupWithoutAKey",
         [](json& s) { Fields(s, "/Levels/Walk/Watch", "LevelReward").erase("ItemKey"); }, S::Error,
         "/Levels/Walk/Watch holds no permanent LevelReward with an ItemKey", "CheckPoint"},
        {"SwapOfSomethingElse",
         [](json& s) {
             // The target exists, so the path itself resolves. What it lacks is a LevelReward.
             Fields(s, "/Levels/Walk/Swap", "CheckRewardStatus")["CheckPoint"] =
                 "/Levels/Walk/Earned";
         },
         S::Error, "/Levels/Walk/Earned holds no permanent LevelReward", "CheckPoint"},
        // The mystery gift.
        {"BoxWithoutPicture",
         [](json& s) { Fields(s, "/Canvas/Gift", "MistryGift")["rewardImages"].erase(1); },
         S::Error, "2 boxes, 1 pictures and 3 rewards", "mysteryButtons"},
        {"MoreBoxesThanRewards",
         [](json& s) {
             auto& f = Fields(s, "/Canvas/Gift", "MistryGift");
             // json::array keeps the outer level a list. The result is one reward object inside an
             // array, not a bare object.
             f["rewards"] = json::array({{{"rewardType", "500"}}});
         },
         S::Error, "2 boxes, 2 pictures and 1 rewards", "mysteryButtons"},
        {"PictureWithoutBox",
         [](json& s) {
             // A picture too many leaves every box with one of its own, hence a warning, whereas a
             // box without a picture is an error.
             Fields(s, "/Canvas/Gift", "MistryGift")["rewardImages"].push_back(
                 "/Canvas/Gift/Picture");
         },
         S::Warning, "3 pictures for 2 boxes", "rewardImages"},
        {"UnknownGiftType",
         [](json& s) {
             // The text is a five and two capital letters O, not zeros, so it looks like a valid
             // amount. It replaces the "0" reward at index 1, and the reported field uses the same
             // index, counted from zero.
             Fields(s, "/Canvas/Gift", "MistryGift")["rewards"][1]["rewardType"] = "5OO";
         },
         S::Error, "the reward type \"5OO\" grants nothing", "rewards[1].rewardType"},
        {"GiftOfHeadphonesWithoutThem",
         [](json& s) {
             Fields(s, "/Canvas/Gift", "MistryGift")["rewards"][2]["rewardType"] = "HeadPhone";
         },
         S::Error, "the gift's \"HeadPhone\" shows the game manager's Headphone",
         "rewards[2].rewardType"},
        // The calendar, the wheel and the multiplier.
        {"CalendarOfEightDays",
         [](json& s) {
             auto& days = Fields(s, "/Canvas/Days", "DailyReward")["dayRewardButton"];
             // Emptied first, because pushing eight onto the two existing buttons would make ten.
             // The same button is repeated, as the expected message is about the number of
             // entries.
             days = json::array();
             for (int i = 0; i < 8; ++i)
                 days.push_back("/Canvas/Days/D1");
             // The fixture's two claimed marks would not fit eight days, so they go, leaving the
             // button count as the mistake.
             Fields(s, "/Canvas/Days", "DailyReward").erase("dayClaimedMarks");
         },
         S::Error, "8 day buttons, and the days pay 7 amounts", "dayRewardButton"},
        {"CalendarWithoutDays",
         [](json& s) { Fields(s, "/Canvas/Days", "DailyReward") = json::object(); }, S::Error,
         "a calendar without a day button", "dayRewardButton"},
        {"DayWithoutItsMark",
         [](json& s) {
             // The fixture has no dayTodayMarks, so this adds the list. The braces make an array
             // of one path, which gives one mark against two buttons.
             Fields(s, "/Canvas/Days", "DailyReward")["dayTodayMarks"] = {"/Canvas/Days/D1"};
         },
         S::Warning, "1 marks for 2 days", "dayTodayMarks"},
        {"WheelWithSevenPrizes",
         [](json& s) { Fields(s, "/Canvas/Wheel", "SpiningManager")["PrizeName"].erase(7); },
         S::Error, "7 prizes for the wheel's 8 segments", "PrizeName"},
        {"MultiplierWithoutAValue",
         [](json& s) { Fields(s, "/Canvas/Multiplier", "CoinX_Animator")["rewardValues"] = {2}; },
         S::Error, "2 segments and 1 values", "rewardValues"},
        // The store's counters.
        {"CoinsAfterNoVideo",
         [](json& s) { Fields(s, "/Canvas/Store", "AdsWatch")["TotalVideo500Coins"] = 0; },
         S::Error, "a target of 0 videos", "TotalVideo500Coins"},
        {"LevelsAfterMinusOneVideos",
         [](json& s) { Fields(s, "/Canvas/Store", "AdsWatch")["TotalVideoLevels"] = -1; }, S::Error,
         "a target of -1 videos", "TotalVideoLevels"},
        {"BonusModeAfterNoVideo",
         [](json& s) { Fields(s, "/Canvas/Store", "UnlockOnVideo")["TotalVideoHuntingMode"] = 0; },
         S::Error, "a target of 0 videos", "TotalVideoHuntingMode"},
    };
    return mistakes;
}

// Each check gets its own parsed scene and its own world, so one mistake cannot leak into the
// next. What the checks of a test share is the directory, where Main.json is overwritten each
// time.
class RewardChecks : public ::testing::Test {
  protected:
    // Without a mistake the scene is checked as written. `full` is handed on to CheckSceneFile and
    // selects the full check rather than the one made on load.
    engine::content::SceneCheckResult Check(const Mistake* mistake, bool full) {
        json scene = json::parse(kScene);
        // Fields written as objects so a mistake can add to them.
        for (const char* path : {"/Manager", "/Rewards", "/Canvas/Store"})
            for (json& c : Find(scene["objects"], path)["components"])
                if (!c.contains("fields")) c["fields"] = json::object();
        // Runs after the missing "fields" are filled in and before the scene is written, so the
        // file holds the broken version.
        if (mistake) mistake->make(scene);
        fs::create_directories(dir_);
        const fs::path file = dir_ / "Main.json";
        // The stream is a temporary that is destroyed at the end of this statement. The file is
        // thus flushed and closed before CheckSceneFile opens it.
        std::ofstream(file) << scene.dump(1);
        engine::WorldOptions options;
        options.logToStderr = false;
        engine::World world(options);
        const auto assetErrors = engine::content::LoadAssetText(world, kCatalogue);
        // An EXPECT, because a fatal assertion cannot be used in a function that returns a value.
        EXPECT_TRUE(assetErrors.empty()) << engine::content::FormatErrors(assetErrors);
        return engine::content::CheckSceneFile(world, file, full);
    }
    ~RewardChecks() override {
        // With an error code remove_all reports a failed removal instead of throwing, and an
        // exception leaving a destructor would end the program.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Counts the fixtures made in this process, since GoogleTest builds a new one for each test.
    // Together with the process id it keeps directories apart between tests and between test
    // programs running at the same time.
    static inline int made_ = 0;
    fs::path dir_ = fs::temp_directory_path() / ("hw-reward-checks-" + std::to_string(::getpid()) +
                                                 "-" + std::to_string(made_++));
};

// The table rests on this test: with no error and no warning in the plain fixture, a message found
// below must come from the mistake.
TEST_F(RewardChecks, TheFixturePassesEveryCheck) {
    const auto result = Check(nullptr, true);
    EXPECT_TRUE(result.errors.empty()) << engine::content::FormatErrors(result.errors);
    EXPECT_TRUE(result.warnings.empty()) << engine::content::FormatErrors(result.warnings);
}

TEST_F(RewardChecks, EachMistakeIsReportedAtItsField) {
    for (const Mistake& mistake : Mistakes()) {
        SCOPED_TRACE(mistake.name);
        // Both modes run for every entry, so the table also states what a plain load has to catch.
        for (const bool full : {true, false}) {
            const auto result = Check(&mistake, full);
            const auto& found = mistake.says == Says::Error ? result.errors : result.warnings;
            bool seen = false;
            // Other messages may appear beside the expected one. PermanentWithoutKey and
            // SwapOfAPickupWithoutAKey make the same edit, and each looks for its own report, one
            // at ItemKey and one at CheckPoint.
            for (const engine::content::ContentError& e : found)
                if (e.ToString().find(mistake.message) != std::string::npos &&
                    e.field == mistake.field)
                    seen = true;
            // The full check must find every mistake. For PickupBehindAWall, the one entry with
            // fullOnly, the load check gives false here, so finding it at load would fail the test
            // too.
            const bool expected = full || !mistake.fullOnly;
            EXPECT_EQ(seen, expected) << (full ? "full check" : "load") << ": "
                                      << engine::content::FormatErrors(result.errors)
                                      << engine::content::FormatErrors(result.warnings);
        }
    }
}

}  // namespace
