/*
 * Moves items between two lists, or three, and ties buttons to the list whose selection they need.
 * DoDataExchange connects the controls to the dialog's ids, and LinkDependentButtons gives the
 * transfer handlers their target lists and registers them for buttons and double clicks. When a
 * handler runs, HandleItem adds the item to its target and answers with a code that decides what
 * becomes of the source's copy.
 */
#include "ui/my_list_box_pair.h"

#include "platform/gui/data_exchange.h"
#include "ui/list_or_combo_ref.h"
#include "ui/my_data_exchange.h"

namespace {

const DWORD kSelected = LBD_ONE_SELECTED | LBD_MANY_SELECTED;

// FALSE means that the target is unset, has no window yet or refused the text; the caller can then
// leave the source item alone.
BOOL AddToTarget(CMyListBoxPairTransferHandler* handler, const char* text, int image, DWORD_PTR data)
{
    CMyListBox* target = handler->m_pTarget;
    if (target == nullptr || target->GetSafeHwnd() == nullptr)
        return FALSE;
    int added = target->AddString(text, image);
    if (added < 0)
        return FALSE;
    // The data and the selection use the index AddString returned, since a sorted list may not put
    // the new item last.
    target->SetItemData(added, data);
    target->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(added));
    CListOrComboRef(target).FitTabStops();
    target->m_depCtrls.Update();
    return TRUE;
}

} // namespace

int ListHandlerAddAndSelect(CMyListBoxPairTransferHandler* handler, int, const char* text, int image, DWORD_PTR data)
{
    AddToTarget(handler, text, image, data);
    return LBH_NOTHING;
}

int ListHandlerAddAndSelect2(CMyListBoxPairTransferHandler* handler, int, const char* text, int image, DWORD_PTR data)
{
    // The source is told to delete its item only after the target has taken it, so a failed add
    // loses nothing.
    return AddToTarget(handler, text, image, data) ? LBH_DELETE_SELECT_NEXT : LBH_NOTHING;
}

int CMyListBoxPairTransferHandler::HandleItem(int index, const char* text, int image, DWORD_PTR data)
{
    return ListHandlerAddAndSelect2(this, index, text, image, data);
}

void CMyListBoxPair::DoDataExchange(CDataExchange* pDX, const CListBoxPairIds& ids)
{
    DDX_MyListBox(pDX, ids.available, m_available);
    DDX_MyListBox(pDX, ids.chosen, m_chosen);
    DDX_MyControl(pDX, ids.add, m_add);
    DDX_MyControl(pDX, ids.remove, m_remove);
    // An id of 0 means that the dialog has no such control. LinkDependentButtons makes the same
    // tests, so both calls need the same ids.
    if (ids.up != 0)
        DDX_MyControl(pDX, ids.up, m_up);
    if (ids.down != 0)
        DDX_MyControl(pDX, ids.down, m_down);
    if (ids.third != 0)
        DDX_MyListBox(pDX, ids.third, m_third);
    if (ids.addThird != 0)
        DDX_MyControl(pDX, ids.addThird, m_addThird);
    if (ids.removeThird != 0)
        DDX_MyControl(pDX, ids.removeThird, m_removeThird);
    if (ids.thirdUp != 0)
        DDX_MyControl(pDX, ids.thirdUp, m_thirdUp);
    if (ids.thirdDown != 0)
        DDX_MyControl(pDX, ids.thirdDown, m_thirdDown);
}

BOOL CMyListBoxPair::LinkDependentButtons(const CListBoxPairIds& ids)
{
    // The handlers hold plain pointers to member lists of this object; the class forbids copying,
    // which would leave a copy's handlers pointing here.
    m_toChosen.m_pTarget = &m_chosen;
    m_toThird.m_pTarget = &m_third;
    m_toAvailable.m_pTarget = &m_available;
    m_thirdToAvailable.m_pTarget = &m_available;
    MakeControlDependOnList(&m_add, &m_available, &m_toChosen, kSelected, 1);
    if (ids.addThird != 0)
        MakeControlDependOnList(&m_addThird, &m_available, &m_toThird, kSelected, 1);
    MakeControlDependOnList(&m_remove, &m_chosen, &m_toAvailable, kSelected, 1);
    if (ids.up != 0)
        MakeControlDependOnList(&m_up, &m_chosen, &m_chosenUp, kSelected | LBD_NOT_FIRST, 2);
    if (ids.down != 0)
        MakeControlDependOnList(&m_down, &m_chosen, &m_chosenDown, kSelected | LBD_NOT_LAST, 2);
    if (ids.removeThird != 0)
        MakeControlDependOnList(&m_removeThird, &m_third, &m_thirdToAvailable, kSelected, 1);
    if (ids.thirdUp != 0)
        MakeControlDependOnList(&m_thirdUp, &m_third, &m_thirdUpHandler, kSelected | LBD_NOT_FIRST, 2);
    if (ids.thirdDown != 0)
        MakeControlDependOnList(&m_thirdDown, &m_third, &m_thirdDownHandler, kSelected | LBD_NOT_LAST, 2);
    // Double clicks share the handlers of the buttons: available goes to chosen, while chosen and
    // third go back to available.
    m_available.m_depCtrls.m_pDoubleClickHandler = &m_toChosen;
    m_chosen.m_depCtrls.m_pDoubleClickHandler = &m_toAvailable;
    m_third.m_depCtrls.m_pDoubleClickHandler = &m_thirdToAvailable;
    return TRUE;
}
