#pragma once
// AsyncSceneLoad: the asynchronous load of a content scene (the SceneLoad that the SceneManager
// drives once a frame). Its steps:
//   1. read and check: the scene from the SceneCache when none of its files changed, otherwise
//      read by a SceneReader on the ContentWorker thread, which touches no World;
//   2. the World checks (SceneBuild::Check), in the first frame after the read is back; a scene
//      with errors logs each of them and builds nothing, and its switch leaves an empty scene,
//      as a synchronous load of it would;
//   3. build, staged: at most the frame's budget of objects per frame, inactive, while the scene
//      that is playing goes on;
//   4. once everything is built, the checks of component types (content_checks.hpp) look at it:
//      their warnings are logged, and errors fail the load as in step 2 (what was built goes);
//   5. at the switch, Activate moves the built scene in and runs its OnCreate and OnEnable.
// Progress counts work: reading and checking the scene counts one unit per object (none when
// it came from the cache), building one unit per object; an empty or failed scene is ready at
// once.
//
// Lifecycle: made by the scene's SceneLoadStarter on the main thread, dropped by the
// SceneManager after the switch or when another load replaces it. The main thread never waits
// for the worker: the read hands its scene back through state the two share, and a load dropped
// before its read is back raises a cancel flag, which the reader looks at between objects and
// files, and leaves the result to the worker. Cancel also destroys what was built.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/content/parsed_scene.hpp"
#include "platform/core/scene_manager.hpp"

namespace engine {
class World;
}

namespace engine::content {

class SceneBuild;

class AsyncSceneLoad : public SceneLoad {
  public:
    // Starts loading `file`. A non-empty `problem` (the file may not be read) fails the load
    // with that error.
    AsyncSceneLoad(World& world, std::filesystem::path file, std::string problem = {});
    ~AsyncSceneLoad() override;
    AsyncSceneLoad(const AsyncSceneLoad&) = delete;
    AsyncSceneLoad& operator=(const AsyncSceneLoad&) = delete;

    bool Advance(size_t budget) override;
    float Progress() const override;
    bool Activate() override;
    void Cancel() override;
    void WaitOffThread() override;

    // Whether the scene had to be read (false: it came from the cache).
    bool ReadFiles() const { return readFiles_; }

  private:
    // What the worker thread shares with the load.
    struct Shared {
        std::atomic<bool> cancel{false};
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;                    // guarded by mutex
        std::shared_ptr<ParsedScene> result;  // guarded by mutex
    };
    bool TakeResult();
    void Fail(const std::string& error);
    // Logs an error of the load and notes it with the scene manager.
    void Report(const std::string& error);

    World& world_;
    std::filesystem::path file_;
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<ParsedScene> scene_;
    std::unique_ptr<SceneBuild> build_;
    bool readFiles_ = false;
    bool failed_ = false;
    bool checked_ = false;  // the checks of component types have looked at the built scene
};

}  // namespace engine::content
