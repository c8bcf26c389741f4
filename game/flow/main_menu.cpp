/*
 * Turns the menu's button presses into panel switches, scene loads, ad calls, a share sheet and
 * the daily wheel run. Play and settings open the large banner and leave the real step to a
 * callback given to the ad panel, which closes the banner first. The wheel depends on a saved day
 * stamp: spinPopup either turns the wheel and moves the stamp on, or offers a video, whose reward
 * in Getspins resets the stamp for another press.
 */
#include "game/flow/main_menu.hpp"

#include "game/ads/ad_load.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/ads/watch_video.hpp"
#include "game/economy/in_app_purchase.hpp"
#include "game/economy/spining_manager.hpp"
#include "game/flow/day_stamp.hpp"
#include "game/flow/game_clock.hpp"
#include "game/flow/player_data.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/sdk/open_link.hpp"
#include "platform/sdk/share.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(MainMenu);

namespace {

// For a reference to a component, the object carrying it is switched. An unset reference is
// skipped, so a menu lacking one of the panels still works.
template <class T>
void SetShown(const engine::Ref<T>& ref, bool shown) {
    if (T* c = ref.Get()) c->Object().SetActive(shown);
}
// Being no template, this overload is chosen for scene objects, which are switched directly.
void SetShown(const engine::Ref<engine::SceneObject>& ref, bool shown) {
    if (engine::SceneObject* o = ref.Get()) o->SetActive(shown);
}

void ShowLargeBanner() {
    if (AdManager* ads = AdManager::Instance.Get()) ads->ShowLargeBanner();
}
void HideLargeBanner() {
    if (AdManager* ads = AdManager::Instance.Get()) ads->HideLargeBanner();
}

}  // namespace

void MainMenu::OnCreate() {
    subject = "share";
    // Copied once at creation: a later change to storePageAddress does not reach the shared text.
    body = storePageAddress;
}

void MainMenu::OnStart() {
    Instance = this;
    GetWorld().Get<GameClock>().StartScene();
    InAppPurchase::ID = 0;
}

void MainMenu::OnDestroy() {
    // A newer menu may already have taken Instance; the older one must then leave it alone.
    if (Instance.Get() == this) Instance = nullptr;
}

void MainMenu::ButtonClickSound() {
    if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(clicksound, 1.0f);
}

void MainMenu::PlayLevel() {
    ButtonClickSound();
    ShowLargeBanner();
    ShowLoadingPanelFor(
        *this,
        [](MainMenu& me) {
            HideLargeBanner();
            me.GetWorld().Scenes().LoadScene(me.sceneToLoad);
        },
        true);
}

void MainMenu::OpenStore() {
    ButtonClickSound();
    SetShown(StorePanel, true);
    SetShown(MainMenuPanel, false);
}

void MainMenu::closeStore() {
    ButtonClickSound();
    SetShown(StorePanel, false);
    SetShown(MainMenuPanel, true);
}

void MainMenu::ShowExitCanvas() {
    ButtonClickSound();
    SetShown(ExitPanel, true);
    SetShown(MainMenuPanel, false);
    ShowLargeBanner();
}

// Closes the banner that ShowExitCanvas opened, so the two must stay paired.
void MainMenu::NOExit() {
    ButtonClickSound();
    HideLargeBanner();
    SetShown(ExitPanel, false);
    SetShown(MainMenuPanel, true);
}

void MainMenu::YesExit() {
    ButtonClickSound();
    GetWorld().Quit();
}

void MainMenu::HideGameObeject(engine::SceneObject* target) {
    ButtonClickSound();
    if (target) target->SetActive(false);
}

void MainMenu::RateUS() {
    ButtonClickSound();
    GetWorld().Get<engine::OpenLinkService>().Open(storeLink);
}

void MainMenu::Setting() {
    ButtonClickSound();
    ShowLargeBanner();
    // The panels are switched only in the callback, so the main panel stays on until the ad panel
    // hands control back.
    ShowLoadingPanelFor(
        *this,
        [](MainMenu& me) {
            HideLargeBanner();
            SetShown(me.SettingPanel, true);
            SetShown(me.MainMenuPanel, false);
        },
        false);
}

void MainMenu::SettingClose() {
    ButtonClickSound();
    SetShown(SettingPanel, false);
    SetShown(MainMenuPanel, true);
}

void MainMenu::spinPopup() {
    ButtonClickSound();
    engine::PrefStore& prefs = GetWorld().Prefs();
    const DayStamp::Date today = DayStamp::TodayDate(GetWorld());
    _NextDay = DayStamp::ReadOrStamp(prefs, keys::NextDayspin, today);
    _Today = today.dayOfYear;
    // Asks Reached instead of comparing _Today with _NextDay, because day numbers restart each
    // year: a spin on day 365 stores 366, which day 1 would never reach by plain comparison.
    if (!DayStamp::Reached(prefs, keys::NextDayspin, today)) {
        SetShown(WatchSpinVideo, true);
        return;
    }
    // One press, one wheel run, started now. The panel is shown first: the wheel on it can
    // only turn once it is on screen.
    SetShown(SpnerOn, true);
    SetShown(spinwheelPanel, true);
    if (engine::Image* wheel = spinwheel.Get()) {
        if (auto* spinner = wheel->Object().GetComponent<SpiningManager>())
            spinner->spinStart();
        else
            GetWorld().GetLog().Warning("[MainMenu] The wheel has no SpiningManager.");
    }
    // A spin on day 41 stores 42, so another press that day leads to the video offer. The early
    // return above leaves the stamp as it was.
    DayStamp::Write(prefs, keys::NextDayspin, _Today + 1, today);
}

void MainMenu::Getspins() {
    ButtonClickSound();
    SetShown(WatchSpinVideo, false);
    // The video's answer can arrive after the menu is gone. The reference then reads empty, and
    // both callbacks do nothing.
    engine::Ref<MainMenu> self(this);
    WatchVideo::WatchRewardedVideo(
        "GetSpin_Reward",
        [self] {
            MainMenu* me = self.Get();
            if (!me) return;
            me->ShowMessage(me->Congratulations, "You have been Awarded a Free spin");
            // Zero lies before every day of the year, so the next spinPopup takes the free path.
            // The wheel is not started here; the player has to press its button again.
            DayStamp::Write(me->GetWorld().Prefs(), keys::NextDayspin, 0,
                            DayStamp::TodayDate(me->GetWorld()));
        },
        [self] {
            if (MainMenu* me = self.Get()) me->ShowVideoNotAvailable();
        });
}

void MainMenu::ShowVideoNotAvailable() {
    ShowMessage(VideoNotAvailable, "Please try again later.");
}

// The reward and the missing-video notice share one panel, so a later message replaces the heading
// and text of an earlier one.
void MainMenu::ShowMessage(const std::string& heading, const std::string& text) {
    SetShown(WatchVideoPanel, true);
    if (engine::Text* h = Heading.Get()) h->SetText(heading);
    if (engine::Text* t = WatchVideoText.Get()) t->SetText(text);
}

void MainMenu::share() {
    ButtonClickSound();
    StartRoutine(shareBtn());
}

void MainMenu::andriosTxtsharing() {
    share();
}

engine::Routine MainMenu::shareBtn() {
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    engine::ShareIntent intent;
    intent.SetAction(engine::ShareIntent::ACTION_SEND);
    intent.SetType("text/plain");
    intent.PutExtra(engine::ShareIntent::EXTRA_SUBJECT, subject);
    intent.PutExtra(engine::ShareIntent::EXTRA_TITLE, "TITLE");
    intent.PutExtra(engine::ShareIntent::EXTRA_TEXT, subject);
    intent.PutExtra(engine::ShareIntent::EXTRA_TEXT, body);
    GetWorld().Get<engine::ShareService>().StartChooser(intent, "Share Via");
}

}  // namespace game
