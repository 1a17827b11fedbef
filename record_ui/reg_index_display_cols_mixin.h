// CRegIndexDisplayColsMixin: the column chooser of the column dialogs. The user picks
// the columns a record list shows from the register's fields and its extra columns,
// orders them with Up and Down, and can go back to the default columns or clear the
// choice.
#pragma once

#include "storage/reg_index_col_item.h"

#include <memory>
#include <vector>

class CEntCompareData;
class CEntMatchData;
class CListBox;
class CReg;
class CWnd;

#define IDC_COLS_AVAILABLE 39817
#define IDC_COLS_CHOSEN 39826
#define IDC_COLS_ADD 39820
#define IDC_COLS_REMOVE 39827
#define IDC_COLS_UP 39828
#define IDC_COLS_DOWN 39825
#define IDC_COLS_COMMON_ONLY 40529
#define IDC_COLS_RESET 40566
#define IDC_COLS_CLEAR 40567
#define IDC_COLS_CHANGE 40036

class CRegIndexDisplayColsMixin {
public:
    CRegIndexDisplayColsMixin();
    virtual ~CRegIndexDisplayColsMixin();
    CRegIndexDisplayColsMixin(const CRegIndexDisplayColsMixin&) = delete;
    CRegIndexDisplayColsMixin& operator=(const CRegIndexDisplayColsMixin&) = delete;

    // From the host's OnInitDialog: the register's fields and extra columns offered.
    void Init(CWnd* pHost, CReg* pReg);
    // From the host's OnCommand; TRUE when the command was the chooser's.
    BOOL OnChooserCommand(UINT nId, UINT nCode);
    // From the host's OK: the chosen list becomes the chosen columns; FALSE (after the
    // message) when the list is empty and an empty choice is not allowed.
    BOOL SaveChoice();

    // The columns chosen (given before, read after OK), the ones Reset brings back, and
    // whether no column at all may be chosen.
    CRegIndexColItemArray m_chosen;
    CRegIndexColItemArray m_defaults;
    BOOL m_bAllowEmpty;
    // Whether columns of the user's own ("Custom", edited in "Customise Column") are
    // offered.
    BOOL m_bAllowCustom;
    // Without defaults of the caller's, they follow from the search's sort order and
    // conditions (and the index of that name, when the register has it).
    const CEntCompareData* m_pSortOrder;
    const CEntMatchData* m_pCondition;
    CString m_strIndexName;
    // Which of the dictionary's extra columns are offered (their group bits masked by the
    // mask equal the value).
    DWORD m_dwExtraValue;
    DWORD m_dwExtraMask;

protected:
    CListBox* List(UINT nId) const;
    CString ListText(const CRegIndexColItem& item) const;
    const CRegIndexColItem* ItemAt(UINT nListId, int nIndex) const;
    void AddItem(UINT nListId, const CRegIndexColItem& item, int nIndex = -1);
    void FillChosen();
    void FillAvailable();
    void UpdateButtons();
    void Move(int nStep);
    void Transfer(UINT nFrom);
    // "Change...": the chosen column's heading (and a custom column's text) edited.
    void ChangeChosen();
    // The defaults from the sort order and conditions, when the caller gave none.
    void ComputeDefaults();
    // The columns the available list offers in the current view.
    void GetOffered(CRegIndexColItemArray& offered) const;

    CWnd* m_pHost;
    CReg* m_pReg;
    BOOL m_bCommonOnly;
    std::vector<std::unique_ptr<CRegIndexColItem>> m_owned;
    // The "Custom" item of the available list: adding it adds a new column of the
    // user's own and leaves it there for more.
    const CRegIndexColItem* m_pCustomPrototype;
};
