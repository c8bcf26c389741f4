#pragma once
// JobDon: the well-done popup at the end of a level, which offers to double the level's 200 coins
// for one rewarded video ("DoubleCoin_Rewrad"). When its panel shows, the offer comes up over the
// ordinary level-complete panel and both coin labels read "200"; "No thanks" goes on to the
// level-complete panel; a watched video pays 200 more through the wallet and the labels read
// "400"; no video, and the result panel says "Please try again later.".
//
// The level's coins are doubled once and only once: a second tap while the video is on its way
// asks for nothing more, a reward that comes after the coins were doubled pays nothing, and
// showing the panel again after the doubling goes straight to the level-complete panel with
// "400". A video that ends without its reward (closed early, or it failed to show) answers neither
// way; the offer then comes back, so the player is never left without a way on.
//
// Lifecycle: a component on the success panel (under the panel GameManager shows); the video
// callbacks hold a Ref to it, and the wait for an early close is a routine of its object.
#include <boost/describe/class.hpp>

#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/sprite.hpp"
#include "platform/ui/text.hpp"

namespace game {

class JobDon : public engine::Component {
  public:
    engine::Ref<engine::Image> GoodDon_Popup;
    engine::Ref<engine::Image> LevelComplete_Popup;
    engine::Ref<engine::Image> WatchVideoPanel;
    engine::Ref<engine::Image> Heading;
    engine::Ref<engine::Text> WatchVideotext;
    engine::Asset<engine::Sprite> VideoNotAvailable;
    engine::Asset<engine::Sprite> Congratulations;
    engine::Ref<engine::Text> LevelScoreTxt;
    engine::Ref<engine::Text> LevelScoreTxt_1;

    // The level's coins and the coins a doubling adds.
    static constexpr int kLevelCoins = 200;

    void DoubleCOins();
    void Nothanks();
    void OkayDon();

    bool Doubled() const { return doubled_; }

    void OnEnable() override;

    BOOST_DESCRIBE_CLASS(JobDon, (),
                         (GoodDon_Popup, LevelComplete_Popup, WatchVideoPanel, Heading,
                          WatchVideotext, VideoNotAvailable, Congratulations, LevelScoreTxt,
                          LevelScoreTxt_1, DoubleCOins, Nothanks, OkayDon),
                         (), ())

  private:
    void ShowScore(int coins);
    void ShowResult(const char* text, const engine::Asset<engine::Sprite>& heading);
    engine::Routine OfferAgainIfUnanswered(uint64_t request);

    bool doubled_ = false;
    bool asking_ = false;    // a video request is on its way
    bool answered_ = false;  // the current request has had its answer
};

}  // namespace game
