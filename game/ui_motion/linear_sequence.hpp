#pragma once
// LinearSequence: plays its animations one after another, spread evenly over `Duration`: with n
// animations, animation i (from 0) starts `Delay` + i × `Duration` / n seconds after the sequence
// and lasts `Duration` / n. Those timings are written into the animations once, before the first
// run (SetupSequence). AnimateSequence starts every animation in list order; the first one's
// start raises OnSequenceStart and the last one's completion OnSequenceEnd, in place of their
// own start and end events.
//
// Starts by itself at creation (PlayType OnCreation) or on each activation (OnActivation).
//
// Lifecycle: a component, usually on the parent of the animated elements.
#include <vector>

#include <boost/describe/class.hpp>

#include "game/ui_motion/animation_sequence_base.hpp"

namespace game {

class LinearSequence : public AnimationSequenceBase {
  private:
    bool SequenceSetUp = false;

  public:
    float Duration = 0.3f;  // seconds, for the whole sequence
    float Delay = 0.05f;    // seconds before the first animation

    std::vector<engine::Tween> AnimateSequence() override;
    void SetupSequence();

    void OnCreate() override;
    void OnEnable() override;

    BOOST_DESCRIBE_CLASS(LinearSequence, (AnimationSequenceBase),
                         (Duration, Delay, SetupSequence, AddAllChilds,
                          AddAllChildsIncludingSubChilds),
                         (), ())
};

}  // namespace game
