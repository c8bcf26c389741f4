// The walking player: motion relative to its heading, jumping and gravity, the sprint rules and
// the walk, run and idle parameters; and MoveMouse's fall.
#include <cmath>

#include <gtest/gtest.h>

#include "character_fixture.hpp"
#include "game/characters/move_mouse.hpp"
#include "platform/core/world.hpp"

namespace characters_test {
namespace {

using game::PlayerInputControllerC;
using game::PlayerMove;

TEST_F(CharacterTest, ThePlayerWalksRelativeToItsHeadingAtSpeedTimesThePush) {
    struct Case {
        float yaw, horizontal, vertical;
        glm::vec3 direction;  // per unit of speed
    };
    const float d = 1.0f;
    const Case cases[] = {
        {0, 0, 1, {0, 0, 1}},       {90, 0, 1, {1, 0, 0}},  // facing +X, forward is +X
        {90, 1, 0, {0, 0, -1}},                             // and its right is -Z
        {180, 0, -1, {0, 0, d}},                            // backwards while facing -Z
        {0, 1, 1, {1, 0, 1}},                               // a diagonal push is not normalised
        {0, 0, 0.9f, {0, 0, 0.9f}},
    };
    Floor();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "yaw " << c.yaw << " push " << c.horizontal << ", " << c.vertical);
        engine::SceneObject& player = Player({0, 0, 0}, c.yaw);
        Axes(c.horizontal, c.vertical);
        Step();  // the push shows from this frame on
        const glm::vec3 from = player.GetTransform().Position();
        Step(60);
        const glm::vec3 moved = player.GetTransform().Position() - from;
        EXPECT_NEAR(glm::distance(moved, c.direction * 6.0f), 0.0f, 0.05f);
        EXPECT_TRUE(Cc(player).IsGrounded());
        Axes(0, 0);
        world.Destroy(player);
        Step();
    }
}

TEST_F(CharacterTest, HoldingJumpJumpsOnEveryLandingFrameAndTheAirKeepsTheVelocity) {
    Floor();
    engine::SceneObject& player = Player();
    auto& move = *player.GetComponent<PlayerMove>();
    Axes(0, 1);
    In().SetButton("Jump", true);
    Step();
    int takeoffs = 0;
    bool steered = false;
    for (int frame = 0; frame < 180; ++frame) {
        const bool grounded = Cc(player).IsGrounded();
        if (frame == 90) Axes(1, 0);  // turn the stick mid-way: only a landing takes it up
        Step();
        if (grounded) {
            ++takeoffs;
            EXPECT_NEAR(move.MoveDirection().y, 8.0f - 20.0f * kFrame, 1e-4f);
            steered = move.MoveDirection().x > 0.0f;
        } else {
            // In the air the horizontal velocity is that of the last grounded frame.
            EXPECT_EQ(move.MoveDirection().x > 0.0f, steered);
        }
    }
    // 3 s of jumping with a flight of 2 × 8 / 20 = 0.8 s.
    EXPECT_GE(takeoffs, 3);
    EXPECT_LE(takeoffs, 4);
    EXPECT_TRUE(steered) << "the landing after the stick turned took up the new push";
}

TEST_F(CharacterTest, SprintGoesOnAndOffByEachOfItsRules) {
    // Without the desktop layout, where the shift keys hold "Sprint" themselves.
    In().ClearBindings();
    Floor();
    engine::SceneObject& player = Player();
    auto& sprint = *player.GetComponent<PlayerInputControllerC>();
    auto& move = *player.GetComponent<PlayerMove>();
    auto startSprint = [&] {
        Axes(0, 1);
        In().SetButton("Sprint", true);
        Step();
        EXPECT_TRUE(sprint.sprint);
        EXPECT_FLOAT_EQ(move.speed, 6.0f) << "the sprint speed comes from the next frame";
        Step();
        EXPECT_FLOAT_EQ(move.speed, 12.0f);
    };
    struct Off {
        const char* rule;
        void (*apply)(engine::Input&);
    };
    const Off offs[] = {
        {"Sprint released", [](engine::Input& in) { in.SetButton("Sprint", false); }},
        {"push below 0.02", [](engine::Input& in) { in.SetAxis("Vertical", 0.015f); }},
        {"Fire1 pressed", [](engine::Input& in) { in.SetButton("Fire1", true); }},
        {"left shift released",
         [](engine::Input& in) { in.SetKey(engine::Key::LeftShift, false); }},
    };
    for (const Off& off : offs) {
        SCOPED_TRACE(off.rule);
        In().SetKey(engine::Key::LeftShift, true);
        Step();
        startSprint();
        off.apply(In());
        Step();
        EXPECT_FALSE(sprint.sprint);
        EXPECT_FLOAT_EQ(move.speed, 6.0f);
        In().ReleaseSource(0);
        In().SetKey(engine::Key::LeftShift, false);
        Step(2);
    }

    // No sprint without a full forward push, or in the air.
    Axes(0, 0.85f);
    In().SetButton("Sprint", true);
    Step();
    EXPECT_FALSE(sprint.sprint);
    In().ReleaseSource(0);
    Step();
    player.GetTransform().SetPosition({0, 3, 0});
    Axes(0, 1);
    In().SetButton("Sprint", true);
    Step(2);
    EXPECT_FALSE(sprint.sprint);
    EXPECT_FALSE(Cc(player).IsGrounded());

    // A disabled controller freezes the flag.
    In().ReleaseSource(0);
    Step(90);
    startSprint();
    sprint.SetEnabled(false);
    In().ReleaseSource(0);
    Step(2);
    EXPECT_TRUE(sprint.sprint);
}

TEST_F(CharacterTest, TheForwardPushSetsWalkRunAndIdleByItsRules) {
    struct Case {
        float v;
        bool sprinting, race;
        bool walk, run, idle;
        float speed;
    };
    const Case cases[] = {
        {0.5f, false, false, true, false, false, 1.0f},
        {0.9f, false, false, false, false, true, 1.0f},  // exactly 0.9: idle
        {0.9f, true, false, false, false, true, 1.0f},
        {1.0f, false, false, true, false, false, 1.0f},
        {1.0f, true, false, true, false, false, 1.5f},
        {1.0f, true, true, false, true, false, 1.8f},
        {0.5f, false, true, false, false, false, 1.0f},  // a slow push with race: neither
        {-0.5f, false, false, true, false, false, 1.0f},
        {0.005f, false, false, false, false, true, 1.0f},
        {0.0f, false, false, false, false, true, 1.0f},
    };
    Floor();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "v " << c.v << " sprint " << c.sprinting << " race " << c.race);
        engine::SceneObject& player = Player();
        // The flag is set by hand; the disabled controller leaves it as it is.
        auto& input = *player.GetComponent<PlayerInputControllerC>();
        input.SetEnabled(false);
        input.sprint = c.sprinting;
        player.GetComponent<game::PlayerAnimationC>()->race = c.race;
        Anim(player).SetBool("idle", false);  // standing still while it landed set it
        Axes(0, c.v);
        Step(2);
        engine::AnimationController& anim = Anim(player);
        EXPECT_EQ(anim.GetBool("walk"), c.walk);
        EXPECT_EQ(anim.GetBool("run"), c.run);
        EXPECT_EQ(anim.GetBool("idle"), c.idle);
        EXPECT_FLOAT_EQ(anim.Speed(), c.speed);
        Axes(0, 0);
        world.Destroy(player);
        Step();
    }
}

TEST_F(CharacterTest, IdleStaysAndTheParametersFreezeAtTimeScaleZeroOrClearInTheAir) {
    Floor();
    engine::SceneObject& player = Player();
    engine::AnimationController& anim = Anim(player);
    Step();
    EXPECT_TRUE(anim.GetBool("idle"));
    Axes(0, 0.5f);
    Step();
    EXPECT_TRUE(anim.GetBool("walk"));
    EXPECT_TRUE(anim.GetBool("idle")) << "never set back to false here";

    world.GetTime().timeScale = 0.0f;
    Axes(0, 0);
    Step(3);
    EXPECT_TRUE(anim.GetBool("walk")) << "a paused game keeps the last pose";
    world.GetTime().timeScale = 1.0f;

    Axes(0, 1);
    In().SetButton("Jump", true);
    Step(5);
    EXPECT_FALSE(Cc(player).IsGrounded());
    EXPECT_FALSE(anim.GetBool("walk"));
    EXPECT_FALSE(anim.GetBool("run"));
}

TEST_F(CharacterTest, MoveMouseFallsFasterEveryFrameAndStillStopsOnTheFloor) {
    Floor();
    world.BeginBatch();
    engine::SceneObject& mouse = world.CreateObject("Mouse");
    mouse.GetTransform().SetPosition({0, 5, 0});
    mouse.AddComponent<engine::CharacterController>()->center = {0, 1, 0};
    auto* fall = mouse.AddComponent<game::MoveMouse>();
    world.EndBatch();
    Step(10);
    EXPECT_NEAR(fall->MoveVector().y, -9.81f * 10, 1e-3f) << "gravity added per frame, unscaled";
    StepFor(10.0);
    // After 10 s the vector asks for about 100 m per frame; the sweep still stops on the floor.
    EXPECT_LT(fall->MoveVector().y * kFrame, -90.0f);
    EXPECT_NEAR(mouse.GetTransform().Position().y, 0.0f, 0.05f);
    EXPECT_TRUE(Cc(mouse).IsGrounded());
}

}  // namespace
}  // namespace characters_test
