// Pick and drop: the item movement, its two phases, the release of the animation bools and the
// late pick.
#include "button_level_fixture.hpp"
#include "platform/core/world.hpp"

using nlohmann::json;

namespace tasks_test {
namespace {

// Length of one test frame. Expected times below add it where a wait of zero seconds still costs a
// frame.
constexpr double kFrame = 1.0 / 60.0;

// The expected easing, written out independently of the game code. It starts and ends with zero
// speed: 0.2 gives 0.04 * 2.6 = 0.104, 0.5 gives 0.5 and 0.8 gives 0.896.
float SmoothStep(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// A quaternion and its negative describe the same rotation, so the sign of the dot product is
// dropped. Both arguments must be of unit length.
bool SameRotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

float Distance(const engine::SceneObject& a, const engine::SceneObject& b) {
    return glm::length(a.GetTransform().Position() - b.GetTransform().Position());
}

class PickTest : public ButtonLevelTest {
  protected:
    // Starts from a cup-to-table record and lays the case's own entries over it, so a case can
    // replace the item or the place, even with null. The other task fields, such as subData, go in
    // the second argument.
    json Pick(const json& pickDrop, json fields = json::object()) {
        json record = {{"pickItem", "/Level/Shelf/Cup"}, {"dropItem", "/Level/Table"}};
        record.update(pickDrop);
        fields["pickDrop"] = record;
        return TaskOf("Pick", std::move(fields));
    }
    // By name: once picked, an item is no longer where its path says.
    engine::SceneObject& Cup() { return *world.FindByName("Cup", true); }
    engine::SceneObject& Apple() { return *world.FindByName("Apple", true); }
    // Compares parents, not positions: an item that lies exactly on the table but is not attached
    // to it gives false.
    bool CupOnTable() { return Cup().Parent() == &Obj("/Level/Table"); }
    bool AppleInBowl() { return Apple().Parent() == &Obj("/Level/Bowl"); }
};

TEST_F(PickTest, TheItemGlidesBySmoothStepAndIsAttachedToTheDropPlace) {
    Buttons() = {Pick({{"initialAnimName", "Hold"}, {"duration", 0.5}, {"startDelay", 0}})};
    Begin();
    const glm::vec3 from = Cup().GetTransform().Position();
    const glm::quat fromRotation = Cup().GetTransform().Rotation();
    const engine::Transform& table = Obj("/Level/Table").GetTransform();
    ASSERT_TRUE(Tap());
    // Checked right after the tap with no frame in between: detaching, setting the bool and
    // marking the pick as started all happen inside the click handler.
    EXPECT_EQ(Cup().Parent(), nullptr) << "detached from the shelf";
    EXPECT_TRUE(PlayerBool("Hold"));
    EXPECT_TRUE(Lb().CurrentTask()->pickStart);

    int done = 0;
    // The numbers are totals since the tap, hence the step by the difference: 6, 9 and 9 frames.
    // Over a duration of 0.5 s they stand for 0.2, 0.5 and 0.8 of the way in time, which ease to
    // 0.104, 0.5 and 0.896 of the distance.
    for (int frames : {6, 15, 24}) {
        SCOPED_TRACE(frames);
        Step(frames - done);
        done = frames;
        const float s = SmoothStep(static_cast<float>(frames * kFrame / 0.5));
        EXPECT_LT(
            glm::length(Cup().GetTransform().Position() - glm::mix(from, table.Position(), s)),
            1e-4f);
        EXPECT_TRUE(SameRotation(Cup().GetTransform().Rotation(),
                                 glm::slerp(fromRotation, table.Rotation(), s)));
        EXPECT_FALSE(CupOnTable());
    }

    // Recording starts 24 frames, or 0.4 s, after the tap, so the expected times are shifted by
    // that amount: the cup is attached 0.1 s into the recording and Hold goes off at 0.2 s, a
    // tenth of a second after the movement ends.
    const auto flips = Record(0.5, {{"attached", [&] { return CupOnTable(); }},
                                    {"moving", [&] { return Lb().CurrentTask()->pickStart; }},
                                    {"Hold", [&] { return PlayerBool("Hold"); }}});
    ExpectFlips(flips, "attached", {0.5 - 24 * kFrame});
    ExpectFlips(flips, "moving", {0.5 - 24 * kFrame});
    ExpectFlips(flips, "Hold", {0.6 - 24 * kFrame});
    EXPECT_LT(Distance(Cup(), Obj("/Level/Table")), 1e-5f);
    EXPECT_TRUE(SameRotation(Cup().GetTransform().Rotation(), table.Rotation()));

    // Attached, it moves with its place.
    Obj("/Level/Table").GetTransform().Translate({0, 0, 1});
    EXPECT_LT(Distance(Cup(), Obj("/Level/Table")), 1e-5f);
}

TEST_F(PickTest, TheMovementFollowsAPlaceThatMoves) {
    Buttons() = {Pick({{"initialAnimName", "Hold"}, {"duration", 0.4}})};
    Begin();
    ASSERT_TRUE(Tap());
    Step(10);
    // The table moves after 10 frames, about 0.17 s into a movement of 0.4 s. The cup must end
    // where the table is now, so a target stored at the tap would fail.
    Obj("/Level/Table").GetTransform().SetPosition({7, 1, -3});
    StepFor(0.5);
    EXPECT_TRUE(CupOnTable());
    EXPECT_LT(glm::length(Cup().GetTransform().Position() - glm::vec3(7, 1, -3)), 1e-5f);
}

TEST_F(PickTest, MinimumsPhasesAndTheReleaseOfTheAnimationBools) {
    struct Case {
        const char* name;
        json pickDrop;
        json subData;
        // Times of change since the tap. The first entry is the switch on and the second the
        // switch off; one entry alone means the value stays on, and an empty list means it was not
        // set at all.
        std::vector<double> attached, hold, anim1;
        double finished;  // the pick routine, then nextButtonDelay 0.5
    };
    // To read a row, take startDelay 0.3: the cup moves for 0.2 s, Hold stays on for another 0.3 s
    // and goes off at 0.5, a last wait of 0.3 s ends the routine at 0.8, and the next-button delay
    // brings the finish to 1.3 s.
    const Case cases[] = {
        // Duration 0 still moves for 0.2 s; startDelay 0 still holds 0.1 s after the first
        // phase, but the last wait of startDelay lasts one frame only.
        {"duration 0",
         {{"initialAnimName", "Hold"}, {"duration", 0}},
         json::object(),
         {0.2},
         {0.0, 0.3},
         {},
         0.3 + kFrame + 0.5},
        {"startDelay 0.3",
         {{"initialAnimName", "Hold"}, {"duration", 0.2}, {"startDelay", 0.3}},
         json::object(),
         {0.2},
         {0.0, 0.5},
         {},
         0.5 + 0.3 + 0.5},
        {"hand not released",
         {{"initialAnimName", "Hold"}, {"duration", 0.2}, {"IsHandNotReelease", false}},
         {{"playerAnim", "Anim1"}},
         {0.2},
         {0.0},
         {0.3},
         0.5 + kFrame + 0.5},
        // The second phase moves the item again: it is already there, so it stays.
        {"two phases",
         {{"initialAnimName", "Hold"}, {"duration", 0.2}},
         {{"playerAnim", "Anim1"}},
         {0.2},
         {0.0, 0.3},
         {0.3, 0.5},
         0.5 + kFrame + 0.5},
        {"second phase only",
         {{"duration", 0.2}},
         {{"playerAnim", "Anim1"}},
         {0.2},
         {},
         {0.0, 0.2},
         0.2 + kFrame + 0.5},
    };
    // Begin reloads the scene for each case, which puts the cup back on the shelf and the task
    // number back to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buttons() = {Pick(c.pickDrop, {{"subData", c.subData}})};
        Begin();
        // The tap is made through atStart so that bools set by the handler are recorded at 0.0.
        // Two seconds cover the slowest case, which finishes at 1.3 s.
        const auto flips = Record(2.0,
                                  {{"attached", [&] { return CupOnTable(); }},
                                   {"Hold", [&] { return PlayerBool("Hold"); }},
                                   {"Anim1", [&] { return PlayerBool("Anim1"); }},
                                   {"finished", [&] { return Lb().taskNumber == 1; }}},
                                  [&] { EXPECT_TRUE(Tap()); });
        ExpectFlips(flips, "attached", c.attached);
        ExpectFlips(flips, "Hold", c.hold);
        ExpectFlips(flips, "Anim1", c.anim1);
        ExpectFlips(flips, "finished", {c.finished});
        EXPECT_LT(Distance(Cup(), Obj("/Level/Table")), 1e-5f);
    }
}

TEST_F(PickTest, APickWithoutAnimationNamesOrWithoutItsObjectsLeavesTheItemWhereItIs) {
    struct Case {
        const char* name;
        json pickDrop;
        bool noAnimator;
        // Separates two outcomes. With both objects present the tap takes the cup off the shelf
        // even if no movement follows; without an item or a place the cup keeps its parent.
        bool detached;
    };
    const Case cases[] = {
        {"no animation names", {{"duration", 0.2}}, false, true},
        {"no player animator", {{"initialAnimName", "Hold"}}, true, true},
        {"no item", {{"pickItem", nullptr}, {"initialAnimName", "Hold"}}, false, false},
        {"no place", {{"dropItem", nullptr}, {"initialAnimName", "Hold"}}, false, false},
    };
    // One case removes a component from the scene, so each case starts from this copy.
    const json original = scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = original;
        if (c.noAnimator) {
            // Object 3 is Players and its first child is Wife.
            json& wife = scene["objects"][3]["children"][0]["components"];
            wife.erase(wife.size() - 1);  // its AnimationController
        }
        json pickDrop = c.pickDrop;
        pickDrop["startDelay"] = 0.2;
        Buttons() = {Pick(pickDrop)};
        Begin();
        const glm::vec3 where = Cup().GetTransform().Position();
        ASSERT_TRUE(Tap());
        StepFor(1.0);
        // Compares two truth values: the cup has no parent exactly when the case expects it to be
        // detached.
        EXPECT_EQ(Cup().Parent() == nullptr, c.detached);
        EXPECT_LT(glm::length(Cup().GetTransform().Position() - where), 1e-5f);
        // The bool is read only if there is an animator, because PlayerBool needs the component
        // that one case removed.
        EXPECT_FALSE(!c.noAnimator && PlayerBool("Hold"));
        EXPECT_EQ(Lb().taskNumber, 1) << "the task goes on";
    }
}

TEST_F(PickTest, TheLatePickMovesTheSecondItemAfterThePick) {
    struct Case {
        const char* name;
        json pickDrop;
        std::vector<double> appleDetached, appleInBowl, repeat;
    };
    // The late pick is described by a second pair of objects in the same record, so one task moves
    // the cup first and the apple afterwards.
    const json base = {{"initialAnimName", "Hold"},
                       {"duration", 0.2},
                       {"IsLatePick", true},
                       {"LatepickItem", "/Level/Basket/Apple"},
                       {"LatedropItem", "/Level/Bowl"}};
    // The pick: 0.2 s of movement, 0.1 s of hold, one frame of startDelay; then the late pick.
    const double late = 0.3 + kFrame;
    // With repeatAnimName the late phase mirrors the first: the bool goes on at about 0.317 s, the
    // apple reaches the bowl 0.2 s later and the bool goes off after another 0.1 s. Setting the
    // late hand flag to false leaves the bool on.
    json plain = base, kept = base;
    plain["repeatAnimName"] = "Repeat";
    kept["repeatAnimName"] = "Repeat";
    kept["IsLateHandNotReelease"] = false;
    const Case cases[] = {
        {"late pick", plain, {late}, {late + 0.2}, {late, late + 0.3}},
        {"late hand kept", kept, {late}, {late + 0.2}, {late}},
        // Without repeatAnimName the late item is only detached, and stays where it is.
        {"no repeat animation", base, {late}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buttons() = {Pick(c.pickDrop)};
        Begin();
        const glm::vec3 where = Apple().GetTransform().Position();
        ASSERT_TRUE(Tap());
        // The first probe asks whether the apple has left the basket, which remains true once it
        // is in the bowl, so detaching and attaching together give one change.
        const auto flips =
            Record(1.5, {{"detached", [&] { return Apple().Parent() != &Obj("/Level/Basket"); }},
                         {"in bowl", [&] { return AppleInBowl(); }},
                         {"Repeat", [&] { return PlayerBool("Repeat"); }}});
        ExpectFlips(flips, "detached", c.appleDetached);
        ExpectFlips(flips, "in bowl", c.appleInBowl);
        ExpectFlips(flips, "Repeat", c.repeat);
        // No expected arrival means that the apple must still be at the position read before the
        // tap, although it has lost its parent.
        if (c.appleInBowl.empty())
            EXPECT_LT(glm::length(Apple().GetTransform().Position() - where), 1e-5f);
        else
            EXPECT_LT(Distance(Apple(), Obj("/Level/Bowl")), 1e-5f);
    }
}

}  // namespace
}  // namespace tasks_test
