/*
 * Ticks registered components once per animation phase, from three lists of plain pointers that
 * share the same template code. Adding appends, while removing only blanks a slot, which keeps
 * indices steady during a pass. Run drops the blanks after its loop.
 */
#include "platform/anim/animators.hpp"

#include <algorithm>

#include "platform/anim/animation_controller.hpp"
#include "platform/anim/clip_player.hpp"
#include "platform/anim/timeline_player.hpp"
#include "platform/core/world.hpp"

namespace engine {

// A linear search keeps a component from being listed, and so ticked, twice.
template <class T>
void Animators::Insert(List<T>& list, T* item) {
    if (std::find(list.items.begin(), list.items.end(), item) == list.items.end())
        list.items.push_back(item);
}

template <class T>
void Animators::Erase(List<T>& list, T* item) {
    auto it = std::find(list.items.begin(), list.items.end(), item);
    if (it == list.items.end()) return;
    *it = nullptr;  // removed after the pass, so a component may disable another mid-pass
    list.dirty = true;
}

template <class T>
void Animators::Run(List<T>& list) {
    const Time& time = world_.GetTime();
    // Indexing with a fresh size check survives a Tick that enables another component and makes
    // the vector reallocate; the newcomer is ticked in this same pass.
    for (size_t i = 0; i < list.items.size(); ++i) {
        T* c = list.items[i];
        if (!c) continue;
        const float dt = c->unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
        world_.Guard(*c, "Animation", [&] { c->Tick(dt); });
    }
    if (list.dirty) {
        // Compacting is left until no index is in use.
        std::erase(list.items, nullptr);
        list.dirty = false;
    }
}

void Animators::Add(AnimationController& c) {
    Insert(controllers_, &c);
}
void Animators::Remove(AnimationController& c) {
    Erase(controllers_, &c);
}
void Animators::Add(ClipPlayer& c) {
    Insert(clipPlayers_, &c);
}
void Animators::Remove(ClipPlayer& c) {
    Erase(clipPlayers_, &c);
}
void Animators::Add(TimelinePlayer& c) {
    Insert(timelines_, &c);
}
void Animators::Remove(TimelinePlayer& c) {
    Erase(timelines_, &c);
}

void Animators::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Animation) return;
    Run(timelines_);
    Run(controllers_);
    Run(clipPlayers_);
}

}  // namespace engine
