/*
 * Builds up a fall vector and hands it to the character collider every frame.
 */
#include "game/characters/move_mouse.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(MoveMouse);

void MoveMouse::OnStart() {
    controller = GetComponent<engine::CharacterController>();
}

void MoveMouse::Update() {
    moveVector += GetWorld().Get<engine::Physics>().Gravity();
    // Without a controller nothing moves, though the vector has already grown.
    if (engine::CharacterController* cc = controller.Get())
        cc->Move(moveVector * GetTime().deltaTime);
}

}  // namespace game
