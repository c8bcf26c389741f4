/*
 * Claims the single live slot on creation, then leaves start-up to one asynchronous dependency
 * check whose answer decides whether isInitialized_ is ever set.
 */
#include "game/ads/analytics_initializer.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/sdk/analytics.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(AnalyticsInitializer);

void AnalyticsInitializer::OnCreate() {
    // An instance already being destroyed does not count, so a newcomer may take its place. A true
    // duplicate sets duplicate_ and returns before it could start a second dependency check.
    if (Instance && Instance != this && !Instance->IsDestroying()) {
        duplicate_ = true;
        GetWorld().Destroy(Object());
        return;
    }
    Instance = this;
    GetWorld().KeepAcrossLoads(Object().Root());
    engine::Ref<AnalyticsInitializer> self(this);
    GetWorld().Get<engine::Analytics>().CheckAndFixDependenciesAsync(
        [self](engine::DependencyStatus status) {
            // The answer can come after this component is gone, so it is reached through the Ref
            // and dropped when that reads null.
            AnalyticsInitializer* me = self.Get();
            if (!me) return;
            engine::World& world = me->GetWorld();
            auto& analytics = world.Get<engine::Analytics>();
            if (status == engine::DependencyStatus::Available) {
                const engine::AnalyticsApp app = analytics.DefaultApp();
                analytics.SetAnalyticsCollectionEnabled(true);
                me->isInitialized_ = true;
                world.GetLog().Info("[AnalyticsInitializer] Analytics initialized (app {}).",
                                    app.name);
            } else {
                world.GetLog().Error(
                    "[AnalyticsInitializer] Could not resolve all analytics dependencies: {}",
                    engine::DependencyStatusName(status));
            }
        });
}

void AnalyticsInitializer::OnDestroy() {
    // A replaced instance may be torn down after its successor registered, so only the current
    // holder clears the slot.
    if (!duplicate_ && Instance == this) Instance = nullptr;
}

}  // namespace game
