#include <sstream>

#include "content_fixture.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/content/content_library.hpp"
#include "platform/content/material.hpp"
#include "platform/core/world.hpp"

using namespace engine;
using namespace engine::content;
using namespace content_test;

namespace {

using AssetRegistry = ContentTest;

TEST_F(AssetRegistry, EntriesLoadByKindAndBrokenOnesAreLocated) {
    const auto errors = LoadAssetText(world, R"({"assets": [
        {"kind": "material", "name": "Glow", "color": [0, 1, 0, 1], "emission": [2, 2, 2]},
        {"kind": "texture", "name": "Grain", "file": "textures/grain.png"},
        {"kind": "testClip", "name": "Jump", "length": 0.75},
        {"kind": "sound", "name": "Boom"},
        {"kind": "material", "name": "Red"},
        {"kind": "material", "name": "Bad", "color": [1, 2], "shine": 1},
        {"kind": "texture"}
    ]})",
                                      "looks.json");
    const auto& assets = world.Get<Assets>();
    ASSERT_TRUE(assets.Find<Material>("Glow"));
    EXPECT_EQ(assets.Find<Material>("Glow")->emission, glm::vec3(2));
    EXPECT_EQ(assets.Find<Texture>("Grain")->file, "textures/grain.png");
    EXPECT_FLOAT_EQ(assets.Find<TestClip>("Jump")->length, 0.75f);
    EXPECT_FALSE(assets.Find<Material>("Bad")) << "a broken entry is skipped";

    EXPECT_EQ(errors.size(), 5u) << FormatErrors(errors);
    EXPECT_TRUE(HasError(errors, "unknown asset kind 'sound'", "/assets/3/kind"));
    EXPECT_TRUE(HasError(errors, "a second material named 'Red'", "/assets/4/name"));
    EXPECT_TRUE(HasError(errors, "material 'Bad': field color: expected vec4 as an array of 4",
                         "/assets/5"));
    EXPECT_TRUE(
        HasError(errors, "material 'Bad': field shine: unknown field 'shine'", "/assets/5"));
    EXPECT_TRUE(HasError(errors, "needs a non-empty \"name\"", "/assets/6"));
}

// A content folder with a build list, an asset, a shared template and two scenes.
struct ContentFolder {
    ScratchDir dir;
    ContentFolder() {
        dir.Write("build.json", R"({"scenes": ["Start", "Broken"]})");
        dir.Write("assets/looks.json", R"({"assets": [{"kind": "material", "name": "Blue"}]})");
        dir.Write("templates/coin.json", R"({"templates": [{"name": "Coin"}]})");
        dir.Write("scenes/Start.json", R"({"objects": [{"name": "Camera", "components": [
            {"type": "FieldZoo", "fields": {"look": "Blue", "other": "/[Templates]/Coin"}}]}]})");
        dir.Write("scenes/Broken.json", R"({"objects": [{"name": "X", "components": [
            {"type": "FieldZoo", "fields": {"look": "Green"}}]}]})");
    }
};

using ContentScenes = ContentTest;

TEST_F(ContentScenes, BuildListScenesLoadByNameAndIndex) {
    ContentFolder content;
    EXPECT_TRUE(RegisterContentScenes(world, content.dir.Path()).empty());
    ASSERT_EQ(world.Scenes().SceneCount(), 2);
    EXPECT_EQ(world.Scenes().NameAt(0), "Start");
    ASSERT_TRUE(world.Scenes().LoadSceneNow("start"));
    SceneObject* camera = world.FindByPath("/Camera");
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->GetComponent<FieldZoo>()->look);

    EXPECT_FALSE(world.Scenes().LoadSceneNow("Broken"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown material asset 'Green'"));
    EXPECT_EQ(world.FindByPath("/X"), nullptr);
}

TEST(CheckContent, ShippedContentIsClean) {
    std::ostringstream report;
    EXPECT_EQ(CheckContent(std::filesystem::path(HW_SOURCE_DIR) / "content", report), 0)
        << report.str();
    EXPECT_NE(report.str().find("is clean"), std::string::npos);
}

TEST(CheckContent, ReportsEveryErrorOfEveryFile) {
    ContentFolder content;
    content.dir.Write("build.json", R"({"scenes": ["Start", "Broken", "Missing", "start"]})");
    content.dir.Write("scenes/Loose.json", R"({"objects": [{"name": "L", "layer": 99}]})");
    content.dir.Write("scenes/levels/unused.json", "{oops");
    content.dir.Write("assets/more.json", R"({"assets": [{"kind": "material", "name": "Blue"}]})");
    std::ostringstream report;
    const int errors = CheckContent(content.dir.Path(), report);
    const std::string text = report.str();
    EXPECT_EQ(errors, 6) << text;
    for (const char* expected :
         {"more.json:/assets/0/name: a second material named 'Blue'",
          "build.json:/scenes/3: scene 'start' is listed twice",
          "build.json:/scenes: scene 'Missing' has no file",
          "Broken.json:/objects/0/components/0/fields/look: object /X, component FieldZoo, field "
          "look: unknown material asset 'Green'",
          "Loose.json:/objects/0/layer: object /L: expected a layer 0..31, got 99",
          "unused.json:line 1, column 2: malformed JSON", "content check: 6 errors in"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

}  // namespace
