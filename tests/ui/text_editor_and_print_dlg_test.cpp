// The multi-line editor of one-line fields and printing a text without a
// dialog.
#include "ui/multiline_text_edit_dlg.h"
#include "ui/my_edit.h"
#include "ui/text_print_no_ui_dlg.h"

#include "platform/gui/file_dialog.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/gui.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/window_qt.h"
#include "tests/support/pdf_words.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_mouse.h"
#include "tests/ui/ui_test_support.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

CRect ItemRect(CWnd* dialog, UINT id)
{
    std::vector<ChildInfo> children = ListChildren(dialog);
    const ChildInfo* child = FindChild(children, id);
    return child != nullptr ? child->rect : CRect();
}

} // namespace

TEST(MultilineTextEditDlg, EditedTextComesBackWithLineFeeds)
{
    CMultilineTextEditDlg dlg(IDD_MULTILINE_TEXT_EDIT, nullptr);
    // a lone CR stays
    dlg.SetText("x\ry\r\n");
    EXPECT_STREQ("x\ry\n", (const char*)dlg.GetResult());
    dlg.SetText("one\r\ntwo");
    CString shown;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        wnd->GetDlgItemText(IDC_MULTILINE_TEXT_EDIT, shown);
        wnd->SetDlgItemText(IDC_MULTILINE_TEXT_EDIT, "a\r\nb\r\nc");
        ClickButton(wnd, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_STREQ("one\r\ntwo", (const char*)shown);
    EXPECT_STREQ("a\nb\nc", (const char*)dlg.GetResult());
}

namespace {

// A double click of the left button on a window, as Qt delivers it.
void DoubleClick(CWnd* wnd)
{
    QWidget* widget = QtWidgetFromHwnd(wnd->GetSafeHwnd());
    ASSERT_NE(widget, nullptr);
    DoubleClickWidget(widget);
}

} // namespace

// A double click on a one-line field with an editor template opens the whole text in
// the multi-line editor; OK puts the edited text back, Cancel leaves it.
TEST(MultilineTextEditDlg, DoubleClickOnAFieldOpensTheEditor)
{
    CFrameWnd* host = new CFrameWnd;
    ASSERT_TRUE(host->Create(nullptr, "Fields"));
    host->ShowWindow(SW_SHOW);
    CMyEdit field;
    ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 200, 20), host, 130));
    field.SetWindowText("first line");
    field.m_nMultilineEditorId = IDD_MULTILINE_TEXT_EDIT;

    CString shown;
    CWnd* owner = nullptr;
    AfxPushModalAnswer("", [&](CWnd* editor) {
        editor->GetDlgItemText(IDC_MULTILINE_TEXT_EDIT, shown);
        owner = editor->GetParent();
        editor->SetDlgItemText(IDC_MULTILINE_TEXT_EDIT, "first line\r\nsecond line");
        ClickButton(editor, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    DoubleClick(&field);
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    EXPECT_STREQ("first line", (const char*)shown);
    EXPECT_EQ(host, owner);
    CString text;
    field.GetWindowText(text);
    EXPECT_STREQ("first line\nsecond line", (const char*)text);

    AfxPushModalAnswer("", [&](CWnd* editor) {
        editor->SetDlgItemText(IDC_MULTILINE_TEXT_EDIT, "thrown away");
        return IDCANCEL;
    });
    DoubleClick(&field);
    field.GetWindowText(text);
    EXPECT_STREQ("first line\nsecond line", (const char*)text);

    // Without a template a double click stays with the edit itself.
    field.m_nMultilineEditorId = 0;
    DoubleClick(&field);
    field.GetWindowText(text);
    EXPECT_STREQ("first line\nsecond line", (const char*)text);
    field.DestroyWindow();
    host->DestroyWindow();
}

TEST(MultilineTextEditDlg, CancelAndReadOnlyLeaveTheText)
{
    CMultilineTextEditDlg dlg(IDD_MULTILINE_TEXT_EDIT, nullptr);
    dlg.SetText("keep");
    dlg.m_bReadOnly = TRUE;
    BOOL readOnly = FALSE;
    LRESULT limit = 0;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        CWnd* edit = wnd->GetDlgItem(IDC_MULTILINE_TEXT_EDIT);
        readOnly = (edit->GetStyle() & ES_READONLY) != 0;
        limit = edit->SendMessage(EM_GETLIMITTEXT, 0, 0);
        wnd->SetDlgItemText(IDC_MULTILINE_TEXT_EDIT, "changed");
        return IDCANCEL;
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(4194304, limit);
    EXPECT_STREQ("keep", (const char*)dlg.GetResult());
}

TEST(MultilineTextEditDlg, ButtonsKeepToTheCornerWhileTheEditGrows)
{
    CMultilineTextEditDlg dlg(IDD_MULTILINE_TEXT_EDIT, nullptr);
    CRect editBefore, editAfter, okBefore, okAfter, noteBefore, noteAfter, clientBefore, clientAfter;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        wnd->GetClientRect(&clientBefore);
        editBefore = ItemRect(wnd, IDC_MULTILINE_TEXT_EDIT);
        okBefore = ItemRect(wnd, IDOK);
        noteBefore = ItemRect(wnd, IDC_MULTILINE_TEXT_NOTE);
        CRect window;
        wnd->GetWindowRect(&window);
        wnd->SetWindowPos(nullptr, 0, 0, window.Width() + 100, window.Height() + 60, SWP_NOMOVE | SWP_NOZORDER);
        wnd->GetClientRect(&clientAfter);
        editAfter = ItemRect(wnd, IDC_MULTILINE_TEXT_EDIT);
        okAfter = ItemRect(wnd, IDOK);
        noteAfter = ItemRect(wnd, IDC_MULTILINE_TEXT_NOTE);
        return IDCANCEL;
    });
    dlg.DoModal();
    int dx = clientAfter.Width() - clientBefore.Width(), dy = clientAfter.Height() - clientBefore.Height();
    ASSERT_GT(dx, 0);
    EXPECT_EQ(editBefore.TopLeft(), editAfter.TopLeft());
    EXPECT_EQ(editBefore.Width() + dx, editAfter.Width());
    EXPECT_EQ(editBefore.Height() + dy, editAfter.Height());
    EXPECT_EQ(okBefore.right + dx, okAfter.right);
    EXPECT_EQ(okBefore.bottom + dy, okAfter.bottom);
    EXPECT_EQ(okBefore.Size(), okAfter.Size());
    EXPECT_EQ(noteBefore.left, noteAfter.left);
    EXPECT_EQ(noteBefore.top + dy, noteAfter.top);
}

namespace {

CString g_printedTitle, g_printJobText, g_shownWhilePrinting;
int g_nPrints = 0;
CWnd* g_pPrintingDlg = nullptr;

BOOL RecordPrint(CDocument*, const char* title, const char* text)
{
    ++g_nPrints;
    g_shownWhilePrinting.Empty();
    if (g_pPrintingDlg != nullptr && g_pPrintingDlg->GetSafeHwnd() != nullptr)
        for (const ChildInfo& child : ListChildren(g_pPrintingDlg))
            g_shownWhilePrinting += child.text;
    g_printedTitle = title;
    g_printJobText = text;
    return TRUE;
}

} // namespace

TEST(TextPrintNoUIDlg, PrintsAtOnceAndCloses)
{
    CTestPrintJob printJob(&RecordPrint);
    g_nPrints = 0;
    {
        CTextPrintNoUIDlg dlg(nullptr, nullptr);
        EXPECT_STREQ("line 1\r\nline 2", (const char*)dlg.SetText("line 1\r\nline 2"));
        dlg.m_strCaption = "Print Info";
        // no answer is given: the window's own posted command prints and ends it
        g_pPrintingDlg = &dlg;
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_EQ(1, g_nPrints);
        EXPECT_STREQ("line 1\r\nline 2", (const char*)g_printJobText);
        EXPECT_STREQ("Printing...", (const char*)g_shownWhilePrinting);
        EXPECT_STREQ("Print Info", (const char*)g_printedTitle);
    }
    {
        CTextPrintNoUIDlg dlg(nullptr, nullptr);
        dlg.m_bExplicitTitle = TRUE;
        dlg.m_strTitle = "Job title";
        dlg.SetText(nullptr);
        g_pPrintingDlg = &dlg;
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_STREQ("Job title", (const char*)g_printedTitle);
        EXPECT_STREQ("", (const char*)g_printJobText);
    }
    g_pPrintingDlg = nullptr;
}

// Without a print job of the program's own the text goes to the default printer; on the
// "PDF file" printer the Save box asks for the file first, over the main window that the
// dialog has disabled, and takes the name the user types.
TEST(TextPrintNoUIDlg, OnThePdfPrinterTheFileIsNamedInTheSaveBoxFirst)
{
    char printer[256] = {};
    DWORD size = sizeof printer;
    ASSERT_TRUE(GetDefaultPrinter(printer, &size));
    if (!AfxIsPdfFilePrinter(printer))
        GTEST_SKIP() << "the default printer is " << printer;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath("notes.pdf").toStdString();
    CFrameWnd* frame = new CFrameWnd; // deletes itself when its window goes
    ASSERT_TRUE(frame->Create(nullptr, "Kennel"));
    frame->ShowWindow(SW_SHOW);
    CWnd* mainBefore = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = frame;
    bool mainWindowDisabled = false;
    AfxPushFileDialogUser([&](CFileDialog&) {
        mainWindowDisabled = !frame->IsWindowEnabled();
        ASSERT_NE(nullptr, VisibleWindowTitled("Save As"));
        ASSERT_TRUE(TypeOverIn("Save As", path.c_str()));
        EXPECT_TRUE(PressKeyAtTheFocus(Qt::Key_Return));
    });
    {
        CTextPrintNoUIDlg dlg(nullptr, nullptr);
        dlg.SetText("Sire: Dralec Sovereign\r\nDam: Dralec Sovran");
        dlg.m_strCaption = "Mating Notes";
        EXPECT_EQ(IDOK, dlg.DoModal());
    }
    EXPECT_TRUE(mainWindowDisabled);
    std::string printed;
    for (const CPdfWord& word : ReadPdfWords(path))
        printed += word.text + " ";
    EXPECT_NE(std::string::npos, printed.find("Dam: Dralec Sovran")) << printed;
    AfxGetApp()->m_pMainWnd = mainBefore;
    frame->DestroyWindow();
}
