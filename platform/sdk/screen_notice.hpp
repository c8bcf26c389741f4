#pragma once
// ScreenNotice: a short line of text shown at the bottom of the screen for a few seconds, for
// what the desktop does in place of a phone's own screens ("Link copied to the clipboard", "No
// program to open links"). The notice is a canvas of its own, drawn over the game and under no
// pointer (it takes no hits), kept across scene loads; a newer notice replaces the text and
// restarts the time. It counts in real time, so it also goes away while the game is paused.
//
// Lifecycle: a Service of the World (world.Get<engine::ScreenNotice>()). It makes its canvas on
// the first Show and owns it through the World; the canvas goes with the World. Main thread only.
#include <string>

#include "platform/core/ref.hpp"
#include "platform/core/service.hpp"

namespace engine {

class World;
class SceneObject;

class ScreenNotice : public Service {
  public:
    static constexpr float kDefaultSeconds = 3.0f;

    explicit ScreenNotice(World& world) : world_(world) {}

    void Show(std::string text, float seconds = kDefaultSeconds);
    // The notice on screen now, or empty.
    std::string Current() const;

    void OnPhase(FramePhase phase) override;

  private:
    SceneObject& Panel();

    World& world_;
    Ref<SceneObject> panel_;
    std::string text_;
    double hideAt_ = 0.0;  // unscaled time
};

}  // namespace engine
