// Printing the shown animal's form to the "PDF file" printer as a user prints: Ctrl+P,
// Enter in the print dialog, the file named in the Save box, the "Printing" window while
// the job runs, and the file read back; Cancel wherever the user is; and SIGTERM ending
// the program, its unsaved work kept, while the Save box or the job is up, or a record's
// sheet whose work goes on after its window.
#include "app/main_frame.h"
#include "app/reg_view.h"
#include "app/view_manager.h"
#include "document/document_command_ids.h"
#include "document/kn_doc.h"
#include "fields/field_ids.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/printers.h"
#include "platform/gui/session.h"
#include "render/print_job_status_dlg.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "tests/app/sample_kennel.h"
#include "tests/app/type_into.h"
#include "tests/records/records_test_util.h"
#include "tests/support/modal_windows_guard.h"
#include "tests/support/pdf_words.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_mouse.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// An animal of the sample kennel with both parents and all four grandparents: its
// pedigree fills the chart's first two generations.
struct PrintedPedigree {
    DWORD animal = NO_RECORD;
    DWORD sire = NO_RECORD, dam = NO_RECORD;
    DWORD sireSire = NO_RECORD, sireDam = NO_RECORD, damSire = NO_RECORD, damDam = NO_RECORD;
};

PrintedPedigree FindAnimalWithGrandparents(CReg& animals)
{
    auto parent = [&animals](DWORD record, EField field) {
        return record == NO_RECORD ? NO_RECORD : animals.ReadLinkField(record, field);
    };
    for (const DWORD record : IndexRecords(*animals.GetIndex(0))) {
        PrintedPedigree pedigree;
        pedigree.animal = record;
        pedigree.sire = parent(record, a_refanimal_father);
        pedigree.dam = parent(record, a_refanimal_mother);
        pedigree.sireSire = parent(pedigree.sire, a_refanimal_father);
        pedigree.sireDam = parent(pedigree.sire, a_refanimal_mother);
        pedigree.damSire = parent(pedigree.dam, a_refanimal_father);
        pedigree.damDam = parent(pedigree.dam, a_refanimal_mother);
        if (pedigree.sireSire != NO_RECORD && pedigree.sireDam != NO_RECORD && pedigree.damSire != NO_RECORD &&
            pedigree.damDam != NO_RECORD)
            return pedigree;
    }
    return PrintedPedigree();
}

CRegView* PrintTestRecordsView(CMainFrame& frame)
{
    auto* manager = dynamic_cast<CViewManager*>(frame.GetDocViewManager());
    return manager != nullptr ? dynamic_cast<CRegView*>(manager->GetView(0)) : nullptr;
}

// Runs `action` once, the first time a visible window of the title is found while the
// event loop runs: inside a print job, while the job pumps its messages.
class CWhenWindowShows {
public:
    CWhenWindowShows(const char* pszTitle, std::function<void(QWidget*)> action)
        : m_strTitle(pszTitle), m_action(std::move(action))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* window = VisibleWindowTitled(m_strTitle.c_str());
            if (window == nullptr || m_bDone)
                return;
            m_bDone = true;
            m_timer.stop();
            m_action(window);
        });
        m_timer.start(5);
    }
    bool Done() const { return m_bDone; }

private:
    std::string m_strTitle;
    std::function<void(QWidget*)> m_action;
    QTimer m_timer;
    bool m_bDone = false;
};

// The button of a Qt dialog's button box that has this role.
QPushButton* BoxButton(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
    return buttons != nullptr ? buttons->button(which) : nullptr;
}

// The Cancel button of the "Printing" window.
QPushButton* PrintingCancel(QWidget* window)
{
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == "Cancel")
            return button;
    return nullptr;
}

// In the Save box: the file's full name typed over the suggested one, then Enter.
void NameTheFileInTheSaveBox(const std::string& path, const char* picture)
{
    auto* box = qobject_cast<QFileDialog*>(VisibleWindowTitled("Save As"));
    ASSERT_NE(box, nullptr);
    if (picture != nullptr)
        box->grab().save(QString::fromStdString(PicturePath(picture)));
    ASSERT_TRUE(TypeOverIn("Save As", path.c_str()));
    ASSERT_TRUE(PressKeyAtTheFocus(Qt::Key_Return));
    EXPECT_FALSE(box->isVisible()) << "the Save box took the name";
}

// The sample kennel in the main window, an animal with its grandparents chosen in the
// list as a user chooses it (typed into Find) and shown in the lower pane.
class PrintToPdfFile : public ::testing::Test, protected CModalWindowsGuard {
protected:
    void SetUp() override
    {
        frame = OpenSampleKennel();
        ASSERT_NE(frame, nullptr);
        frame->MoveWindow(0, 0, 1000, 760);
        AfxPumpUntilIdle();
        records = PrintTestRecordsView(*frame);
        ASSERT_NE(records, nullptr);
        animals = records->GetRegister();
        ASSERT_NE(animals, nullptr);
        pedigree = FindAnimalWithGrandparents(*animals);
        ASSERT_NE(pedigree.animal, NO_RECORD);
        name = animals->GetRecordName(pedigree.animal).GetString();
        TypeInto(*frame, records->m_findBox, name.c_str());
        AfxPumpUntilIdle();
        ASSERT_EQ(records->GetCurrentRecordNo(), pedigree.animal);
        frame->GetWindowText(frameTitle);
        AfxSetPdfOutputPathProvider(nullptr); // the Save box itself
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override { AfxSetPdfOutputPathProvider(nullptr); }

    // Ctrl+P in the list of animals, the print dialog answered by `inPrintDialog`.
    void PressCtrlP(std::function<void(CWnd*)> inPrintDialog)
    {
        AfxPushModalAnswer("Print Form", [inPrintDialog](CWnd* dialog) {
            PumpEventsFor(30);
            inPrintDialog(dialog);
            return AFX_MODAL_KEEP_OPEN;
        });
        records->m_wndList.SetFocus();
        ASSERT_TRUE(PressKeyIn(frameTitle, Qt::Key_P, Qt::ControlModifier));
        AfxPumpUntilIdle();
        EXPECT_EQ(0, AfxGetModalAnswerCount()) << "the print dialog opened";
    }
    std::string RecordName(DWORD record) const { return animals->GetRecordName(record).GetString(); }
    // Nothing but what the test put there is in the folder.
    std::vector<std::string> FolderFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path().toStdString()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    CMainFrame* frame = nullptr;
    CRegView* records = nullptr;
    CReg* animals = nullptr;
    PrintedPedigree pedigree;
    std::string name;
    CString frameTitle;
    QTemporaryDir folder;
};

// The words of the file that spell this name (case aside), first word first; empty
// when the name is not in the file.
std::vector<CPdfWord> NameInPdf(const std::vector<CPdfWord>& words, const std::string& wanted)
{
    const QStringList parts = QString::fromStdString(wanted).split(' ', Qt::SkipEmptyParts);
    for (size_t first = 0; first + parts.size() <= words.size(); ++first) {
        std::vector<CPdfWord> found;
        for (int i = 0; i < parts.size(); ++i) {
            const CPdfWord& word = words[first + static_cast<size_t>(i)];
            if (QString::fromStdString(word.text).compare(parts[i], Qt::CaseInsensitive) != 0)
                break;
            found.push_back(word);
        }
        if (found.size() == static_cast<size_t>(parts.size()))
            return found;
    }
    return {};
}

TEST_F(PrintToPdfFile, TheShownAnimalPrintsToTheFileTheUserNames)
{
    const std::string path = folder.filePath("Pedigree of the shown animal.pdf").toStdString();
    bool printingWindowBeforeTheFile = true;
    QString offered;
    AfxPushFileDialogUser([&](CFileDialog&) {
        printingWindowBeforeTheFile = CPrintJobStatusDialog::GetCurrent() != nullptr;
        if (auto* box = VisibleWindowTitled("Save As"))
            if (auto* nameBox = box->findChild<QLineEdit*>("fileNameEdit"))
                offered = nameBox->text();
        NameTheFileInTheSaveBox(path, "print-pdf-save-box.png");
    });
    CString printingText, printingPrinter;
    CWhenWindowShows printing("Printing", [&](QWidget*) {
        CPrintJobStatusDialog* status = CPrintJobStatusDialog::GetCurrent();
        ASSERT_NE(status, nullptr);
        status->GetDlgItemText(IDC_PRINT_JOB_DOCUMENT, printingText);
        status->GetDlgItemText(IDC_PRINT_JOB_PRINTER, printingPrinter);
        GrabPicture(*status, "print-pdf-printing-window");
    });
    CString caption;
    PressCtrlP([&](CWnd* dialog) {
        dialog->GetWindowText(caption);
        GrabPicture(*dialog, "print-pdf-print-dialog");
        EXPECT_TRUE(PressKeyIn(caption, Qt::Key_Return));
    });
    EXPECT_STREQ("Print Form - Animals", caption);
    // The Save box offers a name that says what is printed: the form and the animal.
    const std::string offeredName = offered.toStdString();
    EXPECT_EQ(0u, offeredName.find("Pedigree")) << offeredName;
    const std::string animalPart = " - " + name + ".pdf";
    EXPECT_TRUE(offeredName.size() > animalPart.size() &&
                offeredName.compare(offeredName.size() - animalPart.size(), animalPart.size(), animalPart) == 0)
        << offeredName;
    EXPECT_FALSE(printingWindowBeforeTheFile) << "the Save box asked behind the Printing window";
    EXPECT_TRUE(printing.Done());
    EXPECT_NE(-1, printingText.Find("Pedigree")) << printingText.GetString();
    EXPECT_NE(-1, printingPrinter.Find(PDF_PRINTER_NAME)) << printingPrinter.GetString();
    EXPECT_EQ(nullptr, CPrintJobStatusDialog::GetCurrent());
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(std::vector<std::string>{"Pedigree of the shown animal.pdf"}, FolderFiles());

    // The file read back: the animal heads the page; each name stands centred in its cell
    // of the chart: the parents in the first column, the sire's cell above the dam's, and
    // the grandparents in the next column, each pair beside its child's cell.
    const std::vector<CPdfWord> words = ReadPdfWords(path);
    ASSERT_FALSE(words.empty());
    {
        QProcess picture;
        picture.start("pdftoppm", {"-png", "-r", "60", "-singlefile", QString::fromStdString(path),
                                   QString::fromStdString(PicturePath("print-pdf-printed-page"))});
        picture.waitForFinished(60000);
    }
    struct Placed {
        std::string text;
        double left = 0, right = 0, top = 0, bottom = 0;
        double Centre() const { return (left + right) / 2; }
        double Middle() const { return (top + bottom) / 2; }
    };
    const auto at = [&](DWORD record) {
        const std::string wanted = RecordName(record);
        const std::vector<CPdfWord> found = NameInPdf(words, wanted);
        EXPECT_FALSE(found.empty()) << wanted << " is not in the file";
        Placed placed;
        placed.text = wanted;
        if (!found.empty())
            placed = {wanted, found.front().left, found.back().right, found.front().top, found.front().bottom};
        return placed;
    };
    const Placed animal = at(pedigree.animal);
    const Placed sire = at(pedigree.sire), dam = at(pedigree.dam);
    const Placed sireSire = at(pedigree.sireSire), sireDam = at(pedigree.sireDam);
    const Placed damSire = at(pedigree.damSire), damDam = at(pedigree.damDam);
    EXPECT_LT(animal.bottom, sire.top) << "the animal heads the page";
    EXPECT_NEAR(sire.Centre(), dam.Centre(), 2) << "the parents share a column";
    EXPECT_LT(sire.bottom, dam.top) << "the sire's cell is above the dam's";
    for (const Placed& grandparent : {sireSire, sireDam, damSire, damDam}) {
        EXPECT_NEAR(sireSire.Centre(), grandparent.Centre(), 2) << grandparent.text << " shares the column";
        EXPECT_GT(grandparent.left, std::max(sire.right, dam.right))
            << grandparent.text << " stands right of the parents";
    }
    EXPECT_LT(sireSire.bottom, sireDam.top);
    EXPECT_LT(sireDam.bottom, damSire.top);
    EXPECT_LT(damSire.bottom, damDam.top);
    EXPECT_TRUE(sireSire.Middle() < sire.Middle() && sire.Middle() < sireDam.Middle()) << "the sire beside his parents";
    EXPECT_TRUE(damSire.Middle() < dam.Middle() && dam.Middle() < damDam.Middle()) << "the dam beside her parents";
}

// Cancel ends the print wherever the user presses it: in the Save box (nothing starts)
// or in the "Printing" window (the job stops), by keyboard or mouse. Nothing is written,
// nothing is called a failure, and the main window takes the keys again.
TEST_F(PrintToPdfFile, CancelEndsThePrintWhereverTheUserPressesIt)
{
    enum class Where {
        SaveBox,
        PrintingWindow
    };
    const struct {
        const char* trace;
        Where where;
        bool byMouse;
    } cases[] = {
        {"Esc in the Save box", Where::SaveBox, false},
        {"Cancel clicked in the Save box", Where::SaveBox, true},
        {"Esc in the Printing window", Where::PrintingWindow, false},
        {"Cancel clicked in the Printing window", Where::PrintingWindow, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        const std::string path = folder.filePath("cancelled.pdf").toStdString();
        AfxPushFileDialogUser([&](CFileDialog&) {
            auto* box = qobject_cast<QFileDialog*>(VisibleWindowTitled("Save As"));
            ASSERT_NE(box, nullptr);
            if (c.where == Where::PrintingWindow) {
                NameTheFileInTheSaveBox(path, nullptr);
                return;
            }
            if (c.byMouse)
                ClickWidget(BoxButton(box, QDialogButtonBox::Cancel));
            else
                EXPECT_TRUE(PressKeyIn("Save As", Qt::Key_Escape));
            EXPECT_FALSE(box->isVisible());
        });
        const INT_PTR answeredBefore = AfxGetAnsweredModalTexts().GetSize();
        CWhenWindowShows printing("Printing", [&](QWidget* window) {
            if (c.where != Where::PrintingWindow)
                return;
            if (c.byMouse)
                ClickWidget(PrintingCancel(window));
            else
                EXPECT_TRUE(PressKeyIn("Printing", Qt::Key_Escape));
        });
        PressCtrlP([](CWnd* dialog) {
            CString caption;
            dialog->GetWindowText(caption);
            EXPECT_TRUE(PressKeyIn(caption, Qt::Key_Return));
        });
        EXPECT_EQ(c.where == Where::PrintingWindow, printing.Done());
        EXPECT_EQ(answeredBefore + 1, AfxGetAnsweredModalTexts().GetSize()) << "the print dialog, and no failure";
        EXPECT_EQ(0, UnansweredWindows());
        EXPECT_EQ(nullptr, CPrintJobStatusDialog::GetCurrent());
        EXPECT_TRUE(frame->IsWindowEnabled());
        EXPECT_TRUE(records->IsWindowEnabled());
        EXPECT_TRUE(FolderFiles().empty());
    }
}

// ---- SIGTERM, in a program of its own

// The program started again from this test program, as a user's copy of the program:
// the stage tells it where to be when SIGTERM comes.
constexpr const char kChildStage[] = "STIRPEX_PRINT_SIGTERM_STAGE";
constexpr const char kChildFolder[] = "STIRPEX_PRINT_SIGTERM_FOLDER";

void WriteMarker(const std::string& folder, const char* marker, const std::string& text = std::string())
{
    std::ofstream(folder + "/" + marker) << text;
}

// Lets the loop run, as while the user does nothing, until `done` or two minutes have
// passed (longer than the test waits for the program to end).
void PumpUntil(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

std::string g_strSigtermPdf;
CString SigtermPdfPath(LPCTSTR) { return CString(g_strSigtermPdf.c_str()); }

// The copy of the program: the sample kennel, unsaved, with an animal shown; Ctrl+P from
// inside the program's own message loop and Enter in the print dialog. In the Save box
// stage the user leaves the box open; in the printing stage the file is named at once and
// SIGTERM comes while the job runs. It says when it is there, and ends as the program ends.
[[noreturn]] void RunProgramUntilSigterm(const std::string& stage, const std::string& folder)
{
    CMainFrame* frame = OpenSampleKennel();
    CRegView* records = frame != nullptr ? PrintTestRecordsView(*frame) : nullptr;
    if (records == nullptr) {
        WriteMarker(folder, "failed", "no main window");
        _exit(90);
    }
    if (auto* database = dynamic_cast<CKnDoc*>(frame->GetActiveDocument()))
        database->SetModifiedFlag(TRUE); // work the user has not saved
    // a window no one expects ends at once rather than waiting for a user
    AfxSetUnansweredModalResult(TRUE, IDCANCEL);
    AfxInstallSessionHandlers();
    const auto quitQueued = [] {
        MSG quit;
        return ::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
    };
    if (stage == "record sheet") {
        // The New Animal sheet stays open until the session ends; the sheet's own work after
        // its window (the record put back as it was) still has the database open.
        AfxPushModalAnswer("New Animal", [&](CWnd*) {
            WriteMarker(folder, "ready");
            PumpUntil(quitQueued);
            return AFX_MODAL_KEEP_OPEN;
        });
        QTimer::singleShot(0, [frame, records] {
            records->m_wndList.SetFocus();
            frame->PostMessage(WM_COMMAND, ID_RECORD_ADD);
        });
        const int status = AfxGetApp()->Run();
        WriteMarker(folder, "ended", std::to_string(status));
        std::fflush(nullptr);
        _exit(status);
    }
    AfxPushModalAnswer("Print Form", [](CWnd* dialog) {
        CString caption;
        dialog->GetWindowText(caption);
        PressKeyIn(caption, Qt::Key_Return);
        return AFX_MODAL_KEEP_OPEN;
    });
    g_strSigtermPdf = folder + "/pedigree.pdf";
    AfxSetPdfOutputPathProvider(stage == "save box" ? nullptr : &SigtermPdfPath);
    AfxPushFileDialogUser([&](CFileDialog&) {
        WriteMarker(folder, "ready");
        PumpUntil([] { return VisibleWindowTitled("Save As") == nullptr; });
    });
    CWhenWindowShows printing("Printing", [&](QWidget*) {
        if (stage == "save box")
            return;
        WriteMarker(folder, "ready");
        PumpUntil(quitQueued);
    });
    CString title;
    frame->GetWindowText(title);
    QTimer::singleShot(0, [records, title] {
        records->m_wndList.SetFocus();
        PressKeyIn(title, Qt::Key_P, Qt::ControlModifier);
    });
    const int status = AfxGetApp()->Run();
    WriteMarker(folder, "ended", std::to_string(status));
    std::fflush(nullptr);
    _exit(status);
}

// Waits up to `seconds` for the process to end; its exit status, or -1 while it runs.
int WaitForProgramEnd(pid_t pid, int seconds)
{
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        usleep(50000);
    }
    return -1;
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// SIGTERM ends the program as it ends it from its main loop, whether it comes while the
// Save box asks for the file, while the job prints or while a record's sheet is open:
// every window is told that the session ends (the unsaved database is kept as a saved
// session), the box and the job end without writing the file, the sheet ends before the
// database closes, and the program ends with status 0.
TEST(PrintToPdfFileSigterm, SigtermEndsTheProgramInTheSaveBoxInTheJobAndInARecordsSheet)
{
    if (const char* stage = std::getenv(kChildStage))
        RunProgramUntilSigterm(stage, std::getenv(kChildFolder));

    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    std::string program(self, static_cast<size_t>(length));
    for (const char* stage : {"save box", "printing", "record sheet"}) {
        SCOPED_TRACE(stage);
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        const std::string folder = scratch.path().toStdString();
        const std::string data = folder + "/data";
        ASSERT_EQ(0, mkdir(data.c_str(), 0700));
        // the copy's own settings and data folder, and the stage it is to reach
        std::vector<std::string> environment;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string text = *variable;
            if (text.rfind("STIRPEX_REGISTRY=", 0) != 0 && text.rfind("XDG_DATA_HOME=", 0) != 0)
                environment.push_back(text);
        }
        environment.push_back("STIRPEX_REGISTRY=" + folder + "/settings.reg");
        environment.push_back("XDG_DATA_HOME=" + data);
        environment.push_back(std::string(kChildStage) + "=" + stage);
        environment.push_back(std::string(kChildFolder) + "=" + folder);
        std::vector<char*> env;
        for (std::string& text : environment)
            env.push_back(text.data());
        env.push_back(nullptr);
        std::string filter =
            "--gtest_filter=PrintToPdfFileSigterm.SigtermEndsTheProgramInTheSaveBoxInTheJobAndInARecordsSheet";
        std::vector<char*> argv{program.data(), filter.data(), nullptr};
        posix_spawn_file_actions_t output;
        posix_spawn_file_actions_init(&output);
        const std::string log = folder + "/program.log";
        posix_spawn_file_actions_addopen(&output, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&output, 1, 2);
        pid_t pid = -1;
        ASSERT_EQ(0, posix_spawn(&pid, program.c_str(), &output, nullptr, argv.data(), env.data()));
        posix_spawn_file_actions_destroy(&output);

        // the copy opens its database and prints; SIGTERM comes once it is where the stage says
        bool ready = false;
        int status = -1;
        for (int i = 0; i < 2400 && !ready && status < 0; ++i) {
            ready = fs::exists(folder + "/ready");
            int ended = 0;
            if (!ready && waitpid(pid, &ended, WNOHANG) == pid)
                status = WIFEXITED(ended) ? WEXITSTATUS(ended) : 128 + WTERMSIG(ended);
            else if (!ready)
                usleep(50000);
        }
        if (!ready) {
            if (status < 0) {
                kill(pid, SIGKILL);
                WaitForProgramEnd(pid, 10);
            }
            ADD_FAILURE() << "the program did not get there (status " << status << ")\n" << FileText(log);
            continue;
        }
        ASSERT_EQ(0, kill(pid, SIGTERM));
        status = WaitForProgramEnd(pid, 60);
        if (status < 0) {
            kill(pid, SIGKILL);
            WaitForProgramEnd(pid, 10);
        }
        EXPECT_EQ(0, status) << "SIGTERM ends the program\n" << FileText(log);
        EXPECT_EQ("0", FileText(folder + "/ended")) << "the program ended from its main loop";
        // the unsaved database is kept, and nothing of the print is left
        int sessions = 0;
        for (const auto& entry : fs::recursive_directory_iterator(data))
            if (entry.path().filename().string().rfind("savedsession-", 0) == 0)
                ++sessions;
        EXPECT_EQ(2, sessions) << "the saved session and its description";
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string file = entry.path().filename().string();
            EXPECT_EQ(std::string::npos, file.find("pedigree.pdf")) << file;
        }
    }
}

} // namespace
