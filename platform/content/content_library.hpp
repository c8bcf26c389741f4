#pragma once
// The game's content folder as a whole:
//   content/build.json       {"scenes": ["SplashScene", "MainMenu", ...]} in build-index order;
//                            each names content/scenes/<Name>.json
//   content/assets/*.json    asset registries (asset_registry.hpp)
//   content/templates/*.json shared object templates (templates.hpp)
//   content/scenes/*.json    scenes; subfolders hold files that scenes include
//
// RegisterContentScenes reads the assets and the shared templates into a World and registers
// each scene with the SceneManager: a builder for synchronous loads and a staged load
// (AsyncSceneLoad) for asynchronous ones. Both take the scene from the World's SceneCache while
// none of its files changed and read it otherwise, log every error and build nothing when there
// is one. CheckContent reads and checks every file without running the game;
// `hearthwick --check-content [DIR]` calls it.
// Plain functions; what they load belongs to the World they are given (CheckContent makes and
// drops a World of its own).
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_error.hpp"

namespace engine {
class World;
}

namespace engine::content {

// Reads build.json: the scene names in build-index order (errors go to `errors`). A list with
// no scene is an error: the game starts with the first one.
std::vector<std::string> ReadBuildList(const std::filesystem::path& contentDir, ErrorList& errors);
// The same from the text of a build list; `label` names it in errors.
std::vector<std::string> ParseBuildList(std::string_view text, const std::string& label,
                                        ErrorList& errors);

// Loads assets and shared templates and registers the scenes of build.json, in order. Returns
// (and logs) the errors of the assets, templates and build list; scene files are read when
// their scene first loads, and again only when one of them changed.
std::vector<ContentError> RegisterContentScenes(World& world,
                                                const std::filesystem::path& contentDir);

// Checks every file of the content folder: build.json, assets, templates, every scene (with its
// includes) and that every other JSON file under scenes/ parses. A file that is a link leading
// out of its folder is an error; a missing content folder is one error. Writes one line per error
// to `report`, then a summary line. Returns the number of errors (0: clean).
int CheckContent(const std::filesystem::path& contentDir, std::ostream& report);

}  // namespace engine::content
