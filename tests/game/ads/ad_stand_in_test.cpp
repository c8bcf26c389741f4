/*
 * Sends rewarded-video requests through the static WatchVideo call and checks which of the two
 * callbacks runs, and when. The fixture counts the outcomes, and readiness is a plain flag on the
 * AdManager that a test sets by hand before the request. No manager is passed along: the request
 * finds it through shared state, so one has to be made first for a video to pay. A payout needs a
 * Step before the counters, the log or the analytics events show it. The last test uses no ads: it
 * builds its own World and compares the in-memory event list with the file.
 */
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/ads/ad_manager.hpp"
#include "game/ads/watch_video.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/sdk/analytics.hpp"
#include "support/world_fixture.hpp"

using game::AdManager;
using game::WatchVideo;

namespace {

class AdStandInTest : public testing_support::WorldTest {
  protected:
    AdManager& MakeManager(const char* name = "Ads") {
        return *world.CreateObject(name).AddComponent<AdManager>();
    }
    void Request(const char* placement) {
        // Both lambdas write to the fixture's counters. The reward one runs on a later frame, so
        // `watched` is meaningful only after a Step.
        WatchVideo::WatchRewardedVideo(
            placement, [this] { ++watched; }, [this] { ++notWatched; });
    }
    int watched = 0;
    int notWatched = 0;
};

TEST_F(AdStandInTest, WithoutAReadyVideoTheNotWatchedCallbackRunsInsideTheCall) {
    Request("SkipLevelMainS_Reward");  // no AdManager at all
    EXPECT_EQ(notWatched, 1);

    AdManager& ads = MakeManager();
    Request("SkipLevelMainS_Reward");
    EXPECT_EQ(notWatched, 2);
    EXPECT_TRUE(log.Contains("[AdManager] Rewarded not ready."));
    // Extra frames, so that a reward queued by either refused request would have arrived before
    // `watched` is read.
    Step(3);
    EXPECT_EQ(watched, 0);
    // One, not two: the first request was made before this manager existed.
    EXPECT_EQ(ads.CountRequests("ShowRewarded SkipLevelMainS_Reward"), 1);
}

TEST_F(AdStandInTest, AReadyVideoPaysOnTheNextFrameAndNamesTheRewardEvent) {
    AdManager& ads = MakeManager();
    ads.rewardedReady = true;
    world.Prefs().SetInt("SelectedMode", 0);
    // Both stored numbers count from zero and the event name counts from one, so mode 0 and level
    // 3 give M1_L4.
    world.Prefs().SetInt("SelectedLevels", 3);

    Request("Spin_Reward");
    EXPECT_EQ(watched, 0) << "the reward arrives later, never inside the call";
    Step();
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(notWatched, 0);
    EXPECT_EQ(world.Get<engine::Analytics>().EventNames(),
              std::vector<std::string>{"Spin_Reward_M1_L4"});
}

TEST_F(AdStandInTest, AThrowingRewardCallbackIsLoggedAndTheNextRequestWorks) {
    AdManager& ads = MakeManager();
    ads.rewardedReady = true;
    WatchVideo::WatchRewardedVideo(
        "Coins_Reward", [] { throw std::runtime_error("boom"); }, [] {});
    // The callback throws during this frame. The exception must end up in the log and not escape
    // from Step.
    Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[AdManager] Reward callback crash: boom"));
    // The ready flag is not set again: the failed payout leaves the manager able to serve the next
    // request.
    Request("Coins_Reward");
    Step();
    EXPECT_EQ(watched, 1);
}

TEST_F(AdStandInTest, ASecondManagerDestroysItselfAndTheFirstSurvivesSceneLoads) {
    world.Scenes().Register("Next", [](engine::World& w) {
        w.CreateObject("Ads").AddComponent<AdManager>();
        return true;
    });
    AdManager& first = MakeManager();
    world.Scenes().LoadScene("Next");
    Step(2);
    EXPECT_EQ(AdManager::Instance, &first);
    int managers = 0;
    // Looking at the roots alone is enough, because both managers sit on root objects.
    for (auto& root : world.Roots())
        if (root->GetComponent<AdManager>()) ++managers;
    EXPECT_EQ(managers, 1);
}

TEST(AnalyticsTest, EventsAreKeptInOrderAndAppendedAsJsonLines) {
    engine::World world;
    const auto file = std::filesystem::temp_directory_path() / "hw_analytics_test.jsonl";
    // The output is appended, so a file left by an earlier run would add to the line count.
    std::filesystem::remove(file);
    auto& analytics = world.Get<engine::Analytics>();
    analytics.LogEvent("before_file");
    ASSERT_TRUE(analytics.SetOutputFile(file));
    analytics.LogEvent("interstitial_ad", {{"placement", "level_up"}});
    analytics.LogEvent("Mode1LevelStart0");
    // An empty path ends the file output before the file is read back.
    analytics.SetOutputFile({});

    EXPECT_EQ(analytics.EventNames(),
              (std::vector<std::string>{"before_file", "interstitial_ad", "Mode1LevelStart0"}));
    EXPECT_EQ(analytics.Count("interstitial_ad"), 1);

    std::ifstream in(file);
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line))
        lines.push_back(nlohmann::json::parse(line));
    // Three events in memory but two lines: "before_file" was logged before there was a file, and
    // it is not written afterwards.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "interstitial_ad");
    EXPECT_EQ(lines[0]["params"]["placement"], "level_up");
    // empty() is true for an empty object and for null alike.
    EXPECT_TRUE(lines[1]["params"].empty());
    std::filesystem::remove(file);
}

}  // namespace
