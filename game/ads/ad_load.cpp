/*
 * Takes a caller's step through a timed loading panel and runs it at the end. A request passes
 * from ShowLoadingPanel through ShowPanel to Run, which sets one timer for the whole length and a
 * timed callback on it that starts the bar. StartFiller's second timer only moves the bar; the end
 * of the first one leads to Finish, which runs the completion and takes the next request from
 * queued_.
 */
#include "game/ads/ad_load.hpp"

#include <algorithm>
#include <exception>
#include <memory>

#include "game/flow/game_clock.hpp"
#include "game/ui_motion/timer_scheduler.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(AdLoad);

void AdLoad::OnCreate() {
    if (Instance && Instance != this && !Instance->IsDestroying()) {
        // The newest panel wins: the older one goes with whatever it was still running.
        GetWorld().Destroy(Instance->Object());
    }
    Instance = this;
    SetShown(false);
    GetWorld().KeepAcrossLoads(Object().Root());
}

void AdLoad::OnDestroy() {
    // A replaced panel may be destroyed after the newer one has taken Instance; the comparison
    // keeps it from clearing that.
    if (Instance == this) Instance = nullptr;
}

bool AdLoad::IsShown() const {
    const engine::Canvas* canvas = loadingCanvas.Get();
    return canvas && canvas->Enabled() && canvas->Object().ActiveInHierarchy();
}

void AdLoad::SetShown(bool shown) {
    engine::Canvas* canvas = loadingCanvas.Get();
    if (!canvas) return;
    if (shown) canvas->Object().SetActive(true);
    // Hiding turns off only the canvas and leaves its object active, which is why IsShown tests
    // both.
    canvas->SetEnabled(shown);
}

void AdLoad::SetFill(float amount) {
    if (engine::Image* filler = loadingFiller.Get()) filler->SetFillAmount(amount);
}

void AdLoad::ShowPanel(std::function<void()> onComplete, bool SceneShift) {
    Request request{std::move(onComplete), SceneShift};
    if (running_) {
        GetWorld().GetLog().Info("[AdLoad] A panel is running; the new request waits for it.");
        queued_.push_back(std::move(request));
        return;
    }
    Run(std::move(request));
}

void AdLoad::Run(Request request) {
    running_ = true;
    SetFill(0.0f);
    SetShown(true);
    // Negative phases count as zero, so they cannot shorten the others: 1, 1 and 1 give 3 seconds,
    // with the bar starting at 1, full at 2 and Finish at 3, while -1, 1 and 1 give 2.
    const float total = std::max(0.0f, timeBeforeLoad) + std::max(0.0f, LoadingTime) +
                        std::max(0.0f, timeafterLoad);
    engine::Ref<AdLoad> self(this);
    auto timer = std::make_shared<Timer>(total, [self, request = std::move(request)] {
        if (AdLoad* panel = self.Get()) panel->Finish(request);
    });
    timer->SetOwner(&Object());
    timer->AddCallback(std::make_shared<TimedCallback>(std::max(0.0f, timeBeforeLoad), [self] {
        if (AdLoad* panel = self.Get()) panel->StartFiller();
    }));
    TimerScheduler::Add(GetWorld(), std::move(timer));
}

void AdLoad::StartFiller() {
    const float length = LoadingTime;
    engine::Ref<AdLoad> self(this);
    auto filler = std::make_shared<Timer>(length, nullptr);
    filler->SetOwner(&Object());
    filler->AddOnUpdateAction([self, length](float elapsed) {
        // At 0.5 s of a 2 s fill the bar stands at 0.25; a length of zero or less gives a full bar
        // instead of a division by zero.
        if (AdLoad* panel = self.Get()) panel->SetFill(length > 0.0f ? elapsed / length : 1.0f);
    });
    TimerScheduler::Add(GetWorld(), std::move(filler));
}

void AdLoad::Finish(const Request& request) {
    // Free for the next request first: a completion may open another panel.
    running_ = false;
    if (request.onComplete) {
        // A standard exception stops here, so the steps for the panel and the queue below still
        // run.
        try {
            request.onComplete();
        } catch (const std::exception& e) {
            GetWorld().GetLog().Error("[AdLoad] The panel's completion failed: {}", e.what());
        }
    }
    if (!request.sceneShift) SetShown(false);
    if (queued_.empty()) return;
    // Tested after the completion has run, since the completion may itself be what asks for the
    // load.
    if (request.sceneShift || GetWorld().Scenes().LoadPending()) {
        GetWorld().GetLog().Info("[AdLoad] The scene changes; {} waiting panel request(s) dropped.",
                                 queued_.size());
        queued_.clear();
        return;
    }
    // A completion that opened a panel of its own goes first; the queue follows it.
    if (running_) return;
    Request next = std::move(queued_.front());
    queued_.pop_front();
    Run(std::move(next));
}

namespace {

AdLoad* PanelOf(engine::World& world) {
    // A panel that belongs to another World counts as none.
    AdLoad* panel = AdLoad::Instance.Get();
    return panel && &panel->GetWorld() == &world ? panel : nullptr;
}

}  // namespace

void ShowLoadingPanel(engine::World& world, std::function<void()> onComplete, bool sceneShift) {
    if (world.Get<GameClock>().Stopped()) {
        // The panel counts game time, which stands still now: it would never finish.
        world.GetLog().Info("[AdLoad] The game is stopped; the step runs without the panel.");
        if (onComplete) onComplete();
        return;
    }
    if (AdLoad* panel = PanelOf(world)) {
        panel->ShowPanel(std::move(onComplete), sceneShift);
        return;
    }
    world.GetLog().Warning("[AdLoad] No loading panel in this scene; continuing without it.");
    if (onComplete) onComplete();
}

bool LoadingPanelBusy(engine::World& world) {
    const AdLoad* panel = PanelOf(world);
    // Finish clears running_ before it calls the completion, so a completion that asks while
    // requests wait is still told the panel is busy.
    return panel && (panel->IsRunning() || panel->QueuedRequests() > 0);
}

}  // namespace game
