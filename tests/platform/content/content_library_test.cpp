/*
 * Runs content folders through the asset loader, the scene registration and the whole-folder
 * check, and compares the errors each one reports. Most tests build a scratch folder with one
 * deliberately broken scene, add their own faults, then match both the error total and the text
 * naming file, place and cause. Registration fills a world from the build list and leaves a
 * scene's own errors to its load, while the check writes a report and returns the number of
 * errors. Totals matter as much as texts, because they catch an extra or repeated error that a
 * substring search would miss.
 */
#include <stb_image_write.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content_fixture.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/content/content_library.hpp"
#include "platform/content/material.hpp"
#include "platform/core/world.hpp"

using namespace engine;
using namespace engine::content;
using namespace content_test;
namespace fs = std::filesystem;

namespace {

using AssetRegistry = ContentTest;

// Entries are numbered from 0 in the expected places, so "/assets/4/name" is the second "Red"; the
// first is the material the fixture already put in the world. Loading goes on after a bad entry,
// which is why one call can yield all the errors and the good assets.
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

    // Four entries fail but five errors come back: "sound", "Red" and the nameless texture give
    // one each, and "Bad" gives two, since its unknown field is still reported after its colour is
    // refused.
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
    // Deletes the folder when it goes out of scope, so a test must keep its ContentFolder alive
    // until its last check or load.
    ScratchDir dir;
    ContentFolder() {
        dir.Write("build.json", R"({"scenes": ["Start", "Broken"]})");
        dir.Write("assets/looks.json", R"({"assets": [{"kind": "material", "name": "Blue"}]})");
        dir.Write("templates/coin.json", R"({"templates": [{"name": "Coin"}]})");
        // Start refers to both files above: its look must be found among the assets when the scene
        // loads, and its other field names the Coin template by a path under [Templates].
        dir.Write("scenes/Start.json", R"({"objects": [{"name": "Camera", "components": [
            {"type": "FieldZoo", "fields": {"look": "Blue", "other": "/[Templates]/Coin"}}]}]})");
        // No asset file defines "Green", so this scene adds one error to the total of each check
        // run on this folder. Tests that replace build.json still count it, because the check also
        // reads scenes that the build does not list.
        dir.Write("scenes/Broken.json", R"({"objects": [{"name": "X", "components": [
            {"type": "FieldZoo", "fields": {"look": "Green"}}]}]})");
    }
};

using ContentScenes = ContentTest;

// Registration succeeds although Broken is in the build list, because its unknown material is only
// found when that scene is loaded. Loading "start" for the listed "Start" shows that names match
// without regard to case.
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
    // A refused load must leave none of its objects behind in the world.
    EXPECT_EQ(world.FindByPath("/X"), nullptr);
}

TEST(CheckContent, ShippedContentIsClean) {
    std::ostringstream report;
    EXPECT_EQ(CheckContent(std::filesystem::path(HW_SOURCE_DIR) / "content", report), 0)
        << report.str();
    EXPECT_NE(report.str().find("is clean"), std::string::npos);
}

// The six errors are the second "Blue", the repeated "start", the absent Missing, Broken's
// material, Loose's layer and the malformed unused.json. The last two files are in no build list,
// and one lies in a subfolder, so the check has to walk the scenes folder and not just follow
// build.json.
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

// Fan.json includes b.json 300 times and each of those includes c.json 300 times, so a full load
// would need 300 + 300 * 300 = 90,300 includes. That passes the limit of 10,000 while b.json's
// list is being read, hence the place expected below.
TEST(CheckContent, AnIncludeFanOutIsStoppedByTheIncludeLimit) {
    // Three files of 300 includes each would be read 300 * 300 * 300 times.
    ContentFolder content;
    auto fan = [](const std::string& next) {
        std::string text = R"({"objects": [)";
        // The comma goes before each entry but the first, which keeps the array valid JSON.
        for (int i = 0; i < 300; ++i)
            text += std::string(i ? "," : "") + R"({"include": ")" + next + R"("})";
        return text + "]}";
    };
    content.dir.Write("scenes/Fan.json", fan("fan/b.json"));
    // An include path is relative to the file that holds it: "c.json" here means
    // scenes/fan/c.json, while Fan.json one level up has to write "fan/b.json".
    content.dir.Write("scenes/fan/b.json", fan("c.json"));
    content.dir.Write("scenes/fan/c.json", R"({"objects": []})");
    std::ostringstream report;
    EXPECT_GT(CheckContent(content.dir.Path(), report), 0);
    const std::string text = report.str();
    EXPECT_NE(text.find("fan/b.json:/objects/"), std::string::npos) << text;
    EXPECT_NE(text.find("more than 10000 includes in one load"), std::string::npos) << text;
}

// An empty build list is refused by the check and by registration alike. For a folder that does
// not exist the check reports that single error and looks no further.
TEST(CheckContent, ABuildListWithoutScenesOrAFolderThatIsNotThereIsAnError) {
    ContentFolder content;
    content.dir.Write("build.json", R"({"scenes": []})");
    std::ostringstream report;
    EXPECT_EQ(CheckContent(content.dir.Path(), report), 2) << "that and Broken.json's error";
    EXPECT_NE(report.str().find("build.json:/scenes: the build lists no scenes"), std::string::npos)
        << report.str();

    World world;
    const auto errors = RegisterContentScenes(world, content.dir.Path());
    EXPECT_TRUE(HasError(errors, "the build lists no scenes", "/scenes")) << FormatErrors(errors);

    std::ostringstream missing;
    EXPECT_EQ(CheckContent(content.dir.Path() / "nowhere", missing), 1);
    EXPECT_NE(missing.str().find("nowhere is not a content folder (it does not exist)"),
              std::string::npos)
        << missing.str();
}

TEST(CheckContent, FilesResolveInsideTheContentFolderAndOnlyRegularFilesAreRead) {
    ContentFolder content;
    const fs::path root = content.dir.Path();
    // The target sits beside the scratch folder, so that folder's cleanup does not reach it and
    // the test removes it by hand. Its content is a valid scene, which leaves the link itself as
    // the only reason to refuse it.
    const fs::path outside = root.parent_path() / (root.filename().string() + "-outside.json");
    std::ofstream(outside) << R"({"objects": [{"name": "Elsewhere"}]})";
    content.dir.Write("assets/sounds.json", R"({"assets": [
        {"kind": "audioClip", "name": "Pipe", "length": 1, "file": "audio/pipe.wav"}]})");
    fs::create_directories(root / "audio");
    // Opening a named pipe for reading blocks until something writes to it, so the check must look
    // at the file type before opening, or this test would hang instead of failing.
    ASSERT_EQ(::mkfifo((root / "audio" / "pipe.wav").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((root / "scenes" / "Pipe.json").c_str(), 0600), 0);
    fs::create_symlink(outside, root / "scenes" / "Linked.json");
    // The include's text stays inside the folder; only following the link behind away/b.json leads
    // out. The bad link is therefore reported twice, once for the linked file and once at the
    // include that uses it.
    content.dir.Write("scenes/Out.json",
                      R"({"objects": [{"name": "A", "children": [{"include": "away/b.json"}]}]})");
    fs::create_directories(root / "scenes" / "away");
    fs::create_symlink(outside, root / "scenes" / "away" / "b.json");

    std::ostringstream report;
    const int errors = CheckContent(root, report);
    fs::remove(outside);
    const std::string text = report.str();
    EXPECT_EQ(errors, 6) << text;  // the five below and Broken.json's
    for (const char* expected :
         {"sounds.json:/assets/0: audioClip 'Pipe': the file 'audio/pipe.wav': not a regular file",
          "Pipe.json: not a regular file", "Linked.json: a link that leads out of the folder",
          "away/b.json: a link that leads out of the folder",
          "Out.json:/objects/0/children/0/include: object /A: include 'away/b.json' leaves the "
          "scene's folder"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

}  // namespace

namespace {

// Writes a small PNG of one colour.
void Png(const fs::path& file, int w, int h) {
    fs::create_directories(file.parent_path());
    // Four bytes per pixel, all 200; the size is widened before multiplying so that the product is
    // not computed in int.
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, 200);
    // A failed ASSERT leaves only this helper, not the calling test, though the test is still
    // marked as failed.
    ASSERT_TRUE(stbi_write_png(file.c_str(), w, h, 4, pixels.data(), w * 4));
}

TEST(CheckContent, ReadsEveryPictureItNamesAndSkipsHiddenFiles) {
    ContentFolder content;
    const fs::path root = content.dir.Path();
    Png(root / "textures/good.png", 2, 2);
    Png(root / "textures/cut.png", 8, 8);
    // A PNG's signature and header chunk take 33 bytes, so 40 bytes still give a readable size but
    // no pixels. A check that read only the header would accept this file.
    fs::resize_file(root / "textures/cut.png", 40);  // the header and part of the data
    content.dir.Write("textures/noise.png", "not a picture at all");
    content.dir.Write("assets/pictures.json", R"({"assets": [
        {"kind": "texture", "name": "Good", "file": "textures/good.png"},
        {"kind": "texture", "name": "Cut", "file": "textures/cut.png"},
        {"kind": "sprite", "name": "Noise", "texture": "textures/noise.png", "size": [8, 8]}]})");
    // The rug is inactive and its scene is not in the build, yet its picture must still be
    // checked. It shares noise.png with the sprite above, and each use is reported at its own
    // place.
    content.dir.Write("scenes/Rug.json", R"({"objects": [{"name": "Rug", "active": false,
        "components": [{"type": "ShapeRenderer",
                        "fields": {"materials": [{"color": [1, 1, 1, 1]}, {"texture": "textures/noise.png"}]}}]}]})");
    // An editor's lock (a link to nowhere) and swap files, in every folder content is read from.
    fs::create_symlink("user@host.1234:1700000000", root / "assets" / ".#pictures.json");
    content.dir.Write("scenes/.Rug.json.swp.json", "{oops");
    content.dir.Write("scenes/levels/.y.json", "{oops");
    content.dir.Write("scenes/.drafts/level.json", "{oops");
    content.dir.Write("templates/.coin.json", "{oops");

    std::ostringstream report;
    const int errors = CheckContent(root, report);
    const std::string text = report.str();
    EXPECT_EQ(errors, 4) << text;  // the three pictures below and Broken.json's
    for (const char* expected :
         {"textures/cut.png: the picture of texture 'Cut' cannot be shown:",
          "textures/noise.png: the picture of sprite 'Noise' cannot be shown:", "is not a picture",
          "Rug.json:/objects/0/components/0/fields/materials/1/texture: object /Rug, component "
          "ShapeRenderer, field materials[1].texture: the picture textures/noise.png cannot be "
          "shown"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // A picture that decodes must leave no trace in the report.
    EXPECT_EQ(text.find("good.png"), std::string::npos) << text;
    EXPECT_EQ(text.find("/."), std::string::npos) << "no hidden file is read:\n" << text;

    World world;
    EXPECT_TRUE(RegisterContentScenes(world, root).empty()) << "nor at the start";
}

// Unlike a scene with errors inside its file, a listed scene with no file is already reported at
// registration, before anything is loaded.
TEST(CheckContent, ASceneOfTheBuildWithoutItsFileStopsTheStart) {
    ContentFolder content;
    content.dir.Write("build.json", R"({"scenes": ["Start", "Gone"]})");
    World world;
    const auto errors = RegisterContentScenes(world, content.dir.Path());
    EXPECT_TRUE(HasError(errors, "scene 'Gone' has no file", "/scenes")) << FormatErrors(errors);
}

}  // namespace
