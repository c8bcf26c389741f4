#pragma once
// MapCanvasController: the minimap panel's controller. It follows one tracked object — the
// player character or the car — which the game manager sets as control changes hands. How the
// map draws the level around it is the renderer's business.
//
// Lifecycle: a component on the minimap panel (GameManager.Map); it holds a weak reference to
// the tracked object, which may be destroyed at any time.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class MapCanvasController : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> trackedObject;

    void SetTrackedObject(engine::SceneObject* object) { trackedObject = object; }
    engine::SceneObject* TrackedObject() const { return trackedObject.Get(); }

    BOOST_DESCRIBE_CLASS(MapCanvasController, (), (trackedObject), (), ())
};

}  // namespace game
