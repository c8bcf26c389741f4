#pragma once
// AnimationSequenceBase: plays several interface animations as one. `animations` is authored, or
// filled from the element's children with AddAllChilds / AddAllChildsIncludingSubChilds (used
// while authoring). The first read of Animations() hands every listed animation to the sequence
// (its PlayType becomes Controller, so it no longer starts by itself); later reads return the
// list unchanged. A sequence raises OnSequenceStart when its first animation starts and
// OnSequenceEnd when its last one completes.
//
// Lifecycle: an abstract component on the element that holds the animated elements; it only
// names the animations (weak references), which belong to their own objects.
#include <vector>

#include <boost/describe/class.hpp>

#include "game/ui_motion/ui_animation_base.hpp"
#include "platform/core/event.hpp"
#include "platform/core/ref.hpp"
#include "platform/tween/tweens.hpp"

namespace game {

class AnimationSequenceBase : public engine::Component {
  public:
    UIAnimationBase::AnimationPlayType PlayType = UIAnimationBase::AnimationPlayType::OnActivation;
    std::vector<engine::Ref<UIAnimationBase>> animations;
    engine::Event OnSequenceStart;
    engine::Event OnSequenceEnd;

    // Starts the animations and returns the tweens started.
    virtual std::vector<engine::Tween> AnimateSequence() = 0;

    const std::vector<engine::Ref<UIAnimationBase>>& Animations();

    // For each direct child in order, its animation when it has one.
    std::vector<engine::Ref<UIAnimationBase>> GetAllChildren() const;
    // Every animation on the element and all its descendants, inactive ones included.
    std::vector<engine::Ref<UIAnimationBase>> GetAllChildrenAndSubChildren() const;
    void AddAllChilds();
    void AddAllChildsIncludingSubChilds();

    BOOST_DESCRIBE_CLASS(AnimationSequenceBase, (),
                         (PlayType, animations, OnSequenceStart, OnSequenceEnd), (), ())

  protected:
    AnimationSequenceBase() = default;
    AnimationSequenceBase(const AnimationSequenceBase&) = default;

  private:
    bool typeChanged = false;
};

}  // namespace game
