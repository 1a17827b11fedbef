#include "interchange/import_item_list_pair.h"

#include "fields/ent_config.h"
#include "fields/field_val.h"
#include "fields/ignore_field_val.h"
#include "interchange/import_field_list.h"
#include "platform/gui/data_exchange.h"
#include "storage/reg.h"
#include "ui/list_or_combo_ref.h"
#include "ui/my_data_exchange.h"

#include <algorithm>

namespace {

const DWORD kSelected = LBD_ONE_SELECTED | LBD_MANY_SELECTED;

CImportTextItem* ItemOf(DWORD_PTR data) { return reinterpret_cast<CImportTextItem*>(data); }

} // namespace

CImportItemListPair::CImportItemListPair()
    : m_bCommonOnly(TRUE), m_pReg(nullptr), m_pHost(nullptr), m_bOfferIgnore(FALSE), m_nModeFlags(0)
{
    m_addHandler.m_pOwner = this;
    m_removeHandler.m_pOwner = this;
    m_editHandler.m_pOwner = this;
}

CImportItemListPair::~CImportItemListPair() = default;

void CImportItemListPair::Init(CReg* pReg, const CFieldArray& allowed, BOOL bOfferIgnore, int nModeFlags)
{
    m_pReg = pReg;
    m_allowed.Copy(allowed);
    m_bOfferIgnore = bOfferIgnore;
    m_nModeFlags = nModeFlags;
}

void CImportItemListPair::DoDataExchange(CDataExchange* pDX)
{
    CListBoxPairIds ids;
    ids.available = IDC_IMPORT_ITEMS_AVAILABLE;
    ids.chosen = IDC_IMPORT_ITEMS_CURRENT;
    ids.add = IDC_IMPORT_ITEMS_ADD;
    ids.remove = IDC_IMPORT_ITEMS_REMOVE;
    ids.up = IDC_IMPORT_ITEMS_UP;
    ids.down = IDC_IMPORT_ITEMS_DOWN;
    m_pair.DoDataExchange(pDX, ids);
    DDX_MyControl(pDX, IDC_IMPORT_ITEMS_EDIT, m_editButton);
    DDX_Check(pDX, IDC_IMPORT_ITEMS_COMMON_ONLY, m_bCommonOnly);
}

void CImportItemListPair::Start(CWnd* pHost, const CStringArray& itemTexts)
{
    m_pHost = pHost;
    // The pair's own moves (Up, Down) as the toolkit makes them; Add, Remove, the
    // double clicks and Edit Field run this pair's handlers.
    CListBoxPairIds ids;
    ids.up = IDC_IMPORT_ITEMS_UP;
    ids.down = IDC_IMPORT_ITEMS_DOWN;
    m_pair.LinkDependentButtons(ids);
    MakeControlDependOnList(&m_pair.m_add, &m_pair.m_available, &m_addHandler, kSelected, 1);
    MakeControlDependOnList(&m_pair.m_remove, &m_pair.m_chosen, &m_removeHandler, kSelected, 1);
    MakeControlDependOnList(&m_editButton, &m_pair.m_chosen, &m_editHandler, LBD_ONE_SELECTED, 1);
    m_pair.m_available.m_depCtrls.m_pDoubleClickHandler = &m_addHandler;
    m_pair.m_chosen.m_depCtrls.m_pDoubleClickHandler = &m_editHandler;

    m_pair.m_chosen.ResetContent();
    if (m_pReg != nullptr) {
        for (INT_PTR i = 0; i < itemTexts.GetSize(); ++i) {
            std::unique_ptr<CImportTextItem> pItem = CImportTextItem::FromString(itemTexts[i], *m_pReg, m_allowed);
            if (pItem != nullptr && (m_bOfferIgnore || !pItem->IsIgnore()))
                AppendCurrent(Keep(std::move(pItem)));
        }
    }
    if (m_pair.m_chosen.GetCount() > 0)
        m_pair.m_chosen.SetCurSel(0);
    CListOrComboRef(&m_pair.m_chosen).FitTabStops();
    FillAvailable();
    m_pair.m_chosen.m_depCtrls.Update();
}

void CImportItemListPair::OnCommonOnlyClicked()
{
    if (m_pHost != nullptr && m_pHost->GetDlgItem(IDC_IMPORT_ITEMS_COMMON_ONLY) != nullptr)
        m_bCommonOnly = m_pHost->IsDlgButtonChecked(IDC_IMPORT_ITEMS_COMMON_ONLY) != 0;
    FillAvailable();
}

void CImportItemListPair::SetModeFlags(int nModeFlags)
{
    m_nModeFlags = nModeFlags;
    CMyListBox& current = m_pair.m_chosen;
    if (current.GetSafeHwnd() == nullptr)
        return;
    const int nSelected = current.GetCurSel();
    for (int i = 0; i < current.GetCount(); ++i) {
        CImportTextItem* pItem = ItemOf(current.GetItemData(i));
        current.DeleteString(i);
        current.InsertString(i, Describe(*pItem));
        current.SetItemData(i, reinterpret_cast<DWORD_PTR>(pItem));
    }
    if (nSelected >= 0)
        current.SetCurSel(nSelected);
    CListOrComboRef(&current).FitTabStops();
    current.m_depCtrls.Update();
}

std::vector<const CImportTextItem*> CImportItemListPair::CurrentItems() const
{
    std::vector<const CImportTextItem*> items;
    const CMyListBox& current = m_pair.m_chosen;
    if (current.GetSafeHwnd() == nullptr)
        return items;
    for (int i = 0; i < current.GetCount(); ++i)
        items.push_back(ItemOf(current.GetItemData(i)));
    return items;
}

void CImportItemListPair::GetCurrentTexts(CStringArray& texts) const
{
    texts.RemoveAll();
    for (const CImportTextItem* pItem : CurrentItems())
        texts.Add(pItem->SaveToString());
}

// ---- moving and editing

int CImportItemListPair::CAddHandler::HandleItem(int nIndex, const char*, int, DWORD_PTR data)
{
    return m_pOwner->AddItem(nIndex, ItemOf(data));
}

int CImportItemListPair::CRemoveHandler::HandleItem(int nIndex, const char*, int, DWORD_PTR data)
{
    return m_pOwner->RemoveItem(nIndex, ItemOf(data));
}

int CImportItemListPair::CEditHandler::HandleItem(int nIndex, const char*, int, DWORD_PTR data)
{
    return m_pOwner->EditItem(nIndex, ItemOf(data));
}

int CImportItemListPair::AddItem(int, CImportTextItem* pItem)
{
    if (pItem == nullptr || m_pReg == nullptr)
        return LBH_NOTHING;
    std::unique_ptr<CImportTextItem> pEdited(static_cast<CImportTextItem*>(pItem->Clone()));
    if (!pEdited->Edit(m_nModeFlags, *m_pReg, m_pHost))
        return LBH_NOTHING;
    if (pItem->IsIgnore()) {
        // The available "Ignore Field" stays, so that a layout can skip several columns.
        const int nAdded = AppendCurrent(Keep(std::move(pEdited)));
        m_pair.m_chosen.SetCurSel(nAdded);
        m_pair.m_chosen.m_depCtrls.Update();
        return LBH_NOTHING;
    }
    *pItem = *pEdited;
    const int nAdded = AppendCurrent(pItem);
    m_pair.m_chosen.SetCurSel(nAdded);
    m_pair.m_chosen.m_depCtrls.Update();
    return LBH_DELETE_SELECT_NEXT;
}

int CImportItemListPair::RemoveItem(int, CImportTextItem* pItem)
{
    if (pItem == nullptr)
        return LBH_NOTHING;
    if (pItem->IsIgnore() || !PassesFilter(*pItem)) {
        // The list lets go of the entry without looking at it again.
        Destroy(pItem);
        return LBH_DELETE_SELECT_NEXT;
    }
    CMyListBox& available = m_pair.m_available;
    // Back among the fields, before the "Ignore Field" entry that always ends the list.
    int nAt = available.GetCount();
    if (nAt > 0 && ItemOf(available.GetItemData(nAt - 1))->IsIgnore())
        --nAt;
    const int nAdded = available.InsertString(nAt, pItem->GetDescription(m_nModeFlags, *m_pReg, TRUE));
    available.SetItemData(nAdded, reinterpret_cast<DWORD_PTR>(pItem));
    available.SetCurSel(nAdded);
    available.m_depCtrls.Update();
    return LBH_DELETE_SELECT_NEXT;
}

int CImportItemListPair::EditItem(int nIndex, CImportTextItem* pItem)
{
    if (pItem == nullptr || m_pReg == nullptr || !pItem->Edit(m_nModeFlags, *m_pReg, m_pHost))
        return LBH_NOTHING;
    CMyListBox& current = m_pair.m_chosen;
    current.DeleteString(nIndex);
    current.InsertString(nIndex, Describe(*pItem));
    current.SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pItem));
    current.SetCurSel(nIndex);
    return LBH_NOTHING;
}

// ---- the lists

CImportTextItem* CImportItemListPair::Keep(std::unique_ptr<CImportTextItem> pItem)
{
    m_owned.push_back(std::move(pItem));
    return m_owned.back().get();
}

void CImportItemListPair::Destroy(CImportTextItem* pItem)
{
    auto found = std::find_if(m_owned.begin(), m_owned.end(), [pItem](const std::unique_ptr<CImportTextItem>& pOwned) {
        return pOwned.get() == pItem;
    });
    if (found != m_owned.end())
        m_owned.erase(found);
}

CString CImportItemListPair::Describe(const CImportTextItem& item) const
{
    return m_pReg != nullptr ? item.GetDescription(m_nModeFlags, *m_pReg, FALSE) : CString();
}

int CImportItemListPair::AppendCurrent(CImportTextItem* pItem)
{
    CMyListBox& current = m_pair.m_chosen;
    const int nAdded = current.AddString(Describe(*pItem));
    current.SetItemData(nAdded, reinterpret_cast<DWORD_PTR>(pItem));
    CListOrComboRef(&current).FitTabStops();
    return nAdded;
}

BOOL CImportItemListPair::IsCurrent(EField nField, EField nLinkField) const
{
    for (const CImportTextItem* pItem : CurrentItems())
        if (pItem->m_nField == nField && pItem->m_nLinkField == nLinkField)
            return TRUE;
    return FALSE;
}

BOOL CImportItemListPair::PassesFilter(const CImportTextItem& item) const
{
    if (!m_bCommonOnly || m_pReg == nullptr)
        return TRUE;
    const CEntConfig* pConfig = m_pReg->GetConfig();
    if (pConfig == nullptr || !pConfig->m_typicalFields.Contains(item.m_nField))
        return FALSE;
    if (!pConfig->GetRefFields().Contains(item.m_nField))
        return TRUE;
    const CReg* pTarget = m_pReg->GetLinkedRegister(item.m_nField);
    return pTarget != nullptr && pTarget->GetConfig() != nullptr &&
           pTarget->GetConfig()->m_linkTargetFields.Contains(item.m_nLinkField);
}

std::unique_ptr<CImportTextItem> CImportItemListPair::NewItem(EField nField, EField nLinkField) const
{
    const CReg* pPrototypeReg = nLinkField != field_none ? m_pReg->GetLinkedRegister(nField) : m_pReg;
    CFieldVal* pPrototype = nullptr;
    if (pPrototypeReg != nullptr && pPrototypeReg->GetConfig() != nullptr)
        pPrototype = pPrototypeReg->GetConfig()->NewFieldVal(nLinkField != field_none ? nLinkField : nField);
    if (pPrototype == nullptr)
        return nullptr;
    auto pItem = std::make_unique<CImportTextItem>();
    pItem->m_nField = nField;
    pItem->m_nLinkField = nLinkField;
    pItem->m_strParameters = pPrototype->GetDefaultText();
    pItem->SetPrototype(pPrototype);
    return pItem;
}

std::unique_ptr<CImportTextItem> CImportItemListPair::NewIgnoreItem()
{
    auto pIgnore = std::make_unique<CImportTextItem>();
    pIgnore->m_nField = IMPORT_IGNORE_FIELD;
    pIgnore->SetPrototype(new CIgnoreFieldVal);
    return pIgnore;
}

void CImportItemListPair::SetCurrentColumns(const std::vector<CImportColumnField>& columns)
{
    CMyListBox& current = m_pair.m_chosen;
    if (current.GetSafeHwnd() == nullptr || m_pReg == nullptr)
        return;
    for (int i = current.GetCount() - 1; i >= 0; --i)
        Destroy(ItemOf(current.GetItemData(i)));
    current.ResetContent();
    for (const CImportColumnField& column : columns) {
        std::unique_ptr<CImportTextItem> pItem =
            column.nField == IMPORT_IGNORE_FIELD ? NewIgnoreItem() : NewItem(column.nField, column.nLinkField);
        if (pItem != nullptr && (m_bOfferIgnore || !pItem->IsIgnore()))
            AppendCurrent(Keep(std::move(pItem)));
    }
    if (current.GetCount() > 0)
        current.SetCurSel(0);
    CListOrComboRef(&current).FitTabStops();
    FillAvailable();
    current.m_depCtrls.Update();
}

void CImportItemListPair::FillAvailable()
{
    CMyListBox& available = m_pair.m_available;
    if (available.GetSafeHwnd() == nullptr || m_pReg == nullptr || m_pReg->GetConfig() == nullptr)
        return;
    // The available entries go; those that still pass are made again below.
    for (int i = available.GetCount() - 1; i >= 0; --i)
        Destroy(ItemOf(available.GetItemData(i)));
    available.ResetContent();

    auto offer = [this, &available](std::unique_ptr<CImportTextItem> pItem) {
        if (pItem == nullptr || !PassesFilter(*pItem))
            return;
        CImportTextItem* pKept = Keep(std::move(pItem));
        const int nAdded = available.AddString(pKept->GetDescription(m_nModeFlags, *m_pReg, TRUE));
        available.SetItemData(nAdded, reinterpret_cast<DWORD_PTR>(pKept));
    };
    const CEntConfig& config = *m_pReg->GetConfig();
    for (INT_PTR i = 0; i < m_allowed.GetSize(); ++i) {
        const EField nField = m_allowed[i];
        if (!config.GetRefFields().Contains(nField)) {
            if (!IsCurrent(nField, field_none))
                offer(NewItem(nField, field_none));
            continue;
        }
        const CReg* pTarget = m_pReg->GetLinkedRegister(nField);
        if (pTarget == nullptr || pTarget->GetConfig() == nullptr)
            continue;
        CFieldArray targetFields;
        BuildImportFieldList(targetFields, *pTarget);
        for (INT_PTR j = 0; j < targetFields.GetSize(); ++j) {
            const EField nLinkField = targetFields[j];
            if (!pTarget->GetConfig()->GetRefFields().Contains(nLinkField) && !IsCurrent(nField, nLinkField))
                offer(NewItem(nField, nLinkField));
        }
    }
    if (m_bOfferIgnore) {
        CImportTextItem* pKept = Keep(NewIgnoreItem());
        const int nAdded = available.AddString(pKept->GetDescription(m_nModeFlags, *m_pReg, TRUE));
        available.SetItemData(nAdded, reinterpret_cast<DWORD_PTR>(pKept));
    }
    if (available.GetCount() > 0)
        available.SetCurSel(0);
    CListOrComboRef(&available).FitTabStops();
    available.m_depCtrls.Update();
}
