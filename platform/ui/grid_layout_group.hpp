#pragma once
// GridLayoutGroup: places the active children of its object in a grid of equal cells — lists of
// cloned buttons, for example, which find their place by themselves in sibling order. Cells run
// left to right from the top-left corner of the object's rectangle (inside `padding`), `columns`
// to a row (0: as many as fit the rectangle's width, at least one), rows downwards, `spacing`
// apart. Each child is given the size `cellSize` and anchors at the parent's top-left corner;
// its pivot stays its own, so a scale animation on a cell still grows it about its centre.
// Inactive children and objects without a RectTransform take no cell.
//
// With `fitContent` the group also sizes its own rectangle to hold every cell with its padding:
// the height always, the width too when `columns` is fixed. That is what a ScrollView's content
// wants, so the list scrolls exactly as far as it reaches.
//
// When: the Canvases service lays groups out whenever it builds the draw list, which it does
// after a change: a child added, switched on or off or moved among its siblings, a RectTransform
// setter, a group enabled or disabled, at once; raw writes to the fields at the end of the frame.
// LayOutNow() does it at once, for code that reads a cell's position in the frame it made it.
//
// Lifecycle: a component with authored fields; it writes its children's RectTransform fields and
// (with fitContent) its own size.
#include <boost/describe/class.hpp>
#include <glm/vec2.hpp>

#include "platform/core/component.hpp"

namespace engine {

class RectTransform;

// Insets of a rectangle, in canvas units.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    BOOST_DESCRIBE_CLASS(RectOffset, (), (left, right, top, bottom), (), ())
};

class GridLayoutGroup : public Component {
  public:
    RectOffset padding;
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    int columns = 0;
    bool fitContent = false;

    // Columns for a rectangle `width` wide.
    int ColumnCount(float width) const;
    // The size of the block of cells for `count` children in a rectangle `width` wide.
    glm::vec2 ContentSize(int count, float width) const;
    int CellCount() const;  // active children with a RectTransform

    void LayOutNow();
    void OnEnable() override;
    void OnDisable() override;
    // The two steps, for the Canvases walk: with fitContent, size the rectangle for a parent of
    // `parentSize`; then place the children in a rectangle of `size`.
    void FitIn(glm::vec2 parentSize);
    void PlaceChildren(glm::vec2 size);

    BOOST_DESCRIBE_CLASS(GridLayoutGroup, (), (padding, cellSize, spacing, columns, fitContent), (),
                         ())
};

}  // namespace engine
