#pragma once
// MainMenu: the scene "MainMenu". The play button leads on into the scene chain behind the
// ad-loading panel; the store, settings and exit panels switch with the main panel (one at a
// time); the rating button opens the game's store page and the share button shares its web
// address; and the wheel button gives one free spin of the prize wheel a day, or offers an extra
// spin for a rewarded video.
//
// The free spin is one wheel run per press, started at once; the day stamp "NextDayspin" is read
// through DayStamp, so a stamp written at the end of one year does not lock the wheel through the
// next.
//
// Lifecycle: one per menu scene, owned by its scene object. Instance (newest wins) is set before
// the first frame; the rewarded-video panel plays its click through it. Callbacks given to the
// ad panel and to rewarded videos hold a Ref<MainMenu>; the share routine holds nothing across its
// waits.
#include <string>

#include <boost/describe/class.hpp>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/static_instance.hpp"
#include "platform/time/routine.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace game {

class MainMenu : public engine::Component {
  public:
    static inline engine::StaticInstance<MainMenu> Instance;

    engine::Ref<engine::Image> MainMenuPanel, ExitPanel, SettingPanel, StorePanel;
    std::string sceneToLoad = "InApp";
    engine::Asset<engine::AudioClip> clicksound;
    engine::Ref<engine::Image> WatchVideoPanel;
    engine::Ref<engine::Text> Heading, WatchVideoText;
    std::string VideoNotAvailable = "Video Not Available";
    std::string Congratulations = "Congratulations";
    engine::Ref<engine::Image> spinwheel;  // carries the SpiningManager
    engine::Ref<engine::Image> WatchSpinVideo;
    engine::Ref<engine::SceneObject> SpnerOn;
    engine::Ref<engine::Image> spinwheelPanel;
    int _Today = 0;
    int _NextDay = 0;
    // Release settings: the store page in the store's own scheme (rating) and on the web (shared).
    std::string storeLink = "market://details?id=com.hearthwick.game";
    std::string storePageAddress =
        "https://play.google.com/store/apps/details?id=com.hearthwick.game";

    void PlayLevel();
    void OpenStore();
    void closeStore();
    void ShowExitCanvas();
    void NOExit();
    void YesExit();
    void HideGameObeject(engine::SceneObject* target);
    void RateUS();
    void spinPopup();
    void Getspins();
    void share();
    void andriosTxtsharing();
    void Setting();
    void SettingClose();
    void ButtonClickSound();

    const std::string& ShareSubject() const { return subject; }
    const std::string& ShareBody() const { return body; }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    BOOST_DESCRIBE_CLASS(MainMenu, (),
                         (MainMenuPanel, ExitPanel, SettingPanel, StorePanel, sceneToLoad,
                          clicksound, WatchVideoPanel, Heading, WatchVideoText, VideoNotAvailable,
                          Congratulations, spinwheel, WatchSpinVideo, SpnerOn, spinwheelPanel,
                          _Today, _NextDay, storeLink, storePageAddress, PlayLevel, OpenStore,
                          closeStore, ShowExitCanvas, NOExit, YesExit, HideGameObeject, RateUS,
                          spinPopup, Getspins, share, andriosTxtsharing, Setting, SettingClose,
                          ButtonClickSound),
                         (), ())

  private:
    void ShowVideoNotAvailable();
    void ShowMessage(const std::string& heading, const std::string& text);
    engine::Routine shareBtn();

    std::string subject;
    std::string body;
};

}  // namespace game
