#pragma once
// StaticInstance<T>: the "one T of the game" handle that a few game classes keep as a static
// member (`static inline engine::StaticInstance<GameManager> Instance;`). It holds no object
// itself: the object is remembered by the World it belongs to, under the handle's own address,
// as a weak reference. So
//   - reading it resolves in the current world only: an instance of another world (a test's
//     earlier world, the content checker's) is never seen, and a world that is gone takes its
//     instances with it;
//   - a destroyed instance reads as empty, whatever its class did in OnDestroy.
// Assigning an object stores it in that object's world; assigning null clears the current
// world's entry. Using an empty handle with -> throws MissingReference, like Ref<T>.
// Main thread only, like the rest of the scene.
#include <typeinfo>

#include "platform/core/ref.hpp"
#include "platform/core/world.hpp"

namespace engine {

template <class T>
class StaticInstance {
  public:
    StaticInstance() = default;
    StaticInstance(const StaticInstance&) = delete;
    StaticInstance& operator=(const StaticInstance&) = delete;

    StaticInstance& operator=(T* object) {
        if (object && object->HasWorld())
            object->GetWorld().SetInstance(this, object);
        else if (World* w = World::Current())
            w->SetInstance(this, nullptr);
        return *this;
    }
    StaticInstance& operator=(std::nullptr_t) { return *this = static_cast<T*>(nullptr); }

    T* Get() const {
        World* w = World::Current();
        return w ? dynamic_cast<T*>(w->InstanceOf(this)) : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }
    T& Require() const {
        if (T* p = Get()) return *p;
        throw MissingReference("Instance", RefTargetName(typeid(T)));
    }
    bool operator==(const T* p) const { return Get() == p; }
};

}  // namespace engine
