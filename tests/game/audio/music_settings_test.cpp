// The music player that outlives scenes, and the settings panel's music toggle and volume slider
// stored in the preference store.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "game/audio/music_on.hpp"
#include "game/audio/setting_music.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"
#include "support/world_fixture.hpp"

namespace {

using game::MusicOn;
using game::SettingMusic;

// The theme is far longer than any stretch a test steps through, so its position only grows and a
// restart can be told from playing on.
const char* const kClips = R"({"assets": [
  {"kind": "audioClip", "name": "Theme", "length": 90},
  {"kind": "audioClip", "name": "Click", "length": 0.1}]})";

// A scene with its own music player (ahead of its settings panel, or after it with
// `musicFirst` false) and a settings panel with the toggle, its check mark and the slider; with
// `panelShown` false the panel is authored inactive, as the shipped ones are.
std::string SettingsScene(bool withMusic, bool musicFirst = true, bool panelShown = true) {
    // The music player ahead of its source, as the shipped long-lived objects author it.
    const std::string music = R"(
    {"name": "Music", "components": [
      {"type": "MusicOn"},
      {"type": "AudioSource", "fields": {"clip": "Theme", "loop": true}}]},)";
    const std::string panel = R"(
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Settings", "active": )" +
                              std::string(panelShown ? "true" : "false") + R"(,
       "components": [
        {"type": "SettingMusic", "fields": {"SoundCheck": "/Canvas/Settings/Sound",
          "VolumeSlider": "/Canvas/Settings/Volume", "ButtonClick": "Click"}}],
       "children": [
        {"name": "Sound", "components": [{"type": "RectTransform"},
          {"type": "Toggle", "fields": {"graphic": "/Canvas/Settings/Sound/Check"}}],
         "children": [{"name": "Check", "components": [{"type": "RectTransform"},
           {"type": "Image"}]}]},
        {"name": "Volume", "components": [{"type": "RectTransform"}, {"type": "Slider"}]}
      ]}
    ]},)";
    std::string objects;
    if (withMusic && musicFirst) objects += music;
    objects += panel;
    if (withMusic && !musicFirst) objects += music;
    objects.pop_back();  // the last comma
    return R"({"objects": [)" + objects + "]}";
}

// Registers the scenes of a run in `world`: "Menu" and "Level" each bring a music player,
// "Quiet" has only the settings panel, "Closed" a music player and a settings panel not opened.
void RegisterScenes(engine::World& world) {
    for (const auto& e : engine::content::LoadAssetText(world, kClips, "clips.json"))
        ADD_FAILURE() << e.message;
    auto add = [&world](const char* name, std::string text) {
        world.Scenes().Register(name, [text, name](engine::World& w) {
            auto r = engine::content::LoadSceneText(w, text, std::string(name) + ".json");
            if (!r.Ok()) ADD_FAILURE() << r.Report();
            return r.Ok();
        });
    };
    add("Menu", SettingsScene(true, false));
    add("Level", SettingsScene(true));
    add("Quiet", SettingsScene(false));
    add("Closed", SettingsScene(true, true, false));
}

// The music source of the run's music player, in the current world.
engine::AudioSource& MusicSource() {
    // Valid only once a scene with a player has been loaded; in "Quiet" there is no instance to
    // dereference.
    return *MusicOn::Instance->GetComponent<engine::AudioSource>();
}
engine::Toggle& SoundToggle(engine::World& world) {
    // Searched for on every call, because each scene brings its own canvas. Do not keep the result
    // across a Load.
    return *world.FindByPath("/Canvas/Settings/Sound")->GetComponent<engine::Toggle>();
}
engine::Slider& VolumeSlider(engine::World& world) {
    return *world.FindByPath("/Canvas/Settings/Volume")->GetComponent<engine::Slider>();
}
engine::Image& CheckMark(engine::World& world) {
    return *world.FindByPath("/Canvas/Settings/Sound/Check")->GetComponent<engine::Image>();
}

class MusicSettingsTest : public testing_support::WorldTest {
  protected:
    // Only registers the scenes; each test loads the one it starts from.
    MusicSettingsTest() { RegisterScenes(world); }
    void Load(const char* scene) {
        // A failed ASSERT leaves this helper but not the calling test, which goes on to its next
        // line.
        ASSERT_TRUE(world.Scenes().LoadSceneNow(scene));
        // One frame lets the new scene's components start and apply the stored settings before a
        // test reads them.
        Step();
    }
    engine::PrefStore& Prefs() { return world.Prefs(); }
};

TEST_F(MusicSettingsTest, OnTheFirstRunTheMusicPlaysAtFullVolumeWithTheToggleOn) {
    Load("Menu");
    engine::AudioSource& music = MusicSource();
    EXPECT_TRUE(music.Enabled());
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FLOAT_EQ(music.volume, 1.0f);
    EXPECT_TRUE(SoundToggle(world).IsOn());
    EXPECT_TRUE(CheckMark(world).Enabled());
    EXPECT_FLOAT_EQ(VolumeSlider(world).Value(), 1.0f);
    // Showing the stored values at start-up ran no handler: nothing was written.
    EXPECT_FALSE(Prefs().HasKey("SoundOnPref"));
    EXPECT_FALSE(Prefs().HasKey("MusicOnPref"));
    EXPECT_EQ(world.Get<engine::Audio>().CountPlayed("Click"), 0u);
}

TEST_F(MusicSettingsTest, TheStoredSettingsHoldFromTheStartBeforeAnySettingsPanelOpens) {
    Prefs().SetFloat("MusicOnPref", 0.3f);
    Prefs().SetInt("SoundOnPref", 0);
    Load("Closed");
    EXPECT_FALSE(world.FindByPath("/Canvas/Settings")->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(MusicSource().volume, 0.3f);
    EXPECT_FALSE(MusicSource().Enabled());
    EXPECT_FALSE(MusicSource().IsPlaying());
    StepFor(0.5);
    EXPECT_TRUE(world.Get<engine::Audio>().Played().empty()) << "not a note of music";

    // Opened later, the panel shows the same values and switching on plays at that volume.
    world.FindByPath("/Canvas/Settings")->SetActive(true);
    Step();
    EXPECT_FALSE(SoundToggle(world).IsOn());
    SoundToggle(world).SetIsOn(true);
    Step();
    EXPECT_TRUE(MusicSource().IsPlaying());
    EXPECT_FLOAT_EQ(MusicSource().volume, 0.3f);
}

TEST_F(MusicSettingsTest, TheToggleAndTheSliderAreStoredAndHoldInTheNextScene) {
    Load("Menu");
    engine::Audio& audio = world.Get<engine::Audio>();

    VolumeSlider(world).SetValue(0.4f);
    // Read without a Step in between: the slider's handler sets the volume and stores it inside
    // SetValue.
    EXPECT_FLOAT_EQ(MusicSource().volume, 0.4f);
    // MusicOnPref holds the volume as a float, while SoundOnPref holds the toggle as 0 or 1. The
    // fallback given here differs from the expected value, so a missing key fails the check.
    EXPECT_FLOAT_EQ(Prefs().GetFloat("MusicOnPref", 1.0f), 0.4f);

    SoundToggle(world).SetIsOn(false);
    Step();
    EXPECT_EQ(Prefs().GetInt("SoundOnPref", 1), 0);
    EXPECT_FALSE(MusicSource().Enabled());
    EXPECT_FALSE(MusicSource().IsPlaying());
    EXPECT_FALSE(CheckMark(world).Enabled());
    EXPECT_EQ(audio.CountPlayed("Click"), 0u) << "switching off plays no click";

    // "Level" brings a player of its own, yet the stored "off" and the volume of 0.4 must still be
    // what the player and the controls show.
    Load("Level");
    EXPECT_FALSE(SoundToggle(world).IsOn());
    EXPECT_FALSE(CheckMark(world).Enabled());
    EXPECT_FLOAT_EQ(VolumeSlider(world).Value(), 0.4f);
    EXPECT_FALSE(MusicSource().Enabled()) << "the music source stays off";

    // Switching on again resumes the music and plays the click once at half volume.
    SoundToggle(world).SetIsOn(true);
    Step();
    EXPECT_EQ(Prefs().GetInt("SoundOnPref", 1), 1);
    EXPECT_TRUE(MusicSource().IsPlaying());
    EXPECT_FLOAT_EQ(MusicSource().volume, 0.4f);
    // Asserted, not just expected, because LastPlayed is dereferenced right after.
    ASSERT_EQ(audio.CountPlayed("Click"), 1u);
    EXPECT_TRUE(audio.LastPlayed()->oneShot);
    // The click follows the music volume at half strength: 0.4 x 0.5 = 0.2.
    EXPECT_FLOAT_EQ(audio.LastPlayed()->volume, 0.4f * 0.5f);
}

TEST_F(MusicSettingsTest, TheFirstMusicPlayerPlaysOnAndALaterOneDestroysItself) {
    Load("Menu");
    MusicOn* first = MusicOn::Instance.Get();
    ASSERT_NE(first, nullptr);
    // Copied before the scene change, so the later comparison does not have to go through the old
    // pointer.
    const engine::ObjectTable::Id firstId = first->Id();
    // A second of playing puts the position well above what a restarted clip could reach in the
    // few frames after the load.
    StepFor(1.0);
    const float before = MusicSource().Time();

    Load("Level");
    Step();
    ASSERT_TRUE(MusicOn::Instance);
    EXPECT_EQ(MusicOn::Instance->Id().slot, firstId.slot);
    EXPECT_EQ(MusicOn::Instance->Id().generation, firstId.generation);
    int players = 0;
    // Whole hierarchies are searched, so a second player would be found below a root as well.
    for (const auto& root : world.Roots())
        players += static_cast<int>(root->GetComponentsInChildren<MusicOn>(true).size());
    EXPECT_EQ(players, 1);
    EXPECT_GT(MusicSource().Time(), before) << "the music went on, it did not restart";

    // The level's panel drives the surviving player's music.
    VolumeSlider(world).SetValue(0.25f);
    EXPECT_FLOAT_EQ(MusicSource().volume, 0.25f);
}

TEST_F(MusicSettingsTest, WithoutAMusicPlayerTheControlsChangeAndStoreNothing) {
    Load("Quiet");
    // Both controls are moved away from their first-run values, so a handler that stored anything
    // would leave a key behind.
    VolumeSlider(world).SetValue(0.3f);
    SoundToggle(world).SetIsOn(false);
    auto* settings = world.FindByPath("/Canvas/Settings")->GetComponent<SettingMusic>();
    // Called directly, to show that the button handlers cope with there being no music player.
    settings->HideTarget();
    settings->ButtonClickSound();
    Step();
    EXPECT_FALSE(Prefs().HasKey("MusicOnPref"));
    EXPECT_FALSE(Prefs().HasKey("SoundOnPref"));
    EXPECT_TRUE(world.Get<engine::Audio>().Played().empty());
}

TEST_F(MusicSettingsTest, TheCloseButtonClicksOnlyWhileSoundIsOn) {
    Load("Menu");
    auto* settings = world.FindByPath("/Canvas/Settings")->GetComponent<SettingMusic>();
    engine::Audio& audio = world.Get<engine::Audio>();
    settings->HideTarget();
    EXPECT_EQ(audio.CountPlayed("Click"), 1u);

    SoundToggle(world).SetIsOn(false);
    // The count is a running total, so staying at 1 means neither of these two calls added a
    // click.
    settings->HideTarget();
    settings->ButtonClickSound();  // the music source is off: nothing sounds
    EXPECT_EQ(audio.CountPlayed("Click"), 1u);
}

// Two runs of the game on one data folder: what the first run's panel stored is what the second
// run's panel shows and applies.
TEST(MusicSettingsRunsTest, TheToggleAndTheSliderPersistAcrossRuns) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("hearthwick-music-settings-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by an aborted run could otherwise supply stored
    // settings.
    std::filesystem::remove_all(folder);
    engine::WorldOptions options;
    options.dataDir = folder;
    options.logToStderr = false;
    {
        // The block destroys this World before the second one is made, so the two share nothing
        // but the data folder.
        engine::World first(options);
        // MusicOn::Instance is looked up in the current world, so each run makes its own World
        // current before it loads a scene.
        first.MakeCurrent();
        RegisterScenes(first);
        ASSERT_TRUE(first.Scenes().LoadSceneNow("Menu"));
        first.Step(1.0f / 60);
        // 0.3 and "off" both differ from the first-run values of 1 and "on", so the second run can
        // have them only from the store.
        VolumeSlider(first).SetValue(0.3f);
        SoundToggle(first).SetIsOn(false);
        first.Step(1.0f / 60);
    }
    {
        engine::World second(options);
        second.MakeCurrent();
        // Scenes and clips belong to a World, so the second run has to register them again.
        RegisterScenes(second);
        ASSERT_TRUE(second.Scenes().LoadSceneNow("Menu"));
        second.Step(1.0f / 60);
        EXPECT_FALSE(SoundToggle(second).IsOn());
        EXPECT_FLOAT_EQ(VolumeSlider(second).Value(), 0.3f);
        EXPECT_FALSE(MusicSource().Enabled());
        EXPECT_FLOAT_EQ(MusicSource().volume, 0.3f);
    }
    // Runs after both worlds are gone, so neither is still using the folder.
    std::filesystem::remove_all(folder);
}

}  // namespace
