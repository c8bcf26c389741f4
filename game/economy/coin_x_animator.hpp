#pragma once
// CoinX_Animator: the coin multiplier of a level-complete panel. An arrow sweeps over a row of
// multiplier segments (its authored animation), and the level's 200 coins times the multiplier
// under it are shown live. Stop asks for a rewarded video ("Spin_Reward"); when it is watched the
// arrow stops, the multiple of the segment it stopped at is paid at once (without flying coins,
// when `Multiply` is set) and, half a second of real time later, the result popup says how many.
// Without a video the popup explains it and the arrow sweeps on behind it.
//
// The segment under the arrow is the one whose local position is nearest to the arrow's (ties go
// to the lower index). `rewardSegments` and `rewardValues` go together by index: only as many
// segments as both lists cover count, and with none the multiplier is 0.
//
// Lifecycle: a component on the well-done panel; it starts sweeping each time the panel shows.
// The video callbacks hold a Ref to it and the result's wait is a routine of its object.
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/anim/animation_controller.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace game {

class CoinX_Animator : public engine::Component {
  public:
    engine::Ref<engine::AnimationController> arrowAnimator;
    engine::Ref<engine::RectTransform> arrow;
    std::vector<engine::Ref<engine::RectTransform>> rewardSegments;
    std::vector<int> rewardValues;
    engine::Ref<engine::Button> stopButton;
    engine::Ref<engine::Image> CompletePopup;
    engine::Ref<engine::Text> Score_text;
    engine::Ref<engine::Text> Winpopup_Score_text;
    bool Multiply = true;

  private:
    int score = 200;
    int rewardAmount = 0;
    bool isSpinning = false;

  public:
    engine::Ref<engine::Image> GoodJob;
    engine::Ref<engine::Text> HeadingText;
    engine::Ref<engine::Image> WatchVideoPopup;
    engine::Ref<engine::Text> WatchVideoText;

  private:
    int multipliedReward = 0;

  public:
    void StartSpinning();
    void StopSpinning();
    void NoThanks();
    void CollectedReward();

    // The index of the segment nearest to the arrow (0 with none).
    int ClosestSegment() const;
    bool IsSpinning() const { return isSpinning; }
    int MultipliedReward() const { return multipliedReward; }

    void OnEnable() override;
    void Update() override;

    BOOST_DESCRIBE_CLASS(CoinX_Animator, (),
                         (arrowAnimator, arrow, rewardSegments, rewardValues, stopButton,
                          CompletePopup, Score_text, Winpopup_Score_text, Multiply, GoodJob,
                          HeadingText, WatchVideoPopup, WatchVideoText, StartSpinning, StopSpinning,
                          NoThanks, CollectedReward),
                         (), ())

  private:
    int ValueAt(int segment) const;
    void Watched();
    engine::Routine ShowWin();
};

}  // namespace game
