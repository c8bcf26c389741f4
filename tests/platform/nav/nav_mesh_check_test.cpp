// The content check's look at navigation: a scene whose static colliders could never fit in a
// navigation mesh is reported, with its file, the collider and the limit, without building the
// mesh; a neighbourhood-sized scene is clean.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>
#include <boost/describe/class.hpp>

#include "platform/content/content_library.hpp"
#include "platform/core/scene_object.hpp"

namespace nav_check_test {

// Points at an object, so that a scene can name a template.
struct Pointer : engine::Component {
    engine::Ref<engine::SceneObject> target;
    BOOST_DESCRIBE_CLASS(Pointer, (), (target), (), ())
};
ENGINE_REGISTER_COMPONENT(Pointer);

}  // namespace nav_check_test

namespace {

namespace fs = std::filesystem;

class ContentFolder {
  public:
    ContentFolder() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("hw_navcheck_" + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~ContentFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    void Write(const std::string& relative, const std::string& text) const {
        const fs::path file = path_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

std::string Floor(const std::string& name, float size, const std::string& more = "") {
    return R"({"name": ")" + name + R"(", "transform": {"position": [0, -0.5, 0]},
               "components": [{"type": "BoxCollider", "fields": {"size": [)" +
           std::to_string(size) + ", 1, " + std::to_string(size) + "]}}" + more + "]}";
}

TEST(NavMeshCheck, SceneTooLargeForAMeshIsReportedAndANeighbourhoodIsClean) {
    ContentFolder content;
    content.Write("build.json", R"({"scenes": ["Town", "Country", "Village"]})");
    // 200 m by 200 m with a walker: fits. (Both scenes have a template of the same name, as
    // scenes may, and one that the other names without having it: the check of one scene leaves
    // nothing of it behind for the next.)
    content.Write("scenes/Town.json", R"({"objects": [)" + Floor("Ground", 200) + R"(,
        {"name": "Walker", "components": [{"type": "NavMeshAgent"}]}],
        "templates": [{"name": "Coin"}, {"name": "Gem"}]})");
    // A kilometre of field in a level that is switched on later, in a file of its own; the
    // moving and carving things on it do not count.
    content.Write("scenes/Country.json", R"({"objects": [)" + Floor("Yard", 50) + R"(,
        {"name": "Levels", "active": false, "children": [{"include": "levels/far.json"}]}],
        "templates": [{"name": "Coin"}]})");
    content.Write("scenes/Village.json", R"({"objects": [
        {"name": "Finder", "components": [{"type": "Pointer", "fields": {"target": "/[Templates]/Gem"}}]}]})");
    content.Write("scenes/levels/far.json", R"({"objects": [)" + Floor("Field", 1000) + R"(,
        {"name": "Truck", "components": [{"type": "BoxCollider", "fields": {"size": [3000, 1, 3000]}},
                                        {"type": "RigidBody"}]},
        {"name": "Tent", "components": [{"type": "BoxCollider", "fields": {"size": [3000, 1, 3000]}},
                                       {"type": "NavMeshObstacle"}]}]})");

    std::ostringstream report;
    const int errors = engine::content::CheckContent(content.Path(), report);
    const std::string text = report.str();
    EXPECT_EQ(errors, 2) << text;
    EXPECT_NE(text.find("Village.json:/objects/0/components/0/fields/target: object /Finder"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("scenes/levels/far.json:/objects/0/components/0: object /Levels/Field, "
                        "component BoxCollider: the "
                        "navigation mesh cannot be built: this collider covers 1000 x 1000 m, 729 "
                        "tiles, more than the navigation mesh's limit of 256 tiles of 38.4 m"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Town.json"), std::string::npos) << text;
}

}  // namespace
