#include "platform/content/content_library.hpp"

#include <algorithm>
#include <cctype>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/content/asset_registry.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/content/json_file.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_check.hpp"

namespace engine::content {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr size_t kMaxBytes = 1u << 20;

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

fs::path SceneFile(const fs::path& contentDir, const std::string& name) {
    return contentDir / "scenes" / (name + ".json");
}

}  // namespace

std::vector<std::string> ReadBuildList(const fs::path& contentDir, ErrorList& errors) {
    const fs::path file = (contentDir / "build.json").lexically_normal();
    const std::string label = file.generic_string();
    std::string text, why;
    if (!ReadTextFile(file, kMaxBytes, text, why)) {
        errors.Add({label, "", "", "", "", why});
        return {};
    }
    json doc;
    if (!ParseJson(text, label, 16, errors, doc)) return {};
    const JsonPlace top;
    if (!doc.is_object()) {
        errors.Add({label, "/", "", "", "", "expected {\"scenes\": [\"SplashScene\", ...]}"});
        return {};
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "scenes")
            errors.Add({label, top.Key(it.key()).Pointer(), "", "", "",
                        fmt::format("unknown key '{}' (build.json has \"scenes\")", it.key())});
    const auto scenes = doc.find("scenes");
    if (scenes == doc.end() || !scenes->is_array()) {
        errors.Add({label, "/scenes", "", "", "", "expected \"scenes\": an array of scene names"});
        return {};
    }
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (size_t i = 0; i < scenes->size(); ++i) {
        const json& s = (*scenes)[i];
        const std::string at = top.Key("scenes").Index(i).Pointer();
        if (!s.is_string() || s.get_ref<const std::string&>().empty()) {
            errors.Add({label, at, "", "", "", "expected a scene name"});
            continue;
        }
        const std::string& name = s.get_ref<const std::string&>();
        if (name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
            errors.Add({label, at, "", "", "",
                        fmt::format("a scene name is a file name in scenes/, not '{}'", name)});
            continue;
        }
        if (!seen.insert(Lower(name)).second) {
            errors.Add({label, at, "", "", "",
                        fmt::format("scene '{}' is listed twice (names ignore case)", name)});
            continue;
        }
        names.push_back(name);
    }
    return names;
}

std::vector<ContentError> RegisterContentScenes(World& world, const fs::path& contentDir) {
    ErrorList errors;
    errors.Append(LoadAssetFolder(world, contentDir / "assets"));
    errors.Append(SceneLoader(world).LoadTemplateFolder(contentDir / "templates").errors);
    for (const std::string& name : ReadBuildList(contentDir, errors)) {
        const fs::path file = SceneFile(contentDir, name);
        world.Scenes().Register(name, [file](World& w) {
            LoadResult r = LoadSceneFile(w, file);
            for (const ContentError& e : r.errors)
                w.GetLog().Error("{}", e.ToString());
            return r.Ok();
        });
    }
    for (const ContentError& e : errors.All())
        world.GetLog().Error("{}", e.ToString());
    return errors.Take();
}

int CheckContent(const fs::path& contentDir, std::ostream& report) {
    WorldOptions options;
    options.logToStderr = false;
    World world(options);
    ErrorList errors(100000);
    std::set<std::string> checked;

    errors.Append(LoadAssetFolder(world, contentDir / "assets"));
    SceneLoader loader(world);
    // Templates are built (inactive: no component runs) so scenes can refer to them.
    errors.Append(loader.LoadTemplateFolder(contentDir / "templates").errors);
    for (auto& f : loader.FilesRead())
        checked.insert(f);

    const std::vector<std::string> build = ReadBuildList(contentDir, errors);
    for (const std::string& name : build) {
        std::error_code ec;
        if (!fs::is_regular_file(SceneFile(contentDir, name), ec))
            errors.Add(
                {(contentDir / "build.json").lexically_normal().generic_string(), "/scenes", "", "",
                 "",
                 fmt::format("scene '{}' has no file {}", name,
                             SceneFile(contentDir, name).lexically_normal().generic_string())});
    }

    // Every scene file, listed in the build or not; subfolders hold included files.
    std::vector<fs::path> scenes, others;
    std::error_code ec;
    const fs::path scenesDir = contentDir / "scenes";
    for (auto it = fs::recursive_directory_iterator(scenesDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".json" || !it->is_regular_file(ec)) continue;
        (it->path().parent_path() == scenesDir ? scenes : others).push_back(it->path());
    }
    std::sort(scenes.begin(), scenes.end());
    std::sort(others.begin(), others.end());
    for (const fs::path& s : scenes) {
        errors.Append(loader.CheckFile(s));
        for (auto& f : loader.FilesRead())
            checked.insert(f);
        errors.Append(CheckSceneNavMesh(world, s));
    }
    for (const fs::path& o : others) {
        const std::string label = o.lexically_normal().generic_string();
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
    if (errors.Empty())
        report << fmt::format(
            "content check: {} is clean ({} scenes, {} scene and template "
            "files)\n",
            contentDir.generic_string(), scenes.size(), checked.size());
    else
        report << fmt::format("content check: {} error{} in {}\n", errors.Count(),
                              errors.Count() == 1 ? "" : "s", contentDir.generic_string());
    return static_cast<int>(errors.Count());
}

}  // namespace engine::content
