/*
 * Switches off the objects of the listed images when one saved number is exactly 1; otherwise it
 * leaves them untouched.
 */
#include "game/flow/on_bording.hpp"

#include "game/flow/player_data.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(OnBording);

void OnBording::OnStart() {
    if (GetWorld().Prefs().GetInt(keys::tutroilValue, 0) != 1) return;
    for (auto& arrow : ArrowUI)
        if (engine::Image* image = arrow.Get()) image->Object().SetActive(false);
}

}  // namespace game
