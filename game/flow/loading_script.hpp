#pragma once
// LoadingScript: a percentage counter loader. After 0.5 s it shows 0% and counts up by one each
// frame, adding 0.02 to the image's fill after each step, and loads `sceneToLoad` on the frame
// after 100% is shown.
//
// Lifecycle: a component of a loading scene, owned by its scene object; its routine ends with
// the scene change it asks for. Sets the time scale to 1 first.
#include <string>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/time/routine.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace game {

class LoadingScript : public engine::Component {
  public:
    std::string sceneToLoad = "MainScene";
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Text> txt;  // the percentage

    int Count() const { return count; }

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(LoadingScript, (), (sceneToLoad, fillImage, txt), (), ())

  private:
    engine::Routine CountRoutine();

    int count = 0;
};

}  // namespace game
