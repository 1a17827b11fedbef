// CPoint, CSize and CRect, and the Win32 rectangle functions.
// Rectangles are half-open: a point on the right or bottom edge is outside.
#pragma once

#include "platform/core/win_types.h"

// Win32 rectangle and point functions.
BOOL SetRect(LPRECT r, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT r);
BOOL CopyRect(LPRECT dst, const RECT* src);
// TRUE also for a null pointer and for a rectangle whose sides are crossed.
BOOL IsRectEmpty(const RECT* r);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* r, POINT pt);
BOOL OffsetRect(LPRECT r, int dx, int dy);
// Moves each side outwards by the amount, so the size grows by twice as much; negative amounts
// shrink.
BOOL InflateRect(LPRECT r, int dx, int dy);
// Empty result (all zero) and FALSE when the two do not overlap.
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
// Empty rectangles take no part; FALSE when the result is empty.
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);
// Takes b away from a only where that leaves one rectangle; otherwise the result is a unchanged.
// FALSE when nothing is left.
BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b);

// Declared ahead because the operators of CPoint return them by value; the bodies that need the
// full types follow at the end.
class CSize;
class CRect;

// A POINT with arithmetic. It adds no data of its own, and must not: CRect hands out its corners
// as CPoint references laid over its own sides.
class CPoint : public POINT {
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(int initX, int initY) : POINT{initX, initY} {}
    constexpr CPoint(POINT pt) : POINT(pt) {}
    constexpr CPoint(SIZE sz) : POINT{sz.cx, sz.cy} {}
    // Coordinates packed as two signed words (mouse messages).
    explicit constexpr CPoint(LPARAM packed) : POINT{GET_X_LPARAM(packed), GET_Y_LPARAM(packed)} {}

    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    void Offset(POINT pt)
    {
        x += pt.x;
        y += pt.y;
    }
    void Offset(SIZE sz)
    {
        x += sz.cx;
        y += sz.cy;
    }
    void SetPoint(int X, int Y)
    {
        x = X;
        y = Y;
    }

    // Free and symmetric, so that comparing two points has one best match in either order (!= is made from it).
    friend bool operator==(const POINT& one, const POINT& other) { return one.x == other.x && one.y == other.y; }
    void operator+=(SIZE sz)
    {
        x += sz.cx;
        y += sz.cy;
    }
    void operator-=(SIZE sz)
    {
        x -= sz.cx;
        y -= sz.cy;
    }
    void operator+=(POINT pt)
    {
        x += pt.x;
        y += pt.y;
    }
    void operator-=(POINT pt)
    {
        x -= pt.x;
        y -= pt.y;
    }

    // Only declared here; the bodies come after CRect, once the types they return are complete.
    inline CPoint operator+(SIZE sz) const;
    inline CPoint operator-(SIZE sz) const;
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint operator+(POINT pt) const { return CPoint(x + pt.x, y + pt.y); }
    // The difference of two points is a distance, hence a CSize, while their sum above stays a
    // CPoint.
    inline CSize operator-(POINT pt) const;
    // Gives a copy of the rectangle moved by this point; the pointer is read without a test and
    // must not be null.
    inline CRect operator+(const RECT* r) const;
    inline CRect operator-(const RECT* r) const;
};

// A SIZE with arithmetic. The result type follows the other operand: a size with a size gives a
// CSize, with a point a CPoint, with a rectangle a moved CRect.
class CSize : public SIZE {
public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(int initCX, int initCY) : SIZE{initCX, initCY} {}
    constexpr CSize(SIZE sz) : SIZE(sz) {}
    constexpr CSize(POINT pt) : SIZE{pt.x, pt.y} {}

    friend bool operator==(const SIZE& one, const SIZE& other) { return one.cx == other.cx && one.cy == other.cy; }
    void operator+=(SIZE sz)
    {
        cx += sz.cx;
        cy += sz.cy;
    }
    void operator-=(SIZE sz)
    {
        cx -= sz.cx;
        cy -= sz.cy;
    }
    void SetSize(int CX, int CY)
    {
        cx = CX;
        cy = CY;
    }

    CSize operator+(SIZE sz) const { return CSize(cx + sz.cx, cy + sz.cy); }
    CSize operator-(SIZE sz) const { return CSize(cx - sz.cx, cy - sz.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    CPoint operator+(POINT pt) const { return CPoint(cx + pt.x, cy + pt.y); }
    CPoint operator-(POINT pt) const { return CPoint(cx - pt.x, cy - pt.y); }
    inline CRect operator+(const RECT* r) const;
    inline CRect operator-(const RECT* r) const;
};

// A RECT with arithmetic that can stand wherever the Win32 functions take one. The constructors
// keep the sides as given, crossed or not; NormalizeRect puts them in order. In the operators a
// point or a size moves the rectangle, while a rectangle pointer gives margins for its four sides.
class CRect : public RECT {
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& r) : RECT(r) {}
    // The pointer is read at once, so it must not be null.
    CRect(const RECT* r) : RECT(*r) {}
    // The size is added to the corner: point (10,20) with size (30,40) gives (10,20,40,60).
    constexpr CRect(POINT pt, SIZE sz) : RECT{pt.x, pt.y, pt.x + sz.cx, pt.y + sz.cy} {}
    constexpr CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // Negative while the sides are crossed, as before NormalizeRect.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // The two corners are views into this rectangle, as callers assign through them.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    // Works because right and bottom lie next to each other in RECT, in the order of x and y, as
    // left and top do.
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // The division drops the fraction towards zero: sides 0 and 5 give 2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // Lets a CRect be passed straight to functions that fill or change a RECT.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // The :: is needed: inside the class the plain name finds this member instead of the Win32
    // function.
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    // Stricter than empty: (5,5,5,5) is empty but not null.
    BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    BOOL PtInRect(POINT pt) const { return ::PtInRect(this, pt); }
    BOOL EqualRect(const RECT* r) const { return ::EqualRect(this, r); }

    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    // Assigns the RECT base only. Writing *this = *r would go to operator= below, which calls
    // CopyRect again without end.
    void CopyRect(const RECT* r) { *static_cast<RECT*>(this) = *r; }

    void InflateRect(int x, int y)
    {
        left -= x;
        top -= y;
        right += x;
        bottom += y;
    }
    void InflateRect(SIZE sz) { InflateRect(sz.cx, sz.cy); }
    // The four members of r are margins here, not coordinates: each says how far its own side
    // moves outwards.
    void InflateRect(const RECT* r)
    {
        left -= r->left;
        top -= r->top;
        right += r->right;
        bottom += r->bottom;
    }
    void InflateRect(int l, int t, int r, int b)
    {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // Nothing stops the sides from crossing: a width of 4 deflated by 3 ends as -2, which
    // IsRectEmpty reports as empty.
    void DeflateRect(int x, int y) { InflateRect(-x, -y); }
    void DeflateRect(SIZE sz) { InflateRect(-sz.cx, -sz.cy); }
    void DeflateRect(const RECT* r)
    {
        left += r->left;
        top += r->top;
        right -= r->right;
        bottom -= r->bottom;
    }
    void DeflateRect(int l, int t, int r, int b)
    {
        left += l;
        top += t;
        right -= r;
        bottom -= b;
    }

    void OffsetRect(int x, int y)
    {
        left += x;
        right += x;
        top += y;
        bottom += y;
    }
    void OffsetRect(POINT pt) { OffsetRect(pt.x, pt.y); }
    void OffsetRect(SIZE sz) { OffsetRect(sz.cx, sz.cy); }
    void MoveToX(int x)
    {
        // The right side goes first, as Width() still needs the old left. Sides 10 and 30 moved to
        // 5 give right 25, then left 5; in the other order the width would come out as 25.
        right = Width() + x;
        left = x;
    }
    void MoveToY(int y)
    {
        // Before top, for the same reason as in MoveToX.
        bottom = Height() + y;
        top = y;
    }
    void MoveToXY(int x, int y)
    {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT pt) { MoveToXY(pt.x, pt.y); }
    // Swaps the sides so that left <= right and top <= bottom.
    void NormalizeRect();

    // Replaces this rectangle with the result; either source may be this rectangle itself.
    BOOL IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b); }
    BOOL SubtractRect(const RECT* a, const RECT* b) { return ::SubtractRect(this, a, b); }

    CRect& operator=(const RECT& r)
    {
        CopyRect(&r);
        return *this;
    }
    friend bool operator==(const RECT& one, const RECT& other) { return ::EqualRect(&one, &other) != FALSE; }
    void operator+=(POINT pt) { OffsetRect(pt.x, pt.y); }
    void operator+=(SIZE sz) { OffsetRect(sz.cx, sz.cy); }
    void operator+=(const RECT* r) { InflateRect(r); }
    void operator-=(POINT pt) { OffsetRect(-pt.x, -pt.y); }
    void operator-=(SIZE sz) { OffsetRect(-sz.cx, -sz.cy); }
    void operator-=(const RECT* r) { DeflateRect(r); }
    // Becomes all zero when the two do not overlap; the former position is lost.
    void operator&=(const RECT& r) { ::IntersectRect(this, this, &r); }
    // An empty rectangle takes no part, so a CRect that starts empty can gather a bounding box by
    // repeated |=.
    void operator|=(const RECT& r) { ::UnionRect(this, this, &r); }

    CRect operator+(POINT pt) const
    {
        CRect r(*this);
        r.OffsetRect(pt.x, pt.y);
        return r;
    }
    CRect operator-(POINT pt) const
    {
        CRect r(*this);
        r.OffsetRect(-pt.x, -pt.y);
        return r;
    }
    CRect operator+(SIZE sz) const
    {
        CRect r(*this);
        r.OffsetRect(sz.cx, sz.cy);
        return r;
    }
    CRect operator-(SIZE sz) const
    {
        CRect r(*this);
        r.OffsetRect(-sz.cx, -sz.cy);
        return r;
    }
    CRect operator+(const RECT* rc) const
    {
        CRect r(*this);
        r.InflateRect(rc);
        return r;
    }
    CRect operator-(const RECT* rc) const
    {
        CRect r(*this);
        r.DeflateRect(rc);
        return r;
    }
    // Without an overlap the result is the all-zero rectangle, so IsRectEmpty on it tells whether
    // the two meet.
    CRect operator&(const RECT& rc) const
    {
        CRect r;
        ::IntersectRect(&r, this, &rc);
        return r;
    }
    CRect operator|(const RECT& rc) const
    {
        CRect r;
        ::UnionRect(&r, this, &rc);
        return r;
    }
    // Scales each side by numerator / denominator, rounded to the nearest whole number; a zero
    // denominator gives -1 for all four sides.
    CRect MulDiv(int numerator, int denominator) const;
};

inline CPoint CPoint::operator+(SIZE sz) const { return CPoint(x + sz.cx, y + sz.cy); }
inline CPoint CPoint::operator-(SIZE sz) const { return CPoint(x - sz.cx, y - sz.cy); }
inline CSize CPoint::operator-(POINT pt) const { return CSize(x - pt.x, y - pt.y); }
inline CRect CPoint::operator+(const RECT* r) const
{
    CRect rc(r);
    rc.OffsetRect(x, y);
    return rc;
}
// Moves the rectangle by the negated point; it does not subtract the rectangle's coordinates from
// the point.
inline CRect CPoint::operator-(const RECT* r) const
{
    CRect rc(r);
    rc.OffsetRect(-x, -y);
    return rc;
}
inline CRect CSize::operator+(const RECT* r) const
{
    CRect rc(r);
    rc.OffsetRect(cx, cy);
    return rc;
}
inline CRect CSize::operator-(const RECT* r) const
{
    CRect rc(r);
    rc.OffsetRect(-cx, -cy);
    return rc;
}
