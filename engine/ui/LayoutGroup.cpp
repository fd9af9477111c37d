/*
 * Arranges child rectangles in a row, a column or a grid, and reports the size such an arrangement
 * would like. SetLayout collects the participating children, works out sizes and offsets measured
 * from the parent's top-left corner, and hands them to Place one axis at a time. PreferredSizeOf
 * and PreferredSize call each other, so a nested group's wish is built up from its own children.
 * Axis 0 is horizontal and 1 vertical throughout, which lets rows and columns share one
 * implementation.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const
{
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->Children()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt || !rt->gameObject()->activeSelf()) continue;
        if (const auto* le = rt->gameObject()->GetComponent<LayoutElement>(); le && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

float LayoutGroup::PreferredSizeOf(RectTransform* child, int axis)
{
    GameObject* go = child->gameObject();
    // The first source with an answer wins: layout element, nested group, text, then the current
    // size. A minimum raises a smaller preferred value (50 with a minimum of 80 gives 80) and
    // stands in for an unset one. If both are negative, the search goes on.
    if (const auto* le = go->GetComponent<LayoutElement>()) {
        const float p = axis == 0 ? le->preferredWidth : le->preferredHeight;
        const float m = axis == 0 ? le->minWidth : le->minHeight;
        if (p >= 0.0f) return std::max(p, m);
        if (m >= 0.0f) return m;
    }
    if (const auto* group = go->GetComponent<LayoutGroup>(); group && group->enabled()) return group->PreferredSize()[axis];
    if (const auto* text = go->GetComponent<Text>(); text && text->enabled()) {
        return axis == 0 ? text->preferredWidth() : text->preferredHeight();
    }
    return child->rect().size()[axis];
}

void LayoutGroup::Place(RectTransform* child, int axis, float pos, float size, bool setSize)
{
    // Anchored to the top-left of the parent: x grows right, y grows down from the top.
    Vector2 amin = child->anchorMin(), amax = child->anchorMax();
    // Both anchors meet on one side, so sizeDelta holds the size itself on this axis. The other
    // axis is left as it was.
    amin[axis] = axis == 0 ? 0.0f : 1.0f;
    amax[axis] = amin[axis];
    Vector2 sd = child->sizeDelta();
    if (setSize) sd[axis] = size;
    else size = sd[axis];
    Vector2 ap = child->anchoredPosition();
    const float pivot = child->pivot()[axis];
    // The anchored position refers to the pivot, and vertical offsets turn negative because they
    // run downwards: position 10, size 40 and pivot 0.5 give -(10 + 20) = -30.
    ap[axis] = axis == 0 ? pos + size * pivot : -(pos + size * (1.0f - pivot));
    // Setters run only for values that differ, so a settled layout causes no further changes.
    if (child->anchorMin() != amin || child->anchorMax() != amax) child->SetAnchors(amin, amax);
    if (child->sizeDelta() != sd) child->SetSizeDelta(sd);
    if (child->anchoredPosition() != ap) child->SetAnchoredPosition(ap);
}

namespace {
// Fraction of the free space before the block along an axis (0 start, 0.5 middle, 1 end).
float AlignmentFraction(TextAnchor a, int axis)
{
    // Reads the anchor as a 3 by 3 grid numbered row by row, so this depends on the enum's order:
    // value 5 gives 1 across and 0.5 down.
    const int i = static_cast<int>(a);
    return axis == 0 ? static_cast<float>(i % 3) * 0.5f : static_cast<float>(i / 3) * 0.5f;
}
} // namespace

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const
{
    const int main = m_Vertical ? 1 : 0, cross = 1 - main;
    const auto children = LayoutChildren();
    // Sizes add up along the main axis, while the largest child decides the cross axis. Children
    // of 30 and 50 with spacing 10 and padding 5 on both sides ask for 100.
    float along = 0.0f, across = 0.0f;
    for (RectTransform* c : children) {
        along += PreferredSizeOf(c, main);
        across = std::max(across, PreferredSizeOf(c, cross));
    }
    if (children.size() > 1) along += spacing * static_cast<float>(children.size() - 1);
    Vector2 s;
    s[main] = along + static_cast<float>(main == 0 ? padding.horizontal() : padding.vertical());
    s[cross] = across + static_cast<float>(cross == 0 ? padding.horizontal() : padding.vertical());
    return s;
}

void HorizontalOrVerticalLayoutGroup::SetLayout()
{
    auto children = LayoutChildren();
    // Reverses only this local list; the sibling order, and with it the draw order, stays.
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    const Rect r = dynamic_cast<RectTransform*>(transform())->rect();
    const int main = m_Vertical ? 1 : 0, cross = 1 - main;
    const bool controlMain = main == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = cross == 0 ? childControlWidth : childControlHeight;
    const bool expandMain = main == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = cross == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float padStartMain = static_cast<float>(main == 0 ? padding.left : padding.top);
    const float padStartCross = static_cast<float>(cross == 0 ? padding.left : padding.top);
    const float availMain = r.size()[main] - static_cast<float>(main == 0 ? padding.horizontal() : padding.vertical());
    const float availCross = r.size()[cross] - static_cast<float>(cross == 0 ? padding.horizontal() : padding.vertical());

    std::vector<float> sizes;
    float total = 0.0f;
    for (RectTransform* c : children) {
        const float s = controlMain ? PreferredSizeOf(c, main) : c->rect().size()[main];
        sizes.push_back(s);
        total += s;
    }
    if (children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
    // Never negative, so children that do not fit start at the padding and run over the far end.
    const float free = std::max(availMain - total, 0.0f);
    // With 300 available, two children of 50 and spacing 10, 190 is free. Expanding adds 95 to
    // each slot; otherwise the whole block is shifted, by 95 when centred.
    const float extraEach = expandMain && !children.empty() ? free / static_cast<float>(children.size()) : 0.0f;
    float pos = padStartMain + (expandMain ? 0.0f : free * AlignmentFraction(childAlignment, main));
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform* c = children[i];
        const float slot = sizes[i] + extraEach;
        // A controlled child is stretched over its slot. Any other keeps its size and is aligned
        // inside the slot.
        const float size = controlMain ? slot : sizes[i];
        Place(c, main, pos + (slot - size) * AlignmentFraction(childAlignment, main), size, controlMain);

        // A controlled child takes the full cross size when expanding, or else its preferred size
        // capped to the room available. An uncontrolled one keeps its size even if larger.
        float crossSize = controlCross ? (expandCross ? availCross : PreferredSizeOf(c, cross)) : c->rect().size()[cross];
        if (controlCross && !expandCross) crossSize = std::min(crossSize, availCross);
        const float crossPos = padStartCross + (availCross - crossSize) * AlignmentFraction(childAlignment, cross);
        Place(c, cross, crossPos, crossSize, controlCross);
        pos += slot + spacing;
    }
}

void GridLayoutGroup::GridSize(int n, int& columns, int& rows) const
{
    const Rect r = dynamic_cast<RectTransform*>(transform())->rect();
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::max(constraintCount, 1);
        // Rounds up so that a part-filled line counts: 7 children in 3 columns need 3 rows. With
        // at least one child both counts are at least 1, which the divisions in SetLayout rely on.
        rows = n > 0 ? (n + columns - 1) / columns : 0;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(constraintCount, 1);
        columns = n > 0 ? (n + rows - 1) / rows : 0;
    } else {
        const float width = r.width - static_cast<float>(padding.horizontal());
        const float step = cellSize.x + spacing.x;
        // One spacing is added to the width because the last column has none after it: 320 wide
        // with cells of 100 and spacing 10 gives 330 / 110 = 3. The small extra keeps float
        // rounding from losing a column that fits exactly.
        columns = step > 0.0f ? std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / step))) : 1;
        // Filling column by column, the height fixes the number of rows, and the column count
        // worked out above is replaced.
        if (startAxis == Axis::Vertical) {
            const float height = r.height - static_cast<float>(padding.vertical());
            const float vstep = cellSize.y + spacing.y;
            rows = vstep > 0.0f ? std::max(1, static_cast<int>(std::floor((height + spacing.y + 0.001f) / vstep))) : 1;
            columns = n > 0 ? (n + rows - 1) / rows : 0;
            return;
        }
        rows = n > 0 ? (n + columns - 1) / columns : 0;
    }
}

Vector2 GridLayoutGroup::PreferredSize() const
{
    const auto n = static_cast<int>(LayoutChildren().size());
    int columns = 0, rows = 0;
    // With the flexible constraint this depends on the rectangle's current size, so the preferred
    // size changes as the rectangle does.
    GridSize(n, columns, rows);
    return {static_cast<float>(padding.horizontal()) + static_cast<float>(columns) * cellSize.x +
                static_cast<float>(std::max(columns - 1, 0)) * spacing.x,
            static_cast<float>(padding.vertical()) + static_cast<float>(rows) * cellSize.y +
                static_cast<float>(std::max(rows - 1, 0)) * spacing.y};
}

void GridLayoutGroup::SetLayout()
{
    const auto children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    int columns = 0, rows = 0;
    GridSize(n, columns, rows);
    const Rect r = dynamic_cast<RectTransform*>(transform())->rect();
    // Aligns the cells in use, not the empty ones: 2 children where 5 columns would fit are
    // centred as a block 2 wide.
    const int usedColumns = startAxis == Axis::Horizontal ? std::min(columns, n) : columns;
    const int usedRows = startAxis == Axis::Vertical ? std::min(rows, n) : rows;
    const float blockW = static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(std::max(usedColumns - 1, 0)) * spacing.x;
    const float blockH = static_cast<float>(usedRows) * cellSize.y + static_cast<float>(std::max(usedRows - 1, 0)) * spacing.y;
    const float startX = static_cast<float>(padding.left) +
                         (r.width - static_cast<float>(padding.horizontal()) - blockW) * AlignmentFraction(childAlignment, 0);
    const float startY = static_cast<float>(padding.top) +
                         (r.height - static_cast<float>(padding.vertical()) - blockH) * AlignmentFraction(childAlignment, 1);
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int col = startAxis == Axis::Horizontal ? i % columns : i / rows;
        int row = startAxis == Axis::Horizontal ? i / columns : i % rows;
        // Mirrors the index within the used block, whose place stays the same: with 3 columns and
        // a right-hand start corner, child 0 goes to column 2 and child 2 to column 0.
        if (fromRight) col = usedColumns - 1 - col;
        if (fromBottom) row = usedRows - 1 - row;
        RectTransform* c = children[static_cast<std::size_t>(i)];
        // Each child is given the cell size, whatever size it prefers.
        Place(c, 0, startX + static_cast<float>(col) * (cellSize.x + spacing.x), cellSize.x, true);
        Place(c, 1, startY + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.y, true);
    }
}

} // namespace Engine
