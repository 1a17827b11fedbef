/*
 * Carries out the menu and toolbar commands of a register view, working through the target view
 * that each command points to. IsEnabled methods form a chain in which a stricter rule first asks
 * the looser one, and Execute then fetches the register, index or record afresh from the view.
 * Record commands hand straight back to the view with a sheet mode, while the configuration
 * commands edit copies in a dialog and store them on OK. Column and field name changes end in an
 * update of the document's views, so stored data must be changed before that call. The history
 * menus, the inconsistency check and the start-up command work on the whole document instead of
 * one register.
 */
#include "app/reg_view_cmds.h"

#include "app/ent_view_manager.h"
#include "app/main_frame.h"
#include "app/reg_doc_view_manager.h"
#include "app/reg_view.h"
#include "app/view_manager.h"
#include "document/collection_kinds.h"
#include "document/config_object_map_mgr.h"
#include "document/document_hooks.h"
#include "document/kn_doc.h"
#include "document/kn_doc_settings.h"
#include "document/reg_doc.h"
#include "document/reg_doc_settings.h"
#include "fields/ent_config.h"
#include "fields/field_array.h"
#include "fields_ui/text_field_settings_dlg.h"
#include "fields_ui/user_defined_field_names_sheet.h"
#include "foundation/number_text.h"
#include "foundation/term_expansion.h"
#include "interchange/export_text_file_dlg.h"
#include "interchange/export_text_file_options.h"
#include "interchange/import_text_file_options.h"
#include "record_ui/reg_index_cols_dlg.h"
#include "render/error_and_warnings_dlg.h"
#include "storage/consistency_check_list.h"
#include "storage/ent.h"
#include "storage/inconsistency_report.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "storage/reg_transient_state.h"
#include "ui/check_sel_dlg.h"
#include "ui/message_box.h"
#include "ui/my_menu.h"
#include "ui/progress_wnd.h"

#include <algorithm>
#include <memory>

namespace {

// The check-selection dialog as the list the record types add their checks to.
class CCheckSelDlgChecks : public CConsistencyCheckList {
public:
    explicit CCheckSelDlgChecks(CCheckSelDlg& dialog) : m_dialog(dialog) {}
    void AddOption(DWORD dwMask, const char* pszText) override { m_dialog.AddOption(dwMask, pszText); }
    void AddExclusionGroup(DWORD dwMask) override { m_dialog.AddExclusionGroup(dwMask); }

private:
    // Held by reference, so the dialog must outlive this adapter; the inconsistency command
    // declares both as locals, the dialog first.
    CCheckSelDlg& m_dialog;
};

const char kIndexColumnsExplanation[] =
    "Use this feature to adjust the columns shown in the main window for the current index.\n\nNOTE: If you want to "
    "alter the columns shown in all the indexes you should use the 'Default Index Columns' option instead (select "
    "'Advanced' from the Configure menu).";
// Serves as a format string: the %s is filled in by
// CRegViewConfigureDefaultIndexColumnsCmd::Execute, so the text must keep exactly that one
// placeholder.
const char kDefaultColumnsExplanation[] =
    "Here you can adjust the columns that, by default, will be included in most indexes (Views). Note that "
    "~AppName~ will automatically add other columns to some indexes e.g. sort columns.\n\nTo change the columns for "
    "the currently displayed index (View) only use the 'Columns' menu option instead (%s).";

// Accepts a null register or one without a document and then does nothing, so callers need not
// test first.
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
    // nRegister is a position in the document; a document with too few registers makes the command
    // do nothing.
    CRegDoc* pDoc = pView->GetRegDoc();
    if (pDoc == nullptr || nRegister >= pDoc->GetRegCount())
        return;
    CReg* pReg = pDoc->GetReg(nRegister);
    CRegIndexColsDlg dialog(pReg, nTemplate, AfxGetMainWnd());
    // The dialog edits a copy of the columns, so Cancel leaves the register as it was. The
    // built-in columns go in separately as the defaults.
    dialog.m_chooser.m_chosen.Copy(pReg->m_popupColumns);
    dialog.m_chooser.m_defaults.Copy(pReg->m_builtInPopupColumns);
    dialog.m_chooser.m_bAllowEmpty = TRUE;
    dialog.m_chooser.m_dwExtraValue = 0;
    dialog.m_chooser.m_dwExtraMask = 2;
    if (dialog.DoModal() == IDOK)
        pReg->SetPopupColumnItems(dialog.m_chooser.m_chosen);
}

// The help topic of the list of inconsistencies found.
constexpr UINT kInconsistenciesHelpId = 718;

// nKind is a position among the register's collections. A kind beyond the count, or a collection
// that is not a CConfigObjectMapMgr, is passed over without a message. strPreselected may be
// empty, as it is for the form templates.
void OrganiseCollection(CRegView* pView, int nKind, const CString& strPreselected = CString())
{
    CReg* pReg = pView->GetRegister();
    if (pReg == nullptr || nKind >= pReg->GetCollectionCount())
        return;
    if (auto* pCollection = dynamic_cast<CConfigObjectMapMgr*>(pReg->GetCollection(nKind)))
        pCollection->RunObjectsDlg(pReg, nullptr, strPreselected);
}

// The export (or import) layout last used with the view's register, as the database's
// settings keep it per register; empty when none was kept.
CString LastLayoutName(CRegView* pView, BOOL bExport)
{
    CRegDoc* pDoc = pView->GetRegDoc();
    CReg* pReg = pView->GetRegister();
    if (pDoc == nullptr || pReg == nullptr)
        return CString();
    const CRegDocSettings& settings = pDoc->GetDocSettings();
    // The settings are kept by the register's position in the document, so the same position picks
    // out both the export and the import options.
    const int nPosition = pReg->GetRegisterPosition();
    if (bExport) {
        // The text export keeps its options there, the layout's name among them.
        CExportTextFileOptions options;
        options.LoadFromString(settings.GetExportData(nPosition));
        return options.m_strLayoutName;
    }
    // The text import keeps its options there, the layout's name among them.
    CImportTextFileOptions options;
    options.LoadFromString(settings.GetImportTextData(nPosition));
    return options.m_strLayoutName;
}

// The history menu from one entry to another (stepping down when `to` is below `from`)
// under the toolbar button; the history position chosen, or -1.
int ChooseHistoryEntry(CRegDoc* pDoc, int from, int to)
{
    // Both ends are included and must be valid history positions, which the enabled rules of the
    // two history commands ensure. The result is a position in the history, not a menu row.
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (pDoc == nullptr || pFrame == nullptr)
        return -1;
    const int step = to < from ? -1 : 1;
    CMyPopupMenu menu;
    // Ids are handed out in step with the rows, first row first, so that the row chosen can be
    // turned back into a history position below.
    UINT nId = ID_DROP_DOWN_ITEM_FIRST;
    for (int i = from; step > 0 ? i <= to : i >= to; i += step)
        menu.AppendItem(MF_STRING, nId++, pDoc->GetHistoryEltText(pDoc->GetHistory().GetAt(i)));
    pFrame->PrepareDropDownMenu(&menu);
    const int chosen = pFrame->TrackDropDownMenu(&menu);
    // The row counts from 0 in the direction of the menu. With from 4 and to 0 the rows stand for
    // 4, 3, 2, 1, 0, so row 2 gives 4 + 2 * -1 = 2; with from 6 and to 8, row 1 gives 7.
    return chosen < 0 ? -1 : from + chosen * step;
}

} // namespace

// ---- rules

BOOL CRegViewRequiresIndexCmd::IsEnabled()
{
    // The list window is tested before the index because the command can be asked for its state
    // while the view has no list window yet.
    return CCmdBase::IsEnabled() && m_pTarget->m_wndList.GetSafeHwnd() != nullptr &&
           m_pTarget->GetCurrentIndex() != nullptr;
}

BOOL CRegViewRequiresSelectedEntCmd::IsEnabled()
{
    return CRegViewRequiresIndexCmd::IsEnabled() && m_pTarget->GetCurrentRecordNo() != CRegView::NO_RECORD;
}

BOOL CRegViewRequiresReadableEntCmd::IsEnabled()
{
    // The selected record rule has to come first: it rules out NO_RECORD, which is a marker and
    // must not reach IsDamaged as a record number.
    return CRegViewRequiresSelectedEntCmd::IsEnabled() &&
           !m_pTarget->GetRegister()->IsDamaged(m_pTarget->GetCurrentRecordNo());
}

// ---- records

void CRegViewEditAddRecordCmd::Execute() { m_pTarget->AddRecord(nullptr, GetSheetMode()); }
// Execute asks for this value when it runs, so a variant of the command changes the sheet by
// giving another mode and needs no other code. The clone and update commands work the same way.
DWORD CRegViewEditAddRecordCmd::GetSheetMode() const { return REGVIEW_SHEET_STANDARD; }
DWORD CRegViewEditCompactAddRecordCmd::GetSheetMode() const { return REGVIEW_SHEET_COMPACT; }
DWORD CRegViewEditAdvancedAddRecordCmd::GetSheetMode() const { return REGVIEW_SHEET_ADVANCED; }

void CRegViewEditCloneRecordCmd::Execute()
{
    CReg* pReg = m_pTarget->GetRegister();
    const DWORD nRecord = m_pTarget->GetCurrentRecordNo();
    if (pReg == nullptr || nRecord == CRegView::NO_RECORD)
        return;
    // A record that cannot be fetched gives null and the command ends quietly; going on would call
    // AddRecord with no template, which is what the plain add command does.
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

void CRegViewExportCmd::Execute()
{
    RunTextExport(AfxGetMainWnd(), m_pTarget->GetCurrentIndex(), m_pTarget->GetCurrentRecordNo());
}

// ---- columns

void CRegViewIndexColsCmd::Execute()
{
    CReg* pReg = m_pTarget->GetRegister();
    CRegIndex* pIndex = m_pTarget->GetCurrentIndex();
    if (pReg == nullptr || pIndex == nullptr)
        return;
    CRegIndexColsDlg dialog(pReg, IDD_REG_INDEX_COLS, AfxGetMainWnd());
    dialog.m_chooser.m_chosen.Copy(pIndex->m_columns);
    // The defaults are worked out for this index from its sort order and subset, unlike the fixed
    // built-in lists that the default and popup column dialogs use.
    dialog.m_chooser.m_defaults.BuildFromCompareData(pReg, &pIndex->GetSortOrder(), &pIndex->GetSubset(), pIndex);
    // An index must keep at least one column, so the chooser may not return an empty list here.
    dialog.m_chooser.m_bAllowEmpty = FALSE;
    dialog.m_strExplanation = kIndexColumnsExplanation;
    if (dialog.DoModal() != IDOK)
        return;
    // The batch lives until the method returns, so the new columns, the modified mark and the view
    // update all fall inside it. It is opened only after OK, so it does not span the dialog.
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
    // Terms such as ~AppName~ are expanded first, and the expanded text is then the format that
    // receives the menu hint.
    strExplanation.Format(ExpandTermsText(kDefaultColumnsExplanation), "select 'Advanced' from the Configure menu");
    dialog.m_strExplanation = strExplanation;
    if (dialog.DoModal() != IDOK)
        return;
    // Stored before the question is asked, so answering No keeps the new defaults and skips only
    // the refresh of the existing indexes.
    pReg->SetDefaultIndexColumns(dialog.m_chooser.m_chosen);
    if (!AskYesNoWithCaption("PromptReconfigureDisplayColumnsInAllIndexes", "Default Index Columns", "%s",
                             "Would you like to reconfigure all the indexes to include these columns now?"))
        return;
    CRegDocBatchUpdate batch(pReg->GetDocument());
    pReg->RefreshSearchColumns();
    MarkModified(pReg);
    UpdateAllViews(pReg);
}

// Registers are addressed by fixed position: 1 holds the animals and 0 the contacts. Changing
// their order in the document would make these two commands edit the wrong register.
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
    if (CUserDefinedFieldNamesSheet::Configure(pReg, AfxGetMainWnd())) {
        // The style configurations are reloaded before the views are updated, so the views draw
        // with the new names. Neither step runs when the sheet reports no change.
        ReloadStyleConfigs(pReg);
        UpdateAllViews(pReg);
    }
}

BOOL CRegViewConfigureTextFieldSettingsCmd::IsEnabled()
{
    CReg* pReg = m_pTarget->GetRegister();
    if (!CCmdBase::IsEnabled() || pReg == nullptr)
        return FALSE;
    // The list of fields is built only to see whether it is empty, so the command is greyed for a
    // register with no text field to set.
    CFieldArray fields;
    pReg->GetSettableTextFields(fields);
    return fields.GetSize() > 0;
}

void CRegViewConfigureTextFieldSettingsCmd::Execute()
{
    CTextFieldSettingsDlg::Configure(m_pTarget->GetRegister(), AfxGetMainWnd());
}

BOOL CRegViewConfigureExportLayoutsCmd::IsEnabled()
{
    return CCmdBase::IsEnabled() && CCollectionKinds::IsRegKindInstalled(REG_COLLECTION_EXPORT_LAYOUTS);
}

void CRegViewConfigureExportLayoutsCmd::Execute()
{
    // The layout last used for export is preselected in the dialog; with none kept the name is
    // empty.
    OrganiseCollection(m_pTarget, REG_COLLECTION_EXPORT_LAYOUTS, LastLayoutName(m_pTarget, TRUE));
}

BOOL CRegViewConfigureImportLayoutsCmd::IsEnabled()
{
    return CCmdBase::IsEnabled() && CCollectionKinds::IsRegKindInstalled(REG_COLLECTION_IMPORT_LAYOUTS);
}

void CRegViewConfigureImportLayoutsCmd::Execute()
{
    OrganiseCollection(m_pTarget, REG_COLLECTION_IMPORT_LAYOUTS, LastLayoutName(m_pTarget, FALSE));
}

BOOL CRegViewOrganizeLibraryFormsCmd::IsEnabled()
{
    CReg* pReg = m_pTarget->GetRegister();
    // The position is checked against the count before GetCollection is called. An empty
    // collection also disables the command, as there would be nothing to organise.
    if (!CCmdBase::IsEnabled() || pReg == nullptr || REG_COLLECTION_FORM_TEMPLATES >= pReg->GetCollectionCount())
        return FALSE;
    auto* pCollection = dynamic_cast<CConfigObjectMapMgr*>(pReg->GetCollection(REG_COLLECTION_FORM_TEMPLATES));
    return pCollection != nullptr && pCollection->GetCount() > 0;
}

void CRegViewOrganizeLibraryFormsCmd::Execute() { OrganiseCollection(m_pTarget, REG_COLLECTION_FORM_TEMPLATES); }

BOOL CRegDocRecordBackDropDownCmd::IsEnabled()
{
    CRegDoc* pDoc = m_pTarget->GetRegDoc();
    // Position 0 is the oldest entry, so there is somewhere to go back to only above it.
    return CCmdBase::IsEnabled() && pDoc != nullptr && pDoc->GetHistory().GetPosition() > 0;
}

void CRegDocRecordBackDropDownCmd::Execute()
{
    CRegDoc* pDoc = m_pTarget->GetRegDoc();
    // Lists the nearest entry first. At position 3 the menu holds 2, 1, 0, and its second row
    // leads to 2 - 1 = 1. The enabled rule guarantees that the first position is not negative.
    const int chosen = ChooseHistoryEntry(pDoc, pDoc->GetHistory().GetPosition() - 1, 0);
    if (chosen >= 0)
        pDoc->GoToHistoryPosition(chosen);
}

BOOL CRegDocRecordForwardDropDownCmd::IsEnabled()
{
    CRegDoc* pDoc = m_pTarget->GetRegDoc();
    // The last entry is at count - 1: with 5 entries the command is enabled at position 3 and
    // disabled at 4.
    return CCmdBase::IsEnabled() && pDoc != nullptr &&
           pDoc->GetHistory().GetPosition() < pDoc->GetHistory().GetCount() - 1;
}

void CRegDocRecordForwardDropDownCmd::Execute()
{
    CRegDoc* pDoc = m_pTarget->GetRegDoc();
    CRegDocHistory& history = pDoc->GetHistory();
    const int chosen = ChooseHistoryEntry(pDoc, history.GetPosition() + 1, history.GetCount() - 1);
    if (chosen < 0)
        return;
    // The history is held by reference, so this moves the document's own position; the entry shown
    // next is read from the same place.
    history.SetPosition(chosen);
    pDoc->ShowHistoryElt(history.GetAt(chosen));
}

void CRegDocJumpToFindBox::Execute()
{
    // The old text is cleared before the focus moves, so what the user types next starts a new
    // search instead of adding to the last one.
    m_pTarget->ClearFindBox();
    m_pTarget->m_findBox.SetFocus();
}

void CRegViewDetectDatabaseInconsistenciesCmd::Execute()
{
    CRegDoc* pDoc = m_pTarget->GetRegDoc();
    if (pDoc == nullptr)
        return;
    CCheckSelDlg dialog(IDD_INCONSISTENCY_CHECKS, AfxGetMainWnd());
    dialog.SetPrompt("Which checks do you want to carry out?");
    CCheckSelDlgChecks checks(dialog);
    // Registers without a transient state add no checks, and they are skipped again when the steps
    // are counted and when the checks run.
    for (int i = 0; i < pDoc->GetRegCount(); ++i)
        if (CRegTransientState* pState = pDoc->GetReg(i)->GetTransientState())
            pState->AddConsistencyChecks(checks);
    if (dialog.m_aOptionMasks.GetSize() == 0)
        return;
    // The depth options exclude each other: the deepest one chosen stands.
    DWORD dwChecks = pDoc->GetDocSettings().m_nInconsistencyChecks;
    // Worked through from the deepest option down: a stored 0x1C loses 0x4 and 0x8 and becomes
    // 0x10, while 0xC becomes 0x8. Other bits are left alone.
    if (dwChecks & 0x10)
        dwChecks &= ~DWORD(0x4 | 0x8);
    if (dwChecks & 0x8)
        dwChecks &= ~DWORD(0x4);
    dialog.m_dwSelection = dwChecks;
    if (dialog.DoModal() != IDOK)
        return;
    // Options that the dialog had disabled may still be set in the selection, so they are masked
    // out; if nothing remains, the command ends without running or storing anything.
    dwChecks = dialog.m_dwSelection & ~dialog.m_dwDisabled;
    if (dwChecks == 0)
        return;
    int nWork = 0;
    for (int i = 0; i < pDoc->GetRegCount(); ++i)
        if (CRegTransientState* pState = pDoc->GetReg(i)->GetTransientState())
            nWork += pState->CountCheckSteps(dwChecks);
    // The limit applies to check steps, not records, so the same database may bring up the
    // question with many checks chosen and not with few. The message still quotes the record
    // count.
    if (nWork > 20000) {
        CString strLarge;
        strLarge.Format("This operation may take a long time, as your database is quite large (%s records total).",
                        LPCTSTR(FormatCountAndTotal(0, pDoc->CountRecords(), -1)));
        if (!AskYesNo("PromptConfirmInconsistenciesLargeDatabase", 0, "%s\n\nAre you sure you want to continue?",
                      LPCTSTR(strLarge)))
            return;
    }
    // Stored only once the user has agreed to go on, so backing out of the dialog or the question
    // keeps the earlier choice.
    pDoc->GetDocSettings().m_nInconsistencyChecks = dwChecks;
    // Declared outside the block below because it must outlast the progress window: the findings
    // are shown after that window is gone.
    CInconsistencyReport report;
    {
        CProgressWnd progress;
        progress.AddBuiltInPicture();
        progress.Register();
        progress.Show(AfxGetMainWnd(), 0xFFFF, "Detecting inconsistencies...", "",
                      PWF_TITLE | PWF_PROGRESS | PWF_ICON | PWF_BUTTON);
        // The range covers the steps of all registers together, as one bar serves the whole run.
        // At least 1 is used so that the range is not empty when no steps were counted.
        progress.SetRange(0, std::max(nWork, 1));
        for (int i = 0; i < pDoc->GetRegCount(); ++i) {
            CRegTransientState* pState = pDoc->GetReg(i)->GetTransientState();
            // A FALSE result ends the run for the remaining registers too, but lines already in
            // the report are still shown.
            if (pState != nullptr && !pState->ValidateLinks(&progress, dwChecks, report))
                break;
        }
        progress.DestroyWindow();
    }
    if (report.m_lines.GetSize() == 0) {
        ShowInfo(nullptr, 0, "No database inconsistencies were found.");
        return;
    }
    CStringArray lines;
    report.GetDisplayLines(lines);
    ShowErrorsAndWarnings(pDoc, "Database Inconsistencies", kInconsistenciesHelpId, lines, ERRORS_OK_ONLY | ERRORS_TALL,
                          nullptr, AfxGetMainWnd());
}

void CKnDocInitUpdateCmd::Execute()
{
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    CViewManager* pManager = pFrame != nullptr ? pFrame->GetDocViewManager() : nullptr;
    if (pManager == nullptr || pManager->GetItemCount() == 0)
        return;
    // The register shown last, where the window has a view of it; the animals' otherwise.
    auto* pDatabase = dynamic_cast<CKnDoc*>(m_pTarget->GetRegDoc());
    auto* pKnManager = dynamic_cast<CKnDocViewManager*>(pManager);
    // View 0 is the fallback when the document or the view manager is not of the kind that
    // remembers a register.
    pManager->ActivateView(pDatabase != nullptr && pKnManager != nullptr
                               ? pKnManager->IndexOfRegister(pDatabase->GetKnDocSettings().m_nRecentRegister)
                               : 0);
    CRegDoc* pDoc = m_pTarget->GetRegDoc();
    if (auto* pView = dynamic_cast<CRegView*>(pManager->GetView(0)); pView != nullptr && pDoc != nullptr) {
        // The flag has to be set before the view update at the end of this method, so that the
        // update finds the index list marked as changed.
        if (CReg* pAnimals = pDoc->GetRegCount() > 1 ? pDoc->GetReg(1) : nullptr)
            pAnimals->m_bIndexListChanged = TRUE;
        // The record display shows again the view the animals were last shown in; a
        // remembered view that is not there (a settings file from elsewhere) gives the
        // form view.
        CEntViewManager* pDisplay = pView->GetShownRecordDisplay();
        const DWORD nRemembered = pDoc->GetDocSettings().GetDataView(1);
        // The comparison is unsigned and counts a missing display as having 0 views, so no
        // remembered value passes without one. With 3 views, 2 is kept while 3 or 0xFFFFFFFF gives
        // 0.
        const int nDataView =
            nRemembered < DWORD(pDisplay != nullptr ? pDisplay->GetItemCount() : 0) ? int(nRemembered) : 0;
        // Nothing is activated when the display already shows the wanted view, which also leaves
        // the active view of the window alone.
        if (pDisplay != nullptr && nDataView != pDisplay->GetActiveIndex()) {
            pDisplay->ActivateView(nDataView);
            // The keyboard stays with the list of records.
            pManager->ActivateView(0);
        }
    }
    // Runs last, after the views have been chosen, and even when the first view is not a register
    // view.
    if (pDoc != nullptr)
        pDoc->UpdateAllViewsAndRecordHistory();
}

void CRegViewDetectDatabaseRepairCmd::Execute()
{
    CRegDoc* pDoc = m_pTarget->GetRegDoc();
    // The views are not updated from here, so any refresh after a repair is up to CheckAndRepair.
    if (pDoc != nullptr)
        pDoc->CheckAndRepair(FALSE);
}
