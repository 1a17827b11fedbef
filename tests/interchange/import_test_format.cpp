/*
 * Drives the import dialogs and import runs from rows held in memory, so tests need no real file
 * or clipboard. Two row sources, one a dialog and one without a window, share the same path:
 * OpenSource resets a TestRowCursor, SelectPass points it at a pass, and each ReadNextRecord takes
 * one row and hands it to DeliverTestRow, which decodes its cells through the CImportRun. The
 * dialog also plays a script of steps against the progress window, with the script position kept
 * across passes.
 */
#include "tests/interchange/import_test_format.h"
#include "tests/support/source_folders.h"

#include "fields/ent_config.h"
#include "interchange/import_ids.h"
#include "platform/gui/resource_loader.h"
#include "storage/reg.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The rc delimiter is needed: the text contains a closing parenthesis followed by a quote, after
// "(accents)", which would end a plain raw string there.
const char kTestFormatScript[] = R"rc(
#include "interchange/import_ids.h"

9900 DIALOG 0, 0, 260, 120
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Import Test Data"
FONT 8, "MS Sans Serif"
BEGIN
    AUTORADIOBUTTON "On the &clipboard", IDC_IMPORT_FROM_CLIPBOARD, 7, 7, 120, 10, WS_GROUP | WS_TABSTOP
    AUTORADIOBUTTON "In a &file:", IDC_IMPORT_FROM_FILE, 7, 19, 60, 10
    EDITTEXT IDC_IMPORT_FILE_NAME, 70, 18, 160, 12, ES_AUTOHSCROLL | WS_GROUP
    PUSHBUTTON "...", 9910, 232, 18, 20, 12
    AUTORADIOBUTTON "Automatic mode - import all records avoiding prompts where possible", IDC_IMPORT_AUTOMATIC, 7, 40, 246, 10, WS_GROUP | WS_TABSTOP
    AUTORADIOBUTTON "Manual mode - enables selective record-by-record importing", IDC_IMPORT_MANUAL, 7, 52, 246, 10
    PUSHBUTTON "Options...", IDC_IMPORT_OPTIONS, 7, 70, 60, 14, WS_GROUP
    DEFPUSHBUTTON "&Import...", IDOK, 93, 99, 50, 14, WS_GROUP
    PUSHBUTTON "Cancel", IDCANCEL, 148, 99, 50, 14
    PUSHBUTTON "&Help", IDC_IMPORT_HELP, 203, 99, 50, 14
END

9901 DIALOG 0, 0, 200, 70
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Import Test Data Options"
FONT 8, "MS Sans Serif"
BEGIN
    AUTOCHECKBOX "Prompt to resolve ambiguities", IDC_IMPORT_PROMPT_AMBIGUITIES, 7, 7, 186, 10, WS_GROUP | WS_TABSTOP
    AUTOCHECKBOX "Remove diacritical marks (accents)", IDC_IMPORT_REMOVE_ACCENTS, 7, 21, 186, 10
    DEFPUSHBUTTON "OK", IDOK, 88, 49, 50, 14, WS_GROUP
    PUSHBUTTON "Cancel", IDCANCEL, 143, 49, 50, 14
END
)rc";

// ASSERT_TRUE returns from this function on failure, which requires a void return type and leaves
// s_registered false, so the next dialog constructed tries again.
void RegisterTestFormatDialogs()
{
    static bool s_registered = false;
    if (s_registered)
        return;
    CString strError;
    ASSERT_TRUE(AfxRegisterResourceScript(kTestFormatScript, TestSourceDir(), &strError)) << strError.GetString();
    s_registered = true;
}

} // namespace

// SendDlgItemMessage is synchronous, so the button's click handling has run by the time this
// returns.
void PressButton(CImportingDlg& dlg, UINT nId) { dlg.SendDlgItemMessage(int(nId), BM_CLICK, 0, 0); }

CTestImportDlg::CTestImportDlg(CKnDoc& doc, std::vector<TestPass> passes, int nRegister)
    : CImportDlg(&doc, IDD_TEST_IMPORT), m_passes(std::move(passes))
{
    // Registration has to precede CreateWindowForTests, which looks the template up by its id.
    RegisterTestFormatDialogs();
    m_run.SetSource(this);
    m_run.m_pOptions = &m_options;
    m_run.m_nRegisterIndex = nRegister;
    m_bHasSourceChoice = TRUE;
    m_options.m_bFromClipboard = TRUE;
    m_fileKinds.push_back(FILEKIND_TXT);
}

CTestImportDlg::~CTestImportDlg()
{
    // Destroying the window here, while the derived part still exists, lets messages sent during
    // destruction reach this class's overrides.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CTestImportDlg::CreateWindowForTests()
{
    Create(IDD_TEST_IMPORT, nullptr);
    ShowWindow(SW_SHOW);
}

void CTestImportDlg::SaveOptions() { ++m_nSaveCalls; }

CImportOptionsDlg* CTestImportDlg::CreateOptionsDlg() { return new CTestImportOptionsDlg(this); }

void CTestImportDlg::CopyOptions(CImportOptions& destination, const CImportOptions& source)
{
    destination.CopyFrom(source);
}

CString CTestImportDlg::OpenSource(LPCTSTR pszFileName)
{
    // A null name stands for the clipboard. The attempt is logged even when m_strOpenError makes
    // it fail.
    m_openedSources.push_back(pszFileName != nullptr ? pszFileName : "<clipboard>");
    m_cursor = TestRowCursor();
    return m_strOpenError;
}

void CTestImportDlg::CloseSource(LPCTSTR) { ++m_nCloseCalls; }

BOOL TestRowCursor::Select(const std::vector<TestPass>& passes, int n)
{
    // An index out of range leaves the cursor where it was. With two passes, 0 and 1 are accepted,
    // while -1 and 2 return FALSE.
    if (n < 0 || size_t(n) >= passes.size())
        return FALSE;
    nPass = n;
    nRow = 0;
    return TRUE;
}

// Needs a valid nPass, since the index is not checked here. The pointer refers into the passes
// vector, so it lasts only while that is unchanged. A pass with two rows yields row 0, row 1, then
// null.
const TestRow* TestRowCursor::Next(const std::vector<TestPass>& passes)
{
    const TestPass& pass = passes[size_t(nPass)];
    return nRow < pass.rows.size() ? &pass.rows[nRow++] : nullptr;
}

BOOL CTestImportDlg::SelectPass(int nPass) { return m_cursor.Select(m_passes, nPass); }

// FALSE with bError clear means the pass has no more rows; FALSE with bError set means the row
// failed. The cursor has already moved on, so a failed row is not delivered again by the next
// call.
BOOL CTestImportDlg::ReadNextRecord(BOOL& bError)
{
    bError = FALSE;
    const TestRow* pRow = m_cursor.Next(m_passes);
    if (pRow == nullptr)
        return FALSE;
    const TestRow& row = *pRow;
    // The hook runs before the error check, so a failing row can still act on the dialog. It must
    // not resize m_passes, because row refers into it.
    if (row.onRead)
        row.onRead(*this);
    if (row.bReadError) {
        bError = TRUE;
        return FALSE;
    }
    return DeliverTestRow(m_run, row, m_passes[size_t(m_cursor.nPass)].nRegister, bError);
}

BOOL DeliverTestRow(CImportRun& run, const TestRow& row, int nPassRegister, BOOL& bError)
{
    bError = FALSE;
    // A negative row register falls back to the one of the pass.
    CReg* pReg = run.GetDocument()->GetReg(row.nRegister >= 0 ? row.nRegister : nPassRegister);
    for (const TestCell& cell : row.cells) {
        // With a target set, nField is the link and nTarget the field in the linked register, so
        // the prototype must come from that register's configuration.
        CReg* pValueReg = cell.nTarget != field_none ? pReg->GetLinkedRegister(cell.nField) : pReg;
        const EField nValueField = cell.nTarget != field_none ? cell.nTarget : cell.nField;
        std::unique_ptr<CFieldVal> pPrototype(pValueReg->GetConfig()->NewFieldVal(nValueField));
        if (pPrototype == nullptr) {
            ADD_FAILURE() << "no value of field " << int(nValueField);
            continue;
        }
        // The pass's register is the one the values are for.
        CReg* pSaved = run.m_pRegister;
        // The run's register is swapped only around the decode call and restored before the result
        // is examined, so the early return below leaves the run as it was.
        run.m_pRegister = pReg;
        BOOL bCancel = FALSE;
        const BOOL bRead = run.DecodeImportItem(cell.nField, cell.nTarget, cell.params.c_str(), *pPrototype,
                                                cell.text.c_str(), bCancel);
        run.m_pRegister = pSaved;
        // Cancelling counts as an error too. Cells decoded earlier in the row are not undone.
        if (!bRead || bCancel) {
            bError = TRUE;
            return FALSE;
        }
    }
    return TRUE;
}

CString CTestRowsSource::OpenSource(LPCTSTR)
{
    ++m_nOpenCalls;
    m_cursor = TestRowCursor();
    return CString();
}

void CTestRowsSource::CloseSource(LPCTSTR) { ++m_nCloseCalls; }

BOOL CTestRowsSource::SelectPass(int nPass) { return m_cursor.Select(m_passes, nPass); }

BOOL CTestRowsSource::ReadNextRecord(BOOL& bError)
{
    bError = FALSE;
    const TestRow* pRow = m_cursor.Next(m_passes);
    if (pRow == nullptr)
        return FALSE;
    const TestRow& row = *pRow;
    // Counted before the error check, so rows that fail to read are included.
    ++m_nRowsRead;
    // The cast succeeds only when the pass's display is a window, which tells a windowed run from
    // one with another kind of display.
    if (m_pRun->GetCurrentPass() != nullptr && dynamic_cast<CWnd*>(&m_pRun->GetCurrentPass()->GetDisplay()) != nullptr)
        ++m_nRowsReadInAWindow;
    if (row.bReadError) {
        bError = TRUE;
        return FALSE;
    }
    return DeliverTestRow(*m_pRun, row, m_passes[size_t(m_cursor.nPass)].nRegister, bError);
}

BOOL CTestImportDlg::SourceHasField(EField nLink, EField nField) { return m_sourceFields.count({nLink, nField}) > 0; }

void CTestImportDlg::WaitForPassEnd(CImportingDlg& dlg)
{
    ++m_nPassesShown;
    // m_nStep advances before the step is called and is not reset here. If a pass finishes after
    // two of five steps, the next pass starts at the third.
    while (!dlg.GetPass().IsFinished() && m_nStep < m_script.size())
        m_script[m_nStep++](dlg);
    if (dlg.GetPass().IsFinished())
        return;
    // An automatic run needs no more steps, so the base class waits for it to end.
    if (m_run.m_bAutomatic) {
        CImportDlg::WaitForPassEnd(dlg);
        return;
    }
    // A manual pass would wait for input that no step supplies, so it is cancelled and the flag
    // lets the test detect this.
    m_bScriptRanOut = true;
    PressButton(dlg, IDCANCEL);
}

// The base is given m_ownOptions to work on, not the import dialog's m_options.
CTestImportOptionsDlg::CTestImportOptionsDlg(CImportDlg* pImportDlg)
    : CImportOptionsDlg(pImportDlg, &m_ownOptions, IDD_TEST_IMPORT_OPTIONS)
{}
