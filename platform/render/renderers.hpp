#pragma once
// Renderers: the shapes and sprites of a World that are enabled on active objects, for the window
// to draw without walking the tree. A renderer lists itself when it is enabled and leaves when it
// is disabled (its object deactivated or destroyed), both in constant time; the lists keep the
// order in which the renderers were enabled (a scene's in its file order), closing the gaps left
// by those that went the next time a list is read.
//
// Lifecycle: a World service (world.Get<engine::Renderers>()), made when the first renderer is
// enabled. It holds plain pointers to the renderers and owns none: a renderer leaves before it
// is freed. Read the lists where no game code runs (the window's draw); a hook that enables or
// disables a renderer must not be running a loop over them.
#include <cstddef>
#include <vector>

#include "platform/core/service.hpp"

namespace engine {

class World;
class ShapeRenderer;
class SpriteRenderer;

// Where a renderer stands in its list. A copy (a clone's renderer) is not listed until it is
// enabled itself.
struct RenderListPlace {
    static constexpr size_t kNone = static_cast<size_t>(-1);
    RenderListPlace() = default;
    RenderListPlace(const RenderListPlace&) {}
    RenderListPlace& operator=(const RenderListPlace&) { return *this; }
    size_t index = kNone;
};

class Renderers : public Service {
  public:
    explicit Renderers(World&) {}

    // The listed renderers, in the order they were enabled.
    const std::vector<ShapeRenderer*>& Shapes();
    const std::vector<SpriteRenderer*>& Sprites();

  private:
    friend class ShapeRenderer;
    friend class SpriteRenderer;
    void Add(ShapeRenderer& r);
    void Remove(ShapeRenderer& r);
    void Add(SpriteRenderer& r);
    void Remove(SpriteRenderer& r);

    template <class T>
    struct List {
        std::vector<T*> items;  // null where one left
        size_t gaps = 0;
        void Add(T& item, RenderListPlace& place);
        void Remove(RenderListPlace& place);
        // Closes the gaps; `placeOf` gives the place a renderer keeps of itself.
        template <class PlaceOf>
        const std::vector<T*>& Compacted(PlaceOf placeOf);
    };

    List<ShapeRenderer> shapes_;
    List<SpriteRenderer> sprites_;
};

}  // namespace engine
