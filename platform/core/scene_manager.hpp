#pragma once
// SceneManager: the scenes of the game by name and build index, and the switch between them.
// Owned by the World. A scene is a builder that creates its objects in the World (from code, or
// from a scene file through the content layer). Names match case-insensitively ("InApp" and
// "inapp" are one scene). A load is carried out at the end of the frame that asked for it: every
// object that is not kept across loads is destroyed, then the new scene is built and its objects
// go through their OnCreate and OnEnable before any OnStart.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

using SceneBuilder = std::function<bool(World&)>;  // false: the scene could not be built

// The progress of an asynchronous load: progress rises over a few frames to 0.9, the scene
// switches once `allowSceneActivation` is true, and then `isDone` is set and progress is 1.
struct AsyncLoad {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
    std::string scene;
};

class SceneManager {
  public:
    explicit SceneManager(World& world);

    // Adds a scene at the next build index; a second scene of the same name replaces the builder.
    int Register(std::string name, SceneBuilder builder);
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

    const std::string& ActiveSceneName() const { return activeName_; }
    int ActiveSceneIndex() const { return activeIndex_; }
    bool LoadPending() const { return pending_.has_value() || async_ != nullptr; }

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
    };
    bool Switch(int index);

    World& world_;
    std::vector<Entry> scenes_;
    std::optional<int> pending_;
    std::shared_ptr<AsyncLoad> async_;
    int asyncIndex_ = -1;
    std::string activeName_;
    int activeIndex_ = -1;
    std::vector<std::function<void(const std::string&)>> loaded_;
};

}  // namespace engine
