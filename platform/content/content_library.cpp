/*
 * Turns a content folder into scenes a World can open, or checks the same folder and reports what
 * is wrong. Both ways load the assets first, then the shared templates, then the build list,
 * because scenes refer to the first two. Registration reads no scene file: it stores two callables
 * per scene, which read it when it is opened. Checking walks the scenes folder at once, in a World
 * of its own. Errors gather in one ErrorList, so a bad entry is skipped and the work goes on.
 */
#include "platform/content/content_library.hpp"

#include <algorithm>
#include <cctype>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/content/asset_registry.hpp"
#include "platform/content/async_scene_load.hpp"
#include "platform/content/content_checks.hpp"
#include "platform/content/content_path.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/content/json_file.hpp"
#include "platform/content/scene_cache.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/content/templates.hpp"
#include "platform/core/world.hpp"
#include "platform/render/textures.hpp"

namespace engine::content {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Size limit in bytes for build.json, 1048576; ReadBuildList passes it to ReadTextFile.
constexpr size_t kMaxBytes = 1u << 20;

// Folds case so that names can be compared. The cast to unsigned char is needed because tolower is
// undefined for negative values, which a plain char can hold for bytes above 127.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The extension is appended, not replaced, so a dot in a name survives: "Level.1" gives
// scenes/Level.1.json. ParseBuildList has already refused names with a slash, so the file sits
// directly in scenes/.
fs::path SceneFile(const fs::path& contentDir, const std::string& name) {
    return contentDir / "scenes" / (name + ".json");
}

// Why a scene file cannot be read (empty when it can): it must lie inside the scenes folder with
// its links followed.
std::string SceneFileProblem(const fs::path& scenesDir, const fs::path& file) {
    if (!LiesInside(scenesDir, file))
        return fmt::format("a link that leads out of the folder {}",
                           scenesDir.lexically_normal().generic_string());
    return {};
}

// Every scene of the build needs its file: the game could never open one without it.
void CheckBuildFiles(const fs::path& contentDir, const std::vector<std::string>& build,
                     ErrorList& errors) {
    const std::string label = (contentDir / "build.json").lexically_normal().generic_string();
    for (const std::string& name : build) {
        const fs::path file = SceneFile(contentDir, name);
        std::error_code ec;
        // The error_code overload does not throw; a file whose status cannot be read counts as
        // missing. Links are followed, so a link to a regular file passes here, and where it leads
        // is left to SceneFileProblem.
        if (!fs::is_regular_file(file, ec))
            errors.Add({label, "/scenes", "", "", "",
                        fmt::format("scene '{}' has no file {}", name,
                                    file.lexically_normal().generic_string())});
    }
}

}  // namespace

std::vector<std::string> ReadBuildList(const fs::path& contentDir, ErrorList& errors) {
    const fs::path file = (contentDir / "build.json").lexically_normal();
    const std::string label = file.generic_string();
    std::string text, why;
    // An unreadable file gives one error and an empty list, so callers simply have no scenes to go
    // through.
    if (!ReadTextFile(file, kMaxBytes, text, why)) {
        errors.Add({label, "", "", "", "", why});
        return {};
    }
    return ParseBuildList(text, label, errors);
}

std::vector<std::string> ParseBuildList(std::string_view text, const std::string& label,
                                        ErrorList& errors) {
    json doc;
    if (!ParseJson(text, label, 16, errors, doc)) return {};
    const JsonPlace top;
    if (!doc.is_object()) {
        errors.Add({label, "/", "", "", "", "expected {\"scenes\": [\"SplashScene\", ...]}"});
        return {};
    }
    // An unknown key is reported but does not stop the parse: {"scenes": ["A"], "extra": 1} gives
    // one error and still returns A.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "scenes")
            errors.Add({label, top.Key(it.key()).Pointer(), "", "", "",
                        fmt::format("unknown key '{}' (build.json has \"scenes\")", it.key())});
    const auto scenes = doc.find("scenes");
    if (scenes == doc.end() || !scenes->is_array()) {
        errors.Add({label, "/scenes", "", "", "", "expected \"scenes\": an array of scene names"});
        return {};
    }
    // The game opens the first scene of the list: without one there is no game to start.
    if (scenes->empty()) {
        errors.Add({label, "/scenes", "", "", "",
                    "the build lists no scenes (the first one is where the game starts)"});
        return {};
    }
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (size_t i = 0; i < scenes->size(); ++i) {
        const json& s = (*scenes)[i];
        const std::string at = top.Key("scenes").Index(i).Pointer();
        // The type test must come first, since get_ref throws when the value is not a string. A
        // bad entry is skipped while i keeps counting, so the pointer names the place in the file:
        // ["A", 5, "B"] reports index 1 and returns A and B.
        if (!s.is_string() || s.get_ref<const std::string&>().empty()) {
            errors.Add({label, at, "", "", "", "expected a scene name"});
            continue;
        }
        const std::string& name = s.get_ref<const std::string&>();
        // SceneFile joins the name to a path, so a separator would let it point into another
        // folder. Only the first 200 bytes are quoted, which keeps the error line short.
        if (name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
            errors.Add({label, at, "", "", "",
                        fmt::format("a scene name is a file name in scenes/, not '{}'",
                                    name.substr(0, 200))});
            continue;
        }
        // The set holds lowercased names while the result keeps the spelling of the first one:
        // ["Main", "main"] reports index 1 and returns only Main.
        if (!seen.insert(Lower(name)).second) {
            errors.Add({label, at, "", "", "",
                        fmt::format("scene '{}' is listed twice (names ignore case)",
                                    name.substr(0, 200))});
            continue;
        }
        names.push_back(name);
    }
    return names;
}

std::vector<ContentError> RegisterContentScenes(World& world, const fs::path& contentDir) {
    ErrorList errors;
    errors.Append(LoadAssetFolder(world, contentDir / "assets", contentDir));
    errors.Append(SceneLoader(world).LoadTemplateFolder(contentDir / "templates").errors);
    // Errors so far do not stop the registration, and a listed scene whose file is missing is
    // registered too; its problem then shows up again when it is opened.
    const std::vector<std::string> build = ReadBuildList(contentDir, errors);
    CheckBuildFiles(contentDir, build, errors);
    for (const std::string& name : build) {
        const fs::path file = SceneFile(contentDir, name);
        const fs::path scenes = contentDir / "scenes";
        // Captures the paths by value because the callable outlives this loop turn and the
        // function. The World comes in as an argument at the call, so no reference to the outer
        // one is kept. This local hides the list of the same name inside the loop body.
        auto build = [file, scenes](World& w) {
            auto fail = [&w](const std::string& line) {
                w.GetLog().Error("{}", line);
                w.Scenes().NoteLoadError(line);
            };
            // Tested at each load, not at registration, because a link can be changed in between.
            if (std::string why = SceneFileProblem(scenes, file); !why.empty()) {
                fail(file.lexically_normal().generic_string() + ": " + why);
                return false;
            }
            LoadResult r = LoadCachedScene(w, file);
            for (const ContentError& e : r.errors)
                fail(e.ToString());
            return r.Ok();
        };
        // The staged load receives the link problem as a string, empty when there is none, instead
        // of returning early as the synchronous builder does.
        auto staged = [file, scenes](World& w) -> std::unique_ptr<SceneLoad> {
            return std::make_unique<AsyncSceneLoad>(w, file, SceneFileProblem(scenes, file));
        };
        world.Scenes().Register(name, std::move(build), std::move(staged));
    }
    // Must come before Take, which moves the errors out of the list.
    for (const ContentError& e : errors.All())
        world.GetLog().Error("{}", e.ToString());
    return errors.Take();
}

int CheckContent(const fs::path& contentDir, std::ostream& report) {
    std::error_code ec;
    if (!fs::is_directory(contentDir, ec)) {
        report << fmt::format("content check: {} is not a content folder ({})\n",
                              contentDir.generic_string(),
                              fs::exists(contentDir, ec) ? "not a folder" : "it does not exist");
        return 1;
    }
    WorldOptions options;
    options.logToStderr = false;
    World world(options);
    // Far above the default limit of 1000, so that a full check can list the errors of a large
    // folder.
    ErrorList errors(100000);
    // Paths of the files already dealt with, used to skip them below and to count them in the
    // summary. Matching is by text, so entries have to be spelled like the labels: normalized,
    // with forward slashes.
    std::set<std::string> checked;

    errors.Append(LoadAssetFolder(world, contentDir / "assets", contentDir));
    SceneLoader loader(world);
    // Templates are built (inactive: no component runs) so scenes can refer to them.
    errors.Append(loader.LoadTemplateFolder(contentDir / "templates").errors);
    for (auto& f : loader.FilesRead())
        checked.insert(f);
    // Every picture named: one that cannot be read would only be logged by the game.
    errors.Append(CheckAssetPictures(world));
    errors.Append(CheckTreePictures(world,
                                    (contentDir / "templates").lexically_normal().generic_string(),
                                    world.Get<Templates>().SharedTemplates()));

    const fs::path scenesDir = contentDir / "scenes";
    // The inner call runs first, so errors inside the build list come before those about missing
    // scene files.
    CheckBuildFiles(contentDir, ReadBuildList(contentDir, errors), errors);

    // Every scene file, listed in the build or not; subfolders hold included files. Hidden files
    // and folders (an editor's lock or swap file) are no content.
    std::vector<fs::path> scenes, others;
    // If the scenes folder cannot be opened, ec is set and the loop body never runs.
    for (auto it = fs::recursive_directory_iterator(scenesDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (IsHidden(it->path())) {
            // Skipping the entry alone would still let the iterator descend into a hidden folder
            // and list its files.
            it.disable_recursion_pending();
            continue;
        }
        if (it->path().extension() != ".json") continue;
        const std::string label = it->path().lexically_normal().generic_string();
        if (std::string why = SceneFileProblem(scenesDir, it->path()); !why.empty()) {
            errors.Add({label, "", "", "", "", why});
            checked.insert(label);
            continue;
        }
        std::error_code fec;
        // A folder whose name ends in .json is not a file, but the walk still enters it. Files
        // directly in scenes/ are checked as scenes; deeper ones go to the second list.
        if (it->is_directory(fec)) continue;
        (it->path().parent_path() == scenesDir ? scenes : others).push_back(it->path());
    }
    // Directory order is unspecified; sorting gives the report the same order on each run.
    std::sort(scenes.begin(), scenes.end());
    std::sort(others.begin(), others.end());
    std::vector<ContentError> warnings;
    // Scenes go before the other files because filesRead marks the includes they pulled in. All
    // are checked in the one World that already holds the assets and templates.
    for (const fs::path& s : scenes) {
        SceneCheckResult result = CheckSceneFile(world, s, true);
        errors.Append(result.errors);
        warnings.insert(warnings.end(), result.warnings.begin(), result.warnings.end());
        for (auto& f : result.filesRead)
            checked.insert(f);
    }
    for (const fs::path& o : others) {
        const std::string label = o.lexically_normal().generic_string();
        // What is left was read by no scene, so it is only parsed as JSON and the result dropped.
        if (checked.count(label)) continue;
        std::string text, why;
        json doc;
        if (!ReadTextFile(o, 32u << 20, text, why))
            errors.Add({label, "", "", "", "", why});
        else
            ParseJson(text, label, 128, errors, doc);
        checked.insert(label);
    }

    for (const ContentError& e : errors.All())
        report << e.ToString() << "\n";
    for (const ContentError& w : warnings)
        report << "warning: " << w.ToString() << "\n";
    // Warnings appear in the summary but not in the returned count: two warnings and no errors add
    // ", 2 warnings" and return 0.
    const std::string warned = warnings.empty() ? std::string()
                                                : fmt::format(", {} warning{}", warnings.size(),
                                                              warnings.size() == 1 ? "" : "s");
    if (errors.Empty())
        report << fmt::format(
            "content check: {} is clean ({} scenes, {} scene and template "
            "files{})\n",
            contentDir.generic_string(), scenes.size(), checked.size(), warned);
    else
        report << fmt::format("content check: {} error{} in {}{}\n", errors.Count(),
                              errors.Count() == 1 ? "" : "s", contentDir.generic_string(), warned);
    return static_cast<int>(errors.Count());
}

}  // namespace engine::content
