// The import run: the passes through the source, the end of the change period and the
// columns of the imported fields.
#include "interchange/import_run.h"

#include "fields/ent_config.h"
#include "fields/field_val.h"
#include "fields/text_field_val.h"
#include "foundation/number_text.h"
#include "foundation/string_utils.h"
#include "interchange/import_options.h"
#include "interchange/import_pass.h"
#include "platform/core/scope_exit.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_index.h"
#include "storage/reg_index_col_item.h"

#include <algorithm>
#include <cstring>

namespace {

const char kNothingImported[] =
    "No data was imported.\n\nPossible reasons for this include:\n- the imported data is empty\n- or, the imported "
    "data is no different to existing records in your database\n- or, the data is not in the expected format\n- or, "
    "you cancelled the import";

// A text not decoded that nobody was asked about, in the run's errors: where the record
// stands, the field, the text and why it could not be read.
const char kDecodeErrorListed[] = "%s: unable to decode %s field from '%s'.%s The field was left empty.";

const char kDecodeError[] =
    "Unable to decode %s field from '%s'.\n\nNOTE: if this is a failure to decode a date field, you probably need "
    "to adjust the date import format. Select 'Cancel the import entirely', then adjust the import date format.";

// The record changes above which the pass shows the "Linking" progress message.
constexpr int kLinkingMessageItems = 500;

} // namespace

void (*CImportRun::s_pfnClearLookupTables)() = nullptr;

CImportRun::CImportRun(CRegDocBase* pDoc, CImportSource* pSource, CImportDecisions* pDecisions)
    : m_pOptions(nullptr), m_pDocument(pDoc), m_nRegisterIndex(-1), m_pRegister(nullptr), m_bShowSummary(TRUE),
      m_bAutomatic(FALSE), m_bIgnoreDecodeErrors(FALSE), m_bSomethingImported(FALSE), m_bSourceErrorShown(FALSE),
      m_pSource(pSource), m_pDecisions(pDecisions), m_pPass(nullptr), m_nRunOutcome(RUN_NOT_STARTED)
{
    memset(m_fieldCounts, 0, sizeof(m_fieldCounts));
    SetSource(pSource);
}

CImportSource::~CImportSource()
{
    if (m_pReadingRun != nullptr && m_pReadingRun->m_pSource == this)
        m_pReadingRun->m_pSource = nullptr;
}

CImportRun::~CImportRun()
{
    if (m_pSource != nullptr && m_pSource->m_pReadingRun == this)
        m_pSource->m_pReadingRun = nullptr;
}

void CImportRun::SetSource(CImportSource* pSource)
{
    m_pSource = pSource;
    if (m_pSource != nullptr)
        m_pSource->m_pReadingRun = this;
}

CString CImportRun::GetIndexBuildingNote(int nChanges)
{
    if (nChanges > 20000)
        return "As you have imported a very large amount of data, this step may take many minutes. Please be patient.";
    if (nChanges > 2000)
        return "As you have imported a lot of data, this step may take a few minutes. Please be patient.";
    if (nChanges > 250)
        return "This step may take a few seconds.";
    return CString();
}

CImportRun::ERunOutcome CImportRun::Run(LPCTSTR pszSource)
{
    // A lookup table is read once a run, afresh each run: a file changed since the last
    // run is read as it is now, and no table outlives the run that read it.
    const auto clearLookupTables = [] {
        if (s_pfnClearLookupTables != nullptr)
            s_pfnClearLookupTables();
    };
    clearLookupTables();
    ScopeExit clearLookupTablesAtEnd(clearLookupTables);
    m_pSource->m_pReadingRun = this;
    if (m_pOptions == nullptr)
        m_pOptions = m_pSource->GetOptions();
    if (m_nRegisterIndex < 0 && m_pRegister == nullptr)
        m_nRegisterIndex = m_pSource->GetRegisterIndex();
    if (m_pRegister == nullptr)
        m_pRegister = m_pDocument->GetReg(m_nRegisterIndex);
    m_nRunOutcome = RUN_STAYED_OPEN;
    CRegDocBatchUpdate batch(m_pDocument);
    // One change period for the whole run: a run that does not complete is taken back
    // whole, so that no half-imported record, link or index entry remains.
    m_pDocument->BeginChange(1);
    memset(m_fieldCounts, 0, sizeof(m_fieldCounts));
    m_bIgnoreDecodeErrors = FALSE;

    m_runMessages.RemoveAll();
    m_heldSummaries.RemoveAll();
    m_pedigreeCheck.Clear();

    std::vector<BOOL> wasEmpty;
    for (int i = 0; i < m_pDocument->GetRegCount(); ++i)
        wasEmpty.push_back(m_pDocument->GetReg(i)->GetAllocationMap().GetCount() == 0);

    m_bSourceErrorShown = FALSE;
    const CString strError = m_pSource->OpenSource(pszSource);
    if (!strError.IsEmpty()) {
        m_pDocument->EndChange(FALSE);
        if (!m_bSourceErrorShown)
            m_pDecisions->Warn(nullptr, strError);
        return m_nRunOutcome;
    }

    // A run left by an exception releases its source too: nothing reading it (the
    // interchange import reads on a thread of its own) outlives the run.
    ScopeExit closeSourceOnThrow([this, pszSource] { m_pSource->CloseSource(pszSource); });
    m_bSomethingImported = FALSE;
    BOOL bGoOn = TRUE;
    int nUnchanged = 0;
    for (int nPass = 0; bGoOn && m_pSource->SelectPass(nPass); ++nPass) {
        std::unique_ptr<CImportPass> pPass = m_pDecisions->MakePass(*this);
        BOOL bError = FALSE;
        if (!pPass->ReadFirstRecord(bError)) {
            bGoOn = !bError;
            continue;
        }
        m_pDecisions->RunPass(*pPass);
        m_pDecisions->CloseAddAllProgress();
        if (pPass->QueuedCount() > kLinkingMessageItems)
            m_pDecisions->ShowImportProgress("Linking", "Please wait", TRUE);
        bGoOn = pPass->IsCompleted() ? pPass->ProcessQueues(m_pDecisions->GetImportProgressReport()) : FALSE;
        if (pPass->HasChanges())
            m_bSomethingImported = TRUE;
        if (m_bSomethingImported)
            ShowHeldSummaries();
        nUnchanged += pPass->UnchangedCount();
        m_pDecisions->CloseImportProgress();
        m_pDecisions->OnPassDone();
    }
    closeSourceOnThrow.Dismiss();
    m_pSource->CloseSource(pszSource);

    if (!m_bSomethingImported) {
        m_pDocument->EndChange(FALSE);
        // A merge whose records are all in the database already has done its work: the
        // reasons of a failed import would only worry.
        if (bGoOn && nUnchanged > 0)
            m_pDecisions->Inform(
                nullptr, "Nothing needed changing: " +
                             FormatCountWithNoun(CNT_NOEXPAND, "import record is", "import records are", nUnchanged) +
                             " already in your database with the same details, so nothing was "
                             "imported.");
        else
            m_pDecisions->Warn("EmptyImportError", kNothingImported);
        m_pSource->CloseSource(pszSource);
        m_pSource->AddClosingRunMessages();
        // A completed run that changed nothing may still have left out a link of an
        // animal to itself.
        if (bGoOn)
            m_pedigreeCheck.Report(*m_pDocument, m_runMessages);
        ReportRunMessages();
        return m_nRunOutcome;
    }

    m_pDecisions->OnBeforeCommit();
    m_pDecisions->ShowImportProgress(bGoOn ? "Building record indexes" : "Cancelling operation",
                                     GetIndexBuildingNote(m_pDocument->GetChangeCount()), TRUE);
    // Columns for what a taken-back run imported would show fields that hold nothing.
    if (bGoOn)
        AddImportedColumns(wasEmpty);
    m_pDocument->EndChange(bGoOn, m_pDecisions->GetImportProgressReport());
    m_pSource->AddClosingRunMessages();
    // The pedigree is looked at as it was committed: a run taken back brought nothing.
    if (bGoOn)
        m_pedigreeCheck.Report(*m_pDocument, m_runMessages);
    m_pDecisions->CloseImportProgress();
    if (bGoOn)
        m_pDocument->SetModifiedFlag(TRUE);
    m_pDocument->UpdateAllViewsAndRecordHistory();
    if (bGoOn) {
        m_nRunOutcome = RUN_COMPLETED;
        m_pDecisions->OnRunCompleted();
    }
    ReportRunMessages();
    return m_nRunOutcome;
}

void CImportRun::TellSummary(const CString& strSummary, BOOL bPassChanged)
{
    if (!bPassChanged && !m_bSomethingImported) {
        m_heldSummaries.Add(strSummary);
        return;
    }
    ShowHeldSummaries();
    m_pDecisions->Inform("ImportSummaryMsg", strSummary);
}

void CImportRun::ShowHeldSummaries()
{
    CStringArray held;
    held.Copy(m_heldSummaries);
    m_heldSummaries.RemoveAll();
    for (INT_PTR i = 0; i < held.GetSize(); ++i)
        m_pDecisions->Inform("ImportSummaryMsg", held[i]);
}

void CImportRun::ReportRunMessages()
{
    if (m_runMessages.GetSize() > 0)
        m_pDecisions->ShowRunMessages(
            *m_pDocument, m_pDecisions->GetRunMessagesCaption(m_pSource->GetMessagesCaption()), m_runMessages);
}

int CImportRun::GetFieldCount(int nRegister, EField nField) const
{
    if (nRegister < 0 || nRegister >= COUNTED_REGISTERS || !IsValidFieldId(nField))
        return 0;
    return m_fieldCounts[nRegister][nField];
}

void CImportRun::CountField(int nRegister, EField nField)
{
    if (nRegister >= 0 && nRegister < COUNTED_REGISTERS && IsValidFieldId(nField))
        ++m_fieldCounts[nRegister][nField];
}

void CImportRun::CollectImportedFields(int nRegister, std::vector<EField>& fields) const
{
    fields.clear();
    const CEntConfig* pConfig = m_pDocument->GetReg(nRegister)->GetConfig();
    if (pConfig == nullptr)
        return;
    for (INT_PTR i = 0; i < pConfig->m_allFields.GetSize(); ++i) {
        const EField nField = pConfig->m_allFields.GetAt(i);
        if (GetFieldCount(nRegister, nField) > 0)
            fields.push_back(nField);
    }
}

void CImportRun::AddImportedColumns(const std::vector<BOOL>& wasEmpty)
{
    // By register, the imported fields that neither the register's typical columns nor
    // its "By name" list show yet: the question is asked only when there is one.
    const int nRegisters = std::min(m_pDocument->GetRegCount(), COUNTED_REGISTERS);
    std::vector<std::vector<EField>> unshown(size_t(std::max(nRegisters, 0)));
    BOOL bAnyUnshown = FALSE;
    for (int nRegister = 0; nRegister < nRegisters; ++nRegister) {
        CReg* pReg = m_pDocument->GetReg(nRegister);
        const CRegIndexColItemArray& typical =
            pReg->m_typicalColumns.GetSize() > 0 ? pReg->m_typicalColumns : pReg->m_builtInTypicalColumns;
        const CRegIndex* pByName = nullptr;
        for (int i = 0; i < pReg->GetIndexCount() && pByName == nullptr; ++i)
            if (pReg->GetIndex(i)->m_nInternal == 0 && pReg->GetIndex(i)->GetName().IsEmpty())
                pByName = pReg->GetIndex(i);
        std::vector<EField> imported;
        CollectImportedFields(nRegister, imported);
        for (EField nField : imported)
            if (typical.FindByField(nField) < 0 && (pByName == nullptr || pByName->m_columns.FindByField(nField) < 0))
                unshown[size_t(nRegister)].push_back(nField);
        bAnyUnshown = bAnyUnshown || !unshown[size_t(nRegister)].empty();
    }
    if (!bAnyUnshown || (m_nRegisterIndex == 1 && !m_pDecisions->DisplayImportedColumns()))
        return;
    for (int nRegister = 0; nRegister < nRegisters; ++nRegister) {
        if (unshown[size_t(nRegister)].empty())
            continue;
        std::vector<EField> imported;
        CollectImportedFields(nRegister, imported);
        CReg* pReg = m_pDocument->GetReg(nRegister);
        CRegIndexColItemArray columns;
        if (!wasEmpty[size_t(nRegister)])
            columns = pReg->m_typicalColumns;
        for (EField nField : imported)
            if (columns.FindByField(nField) < 0)
                columns.Add(CRegIndexColItem(nField));
        // The record type's standard columns lead, in their order.
        CRegIndexColItemArray ordered;
        for (INT_PTR i = 0; i < pReg->m_builtInTypicalColumns.GetSize(); ++i) {
            const int nAt = columns.Find(pReg->m_builtInTypicalColumns[i]);
            if (nAt >= 0 && ordered.Find(columns[nAt]) < 0)
                ordered.Add(columns[nAt]);
        }
        for (INT_PTR i = 0; i < columns.GetSize(); ++i)
            if (ordered.Find(columns[i]) < 0)
                ordered.Add(columns[i]);
        pReg->SetDefaultIndexColumns(ordered);
        pReg->RefreshSearchColumns();
        // The register's lists ("By name" ...) show the new columns after their own.
        for (int i = 0; i < pReg->GetIndexCount(); ++i) {
            CRegIndex* pIndex = pReg->GetIndex(i);
            if (pIndex->m_nInternal != 0)
                continue;
            CRegIndexColItemArray indexColumns = pIndex->m_columns;
            for (EField nField : unshown[size_t(nRegister)])
                if (indexColumns.FindByField(nField) < 0)
                    indexColumns.Add(CRegIndexColItem(nField));
            pIndex->SetColumns(indexColumns);
        }
        if (nRegister == 1 && wasEmpty[size_t(nRegister)]) {
            CRegIndexColItemArray popup;
            for (INT_PTR i = 0; i < pReg->m_popupColumns.GetSize(); ++i) {
                const CRegIndexColItem& item = pReg->m_popupColumns[i];
                if (item.m_nField == field_none || GetFieldCount(nRegister, item.m_nField) > 0)
                    popup.Add(item);
            }
            pReg->SetPopupColumnItems(popup);
        }
    }
}

// ---- the current import record

void CImportRun::AddImportValue(CReg* pRegister, CFieldVal* pValue, EField nLink)
{
    if (pValue == nullptr)
        return;
    if (m_pPass == nullptr) {
        delete pValue;
        return;
    }
    if (m_pOptions != nullptr && m_pOptions->m_bRemoveDiacriticalMarks && pValue->IsSet()) {
        if (CTextFieldVal* pText = dynamic_cast<CTextFieldVal*>(pValue))
            TransliterateString(pText->m_value);
    }
    CImportRecord& record = m_pPass->GetCurrentRecord();
    record.m_pRegister = pRegister;
    record.AddValue(pValue, nLink);
}

BOOL CImportRun::DecodeImportItem(EField nField, EField nTargetField, LPCTSTR pszParameters, CFieldVal& prototype,
                                  LPCTSTR pszText, BOOL& bCancel)
{
    bCancel = FALSE;
    if (nField == ignore)
        return TRUE;
    const CEntConfig* pConfig = m_pRegister->GetConfig();
    const BOOL bLinked = pConfig != nullptr && pConfig->m_linkFields.Contains(nField) && nTargetField != field_none;
    CReg* pValueRegister = bLinked ? m_pRegister->GetLinkedRegister(nField) : m_pRegister;
    if (pValueRegister == nullptr)
        pValueRegister = m_pRegister;
    const EField nLink = bLinked ? nField : field_none;

    CFieldValArray values;
    if (prototype.DecodeImportText(pValueRegister, pszText, pszParameters, values) > 0) {
        for (INT_PTR i = 0; i < values.GetSize(); ++i)
            AddImportValue(m_pRegister, values.Detach(i), nLink);
        values.RemoveAll();
        return TRUE;
    }
    values.DeleteAll();

    const CString strLabel =
        bLinked ? m_pRegister->GetFieldShortLabel(nField) + ", " + pValueRegister->GetFieldLabel(nTargetField)
                : m_pRegister->GetFieldShortLabel(nField);
    if (m_bAutomatic || m_bIgnoreDecodeErrors) {
        // Unasked, the record is imported without the field: the list says so, so that
        // no value of the source is lost without a word.
        CString strPlace = m_pSource->GetRecordPlace();
        if (strPlace.IsEmpty())
            strPlace.Format("Record %d", m_pPass != nullptr ? m_pPass->m_nRecordNumber : 0);
        CString strProblem = prototype.GetImportTextProblem(pszText, pszParameters);
        if (!strProblem.IsEmpty())
            strProblem = " " + strProblem;
        CString strListed;
        strListed.Format(kDecodeErrorListed, strPlace.GetString(), strLabel.GetString(),
                         pszText != nullptr ? pszText : "", strProblem.GetString());
        AddRunError(strListed);
    } else {
        CString strQuestion;
        strQuestion.Format(kDecodeError, strLabel.GetString(), pszText != nullptr ? pszText : "");
        const BOOL bStepping = m_pPass == nullptr || !m_pPass->IsAddingAll();
        const int nAnswer = m_pDecisions->ResolveDecodeError(strQuestion, bStepping);
        if (nAnswer == IMPORT_DECODE_CANCEL_IMPORT) {
            bCancel = TRUE;
            return FALSE;
        }
        if (nAnswer == IMPORT_DECODE_IGNORE_ALL)
            m_bIgnoreDecodeErrors = TRUE;
        else if (nAnswer != IMPORT_DECODE_IGNORE_ONCE) {
            m_bAutomatic = FALSE;
            if (m_pPass != nullptr)
                m_pPass->StopAddAll();
        }
    }
    // The field stays in the record, not set, so that the user sees it and can edit it.
    CFieldVal* pEmpty = static_cast<CFieldVal*>(prototype.Clone());
    pEmpty->m_nField = bLinked ? nTargetField : nField;
    pEmpty->m_bNotSet = TRUE;
    AddImportValue(m_pRegister, pEmpty, nLink);
    return TRUE;
}
