/*
 * Drives the World frame by frame and measures waits on its unscaled clock.
 */
#include "support/world_fixture.hpp"

#include "platform/physics/pointer_picking.hpp"

namespace testing_support {

static engine::WorldOptions TestOptions() {
    engine::WorldOptions o;
    o.seed = 1;
    o.logToStderr = false;
    return o;
}

WorldTest::WorldTest() : world(TestOptions()), log(world.GetLog()) {
    world.MakeCurrent();
}

WorldTest::~WorldTest() = default;

void WorldTest::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        world.Step(dt);
}

void WorldTest::StepFor(double seconds, float dt) {
    // The 1e-9 absorbs rounding: for 0.5 s at 1/60 s, a sum a hair short after 30 frames would
    // otherwise cost a 31st.
    const double end = world.GetTime().unscaledTime + seconds - 1e-9;
    while (world.GetTime().unscaledTime < end)
        world.Step(dt);
}

bool WorldTest::StepUntil(const std::function<bool()>& pred, double maxSeconds, float dt) {
    const double end = world.GetTime().unscaledTime + maxSeconds;
    // pred is tested before the clock, so one that already holds costs no step, and one met by the
    // last step still counts.
    while (!pred()) {
        if (world.GetTime().unscaledTime >= end) return false;
        world.Step(dt);
    }
    return true;
}

}  // namespace testing_support
