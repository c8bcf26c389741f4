/*
 * Prepares what a content test starts from: known assets in its world, an empty lifecycle log and,
 * on request, a private folder on disk. HasError then searches the errors a load returned.
 */
#include "content_fixture.hpp"

#include <atomic>
#include <fstream>

#include <unistd.h>

#include "platform/content/asset_registry.hpp"

namespace content_test {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    // The process id separates test programs running side by side, the counter the folders within
    // one.
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("hearthwick-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // An earlier process with the same id may have left its folder behind.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    // With an error code the removal does not throw, which would end the program in a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

fs::path ScratchDir::Write(const std::string& relative, const std::string& text) const {
    const fs::path file = path_ / relative;
    fs::create_directories(file.parent_path());
    // The temporary stream closes here, so the file is complete before its path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

ContentTest::ContentTest() {
    // The log is static and outlives each test.
    ZooLifeLog::Events().clear();
    AddTestClips(world);
    const auto errors = engine::content::LoadAssetText(
        world, R"({"assets": [{"kind": "material", "name": "Red", "color": [1, 0, 0, 1]}]})");
    EXPECT_TRUE(errors.empty()) << engine::content::FormatErrors(errors);
}

bool HasError(const std::vector<engine::content::ContentError>& errors, const std::string& message,
              const std::string& place, const std::string& object, const std::string& component,
              const std::string& field) {
    for (const auto& e : errors) {
        if (e.message.find(message) == std::string::npos) continue;
        if (!place.empty() && e.place != place) continue;
        if (!object.empty() && e.object != object) continue;
        if (!component.empty() && e.component != component) continue;
        if (!field.empty() && e.field != field) continue;
        return true;
    }
    return false;
}

}  // namespace content_test
