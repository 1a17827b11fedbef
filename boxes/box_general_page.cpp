/*
 * Edits a box's name, colour, flags, sizes and edge positions on a copy of its data. Each size is
 * an amount group, and each edge a position group holding an amount group for its spacing; data
 * goes from the page's copy into the groups before the controls are loaded, and back after they
 * are read. A new choice in a combo reaches its group, which shows or enables the controls that
 * choice needs, once the dialog is initialised. On saving, the result is tried in the sheet's
 * private form, and a layout message from there stops the save.
 */
#include "boxes/box_general_page.h"

#include "boxes/box_layout_tables.h"
#include "forms/doc_form.h"
#include "ui/cmd_base.h"
#include "ui/message_box.h"
#include "ui/my_data_exchange.h"

namespace {

// The limits are static because callers get references; 0 gives the lower one, any other value
// gives 100.
const CDecimal& PercentLimit(int value)
{
    static CDecimal limits[2] = {CDecimal::FromInt(0), CDecimal::FromInt(100)};
    return limits[value == 0 ? 0 : 1];
}

// The label of a control: the window just before it.
void ShowWithLabel(CWnd* page, UINT id, BOOL show)
{
    CWnd* control = page->GetDlgItem(static_cast<int>(id));
    if (control == nullptr)
        return;
    // Depends on the dialog's window order: the label must come directly before its control, or
    // some other window is hidden in its place.
    CWnd* label = control->GetWindow(GW_HWNDPREV);
    for (CWnd* wnd : {control, label}) {
        if (wnd == nullptr)
            continue;
        wnd->ShowWindow(show ? SW_SHOW : SW_HIDE);
        // Disabling along with hiding matters: DDX_BoxCombo reads only enabled combos, so a hidden
        // one leaves its stored id alone.
        wnd->EnableWindow(show);
    }
}

void EnableWithLabel(CWnd* page, UINT id, BOOL enable)
{
    CWnd* control = page->GetDlgItem(static_cast<int>(id));
    if (control == nullptr)
        return;
    control->EnableWindow(enable);
    if (CWnd* label = control->GetWindow(GW_HWNDPREV))
        label->EnableWindow(enable);
}

CComboBox* ComboOf(CWnd* page, UINT id) { return static_cast<CComboBox*>(page->GetDlgItem(static_cast<int>(id))); }

// Fills a box combo with the names carrying their ids and selects the id
// (the first item for none).
void FillBoxCombo(CComboBox* combo, const CStringArray* names, const CDWordArray* ids, int selectId)
{
    combo->ResetContent();
    if (names != nullptr && ids != nullptr)
        for (int i = 0; i < names->GetSize() && i < ids->GetSize(); ++i) {
            // A sorted combo may insert the name elsewhere than at i, so the id goes to the index
            // AddString returns.
            int index = combo->AddString(names->GetAt(i));
            combo->SetItemData(index, ids->GetAt(i));
        }
    int select = 0;
    // An id below 1, or one missing from the list, falls back to the first item; an empty list
    // gets no selection.
    if (selectId >= 1)
        for (int i = 0; i < combo->GetCount(); ++i)
            if (static_cast<int>(combo->GetItemData(i)) == selectId)
                select = i;
    combo->SetCurSel(combo->GetCount() > 0 ? select : -1);
}

int SelectedBoxId(CComboBox* combo)
{
    int index = combo->GetCurSel();
    return index >= 0 ? static_cast<int>(combo->GetItemData(index)) : 0;
}

// Loading fills the combo the first time and afterwards only moves the selection. With boxId 0 the
// first box is shown, say id 3; while the combo is disabled, saving skips it and boxId stays 0
// instead of becoming 3.
void DDX_BoxCombo(CDataExchange* pDX, UINT id, int& boxId, const CStringArray* names, const CDWordArray* ids)
{
    CComboBox* combo = ComboOf(pDX->m_pDlgWnd, id);
    if (combo == nullptr)
        return;
    if (pDX->m_bSaveAndValidate) {
        // A relation or amount that names no box keeps the id it had, so
        // that OK without edits changes nothing.
        if (combo->IsWindowEnabled())
            boxId = SelectedBoxId(combo);
        return;
    }
    if (combo->GetCount() == 0)
        FillBoxCombo(combo, names, ids, boxId);
    else {
        int select = 0;
        for (int i = 0; boxId >= 1 && i < combo->GetCount(); ++i)
            if (static_cast<int>(combo->GetItemData(i)) == boxId)
                select = i;
        combo->SetCurSel(select);
    }
}

void RefillKeepingSelection(CWnd* page, UINT id, const CStringArray* names, const CDWordArray* ids)
{
    // The selected id is read while the arguments are evaluated, before FillBoxCombo empties the
    // list.
    if (CComboBox* combo = ComboOf(page, id))
        FillBoxCombo(combo, names, ids, SelectedBoxId(combo));
}

} // namespace

// ---- combos

BOOL CBoxAmountHowCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    BOOL handled = CMyComboBox::OnChildNotify(message, wParam, lParam, pResult);
    // By CBN_SELCHANGE the new selection is already in place, so the group can read it back from
    // the combo.
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE && m_pGroup != nullptr)
        m_pGroup->UpdateDependents();
    return handled;
}

BOOL CBoxPosPosCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    BOOL handled = CMyComboBox::OnChildNotify(message, wParam, lParam, pResult);
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE && m_pGroup != nullptr)
        m_pGroup->UpdateDependents();
    return handled;
}

// ---- amount group

CBoxAmountGroup::CBoxAmountGroup(BOOL vertical, UINT howId, UINT amountId, UINT percentId, UINT ofBoxId)
    : m_bVertical(vertical), m_nHowId(howId), m_nAmountId(amountId), m_nPercentId(percentId), m_nOfBoxId(ofBoxId)
{
    m_howCombo.m_pGroup = this;
}

void CBoxAmountGroup::SetLists(const CStringArray* names, const CDWordArray* ids)
{
    // Only the pointers are kept, so the arrays must outlive the group, and later refills see
    // names changed in them.
    m_pNames = names;
    m_pIds = ids;
}

// The kind of amount is exchanged first because it decides which number field takes part. With a
// fixed amount the percentage in m_spec keeps its earlier value and is not range checked;
// otherwise the measurement keeps its own. The page pointer is stored here, so UpdateDependents
// and RefillBoxCombo do nothing until one exchange has run.
void CBoxAmountGroup::DoDataExchange(CDataExchange* pDX)
{
    m_pPage = pDX->m_pDlgWnd;
    DDX_MyComboBox(pDX, static_cast<int>(m_nHowId), m_howCombo);
    DDX_ComboChoice(pDX, BOXPOS_FIXED, BOXPOS_BOX_PERCENT, static_cast<int>(m_nHowId), m_spec.m_nHow,
                    GetBoxLayoutChoiceList(m_bVertical ? BOX_CHOICES_VERT_AMOUNTS : BOX_CHOICES_HORZ_AMOUNTS));
    if (m_spec.m_nHow == BOXPOS_FIXED)
        DDX_Measurement(pDX, static_cast<int>(m_nAmountId), m_spec.m_amount, DDX_MEASURE_REPORT_INVALID);
    else {
        DDX_Percentage(pDX, static_cast<int>(m_nPercentId), m_spec.m_percent, DDX_MEASURE_REPORT_INVALID);
        DDV_PercentageRange(pDX, m_spec.m_percent, PercentLimit(0), PercentLimit(100));
    }
    DDX_BoxCombo(pDX, m_nOfBoxId, m_spec.m_nBoxId, m_pNames, m_pIds);
}

void CBoxAmountGroup::UpdateDependents()
{
    if (!m_bReady || m_pPage == nullptr)
        return;
    CComboBox* how = ComboOf(m_pPage, m_nHowId);
    // The list index is compared directly with the BOXPOS_ values, so the choice list must keep
    // their order. No selection counts as index 0.
    int choice = how != nullptr ? std::max(how->GetCurSel(), 0) : 0;
    ShowWithLabel(m_pPage, m_nAmountId, choice == BOXPOS_FIXED);
    ShowWithLabel(m_pPage, m_nPercentId, choice == BOXPOS_PAGE_PERCENT || choice == BOXPOS_BOX_PERCENT);
    ShowWithLabel(m_pPage, m_nOfBoxId, choice == BOXPOS_BOX_PERCENT);
}

void CBoxAmountGroup::RefillBoxCombo()
{
    if (m_pPage != nullptr)
        RefillKeepingSelection(m_pPage, m_nOfBoxId, m_pNames, m_pIds);
}

// ---- position group

CBoxPositionGroup::CBoxPositionGroup(BOOL vertical, UINT relationId, UINT boxId, UINT howId, UINT amountId,
                                     UINT percentId, UINT ofBoxId)
    : m_bVertical(vertical), m_nRelationId(relationId), m_nBoxId(boxId),
      m_spacing(vertical, howId, amountId, percentId, ofBoxId)
{
    m_relationCombo.m_pGroup = this;
}

void CBoxPositionGroup::SetLists(const CStringArray* names, const CDWordArray* ids)
{
    m_pNames = names;
    m_pIds = ids;
    m_spacing.SetLists(names, ids);
}

// The spacing group works on its own copy of the spacing, filled before its exchange when loading
// and copied back after it when saving. In the opposite order the old spacing would be shown or
// stored.
void CBoxPositionGroup::DoDataExchange(CDataExchange* pDX)
{
    m_pPage = pDX->m_pDlgWnd;
    DDX_MyComboBox(pDX, static_cast<int>(m_nRelationId), m_relationCombo);
    DDX_ComboChoice(pDX, BOXREL_FROM_NEAR_MARGIN, BOXREL_AFTER_BOX, static_cast<int>(m_nRelationId),
                    m_position.m_nRelation,
                    GetBoxLayoutChoiceList(m_bVertical ? BOX_CHOICES_VERT_RELATIONS : BOX_CHOICES_HORZ_RELATIONS));
    DDX_BoxCombo(pDX, m_nBoxId, m_position.m_nBoxId, m_pNames, m_pIds);
    if (!pDX->m_bSaveAndValidate)
        m_spacing.m_spec = m_position.m_spacing;
    m_spacing.DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate)
        m_position.m_spacing = m_spacing.m_spec;
}

void CBoxPositionGroup::UpdateDependents()
{
    if (!m_bReady || m_pPage == nullptr)
        return;
    CComboBox* relation = ComboOf(m_pPage, m_nRelationId);
    int choice = relation != nullptr ? std::max(relation->GetCurSel(), 0) : 0;
    // Only the relations from BOXREL_BEFORE_BOX to BOXREL_AFTER_BOX need another box, again judged
    // by list index. For the others the combo stays visible but disabled, which makes DDX_BoxCombo
    // keep the stored id.
    EnableWithLabel(m_pPage, m_nBoxId, choice >= BOXREL_BEFORE_BOX && choice <= BOXREL_AFTER_BOX);
}

void CBoxPositionGroup::RefillBoxCombos()
{
    if (m_pPage == nullptr)
        return;
    RefillKeepingSelection(m_pPage, m_nBoxId, m_pNames, m_pIds);
    m_spacing.RefillBoxCombo();
}

// ---- the page

class CBoxGeneralPageRenameCmd : public CCmd<CBoxGeneralPage> {
public:
    using CCmd<CBoxGeneralPage>::CCmd;
    void Execute() override { m_pTarget->Rename(); }
};

BEGIN_MESSAGE_MAP(CBoxGeneralPage, CBoxPageBase)
    ON_CMD(IDC_BOX_RENAME, CBoxGeneralPageRenameCmd, CMDKIND_PLAIN)
END_MESSAGE_MAP()

CBoxGeneralPage::CBoxGeneralPage(CReg* reg, const CStringArray* names, const CDWordArray* ids)
    : CBoxPageBase(reg, IDD_BOX_GENERAL_PAGE),
      m_width(FALSE, IDC_BOX_WIDTH_HOW, IDC_BOX_WIDTH_AMOUNT, IDC_BOX_WIDTH_PERCENT, IDC_BOX_WIDTH_OF_BOX),
      m_height(TRUE, IDC_BOX_HEIGHT_HOW, IDC_BOX_HEIGHT_AMOUNT, IDC_BOX_HEIGHT_PERCENT, IDC_BOX_HEIGHT_OF_BOX),
      m_horzPos(FALSE, IDC_BOX_HPOS_RELATION, IDC_BOX_HPOS_BOX, IDC_BOX_HPOS_HOW, IDC_BOX_HPOS_AMOUNT,
                IDC_BOX_HPOS_PERCENT, IDC_BOX_HPOS_OF_BOX),
      m_vertPos(TRUE, IDC_BOX_VPOS_RELATION, IDC_BOX_VPOS_BOX, IDC_BOX_VPOS_HOW, IDC_BOX_VPOS_AMOUNT,
                IDC_BOX_VPOS_PERCENT, IDC_BOX_VPOS_OF_BOX)
{
    m_width.SetLists(names, ids);
    m_height.SetLists(names, ids);
    m_horzPos.SetLists(names, ids);
    m_vertPos.SetLists(names, ids);
}

BOOL CBoxGeneralPage::OnInitDialog()
{
    m_bInitialising = TRUE;
    // Rename can change m_data.m_strName while the page is open, so the name at opening is kept
    // for finding the box in the private form.
    m_strOriginalName = m_data.m_strName;
    BOOL result = CBoxPageBase::OnInitDialog();
    for (CBoxAmountGroup* group : {&m_width, &m_height, &m_horzPos.m_spacing, &m_vertPos.m_spacing}) {
        // The base call has loaded the controls, so the groups may now react. Each is updated once
        // by hand because setting a selection from code sends no CBN_SELCHANGE.
        group->m_bReady = TRUE;
        group->UpdateDependents();
    }
    for (CBoxPositionGroup* group : {&m_horzPos, &m_vertPos}) {
        group->m_bReady = TRUE;
        group->UpdateDependents();
    }
    m_bInitialising = FALSE;
    return result;
}

void CBoxGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    CBoxPageBase::DoDataExchange(pDX);
    DDX_ColourButton(pDX, IDC_BOX_BACK_COLOUR, m_colourButton,
                     "This is the background ~colour~. If you are using a watermark picture this should be set to "
                     "'transparent'.",
                     "Default");
    DDX_ColourValue(pDX, IDC_BOX_BACK_COLOUR, m_data.m_crBackColour);
    DDX_Check(pDX, IDC_BOX_PAGE_SPANNING, m_data.m_bAllowPageSpanning);
    DDX_Check(pDX, IDC_BOX_STRETCH_HEIGHT, m_data.m_bStretchHeight);
    if (!pDX->m_bSaveAndValidate) {
        m_width.m_spec = m_data.m_width;
        m_height.m_spec = m_data.m_height;
        m_horzPos.m_position = m_data.m_horzPos;
        m_vertPos.m_position = m_data.m_vertPos;
    }
    m_width.DoDataExchange(pDX);
    m_height.DoDataExchange(pDX);
    m_horzPos.DoDataExchange(pDX);
    m_vertPos.DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    // A failing exchange above leaves through an exception, so the sizes and positions reach
    // m_data together or not at all.
    m_data.m_width = m_width.m_spec;
    m_data.m_height = m_height.m_spec;
    m_data.m_horzPos = m_horzPos.m_position;
    m_data.m_vertPos = m_vertPos.m_position;
    CBoxSheet* sheet = GetBoxSheet();
    if (sheet == nullptr || sheet->m_pPrivateForm == nullptr)
        return;
    // CheckLayout judges this box among the others, so the private form's box has to take the
    // edited data first.
    if (CBox* privateBox = sheet->m_pPrivateForm->GetBoxByName(m_strOriginalName))
        privateBox->m_data = m_data;
    CString message = sheet->m_pPrivateForm->CheckLayout();
    // An empty message accepts the page. Otherwise Fail throws, which ends the exchange and keeps
    // the sheet open; m_data already holds the new values by then.
    if (!message.IsEmpty()) {
        ShowWarning(nullptr, 0, "%s", static_cast<const char*>(message));
        pDX->Fail();
    }
}

void CBoxGeneralPage::Rename()
{
    CBoxSheet* sheet = GetBoxSheet();
    CStringArray noNames;
    CBoxPageRenameDlg dialog(m_data.m_strName, sheet != nullptr ? sheet->m_boxNames : noNames, this);
    if (dialog.DoModal() != IDOK)
        return;
    if (sheet != nullptr) {
        // The entry is found by the old name, so this has to come before m_data.m_strName changes,
        // and also before the refills below, which read the name lists again.
        for (int i = 0; i < sheet->m_boxNames.GetSize(); ++i)
            if (sheet->m_boxNames[i] == m_data.m_strName) {
                sheet->m_boxNames[i] = dialog.m_strText;
                break;
            }
    }
    m_data.m_strName = dialog.m_strText;
    m_width.RefillBoxCombo();
    m_height.RefillBoxCombo();
    m_horzPos.RefillBoxCombos();
    m_vertPos.RefillBoxCombos();
    if (sheet != nullptr) {
        sheet->SetBoxName(m_data.m_strName);
        sheet->UpdateCaption();
    }
}

// ---- rename dialog

CBoxPageRenameDlg::CBoxPageRenameDlg(const char* currentName, const CStringArray& names, CWnd* parent)
    : CGetTextDlg(IDD_GET_TEXT, parent), m_strCurrentName(currentName)
{
    m_names.Copy(names);
    SetDialogCaptionF("Rename");
    m_strPrompt = "Please enter the new name:";
    m_bAllowEmpty = FALSE;
    m_nEmptyErrorId = IDS_EMPTY_TEXT_ERROR;
    m_strInitial = currentName;
}

// An empty result accepts the text. The current name passes whatever its case, so Logo can become
// LOGO, while a name that matches another entry ignoring case is refused.
CString CBoxPageRenameDlg::ValidateText(const char* text)
{
    CString error = CGetTextDlg::ValidateText(text);
    if (!error.IsEmpty() || m_strCurrentName.CompareNoCase(text) == 0)
        return error;
    for (int i = 0; i < m_names.GetSize(); ++i)
        if (m_names[i].CompareNoCase(text) == 0) {
            error.Format("'%s' is already used - please use a different name", text);
            break;
        }
    return error;
}
