/*
 * Drives a two-state mouth scale from a looping routine. Talk records the wish and OnEnable acts
 * on it, so talking set while the component is inactive, or kept through a disable, resumes later.
 */
#include "game/cutscenes/talking_mouth.hpp"

#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(TalkingMouth);

void TalkingMouth::OnCreate() {
    if (engine::SceneObject* m = mouth.Get()) rest_ = m->GetTransform().LocalScale();
}

void TalkingMouth::OnEnable() {
    if (talking_ && !flap_) flap_ = StartRoutine(Flap());
}

void TalkingMouth::OnDisable() {
    // The routine stops with the object; the mouth must not stay open.
    StopRoutine(flap_);
    // Clearing the handle matters: OnEnable starts a routine only when it is empty, so a stale one
    // would leave the mouth still after reactivation.
    flap_ = {};
    SetOpen(false);
}

void TalkingMouth::Talk(bool talking) {
    if (talking == talking_) return;
    talking_ = talking;
    if (talking) {
        if (IsActiveAndEnabled()) flap_ = StartRoutine(Flap());
    } else {
        StopRoutine(flap_);
        flap_ = {};
        SetOpen(false);
    }
}

engine::Routine TalkingMouth::Flap() {
    for (;;) {
        SetOpen(true);
        co_await engine::Wait(flapSeconds);
        SetOpen(false);
        co_await engine::Wait(flapSeconds);
    }
}

void TalkingMouth::SetOpen(bool open) {
    open_ = open;
    if (engine::SceneObject* m = mouth.Get())
        m->GetTransform().SetLocalScale(open ? openScale : rest_);
}

}  // namespace game
