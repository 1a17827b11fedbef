#include "app/reg_view_cmds.h"

#include "app/reg_view.h"
#include "document/collection_kinds.h"
#include "document/config_object_map_mgr.h"
#include "document/reg_doc.h"
#include "fields/ent_config.h"
#include "fields/field_array.h"
#include "fields/text_field_settings_dlg.h"
#include "fields/user_defined_field_names_sheet.h"
#include "foundation/term_expansion.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "storage/reg_index_cols_dlg.h"
#include "ui/message_box.h"

#include <memory>

namespace {

const char kIndexColumnsExplanation[] =
    "Use this feature to adjust the columns shown in the main window for the current index.\n\nNOTE: If you want to "
    "alter the columns shown in all the indexes you should use the 'Default Index Columns' option instead (select "
    "'Advanced' from the Configure menu).";
const char kDefaultColumnsExplanation[] =
    "Here you can adjust the columns that, by default, will be included in most indexes (Views). Note that "
    "~AppName~ will automatically add other columns to some indexes e.g. sort columns.\n\nTo change the columns for "
    "the currently displayed index (View) only use the 'Columns' menu option instead (%s).";

void MarkModified(CReg* pReg)
{
    if (pReg != nullptr && pReg->GetDocument() != nullptr)
        pReg->GetDocument()->SetModifiedFlag(TRUE);
}

void UpdateAllViews(CReg* pReg)
{
    if (pReg != nullptr && pReg->GetDocument() != nullptr)
        pReg->GetDocument()->UpdateAllViewsAndRecordHistory();
}

// The popup columns of a register edited in its column dialog; stored only when changed.
void ConfigurePopupColumns(CRegView* pView, int nRegister, UINT nTemplate)
{
    CRegDoc* pDoc = pView->GetRegDoc();
    if (pDoc == nullptr || nRegister >= pDoc->GetRegCount())
        return;
    CReg* pReg = pDoc->GetReg(nRegister);
    CRegIndexColsDlg dialog(pReg, nTemplate, AfxGetMainWnd());
    dialog.m_chooser.m_chosen.Copy(pReg->m_popupColumns);
    dialog.m_chooser.m_defaults.Copy(pReg->m_builtInPopupColumns);
    dialog.m_chooser.m_bAllowEmpty = TRUE;
    dialog.m_chooser.m_dwExtraValue = 0;
    dialog.m_chooser.m_dwExtraMask = 2;
    if (dialog.DoModal() == IDOK)
        pReg->SetPopupColumnItems(dialog.m_chooser.m_chosen);
}

void OrganiseCollection(CRegView* pView, int nKind)
{
    CReg* pReg = pView->GetRegister();
    if (pReg == nullptr || nKind >= pReg->GetCollectionCount())
        return;
    if (auto* pCollection = dynamic_cast<CConfigObjectMapMgr*>(pReg->GetCollection(nKind)))
        pCollection->RunObjectsDlg(pReg, nullptr, "");
}

} // namespace

// ---- rules

BOOL CRegViewRequiresIndexCmd::IsEnabled()
{
    return CCmdBase::IsEnabled() && m_pTarget->m_wndList.GetSafeHwnd() != nullptr &&
           m_pTarget->GetCurrentIndex() != nullptr;
}

BOOL CRegViewRequiresSelectedEntCmd::IsEnabled()
{
    return CRegViewRequiresIndexCmd::IsEnabled() && m_pTarget->GetCurrentRecordNo() != CRegView::NO_RECORD;
}

// ---- records

void CRegViewEditAddRecordCmd::Execute() { m_pTarget->AddRecord(nullptr, GetSheetMode()); }
DWORD CRegViewEditAddRecordCmd::GetSheetMode() const { return REGVIEW_SHEET_STANDARD; }
DWORD CRegViewEditCompactAddRecordCmd::GetSheetMode() const { return REGVIEW_SHEET_COMPACT; }
DWORD CRegViewEditAdvancedAddRecordCmd::GetSheetMode() const { return REGVIEW_SHEET_ADVANCED; }

void CRegViewEditCloneRecordCmd::Execute()
{
    CReg* pReg = m_pTarget->GetRegister();
    const DWORD nRecord = m_pTarget->GetCurrentRecordNo();
    if (pReg == nullptr || nRecord == CRegView::NO_RECORD)
        return;
    if (const CEnt* pTemplate = pReg->GetEnt(nRecord))
        m_pTarget->AddRecord(pTemplate, GetSheetMode());
}
DWORD CRegViewEditCloneRecordCmd::GetSheetMode() const { return REGVIEW_SHEET_STANDARD; }
DWORD CRegViewEditCompactCloneRecordCmd::GetSheetMode() const { return REGVIEW_SHEET_COMPACT; }
DWORD CRegViewEditAdvancedCloneRecordCmd::GetSheetMode() const { return REGVIEW_SHEET_ADVANCED; }

void CRegViewEditUpdateRecordCmd::Execute() { m_pTarget->UpdateRecord(GetSheetMode()); }
DWORD CRegViewEditUpdateRecordCmd::GetSheetMode() const { return REGVIEW_SHEET_STANDARD; }
DWORD CRegViewEditCompactUpdateRecordCmd::GetSheetMode() const { return REGVIEW_SHEET_COMPACT; }
DWORD CRegViewEditAdvancedUpdateRecordCmd::GetSheetMode() const { return REGVIEW_SHEET_ADVANCED; }
DWORD CRegViewEditUpdateNotesCmd::GetSheetMode() const { return REGVIEW_SHEET_NOTES; }
DWORD CRegViewEditUpdateUserFieldsCmd::GetSheetMode() const { return REGVIEW_SHEET_USER_FIELDS; }

void CRegViewEditDeleteRecordCmd::Execute() { m_pTarget->DeleteRecord(); }

void CRegViewEditDeleteMultiCmd::Execute() { m_pTarget->DeleteMultipleRecords(); }

// ---- columns

void CRegViewIndexColsCmd::Execute()
{
    CReg* pReg = m_pTarget->GetRegister();
    CRegIndex* pIndex = m_pTarget->GetCurrentIndex();
    if (pReg == nullptr || pIndex == nullptr)
        return;
    CRegIndexColsDlg dialog(pReg, IDD_REG_INDEX_COLS, AfxGetMainWnd());
    dialog.m_chooser.m_chosen.Copy(pIndex->m_columns);
    dialog.m_chooser.m_defaults.BuildFromCompareData(pReg, &pIndex->GetSortOrder(), &pIndex->GetSubset(), pIndex);
    dialog.m_chooser.m_bAllowEmpty = FALSE;
    dialog.m_strExplanation = kIndexColumnsExplanation;
    if (dialog.DoModal() != IDOK)
        return;
    CRegDocBatchUpdate batch(pReg->GetDocument());
    pIndex->SetColumns(dialog.m_chooser.m_chosen);
    MarkModified(pReg);
    UpdateAllViews(pReg);
}

void CRegViewConfigureDefaultIndexColumnsCmd::Execute()
{
    CReg* pReg = m_pTarget->GetRegister();
    if (pReg == nullptr)
        return;
    CRegIndexColsDlg dialog(pReg, IDD_DEFAULT_INDEX_COLS, AfxGetMainWnd());
    dialog.m_chooser.m_chosen.Copy(pReg->m_typicalColumns);
    dialog.m_chooser.m_defaults.Copy(pReg->m_builtInTypicalColumns);
    dialog.m_chooser.m_bAllowEmpty = TRUE;
    CString strExplanation;
    strExplanation.Format(ExpandTermsText(kDefaultColumnsExplanation), "select 'Advanced' from the Configure menu");
    dialog.m_strExplanation = strExplanation;
    if (dialog.DoModal() != IDOK)
        return;
    pReg->SetDefaultIndexColumns(dialog.m_chooser.m_chosen);
    if (!AskYesNoWithCaption("PromptReconfigureDisplayColumnsInAllIndexes", "Default Index Columns", "%s",
                             "Would you like to reconfigure all the indexes to include these columns now?"))
        return;
    CRegDocBatchUpdate batch(pReg->GetDocument());
    pReg->RefreshSearchColumns();
    MarkModified(pReg);
    UpdateAllViews(pReg);
}

void CRegViewConfigureAnimalPopupColumnsCmd::Execute() { ConfigurePopupColumns(m_pTarget, 1, IDD_ANIMAL_POPUP_COLS); }

void CRegViewConfigureContactPopupColumnsCmd::Execute() { ConfigurePopupColumns(m_pTarget, 0, IDD_CONTACT_POPUP_COLS); }

// ---- configuration of the register

BOOL CRegViewConfigureFieldNamesCmd::IsEnabled()
{
    CReg* pReg = m_pTarget->GetRegister();
    return CCmdBase::IsEnabled() && pReg != nullptr && pReg->GetConfig() != nullptr &&
           pReg->GetConfig()->m_userFields.GetSize() > 0;
}

void CRegViewConfigureFieldNamesCmd::Execute()
{
    CReg* pReg = m_pTarget->GetRegister();
    if (CUserDefinedFieldNamesSheet::Configure(pReg, AfxGetMainWnd()))
        UpdateAllViews(pReg);
}

BOOL CRegViewConfigureTextFieldSettingsCmd::IsEnabled()
{
    CReg* pReg = m_pTarget->GetRegister();
    if (!CCmdBase::IsEnabled() || pReg == nullptr)
        return FALSE;
    CFieldArray fields;
    pReg->GetSettableTextFields(fields);
    return fields.GetSize() > 0;
}

void CRegViewConfigureTextFieldSettingsCmd::Execute()
{
    CTextFieldSettingsDlg::Configure(m_pTarget->GetRegister(), AfxGetMainWnd());
}

void CRegViewConfigureExportLayoutsCmd::Execute() { OrganiseCollection(m_pTarget, REG_COLLECTION_EXPORT_LAYOUTS); }

void CRegViewConfigureImportLayoutsCmd::Execute() { OrganiseCollection(m_pTarget, REG_COLLECTION_IMPORT_LAYOUTS); }

BOOL CRegViewOrganizeLibraryFormsCmd::IsEnabled()
{
    CReg* pReg = m_pTarget->GetRegister();
    if (!CCmdBase::IsEnabled() || pReg == nullptr || REG_COLLECTION_FORM_TEMPLATES >= pReg->GetCollectionCount())
        return FALSE;
    auto* pCollection = dynamic_cast<CConfigObjectMapMgr*>(pReg->GetCollection(REG_COLLECTION_FORM_TEMPLATES));
    return pCollection != nullptr && pCollection->GetCount() > 0;
}

void CRegViewOrganizeLibraryFormsCmd::Execute() { OrganiseCollection(m_pTarget, REG_COLLECTION_FORM_TEMPLATES); }

void CRegViewDetectDatabaseRepairCmd::Execute()
{
    CRegDoc* pDoc = m_pTarget->GetRegDoc();
    if (pDoc != nullptr)
        pDoc->CheckAndRepair(FALSE);
}
