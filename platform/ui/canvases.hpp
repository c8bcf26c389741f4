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
// Layout groups (GridLayoutGroup) place their children whenever the draw list is built — for
// drawing, for every hit test and at the end of every frame — so clones under a grid find their
// cells before they are drawn or hit.
//
// Lifecycle: a Service (world.Get<engine::Canvases>()); canvases list themselves while enabled.
// At the end of every frame it syncs every element's Transform with its layout (RectTransform).
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/core/ref.hpp"
#include "platform/core/service.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {

class World;
class Canvas;
class Graphic;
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

class Canvases : public Service {
  public:
    explicit Canvases(World& world) : world_(world) {}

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

    // Brings every element's Transform in line with its layout (see RectTransform).
    void SyncAll();

  private:
    friend class Canvas;
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);

    void Walk(SceneObject& object, Canvas& canvas, const glm::mat4& parentMatrix,
              glm::vec2 parentSize, glm::vec2 parentPivot, GroupState state, bool isRoot,
              std::optional<Rect> clip, std::vector<UiDrawItem>& out);

    World& world_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<UiDrawItem> scratch_;
    std::unordered_set<uint64_t> warnedNoRect_;  // graphics already reported
};

}  // namespace engine
