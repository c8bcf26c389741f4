#pragma once
// DragObjectsUniversal: lets the player drag a 3D object of the scene with a finger (or the
// mouse) and puts it in its place when it is let go close enough.
//
// Before its first frame it shows the game manager's task panel with `text` (hiding the task
// button), remembers where the object stands, shows the drag hint until the player's first drag
// ("FirstDrag") and makes `nextObject` ungrabbable. Every frame until the object is placed, the
// first touch (or, without touches, the primary mouse button) drives it: a press shows the place's
// marker `Refrencetarget`, hides the task panel and the hint and records "FirstDrag" = 1 (even
// when it misses the object); if the camera's ray through the press meets this object first, the
// object follows the finger at the depth it was grabbed, keeping the grab offset. Let go within
// `snapDistance` (straight line) of `targetPosition`, it takes that pose, becomes its child,
// hides the marker, switches its own collider off and ignores input from then on; then the chain
// goes on: `nextObject` gets its collider and its DragObjectsUniversal enabled, this object's
// ColorChanger highlights are removed and the next one's switched on; the last object invokes
// `onLastObjectCompleted`. Let go elsewhere, it glides back to where it started (a share of
// frame time x `returnSpeed` of the way each frame) or, without `smoothReturn`, jumps back.
//
// The ray skips trigger volumes (a task point or a door volume in front of the object does not
// stand in the way) and colliders on the "Ignore Raycast" layer.
//
// Lifecycle: a component on an object with a collider, usually authored disabled and enabled by
// the level (LevelManager.DragObjects, the previous object of the chain). The camera is found on
// creation: the main camera of the game manager, else the scene's main camera.
#include <boost/describe/class.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {
class Camera;
}

namespace game {

class DragObjectsUniversal : public engine::Component {
  public:
    std::string text;
    engine::Ref<engine::SceneObject> targetPosition;
    engine::Ref<engine::SceneObject> Refrencetarget;
    engine::Ref<engine::SceneObject> nextObject;
    float snapDistance = 0.5f;
    engine::Event onLastObjectCompleted;
    bool smoothReturn = true;
    float returnSpeed = 10.0f;

    void OnCreate() override;
    void OnStart() override;
    void Update() override;

    bool IsDragging() const { return isDragging; }
    bool IsPlaced() const { return isPlaced; }

    BOOST_DESCRIBE_CLASS(DragObjectsUniversal, (),
                         (text, targetPosition, Refrencetarget, nextObject, snapDistance,
                          onLastObjectCompleted, smoothReturn, returnSpeed),
                         (), ())

  private:
    void TryStartDrag(glm::vec2 screen);
    void DragTo(glm::vec2 screen);
    void EndDrag();
    void Place(engine::SceneObject& target);

    engine::Ref<engine::Camera> cam;
    glm::vec3 startPos{0.0f};
    glm::vec3 offset{0.0f};
    float zDistanceToCamera = 0.0f;
    bool isDragging = false;
    bool isPlaced = false;
};

}  // namespace game
