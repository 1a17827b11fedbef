// The decorative-text browser over the program's own library: the stored path's
// wording and style shown first, each wording's style remembered when switching,
// OK giving the full path of the selected thumbnail or nothing.
#include "boxes/calligraphic_text_browser_dlg.h"

#include "boxes/calligraphic_text_library.h"
#include "boxes/image_thumbnails_wnd.h"
#include "foundation/file_locations.h"
#include "foundation/path_utils.h"
#include "platform/gui/modal_answers.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

// The wording of the display name in the library, -1 when missing.
int WordingNamed(const CCalligraphicTextLibrary& library, const char* name)
{
    for (int i = 0; i < library.GetWordingCount(); ++i)
        if (library.GetWording(i).m_strDisplayName == name)
            return i;
    return -1;
}

void ChooseWording(CCalligraphicTextBrowserDlg& dlg, int wording)
{
    for (int item = 0; item < dlg.m_wordingCombo.GetCount(); ++item)
        if (int(dlg.m_wordingCombo.GetItemData(item)) == wording)
            dlg.m_wordingCombo.SetCurSel(item);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CALLIGRAPHIC_WORDING, CBN_SELCHANGE),
                    LPARAM(dlg.m_wordingCombo.GetSafeHwnd()));
}

TEST(CalligraphicBrowser, ShowsTheStoredStyleAndRemembersEachWordingsChoice)
{
    CCalligraphicTextLibrary library(CombinePath(GetInstallFolder(), DECORATIVE_TEXT_FOLDER));
    const int pedigree = WordingNamed(library, "'Pedigree'");
    const int oneLine = WordingNamed(library, "'Pedigree Certificate' (one line)");
    ASSERT_GE(pedigree, 0);
    ASSERT_GE(oneLine, 0);
    ASSERT_GE(library.GetWording(pedigree).m_styles.GetSize(), 2);
    ASSERT_GE(library.GetWording(oneLine).m_styles.GetSize(), 2);
    const CString stored = "D:\\Old\\DecorativeText\\Pedigree\\" + library.GetWording(pedigree).m_styles[1];

    struct Seen {
        CString caption;
        std::vector<std::string> wordings;
        CString firstSelected;
        BOOL thumbnailsFocused = FALSE;
        CString oneLineSelected;
        CString backSelected;
    } seen;
    AfxPushModalAnswer("Calligraphic Text", [&](CWnd* wnd) {
        auto& dlg = *static_cast<CCalligraphicTextBrowserDlg*>(wnd);
        dlg.GetWindowText(seen.caption);
        for (int item = 0; item < dlg.m_wordingCombo.GetCount(); ++item) {
            CString text;
            dlg.m_wordingCombo.GetLBText(item, text);
            seen.wordings.push_back(LPCTSTR(text));
        }
        if (dlg.m_pThumbnails == nullptr)
            return IDCANCEL;
        seen.firstSelected = dlg.m_pThumbnails->GetSelectedName();
        seen.thumbnailsFocused = CWnd::GetFocus() == dlg.m_pThumbnails;
        for (int pass = 0; pass < 100 && dlg.m_pThumbnails->LoadPendingPictures(30) > 0; ++pass)
            QApplication::processEvents();
        GrabPicture(dlg, "calligraphic_text_browser");
        // another wording, its second style chosen with the keys, then back
        ChooseWording(dlg, oneLine);
        dlg.m_pThumbnails->SetFocus();
        dlg.m_pThumbnails->Select(0);
        QApplication::processEvents();
        if (QWidget* focus = QApplication::focusWidget())
            PressKeyOn(focus, Qt::Key_Right);
        seen.oneLineSelected = dlg.m_pThumbnails->GetSelectedName();
        ChooseWording(dlg, pedigree);
        seen.backSelected = dlg.m_pThumbnails->GetSelectedName();
        ChooseWording(dlg, oneLine);
        return PressKeyIn("Calligraphic Text", Qt::Key_Return) ? AFX_MODAL_KEEP_OPEN : IDOK;
    });
    CCalligraphicTextBrowserDlg dlg(&library);
    dlg.m_strPath = stored;
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(seen.caption, "Calligraphic Text");
    std::vector<std::string> expected;
    for (int i = 0; i < library.GetWordingCount(); ++i)
        expected.push_back(LPCTSTR(library.GetWording(i).m_strDisplayName));
    EXPECT_EQ(seen.wordings, expected) << "the wordings in library order";
    EXPECT_EQ(seen.firstSelected, library.GetWording(pedigree).m_styles[1]) << "the stored style is shown";
    EXPECT_TRUE(seen.thumbnailsFocused);
    EXPECT_EQ(seen.oneLineSelected, library.GetWording(oneLine).m_styles[1]);
    EXPECT_EQ(seen.backSelected, library.GetWording(pedigree).m_styles[1]) << "each wording keeps its choice";
    EXPECT_EQ(dlg.m_strPath, library.GetStylePath(oneLine, 1)) << "OK gives the full path";
}

TEST(CalligraphicBrowser, NothingSelectedGivesAnEmptyPath)
{
    CCalligraphicTextLibrary library(CombinePath(GetInstallFolder(), DECORATIVE_TEXT_FOLDER));
    AfxPushModalAnswer("Calligraphic Text", [&](CWnd* wnd) {
        auto& dlg = *static_cast<CCalligraphicTextBrowserDlg*>(wnd);
        if (dlg.m_pThumbnails != nullptr)
            dlg.m_pThumbnails->Select(-1);
        dlg.SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    CCalligraphicTextBrowserDlg dlg(&library);
    dlg.m_strPath = "DecorativeText\\Pedigree\\" + library.GetWording(0).m_styles[0];
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(dlg.m_strPath.IsEmpty());
}

} // namespace

namespace {

// Under each style's picture stands its name, without the library file's extension, so
// that the user reads "Fancy-01" and chooses by the picture; the file chosen keeps it.
TEST(CalligraphicBrowser, TheStylesAreNamedWithoutTheirFilesExtension)
{
    CCalligraphicTextLibrary library(CombinePath(GetInstallFolder(), DECORATIVE_TEXT_FOLDER));
    ASSERT_GT(library.GetWordingCount(), 0);
    std::vector<std::string> names, captions;
    CString chosen;
    AfxPushModalAnswer("Calligraphic Text", [&](CWnd* wnd) {
        auto& dlg = *static_cast<CCalligraphicTextBrowserDlg*>(wnd);
        if (dlg.m_pThumbnails == nullptr)
            return IDCANCEL;
        for (int pass = 0; pass < 100 && dlg.m_pThumbnails->LoadPendingPictures(30) > 0; ++pass)
            QApplication::processEvents();
        for (int i = 0; i < dlg.m_pThumbnails->m_nItemCount; ++i) {
            names.push_back(LPCTSTR(dlg.m_pThumbnails->m_names[i]));
            captions.push_back(LPCTSTR(dlg.m_pThumbnails->GetCaption(i)));
        }
        GrabPicture(dlg, "calligraphic_text_captions");
        dlg.m_pThumbnails->SetFocus();
        dlg.m_pThumbnails->Select(0);
        dlg.SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    CCalligraphicTextBrowserDlg dlg(&library);
    ASSERT_EQ(IDOK, dlg.DoModal());
    ASSERT_FALSE(names.empty());
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(names[i].substr(0, names[i].rfind('.')), captions[i]);
        EXPECT_EQ(captions[i].find('.'), std::string::npos);
    }
    EXPECT_STREQ(dlg.m_strPath.Right(int(names[0].size())), names[0].c_str()) << "the chosen file keeps its extension";
}

} // namespace
