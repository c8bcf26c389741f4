/*
 * Counts a percentage up once a frame in a coroutine and then loads a scene; the count alone
 * decides when.
 */
#include "game/flow/loading_script.hpp"

#include <fmt/format.h>

#include "game/flow/game_clock.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(LoadingScript);

void LoadingScript::OnStart() {
    StartRoutine(CountRoutine());
}

engine::Routine LoadingScript::CountRoutine() {
    GetWorld().Get<GameClock>().StartScene();
    co_await engine::Wait(0.5);
    while (true) {
        if (count > 100) {
            GetWorld().Scenes().LoadScene(sceneToLoad);
            co_return;
        }
        if (engine::Text* text = txt.Get()) text->SetText(fmt::format("{}%", count));
        // Raised before the wait, so between frames Count() is one ahead of the text: 1 while 0%
        // shows.
        ++count;
        co_await engine::NextFrame();
        if (engine::Image* image = fillImage.Get())
            image->SetFillAmount(image->FillAmount() + 0.02f);
    }
}

}  // namespace game
