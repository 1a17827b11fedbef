// What the toolkit's list box and combo box share: an optional store of
// their own items (image, text, data; drawn by the box), controls enabled by
// rules over the selection, and handlers run over the selected items.
#pragma once

#include "platform/gui/button.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/dc.h"
#include "platform/gui/dialog.h"
#include "platform/gui/edit.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/list_box.h"
#include "platform/gui/static_ctrl.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"

#include <vector>

class CMyListBox;
class CMyComboBox;
class CFont;

// Actions a handler answers for an item.
#define LBH_NOTHING 0
#define LBH_DELETE 1
#define LBH_DELETE_SELECT_NEXT 2
#define LBH_DESELECT 4
#define LBH_MOVE_UP 8
#define LBH_MOVE_DOWN 16

// Rules of a dependent control.
#define LBD_ALWAYS 0
#define LBD_ONE_SELECTED 1
#define LBD_MANY_SELECTED 2
#define LBD_NOT_FIRST 4
#define LBD_NOT_LAST 8

class CListBoxOrComboBoxHandler {
public:
    virtual ~CListBoxOrComboBoxHandler() = default;
    virtual int HandleItem(int index, const char* text, int image, DWORD_PTR data) = 0;
};

template <int ACTION>
class CSimpleListBoxOrComboBoxHandler : public CListBoxOrComboBoxHandler {
public:
    int HandleItem(int, const char*, int, DWORD_PTR) override { return ACTION; }
};

class CListBoxOrComboBoxDepCtrls {
public:
    struct CDatum {
        int minCount;
        DWORD flags;
        HWND hWnd;
    };
    void Add(HWND hWnd, DWORD flags, int minCount);
    void AddAndUpdate(HWND hWnd, DWORD flags, int minCount);
    void Update();
    void RunHandler(CListBoxOrComboBoxHandler* handler);
    BOOL RunDoubleClickHandler();

    std::vector<CDatum> m_entries;
    CListBoxOrComboBoxHandler* m_pDoubleClickHandler = nullptr;
    CMyListBox* m_pListBox = nullptr;
    CMyComboBox* m_pComboBox = nullptr;
};

// Own items are as high as an image or a line of the control font.
int MeasureOwnItemHeight(CWnd* box);
// The program's control font on a new box.
void ApplyControlFont(CWnd* box);

// The selection-change reaction: updates the dependent controls.
BOOL UpdateDependentCtrlsHandler(CListBoxOrComboBoxDepCtrls* depCtrls);

class CListBoxOrComboBoxMixin {
public:
    class CItem : public CObject {
    public:
        int m_nImage = -1;
        CString m_strText;
        DWORD_PTR m_nData = 0;
    };
    virtual ~CListBoxOrComboBoxMixin();

    CListBoxOrComboBoxDepCtrls m_depCtrls;
    std::vector<CItem*> m_ownItems;
    BOOL m_bOwnItems = FALSE;

    void DeleteOwnItems();
};
