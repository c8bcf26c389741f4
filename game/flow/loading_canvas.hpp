#pragma once
// LoadingCanvas: the timed bar of the splash scene. Every frame the bar fills by the frame's
// time over `LoadingTime`; once it is full the app-open ad is offered ("splash") and the scene
// `Scenetoload` is asked for, once. A `LoadingTime` of 0 or less fills the bar on the first
// frame. Without a bar image the time still runs, and the scene still loads.
//
// Lifecycle: a component of the splash scene, owned by its scene object; it ends with the scene
// change it asks for. Sets the time scale to 1 before its first frame.
#include <string>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/ui/image.hpp"

namespace game {

class LoadingCanvas : public engine::Component {
  public:
    engine::Ref<engine::Image> loadingBar;  // fill amount 0..1
    float LoadingTime = 3.0f;               // seconds for a full bar
    std::string Scenetoload = "MainMenu";

    float Fill() const { return fill_; }
    bool SceneRequested() const { return LoadingBool; }

    void OnStart() override;
    void Update() override;

    BOOST_DESCRIBE_CLASS(LoadingCanvas, (), (loadingBar, LoadingTime, Scenetoload), (), ())

  private:
    bool LoadingBool = false;  // the next scene has been asked for
    float fill_ = 0.0f;
};

}  // namespace game
