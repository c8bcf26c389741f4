/*
 * Keeps the enabled shapes and sprites in two lists that share one scheme: each renderer stores
 * its own index, removal leaves a null, and the next read closes the gaps.
 */
#include "platform/render/renderers.hpp"

#include "platform/render/shape_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace engine {

template <class T>
void Renderers::List<T>::Add(T& item, RenderListPlace& place) {
    // A second Add keeps the first position.
    if (place.index != RenderListPlace::kNone) return;
    place.index = items.size();
    items.push_back(&item);
}

template <class T>
void Renderers::List<T>::Remove(RenderListPlace& place) {
    if (place.index == RenderListPlace::kNone) return;
    // Erasing here would shift later items and make their stored indices wrong.
    items[place.index] = nullptr;
    place.index = RenderListPlace::kNone;
    ++gaps;
}

template <class T>
template <class PlaceOf>
const std::vector<T*>& Renderers::List<T>::Compacted(PlaceOf placeOf) {
    if (gaps == 0) return items;
    size_t kept = 0;
    for (T* item : items)
        if (item) {
            placeOf(*item).index = kept;
            // With A, null, C, the item C moves to index 1 and the size becomes 2. Since kept
            // never passes the read position, no unread item is overwritten.
            items[kept++] = item;
        }
    items.resize(kept);
    gaps = 0;
    return items;
}

const std::vector<ShapeRenderer*>& Renderers::Shapes() {
    return shapes_.Compacted([](ShapeRenderer& r) -> RenderListPlace& { return r.listed_; });
}

const std::vector<SpriteRenderer*>& Renderers::Sprites() {
    return sprites_.Compacted([](SpriteRenderer& r) -> RenderListPlace& { return r.listed_; });
}

void Renderers::Add(ShapeRenderer& r) {
    shapes_.Add(r, r.listed_);
}
void Renderers::Remove(ShapeRenderer& r) {
    shapes_.Remove(r.listed_);
}
void Renderers::Add(SpriteRenderer& r) {
    sprites_.Add(r, r.listed_);
}
void Renderers::Remove(SpriteRenderer& r) {
    sprites_.Remove(r.listed_);
}

}  // namespace engine
