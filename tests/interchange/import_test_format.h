// A format of the tests' own that drives the import engine through every path: its
// source is a list of passes of rows held in memory, each cell a text decoded through
// the engine's column decoding (as the text formats do it) or a row that fails to read.
// The run's wait for each pass follows a script of steps against the pass dialog.
#pragma once

#include "document/kn_doc.h"
#include "fields/field_ids.h"
#include "interchange/import_dlg.h"
#include "interchange/import_options_dlg.h"
#include "interchange/import_pass.h"
#include "interchange/importing_dlg.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The test format's dialog and options dialog (registered on first use).
#define IDD_TEST_IMPORT 9900
#define IDD_TEST_IMPORT_OPTIONS 9901

// One column of a row: the field it fills (a link field when it describes the linked
// record, whose field nTarget it fills), the column's options and the source text.
struct TestCell {
    EField nField;
    std::string text;
    EField nTarget = field_none;
    std::string params;
};

class CTestImportDlg;

struct TestRow {
    std::vector<TestCell> cells;
    // The source cannot be read at this row.
    bool bReadError = false;
    // The register of the row when it is not the pass's.
    int nRegister = -1;
    // Runs as the row is read (a user acting meanwhile).
    std::function<void(CTestImportDlg&)> onRead;
};

struct TestPass {
    int nRegister = 1;
    std::vector<TestRow> rows;
};

// Where a source of test passes reads: the pass and its next row.
struct TestRowCursor {
    int nPass = -1;
    size_t nRow = 0;

    // Pass n from its first row; FALSE when there is none.
    BOOL Select(const std::vector<TestPass>& passes, int n);
    // The next row of the current pass; null at its end.
    const TestRow* Next(const std::vector<TestPass>& passes);
};

// Shorthands: a cell of the record itself and one of a linked record.
inline TestCell Cell(EField nField, std::string text, std::string params = "")
{
    return TestCell{nField, std::move(text), field_none, std::move(params)};
}
inline TestCell LinkCell(EField nLink, EField nTarget, std::string text)
{
    return TestCell{nLink, std::move(text), nTarget, ""};
}

class CTestImportDlg : public CImportDlg, public CImportSource {
public:
    using Step = std::function<void(CImportingDlg&)>;
    // The dialog's run (the source's GetRun names the same run once it reads).
    using CImportDlg::GetRun;

    CTestImportDlg(CKnDoc& doc, std::vector<TestPass> passes, int nRegister = 1);
    ~CTestImportDlg() override;

    // The dialog window made modeless (the run needs a window for its questions).
    void CreateWindowForTests();

    // ---- the format interface
    void SaveOptions() override;
    CImportOptionsDlg* CreateOptionsDlg() override;
    void CopyOptions(CImportOptions& destination, const CImportOptions& source) override;
    CString OpenSource(LPCTSTR pszFileName) override;
    void CloseSource(LPCTSTR pszFileName) override;
    BOOL SelectPass(int nPass) override;
    BOOL ReadNextRecord(BOOL& bError) override;
    BOOL SourceHasField(EField nLink, EField nField) override;

    CImportOptions m_options;
    std::vector<TestPass> m_passes;
    // What OpenSource answers.
    CString m_strOpenError;
    // Fields the source can give, as (link, field).
    std::set<std::pair<EField, EField>> m_sourceFields;
    // Steps run against each pass dialog in turn; once they are used up a manual pass
    // is cancelled (a test never waits for a user), an automatic one left to run.
    std::vector<Step> m_script;
    // What happened.
    std::vector<std::string> m_openedSources;
    int m_nCloseCalls = 0;
    int m_nSaveCalls = 0;
    int m_nPassesShown = 0;
    bool m_bScriptRanOut = false;

protected:
    void WaitForPassEnd(CImportingDlg& dlg) override;

private:
    TestRowCursor m_cursor;
    size_t m_nStep = 0;
};

// Fills the run's current import record with the row's cells, each decoded through the
// run as the text formats do it (nPassRegister: the register of a row that names none);
// FALSE, with bError set, when the row cannot be read or the user cancelled.
BOOL DeliverTestRow(CImportRun& run, const TestRow& row, int nPassRegister, BOOL& bError);

// The passes of rows as the source of a run without a window (rows' onRead is not run).
class CTestRowsSource : public CImportSource {
public:
    explicit CTestRowsSource(std::vector<TestPass> passes) : m_passes(std::move(passes)) {}

    // The run the rows are delivered to.
    CImportRun* m_pRun = nullptr;

    CString OpenSource(LPCTSTR pszFileName) override;
    void CloseSource(LPCTSTR pszFileName) override;
    BOOL SelectPass(int nPass) override;
    BOOL ReadNextRecord(BOOL& bError) override;

    std::vector<TestPass> m_passes;
    // What happened: sources opened and closed, rows read, and rows read while the pass
    // had a window.
    int m_nOpenCalls = 0;
    int m_nCloseCalls = 0;
    int m_nRowsRead = 0;
    int m_nRowsReadInAWindow = 0;

private:
    TestRowCursor m_cursor;
};

class CTestImportOptionsDlg : public CImportOptionsDlg {
public:
    explicit CTestImportOptionsDlg(CImportDlg* pImportDlg);
    CImportOptions m_ownOptions;
};

// Clicks a button of the pass dialog as a user would (a disabled button does nothing).
void PressButton(CImportingDlg& dlg, UINT nId);
