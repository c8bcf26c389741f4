#include "platform/ui/canvases.hpp"

#include <algorithm>
#include <cmath>

#include <glm/mat2x2.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/grid_layout_group.hpp"
#include "platform/ui/rect_mask.hpp"

namespace engine {

namespace {

// The sibling indices from the root down: comparing two of these compares hierarchy order.
std::vector<size_t> HierarchyKey(const SceneObject& object, const World& world) {
    std::vector<size_t> key;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        const auto& siblings = o->Parent() ? o->Parent()->Children() : world.Roots();
        size_t i = 0;
        while (i < siblings.size() && siblings[i].get() != o)
            ++i;
        key.push_back(i);
    }
    std::reverse(key.begin(), key.end());
    return key;
}

bool Inside(const UiDrawItem& item, glm::vec2 screen) {
    const glm::mat4& m = item.localToScreen;
    const glm::mat2 a{glm::vec2(m[0]), glm::vec2(m[1])};
    const float det = glm::determinant(a);
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return false;
    return item.rect.Contains(glm::inverse(a) * (screen - glm::vec2(m[3])));
}

// Takes a pointer hit at the point: a raycast target there, and not clipped away.
bool Hits(const UiDrawItem& item, glm::vec2 screen) {
    return item.raycast && (!item.clipped || item.clip.Contains(screen)) && Inside(item, screen);
}

uint64_t Key(const EngineObject& o) {
    return (static_cast<uint64_t>(o.Id().slot) << 32) | o.Id().generation;
}

}  // namespace

void Canvases::Add(Canvas& canvas) {
    Remove(canvas);
    canvases_.emplace_back(&canvas);
}

void Canvases::Remove(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) {
        Canvas* c = r.Get();
        return !c || c == &canvas;
    });
}

void Canvases::OnPhase(FramePhase phase) {
    if (phase == FramePhase::EndOfFrame) SyncAll();
}

std::vector<Canvas*> Canvases::InDrawOrder() const {
    struct Entry {
        Canvas* canvas;
        std::vector<size_t> key;
    };
    std::vector<Entry> live;
    for (const Ref<Canvas>& r : canvases_)
        if (Canvas* c = r.Get(); c && c->IsActiveAndEnabled() && c->IsRootCanvas())
            live.push_back({c, HierarchyKey(c->Object(), world_)});
    std::stable_sort(live.begin(), live.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortOrder != b.canvas->sortOrder)
            return a.canvas->sortOrder < b.canvas->sortOrder;
        return a.key < b.key;
    });
    std::vector<Canvas*> out;
    out.reserve(live.size());
    for (const Entry& e : live)
        out.push_back(e.canvas);
    return out;
}

void Canvases::Walk(SceneObject& object, Canvas& canvas, const glm::mat4& parentMatrix,
                    glm::vec2 parentSize, glm::vec2 parentPivot, GroupState state, bool isRoot,
                    std::optional<Rect> clip, std::vector<UiDrawItem>& out) {
    if (!object.ActiveSelf() || object.IsDestroying()) return;
    if (!isRoot)
        if (const Canvas* nested = object.GetComponent<Canvas>(); nested && !nested->Enabled())
            return;
    state = ApplyGroups(object, state);

    RectTransform* rt = object.GetComponent<RectTransform>();
    GridLayoutGroup* grid = object.GetComponent<GridLayoutGroup>();
    if (grid && !grid->IsActiveAndEnabled()) grid = nullptr;
    glm::mat4 m = parentMatrix;
    glm::vec2 size(0.0f), pivot(0.5f);
    if (isRoot) {
        size = canvas.Size();
    } else {
        if (rt) {
            if (grid) grid->FitIn(parentSize);
            rt->SyncWithParent(parentSize, parentPivot);
            size = rt->SizeIn(parentSize);
            pivot = rt->pivot;
        }
        m = parentMatrix * object.GetTransform().LocalMatrix();
    }
    if (grid) grid->PlaceChildren(size);
    if (const RectMask* mask = object.GetComponent<RectMask>(); rt && mask && mask->Enabled()) {
        const Rect r{-pivot * size, (glm::vec2(1.0f) - pivot) * size};
        const Rect box = BoundsOf({glm::vec2(m * glm::vec4(r.min, 0.0f, 1.0f)),
                                   glm::vec2(m * glm::vec4(r.min.x, r.max.y, 0.0f, 1.0f)),
                                   glm::vec2(m * glm::vec4(r.max, 0.0f, 1.0f)),
                                   glm::vec2(m * glm::vec4(r.max.x, r.min.y, 0.0f, 1.0f))});
        clip = clip ? Intersect(*clip, box) : box;
    }

    for (const auto& c : object.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->IsActiveAndEnabled() || g->IsDestroying()) continue;
        if (!rt) {
            if (warnedNoRect_.insert(Key(*g)).second)
                world_.GetLog().Warning("{} {} is not drawn: its object has no RectTransform",
                                        object.Path(), g->TypeName());
            continue;
        }
        UiDrawItem item;
        item.graphic = g;
        item.canvas = &canvas;
        item.rect = {-pivot * size, (glm::vec2(1.0f) - pivot) * size};
        item.localToScreen = m;
        const glm::vec2 local[4] = {item.rect.min,
                                    {item.rect.min.x, item.rect.max.y},
                                    item.rect.max,
                                    {item.rect.max.x, item.rect.min.y}};
        for (int i = 0; i < 4; ++i)
            item.corners[i] = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f));
        item.alpha = g->Alpha() * state.alpha;
        item.raycast = g->raycastTarget && state.blocksRaycasts;
        item.interactable = state.interactable;
        if (clip) {
            item.clipped = true;
            item.clip = *clip;
        }
        out.push_back(item);
    }
    for (const auto& child : object.Children())
        Walk(*child, canvas, m, size, pivot, state, false, clip, out);
}

void Canvases::BuildDrawList(std::vector<UiDrawItem>& out) {
    out.clear();
    for (Canvas* canvas : InDrawOrder()) {
        canvas->DriveTransform();
        // Groups above the canvas (it may sit below other objects) count as well.
        const GroupState above =
            canvas->Object().Parent() ? GroupStateOf(*canvas->Object().Parent()) : GroupState{};
        Walk(canvas->Object(), *canvas, canvas->LocalToScreenMatrix(), canvas->Size(),
             glm::vec2(0.5f), above, true, std::nullopt, out);
    }
}

std::vector<UiDrawItem> Canvases::DrawList() {
    std::vector<UiDrawItem> out;
    BuildDrawList(out);
    return out;
}

std::optional<UiHit> Canvases::Raycast(glm::vec2 screen) {
    BuildDrawList(scratch_);
    for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it)
        if (Hits(*it, screen)) return UiHit{it->graphic, &it->graphic->Object()};
    return std::nullopt;
}

std::vector<UiHit> Canvases::RaycastAll(glm::vec2 screen) {
    BuildDrawList(scratch_);
    std::vector<UiHit> hits;
    for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it)
        if (Hits(*it, screen)) hits.push_back({it->graphic, &it->graphic->Object()});
    return hits;
}

void Canvases::SyncAll() {
    BuildDrawList(scratch_);
}

}  // namespace engine
