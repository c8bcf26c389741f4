// The prize wheel: its run, the prize of the segment its stop angle names, overlapping runs,
// sounds and a prize list shorter than the wheel; and the coin multiplier of the level end.
#include <string>

#include <nlohmann/json.hpp>

#include "../ads/ads_fixture.hpp"
#include "game/economy/coin_x_animator.hpp"
#include "game/economy/score_manager.hpp"
#include "game/economy/spin_wheel.hpp"
#include "game/economy/spining_manager.hpp"
#include "platform/audio/audio.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/ui/click_by_path.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "support/scene_json.hpp"

namespace {

using nlohmann::json;
using testing_support::Comp;
using testing_support::Obj;

// The wheel's "spin" and "collect" fields and the CountPlayed calls of the sound test use these
// names, so a clip renamed here has to be renamed there too.
const char* const kClips = R"({"assets": [
  {"kind": "audioClip", "name": "Spin", "length": 3.4},
  {"kind": "audioClip", "name": "Collect", "length": 1.0}]})";

// Segments count from 1, so segment n pays entry n - 1: segment 1 pays 100 and segment 7 pays 200.
// The list has one entry for each of the wheel's eight segments.
const std::vector<int> kPrizes{100, 250, 50, 500, 150, 1000, 200, 300};

// The wheel panel with its wheel, the congratulation panel and a wallet.
json WheelScene(const std::vector<int>& prizes) {
    json wheel = Obj("Wheel", {Comp("RectTransform"), Comp("Image"),
                               Comp("AudioSource", {{"playOnAwake", false}}),
                               Comp("SpiningManager", {{"congrats", "/Canvas/Congrats"},
                                                       {"winText", "/Canvas/Congrats/Text"},
                                                       {"PrizeName", prizes},
                                                       {"audioSource", "/Canvas/Panel/Wheel"},
                                                       {"spin", "Spin"},
                                                       {"collect", "Collect"},
                                                       {"SpinerPanel", "/Canvas/Panel"}})});
    // Congrats starts inactive (the last argument), so finding it shown later means that the wheel
    // opened it.
    json canvas = Obj("Canvas", {Comp("RectTransform"), Comp("Canvas")},
                      {Obj("Panel", {Comp("RectTransform"), Comp("Image")}, {wheel}),
                       Obj("Congrats", {Comp("RectTransform"), Comp("Image")},
                           {Obj("Text", {Comp("RectTransform"), Comp("Text")})}, false)});
    return {{"objects", {canvas, Obj("Wallet", {Comp("ScoreManager")})}}};
}

class WheelTest : public ads_test::AdsTest {
  protected:
    WheelTest() {
        for (const auto& e : engine::content::LoadAssetText(world, kClips, "clips.json"))
            ADD_FAILURE() << e.message;
    }
    // Builds the scene with the given prizes, runs one frame and returns the wheel's component.
    // The lambda copies the prizes because it stays registered after the call, when a temporary
    // list such as {100, 250, 50} is gone. Each call builds a new wheel, so take the returned
    // reference again.
    game::SpiningManager& Load(const std::vector<int>& prizes = kPrizes) {
        world.Scenes().Register("Wheel", [prizes](engine::World& w) {
            auto r = engine::content::LoadSceneText(w, WheelScene(prizes).dump(), "wheel.json");
            if (!r.Ok()) ADD_FAILURE() << r.Report();
            return r.Ok();
        });
        EXPECT_TRUE(world.Scenes().LoadSceneNow("Wheel"));
        Step();
        return *world.FindByPath("/Canvas/Panel/Wheel")->GetComponent<game::SpiningManager>();
    }
    engine::Transform& WheelPose() {
        return world.FindByPath("/Canvas/Panel/Wheel")->GetTransform();
    }
    void SetAngle(float degrees) { WheelPose().SetLocalEulerAngles({0, 0, degrees}); }
    float Angle() { return game::SpinWheel::ZAngle(*world.FindByPath("/Canvas/Panel/Wheel")); }
    // An object whose own flag is on still counts as hidden while a parent is off, as the wheel
    // does under a closed panel.
    bool Shown(const char* path) { return world.FindByPath(path)->ActiveInHierarchy(); }
    int Coins() { return world.Prefs().GetInt("TotalCoins"); }
    std::string WinText() {
        return world.FindByPath("/Canvas/Congrats/Text")->GetComponent<engine::Text>()->GetText();
    }
};

// Each segment is 360 / 8 = 45 degrees wide and owns its lower edge but not its upper one: 44.9 is
// still segment 1, 45.0 is already 2. At 100 degrees two whole segments have passed, which gives
// 3.
TEST(SpinWheelSegments, TheSegmentRunsWithIncreasingAngleFromZero) {
    const game::SpinWheel wheel(8);
    EXPECT_FLOAT_EQ(wheel.degrees, 45.0f);
    const std::pair<float, int> cases[] = {{0.0f, 1},   {44.9f, 1},  {45.0f, 2},  {100.0f, 3},
                                           {180.0f, 5}, {269.0f, 6}, {315.0f, 8}, {359.9f, 8}};
    for (const auto& [angle, segment] : cases)
        EXPECT_EQ(wheel.SegmentAt(angle), segment) << angle;

    // A refused setter leaves the old value in place, so the checks below read the defaults 4, 2
    // and 1.
    game::SpinWheel times(8);
    times.setMaxTime(1);  // below minTime: refused
    times.setMinTime(5);  // above maxTime: refused
    EXPECT_FLOAT_EQ(times.maxTime, 4.0f);
    EXPECT_FLOAT_EQ(times.minTime, 2.0f);
    times.setSlowingTime(2);  // not less than 4 - 2: refused
    EXPECT_FLOAT_EQ(times.timeToSlow, 1.0f);
}

// The four starts are turned by nearly the same angle, so the start picks the segment: 0 stops
// between 190 and 200 in segment 5, 90 between 280 and 290 in 7, 200 wraps to between 30 and 40 in
// 1, and 333 to between 163 and 173 in 4.
TEST_F(WheelTest, ARunLasts201StepsEndsJustUnder200DegreesOnAndPaysTheSegmentItStopsAt) {
    game::SpiningManager& wheel = Load();
    int steps = 0;
    int paid = 0;
    // Added once for all four runs; it captures paid by reference, so the loop just resets the
    // variable. It holds a segment number, not coins, and as segments start at 1, zero means that
    // the run is still going.
    wheel.wheel.AddCallback([&](int n) { paid = n; });
    for (const float start : {0.0f, 90.0f, 200.0f, 333.0f}) {
        SCOPED_TRACE(start);
        SetAngle(start);
        paid = 0;
        steps = 0;
        const int before = Coins();
        wheel.spinStart();
        // The limit, about twice a full run, keeps a wheel that never stops from hanging the test;
        // the step count below then fails instead.
        while (paid == 0 && steps < 400) {
            Step();
            ++steps;
        }
        EXPECT_EQ(steps, 201) << "one step a frame";
        // Adding 360 before fmod keeps the result positive when the run passes zero: from 333 to a
        // stop at 172 it is 172 - 333 + 360 = 199.
        const float turned = std::fmod(Angle() - start + 360.0f, 360.0f);
        EXPECT_GT(turned, 190.0f);
        EXPECT_LT(turned, 200.0f);
        const int segment = wheel.wheel.SegmentAt(Angle());
        EXPECT_EQ(paid, segment);
        // Long enough for the prize to reach the stored balance, yet short of the second after
        // which the panels change. With the 0.7 s further down 1.1 s have passed, and the change
        // is due.
        StepFor(0.4);
        EXPECT_EQ(Coins() - before, kPrizes[segment - 1]);
        EXPECT_EQ(WinText(), game::SpiningManager::WinMessage(segment, kPrizes[segment - 1]));
        // A second later the wheel panel gives way to the congratulation panel.
        EXPECT_TRUE(Shown("/Canvas/Panel"));
        StepFor(0.7);
        EXPECT_FALSE(Shown("/Canvas/Panel"));
        EXPECT_TRUE(Shown("/Canvas/Congrats"));
        // Restores both panels for the next start; the wheel is a child of the panel and would
        // stay inactive with it.
        world.FindByPath("/Canvas/Panel")->SetActive(true);
        world.FindByPath("/Canvas/Congrats")->SetActive(false);
    }
    // Segments 5, 7 and 1 are where the starts 0, 90 and 200 stop. Their texts differ in
    // punctuation, so the message depends on the segment as well as on the amount.
    EXPECT_EQ(game::SpiningManager::WinMessage(5, 150), "You earned 150 Coins\n Keep going.");
    EXPECT_EQ(game::SpiningManager::WinMessage(7, 200), "You earned 200 Coins.\n Keep going.");
    EXPECT_EQ(game::SpiningManager::WinMessage(1, 100), "You earned 100 Coins.\n Keep going!");
}

// The second run starts 50 steps into the first, which takes 201, so for about 150 steps both turn
// the wheel. The first run reports its segment while the second is still turning, which is why
// only the last segment is compared with the resting angle.
TEST_F(WheelTest, OverlappingRunsEachPayAndTheWheelTurnsByBoth) {
    game::SpiningManager& wheel = Load();
    std::vector<int> segments;
    wheel.wheel.AddCallback([&](int n) { segments.push_back(n); });
    SetAngle(0);
    wheel.spinStart();
    Step(50);
    wheel.spinStart();
    StepFor(5.0);
    ASSERT_EQ(segments.size(), 2u);
    int prizes = 0;
    for (int n : segments)
        prizes += kPrizes[n - 1];
    EXPECT_EQ(Coins(), prizes);
    EXPECT_EQ(segments.back(), wheel.wheel.SegmentAt(Angle()));
}

TEST_F(WheelTest, TheWheelSoundsOnlyWhileSoundIsOn) {
    struct Case {
        int sound;  // -1: the key is absent
        size_t played;
    };
    for (const Case c : {Case{-1, 1}, Case{1, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.sound);
        // Makes the key really absent in the first case and drops what the case before stored. The
        // preference is written before Load, so it is in place when the wheel starts.
        world.Prefs().DeleteAll();
        if (c.sound >= 0) world.Prefs().SetInt("SoundOnPref", c.sound);
        world.Get<engine::Audio>().ClearPlayed();
        game::SpiningManager& wheel = Load();
        wheel.spinStart();
        StepFor(5.0);
        EXPECT_EQ(world.Get<engine::Audio>().CountPlayed("Spin"), c.played);
        EXPECT_EQ(world.Get<engine::Audio>().CountPlayed("Collect"), c.played);
    }
}

TEST_F(WheelTest, ASegmentWithoutAPrizePaysNothingAndStillShowsTheCongratulation) {
    log.Clear();
    game::SpiningManager& wheel = Load({100, 250, 50});  // three prizes for eight segments
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "PrizeName has 3 prizes for 8"));
    SetAngle(100.0f);  // stops in segment 7 (from 100, just under 200 degrees on)
    int segment = 0;
    wheel.wheel.AddCallback([&](int n) { segment = n; });
    wheel.spinStart();
    StepFor(5.0);
    // Makes sure that the run stopped beyond the three prizes; in segments 1 to 3 a prize exists,
    // and the checks below would not cover a missing one.
    ASSERT_GT(segment, 3);
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(Shown("/Canvas/Congrats"));
    EXPECT_TRUE(log.Contains("Segment " + std::to_string(segment) + " has no prize"));
}

// --- the coin multiplier -------------------------------------------------------------------------

// The well-done panel with the arrow over three segments worth 2, 3 and 5, the level-complete
// panel and the result popup.
json MultiplierScene(bool multiply, json values) {
    // The segments lie at x = -200, 0 and 200, so the borders between them are at -100 and 100.
    // The paths are collected in the same order, which pairs segment i with rewardValues[i]; the
    // values may be fewer than the paths.
    json segments = json::array(), paths = json::array();
    for (int i = 0; i < 3; ++i) {
        segments.push_back(
            Obj("Segment" + std::to_string(i),
                {Comp("RectTransform", {{"anchoredPosition", {-200 + 200 * i, 0}}})}));
        paths.push_back("/Canvas/GoodJob/Segment" + std::to_string(i));
    }
    segments.push_back(Obj("Arrow", {Comp("RectTransform"), Comp("AnimationController")}));
    segments.push_back(Obj("Stop", {Comp("RectTransform", {{"anchoredPosition", {0, -300}}}),
                                    Comp("Image"), Comp("Button")}));
    segments.push_back(Obj("Score", {Comp("RectTransform"), Comp("Text")}));
    segments.push_back(Obj("Won", {Comp("RectTransform"), Comp("Text")}));
    json panel = Obj("GoodJob",
                     {Comp("RectTransform"), Comp("Image"),
                      Comp("CoinX_Animator", {{"arrowAnimator", "/Canvas/GoodJob/Arrow"},
                                              {"arrow", "/Canvas/GoodJob/Arrow"},
                                              {"rewardSegments", paths},
                                              {"rewardValues", values},
                                              {"stopButton", "/Canvas/GoodJob/Stop"},
                                              {"CompletePopup", "/Canvas/Complete"},
                                              {"Score_text", "/Canvas/GoodJob/Score"},
                                              {"Winpopup_Score_text", "/Canvas/GoodJob/Won"},
                                              {"Multiply", multiply},
                                              {"GoodJob", "/Canvas/GoodJob"},
                                              {"HeadingText", "/Canvas/Popup/Heading"},
                                              {"WatchVideoPopup", "/Canvas/Popup"},
                                              {"WatchVideoText", "/Canvas/Popup/Text"}})},
                     segments, false);
    // Complete starts active, so finding it hidden after Open shows that opening the multiplier
    // panel closed it.
    json canvas = Obj("Canvas", {Comp("RectTransform"), Comp("Canvas")},
                      {panel, Obj("Complete", {Comp("RectTransform"), Comp("Image")}),
                       Obj("Popup", {Comp("RectTransform"), Comp("Image")},
                           {Obj("Heading", {Comp("RectTransform"), Comp("Text")}),
                            Obj("Text", {Comp("RectTransform"), Comp("Text")})},
                           false)});
    return {{"objects", {canvas, Obj("Wallet", {Comp("ScoreManager")})}}};
}

class MultiplierTest : public WheelTest {
  protected:
    // Loads the scene, starts the ads and shows the panel last, so that its component wakes up
    // with an AdManager present. A second call in one test finds the AdManager already there and
    // skips StartAds; the component it returns belongs to the new scene.
    game::CoinX_Animator& Open(bool multiply, json values = {2, 3, 5}) {
        world.Scenes().Register("End", [multiply, values](engine::World& w) {
            auto r = engine::content::LoadSceneText(w, MultiplierScene(multiply, values).dump(),
                                                    "end.json");
            if (!r.Ok()) ADD_FAILURE() << r.Report();
            return r.Ok();
        });
        EXPECT_TRUE(world.Scenes().LoadSceneNow("End"));
        if (!game::AdManager::Instance) StartAds();
        world.FindByPath("/Canvas/GoodJob")->SetActive(true);
        Step();
        return *world.FindByPath("/Canvas/GoodJob")->GetComponent<game::CoinX_Animator>();
    }
    // The segments share one height and y is fixed here, so x alone decides which of them is
    // nearest.
    void ArrowAt(float x) {
        world.FindByPath("/Canvas/GoodJob/Arrow")
            ->GetComponent<engine::RectTransform>()
            ->SetAnchoredPosition({x, 10});
    }
    std::string TextOf(const char* path) {
        return world.FindByPath(path)->GetComponent<engine::Text>()->GetText();
    }
};

// The level's coins come to 200 here, so the segments worth 2, 3 and 5 stand for 400, 600 and
// 1000.
TEST_F(MultiplierTest, AWatchedVideoStopsTheArrowAndPaysTheLevelCoinsTimesItsSegment) {
    game::CoinX_Animator& x = Open(true);
    EXPECT_FALSE(Shown("/Canvas/Complete"));
    ArrowAt(5);  // nearest the middle segment, worth 3
    Step();
    EXPECT_EQ(TextOf("/Canvas/GoodJob/Score"), "600");
    ArrowAt(100);  // halfway between 3 and 5: the lower index
    Step();
    EXPECT_EQ(x.ClosestSegment(), 1);
    ArrowAt(190);
    Step();
    EXPECT_EQ(TextOf("/Canvas/GoodJob/Score"), "1000");

    // At the tap the arrow is over the 5, worth 1000. Moving it to within 50 of the 2 before the
    // reward arrives tells the two moments apart: the 400 paid below follow the arrow's place at
    // the reward, not at the tap.
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/GoodJob/Stop"));
    ArrowAt(-150);  // the arrow sweeps on until the reward comes: it stops over the 2
    ASSERT_TRUE(StepUntil([&] { return !x.IsSpinning(); }, 10.0));
    EXPECT_EQ(Coins(), 400) << "paid at once, without flying coins";
    EXPECT_EQ(world.FindByPath("/Canvas/GoodJob/Arrow")
                  ->GetComponent<engine::AnimationController>()
                  ->Speed(),
              0.0f);
    EXPECT_EQ(TextOf("/Canvas/GoodJob/Won"), "400");
    EXPECT_FALSE(Shown("/Canvas/Popup"));
    StepFor(0.6);
    EXPECT_TRUE(Shown("/Canvas/Popup"));
    EXPECT_FALSE(Shown("/Canvas/GoodJob"));
    EXPECT_EQ(TextOf("/Canvas/Popup/Heading"), "Congratulations");
    EXPECT_EQ(TextOf("/Canvas/Popup/Text"), "Great job!\n You got 400 Coins.");
    x.CollectedReward();
    EXPECT_TRUE(Shown("/Canvas/Complete"));
}

TEST_F(MultiplierTest, WithoutMultiplyOrAVideoNothingIsPaid) {
    Open(false);
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/GoodJob/Stop"));
    // Six seconds leave room for the whole video, so the zero comes from Multiply being off and
    // not from a reward still on its way.
    StepFor(6.0);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(TextOf("/Canvas/Popup/Text"), "Great job!\n You got 0 Coins.");

    game::CoinX_Animator& x = Open(true, {2});  // fewer values than segments
    ArrowAt(190);  // nearest a segment without a value: only the first counts
    Step();
    EXPECT_EQ(x.ClosestSegment(), 0);
    // Both steps are needed: this drops the ad that is already loaded, and NoFill keeps the
    // network from supplying another.
    game::AdManager::Instance->rewardedAd.Set(nullptr);
    Network().Configure(engine::AdNetworkSettings::NoFill());
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/GoodJob/Stop"));
    EXPECT_TRUE(Shown("/Canvas/Popup"));
    EXPECT_EQ(TextOf("/Canvas/Popup/Heading"), "Video Not Available");
    EXPECT_EQ(TextOf("/Canvas/Popup/Text"), "Please try again later.");
    EXPECT_TRUE(x.IsSpinning()) << "the arrow sweeps on behind the popup";
    EXPECT_EQ(Coins(), 0);
}

}  // namespace
