/*
 * Finds a kept scene by its file, reads the file only when no current copy is there, and builds
 * the result with the component checks attached, also when Store declines to keep it.
 */
#include "platform/content/scene_cache.hpp"

#include "platform/content/content_checks.hpp"
#include "platform/content/content_path.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/content/scene_reader.hpp"
#include "platform/core/world.hpp"

namespace engine::content {

namespace fs = std::filesystem;

namespace {
// Works on the spelling alone: "a/../b.json" and "b.json" share a key, but links are not followed.
std::string KeyOf(const fs::path& file) {
    return file.lexically_normal().generic_string();
}
}  // namespace

std::shared_ptr<ParsedScene> SceneCache::Find(const fs::path& file) {
    const auto it = scenes_.find(KeyOf(file));
    if (it == scenes_.end()) return nullptr;
    for (const ParsedScene::File& f : it->second->files) {
        const std::optional<FileStamp> now = StampOf(f.path);
        // A file that can no longer be stamped counts as changed.
        if (!now || *now != f.stamp) {
            scenes_.erase(it);
            return nullptr;
        }
    }
    return it->second;
}

void SceneCache::Store(const fs::path& file, std::shared_ptr<ParsedScene> scene) {
    // One-use scenes are refused because their first build moves prototypes out.
    if (!scene || !scene->Ok() || !scene->reusable) return;
    scenes_[KeyOf(file)] = std::move(scene);
}

LoadResult LoadCachedScene(World& world, const fs::path& file) {
    SceneCache& cache = world.Get<SceneCache>();
    std::shared_ptr<ParsedScene> scene = cache.Find(file);
    if (!scene) {
        SceneReader reader;
        reader.AddFile(file);
        scene = reader.Finish();
        cache.Store(file, scene);
    }
    return BuildParsedScene(world, scene, [&world](const BuiltScene& built, LoadResult& result) {
        CheckAtLoad(world, built, result);
    });
}

}  // namespace engine::content
