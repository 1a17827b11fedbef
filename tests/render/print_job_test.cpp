// Print jobs on the "PDF file" printer and the picture-file printers: the
// header and footer bands and texts, page numbers per copy, collated copies,
// the status window with its progress and Cancel (closed by a message box that comes up
// meanwhile), and what is left on disk.
#include "render/label_start_row_col_dlg.h"
#include "render/print_job_mixin.h"
#include "render/print_job_status_dlg.h"
#include "render/printer_config.h"
#include "render/printer_data.h"
#include "render/printer_data_cache.h"
#include "tests/render/render_test_support.h"
#include "tests/support/modal_windows_guard.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_mouse.h"
#include "tests/support/window_pictures.h"

#include "foundation/file_kinds.h"
#include "foundation/named_string_map.h"
#include "foundation/printer_names.h"
#include "platform/gui/dc.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/picture_file.h"
#include "platform/gui/printers.h"
#include "ui/destroy_on_dlg_or_msg_box_mixin.h"
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Prints its lines, one per line height, moving to a new cell when the
// usable area is full; `onLine` runs after each line is drawn.
class CLinesJob : public CPrintJobMixin {
public:
    BOOL PrintCopy() override
    {
        CDC* dc = m_pPrinterData->GetDC();
        CTextStyle style;
        style.LoadFromString("Times New Roman,10");
        CFont font;
        TEXTMETRIC metrics{};
        style.CreateFont(dc, nullptr, &font, &metrics);
        CFont* previous = dc->SelectObject(&font);
        const int height = metrics.tmHeight + metrics.tmExternalLeading;
        for (size_t i = 0; i < m_lines.size() && !m_bAborted; ++i) {
            if (i > 0)
                EnsureSpace(height);
            const int y = GetY();
            dc->TextOut(m_rectUsable.left, y, m_lines[i]);
            m_nY += height;
            if (m_onLine)
                m_onLine(*this, static_cast<int>(i));
        }
        dc->SelectObject(previous);
        return !m_bAborted;
    }

    std::vector<CString> m_lines;
    std::function<void(CLinesJob&, int)> m_onLine;
};


std::string g_strPdfPath;
CString PdfPath(LPCTSTR) { return CString(g_strPdfPath.c_str()); }

class PrintJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        g_strPdfPath = m_folder.filePath("job.pdf").toStdString();
        AfxSetPdfOutputPathProvider(&PdfPath);
        CString error;
        m_pData = GetPrinterData(PdfPrinterConfig(), 0, error);
        ASSERT_NE(nullptr, m_pData) << error;
    }
    void TearDown() override
    {
        ReleasePrinterData(m_pData);
        FreeUnusedPrinterData();
        AfxSetPdfOutputPathProvider(nullptr);
        AfxClearModalAnswers();
    }
    static std::vector<CString> Lines(int count)
    {
        std::vector<CString> lines;
        for (int i = 1; i <= count; ++i) {
            CString line;
            line.Format("Line%03d of the litter list", i);
            lines.push_back(line);
        }
        return lines;
    }
    // The number after "Pages:" in pdfinfo's answer.
    static int PageCount(const std::string& path)
    {
        const std::string info = PdfInfo(path);
        const size_t at = info.find("Pages:");
        return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
    }

    QTemporaryDir m_folder;
    CPrinterData* m_pData = nullptr;
};

TEST_F(PrintJob, BandsMakeRoomForTheHeaderAndFooterOnlyWhenThereAreTexts)
{
    struct Case {
        const char* header;
        const char* footer;
        UINT flags;
        bool headerBand, footerBand;
    } cases[] = {
        {"", "", 0, false, false},
        {"Title", "", 0, true, false},
        {"", "Footer", 0, false, true},
        {"", "", PRINT_JOB_PAGE_NUMBERS, false, true},
        {"", "", PRINT_JOB_DATE, false, true},
        {"Title", "Footer", PRINT_JOB_PAGE_NUMBERS | PRINT_JOB_DATE, true, true},
    };
    for (const Case& c : cases) {
        CLinesJob job;
        job.m_lines = {"One line"};
        CRect usable, content;
        job.m_onLine = [&](CLinesJob& j, int) {
            usable = j.m_rectUsable;
            content = j.m_rectCellContent;
        };
        ASSERT_TRUE(job.RunPrintJob(nullptr, nullptr, m_pData, 1, "Bands", c.header, "", "", c.footer, c.flags, 0));
        EXPECT_EQ(m_pData->m_rectContent, content);
        EXPECT_EQ(c.headerBand, usable.top > content.top) << c.header;
        EXPECT_EQ(c.footerBand, usable.bottom < content.bottom) << c.footer << c.flags;
        if (c.headerBand) {
            EXPECT_GE(usable.top - content.top, m_pData->m_nResolutionY / 8);
        }
        EXPECT_EQ(content.left, usable.left);
        EXPECT_EQ(content.right, usable.right);
    }
}

TEST_F(PrintJob, CollatedCopiesEachStartOnTheirOwnPageNumberedFromOne)
{
    CLinesJob job;
    job.m_lines = Lines(3);
    ASSERT_TRUE(job.RunPrintJob(nullptr, nullptr, m_pData, 2, "Litters", "Left Head", "Centre Head", "Right Head",
                                "Kennel Footer", PRINT_JOB_PAGE_NUMBERS, 0));
    EXPECT_EQ(2, PageCount(g_strPdfPath));
    EXPECT_EQ(2, job.m_nPagesStarted);
    const std::string info = PdfInfo(g_strPdfPath);
    EXPECT_NE(std::string::npos, info.find("Title:           Litters")) << info;
    const std::string text = PdfText(g_strPdfPath);
    // each page: the header texts, the lines, the footer and page number 1
    const size_t second = text.find('\f');
    ASSERT_NE(std::string::npos, second);
    for (const std::string& page : {text.substr(0, second), text.substr(second + 1)}) {
        size_t at = 0;
        for (const char* word : {"Left Head", "Centre Head", "Right Head", "Line001", "Line002", "Line003"}) {
            const size_t found = page.find(word, at);
            ASSERT_NE(std::string::npos, found) << word << " in " << page;
            at = found;
        }
        EXPECT_NE(std::string::npos, page.find("Kennel Footer"));
        EXPECT_NE(std::string::npos, page.find("\n1\n")) << page;
        EXPECT_EQ(std::string::npos, page.find("\n2\n")) << page;
    }
}

TEST_F(PrintJob, LongJobsRunOverPagesWithTheirNumbersAndTheDate)
{
    CLinesJob job;
    job.m_lines = Lines(150);
    ASSERT_TRUE(job.RunPrintJob(nullptr, nullptr, m_pData, 1, "Long", "", "", "", "",
                                PRINT_JOB_PAGE_NUMBERS | PRINT_JOB_DATE, 0));
    const int pages = PageCount(g_strPdfPath);
    ASSERT_GE(pages, 3);
    EXPECT_EQ(pages, job.m_nPagesStarted);
    const std::string text = PdfText(g_strPdfPath);
    size_t at = 0;
    for (int i = 1; i <= 150; ++i) {
        CString word;
        word.Format("Line%03d", i);
        const size_t found = text.find(LPCTSTR(word), at);
        ASSERT_NE(std::string::npos, found) << LPCTSTR(word);
        at = found;
    }
    for (int page = 1; page <= pages; ++page)
        EXPECT_NE(std::string::npos, text.find("\n" + std::to_string(page) + "\n")) << page;
    // "Dec 13 2026, 08:15": the month, day and year of the job
    EXPECT_FALSE(job.m_strDate.IsEmpty());
    EXPECT_NE(std::string::npos, text.find(LPCTSTR(job.m_strDate.Left(6)))) << LPCTSTR(job.m_strDate);
    EXPECT_NE(std::string::npos, job.m_strDate.Find(", "));
}

TEST_F(PrintJob, CancelInTheStatusWindowAbortsAndLeavesNoFile)
{
    // an earlier file of the name stays as it was
    {
        std::FILE* earlier = std::fopen(g_strPdfPath.c_str(), "wb");
        ASSERT_NE(nullptr, earlier);
        std::fputs("earlier", earlier);
        std::fclose(earlier);
    }
    CLinesJob job;
    job.m_lines = Lines(150);
    bool shown = false;
    job.m_onLine = [&](CLinesJob& j, int line) {
        CPrintJobStatusDialog* status = CPrintJobStatusDialog::GetCurrent();
        ASSERT_NE(nullptr, status);
        shown = status->IsWindowVisible() != FALSE;
        // the user presses Cancel during the last copy's first page
        if (j.m_nCopyIndex == 1 && line == 5)
            status->PostMessage(WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_FALSE(job.RunPrintJob(nullptr, nullptr, m_pData, 2, "Cancelled", "", "", "", "", 0, 0));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(job.m_bAborted);
    EXPECT_EQ(nullptr, CPrintJobStatusDialog::GetCurrent());
    EXPECT_EQ(nullptr, job.m_pPrinterData);
    std::FILE* file = std::fopen(g_strPdfPath.c_str(), "rb");
    ASSERT_NE(nullptr, file);
    char kept[16] = {};
    EXPECT_EQ(7u, std::fread(kept, 1, sizeof(kept), file));
    std::fclose(file);
    EXPECT_STREQ("earlier", kept);
    // nothing else was left in the folder (no temporary file)
    int files = 0;
    for (const auto& entry : fs::directory_iterator(m_folder.path().toStdString())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(1, files);
}

// A message box that comes up while the job prints closes the "Printing" window; the job
// prints on to its last line, and nothing is left pointing at the window.
TEST_F(PrintJob, AMessageBoxClosesThePrintingWindowAndTheJobPrintsOn)
{
    CLinesJob job;
    job.m_lines = Lines(150);
    HWND status = nullptr;
    BOOL upDuringBox = TRUE;
    job.m_onLine = [&](CLinesJob&, int line) {
        if (line != 40)
            return;
        CPrintJobStatusDialog* pStatus = CPrintJobStatusDialog::GetCurrent();
        ASSERT_NE(nullptr, pStatus);
        status = pStatus->GetSafeHwnd();
        EXPECT_TRUE(::IsWindowVisible(status));
        AfxPushModalAnswer("The picture could not be read", [&](CWnd*) {
            upDuringBox = ::IsWindow(status);
            return IDOK;
        });
        ShowInfo(nullptr, 0, "The picture could not be read");
    };
    ASSERT_TRUE(job.RunPrintJob(nullptr, nullptr, m_pData, 1, "Box", "", "", "", "", 0, 0));
    ASSERT_NE(nullptr, status);
    EXPECT_FALSE(upDuringBox);
    EXPECT_EQ(nullptr, CPrintJobStatusDialog::GetCurrent());
    const std::string text = PdfText(g_strPdfPath);
    EXPECT_NE(std::string::npos, text.find("Line150")) << "printed to the end";
    for (int registry = 0; registry < 4; ++registry)
        EXPECT_TRUE(GetToolWindowRegistry(registry).empty()) << registry;
}

// Declining the PDF file is the user cancelling the job: nothing starts and nothing is
// reported as failed.
TEST_F(PrintJob, ADeclinedFileStartsNothing)
{
    const CModalWindowsGuard noWarning;
    AfxSetPdfOutputPathProvider([](LPCTSTR) { return CString(); });
    CLinesJob job;
    job.m_lines = Lines(3);
    bool printed = false;
    job.m_onLine = [&](CLinesJob&, int) { printed = true; };
    EXPECT_FALSE(job.RunPrintJob(nullptr, nullptr, m_pData, 1, "Declined", "", "", "", "", 0, 0));
    EXPECT_FALSE(printed);
    EXPECT_TRUE(job.m_bJobCancelled);
    EXPECT_EQ(0, AfxGetAnsweredModalTexts().GetSize());
    EXPECT_EQ(nullptr, CPrintJobStatusDialog::GetCurrent());
}

TEST_F(PrintJob, ProgressRunsOverItemsTimesCopiesWithTheCopyInTheStatus)
{
    CLinesJob job;
    job.m_lines = Lines(10);
    std::vector<CString> statuses;
    int upper = 0, position = 0;
    job.m_onLine = [&](CLinesJob& j, int line) {
        CString status;
        status.Format("Printing Ch. Dralec %d", line + 1);
        j.FormatCopyCaption(status);
        CPrintJobStatusDialog* window = CPrintJobStatusDialog::GetCurrent();
        CString shown;
        window->GetDlgItemText(IDC_PRINT_JOB_STATUS, shown);
        statuses.push_back(shown);
        int lower = 0;
        window->GetProgress().GetRange(lower, upper);
        position = window->GetProgress().GetPos();
        if (j.m_nCopyIndex == 1 && line == 0) {
            CString pages;
            window->GetDlgItemText(IDC_PRINT_JOB_PAGES, pages);
            EXPECT_STREQ("2 page(s) output", pages);
            GrabPicture(*window, "print-job-status");
        }
    };
    ASSERT_TRUE(job.RunPrintJob(nullptr, nullptr, m_pData, 3, "Progress", "", "", "", "", 0, 10));
    ASSERT_EQ(30u, statuses.size());
    EXPECT_STREQ("Printing Ch. Dralec 1, Copy 1/3", statuses[0]);
    EXPECT_STREQ("Printing Ch. Dralec 4, Copy 2/3", statuses[13]);
    EXPECT_STREQ("Printing Ch. Dralec 10, Copy 3/3", statuses[29]);
    EXPECT_EQ(30, upper);
    EXPECT_EQ(30, position);
}

TEST_F(PrintJob, APictureFilePrinterPrintsOneCopyAsPictures)
{
    CPrinterData files;
    const std::string path = m_folder.filePath("page.png").toStdString();
    ASSERT_STREQ("", files.SetUpFilePrinter(*m_pData, path.c_str(), FILEKIND_PNG, 0, 4, TRUE, RGB(255, 255, 255)));
    CLinesJob job;
    job.m_lines = Lines(150);
    ASSERT_TRUE(
        job.RunPrintJob(nullptr, nullptr, &files, 3, "Pictures", "Heading", "", "", "", PRINT_JOB_PAGE_NUMBERS, 0));
    EXPECT_EQ(1, job.m_nCopies);
    const int pages = job.m_nPagesStarted;
    ASSERT_GE(pages, 2);
    for (int page = 1; page <= pages; ++page) {
        const std::string name = m_folder.filePath(QString("page_%1.png").arg(page)).toStdString();
        QImage image(QString::fromStdString(name));
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_LE(image.width(), 640);
        EXPECT_LE(image.height(), 480);
        // ink inside the sheet: the heading and the lines
        EXPECT_GT(InkPixels(image, QRect(10, 10, image.width() - 20, image.height() / 3), qRgb(255, 255, 255)), 20);
    }
    EXPECT_FALSE(fs::exists(m_folder.filePath("page.png").toStdString()));
    EXPECT_FALSE(fs::exists(m_folder.filePath(QString("page_%1.png").arg(pages + 1)).toStdString()));
}

// Opens a cell per label and notes where each went (index on the sheet, page).
class CLabelsJob : public CPrintJobMixin {
public:
    BOOL PrintCopy() override
    {
        for (int i = 0; i < m_nLabels && !m_bAborted; ++i) {
            NextCell();
            m_cells.emplace_back(m_nNextCell - 1, m_nPagesStarted);
        }
        return !m_bAborted;
    }
    int m_nLabels = 0;
    std::vector<std::pair<int, int>> m_cells;
};

// The page cut into a sheet of labels, rows by columns.
void MakeLabelSheet(CPrinterData& data, int rows, int columns)
{
    data.m_nRows = rows;
    data.m_nColumns = columns;
    data.m_aCellContent.clear();
    data.m_aCellPage.clear();
    const CRect whole = data.m_rectContent;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const CRect cell(whole.left + whole.Width() * column / columns, whole.top + whole.Height() * row / rows,
                             whole.left + whole.Width() * (column + 1) / columns,
                             whole.top + whole.Height() * (row + 1) / rows);
            data.m_aCellContent.push_back(cell);
            data.m_aCellPage.push_back(cell);
        }
}

TEST_F(PrintJob, ASheetOfLabelsStartsAtTheLabelTheUserNames)
{
    const struct {
        const char* trace;
        UINT flags;
        const char* row; // typed into the dialog; null: the dialog is cancelled
        const char* column;
        BOOL printed;
        std::vector<std::pair<int, int>> cells; // (label on the sheet, page)
    } cases[] = {
        {"a new sheet", PRINT_JOB_LABELS_ALLOWED, "1", "1", TRUE, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {"row 2, column 2 onwards", PRINT_JOB_LABELS_ALLOWED, "2", "2", TRUE, {{3, 1}, {4, 1}, {5, 1}, {0, 2}}},
        {"the last label", PRINT_JOB_LABELS_ALLOWED, "3", "2", TRUE, {{5, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {"cancelled", PRINT_JOB_LABELS_ALLOWED, nullptr, nullptr, FALSE, {}},
        {"labels not allowed", 0, nullptr, nullptr, FALSE, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        CPrinterData files;
        const std::string path = m_folder.filePath("labels.png").toStdString();
        ASSERT_STREQ("", files.SetUpFilePrinter(*m_pData, path.c_str(), FILEKIND_PNG, 0, 4, TRUE, RGB(255, 255, 255)));
        MakeLabelSheet(files, 3, 2);
        CString rowLabel;
        if ((c.flags & PRINT_JOB_LABELS_ALLOWED) == 0) {
            AfxPushModalAnswer("is configured for use with label printing", IDOK);
        } else {
            AfxPushModalAnswer("Starting Row and Column", [&](CWnd* wnd) {
                PumpEventsFor(30);
                wnd->GetDlgItemText(IDC_LABEL_START_ROW_LABEL, rowLabel);
                if (c.row == nullptr) {
                    GrabPicture(*wnd, "label-start-row-column");
                    wnd->SendMessage(WM_COMMAND, IDCANCEL);
                } else {
                    wnd->SetDlgItemText(IDC_LABEL_START_ROW, c.row);
                    wnd->SetDlgItemText(IDC_LABEL_START_COLUMN, c.column);
                    wnd->SendMessage(WM_COMMAND, IDOK);
                }
                return AFX_MODAL_KEEP_OPEN;
            });
        }
        CLabelsJob job;
        job.m_nLabels = 4;
        EXPECT_EQ(c.printed, job.RunPrintJob(nullptr, nullptr, &files, 1, "Labels", "", "", "", "", c.flags, 0));
        EXPECT_EQ(0, AfxGetModalAnswerCount());
        EXPECT_EQ(c.cells, job.m_cells);
        // a refused starting label is the user's cancel, a refused printer is not
        EXPECT_EQ(c.row == nullptr && (c.flags & PRINT_JOB_LABELS_ALLOWED) != 0, job.m_bJobCancelled != FALSE);
        if ((c.flags & PRINT_JOB_LABELS_ALLOWED) != 0) {
            EXPECT_STREQ("Starting &row (1..3):", rowLabel);
        }
    }
}

TEST_F(PrintJob, TheStartingLabelDialogAcceptsOnlyLabelsOnTheSheet)
{
    const struct {
        const char* row;
        const char* column;
        BOOL accepted;
        int startRow, startColumn;
    } cases[] = {
        {"4", "2", TRUE, 3, 1},
        {"5", "1", FALSE, 0, 0},
        {"0", "1", FALSE, 0, 0},
        {"1", "3", FALSE, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row) + "," + c.column);
        CLabelStartRowColDlg dialog(4, 2);
        int refusedMessages = 0;
        AfxPushModalAnswer("Starting Row and Column", [&](CWnd* wnd) {
            PumpEventsFor(30);
            wnd->SetDlgItemText(IDC_LABEL_START_ROW, c.row);
            wnd->SetDlgItemText(IDC_LABEL_START_COLUMN, c.column);
            if (!c.accepted)
                AfxPushModalAnswer("", IDOK); // the message that names the range
            wnd->SendMessage(WM_COMMAND, IDOK);
            refusedMessages = AfxGetModalAnswerCount() == 0 && !c.accepted ? 1 : 0;
            if (!c.accepted)
                wnd->SendMessage(WM_COMMAND, IDCANCEL);
            return AFX_MODAL_KEEP_OPEN;
        });
        EXPECT_EQ(c.accepted ? IDOK : IDCANCEL, dialog.DoModal());
        EXPECT_EQ(c.accepted ? 0 : 1, refusedMessages);
        AfxClearModalAnswers();
        EXPECT_EQ(c.startRow, dialog.m_nStartRow);
        EXPECT_EQ(c.startColumn, dialog.m_nStartColumn);
    }
}

// The cells of a printer data, kept while a test cuts its page into labels and put back
// when it goes.
class CCellsKept {
public:
    explicit CCellsKept(CPrinterData& data)
        : m_data(data), m_rows(data.m_nRows), m_columns(data.m_nColumns), m_content(data.m_aCellContent),
          m_page(data.m_aCellPage)
    {}
    ~CCellsKept()
    {
        m_data.m_nRows = m_rows;
        m_data.m_nColumns = m_columns;
        m_data.m_aCellContent = m_content;
        m_data.m_aCellPage = m_page;
    }
    CCellsKept(const CCellsKept&) = delete;
    CCellsKept& operator=(const CCellsKept&) = delete;

private:
    CPrinterData& m_data;
    int m_rows, m_columns;
    std::vector<CRect> m_content, m_page;
};

// The Save box of the "PDF file" printer while it runs, as the user meets it.
QFileDialog* ShownPdfSaveBox() { return qobject_cast<QFileDialog*>(VisibleWindowTitled("Save As")); }

// The file the "PDF file" printer writes is chosen before the job starts, in the Save box
// the user answers by keyboard or mouse: no "Printing" window is up to take the input
// while the box asks, on plain paper or on a sheet of labels (whose starting label is
// asked first).
TEST_F(PrintJob, ThePdfFileIsChosenBeforeTheJobStarts)
{
    const CModalWindowsGuard guard;
    AfxSetPdfOutputPathProvider(nullptr); // the Save box itself
    const struct {
        const char* trace;
        bool labels;
        bool byMouse;
        const char* file;
    } cases[] = {
        {"plain paper, keyboard", false, false, "lines.pdf"},
        {"plain paper, mouse", false, true, "clicked.pdf"},
        {"a sheet of labels, keyboard", true, false, "labels.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        const CCellsKept cells(*m_pData);
        if (c.labels)
            MakeLabelSheet(*m_pData, 3, 2);
        std::vector<std::string> asked;
        if (c.labels)
            AfxPushModalAnswer("Starting Row and Column", [&](CWnd*) {
                asked.push_back("starting label");
                PumpEventsFor(30);
                EXPECT_TRUE(PressKeyIn("Starting Row and Column", Qt::Key_Return));
                return AFX_MODAL_KEEP_OPEN;
            });
        const std::string path = m_folder.filePath(c.file).toStdString();
        bool statusWindowUp = true;
        AfxPushFileDialogUser([&](CFileDialog&) {
            asked.push_back("file");
            statusWindowUp = CPrintJobStatusDialog::GetCurrent() != nullptr;
            QFileDialog* box = ShownPdfSaveBox();
            ASSERT_NE(nullptr, box);
            box->grab().save(QString::fromStdString(PicturePath("print-job-pdf-save-box.png")));
            ASSERT_TRUE(TypeOverIn("Save As", path.c_str()));
            if (c.byMouse)
                ClickWidget(box->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save));
            else
                EXPECT_TRUE(PressKeyAtTheFocus(Qt::Key_Return));
        });
        BOOL printed = FALSE;
        if (c.labels) {
            CLabelsJob job;
            job.m_nLabels = 3;
            printed =
                job.RunPrintJob(nullptr, nullptr, m_pData, 1, "Labels", "", "", "", "", PRINT_JOB_LABELS_ALLOWED, 0);
            EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}}), job.m_cells);
        } else {
            CLinesJob job;
            job.m_lines = Lines(3);
            job.m_onLine = [](CLinesJob&, int line) {
                CPrintJobStatusDialog* status = CPrintJobStatusDialog::GetCurrent();
                if (line == 0 && status != nullptr)
                    GrabPicture(*status, "print-job-printing-window");
            };
            printed = job.RunPrintJob(nullptr, nullptr, m_pData, 1, "Litters", "", "", "", "", 0, 0);
        }
        EXPECT_TRUE(printed);
        EXPECT_FALSE(statusWindowUp) << "the Printing window came up before the file was chosen";
        EXPECT_EQ(c.labels ? (std::vector<std::string>{"starting label", "file"}) : std::vector<std::string>{"file"},
                  asked);
        EXPECT_EQ(1, PageCount(path)) << path;
        if (!c.labels) {
            EXPECT_NE(std::string::npos, PdfText(path).find("Line003"));
        }
    }
}

// Cancel ends the job wherever the user is: in the Save box (nothing starts, nothing is
// called a failure) or in the "Printing" window (the job stops), by keyboard or mouse;
// no file and no temporary file is left.
TEST_F(PrintJob, CancelEndsTheJobWhereverTheUserIs)
{
    const CModalWindowsGuard noWarning;
    AfxSetPdfOutputPathProvider(nullptr);
    enum class Where {
        SaveBox,
        PrintingWindow
    };
    const struct {
        const char* trace;
        Where where;
        int key; // 0: Cancel clicked
    } cases[] = {
        {"Esc in the Save box", Where::SaveBox, Qt::Key_Escape},
        {"Cancel clicked in the Save box", Where::SaveBox, 0},
        {"Esc in the Printing window", Where::PrintingWindow, Qt::Key_Escape},
        {"Enter on its Cancel", Where::PrintingWindow, Qt::Key_Return},
        {"Cancel clicked in the Printing window", Where::PrintingWindow, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        const std::string path = m_folder.filePath("cancelled.pdf").toStdString();
        AfxPushFileDialogUser([&](CFileDialog&) {
            QFileDialog* box = ShownPdfSaveBox();
            ASSERT_NE(nullptr, box);
            if (c.where == Where::SaveBox) {
                if (c.key != 0)
                    EXPECT_TRUE(PressKeyIn("Save As", c.key));
                else
                    ClickWidget(box->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel));
                EXPECT_FALSE(box->isVisible());
                return;
            }
            ASSERT_TRUE(TypeOverIn("Save As", path.c_str()));
            EXPECT_TRUE(PressKeyAtTheFocus(Qt::Key_Return));
        });
        CLinesJob job;
        job.m_lines = Lines(150);
        int linesAfterCancel = -1;
        job.m_onLine = [&](CLinesJob&, int line) {
            if (linesAfterCancel >= 0)
                ++linesAfterCancel;
            if (line != 5)
                return;
            CPrintJobStatusDialog* status = CPrintJobStatusDialog::GetCurrent();
            ASSERT_NE(nullptr, status);
            if (c.key != 0) {
                EXPECT_TRUE(PressKeyIn("Printing", c.key));
            } else {
                QWidget* window = VisibleWindowTitled("Printing");
                ASSERT_NE(nullptr, window);
                QPushButton* cancel = nullptr;
                for (QPushButton* button : window->findChildren<QPushButton*>())
                    if (button->text() == "Cancel")
                        cancel = button;
                ASSERT_NE(nullptr, cancel);
                ClickWidget(cancel);
            }
            linesAfterCancel = 0;
        };
        EXPECT_FALSE(job.RunPrintJob(nullptr, nullptr, m_pData, 1, "Cancelled", "", "", "", "", 0, 0));
        EXPECT_TRUE(job.m_bJobCancelled);
        EXPECT_EQ(0, AfxGetAnsweredModalTexts().GetSize()) << "no failure is reported";
        EXPECT_EQ(nullptr, CPrintJobStatusDialog::GetCurrent());
        if (c.where == Where::PrintingWindow) {
            EXPECT_GE(linesAfterCancel, 0);
            EXPECT_LT(linesAfterCancel, 100) << "the job stopped at the end of the page";
        }
        EXPECT_TRUE(fs::is_empty(m_folder.path().toStdString()));
    }
}

} // namespace
