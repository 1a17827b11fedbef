/*
 * Draws the toolbar's picture strip in a memory DC, cell beside cell, and keeps the result as a
 * packed bitmap in one static vector. RegisterMainToolbarPictures runs the whole path: for each
 * cell a CCellPainter moves DrawPictogram's shapes to the cell's place and the label is written
 * below them; at the end the pixels are read back behind a 40-byte header and registered as a
 * resource. The cell number ties the parts together, since it picks the position, the pictogram,
 * the label and the help mark.
 */
#include "app/toolbar_pictures.h"

#include "foundation/term_expansion.h"
#include "platform/core/byte_order.h"
#include "platform/core/win_resource.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/gdi_object.h"

#include <vector>

namespace {

const int kCellWidth = TOOLBAR_PICTURE_WIDTH;
const int kCellHeight = TOOLBAR_PICTURE_HEIGHT;
const int kPictureCount = 12;
const UINT kBitmapId = 103;
// The toolbar shows this grey as its own face.
const COLORREF kTransparent = RGB(192, 192, 192);
const COLORREF kInk = RGB(40, 40, 60);

// A function-local static is built on first use and lives to the program's end, so the registered
// bytes outlast the call that made them.
std::vector<BYTE>& Pictures()
{
    static std::vector<BYTE> packed;
    return packed;
}

// Drawing within one cell: coordinates are of the 32 x 32 pictogram area.
class CCellPainter {
public:
    // The 32-pixel pictogram is centred in the 48-pixel cell with 8 pixels free on each side: cell
    // 2 starts at x 96, so its pictogram starts at 104. The DC must outlive the painter, which
    // holds only a reference.
    CCellPainter(CDC& dc, int cell) : m_dc(dc), m_left(cell * kCellWidth + 8), m_top(2), m_pen(PS_SOLID, 1, kInk)
    {
        m_oldPen = m_dc.SelectObject(m_pen.m_hObject);
    }
    // The DC lets go of the cell's pen and brush before they are deleted.
    ~CCellPainter()
    {
        m_dc.SelectObject(m_oldPen);
        // m_oldBrush stays null until the first filled shape, so a cell of lines alone would have
        // no brush to put back.
        if (m_oldBrush != nullptr)
            m_dc.SelectObject(m_oldBrush);
    }
    CCellPainter(const CCellPainter&) = delete;
    CCellPainter& operator=(const CCellPainter&) = delete;

    POINT At(int x, int y) const { return POINT{m_left + x, m_top + y}; }

    void Polygon(std::initializer_list<POINT> points, COLORREF fill)
    {
        std::vector<POINT> shifted;
        for (const POINT& p : points)
            shifted.push_back(At(p.x, p.y));
        Use(fill);
        m_dc.Polygon(shifted.data(), static_cast<int>(shifted.size()));
    }
    void Box(int left, int top, int right, int bottom, COLORREF fill)
    {
        Use(fill);
        m_dc.Rectangle(m_left + left, m_top + top, m_left + right, m_top + bottom);
    }
    void Round(int left, int top, int right, int bottom, COLORREF fill)
    {
        Use(fill);
        m_dc.Ellipse(m_left + left, m_top + top, m_left + right, m_top + bottom);
    }
    // LineTo stops short of its end point, so a line from 9 to 21 inks x 9 to 20.
    void Line(int x0, int y0, int x1, int y1)
    {
        CPen pen(PS_SOLID, 1, kInk);
        CPen* old = m_dc.SelectObject(&pen);
        m_dc.MoveTo(m_left + x0, m_top + y0);
        m_dc.LineTo(m_left + x1, m_top + y1);
        m_dc.SelectObject(old);
    }

private:
    // The brush in use is deleted only once the next one has replaced it in the DC.
    void Use(COLORREF fill)
    {
        CBrush brush(fill);
        const HGDIOBJ previous = m_dc.SelectObject(brush.m_hObject);
        // Only the first call meets the DC's original brush. Later calls get back the painter's
        // own previous brush, which must not become the one to restore.
        if (m_oldBrush == nullptr)
            m_oldBrush = previous;
        m_brush.DeleteObject();
        // Detach hands the handle over to m_brush, so the local brush's destructor does not delete
        // the brush the DC is now using.
        m_brush.Attach(brush.Detach());
    }

    CDC& m_dc;
    int m_left;
    int m_top;
    CBrush m_brush;
    CPen m_pen;
    HGDIOBJ m_oldPen = nullptr;
    HGDIOBJ m_oldBrush = nullptr;
};

const COLORREF kBlue = RGB(52, 120, 200);
const COLORREF kGreen = RGB(40, 150, 70);
const COLORREF kYellow = RGB(240, 190, 60);
const COLORREF kBrown = RGB(150, 100, 50);
const COLORREF kRed = RGB(200, 60, 60);
const COLORREF kPaper = RGB(255, 255, 255);
const COLORREF kMetal = RGB(150, 150, 160);

void DrawCard(CCellPainter& p)
{
    p.Box(5, 2, 25, 29, kPaper);
    // Gives three text lines, at y 8, 13 and 18; the next step, 23, is past the limit.
    for (int y = 8; y <= 22; y += 5)
        p.Line(9, y, 21, y);
}

// Later shapes paint over earlier ones, so the calls within a case run from back to front. An
// index without a case draws nothing and leaves the cell grey.
void DrawPictogram(CCellPainter& p, int index)
{
    switch (index) {
        case 0: // back
            p.Polygon({{2, 16}, {15, 4}, {15, 11}, {30, 11}, {30, 21}, {15, 21}, {15, 28}}, kBlue);
            break;
        // The back arrow mirrored: each x becomes 32 - x, which moves the tip from 2 to 30.
        case 1: // forward
            p.Polygon({{30, 16}, {17, 4}, {17, 11}, {2, 11}, {2, 21}, {17, 21}, {17, 28}}, kBlue);
            break;
        case 2: // add
            DrawCard(p);
            p.Polygon({{19, 12},
                       {24, 12},
                       {24, 17},
                       {29, 17},
                       {29, 22},
                       {24, 22},
                       {24, 27},
                       {19, 27},
                       {19, 22},
                       {14, 22},
                       {14, 17},
                       {19, 17}},
                      kGreen);
            break;
        case 3: // update
            DrawCard(p);
            p.Polygon({{27, 6}, {31, 10}, {16, 25}, {11, 27}, {13, 21}}, kYellow);
            break;
        case 4: // litter: three paw prints
            for (int i = 0; i < 3; ++i) {
                const int x = 2 + i * 10;
                const int y = i == 1 ? 4 : 12;
                p.Round(x, y + 7, x + 9, y + 15, kBrown);
                p.Round(x, y + 2, x + 3, y + 6, kBrown);
                p.Round(x + 3, y, x + 6, y + 5, kBrown);
                p.Round(x + 6, y + 2, x + 9, y + 6, kBrown);
            }
            break;
        case 5: // print
            p.Box(9, 2, 23, 14, kPaper);
            p.Box(3, 12, 29, 25, kMetal);
            p.Box(8, 21, 24, 31, kPaper);
            p.Line(11, 25, 21, 25);
            p.Line(11, 28, 21, 28);
            break;
        case 6: // breeders and owners: two people
            p.Round(4, 4, 14, 14, kYellow);
            p.Polygon({{1, 30}, {3, 18}, {15, 18}, {17, 30}}, kBlue);
            p.Round(17, 6, 27, 16, kYellow);
            p.Polygon({{14, 31}, {16, 20}, {28, 20}, {30, 31}}, kGreen);
            break;
        case 7: // e-mail: an envelope
            p.Box(2, 7, 30, 26, kPaper);
            p.Polygon({{2, 7}, {16, 18}, {30, 7}}, kYellow);
            p.Line(2, 25, 12, 16);
            p.Line(30, 25, 20, 16);
            break;
        case 8: // website: a globe
            p.Round(3, 2, 29, 28, kBlue);
            p.Polygon({{9, 7}, {15, 6}, {17, 11}, {13, 16}, {8, 14}}, kGreen);
            p.Polygon({{18, 15}, {25, 13}, {27, 19}, {21, 25}, {17, 21}}, kGreen);
            p.Line(3, 15, 29, 15);
            p.Line(16, 2, 16, 28);
            break;
        case 9: // save: a disk
            p.Box(3, 3, 29, 29, kBlue);
            p.Box(8, 3, 24, 13, kPaper);
            p.Box(19, 5, 22, 11, kMetal);
            p.Box(8, 18, 24, 29, kMetal);
            break;
        // Only the disc is drawn here; RegisterMainToolbarPictures adds the question mark, since
        // that takes a font.
        case 10: // help
            p.Round(3, 2, 29, 28, kBlue);
            break;
        case 11: // tutorial: an open book
            p.Polygon({{2, 8}, {15, 5}, {16, 28}, {3, 30}}, kPaper);
            p.Polygon({{16, 5}, {30, 8}, {29, 30}, {16, 28}}, kPaper);
            p.Line(5, 12, 13, 10);
            p.Line(5, 17, 13, 15);
            p.Line(19, 10, 27, 12);
            p.Line(19, 15, 27, 17);
            p.Polygon({{13, 28}, {16, 31}, {19, 28}}, kRed);
            break;
        default: break;
    }
}

// Entry n names the picture that case n of DrawPictogram draws, so the two must be reordered
// together.
const char* const kLabels[kPictureCount] = {"Back",     "Forward", "Add", "Update", "~Litter~", "Print",
                                            "Contacts", "Email",   "Web", "Save",   "Help",     "Tutorial"};
// The cell whose pictogram carries the help button's question mark.
const int kHelpCell = 10;

} // namespace

void GetMainToolbarLabels(CStringArray& labels)
{
    labels.RemoveAll();
    for (const char* label : kLabels)
        labels.Add(ExpandTermsText(label));
}

BOOL RegisterMainToolbarPictures()
{
    const int width = kCellWidth * kPictureCount;
    const int height = kCellHeight;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A positive height makes the rows bottom-up, the order the packed bitmap keeps.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section == nullptr || bits == nullptr)
        return FALSE;
    CBitmap bitmap;
    // From here on the CBitmap deletes the section, also on the early return below.
    bitmap.Attach(section);

    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr))
        return FALSE;
    // A fresh memory DC holds a 1 x 1 monochrome bitmap, so the section must be selected before
    // anything is drawn.
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, kTransparent);

    CFont labelFont;
    labelFont.CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    CFont markFont;
    markFont.CreateFont(-22, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    CFont* oldFont = dc.SelectObject(&labelFont);
    dc.SetBkMode(TRANSPARENT);
    for (int cell = 0; cell < kPictureCount; ++cell) {
        {
            CCellPainter painter(dc, cell);
            DrawPictogram(painter, cell);
        }
        // Drawn after the pictogram, whose disc would otherwise cover the mark. The label font
        // then goes back in for the text below.
        if (cell == kHelpCell) {
            // The help button's question mark.
            dc.SelectObject(&markFont);
            dc.SetTextColor(kPaper);
            CRect mark(cell * kCellWidth + 8, 2, cell * kCellWidth + 40, 30);
            dc.DrawText("?", 1, &mark, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            dc.SelectObject(&labelFont);
        }
        dc.SetTextColor(RGB(0, 0, 0));
        const CString label = ExpandTermsText(kLabels[cell]);
        // The pictogram area ends at y 34, and the label gets y 36 to 51. An expanded term can
        // outgrow the 48 pixels; the ellipsis then cuts it before it reaches the next cell.
        CRect area(cell * kCellWidth, 36, (cell + 1) * kCellWidth, kCellHeight);
        dc.DrawText(label, label.GetLength(), &area,
                    DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    dc.SelectObject(oldFont);
    // GetDIBits requires that the bitmap is not selected into a DC, so it comes out before the
    // pixels are read.
    dc.SelectObject(oldBitmap);

    // The packed bitmap: the header, then the picture's bottom-up rows.
    const int rowBytes = (width * 3 + 3) & ~3;
    std::vector<BYTE>& packed = Pictures();
    // Zero-filling also sets the header fields that are not written below, among them the
    // compression, where 0 is BI_RGB.
    packed.assign(40 + static_cast<size_t>(rowBytes) * static_cast<size_t>(height), 0);
    const int rows =
        ::GetDIBits(dc.GetSafeHdc(), section, 0, static_cast<UINT>(height), packed.data() + 40, &info, DIB_RGB_COLORS);
    dc.DeleteDC();
    if (rows != height)
        return FALSE;
    // A bitmap resource starts at its info header, with no file header before it. The fields are
    // filled in only once all 51 rows have been read.
    WriteLE32(packed.data(), 40);
    WriteLE32(packed.data() + 4, static_cast<DWORD>(width));
    WriteLE32(packed.data() + 8, static_cast<DWORD>(height));
    WriteLE16(packed.data() + 12, 1);
    WriteLE16(packed.data() + 14, 24);
    WriteLE32(packed.data() + 20, static_cast<DWORD>(rowBytes * height));
    AfxRegisterResource(RT_BITMAP, kBitmapId, packed.data(), static_cast<DWORD>(packed.size()));
    return TRUE;
}

// Returned by reference, so the next registration changes the bytes a caller is looking at.
const std::vector<BYTE>& GetMainToolbarPictures() { return Pictures(); }
