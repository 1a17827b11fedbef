// CEntsDlg: the records of one index listed in a dialog with buttons to add, duplicate,
// update and delete them ("Breeders/Owners", a litter's animals). Every change runs
// through the register and its batch of record changes, which the dialog closes after
// each command so that the views repaint once.
//
// CEntsWithUniqueIndexDlg lists every record of the register (its "d-uniq" index);
// CEntsWithTempIndexDlg lists the records of an index of its own, made for the dialog
// and removed with it.
#pragma once

#include "fields/field_val.h"
#include "record_ui/reg_index_column_list_wnd.h"
#include "ui/cmd_base.h"
#include "ui/my_dialog.h"

class CEnt;
class CReg;
class CRegIndex;

#define IDC_ENTS_ADD 40044
#define IDC_ENTS_DUPLICATE 40045
#define IDC_ENTS_DELETE 40046
#define IDC_ENTS_LIST 40047
#define IDC_ENTS_UPDATE 40048
#define IDD_BREEDERS_OWNERS 900

// Posted by the dialog to itself: widen the window for the list's texts once it is shown.
#define WM_ENTS_FIT_WIDTH (WM_USER + 51)

class CEntsDlg : public CMyDialog {
public:
    CEntsDlg(UINT nTemplateId, CWnd* pParent, CReg* pReg);
    ~CEntsDlg() override;

    BOOL OnInitDialog() override;
    // The values and the initialisation flags a new record starts with.
    virtual DWORD GetNewRecordDefaults(CFieldValArray& presets);

    // A new record, a copy of the base record when there is one, edited in its sheet and
    // kept when the user confirms.
    void AddEnt(const CEnt* pBase);
    void UpdateEnt();
    void DeleteEnt();
    // The selected row's record, 0x100000 when none.
    DWORD GetSelectedRecord() const;

    // The records in rows with a column per display column of the index; the row chosen
    // last is the index's current record, where the list starts next time.
    CRegIndexColumnListWnd m_list;
    CRegIndex* m_pIndex;
    CReg* m_pReg;
    // Sheet flags of records added and updated here, and the presets of new records.
    DWORD m_dwAddFlags;
    CFieldValArray m_presets;
    DWORD m_dwNewRecordType;
    DWORD m_dwUpdateFlags;
    // The list's column widths are kept under this name.
    CString m_strListText;
    // The first columns the window widens to show whole, within the work area (0: none);
    // the columns after them may need the list's scroll bar.
    int m_nColumnsShownWhole = 0;

protected:
    // The list follows the index again and shows the index's current record, else the row
    // where the list was.
    void Resync();
    // Widens the window, within the work area, until the longest text of each column
    // (among the first rows) shows whole, and the first columns to be shown whole do.
    void WidenForLongestTexts();
    // Enter on the list opens the selected record, as a double click does; the dialog is
    // closed by its Close button.
    void OnOK() override;
    afx_msg void OnListActivate(NMHDR* pHeader, LRESULT* pResult);
    afx_msg LRESULT OnFitWidth(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CEntsWithUniqueIndexDlg : public CEntsDlg {
public:
    CEntsWithUniqueIndexDlg(UINT nTemplateId, CWnd* pParent, CReg* pReg) : CEntsDlg(nTemplateId, pParent, pReg) {}
    BOOL OnInitDialog() override;
};

class CEntsWithTempIndexDlg : public CEntsDlg {
public:
    CEntsWithTempIndexDlg(UINT nTemplateId, CWnd* pParent, CReg* pReg) : CEntsDlg(nTemplateId, pParent, pReg) {}
    ~CEntsWithTempIndexDlg() override;
    // Without an index the dialog ends at once with 3.
    BOOL OnInitDialog() override;
    // A new index for the dialog (the dialog owns it) and the index it is filled from.
    virtual CRegIndex* CreateTempIndex(CString& strBaseIndex) = 0;

private:
    CString m_strTempIndexName;
};

// The dialog's commands.
class CEntsDlgAddCmd : public CCmd<CEntsDlg> {
public:
    CEntsDlgAddCmd(CEntsDlg* pDlg, UINT nId, int nKind) : CCmd<CEntsDlg>(pDlg, nId, nKind) {}
    void Execute() override { m_pTarget->AddEnt(nullptr); }
};

class CEntsDlgRequiresSelectedEntCmd : public CCmd<CEntsDlg> {
public:
    CEntsDlgRequiresSelectedEntCmd(CEntsDlg* pDlg, UINT nId, int nKind) : CCmd<CEntsDlg>(pDlg, nId, nKind) {}
    BOOL IsEnabled() override;
};

class CEntsDlgCloneCmd : public CEntsDlgRequiresSelectedEntCmd {
public:
    using CEntsDlgRequiresSelectedEntCmd::CEntsDlgRequiresSelectedEntCmd;
    void Execute() override;
};

class CEntsDlgUpdateCmd : public CEntsDlgRequiresSelectedEntCmd {
public:
    using CEntsDlgRequiresSelectedEntCmd::CEntsDlgRequiresSelectedEntCmd;
    void Execute() override { m_pTarget->UpdateEnt(); }
};

class CEntsDlgDeleteCmd : public CEntsDlgRequiresSelectedEntCmd {
public:
    using CEntsDlgRequiresSelectedEntCmd::CEntsDlgRequiresSelectedEntCmd;
    void Execute() override { m_pTarget->DeleteEnt(); }
};
