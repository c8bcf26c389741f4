#pragma once
// Lets the pointer reach world objects: the PointerEvents dispatcher asks Physics for the first
// collider on the camera's ray when no UI element is under the pointer. The app and the test
// world call this once when they make a World.
namespace engine {

class World;

void UsePhysicsForPointerPicking(World& world);

}  // namespace engine
