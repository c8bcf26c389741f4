/*
 * Joins a level's reward popups to the countdown and to the rewarded video. Subscribe routes the
 * TimerManager's events into UpdateTimerText and TimerEnded, while CallRewardedAd starts the
 * RequestVideo routine that asks for the video. The routine shares an answer value with the video
 * callbacks and waits until it is set or the ad manager has nothing pending. requesting_ spans the
 * whole request, so two cannot overlap.
 */
#include "game/economy/reward_manager.hpp"

#include <cmath>
#include <memory>

#include "game/ads/ad_manager.hpp"
#include "game/ads/watch_video.hpp"
#include "game/economy/timer_manager.hpp"
#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(RewardManager);

namespace {

void SetShown(const engine::Ref<engine::SceneObject>& ref, bool shown) {
    if (engine::SceneObject* o = ref.Get()) o->SetActive(shown);
}

// What became of a video request.
enum class Answer { None, Watched, NotWatched };

}  // namespace

void RewardManager::OnCreate() {
    // An instance already being destroyed does not count, so its successor can take over the slot.
    if (Instance && Instance != this && !Instance->IsDestroying()) {
        GetWorld().Destroy(Object());
        return;
    }
    Instance = this;
}

void RewardManager::OnDestroy() {
    // A rejected duplicate also comes through here; the comparison keeps it from clearing the real
    // instance.
    if (Instance == this) Instance = nullptr;
    if (TimerManager* timer = TimerManager::Instance.Get()) {
        timer->OnTimerUpdated.Remove(this);
        timer->OnTimerEnded.Remove(this);
    }
}

void RewardManager::SetDetail(const std::string& statment,
                              const engine::Asset<engine::Sprite>& icon) {
    if (engine::Text* t = popuptxt.Get()) t->SetText(statment);
    if (engine::Image* i = ItemIcon.Get()) i->SetSprite(icon);
}

void RewardManager::Subscribe() {
    TimerManager* timer = TimerManager::Instance.Get();
    if (!timer) return;
    const engine::Ref<RewardManager> self(this);
    // Registered under this as the key, which is what unSubscribe and OnDestroy use to remove it.
    timer->OnTimerUpdated.Add(this, [self](float t) {
        if (RewardManager* me = self.Get()) me->UpdateTimerText(t);
    });
    timer->OnTimerEnded.Add(this, [self] {
        if (RewardManager* me = self.Get()) me->TimerEnded();
    });
}

void RewardManager::unSubscribe() {
    TimerManager* timer = TimerManager::Instance.Get();
    if (!timer) return;
    timer->OnTimerUpdated.Remove(this);
    timer->OnTimerEnded.Remove(this);
}

// Rounds down: 2.7 reads "Showing Ad In 2", while 0.6, and also 3.4, read plain "Showing Ad". The
// fill is the share of time left, so 1.5 of 3 seconds gives 0.5, and a missing timer or zero
// duration gives 0.
void RewardManager::UpdateTimerText(float t) {
    const int n = static_cast<int>(std::floor(t));
    if (engine::Text* text = TimerTxt.Get())
        text->SetText(n == 1 || n == 2 ? "Showing Ad In " + std::to_string(n) : "Showing Ad");
    if (engine::Image* fill = TimerFill.Get()) {
        const TimerManager* timer = TimerManager::Instance.Get();
        const float duration = timer ? timer->timerDuration : 0.0f;
        fill->SetFillAmount(duration > 0.0f ? t / duration : 0.0f);
    }
}

void RewardManager::TimerEnded() {
    GetWorld().GetLog().Info("Timer ended in RewardManager!");
}

void RewardManager::CallRewardedAd(std::function<void()> reward, const std::string& placement) {
    // A refused request is dropped, not queued: its reward callback is not kept.
    if (requesting_) {
        GetWorld().GetLog().Info("[RewardManager] A video is already on its way; {} waits.",
                                 placement);
        return;
    }
    SetShown(LoadingAd, true);
    requesting_ = true;
    // The flag is raised before the start because the routine clears it when it ends. If the
    // routine never starts, it has to be cleared here.
    if (!StartRoutine(RequestVideo(std::move(reward), placement))) requesting_ = false;
}

// Takes its arguments by value, so the routine owns them across its waits.
engine::Routine RewardManager::RequestVideo(std::function<void()> reward, std::string placement) {
    // However the request ends (its answer, or the routine stopped with its object), the next one
    // may go.
    struct Done {
        bool& requesting;
        ~Done() { requesting = false; }
    } done{requesting_};
    co_await engine::Wait(1.0);
    SetShown(GetReward_Popup, false);
    // Shared ownership, because the callbacks may outlive the routine's own locals.
    auto answer = std::make_shared<Answer>(Answer::None);
    const engine::Ref<RewardManager> self(this);
    WatchVideo::WatchRewardedVideo(
        placement,
        [self, answer, reward] {
            *answer = Answer::Watched;
            // Runs whether or not this manager still exists; only hiding the panel needs the
            // manager.
            if (reward) reward();
            if (RewardManager* me = self.Get()) SetShown(me->LoadingAd, false);
        },
        [self, answer] {
            *answer = Answer::NotWatched;
            if (RewardManager* me = self.Get()) {
                SetShown(me->VideoNotAvailable_Popup, true);
                SetShown(me->LoadingAd, false);
            }
        });
    // Closed early, or failed to show: the ad manager lets go of the reward without an answer.
    // The condition is named before the wait: g++ 12 destroys the captures of a lambda written
    // inside a co_await expression twice (docs/architecture.md, "Routines").
    auto answeredOrGone = [answer] {
        // Any of three things ends the wait: an answer, no ad manager, or no rewarded video
        // pending any more.
        const AdManager* ads = AdManager::Instance.Get();
        return *answer != Answer::None || !ads || !ads->RewardedVideoPending();
    };
    co_await engine::WaitUntil(std::move(answeredOrGone));
    // Both callbacks hide LoadingAd themselves, so only the unanswered ending has to do it here.
    if (*answer == Answer::None) {
        GetWorld().GetLog().Info("[RewardManager] The video {} ended without its reward.",
                                 placement);
        SetShown(LoadingAd, false);
    }
}

}  // namespace game
