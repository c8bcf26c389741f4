#pragma once
// Switching the authored lists of scene objects that the doors turn on and off. Empty entries
// are skipped.
#include <vector>

#include "platform/core/scene_object.hpp"

namespace game {

inline void SetAllActive(const std::vector<engine::Ref<engine::SceneObject>>& objects,
                         bool active) {
    for (const auto& ref : objects)
        if (engine::SceneObject* o = ref.Get()) o->SetActive(active);
}

}  // namespace game
