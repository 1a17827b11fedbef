// CImportValueListBox: a list of the "Importing" window, one line per value ("Label:\t
// text"). The labels stand in a column as wide as the longest (at most three fifths of the list),
// the texts beside it; a text, or a label, wider than its room ends in "..." so that the
// cut shows, and the whole line comes back with the list's text (GetText) as it was
// given. Widening the list gives the texts more room.
#pragma once

#include "ui/my_list_box.h"

class CImportValueListBox : public CMyListBox {
public:
    // The label column fitted to the lines the list holds now (after filling it).
    void FitLabelColumn();

    // What a line shows in the list's present width: its label and its text, each cut
    // to its room with "..." when it does not fit, on one line.
    void GetShownLine(int nLine, CString& strLabel, CString& strText);
    // The text cut to a width in the DC's font, ending in "..." when cut.
    static CString FitToWidth(CDC& dc, const CString& strText, int nWidth);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

private:
    // The line's two parts as the list's present width shows them; nTextLeft is where
    // the text starts, from the start of the label.
    void GetShownParts(CDC& dc, int nLine, CString& strLabel, CString& strText, int& nTextLeft);

    int m_nLongestLabel = 0; // pixels, in the list's font
};
