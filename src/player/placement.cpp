/*
 * Pure arithmetic for page windows: placement in an area, fade alpha sequences, and reordering a
 * container's children. Nothing here touches a window; callers apply the results, and ReorderChild
 * works only on the model's child list.
 */
#include "player/placement.h"

#include <algorithm>

namespace orv {

Placement PlaceWindow(const PlaceRect& a, int position, int32_t m, int32_t designedLeft,
                      int32_t designedTop, const Placement& cur) {
    Placement p = cur;
    // The current size is kept except by the stretching codes 6 to 9. Example: area 0,0,800,600,
    // window 200x100 and margin 10 give 300,250 for Center, 590,250 for RightCenter, and 10,490
    // with width 780 for Bottom.
    const int32_t w = cur.width, h = cur.height;
    auto centreX = [&] { return a.left + (a.Width() - w) / 2; };
    auto centreY = [&] { return a.top + (a.Height() - h) / 2; };
    const int32_t leftEdge = a.left + m, topEdge = a.top + m;
    const int32_t rightEdge = a.right - w - m, bottomEdge = a.bottom - h - m;
    switch (position) {
    case 0: // Designed
        // The designed offset is measured from the margin, not from the area's edge.
        p.left = a.left + m + designedLeft;
        p.top = a.top + m + designedTop;
        break;
    case 1: // Center
        p.left = centreX();
        p.top = centreY();
        break;
    case 2: // LeftCenter
        p.left = leftEdge;
        p.top = centreY();
        break;
    case 3: // TopCenter
        p.left = centreX();
        p.top = topEdge;
        break;
    case 4: // RightCenter
        p.left = rightEdge;
        p.top = centreY();
        break;
    case 5: // BottomCenter
        p.left = centreX();
        p.top = bottomEdge;
        break;
    case 6: // Left
        p.left = leftEdge;
        p.top = topEdge;
        p.height = a.Height() - 2 * m;
        break;
    case 7: // Top
        p.left = leftEdge;
        p.top = topEdge;
        p.width = a.Width() - 2 * m;
        break;
    case 8: // Right
        p.left = rightEdge;
        p.top = topEdge;
        p.height = a.Height() - 2 * m;
        break;
    case 9: // Bottom
        p.left = leftEdge;
        p.top = bottomEdge;
        p.width = a.Width() - 2 * m;
        break;
    case 10: // LeftTopCorner
        p.left = leftEdge;
        p.top = topEdge;
        break;
    case 11: // TopRightCorner
        p.left = rightEdge;
        p.top = topEdge;
        break;
    case 12: // RightBottomCorner
        p.left = rightEdge;
        p.top = bottomEdge;
        break;
    case 13: // BottomLeftCorner
        p.left = leftEdge;
        p.top = bottomEdge;
        break;
    default:
        break;
    }
    // A margin wider than the area would give a negative size.
    p.width = std::max(p.width, 1);
    p.height = std::max(p.height, 1);
    return p;
}

int AlphaFromPercent(int percent) {
    // Example: 50 percent gives 50*255/100 = 127, with the fraction dropped.
    return std::clamp(percent, 0, 100) * 255 / 100;
}

std::vector<int> FadeInSteps(int stepPercent, int target) {
    // A step of at least 1 keeps the loop finite when the percentage rounds down to 0 alpha.
    int step = std::max(1, AlphaFromPercent(stepPercent));
    target = std::clamp(target, 0, 255);
    std::vector<int> v;
    // Example: stepPercent 30 with target 255 gives step 76 and the values 76, 152, 228, 255; a
    // target of 0 gives just 0.
    for (int a = step; a < target; a += step)
        v.push_back(a);
    v.push_back(target);
    return v;
}

std::vector<int> FadeOutSteps(int stepPercent, int start) {
    int step = std::max(1, AlphaFromPercent(stepPercent));
    std::vector<int> v;
    // Example: start 255 with step 76 gives 179, 103, 27, then 0; a start of 0 gives only 0.
    for (int a = std::clamp(start, 0, 255) - step; a > 0; a -= step)
        v.push_back(a);
    v.push_back(0);
    return v;
}

void ReorderChild(model::TAuObject& parent, int from, int to) {
    int n = static_cast<int>(parent.ChildCount());
    if (from < 0 || to < 0 || from >= n || to >= n || from == to)
        return;
    // The requested move happens first, and the partition below can shift the child again.
    // Example: children L, W with W moved to 0 give W, L, which the partition turns back into L,
    // W.
    parent.MoveChild(static_cast<size_t>(from), static_cast<size_t>(to));
    // Stable partition by repeated moves: windowless kinds first.
    std::vector<int> windowless, windowed;
    for (int i = 0; i < n; ++i)
        (model::FactsOf(parent.Child(static_cast<size_t>(i)).Kind()).windowless ? windowless
                                                                                : windowed)
            .push_back(i);
    std::vector<int> order = windowless;
    order.insert(order.end(), windowed.begin(), windowed.end());
    std::vector<std::unique_ptr<model::TAuObject>> taken;
    // Children are taken from the back so each remaining index stays valid; reversing then makes
    // taken[i] the child that sat at index i.
    for (int i = n - 1; i >= 0; --i)
        taken.push_back(parent.TakeChild(static_cast<size_t>(i)));
    std::reverse(taken.begin(), taken.end());
    // Example: kinds W, L, W, L give the order 1, 3, 0, 2.
    for (int idx : order)
        parent.AddChild(std::move(taken[static_cast<size_t>(idx)]));
}

} // namespace orv
