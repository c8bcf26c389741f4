/*
 * Makes the test components and the "testClip" asset kind known to the engine, so that content
 * text can name them. Registration happens once per program, while clips are added per world.
 */
#include "content_test_types.hpp"

#include "platform/content/asset_registry.hpp"
#include "platform/core/world.hpp"

namespace content_test {

// Created on first use, so it does not depend on the order of static initialisation.
std::vector<std::string>& ZooLifeLog::Events() {
    static std::vector<std::string> events;
    return events;
}

void AddTestClips(engine::World& world) {
    auto& assets = world.Get<engine::Assets>();
    assets.Add<TestClip>("Walk", std::make_shared<TestClip>(TestClip{"Walk", 2.0f}));
    assets.Add<TestClip>("Run", std::make_shared<TestClip>(TestClip{"Run", 1.0f}));
}

ENGINE_REGISTER_COMPONENT(ZooTarget);
ENGINE_REGISTER_COMPONENT(FieldZoo);
ENGINE_REGISTER_COMPONENT(ZooBase);
ENGINE_REGISTER_COMPONENT(ZooDerived);
ENGINE_REGISTER_COMPONENT(ZooLifeLog);
ENGINE_REGISTER_COMPONENT(ZooSpinner);

// Exists for its initialiser, which runs at program start.
[[maybe_unused]] static const bool kClipKind = [] {
    engine::AssetKinds::Instance().Add(engine::content::RecordAssetKind<TestClip>("testClip"));
    return true;
}();

}  // namespace content_test
