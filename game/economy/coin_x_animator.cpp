/*
 * Turns the arrow's position into a coin multiple and pays it once a rewarded video has been
 * watched. OnEnable resets the panel and sets isSpinning; while that is set, Update rewrites the
 * live amount. StopSpinning just asks for the video: its reward callback calls Watched, which
 * stops the arrow, pays and starts ShowWin, while its other callback shows an explanation and
 * leaves the sweep running.
 */
#include "game/economy/coin_x_animator.hpp"

#include <algorithm>
#include <string>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "game/ads/watch_video.hpp"
#include "game/economy/score_manager.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CoinX_Animator);

namespace {

template <class T>
void SetShown(const engine::Ref<T>& ref, bool shown) {
    if (T* c = ref.Get()) c->Object().SetActive(shown);
}

}  // namespace

void CoinX_Animator::OnEnable() {
    SetShown(GoodJob, true);
    SetShown(CompletePopup, false);
    if (engine::Button* stop = stopButton.Get()) {
        // OnEnable runs each time the panel shows; without this, listeners would pile up and one
        // press would ask for several videos.
        stop->onClick.RemoveAllListeners();
        const engine::Ref<CoinX_Animator> self(this);
        stop->onClick.AddListener([self] {
            if (CoinX_Animator* me = self.Get()) me->StopSpinning();
        });
    }
    StartSpinning();
}

void CoinX_Animator::StartSpinning() {
    isSpinning = true;
    if (engine::AnimationController* a = arrowAnimator.Get()) a->SetSpeed(1.0f);
}

// With segments at x = -100, 0 and 100 and the arrow at 50, the distances are 150, 50 and 50; the
// strict comparison keeps the first of the two equal ones, so the result is 1.
int CoinX_Animator::ClosestSegment() const {
    engine::RectTransform* pointer = arrow.Get();
    const size_t count = std::min(rewardSegments.size(), rewardValues.size());
    if (!pointer || count == 0) return 0;
    const glm::vec3 at = pointer->GetTransform().LocalPosition();
    int best = 0;
    float bestDistance = -1.0f;
    for (size_t i = 0; i < count; ++i) {
        const engine::RectTransform* segment = rewardSegments[i].Get();
        // Skipped without renumbering, so an unset segment does not shift the others against
        // rewardValues.
        if (!segment) continue;
        const float d = glm::distance(segment->GetTransform().LocalPosition(), at);
        if (bestDistance < 0.0f || d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// ClosestSegment also returns 0 when there is nothing to measure, so the index is checked here
// against both lists, and an empty one gives a multiplier of 0.
int CoinX_Animator::ValueAt(int segment) const {
    return segment >= 0 && segment < static_cast<int>(rewardValues.size()) &&
                   segment < static_cast<int>(rewardSegments.size())
               ? rewardValues[segment]
               : 0;
}

void CoinX_Animator::Update() {
    if (!isSpinning) return;
    if (engine::Text* t = Score_text.Get())
        t->SetText(std::to_string(score * ValueAt(ClosestSegment())));
}

void CoinX_Animator::StopSpinning() {
    const engine::Ref<CoinX_Animator> self(this);
    WatchVideo::WatchRewardedVideo(
        "Spin_Reward",
        [self] {
            if (CoinX_Animator* me = self.Get()) me->Watched();
        },
        [self] {
            CoinX_Animator* me = self.Get();
            if (!me) return;
            SetShown(me->GoodJob, false);
            SetShown(me->WatchVideoPopup, true);
            if (engine::Text* h = me->HeadingText.Get()) h->SetText("Video Not Available");
            if (engine::Text* t = me->WatchVideoText.Get()) t->SetText("Please try again later.");
        });
}

void CoinX_Animator::Watched() {
    // One payment per sweep: a second video's reward after the stop pays nothing more.
    if (!isSpinning) return;
    isSpinning = false;
    if (engine::AnimationController* a = arrowAnimator.Get()) a->SetSpeed(0.0f);
    // Read once the arrow's speed is set to 0; a segment value of 3 pays 3 * 200 = 600 coins.
    rewardAmount = ValueAt(ClosestSegment());
    if (Multiply) {
        multipliedReward = rewardAmount * score;
        if (engine::Text* t = Winpopup_Score_text.Get())
            t->SetText(std::to_string(multipliedReward));
        if (ScoreManager::instance) ScoreManager::instance->AddPointWithOut(multipliedReward);
    }
    StartRoutine(ShowWin());
}

// Waits in real time, so the popup appears even while game time is stopped.
engine::Routine CoinX_Animator::ShowWin() {
    co_await engine::WaitRealtime(0.5);
    SetShown(GoodJob, false);
    SetShown(WatchVideoPopup, true);
    if (engine::Text* h = HeadingText.Get()) h->SetText("Congratulations");
    if (engine::Text* t = WatchVideoText.Get())
        t->SetText(fmt::format("Great job!\n You got {0} Coins.", multipliedReward));
}

void CoinX_Animator::NoThanks() {
    SetShown(GoodJob, false);
    SetShown(CompletePopup, true);
}

void CoinX_Animator::CollectedReward() {
    SetShown(GoodJob, false);
    SetShown(WatchVideoPopup, false);
    SetShown(CompletePopup, true);
}

}  // namespace game
