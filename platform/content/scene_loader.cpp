/*
 * Runs a whole load or check in one call: a SceneReader takes the files or text, and the
 * ParsedScene it finishes is checked against the World. The Load methods then build it when there
 * are no errors, while the Check methods return the list and stop. Each call makes its own reader,
 * because a reader gives its scene away once.
 */
#include "platform/content/scene_loader.hpp"

#include "platform/content/content_path.hpp"
#include "platform/content/scene_build.hpp"
#include "platform/content/scene_reader.hpp"
#include "platform/core/world.hpp"

namespace engine::content {

namespace fs = std::filesystem;

namespace {

// The reading errors, then the World's.
std::vector<ContentError> AllErrors(const std::shared_ptr<ParsedScene>& scene, SceneBuild& build) {
    // The World's errors are added under the same limit the scene was read with.
    ErrorList errors(scene->maxErrors);
    errors.Append(scene->errors);
    // Not staged: this scene is built beside what the World holds now, so all its templates count,
    // not just shared ones.
    build.Check(errors, false);
    return errors.Take();
}

}  // namespace

LoadResult BuildParsedScene(World& world, const std::shared_ptr<ParsedScene>& scene,
                            const BuiltSceneCheck& check) {
    SceneBuild build(world, scene);
    LoadResult result;
    result.errors = AllErrors(scene, build);
    // Uses the same SceneBuild that was checked, since Check stored the shared-template objects
    // the build refers to.
    if (result.errors.empty()) build.BuildNow(result, check);
    return result;
}

SceneLoader::SceneLoader(World& world, LoadLimits limits) : world_(world), limits_(limits) {}

LoadResult SceneLoader::Build(const std::shared_ptr<ParsedScene>& scene) {
    // Copied before the build, so FilesRead also answers after a load that failed.
    filesRead_ = scene->filesRead;
    return BuildParsedScene(world_, scene);
}

std::vector<ContentError> SceneLoader::Check(const std::shared_ptr<ParsedScene>& scene) {
    filesRead_ = scene->filesRead;
    SceneBuild build(world_, scene);
    return AllErrors(scene, build);
}

LoadResult SceneLoader::LoadFile(const fs::path& file) {
    SceneReader reader(limits_);
    reader.AddFile(file);
    return Build(reader.Finish());
}

LoadResult SceneLoader::LoadText(std::string_view text, const std::string& file,
                                 const fs::path& baseDir) {
    SceneReader reader(limits_);
    reader.AddText(text, file, baseDir);
    return Build(reader.Finish());
}

std::vector<ContentError> SceneLoader::CheckFile(const fs::path& file) {
    SceneReader reader(limits_);
    reader.AddFile(file);
    return Check(reader.Finish());
}

std::vector<ContentError> SceneLoader::CheckText(std::string_view text, const std::string& file,
                                                 const fs::path& baseDir) {
    SceneReader reader(limits_);
    reader.AddText(text, file, baseDir);
    return Check(reader.Finish());
}

LoadResult SceneLoader::LoadTemplateFolder(const fs::path& dir) {
    SceneReader reader(limits_);
    // One reader takes all the files, so their templates can refer to each other and a name used
    // in two files is noticed. Errors in listing the folder land in the reader's list and so
    // prevent the build.
    for (const fs::path& f : JsonFilesIn(dir, reader.Errors()))
        reader.AddFile(f, ReadRole::SharedTemplates);
    return Build(reader.Finish());
}

std::vector<ContentError> SceneLoader::CheckTemplateFolder(const fs::path& dir) {
    SceneReader reader(limits_);
    for (const fs::path& f : JsonFilesIn(dir, reader.Errors()))
        reader.AddFile(f, ReadRole::SharedTemplates);
    return Check(reader.Finish());
}

LoadResult LoadSceneFile(World& world, const fs::path& file) {
    return SceneLoader(world).LoadFile(file);
}

LoadResult LoadSceneText(World& world, std::string_view text, const std::string& file,
                         const fs::path& baseDir) {
    return SceneLoader(world).LoadText(text, file, baseDir);
}

}  // namespace engine::content
