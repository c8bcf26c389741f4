#pragma once
// SceneCache: the scenes a World has read, by the path of their file, so that loading a scene
// again (a restart, the next level) reads and checks no file unless one of its files changed.
// A kept scene is used again while every file it read (the scene file and its includes) has the
// size and modification time it had when it was read; otherwise it is dropped and the scene is
// read again. Only scenes that read without errors are kept; the checks that need the World
// (template names, shared templates, asset names) are made again at each load.
//
// A World service, used on the main thread only (an asynchronous load looks its scene up before
// it starts its reader and stores what the reader made once it is back). It owns the parsed
// scenes it keeps; builds share them.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/content/parsed_scene.hpp"
#include "platform/core/service.hpp"

namespace engine {
class World;
}

namespace engine::content {

class SceneCache : public Service {
  public:
    explicit SceneCache(World&) {}

    // The kept scene of `file` when none of its files changed; null otherwise.
    std::shared_ptr<ParsedScene> Find(const std::filesystem::path& file);
    // Keeps `scene`, read from `file`, when it read cleanly and can be built more than once.
    void Store(const std::filesystem::path& file, std::shared_ptr<ParsedScene> scene);
    size_t Size() const { return scenes_.size(); }
    void Clear() { scenes_.clear(); }

  private:
    std::unordered_map<std::string, std::shared_ptr<ParsedScene>> scenes_;
};

// Loads a scene file at once, through the World's SceneCache: the synchronous load of a content
// scene. Errors are returned (nothing is built when there are any), as LoadSceneFile does, and
// the checks of component types (content_checks.hpp) run on the built scene before any of it
// runs: their errors are the load's, their warnings go to the log.
LoadResult LoadCachedScene(World& world, const std::filesystem::path& file);

}  // namespace engine::content
