/*
 * Moves column objects between an available and a chosen list box, with each row's item data
 * pointing to its object. A loading DoDataExchange turns the stored texts into chosen columns and
 * then offers the remaining names; a storing one turns the chosen rows back into texts. In
 * between, the transfer handlers move, clone or drop columns and the edit handler changes them in
 * place. Rows and the owning array have to change together, or a row would point to a deleted
 * object. AttachHandlers relies on flags that the first loading exchange sets, so it has to come
 * after it.
 */
#include "interchange/adorned_output_field_ctrls.h"

#include "fields/ent_config.h"
#include "interchange/adorned_output_field.h"
#include "interchange/export_ids.h"
#include "platform/gui/data_exchange.h"
#include "storage/reg.h"
#include "ui/list_or_combo_ref.h"
#include "ui/message_box.h"
#include "ui/my_data_exchange.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const DWORD kSelected = LBD_ONE_SELECTED | LBD_MANY_SELECTED;
// The fixed text a new column without output name starts with.
const char* const kNewFixedText = "ENTER TEXT";

// Item data must have been stored from a CAdornedOutputField pointer, as AddColumnItem does,
// because the cast back is unchecked.
CAdornedOutputField* ColumnOf(DWORD_PTR data) { return reinterpret_cast<CAdornedOutputField*>(data); }

// Answers the row where the item landed, which the transfer handlers need in order to select it.
int AddColumnItem(CMyListBox& list, const CString& strText, CAdornedOutputField* pColumn)
{
    const int nIndex = CListOrComboRef(&list).AddItem(strText, -1, reinterpret_cast<DWORD_PTR>(pColumn));
    return nIndex;
}

} // namespace

CAdornedOutputFieldCtrls::CAdornedOutputFieldCtrls(CReg* pReg, CRuntimeClass* pColumnClass)
    : m_pReg(pReg), m_pColumnClass(pColumnClass != nullptr ? pColumnClass : RUNTIME_CLASS(CAdornedOutputField))
{}

void CAdornedOutputFieldCtrls::Init(CDialog* pDialog) { m_pDialog = pDialog; }

// Reads m_bHasUpDown, so DoDataExchange has to set that flag before it asks for the ids. Without
// the buttons, up and down keep the defaults of the structure.
CListBoxPairIds CAdornedOutputFieldCtrls::Ids() const
{
    CListBoxPairIds ids;
    ids.available = IDC_PICKER_AVAILABLE;
    ids.chosen = IDC_PICKER_CHOSEN;
    ids.add = IDC_PICKER_ADD;
    ids.remove = IDC_PICKER_REMOVE;
    if (m_bHasUpDown) {
        ids.up = IDC_PICKER_UP;
        ids.down = IDC_PICKER_DOWN;
    }
    return ids;
}

// Never answers null: when the runtime class yields no object, or one that is not a column, that
// object is deleted and a plain column takes its place. The caller owns the result until it is
// added to m_objects.
CAdornedOutputField* CAdornedOutputFieldCtrls::NewColumn() const
{
    CObject* pObject = m_pColumnClass->CreateObject();
    auto* pColumn = dynamic_cast<CAdornedOutputField*>(pObject);
    if (pColumn == nullptr) {
        delete pObject;
        return new CAdornedOutputField;
    }
    return pColumn;
}

// A dialog without the check box never attaches m_commonOnly, so the whole set of names is offered
// there.
BOOL CAdornedOutputFieldCtrls::CommonOnly() const
{
    return m_commonOnly.GetSafeHwnd() != nullptr && m_commonOnly.GetCheck() == BST_CHECKED;
}

// An empty code answers FALSE, which is why a fixed text taken out of the chosen list is discarded
// rather than offered again.
BOOL CAdornedOutputFieldCtrls::IsOffered(const CString& strCode) const
{
    const CEntConfig* pConfig = m_pReg != nullptr ? m_pReg->GetConfig() : nullptr;
    if (pConfig == nullptr || strCode.IsEmpty())
        return FALSE;
    CString strLabel;
    return CommonOnly() ? pConfig->m_typicalFieldLabels.Lookup(strCode, strLabel)
                        : pConfig->m_fieldLabels.Lookup(strCode, strLabel);
}

// Ignores the check box on purpose of loading: a stored column with an uncommon name stays chosen
// even while only common names are offered.
BOOL CAdornedOutputFieldCtrls::IsKnownOutput(const CString& strCode) const
{
    const CEntConfig* pConfig = m_pReg != nullptr ? m_pReg->GetConfig() : nullptr;
    CString strLabel;
    return pConfig != nullptr && !strCode.IsEmpty() && pConfig->m_fieldLabels.Lookup(strCode, strLabel);
}

// An empty code would match any fixed text in the list, so callers rule out empty codes first.
BOOL CAdornedOutputFieldCtrls::IsChosen(const CString& strCode) const
{
    CMyListBox& chosen = const_cast<CMyListBox&>(m_pair.m_chosen);
    if (chosen.GetSafeHwnd() == nullptr)
        return FALSE;
    for (int i = 0; i < chosen.GetCount(); ++i)
        if (ColumnOf(chosen.GetItemData(i))->m_strCode == strCode)
            return TRUE;
    return FALSE;
}

// The array has to let go of the column before it is deleted, or it would keep a dangling pointer.
// The list row is not touched; the caller has to remove it.
void CAdornedOutputFieldCtrls::Discard(CAdornedOutputField* pColumn)
{
    const INT_PTR nIndex = m_objects.Find(pColumn);
    if (nIndex >= 0)
        m_objects.RemoveAt(nIndex);
    delete pColumn;
}

void CAdornedOutputFieldCtrls::FillAvailableList()
{
    CMyListBox& available = m_pair.m_available;
    if (available.GetSafeHwnd() == nullptr)
        return;
    // The rows are the only record of which objects in m_objects belong to this list, so the
    // objects must be discarded before the rows are cleared.
    for (int i = available.GetCount() - 1; i >= 0; --i)
        Discard(ColumnOf(available.GetItemData(i)));
    CListOrComboRef(&available).ResetContent();

    const CEntConfig* pConfig = m_pReg != nullptr ? m_pReg->GetConfig() : nullptr;
    if (pConfig != nullptr) {
        const CNamedStringMap& names = CommonOnly() ? pConfig->m_typicalFieldLabels : pConfig->m_fieldLabels;
        std::vector<std::pair<CString, CString>> offered;
        POSITION pos = names.GetStartPosition();
        while (pos != nullptr) {
            CString strCode, strLabel;
            names.GetNextAssoc(pos, strCode, strLabel);
            if (!strCode.IsEmpty() && !IsChosen(strCode))
                offered.emplace_back(strCode, strLabel);
        }
        // Alphabetical by what the user reads, so that a name is quick to find.
        std::sort(offered.begin(), offered.end(), [](const auto& a, const auto& b) {
            // Labels that differ only in case compare as equal; the code then decides, so the
            // order is the same at every refill.
            const int nOrder = a.second.CompareNoCase(b.second);
            return nOrder != 0 ? nOrder < 0 : a.first < b.first;
        });
        for (const auto& [strCode, strLabel] : offered) {
            CAdornedOutputField* pColumn = NewColumn();
            pColumn->SetCode(strCode);
            m_objects.Add(pColumn);
            AddColumnItem(available, pColumn->GetCodeLabel(m_pReg), pColumn);
        }
    }
    // Offered whether or not the register has a configuration, and not affected by the check box.
    if (m_bFixedTextAllowed) {
        CAdornedOutputField* pColumn = NewColumn();
        pColumn->SetText(kNewFixedText);
        m_objects.Add(pColumn);
        AddColumnItem(available, pColumn->GetCodeLabel(m_pReg), pColumn);
    }
    if (available.GetCount() > 0)
        available.SendMessage(LB_SETCURSEL, 0);
    CListOrComboRef(&available).FitTabStops();
    // Selecting by message sends the dialog no selection notice, so the dependent buttons have to
    // be updated by hand.
    available.m_depCtrls.Update();
}

void CAdornedOutputFieldCtrls::DoDataExchange(CDataExchange* pDX, BOOL bValidate)
{
    if (!pDX->m_bSaveAndValidate) {
        CWnd* pDialog = pDX->m_pDlgWnd;
        // The dialog's own controls decide what is possible: an Up button allows reordering, an
        // Edit button allows fixed texts. Both flags must be set before Ids and the filter on
        // stored columns use them.
        m_bHasUpDown = pDialog->GetDlgItem(IDC_PICKER_UP) != nullptr;
        m_bFixedTextAllowed = pDialog->GetDlgItem(IDC_PICKER_EDIT) != nullptr;
        // Controls are attached at the first load only; later loads just refill the lists.
        if (m_pair.m_available.GetSafeHwnd() == nullptr) {
            m_pair.DoDataExchange(pDX, Ids());
            if (m_bFixedTextAllowed)
                DDX_MyControl(pDX, IDC_PICKER_EDIT, m_editButton);
            if (pDialog->GetDlgItem(IDC_PICKER_COMMON_ONLY) != nullptr) {
                DDX_MyControl(pDX, IDC_PICKER_COMMON_ONLY, m_commonOnly);
                m_commonOnly.m_pClickHandler = &m_leftListManager;
            }
        }
        CMyListBox& chosen = m_pair.m_chosen;
        for (int i = chosen.GetCount() - 1; i >= 0; --i)
            Discard(ColumnOf(chosen.GetItemData(i)));
        CListOrComboRef(&chosen).ResetContent();
        for (INT_PTR i = 0; i < m_columns.GetSize(); ++i) {
            CAdornedOutputField* pColumn = NewColumn();
            // Unreadable texts, names the register does not know and repeated names are dropped.
            // With stored codes A, B, A, the second A finds the first already in the list and is
            // deleted, leaving A, B. Fixed texts may repeat, but need the Edit button.
            const BOOL bKeep =
                pColumn->LoadFromString(m_columns[i]) &&
                (pColumn->m_strCode.IsEmpty() ? m_bFixedTextAllowed
                                              : IsKnownOutput(pColumn->m_strCode) && !IsChosen(pColumn->m_strCode));
            if (!bKeep) {
                delete pColumn;
                continue;
            }
            m_objects.Add(pColumn);
            AddColumnItem(chosen, pColumn->GetListText(m_pReg), pColumn);
        }
        CListOrComboRef(&chosen).FitTabStops();
        if (chosen.GetCount() > 0)
            chosen.SendMessage(LB_SETCURSEL, 0);
        // Has to follow the filling of the chosen list, since IsChosen reads that list to decide
        // which names are left to offer.
        FillAvailableList();
        return;
    }
    // Collected apart from m_columns, because Fail leaves by an exception and the earlier columns
    // then stay as they were.
    CStringArray columns;
    CMyListBox& chosen = m_pair.m_chosen;
    for (int i = 0; i < chosen.GetCount(); ++i)
        columns.Add(ColumnOf(chosen.GetItemData(i))->SaveToString());
    if (columns.GetSize() == 0 && !m_bMayBeEmpty && bValidate) {
        ShowWarning(nullptr, 0, "You must set up at least one field in the %s list", "right hand");
        pDX->PrepareCtrl(IDC_PICKER_CHOSEN);
        pDX->Fail();
    }
    m_columns.Copy(columns);
}

void CAdornedOutputFieldCtrls::AttachHandlers()
{
    MakeControlDependOnList(&m_pair.m_add, &m_pair.m_available, &m_toChosen, kSelected, 1);
    MakeControlDependOnList(&m_pair.m_remove, &m_pair.m_chosen, &m_toAvailable, kSelected, 1);
    if (m_bHasUpDown) {
        MakeControlDependOnList(&m_pair.m_up, &m_pair.m_chosen, &m_pair.m_chosenUp, kSelected | LBD_NOT_FIRST, 2);
        MakeControlDependOnList(&m_pair.m_down, &m_pair.m_chosen, &m_pair.m_chosenDown, kSelected | LBD_NOT_LAST, 2);
    }
    // Editing works on a single column, so several selected rows do not enable the button, unlike
    // Add and Remove.
    if (m_bFixedTextAllowed)
        MakeControlDependOnList(&m_editButton, &m_pair.m_chosen, &m_editHandler, LBD_ONE_SELECTED, 1);
    m_pair.m_available.m_depCtrls.m_pDoubleClickHandler = &m_toChosen;
    m_pair.m_chosen.m_depCtrls.m_pDoubleClickHandler = &m_toAvailable;
    m_pair.m_available.m_depCtrls.Update();
    m_pair.m_chosen.m_depCtrls.Update();
}

// Only the offer is rebuilt from the other name map; chosen columns stay, including uncommon ones.
BOOL CAdornedOutputFieldCtrls::CLeftListManager::HandleClick(CMyButton*)
{
    m_owner.FillAvailableList();
    return FALSE;
}

int CAdornedOutputFieldCtrls::COurLeftToRightTransferHandler::HandleItem(int, const char*, int, DWORD_PTR data)
{
    CAdornedOutputField* pColumn = ColumnOf(data);
    // The editor gets a clone, so cancelling leaves the offered column unchanged. Dialogs without
    // the Edit button skip the editor and add the column directly.
    CAdornedOutputField* pEdited = static_cast<CAdornedOutputField*>(pColumn->Clone());
    if (m_owner.m_bFixedTextAllowed && !pEdited->Edit(m_owner.m_pDialog, m_owner.m_pReg, FALSE)) {
        delete pEdited;
        return LBH_NOTHING;
    }
    CMyListBox& chosen = m_owner.m_pair.m_chosen;
    if (pColumn->m_strCode.IsEmpty()) {
        // A fixed text is copied: the offer stays for the next one.
        m_owner.m_objects.Add(pEdited);
        const int nIndex = AddColumnItem(chosen, pEdited->GetListText(m_owner.m_pReg), pEdited);
        chosen.SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nIndex));
        chosen.m_depCtrls.Update();
        return LBH_NOTHING;
    }
    *pColumn = *pEdited;
    // The offered object itself moves to the chosen list and is already in m_objects; the clone
    // only carried the editor's result.
    delete pEdited;
    const int nIndex = AddColumnItem(chosen, pColumn->GetListText(m_owner.m_pReg), pColumn);
    chosen.SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nIndex));
    chosen.m_depCtrls.Update();
    return LBH_DELETE_SELECT_NEXT;
}

int CAdornedOutputFieldCtrls::COurRightToLeftTransferHandler::HandleItem(int, const char*, int, DWORD_PTR data)
{
    CAdornedOutputField* pColumn = ColumnOf(data);
    // While only common names are shown, an uncommon one has no place in the available list and
    // its object is dropped. Unticking the box creates a new one for it in FillAvailableList.
    if (m_owner.IsOffered(pColumn->m_strCode)) {
        pColumn->SetLabel("");
        CMyListBox& available = m_owner.m_pair.m_available;
        const int nIndex = AddColumnItem(available, pColumn->GetCodeLabel(m_owner.m_pReg), pColumn);
        available.SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nIndex));
        available.m_depCtrls.Update();
    } else {
        m_owner.Discard(pColumn);
    }
    return LBH_DELETE_SELECT_NEXT;
}

int CAdornedOutputFieldCtrls::CEditParmsHandler::HandleItem(int index, const char*, int, DWORD_PTR data)
{
    CAdornedOutputField* pColumn = ColumnOf(data);
    if (!pColumn->Edit(m_owner.m_pDialog, m_owner.m_pReg, FALSE))
        return LBH_NOTHING;
    CListOrComboRef chosen(&m_owner.m_pair.m_chosen);
    // The row is replaced to show the new text. It goes back at the same index because row order
    // is the order in which the columns are stored, and with the same item data, so the object
    // keeps its owner.
    chosen.DeleteString(index);
    chosen.InsertItem(index, pColumn->GetListText(m_owner.m_pReg), -1, data);
    chosen.SetCurSel(index);
    chosen.FitTabStops();
    return LBH_NOTHING;
}
