// The plain waypoint (Checkpoint) and the walk-to trigger (NavMeshTask) on the task-point
// level: who sets them off, what they switch, and when they are gone.
#include <glm/geometric.hpp>

#include "game/characters/nav_mesh_test.hpp"
#include "platform/anim/animation_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/character_controller.hpp"
#include "support/scene_json.hpp"
#include "task_point_fixture.hpp"

using nlohmann::json;

namespace tasks_test {
namespace {

using testing_support::Comp;

// Reuses the task level with another component in the point's place. The helpers that edit JSON
// must run before Begin(), while MoveOntoPoint() works on the loaded world.
class WaypointTest : public TaskPointTest {
  protected:
    // The task point's object carries `type` instead of a TaskManager.
    void PointIs(const std::string& type, json fields) {
        // Only the second component is replaced; the trigger collider before it stays, so the new
        // component gets the same volume.
        LevelObject()["children"][1]["components"][1] = Comp(type, std::move(fields));
    }
    json& LevelChild(const std::string& name) {
        for (json& child : LevelObject()["children"])
            if (child["name"] == name) return child;
        throw std::runtime_error("no level child " + name);
    }
    // Moves a character with its collider onto the point.
    void MoveOntoPoint(const std::string& path) {
        // Move() takes an offset, hence target minus current position: the Twin at (6, 0, 0) is
        // moved by (-6, 0, 0) to the point at the origin.
        engine::SceneObject& c = Obj(path);
        c.GetComponent<engine::CharacterController>()->Move(PositionOf("/Level/Point") -
                                                            c.GetTransform().Position());
    }
};

// Both rounds run in one world. Begin() reloads the level each time, so the lamps and the next
// point are back in their written state for the second round.
TEST_F(WaypointTest, ACheckpointSwitchesItsObjectsAndHandsOnToTheNext) {
    scene["objects"][0]["components"][0]["fields"]["Pick"] = "Chime";
    for (bool noPoint : {false, true}) {
        SCOPED_TRACE(noPoint ? "the last of the chain" : "in a chain");
        PointIs("Checkpoint", {{"nextCheckpoint", "/Level/NextPoint"},
                               {"NoPoint", noPoint},
                               {"EnableObjects", {"/Level/Lamp"}},
                               {"DisableObject", {"/Level/LampB"}}});
        Begin();
        // Counted anew in each round, since the first round has already played the clip once.
        const int chimes = Sounds("Chime");
        // The other character tagged "Player" is not standing in it; the player walks in.
        world.GetInput().SetAxis("Vertical", 1.0f);
        // WalkIn() would not do here, because the controls stay on; the point's removal is the
        // sign instead.
        ASSERT_TRUE(StepUntil([&] { return !Exists("/Level/Point"); }, 5.0));
        world.GetInput().SetAxis("Vertical", 0.0f);
        EXPECT_TRUE(Active("/Level/Lamp"));
        EXPECT_FALSE(Active("/Level/LampB"));
        EXPECT_EQ(Sounds("Chime"), chimes + 1);
        EXPECT_EQ(Active("/Level/NextPoint"), !noPoint);
        EXPECT_TRUE(ControlsOn()) << "a waypoint leaves the player walking";
    }
}

TEST_F(WaypointTest, AWalkToTriggerStopsTheArrivingCharacterThenGoes) {
    // The walker is edited once, outside the loop, because the JSON keeps its changes across both
    // loads.
    json& walker = LevelChild("Walker");
    walker["tag"] = "OtherPlayers";
    for (json& c : walker["components"])
        c.erase("enabled");  // walking: collider, agent and walker on
    for (bool disable : {false, true}) {
        SCOPED_TRACE(disable ? "hides it" : "turns it");
        PointIs("NavMeshTask", {{"disable", disable}});
        Begin();
        engine::SceneObject& w = Obj("/Level/Walker");
        auto* animator = w.GetComponent<engine::AnimationController>();
        // All three are set beforehand so that clearing can be seen, with Work as the one that
        // must survive.
        for (const char* b : {"walk", "run", "Work"})
            animator->SetBool(b, true);
        // A character tagged "Player" is no arrival.
        MoveOntoPoint("/Players/Twin");
        StepFor(0.3);
        ASSERT_TRUE(Exists("/Level/Point"));

        MoveOntoPoint("/Level/Walker");
        double arrived = -1.0, hidden = -1.0, gone = -1.0;
        const double start = world.GetTime().time;
        // Each moment is taken from the first frame that shows it, with -1 standing for not seen.
        // The agent being switched off marks the arrival, and the later delays are measured from
        // there.
        while (world.GetTime().time - start < 2.0 && gone < 0) {
            Step();
            const double now = world.GetTime().time;
            if (arrived < 0 && !w.GetComponent<engine::NavMeshAgent>()->Enabled()) arrived = now;
            if (hidden < 0 && !w.ActiveSelf()) hidden = now;
            if (gone < 0 && !Exists("/Level/Point")) gone = now;
        }
        ASSERT_GE(arrived, 0.0) << "the walker never arrived";
        EXPECT_FALSE(w.GetComponent<game::NavMeshTest>()->Enabled());
        EXPECT_FALSE(animator->GetBool("walk"));
        EXPECT_FALSE(animator->GetBool("run"));
        EXPECT_TRUE(animator->GetBool("Work")) << "only walk and run are cleared";
        ASSERT_GE(gone, 0.0);
        const double frame = 1.5 / 60.0;
        // When it hides the character, the trigger goes 0.5 s after the hiding, at 0.2 + 0.5 = 0.7
        // s; otherwise it goes 0.5 s after the arrival.
        if (disable) {
            EXPECT_NEAR(hidden - arrived, 0.2, frame);
            EXPECT_NEAR(gone - arrived, 0.7, frame);
        } else {
            EXPECT_LT(hidden, 0.0) << "the character stays";
            // The walker is placed without a rotation, so 90 degrees can only come from the
            // point's own heading in the scene.
            EXPECT_NEAR(w.GetTransform().EulerAngles().y, 90.0f, 0.01f)
                << "facing the trigger's way";
            EXPECT_NEAR(gone - arrived, 0.5, frame);
        }
    }
}

}  // namespace
}  // namespace tasks_test
