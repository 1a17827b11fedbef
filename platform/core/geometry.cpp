/*
 * Implements the rectangle functions on plain RECT values, along with the two larger CRect
 * members. The free functions test their pointers first: a null one gives FALSE, except in
 * IsRectEmpty, which counts it as empty. Intersection, union and subtraction rest on IsRectEmpty
 * and write an all-zero rectangle when nothing is left. Each works out its result before writing
 * the target, so the target may be one of the sources.
 */
#include "platform/core/geometry.h"

#include <algorithm>
#include <cmath>

BOOL SetRect(LPRECT r, int left, int top, int right, int bottom)
{
    if (r == nullptr)
        return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dst, const RECT* src)
{
    if (dst == nullptr || src == nullptr)
        return FALSE;
    *dst = *src;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* r) { return r == nullptr || r->right <= r->left || r->bottom <= r->top; }

// Compares the sides themselves, so two empty rectangles at different places are not equal.
BOOL EqualRect(const RECT* a, const RECT* b)
{
    if (a == nullptr || b == nullptr)
        return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* r, POINT pt)
{
    return r != nullptr && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}

BOOL OffsetRect(LPRECT r, int dx, int dy)
{
    if (r == nullptr)
        return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}

// Each side moves, so the width grows by twice dx. Negative amounts shrink, and may carry the
// sides past each other.
BOOL InflateRect(LPRECT r, int dx, int dy)
{
    if (r == nullptr)
        return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (dst == nullptr || a == nullptr || b == nullptr)
        return FALSE;
    // The innermost sides; without an overlap they meet or cross, which IsRectEmpty detects.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (dst == nullptr || a == nullptr || b == nullptr)
        return FALSE;
    const bool emptyA = IsRectEmpty(a);
    const bool emptyB = IsRectEmpty(b);
    if (emptyA && emptyB) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (emptyA) {
        *dst = *b;
        return TRUE;
    }
    if (emptyB) {
        *dst = *a;
        return TRUE;
    }
    *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (dst == nullptr || a == nullptr || b == nullptr)
        return FALSE;
    RECT result = *a;
    RECT overlap;
    if (IsRectEmpty(a)) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (IntersectRect(&overlap, a, b)) {
        // Only a cut that takes a whole side off leaves a rectangle.
        if (overlap.top == a->top && overlap.bottom == a->bottom) {
            // Example: (0,0,10,10) less (6,0,12,10) overlaps in (6,0,10,10), which reaches the
            // right side, so right becomes 6. An overlap that touches neither side would leave two
            // pieces, and the rectangle stays whole. One that covers everything moves left to
            // right, and the result is empty.
            if (overlap.left == a->left)
                result.left = overlap.right;
            else if (overlap.right == a->right)
                result.right = overlap.left;
        } else if (overlap.left == a->left && overlap.right == a->right) {
            if (overlap.top == a->top)
                result.top = overlap.bottom;
            else if (overlap.bottom == a->bottom)
                result.bottom = overlap.top;
        }
    }
    if (IsRectEmpty(&result)) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dst = result;
    return TRUE;
}

void CRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

CRect CRect::MulDiv(int numerator, int denominator) const
{
    if (denominator == 0)
        return CRect(-1, -1, -1, -1);
    auto scale = [&](LONG v) {
        // The product is taken in double, so it does not overflow an int. Halves round away from
        // zero: 5 * 1 / 2 gives 3 and -5 gives -3. Each side is rounded by itself, so rectangles
        // that share an edge still share it, but a width may change: sides 1 and 2 halved both
        // give 1.
        return static_cast<int>(std::lround(static_cast<double>(v) * numerator / denominator));
    };
    return CRect(scale(left), scale(top), scale(right), scale(bottom));
}
