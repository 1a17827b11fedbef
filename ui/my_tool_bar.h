// The program's toolbar: a table of all buttons, drop-down buttons,
// customisation by the user and the arrangement kept in the registry.
#pragma once

#include "platform/gui/control_bar.h"
#include "platform/gui/frame_wnd.h"

#include <vector>

// One entry of a button table: command (0: separator), style, value.
struct MYTBBUTTON {
    UINT idCommand;
    BYTE fsStyle;
    DWORD dwValue;
};

class CMyToolBar : public CToolBar {
    DECLARE_DYNAMIC(CMyToolBar)
public:
    CMyToolBar();
    ~CMyToolBar() override;

    void SetButtons(const MYTBBUTTON* entries, int count);
    void SetStateKey(HKEY root, const char* keyPath, const char* valueName);
    // The arrangement (the command ids in button order, 0 for a separator)
    // under the state key, as a binary value.
    BOOL RestoreButtonState();
    BOOL SaveButtonState();
    // Separators at the start, or one after another, go.
    void RemoveRedundantSeparators();
    // The buttons of the table whose commands are in `ids`, in that order
    // (0: a separator); ids not in the table are left out.
    void SetButtonsFromIds(const std::vector<UINT>& ids);

    std::vector<TBBUTTON> m_buttonTable;
    HKEY m_hStateRoot;
    CString m_strStateKey;
    CString m_strStateValue;

protected:
    afx_msg void OnDestroy();
    // A right click on the bar: its owner (the frame) offers the bar's menu.
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg BOOL OnGetButtonInfo(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnQueryInsertOrDelete(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnReset(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnEndAdjust(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnToolBarChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnNoAction(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void Relayout();
};
