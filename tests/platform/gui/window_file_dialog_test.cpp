// The file dialog as the user meets it: each file type's pattern shown once, and
// a dialog that is given no folder starting in the folder last used, or in the
// user's documents before any was used, never in the process's working folder; a
// dialog over a disabled owner taking the user's keys and clicks; and a dialog that
// ends when the program is asked to end; the size and date of every file shown in full.
#include "window_test_support.h"

#include "platform/gui/file_dialog.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/modal_answers.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_mouse.h"
#include "tests/support/window_pictures.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char kDatabases[] = "Animal Database (*.gzk)|*.gzk|Text Files|*.txt;*.csv|All Files (*.*)|*.*||";

class FileDialogTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        char pattern[] = "/tmp/stirpex-file-dialog-XXXXXX";
        m_folder = mkdtemp(pattern);
        std::fclose(std::fopen((m_folder + "/Kennel.gzk").c_str(), "w"));
        char* working = getcwd(nullptr, 0);
        m_working = working;
        std::free(working);
    }
    void TearDown() override
    {
        if (chdir(m_working.c_str()) != 0)
            ADD_FAILURE() << "the working folder is back";
        std::remove((m_folder + "/Kennel.gzk").c_str());
        rmdir(m_folder.c_str());
        WindowTest::TearDown();
    }

    // Runs an Open dialog on the database filter; `use` works the running dialog.
    static INT_PTR RunOpen(const std::function<void(QFileDialog&)>& use)
    {
        CFileDialog dialog(TRUE, "gzk", nullptr, OFN_FILEMUSTEXIST, kDatabases, nullptr);
        dialog.m_ofn.lpstrTitle = "Open Database";
        AfxPushFileDialogUser([&](CFileDialog&) {
            auto* shown = qobject_cast<QFileDialog*>(VisibleWindowTitled("Open Database"));
            ASSERT_NE(shown, nullptr);
            use(*shown);
        });
        return dialog.DoModal();
    }

    std::string m_folder;
    std::string m_working;
};

TEST_F(FileDialogTest, EachPatternIsShownOnce)
{
    QStringList filters;
    RunOpen([&](QFileDialog& shown) {
        filters = shown.nameFilters();
        shown.grab().save(QString::fromStdString(PicturePath("file_dialog_open.png")));
    });
    const QStringList expected = {"Animal Database (*.gzk)", "Text Files (*.txt *.csv)", "All Files (*.*)"};
    EXPECT_EQ(filters, expected) << filters.join(";;").toStdString();
}

// The list of files shows each file's size, type and date whole, as the columns were
// made wide enough for what the folder holds.
TEST_F(FileDialogTest, TheSizeTypeAndDateOfEveryFileShowInFull)
{
    const std::string big = m_folder + "/Goats-copy.gzk";
    {
        std::FILE* file = std::fopen(big.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const std::string bytes(49700, 'x'); // 48.5 KiB
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    std::vector<std::string> cut;
    int rows = 0;
    RunOpen([&](QFileDialog& shown) {
        shown.setDirectory(QString::fromStdString(m_folder));
        auto* view = shown.findChild<QTreeView*>();
        ASSERT_NE(view, nullptr);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000 && (view->model() == nullptr || view->model()->rowCount(view->rootIndex()) < 2))
            PumpEventsFor(20);
        PumpEventsFor(100);
        rows = view->model()->rowCount(view->rootIndex());
        shown.grab().save(QString::fromStdString(PicturePath("file_dialog_columns.png")));
        // The short names leave the dates in sight.
        const int dateEnd = view->header()->sectionViewportPosition(3) + view->columnWidth(3);
        if (dateEnd > view->viewport()->width())
            cut.push_back("the dates run out of sight (to " + std::to_string(dateEnd) + " of " +
                          std::to_string(view->viewport()->width()) + " px)");
        for (int column = 1; column < 4; ++column) {
            if (view->header()->isSectionHidden(column))
                continue;
            const int width = view->columnWidth(column);
            for (int row = 0; row < rows; ++row) {
                const QModelIndex index = view->model()->index(row, column, view->rootIndex());
                const QString text = index.data().toString();
                const int needed = view->fontMetrics().horizontalAdvance(text);
                if (needed + 6 > width)
                    cut.push_back("column " + std::to_string(column) + " (" + std::to_string(width) + " px) cuts '" +
                                  text.toStdString() + "' (" + std::to_string(needed) + " px)");
            }
        }
    });
    std::remove(big.c_str());
    EXPECT_GE(rows, 2) << "the folder's files were listed";
    for (const std::string& fault : cut)
        ADD_FAILURE() << fault;
}

TEST_F(FileDialogTest, ItStartsInTheLastFolderUsedOrTheUsersDocuments)
{
    // The process works somewhere the user never chose.
    ASSERT_EQ(chdir("/"), 0);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString expectedFirst = QDir(documents).exists() ? documents : QDir::homePath();
    QString first;
    // The user goes to a folder and opens a database there.
    const std::string chosen = m_folder + "/Kennel.gzk";
    EXPECT_EQ(RunOpen([&](QFileDialog& shown) {
                  first = shown.directory().absolutePath();
                  shown.setDirectory(QString::fromStdString(m_folder));
                  shown.selectFile(QString::fromStdString(chosen));
                  static_cast<QDialog&>(shown).accept(); // Open, as the button does
              }),
              IDOK);
    EXPECT_EQ(QDir(first).canonicalPath(), QDir(expectedFirst).canonicalPath()) << first.toStdString();

    QString second;
    RunOpen([&](QFileDialog& shown) { second = shown.directory().absolutePath(); });
    EXPECT_EQ(QDir(second).canonicalPath(), QDir(QString::fromStdString(m_folder)).canonicalPath())
        << second.toStdString();
}

// The Save box the "PDF file" printer asks with, over a window that a running job or a
// modal dialog has disabled: the box is a window of its own and takes the user's keys
// and clicks, whether it names its owner or belongs to the main window.
TEST_F(FileDialogTest, ASaveBoxOverADisabledOwnerTakesTheUsersKeysAndClicks)
{
    CFrameWnd* owner = new CFrameWnd; // deletes itself when its window goes
    ASSERT_TRUE(owner->Create(nullptr, "Kennel"));
    owner->ShowWindow(SW_SHOW);
    AfxGetApp()->m_pMainWnd = owner;
    owner->EnableWindow(FALSE);
    const struct {
        const char* trace;
        bool ownerNamed;
        bool byMouse;
        const char* typed;
    } cases[] = {
        {"main window, keyboard", false, false, "litter"},
        {"named owner, keyboard", true, false, "Pedigree of Rex"},
        {"named owner, mouse", true, true, "card"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        CFileDialog dialog(FALSE, "pdf", "Suggested.pdf", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           "PDF Files (*.pdf)|*.pdf||", c.ownerNamed ? owner : nullptr);
        dialog.m_ofn.lpstrInitialDir = m_folder.c_str();
        QString shownName;
        AfxPushFileDialogUser([&](CFileDialog&) {
            auto* shown = qobject_cast<QFileDialog*>(VisibleWindowTitled("Save As"));
            ASSERT_NE(shown, nullptr);
            auto* name = shown->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            shownName = name->text();
            shown->grab().save(QString::fromStdString(PicturePath("file_dialog_save_over_disabled_owner.png")));
            // the name field has the keyboard; the user types over the suggested name
            ASSERT_TRUE(TypeOverIn("Save As", c.typed));
            EXPECT_EQ(QApplication::focusWidget(), name);
            EXPECT_EQ(name->text().toStdString(), c.typed);
            if (c.byMouse) {
                auto* buttons = shown->findChild<QDialogButtonBox*>("buttonBox");
                ASSERT_NE(buttons, nullptr);
                ClickWidget(buttons->button(QDialogButtonBox::Save));
            } else {
                ASSERT_TRUE(PressKeyAtTheFocus(Qt::Key_Return));
            }
            EXPECT_FALSE(shown->isVisible());
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(shownName.toStdString(), "Suggested.pdf");
        EXPECT_STREQ(dialog.GetPathName(), (m_folder + "/" + c.typed + ".pdf").c_str());
    }
    owner->EnableWindow(TRUE);
    AfxGetApp()->m_pMainWnd = nullptr; // the main window going would post the quit message
    owner->DestroyWindow();
}

// A quit message (the program asked to end) ends the file dialog that runs, as it ends
// every modal loop, and a file dialog asked for while it is pending does not open.
TEST_F(FileDialogTest, AQuitMessageEndsTheFileDialog)
{
    bool closedByTheQuit = false;
    AfxPushFileDialogUser([&](CFileDialog&) {
        QWidget* shown = VisibleWindowTitled("Save As");
        ASSERT_NE(shown, nullptr);
        ::PostQuitMessage(0);
        QElapsedTimer waited;
        waited.start();
        while (shown->isVisible() && waited.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        closedByTheQuit = !shown->isVisible();
    });
    CFileDialog ended(FALSE, "pdf", "Ended.pdf", OFN_OVERWRITEPROMPT, "PDF Files (*.pdf)|*.pdf||");
    EXPECT_EQ(ended.DoModal(), IDCANCEL);
    EXPECT_TRUE(closedByTheQuit);

    bool opened = false;
    AfxPushFileDialogUser([&](CFileDialog&) { opened = true; });
    CFileDialog next(FALSE, "pdf", "Next.pdf", OFN_OVERWRITEPROMPT, "PDF Files (*.pdf)|*.pdf||");
    EXPECT_EQ(next.DoModal(), IDCANCEL);
    EXPECT_FALSE(opened);
    MSG quit;
    EXPECT_TRUE(::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

const char kAskingScript[] = R"(
7750 DIALOGEX 0, 0, 180, 60
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Mating Notes"
FONT 8, "MS Shell Dlg"
BEGIN
    CTEXT "Printing...", -1, 0, 20, 180, 10
END
)";

constexpr UINT kAskForTheFile = 7752;

// A modal dialog without controls (so that it takes the focus itself) that asks for a
// file as soon as it is up (a print that starts at once), and that, when `m_bForegroundOnFocus`, brings itself to the foreground whenever it takes
// the focus, as a window that realises its palette does.
class CAskingDlg : public CDialog {
public:
    CAskingDlg(CWnd* owner, bool foregroundOnFocus) : CDialog(7750, owner), m_bForegroundOnFocus(foregroundOnFocus) {}
    CString m_strChosen;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        PostMessage(WM_COMMAND, kAskForTheFile, 0);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SETFOCUS && m_bForegroundOnFocus)
            ::SetForegroundWindow(m_hWnd);
        return CDialog::WindowProc(message, wParam, lParam);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) != kAskForTheFile)
            return CDialog::OnCommand(wParam, lParam);
        CFileDialog box(FALSE, "pdf", "Notes.pdf", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "PDF Files (*.pdf)|*.pdf||");
        if (box.DoModal() == IDOK)
            m_strChosen = box.GetPathName();
        EndDialog(IDOK);
        return TRUE;
    }

private:
    bool m_bForegroundOnFocus;
};

// A Save box that a modal dialog opens the moment it comes up keeps the keyboard: the
// activation the dialog and the window behind it were still owed when the box came up
// does not take it back, nor does a dialog that asks for the foreground as it takes the
// focus.
TEST_F(FileDialogTest, ASaveBoxOpenedAsItsDialogComesUpKeepsTheKeyboard)
{
    static bool registered = false;
    if (!registered) {
        RegisterScript(kAskingScript);
        registered = true;
    }
    CFrameWnd* owner = new CFrameWnd; // deletes itself when its window goes
    ASSERT_TRUE(owner->Create(nullptr, "Kennel"));
    owner->ShowWindow(SW_SHOW);
    CWnd* mainBefore = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = owner;
    const struct {
        const char* trace;
        bool foregroundOnFocus;
        const char* typed;
    } cases[] = {
        {"a plain dialog", false, "plain"},
        {"a dialog that takes the foreground with the focus", true, "foreground"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        std::string focusWindow;
        AfxPushModalAnswer("Mating Notes", [](CWnd*) { return AFX_MODAL_KEEP_OPEN; });
        AfxPushFileDialogUser([&](CFileDialog&) {
            QWidget* box = VisibleWindowTitled("Save As");
            ASSERT_NE(box, nullptr);
            box->grab().save(QString::fromStdString(PicturePath("file_dialog_save_as_its_dialog_comes_up.png")));
            ASSERT_TRUE(TypeOverIn("Save As", (m_folder + "/" + c.typed).c_str()));
            QWidget* focus = QApplication::focusWidget();
            focusWindow = focus != nullptr ? focus->window()->windowTitle().toStdString() : "";
            ASSERT_TRUE(PressKeyAtTheFocus(Qt::Key_Return));
        });
        CAskingDlg dialog(nullptr, c.foregroundOnFocus);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(focusWindow, "Save As") << "the keys went there";
        EXPECT_STREQ(dialog.m_strChosen, (m_folder + "/" + c.typed + ".pdf").c_str());
    }
    AfxGetApp()->m_pMainWnd = mainBefore;
    owner->DestroyWindow();
}

} // namespace
