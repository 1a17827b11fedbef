// The lines of typeset text and their segments. A line is built by appending
// runs of characters (each with its face) and inline objects; measuring
// turns finished runs into segments of one face, each measured once; a
// finished line knows its height, and draws itself scaled into any
// rectangle.
#pragma once

#include "foundation/array_ex.h"
#include "foundation/cloneable_object.h"
#include "foundation/owning_ob_array.h"

#include <memory>
#include <vector>

class CDC;
class CTypesetSpecialObject;
class CTypesetter;

// Drawing flags of a line and a segment.
enum : int {
    TYPESET_DRAW_BLACK = 0x01,
    TYPESET_DRAW_LAST_LINE_ELLIPSIS = 0x08, // the line ends with "..."
    TYPESET_DRAW_SEGMENT_ELLIPSIS = 0x10,   // this segment ends with "..."
};

// Characters of one face, or one inline object (text "!").
class CTypesetLineSeg : public CCloneableObject {
    DECLARE_DYNAMIC(CTypesetLineSeg)
public:
    CCloneableObject* Clone() const override;
    // `rect` is the segment's scaled rectangle before any turning, `baseline`
    // the scaled distance from its top to the baseline.
    void Draw(CTypesetter& typesetter, CDC* dc, const CRect& rect, int baseline, const CRect& clip, int flags) const;

    // In layout pixels.
    int m_nAscent = 0;
    int m_nDescent = 0;
    int m_nWidth = 0;
    int m_nFace = 0;
    int m_nLeftOverhang = 0;
    int m_nRightOverhang = 0;
    CString m_strText; // as printed: hard spaces and masking undone
    CTypesetSpecialObject* m_pObject = nullptr;
};

class CTypesetLine : public CCloneableObject {
    DECLARE_DYNAMIC(CTypesetLine)
public:
    CTypesetLine(int top = 0, int startX = 0);
    CCloneableObject* Clone() const override;
    // Makes the line what a new one at `top` is, keeping the room its text,
    // arrays and segments had: a typesetter laid out again reuses its lines.
    void Reset(int top, int startX);

    // Each sets the roll-back marks first.
    void AppendChars(const char* text, const int* faces, int count);
    void AppendObject(int face, CTypesetSpecialObject* object);
    // Undoes the last append.
    void RollBack();
    // Turns the pending characters into segments (all but the run at the
    // end) and answers the size and overhangs, the run at the end included.
    // Any output may be null.
    void Measure(CTypesetter& typesetter, CDC* dc, CSize* size, int* leftOverhang, int* rightOverhang);
    // Drops trailing white space, turns everything left into segments, sets
    // ascent, descent and bottom; answers the width and height.
    CSize Finish(CTypesetter& typesetter, CDC* dc);
    // `rect` is the line's scaled rectangle before any turning.
    void Draw(CTypesetter& typesetter, CDC* dc, const CRect& rect, const CRect& clip, int flags) const;

    int GetWidth() const { return m_rect.Width(); }
    int GetHeight() const { return m_rect.Height(); }
    int GetLeftOverhang() const;
    int GetRightOverhang() const;
    int GetSegmentCount() const { return static_cast<int>(m_segments.GetSize()); }
    CTypesetLineSeg* GetSegment(int index) const { return static_cast<CTypesetLineSeg*>(m_segments[index]); }
    BOOL IsEmpty() const { return m_strText.IsEmpty(); }
    // Points the line's segments and pending characters at other objects (a
    // copied typesetter's): the object at each index of `from` becomes the one at that index of `to`.
    void RemapObjects(const CArrayEx<CTypesetSpecialObject*>& from, const CArrayEx<CTypesetSpecialObject*>& to);

    // In layout pixels; left is 0 until justified, right is left plus the width.
    CRect m_rect;
    int m_nStartX = 0;
    int m_nAscent = -1;
    int m_nDescent = -1;
    COwningObArray m_segments;
    int m_nFlushed = 0;
    CString m_strText;
    CArrayEx<int> m_faces;
    CArrayEx<CTypesetSpecialObject*> m_objects;
    BOOL m_bFinished = FALSE;
    int m_nMarkText = -1;
    int m_nMarkSegments = -1;

private:
    // The end of the run that starts at `start`: same face, no object; an
    // object is a run of its own.
    int RunEnd(int start) const;
    CTypesetLineSeg* MakeSegment(CTypesetter& typesetter, CDC* dc, int start, int end);
    // A segment as new, taken from the spares when there is one.
    CTypesetLineSeg* NewSegment();
    void AddSegment(CTypesetLineSeg* segment);
    // Removes the last segment, keeping it as a spare.
    void DropLastSegment();
    void Flush(CTypesetter& typesetter, CDC* dc, bool finishing);
    void ComputeOverhangs() const;

    mutable int m_nLeftOverhang = 0;
    mutable int m_nRightOverhang = 0;
    mutable bool m_bOverhangsValid = false;
    std::vector<std::unique_ptr<CTypesetLineSeg>> m_spareSegments;
    CString m_strTail; // the printed run at the end, while measuring
};
