#pragma once
// Loading: the loader of the loading scene before a level. Its routine sets the time scale to 1,
// opens the large banner, waits 2.5 s, shows the interstitial "loading", waits 0.5 s more and
// then loads `sceneToLoad` asynchronously, showing the load's progress on the filler's image
// every frame; a progress of 0.9 or more shows as a full bar, so the bar never stops just short
// of full. The large banner closes when the loader goes.
//
// Lifecycle: a component of the loading scene, owned by its scene object; its routine holds no
// pointer across a wait (the ad manager is looked up each time) and ends with the scene.
#include <string>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/time/routine.hpp"

namespace game {

class Loading : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> loadingFiller;  // carries the image whose fill shows progress
    std::string sceneToLoad = "MainScene";

    // The fill that a load progress of `progress` shows.
    static float ShownProgress(float progress);

    void OnStart() override;
    void OnDestroy() override;

    BOOST_DESCRIBE_CLASS(Loading, (), (loadingFiller, sceneToLoad), (), ())

  private:
    engine::Routine LoadRoutine();
    void SetFill(float amount);
};

}  // namespace game
