/*
 * Checks how a World switches between registered scenes and how its preferences outlive it. A load
 * asked for through LoadScene or LoadSceneAsync takes effect inside Step, while LoadSceneNow
 * builds before it returns. A static count of OnDestroy calls shows that the old scene's
 * components were torn down, and a scripted staged load reports back what the manager asked of it.
 * The last test opens several worlds one after another on the same directory to stand in for
 * restarts.
 */
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include <gmock/gmock.h>

#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "support/world_fixture.hpp"

using namespace engine;

namespace {

struct Counter : Component {
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

class Scenes : public testing_support::WorldTest {
  protected:
    // The order of registration gives the scene indices the tests rely on: MainMenu is 0 and InApp
    // is 1.
    Scenes() {
        world.Scenes().Register("MainMenu", [](World& w) {
            w.CreateObject("Menu").AddComponent<Counter>();
            return true;
        });
        world.Scenes().Register("InApp", [](World& w) {
            w.CreateObject("Wardrobe").AddComponent<Counter>();
            return true;
        });
        // The count is static and shared by the tests of one process, so it starts from zero here;
        // otherwise objects destroyed by an earlier test would be added in.
        Counter::destroyed = 0;
    }
};

TEST_F(Scenes, LoadsByNameIgnoringCaseAndByIndexAtTheEndOfTheFrame) {
    SceneManager& s = world.Scenes();
    EXPECT_EQ(s.IndexOf("inapp"), 1);
    ASSERT_TRUE(s.LoadSceneNow("MainMenu"));
    EXPECT_NE(world.FindByName("Menu"), nullptr);

    EXPECT_TRUE(s.LoadScene("inapp"));
    EXPECT_NE(world.FindByName("Menu"), nullptr) << "the switch waits for the end of the frame";
    Step();
    EXPECT_EQ(world.FindByName("Menu"), nullptr);
    EXPECT_NE(world.FindByName("Wardrobe"), nullptr);
    EXPECT_EQ(s.ActiveSceneName(), "InApp");
    // Only the Menu object's counter has been destroyed; the one on Wardrobe is still alive.
    EXPECT_EQ(Counter::destroyed, 1);

    EXPECT_TRUE(s.LoadScene(0));
    Step();
    EXPECT_EQ(s.ActiveSceneIndex(), 0);
    EXPECT_FALSE(s.LoadScene("Nowhere"));
    EXPECT_FALSE(s.LoadScene(7));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scene 'Nowhere' is not in the build"));
}

TEST_F(Scenes, PersistentObjectsSurviveLoadsAndTheRestIsDropped) {
    world.Scenes().LoadSceneNow("MainMenu");
    SceneObject& ads = world.CreateObject("AdManager");
    SceneObject& music = world.CreateObject("Music");
    SceneObject& player = world.CreateObject("Player", &music);
    SceneObject& stand = world.CreateObject("Stand");
    stand.GetTransform().SetPosition({5, 0, 0});
    SceneObject& speaker = world.CreateObject("Speaker", &stand);
    speaker.GetTransform().SetLocalPosition({0, 1, 0});
    world.KeepAcrossLoads(ads);
    world.KeepAcrossLoads(music);
    world.KeepAcrossLoads(speaker);  // moved to the roots; its stand is not kept
    EXPECT_EQ(speaker.Parent(), nullptr);
    world.Scenes().ReloadActiveScene();
    Step();
    EXPECT_EQ(world.FindByName("AdManager"), &ads);
    EXPECT_EQ(world.FindByPath("/Music/Player"), &player);
    EXPECT_EQ(world.FindByPath("/Speaker"), &speaker);
    // The stand is at (5, 0, 0) and the speaker sits at local (0, 1, 0), so the world position to
    // preserve is (5, 1, 0).
    EXPECT_EQ(speaker.GetTransform().Position(), glm::vec3(5, 1, 0)) << "its world pose stays";
    EXPECT_EQ(world.FindByName("Stand"), nullptr);
    // The four roots are AdManager, Music, Speaker and the Menu built anew by the reload; Player
    // is kept through its parent Music and is no root.
    EXPECT_EQ(world.Roots().size(), 4u);
    EXPECT_EQ(Counter::destroyed, 1);
}

TEST_F(Scenes, AnAsyncLoadOfACodeSceneIsReadyAtOnceAndWaitsForActivation) {
    world.Scenes().LoadSceneNow("MainMenu");
    auto op = world.Scenes().LoadSceneAsyncMutable("InApp");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    Step();
    EXPECT_FLOAT_EQ(op->progress, 0.9f) << "nothing to do before the switch";
    Step(3);
    EXPECT_FALSE(op->isDone) << "held until activation is allowed";
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "MainMenu");
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "InApp");
}

// A staged load that builds one "Part" object per unit of budget under a held root, and records
// what the manager asks of it.
struct FakeLoad : SceneLoad {
    // Kept outside the load because the manager receives the load in a unique_ptr, and the test
    // reads these notes after a cancel or a switch.
    struct Calls {
        std::vector<size_t> budgets;
        bool cancelled = false;
        bool activated = false;
        bool menuGoneAtActivation = false;
    };
    FakeLoad(World& w, int total, Calls& calls) : world(w), total(total), calls(calls) {}
    bool Advance(size_t budget) override {
        calls.budgets.push_back(budget);
        // Capped at the total, so with 10 units and a budget of 4 the count runs 4, 8, 10 and then
        // stays at 10.
        built = std::min<int>(total, built + static_cast<int>(budget));
        return built == total;
    }
    float Progress() const override { return static_cast<float>(built) / total; }
    bool Activate() override {
        calls.activated = true;
        // Looked up at the moment of activation, since by the time Step returns the test could no
        // longer tell which came first, the unload or the activation.
        calls.menuGoneAtActivation = world.FindByName("Menu") == nullptr;
        world.CreateObject("Staged");
        return true;
    }
    void Cancel() override { calls.cancelled = true; }
    World& world;
    int total;
    int built = 0;
    Calls& calls;
};

TEST_F(Scenes, AStagedLoadAdvancesUnderTheBudgetAndSwitchesWhenReadyAndAllowed) {
    SceneManager& s = world.Scenes();
    FakeLoad::Calls calls, replaced, beaten;
    FakeLoad::Calls* next = &replaced;
    // The plain builder returns false, so success has to come from the staged factory. The factory
    // reads next through a reference, which lets the test choose the record for each load.
    s.Register(
        "Level", [](World&) { return false; },
        [&](World& w) { return std::make_unique<FakeLoad>(w, 10, *next); });
    s.LoadSceneNow("MainMenu");
    s.SetBuildBudget(4);

    // A second asynchronous load replaces the first, which is cancelled.
    s.LoadSceneAsync("Level");
    // Redirected only after the first request: the factory has run inside that call, so the first
    // load keeps writing to replaced.
    next = &calls;
    auto op = s.LoadSceneAsyncMutable("Level");
    EXPECT_TRUE(replaced.cancelled);
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 4; ++i) {
        Step();
        progress.push_back(op->progress);
    }
    // The build is complete on the third call, yet Advance is still called on the fourth frame
    // while activation is held back.
    EXPECT_EQ(calls.budgets, (std::vector<size_t>{4, 4, 4, 4}));
    // The load's own progress is scaled by 0.9 until the switch: 0.4 gives 0.36, 0.8 gives 0.72,
    // and a finished build waits at 0.9.
    EXPECT_THAT(progress, testing::Pointwise(testing::FloatEq(), {0.36f, 0.72f, 0.9f, 0.9f}));
    EXPECT_FALSE(calls.activated);
    EXPECT_NE(world.FindByName("Menu"), nullptr) << "the old scene plays until the switch";

    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(calls.activated);
    EXPECT_TRUE(calls.menuGoneAtActivation) << "the old scene is unloaded first";
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_EQ(s.ActiveSceneName(), "Level");
    EXPECT_NE(world.FindByName("Staged"), nullptr);

    // A direct load wins over an asynchronous one under way.
    next = &beaten;
    auto lost = s.LoadSceneAsync("Level");
    s.LoadScene("MainMenu");
    Step();
    EXPECT_TRUE(beaten.cancelled);
    EXPECT_FALSE(beaten.activated);
    // The operation that lost is left not done, so code waiting on isDone alone would not be told
    // of the cancel.
    EXPECT_FALSE(lost->isDone);
    EXPECT_FALSE(s.LoadPending());
    EXPECT_EQ(s.ActiveSceneName(), "MainMenu");
}

TEST(WorldPrefs, PreferencesSurviveARestartOnAFileAndAGarbageFileIsSetAside) {
    // The process id keeps test runs going on side by side out of each other's files.
    const auto dir =
        std::filesystem::temp_directory_path() / ("hw-world-prefs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    WorldOptions o;
    o.dataDir = dir;
    o.logToStderr = false;
    {
        World w(o);
        w.Prefs().SetInt("TotalCoins", 400);
        w.Prefs().SetFloat("MusicOnPref", 0.25f);
        w.Step(0.016f);  // the end of the frame commits
    }
    {
        World w(o);
        EXPECT_EQ(w.Prefs().GetInt("TotalCoins"), 400);
        // The fallback of 1.0 differs from the stored 0.25, so a lost value can't pass for a saved
        // one.
        EXPECT_FLOAT_EQ(w.Prefs().GetFloat("MusicOnPref", 1.0f), 0.25f);
        w.Prefs().SetInt("SelectedLevels", 3);
    }  // and so does the end of the world
    {
        World w(o);
        EXPECT_EQ(w.Prefs().GetInt("SelectedLevels"), 3);
    }
    {
        // The mode "wb" truncates the database the earlier worlds wrote, so their values are gone
        // and the next world finds only this text.
        std::FILE* f = std::fopen((dir / "prefs.db").c_str(), "wb");
        std::fputs("this is not a database, just garbage bytes of a broken save", f);
        std::fclose(f);
    }
    World w(o);
    LogCapture cap(w.GetLog());
    EXPECT_EQ(w.Prefs().GetInt("TotalCoins"), 0) << "starts from defaults";
    int setAside = 0;
    // A find result of 0 means that the name starts with the prefix, so the current prefs.db isn't
    // counted.
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find("prefs.db.damaged-") == 0) ++setAside;
    EXPECT_EQ(setAside, 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
