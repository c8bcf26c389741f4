#pragma once
// AdLoad: the full-screen loading panel that gives a large banner screen time before a screen
// change or a settings, pause or wardrobe panel opens. ShowPanel shows the canvas with an empty
// bar for `timeBeforeLoad` seconds, fills the bar over `LoadingTime`, holds it full for
// `timeafterLoad`, and then runs the caller's completion; without SceneShift the panel then hides
// itself, with it the panel stays up (the completion loads another scene, whose own AdLoad takes
// over). The phases are Timers owned by the panel's scene object and advance in game time, so the
// panel stands still at a time scale of 0, and destroying the panel ends them without running the
// completion.
//
// One panel at a time: a ShowPanel while a panel is running (another button pressed a moment
// after the first, say settings and then the wardrobe) waits in a queue and gets its own panel
// when the running one completes, so every caller's completion runs, in order. The panel's canvas
// is authored with a full-screen picture that takes the pointer while it shows, so a double tap
// cannot queue the same request twice. A completion
// that changes the scene (SceneShift, or a scene load it asks for) ends the queue: the requests
// still waiting belong to the scene that goes, and they are dropped with a log line.
//
// Lifecycle: made in the first scene and kept across scene loads. The static Instance is the
// newest one: a later AdLoad destroys the older one's scene object (and with it the panel still
// running there and its queue) and takes its place. Instance reads empty once its AdLoad is
// destroyed.
#include <deque>
#include <functional>
#include <utility>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/static_instance.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"

namespace game {

class AdLoad : public engine::Component {
  public:
    static inline engine::StaticInstance<AdLoad> Instance;

    float timeBeforeLoad = 1.0f;  // seconds of the empty bar
    float LoadingTime = 1.0f;     // seconds in which the bar fills
    float timeafterLoad = 1.0f;   // seconds of the full bar
    engine::Ref<engine::Canvas> loadingCanvas;
    engine::Ref<engine::Image> loadingFiller;  // shown by its fill amount, 0 to 1

    void ShowPanel(std::function<void()> onComplete, bool SceneShift);
    // A panel is running (its completion has not run yet).
    bool IsRunning() const { return running_; }
    // Requests waiting for the running panel.
    int QueuedRequests() const { return static_cast<int>(queued_.size()); }
    bool IsShown() const;

    void OnCreate() override;
    void OnDestroy() override;

    BOOST_DESCRIBE_CLASS(AdLoad, (),
                         (timeBeforeLoad, LoadingTime, timeafterLoad, loadingCanvas, loadingFiller),
                         (), ())

  private:
    struct Request {
        std::function<void()> onComplete;
        bool sceneShift = false;
    };
    void Run(Request request);
    void SetShown(bool shown);
    void SetFill(float amount);
    void StartFiller();
    void Finish(const Request& request);

    bool running_ = false;
    std::deque<Request> queued_;
};

// Runs `onComplete` behind the loading panel when there is one; without one (a scene started on
// its own) it runs at once, with a warning, so the caller's step still happens. While the game
// clock is stopped (paused, a failed level, no network) the panel could not advance, so the step
// runs at once too, without the panel: the settings opened from the pause panel open.
void ShowLoadingPanel(engine::World& world, std::function<void()> onComplete, bool sceneShift);

// The world's loading panel is running or has requests waiting.
bool LoadingPanelBusy(engine::World& world);

// The same for a step of `owner`'s: the panel may outlive the scene that asked for it, so the
// completion keeps a Ref to the owner and runs `step(owner)` only while the owner still exists.
template <class T, class Step>
void ShowLoadingPanelFor(T& owner, Step step, bool sceneShift) {
    ShowLoadingPanel(
        owner.GetWorld(),
        [self = engine::Ref<T>(&owner), step = std::move(step)] {
            if (T* me = self.Get()) step(*me);
        },
        sceneShift);
}

}  // namespace game
