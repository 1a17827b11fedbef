/*
 * Draws the rulers in the gaps around a page's paper and reports boxes that break the page layout.
 * DrawRulers cuts four strips out of a page's slot and hands each to DrawRuler, which converts the
 * user's unit to screen pixels, thins out ticks that would be too dense and walks the strip unit
 * by unit. DrawRulerTicks divides each unit recursively, and both leave the drawing to
 * DrawRulerTick, which drops what lies past the strip's end. CheckLayout stands apart: it compares
 * box rectangles of the laid-out form and uses no screen geometry.
 */
#include "forms/doc_form_wnd.h"

#include "foundation/decimal.h"
#include "platform/gui/dc.h"
#include "ui/ui_globals.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A measurement unit's length in inches and how each tick interval is divided further.
struct RulerUnit {
    double dInches;
    // Parts per level, coarsest first: {5, 10} cuts a centimetre into 5 parts of 2 mm, then each
    // of those into 10.
    std::vector<int> subdivisions;
};

const RulerUnit& UnitOfMeasurement(int nUnits)
{
    static const RulerUnit units[4] = {
        {1.0, {2, 2, 2, 2}},   // inches
        {1.0 / 25.4, {10}},    // millimetres
        {1.0 / 2.54, {5, 10}}, // centimetres
        {1.0 / 72.0, {10}},    // points
    };
    // A setting outside 0..3 falls back to inches, so the table is never read out of bounds.
    return units[nUnits >= 0 && nUnits < 4 ? nUnits : 0];
}

const COLORREF kRulerColour = RGB(0x00, 0x00, 0x8B);

// Rulers are drawn for every tick; a ruler of more ticks than this is a broken geometry.
constexpr double kMostUnits = 100000;

} // namespace

// What one ruler's ticks share, so the recursion passes a single argument. nLength runs along the
// ruler and nThickness across it, whichever way the strip lies; DrawRuler fills the members by
// position, so their order matters.
struct CDocFormWnd::CRuler {
    CDC* pDC;
    CRect rectStrip;
    BOOL bAlongX;
    BOOL bMirrored;
    int nExtraTick;
    int nLength;
    int nThickness;
    std::vector<int> subdivisions; // those in use
};

void CDocFormWnd::DrawRuler(CDC* pDC, const CRect& rectStrip, BOOL bAlongX, BOOL bMirrored, int nExtraTick)
{
    const RulerUnit& unit = UnitOfMeasurement(g_nMeasurementUnits);
    const double dPixelsPerInch = bAlongX ? GetScreenPixelsPerInchX() : GetScreenPixelsPerInchY();
    const double dPixelsPerUnit = dPixelsPerInch * unit.dInches;
    CRuler ruler{pDC,
                 rectStrip,
                 bAlongX,
                 bMirrored,
                 nExtraTick,
                 bAlongX ? rectStrip.Width() : rectStrip.Height(),
                 bAlongX ? rectStrip.Height() : rectStrip.Width(),
                 unit.subdivisions};
    // The scale is tested first because the last test divides by it. A strip with no room, as when
    // the gap is narrower than the outline or shadow, gets no ruler.
    if (dPixelsPerUnit <= 0 || ruler.nLength <= 0 || ruler.nThickness <= 0 ||
        ruler.nLength / dPixelsPerUnit > kMostUnits)
        return;
    // ticks closer than three pixels apart are left out, the finest first
    for (;;) {
        // The product is the number of finest intervals in one unit. At 30 pixels per inch, 16
        // intervals need 48 pixels, so the last level goes; 8 need 24, so eighths stay. Only the
        // ruler's own copy of the levels is shortened, not the shared table.
        int nProduct = 1;
        for (int n : ruler.subdivisions)
            nProduct *= n;
        if (ruler.subdivisions.empty() || dPixelsPerUnit >= 3.0 * nProduct)
            break;
        ruler.subdivisions.pop_back();
    }

    CFont* pOldFont = g_pSmallFont != nullptr ? pDC->SelectObject(g_pSmallFont) : nullptr;
    const COLORREF crOldText = pDC->SetTextColor(kRulerColour);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const CSize sizeLabel = pDC->GetTextExtent("12", 2);
    // Labels are all or nothing: a unit must be longer than a two-digit sample's larger side,
    // which serves both ruler directions.
    const BOOL bLabels = std::max(sizeLabel.cx, sizeLabel.cy) < dPixelsPerUnit;
    // Depth -1 makes unit ticks half the strip's thickness; without labels they shrink to a third,
    // the length of the first subdivision's ticks.
    const int nMajorDepth = bLabels ? -1 : 0;

    DrawRulerTick(ruler, 0, nMajorDepth, bLabels ? "0" : nullptr);
    for (int nUnit = 1;; ++nUnit) {
        // Subdivisions come before the end test, so a last, incomplete unit still gets its ticks
        // up to the strip's end.
        DrawRulerTicks(ruler, (nUnit - 1) * dPixelsPerUnit, nUnit * dPixelsPerUnit, 0);
        const double dMajor = nUnit * dPixelsPerUnit;
        if (static_cast<int>(dMajor + 0.5) >= ruler.nLength)
            break;
        CString strLabel;
        strLabel.Format("%d", nUnit);
        DrawRulerTick(ruler, dMajor, nMajorDepth, bLabels ? LPCTSTR(strLabel) : nullptr);
    }

    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(crOldText);
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
}

void CDocFormWnd::DrawRulerTicks(const CRuler& ruler, double dFrom, double dTo, int nLevel)
{
    if (nLevel >= static_cast<int>(ruler.subdivisions.size()))
        return;
    const int nParts = ruler.subdivisions[nLevel];
    const double dStep = (dTo - dFrom) / nParts;
    for (int nPart = 0; nPart < nParts; ++nPart) {
        const double dStart = dFrom + nPart * dStep;
        DrawRulerTicks(ruler, dStart, dStart + dStep, nLevel + 1);
        // The last part's end is the enclosing interval's own boundary, drawn by the caller with a
        // longer tick. For an inch of 96 pixels, level 0 draws only 48, and level 1 draws 24 and
        // 72.
        if (nPart + 1 < nParts)
            DrawRulerTick(ruler, dStart + dStep, nLevel, nullptr);
    }
}

void CDocFormWnd::DrawRulerTick(const CRuler& ruler, double dPos, int nDepth, LPCTSTR pszLabel)
{
    const int nAt = static_cast<int>(dPos + 0.5);
    if (nAt >= ruler.nLength)
        return;
    // Finer levels get shorter ticks: in a strip 24 thick, depths -1, 0 and 1 give 12, 8 and 6
    // pixels, plus the ruler's extra length.
    const int nTick = ruler.nThickness / (nDepth + 3) + ruler.nExtraTick;
    const CRect& strip = ruler.rectStrip;
    CDC* pDC = ruler.pDC;
    // ticks start at the paper's edge of the strip and point away from it
    CRect rectTick;
    if (ruler.bAlongX) {
        const int x = strip.left + nAt;
        rectTick = ruler.bMirrored ? CRect(x, strip.top, x + 1, strip.top + nTick)
                                   : CRect(x, strip.bottom - nTick, x + 1, strip.bottom);
    } else {
        const int y = strip.top + nAt;
        rectTick = ruler.bMirrored ? CRect(strip.left, y, strip.left + nTick, y + 1)
                                   : CRect(strip.right - nTick, y, strip.right, y + 1);
    }
    pDC->FillSolidRect(&rectTick, kRulerColour);
    if (pszLabel == nullptr)
        return;
    const int nChars = static_cast<int>(strlen(pszLabel));
    const CSize sizeText = pDC->GetTextExtent(pszLabel, nChars);
    CPoint ptText;
    // The label sits beyond the tick's free end, centred on the tick along the ruler, so the "0"
    // reaches half its size before the strip's start.
    if (ruler.bAlongX)
        ptText =
            CPoint(rectTick.left - sizeText.cx / 2, ruler.bMirrored ? rectTick.bottom : rectTick.top - sizeText.cy);
    else
        ptText = CPoint(ruler.bMirrored ? rectTick.right : rectTick.left - sizeText.cx, rectTick.top - sizeText.cy / 2);
    pDC->TextOut(ptText.x, ptText.y, pszLabel, nChars);
}

void CDocFormWnd::DrawRulers(CDC* pDC, const CRect& rectSlot, const CRect& rectPaper)
{
    // the strips beside the paper, clear of its outline and drop shadow
    const int nOutline = 2, nShadow = 4;
    // Each strip spans exactly the paper's side, so a ruler's zero falls on the paper's left or
    // top edge, not on the content's margin.
    const CRect rectLeft(rectSlot.left, rectPaper.top, rectPaper.left - nOutline, rectPaper.bottom);
    const CRect rectTop(rectPaper.left, rectSlot.top, rectPaper.right, rectPaper.top - nOutline);
    const CRect rectRight(rectPaper.right + nShadow, rectPaper.top, rectSlot.right, rectPaper.bottom);
    const CRect rectBottom(rectPaper.left, rectPaper.bottom + nShadow, rectPaper.right, rectSlot.bottom);
    DrawRuler(pDC, rectLeft, FALSE, FALSE, 0);
    DrawRuler(pDC, rectTop, TRUE, FALSE, 0);
    DrawRuler(pDC, rectRight, FALSE, TRUE, 2);
    DrawRuler(pDC, rectBottom, TRUE, TRUE, 2);
}

namespace {

// Adds a line such as "- 2 boxes overlap the left page margin (A, B)". The line break goes in
// front of later lines only, so the report neither starts nor ends with one.
void AddLayoutProblem(CString& strReport, const CStringArray& names, LPCTSTR pszSubject)
{
    if (names.GetSize() == 0)
        return;
    if (!strReport.IsEmpty())
        strReport += "\n";
    CString strLine;
    strLine.Format("- %d %s %s (", static_cast<int>(names.GetSize()),
                   names.GetSize() == 1 ? "box overlaps" : "boxes overlap", pszSubject);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        if (i > 0)
            strLine += ", ";
        strLine += names.GetAt(i);
    }
    strReport += strLine + ")";
}

} // namespace

CString CDocFormWnd::CheckLayout()
{
    if (!m_form.m_bLaidOut)
        Realize();
    // Realize may leave the form without a layout, so the flag is tested again before any box
    // rectangle is used.
    if (!m_form.m_bLaidOut)
        return CString();
    const int nContentWidth = m_form.m_nPageWidth;
    const int nPageHeight = m_form.m_nPageHeight;
    CStringArray left, right, bottom, overlapping;
    const int nBoxes = m_form.GetBoxCount();
    for (int i = 0; i < nBoxes; ++i) {
        const CBox* pBox = m_form.GetBox(i);
        const CRect& rect = pBox->m_rect;
        const CString& strName = pBox->m_data.m_strName;
        if (rect.left < 0)
            left.Add(strName);
        if (rect.right > nContentWidth)
            right.Add(strName);
        // Pages follow each other in one vertical coordinate, so dividing by the page height gives
        // the page. The bottom edge is exclusive: with a height of 1000, a box from 900 to 1000
        // stays on page 0, while one ending at 1001 is reported.
        if (nPageHeight >= 1 && !pBox->m_data.m_bAllowPageSpanning &&
            rect.top / nPageHeight != (rect.bottom - 1) / nPageHeight)
            bottom.Add(strName);
        // The search covers all other boxes, not just later ones, so both partners of an overlap
        // are named; stopping at the first hit names each box once. Boxes that merely share an
        // edge do not intersect.
        for (int j = 0; j < nBoxes; ++j) {
            CRect rectBoth;
            if (j != i && rectBoth.IntersectRect(&rect, &m_form.GetBox(j)->m_rect)) {
                overlapping.Add(strName);
                break;
            }
        }
    }
    CString strReport;
    AddLayoutProblem(strReport, left, "the left page margin");
    AddLayoutProblem(strReport, right, "the right page margin");
    AddLayoutProblem(strReport, bottom, "the bottom page margin");
    AddLayoutProblem(strReport, overlapping, "with each other");
    return strReport;
}
