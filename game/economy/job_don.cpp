/*
 * Runs the coin-doubling offer on the success panel by switching popups and setting label text.
 * OnEnable picks the starting popup, DoubleCOins asks for the video, and its two callbacks either
 * pay the coins or report failure. Three flags steer this: doubled_ survives the panel being shown
 * again, while asking_ and answered_ follow one request and let OfferAgainIfUnanswered tell
 * silence from an answer.
 */
#include "game/economy/job_don.hpp"

#include <string>

#include "game/ads/ad_manager.hpp"
#include "game/ads/watch_video.hpp"
#include "game/economy/score_manager.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(JobDon);

namespace {

template <class T>
void SetShown(const engine::Ref<T>& ref, bool shown) {
    if (T* c = ref.Get()) c->Object().SetActive(shown);
}

}  // namespace

void JobDon::OnEnable() {
    if (doubled_) {
        SetShown(GoodDon_Popup, false);
        SetShown(LevelComplete_Popup, true);
        ShowScore(2 * kLevelCoins);
        return;
    }
    SetShown(GoodDon_Popup, true);
    SetShown(LevelComplete_Popup, false);
    ShowScore(kLevelCoins);
}

void JobDon::ShowScore(int coins) {
    const std::string text = std::to_string(coins);
    if (engine::Text* t = LevelScoreTxt.Get()) t->SetText(text);
    if (engine::Text* t = LevelScoreTxt_1.Get()) t->SetText(text);
}

void JobDon::ShowResult(const char* text, const engine::Asset<engine::Sprite>& heading) {
    SetShown(WatchVideoPanel, true);
    if (engine::Text* t = WatchVideotext.Get()) t->SetText(text);
    if (engine::Image* h = Heading.Get()) h->SetSprite(heading);
}

void JobDon::DoubleCOins() {
    if (doubled_ || asking_) return;
    SetShown(GoodDon_Popup, false);
    // Both flags are set before the request goes out, because a callback may run inside the call
    // itself; setting them afterwards would overwrite its answer.
    asking_ = true;
    answered_ = false;
    const engine::Ref<JobDon> self(this);
    WatchVideo::WatchRewardedVideo(
        "DoubleCoin_Rewrad",
        [self] {
            JobDon* me = self.Get();
            if (!me) return;
            me->asking_ = false;
            me->answered_ = true;
            // A late reward still closes the request through the flags above, but stops here
            // before paying.
            if (me->doubled_) return;
            me->doubled_ = true;
            me->ShowResult("Your level rewards has been doubled.", me->Congratulations);
            if (ScoreManager::instance) ScoreManager::instance->AddPoints(kLevelCoins);
            me->ShowScore(2 * kLevelCoins);
        },
        [self] {
            JobDon* me = self.Get();
            if (!me) return;
            me->asking_ = false;
            me->answered_ = true;
            me->ShowResult("Please try again later.", me->VideoNotAvailable);
        });
    // If a callback has already answered, asking_ is false and no wait is started.
    if (asking_ && Object().ActiveInHierarchy())
        StartRoutine(OfferAgainIfUnanswered(WatchVideo::CurrentRequest()));
}

// Waits until the request is answered, a newer request replaces it, the ad manager is gone or no
// rewarded video is pending.
engine::Routine JobDon::OfferAgainIfUnanswered(uint64_t request) {
    auto answeredOrGone = [this, request] {
        const AdManager* ads = AdManager::Instance.Get();
        return answered_ || WatchVideo::CurrentRequest() != request || !ads ||
               !ads->RewardedVideoPending();
    };
    co_await engine::WaitUntil(answeredOrGone);
    // Only a request still open gets the offer back; clearing asking_ lets DoubleCOins accept a
    // tap again.
    if (answered_ || !asking_) co_return;
    GetWorld().GetLog().Info("[JobDon] The video ended without its reward; the offer stays.");
    asking_ = false;
    SetShown(GoodDon_Popup, true);
}

void JobDon::Nothanks() {
    SetShown(GoodDon_Popup, false);
    SetShown(LevelComplete_Popup, true);
}

void JobDon::OkayDon() {
    SetShown(WatchVideoPanel, false);
    SetShown(LevelComplete_Popup, true);
}

}  // namespace game
