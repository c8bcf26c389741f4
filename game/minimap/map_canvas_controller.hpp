#pragma once
// MapCanvasController: the in-level minimap. It sits on the map panel (GameManager.Map), a UI
// element whose animation controller's bool "on" shows or hides it, and draws a small top-down
// view around one tracked object — the player character or the car, set by the game manager as
// control changes hands: the tracked object is a square in the centre of the panel and every
// shown MapMarker within `mapRadius` world units is a square at its place, +X to the right and
// +Z (the level's north) up, or turned with the tracked object's heading when `rotateWithTarget`
// is set. Markers farther away are left out (or pinned to the rim with `clampToEdge`).
//
// The squares are child UI images (under "Icons") that the controller makes and reuses; the
// window draws them like any image. While the bool "on" is false the icons are hidden, and a
// CanvasGroup on the panel, if there is one, is faded to 0 and stops taking pointer hits. A panel
// without a RectTransform (a headless scene) keeps its tracking state but draws nothing.
//
// Lifecycle: a component on the map panel. It holds weak references only: the tracked object and
// the markers may be destroyed at any time.
#include <vector>

#include <boost/describe/class.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/image.hpp"

namespace game {

class MapCanvasController : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> trackedObject;
    float mapRadius = 30.0f;  // world units from the centre of the panel to its nearest rim
    float iconSize = 14.0f;   // canvas units
    bool rotateWithTarget = false;
    bool clampToEdge = false;
    glm::vec4 trackedColor{0.2f, 0.6f, 1.0f, 1.0f};

    void SetTrackedObject(engine::SceneObject* object) { trackedObject = object; }
    engine::SceneObject* TrackedObject() const { return trackedObject.Get(); }

    // The bool "on" of the panel's animation controller (true for a panel without one).
    bool Shown() const;
    // Where a world point falls on the panel, in canvas units from its centre, as drawn now
    // (before the rim test); (0, 0) without a tracked object.
    glm::vec2 MapPoint(const glm::vec3& world) const;
    // Marker icons drawn in the last frame.
    int VisibleMarkers() const { return visibleMarkers_; }

    void LateUpdate() override;

    BOOST_DESCRIBE_CLASS(MapCanvasController, (),
                         (trackedObject, mapRadius, iconSize, rotateWithTarget, clampToEdge,
                          trackedColor),
                         (), ())

  private:
    engine::SceneObject* IconRoot();
    engine::Image* Icon(size_t index);
    void Place(engine::Image& icon, glm::vec2 at, float size, const glm::vec4& color);
    float PanelHalfSize() const;

    // Run-time state; a copy (a cloned panel) starts afresh and adopts the icons under its own
    // "Icons" child.
    struct Runtime {
        engine::Ref<engine::SceneObject> iconRoot;
        std::vector<engine::Ref<engine::Image>> icons;  // 0: the tracked object, then markers
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
    };
    Runtime rt_;
    int visibleMarkers_ = 0;
};

}  // namespace game
