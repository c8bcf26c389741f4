#pragma once
// What a component implements to receive pointer events from engine::PointerEvents, and the data
// each event carries. A component opts in by deriving from the handler interfaces it needs
// (class Button : public Selectable, public IPointerClickHandler). Only components that are
// enabled on active objects receive events; every such handler on the receiving object is called.
//
// Positions and deltas are in screen pixels with the origin at the bottom-left corner (the
// Input's screen space); divide by a canvas's ScaleFactor() to get canvas units. The pointers in
// the data are valid for the duration of the call only.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class SceneObject;
class Graphic;

// What lies under a pointer: the topmost UI graphic that takes pointer hits, or else the world
// object that the active camera's ray meets (see PointerEvents::SetWorldPicker), or nothing.
struct PointerHit {
    SceneObject* object = nullptr;
    Graphic* graphic = nullptr;  // UI hits only
    bool world = false;          // the hit came from the world picker
    glm::vec3 worldPosition{0.0f};
    float distance = 0.0f;  // along the camera ray, world hits only
    explicit operator bool() const { return object != nullptr; }
};

struct PointerEventData {
    int pointerId = -1;  // PointerEvents::kMousePointerId, or a finger id
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};  // movement since this pointer's previous event
    glm::vec2 pressPosition{0.0f};
    glm::vec2 scrollDelta{0.0f};  // scroll events only: wheel notches, y > 0 away from the player
    bool dragging = false;
    // A potential drag starts only once the pointer has moved the drag threshold from where it
    // went down; an IInitializePotentialDragHandler may clear this to start at the first move.
    bool useDragThreshold = true;
    PointerHit hit;                       // under the pointer at this event
    SceneObject* pointerPress = nullptr;  // the object that took the press, if any
    SceneObject* pointerDrag = nullptr;   // the object that takes the drag, if any
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
// Sent to the object that took the press, wherever the pointer is released.
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
// Pressed and released over the same click handler, without a drag taking the press away.
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
// Sent at the press to the object that would take a drag.
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
// Marks the object that takes a drag, and receives each movement of it.
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
// Sent to what lies under the pointer where a drag is released (before the end of the drag).
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};
// The mouse wheel turned over the object (or a child of it without a scroll handler of its own).
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};
// The selected object (the last pressed selectable) gains and loses the selection.
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace engine
