// The content checks of the conversations, the checkpoints and the items a level needs: a small
// gameplay scene that passes them, and a table of faults, one each, with what the check reports
// and where. A mistake the game copes with is an error of --check-content and a warning at a load;
// what would strand a player is an error of both.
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

// The level counts of the two modes match the levels the scene's game manager lists, two for
// Career and one for Family, and the sprite is the icon that the Shop level's RequiredIcons names.
// A level added to the scene needs its count raised here too.
constexpr const char* kAssets = R"({"assets": [
  {"kind": "gameData", "name": "Catalogue",
   "gameModes": [{"modeName": "Career", "levels": {"count": 2}},
                 {"modeName": "Family", "levels": {"count": 1}}]},
  {"kind": "sprite", "name": "Pan", "size": [8, 8], "color": [0.2, 0.2, 0.2, 1]}]})";

// Mode 1: a level that opens in a talk whose last line switches a chat task point on (the
// level's second talk completes it), then a button level that needs a pan of 150 coins (the
// first level pays 200). Mode 2: a waypoint, a checkpoint walked into that picks a bottle, and a
// checkpoint started by its button, which starts the level's talk.
constexpr const char* kScene = R"json({"objects": [
  {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]},
  {"name": "Family", "children": [
    {"name": "Mother", "tag": "Player",
     "components": [{"type": "CharacterController", "fields": {"radius": 0.28, "height": 1.7}}],
     "children": [{"name": "Hand", "transform": {"position": [0.3, 1, 0.3]}}]}]},
  {"name": "Panel", "children": [
    {"name": "Item0", "components": [{"type": "Image"}], "children": [
      {"name": "Tick", "components": [{"type": "Image"}]},
      {"name": "Buy", "components": [{"type": "Button"}]},
      {"name": "Price", "components": [{"type": "Text"}]}]},
    {"name": "Item1", "components": [{"type": "Image"}], "children": [
      {"name": "Tick", "components": [{"type": "Image"}]},
      {"name": "Buy", "components": [{"type": "Button"}]},
      {"name": "Price", "components": [{"type": "Text"}]}]},
    {"name": "Item2", "components": [{"type": "Image"}], "children": [
      {"name": "Tick", "components": [{"type": "Image"}]},
      {"name": "Buy", "components": [{"type": "Button"}]},
      {"name": "Price", "components": [{"type": "Text"}]}]},
    {"name": "Start", "components": [{"type": "Button"}]}]},
  {"name": "Chat", "components": [{"type": "Reference"}, {"type": "ChatBox", "fields": {
    "ModeDialogue": [
      {"Levels": [{"talk": [
        {"chatNum": [{"chat": "(a note)"}, {"chat": "Good morning!"},
                     {"chat": "Off you go.", "controls": true,
                      "AfterTalkCheckPoint": "/Levels/Talk/ChatPoint"}]},
        {"chatNum": [{"chat": "All done.", "AllowWin": true}]}]}]},
      {"Levels": [{"talk": [
        {"chatNum": [{"chat": "(a note)"}, {"chat": "Thank you!", "AllowWin": true}]}]}]}]}}]},
  {"name": "Manager", "components": [{"type": "GameManager", "fields": {
    "gameData": "Catalogue",
    "RF": "/Chat",
    "Players": ["/Family/Mother"],
    "BuyItems": ["/Panel/Item0", "/Panel/Item1", "/Panel/Item2"],
    "ItemRequirmentTick": ["/Panel/Item0/Tick", "/Panel/Item1/Tick", "/Panel/Item2/Tick"],
    "buy_Buttons": ["/Panel/Item0/Buy", "/Panel/Item1/Buy", "/Panel/Item2/Buy"],
    "ItemRequirmentPrice": ["/Panel/Item0/Price", "/Panel/Item1/Price", "/Panel/Item2/Price"],
    "gameModes": [
      {"modeName": "Career", "levels": [
        {"levelsData": "/Levels/Talk", "PlayerPos": "/Levels/Talk/Start"},
        {"levelsData": "/Levels/Shop", "PlayerPos": "/Levels/Shop/Start"}]},
      {"modeName": "Family", "levels": [
        {"levelsData": "/Levels/Milk", "PlayerPos": "/Levels/Milk/Start"}]}]}}]},
  {"name": "Levels", "children": [
    {"name": "Talk", "active": false,
     "components": [
       {"type": "LevelManager", "fields": {"TypeofControl": "chat"}},
       {"type": "LevelButtons"},
       {"type": "ItemRequirments"}],
     "children": [
       {"name": "Start"},
       {"name": "ChatPoint", "active": false, "transform": {"position": [2, 0, 2]},
        "components": [
          {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2], "center": [0, 1, 0]}},
          {"type": "TaskManager", "fields": {"Mtask": "chat"}}]}]},
    {"name": "Shop", "active": false,
     "components": [
       {"type": "LevelManager", "fields": {"TypeofControl": "button"}},
       {"type": "LevelButtons", "fields": {"buttons": [{"task": "Simple", "endTask": "LevelUp"}]}},
       {"type": "ItemRequirments", "fields": {
         "IsItemRequired": true, "TotalRequired_Items": 1,
         "RequiredIcons": ["Pan"], "PriceItems": [150], "KeysItems": ["Pan"]}}],
     "children": [{"name": "Start"}]},
    {"name": "Milk", "active": false,
     "components": [
       {"type": "LevelManager", "fields": {"TypeofControl": "PlayerCont"}},
       {"type": "LevelButtons"},
       {"type": "ItemRequirments"}],
     "children": [
       {"name": "Start"},
       {"name": "Spot", "transform": {"position": [-4, 0, 0]}},
       {"name": "Bottle", "transform": {"position": [4, 1, 4]}},
       {"name": "Gate", "transform": {"position": [0, 0, 3]},
        "components": [
          {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2], "center": [0, 1, 0]}},
          {"type": "Checkpoint", "fields": {"nextCheckpoint": "/Levels/Milk/Fridge"}}]},
       {"name": "Fridge", "active": false, "transform": {"position": [4, 0, 3]},
        "components": [
          {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2], "center": [0, 1, 0]}},
          {"type": "TaskMasterPro", "fields": {
            "isPickTask": true, "pickObject": "/Levels/Milk/Bottle", "holdPoint": "/Family/Mother/Hand",
            "endAction": "NextCheckpoint", "nextCheckpoint": "/Levels/Milk/Pour"}}]},
       {"name": "Pour", "active": false,
        "components": [
          {"type": "TaskMasterPro", "fields": {
            "useButton": true, "startButton": "/Panel/Start", "buttonText": "Pour the milk",
            "endAction": "StartChat"}}]}]}]}]})json";

// Finds a level by name and returns a reference into the scene, so that a fault edits the very
// document that is then written out. The levels are the children of the sixth top-level object
// (index 5), which ties this helper to the order of the objects in kScene. An unknown name throws,
// so a renamed level fails the test instead of leaving the scene unchanged.
json& Level(json& scene, const std::string& name) {
    for (json& l : scene["objects"][5]["children"])
        if (l["name"] == name) return l;
    throw std::runtime_error("no level " + name);
}
// Looks only at direct children, not deeper. With an object that has no children, the lookup
// yields a null, the loop runs zero times and the throw follows.
json& Child(json& object, const std::string& name) {
    for (json& c : object["children"])
        if (c["name"] == name) return c;
    throw std::runtime_error("no child " + name);
}
// Returns the fields of the first component of that type. On a component written without fields,
// such as the Talk level's LevelButtons, the lookup adds a null entry to the scene, which becomes
// an object once a key is set on it.
json& Fields(json& object, const std::string& type) {
    for (json& c : object["components"])
        if (c["type"] == type) return c["fields"];
    throw std::runtime_error("no component " + type);
}
// Goes by position: object 3 is Chat, and its component 1 is the ChatBox, after the Reference.
// Moving either in kScene breaks this path without a clear message, unlike the helpers that search
// by name.
json& Dialogue(json& scene) {
    return scene["objects"][3]["components"][1]["fields"]["ModeDialogue"];
}
// The mode counts from 0 here, as in the field paths, while the messages count from 1: Talks(s, 1)
// edits ModeDialogue[1], which the checks call mode 2. Only the first level's talks are within
// reach, and each mode of the fixture has talks for that level alone.
json& Talks(json& scene, int mode) {
    return Dialogue(scene)[mode]["Levels"][0]["talk"];
}
// Shop is the one level of the fixture with IsItemRequired on, so the item faults are all made
// there. Its TotalRequired_Items is 1 and each of its lists has one entry, so a fault that raises
// the count has to lengthen the lists as well, unless their length is the fault.
json& Items(json& scene) {
    return Fields(Level(scene, "Shop"), "ItemRequirments");
}
// Reaches the fields of one component on a child of the Milk level, whose checkpoints run as a
// chain: Gate switches on Fridge, Fridge switches on Pour, and Pour starts the talk. A fault
// breaks one link or one setting of that chain.
json& Milk(json& scene, const std::string& child, const std::string& type) {
    return Fields(Child(Level(scene, "Milk"), child), type);
}

// Error: an error of the load and of --check-content. Mistake: an error of --check-content, a
// warning at a load. Warning: a warning of both.
enum class Says { Error, Mistake, Warning };

// One row of the table: an edit that spoils a good scene in a single way, and the report expected
// for it. The edit gets a scene parsed afresh, so it may change anything without touching the
// other rows.
struct Fault {
    const char* name;
    std::function<void(json& scene)> make;
    Says says;
    const char* message;  // a part of the message
    const char* field;    // the field it is reported at ("" for the component)
};

// Built once, on the first call, and handed out by reference, so the pointers to its rows that the
// test passes to Check stay valid. The edits capture nothing and work only on the scene they are
// given.
const std::vector<Fault>& Faults() {
    using S = Says;
    static const std::vector<Fault> faults = {
        // Conversations.
        {"FirstTalkOfOneLine",
         [](json& s) {
             // Keeps the last line rather than the first: it is the one that gives the controls
             // back and switches the chat task point on. The talk still hands the player on
             // properly, and its length of 1 is the only thing wrong.
             json& lines = Talks(s, 0)[0]["chatNum"];
             lines = json::array({lines.back()});
         },
         S::Mistake,
         "the first talk of a level starts at its second line (line 0 is never shown), and this "
         "one has 1 line",
         "ModeDialogue[0].Levels[0].talk[0].chatNum"},
        {"LastLineHandsOnToNothing",
         [](json& s) { Talks(s, 0)[1]["chatNum"][0].erase("AllowWin"); }, S::Error,
         "the last line of this talk hands the player to nothing",
         "ModeDialogue[0].Levels[0].talk[1].chatNum[0]"},
        {"TalkWithoutLines", [](json& s) { Talks(s, 0)[1]["chatNum"] = json::array(); }, S::Mistake,
         "a talk without lines", "ModeDialogue[0].Levels[0].talk[1].chatNum"},
        {"TalksOfAModeNotListed", [](json& s) { Dialogue(s).push_back(Dialogue(s)[1]); },
         S::Mistake, "talks of mode 3, and the game manager lists 2 modes", "ModeDialogue[2]"},
        {"TalksOfALevelNotListed",
         [](json& s) { Dialogue(s)[1]["Levels"].push_back(Dialogue(s)[1]["Levels"][0]); },
         S::Mistake, "talks of mode 2 level 2, and the mode has 1 level",
         "ModeDialogue[1].Levels[1]"},
        {"MoreStartsThanTalks", [](json& s) { Talks(s, 0).erase(1); }, S::Error,
         "mode 1 level 1 has 1 talk and 2 starts of a conversation (the level's opening, the "
         "chat task point /Levels/Talk/ChatPoint): the last to start has no talk left to play",
         "Mtask"},
        {"StartChatInALevelWithoutTalks", [](json& s) { Dialogue(s)[1]["Levels"] = json::array(); },
         S::Error,
         "this starts a conversation, and mode 2 level 1 has no talk in /Chat's "
         "ModeDialogue[1].Levels[0]",
         "endAction"},
        {"TalksNeverPlayed",
         [](json& s) {
             // The braces decide the JSON: the innermost pairs make one line as an object, the
             // braces around it an array of one line, and the outermost an object with the key
             // chatNum. The line gives the controls back, so the extra talk ends properly. The
             // level's only start of a conversation is Pour's StartChat, hence 2 talks and 1
             // start.
             Talks(s, 1).push_back({{"chatNum", {{{"chat", "Again?"}, {"controls", true}}}}});
         },
         S::Warning,
         "mode 2 level 1 has 2 talks and 1 start of a conversation: the last is never "
         "played",
         "ModeDialogue[1].Levels[0].talk"},
        // Items.
        {"ListsShorterThanTheItems", [](json& s) { Items(s)["TotalRequired_Items"] = 2; }, S::Error,
         "PriceItems has 1 of the 2 items (TotalRequired_Items): the item panel stays "
         "unfilled",
         "PriceItems"},
        {"MoreItemsThanThePanelsSlots",
         [](json& s) {
             // All three lists grow to four entries along with the count, the keys differ, and the
             // total of 40 coins is within the 200 that the level before pays. What remains wrong
             // is the panel: BuyItems and the lists beside it in the manager have three slots,
             // Item0 to Item2.
             json& i = Items(s);
             i["TotalRequired_Items"] = 4;
             i["RequiredIcons"] = {"Pan", "Pan", "Pan", "Pan"};
             i["PriceItems"] = {10, 10, 10, 10};
             i["KeysItems"] = {"A", "B", "C", "D"};
         },
         S::Error, "the level needs 4 items, and the item panel has 3 slots",
         "TotalRequired_Items"},
        {"EmptyKey", [](json& s) { Items(s)["KeysItems"] = {""}; }, S::Mistake,
         "an item without a key", "KeysItems[0]"},
        {"RepeatedKey",
         [](json& s) {
             // Two complete items at 50 coins together, so neither the list lengths nor the price
             // is at fault. The first Pan is accepted and the report falls on the second, at
             // KeysItems[1].
             json& i = Items(s);
             i["TotalRequired_Items"] = 2;
             i["RequiredIcons"] = {"Pan", "Pan"};
             i["PriceItems"] = {20, 30};
             i["KeysItems"] = {"Pan", "Pan"};
         },
         S::Mistake, "the key \"Pan\" is the key of an item before it", "KeysItems[1]"},
        {"NegativePrice", [](json& s) { Items(s)["PriceItems"] = {-5}; }, S::Mistake,
         "a price cannot be negative (-5 coins)", "PriceItems[0]"},
        {"PriceTheLevelsBeforeCannotPay", [](json& s) { Items(s)["PriceItems"] = {250}; },
         S::Mistake,
         "the items of mode 1 level 2 cost 250 coins, and a player who plays the levels before it "
         "in order from a fresh store has 200 (1 level at 200)",
         "PriceItems"},
        // Checkpoints and waypoints.
        {"ButtonCheckpointWithoutItsButton",
         [](json& s) { Milk(s, "Pour", "TaskMasterPro").erase("startButton"); }, S::Error,
         "startButton names none: it can never start", "startButton"},
        {"WalkInCheckpointWithoutTrigger",
         [](json& s) { Child(Level(s, "Milk"), "Fridge")["components"].erase(0); }, S::Error,
         "a checkpoint that the player walks into needs a trigger collider", ""},
        {"NextCheckpointNamesNone",
         [](json& s) { Milk(s, "Fridge", "TaskMasterPro").erase("nextCheckpoint"); }, S::Mistake,
         "the end action NextCheckpoint names no nextCheckpoint", "nextCheckpoint"},
        {"NextCheckpointHoldsNothing",
         [](json& s) {
             // Spot exists but has only a transform, so the path resolves and there is still
             // nothing to start. That is an error even at a load, while the row before, which
             // leaves the field out altogether, is only a mistake.
             Milk(s, "Fridge", "TaskMasterPro")["nextCheckpoint"] = "/Levels/Milk/Spot";
         },
         S::Error, "/Levels/Milk/Spot holds no checkpoint or task point", "nextCheckpoint"},
        {"TriggerButtonWithoutButtonTasks",
         [](json& s) { Milk(s, "Pour", "TaskMasterPro")["endAction"] = "TriggerButton"; }, S::Error,
         "and /Levels/Milk has no button tasks", "endAction"},
        {"PickWithoutItsItem",
         [](json& s) { Milk(s, "Fridge", "TaskMasterPro").erase("pickObject"); }, S::Mistake,
         "a pick task (isPickTask) without its item", "pickObject"},
        {"NegativeCheckpointWait",
         [](json& s) { Milk(s, "Fridge", "TaskMasterPro")["dropDelay"] = -1; }, S::Error,
         "a wait cannot be negative", "dropDelay"},
        {"WaypointWithoutNext",
         [](json& s) { Milk(s, "Gate", "Checkpoint").erase("nextCheckpoint"); }, S::Mistake,
         "the waypoint switches on no nextCheckpoint and NoPoint is off", "nextCheckpoint"},
        {"WaypointWithoutTrigger",
         [](json& s) { Child(Level(s, "Milk"), "Gate")["components"].erase(0); }, S::Error,
         "a waypoint needs a trigger collider", ""},
    };
    return faults;
}

// Gives each test a temporary directory of its own and a way to run the checks on the scene,
// spoiled or not. The directory is made at the first Check and removed when the test object goes.
class TalkCheckpointItemChecks : public ::testing::Test {
  protected:
    // Runs one check from scratch: the scene is parsed again, spoiled if a fault is given, written
    // to a file and read into a new world. Nothing carries over between calls, so the faults
    // cannot add up. With a null fault the scene goes through as it stands. The flag full picks
    // the --check-content behaviour, and false that of a load.
    engine::content::SceneCheckResult Check(const Fault* fault, bool full) {
        json scene = json::parse(kScene);
        if (fault) fault->make(scene);
        // Called for every check and harmless when the directory is already there; the scene file
        // is overwritten each time.
        fs::create_directories(dir_);
        const fs::path file = dir_ / "Main.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement. A
        // named stream would still be open, perhaps with text in its buffer, when CheckSceneFile
        // reads the file below.
        std::ofstream(file) << scene.dump(1);
        engine::WorldOptions options;
        options.logToStderr = false;
        engine::World world(options);
        // The assets go in before the scene is checked, because the scene refers to them by name:
        // Catalogue in the manager and Pan in the Shop level.
        const auto assetErrors = engine::content::LoadAssetText(world, kAssets);
        // An EXPECT and not an ASSERT, since a fatal assertion returns from its function without a
        // value and does not compile in one that returns a result.
        EXPECT_TRUE(assetErrors.empty()) << engine::content::FormatErrors(assetErrors);
        return engine::content::CheckSceneFile(world, file, full);
    }
    ~TalkCheckpointItemChecks() override {
        // The overload with an error code keeps a failed removal from throwing out of a
        // destructor, which would end the whole test program.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Shared by all the test objects of the process and counted up as each one names its
    // directory. Together with the process id it keeps tests apart that run side by side, in one
    // process or in several.
    static inline int made_ = 0;
    fs::path dir_ = fs::temp_directory_path() / ("hw-talk-checks-" + std::to_string(::getpid()) +
                                                 "-" + std::to_string(made_++));
};

// The ground the fault table stands on: the unspoiled scene gives no error and no warning under
// the full check. If it did, a report found in the other test might come from the fixture and not
// from the fault.
TEST_F(TalkCheckpointItemChecks, TheFixturePassesEveryCheck) {
    const auto result = Check(nullptr, true);
    EXPECT_TRUE(result.errors.empty()) << engine::content::FormatErrors(result.errors);
    EXPECT_TRUE(result.warnings.empty()) << engine::content::FormatErrors(result.warnings);
}

// Runs every fault twice, as a full check and as a load, and looks for its report in the list it
// belongs to and for its absence in the other. Further reports are let through, since one edit may
// well trip a second check.
TEST_F(TalkCheckpointItemChecks, EachFaultIsReportedAtItsFieldAsAnErrorWhereItStrandsAPlayer) {
    for (const Fault& fault : Faults()) {
        SCOPED_TRACE(fault.name);
        for (const bool full : {true, false}) {
            const auto result = Check(&fault, full);
            // Says::Error is an error both ways, Says::Warning in neither, and Says::Mistake
            // depends on the run. NegativePrice, for example, is looked for among the errors when
            // full is true and among the warnings when it is false.
            const bool error = fault.says == Says::Error || (fault.says == Says::Mistake && full);
            const auto& found = error ? result.errors : result.warnings;
            const auto& other = error ? result.warnings : result.errors;
            // The message needs to match only in part, but the field has to be equal. A report
            // with the right words at the wrong place does not count, and an empty field in the
            // table matches only a report on the component as a whole.
            const auto seen = [&](const std::vector<engine::content::ContentError>& list) {
                for (const engine::content::ContentError& e : list)
                    if (e.ToString().find(fault.message) != std::string::npos &&
                        e.field == fault.field)
                        return true;
                return false;
            };
            // Prints both lists on a failure, so that a report that landed in the wrong list, or
            // with other words, can be seen at once.
            EXPECT_TRUE(seen(found)) << (full ? "full check" : "load") << ": "
                                     << engine::content::FormatErrors(result.errors)
                                     << engine::content::FormatErrors(result.warnings);
            EXPECT_FALSE(seen(other)) << (full ? "full check" : "load");
        }
    }
}

}  // namespace
