/*
 * Moves the caller's completion callback into the World's consent service and keeps neither the
 * callback nor the outcome here.
 */
#include "game/ads/consent_controller.hpp"

#include "platform/core/world.hpp"
#include "platform/sdk/consent.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ConsentController);

void ConsentController::GatherConsent(
    std::function<void(std::optional<std::string> error)> onComplete) {
    GetWorld().Get<engine::ConsentService>().Gather(std::move(onComplete));
}

}  // namespace game
