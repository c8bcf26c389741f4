/*
 * Forwards a component's requests to its object, its World and the World's scheduler, which do the
 * work. Apart from SetEnabled, the calls that use the World need the component to be attached
 * already, since they follow its pointers unchecked.
 */
#include "platform/core/component.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}

const Time& Component::GetTime() const {
    return world_->GetTime();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without a World, or while the object is in a batch, only the flag changes and no
    // notification goes out.
    if (world_ && !object_->inBatch_) world_->OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return live_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!object_->ActiveInHierarchy() || destroying_) {
        world_->GetLog().Warning("routine not started: {} {} is inactive", object_->Path(),
                                 TypeName());
        return {};  // the routine's frame is destroyed with `routine`
    }
    return world_->GetScheduler().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    world_->GetScheduler().Stop(handle);
}

void Component::StopAllRoutines() {
    world_->GetScheduler().StopAllOf(*this);
}

bool Component::MayInvoke(const std::string& name) const {
    // Tests destroyed_, not destroying_: a component merely marked for destruction can still
    // schedule calls, whereas StartRoutine refuses from the mark on.
    if (!destroyed_) return true;
    world_->GetLog().Warning("delayed call '{}' not made: {} {} is destroyed", name,
                             object_->Path(), TypeName());
    return false;
}

void Component::Invoke(std::string name, float delaySeconds, std::function<void()> fn) {
    if (!MayInvoke(name)) return;
    world_->GetScheduler().Invoke(this, std::move(name), delaySeconds, 0.0, std::move(fn));
}

void Component::InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds,
                                std::function<void()> fn) {
    if (!MayInvoke(name)) return;
    // Invoke passes a period of 0.0 for a single call, so a zero or negative period is raised to
    // 0.001 seconds to keep this one repeating.
    world_->GetScheduler().Invoke(this, std::move(name), delaySeconds,
                                  repeatSeconds > 0 ? repeatSeconds : 1e-3, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) {
    // An empty name is what CancelInvoke() passes to cancel everything, so it is ignored here.
    if (!name.empty()) world_->GetScheduler().CancelInvoke(this, name);
}

void Component::CancelInvoke() {
    world_->GetScheduler().CancelInvoke(this, {});
}

bool Component::IsInvoking(std::string_view name) const {
    return world_->GetScheduler().IsInvoking(this, name);
}

}  // namespace engine
