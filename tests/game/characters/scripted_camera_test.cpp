// The scripted cameras: the growing-blend glide, the success shots, the swing shots, the camera
// zones of cameMove and Lerpcame.
#include <gtest/gtest.h>

#include "character_fixture.hpp"
#include "game/characters/assign_new_positon.hpp"
#include "game/characters/came_move.hpp"
#include "game/characters/camera_move_left.hpp"
#include "game/characters/camera_move_right.hpp"
#include "game/characters/cutsceen_came.hpp"
#include "game/characters/lerpcame.hpp"
#include "game/characters/rpg_camera.hpp"
#include "game/characters/success_camera.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/content/field_schema.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"

namespace characters_test {
namespace {

class ScriptedCameraTest : public CharacterTest {
  protected:
    // Yaw is in degrees about Y; pitch and roll stay 0, so with the default yaw the object looks
    // along +Z.
    engine::SceneObject& At(const std::string& name, glm::vec3 p, float yaw = 0.0f) {
        engine::SceneObject& o = world.CreateObject(name);
        o.GetTransform().SetPositionAndRotation(p, engine::EulerToQuat({0, yaw, 0}));
        return o;
    }
    // Returned by value, so a position kept before a step can be compared with the one after it.
    static glm::vec3 Pos(const engine::SceneObject& o) { return o.GetTransform().Position(); }
};

// The share starts at 0, gains 0.1 per second and is applied each frame to the distance still
// left. The products compound: at 60 frames a second little is left after 1 s, although the share
// itself has only reached about 0.1.
TEST_F(ScriptedCameraTest, TheScriptedCameraGlidesByAGrowingShareAndSitsOnItsTargetAtOne) {
    engine::SceneObject& end = At("End", {10, 0, 0}, 90);
    engine::SceneObject& cam = At("Cam", {0, 0, 0});
    auto* glide = cam.AddComponent<game::CutsceenCame>();
    Step(5);
    EXPECT_EQ(Pos(cam), glm::vec3(0.0f)) << "no end point: it holds still";

    glide->endp = &end;
    // Pinned to 0 so that the figures below do not depend on what the share held during the five
    // idle steps.
    glide->lerpr = 0.0f;
    Step();
    EXPECT_EQ(Pos(cam), glm::vec3(0.0f)) << "a share of 0 in the first frame";
    EXPECT_NEAR(glide->lerpr, 0.1f / 60.0f, 1e-6f);
    // Six more frames use shares of 1/600 to 6/600, which add up to 0.035, so x is only about 0.34
    // of the 10 units.
    StepFor(0.1);
    EXPECT_GT(Pos(cam).x, 0.0f);
    EXPECT_LT(Pos(cam).x, 0.5f) << "it starts slowly";
    StepFor(0.9);
    EXPECT_GT(Pos(cam).x, 9.0f) << "each frame covers a growing share of what is left";
    // This takes the total just past 10 s, where the share reaches 1 and the last bit of distance
    // is closed exactly, not just approached.
    StepFor(9.0);
    EXPECT_NEAR(glm::distance(Pos(cam), Pos(end)), 0.0f, 1e-4f) << "on the target 10 s after 0";
    EXPECT_NEAR(cam.GetTransform().EulerAngles().y, 90.0f, 1e-2f);

    // At 1 or more it jumps there in one frame.
    cam.GetTransform().SetPosition({-5, 2, 0});
    // The camera has been moved off its target, so only a full share can cover the whole gap in
    // the single step that follows.
    glide->lerpr = 1.0f;
    Step();
    EXPECT_NEAR(glm::distance(Pos(cam), Pos(end)), 0.0f, 1e-5f);
}

TEST_F(ScriptedCameraTest, TheSuccessShotMovesByTheRunningLevelsDirection) {
    using Dir = game::SuccessCamera::directions;
    engine::SceneObject& pivot = At("Pivot", {0, 0, 0});
    world.CreateObject("Manager").AddComponent<game::GameManager>();
    // Instance is read straight after the manager is added, with no step between, so it has to be
    // set by the time AddComponent returns.
    game::GameManager& gm = *game::GameManager::Instance;
    struct Case {
        Dir dir;
        bool withTarget;
        int level;
        glm::vec3 after;  // from (0, 0, -10) facing +Z, 1 s later
    };
    // Rotate turns at 20 degrees a second around the pivot. From (0, 0, -10) one second leads to
    // about (-3.42, 0, -9.40), towards -X.
    const float a = glm::radians(20.0f);
    const Case cases[] = {
        {Dir::none, true, 0, {0, 0, -10}},
        {Dir::rotate, true, 0, {-10 * std::sin(a), 0, -10 * std::cos(a)}},
        {Dir::rotate, false, 0, {0, 0, -10}},
        {Dir::left, false, 0, {-1, 0, -10}},
        {Dir::right, false, 0, {0.25f, 0, -10}},
        {Dir::back, true, 0, {0, 0, -10.5f}},
        {Dir::back, false, 0, {0, 0, -10}},
        {Dir::left, false, 3, {0, 0, -10}},  // a level without a shot
    };
    // Each case gets a fresh camera, because the shot moves it and the next case must start from
    // (0, 0, -10) again.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "dir " << static_cast<int>(c.dir) << " level " << c.level);
        engine::SceneObject& cam = At("Cam", {0, 0, -10});
        auto* shot = cam.AddComponent<game::SuccessCamera>();
        // Mode 0 stays empty and the shot goes into mode 1, so a lookup that ignored CurrentModeID
        // would find nothing to play. The single level entry also puts level 3 past the end of the
        // list, which must leave the camera still.
        shot->Modes.resize(2);
        shot->Modes[1].IDTarget.resize(1);
        shot->Modes[1].IDTarget[0].dir = c.dir;
        if (c.withTarget) shot->Modes[1].IDTarget[0].Target = &pivot;
        gm.CurrentModeID = 1;
        gm.CurrentLevelID = c.level;
        StepFor(1.0);
        EXPECT_NEAR(glm::distance(Pos(cam), c.after), 0.0f, 0.02f);
        world.Destroy(cam);
        Step();
    }
}

TEST_F(ScriptedCameraTest, TheSuccessShotStartsAtItsViewWhenTheLevelGivesOne) {
    engine::SceneObject& pivot = At("Pivot", {0, 0, 0});
    engine::SceneObject& view = At("View", {3, 2, -4}, 320);
    world.CreateObject("Manager").AddComponent<game::GameManager>();
    engine::SceneObject& cam = At("Cam", {0, 1, -10});
    auto* shot = cam.AddComponent<game::SuccessCamera>();
    // Switched off before the first step, so that the view cannot be applied until the test
    // enables the shot.
    shot->SetEnabled(false);
    shot->Modes.resize(1);
    // The direction is none, so the camera stays on the view's pose after taking it and can be
    // compared with it exactly.
    shot->Modes[0].IDTarget = {{game::SuccessCamera::directions::none, &pivot, &view}};
    Step();
    EXPECT_EQ(Pos(cam), glm::vec3(0, 1, -10)) << "a disabled shot leaves the camera be";
    shot->SetEnabled(true);
    Step();
    EXPECT_NEAR(glm::distance(Pos(cam), Pos(view)), 0.0f, 1e-5f);
    // The heading is read back as 320, not as -40.
    EXPECT_NEAR(cam.GetTransform().EulerAngles().y, 320.0f, 1e-3f);
}

TEST_F(ScriptedCameraTest, TheSuccessShotStopsShortOfAWallAndTurnsOnlyWhereItIsClear) {
    using Dir = game::SuccessCamera::directions;
    engine::SceneObject& pivot = At("Pivot", {0, 0, 0});
    world.CreateObject("Manager").AddComponent<game::GameManager>();
    game::GameManager& gm = *game::GameManager::Instance;
    gm.CurrentModeID = 0;
    gm.CurrentLevelID = 0;
    // A wall behind the camera, its face at z = -10.6; a trigger nearer is invisible to it.
    Box("Wall", {0, 0, -11}, {10, 5, 0.8f});
    // The trigger spans z = -10.2 to -10.4. Getting past -10.3 therefore means that the camera has
    // entered it.
    Box("Volume", {0, 0, -10.3f}, {10, 5, 0.2f}, "Untagged", true);
    engine::SceneObject& cam = At("Cam", {0, 0, -10});
    cam.AddComponent<engine::Camera>()->nearClipPlane = 0.05f;
    auto* shot = cam.AddComponent<game::SuccessCamera>();
    shot->Modes.resize(1);
    shot->Modes[0].IDTarget = {{Dir::back, &pivot, {}}};
    // Backing at 0.5 a second would end at z = -11.5, well beyond the wall's face, so the wall
    // must be what stops it.
    StepFor(3.0);  // 1.5 m of backing away unhindered
    const float z = Pos(cam).z;
    EXPECT_LT(z, -10.3f) << "it backed away through the trigger";
    EXPECT_GT(z, -10.6f + 0.05f) << "its near plane stays out of the wall";
    StepFor(2.0);
    // Exact equality rules out creeping or jittering against the wall while the shot is still
    // running.
    EXPECT_FLOAT_EQ(Pos(cam).z, z) << "and holds there";

    // Turning around the pivot: a cupboard on the circle stops the turn before it.
    shot->Modes[0].IDTarget = {{Dir::rotate, &pivot, {}}};
    // The shot keeps running with its new direction, so the camera is put back in front of the
    // pivot at radius 5, clear of the wall.
    cam.GetTransform().SetPositionAndRotation({0, 0, -5}, glm::quat(1, 0, 0, 0));
    Box("Cupboard", {-5 * std::sin(glm::radians(30.0f)), 0, -5 * std::cos(glm::radians(30.0f))},
        {0.6f, 3, 0.6f});
    StepFor(4.0);  // 80 degrees unhindered
    // Measured from the -Z side towards -X, so the start is 0 and the shot's own turning direction
    // counts as positive. The cupboard's centre stands at 30 degrees on this scale.
    const float turned = glm::degrees(std::atan2(-Pos(cam).x, -Pos(cam).z));
    EXPECT_GT(turned, 15.0f);
    EXPECT_LT(turned, 30.0f) << "held before the cupboard";
    EXPECT_NEAR(glm::length(Pos(cam)), 5.0f, 1e-3f) << "still on its circle";
}

// The phases are checked by elapsed time: moving out at 0.5 s, holding from 0.7 to 1.9 s, on the
// way back at 2.2 s and finished by 2.7 s. Both sides run the same checks, with sign mirroring the
// expected x.
TEST_F(ScriptedCameraTest, TheSwingGoesOutHoldsComesBackAndHandsTheCameraBack) {
    engine::SceneObject& pivot = At("Pivot", {0, 0, 0});
    for (float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign > 0 ? "left" : "right");
        engine::SceneObject& cam = At("Cam", {0, 0, -5});
        auto* orbit = cam.AddComponent<game::RPGCamera>();
        orbit->target = &pivot;
        orbit->SetEnabled(false);
        // The two sides are different types, so one branch is cast to the shared base to give the
        // conditional a common pointer type.
        game::CameraSwing* swing =
            sign > 0 ? static_cast<game::CameraSwing*>(cam.AddComponent<game::CameraMoveLeft>())
                     : cam.AddComponent<game::CameraMoveRight>();
        // A swing starts itself when enabled, so it is turned off until its target and speed are
        // set. The orbit camera comes on last, to give the swing something to take over from.
        swing->SetEnabled(false);
        swing->Target = &pivot;
        swing->Cam_Rotate_Speed = 90.0f;
        orbit->SetEnabled(true);

        swing->CameraMove();
        EXPECT_TRUE(swing->Enabled());
        EXPECT_FALSE(orbit->Enabled()) << "the swing takes the camera";
        swing->CameraMove();  // a second start while it runs is ignored
        StepFor(0.5);
        // 45 degrees around the pivot in 0.5 s, the way of its side, and 0.5 up.
        const glm::vec3 out = Pos(cam);
        // At 90 degrees a second one frame is 1.5 degrees, or about 0.09 in x here, so the
        // tolerance allows for a frame either way.
        EXPECT_NEAR(out.x, -sign * 5.0f * std::sin(glm::radians(45.0f)), 0.2f);
        EXPECT_NEAR(out.y, 0.5f, 0.05f);
        StepFor(0.2);
        EXPECT_TRUE(swing->Holding());
        const glm::vec3 held = Pos(cam);
        StepFor(1.2);
        EXPECT_EQ(Pos(cam), held);
        StepFor(0.3);
        EXPECT_FALSE(swing->Holding());
        EXPECT_TRUE(swing->MovingBack());
        StepFor(0.5);
        EXPECT_FALSE(swing->Enabled());
        EXPECT_TRUE(orbit->Enabled());
        EXPECT_FALSE(swing->Swinging());
        world.Destroy(cam);
        Step();
    }
}

// Types, methods and fields are looked up by their text names, so a rename or a dropped
// registration would still compile and show up only here.
TEST_F(ScriptedCameraTest, TheSwingsAreReachableFromTheScenesEvents) {
    for (const char* type : {"CameraMoveLeft", "CameraMoveRight"}) {
        const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(type);
        ASSERT_NE(info, nullptr) << type;
        EXPECT_NE(info->FindMethod("CameraMove"), nullptr) << type;
        EXPECT_NE(info->FindMethod("FunStopChat"), nullptr) << type;
        EXPECT_NE(info->schema().FindField("Cam_Rotate_Speed"), nullptr) << type;
    }
}

// With chat set the hold has no time limit: 5 s is far longer than the hold of an ordinary swing.
// FunStopChat clears the flag and starts the way back, after which the orbit camera is enabled
// again.
TEST_F(ScriptedCameraTest, AHeldSwingStaysFrozenUntilFunStopChat) {
    engine::SceneObject& pivot = At("Pivot", {0, 0, 0});
    engine::SceneObject& cam = At("Cam", {0, 0, -5});
    auto* orbit = cam.AddComponent<game::RPGCamera>();
    orbit->target = &pivot;
    auto* swing = cam.AddComponent<game::CameraMoveLeft>();  // starts itself when enabled
    swing->Target = &pivot;
    swing->Cam_Rotate_Speed = 60.0f;
    swing->chat = true;
    StepFor(0.6);
    const glm::vec3 held = Pos(cam);
    StepFor(5.0);
    EXPECT_EQ(Pos(cam), held);
    EXPECT_FALSE(orbit->Enabled());
    swing->FunStopChat();
    StepFor(0.3);
    EXPECT_LT(Pos(cam).y, held.y) << "moving back";
    StepFor(0.25);
    EXPECT_FALSE(swing->Enabled());
    EXPECT_TRUE(orbit->Enabled());
    EXPECT_FALSE(swing->chat);
}

// On entering the zone the mover shifts its route by one: the zone becomes the start, the zone's
// newPosition becomes the end, and the old start is stored in the zone for the way back. The share
// restarts near 0 and the collider goes off until 1 s after the arrival.
TEST_F(ScriptedCameraTest, ACameraZoneLeadsOnAndBackAndTheColliderReturnsOncePerArrival) {
    engine::SceneObject& a = At("A", {0, 0, 0});
    engine::SceneObject& c = At("C", {10, 0, 10});
    engine::SceneObject& zone = Box("Zone", {10, 0, 0}, {2, 4, 2}, "came", true);
    zone.AddComponent<game::AssignNewPositon>()->newPosition = &c;

    // The batch stays open until the route and share are filled in, so the mover is complete
    // before it first runs.
    world.BeginBatch();
    engine::SceneObject& cam = At("Cam", {0, 0, 0});
    auto* cc = cam.AddComponent<engine::CharacterController>();
    cc->radius = 0.3f;
    cc->height = 1.0f;
    auto* mover = cam.AddComponent<game::cameMove>();
    mover->sp = &a;
    mover->endp = &zone;
    // A share this high brings the camera from A into the zone within a frame or two, well inside
    // the 2 s limit.
    mover->lerpr = 0.9f;
    world.EndBatch();

    ASSERT_TRUE(StepUntil([&] { return mover->sp.Get() == &zone; }, 2.0));
    EXPECT_EQ(mover->endp.Get(), &c);
    EXPECT_LT(mover->lerpr, 0.02f);
    StepFor(1.02);
    EXPECT_NEAR(mover->lerpr, 0.1f, 0.01f);
    EXPECT_EQ(zone.GetComponent<game::AssignNewPositon>()->newPosition.Get(), &a)
        << "the next entry leads back to the old start";
    EXPECT_FALSE(cc->Enabled()) << "off for the glide";

    ASSERT_TRUE(StepUntil([&] { return glm::distance(Pos(cam), Pos(c)) < 1e-4f; }, 12.0));
    // Counted on arrival as the ceiling for the rest: a routine started on every resting frame
    // would add about 30 in the next half second.
    const int routines = static_cast<int>(world.GetScheduler().RunningCount());
    StepFor(0.5);
    EXPECT_LE(world.GetScheduler().RunningCount(), static_cast<size_t>(routines))
        << "no new routine per frame at rest";
    EXPECT_FALSE(cc->Enabled());
    StepFor(0.6);
    EXPECT_TRUE(cc->Enabled()) << "back on 1 s after the arrival";
    StepFor(3.0);
    // The routine that brings the collider back must end as well, leaving nothing running.
    EXPECT_EQ(world.GetScheduler().RunningCount(), 0u);
}

// The position is worked out afresh from start each frame, with the frame time as the share: 12 ×
// 0.25 = 3, however many frames run. A blend that built up would stand near 6.9 after three steps.
// The object's own place at (5, 5, 5) plays no part.
TEST_F(ScriptedCameraTest, LerpcameStaysNearItsStartNudgedByOneFramesShare) {
    engine::SceneObject& from = At("From", {0, 0, 0});
    engine::SceneObject& to = At("To", {12, 0, 0});
    engine::SceneObject& o = At("Cam", {5, 5, 5});
    auto* lerp = o.AddComponent<game::Lerpcame>();
    lerp->start = &from;
    lerp->end = &to;
    Step(3, 0.25f);
    EXPECT_NEAR(glm::distance(Pos(o), glm::vec3(3, 0, 0)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace characters_test
