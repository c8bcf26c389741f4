#pragma once
// A content folder of a test's own under the temporary folder: a build list of the scenes
// given, each scene written as given, and a data folder beside them for the run's saves and
// log. Removed with everything in it when it goes.
// Lifecycle: one per test; nothing may use the folder after it is gone.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

class TempContent {
  public:
    // `scenes`: name and scene file ({"objects": [...]}), in build order.
    TempContent(const std::string& tag,
                const std::vector<std::pair<std::string, nlohmann::json>>& scenes)
        : dir(std::filesystem::temp_directory_path() /
              ("hw-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        nlohmann::json build = {{"scenes", nlohmann::json::array()}};
        for (const auto& [name, scene] : scenes) {
            build["scenes"].push_back(name);
            std::ofstream(dir / "scenes" / (name + ".json")) << scene.dump(1);
        }
        std::ofstream(dir / "build.json") << build.dump();
    }
    ~TempContent() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    std::filesystem::path Data() const { return dir / "data"; }

    std::filesystem::path dir;
};

}  // namespace testing_support
