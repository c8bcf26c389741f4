#pragma once
// MapCanvasController: the in-level minimap. It sits on the map panel (GameManager.Map), a UI
// element whose animation controller's bool "on" shows or hides it, and draws a small top-down
// view around one tracked object — the player character or the car, set by the game manager as
// control changes hands — within `mapRadius` world units of it, +X to the right and +Z (the
// level's north) up, or turned with the tracked object's heading when `rotateWithTarget` is set:
//   - the floor plan: every enabled MapPlan's rectangles (the house's rooms and walls, the garden,
//     the street), under everything else;
//   - every shown MapMarker within the radius, a square of its colour at its place; with
//     `clampToEdge` a marker farther away is an arrow of its colour on the rim, pointing its way;
//   - the tracked object in the centre: an arrow pointing where it faces (`arrowSprite`, drawn
//     pointing up; a plain square without one).
//
// The pictures are child UI images that the controller makes and reuses, the plan's under
// "Plan" and the rest under "Icons" (the tracked object's first); the window draws them like any
// image, clipped to the panel by a RectMask on it. None of them takes the pointer. While the bool
// "on" is false nothing is shown, and a CanvasGroup on the panel, if there is one, is faded to 0
// and stops taking pointer hits. A panel without a RectTransform (a headless scene) keeps its
// tracking state but draws nothing.
//
// Lifecycle: a component on the map panel. It holds weak references only: the tracked object,
// the markers and the plans may be destroyed at any time.
#include <vector>

#include <boost/describe/class.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/sprite.hpp"

namespace game {

class MapCanvasController : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> trackedObject;
    float mapRadius = 30.0f;  // world units from the centre of the panel to its nearest rim
    float iconSize = 14.0f;   // canvas units
    bool rotateWithTarget = false;
    bool clampToEdge = false;
    glm::vec4 trackedColor{0.2f, 0.6f, 1.0f, 1.0f};
    engine::Asset<engine::Sprite> arrowSprite;  // pointing up; the tracked object and the rim

    void SetTrackedObject(engine::SceneObject* object) { trackedObject = object; }
    engine::SceneObject* TrackedObject() const { return trackedObject.Get(); }

    // The bool "on" of the panel's animation controller (true for a panel without one).
    bool Shown() const;
    // Where a world point falls on the panel, in canvas units from its centre, as drawn now
    // (before the rim test); (0, 0) without a tracked object.
    glm::vec2 MapPoint(const glm::vec3& world) const;
    // Marker icons drawn in the last frame (on the map or as arrows on its rim).
    int VisibleMarkers() const { return visibleMarkers_; }
    // Plan rectangles drawn in the last frame (those that reach into the panel).
    int VisiblePlanShapes() const { return visiblePlan_; }
    // The screen-up angle, in degrees, that an arrow pointing at `world` takes from the tracked
    // object (0 up the panel, 90 to its right): the heading the rim arrows and the tracked arrow
    // are drawn with.
    float MapHeading(const glm::vec3& world) const;

    void LateUpdate() override;

    BOOST_DESCRIBE_CLASS(MapCanvasController, (),
                         (trackedObject, mapRadius, iconSize, rotateWithTarget, clampToEdge,
                          trackedColor, arrowSprite),
                         (), ())

  private:
    engine::SceneObject* IconRoot();
    engine::Image* Icon(size_t index);
    engine::SceneObject* Root(const char* name, engine::Ref<engine::SceneObject>& root,
                              std::vector<engine::Ref<engine::Image>>& images);
    engine::Image* Image(engine::SceneObject* root, std::vector<engine::Ref<engine::Image>>& images,
                         size_t index, const char* prefix);
    void Place(engine::Image& icon, glm::vec2 at, glm::vec2 size, float degrees,
               const glm::vec4& color, bool arrow);
    void DrawPlan(float half);
    float PanelHalfSize() const;
    // Degrees the view is turned by (the tracked object's yaw when it turns with it).
    float ViewTurn() const;

    // Run-time state; a copy (a cloned panel) starts afresh and adopts the icons under its own
    // "Icons" child.
    struct Runtime {
        engine::Ref<engine::SceneObject> iconRoot;
        std::vector<engine::Ref<engine::Image>> icons;  // 0: the tracked object, then markers
        engine::Ref<engine::SceneObject> planRoot;
        std::vector<engine::Ref<engine::Image>> plan;
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
    };
    Runtime rt_;
    int visibleMarkers_ = 0;
    int visiblePlan_ = 0;
};

}  // namespace game
