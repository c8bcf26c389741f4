/*
 * Keeps a flat list of UI items in draw order and screen space, and answers drawing and pointer
 * queries from it. Build walks the root canvases, laying out elements and recording items, group
 * nodes, watched objects and copies of the authored layout values; Refresh rebuilds only when the
 * change flag is set or those copies no longer match. Group settings and a graphic's alpha and
 * raycast switch are read live when drawing or hit testing. Build ends by sorting the items into a
 * screen grid, which Raycast and RaycastAll search from the topmost item down.
 */
#include "platform/ui/canvases.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    // The indices were gathered from the object upwards. Turned round, child 0 of root 2 has the
    // key {2, 0}, which sorts after its parent's {2} and before {3}.
    std::reverse(key.begin(), key.end());
    return key;
}

// Maps the screen point back into the item's own plane, so a rotated or skewed element is hit by
// its true shape and not by its bounding box. The rectangle lies at z = 0, so the x and y columns
// and the translation are enough.
bool Inside(const UiDrawItem& item, glm::vec2 screen) {
    const glm::mat4& m = item.localToScreen;
    const glm::mat2 a{glm::vec2(m[0]), glm::vec2(m[1])};
    const float det = glm::determinant(a);
    // A rectangle scaled to nothing, or with NaN in its matrix, has no usable inverse and cannot
    // be hit.
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return false;
    return item.rect.Contains(glm::inverse(a) * (screen - glm::vec2(m[3])));
}

uint64_t Key(const EngineObject& o) {
    return (static_cast<uint64_t>(o.Id().slot) << 32) | o.Id().generation;
}

bool HasEnabledGroup(const SceneObject& object) {
    for (const auto& c : object.Components())
        if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->IsActiveAndEnabled())
            return true;
    return false;
}

// Copies the fields whose direct edits must lead to a rebuild. Walk stores such a copy and
// LayoutChanged compares it with a fresh one, so a field left out here would change without being
// noticed by that check.
void SeeRect(const RectTransform& rt, glm::vec2 (&out)[5]) {
    out[0] = rt.anchorMin;
    out[1] = rt.anchorMax;
    out[2] = rt.anchoredPosition;
    out[3] = rt.sizeDelta;
    out[4] = rt.pivot;
}

// The grid's counterpart of SeeRect. Counts and flags become floats so that the whole set is one
// array for Same.
void SeeGrid(const GridLayoutGroup& g, float (&out)[10]) {
    out[0] = g.padding.left;
    out[1] = g.padding.right;
    out[2] = g.padding.top;
    out[3] = g.padding.bottom;
    out[4] = g.cellSize.x;
    out[5] = g.cellSize.y;
    out[6] = g.spacing.x;
    out[7] = g.spacing.y;
    out[8] = static_cast<float>(g.columns);
    out[9] = g.fitContent ? 1.0f : 0.0f;
}

// Compared bit for bit, so that a NaN written once is not a change in every frame.
template <class T, size_t N>
bool Same(const T (&a)[N], const T (&b)[N]) {
    return std::memcmp(a, b, sizeof(a)) == 0;
}

// Caps the hit grid at 64 by 64, or 4096 cells, however many items there are.
constexpr int kMaxGridSide = 64;

}  // namespace

Canvases::Canvases(World& world) : world_(world) {
    // The bit that marks an object as watched: Watch sets it, Build clears it and OnParentChanged
    // tests it.
    observerBit_ = world_.AddTransformObserver(*this);
}

Canvases::~Canvases() {
    world_.RemoveTransformObserver(*this);
}

void Canvases::MarkChanged(World& world) {
    if (Canvases* c = world.Find<Canvases>()) c->MarkChanged();
}

// --- what lists itself ---------------------------------------------------------------------------

void Canvases::Add(Canvas& canvas) {
    // Removing first keeps a canvas from being listed twice, and sweeps out references to dead
    // canvases on the way.
    Remove(canvas);
    canvases_.emplace_back(&canvas);
    changed_ = true;
}

void Canvases::Remove(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) {
        Canvas* c = r.Get();
        return !c || c == &canvas;
    });
    changed_ = true;
}

void Canvases::Add(Graphic& graphic) {
    changed_ = true;
    // The graphic carries its own position in graphics_, so a repeated Add is recognised without a
    // search.
    if (graphic.listed_.index != ListPlace::kNone) return;
    graphic.listed_.index = graphics_.size();
    graphics_.push_back(&graphic);
}

void Canvases::Remove(Graphic& graphic) {
    changed_ = true;
    const size_t at = graphic.listed_.index;
    if (at == ListPlace::kNone) return;
    // Removes in constant time by moving the last entry into the gap: taking out index 1 of 4 puts
    // entry 3 at 1. The order of graphics_ is therefore not kept.
    Graphic* last = graphics_.back();
    graphics_[at] = last;
    last->listed_.index = at;
    graphics_.pop_back();
    // Must come after the index is written to the moved entry: when the graphic is itself the last
    // one, that write has just given it its old index again.
    graphic.listed_.index = ListPlace::kNone;
}

// --- what changed --------------------------------------------------------------------------------

void Canvases::OnTransformChanged(SceneObject&) {
    // While the list is being built the walk moves elements itself, and sees where they went.
    if (!building_) changed_ = true;
}

void Canvases::OnSiblingOrderChanged(SceneObject&) {
    if (!building_) changed_ = true;
}

// A move matters if the object was reached by the last walk, or if its new parent was; a move
// between unwatched places is ignored.
void Canvases::OnParentChanged(SceneObject& object) {
    if (object.IsObserved(observerBit_) ||
        (object.Parent() && object.Parent()->IsObserved(observerBit_)))
        changed_ = true;
}

// Also catches a resized screen, since a root canvas derives its size from it.
bool Canvases::CanvasesChanged() const {
    for (const CanvasSeen& seen : canvasesSeen_) {
        const Canvas* c = seen.canvas.Get();
        if (!c || c->sortOrder != seen.sortOrder || c->ScaleFactor() != seen.scale ||
            c->Size() != seen.size)
            return true;
    }
    return false;
}

bool Canvases::LayoutChanged() const {
    const ObjectTable& objects = world_.Objects();
    glm::vec2 rect[5];
    for (const RectSeen& seen : rectsSeen_) {
        // The id is resolved before the raw pointer is followed, because the component may have
        // been destroyed since the walk.
        if (objects.Resolve(seen.id) != static_cast<const EngineObject*>(seen.rect)) return true;
        SeeRect(*seen.rect, rect);
        if (!Same(rect, seen.values)) return true;
    }
    float grid[10];
    for (const GridSeen& seen : gridsSeen_) {
        if (objects.Resolve(seen.id) != static_cast<const EngineObject*>(seen.grid)) return true;
        SeeGrid(*seen.grid, grid);
        if (!Same(grid, seen.values)) return true;
    }
    return false;
}

void Canvases::OnDestroyRequested(SceneObject&) {
    changed_ = true;  // what is being destroyed is no longer drawn, nor laid out in a grid
}

// The layout check reads each RectTransform and grid seen by the walk, so it comes last and only
// on request. Hit tests pass false: an edited layout field reaches them through the refresh at the
// end of the frame or at a draw.
void Canvases::Refresh(bool layout) {
    if (changed_ || CanvasesChanged() || (layout && LayoutChanged())) Build();
}

void Canvases::OnPhase(FramePhase phase) {
    if (phase == FramePhase::EndOfFrame) Refresh(true);
}

// Rebuilds without asking whether anything changed.
void Canvases::SyncAll() {
    Build();
}

// --- building ------------------------------------------------------------------------------------

std::vector<Canvas*> Canvases::InDrawOrder() const {
    struct Entry {
        Canvas* canvas;
        std::vector<size_t> key;
    };
    std::vector<Entry> live;
    // Nested canvases are left out here, because Walk reaches them through their root.
    for (const Ref<Canvas>& r : canvases_)
        if (Canvas* c = r.Get(); c && c->IsActiveAndEnabled() && c->IsRootCanvas())
            live.push_back({c, HierarchyKey(c->Object(), world_)});
    std::stable_sort(live.begin(), live.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortOrder != b.canvas->sortOrder)
            return a.canvas->sortOrder < b.canvas->sortOrder;
        // The keys are made once per canvas beforehand, as each one needs a search among the
        // siblings at every level.
        return a.key < b.key;
    });
    std::vector<Canvas*> out;
    out.reserve(live.size());
    for (const Entry& e : live)
        out.push_back(e.canvas);
    return out;
}

// Notes each object once, so that Build can take exactly these marks off again. It keeps the id
// and not a pointer, since the object may be gone by then.
void Canvases::Watch(SceneObject& object) {
    if (object.IsObserved(observerBit_)) return;
    object.SetObserved(observerBit_, true);
    watched_.push_back(object.Id());
}

// Handles one object, then its children, which yields the draw order: own graphics first, later
// siblings on top. The parent is finished first because a child's layout is resolved against its
// size and pivot. The group argument is an index into groups_, or -1 for none, and clip is the
// screen box left by the masks above.
void Canvases::Walk(SceneObject& object, Canvas& canvas, const glm::mat4& parentMatrix,
                    glm::vec2 parentSize, glm::vec2 parentPivot, int group, bool isRoot,
                    std::optional<Rect> clip) {
    if (!object.ActiveSelf() || object.IsDestroying()) return;
    if (!isRoot)
        if (const Canvas* nested = object.GetComponent<Canvas>(); nested && !nested->Enabled())
            return;
    // Only an object with an enabled group gets a node; the others pass on the index they
    // inherited. A node is pushed before those of its descendants, which BuildDrawList relies on.
    if (HasEnabledGroup(object)) {
        groups_.push_back({&object, group, false});
        group = static_cast<int>(groups_.size()) - 1;
    }

    RectTransform* rt = object.GetComponent<RectTransform>();
    GridLayoutGroup* grid = object.GetComponent<GridLayoutGroup>();
    if (grid && !grid->IsActiveAndEnabled()) grid = nullptr;
    glm::mat4 m = parentMatrix;
    glm::vec2 size(0.0f), pivot(0.5f);
    if (isRoot) {
        size = canvas.Size();
    } else {
        if (rt) {
            // The grid fits itself first, so that a size it gives its own element is in place when
            // the two calls below read it.
            if (grid) grid->FitIn(parentSize);
            rt->SyncWithParent(parentSize, parentPivot);
            size = rt->SizeIn(parentSize);
            pivot = rt->pivot;
        }
        m = parentMatrix * object.GetTransform().LocalMatrix();
    }
    // Its Transform is final now: reading it lets the next change of it be heard of.
    (void)object.GetTransform().LocalToWorldMatrix();
    Watch(object);
    if (rt) {
        // Copied after the layout calls above, so that what they write to these fields is not
        // taken for an edit at the next check.
        rectsSeen_.push_back({rt->Id(), rt, {}});
        SeeRect(*rt, rectsSeen_.back().values);
    }
    if (grid) {
        // Children are placed before the walk goes down to them, so each is laid out from its
        // place in the grid.
        grid->PlaceChildren(size);
        gridsSeen_.push_back({grid->Id(), grid, {}});
        SeeGrid(*grid, gridsSeen_.back().values);
    }
    if (const RectMask* mask = object.GetComponent<RectMask>(); rt && mask && mask->Enabled()) {
        // The rectangle is relative to the pivot: size 200 by 100 with pivot (0.25, 0.5) spans
        // (-50, -50) to (150, 50).
        const Rect r{-pivot * size, (glm::vec2(1.0f) - pivot) * size};
        const Rect box = BoundsOf({glm::vec2(m * glm::vec4(r.min, 0.0f, 1.0f)),
                                   glm::vec2(m * glm::vec4(r.min.x, r.max.y, 0.0f, 1.0f)),
                                   glm::vec2(m * glm::vec4(r.max, 0.0f, 1.0f)),
                                   glm::vec2(m * glm::vec4(r.max.x, r.min.y, 0.0f, 1.0f))});
        // The clip is an upright screen box, so a rotated mask clips to its bounds. Set before the
        // graphics are listed, it applies to the mask's own object too.
        clip = clip ? Intersect(*clip, box) : box;
    }

    for (const auto& c : object.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->IsActiveAndEnabled() || g->IsDestroying()) continue;
        if (!rt) {
            // Remembered by id, so a graphic is reported once and not at every rebuild.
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
        if (clip) {
            item.clipped = true;
            item.clip = *clip;
        }
        items_.push_back(item);
        // Runs parallel to items_: entry i is the group of item i.
        itemGroups_.push_back(group);
    }
    for (const auto& child : object.Children())
        Walk(*child, canvas, m, size, pivot, group, false, clip);
}

void Canvases::Build() {
    building_ = true;
    ++builds_;
    // Objects that were drawn before may be elsewhere now: only what this walk reaches is
    // watched from here on.
    for (ObjectTable::Id id : watched_)
        if (auto* o = dynamic_cast<SceneObject*>(world_.Objects().Resolve(id)))
            o->SetObserved(observerBit_, false);
    watched_.clear();
    items_.clear();
    itemGroups_.clear();
    groups_.clear();
    rectsSeen_.clear();
    gridsSeen_.clear();
    canvasesSeen_.clear();
    for (Canvas* canvas : InDrawOrder()) {
        canvas->DriveTransform();
        canvasesSeen_.push_back(
            {Ref<Canvas>(canvas), canvas->sortOrder, canvas->ScaleFactor(), canvas->Size()});
        // The objects above it place it in the hierarchy order of canvases.
        for (SceneObject* o = canvas->Object().Parent(); o; o = o->Parent())
            Watch(*o);
        // Groups above the canvas (it may sit below other objects) count as well.
        int group = -1;
        if (const SceneObject* parent = canvas->Object().Parent()) {
            // This one node stands for the whole ancestry of the canvas; its flag makes readers
            // use GroupStateOf instead of applying groups to a parent's state.
            groups_.push_back({parent, -1, true});
            group = static_cast<int>(groups_.size()) - 1;
        }
        Walk(canvas->Object(), *canvas, canvas->LocalToScreenMatrix(), canvas->Size(),
             glm::vec2(0.5f), group, true, std::nullopt);
    }
    BuildHitGrid();
    // Cleared at the end, so that a flag raised by the walk itself does not cause another rebuild.
    changed_ = false;
    building_ = false;
}

// --- the live part -------------------------------------------------------------------------------

GroupState Canvases::GroupStateAt(int group) {
    // Works the state out afresh, because group fields may have changed since the build. The
    // indices are gathered upwards and applied downwards, since a group that ignores its parents
    // discards what was applied before it.
    groupChain_.clear();
    for (int g = group; g >= 0; g = groups_[g].parent)
        groupChain_.push_back(g);
    GroupState state;
    for (auto it = groupChain_.rbegin(); it != groupChain_.rend(); ++it) {
        const GroupNode& node = groups_[*it];
        state = node.above ? GroupStateOf(*node.object) : ApplyGroups(*node.object, state);
    }
    return state;
}

void Canvases::BuildDrawList(std::vector<UiDrawItem>& out) {
    Refresh(true);
    // The states of every group node, parents first (they were made in pre-order).
    groupStates_.resize(groups_.size());
    for (size_t i = 0; i < groups_.size(); ++i) {
        const GroupNode& node = groups_[i];
        const GroupState above = node.parent >= 0 ? groupStates_[node.parent] : GroupState{};
        groupStates_[i] =
            node.above ? GroupStateOf(*node.object) : ApplyGroups(*node.object, above);
    }
    out.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        // The live values go into a copy, leaving items_ with only what the build settled. A
        // graphic of alpha 0.5 under a group state of 0.4 is drawn at 0.2.
        UiDrawItem item = items_[i];
        const GroupState state = itemGroups_[i] >= 0 ? groupStates_[itemGroups_[i]] : GroupState{};
        item.alpha = item.graphic->Alpha() * state.alpha;
        item.raycast = item.graphic->raycastTarget && state.blocksRaycasts;
        item.interactable = state.interactable;
        out.push_back(item);
    }
}

std::vector<UiDrawItem> Canvases::DrawList() {
    std::vector<UiDrawItem> out;
    BuildDrawList(out);
    return out;
}

// --- hit testing ---------------------------------------------------------------------------------

void Canvases::BuildHitGrid() {
    // Each item's screen box (inside its clip), padded a little so that a point its rectangle
    // contains is never rounded out of it.
    itemBoxes_.resize(items_.size());
    // Starts inside out, so that the first box replaces both corners.
    Rect all{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    size_t boxed = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const UiDrawItem& item = items_[i];
        Rect box = BoundsOf(item.corners);
        if (item.clipped) box = Intersect(box, item.clip);
        const bool usable = std::isfinite(box.min.x) && std::isfinite(box.min.y) &&
                            std::isfinite(box.max.x) && std::isfinite(box.max.y) &&
                            box.min.x <= box.max.x && box.min.y <= box.max.y;
        if (!usable) {
            // The entry stays so that indices match items_; the passes below know it by min.x
            // being above max.x and skip it.
            itemBoxes_[i] = {glm::vec2(1.0f), glm::vec2(0.0f)};  // never hit
            continue;
        }
        // The padding grows with the coordinates because float spacing does: at 2000 pixels it is
        // 0.01 + 0.002 = 0.012.
        const glm::vec2 pad = 0.01f + 1e-6f * glm::max(glm::abs(box.min), glm::abs(box.max));
        box.min -= pad;
        box.max += pad;
        itemBoxes_[i] = box;
        all.min = glm::min(all.min, box.min);
        all.max = glm::max(all.max, box.max);
        ++boxed;
    }
    cellStart_.clear();
    cellItems_.clear();
    gridColumns_ = gridRows_ = 0;
    // With zero columns, Candidates reports nothing to hit.
    if (boxed == 0) return;
    // About two items to a cell when they are spread evenly.
    const int side =
        std::clamp(static_cast<int>(std::ceil(std::sqrt(boxed / 2.0))), 1, kMaxGridSide);
    // For example, 50 boxes give a side of ceil(sqrt(25)) = 5, so 25 cells.
    gridColumns_ = gridRows_ = side;
    gridOrigin_ = all.min;
    const glm::vec2 extent = all.max - all.min;
    gridCell_ = glm::max(extent / static_cast<float>(side), glm::vec2(1e-6f));
    // Finds the cells a box overlaps, both ends included. The clamp is needed at the far edge,
    // where all.max divides to about side, one past the last cell.
    auto cellRange = [&](const Rect& box, glm::ivec2& lo, glm::ivec2& hi) {
        const glm::vec2 a = (box.min - gridOrigin_) / gridCell_;
        const glm::vec2 b = (box.max - gridOrigin_) / gridCell_;
        lo = glm::clamp(glm::ivec2(glm::floor(a)), glm::ivec2(0), glm::ivec2(side - 1));
        hi = glm::clamp(glm::ivec2(glm::floor(b)), glm::ivec2(0), glm::ivec2(side - 1));
    };
    // Two passes: count the items of each cell, then list them in draw order.
    const size_t cells = static_cast<size_t>(side) * side;
    // Counts are stored one place to the right, so that the running sum turns cellStart_[c] into
    // the start of cell c and cellStart_[c + 1] into its end. Counts of 2, 0 and 3 are held as 0,
    // 2, 0, 3 and become 0, 2, 2, 5.
    cellStart_.assign(cells + 1, 0);
    for (size_t i = 0; i < items_.size(); ++i) {
        if (itemBoxes_[i].min.x > itemBoxes_[i].max.x) continue;
        glm::ivec2 lo, hi;
        cellRange(itemBoxes_[i], lo, hi);
        for (int y = lo.y; y <= hi.y; ++y)
            for (int x = lo.x; x <= hi.x; ++x)
                ++cellStart_[static_cast<size_t>(y) * side + x + 1];
    }
    for (size_t c = 0; c < cells; ++c)
        cellStart_[c + 1] += cellStart_[c];
    cellItems_.resize(cellStart_[cells]);
    // Separate write positions that advance as cells fill, so cellStart_ stays intact for lookups.
    cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < items_.size(); ++i) {
        if (itemBoxes_[i].min.x > itemBoxes_[i].max.x) continue;
        glm::ivec2 lo, hi;
        cellRange(itemBoxes_[i], lo, hi);
        for (int y = lo.y; y <= hi.y; ++y)
            for (int x = lo.x; x <= hi.x; ++x)
                cellItems_[cellFill_[static_cast<size_t>(y) * side + x]++] =
                    static_cast<uint32_t>(i);
    }
}

// Gives the begin and end of the item indices in the cell under the point, or two null pointers
// when there is no grid or the point is outside it. This only narrows the choice, and Hits
// decides. The pointers last until the next build.
std::pair<const uint32_t*, const uint32_t*> Canvases::Candidates(glm::vec2 screen) const {
    if (gridColumns_ == 0 || !std::isfinite(screen.x) || !std::isfinite(screen.y)) return {};
    const glm::vec2 at = (screen - gridOrigin_) / gridCell_;
    // Allows one cell beyond the far edge, which the min below folds into the last one: with 5
    // columns, 5.3 reads column 4.
    if (at.x < 0 || at.y < 0 || at.x >= static_cast<float>(gridColumns_) + 1.0f ||
        at.y >= static_cast<float>(gridRows_) + 1.0f)
        return {};
    const int x = std::min(static_cast<int>(at.x), gridColumns_ - 1);
    const int y = std::min(static_cast<int>(at.y), gridRows_ - 1);
    const size_t cell = static_cast<size_t>(y) * gridColumns_ + x;
    return {cellItems_.data() + cellStart_[cell], cellItems_.data() + cellStart_[cell + 1]};
}

// Takes a pointer hit at the point: a raycast target there, not clipped away, under groups that
// block raycasts.
bool Canvases::Hits(size_t i, glm::vec2 screen) {
    const UiDrawItem& item = items_[i];
    // The group chain is worked out last, only for an item that is really under the point.
    if (!item.graphic->raycastTarget) return false;
    if (item.clipped && !item.clip.Contains(screen)) return false;
    if (!Inside(item, screen)) return false;
    return itemGroups_[i] < 0 || GroupStateAt(itemGroups_[i]).blocksRaycasts;
}

std::optional<UiHit> Canvases::Raycast(glm::vec2 screen) {
    Refresh(false);
    const auto [begin, end] = Candidates(screen);
    // Each cell lists its items in draw order, so going backwards meets the topmost one first.
    for (const uint32_t* it = end; it != begin;) {
        const uint32_t i = *--it;
        if (Hits(i, screen)) return UiHit{items_[i].graphic, &items_[i].graphic->Object()};
    }
    return std::nullopt;
}

std::vector<UiHit> Canvases::RaycastAll(glm::vec2 screen) {
    Refresh(false);
    std::vector<UiHit> hits;
    const auto [begin, end] = Candidates(screen);
    // The same backward search without the early return, so the hits come out topmost first.
    for (const uint32_t* it = end; it != begin;) {
        const uint32_t i = *--it;
        if (Hits(i, screen)) hits.push_back({items_[i].graphic, &items_[i].graphic->Object()});
    }
    return hits;
}

}  // namespace engine
