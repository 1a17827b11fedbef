#include "record_ui/record_ui_hooks.h"

#include "document/document_command_ids.h"
#include "fields_ui/field_editor_table.h"
#include "platform/core/scope_exit.h"
#include "platform/gui/cursor_wait.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "record_ui/ref_field_replace_data_editor.h"
#include "storage/record_engine_ui.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_errors.h"
#include "storage/reg_index.h"
#include "ui/message_box.h"
#include "ui/msg_type.h"
#include "ui/progress_wnd.h"

#include <memory>
#include <vector>

namespace {

CFieldReplaceDataEditor* CreateRefFieldReplaceEditor(const CFieldReplaceData& replace, CReg* pContext, int)
{
    const CRefFieldReplaceData& linkReplace = static_cast<const CRefFieldReplaceData&>(replace);
    return new CRefFieldReplaceDataEditor(pContext, replace.m_nField, linkReplace.IsClearAllowed(pContext));
}

// The engine's questions and reports as message boxes, its busy time as the wait cursor.
class CRecordEngineBoxes : public CRecordEngineUi {
public:
    void BeginBusy() override { AfxDoWaitCursor(1); }
    void EndBusy() override { AfxDoWaitCursor(-1); }
    void BeginLongJob(const char* pszText) override
    {
        m_pLongJob = std::make_unique<CProgressWnd>();
        m_pLongJob->AddBuiltInPicture();
        m_pLongJob->Register();
        m_pLongJob->Show(AfxGetMainWnd(), 0xFFFF, nullptr, pszText, PWF_ICON);
    }
    void EndLongJob() override { m_pLongJob.reset(); }
    BOOL AskLengthySearch(int nRecords) override
    {
        // Whoever switched the question off wants the search, whatever answer it kept.
        if (!IsMessageTypeEnabled("WarnOnLengthySearch", nullptr))
            return TRUE;
        return AskYesNoDefaultNo("WarnOnLengthySearch", 0, "%s",
                                 LPCTSTR(CRegIndex::FormatLengthySearchQuestion(nRecords)));
    }
    // The indexes are rebuilt whatever the answer.
    void ReportDuplicates(const char* pszText) override
    {
        if (!AskWarningYesNo(nullptr, 0, "%s", pszText))
            ShowError(nullptr, 0, "Program will now terminate");
    }
    void ReportDataCorruption(const char* pszText) override
    {
        CallAppMessageBox(pszText, nullptr, MB_ICONSTOP, 0, 0, nullptr);
    }
    // The record was read where no window may open (a paint, a command update): the main
    // window is asked to tell of it once that is over. The first request tells of every
    // record met by then; the others find nothing left.
    void ReportDamagedRecord(CReg&, DWORD, const char*) override
    {
        CWnd* pMain = AfxGetMainWnd();
        if (pMain != nullptr && pMain->GetSafeHwnd() != nullptr)
            pMain->PostMessage(WM_COMMAND, ID_SHOW_DAMAGED_RECORDS, 0);
    }

private:
    std::unique_ptr<CProgressWnd> m_pLongJob;
};

BOOL s_bShowing = FALSE;

struct CDamagedRecordLine {
    CString strLine;
    CString strFailure;
};

// The damaged records the registers met and did not tell of, still damaged (a check
// and repair or a deletion may have taken them away since).
std::vector<CDamagedRecordLine> TakeDamagedRecords(CRegDocBase& doc)
{
    std::vector<CDamagedRecordLine> lines;
    for (int r = 0; r < doc.GetRegCount(); ++r) {
        CReg* pReg = doc.GetReg(r);
        if (pReg == nullptr)
            continue;
        for (const auto& [nRecord, strFailure] : pReg->TakeDamageToShow()) {
            if (!pReg->IsDamaged(nRecord) || !pReg->IsAllocated(nRecord))
                continue;
            // The name as far as the record could be read, when that much could.
            const CString strName = pReg->GetRecordName(nRecord);
            CString strLine;
            strLine.Format("%s register: record %d", LPCTSTR(pReg->GetName()), int(nRecord));
            if (!strName.IsEmpty())
                strLine += "(" + strName + ")";
            lines.push_back({strLine, strFailure});
        }
    }
    return lines;
}

CString DamagedRecordsText(const std::vector<CDamagedRecordLine>& lines)
{
    CString strText = lines.front().strFailure;
    if (!strText.IsEmpty())
        strText += "\n\n";
    if (lines.size() == 1) {
        strText += lines.front().strLine + " is damaged and cannot be read. It is shown as damaged and cannot be "
                                           "changed.\n\nTo remove it and check the rest of the database, use the "
                                           "'Repair Database' option on the Database menu.";
        return strText;
    }
    strText += "These records are damaged and cannot be read:\n";
    for (const CDamagedRecordLine& line : lines)
        strText += "\n" + line.strLine;
    strText += "\n\nThey are shown as damaged and cannot be changed. To remove them and check the rest of the "
               "database, use the 'Repair Database' option on the Database menu.";
    return strText;
}

} // namespace

BOOL ShowDamagedRecords(CRegDocBase& doc)
{
    if (s_bShowing)
        return FALSE;
    s_bShowing = TRUE;
    ScopeExit done([] { s_bShowing = FALSE; });
    BOOL bShown = FALSE;
    for (std::vector<CDamagedRecordLine> lines = TakeDamagedRecords(doc); !lines.empty();
         lines = TakeDamagedRecords(doc)) {
        ShowWarning(nullptr, 0, "%s", LPCTSTR(DamagedRecordsText(lines)));
        bShown = TRUE;
    }
    return bShown;
}

void InstallRecordUi()
{
    InstallFieldEditors();
    GetFieldKindEditors(FIELD_KIND_LINK).pfnCreateReplaceEditor = &CreateRefFieldReplaceEditor;
    static CRecordEngineBoxes boxes;
    InstallRecordEngineUi(&boxes);
}

CString DamagedRecordRowText(DWORD nRecord)
{
    CString strText;
    strText.Format("Damaged record %d", int(nRecord));
    return strText;
}
