#pragma once
// SpiningManager: the prize wheel of the main menu, on the wheel's own scene object. It owns the
// wheel's motion (a SpinWheel of eight segments), plays the spin and collect sounds, pays the
// prize of the segment a run stops at through the coin wallet and, a second later, closes the
// wheel panel and opens the congratulation panel. The main menu decides when a spin is free and
// calls spinStart.
//
// `PrizeName` holds the coin prize of segments 1 to 8. A segment without a prize (outside 1 to 8,
// or past the end of a shorter list) pays nothing and still opens the congratulation panel; a list
// that does not match the wheel's segments is reported when the wheel is made.
//
// The wheel is set up when it is created, so a spin asked for in the frame that first shows the
// wheel turns it. Runs started while another is going overlap: each turns the wheel by its own
// steps and pays its own prize.
//
// Lifecycle: a component; its runs are routines of its object (they stop if the wheel panel is
// closed mid-run, and then pay nothing).
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "game/economy/spin_wheel.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/text.hpp"

namespace game {

class SpiningManager : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> congrats;
    engine::Ref<engine::Text> winText;
    std::vector<int> PrizeName;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Asset<engine::AudioClip> spin;
    engine::Asset<engine::AudioClip> collect;
    engine::Ref<engine::SceneObject> SpinerPanel;
    SpinWheel wheel{8};

    // Starts a wheel run and its sound.
    void spinStart();
    void spinSound();
    void spinstop();

    // The message of the congratulation panel for segment n (1 to 8), empty for any other n.
    static std::string WinMessage(int n, int prize);

    void OnCreate() override;

    BOOST_DESCRIBE_CLASS(SpiningManager, (),
                         (congrats, winText, PrizeName, audioSource, spin, collect, SpinerPanel,
                          spinStart, spinSound, spinstop),
                         (), ())

  private:
    void SetUp();
    void Prize(int n);
    void congratsOn();
    bool SoundOn() const;

    bool setUp_ = false;
};

}  // namespace game
