#pragma once
// The test world: a fresh World with in-memory preferences, seed 1, the log captured (and kept
// off standard error), made current for the game's static entry points. Steps frames of a fixed
// 1/60 s unless told otherwise.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/world.hpp"

namespace testing_support {

class WorldTest : public ::testing::Test {
  protected:
    WorldTest();
    ~WorldTest() override;

    static constexpr float kFrame = 1.0f / 60.0f;

    void Step(int frames = 1, float dt = kFrame);
    // Steps frames of `dt` until at least `seconds` of real time have passed.
    void StepFor(double seconds, float dt = kFrame);
    // Steps until pred() holds; false when `maxSeconds` of real time pass first.
    bool StepUntil(const std::function<bool()>& pred, double maxSeconds = 30.0, float dt = kFrame);

    engine::World world;
    engine::LogCapture log;
};

}  // namespace testing_support
