/*
 * Runs the game's window: it opens SDL, an OpenGL 3.3 context and Dear ImGui, turns SDL events
 * into the world's input, and draws the frames. After Open, a frame is PumpEvents, Draw and
 * Present; WriteScreenshot draws a frame of its own. What was opened lives in Impl, which Open
 * fills step by step and the destructor takes down from whatever point was reached. Positions
 * given to the input are drawable pixels from the bottom left, while SDL's start at the top left.
 * Presses that go to the UI focus are remembered, so that their releases go there too.
 */
#include "app/desktop.hpp"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <optional>
#include <system_error>
#include <vector>

#include "app/ad_overlay.hpp"
#include "app/canvas_renderer.hpp"
#include "app/content_watch.hpp"
#include "app/error_panel.hpp"
#include "app/gl_scene_renderer.hpp"
#include "app/install_paths.hpp"
#include "app/leak_check.hpp"
#include "app/sdl_audio_backend.hpp"
#include "app/ui_focus.hpp"
#include "app/whole_file.hpp"
#include "game/flow/escape_key.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/render/screen.hpp"
#include "platform/sdk/app_state.hpp"
#include "platform/ui/canvases.hpp"

namespace app {

namespace {

constexpr int kPadSource = 7;  // input source id of the game controller
constexpr float kStickDeadZone = 0.15f;
// Added once for each PumpEvents call and not scaled by elapsed time: half tilt gives 6 units a
// call.
constexpr float kRightStickRate = 12.0f;  // "Mouse X"/"Mouse Y" units per frame at full tilt
constexpr float kPadPerPixel = 0.1f;      // "Mouse X"/"Mouse Y" units per pixel of mouse drag

// Letters, digits 1 to 9 and the F keys are mapped by offset, which needs both enums to list them
// in the same unbroken order: SDL_SCANCODE_D is 3 past A and becomes Key::A + 3. Scancodes name
// places on the keyboard, not the letters printed there. Keys with no counterpart give nullopt,
// and the caller drops them.
std::optional<engine::Key> KeyOf(SDL_Scancode sc) {
    using engine::Key;
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0:
            return Key::Digit0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Enter;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        default:
            return std::nullopt;
    }
}

// SDL's range is -32768 to 32767, so one end gives about -1.00003 and the clamp brings it back to
// -1. Values past the dead zone are not rescaled: the result steps from 0 to about 0.15.
float Stick(Sint16 raw) {
    const float v = static_cast<float>(raw) / 32767.0f;
    return std::abs(v) < kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

// Null pointers and a false `imgui` mean a step has not been reached; the destructor relies on
// this when Open gives up halfway.
struct Desktop::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    SDL_GameController* pad = nullptr;
    std::unique_ptr<GlSceneRenderer> scene;
    std::unique_ptr<CanvasRenderer> canvas;
    bool imgui = false;
    // The last position reported. SDL sends an axis event only on a change, so a stick held still
    // must be kept here to go on turning the camera.
    glm::vec2 rightStick{0.0f};
    bool padDrag = false;  // a mouse drag that began off the UI turns the camera like the touch pad
    glm::vec2 lastMouse{0.0f};
    std::optional<int> sleepTimeout;  // the Screen setting last applied to the screen saver
    uint64_t contentReloads = 0;      // the content reloads whose pictures and sounds are read
    explicit Impl(engine::World& world) : focus(world) {}
    UiFocus focus;  // keyboard and gamepad focus on the buttons
    // Which of the keys that press the focused button went down to the focus (their release
    // goes there too) rather than to the game.
    bool returnToFocus = false;
    bool keypadEnterToFocus = false;
    bool padAToFocus = false;

    // Tab and Enter go to the focus, never to the game as keys; Enter goes to the game only
    // when there is nothing to focus. True when the key was handled here.
    bool FocusKey(engine::Input& input, const SDL_KeyboardEvent& key, bool down) {
        switch (key.keysym.scancode) {
            case SDL_SCANCODE_TAB:
                // Only the press moves the focus, but the release is swallowed as well, so the
                // game never sees half of a Tab.
                if (down)
                    focus.Move((key.keysym.mod & KMOD_SHIFT) ? FocusMove::Previous
                                                             : FocusMove::Next);
                return true;
            case SDL_SCANCODE_RETURN:
            case SDL_SCANCODE_KP_ENTER: {
                bool& toFocus =
                    key.keysym.scancode == SDL_SCANCODE_RETURN ? returnToFocus : keypadEnterToFocus;
                // Decided on the press and only read on the release. If the focus changes while
                // Enter is held, the release still goes where the press went: Deactivate ends the
                // hold, or the game gets its key up.
                if (down) toFocus = focus.Activate(true);
                if (toFocus) {
                    if (!down) {
                        focus.Deactivate();
                        toFocus = false;
                    }
                    return true;
                }
                input.SetKey(engine::Key::Enter, down);
                return true;
            }
            default:
                return false;
        }
    }
};

Desktop::Desktop(engine::World& world) : world_(world), impl_(std::make_unique<Impl>(world)) {}

// On failure returns null; `error` and `noDisplay` may be null and are written only then.
// `noDisplay` becomes true for every failure but a font that was not found, so the caller can tell
// the two apart. Once the Desktop exists, each early return destroys it, and the destructor
// releases what was opened so far.
std::unique_ptr<Desktop> Desktop::Open(engine::World& world, const WindowOptions& options,
                                       std::string* error, bool* noDisplay) {
    bool displayMissing = true;
    auto fail = [&](std::string why) -> std::unique_ptr<Desktop> {
        if (error) *error = std::move(why);
        if (noDisplay) *noDisplay = displayMissing;
        return nullptr;
    };
    std::string fontError;
    // Looked up first but judged only after SDL_Init, so with neither a display nor a font the
    // display is what gets reported.
    const auto font =
        options.font.empty() ? FindFont(ExecutablePath(), fontError) : std::optional(options.font);
    CheckLeaksBeforeGraphicsDriver();  // the graphics driver leaves allocations behind
    // SIGTERM and SIGINT are the game's own (quit_signals.hpp), read by the frame loop in the
    // window and headless alike: SDL is told not to take them over.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        return fail(std::string("no display: ") + SDL_GetError());
    if (!font) {
        displayMissing = false;
        // No Desktop exists yet to do this in its destructor.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        return fail(fontError);
    }
    // SDL reads these when it creates the window and context, so they have to be set before both.
    // The version matches the "#version 330 core" given to ImGui below.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    std::unique_ptr<Desktop> d(new Desktop(world));
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    d->impl_->window =
        SDL_CreateWindow("Hearthwick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (!d->impl_->window) return fail(std::string("cannot open a window: ") + SDL_GetError());
    d->impl_->gl = SDL_GL_CreateContext(d->impl_->window);
    if (!d->impl_->gl) return fail(std::string("no OpenGL 3.3 context: ") + SDL_GetError());
    // GL calls act on the context current on this thread, so this comes before ImGui's GL setup
    // and the two renderers.
    SDL_GL_MakeCurrent(d->impl_->window, d->impl_->gl);
    SDL_GL_SetSwapInterval(1);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    d->impl_->imgui = true;
    ImGuiIO& io = ImGui::GetIO();
    // Without this ImGui would write an imgui.ini into the working directory.
    io.IniFilename = nullptr;
    io.Fonts->AddFontFromFileTTF(font->c_str(), 48.0f);
    ImGui_ImplSDL2_InitForOpenGL(d->impl_->window, d->impl_->gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");

    d->impl_->scene = std::make_unique<GlSceneRenderer>(world.GetLog(), options.contentDir);
    d->impl_->canvas = std::make_unique<CanvasRenderer>(options.contentDir);
    world.Get<engine::Screen>().SetSize(glm::vec2(d->DrawableSize()));
    std::string audioError;
    // The mixer now belongs to the world's Audio; Draw finds it there again by its type. Without
    // an audio device opening goes on, and whichever backend was set before stays.
    if (auto mixer = SdlAudioBackend::Open(options.contentDir, &audioError))
        world.Get<engine::Audio>().SetBackend(std::move(mixer));
    else
        world.GetLog().Info("no audio device ({}): the game plays silently", audioError);
    world.GetLog().Info("window open: {}x{} drawable, OpenGL {}", d->DrawableSize().x,
                        d->DrawableSize().y,
                        reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return d;
}

// The order matters: the renderers and ImGui go while the GL context is still alive and current,
// so that GL objects can be deleted; the context goes before its window, and SDL last. Handles are
// tested, since Open may have stopped before making them.
Desktop::~Desktop() {
    if (impl_->gl) SDL_GL_MakeCurrent(impl_->window, impl_->gl);
    impl_->canvas.reset();
    impl_->scene.reset();
    if (impl_->imgui) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (impl_->pad) SDL_GameControllerClose(impl_->pad);
    if (impl_->gl) SDL_GL_DeleteContext(impl_->gl);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

glm::ivec2 Desktop::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {w, h};
}

// Handles all waiting events, then applies what holds for a whole frame: the screen saver and the
// right stick. Call it once a frame, as each call adds another step of stick turn. Returns false
// when the window was asked to close; events after that one are still handled.
bool Desktop::PumpEvents() {
    engine::Input& input = world_.GetInput();
    int winW = 1, winH = 1;
    SDL_GetWindowSize(impl_->window, &winW, &winH);
    const glm::ivec2 px = DrawableSize();
    // Window coordinates (top-left origin) to screen pixels (bottom-left origin).
    auto toScreen = [&](int x, int y) {
        // In an 800x600 window with a 1600x1200 drawable, (100, 50) becomes (200, 1100): x is
        // doubled, and y is (600 - 50) doubled.
        return glm::vec2(static_cast<float>(x) * px.x / winW,
                         static_cast<float>(winH - y) * px.y / winH);
    };
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    focused_ = false;
                    impl_->focus.Deactivate();  // no hold outlives the key the window lost
                    game::OpenPausePanel();     // back from elsewhere, the player finds it paused
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
                // Minimised and restored are the app's background and foreground; focus alone
                // only pauses.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    world_.Get<engine::AppStateEvents>().Raise(engine::AppState::Background);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED)
                    world_.Get<engine::AppStateEvents>().Raise(engine::AppState::Foreground);
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    world_.Get<engine::Screen>().SetSize(glm::vec2(DrawableSize()));
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                world_.Get<engine::AppStateEvents>().Raise(engine::AppState::Background);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                world_.Get<engine::AppStateEvents>().Raise(engine::AppState::Foreground);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key sends repeats, which would walk the focus on with Tab and press
                // Escape again and again.
                if (e.key.repeat) break;
                // Asked before KeyOf, which also knows Tab and Enter and would pass them to the
                // game.
                if (impl_->FocusKey(input, e.key, e.type == SDL_KEYDOWN)) break;
                if (auto key = KeyOf(e.key.keysym.scancode))
                    input.SetKey(*key, e.type == SDL_KEYDOWN);
                if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE)
                    game::PressEscape();
                break;
            case SDL_MOUSEMOTION: {
                // SDL also makes mouse events out of touches. They are dropped here and below,
                // because the finger events already report the same touch.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                const glm::vec2 at = toScreen(e.motion.x, e.motion.y);
                input.SetMousePosition(at);
                if (impl_->padDrag) {
                    const glm::vec2 d = (at - impl_->lastMouse) * kPadPerPixel;
                    input.AddAxisDelta("Mouse X", d.x);
                    input.AddAxisDelta("Mouse Y", d.y);
                }
                impl_->lastMouse = at;
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // SDL numbers left, middle and right as 1, 2 and 3; the input is given 0 for left,
                // 1 for right and 2 for middle. Other buttons become -1: they still clear the
                // focus and set the mouse position but press nothing.
                const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                                   : e.button.button == SDL_BUTTON_RIGHT  ? 1
                                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : -1;
                const glm::vec2 at = toScreen(e.button.x, e.button.y);
                // A full-screen ad takes every click; only its close button does anything.
                if (e.type == SDL_MOUSEBUTTONDOWN) impl_->focus.Clear();
                // Only presses are offered to the ad, so a button that was down when the ad opened
                // is still let go.
                if (e.type == SDL_MOUSEBUTTONDOWN && AdOverlayTakesClick(world_, at, px)) break;
                input.SetMousePosition(at);
                if (button >= 0) input.SetMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
                // A press that hits no canvas starts a camera drag; the release of any button ends
                // it.
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    impl_->padDrag = !world_.Get<engine::Canvases>().Raycast(at).has_value();
                else
                    impl_->padDrag = false;
                impl_->lastMouse = at;
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input.AddMouseScroll(
                    glm::vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions run from 0 to 1 from the top left: (0.25, 0.25) on 1600x1200
                // becomes (400, 900).
                const glm::vec2 pos{e.tfinger.x * px.x, (1.0f - e.tfinger.y) * px.y};
                // Down, move and up narrow SDL's 64-bit id in the same way, so one touch keeps one
                // number.
                const int finger = static_cast<int>(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) impl_->focus.Clear();
                if (e.type == SDL_FINGERDOWN && AdOverlayTakesClick(world_, pos, px)) break;
                if (e.type == SDL_FINGERDOWN) input.TouchDown(finger, pos);
                if (e.type == SDL_FINGERMOTION) input.TouchMove(finger, pos);
                if (e.type == SDL_FINGERUP) input.TouchUp(finger);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // `which` is a device index in this event, as SDL_GameControllerOpen wants. The
                // first pad is kept and later ones are not opened. SDL also sends this event for
                // pads plugged in before the start.
                if (!impl_->pad) impl_->pad = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERAXISMOTION: {
                const float v = Stick(e.caxis.value);
                switch (e.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX:
                        input.SetAxis("Horizontal", v, kPadSource);
                        break;
                    case SDL_CONTROLLER_AXIS_LEFTY:
                        // SDL counts down as positive; here up is made positive, as for the right
                        // stick below.
                        input.SetAxis("Vertical", -v, kPadSource);
                        break;
                    case SDL_CONTROLLER_AXIS_RIGHTX:
                        impl_->rightStick.x = v;
                        break;
                    case SDL_CONTROLLER_AXIS_RIGHTY:
                        impl_->rightStick.y = -v;
                        break;
                    default:
                        break;
                }
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
                switch (e.cbutton.button) {
                    case SDL_CONTROLLER_BUTTON_A:
                        // With a button focused A presses it; with none it jumps.
                        if (down) impl_->padAToFocus = impl_->focus.Activate(false);
                        // The press chose between focus and jump, and the release follows it even
                        // if the focus has changed since: a jump held while a button gains the
                        // focus still ends.
                        if (impl_->padAToFocus) {
                            if (!down) {
                                impl_->focus.Deactivate();
                                impl_->padAToFocus = false;
                            }
                            break;
                        }
                        input.SetButton("Jump", down, kPadSource);
                        break;
                    case SDL_CONTROLLER_BUTTON_B:
                        // Drops the focus, so A jumps again.
                        if (down) impl_->focus.Clear();
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_UP:
                        if (down) impl_->focus.Move(FocusMove::Up);
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                        if (down) impl_->focus.Move(FocusMove::Down);
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                        if (down) impl_->focus.Move(FocusMove::Left);
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                        if (down) impl_->focus.Move(FocusMove::Right);
                        break;
                    case SDL_CONTROLLER_BUTTON_X:
                        input.SetButton("Fire1", down, kPadSource);
                        break;
                    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
                    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
                        input.SetButton("Sprint", down, kPadSource);
                        break;
                    case SDL_CONTROLLER_BUTTON_START:
                        // Start is the gamepad's Escape: it pauses, and resumes on the pause panel.
                        input.SetKey(engine::Key::Escape, down);
                        if (down) game::PressEscape();
                        break;
                    default:
                        break;
                }
                break;
            }
            default:
                break;
        }
    }
    // The screen saver stays off exactly while the game asks the screen never to sleep.
    if (const int sleep = world_.Get<engine::Screen>().SleepTimeout();
        impl_->sleepTimeout != sleep) {
        // The optional starts empty, so the first call applies the setting whatever it is;
        // afterwards SDL is called only when it changes.
        impl_->sleepTimeout = sleep;
        if (sleep == engine::Screen::kNeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    // The right stick turns the camera like a mouse drag on the touch pad.
    if (impl_->rightStick != glm::vec2(0.0f)) {
        input.AddAxisDelta("Mouse X", impl_->rightStick.x * kRightStickRate);
        input.AddAxisDelta("Mouse Y", impl_->rightStick.y * kRightStickRate);
    }
    return open;
}

// The call order is the layering: the scene first, then canvases, focus mark, ads and the error
// panel in one ImGui list, each over the last. Nothing is shown until Present.
void Desktop::Draw() {
    const glm::ivec2 size = DrawableSize();
    // After a content reload the pictures and sounds this window read itself are read again.
    if (const ContentWatch* watch = world_.Find<ContentWatch>();
        watch && watch->Reloads() != impl_->contentReloads) {
        impl_->contentReloads = watch->Reloads();
        impl_->canvas->ForgetPictures();
        // The cast gives null when another kind of backend is in use, as can be when no audio
        // device was opened, and then there is nothing to forget.
        if (auto* mixer = dynamic_cast<SdlAudioBackend*>(&world_.Get<engine::Audio>().Backend()))
            mixer->ForgetSamples();
    }
    lastShapes_ = impl_->scene->Draw(world_, size);
    // Both backends go before ImGui::NewFrame, which needs the display size set by then.
    // PumpEvents passes no events to ImGui, so it only draws.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    impl_->canvas->Draw(world_, size, list);
    // The focus mark sits over the canvases and under the ads, unless it is on the ad itself.
    impl_->focus.Follow();
    // Read once, after Follow has run, so both tests below use the same mark and it is drawn at
    // most once.
    const std::optional<FocusMark> mark = impl_->focus.Mark();
    if (mark && !mark->onAd) DrawFocusMark(list, *mark, static_cast<float>(size.y));
    DrawAdOverlays(world_, size, list);
    if (mark && mark->onAd) DrawFocusMark(list, *mark, static_cast<float>(size.y));
    DrawErrorPanel(world_, size, list);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Draws afresh because the back buffer's contents are undefined after a swap, and leaves the frame
// unpresented. On failure it returns false with the reason logged and, if `error` is not null,
// stored there.
bool Desktop::WriteScreenshot(const std::filesystem::path& file, std::string* error) {
    Draw();
    const glm::ivec2 size = DrawableSize();
    // Four bytes a pixel: 1600x1200 needs 7,680,000. The cast comes first so that the whole
    // product is worked out in size_t and not in int.
    std::vector<unsigned char> pixels(static_cast<size_t>(size.x) * size.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; PNG rows top-down.
    const int stride = size.x * 4;
    // Starting at the last row with a negative stride makes the encoder walk backwards, with no
    // flipped copy. For 4x3 pixels the stride is 16, and it reads the rows at offsets 32, 16, then
    // 0.
    const unsigned char* last = pixels.data() + static_cast<size_t>(size.y - 1) * stride;
    auto fail = [&](std::string why) {
        world_.GetLog().Error("{}", why);
        if (error) *error = std::move(why);
        return false;
    };
    std::error_code ec;
    // A bare file name has no parent and skips this, leaving `ec` clear; a folder that already
    // exists is no error.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec)
        return fail("cannot write the screenshot " + file.string() + ": cannot make the folder " +
                    file.parent_path().string() + ": " + ec.message());
    // Encoded in memory, then written by a writer that checks every write and the close, so a
    // full disk is an error and leaves no truncated picture behind.
    std::vector<unsigned char> png;
    // stb may call this several times with pieces of the file, so each is appended. It captures
    // nothing, because a C callback needs a plain function pointer; the vector comes in as
    // `context`.
    const auto append = [](void* context, void* data, int bytes) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* from = static_cast<const unsigned char*>(data);
        out->insert(out->end(), from, from + bytes);
    };
    if (stbi_write_png_to_func(append, &png, size.x, size.y, 4, last, -stride) == 0)
        return fail("cannot write the screenshot " + file.string() + ": cannot encode the picture");
    std::string why;
    if (!WriteWholeFile(file, png, &why))
        return fail("cannot write the screenshot " + file.string() + ": " + why);
    return true;
}

// Kept apart from Draw so WriteScreenshot can read a frame before it is swapped. With the swap
// interval of 1 asked for in Open, this can wait for the display's next refresh.
void Desktop::Present() {
    SDL_GL_SwapWindow(impl_->window);
}

}  // namespace app
