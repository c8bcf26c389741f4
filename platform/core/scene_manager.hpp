#pragma once
// SceneManager: the scenes of the game by name and build index, and the switch between them.
// Owned by the World. A scene is a builder that creates its objects in the World (from code, or
// from a scene file through the content layer). Names match case-insensitively ("InApp" and
// "inapp" are one scene). A load is carried out at the end of the frame that asked for it: every
// object that is not kept across loads is destroyed, then the new scene is built and its objects
// go through their OnCreate and OnEnable before any OnStart.
//
// A scene may also come with a staged load (content scenes do): an asynchronous load of it is
// then read off the main thread and built a budget of objects per frame (BuildBudget) while the
// scene that is playing goes on, and switched in at once, in the frame in which everything but
// the switch is done and `allowSceneActivation` is true. Its progress is that of the work: 0.9
// when only the switch is left, 1 once it is done. The staged load, not the manager, owns the
// objects it builds until the switch; the manager owns the load.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

using SceneBuilder = std::function<bool(World&)>;  // false: the scene could not be built

// The progress of an asynchronous load: progress rises with the work done to 0.9, the scene
// switches once that is reached and `allowSceneActivation` is true, and then `isDone` is set and
// progress is 1.
struct AsyncLoad {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
    std::string scene;
};

// One asynchronous load of a scene, carried out across frames on the main thread.
class SceneLoad {
  public:
    virtual ~SceneLoad() = default;
    // Called once a frame at the scene-switch phase: goes on with the load, building at most
    // `budget` objects. True once everything but the switch is done.
    virtual bool Advance(size_t budget) = 0;
    // The share of the work done, 0..1.
    virtual float Progress() const = 0;
    // The switch, after the old scene's objects are gone: the scene's objects join the World
    // and run OnCreate and OnEnable in one batch. False when the scene could not be loaded.
    virtual bool Activate() = 0;
    // The load will not be switched in: drops what it built.
    virtual void Cancel() = 0;
    // Blocks until the part of the load that runs off the main thread is done, so that tests and
    // tools can step frames without depending on its timing.
    virtual void WaitOffThread() {}
};
using SceneLoadStarter = std::function<std::unique_ptr<SceneLoad>(World&)>;

class SceneManager {
  public:
    explicit SceneManager(World& world);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Adds a scene at the next build index; a second scene of the same name replaces the builder.
    // `staged`, when given, starts an asynchronous load of the scene; without it an asynchronous
    // load builds the scene with `builder` at its switch.
    int Register(std::string name, SceneBuilder builder, SceneLoadStarter staged = {});
    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    int IndexOf(std::string_view name) const;  // -1 when unknown
    const std::string& NameAt(int index) const { return scenes_.at(index).name; }

    // Requests a load at the end of this frame; an unknown scene is logged and ignored.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    std::shared_ptr<const AsyncLoad> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncLoad> LoadSceneAsyncMutable(std::string_view name);
    void ReloadActiveScene();
    // Builds a scene at once, outside the frame (start-up and tests).
    bool LoadSceneNow(std::string_view name);

    // Objects a staged load builds per frame at most.
    static constexpr size_t kDefaultBuildBudget = 1000;
    void SetBuildBudget(size_t objectsPerFrame) { budget_ = objectsPerFrame ? objectsPerFrame : 1; }
    size_t BuildBudget() const { return budget_; }

    const std::string& ActiveSceneName() const { return activeName_; }
    int ActiveSceneIndex() const { return activeIndex_; }
    // Whether the last switch built its scene (false: "did not load", the World is empty).
    bool ActiveSceneLoaded() const { return activeLoaded_; }
    // Why the scene being loaded could not be built: each builder or staged load that fails
    // notes its errors here, one line each, besides logging them (at most kMaxLoadErrors are
    // kept, with the count of the rest). Cleared when a load is asked for; read it from a
    // scene-loaded callback when ActiveSceneLoaded() is false.
    static constexpr size_t kMaxLoadErrors = 20;
    void NoteLoadError(std::string line);
    const std::vector<std::string>& LoadErrors() const { return loadErrors_; }
    size_t LoadErrorCount() const { return loadErrorCount_; }
    bool LoadPending() const { return pending_.has_value() || async_ != nullptr; }
    // Blocks until the off-thread part of the asynchronous load under way is done (tests, tools).
    void WaitForAsyncLoad() {
        if (job_) job_->WaitOffThread();
    }

    // Called by the World at its scene-switch phase.
    void ProcessFrame();
    // Callbacks after each scene is built.
    void OnSceneLoaded(std::function<void(const std::string&)> fn) {
        loaded_.push_back(std::move(fn));
    }

  private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
        SceneLoadStarter staged;
    };
    bool Switch(int index, SceneLoad* staged = nullptr);
    void CancelAsync();

    World& world_;
    std::vector<Entry> scenes_;
    std::optional<int> pending_;
    std::shared_ptr<AsyncLoad> async_;
    std::unique_ptr<SceneLoad> job_;  // the staged load behind async_, if the scene has one
    int asyncIndex_ = -1;
    size_t budget_ = kDefaultBuildBudget;
    void ClearLoadErrors();

    std::string activeName_;
    int activeIndex_ = -1;
    bool activeLoaded_ = false;
    std::vector<std::string> loadErrors_;
    size_t loadErrorCount_ = 0;
    std::vector<std::function<void(const std::string&)>> loaded_;
};

}  // namespace engine
