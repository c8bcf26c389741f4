/*
 * Makes the World current, registers the scenes and only then opens the Desktop over it; if
 * registration fails, `desktop` stays null and `error` stays empty.
 */
#include "support/content_window.hpp"

#include <cstdlib>
#include <filesystem>

#include "app/game_app.hpp"
#include "platform/physics/pointer_picking.hpp"

namespace testing_support {

namespace {

engine::WorldOptions Quiet() {
    engine::WorldOptions o;
    o.logToStderr = false;
    return o;
}

}  // namespace

ContentWindow::ContentWindow(bool pointerPicking)
    : content(std::filesystem::path(HW_SOURCE_DIR) / "content"), world(Quiet()) {
    // SDL reads these when its drivers start, so they come before Desktop::Open. The 1 replaces a
    // video driver already set; the 0 keeps an audio one.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    world.MakeCurrent();
    if (pointerPicking) engine::UsePhysicsForPointerPicking(world);
    scenesRegistered = app::RegisterScenes(world, content);
    if (!scenesRegistered) return;
    app::WindowOptions wo;
    wo.hidden = true;
    wo.contentDir = content;
    desktop = app::Desktop::Open(world, wo, &error);
}

}  // namespace testing_support
