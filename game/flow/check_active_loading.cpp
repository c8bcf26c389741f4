/*
 * Hides one object at start, testing each pointer on the way, so a missing panel or child just
 * ends the method.
 */
#include "game/flow/check_active_loading.hpp"

#include "game/ads/ad_load.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CheckActiveLoading);

void CheckActiveLoading::OnStart() {
    AdLoad* panel = AdLoad::Instance.Get();
    if (!panel) return;
    engine::SceneObject* target = LoadingCanvas.Get();
    if (!target) target = panel->Object().Child(0);
    if (target) target->SetActive(false);
}

}  // namespace game
