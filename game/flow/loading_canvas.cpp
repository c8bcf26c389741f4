/*
 * Advances a splash bar by frame time and, once it is full, offers an ad and requests the next
 * scene.
 */
#include "game/flow/loading_canvas.hpp"

#include <algorithm>

#include "game/ads/ad_manager.hpp"
#include "game/flow/game_clock.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(LoadingCanvas);

void LoadingCanvas::OnStart() {
    GetWorld().Get<GameClock>().StartScene();
    LoadingBool = false;
    // Filling continues from the image's own amount: a bar at 0.4 with a LoadingTime of 3 needs
    // only 1.8 s.
    if (engine::Image* bar = loadingBar.Get()) fill_ = bar->FillAmount();
}

void LoadingCanvas::Update() {
    if (LoadingBool) return;
    if (fill_ < 1.0f) {
        // No time to fill over: the bar is full at once (and never divided by zero).
        const float step = LoadingTime > 0.0f ? GetTime().deltaTime / LoadingTime : 1.0f;
        fill_ = std::min(1.0f, fill_ + step);
        if (engine::Image* bar = loadingBar.Get()) bar->SetFillAmount(fill_);
    }
    if (fill_ < 1.0f) return;
    if (AdManager* ads = AdManager::Instance.Get()) ads->ShowAppOpenIfAvailable("splash");
    GetWorld().Scenes().LoadScene(Scenetoload);
    // Stops Update from repeating the ad and the request on frames before the scene changes.
    LoadingBool = true;
}

}  // namespace game
