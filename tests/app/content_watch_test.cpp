// --watch headless: a small content folder of its own (a scene with an included file, a
// material, a picture and a template) is registered and opened; the tests save files into it and
// step frames. The watcher's debounce runs on the game's clock, so a save is taken over a few
// frames later without waiting on the wall clock.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "app/content_watch.hpp"
#include "app/content_watcher.hpp"
#include "app/desktop.hpp"
#include "app/error_panel.hpp"
#include "app/game_app.hpp"
#include "platform/content/content_library.hpp"
#include "platform/content/templates.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/materials.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/render/textures.hpp"
#include "support/world_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using engine::SceneObject;

// The scene of the tests; `player` and `furniture` are spliced in.
std::string RoomScene(const std::string& player = R"({"name": "Player", "tag": "Player",
        "transform": {"position": [1, 0, 2]}})",
                      const std::string& extra = "") {
    // The player text must be a single JSON object without a comma after it. The extra text
    // follows the last object directly, so when given it has to begin with a comma. The include
    // path counts from the scenes folder, and the included objects become children of Room, which
    // gives the path /Room/Table.
    return R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 5, -8]},
         "components": [{"type": "Camera", "fields": {"backgroundColor": [0.2, 0.3, 0.5, 1]}}]},
        )" +
           player + R"(,
        {"name": "Room", "children": [{"include": "room/furniture.json"}]})" +
           extra + "]}";
}

// The table's material is named here and defined in assets/look.json, so its colour can change
// without a change to this file.
constexpr const char* kFurniture = R"({"objects": [
    {"name": "Table", "components": [{"type": "ShapeRenderer",
        "fields": {"materials": [{"material": "Paint"}]}}]}]})";

// Doubled braces are fmt's way to write one brace. The colour is inserted as raw JSON, so it has
// to arrive with its brackets, as in "[1, 0, 0, 1]". Cloth stays the same in every version, which
// gives the tests an asset that a save leaves alone.
std::string Look(const char* colour) {
    return fmt::format(R"({{"assets": [
        {{"kind": "material", "name": "Paint", "color": {}, "texture": "Grain"}},
        {{"kind": "material", "name": "Cloth", "color": [1, 1, 1, 1]}},
        {{"kind": "texture", "name": "Grain", "file": "textures/grain.png"}}]}})",
                       colour);
}

// The one argument fills three places: Markers(2) gives the size [2, 2, 2].
std::string Markers(float size) {
    return fmt::format(R"({{"templates": [{{"name": "Marker",
        "components": [{{"type": "ShapeRenderer", "fields": {{"size": [{0}, {0}, {0}]}}}}]}}]}})",
                       size);
}

// Fixture for the reload tests. The constructor writes a complete, valid content folder; Open
// loads it and starts the watch. After that a test saves a file and either waits with Reloaded for
// a success or lets Settle run out when no reload is expected.
class ContentWatchTest : public testing_support::WorldTest {
  protected:
    ContentWatchTest() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id together keep the folders of tests that run side by
        // side apart.
        dir = fs::path(::testing::TempDir()) /
              fmt::format("hw_watch_{}_{}", getpid(), test ? test->name() : "test");
        fs::remove_all(dir);
        Save("build.json", R"({"scenes": ["Room"]})");
        Save("scenes/Room.json", RoomScene());
        Save("scenes/room/furniture.json", kFurniture);
        Save("assets/look.json", Look("[1, 0, 0, 1]"));
        Picture("textures/grain.png", 200);
        Save("templates/markers.json", Markers(1));
    }
    ~ContentWatchTest() override {
        // The overload with an error code does not throw, which matters in a destructor: an
        // exception leaving it would end the process.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Registers the folder, opens the scene and starts watching, the debounce in game time.
    void Open() {
        // Registering returns the list of errors, so empty means success. It has to come first,
        // because the scene is then loaded by its registered name.
        ASSERT_TRUE(engine::content::RegisterContentScenes(world, dir).empty());
        ASSERT_TRUE(world.Scenes().LoadSceneNow("Room"));
        app::ContentWatchSettings settings;
        settings.timing = {0.0, kDebounce};
        // Unscaled time goes on with the stepped frames whatever the game's time scale is, so the
        // debounce still runs out in a paused scene.
        settings.clock = [this] { return world.GetTime().unscaledTime; };
        std::string error;
        // A failed ASSERT in a helper returns from the helper alone; the test that called Open
        // goes on, and its own checks fail after it.
        ASSERT_TRUE(Watch().Start(dir, settings, &error)) << error;
        Step();
    }

    // Takes a path relative to the content folder, makes missing parents and replaces the whole
    // text. The temporary stream closes at the end of the statement, so the file is complete
    // before the next frame is stepped.
    void Save(const std::string& file, const std::string& text) {
        fs::create_directories((dir / file).parent_path());
        std::ofstream(dir / file, std::ios::binary | std::ios::trunc) << text;
    }
    // A 2 x 2 picture of one grey.
    void Picture(const std::string& file, unsigned char grey) {
        fs::create_directories((dir / file).parent_path());
        // Four pixels of four bytes, red, green, blue and alpha, make 16 bytes. The 8 passed below
        // is the length of one row, 2 pixels times 4 bytes.
        const unsigned char px[16] = {grey, grey, grey, 255, grey, grey, grey, 255,
                                      grey, grey, grey, 255, grey, grey, grey, 255};
        ASSERT_NE(stbi_write_png((dir / file).c_str(), 2, 2, 4, px, 8), 0);
    }

    app::ContentWatch& Watch() { return world.Get<app::ContentWatch>(); }
    // The count is the total since the watch started, not the number of new reloads. A test that
    // has already seen one must ask for 2, or this returns at once.
    bool Reloaded(uint64_t count = 1) {
        return StepUntil([&] { return Watch().Reloads() >= count; }, 2.0);
    }
    // Long enough for any save to be taken over or refused.
    void Settle() { StepFor(kDebounce * 4); }

    // Looked up on each call because a reload builds new objects; a pointer kept from before it
    // would be dangling.
    SceneObject* Player() { return world.FindWithTag("Player"); }
    // The colour the table is drawn in; a colour no test uses when there is no table.
    glm::vec4 TableColour() {
        // Goes the whole way from the scene object through its renderer to the shared material, so
        // it shows the result of a scene reload as well as of an asset reload.
        SceneObject* table = world.FindByPath("/Room/Table");
        auto* shape = table ? table->GetComponent<engine::ShapeRenderer>() : nullptr;
        return shape ? shape->SharedMaterial(0)->color : glm::vec4(-1);
    }

    // At 60 frames a second 0.05 s is three frames, and the wait in Settle is four times that, 0.2
    // s or twelve frames.
    static constexpr double kDebounce = 0.05;  // three frames
    fs::path dir;
};

TEST_F(ContentWatchTest, ASaveReloadsTheSceneAfterTheDebounceAndThePlayerKeepsItsPlace) {
    Open();
    // A Ref turns false once its object is destroyed, so it can be tested after the reload where a
    // plain pointer could not.
    const engine::Ref<SceneObject> before = world.FindByPath("/Room/Table");
    // The player walked and the camera followed.
    Player()->GetTransform().SetPositionAndRotation({4, 0, 6}, engine::EulerToQuat({0, 90, 0}));
    // This reference ends with the old scene; the checks after the reload fetch the active camera
    // again.
    SceneObject& camera = engine::Camera::Active(world)->Object();
    camera.GetTransform().SetPositionAndRotation({4, 5, -2}, engine::EulerToQuat({30, 90, 0}));

    // An editor saves in two steps: the first half alone is never loaded.
    Save("scenes/room/furniture.json", R"({"objects": [{"name": "Table"}, )");
    // One frame is shorter than the three of the debounce, so the second save arrives while the
    // first is still waiting and the two count as one.
    Step();
    Save("scenes/room/furniture.json", R"({"objects": [{"name": "Table"}, {"name": "Chair"}]})");
    ASSERT_TRUE(Reloaded());
    // Gives a second, unwanted reload the time to happen before the count is compared with 1.
    Settle();
    EXPECT_EQ(Watch().Reloads(), 1u) << "one reload for the save";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "was not reloaded")) << "no half file";

    EXPECT_FALSE(before) << "the scene was built again";
    EXPECT_NE(world.FindByPath("/Room/Chair"), nullptr);
    // The scene file puts the player at (1, 0, 2), so (4, 0, 6) can only come from the place
    // carried over from the old scene.
    EXPECT_NEAR(glm::distance(Player()->GetTransform().Position(), glm::vec3(4, 0, 6)), 0, 1e-4);
    EXPECT_NEAR(Player()->GetTransform().EulerAngles().y, 90, 1e-3);
    const engine::Transform& view = engine::Camera::Active(world)->Object().GetTransform();
    // Likewise for the camera, whose place in the file is (0, 5, -8).
    EXPECT_NEAR(glm::distance(view.Position(), glm::vec3(4, 5, -2)), 0, 1e-4);
    EXPECT_NEAR(view.EulerAngles().x, 30, 1e-3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "reloading scene \"Room\""));
}

TEST_F(ContentWatchTest, ThePlayerIsFoundByItsPathElseByItsTag) {
    struct Case {
        const char* what;
        std::string player;
        const char* path;  // where the player is after the reload
        glm::vec3 expect;  // and where it stands
    };
    // The authored place (9, 0, 9) differs from the walked one (4, 0, 6), so the position tells
    // which was used. The path is enough in the first case and the tag in the second. Statue
    // matches neither and stays where its file puts it.
    const Case cases[] = {
        {"same path, new authored place",
         R"({"name": "Player", "tag": "Player", "transform": {"position": [9, 0, 9]}})",
         "/Player",
         {4, 0, 6}},
        {"renamed, still tagged",
         R"({"name": "Hero", "tag": "Player", "transform": {"position": [9, 0, 9]}})",
         "/Hero",
         {4, 0, 6}},
        {"no player any more: the scene's own place",
         R"({"name": "Statue", "transform": {"position": [9, 0, 9]}})",
         "/Statue",
         {9, 0, 9}},
    };
    Open();
    uint64_t reloads = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Put the old player back in the scene and move it.
        Save("scenes/Room.json", RoomScene());
        // On the first pass the saved text equals what is already on disk, and a reload is still
        // expected: writing the file counts, not a difference in its text. Each case takes two
        // reloads, so the total reaches 6.
        ASSERT_TRUE(Reloaded(++reloads));
        // Moved after the reload, so that the place to carry over is set in the very scene that
        // the next save replaces.
        Player()->GetTransform().SetPosition({4, 0, 6});
        Save("scenes/Room.json", RoomScene(c.player));
        ASSERT_TRUE(Reloaded(++reloads));
        SceneObject* o = world.FindByPath(c.path);
        ASSERT_NE(o, nullptr);
        EXPECT_NEAR(glm::distance(o->GetTransform().Position(), c.expect), 0, 1e-4);
    }
}

TEST_F(ContentWatchTest, ABrokenSaveKeepsTheSceneRunningAndShowsItsErrorsUntilAFix) {
    struct Case {
        const char* what;
        const char* file;
        std::string text;
        std::string errorFile;  // the file the first error names ...
        const char* place;      // ... its place and a piece of its line
        const char* says;
    };
    const std::string furniture = (dir / "scenes/room/furniture.json").generic_string();
    const Case cases[] = {
        {"an unknown component in an included file", "scenes/room/furniture.json",
         R"({"objects": [{"name": "Table", "components": [{"type": "NoSuchPart"}]}]})", furniture,
         "/objects/0/components/0/type", "unknown component type 'NoSuchPart'"},
        {"a field of the wrong type", "scenes/room/furniture.json",
         R"({"objects": [{"name": "Table", "components": [{"type": "ShapeRenderer",
             "fields": {"size": "big"}}]}]})",
         furniture, "/objects/0/components/0/fields/size", "field size"},
        {"malformed JSON", "scenes/room/furniture.json", "{\"objects\": [\n  {\"name\": }]}",
         furniture, "line 2", ""},
        {"an asset registry with a broken entry", "assets/look.json",
         R"({"assets": [{"kind": "material", "name": "Paint", "color": "red"}]})",
         (dir / "assets/look.json").generic_string(), "/assets/0", "material 'Paint'"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Ref<SceneObject> table = world.FindByPath("/Room/Table");
        // The total so far. A refused save must leave it unchanged, and the repair must raise it
        // by one.
        const uint64_t reloads = Watch().Reloads();
        // Cleared for each case, or a message from the case before could satisfy the log checks
        // below.
        log.Clear();
        Save(c.file, c.text);
        Settle();
        EXPECT_EQ(Watch().Reloads(), reloads);
        EXPECT_TRUE(table) << "the running scene was not torn down";
        // Still the red of the original registry. In the last case this shows that a registry with
        // a broken entry is refused before its materials are touched.
        EXPECT_EQ(TableColour(), glm::vec4(1, 0, 0, 1)) << "nothing was taken over";
        // Must stop the test when it fails, because front() on an empty list is undefined.
        ASSERT_FALSE(Watch().Errors().empty());
        const auto& first = Watch().Errors().front();
        EXPECT_EQ(first.file, c.errorFile);
        EXPECT_NE(first.place.find(c.place), std::string::npos) << first.place;
        EXPECT_NE(first.ToString().find(c.says), std::string::npos) << first.ToString();

        // In the window: the panel's heading, then the loader's lines.
        const auto lines = app::ErrorPanelLines(Watch());
        // A heading and at least one error. With no errors the list is empty, heading included, as
        // the check after the repair shows.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_NE(lines[0].find("Scene \"Room\" was not reloaded"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1], first.ToString());
        // Headless: the log.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "scene \"Room\" was not reloaded"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, first.ToString()));

        // A save that fixes the file reloads the scene and takes the panel away.
        Save(c.file, std::string(c.file) == "assets/look.json" ? Look("[1, 0, 0, 1]")
                                                               : std::string(kFurniture));
        // The repair writes back the text the test began with, so the next case starts again from
        // a valid folder and a red table.
        ASSERT_TRUE(Reloaded(reloads + 1));
        EXPECT_TRUE(Watch().Errors().empty());
        EXPECT_TRUE(app::ErrorPanelLines(Watch()).empty());
        // The same Ref that was alive after the broken save: the old scene lasts until a good one
        // replaces it.
        EXPECT_FALSE(table) << "the fixed scene was loaded";
    }
}

TEST_F(ContentWatchTest, ABrokenAssetStaysReportedWhenAnotherFileIsSaved) {
    Open();
    Save("assets/look.json", R"({"assets": [{"kind": "material", "name": "Paint"}, )");
    Settle();
    ASSERT_FALSE(Watch().Errors().empty());
    // This file is valid, but saving it must not hide the error in the other one: the reload is
    // held back until the registry is repaired too.
    Save("scenes/room/furniture.json", kFurniture);
    Settle();
    EXPECT_EQ(Watch().Reloads(), 0u);
    ASSERT_FALSE(Watch().Errors().empty());
    EXPECT_EQ(Watch().Errors().front().file, (dir / "assets/look.json").generic_string());

    Save("assets/look.json", Look("[0, 1, 0, 1]"));
    // The first reload of this test, since both saves before it were refused. A total of 1 is
    // therefore enough.
    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(TableColour(), glm::vec4(0, 1, 0, 1));
}

TEST_F(ContentWatchTest, ChangedAssetsAndPicturesAreReadAgain) {
    Open();
    engine::Materials& materials = world.Get<engine::Materials>();
    engine::Textures& pictures = world.Get<engine::Textures>();
    ASSERT_NE(pictures.Find("textures/grain.png"), nullptr);
    // The fixture's picture has the grey 200 in its colour channels, so the first byte tells which
    // version is in memory.
    EXPECT_EQ(pictures.Find("textures/grain.png")->rgba[0], 200);
    // Code changed a material whose asset the save leaves as it is: that stays.
    materials.Shared("Cloth")->color = {0, 1, 0, 1};

    // The registry and the picture are saved with no frame between them, so both fall into the
    // same wait of the debounce.
    Save("assets/look.json", Look("[0, 0, 1, 1]"));
    Picture("textures/grain.png", 40);
    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(TableColour(), glm::vec4(0, 0, 1, 1));
    // Fetched again instead of kept from above, as reading the picture anew may replace the image.
    const engine::TextureImage* grain = pictures.Find("textures/grain.png");
    ASSERT_NE(grain, nullptr);
    EXPECT_EQ(grain->rgba[0], 40);
    // The saved registry still lists Cloth as white. Its entry did not change, so the green set
    // from code has to survive.
    EXPECT_EQ(materials.Shared("Cloth")->color, glm::vec4(0, 1, 0, 1));

    // A picture saved alone is read again too.
    Picture("textures/grain.png", 90);
    ASSERT_TRUE(Reloaded(2));
    EXPECT_EQ(pictures.Find("textures/grain.png")->rgba[0], 90);
}

TEST_F(ContentWatchTest, ChangedSharedTemplatesAreReadAgain) {
    Open();
    auto& templates = world.Get<engine::content::Templates>();
    // Finds the marker anew on each call, because the reload replaces the template. A size of -1
    // stands for a missing one and equals none of the sizes the test writes.
    auto size = [&] {
        SceneObject* marker = templates.Find("Marker");
        return marker ? marker->GetComponent<engine::ShapeRenderer>()->size : glm::vec3(-1);
    };
    EXPECT_EQ(size(), glm::vec3(1));
    Save("templates/markers.json", Markers(2));
    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(size(), glm::vec3(2));
    // The changed template must take the place of the old one. If it were added beside it, this
    // would be 2.
    EXPECT_EQ(templates.SharedTemplates().size(), 1u) << "the old template is gone";

    Save("templates/markers.json",
         R"({"templates": [{"name": "Marker", "components": [{"type": "NoSuchPart"}]}]})");
    // Settle and not Reloaded, because the save is to be refused and there is no reload to wait
    // for.
    Settle();
    ASSERT_FALSE(Watch().Errors().empty());
    EXPECT_EQ(Watch().Errors().front().file, (dir / "templates/markers.json").generic_string());
    EXPECT_EQ(size(), glm::vec3(2)) << "a broken template file changes nothing";
}

TEST_F(ContentWatchTest, TheWindowShowsThePanelWhileASaveHasErrors) {
    // Set before the desktop is opened, as SDL reads the drivers when it starts up. The audio line
    // leaves a driver that is already chosen in place.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Open();
    app::WindowOptions wo;
    wo.width = 640;
    wo.height = 360;
    wo.hidden = true;
    wo.contentDir = dir;
    std::string error;
    auto desktop = app::Desktop::Open(world, wo, &error);
    if (!desktop) GTEST_SKIP() << "no display and no offscreen driver: " << error;
    // The top left of the panel, in from its corner (screen pixels from the top left).
    auto panelCorner = [&] {
        const auto file = dir / "shot.png";
        EXPECT_TRUE(desktop->WriteScreenshot(file));
        int w = 0, h = 0, n = 0;
        // The last argument asks for three channels whatever the file holds, so the step from one
        // pixel to the next below is 3 bytes.
        unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
        // EXPECT and an early return, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_NE(px, nullptr);
        if (!px) return glm::ivec3(0);
        // Row 19, column 19. In a shot 640 pixels wide that is byte (19 * 640 + 19) * 3 = 36537.
        // The width comes from the file, so a shot of another size is still read correctly.
        const unsigned char* at = px + (static_cast<size_t>(19) * w + 19) * 3;
        // Copied out before the pixels are freed on the next line.
        const glm::ivec3 rgb(at[0], at[1], at[2]);
        stbi_image_free(px);
        return rgb;
    };
    // The same pixel without a panel, for comparison once the panel has come and gone.
    const glm::ivec3 clear = panelCorner();

    Save("scenes/room/furniture.json", R"({"objects": [{"name": "Table", "components": [)");
    Settle();
    ASSERT_FALSE(Watch().Errors().empty());
    const glm::ivec3 panel = panelCorner();
    // Compares red with green instead of testing for an exact colour, so a change of shade passes
    // as long as red leads by more than 30.
    EXPECT_GT(panel.r, panel.g + 30) << "a dark red panel";
    EXPECT_NE(panel, clear);

    Save("scenes/room/furniture.json", kFurniture);
    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(panelCorner(), clear) << "the panel went with the fix";
}

TEST_F(ContentWatchTest, FoldersPastTheLimitAreScannedAndTheLogSaysSoOnce) {
    // Repeats the steps of Open by hand, because that helper leaves the folder limit at its
    // default.
    ASSERT_TRUE(engine::content::RegisterContentScenes(world, dir).empty());
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Room"));
    app::ContentWatchSettings settings;
    // The third number is the time between two scans, and the notice below repeats it as "every
    // 0.1 s".
    settings.timing = {0.0, kDebounce, 0.1};
    settings.maxFolders = 1;  // the content folder itself; every folder below it is scanned
    settings.clock = [this] { return world.GetTime().unscaledTime; };
    ASSERT_TRUE(Watch().Start(dir, settings));
    Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "--watch: " + dir.string() +
                                 " has more folders than the 1 that are watched: the others are "
                                 "scanned for changes every 0.1 s instead"));

    // This file lies two folders down, past the limit of 1, so a reload shows that the scan finds
    // changes and not just the direct watch.
    Save("scenes/room/furniture.json", R"({"objects": [{"name": "Table"}, {"name": "Chair"}]})");
    ASSERT_TRUE(Reloaded());
    EXPECT_NE(world.FindByPath("/Room/Chair"), nullptr);
    Save("scenes/room/furniture.json", R"({"objects": [{"name": "Stool"}]})");
    ASSERT_TRUE(Reloaded(2));
    EXPECT_NE(world.FindByPath("/Room/Stool"), nullptr);
    // Counted over the whole log after two reloads: neither the scans nor the reloads may repeat
    // the notice. Each comparison adds 0 or 1.
    int notices = 0;
    for (const auto& line : log.Lines())
        notices += line.text.find("are scanned for changes") != std::string::npos;
    EXPECT_EQ(notices, 1);
}

TEST_F(ContentWatchTest, TheCommandLineRunsHeadlessWithTheWatch) {
    // Watching is off unless it is asked for.
    EXPECT_FALSE(app::ParseCommandLine({}).options->watch);
    std::ostringstream out, err;
    const fs::path data = dir / "data";
    fs::create_directories(data);
    // Main gets nothing but the arguments and streams, so this run uses the fixture's folder and
    // not its world. It shows that the flag works without a window and that the frame limit still
    // ends the run.
    EXPECT_EQ(app::Main({"--headless", "--watch", "--content", dir.string(), "--data-dir",
                         data.string(), "--quit-after", "3"},
                        out, err),
              0)
        << out.str() << err.str();
    EXPECT_NE(out.str().find("stopped after 3 frames"), std::string::npos) << out.str();
}

TEST(ContentWatcher, OnlyTheFilesContentIsMadeOfCount) {
    struct Case {
        const char* file;
        bool counts;
    };
    // The ending decides, in upper or lower case. A name that begins with a dot or ends in a tilde
    // does not count even where it contains .json, so the helper files an editor writes beside the
    // real one cause no reload. A name without an ending does not count either.
    const Case cases[] = {
        {"scenes/Room.json", true},
        {"textures/wood.PNG", true},
        {"sounds/door.wav", true},
        {"sprites/coin.jpeg", true},
        {"scenes/.Room.json.swp", false},
        {"scenes/Room.json~", false},
        {"scenes/.#Room.json", false},
        {"scenes/4913", false},
        {"notes.txt", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::ContentWatcher::Counts(c.file), c.counts) << c.file;
}

// Fixture for the watcher without a world. The tests pass the time to Poll as a plain number, so
// waits cost no real time.
class ContentWatcherTest : public ::testing::Test {
  protected:
    ContentWatcherTest()
        : dir(fs::path(::testing::TempDir()) / fmt::format("hw_watcher_{}", getpid())) {
        // The name holds the process id alone, so tests in one process use the same folder in turn
        // and each starts by emptying it.
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
    }
    ~ContentWatcherTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Makes no folders, so the parent must already exist. Writing the same two characters again
    // still counts as a change.
    void Write(const std::string& file) { std::ofstream(dir / file) << "{}"; }
    fs::path dir;
};

TEST_F(ContentWatcherTest, FoldersMadeLaterAreWatchedAndDeletionsCount) {
    std::string error;
    // With a debounce of 0 a change is handed over by the first Poll after it.
    auto watcher = app::ContentWatcher::Open(dir, {0.0, 0.0}, &error);
    ASSERT_TRUE(watcher) << error;
    EXPECT_TRUE(watcher->Poll(0).empty());

    fs::create_directories(dir / "scenes/levels");
    Write("scenes/levels/a.json");
    // The file was written before any Poll could see its new folder, so the watcher has to look
    // through a folder it discovers as well as watch it from then on. The file is named once.
    EXPECT_EQ(watcher->Poll(1), std::vector<std::string>{"scenes/levels/a.json"});
    Write("scenes/levels/a.json");
    Write("scenes/levels/.a.json.swp");
    Write("scenes/levels/a.json~");
    EXPECT_EQ(watcher->Poll(2), std::vector<std::string>{"scenes/levels/a.json"});
    fs::remove(dir / "scenes/levels/a.json");
    // A deletion is reported by path just like a save; the caller has to look whether the file is
    // still there.
    EXPECT_EQ(watcher->Poll(3), std::vector<std::string>{"scenes/levels/a.json"});
    // A folder moved out stands for its files; one moved in brings its files.
    Write("scenes/levels/b.json");
    // Takes the write of b.json out of the way, so that the next result holds the move alone.
    watcher->Poll(4);
    fs::rename(dir / "scenes/levels", dir / "moved");
    // The old place is given as a folder, the new one file by file, and the paths come in sorted
    // order.
    EXPECT_EQ(watcher->Poll(5), (std::vector<std::string>{"moved/b.json", "scenes/levels"}));
    Write("moved/b.json");
    // The watch follows the folder to its new name: the path begins with moved, not with
    // scenes/levels.
    EXPECT_EQ(watcher->Poll(6), std::vector<std::string>{"moved/b.json"});
}

// Past the limit of watched folders the rest are scanned: what happens in them is found a scan
// later, folders made in them too.
TEST_F(ContentWatcherTest, FoldersPastTheLimitAreScannedForChanges) {
    std::string error;
    auto watcher = app::ContentWatcher::Open(dir, {0.0, 0.0, 1.0}, &error, 2);
    ASSERT_TRUE(watcher) << error;
    EXPECT_TRUE(watcher->Poll(0).empty());
    EXPECT_EQ(watcher->WatchedFolders(), 2u);  // the content folder and scenes/
    EXPECT_EQ(watcher->TakeNotice(), "");

    fs::create_directories(dir / "scenes/levels");  // seen by its parent's watch, then scanned
    Write("scenes/levels/a.json");
    // Found at once although the folder is past the limit: the watch on scenes/ reports that it
    // was made, and its files are listed then.
    EXPECT_EQ(watcher->Poll(0.1), std::vector<std::string>{"scenes/levels/a.json"});
    EXPECT_EQ(watcher->ScannedFolders(), 1u);
    EXPECT_NE(watcher->TakeNotice().find("has more folders than the 2 that are watched"),
              std::string::npos);
    EXPECT_EQ(watcher->TakeNotice(), "") << "once";

    std::ofstream(dir / "scenes/levels/a.json") << R"({"objects": []})";
    // At 0.5 s less than the scan interval of 1.0 s has passed since the last look; at 1.2 s it is
    // over.
    EXPECT_TRUE(watcher->Poll(0.5).empty()) << "not scanned yet";
    EXPECT_EQ(watcher->Poll(1.2), std::vector<std::string>{"scenes/levels/a.json"});
    fs::create_directories(dir / "scenes/levels/deep");
    Write("scenes/levels/deep/b.json");
    Write("scenes/levels/.b.json.swp");
    // One scan finds the new folder and the file in it. The swap file written at the same time is
    // left out.
    EXPECT_EQ(watcher->Poll(2.4), std::vector<std::string>{"scenes/levels/deep/b.json"});
    EXPECT_EQ(watcher->ScannedFolders(), 2u);
    fs::remove(dir / "scenes/levels/a.json");
    EXPECT_EQ(watcher->Poll(3.6), std::vector<std::string>{"scenes/levels/a.json"});
    EXPECT_TRUE(watcher->Poll(4.8).empty()) << "nothing changed";
    fs::remove_all(dir / "scenes/levels");
    // The removed folder stands for everything that was in it: the folder deep and its file get no
    // entries of their own, and both folders leave the count of scanned ones.
    EXPECT_EQ(watcher->Poll(6.0), std::vector<std::string>{"scenes/levels"});
    EXPECT_EQ(watcher->ScannedFolders(), 0u);

    // A content folder that has more folders than the limit from the start opens too.
    fs::create_directories(dir / "assets");
    // The content folder, assets and scenes make three folders against a limit of 2, so one is
    // left to be scanned.
    auto full = app::ContentWatcher::Open(dir, {0.0, 0.0, 1.0}, &error, 2);
    ASSERT_TRUE(full) << error;
    EXPECT_EQ(full->ScannedFolders(), 1u);
}

TEST_F(ContentWatcherTest, ChangesAreHandedOverOnceTheDebounceHasPassedQuietly) {
    std::string error;
    auto watcher = app::ContentWatcher::Open(dir, {0.0, 1.0}, &error);
    ASSERT_TRUE(watcher) << error;
    Write("scenes/a.json");
    EXPECT_TRUE(watcher->Poll(0.0).empty());
    Write("scenes/b.json");
    EXPECT_TRUE(watcher->Poll(0.5).empty());
    // More than 1 s after the first change but not after the second, which shows that a new change
    // starts the wait again.
    EXPECT_TRUE(watcher->Poll(1.2).empty()) << "0.7 s after the last change";
    // 1.5 - 0.5 is exactly the debounce of 1.0, so reaching it is enough. Both files come in one
    // result, and the Poll after it has nothing left to give.
    EXPECT_EQ(watcher->Poll(1.5), (std::vector<std::string>{"scenes/a.json", "scenes/b.json"}));
    EXPECT_TRUE(watcher->Poll(3.0).empty());

    // A folder that does not exist gives no watcher, and the reason goes into the error text.
    EXPECT_FALSE(app::ContentWatcher::Open(dir / "none", {}, &error));
    EXPECT_NE(error.find("cannot watch the content folder"), std::string::npos) << error;
}

}  // namespace
