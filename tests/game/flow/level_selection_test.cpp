// The selection screen as shipped: mode buttons from the unlock state, the two-video unlock of
// mode 1, the automatic unlock, the level list with its playable, skip and locked buttons.
#include <gtest/gtest.h>

#include <algorithm>

#include "chain_fixture.hpp"
#include "game/flow/cl_manager.hpp"
#include "game/flow/cl_progress.hpp"
#include "game/flow/set_level.hpp"
#include "game/ui_motion/scale_animation.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/prefs/pref_store.hpp"

namespace chain_test {
namespace {

const std::string kModes = "/Canvas/ModesPanel/";
const std::string kGrid = "/Canvas/LevelsPanel/Scroll/Viewport/Grid/";

class Selection : public ChainTest {
  protected:
    engine::Button& ModeButton(int i) {
        return *Obj(kModes + "Mode" + std::to_string(i)).GetComponent<engine::Button>();
    }
    std::string SpriteOf(const std::string& path) {
        const auto& sprite = Obj(path).GetComponent<engine::Image>()->GetSprite();
        return sprite ? sprite->name : std::string();
    }
    // Opens the list of a mode through its button and the loading panel.
    void OpenMode(int i) {
        Tap(kModes + "Mode" + std::to_string(i));
        ASSERT_TRUE(StepUntil([&] { return Shown("/Canvas/LevelsPanel"); }, 5.0));
        Step();
    }
    struct LevelButton {
        bool interactable;
        bool labelShown;
        std::string label, sprite;
        bool pulsing;
    };
    LevelButton Level(int number) {
        const std::string path = kGrid + "Level" + std::to_string(number);
        engine::SceneObject& o = Obj(path);
        auto* text = o.GetComponentInChildren<engine::Text>(true);
        auto* pulse = o.GetComponent<game::ScaleAnimation>();
        return {o.GetComponent<engine::Button>()->IsInteractable(), text->Object().ActiveSelf(),
                text->GetText(), SpriteOf(path), pulse && pulse->Enabled()};
    }
    int Prefs(const char* key) { return world.Prefs().GetInt(key, 0); }
    // How many levels the shipped catalogue gives mode 0 (at least three, which the cases
    // below need): a level added to the content changes nothing here.
    int CareerLevels() {
        const int count = game::CLManager::Instance->gameData->gameModes[0].levels.count;
        EXPECT_GE(count, 3);
        return count;
    }
};

TEST_F(Selection, AFreshStoreOffersModeZeroAVideoUnlockOfModeOneAndItsFirstLevel) {
    Open("LevelSelector");
    EXPECT_TRUE(ModeButton(0).IsInteractable());
    EXPECT_FALSE(Shown(kModes + "Mode0/Lock"));
    EXPECT_EQ(SpriteOf(kModes + "Mode0"), "ModeCareer");  // its default picture
    EXPECT_TRUE(ModeButton(1).IsInteractable());
    EXPECT_TRUE(Shown(kModes + "Mode1/Lock"));
    EXPECT_TRUE(Shown(kModes + "Mode1/AdsText"));
    EXPECT_EQ(TextAt(kModes + "Mode1/AdsText"), "0/2");
    EXPECT_FALSE(ModeButton(2).IsInteractable());
    EXPECT_TRUE(Shown(kModes + "Mode2/Lock"));
    EXPECT_FALSE(Shown(kModes + "Mode0/AdsText"));

    // The list opens behind the loading panel, 3 s after the tap, with the large banner up.
    Tap(kModes + "Mode0");
    StepFor(2.8);
    EXPECT_FALSE(Shown("/Canvas/LevelsPanel"));
    EXPECT_TRUE(game::AdManager::Instance->largeBanner->IsDisplayed());
    StepFor(0.4);
    EXPECT_TRUE(Shown("/Canvas/LevelsPanel"));
    EXPECT_FALSE(Shown("/Canvas/ModesPanel"));
    EXPECT_FALSE(game::AdManager::Instance->largeBanner->IsDisplayed());

    const LevelButton one = Level(1), two = Level(2), three = Level(3);
    EXPECT_TRUE(one.interactable && one.labelShown && one.pulsing);
    EXPECT_EQ(one.label, "1");
    EXPECT_EQ(one.sprite, "LevelButton");
    EXPECT_TRUE(two.interactable);
    EXPECT_FALSE(two.labelShown);
    EXPECT_FALSE(two.pulsing);
    EXPECT_EQ(two.sprite, "LevelButtonSkip");
    EXPECT_FALSE(three.interactable);
    EXPECT_TRUE(three.labelShown);
    EXPECT_EQ(three.label, "3");
    EXPECT_EQ(three.sprite, "LevelLocked");
    EXPECT_EQ(game::CLManager::Instance->LevelButtons().size(), size_t(CareerLevels()));
}

TEST_F(Selection, TwoWatchedVideosUnlockModeOneAndAMissingVideoChangesNothing) {
    Open("LevelSelector");
    Tap(kModes + "Mode1");
    ASSERT_TRUE(StepUntil([&] { return Prefs("Mode2Ads") == 1; }, 10.0));
    EXPECT_EQ(TextAt(kModes + "Mode1/AdsText"), "1/2");
    EXPECT_FALSE(Shown("/Canvas/CongratulationPopup"));
    EXPECT_EQ(Prefs("PrankMode"), 0);

    StepFor(2.0);  // the video closes and the next one loads
    Tap(kModes + "Mode1");
    ASSERT_TRUE(StepUntil([&] { return Prefs("PrankMode") == 1; }, 10.0));
    EXPECT_EQ(Prefs("Mode2Ads"), 0);
    EXPECT_EQ(Prefs("SelectedMode"), 1);
    EXPECT_TRUE(Shown("/Canvas/CongratulationPopup"));
    EXPECT_FALSE(Shown(kModes + "Mode1/AdsText"));
    EXPECT_FALSE(Shown(kModes + "Mode1/Lock"));
    EXPECT_EQ(SpriteOf(kModes + "Mode1"), "ModePrank");
    Tap("/Canvas/CongratulationPopup/OkButton");

    // Now the button selects the mode: its one level is playable.
    OpenMode(1);
    EXPECT_TRUE(Level(1).interactable && Level(1).pulsing);

    // No video to be had: the popup, and the counter and keys stay.
    Network().Configure(engine::AdNetworkSettings::NoFill());
    world.Prefs().DeleteAll();
    Open("LevelSelector");
    StepFor(6.0);  // the held rewarded video runs out
    game::AdManager::Instance->rewardedAd.Set(nullptr);
    Tap(kModes + "Mode1");
    EXPECT_TRUE(Shown("/Canvas/VideoNotAvailable"));
    EXPECT_EQ(Prefs("Mode2Ads"), 0);
    EXPECT_EQ(Prefs("PrankMode"), 0);
}

TEST_F(Selection, ReachingTheLastLevelOfModeZeroUnlocksModeOneWhenTheScreenOpens) {
    Open("LevelSelector");
    const int last = CareerLevels();
    world.Prefs().SetInt("CareerModeLevels", last - 1);
    Open("LevelSelector");
    EXPECT_EQ(Prefs("PrankMode"), 1);
    EXPECT_FALSE(Shown(kModes + "Mode1/Lock"));
    EXPECT_FALSE(Shown(kModes + "Mode1/AdsText"));
    OpenMode(0);
    // The last level is the newest and pulses; there is nothing left to skip to.
    EXPECT_TRUE(Level(last).interactable && Level(last).labelShown && Level(last).pulsing);
    EXPECT_FALSE(Level(1).pulsing);
}

TEST_F(Selection, AWatchedSkipMakesTheLevelPlayableAndOffersTheNextWithoutStartingIt) {
    Open("LevelSelector");
    OpenMode(0);
    Tap(kGrid + "Level2");
    ASSERT_TRUE(StepUntil([&] { return Prefs("CareerModeLevels") == 1; }, 10.0));
    Step();
    EXPECT_EQ(Prefs("SelectedLevels"), 1);
    EXPECT_EQ(Prefs("SelectedMode"), 0);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "LevelSelector");
    EXPECT_TRUE(Level(2).interactable && Level(2).labelShown && Level(2).pulsing);
    EXPECT_FALSE(Level(1).pulsing);
    EXPECT_EQ(Level(3).sprite, "LevelButtonSkip");
    EXPECT_EQ(game::CLManager::Instance->LevelButtons().size(), size_t(CareerLevels()));
}

// Progress values the list is built from, stored or damaged: which levels are playable, and
// which one is the skip offer (0 for none).
TEST_F(Selection, TheListFollowsTheStoredProgressAndSurvivesOneOutOfRange) {
    struct Case {
        int stored;
        int playable;
        int skip;
    };
    Open("LevelSelector");
    const int all = CareerLevels();
    for (const Case c :
         {Case{0, 1, 2}, Case{1, 2, 3}, Case{16, std::min(17, all), all > 17 ? 18 : 0},
          Case{-5, 1, 2}, Case{2147483647, all, 0}}) {
        SCOPED_TRACE(c.stored);
        world.Prefs().SetInt("CareerModeLevels", c.stored);
        Open("LevelSelector");
        OpenMode(0);
        for (int n = 1; n <= all; ++n) {
            const LevelButton b = Level(n);
            EXPECT_EQ(b.interactable && b.labelShown, n <= c.playable) << n;
            EXPECT_EQ(b.sprite == "LevelButtonSkip", n == c.skip) << n;
        }
    }
}

TEST_F(Selection, APlayableLevelStartsThroughTheLoadingScene) {
    Open("LevelSelector");
    OpenMode(0);
    const int clicks = Clicks();
    Tap(kGrid + "Level1");
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(Prefs("SelectedMode"), 0);
    EXPECT_EQ(Prefs("SelectedLevels"), 0);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Loading");
}

TEST_F(Selection, BackGoesToTheModesAndOnToTheWardrobe) {
    Open("LevelSelector");
    OpenMode(0);
    Tap("/Canvas/LevelsPanel/BackButton");
    ASSERT_TRUE(StepUntil([&] { return Shown("/Canvas/ModesPanel"); }, 5.0));
    EXPECT_FALSE(Shown("/Canvas/LevelsPanel"));
    Tap("/Canvas/ModesPanel/BackButton");
    EXPECT_TRUE(ReachScene("InApp", 5.0));
}

class Marks : public testing_support::WorldTest {};

TEST_F(Marks, UpdateLevelRaisesTheSavedMarkOnlyUpwardsAndTheShortcutButtonGoesOnce) {
    engine::SceneObject& manager = world.CreateObject("Manager");
    manager.SetActive(false);
    manager.AddComponent<game::GameManager>();
    auto* progress = manager.AddComponent<game::CLProgress>();
    engine::SceneObject& button = world.CreateObject("Shortcut");
    auto* shortcut = button.AddComponent<game::SetLevel>();
    shortcut->btn = &button;
    manager.SetActive(true);
    Step();

    progress->UpdateLevel("SomeMark", 40);
    EXPECT_EQ(world.Prefs().GetInt("SomeMark"), 41);
    EXPECT_EQ(world.Prefs().GetInt("SavedLevel"), 41);
    shortcut->setLevel();
    Step();
    EXPECT_EQ(world.Prefs().GetInt("Level"), 26);
    EXPECT_EQ(world.Prefs().GetInt("SavedLevel"), 41);  // never lowered
    EXPECT_EQ(world.FindByPath("/Shortcut"), nullptr);
}

}  // namespace
}  // namespace chain_test
