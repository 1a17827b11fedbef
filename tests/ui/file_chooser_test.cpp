// File and folder choosers: filters from the file kinds, paths stored
// relative to a base folder, browse buttons answered through the scripted
// file and folder answers, and the checks of typed names in a dialog.
#include "tests/support/modal_windows_guard.h"
#include "ui/file_chooser.h"

#include "platform/core/win_resource.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_styles.h"
#include "ui/my_dialog.h"

#include "tests/support/command_image_pixels.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<std::string> Entries(const CMyFileDialog& dialog)
{
    std::vector<std::string> entries;
    for (int i = 0; i < dialog.m_filterNames.GetSize(); ++i)
        entries.push_back(static_cast<const char*>(dialog.m_filterNames[i]));
    return entries;
}

TEST(FileFilters, OpenDialogForPicturesListsCombinedThenMembers)
{
    CMyFileDialog dialog(TRUE);
    dialog.BuildFileDialogFilter(FILEKIND_PICTURE);
    EXPECT_EQ((std::vector<std::string>{"Picture files (*.jpg;*.jpe;*.jpeg;*.bmp;*.emf;*.wmf;*.qgf)",
                                        "JPEG image files (*.jpg;*.jpe;*.jpeg)", "Windows bitmap files (*.bmp)",
                                        "Enhanced metafile files (*.emf)", "Metafile files (*.wmf)",
                                        "Dralec graphics files (*.qgf)"}),
              Entries(dialog));
    EXPECT_STREQ("jpg", dialog.m_strDefaultExtension);
}

TEST(FileFilters, SaveDialogForCompositeKindsOffersMembersWithFirstExtensions)
{
    CMyFileDialog bitmaps(FALSE);
    bitmaps.BuildFileDialogFilter(FILEKIND_BITMAP);
    EXPECT_EQ((std::vector<std::string>{"JPEG image files (*.jpg)", "PNG image files (*.png)",
                                        "Windows bitmap files (*.bmp)"}),
              Entries(bitmaps));
    EXPECT_STREQ("jpg", bitmaps.m_strDefaultExtension);

    CMyFileDialog text(FALSE);
    text.BuildFileDialogFilter(FILEKIND_TEXT);
    EXPECT_EQ(2u, Entries(text).size());
    EXPECT_STREQ("txt", text.m_strDefaultExtension);

    CMyFileDialog all(TRUE);
    all.BuildFileDialogFilter(FILEKIND_ALL);
    EXPECT_EQ((std::vector<std::string>{"All files (*.*)"}), Entries(all));
    EXPECT_TRUE(all.m_strDefaultExtension.IsEmpty());
}

// A save dialog offering several kinds opens with the first kind's filter: a name typed
// without an extension takes that kind's, not the last kind's.
TEST(FileFilters, ASaveDialogOfSeveralKindsGivesTheFirstKindsExtension)
{
    struct Case {
        std::vector<int> kinds;
        const char* pszExtension;
    };
    const Case cases[] = {
        {{FILEKIND_CSV, FILEKIND_TEXT}, "csv"},
        {{FILEKIND_TXT, FILEKIND_TEXT}, "txt"},
        {{FILEKIND_BITMAP, FILEKIND_CSV}, "jpg"},
        {{FILEKIND_CSV}, "csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszExtension);
        CMyFileDialog dialog(FALSE);
        dialog.AddFileKinds(c.kinds);
        EXPECT_STREQ(c.pszExtension, dialog.m_strDefaultExtension);
    }
}

TEST(FileKinds, ExtensionsOfCompositesAndPictureKinds)
{
    CStringArray extensions;
    CollectFileKindExtensions(FILEKIND_PICTURE, extensions);
    std::string joined;
    for (int i = 0; i < extensions.GetSize(); ++i)
        joined += std::string(i ? "," : "") + static_cast<const char*>(extensions[i]);
    EXPECT_EQ("jpg,jpe,jpeg,bmp,emf,wmf,qgf", joined);
    CStringArray all;
    CollectFileKindExtensions(FILEKIND_ALL, all);
    ASSERT_EQ(1, all.GetSize());
    EXPECT_STREQ("*", all[0]);
    for (int kind : {3, 4, 5, 7, 8, 21})
        EXPECT_TRUE(IsPictureFileKind(kind)) << kind;
    for (int kind : {0, 6, 22, 15})
        EXPECT_FALSE(IsPictureFileKind(kind)) << kind;
}

TEST(FilePaths, RelativeToTheBaseFolderOnlyInsideIt)
{
    EXPECT_STREQ("dog.jpg", PathForBaseFolder("/home/pics/dog.jpg", "/home/pics", TRUE));
    EXPECT_STREQ("/home/dog.jpg", PathForBaseFolder("/home/dog.jpg", "/home/pics", TRUE));
    EXPECT_STREQ("/home/pics/dog.jpg", PathForBaseFolder("/home/pics/dog.jpg", "/home/pics", FALSE));
    // Case matters.
    EXPECT_STREQ("/home/Pics/dog.jpg", PathForBaseFolder("/home/Pics/dog.jpg", "/home/pics", TRUE));
    EXPECT_STREQ("/home/picsfoo/dog.jpg", PathForBaseFolder("/home/picsfoo/dog.jpg", "/home/pics", TRUE));
}

TEST(FolderBrowser, StatusLineCutAfter35Characters)
{
    std::string exact(35, 'a');
    EXPECT_STREQ(exact.c_str(), FolderStatusText(exact.c_str()));
    std::string longer(36, 'b');
    EXPECT_STREQ(std::string(35, 'b').append(3, '.').c_str(), FolderStatusText(longer.c_str()));
}

class BrowseTest : public ::testing::Test, protected CModalWindowsGuard {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/stirpex-browse-XXXXXX";
        base = mkdtemp(pattern);
        mkdir((base + "/sub").c_str(), 0755);
        FILE* file = fopen((base + "/sub/dog.jpg").c_str(), "w");
        fclose(file);
    }
    void TearDown() override
    {
        remove((base + "/sub/dog.jpg").c_str());
        rmdir((base + "/sub").c_str());
        rmdir(base.c_str());
    }
    std::string base;
};

TEST_F(BrowseTest, PictureFilesOfAFolderKindByKind)
{
    for (const char* name : {"a.bmp", "b.jpg", "c.txt", "d.wmf"}) {
        FILE* file = fopen((base + "/sub/" + name).c_str(), "w");
        fclose(file);
    }
    CStringArray names;
    names.Add("stale");
    ListPictureFiles((base + "/sub").c_str(), names);
    // JPEG files first (in folder order), then bitmaps, then metafiles.
    ASSERT_EQ(4, names.GetSize());
    EXPECT_TRUE((names[0] == "b.jpg" && names[1] == "dog.jpg") || (names[0] == "dog.jpg" && names[1] == "b.jpg"));
    EXPECT_STREQ("a.bmp", names[2]);
    EXPECT_STREQ("d.wmf", names[3]);
    for (const char* name : {"a.bmp", "b.jpg", "c.txt", "d.wmf"})
        remove((base + "/sub/" + name).c_str());
}

TEST_F(BrowseTest, FileDialogAndFolderBrowserAnswered)
{
    CBrowseFileDlg dialog(TRUE, "", "", base.c_str(), FILEKIND_JPEG, "", 0, 0x1804, nullptr);
    EXPECT_TRUE(dialog.m_bPreviewAvailable);
    EXPECT_STREQ("Select File", dialog.m_strMyTitle);
    EXPECT_STREQ("Select", dialog.m_strOKText);
    AfxPushFileDialogAnswer((base + "/sub/dog.jpg").c_str());
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ((base + "/sub/dog.jpg").c_str(), dialog.m_strFileName);
    AfxPushFileDialogAnswer("");
    EXPECT_EQ(IDCANCEL, dialog.DoModal());

    CBrowseForFolder browser(base.c_str(), nullptr, 1);
    AfxPushFolderAnswer((base + "/sub").c_str());
    ASSERT_EQ(IDOK, browser.DoModal());
    EXPECT_STREQ((base + "/sub").c_str(), browser.GetFolder());
    AfxPushFolderAnswer("");
    EXPECT_EQ(IDCANCEL, browser.DoModal());
}

// The browser's status line shows the folder it starts in and then every folder the
// user selects, long paths cut to 35 characters and "...".
TEST_F(BrowseTest, FolderBrowserStatusLineFollowsTheSelection)
{
    const std::string longer = base + "/sub/a folder with a long name";
    CBrowseForFolder browser(base.c_str(), nullptr, 1);
    CString atStart, afterSelecting, resultMeanwhile;
    AfxPushFolderAnswer((base + "/sub").c_str(), [&](CFolderBrowserWindow& window) {
        atStart = window.GetStatusText();
        window.SetSelection(longer.c_str());
        afterSelecting = window.GetStatusText();
        resultMeanwhile = browser.GetFolder();
    });
    ASSERT_EQ(IDOK, browser.DoModal());
    EXPECT_STREQ(FolderStatusText(base.c_str()), atStart);
    EXPECT_STREQ((longer.substr(0, 35) + "...").c_str(), afterSelecting);
    EXPECT_STREQ(longer.c_str(), resultMeanwhile);
    EXPECT_STREQ((base + "/sub").c_str(), browser.GetFolder());
}

const UINT kTemplate = 7940;
enum {
    kFileEdit = 300,
    kFileButton,
    kFolderEdit,
    kFolderButton
};

// The folder's browse button is a plain push button, the file's an owner-drawn one.
void RegisterTemplate(bool plainFolderButton = false)
{
    DialogTemplateInfo info;
    info.style = DS_SETFONT | WS_POPUP | WS_CAPTION;
    info.cx = 200;
    info.cy = 80;
    info.caption = "Export";
    info.hasFont = true;
    info.faceName = "MS Sans Serif";
    int y = 5;
    for (int id : {kFileEdit, kFileButton, kFolderEdit, kFolderButton}) {
        DialogItemInfo item;
        bool edit = id == kFileEdit || id == kFolderEdit;
        item.className = edit ? "EDIT" : "BUTTON";
        item.style = WS_CHILD | WS_VISIBLE |
                     (edit                                         ? ES_AUTOHSCROLL
                      : (plainFolderButton && id == kFolderButton) ? BS_PUSHBUTTON
                                                                   : BS_OWNERDRAW);
        item.x = edit ? 5 : 160;
        item.y = y;
        item.cx = edit ? 150 : 16;
        item.cy = 12;
        item.id = static_cast<UINT>(id);
        info.items.push_back(item);
        if (!edit)
            y += 20;
    }
    static std::vector<BYTE> bytes[2];
    bytes[plainFolderButton ? 1 : 0] = AfxBuildDialogTemplate(info);
    AfxRegisterResource(RT_DIALOG, kTemplate, bytes[plainFolderButton ? 1 : 0].data(),
                        static_cast<DWORD>(bytes[plainFolderButton ? 1 : 0].size()));
}

class CExportDlg : public CMyDialog {
public:
    explicit CExportDlg(const std::string& base) : CMyDialog(kTemplate, nullptr), m_strBase(base.c_str()) {}
    CBrowseFileButton m_fileButton;
    CBrowseFolderButton m_folderButton;
    CString m_strBase, m_strFile, m_strFolder;
    UINT m_nFileChecks = 0, m_nFolderChecks = 0;
    // The kind of file the file button browses for.
    int m_nBrowseKind = FILEKIND_JPEG;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CMyDialog::DoDataExchange(pDX);
        DDX_BrowseFileButton(pDX, kFileEdit, m_fileButton, nullptr, TRUE, "Picture", "", m_strBase, 0, m_nBrowseKind,
                             "", 0, 0x1804, BROWSE_RELATIVE);
        DDX_BrowseFolderButton(pDX, kFolderEdit, m_folderButton, m_strBase, 0, nullptr, 0);
        DDX_FileNameEdit(pDX, kFileEdit, m_strFile, FILEKIND_TEXT, m_strBase, 0, m_nFileChecks, nullptr);
        DDX_FolderNameEdit(pDX, kFolderEdit, m_strFolder, m_strBase, 0, m_nFolderChecks, nullptr);
    }
};

TEST_F(BrowseTest, ButtonsStoreTheChosenPathsAndNamesAreChecked)
{
    RegisterTemplate();
    CExportDlg dialog(base);
    CString fileShown, folderShown;
    AfxClearModalAnswers();
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        AfxPushFileDialogAnswer((base + "/sub/dog.jpg").c_str());
        ::SendMessage(wnd->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kFileButton, BN_CLICKED),
                      reinterpret_cast<LPARAM>(dialog.m_fileButton.GetSafeHwnd()));
        wnd->GetDlgItemText(kFileEdit, fileShown);
        AfxPushFolderAnswer((base + "/sub").c_str());
        ::SendMessage(wnd->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kFolderButton, BN_CLICKED),
                      reinterpret_cast<LPARAM>(dialog.m_folderButton.GetSafeHwnd()));
        wnd->GetDlgItemText(kFolderEdit, folderShown);
        wnd->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ("sub/dog.jpg", fileShown);
    EXPECT_STREQ((base + "/sub").c_str(), folderShown);
    EXPECT_STREQ("sub/dog.jpg", dialog.m_strFile);
    EXPECT_STREQ((base + "/sub").c_str(), dialog.m_strFolder);
}

// The part of a picture of the dialog that shows the button.
QImage ButtonPart(const QImage& picture, CWnd* dialog, CWnd& button)
{
    CRect rect;
    button.GetWindowRect(&rect);
    dialog->ScreenToClient(&rect);
    return picture.copy(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

// A browse button shows a picture: a picture when it browses for a picture file, an open
// folder for any other file and for a folder; greyed while disabled. A plain push
// button, which draws no picture, says "..." instead.
TEST_F(BrowseTest, BrowseButtonsShowTheirPictures)
{
    struct Case {
        bool plainFolderButton;
        int fileKind;
        int fileImage; // index in the command images
    };
    const Case kCases[] = {{false, FILEKIND_JPEG, 120}, {false, FILEKIND_TEXT, 13}, {true, FILEKIND_JPEG, 120}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.fileKind << (c.plainFolderButton ? " plain" : ""));
        RegisterTemplate(c.plainFolderButton);
        CExportDlg dialog(base);
        dialog.m_nBrowseKind = c.fileKind;
        CString folderText;
        QImage file, folder, disabledFile, disabledFolder;
        AfxClearModalAnswers();
        AfxPushModalAnswer("", [&](CWnd* wnd) {
            wnd->GetDlgItemText(kFolderButton, folderText);
            const QImage shown = GrabPicture(*wnd, "browse_buttons_" + std::to_string(c.fileKind));
            file = ButtonPart(shown, wnd, dialog.m_fileButton);
            folder = ButtonPart(shown, wnd, dialog.m_folderButton);
            dialog.m_fileButton.EnableWindow(FALSE);
            dialog.m_folderButton.EnableWindow(FALSE);
            const QImage greyed = GrabPicture(*wnd, "browse_buttons_disabled_" + std::to_string(c.fileKind));
            disabledFile = ButtonPart(greyed, wnd, dialog.m_fileButton);
            disabledFolder = ButtonPart(greyed, wnd, dialog.m_folderButton);
            return IDCANCEL;
        });
        dialog.DoModal();
        EXPECT_TRUE(ShowsCommandImage(file, c.fileImage));
        EXPECT_TRUE(ShowsCommandImage(disabledFile, c.fileImage, 1));
        if (c.plainFolderButton) {
            EXPECT_STREQ("...", folderText);
        } else {
            EXPECT_STREQ("", folderText);
            EXPECT_TRUE(ShowsCommandImage(folder, 13));
            EXPECT_TRUE(ShowsCommandImage(disabledFolder, 13, 1));
        }
    }
    RegisterTemplate();
}

TEST_F(BrowseTest, RequiredNameExtensionAndFolderChecks)
{
    RegisterTemplate();
    CExportDlg dialog(base);
    dialog.m_nFileChecks = NAMECHECK_REQUIRED | NAMECHECK_ADD_EXTENSION;
    dialog.m_nFolderChecks = 0;
    BOOL stayedOpen = FALSE;
    AfxClearModalAnswers();
    AfxGetAnsweredModalTexts().RemoveAll();
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        AfxPushModalAnswer("ile must be given", IDOK);
        wnd->SendMessage(WM_COMMAND, IDOK);
        stayedOpen = ::IsWindow(wnd->GetSafeHwnd());
        wnd->SetDlgItemText(kFileEdit, " export ");
        wnd->SetDlgItemText(kFolderEdit, "sub");
        wnd->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    EXPECT_STREQ("export.txt", dialog.m_strFile);

    // A file where a folder is wanted.
    AfxClearModalAnswers();
    CExportDlg second(base);
    second.m_strFolder = "sub/dog.jpg";
    BOOL refused = FALSE;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        AfxPushModalAnswer("is not a folder", IDOK);
        wnd->SendMessage(WM_COMMAND, IDOK);
        refused = ::IsWindow(wnd->GetSafeHwnd()) && AfxGetModalAnswerCount() == 0;
        wnd->SetDlgItemText(kFolderEdit, "sub");
        wnd->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_EQ(IDOK, second.DoModal());
    EXPECT_TRUE(refused);
    EXPECT_STREQ("sub", second.m_strFolder);
}

} // namespace
