// The analytics start-up and the connectivity check.
#include <gtest/gtest.h>

#include "game/ads/analytics_initializer.hpp"
#include "game/ads/check_connectivity.hpp"
#include "game/flow/game_clock.hpp"
#include "platform/core/world.hpp"
#include "platform/sdk/analytics.hpp"
#include "platform/sdk/network_reachability.hpp"
#include "support/world_fixture.hpp"

namespace {

using game::AnalyticsInitializer;
using game::CheckConnectivity;

// Make adds the component and returns before it has initialised: the start-up runs in the frames a
// test steps afterwards. A test can therefore set up the analytics service first and check the
// state on both sides of those frames.
class AnalyticsStartUp : public testing_support::WorldTest {
  protected:
    AnalyticsInitializer& Make(const char* name = "Analytics") {
        return *world.CreateObject(name).AddComponent<AnalyticsInitializer>();
    }
};

TEST_F(AnalyticsStartUp, AvailableDependenciesSwitchCollectionOnAndInitialiseOnce) {
    auto& analytics = world.Get<engine::Analytics>();
    // Switched off beforehand, so that finding collection enabled at the end shows the initializer
    // did it and not a default.
    analytics.SetAnalyticsCollectionEnabled(false);
    AnalyticsInitializer& first = Make();
    EXPECT_FALSE(first.IsInitialized());
    Step(2);
    EXPECT_TRUE(first.IsInitialized());
    EXPECT_TRUE(analytics.CollectionEnabled());
    EXPECT_TRUE(log.Contains("[AnalyticsInitializer] Analytics initialized (app [DEFAULT])."));

    // The next scene brings an initializer of its own, so after the load two of them compete for
    // Instance and the earlier one has to win.
    world.Scenes().Register("Next", [](engine::World& w) {
        w.CreateObject("Analytics").AddComponent<AnalyticsInitializer>();
        return true;
    });
    world.Scenes().LoadScene("Next");
    Step(3);
    ASSERT_TRUE(AnalyticsInitializer::Instance);
    const auto id = AnalyticsInitializer::Instance->Id();
    // Slot and generation are compared together, because a slot number by itself could also match
    // a later object that took over a freed slot.
    EXPECT_TRUE(id.slot == first.Id().slot && id.generation == first.Id().generation)
        << "the later one destroyed itself";
    int started = 0;
    // Each matching line adds 1. The captured log still holds the first scene's line, so a total
    // of 1 covers both initializers.
    for (const auto& line : log.Lines())
        started += line.text.find("Analytics initialized") != std::string::npos;
    EXPECT_EQ(started, 1) << "started once";
}

TEST_F(AnalyticsStartUp, UnavailableDependenciesAreLoggedWithTheirStatusAndNothingRetries) {
    const engine::DependencyStatus statuses[] = {
        engine::DependencyStatus::UnavailableDisabled,
        engine::DependencyStatus::UnavailableInvalid,
        engine::DependencyStatus::UnavailableMissing,
        engine::DependencyStatus::UnavailablePermission,
        engine::DependencyStatus::UnavailableUpdaterequired,
        engine::DependencyStatus::UnavailableUpdating,
        engine::DependencyStatus::UnavailableOther,
    };
    // Each status gets a World and a log of its own, so the error count further down belongs to
    // that status alone.
    for (engine::DependencyStatus status : statuses) {
        const std::string name(engine::DependencyStatusName(status));
        SCOPED_TRACE(name);
        engine::WorldOptions o;
        o.logToStderr = false;
        engine::World w(o);
        w.MakeCurrent();
        engine::LogCapture lines(w.GetLog());
        // Set before the component is added, so the start-up meets this status from its first
        // frame.
        w.Get<engine::Analytics>().SetDependencyStatus(status);
        auto* init = w.CreateObject("Analytics").AddComponent<AnalyticsInitializer>();
        // 120 frames of 1/60 s make two seconds. A retry within that time would log a second error
        // and break the count of 1 below.
        for (int i = 0; i < 120; ++i)
            w.Step(1.0f / 60);
        EXPECT_FALSE(init->IsInitialized());
        EXPECT_TRUE(lines.Contains(engine::LogLevel::Error,
                                   "Could not resolve all analytics dependencies: " + name));
        EXPECT_EQ(lines.Count(engine::LogLevel::Error), 1);
    }
    // The worlds of the loop are gone by now, so the fixture's own world becomes the current one
    // again before the teardown.
    world.MakeCurrent();
}

// The panel starts hidden and the check runs in the stepped frames, so a change made by SetOnline
// takes effect at the next Step. The pause is read from the world's time scale: 0 is stopped, 1 is
// running.
class Connectivity : public testing_support::WorldTest {
  protected:
    Connectivity() {
        panel = &world.CreateObject("NoConnection");
        panel->SetActive(false);
        check = world.CreateObject("Check").AddComponent<CheckConnectivity>();
        check->Connection_Canvas = panel;
    }
    void SetOnline(bool online) {
        world.Get<engine::NetworkReachability>().Set(
            online ? engine::Reachability::ReachableViaCarrierDataNetwork
                   : engine::Reachability::NotReachable);
    }
    float Scale() { return world.GetTime().timeScale; }

    engine::SceneObject* panel;
    CheckConnectivity* check;
};

TEST_F(Connectivity, LosingTheNetworkPausesAtOnceAndOnlyTheRetryButtonResumes) {
    Step();
    EXPECT_FALSE(panel->ActiveSelf());
    SetOnline(false);
    Step();
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(Scale(), 0.0f);
    // Called directly, in place of a press on the retry button.
    check->Restore_Connection();
    Step();
    EXPECT_TRUE(panel->ActiveSelf()) << "retry while still offline leaves it up";
    EXPECT_EQ(Scale(), 0.0f);

    SetOnline(true);
    StepFor(1.0);
    EXPECT_TRUE(panel->ActiveSelf()) << "back online, the game waits for the player";
    EXPECT_EQ(Scale(), 0.0f);
    // No frame is stepped between this call and the checks: the retry hides the panel and restarts
    // time within the call itself.
    check->Restore_Connection();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(Connectivity, ResumingKeepsAGameThatWasStoppedBeforeTheConnectionWentStopped) {
    auto& clock = world.Get<game::GameClock>();
    // The clock now has a reason to stand still that is not the connection's. Time runs again once
    // neither of the two holds it, so the retry below hides the panel but leaves the scale at 0.
    clock.Hold(game::GameClock::Reason::Pause);  // the player's pause
    SetOnline(false);
    Step(3);
    SetOnline(true);
    check->Restore_Connection();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(Scale(), 0.0f) << "still paused";

    // A retry when the check stopped nothing changes nothing; the pause's own release runs it.
    check->Restore_Connection();
    EXPECT_EQ(Scale(), 0.0f);
    clock.Release(game::GameClock::Reason::Pause);
    EXPECT_EQ(Scale(), 1.0f);

    // The other way round: a pause released while the network is gone keeps the game stopped.
    SetOnline(false);
    Step();
    // The pause comes and goes while the connection still holds the clock. Releasing one reason
    // must not lift the other, so the scale stays 0 until the retry.
    clock.Hold(game::GameClock::Reason::Pause);
    clock.Release(game::GameClock::Reason::Pause);
    EXPECT_EQ(Scale(), 0.0f);
    SetOnline(true);
    check->Restore_Connection();
    EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(Connectivity, WithEditorSetOrNoPanelTheCheckNeverPauses) {
    check->Editor = true;
    SetOnline(false);
    StepFor(0.5);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(Scale(), 1.0f);
    // The network is still off here. With Editor cleared, the missing panel is what keeps the
    // check from stopping a game it could show no retry button for.
    check->Editor = false;
    check->Connection_Canvas = nullptr;
    StepFor(0.5);
    EXPECT_EQ(Scale(), 1.0f);
}

}  // namespace
