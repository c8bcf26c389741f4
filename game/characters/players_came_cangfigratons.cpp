/*
 * Points the shared orbit camera at this character and applies its own height and distance. The
 * managers are looked up at the start and again on each configuring call, which fills only the
 * handles still empty.
 */
#include "game/characters/players_came_cangfigratons.hpp"

#include "game/characters/rpg_camera.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(PlayersCameCangfigratons);

void PlayersCameCangfigratons::OnStart() {
    FindManagers();
}

void PlayersCameCangfigratons::FindManagers() {
    if (!GM) GM = GameManager::Instance.Get();
    if (!MainCame) {
        // The game manager's main camera, which may still be inactive; else the latest orbit
        // camera created.
        GameManager* gm = GM.Get();
        // A missing manager, camera or orbit component leads to the fallback below.
        engine::SceneObject* camera = gm ? gm->MainCamera.Get() : nullptr;
        RPGCamera* orbit = camera ? camera->GetComponent<RPGCamera>() : nullptr;
        MainCame = orbit ? orbit : RPGCamera::RPG.Get();
    }
}

void PlayersCameCangfigratons::cameCongfiger() {
    FindManagers();
    // Done before the camera check, so the manager learns of this player even when no orbit camera
    // exists.
    if (GameManager* gm = GM.Get()) gm->LevelPlayer = &Object();
    RPGCamera* orbit = MainCame.Get();
    if (!orbit) {
        GetWorld().GetLog().Warning("[PlayersCameCangfigratons] {}: no orbit camera to configure.",
                                    Object().Path());
        return;
    }
    orbit->targetHeight = Heigth;
    orbit->distance = Distance;
    // Without an authored Target the camera follows this object itself.
    orbit->target = Target ? Target.Get() : &Object();
}

}  // namespace game
