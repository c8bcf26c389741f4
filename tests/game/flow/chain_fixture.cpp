/*
 * Runs the scenes of the content folder under test control and offers player-like actions on them.
 * The constructor registers the scenes, which Open() then loads by name. Tap() and ReachScene()
 * run frames until their condition holds or the time is up, finishing any background scene load on
 * each check.
 */
#include "chain_fixture.hpp"

#include <filesystem>

#include "platform/audio/audio.hpp"
#include "platform/content/content_library.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/ui/click_by_path.hpp"

namespace chain_test {

namespace {
const std::filesystem::path kContent = std::filesystem::path(HW_SOURCE_DIR) / "content";
}

// GoogleTest's ASSERT macros cannot be used in a constructor, so each registration error is added
// as a failure instead.
ChainTest::ChainTest() {
    for (const auto& e : engine::content::RegisterContentScenes(world, kContent))
        ADD_FAILURE() << e.message;
}

void ChainTest::Open(const std::string& scene) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow(scene)) << scene;
    // The ad manager may still live from a scene opened earlier in the test, and then the shared
    // objects are not loaded a second time.
    if (!game::AdManager::Instance) {
        const auto r =
            engine::content::LoadSceneFile(world, kContent / "scenes/shared/LongLived.json");
        ASSERT_TRUE(r.Ok()) << r.Report();
    }
    ASSERT_TRUE(StepUntil(
        [] { return game::AdManager::Instance && Ready(*game::AdManager::Instance); }, 5.0))
        << "the ads never loaded";
    Step();  // the scene's first frame
}

void ChainTest::Tap(const std::string& path, double seconds) {
    // A scene read on the loader's worker is waited for, so the frames a test steps do not hang
    // on how fast that thread runs.
    ASSERT_TRUE(StepUntil(
        [&] {
            world.Scenes().WaitForAsyncLoad();
            return bool(engine::ui::CanClickByPath(world, path));
        },
        seconds))
        << path << ": " << engine::ui::CanClickByPath(world, path).reason;
    const auto clicked = engine::ui::ClickByPath(world, path);
    ASSERT_TRUE(clicked) << path << ": " << clicked.reason;
    Step();
}

// Returns false when the time runs out, leaving the caller to assert on it.
bool ChainTest::ReachScene(const std::string& name, double seconds) {
    return StepUntil(
        [&] {
            world.Scenes().WaitForAsyncLoad();
            return world.Scenes().ActiveSceneName() == name;
        },
        seconds);
}

engine::SceneObject& ChainTest::Obj(const std::string& path) {
    engine::SceneObject* o = world.FindByPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

// A missing object counts as not shown, whereas Obj() throws for it.
bool ChainTest::Shown(const std::string& path) {
    engine::SceneObject* o = world.FindByPath(path);
    return o && o->ActiveInHierarchy();
}

std::string ChainTest::TextAt(const std::string& path) {
    return Obj(path).GetComponent<engine::Text>()->GetText();
}

int ChainTest::Clicks() {
    return static_cast<int>(world.Get<engine::Audio>().CountPlayed("Click"));
}

}  // namespace chain_test
