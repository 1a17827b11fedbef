// CBoxData: everything about a box that is stored and edited: its name and
// id, the relations that place its left and top edges, its width and height,
// whether it may span pages and stretch to its content, its background
// colour and its frame.
//
// Text form: a string array of 15 items: "b", the name, "", the id, the
// horizontal and vertical positions, the width and height specs, "", "",
// page spanning and stretching as tri-state letters, "", the background
// colour ("#rrggbb" or "Default") and the frame's text form. The older form
// "a" (14 items) gives a frame line width, a spacing and a line colour in
// items 8, 9 and 12 instead of a frame.
#pragma once

#include "boxes/box_position.h"
#include "boxes/frame.h"

class CBoxData : public CObject {
    DECLARE_DYNAMIC(CBoxData)
public:
    CBoxData();
    CBoxData(const CBoxData& other);
    CBoxData& operator=(const CBoxData& other);
    ~CBoxData() override = default;

    void Reset();
    // Id, name (exact), positions, sizes, colour and frame equal; the two
    // flags both set or both clear.
    BOOL IsEqual(const CBoxData& other) const;

    CString SaveToString() const;
    // FALSE for a malformed text; the fields read before the fault keep
    // what they read.
    BOOL LoadFromString(const char* text);

    // Both positions from the near margins with no spacing, and the width and
    // height of the whole printable page.
    void SetToFillPage();
    // The other box ids the relations and amounts name (0 for none), for a
    // form to check that it holds them.
    void GetReferencedBoxIds(CDWordArray& ids) const;

    CString m_strName;
    int m_nId = 0;
    CBoxPosition m_horzPos;
    CBoxPosition m_vertPos;
    CBoxPosSpec m_width;
    CBoxPosSpec m_height;
    int m_bAllowPageSpanning = 0; // tri-state
    int m_bStretchHeight = 0;     // tri-state
    COLORREF m_crBackColour;      // 0xFF000000: none
    CFrame m_frame;
};
