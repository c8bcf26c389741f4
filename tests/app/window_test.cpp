// The window end to end: a small scene with a box, a capsule and a button is drawn (through SDL's
// offscreen driver where there is no display), the picture is not blank, the button's pixels are
// where its rectangle says, and a click at those pixels fires the button.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <stb_image_write.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/desktop.hpp"
#include "app/game_app.hpp"
#include "app/gl_scene_renderer.hpp"
#include "app/sdl_audio_backend.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/pointer_picking.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/materials.hpp"
#include "platform/render/screen.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/render/textures.hpp"
#include "platform/sdk/ad_display.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "support/content_window.hpp"

namespace {

// A decoded screenshot, four bytes per pixel, with the top row first. Tests speak of screen points
// with the origin at the bottom left, and At translates between the two.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    // Pixel at screen point p (origin bottom-left).
    glm::ivec3 At(glm::vec2 p) const {
        // Flips y: in a picture 360 high, screen y 0 is row 359 and y 80 is row 279. Nothing is
        // clamped, so p must satisfy 0 <= x < w and 0 <= y < h; y equal to h would give row -1.
        const int x = static_cast<int>(p.x), y = h - 1 - static_cast<int>(p.y);
        const unsigned char* px = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return {px[0], px[1], px[2]};
    }
};

// Asks stb for four channels whatever the file holds, so At can count on four bytes per pixel. If
// the file can't be decoded, rgba stays empty and At must not be called.
Picture Load(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.w, &p.h, &channels, 4);
    if (data) {
        p.rgba.assign(data, data + static_cast<size_t>(p.w) * p.h * 4);
        stbi_image_free(data);
    }
    return p;
}

// Holds the world, the button's rectangle and the click count for the window tests. The
// constructor picks the SDL drivers and each test then opens its own Desktop, because SDL reads
// these variables when its subsystems start.
class Window : public ::testing::Test {
  protected:
    Window() : world(Options()) {
        // The last argument 1 replaces a driver already set in the environment; the 0 for audio
        // below keeps one.
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        world.MakeCurrent();
    }
    // Static because it runs in the initializer list, before world exists.
    static engine::WorldOptions Options() {
        engine::WorldOptions o;
        o.logToStderr = false;
        return o;
    }

    // Fills the world with the scene that the click and ad tests share. It also sets rect, so it
    // has to run before a test reads the button's position.
    void BuildScene() {
        engine::SceneObject& cam = world.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 1.5f, -6});
        cam.AddComponent<engine::Camera>()->backgroundColor = {0.2f, 0.3f, 0.5f, 1};

        auto shape = [&](const char* name, engine::ShapeRenderer::Shape s, glm::vec3 at,
                         glm::vec3 size, glm::vec4 colour) {
            engine::SceneObject& o = world.CreateObject(name);
            o.GetTransform().SetPosition(at);
            auto* r = o.AddComponent<engine::ShapeRenderer>();
            r->shape = s;
            r->size = size;
            r->SetColor(colour);
        };
        shape("Box", engine::ShapeRenderer::Shape::Box, {-1.2f, 0.5f, 0}, {1, 1, 1},
              {0.9f, 0.6f, 0.2f, 1});
        shape("Capsule", engine::ShapeRenderer::Shape::Capsule, {1.2f, 1, 0}, {0.6f, 1.8f, 0.6f},
              {0.2f, 0.8f, 0.3f, 1});

        engine::SceneObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& button = world.CreateObject("Button", &canvas);
        rect = button.AddComponent<engine::RectTransform>();
        // Both anchors and the pivot sit at the lower left corner, so sizeDelta is the full size:
        // the rectangle runs from (120, 80) to (520, 280) in canvas units.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->pivot = {0, 0};
        rect->anchoredPosition = {120, 80};
        rect->sizeDelta = {400, 200};
        // Pure red, so that the tests can compare button pixels exactly with (255, 0, 0).
        button.AddComponent<engine::Image>()->color = {1, 0, 0, 1};
        auto* b = button.AddComponent<engine::Button>();
        b->onClick.AddListener([this] { ++clicks; });
    }

    engine::World world;
    // Null until BuildScene has run. It points at a component of the button object and is not
    // owned here.
    engine::RectTransform* rect = nullptr;
    int clicks = 0;
};

// Goes from drawing to input: step the world, take a screenshot, compare its pixels with the
// button's rectangle, then send a press and a release at the same spot and count the listener's
// calls.
TEST_F(Window, DrawsTheSceneAndTheButtonWhereItsRectSaysAndAClickThereFiresIt) {
    app::WindowOptions wo;
    wo.width = 640;
    wo.height = 360;
    wo.hidden = true;
    std::string error;
    auto desktop = app::Desktop::Open(world, wo, &error);
    // A machine that can't open a window skips the test instead of failing it; error carries the
    // reason.
    if (!desktop) GTEST_SKIP() << "no display and no offscreen driver: " << error;
    BuildScene();
    world.Step(1.0f / 60);

    const auto file = std::filesystem::temp_directory_path() / "hw-window-test.png";
    ASSERT_TRUE(desktop->WriteScreenshot(file));
    const Picture pic = Load(file);
    // Compares with the drawable size, which may differ from the requested 640 x 360 on a
    // high-density display. It also stops the test before At indexes a picture that is not the
    // expected size.
    ASSERT_EQ(glm::ivec2(pic.w, pic.h), desktop->DrawableSize());

    // Not blank: the background, the box, the capsule and the button are all there.
    const glm::ivec3 sky = pic.At({5, pic.h - 5.0f});
    // Counts samples that differ from the sky, which is read near the top left corner, 5 pixels
    // in.
    int differing = 0;
    // Steps 28 bytes, so it looks at every seventh pixel: about 32,900 samples in a 640 x 360
    // picture. The comparison binds looser than the sums, so each sample adds 1 when its red and
    // green differences together exceed 30, and 0 otherwise.
    for (size_t i = 0; i < pic.rgba.size(); i += 4 * 7)
        differing += std::abs(pic.rgba[i] - sky.x) + std::abs(pic.rgba[i + 1] - sky.y) > 30;
    EXPECT_GT(differing, 200) << "the picture is blank";

    // Corner 0 is the lower left and corner 2 the upper right, which is why the same direction of
    // offset leads into the rectangle from one and out of it from the other. The offsets of 3 and
    // 6 pixels keep the samples off the edge itself.
    const auto corners = rect->ScreenCorners();
    const glm::vec2 centre = rect->ScreenCenter();
    EXPECT_EQ(pic.At(centre), glm::ivec3(255, 0, 0)) << "the button is drawn inside its rect";
    EXPECT_EQ(pic.At(corners[0] + glm::vec2(3, 3)), glm::ivec3(255, 0, 0));
    EXPECT_NE(pic.At(corners[2] + glm::vec2(6, 6)), glm::ivec3(255, 0, 0)) << "and not beyond it";

    // A click at those pixels, as the window system would send it (top-left origin).
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(centre.x);
    // Screen points count up from the bottom and SDL counts down from the top, so a centre at y
    // 100 in a picture 360 high is sent as 260.
    e.button.y = pic.h - static_cast<int>(centre.y);
    SDL_PushEvent(&e);
    ASSERT_TRUE(desktop->PumpEvents());
    // Stepping between press and release puts them in different frames. The event is reused with
    // its position unchanged, so the release lands where the press did.
    world.Step(1.0f / 60);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    ASSERT_TRUE(desktop->PumpEvents());
    world.Step(1.0f / 60);
    // One more frame after the release: the count must still be 1, so a click may not fire again
    // in the frame that follows.
    world.Step(1.0f / 60);
    EXPECT_EQ(clicks, 1);
    std::filesystem::remove(file);
}

// Puts an ad over the same scene and sends presses first to the covered button, then to the ad's
// own close button.
TEST_F(Window, AFullScreenAdIsDrawnOverEverythingAndTakesTheClicks) {
    app::WindowOptions wo;
    wo.width = 640;
    wo.height = 360;
    wo.hidden = true;
    std::string error;
    auto desktop = app::Desktop::Open(world, wo, &error);
    if (!desktop) GTEST_SKIP() << "no display and no offscreen driver: " << error;
    BuildScene();
    auto& ads = world.Get<engine::AdDisplay>();
    ads.fullScreen = engine::FullScreenAdView{"Test overlay", 0.0f, true};
    bool closed = false;
    // Captures a local by reference, so the callback must not run after this test body has ended.
    ads.onClose = [&] { closed = true; };
    world.Step(1.0f / 60);

    const auto file = std::filesystem::temp_directory_path() / "hw-ad-test.png";
    ASSERT_TRUE(desktop->WriteScreenshot(file));
    const Picture pic = Load(file);
    // Without the ad this pixel has a red value of 255, as the test above checks, so a value below
    // 100 means the overlay was drawn on top of the button.
    const glm::ivec3 underButton = pic.At(rect->ScreenCenter());
    EXPECT_LT(underButton.x, 100) << "the overlay covers the button";

    // A click on the button does not reach it; a click on the close button closes the ad.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(rect->ScreenCenter().x);
    e.button.y = pic.h - static_cast<int>(rect->ScreenCenter().y);
    SDL_PushEvent(&e);
    desktop->PumpEvents();
    world.Step(1.0f / 60);
    EXPECT_FALSE(closed);
    glm::vec2 closeAt;
    float half;
    // Fills closeAt and half from the drawable size. closeAt has its origin at the bottom left
    // like other screen points, hence the flip when it goes into the event.
    engine::AdCloseButton(glm::vec2(desktop->DrawableSize()), closeAt, half);
    e.button.x = static_cast<int>(closeAt.x);
    e.button.y = pic.h - static_cast<int>(closeAt.y);
    SDL_PushEvent(&e);
    desktop->PumpEvents();
    // There is no world step since the event was pushed: closing happens within PumpEvents.
    EXPECT_TRUE(closed);
    EXPECT_FALSE(ads.fullScreen);
    EXPECT_EQ(clicks, 0);
    std::filesystem::remove(file);
}

// Which colour a lit pixel shows: 'r', 'g' or 'b' when one channel stands out, 'y' for red and
// green together, '-' for none.
char Dominant(glm::ivec3 px) {
    // Has to come before the single-channel test, which would call (180, 170, 10) red because that
    // is its highest channel and the spread is 170. Here it is 'y', since red and green are within
    // 50 of each other.
    if (px.x > 60 && px.y > 60 && px.z < 30 && std::abs(px.x - px.y) < 50) return 'y';
    const int hi = std::max({px.x, px.y, px.z});
    const int lo = std::min({px.x, px.y, px.z});
    // Too dark or too grey to name a colour: (40, 0, 0) fails on brightness, (200, 180, 170) on
    // its spread of 30.
    if (hi < 60 || hi - lo < 50) return '-';
    // Equal channels go to red before green and green before blue, so (0, 120, 120) gives 'g'.
    return hi == px.x ? 'r' : hi == px.y ? 'g' : 'b';
}

// Draws shapes whose looks come from a shared material, from several slots and from a texture, and
// reads one pixel on each surface. It then changes the shared material once and looks at both
// boxes again.
TEST_F(Window, DrawsEverySlotTexturesAndASharedMaterialChangeOnEveryShapeSharingIt) {
    app::WindowOptions wo;
    wo.width = 640;
    wo.height = 360;
    wo.hidden = true;
    std::string error;
    auto desktop = app::Desktop::Open(world, wo, &error);
    if (!desktop) GTEST_SKIP() << "no display and no offscreen driver: " << error;

    // A content folder with one blue picture, and a red material that two boxes share.
    const auto content =
        std::filesystem::temp_directory_path() / ("hw-window-looks-" + std::to_string(::getpid()));
    // The folder must exist first, as stbi_write_png creates none. The process id in its name
    // keeps runs at the same time apart.
    std::filesystem::create_directories(content / "textures");
    std::vector<glm::u8vec4> blue(16, {30, 60, 255, 255});
    // Four by four pixels of four channels; the final 16 is the length of a row in bytes, 4 pixels
    // times 4.
    ASSERT_TRUE(stbi_write_png((content / "textures/blue.png").c_str(), 4, 4, 4, blue.data(), 16));
    // The picture's path in the asset text below is relative to this folder.
    world.Get<engine::Textures>().SetContentFolder(content);
    ASSERT_TRUE(engine::content::LoadAssetText(world, R"({"assets": [
        {"kind": "texture", "name": "Blue", "file": "textures/blue.png"},
        {"kind": "material", "name": "Paint", "color": [1, 0, 0, 1]}]})")
                    .empty());
    const auto paint = world.Get<engine::Assets>().Find<engine::Material>("Paint");

    engine::SceneObject& cam = world.CreateObject("Main Camera");
    cam.GetTransform().SetPosition({0, 1, -6});
    auto* camera = cam.AddComponent<engine::Camera>();
    // Black makes a sample that misses its shape come out as '-', so it can't pass for one of the
    // expected colours.
    camera->backgroundColor = {0, 0, 0, 1};
    auto shape = [&](const char* name, engine::ShapeRenderer::Shape s, glm::vec3 at, glm::vec3 size,
                     std::vector<engine::MaterialSlot> slots) {
        engine::SceneObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(at);
        auto* r = o.AddComponent<engine::ShapeRenderer>();
        r->shape = s;
        r->size = size;
        r->materials = std::move(slots);
    };
    // Makes a slot that carries its own colour and, if given, a texture path, without referring to
    // a material asset.
    auto slot = [](glm::vec4 color, std::string texture = {}) {
        engine::MaterialSlot s;
        s.color = color;
        s.texture = std::move(texture);
        return s;
    };
    // Both boxes get a copy of this slot, but the copies refer to the same Paint asset. That is
    // what lets a single change reach both.
    engine::MaterialSlot shared;
    shared.material = paint;
    using Shape = engine::ShapeRenderer::Shape;
    shape("Left", Shape::Box, {-2.2f, 1, 0}, {1, 1, 1}, {shared});
    shape("Right", Shape::Box, {2.2f, 1, 0}, {1, 1, 1}, {shared});
    // Body blue, caps green: one slot per part.
    shape("Body", Shape::Capsule, {0, 1, 0}, {0.6f, 1.8f, 0.6f},
          {slot({0, 0, 1, 1}), slot({0, 1, 0, 1})});
    // A sphere with a see-through red layer over its green.
    shape("Ball", Shape::Sphere, {-1.1f, 2.3f, 0}, {0.7f, 0.7f, 0.7f},
          {slot({0, 1, 0, 1}), slot({1, 0, 0, 0.5f})});
    // A white box showing the blue picture.
    shape("Crate", Shape::Box, {1.1f, 2.3f, 0}, {0.7f, 0.7f, 0.7f},
          {slot({1, 1, 1, 1}, "textures/blue.png")});
    world.Step(1.0f / 60);

    const auto file = content / "shot.png";
    // Projects a world point through the camera and reads the pixel there, so the expectations
    // below can name places on the shapes. The depth in p.z is dropped, and the point has to be
    // inside the view and not hidden by another shape.
    auto pixel = [&](const Picture& pic, glm::vec3 at) {
        const glm::vec3 p = camera->WorldToScreenPoint(at, glm::vec2(pic.w, pic.h));
        return pic.At({p.x, p.y});
    };
    ASSERT_TRUE(desktop->WriteScreenshot(file));
    Picture pic = Load(file);
    // The camera looks from z -6, so the visible face of a box of size 1 centred at z 0 lies at z
    // -0.5.
    EXPECT_EQ(Dominant(pixel(pic, {-2.2f, 1, -0.5f})), 'r') << "shared red";
    EXPECT_EQ(Dominant(pixel(pic, {2.2f, 1, -0.5f})), 'r') << "shared red";
    EXPECT_EQ(Dominant(pixel(pic, {0, 1, -0.3f})), 'b') << "the capsule's body takes slot 0";
    // The capsule is 1.8 high around y 1, so its top is at 1.9 and with a radius of 0.3 the upper
    // cap starts at 1.6. At y 1.75, which is 0.15 into the cap, the surface is sqrt(0.09 -
    // 0.0225), about 0.26, in front of the axis.
    EXPECT_EQ(Dominant(pixel(pic, {0, 1.75f, -0.26f})), 'g') << "its caps take slot 1";
    // A red layer at alpha 0.5 leaves about half of each colour, so red and green come out close
    // together and Dominant answers 'y'.
    EXPECT_EQ(Dominant(pixel(pic, {-1.1f, 2.3f, -0.35f})), 'y') << "red laid over green";
    EXPECT_EQ(Dominant(pixel(pic, {1.1f, 2.3f, -0.35f})), 'b') << "the texture";

    // One change of the shared material, and both boxes show it.
    world.Get<engine::Materials>().Shared(paint)->color = {0, 1, 0, 1};
    ASSERT_TRUE(desktop->WriteScreenshot(file));
    pic = Load(file);
    EXPECT_EQ(Dominant(pixel(pic, {-2.2f, 1, -0.5f})), 'g');
    EXPECT_EQ(Dominant(pixel(pic, {2.2f, 1, -0.5f})), 'g');
    std::filesystem::remove_all(content);
}

// The game's sleep timeout reaches SDL through PumpEvents, so each change is followed by a pump
// before SDL's state is read. Going back to the system setting must switch the screen saver on
// again.
TEST_F(Window, KeepsTheScreenSaverOffWhileTheGameAsksTheScreenNeverToSleep) {
    app::WindowOptions wo;
    wo.width = 320;
    wo.height = 200;
    wo.hidden = true;
    std::string error;
    auto desktop = app::Desktop::Open(world, wo, &error);
    if (!desktop) GTEST_SKIP() << "no display and no offscreen driver: " << error;
    auto& screen = world.Get<engine::Screen>();
    desktop->PumpEvents();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "left to the system by default";
    screen.SetSleepTimeout(engine::Screen::kNeverSleep);
    desktop->PumpEvents();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    screen.SetSleepTimeout(engine::Screen::kSystemSetting);
    desktop->PumpEvents();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

// Builds one good program and two bad ones, one failing at compilation and one at linking, and
// checks both the returned program id and the log.
TEST_F(Window, AShaderThatDoesNotCompileOrLinkIsLoggedWithItsName) {
    app::WindowOptions wo;
    wo.width = 320;
    wo.height = 200;
    wo.hidden = true;
    std::string error;
    // The window is opened for its OpenGL context, without which no shader can be compiled.
    auto desktop = app::Desktop::Open(world, wo, &error);
    if (!desktop) GTEST_SKIP() << "no display and no offscreen driver: " << error;
    // Created after the window is open, so the counts below cover the shader builds.
    engine::LogCapture log(world.GetLog());
    const char* vertex = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
    const char* fragment = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
    const char* broken = "#version 330 core\nvoid main() { this is not glsl; }\n";
    // A stage without main() compiles, but no program links from it.
    const char* noMain = "#version 330 core\nout vec4 c;\nvoid paint() { c = vec4(1.0); }\n";
    EXPECT_NE(app::GlSceneRenderer::BuildProgram(world.GetLog(), "good", vertex, fragment), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // The fragment stage is the valid one here, so the message has to name the vertex stage. A
    // result of 0 stands for failure, as OpenGL never gives a program that id.
    EXPECT_EQ(app::GlSceneRenderer::BuildProgram(world.GetLog(), "broken.glsl", broken, fragment),
              0u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "shader broken.glsl (vertex stage) does not compile"));
    EXPECT_EQ(app::GlSceneRenderer::BuildProgram(world.GetLog(), "nomain.glsl", vertex, noMain),
              0u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "shader nomain.glsl does not link"));
    // Two failures give two errors in all: a stage that does not compile must not be followed by a
    // second message about linking.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2) << "each once";
}

}  // namespace

namespace {

// Moves the mixer's clock by hand with Advance, so the outcome depends on the sums below and not
// on real time.
TEST(SdlAudio, VoicesWithoutSamplesKeepTheirTimeAndLoopsGoOn) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    auto mixer = app::SdlAudioBackend::Open({}, &error);
    if (!mixer) GTEST_SKIP() << "no audio device: " << error;
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "Click";
    // The clip gets a length but no samples, so a voice's end can follow from the length alone.
    clip->length = 0.5f;
    const auto once = mixer->Start(clip, {1.0f, 2.0f, false});
    const auto loop = mixer->Start(clip, {0.5f, 1.0f, true});
    // At pitch 2 the first voice is 0.4 s into the clip after this, still short of 0.5 s. The next
    // 0.1 s takes it to 0.6 s, past the end.
    mixer->Advance(0.2f);
    EXPECT_TRUE(mixer->IsActive(once));
    mixer->Advance(0.1f);
    EXPECT_FALSE(mixer->IsActive(once)) << "0.5 s at pitch 2 is over after 0.25 s";
    mixer->Advance(1.0f);
    EXPECT_TRUE(mixer->IsActive(loop));
    // The loop has run for 1.3 s at pitch 1, which is two full passes of 0.5 s and 0.3 s into the
    // third.
    EXPECT_LT(mixer->Position(loop), 0.5f);
    mixer->Stop(loop);
    // Only the loop was stopped by hand, so a count of 0 also shows that the finished voice was
    // let go by itself.
    EXPECT_EQ(mixer->ActiveVoices(), 0u);
}

}  // namespace

namespace {

// The sandbox in the window: at rest, walking, and with the task button shown on the marker.
// With HW_SCREENSHOT_DIR set the pictures are kept there for people to look at.
TEST(WindowSandbox, TheSandboxDrawsAtRestWalkingAndWithTheTaskButton) {
    testing_support::ContentWindow window;
    // Checked before the skip, so scenes that fail to register make the test fail even where no
    // window can be opened.
    ASSERT_TRUE(window.scenesRegistered);
    if (!window.desktop) GTEST_SKIP() << "no display and no offscreen driver: " << window.error;
    engine::World& world = window.world;
    std::unique_ptr<app::Desktop>& desktop = window.desktop;
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Sandbox"));

    const char* keep = std::getenv("HW_SCREENSHOT_DIR");
    const auto dir = keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
    // Takes a screenshot and deletes it again unless a folder was given to keep it in. The check
    // is on the writing; the picture's content is not compared.
    auto shot = [&](const char* name) {
        const auto file = dir / name;
        EXPECT_TRUE(desktop->WriteScreenshot(file));
        if (!keep) std::filesystem::remove(file);
    };
    // Half a second of game time at 60 steps a second before the first picture.
    for (int i = 0; i < 30; ++i)
        world.Step(1.0f / 60);
    shot("sandbox-at-rest.png");
    engine::SceneObject& player = *world.FindByPath("/Player");
    const glm::vec3 start = player.GetTransform().Position();
    world.GetInput().SetAxis("Vertical", 1.0f);
    world.GetInput().SetAxis("Horizontal", 0.4f);
    for (int i = 0; i < 45; ++i)
        world.Step(1.0f / 60);
    shot("sandbox-walking.png");
    // The axes keep their values until they are set again. Left on, they would walk the player
    // away from the spot it is placed on below.
    world.GetInput().SetAxis("Vertical", 0.0f);
    world.GetInput().SetAxis("Horizontal", 0.0f);
    // The walk lasted 45 steps, or 0.75 s, and must have covered more than half a unit.
    EXPECT_GT(glm::length(player.GetTransform().Position() - start), 0.5f);
    // Places the player at the marker directly instead of walking there; ten steps then give the
    // scene time to show the button.
    player.GetTransform().SetPosition({2.5f, 0.05f, -3.0f});
    for (int i = 0; i < 10; ++i)
        world.Step(1.0f / 60);
    EXPECT_TRUE(world.FindByPath("/Canvas/TaskButton")->ActiveSelf());
    shot("sandbox-task-button.png");
}

}  // namespace

namespace {

// The window's pause keys in the sandbox: Escape and the gamepad's Start pause and resume, and
// losing the focus pauses.
TEST(WindowSandbox, EscapeAndTheGamepadsStartPauseAndResumeAndLosingTheFocusPauses) {
    testing_support::ContentWindow window;
    ASSERT_TRUE(window.scenesRegistered);
    if (!window.desktop) GTEST_SKIP() << "no display and no offscreen driver: " << window.error;
    engine::World& world = window.world;
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Sandbox"));
    world.Step(1.0f / 60);
    auto paused = [&] { return world.GetTime().timeScale == 0.0f; };
    // Sends one event through SDL's queue and runs a frame, so that its effect is in place when
    // paused() is asked. An ASSERT inside a lambda leaves only the lambda, not the test.
    auto push = [&](const SDL_Event& e) {
        // SDL_PushEvent takes a pointer to a non-const event, hence the copy.
        SDL_Event copy = e;
        SDL_PushEvent(&copy);
        ASSERT_TRUE(window.desktop->PumpEvents());
        world.Step(1.0f / 60);
    };
    SDL_Event start{};
    start.type = SDL_CONTROLLERBUTTONDOWN;
    start.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    SDL_Event startUp = start;
    startUp.type = SDL_CONTROLLERBUTTONUP;
    push(start);
    push(startUp);
    EXPECT_TRUE(paused()) << "Start pauses";
    push(start);
    push(startUp);
    EXPECT_FALSE(paused()) << "and resumes";

    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    // No key-up is sent between the two presses, so each key-down event has to toggle the pause by
    // itself.
    push(escape);
    EXPECT_TRUE(paused()) << "Escape pauses";
    push(escape);
    EXPECT_FALSE(paused());

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    EXPECT_TRUE(paused()) << "losing the focus pauses";
    // A second loss of focus while already paused tells a plain pause from a toggle, which would
    // resume here.
    push(focus);
    EXPECT_TRUE(paused()) << "and never resumes";
}

}  // namespace
