// The two-list transfer control of dialogs that choose and order items: the
// available items, the chosen items with Add, Remove, Up and Down, and an
// optional third list with buttons of its own.
#pragma once

#include "ui/my_button.h"
#include "ui/my_list_box.h"

class CDataExchange;

// Moves one selected item into its target list and selects it there.
class CMyListBoxPairTransferHandler : public CListBoxOrComboBoxHandler {
public:
    CMyListBoxPairTransferHandler() = default;
    int HandleItem(int index, const char* text, int image, DWORD_PTR data) override;
    CMyListBox* m_pTarget = nullptr;
};

// Adds the item to the handler's target and selects it there; the source
// keeps it (0).
int ListHandlerAddAndSelect(CMyListBoxPairTransferHandler* handler, int index, const char* text, int image,
                            DWORD_PTR data);
// The same, but the source deletes it and selects the next (2); 0 when the
// target refused it.
int ListHandlerAddAndSelect2(CMyListBoxPairTransferHandler* handler, int index, const char* text, int image,
                             DWORD_PTR data);

struct CListBoxPairIds {
    int available = 0, chosen = 0, add = 0, remove = 0, up = 0, down = 0;
    int third = 0, addThird = 0, removeThird = 0, thirdUp = 0, thirdDown = 0;
};

class CMyListBoxPair {
public:
    CMyListBoxPair() = default;
    virtual ~CMyListBoxPair() = default;
    CMyListBoxPair(const CMyListBoxPair&) = delete;
    CMyListBoxPair& operator=(const CMyListBoxPair&) = delete;

    void DoDataExchange(CDataExchange* pDX, const CListBoxPairIds& ids);
    BOOL LinkDependentButtons(const CListBoxPairIds& ids);

    CMyListBox m_available, m_chosen, m_third;
    CMyButton m_add, m_remove, m_up, m_down;
    CMyButton m_addThird, m_removeThird, m_thirdUp, m_thirdDown;
    CMyListBoxPairTransferHandler m_toChosen, m_toThird, m_toAvailable, m_thirdToAvailable;
    CSimpleListBoxOrComboBoxHandler<LBH_MOVE_UP> m_chosenUp, m_thirdUpHandler;
    CSimpleListBoxOrComboBoxHandler<LBH_MOVE_DOWN> m_chosenDown, m_thirdDownHandler;
};
