// Every test executable saves and logs, when a run is given no --data-dir, under a folder of
// its own instead of the XDG folders of whoever runs the suite: their saves and logs are never
// touched, and test processes that run side by side never share a store. The folder goes when
// the process ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct TestHome {
    TestHome() {
        std::error_code ec;
        root = std::filesystem::temp_directory_path(ec) /
               ("hearthwick-test-home-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root, ec);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
    }
    ~TestHome() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
};

const TestHome home;

}  // namespace
