#pragma once
// Canvases: what the UI of a World puts on the screen — the enabled root canvases in draw order,
// the draw list of their graphics with screen-space corners and final alphas (what the window
// draws, back to front), and hit-testing of a screen point against it (front to back).
//
// Draw order: canvases by ascending sortOrder, ties in hierarchy order; inside a canvas a
// pre-order walk of the tree (a parent before its children, earlier siblings before later ones).
// Inactive objects, disabled graphics and the subtrees of disabled nested canvases are left out.
// A graphic takes a hit when its raycastTarget is set, every canvas group above it blocks
// raycasts, and the point lies inside its (scaled, turned) rectangle. The first such graphic from
// the front is the hit: whatever is behind it — other UI, or the world — is covered. Under a
// RectMask a graphic is drawn and hit only inside the mask's rectangle.
//
// Built when something changed. The draw list is kept between reads and built again only after
// a change, so a hit test or a frame where nothing in the UI changed costs what the hit or the
// copy costs, not a walk of every element. What counts as a change, and when it is seen:
//   - at once: a Transform of an element (or above one) moved by any path (setters, tweens,
//     animation, SetParent, the canvas driving itself); a sibling order changed; a graphic,
//     canvas, canvas group, mask, layout group or RectTransform enabled or disabled (activation
//     and destruction included); the RectTransform setters (SetSizeDelta, SetAnchors ...); a
//     canvas's sortOrder or scale, and the screen's size;
//   - read live at every draw and hit test: each graphic's colour alpha and raycastTarget, and
//     the fields of the canvas groups above it (alpha, interactable, blocksRaycasts,
//     ignoreParentGroups);
//   - at the next draw list (BuildDrawList, DrawList) and at the end of the frame: raw writes to
//     the layout fields of a RectTransform or a GridLayoutGroup (anchorMin = ..., cellSize = ...);
//     a hit test sees them once the list was built again (the next frame at the latest).
// Anything else a graphic shows (its sprite, fill, text) is read by whoever draws the list.
// Hit tests look only at the graphics whose screen boxes cover the point (a grid over the
// screen, made with the list), so their cost does not follow the number of graphics either.
//
// Layout groups (GridLayoutGroup) place their children whenever the draw list is built, so
// clones under a grid find their cells before they are drawn or hit.
//
// Lifecycle: a Service (world.Get<engine::Canvases>()); canvases and graphics list themselves
// while enabled. It watches the transforms of the elements it drew (a TransformObserver) and
// holds plain pointers to what the list names only while nothing changed (a destroyed element is
// a change, and the list is built again before it is read). At the end of every frame it builds
// the list again if anything changed, which syncs every element's Transform with its layout.
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/core/object_table.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/service.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {

class World;
class Canvas;
class Graphic;
class GridLayoutGroup;
class SceneObject;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the root canvas
    Rect rect;                 // in the graphic's local space (pivot at the origin)
    glm::mat4 localToScreen{1.0f};
    std::array<glm::vec2, 4>
        corners{};             // screen pixels: bottom-left, top-left, top-right, bottom-right
    float alpha = 1.0f;        // colour alpha × canvas groups
    bool raycast = false;      // takes pointer hits
    bool interactable = true;  // as far as the canvas groups go
    // Under a RectMask: drawn, and hit, only inside `clip` (screen pixels, the overlap of every
    // mask above; empty when they do not meet).
    bool clipped = false;
    Rect clip;
};

struct UiHit {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
};

class Canvases : public Service, public TransformObserver {
  public:
    explicit Canvases(World& world);
    ~Canvases() override;
    Canvases(const Canvases&) = delete;
    Canvases& operator=(const Canvases&) = delete;

    void OnPhase(FramePhase phase) override;

    // Enabled root canvases on active objects, back to front.
    std::vector<Canvas*> InDrawOrder() const;
    // Rebuilds `out` (keeping its storage) with every drawn graphic, back to front.
    void BuildDrawList(std::vector<UiDrawItem>& out);
    std::vector<UiDrawItem> DrawList();

    // The frontmost graphic that takes a hit at the screen point.
    std::optional<UiHit> Raycast(glm::vec2 screen);
    // Every graphic that takes a hit there, front to back.
    std::vector<UiHit> RaycastAll(glm::vec2 screen);

    // Builds the draw list again now, which brings every element's Transform in line with its
    // layout (see RectTransform).
    void SyncAll();
    // Something in the UI changed that the service cannot see by itself: the list is built again
    // before it is next read. MarkChanged(world) does nothing when the World has no Canvases yet.
    void MarkChanged() { changed_ = true; }
    static void MarkChanged(World& world);

    // For tests and benchmarks: how often the draw list was built, and the graphics listed.
    uint64_t BuildCount() const { return builds_; }
    size_t GraphicCount() const { return graphics_.size(); }

    void OnTransformChanged(SceneObject& object) override;
    void OnSiblingOrderChanged(SceneObject& object) override;
    void OnParentChanged(SceneObject& object) override;
    void OnDestroyRequested(SceneObject& object) override;

    // Where a graphic stands in the list of enabled graphics. A copy (a clone's graphic) is not
    // listed until it is enabled itself.
    struct ListPlace {
        static constexpr size_t kNone = static_cast<size_t>(-1);
        ListPlace() = default;
        ListPlace(const ListPlace&) {}
        ListPlace& operator=(const ListPlace&) { return *this; }
        size_t index = kNone;
    };

  private:
    friend class Canvas;
    friend class Graphic;
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    void Add(Graphic& graphic);
    void Remove(Graphic& graphic);

    // The canvas groups in effect at an item: an object with enabled groups on the way down, or
    // (`above`) everything from a canvas's parent up. Read live (see above).
    struct GroupNode {
        const SceneObject* object;
        int parent;  // -1: none above
        bool above;
    };
    // What a raw field write could have changed, as the list saw it when it was built.
    struct RectSeen {
        ObjectTable::Id id;
        const RectTransform* rect;
        glm::vec2 values[5];
    };
    struct GridSeen {
        ObjectTable::Id id;
        const GridLayoutGroup* grid;
        float values[10];
    };
    struct CanvasSeen {
        Ref<Canvas> canvas;
        int sortOrder;
        float scale;
        glm::vec2 size;
    };

    // Builds the list again if anything changed since it was built; with `layout`, raw writes to
    // layout fields count too.
    void Refresh(bool layout);
    bool CanvasesChanged() const;
    bool LayoutChanged() const;
    void Build();
    void Walk(SceneObject& object, Canvas& canvas, const glm::mat4& parentMatrix,
              glm::vec2 parentSize, glm::vec2 parentPivot, int group, bool isRoot,
              std::optional<Rect> clip);
    void Watch(SceneObject& object);
    void BuildHitGrid();
    // The canvas groups in effect at node `group`, worked out from the objects now.
    GroupState GroupStateAt(int group);
    bool Hits(size_t item, glm::vec2 screen);
    // The item indices that may take a hit at `screen`, back to front; empty outside the grid.
    std::pair<const uint32_t*, const uint32_t*> Candidates(glm::vec2 screen) const;

    World& world_;
    int observerBit_ = 0;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Graphic*> graphics_;
    bool changed_ = true;
    bool building_ = false;
    uint64_t builds_ = 0;

    // The list as built: the items (their live values filled in when read), the canvas group
    // node of each, and what was seen of the layout.
    std::vector<UiDrawItem> items_;
    std::vector<int> itemGroups_;
    std::vector<GroupNode> groups_;
    std::vector<GroupState> groupStates_;  // working list
    std::vector<int> groupChain_;          // working list
    std::vector<RectSeen> rectsSeen_;
    std::vector<GridSeen> gridsSeen_;
    std::vector<CanvasSeen> canvasesSeen_;
    std::vector<ObjectTable::Id> watched_;  // objects that carry the observer bit

    // The hit grid: cells over the items' screen boxes, each listing the items in it in draw
    // order (cellStart_[c] .. cellStart_[c + 1] in cellItems_).
    glm::vec2 gridOrigin_{0.0f};
    glm::vec2 gridCell_{1.0f};
    int gridColumns_ = 0;
    int gridRows_ = 0;
    std::vector<uint32_t> cellStart_;
    std::vector<uint32_t> cellItems_;
    std::vector<Rect> itemBoxes_;  // working list
    std::vector<uint32_t> cellFill_;

    std::unordered_set<uint64_t> warnedNoRect_;  // graphics already reported
};

}  // namespace engine
