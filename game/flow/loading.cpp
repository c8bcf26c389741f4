/*
 * Runs a loading screen as one coroutine started by OnStart, passing each load progress through
 * ShownProgress to the bar.
 */
#include "game/flow/loading.hpp"

#include "game/ads/ad_manager.hpp"
#include "game/flow/game_clock.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/image.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(Loading);

// Values below the threshold are not rescaled: 0.45 fills 0.45 of the bar, while 0.9 jumps
// straight to 1.
float Loading::ShownProgress(float progress) {
    return progress >= 0.9f ? 1.0f : progress;
}

void Loading::OnStart() {
    StartRoutine(LoadRoutine());
}

// The routine never hides the banner itself, so it stays up through the load, and after a failed
// load until this component is destroyed.
void Loading::OnDestroy() {
    if (AdManager* ads = AdManager::Instance.Get()) ads->HideLargeBanner();
}

void Loading::SetFill(float amount) {
    if (engine::SceneObject* filler = loadingFiller.Get())
        if (engine::Image* image = filler->GetComponent<engine::Image>())
            image->SetFillAmount(amount);
}

engine::Routine Loading::LoadRoutine() {
    GetWorld().Get<GameClock>().StartScene();
    if (AdManager* ads = AdManager::Instance.Get()) ads->ShowLargeBanner();
    co_await engine::Wait(2.5);

    if (AdManager* ads = AdManager::Instance.Get()) ads->ShowInterstitial("loading");
    co_await engine::Wait(0.5);

    const auto load = GetWorld().Scenes().LoadSceneAsync(sceneToLoad);
    // A null load ends the routine here, before the bar has been touched.
    if (!load) {
        GetWorld().GetLog().Error("[Loading] There is no scene \"{}\" to load.", sceneToLoad);
        co_return;
    }
    while (!load->isDone) {
        SetFill(ShownProgress(load->progress));
        co_await engine::NextFrame();
    }
}

}  // namespace game
