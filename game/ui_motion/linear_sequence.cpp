/*
 * Shares one duration among the listed animations and starts them all in the same call; the
 * one-after-another effect comes from their delays, not from chaining.
 */
#include "game/ui_motion/linear_sequence.hpp"

#include "platform/core/scene_object.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(LinearSequence);

using PlayType_ = UIAnimationBase::AnimationPlayType;

void LinearSequence::OnCreate() {
    if (PlayType == PlayType_::OnCreation) AnimateSequence();
}

void LinearSequence::OnEnable() {
    if (PlayType == PlayType_::OnActivation) AnimateSequence();
}

void LinearSequence::SetupSequence() {
    const auto& list = Animations();
    // The empty case avoids a division by zero.
    const float share = list.empty() ? 0.0f : Duration / static_cast<float>(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        if (UIAnimationBase* animation = list[i].Get()) {
            // With the defaults and three animations the share is 0.1 s and the delays are 0.05,
            // 0.15 and 0.25 s. An empty reference keeps its slot, which leaves a gap.
            animation->Delay = Delay + share * static_cast<float>(i);
            animation->Duration = share;
        }
    }
    SequenceSetUp = true;
}

std::vector<engine::Tween> LinearSequence::AnimateSequence() {
    if (!SequenceSetUp) SetupSequence();
    std::vector<engine::Tween> tweens;
    for (const auto& a : Animations())
        if (UIAnimationBase* animation = a.Get()) tweens.push_back(animation->Animate());
    // front() and back() below need at least one tween.
    if (tweens.empty()) return tweens;

    engine::Ref<LinearSequence> self(this);
    tweens.front().OnStart([self] {
        if (LinearSequence* s = self.Get()) s->OnSequenceStart.Invoke();
    });
    tweens.back().OnComplete([self] {
        if (LinearSequence* s = self.Get()) s->OnSequenceEnd.Invoke();
    });
    return tweens;
}

}  // namespace game
