/*
 * Draws the guides' pictures on a device context, with lengths given in millimetres or points and
 * turned into pixels for the resolution asked for. A name is looked up in one table, which pairs a
 * height function with a draw function; a caller can ask for the height to reserve room and then
 * have the picture drawn down from its corner. The spreadsheet's cell texts all come from one
 * function, so the grid, the file lines drawn below it and the lines handed to other code agree.
 */
#include "render/guide_figures.h"

#include "foundation/term_expansion.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/gdi_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Keeps a reference to the place, not a copy, so the caller's structure must outlive the canvas.
class CFigureCanvas {
public:
    explicit CFigureCanvas(const GUIDE_FIGURE_PLACE& place) : m_place(place), m_dc(place.pDC) {}

    int Mm(double mm) const { return MmAt(mm, m_place.nDpi); }
    // Rounds to the nearest pixel: 40 mm at 600 dpi is 944.88, so 945. A resolution below 1 counts
    // as 1. Being static, it serves the height functions, which have no device context.
    static int MmAt(double mm, int dpi) { return static_cast<int>(std::lround(mm * std::max(1, dpi) / 25.4)); }
    int Points(int points) const { return MulDiv(points, std::max(1, m_place.nDpi), 72); }
    int Left() const { return m_place.nLeft; }
    int Top() const { return m_place.nTop; }
    BOOL American() const { return m_place.bAmerican; }
    CDC* Dc() const { return m_dc; }

private:
    const GUIDE_FIGURE_PLACE& m_place;
    CDC* m_dc;
};

// A font of the guides' figures, selected while it lives.
class CFigureFont {
public:
    CFigureFont(const CFigureCanvas& canvas, int points, BOOL bold, const char* face = "Arial") : m_dc(canvas.Dc())
    {
        const BYTE pitch = std::strcmp(face, "Arial") == 0 ? DEFAULT_PITCH | FF_SWISS : FIXED_PITCH | FF_MODERN;
        // A negative height asks for the size of the characters themselves, without the internal
        // leading, which is how point sizes are meant: 10 points at 600 dpi gives -83.
        m_font.CreateFont(-canvas.Points(points), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                          ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitch, face);
        m_old = m_dc->SelectObject(&m_font);
    }
    // The old font goes back before m_font is destroyed, since GDI should not delete an object
    // still selected. Fonts on one context must therefore end in the reverse order of their
    // making, which block scopes ensure.
    ~CFigureFont() { m_dc->SelectObject(m_old); }
    CFigureFont(const CFigureFont&) = delete;
    CFigureFont& operator=(const CFigureFont&) = delete;

private:
    CDC* m_dc;
    CFont m_font;
    CFont* m_old = nullptr;
};

// The outline comes from whatever pen the caller has selected. Returns the rectangle so that a
// call can be nested in the one that writes the text.
CRect FilledBox(CDC* dc, const CRect& rect, COLORREF fill)
{
    CBrush brush(fill);
    CBrush* old = dc->SelectObject(&brush);
    dc->Rectangle(&rect);
    dc->SelectObject(old);
    return rect;
}

// The pedigree of a new animal: it, its father and mother, and their parents as
// empty boxes.
int PedigreeHeight(int dpi) { return CFigureCanvas::MmAt(44, dpi); }

// Three columns, left to right, on a band 40 mm high that starts 2 mm down; with 2 mm below it,
// that makes the 44 mm of PedigreeHeight. Change the two together.
void DrawPedigree(const CFigureCanvas& canvas)
{
    CDC* dc = canvas.Dc();
    const int top = canvas.Top() + canvas.Mm(2);
    const int left = canvas.Left() + canvas.Mm(6);
    const int boxWidth = canvas.Mm(40);
    const int boxHeight = canvas.Mm(10);
    const int smallWidth = canvas.Mm(32);
    const int smallHeight = canvas.Mm(7);
    const int gap = canvas.Mm(10);
    CFigureFont font(canvas, 10, FALSE);
    CPen pen(PS_SOLID, std::max(1, canvas.Points(1)), GUIDE_INK);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GUIDE_INK);

    auto box = [&](int x, int centreY, int width, int height, COLORREF fill, const char* label) {
        const CRect rect = FilledBox(dc, CRect(x, centreY - height / 2, x + width, centreY + height / 2), fill);
        if (label != nullptr) {
            CRect textRect = rect;
            dc->DrawText(ExpandTermsText(label), &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        return rect;
    };
    // A parent's line: from the child's right edge across, then up or down to the parent.
    auto link = [&](const CRect& child, const CRect& parent) {
        // The upright stands halfway across the gap, so the lines to both parents of one child
        // share their first stretch and fork there.
        const int middle = child.right + gap / 2;
        dc->MoveTo(child.right, child.CenterPoint().y);
        dc->LineTo(middle, child.CenterPoint().y);
        dc->LineTo(middle, parent.CenterPoint().y);
        dc->LineTo(parent.left, parent.CenterPoint().y);
    };
    // Centres by halves, quarters and eighths of the band: the animal at 20 mm, the parents at 10
    // and 30, the grandparents at 5, 15, 25 and 35. Boxes 7 mm high at 5 mm from their parent's
    // centre leave 3 mm between neighbours.
    const int span = canvas.Mm(40);
    const CRect animal = box(left, top + span / 2, boxWidth, boxHeight, GUIDE_BOX_FILL, "The new ~animal~");
    const int parentsX = animal.right + gap;
    const CRect father = box(parentsX, top + span / 4, boxWidth, boxHeight, GUIDE_BOX_FILL, "~Father~");
    const CRect mother = box(parentsX, top + span * 3 / 4, boxWidth, boxHeight, GUIDE_BOX_FILL, "~Mother~");
    link(animal, father);
    link(animal, mother);
    // The father's edge serves for both parents, whose boxes have the same left and width.
    const int grandX = father.right + gap;
    for (const CRect& parent : {father, mother}) {
        const int centre = parent.CenterPoint().y;
        link(parent, box(grandX, centre - span / 8, smallWidth, smallHeight, GUIDE_FAINT_FILL, nullptr));
        link(parent, box(grandX, centre + span / 8, smallWidth, smallHeight, GUIDE_FAINT_FILL, nullptr));
    }
    dc->SelectObject(oldPen);
    dc->SetTextColor(RGB(0, 0, 0));
}

// A herd's spreadsheet: one row an animal, the column names in the first row, its
// parents and breeder by name; below it the same rows as the CSV file saved from it.
struct SPREADSHEET_ROW {
    const char* cells[6];
};

// One width for each of the six cells of a row; the number of columns is taken from this array, so
// it must match the cells array.
const double kColumnWidths[] = {34, 11, 22, 28, 28, 24}; // mm
const double kRowNumberWidth = 7;
const double kRowHeight = 6;
// Also the number of rows SpreadsheetCell holds, the column names included; a larger value would
// read past them.
const int kCsvLines = 4;

// The cells with their terms expanded; the dates in the wording's order.
CString SpreadsheetCell(int row, int column, BOOL american)
{
    static const SPREADSHEET_ROW rows[] = {
        {{"Name", "Sex", "DOB", "~Father~", "~Mother~", "Breeder"}},
        {{"Bramble Star", "~FemaleAnimalLetter~", "12/03/2019", "Oakhill Duke", "Meadow Rose", "Jane Smith"}},
        {{"Oakhill Duke", "~MaleAnimalLetter~", "02/05/2015", "", "", ""}},
        {{"Meadow Rose", "~FemaleAnimalLetter~", "21/04/2016", "", "", "Jane Smith"}},
    };
    CString cell = ExpandTermsText(rows[row].cells[column]);
    // Swaps day and month: "12/03/2019" becomes "03/" + "12/" + "2019". The column names and empty
    // dates fail the tests and stay as they are.
    if (american && column == 2 && row > 0 && cell.GetLength() == 10)
        cell = cell.Mid(3, 3) + cell.Left(3) + cell.Mid(6);
    return cell;
}

// 2 + 30 + 9 + 18 + 5 = 64 mm. The drawing ends at 62 mm, as the file's box adds 3 mm of margins
// to its lines, which leaves 2 mm below.
int SpreadsheetHeight(int dpi)
{
    // The grid of a letters row and four rows, the caption and the file's lines.
    return CFigureCanvas::MmAt(2 + 5 * kRowHeight + 9 + kCsvLines * 4.5 + 5, dpi);
}

void DrawSpreadsheet(const CFigureCanvas& canvas)
{
    CDC* dc = canvas.Dc();
    const int left = canvas.Left() + canvas.Mm(4);
    const int top = canvas.Top() + canvas.Mm(2);
    const int rowHeight = canvas.Mm(kRowHeight);
    const int padding = canvas.Mm(1.2);
    CPen grid(PS_SOLID, std::max(1, canvas.Points(1) / 2), RGB(166, 166, 166));
    CPen* oldPen = dc->SelectObject(&grid);
    dc->SetBkMode(TRANSPARENT);

    // Left edges of the row numbers and then of each column, with the right edge of the last one
    // at the end, so cellRect can always read the entry after its column.
    std::vector<int> columnLefts{left, left + canvas.Mm(kRowNumberWidth)};
    for (const double width : kColumnWidths)
        columnLefts.push_back(columnLefts.back() + canvas.Mm(width));
    const int right = columnLefts.back();
    const BOOL american = canvas.American();
    auto cellRect = [&](int row, int column) {
        // Rectangle leaves out the right and bottom edges, so the extra pixel lays each cell's
        // border over its neighbour's instead of drawing a double line.
        return CRect(columnLefts[size_t(column)], top + row * rowHeight, columnLefts[size_t(column) + 1] + 1,
                     top + (row + 1) * rowHeight + 1);
    };
    auto text = [&](const CRect& rect, const CString& value, UINT alignment) {
        CRect inner(rect.left + padding, rect.top, rect.right - padding, rect.bottom);
        dc->DrawText(value, &inner, alignment | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    };
    const int columns = static_cast<int>(std::size(kColumnWidths));
    {
        // The sheet's own letters and numbers, faint, as a spreadsheet shows them.
        CFigureFont font(canvas, 8, FALSE);
        dc->SetTextColor(GUIDE_FAINT);
        FilledBox(dc, cellRect(0, 0), GUIDE_FAINT_FILL);
        for (int column = 0; column < columns; ++column)
            text(FilledBox(dc, cellRect(0, column + 1), GUIDE_FAINT_FILL), CString(char('A' + column)), DT_CENTER);
        for (int row = 1; row <= 4; ++row) {
            CString number;
            number.Format("%d", row);
            text(FilledBox(dc, cellRect(row, 0), GUIDE_FAINT_FILL), number, DT_CENTER);
        }
    }
    for (int row = 1; row <= 4; ++row) {
        // Made anew for each row, as only the column names are bold.
        CFigureFont font(canvas, 9, row == 1);
        dc->SetTextColor(row == 1 ? GUIDE_INK : RGB(0, 0, 0));
        for (int column = 0; column < columns; ++column)
            text(FilledBox(dc, cellRect(row, column + 1), row == 1 ? GUIDE_BOX_FILL : RGB(255, 255, 255)),
                 SpreadsheetCell(row - 1, column, american), DT_LEFT);
    }

    // The same rows as the file saved from them holds them.
    const int captionTop = top + 5 * rowHeight + canvas.Mm(3);
    {
        CFigureFont font(canvas, 9, FALSE);
        dc->SetTextColor(GUIDE_FAINT);
        CRect caption(left, captionTop, right, captionTop + canvas.Mm(5));
        dc->DrawText("The same rows saved as a CSV file:", &caption, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
    const int lineHeight = canvas.Mm(4.5);
    const CRect file(left, captionTop + canvas.Mm(6), right,
                     captionTop + canvas.Mm(6) + kCsvLines * lineHeight + canvas.Mm(3));
    CPen framePen(PS_SOLID, std::max(1, canvas.Points(1) / 2), GUIDE_INK);
    // The pen to restore is already in oldPen, so the grid pen returned here is not kept.
    dc->SelectObject(&framePen);
    FilledBox(dc, file, GUIDE_FAINT_FILL);
    CFigureFont font(canvas, 9, FALSE, "Courier New");
    dc->SetTextColor(RGB(0, 0, 0));
    CStringArray lines;
    GetGuideSpreadsheetLines(american, lines);
    for (int row = 0; row < kCsvLines; ++row) {
        const CString& line = lines[row];
        CRect lineRect(file.left + canvas.Mm(2), file.top + canvas.Mm(1.5) + row * lineHeight, file.right,
                       file.top + canvas.Mm(1.5) + (row + 1) * lineHeight);
        dc->DrawText(line, &lineRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // Takes framePen out of the context before it is destroyed; the grid pen left it earlier.
    dc->SelectObject(oldPen);
    dc->SetTextColor(RGB(0, 0, 0));
}

} // namespace

void GetGuideSpreadsheetLines(BOOL american, CStringArray& lines)
{
    lines.RemoveAll();
    // Cells are joined without quoting, so a comma in a cell's text would shift the columns after
    // it. Empty cells keep their commas: the row of Oakhill Duke ends in ",,,".
    for (int row = 0; row < kCsvLines; ++row) {
        CString line;
        for (int column = 0; column < static_cast<int>(std::size(kColumnWidths)); ++column) {
            if (column > 0)
                line += ',';
            line += SpreadsheetCell(row, column, american);
        }
        lines.Add(line);
    }
}

namespace {

struct GUIDE_FIGURE {
    const char* pszName;
    int (*height)(int dpi);
    void (*draw)(const CFigureCanvas& canvas);
};

// A new figure needs only its entry here; its height function must cover all that its draw
// function paints, since nothing clips the drawing.
const GUIDE_FIGURE s_figures[] = {
    {"pedigree", &PedigreeHeight, &DrawPedigree},
    {"spreadsheet", &SpreadsheetHeight, &DrawSpreadsheet},
};

// Names match exactly, case included; a null name finds nothing.
const GUIDE_FIGURE* FindFigure(const char* name)
{
    for (const GUIDE_FIGURE& figure : s_figures)
        if (name != nullptr && std::strcmp(figure.pszName, name) == 0)
            return &figure;
    return nullptr;
}

} // namespace

int GetGuideFigureHeight(const char* name, int dpi)
{
    const GUIDE_FIGURE* figure = FindFigure(name);
    return figure != nullptr ? figure->height(dpi) : 0;
}

BOOL DrawGuideFigure(const char* name, const GUIDE_FIGURE_PLACE& place)
{
    const GUIDE_FIGURE* figure = FindFigure(name);
    // Tested before the canvas is made, because the draw functions use the context unchecked.
    if (figure == nullptr || place.pDC == nullptr)
        return FALSE;
    figure->draw(CFigureCanvas(place));
    return TRUE;
}
