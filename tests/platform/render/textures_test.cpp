// Textures are read when their asset list or scene loads, never later by the first draw; a file
// that cannot be read is logged once with the file, and nothing outside the content folder, no
// device and no oversized picture is read.
#include <gtest/gtest.h>

#include <stb_image_write.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "platform/content/asset_registry.hpp"
#include "platform/content/content_fixture.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"
#include "platform/render/textures.hpp"
#include "support/world_fixture.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test a content folder of its own and a way to fill it with real PNG files, so that
// loading goes through the file system and the decoder.
class TextureFiles : public testing_support::WorldTest {
  protected:
    // A w x h picture of one colour under the content folder.
    void Png(const std::string& file, int w, int h, glm::u8vec4 rgba) {
        const fs::path path = content.Path() / file;
        fs::create_directories(path.parent_path());
        // The cast comes before the multiplication, so the pixel count is worked out in size_t
        // rather than int.
        std::vector<glm::u8vec4> pixels(static_cast<size_t>(w) * h, rgba);
        // Four channels of one byte each make a row w * 4 bytes long. A failed assertion here
        // leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4));
    }

    // The member does not clash with the content namespace: a name before :: is looked up among
    // namespaces and types only.
    content_test::ScratchDir content;
};

TEST_F(TextureFiles, AreReadWhenTheirAssetListAndTheirSceneLoad) {
    Png("textures/checker.png", 4, 2, {10, 20, 30, 255});
    Png("ui/coin.png", 2, 2, {255, 200, 0, 255});
    Png("textures/rug.png", 3, 3, {200, 50, 60, 255});
    Png("textures/coin_gold.png", 1, 1, {255, 215, 0, 255});
    content.Write("assets/looks.json", R"({"assets": [
        {"kind": "texture", "name": "Checker", "file": "textures/checker.png"},
        {"kind": "sprite", "name": "Coin", "texture": "ui/coin.png", "size": [2, 2]}]})");
    // The second path is the folder to scan for lists, the third the root that the file names
    // inside them are relative to.
    EXPECT_TRUE(content::LoadAssetFolder(world, content.Path() / "assets", content.Path()).empty());

    Textures& textures = world.Get<Textures>();
    const TextureImage* checker = textures.Find("textures/checker.png");
    ASSERT_TRUE(checker);
    EXPECT_EQ(glm::ivec2(checker->width, checker->height), glm::ivec2(4, 2));
    // Width x height x 4 bytes is 32. Index 1 is the green byte of the first pixel, so it must be
    // 20.
    EXPECT_EQ(checker->rgba.size(), 4u * 2 * 4);
    EXPECT_EQ(checker->rgba[1], 20);
    EXPECT_TRUE(textures.Find("ui/coin.png")) << "sprite pictures come with the asset list";

    const auto result = content::LoadSceneText(world, R"({
        "objects": [{"name": "Rug", "active": false, "components": [{"type": "ShapeRenderer",
            "fields": {"materials": [{"texture": "textures/rug.png"}]}}]}],
        "templates": [{"name": "Coin", "components": [{"type": "ShapeRenderer",
            "fields": {"materials": [{"color": [1, 1, 1, 1]}, {"texture": "textures/coin_gold.png"}]}}]}]})");
    ASSERT_TRUE(result.Ok()) << result.Report();
    EXPECT_TRUE(textures.Find("textures/rug.png")) << "an inactive object's texture";
    EXPECT_TRUE(textures.Find("textures/coin_gold.png")) << "a template's texture";
    // Checker, coin, rug and gold coin: each file counts once, whether a list, a scene object or a
    // template named it.
    EXPECT_EQ(textures.Count(), 4u);

    // Asking again reads nothing new: same picture, same id.
    const TextureImage* again = textures.Load("textures/./checker.png");
    EXPECT_EQ(again->id, checker->id);
    EXPECT_EQ(textures.Count(), 4u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(TextureFiles, ThatCannotBeReadAreLoggedOnceWithTheFileAndReadNothing) {
    // No asset folder is loaded in this test, so the root has to be set by hand before the first
    // Load.
    world.Get<Textures>().SetContentFolder(content.Path());
    content.Write("textures/notes.png", "not a picture");
    // One side just over the limit is enough to be refused; a single row keeps the file small.
    Png("textures/huge.png", Textures::kMaxSide + 1, 1, {0, 0, 0, 255});
    content_test::ScratchDir elsewhere;
    const fs::path outside = elsewhere.Path() / "outside.png";
    std::vector<glm::u8vec4> pixel(1, {0, 0, 0, 255});
    ASSERT_TRUE(stbi_write_png(outside.c_str(), 1, 1, 4, pixel.data(), 4));
    // Goes up one level and down into the other scratch folder, so the path is relative in form
    // but leaves the content folder.
    const std::string escape = "../" + elsewhere.Path().filename().string() + "/outside.png";
    fs::create_directories(content.Path() / "textures");
    // The link's own path lies inside the content folder, so it is refused only if the link is
    // resolved before the folder check.
    fs::create_symlink(outside, content.Path() / "textures/link.png");
    // Opening a pipe that has no writer for reading normally blocks, so the file type has to be
    // checked first or the test would hang.
    ASSERT_EQ(::mkfifo((content.Path() / "textures/pipe.png").c_str(), 0600), 0);

    struct Case {
        std::string file;
        const char* why;
    };
    const Case cases[] = {
        {"textures/missing.png", "file not found"},
        {"textures/notes.png", "is not a picture"},
        {"textures/huge.png", "8193 x 1 pixels (at most 8192 a side)"},
        {escape, "is outside the content folder"},
        {"textures/link.png", "is outside the content folder"},
        {"textures/pipe.png", "not a regular file"},
        {"/etc/passwd", "named relative to the content folder"},
    };
    Textures& textures = world.Get<Textures>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Starts each case with an empty log, so the count of 1 covers both Load calls for this
        // file: the second must remember the failure and stay silent.
        log.Clear();
        EXPECT_EQ(textures.Load(c.file), nullptr);
        EXPECT_EQ(textures.Load(c.file), nullptr);
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << "logged once";
        EXPECT_TRUE(log.Contains(LogLevel::Error, "texture " + c.file));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.why)) << log.Lines()[0].text;
    }
    EXPECT_EQ(textures.Count(), 0u);
}

}  // namespace
}  // namespace engine
