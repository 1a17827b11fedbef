// The pass is the import engine and the "Importing" dialog only shows it: a pass run
// without a window tells a display of its own what it tells the dialog, in the same
// order, and the dialog shows what it is told.
#include "tests/interchange/import_test_support.h"

#include "interchange/import_ids.h"
#include "interchange/import_pass_display.h"
#include "interchange/scripted_import_decisions.h"

#include <algorithm>
#include <type_traits>

static_assert(!std::is_base_of_v<CImportPass, CImportingDlg>, "the Importing dialog is given its pass");
static_assert(std::is_base_of_v<CImportPassDisplay, CImportingDlg>, "the Importing dialog is a display of its pass");

namespace {

// What a display was told, in order, each with what it had to show then.
using DisplayLog = std::vector<std::string>;

std::string RecordLine(const CImportPass& pass)
{
    CString strLine;
    strLine.Format("Record Number %d", pass.m_nRecordNumber);
    return strLine.GetString();
}

// A display with no window: what it is told, read from the pass.
class CRecordingDisplay : public CImportPassDisplay {
public:
    CRecordingDisplay(CImportPass& pass, DisplayLog& log) : m_pass(pass), m_log(log) {}

    void ShowCurrentRecord() override
    {
        CImportRecord& record = m_pass.GetCurrentRecord();
        const CString strFirst = record.IsEmpty() ? CString() : record.GetValue(0)->GetEditText();
        m_log.push_back("record: " + RecordLine(m_pass) + ", " + strFirst.GetString());
    }
    void UpdateCountsText() override { m_log.push_back(std::string("counts: ") + m_pass.GetCountsText().GetString()); }
    void RefreshCommands() override
    {
        m_log.push_back(m_pass.IsPassActive() && !m_pass.IsAddingAll() ? "commands on" : "commands off");
    }
    void PumpMessages() override { m_log.push_back("pump at " + RecordLine(m_pass)); }
    void ShowPassEnded() override { m_log.push_back(m_pass.IsCompleted() ? "ended completed" : "ended"); }
    void ShowPassCancelled() override { m_log.push_back("cancelled"); }

private:
    CImportPass& m_pass;
    DisplayLog& m_log;
};

// The dialog, each thing it is told written down as it then shows it.
class CRecordingImportingDlg : public CImportingDlg {
public:
    CRecordingImportingDlg(CImportDlg* pImportDlg, CImportPass& pass, DisplayLog& log)
        : CImportingDlg(pImportDlg, pass), m_log(log)
    {}

    void ShowCurrentRecord() override
    {
        CImportingDlg::ShowCurrentRecord();
        std::string strFirst;
        if (m_importList.GetCount() > 0) {
            CString strLine;
            m_importList.GetText(0, strLine);
            strFirst = strLine.Mid(strLine.Find('\t') + 1).GetString();
        }
        m_log.push_back("record: " + DialogItemText(*this, IDC_IMPORTING_RECORD_NUMBER) + ", " + strFirst);
    }
    void UpdateCountsText() override
    {
        CImportingDlg::UpdateCountsText();
        m_log.push_back("counts: " + DialogItemText(*this, IDC_IMPORTING_COUNTS));
    }
    void RefreshCommands() override
    {
        CImportingDlg::RefreshCommands();
        m_log.push_back(IsDialogItemEnabled(*this, IDC_IMPORTING_ADD_ALL) ? "commands on" : "commands off");
    }
    void PumpMessages() override
    {
        m_log.push_back("pump at " + RecordLine(GetPass()));
        CImportingDlg::PumpMessages();
    }
    void ShowPassEnded() override
    {
        CImportingDlg::ShowPassEnded();
        std::string strEntry = GetPass().IsCompleted() ? "ended completed" : "ended";
        if (LOWORD(GetDefID()) != IDCANCEL)
            strEntry += ", Cancel not the default button";
        m_log.push_back(strEntry);
    }
    void ShowPassCancelled() override
    {
        CImportingDlg::ShowPassCancelled();
        m_log.push_back(IsDialogItemEnabled(*this, IDOK) ? "cancelled, Add still enabled" : "cancelled");
    }

private:
    DisplayLog& m_log;
};

// The test format whose passes are shown by the recording dialog.
class CRecordedImportDlg : public CTestImportDlg {
public:
    using CTestImportDlg::CTestImportDlg;

    std::unique_ptr<CImportPass> MakePass(CImportRun& run) override
    {
        auto pPass = std::make_unique<CImportPass>(run);
        pPass->SetDisplay(std::make_unique<CRecordingImportingDlg>(this, *pPass, m_log));
        return pPass;
    }

    DisplayLog m_log;
};

// Scripted decisions whose passes are shown by the recording display.
class CRecordedDecisions : public CScriptedImportDecisions {
public:
    std::unique_ptr<CImportPass> MakePass(CImportRun& run) override
    {
        std::unique_ptr<CImportPass> pPass = CScriptedImportDecisions::MakePass(run);
        pPass->SetDisplay(std::make_unique<CRecordingDisplay>(*pPass, m_log));
        return pPass;
    }

    DisplayLog m_log;
};

// Add All's clock for a test: it moves on by a fixed step each time it is read, so that
// what a pass shows is the same on every run.
class CSteppingShowClock {
public:
    explicit CSteppingShowClock(long long nStep)
    {
        s_nNow = 0;
        s_nStep = nStep;
        CImportPass::s_pShowClock = [] { return s_nNow += s_nStep; };
    }
    ~CSteppingShowClock() { CImportPass::s_pShowClock = nullptr; }
    CSteppingShowClock(const CSteppingShowClock&) = delete;
    CSteppingShowClock& operator=(const CSteppingShowClock&) = delete;

private:
    static inline long long s_nNow = 0;
    static inline long long s_nStep = 0;
};

class ImportPassDisplay : public ImportTest {};

TEST_F(ImportPassDisplay, APassWithoutAWindowIsToldWhatTheDialogShows)
{
    std::vector<TestRow> manyRows;
    for (int i = 1; i <= 2100; ++i)
        manyRows.push_back(AnimalRow(("R" + std::to_string(i)).c_str()));
    struct Case {
        const char* pszName;
        std::vector<TestRow> rows;
        bool bAutomatic;
        // An animal of this name is there before: its clash stops the pass at it.
        const char* pszExisting;
        CImportRun::ERunOutcome nOutcome;
    };
    const Case cases[] = {
        {"automatic, parents linked at the end",
         {AnimalRow("Pup", "F", "Rex", "Bella"), AnimalRow("Rex", "M"), AnimalRow("Bella", "F")},
         true,
         nullptr,
         CImportRun::RUN_COMPLETED},
        {"Add All stopped at a clash, then cancelled",
         {AnimalRow("Pup"), AnimalRow("Kit"), AnimalRow("Cub")},
         false,
         "Kit",
         CImportRun::RUN_STAYED_OPEN},
        {"a long Add All", manyRows, true, nullptr, CImportRun::RUN_COMPLETED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A tenth of a second a record: the long Add All shows every third one.
        CSteppingShowClock clock(100);
        DisplayLog shown;
        {
            m_pDoc = NewDatabase();
            if (c.pszExisting != nullptr)
                AddAnimal(Doc(), c.pszExisting);
            CBoxScript boxes; // the large import question (Yes), the summaries, the end
            AnswerClash(IMPORT_RESOLVE_EXAMINE);
            CRecordedImportDlg dlg(Doc(), {AnimalPass(c.rows)});
            dlg.CreateWindowForTests();
            dlg.GetRun().m_bAutomatic = c.bAutomatic;
            if (!c.bAutomatic)
                dlg.m_script = {[](CImportingDlg& passDlg) { PressButton(passDlg, IDC_IMPORTING_ADD_ALL); }};
            dlg.UpdateData(FALSE);
            dlg.RunImport();
            EXPECT_EQ(c.nOutcome, dlg.GetRun().GetRunOutcome());
            shown = dlg.m_log;
            AfxClearModalAnswers();
        }

        m_pDoc = NewDatabase();
        if (c.pszExisting != nullptr)
            AddAnimal(Doc(), c.pszExisting);
        CRecordedDecisions decisions;
        decisions.AnswerClash(IMPORT_RESOLVE_EXAMINE);
        CTestRowsSource source({AnimalPass(c.rows)});
        CImportOptions options;
        CImportRun run(&Doc(), &source, &decisions);
        source.m_pRun = &run;
        run.m_pOptions = &options;
        run.m_nRegisterIndex = 1;
        run.m_bAutomatic = c.bAutomatic;
        EXPECT_EQ(c.nOutcome, run.Run(nullptr));
        EXPECT_EQ(0, source.m_nRowsReadInAWindow);

        EXPECT_EQ(shown, decisions.m_log);
        // The pass ended once, as the run did.
        const char* pszEnd = c.nOutcome == CImportRun::RUN_COMPLETED ? "ended completed" : "cancelled";
        EXPECT_EQ(1, std::count(shown.begin(), shown.end(), pszEnd));
    }
}

// Add All shows the record and the counts once a quarter of a second has passed, not at
// every record, and always the final counts and record when it stops.
TEST_F(ImportPassDisplay, AddAllShowsAFewTimesASecondAndTheFinalCounts)
{
    std::vector<TestRow> rows;
    for (int i = 1; i <= 2100; ++i)
        rows.push_back(AnimalRow(("R" + std::to_string(i)).c_str()));
    struct Case {
        const char* pszName;
        long long nMillisecondsARecord;
        long nTimesShown;
        // With the first hundred and the end of Add All.
        long nCountsShown;
    };
    const Case cases[] = {
        {"the clock stands still: never", 0, 0, 101},
        {"a thousand records a second: every 250th", 1, 8, 109},
        {"a record takes longer than the interval: every record", CImportPass::SHOW_EVERY_MS, 2100, 2101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CSteppingShowClock clock(c.nMillisecondsARecord);
        m_pDoc = NewDatabase();
        CRecordedDecisions decisions;
        CTestRowsSource source({AnimalPass(rows)});
        CImportOptions options;
        CImportRun run(&Doc(), &source, &decisions);
        source.m_pRun = &run;
        run.m_pOptions = &options;
        run.m_nRegisterIndex = 1;
        run.m_bAutomatic = TRUE;
        ASSERT_EQ(CImportRun::RUN_COMPLETED, run.Run(nullptr));
        const DisplayLog& log = decisions.m_log;
        auto count = [&log](const std::string& strStart) {
            return std::count_if(log.begin(), log.end(),
                                 [&](const std::string& strLine) { return strLine.rfind(strStart, 0) == 0; });
        };
        // Besides, the record as the pass reads its first and as it ends, and the counts
        // at each of the first hundred records and at the end of Add All.
        EXPECT_EQ(c.nTimesShown + 3, count("record: "));
        EXPECT_EQ(c.nCountsShown, count("counts: "));
        const auto pLastCounts = std::find_if(
            log.rbegin(), log.rend(), [](const std::string& strLine) { return strLine.rfind("counts: ", 0) == 0; });
        ASSERT_NE(log.rend(), pLastCounts);
        EXPECT_EQ("counts: 2,100 animals added", *pLastCounts);
    }
}

} // namespace
