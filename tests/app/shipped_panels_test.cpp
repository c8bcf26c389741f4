// The dialogue box and the item panel of the shipped gameplay scene, tapped as a player taps
// them: the box's next and close buttons reach the scene's dialogue box, it shows the speaker's
// portrait and name and moves the speaker's mouth; the item panel's slots are the game manager's,
// its popups open over it, and its Home button leaves the level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "app/desktop.hpp"
#include "app/game_app.hpp"
#include "game/cutscenes/chat_box.hpp"
#include "game/cutscenes/talking_mouth.hpp"
#include "game/flow/game_manager.hpp"
#include "game/tasks/item_requirments.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/click_by_path.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "support/content_window.hpp"

namespace {

// Drives the gameplay scene's dialogue box and item panel twice: headless, checking objects found
// by path, and in a window, checking that pictures get drawn. StartTalk and RequireItems do not
// load test content. They overwrite components of the scene that is already running, so MainScene
// must be loaded before either is called. Headless tests go through Play, which stops at the
// instruction with its OK button still unpressed. What the item panel should show has to be set up
// before that button is tapped, while a talk is started after it.
const std::string kContent = std::string(HW_SOURCE_DIR) + "/content";

engine::Asset<engine::Sprite> Sprite(engine::World& world, std::string_view name) {
    return world.Get<engine::Assets>().Find<engine::Sprite>(name);
}

// The running level's first talk: a line of the mother's, then one of the dad's that gives
// walking control back; started as a task would start it.
game::ChatBox& StartTalk(engine::World& world) {
    // Needs the gameplay scene loaded: the object and its component are used without a null check.
    auto& box = *world.FindByPath("/Dialogue")->GetComponent<game::ChatBox>();
    game::ChatBox::Dialogues mother, dad;
    mother.chat = "Breakfast is ready! Come and sit down, the eggs are getting cold.";
    mother.player = world.FindByPath("/Family/Mother");
    mother.img = {Sprite(world, "PortraitMother")};
    dad.chat = "Coming!";
    dad.player = world.FindByPath("/Family/Dad");
    dad.img = {Sprite(world, "PortraitDad")};
    // Marks the line whose end returns the joystick, which the dialogue test checks after closing
    // the box.
    dad.controls = true;
    // Leaves the first mode with exactly one level entry, so Levels[0] exists whatever the scene
    // held. It matches the mode 0 and level 0 that Play selects.
    box.ModeDialogue[0].Levels.resize(1);
    game::ChatBox::LevelTalk talk;
    // The entry at index 0 is a blank one. The first line the tests expect on screen is the
    // mother's, at index 1, followed by the dad's at index 2.
    talk.chatNum = {game::ChatBox::Dialogues{}, mother, dad};
    box.ModeDialogue[0].Levels[0].talk = {talk};
    // Starts the talk, so the lines must already be in place.
    box.LevelStatements();
    return box;
}

// The running level requires three items (the panel is filled again with them).
game::ItemRequirments* RequireItems(engine::World& world) {
    auto* items = game::GameManager::Instance->CurrentLevel()
                      ->levelsData->GetComponent<game::ItemRequirments>();
    // Null when the level's data object carries no item requirements; callers assert on it before
    // going on.
    if (!items) return nullptr;
    items->IsItemRequired = true;
    // The count and the three lists below go together: entry i of each describes slot Item i of
    // the panel, so changing the number of items means changing all four.
    items->TotalRequired_Items = 3;
    items->RequiredIcons = {Sprite(world, "Dress1Thumb"), Sprite(world, "Headphone1Thumb"),
                            Sprite(world, "Watch1Thumb")};
    // One price the tests' coins cover, one they do not, and one that costs nothing.
    items->PriceItems = {50, 300, 0};
    items->KeysItems = {"TestItemA", "TestItemB", "TestItemC"};
    // Fills the slots from the fields set above, so it has to come last.
    items->UpdateUI();
    return items;
}

// Each test gets its own fixture and so its own world, which keeps the scene edits made by the
// helpers out of the next test.
class ShippedPanels : public ::testing::Test {
  protected:
    ShippedPanels() : world(Options()) {
        world.MakeCurrent();
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(app::RegisterScenes(world, kContent));
    }
    static engine::WorldOptions Options() {
        engine::WorldOptions options;
        options.logToStderr = false;
        return options;
    }
    // The first level of the first mode, past its instruction.
    void Play() {
        // Both indices count from 0 and are stored before the scene opens, so the choice of level
        // is there when it starts.
        world.Prefs().SetInt("SelectedMode", 0);
        world.Prefs().SetInt("SelectedLevels", 0);
        std::ostringstream out;
        ASSERT_TRUE(app::OpenFirstScene(world, kContent, "MainScene", out)) << out.str();
        // Allows up to 1800 frames for the button to appear, and does not press it, so a test can
        // still change the level's requirements first.
        ASSERT_TRUE(StepUntil([&] { return Shown("/Canvas/Instruction/Ok"); }, 30.0));
    }
    // Tests the condition before each frame, so one that already holds costs no step, and once
    // more after the last. A limit of 5.0 seconds is 300 frames.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (done()) return true;
            world.Step(1.0f / 60);
        }
        return done();
    }
    // An object that does not exist counts as not shown, the same as an inactive one. When a path
    // changes in the scene, the checks that expect false need updating too.
    bool Shown(const std::string& path) {
        engine::SceneObject* o = world.FindByPath(path);
        return o && o->ActiveInHierarchy();
    }
    bool Tap(const std::string& path) {
        const engine::ui::ClickResult r = engine::ui::ClickByPath(world, path);
        EXPECT_TRUE(r.clicked) << path << ": " << r.reason;
        // Gives the scene one frame to react, so checks right after a tap see its result.
        world.Step(1.0f / 60);
        return r.clicked;
    }
    std::string TextOf(const std::string& path) {
        return world.FindByPath(path)->GetComponent<engine::Text>()->GetText();
    }
    game::GameManager& Gm() { return *game::GameManager::Instance; }

    engine::World world;
};

TEST_F(ShippedPanels, TheDialogueBoxShowsTheSpeakerAndItsButtonsPlayTheTalk) {
    Play();
    ASSERT_TRUE(Tap("/Canvas/Instruction/Ok"));
    game::ChatBox& box = StartTalk(world);
    // The line appears gradually, so the exact text can be compared only once it is fully typed.
    ASSERT_TRUE(StepUntil([&] { return box.Typed(); }, 5.0));

    EXPECT_TRUE(Shown("/Canvas/Dialog"));
    EXPECT_EQ(TextOf("/Canvas/Dialog/Line"),
              "Breakfast is ready! Come and sit down, the eggs are getting cold.");
    EXPECT_EQ(TextOf("/Canvas/Dialog/Name"), "Mother");
    // Kept and read again after Next: the same image component shows each speaker, with only its
    // sprite changed.
    const auto* photo =
        world.FindByPath("/Canvas/Dialog/Portrait/Photo")->GetComponent<engine::Image>();
    EXPECT_EQ(photo->GetSprite().Name(), "PortraitMother");
    auto mouth = [&](const char* who) {
        return world.FindByPath(std::string("/Family/") + who)->GetComponent<game::TalkingMouth>();
    };
    ASSERT_NE(mouth("Mother"), nullptr);
    EXPECT_TRUE(mouth("Mother")->Talking());
    // The close button stays hidden while another line follows; on the dad's line, the last, it is
    // tapped.
    EXPECT_FALSE(Shown("/Canvas/Dialog/Close"));

    ASSERT_TRUE(Tap("/Canvas/Dialog/Next"));
    ASSERT_TRUE(StepUntil([&] { return box.Typed(); }, 5.0));
    EXPECT_EQ(TextOf("/Canvas/Dialog/Line"), "Coming!");
    EXPECT_EQ(photo->GetSprite().Name(), "PortraitDad");
    EXPECT_FALSE(mouth("Mother")->Talking());
    EXPECT_TRUE(mouth("Dad")->Talking());

    ASSERT_TRUE(Tap("/Canvas/Dialog/Close"));
    EXPECT_FALSE(Shown("/Canvas/Dialog"));
    EXPECT_FALSE(mouth("Dad")->Talking());
    EXPECT_TRUE(Shown("/Canvas/Controls/Joystick")) << "the last line gave walking control back";
}

TEST_F(ShippedPanels, TheItemPanelFillsItsSlotsShowsItsPopupsOverItAndLeavesForHome) {
    // Pays for Item0 at 50 and leaves 50, too little for Item1 at 300, which is what brings up the
    // popup.
    world.Prefs().SetInt("TotalCoins", 100);
    Play();
    // Before OK is tapped, because dismissing the instruction is what opens the item panel.
    game::ItemRequirments* items = RequireItems(world);
    ASSERT_NE(items, nullptr);
    ASSERT_TRUE(items->Filled());
    ASSERT_TRUE(Tap("/Canvas/Instruction/Ok"));
    EXPECT_TRUE(Shown("/Canvas/ItemPop"));
    // The level does not count as running while the panel waits for its items.
    EXPECT_FALSE(Gm().InLevel());
    EXPECT_EQ(TextOf("/Canvas/ItemPop/Item1/Price/Text"), "300");
    EXPECT_TRUE(Shown("/Canvas/Coins")) << "the coin counter stays in view";

    ASSERT_TRUE(Tap("/Canvas/ItemPop/Item0/Buy"));
    EXPECT_TRUE(Shown("/Canvas/ItemPop/Item0/Tick"));
    ASSERT_TRUE(Tap("/Canvas/ItemPop/Item1/Buy"));
    EXPECT_TRUE(Shown("/Canvas/Popup"));
    EXPECT_EQ(TextOf("/Canvas/Popup/Heading"), "Not Enough coins");
    ASSERT_TRUE(Tap("/Canvas/Popup/OkButton")) << "the popup is over the panel";
    // Only one of the three items is owned, so the panel still makes its free offer and does not
    // show Done.
    EXPECT_TRUE(Shown("/Canvas/ItemPop/Free"));
    EXPECT_FALSE(Shown("/Canvas/ItemPop/Done"));

    ASSERT_TRUE(Tap("/Canvas/ItemPop/Home"));
    // A second frame after the one inside Tap, so the scene change is complete before the name is
    // read.
    world.Step(1.0f / 60);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "SplashScene");
}

// What the player sees of both, in the window (pictures kept with HW_SCREENSHOT_DIR).
// The walking HUD keeps to the screen's edges on landscape phones (16:9 to 21:9): none of its
// pictures or texts
// reaches into the middle two thirds of the screen, where the task rings and markers a player
// walks to show (the minimap's plan is clipped to the minimap by its mask).
TEST_F(ShippedPanels, TheWalkingHudKeepsOutOfTheMiddleOfTheScreen) {
    Play();
    // Everything the HUD can show at once while the player walks (or waits at a task).
    for (const char* path :
         {"/Canvas/Hud", "/Canvas/Coins", "/Canvas/Controls", "/Canvas/Controls/Joystick",
          "/Canvas/Controls/Sprint", "/Canvas/JoystickHint", "/Canvas/TaskPanel",
          "/Canvas/StartTask", "/Canvas/Notification"}) {
        engine::SceneObject* o = world.FindByPath(path);
        ASSERT_NE(o, nullptr) << path;
        // Turns everything on together, so the check covers the fullest HUD and not just what this
        // moment of the level shows.
        o->SetActive(true);
    }
    int checked = 0;
    for (const glm::vec2 size : {glm::vec2(1920, 1080), glm::vec2(1280, 720), glm::vec2(2340, 1080),
                                 glm::vec2(2520, 1080)}) {
        world.Get<engine::Screen>().SetSize(size);
        // Lets the layout follow the new screen size before any corners are read.
        world.Step(1.0f / 60);
        // On 1920 x 1080 the middle runs from (320, 180) to (1600, 900).
        const glm::vec2 lo = size / 6.0f, hi = size * (5.0f / 6.0f);
        engine::SceneObject* canvas = world.FindByPath("/Canvas");
        for (const char* root : {"Hud", "Coins", "Controls", "JoystickHint", "TaskPanel",
                                 "StartTask", "Notification"}) {
            for (auto* g : canvas->Find(root)->GetComponentsInChildren<engine::Graphic>()) {
                // What the minimap's mask clips is drawn inside the minimap only.
                bool masked = false;
                // The search begins at the parent, so a graphic on the masking object itself is
                // still checked.
                for (auto* p = g->Object().Parent(); p && !masked; p = p->Parent())
                    masked = p->GetComponent<engine::RectMask>() != nullptr;
                if (masked || !g->IsActiveAndEnabled() || g->Alpha() <= 0.0f) continue;
                auto* rect = g->GetComponent<engine::RectTransform>();
                if (!rect) continue;
                // Starts inside out, so the first corner replaces both values; the result is the
                // upright box around the rectangle, even if it is rotated.
                glm::vec2 a(1e9f), b(-1e9f);
                for (const glm::vec2& c : rect->ScreenCorners()) {
                    a = glm::min(a, c);
                    b = glm::max(b, c);
                }
                ++checked;
                // Strict comparisons: on a 1920 wide screen, a box ending at exactly x = 320
                // touches the middle but does not reach into it.
                const bool inside = a.x < hi.x && b.x > lo.x && a.y < hi.y && b.y > lo.y;
                EXPECT_FALSE(inside) << g->Object().Path() << " reaches into the middle of a "
                                     << size.x << " x " << size.y << " screen: (" << a.x << ", "
                                     << a.y << ") to (" << b.x << ", " << b.y << ")";
            }
        }
    }
    // Guards against passing because nearly everything was skipped: over four sizes this asks for
    // more than ten graphics a size on average.
    EXPECT_GT(checked, 40);
}

TEST(WindowPanels, TheDialogueBoxAndTheItemPanelDraw) {
    testing_support::ContentWindow window;
    ASSERT_TRUE(window.scenesRegistered);
    // Comes after the scene check, so broken content fails the test even where no window can be
    // opened.
    if (!window.desktop) GTEST_SKIP() << "no display and no offscreen driver: " << window.error;
    engine::World& world = window.world;
    // Buying Item0 for 50 leaves 70, Item2 is free, and Item1 at 300 then brings up the popup.
    world.Prefs().SetInt("TotalCoins", 120);
    ASSERT_TRUE(world.Scenes().LoadSceneNow("MainScene"));
    const auto step = [&](double seconds) {
        for (int i = 0; i < seconds * 60; ++i)
            world.Step(1.0f / 60);
    };
    step(8.0);  // the instruction is typed
    const char* keep = std::getenv("HW_SCREENSHOT_DIR");
    const auto dir = keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
    // The size limit is a cheap test that something was drawn, since a nearly uniform picture
    // compresses to very little. Pictures are deleted again unless a folder was given to keep
    // them.
    const auto shot = [&](const char* name) {
        const auto file = dir / name;
        ASSERT_TRUE(window.desktop->WriteScreenshot(file));
        EXPECT_GT(std::filesystem::file_size(file), 20000u) << "a near-empty picture";
        if (!keep) std::filesystem::remove(file);
    };
    ASSERT_NE(RequireItems(world), nullptr);
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/Instruction/Ok"));
    step(0.2);
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/ItemPop/Item0/Buy"));
    step(0.5);
    shot("panels-items.png");
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/ItemPop/Item2/Buy"));
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/ItemPop/Item1/Buy"));
    step(0.2);
    shot("panels-items-not-enough-coins.png");
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/Popup/OkButton"));

    // Item1 is still unbought, so the manager is called directly instead of going through the
    // panel.
    game::GameManager::Instance->StartOk();
    StartTalk(world);
    // Next is never pressed, so the mother remains the speaker for the mouth pictures below.
    step(2.5);
    shot("panels-dialogue.png");

    // The speaker's face, close up, with the mouth open and then closed.
    engine::SceneObject& camera = *world.FindByPath("/Main Camera");
    // Switches off everything on the camera object except the camera itself, so that no other
    // component moves it away from the close-up.
    for (const auto& c : camera.Components())
        if (c.get() != camera.GetComponent<engine::Camera>()) c->SetEnabled(false);
    engine::SceneObject& mother = *world.FindByPath("/Family/Mother");
    const engine::Transform& head =
        world.FindByPath("/Family/Mother/Rig/Hips/Spine/Head/Mouth")->GetTransform();
    // The mother's forward direction in the world. The camera is set 0.7 along it from the mouth,
    // slightly raised, and turned to look back the opposite way.
    const glm::vec3 front = mother.GetTransform().Rotation() * glm::vec3(0, 0, 1);
    camera.GetTransform().SetPosition(head.Position() + front * 0.7f + glm::vec3(0, 0.05f, 0));
    camera.GetTransform().SetRotation(engine::LookRotation(-front));
    auto* mouth = mother.GetComponent<game::TalkingMouth>();
    for (bool open : {true, false}) {
        // The mouth opens and closes on its own while the talk goes on, so this waits up to 30
        // frames, half a second, for the wanted state and takes the picture on that frame.
        for (int i = 0; i < 30 && mouth->IsOpen() != open; ++i)
            world.Step(1.0f / 60);
        ASSERT_EQ(mouth->IsOpen(), open);
        shot(open ? "panels-mouth-open.png" : "panels-mouth-closed.png");
    }
}

}  // namespace
