#include "platform/core/static_instance.hpp"

#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "support/world_fixture.hpp"

using namespace engine;

namespace {

struct Manager : Component {
    static inline StaticInstance<Manager> Instance;
    void OnCreate() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

using StaticInstanceTest = testing_support::WorldTest;

TEST_F(StaticInstanceTest, NamesTheLiveObjectOfTheCurrentWorldOnly) {
    SceneObject& o = world.CreateObject("Manager");
    Manager* m = o.AddComponent<Manager>();
    EXPECT_TRUE(Manager::Instance == m);

    {
        // A second world with its own manager: while it is current, only its manager is seen;
        // once it is gone, the first world's manager is back and nothing names the dead one.
        World other;
        other.MakeCurrent();
        EXPECT_FALSE(Manager::Instance);
        Manager* theirs = other.CreateObject("Manager").AddComponent<Manager>();
        EXPECT_TRUE(Manager::Instance == theirs);
    }
    EXPECT_FALSE(Manager::Instance);  // no world is current
    world.MakeCurrent();
    EXPECT_TRUE(Manager::Instance == m);

    // A destroyed instance reads as empty even when its class forgets to clear it.
    Manager::Instance = m;
    world.Destroy(o);
    Step();
    EXPECT_FALSE(Manager::Instance);
    EXPECT_THROW(Manager::Instance->Enabled(), MissingReference);
}

}  // namespace
