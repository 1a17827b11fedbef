// The inline objects of typeset text: a picture ("{pname|width|height|anchor}"),
// a tab ("{t}") and a left margin ("{L4}"). A line holds each as the
// character "!" with the object beside it; the typesetter owns the objects
// and the lines only point to them.
#pragma once

#include "foundation/cloneable_object.h"
#include "render/cached_image_ref.h"

class CDC;
class CImage;
class CWnd;

class CTypesetSpecialObject : public CCloneableObject {
    DECLARE_DYNAMIC(CTypesetSpecialObject)
public:
    // Objects never compare equal unless a kind says otherwise.
    BOOL IsEqual(const CCloneableObject* other) const override;
    // Draws the object into its segment's rectangle, clipped to `clip`.
    virtual void Draw(CDC* dc, const RECT& rect, const RECT& clip) = 0;
    // Palette entries changed in the window, or -1 when nothing was realised.
    virtual int RealizePalette(CWnd* window, BOOL foreground);

    // In pixels of the layout device.
    int m_nWidth = 0;
    int m_nHeight = 0;
};

class CTypesetPicture : public CTypesetSpecialObject {
    DECLARE_DYNAMIC(CTypesetPicture)
public:
    CTypesetPicture();
    CCloneableObject* Clone() const override;
    void Draw(CDC* dc, const RECT& rect, const RECT& clip) override;
    int RealizePalette(CWnd* window, BOOL foreground) override;

    // Reads "name|width|height|anchor" (1 to 4 items, blanks trimmed, "|"
    // inside parentheses kept) and takes the picture from the cache. A width
    // or height that does not read stays -1, to be decided by the layout; an
    // anchor that does not read stays 0 (centre). FALSE for 0 or more than 4
    // items.
    BOOL ParseSpec(const char* spec, int pixelsPerInchX, int pixelsPerInchY);
    // The loaded picture, or null when it could not be loaded.
    CImage* GetImage() const;

    CString m_strName;
    CCachedImageRef m_image;
    int m_nAnchor = 0;
};

// Its width is decided when its line is measured, from the tab stops.
class CTypesetTabStop : public CTypesetSpecialObject {
    DECLARE_DYNAMIC(CTypesetTabStop)
public:
    CCloneableObject* Clone() const override;
    void Draw(CDC*, const RECT&, const RECT&) override {}
};

// Sets the left margin of the lines started after it.
class CTypesetLeftMargin : public CTypesetSpecialObject {
    DECLARE_DYNAMIC(CTypesetLeftMargin)
public:
    explicit CTypesetLeftMargin(int margin = 0) : m_nMargin(margin) {}
    CCloneableObject* Clone() const override;
    void Draw(CDC*, const RECT&, const RECT&) override {}

    // In average character widths.
    int m_nMargin;
};
