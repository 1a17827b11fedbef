#include "box_test_support.h"

#include "forms/doc_form.h"
#include "platform/gui/picture_file.h"
#include "platform/gui/printers.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

BoxCanvas::BoxCanvas(int width, int height, int dpi, COLORREF background)
    : m_background(background), m_nWidth(width), m_nHeight(height)
{
    m_dc.CreateCompatibleDC(nullptr);
    HDC screen = ::GetDC(nullptr);
    m_dc.m_nPixelsPerInchX = dpi > 0 ? dpi : ::GetDeviceCaps(screen, LOGPIXELSX);
    m_dc.m_nPixelsPerInchY = dpi > 0 ? dpi : ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    m_bitmap.CreateBitmap(width, height, 1, 32, nullptr);
    m_pOld = m_dc.SelectObject(&m_bitmap);
    m_dc.FillSolidRect(0, 0, width, height, background);
}

BoxCanvas::~BoxCanvas() { m_dc.SelectObject(m_pOld); }

int BoxCanvas::Count(const RECT& area, COLORREF colour, int tolerance)
{
    CRect inside;
    inside.IntersectRect(&area, Rect());
    int count = 0;
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x) {
            const COLORREF pixel = Pixel(x, y);
            if (std::abs(GetRValue(pixel) - GetRValue(colour)) <= tolerance &&
                std::abs(GetGValue(pixel) - GetGValue(colour)) <= tolerance &&
                std::abs(GetBValue(pixel) - GetBValue(colour)) <= tolerance)
                ++count;
        }
    return count;
}

int BoxCanvas::Ink(const RECT& area, int tolerance)
{
    CRect inside;
    inside.IntersectRect(&area, Rect());
    return inside.Width() * inside.Height() - Count(inside, m_background, tolerance);
}

CRect BoxCanvas::InkBox(const RECT& area, int tolerance)
{
    CRect inside;
    inside.IntersectRect(&area, Rect());
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x) {
            const COLORREF pixel = Pixel(x, y);
            if (std::abs(GetRValue(pixel) - GetRValue(m_background)) > tolerance ||
                std::abs(GetGValue(pixel) - GetGValue(m_background)) > tolerance ||
                std::abs(GetBValue(pixel) - GetBValue(m_background)) > tolerance) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
    return box.left == INT_MAX ? CRect(0, 0, 0, 0) : box;
}

std::string BoxCanvas::SavePng(const std::string& name)
{
    const std::string path = PicturePath(name + ".png");
    m_dc.SelectObject(m_pOld);
    SavePictureFile(static_cast<HBITMAP>(m_bitmap.GetSafeHandle()), path.c_str(), PictureFormat::Png);
    m_pOld = m_dc.SelectObject(&m_bitmap);
    return path;
}

TestBoxForm::TestBoxForm(int unitsPerInch, int pageWidth, int pageHeight, int margin)
{
    m_nUnitsPerInchX = m_nUnitsPerInchY = unitsPerInch;
    m_nPageHeight = pageHeight;
    m_nLeftMargin = m_nTopMargin = m_nBottomMargin = margin;
    m_nPrintableWidth = pageWidth - 2 * margin;
    m_nPrintableHeight = pageHeight - 2 * margin;
}

CBox* TestBoxForm::GetLayoutBox(int id) const
{
    for (const auto& box : m_boxes)
        if (box->m_data.m_nId == id)
            return box.get();
    return nullptr;
}

BOOL TestBoxForm::Solve(CReg* context, CDC* dc, int* passes)
{
    for (auto& box : m_boxes)
        box->DiscardLayout();
    int changingPasses = 0;
    for (;;) {
        BOOL changed = FALSE;
        for (auto& box : m_boxes)
            if (box->m_nLayoutFlags != BOX_LAYOUT_COMPLETE && box->SolveStep(context, *this, dc, 0))
                changed = TRUE;
        if (!changed)
            break;
        ++changingPasses;
    }
    if (passes != nullptr)
        *passes = changingPasses;
    return std::all_of(m_boxes.begin(), m_boxes.end(),
                       [](const auto& box) { return box->m_nLayoutFlags == BOX_LAYOUT_COMPLETE; });
}

CString TestBoxForm::Check()
{
    for (auto& box : m_boxes)
        box->DiscardLayout();
    BOOL changed = TRUE;
    while (changed) {
        changed = FALSE;
        for (auto& box : m_boxes)
            if (box->m_nLayoutFlags != BOX_LAYOUT_COMPLETE && box->CheckStep(*this))
                changed = TRUE;
    }
    for (auto& box : m_boxes)
        if (box->m_nLayoutFlags != BOX_LAYOUT_COMPLETE)
            return box->m_data.m_strName;
    return CString();
}

void FixedContentBox::Draw(CReg*, CDC* dc, int, int, const RECT& content, const RECT& clip, UINT flags, DWORD,
                           const RECT&)
{
    ++m_nDraws;
    m_lastContent = content;
    m_lastClip = clip;
    m_nLastFlags = flags;
    CRect meeting;
    if (meeting.IntersectRect(&content, &clip))
        dc->FillSolidRect(&meeting, m_crInk);
}

CDecimal BoxInches(double inches) { return CDecimal::FromDouble(inches, 8); }

double PrintFormToPdf(CDocForm& form, const std::string& pdf, CReg* reg, DWORD record)
{
    CDC dc;
    EXPECT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, nullptr));
    const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
    const CRect page(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    form.PrepareForRecord(reg, record);
    EXPECT_TRUE(form.Layout(reg, &dc, page.Width(), page.Height(), FALSE));
    DOCINFO info{sizeof(DOCINFO), "Form", pdf.c_str(), nullptr, 0};
    EXPECT_GT(dc.StartDoc(&info), 0);
    EXPECT_GT(dc.StartPage(), 0);
    for (int i = 0; i < form.GetBoxCount(); ++i) {
        CBox* box = form.GetBox(i);
        box->DrawBackgroundAndFrame(reg, &dc, 0, 0, box->m_rect, page, BOX_DRAW_CONTENT | BOX_DRAW_PRINTER, 0,
                                    box->m_rect);
    }
    EXPECT_GT(dc.EndPage(), 0);
    EXPECT_GT(dc.EndDoc(), 0);
    return dc.GetDeviceCaps(PHYSICALOFFSETY) * 72.0 / dpi;
}

std::string PdfText(const std::string& pdf)
{
    QProcess tool;
    tool.start("pdftotext", {QString::fromStdString(pdf), "-"});
    tool.waitForFinished(30000);
    return tool.readAllStandardOutput().toStdString();
}

double PdfWordTop(const std::string& pdf, const char* word)
{
    QProcess tool;
    tool.start("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
    tool.waitForFinished(30000);
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    const QRegularExpression pattern(QString(R"re(yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">%1</word>)re")
                                         .arg(QRegularExpression::escape(word)));
    const auto found = pattern.match(html);
    return found.hasMatch() ? found.captured(1).toDouble() : -1;
}

std::string RepeatedMnemonics(CWnd* dialog)
{
    std::map<char, int> uses;
    for (CWnd* child = dialog->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        if (!child->IsWindowVisible())
            continue;
        CString text;
        child->GetWindowText(text);
        for (int i = 0; i + 1 < text.GetLength(); ++i) {
            if (text[i] != '&')
                continue;
            if (text[i + 1] != '&') {
                ++uses[static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])))];
                break;
            }
            ++i;
        }
    }
    std::string repeated;
    for (const auto& [letter, count] : uses)
        if (count > 1)
            repeated += letter;
    return repeated;
}

std::vector<int> TabWalk(CWnd* page, int firstId, int presses)
{
    std::vector<int> visited;
    CWnd* first = page->GetDlgItem(firstId);
    if (first == nullptr)
        return visited;
    first->SetFocus();
    QCoreApplication::processEvents();
    for (int i = 0; i < presses; ++i) {
        HWND focus = ::GetFocus();
        visited.push_back(focus != nullptr ? ::GetDlgCtrlID(focus) : 0);
        if (!PressKeyAtTheFocus(Qt::Key_Tab))
            break;
    }
    return visited;
}
