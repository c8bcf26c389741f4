#pragma once
// Scene files: the objects of a scene as JSON, read into a World.
//
//   {
//     "objects": [
//       {"name": "Main Camera", "tag": "MainCamera", "layer": 0, "active": true,
//        "transform": {"position": [0, 1, -10], "rotation": [10, 0, 0], "scale": [1, 1, 1]},
//        "components": [{"type": "OrbitCamera", "enabled": true, "fields": {"distance": 4}}],
//        "children": [ ...objects..., {"include": "levels/level01.json"} ]}
//     ],
//     "templates": [ ...objects, cloned at run time (see templates.hpp)... ]
//   }
//
// Only "name" is required; the defaults are tag "Untagged", layer 0 (0..31), active, the identity
// transform (rotation as Euler angles in degrees), no components, no children, and enabled
// components with default fields. Field values follow field_codec.hpp. An entry
// {"include": "path.json"} in an "objects" or "children" list puts the objects of another file
// there; that file has the same form ("objects" and optionally "templates"). Include paths are
// relative to the including file and must stay inside the folder of the scene file, also when
// symbolic links are followed; only regular files are read.
// References are absolute paths in the assembled scene ("/Levels/Level01/Start"), so they may
// point into included subtrees; "/[Templates]/Coin" names a template. The field's type says which
// component of the object is meant. A file refers only to objects of its own scene and to
// templates: objects of other scenes (even ones kept across loads) are found by code.
//
// Loading first reads every file and checks everything (scene_reader.hpp): malformed JSON,
// unknown keys, types, fields, enum values and methods, wrong value types, paths that name no
// object (or more than one), referenced objects without the component the field needs, include
// cycles, and limits on nesting, include depth, the number of includes and the bytes they read
// (a file included many times is read each time), and object counts; then it checks what needs
// the World: template names, paths into shared templates, asset names (scene_build.hpp). Every
// error is collected. Only when there is none does it create the objects, in file order, parents
// before children, inside one World batch: fields are set, references and events bound, and then
// the engine runs OnCreate and OnEnable of all of them before any OnStart. A scene with errors
// creates nothing.
//
// SceneLoader reads its files on every call. Scenes that the SceneManager loads go through the
// World's SceneCache instead (scene_cache.hpp), and their asynchronous loads are read off the
// main thread and built over several frames (async_scene_load.hpp).
//
// SceneLoader is a short-lived helper for one World; the objects it makes belong to the World.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_error.hpp"
#include "platform/content/parsed_scene.hpp"
#include "platform/content/scene_build.hpp"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace engine::content {

class SceneLoader {
  public:
    explicit SceneLoader(World& world, LoadLimits limits = {});

    // Loads a scene file: its objects into the world, its templates into Templates.
    LoadResult LoadFile(const std::filesystem::path& file);
    // The same from text: `file` names it in errors; includes resolve from `baseDir` (no
    // includes when it is empty).
    LoadResult LoadText(std::string_view text, const std::string& file = "<text>",
                        const std::filesystem::path& baseDir = {});

    // Reads and checks without creating anything.
    std::vector<ContentError> CheckFile(const std::filesystem::path& file);
    std::vector<ContentError> CheckText(std::string_view text, const std::string& file = "<text>",
                                        const std::filesystem::path& baseDir = {});

    // Shared templates: every *.json of `dir` (by name) holds {"templates": [...]}; they may
    // refer to each other and live as long as the World. A missing folder is no error.
    LoadResult LoadTemplateFolder(const std::filesystem::path& dir);
    std::vector<ContentError> CheckTemplateFolder(const std::filesystem::path& dir);

    // The files the last call read, includes too (as named in errors).
    const std::vector<std::string>& FilesRead() const { return filesRead_; }

  private:
    LoadResult Build(const std::shared_ptr<ParsedScene>& scene);
    std::vector<ContentError> Check(const std::shared_ptr<ParsedScene>& scene);

    World& world_;
    LoadLimits limits_;
    std::vector<std::string> filesRead_;
};

// Checks a read scene against the World and builds it at once when there is no error: the
// steps every synchronous load ends with. `check` as for SceneBuild::BuildNow.
LoadResult BuildParsedScene(World& world, const std::shared_ptr<ParsedScene>& scene,
                            const BuiltSceneCheck& check = {});

LoadResult LoadSceneFile(World& world, const std::filesystem::path& file);
LoadResult LoadSceneText(World& world, std::string_view text, const std::string& file = "<text>",
                         const std::filesystem::path& baseDir = {});

}  // namespace engine::content
