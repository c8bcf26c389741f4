/*
 * Sizes a grid to its content and gives each child that counts as a cell its place, row by row
 * from the top left. Column count depends on width, so the size has to be settled before children
 * are placed: LayOutNow runs FitIn, syncs the rectangle, then calls PlaceChildren with the
 * resulting size.
 */
#include "platform/ui/grid_layout_group.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvases.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(GridLayoutGroup);

namespace {

const glm::vec2 kTopLeft{0.0f, 1.0f};

// Children without a cell leave no gap: later siblings move up. ActiveSelf is asked, so an
// inactive parent does not empty the grid.
RectTransform* CellOf(SceneObject& child) {
    if (!child.ActiveSelf() || child.IsDestroying()) return nullptr;
    return child.GetComponent<RectTransform>();
}

}  // namespace

// Never below 1, since callers divide by the result. One spacing is added to the room because n
// cells have only n - 1 gaps: width 320, cells of 100 and spacing 10 without padding give 330 /
// 110 = 3 columns. The upper bound keeps the cast within int.
int GridLayoutGroup::ColumnCount(float width) const {
    if (columns > 0) return columns;
    const float step = cellSize.x + spacing.x;
    if (!(step > 0.0f)) return 1;
    const float room = width - padding.left - padding.right + spacing.x;
    const float fit = std::floor(room / step);
    return fit >= 1.0f && std::isfinite(fit) ? static_cast<int>(std::min(fit, 1.0e6f)) : 1;
}

glm::vec2 GridLayoutGroup::ContentSize(int count, float width) const {
    const int cols = ColumnCount(width);
    // Rounds up: 7 cells in 3 columns take 3 rows, and 0 cells take none, which leaves only the
    // padding.
    const int rows = (count + cols - 1) / cols;
    const int used = std::min(count, cols);
    auto span = [](int n, float cell, float gap) {
        return n > 0 ? n * cell + (n - 1) * gap : 0.0f;
    };
    return {padding.left + padding.right + span(used, cellSize.x, spacing.x),
            padding.top + padding.bottom + span(rows, cellSize.y, spacing.y)};
}

int GridLayoutGroup::CellCount() const {
    int n = 0;
    for (const auto& child : Object().Children())
        if (CellOf(*child)) ++n;
    return n;
}

void GridLayoutGroup::FitIn(glm::vec2 parentSize) {
    RectTransform* rt = Object().GetComponent<RectTransform>();
    if (!fitContent || !rt || rt->IsDrivenByCanvas()) return;
    glm::vec2 size = rt->SizeIn(parentSize);
    const glm::vec2 content = ContentSize(CellCount(), size.x);
    size.y = content.y;
    // With automatic columns the width stays as it is, because the column count was derived from
    // it.
    if (columns > 0) size.x = content.x;
    // sizeDelta is what the anchors do not already span: stretched across a parent 400 wide, a
    // width of 350 needs -50.
    const glm::vec2 delta = size - parentSize * (rt->anchorMax - rt->anchorMin);
    if (delta != rt->sizeDelta) rt->sizeDelta = delta;
}

void GridLayoutGroup::PlaceChildren(glm::vec2 size) {
    const int cols = ColumnCount(size.x);
    int i = 0;
    for (const auto& child : Object().Children()) {
        RectTransform* cell = CellOf(*child);
        if (!cell) continue;
        const int col = i % cols, row = i / cols;
        ++i;
        // Offsets run from the parent's top-left corner with y pointing up, so rows go negative.
        // With 3 columns, cells of 100, spacing 10, no padding and a centred pivot, the fifth
        // child has its corner at (110, -110) and its pivot at (160, -160).
        const glm::vec2 corner{padding.left + col * (cellSize.x + spacing.x),
                               -(padding.top + row * (cellSize.y + spacing.y))};
        const glm::vec2 at{corner.x + cell->pivot.x * cellSize.x,
                           corner.y - (1.0f - cell->pivot.y) * cellSize.y};
        const bool reshaped = cell->anchorMin != kTopLeft || cell->anchorMax != kTopLeft ||
                              cell->sizeDelta != cellSize;
        if (reshaped) {
            cell->anchorMin = cell->anchorMax = kTopLeft;
            cell->sizeDelta = cellSize;
        }
        // The raw writes above do not announce themselves, so a reshaped cell goes through the
        // setter even when its position is unchanged.
        if (reshaped || cell->anchoredPosition != at) cell->SetAnchoredPosition(at);
    }
}

void GridLayoutGroup::OnEnable() {
    Canvases::MarkChanged(GetWorld());
}

void GridLayoutGroup::OnDisable() {
    Canvases::MarkChanged(GetWorld());
}

void GridLayoutGroup::LayOutNow() {
    RectTransform* rt = Object().GetComponent<RectTransform>();
    if (!rt) return;
    glm::vec2 parentSize(0.0f);
    if (const SceneObject* p = Object().Parent()) {
        if (const RectTransform* prt = p->GetComponent<RectTransform>())
            parentSize = prt->Size();
        else if (const Canvas* c = p->GetComponent<Canvas>(); c && c->IsRootCanvas())
            parentSize = c->Size();
    }
    FitIn(parentSize);
    rt->Sync();
    PlaceChildren(rt->Size());
}

}  // namespace engine
