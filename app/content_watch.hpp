#pragma once
// ContentWatch: `hearthwick --watch`, the level designer's live reload. When a file under the
// content folder changes (a scene, an included level, a template, an asset registry, a picture
// or a sound), the running scene is reloaded at the end of a frame, with the player where it was.
//
// A reload, at the end of the frame after the watcher hands the changes over (content_watcher.hpp;
// it waits while a scene load is pending):
//   1. Check: when assets or templates changed, the asset registries and the shared templates are
//      read into a scratch World, and the running scene's file (with its includes) is checked
//      against them; when only scene files changed it is checked against the running World. The
//      check is a load's: the reader's and the World's, then the checks of component types on
//      the scene built out of sight (content_checks.hpp).
//   2. Errors: the running scene keeps running as it was and nothing is taken over; the errors
//      (file, place, object, component, field, message, as the loader reports them) are logged
//      and kept for the window's error panel until a later save reloads cleanly. The refused
//      changes are checked again with the next ones, so saving another file does not hide a
//      broken asset or template.
//   3. Otherwise the new content is taken over: the scratch World's assets replace the running
//      ones (the shared instances of materials whose record or textures changed are made again;
//      changed pictures are read again), the shared templates are destroyed and read again once
//      the old scene is gone, the player's place (the active object tagged "Player": world
//      position and rotation) and the active camera's pose are remembered, and the scene
//      manager reloads the scene. Once it is built (before its first frame), the player found at
//      the same path, else the first active "Player"-tagged object, and the camera at the same
//      path, else the active one, are put back where they were. Code that places the player in
//      its first frame still has the last word.
// Edits to build.json are not taken over: the scenes it lists are registered at start-up.
//
// Lifecycle: a World service made on first use (world.Get<app::ContentWatch>()) that does
// nothing until Start(); it owns its watcher and lives as long as the World. Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "app/content_watcher.hpp"
#include "platform/content/content_error.hpp"
#include "platform/core/service.hpp"

namespace engine {
class World;
}

namespace app {

struct ContentWatchSettings {
    WatchTiming timing;
    size_t maxFolders = ContentWatcher::kMaxFolders;  // watched; the rest are scanned
    // Seconds for the watcher's poll interval and debounce; empty: real time. Tests pass the
    // game's clock so that the debounce runs in frames.
    std::function<double()> clock;
};

class ContentWatch : public engine::Service {
  public:
    explicit ContentWatch(engine::World& world);
    ~ContentWatch() override;

    // Starts watching `contentDir`, the folder the World's scenes were registered from. False
    // when it cannot be watched, with the reason in `error` (or, without one, in the log).
    bool Start(const std::filesystem::path& contentDir, ContentWatchSettings settings = {},
               std::string* error = nullptr);
    bool Watching() const { return watcher_ != nullptr; }

    // Reads the watcher: true when changes are waiting to be reloaded at the end of the next
    // frame. The window calls it while it does not step the game (its focus is elsewhere).
    bool ChangeWaiting();

    // The errors that stopped the last reload, and the scene it was for; empty once a reload
    // succeeds.
    const std::vector<engine::content::ContentError>& Errors() const { return errors_; }
    const std::string& ErrorScene() const { return errorScene_; }
    // Reloads carried out so far: renderers that keep their own copies of pictures or sounds
    // read from disk drop them when it changes.
    uint64_t Reloads() const { return reloads_; }

    void OnPhase(engine::FramePhase phase) override;
    void OnSceneUnloaded() override;

  private:
    struct Pose {
        std::string path;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    double Now() const;
    void LogNotice();  // the watcher's notice, once
    void Reload(std::vector<std::string> changed);
    void Refuse(const std::string& scene, std::vector<engine::content::ContentError> errors);
    void TakeOverAssets(engine::World& staged, const std::vector<std::string>& changed);
    void RememberPlaces();
    void SceneLoaded();

    engine::World& world_;
    std::filesystem::path contentDir_;
    ContentWatchSettings settings_;
    std::unique_ptr<ContentWatcher> watcher_;
    std::set<std::string> ready_;    // handed over by the watcher, waiting for the frame's end
    std::set<std::string> refused_;  // changes of a reload that had errors: checked again with
                                     // the next, so a broken asset is not forgotten
    bool reloading_ = false;         // the scene manager is reloading for us
    bool rebuildTemplates_ = false;  // read the shared templates again once the scene is gone
    std::optional<Pose> player_, camera_;
    std::vector<engine::content::ContentError> errors_;
    std::string errorScene_;
    uint64_t reloads_ = 0;
};

}  // namespace app
