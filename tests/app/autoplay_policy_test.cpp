// The autoplay bot's reading of labels and texts, and the order in which its policy picks what to
// do, on screens made by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/autoplay_labels.hpp"
#include "app/autoplay_policy.hpp"

namespace {

using app::autoplay::ButtonKind;
using app::autoplay::Decision;
using app::autoplay::PolicyContext;
using app::autoplay::ScreenView;
using app::autoplay::ShownButton;

// Labels are split into words at capitals, underscores and spaces, and a keyword counts only as a
// whole word: "Wristwatch" holds "watch" and "Nextdoor" holds "next", yet both are Other. The
// table keeps near neighbours together, since one more word can change the kind: "Start" and
// "Restart", "No" and "No thanks", "Skip" and "Skip level".
TEST(AutoplayLabels, LabelsAreReadWordByWordWhateverTheirSpelling) {
    struct Case {
        const char* label;
        ButtonKind kind;
    };
    const Case cases[] = {
        {"OK", ButtonKind::Proceed},
        {"OkButton", ButtonKind::Proceed},
        {"btn_ok", ButtonKind::Proceed},
        {"Got it!", ButtonKind::Proceed},
        {"Next mode", ButtonKind::Proceed},
        {"Start", ButtonKind::Proceed},
        {"Buy", ButtonKind::Buy},
        {"Restart", ButtonKind::Deny},
        {"PauseBtn", ButtonKind::Deny},
        {"More Games", ButtonKind::Deny},
        {"DressUp", ButtonKind::Deny},
        {"No", ButtonKind::Deny},
        {"No thanks", ButtonKind::Decline},
        {"Maybe later", ButtonKind::Decline},
        {"Skip level", ButtonKind::SkipLevel},
        {"Skip", ButtonKind::Offer},
        {"Watch video x2", ButtonKind::Offer},
        {"Wristwatch", ButtonKind::Other},
        {"Notification", ButtonKind::Other},
        {"Nextdoor", ButtonKind::Other},
        {"Career", ButtonKind::Other},
        {"", ButtonKind::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::autoplay::Classify(c.label).kind, c.kind) << "'" << c.label << "'";
    EXPECT_TRUE(app::autoplay::NamesALock("LockIcon"));
    // "Clock" ends in the letters "lock", so a plain substring search would take it for a lock.
    EXPECT_FALSE(app::autoplay::NamesALock("Clock"));
    EXPECT_EQ(app::autoplay::WholeNumber(" 12 "), 12);
    // Spaces around the digits are dropped, but one stray letter leaves no number at all, not the
    // 1 before it.
    EXPECT_FALSE(app::autoplay::WholeNumber("1a"));
}

// The path is made from the label, so two buttons with the same label share a path until the test
// sets another. Remove() and the bot's memory go by path, which is why such tests overwrite it.
ShownButton Button(const std::string& label, float x = 0, float y = 0) {
    ShownButton b;
    b.path = "/UI/" + label;
    b.label = label;
    b.center = {x, y};
    return b;
}

// gtest builds a new fixture for each test, so context and memory start empty. Within a test they
// carry over from one Decide() to the next, and the test plays the part of the run: it takes away
// what was tapped and sets the flags a run would have set.
class AutoplayPolicy : public ::testing::Test {
  protected:
    Decision Decide() { return policy.Decide(view, context, memory); }
    void SortInScreenOrder() {
        // Sorts by falling y, so the highest button comes first. The sort is stable and x is not
        // compared: buttons at the same height keep the order in which they were listed.
        std::stable_sort(
            view.buttons.begin(), view.buttons.end(),
            [](const ShownButton& a, const ShownButton& b) { return a.center.y > b.center.y; });
    }
    void Remove(const std::string& path) {
        std::erase_if(view.buttons, [&](const ShownButton& b) { return b.path == path; });
    }

    app::autoplay::Policy policy;
    ScreenView view;
    PolicyContext context;
    app::autoplay::TapMemory memory;
};

// The ranking is read off by elimination: each choice is taken out of the view, so the next
// Decide() has to name the one ranked below it. The buttons are listed in another order than the
// expected one, with Pause first, so list order alone cannot pass.
TEST_F(AutoplayPolicy, ProceedThenVideosThenTheTaskThenWalkingThenOtherButtonsThenHolding) {
    context.place = PolicyContext::Place::Level;
    ShownButton task = Button("Fold the towels");
    task.path = "/UI/TaskPanel/TaskPerfrome";
    task.taskButton = true;
    ShownButton hold = Button("Push");
    hold.hold = true;
    view.buttons = {Button("Pause"),
                    Button("Continue"),
                    Button("Watch video"),
                    Button("No thanks"),
                    task,
                    Button("Sprint"),
                    hold};
    view.player = app::autoplay::PlayerView{};
    view.markers = {{"/Level/Point/Marker", {3, 0, 3}}};

    // "No thanks" stands where a video would, because the context declines videos unless told
    // otherwise. "Pause" and "Watch video" are missing here and are still on view when the loop
    // ends.
    const std::vector<std::string> order = {
        "/UI/Continue",        "/UI/No thanks", "/UI/TaskPanel/TaskPerfrome",
        "/Level/Point/Marker", "/UI/Sprint",    "/UI/Push"};
    for (const std::string& expected : order) {
        const Decision d = Decide();
        EXPECT_EQ(d.path, expected) << d.why;
        // A walk carries the marker's path, which belongs to no button, so Remove() would change
        // nothing and the next Decide() would name the marker again.
        if (d.act == Decision::Act::Walk)
            view.markers.clear();
        else
            Remove(d.path);
    }
    EXPECT_EQ(Decide().act, Decision::Act::Wait) << "never the pause button";

    // Refused, locked or given up: left alone.
    view.buttons = {Button("OK"), Button("Next"), Button("Close")};
    // Each of the three buttons is ruled out by a different means: a refusal text, the locked
    // flag, and its path in the memory's givenUp set.
    view.buttons[0].refusal = "cannot click /UI/OK: it is covered at its centre by /UI/Cover";
    view.buttons[1].locked = true;
    memory.givenUp.insert("/UI/Close");
    EXPECT_EQ(Decide().act, Decision::Act::Wait);
}

TEST_F(AutoplayPolicy, VideosAreTakenOnlyWhenTheRunSaysSoAndNeverOneThatSkipsTheLevel) {
    context.place = PolicyContext::Place::Level;
    // "Skip level" is listed before the ordinary video, so a policy that took the first video it
    // met would fail under Take.
    view.buttons = {Button("Skip level"), Button("Watch video x2"), Button("Cancel")};
    EXPECT_EQ(Decide().path, "/UI/Cancel");
    context.videos = app::autoplay::Videos::Take;
    EXPECT_EQ(Decide().path, "/UI/Watch video x2");
    // The level's own skip button, with nothing else to do: the bot waits rather than skip.
    view.buttons = {Button("Skip level")};
    for (const auto videos : {app::autoplay::Videos::Take, app::autoplay::Videos::Decline}) {
        context.videos = videos;
        EXPECT_EQ(Decide().act, Decision::Act::Wait);
    }
}

TEST_F(AutoplayPolicy, TheSelectorsModesCountInScreenOrderAndLevelsByTheirLabel) {
    context.place = PolicyContext::Place::Selector;
    context.wantMode = 2;
    context.wantLevel = 3;
    // Counted from left to right, Career at -300 is mode 1, Prank at 300 is mode 2 and Family at
    // 600 is mode 3. "Back" is further left than all of them but is no mode, so it must not shift
    // the count.
    ShownButton locked = Button("Family", 600, 0);
    locked.locked = true;
    view.buttons = {Button("Back", -800, 400), Button("Career", -300, 0), Button("Prank", 300, 0),
                    locked};
    Decision d = Decide();
    EXPECT_EQ(d.path, "/UI/Prank");
    EXPECT_TRUE(d.choosesMode);
    // Mode 3 is the locked Family. The bot waits for it and does not fall back to a mode that is
    // open.
    context.wantMode = 3;
    EXPECT_EQ(Decide().act, Decision::Act::Wait) << "a locked mode is not playable";

    view.buttons = {Button("1"), Button("2"), Button("3")};
    EXPECT_EQ(Decide().act, Decision::Act::Wait) << "a level list the bot did not open";
    // Number labels do not tell which mode they belong to, so a level is picked only once the
    // context says that a mode was chosen.
    context.modeChosen = true;
    EXPECT_EQ(Decide().path, "/UI/3");
}

TEST_F(AutoplayPolicy, TheItemPanelBuysWhatTheCoinsOnScreenCoverElseTheLevelIsBlocked) {
    context.place = PolicyContext::Place::Level;
    // Button("Buy") would give every slot the path /UI/Buy; the slot name keeps them apart, so
    // that one item can be removed without the other.
    const auto buy = [](const std::string& slot, int price) {
        ShownButton b = Button("Buy");
        b.path = "/UI/ItemPop/" + slot + "/Buy";
        b.price = price;
        return b;
    };
    view.buttons = {buy("Item0", 150), buy("Item1", 200), Button("Get all free"), Button("Home")};
    view.player = app::autoplay::PlayerView{};
    view.markers = {{"/Level/Point/Marker", {3, 0, 3}}};
    view.texts = {{"/UI/Coins/CoinText", "350"}};

    // While the counter rolls the bot reads no balance, and waits.
    Decision d = Decide();
    EXPECT_EQ(d.act, Decision::Act::Wait) << d.why;
    EXPECT_FALSE(d.blocked);
    // The balance comes from context.coins, not from the "350" in the texts, which was on view
    // during the wait above as well. Both items are affordable now, and the first one listed is
    // bought.
    context.coins = 350;
    EXPECT_EQ(Decide().path, "/UI/ItemPop/Item0/Buy") << "buys before it walks";

    // One item left that the coins do not cover: blocked, with what it lacks, unless the run
    // takes the video that gets every item.
    Remove("/UI/ItemPop/Item0/Buy");
    // 150 coins are 50 short of the 200 that Item1 costs. The marker is still on view, so the wait
    // below also shows that the bot does not walk off while an item is unpaid.
    context.coins = 150;
    d = Decide();
    EXPECT_EQ(d.act, Decision::Act::Wait);
    EXPECT_TRUE(d.blocked);
    EXPECT_EQ(d.why, "needs 200 coins, has 150 (the video that gets every item is declined)");
    context.videos = app::autoplay::Videos::Take;
    EXPECT_EQ(Decide().path, "/UI/Get all free");
    // With the video given up, the run is blocked even under Take. The reason then loses its
    // bracket, because the video is no longer being declined.
    memory.givenUp.insert("/UI/Get all free");  // the video was never available
    d = Decide();
    EXPECT_TRUE(d.blocked);
    EXPECT_EQ(d.why, "needs 200 coins, has 150");

    // Everything owned: the panel's Start (and a "Not Enough coins" popup's OK) go first.
    view.buttons = {Button("OK"), Button("Start"), Button("Home")};
    EXPECT_EQ(Decide().path, "/UI/OK");
    Remove("/UI/OK");
    EXPECT_EQ(Decide().path, "/UI/Start");

    // A "Buy" with no price beside it is an activity's button, tapped as any other.
    view.buttons = {Button("Buy")};
    view.markers.clear();
    d = Decide();
    EXPECT_EQ(d.path, "/UI/Buy");
    EXPECT_FALSE(d.blocked);
}

TEST_F(AutoplayPolicy, TheDialogueBoxIsReadLineByLineAndTheBotWaitsWhileItsSpeakerSpeaks) {
    context.place = PolicyContext::Place::Level;
    view.player = app::autoplay::PlayerView{};
    view.markers = {{"/Level/Point/Marker", {3, 0, 3}}};
    // Player and marker stay on view through the whole test, so this flag alone keeps the bot from
    // walking, and clearing it at the end sets it off.
    view.dialogue = true;
    view.buttons = {Button("Next")};
    EXPECT_EQ(Decide().path, "/UI/Next");
    // Between the lines (the speaker's animation) neither button shows: no walking meanwhile.
    view.buttons.clear();
    const Decision d = Decide();
    EXPECT_EQ(d.act, Decision::Act::Wait) << d.why;
    EXPECT_FALSE(d.blocked);
    view.buttons = {Button("Close")};
    EXPECT_EQ(Decide().path, "/UI/Close");
    view.buttons.clear();
    view.dialogue = false;
    EXPECT_EQ(Decide().act, Decision::Act::Walk) << "the box closed: on to the marker";
}

TEST_F(AutoplayPolicy, InTheMenuTheFreeSpinComesFirstOnceAndTheStoreOnlyUnderTake) {
    using Errands = app::autoplay::Errands;
    context.place = PolicyContext::Place::Menus;
    // "Play" is listed before "Free spin", so the spin is chosen as an errand and not for its
    // place in the list.
    view.buttons = {Button("Play"), Button("Store"), Button("Free spin"), Button("Settings")};
    Decision d = Decide();
    EXPECT_EQ(d.path, "/UI/Free spin") << d.why;
    EXPECT_EQ(d.errand, Decision::Errand::Spin);
    // The spin button stays on view; only this flag keeps the bot from tapping it a second time.
    context.errands.spun = true;
    EXPECT_EQ(Decide().path, "/UI/Play") << "declining videos, the store is left alone";

    // Taking them: the store, one of its videos, and its Back once that row has changed.
    context.videos = app::autoplay::Videos::Take;
    d = Decide();
    EXPECT_EQ(d.path, "/UI/Store");
    EXPECT_EQ(d.errand, Decision::Errand::OpenStore);
    context.errands.store = Errands::Store::Open;
    // Both buttons start with the same path and get their own below. Levels is put into the view
    // first, and the sort then moves Coins ahead of it, as y 300 lies above y 200.
    ShownButton coins = Button("Watch video", 0, 300), levels = Button("Watch video", 0, 200);
    coins.path = "/Store/Coins/WatchButton";
    levels.path = "/Store/Levels/WatchButton";
    view.buttons = {levels, coins, Button("Back", 0, -300)};
    view.texts = {{"/Store/Coins/Counter", "0/3"}, {"/Store/Levels/Counter", "0/5"}};
    SortInScreenOrder();
    d = Decide();
    EXPECT_EQ(d.path, "/Store/Coins/WatchButton") << "the first in screen order";
    EXPECT_EQ(d.errand, Decision::Errand::StoreVideo);
    context.errands.store = Errands::Store::Watched;
    context.errands.video = d.path;
    // The row's texts as they were when the video was tapped. The policy waits while they are the
    // same, so "0/3" turning into "1/3" is what lets it leave the store.
    context.errands.rowBefore = app::autoplay::TextsOf(view, "/Store/Coins");
    context.errands.watchedAt = view.time;
    EXPECT_EQ(Decide().act, Decision::Act::Wait) << "one video, not every one: " << Decide().why;
    view.texts[0].text = "1/3";
    d = Decide();
    EXPECT_EQ(d.path, "/UI/Back");
    EXPECT_EQ(d.errand, Decision::Errand::LeaveStore);
    // With the row as it was, the store is left all the same after a while.
    view.texts[0].text = "0/3";
    // The wait ends at exactly kStoreWaitSeconds after watchedAt, not only beyond it.
    view.time = context.errands.watchedAt + app::autoplay::kStoreWaitSeconds;
    EXPECT_EQ(Decide().path, "/UI/Back");
}

TEST_F(AutoplayPolicy, TakingVideosTheBotGoesForAPickupOnItsWayOnceUnlessAPopupStandsOverIt) {
    context.place = PolicyContext::Place::Level;
    view.player = app::autoplay::PlayerView{};
    view.markers = {{"/Level/Point/Marker", {0, 0, 8}}};
    // Far is listed first, yet Near is chosen first, so list order does not decide. Far is still
    // fetched afterwards although it lies past the marker, at z 9 against 8.
    view.pickups = {{"/Level/Far/Look", {0, 0, 9}}, {"/Level/Near/Look", {3, 0, 0}}};
    EXPECT_EQ(Decide().path, "/Level/Point/Marker") << "declining videos, pickups are left be";

    context.videos = app::autoplay::Videos::Take;
    Decision d = Decide();
    EXPECT_EQ(d.path, "/Level/Near/Look");
    EXPECT_TRUE(d.pickup);
    // The pickups stay in the view, so this set is what keeps the bot from going back to one it
    // has been to.
    memory.pickupsDone.insert("/Level/Near/Look");
    EXPECT_EQ(Decide().path, "/Level/Far/Look");
    memory.pickupsDone.insert("/Level/Far/Look");
    EXPECT_EQ(Decide().path, "/Level/Point/Marker");

    // Without a marker that shows the way the bot does not set out for a pickup.
    memory.pickupsDone.clear();
    view.markers.clear();
    EXPECT_EQ(Decide().act, Decision::Act::Wait);

    // The mystery gift's boxes over the world: a box is picked before anyone walks.
    view.markers = {{"/Level/Point/Marker", {0, 0, 8}}};
    // The path of what covers the middle of the screen. A button below that path goes ahead of
    // "Sprint" and of walking, and as long as the path is set nobody walks, even with no button
    // left to tap.
    view.middleCoveredBy = "/Canvas/MysteryGift/Boxes";
    view.buttons = {Button("Box 1"), Button("Sprint")};
    view.buttons[0].path = "/Canvas/MysteryGift/Boxes/Box1";
    EXPECT_EQ(Decide().path, "/Canvas/MysteryGift/Boxes/Box1");
    view.buttons.clear();
    EXPECT_EQ(Decide().act, Decision::Act::Wait) << "nothing walks under a popup";
}

}  // namespace
