#include "game/ui_motion/timer_scheduler.hpp"

#include <algorithm>
#include <exception>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(TimerScheduler);

TimerScheduler* TimerScheduler::Find(engine::World& world) {
    // The world keeps what the handle names; asked directly, so a world that is not the current
    // one (a test's, the content checker's) finds its own scheduler.
    auto* s = dynamic_cast<TimerScheduler*>(world.InstanceOf(&Instance));
    return s && !s->IsDestroying() ? s : nullptr;
}

TimerScheduler& TimerScheduler::Of(engine::World& world) {
    if (TimerScheduler* s = Find(world)) return *s;
    engine::SceneObject& o = world.CreateObject("TimerScheduler");
    world.KeepAcrossLoads(o);
    auto* s = o.AddComponent<TimerScheduler>();
    // Inside a batch (a scene being built) OnCreate comes later; name it now so that every timer
    // of this world goes to the same scheduler.
    Instance = s;
    return *s;
}

void TimerScheduler::Add(engine::World& world, std::shared_ptr<Timer> timer) {
    if (!timer) return;
    TimerScheduler& s = Of(world);
    s.timers_.push_back({std::move(timer), world.GetTime().frameCount});
}

int TimerScheduler::TimersCount(engine::World& world) {
    const TimerScheduler* s = Find(world);
    return s ? static_cast<int>(s->timers_.size()) : 0;
}

void TimerScheduler::OnCreate() {
    if (!Find(GetWorld())) Instance = this;
}

void TimerScheduler::Update() {
    const engine::Time& time = GetTime();
    // From the last to the first; timers added during the walk go to the end of the list and
    // wait for the next frame anyway.
    for (size_t i = timers_.size(); i-- > 0;) {
        if (i >= timers_.size()) continue;
        Entry entry = timers_[i];  // a copy: the list may grow while the timer runs
        if (entry.addedInFrame >= time.frameCount) continue;
        Timer& timer = *entry.timer;
        if (!timer.IsFinished()) {
            try {
                timer.Tick(timer.UsesUnscaledTime() ? time.unscaledDeltaTime : time.deltaTime);
            } catch (const std::exception& e) {
                GetWorld().GetLog().Error("[TimerScheduler] A timer action failed: {}", e.what());
            } catch (...) {
                GetWorld().GetLog().Error("[TimerScheduler] A timer action failed.");
            }
        }
        if (timer.IsFinished()) {
            // Find it again: it sits at i unless the walk's actions changed the list below it,
            // which only appends.
            auto it = std::find_if(timers_.begin(), timers_.end(),
                                   [&](const Entry& e) { return e.timer == entry.timer; });
            if (it != timers_.end()) timers_.erase(it);
        }
    }
}

}  // namespace game
