// What the box page tests share beyond the drawing helpers: the form
// printed to a PDF and read back, and the keyboard checks of a page.
#include "forms/doc_form.h"
#include "platform/gui/printers.h"
#include "tests/boxes/box_page_fixture.h"
#include "tests/support/pdf_words.h"
#include "tests/support/window_keys.h"

#include <QProcess>

#include <cctype>
#include <map>

double PrintFormToPdf(CDocForm& form, const std::string& pdf, CReg* reg, DWORD record)
{
    CDC dc;
    EXPECT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, nullptr));
    const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
    const CRect page(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    // The record is prepared before the layout, and the layout uses the printer's own context and
    // resolution, so the boxes' rectangles are already in device units and are drawn at offset 0,
    // 0 without scaling.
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
    // Layout coordinates start at the corner of the printable area, not of the paper. An offset of
    // 100 device units at 600 dpi gives 100 * 72 / 600 = 12 points.
    return dc.GetDeviceCaps(PHYSICALOFFSETY) * 72.0 / dpi;
}

std::string PdfText(const std::string& pdf)
{
    QProcess tool;
    tool.start("pdftotext", {QString::fromStdString(pdf), "-"});
    // The "-" sends the text to standard output. If the tool does not start or takes over 30
    // seconds, the text is empty or cut short, and a search in it fails.
    tool.waitForFinished(30000);
    return tool.readAllStandardOutput().toStdString();
}

double PdfWordTop(const std::string& pdf, const char* word)
{
    // The whole word has to match: "Sire" does not find "Sire:".
    for (const CPdfWord& found : ReadPdfWords(pdf))
        if (found.text == word)
            return found.top;
    return -1;
}

std::string RepeatedMnemonics(CWnd* dialog)
{
    std::map<char, int> uses;
    for (CWnd* child = dialog->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        if (!child->IsWindowVisible())
            continue;
        CString text;
        child->GetWindowText(text);
        // A doubled "&&" shows a plain ampersand, so both characters are skipped: "Fish && &Chips"
        // counts C. The first mnemonic ends the search, and an "&" at the very end marks nothing.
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
    // Lets Qt deliver the focus change before the loop first asks where the focus is.
    QCoreApplication::processEvents();
    for (int i = 0; i < presses; ++i) {
        HWND focus = ::GetFocus();
        // Noted before the key is pressed, so the list starts with the first control, and the
        // control reached by the last press is not in it. A 0 means that no window had the focus.
        visited.push_back(focus != nullptr ? ::GetDlgCtrlID(focus) : 0);
        if (!PressKeyAtTheFocus(Qt::Key_Tab))
            break;
    }
    return visited;
}
