// The file dialog as the user meets it: each file type's pattern shown once, and
// a dialog that is given no folder starting in the folder last used, or in the
// user's documents before any was used, never in the process's working folder; a
// dialog over a disabled owner taking the user's keys and clicks; and a dialog that
// ends when the program is asked to end; the size and date of every file shown in full;
// names the program cannot keep refused by the file dialogs and the folder chooser.
#include "window_test_support.h"

#include "platform/core/shown_characters.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/window_qt.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_mouse.h"
#include "tests/support/window_pictures.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Events of a folder chooser that, as the program's own does, selects its folder when the
// chooser is ready.
class CSelectingFolderEvents : public CFolderBrowserEvents {
public:
    explicit CSelectingFolderEvents(const std::string& folder) : m_folder(folder) {}
    void OnInitialized(CFolderBrowserWindow& browser) override { browser.SetSelection(m_folder.c_str()); }
    void OnSelChanged(CFolderBrowserWindow&, LPCTSTR) override {}
    std::string m_folder;
};

// The folder chooser opens in the folder it is given, or in the nearest one above it that
// is there, or (given none) where a file dialog would start: never in Qt's "Computer", a
// list of the disks.
TEST_F(FileDialogTest, TheFolderChooserStartsInAFolder)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const struct {
        const char* name;
        std::string given;
        std::string expected; // empty: not "Computer", but a folder that is there
    } cases[] = {
        {"a folder that is there", m_folder, m_folder},
        {"a folder that is gone", m_folder + "/Backups/2024", m_folder},
        {"a file", m_folder + "/Kennel.gzk", m_folder},
        {"none", "", ""},
    };
    for (const auto& c : cases) {
        for (const bool selecting : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (selecting ? ", selected when ready" : ", given at the start"));
            QString shownFolder, lookIn;
            AfxPushFolderDialogUser([&] {
                auto* shown = qobject_cast<QFileDialog*>(VisibleWindowTitled("Backup Folder"));
                ASSERT_NE(shown, nullptr);
                QApplication::processEvents();
                shownFolder = shown->directory().absolutePath();
                if (auto* combo = shown->findChild<QComboBox*>("lookInCombo"))
                    lookIn = combo->currentText();
            });
            CSelectingFolderEvents events(c.given);
            AfxChooseFolder(nullptr, "Backup Folder", selecting ? "" : c.given.c_str(), selecting ? &events : nullptr);
            EXPECT_NE(lookIn.toStdString(), "Computer");
            EXPECT_TRUE(QFileInfo(shownFolder).isDir()) << shownFolder.toStdString();
            if (!c.expected.empty()) {
                EXPECT_EQ(QDir(shownFolder).canonicalPath().toStdString(),
                          QDir(QString::fromStdString(c.expected)).canonicalPath().toStdString());
            }
        }
    }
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

// Names in any script (UTF-8), and the same as the program holds them (Windows-1252).
const char kDog[] = "\xE7\x8A\xAC"; // a folder named in Chinese
const char kLodz[] = "\xC5\x81\xC3\xB3"
                     "d\xC5\xBA";                     // a Polish name
const char kCafe[] = "caf\xC3\xA9";                   // a name of the code page
const char kMueller[] = "M\xC3\xBCller \xE2\x82\xAC"; // and another

// One step of the user in a file dialog: a name typed over the name field and Enter. A
// refused step shows the program's box naming the characters and the path as far as it
// can be shown, and the dialog stays open.
struct NameStep {
    std::string typed;
    std::string refusedPath; // "" when the dialog takes the name
    const char* named;
};

// The box of a refusal, answered as the user would after a look at it: whether it stood
// over the dialog (so that it takes the keys while the dialog runs), and its text.
struct Refusal {
    bool overTheDialog = false;
    std::string text;
};

void ExpectRefusal(QWidget* dialog, const std::string& picture, Refusal& refusal)
{
    AfxPushModalAnswer("cannot keep", [dialog, picture, &refusal](CWnd* box) {
        QWidget* shown = QtWidgetFromHwnd(box->m_hWnd);
        QWindow* window = shown != nullptr ? shown->window()->windowHandle() : nullptr;
        refusal.overTheDialog = window != nullptr && window->transientParent() == dialog->windowHandle();
        GrabPicture(*box, picture);
        return IDOK;
    });
}

// Works the steps in the running dialog; after each the dialog is open (a refusal) or not.
void WorkSteps(QWidget* dialog, const std::vector<NameStep>& steps, const std::string& picture)
{
    for (const NameStep& step : steps) {
        SCOPED_TRACE(step.typed);
        ASSERT_TRUE(dialog->isVisible()) << "the dialog is open for this step";
        ASSERT_TRUE(PressKeyIn(dialog->windowTitle().toUtf8().constData(), Qt::Key_A, Qt::ControlModifier));
        ASSERT_TRUE(TypeTextAtTheFocus(QString::fromStdString(step.typed)));
        Refusal refusal;
        const int answeredBefore = static_cast<int>(AfxGetAnsweredModalTexts().GetSize());
        if (!step.refusedPath.empty())
            ExpectRefusal(dialog, picture, refusal);
        // A box of Qt's own (a file not found) would wait for a user: it is closed and told.
        std::string qtBox;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&qtBox] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible()) {
                    qtBox = box->text().toStdString();
                    box->reject();
                }
        });
        watch.start(50);
        // The list of names the field offers as they are typed has the keyboard: Esc closes
        // it, and Enter is the name field's.
        if (QWidget* popup = QApplication::activePopupWidget())
            PressKeyOn(popup, Qt::Key_Escape);
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        ASSERT_TRUE(PressKeyAtTheFocus(Qt::Key_Return));
        watch.stop();
        EXPECT_EQ(qtBox, "") << "no box of Qt's own";
        const CStringArray& answered = AfxGetAnsweredModalTexts();
        if (step.refusedPath.empty()) {
            EXPECT_EQ(static_cast<int>(answered.GetSize()), answeredBefore) << "no box";
            continue;
        }
        EXPECT_EQ(AfxGetModalAnswerCount(), 0) << "the program's box refused the name";
        ASSERT_GT(static_cast<int>(answered.GetSize()), answeredBefore);
        // As the box shows it: each character itself, beside its code.
        const std::string text = AfxShownTextToUtf8(answered[answered.GetSize() - 1]);
        EXPECT_NE(text.find("\n" + CStringToUtf8(step.refusedPath.c_str()) + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("in a name: ") + step.named + " (each"), std::string::npos) << text;
        EXPECT_TRUE(refusal.overTheDialog) << "the box is the dialog's own";
        EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open for another name";
        EXPECT_EQ(QApplication::focusWidget(), dialog->findChild<QLineEdit*>("fileNameEdit"))
            << "the keys are back in the name field";
    }
    EXPECT_FALSE(dialog->isVisible()) << "the last name ends the dialog";
}

class NamesFileDialogTest : public FileDialogTest {
protected:
    void SetUp() override
    {
        FileDialogTest::SetUp();
        std::filesystem::create_directory(m_folder + "/" + kDog);
        for (const std::string& name :
             {std::string(kDog) + "/Dogs.gzk", std::string(kLodz) + ".gzk", std::string(kCafe) + ".gzk"})
            std::ofstream(m_folder + "/" + name) << "x";
        m_before = Listing();
    }
    void TearDown() override
    {
        EXPECT_EQ(Listing(), m_before) << "no dialog writes a file";
        for (const std::string& name : {std::string(kDog), std::string(kLodz) + ".gzk", std::string(kCafe) + ".gzk"})
            std::filesystem::remove_all(m_folder + "/" + name);
        FileDialogTest::TearDown();
    }
    std::vector<std::string> Listing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder))
            names.push_back(entry.path().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<std::string> m_before;
};

// Open and Save As refuse a file whose name, or whose folder's name, holds characters that
// the program cannot keep, before anything else (the name would lead to another file or to
// none), and stay open for another; names of the code page come through whole.
TEST_F(NamesFileDialogTest, ANameTheProgramCannotKeepIsRefusedAndTheDialogStaysOpen)
{
    const std::string lodzShown = m_folder + "/?\xF3"
                                             "d?.gzk";
    const struct {
        const char* trace;
        BOOL open;
        std::vector<NameStep> steps;
        std::string answer;
    } cases[] = {
        {"open, a name of the code page",
         TRUE,
         {{std::string(kCafe) + ".gzk", "", nullptr}},
         m_folder + "/caf\xE9.gzk"},
        {"open, a Polish name",
         TRUE,
         {{std::string(kLodz) + ".gzk", lodzShown, "\xC5\x81\xC2\xA0(U+0141), \xC5\xBA\xC2\xA0(U+017A)"},
          {std::string(kCafe) + ".gzk", "", nullptr}},
         m_folder + "/caf\xE9.gzk"},
        {"open, in a folder named in Chinese",
         TRUE,
         {{kDog, "", nullptr},
          {"Dogs.gzk", m_folder + "/?/Dogs.gzk", "\xE7\x8A\xAC\xC2\xA0(U+72AC)"},
          {m_folder + "/" + kCafe + ".gzk", "", nullptr}},
         m_folder + "/caf\xE9.gzk"},
        {"save, a Polish name",
         FALSE,
         {{kLodz, lodzShown, "\xC5\x81\xC2\xA0(U+0141), \xC5\xBA\xC2\xA0(U+017A)"}, {kMueller, "", nullptr}},
         m_folder + "/M\xFCller \x80.gzk"},
        {"save, in a folder named in Chinese",
         FALSE,
         {{kDog, "", nullptr},
          {"Litter", m_folder + "/?/Litter.gzk", "\xE7\x8A\xAC\xC2\xA0(U+72AC)"},
          {m_folder + "/Litter", "", nullptr}},
         m_folder + "/Litter.gzk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        const char* title = c.open ? "Open Database" : "Save Database";
        // A name that is there already is no question here: the refusal comes first.
        CFileDialog dialog(c.open, "gzk", nullptr, c.open ? OFN_FILEMUSTEXIST : OFN_HIDEREADONLY, kDatabases, nullptr);
        dialog.m_ofn.lpstrTitle = title;
        dialog.m_ofn.lpstrInitialDir = m_folder.c_str();
        AfxPushFileDialogUser([&](CFileDialog&) {
            QWidget* shown = VisibleWindowTitled(title);
            ASSERT_NE(shown, nullptr);
            WorkSteps(shown, c.steps, c.open ? "file_dialog_open_refuses_a_name" : "file_dialog_save_refuses_a_name");
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_STREQ(dialog.GetPathName(), c.answer.c_str());
    }
}

// The folder chooser (backup and restore folders, the places of pictures) refuses a folder
// named in another script, and takes one named in the code page.
TEST_F(NamesFileDialogTest, AFolderTheProgramCannotKeepIsRefusedByTheFolderChooser)
{
    const std::string zurich = m_folder + "/Z\xC3\xBCrich";
    std::filesystem::create_directory(zurich);
    m_before = Listing();
    AfxPushFolderDialogUser([&] {
        QWidget* shown = VisibleWindowTitled("Backup Folder");
        ASSERT_NE(shown, nullptr);
        WorkSteps(shown, {{kDog, m_folder + "/?", "\xE7\x8A\xAC\xC2\xA0(U+72AC)"}, {"Z\xC3\xBCrich", "", nullptr}},
                  "folder_chooser_refuses_a_name");
    });
    const CString chosen = AfxChooseFolder(nullptr, "Backup Folder", m_folder.c_str());
    EXPECT_STREQ(chosen, (m_folder + "/Z\xFCrich").c_str());
    std::filesystem::remove(zurich);
    m_before = Listing();
}

} // namespace
