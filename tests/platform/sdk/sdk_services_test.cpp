// The small SDK services: consent, the device clock, the app state event and analytics (its
// events in memory and as JSON lines, the dependency check and the collection switch).
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "platform/sdk/analytics.hpp"
#include "platform/sdk/app_state.hpp"
#include "platform/sdk/consent.hpp"
#include "platform/sdk/device_clock.hpp"
#include "platform/sdk/main_thread_dispatcher.hpp"
#include "support/world_fixture.hpp"

namespace {

using SdkServices = testing_support::WorldTest;
using ::testing::ElementsAre;

// Checks the small services through a world that is stepped by hand, so a test can tell what
// happens inside a call from what waits for a frame. Consent and the dependency check answer only
// after a step, while app state handlers run within Raise and analytics records an event within
// LogEvent. Failures are looked for in the fixture's log or on a stream passed in, next to a check
// that the remaining work still went on. Where the starting state matters, as with consent, a case
// builds its own world.
TEST_F(SdkServices, ConsentIsGatheredOnTheMainThreadAtTheNextFrameAsTheUserAnswers) {
    struct Case {
        engine::ConsentOutcome outcome;
        engine::ConsentStatus status;
        bool canRequestAds;
        bool error;
    };
    const Case cases[] = {
        {engine::ConsentOutcome::Granted, engine::ConsentStatus::Obtained, true, false},
        {engine::ConsentOutcome::Denied, engine::ConsentStatus::Required, false, false},
        {engine::ConsentOutcome::Error, engine::ConsentStatus::Unknown, false, true},
    };
    for (const Case& c : cases) {
        engine::World w;
        auto& consent = w.Get<engine::ConsentService>();
        EXPECT_FALSE(consent.CanRequestAds()) << "every run starts without consent";
        consent.SetOutcome(c.outcome);
        // The outer optional tells whether the callback ran, the inner one holds its error. With a
        // single optional, an answer without an error would look the same as no answer.
        std::optional<std::optional<std::string>> answer;
        consent.Gather([&](std::optional<std::string> error) { answer = error; });
        EXPECT_FALSE(answer);
        w.Step(0.01f);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->has_value(), c.error);
        EXPECT_EQ(consent.Status(), c.status);
        EXPECT_EQ(consent.CanRequestAds(), c.canRequestAds);
    }
    EXPECT_EQ(engine::ConsentOutcomeFromName("denied"), engine::ConsentOutcome::Denied);
    // An unknown name gives an empty result and not some default outcome.
    EXPECT_FALSE(engine::ConsentOutcomeFromName("maybe"));
}

TEST_F(SdkServices, TheDeviceClockRunsWithTheUnscaledFrameClockAndCanBeSetOnAnyThread) {
    using namespace std::chrono;
    auto& clock = world.Get<engine::DeviceClock>();
    const auto start = clock.Now();
    world.GetTime().timeScale = 0.0f;
    StepFor(2.0);
    EXPECT_NEAR(duration<double>(clock.Now() - start).count(), 2.0, 0.02) << "paused or not";
    clock.Advance(hours(4));
    // Advance adds to the time already run and does not replace it: 4 * 3600 + 2 = 14402 s after
    // the start.
    EXPECT_NEAR(duration<double>(clock.Now() - start).count(), 4 * 3600 + 2.0, 0.02);
    const auto fixed = system_clock::time_point(seconds(1'700'000'000));
    clock.Set(fixed);
    // Can be compared exactly, as no frame has passed since Set.
    EXPECT_EQ(clock.Now(), fixed);
    Step();
    engine::DeviceClock::TimePoint seenElsewhere;
    // The join comes before the read below, so seenElsewhere needs no lock.
    std::thread([&] { seenElsewhere = clock.Now(); }).join();
    EXPECT_EQ(seenElsewhere, clock.Now()) << "another thread reads this frame's time";
}

TEST_F(SdkServices, TheAppStateIsRaisedOncePerChangeToEverySubscriberStillThere) {
    auto& app = world.Get<engine::AppStateEvents>();
    std::vector<std::string> seen;
    // Declared ahead of the first handler, which captures it by reference and reads it only when
    // the state is raised; by then it holds the id of the second subscription.
    int second = 0;
    const int a = app.Subscribe([&](engine::AppState s) {
        seen.push_back(s == engine::AppState::Background ? "background" : "foreground");
        app.Unsubscribe(second);  // the next one goes before its turn
    });
    second = app.Subscribe([&](engine::AppState) { seen.push_back("second"); });
    app.Subscribe([](engine::AppState) { throw std::runtime_error("bad handler"); });
    app.Raise(engine::AppState::Foreground);  // already in the foreground
    app.Raise(engine::AppState::Background);
    app.Raise(engine::AppState::Background);
    app.Unsubscribe(a);
    // A real change, but only the throwing handler is left to hear it. So seen holds the one entry
    // from the first change to the background: the two repeated states raised nothing, and the
    // second handler was removed before its turn.
    app.Raise(engine::AppState::Foreground);
    EXPECT_THAT(seen, ElementsAre("background"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad handler"));
    EXPECT_EQ(app.Current(), engine::AppState::Foreground);
}

TEST_F(SdkServices, AppStateHandlersAndMainThreadActionsRunInsideTheContainment) {
    auto& app = world.Get<engine::AppStateEvents>();
    auto& dispatcher = world.Get<engine::MainThreadDispatcher>();
    std::vector<int> depths;  // how deep in game code the later ones ran
    // An int is not a std::exception, so this takes the path for unknown exceptions, whose message
    // has no text from the thrown value.
    app.Subscribe([](engine::AppState) { throw 7; });
    // Runs after the throwing handler. Had the throw left its level of depth behind, this would
    // read 2 and not 1.
    app.Subscribe([&](engine::AppState) { depths.push_back(world.GetContainment().Depth()); });
    dispatcher.Enqueue([] { throw 7; });
    dispatcher.Enqueue([&] { depths.push_back(world.GetContainment().Depth()); });
    app.Raise(engine::AppState::Background);
    Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "unknown exception in app state handler (background)"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unknown exception in main-thread action"));
    EXPECT_THAT(depths, ElementsAre(1, 1)) << "the others still ran, counted as game code";
}

TEST_F(SdkServices, AnalyticsKeepsEventsInOrderAndAppendsThemAsJsonLines) {
    const auto dir = std::filesystem::temp_directory_path() / "hw_analytics_test";
    // The path is the same for every run and the file is appended to, so lines left by a run that
    // broke off would spoil the count below.
    std::filesystem::remove_all(dir);
    const auto file = dir / "state" / "analytics.jsonl";
    auto& analytics = world.Get<engine::Analytics>();
    analytics.LogEvent("before_file");
    ASSERT_TRUE(analytics.SetOutputFile(file)) << "its folder is made";
    analytics.LogEvent("interstitial_ad", {{"placement", "level_up"}});
    analytics.SetAnalyticsCollectionEnabled(false);
    analytics.LogEvent("dropped");
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent("Mode1LevelStart0");
    analytics.SetOutputFile({});

    EXPECT_EQ(analytics.EventNames(),
              (std::vector<std::string>{"before_file", "interstitial_ad", "Mode1LevelStart0"}));
    std::ifstream in(file);
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line))
        lines.push_back(nlohmann::json::parse(line));
    // Three events in memory but two lines: before_file came before there was a file and is not
    // written later, and dropped, logged while collection was off, is in neither place.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "interstitial_ad");
    EXPECT_EQ(lines[0]["params"]["placement"], "level_up");
    EXPECT_TRUE(lines[1]["params"].empty());
    std::filesystem::remove_all(dir);
}

TEST_F(SdkServices, ALongRunKeepsTheLastEventsInMemoryAndCountsThemAll) {
    auto& analytics = world.Get<engine::Analytics>();
    // Twice the limit and ten more, so old events must have been let go. With a limit of 100 the
    // total would be 210, and the kept events would run from i = 110 to 209.
    const int total = 2 * static_cast<int>(engine::Analytics::kEventsKept) + 10;
    for (int i = 0; i < total; ++i)
        analytics.LogEvent(i % 2 ? "odd" : "even", {{"i", std::to_string(i)}});
    const auto events = analytics.Events();
    ASSERT_EQ(events.size(), engine::Analytics::kEventsKept);
    EXPECT_EQ(events.front().params[0].second,
              std::to_string(total - static_cast<int>(engine::Analytics::kEventsKept)));
    EXPECT_EQ(events.back().params[0].second, std::to_string(total - 1));
    EXPECT_EQ(analytics.EventNames().size(), engine::Analytics::kEventsKept);
    // The counts go on past the kept events: of 210 events 105 are odd and 105 even, though only
    // 100 are still in memory. The total is always even, so both halves are equal.
    EXPECT_EQ(analytics.Count("odd"), total / 2);
    EXPECT_EQ(analytics.Count("even"), total / 2);
    // Resets the counts as well as the events, though the two are kept to different lengths.
    analytics.Clear();
    EXPECT_EQ(analytics.Count("odd"), 0);
    EXPECT_TRUE(analytics.Events().empty());
}

TEST_F(SdkServices, AFailedEventWriteIsReportedOnceOnTheTerminalAndTheEventsGoOn) {
    // A Linux device that can be opened but refuses every write for lack of space, which gives a
    // failing write without filling a disk.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    auto& analytics = world.Get<engine::Analytics>();
    std::ostringstream terminal;
    ASSERT_TRUE(analytics.SetOutputFile("/dev/full", terminal));  // every write: disk full
    for (int i = 0; i < 3; ++i)
        analytics.LogEvent("level_start");
    EXPECT_EQ(analytics.Count("level_start"), 3) << "kept in memory all the same";
    const std::string text = terminal.str();
    // One newline means one report for three failed writes.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("cannot write the analytics event file /dev/full: No space left on device"),
              std::string::npos)
        << text;

    std::ostringstream unused;
    // Folders cannot be made under /proc, so here the opening itself fails. That shows in the
    // return value and in the log, while the failed writes above were reported on the stream.
    EXPECT_FALSE(analytics.SetOutputFile("/proc/no-such-folder/analytics.jsonl", unused));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[Analytics] cannot open the event file /proc/no-such-folder"));
}

TEST_F(SdkServices, TheDependencyCheckAnswersOnTheMainThreadAtTheNextFrame) {
    auto& analytics = world.Get<engine::Analytics>();
    analytics.SetDependencyStatus(engine::DependencyStatus::UnavailableUpdating);
    // Stays empty until the callback runs, so the checks between the steps can tell in which frame
    // the answer came.
    std::optional<engine::DependencyStatus> status;
    bool onMain = false;
    const auto main = std::this_thread::get_id();
    analytics.CheckAndFixDependenciesAsync([&](engine::DependencyStatus s) {
        status = s;
        onMain = std::this_thread::get_id() == main;
    });
    EXPECT_FALSE(status);
    Step();
    EXPECT_FALSE(status) << "the check's answer waits for the next frame";
    // The answer takes two steps: the first still leaves status empty, the second runs the
    // callback on the main thread.
    Step();
    EXPECT_EQ(status, engine::DependencyStatus::UnavailableUpdating);
    EXPECT_TRUE(onMain);
}

}  // namespace
