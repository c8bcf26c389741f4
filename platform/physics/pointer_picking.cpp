/*
 * Installs a callback in the PointerEvents dispatcher that answers a ray with a WorldPick from
 * Physics; it holds Physics by reference, so it must not run once that service is gone.
 */
#include "platform/physics/pointer_picking.hpp"

#include "platform/core/world.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/ui/pointer_events.hpp"

namespace engine {

void UsePhysicsForPointerPicking(World& world) {
    Physics& physics = world.Get<Physics>();
    world.Get<PointerEvents>().SetWorldPicker(
        [&physics](const Ray& ray) -> std::optional<WorldPick> {
            RaycastHit hit;
            if (!physics.PickObject(ray, &hit) || !hit.object) return std::nullopt;
            return WorldPick{hit.object, hit.point, hit.distance};
        });
}

}  // namespace engine
