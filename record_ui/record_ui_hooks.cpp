#include "record_ui/record_ui_hooks.h"

#include "record_ui/ref_field_replace_data_editor.h"
#include "storage/reg_errors.h"
#include "storage/reg_index.h"
#include "ui/message_box.h"

namespace {

CFieldReplaceDataEditor* CreateRefFieldReplaceEditor(CReg* pContext, EField nField, BOOL bClearAllowed)
{
    return new CRefFieldReplaceDataEditor(pContext, nField, bClearAllowed);
}

BOOL AskLengthySearch(int nRecords)
{
    return AskYesNoDefaultNo("WarnOnLengthySearch", 0, "%s", LPCTSTR(CRegIndex::FormatLengthySearchQuestion(nRecords)));
}

// The indexes are rebuilt whatever the answer.
void ReportDuplicates(const char* pszText)
{
    if (!AskWarningYesNo(nullptr, 0, "%s", pszText))
        ShowError(nullptr, 0, "Program will now terminate");
}

void ShowDataCorruption(const char* pszText) { CallAppMessageBox(pszText, nullptr, MB_ICONSTOP, 0, 0, nullptr); }

} // namespace

void InstallRecordUi()
{
    CRefFieldReplaceData::s_pfnCreateEditor = &CreateRefFieldReplaceEditor;
    CRegIndex::s_pfnAskLengthySearch = &AskLengthySearch;
    CRegIndex::s_pfnReportDuplicates = &ReportDuplicates;
    g_pfnReportDataCorruption = &ShowDataCorruption;
}
