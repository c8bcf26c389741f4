#pragma once
// CheckActiveLoading: hides the ad-loading panel that a previous scene left up across the scene
// change (a panel shown with SceneShift stays up while the next scene builds). Before its first
// frame, when there is an AdLoad, it deactivates `LoadingCanvas`, or the first child of the
// AdLoad's object when that is unset. Without an AdLoad it does nothing.
//
// Lifecycle: a component owned by its scene object; it acts once.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class CheckActiveLoading : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> LoadingCanvas;  // the panel to hide

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(CheckActiveLoading, (), (LoadingCanvas), (), ())
};

}  // namespace game
