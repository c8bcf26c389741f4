/*
 * Gathers animations from the scene hierarchy and hands them over to a sequence. The Add methods
 * overwrite `animations` with what the Get methods find, and the first Animations() call then
 * switches the listed entries to controller play. That switch happens once per component, so the
 * list has to be complete before the first read.
 */
#include "game/ui_motion/animation_sequence_base.hpp"

#include "platform/core/scene_object.hpp"

namespace game {

// Empty references are skipped here but stay in the list, so callers must check each entry.
const std::vector<engine::Ref<UIAnimationBase>>& AnimationSequenceBase::Animations() {
    if (!typeChanged) {
        for (auto& a : animations)
            if (UIAnimationBase* animation = a.Get())
                animation->PlayType = UIAnimationBase::AnimationPlayType::Controller;
        typeChanged = true;
    }
    return animations;
}

std::vector<engine::Ref<UIAnimationBase>> AnimationSequenceBase::GetAllChildren() const {
    std::vector<engine::Ref<UIAnimationBase>> list;
    for (const auto& child : Object().Children())
        if (UIAnimationBase* animation = child->GetComponent<UIAnimationBase>())
            list.emplace_back(animation);
    return list;
}

std::vector<engine::Ref<UIAnimationBase>> AnimationSequenceBase::GetAllChildrenAndSubChildren()
    const {
    std::vector<engine::Ref<UIAnimationBase>> list;
    for (UIAnimationBase* animation : Object().GetComponentsInChildren<UIAnimationBase>(true))
        list.emplace_back(animation);
    return list;
}

// Assigning replaces the whole list, so entries authored by hand are dropped.
void AnimationSequenceBase::AddAllChilds() {
    animations = GetAllChildren();
}

void AnimationSequenceBase::AddAllChildsIncludingSubChilds() {
    animations = GetAllChildrenAndSubChildren();
}

}  // namespace game
