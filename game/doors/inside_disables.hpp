#pragma once
// InsideDisables and OutSideDisbale: the volume beyond an animated door, reached once the door
// has been passed. The player (or, for both, an object of a scripted shot tagged "cutCame")
// entering it marks the pass of the door volume `Coliderof` as complete (its InsideDoor's
// `insideDisbale` / its OutsideDoor's `outsideDisbale`), switches this volume off (the door's
// volume switches it on again on the next pass), switches the other volume `pColide` / `pcolide`
// off when there is one (OutSideDisbale leaves it alone for a shot), and starts that door's
// closing routine.
//
// Lifecycle: components on the object of a trigger collider, usually authored inactive.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class InsideDisables : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> Coliderof;  // carries the InsideDoor
    engine::Ref<engine::SceneObject> pColide;

    void OnTriggerEnter(engine::Collider& other) override;

    BOOST_DESCRIBE_CLASS(InsideDisables, (), (Coliderof, pColide), (), ())
};

class OutSideDisbale : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> Coliderof;  // carries the OutsideDoor
    engine::Ref<engine::SceneObject> pcolide;

    void OnTriggerEnter(engine::Collider& other) override;

    BOOST_DESCRIBE_CLASS(OutSideDisbale, (), (Coliderof, pcolide), (), ())
};

}  // namespace game
