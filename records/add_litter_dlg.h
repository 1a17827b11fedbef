// "Add Litter": the father, the mother and the date of birth of a litter, asked for
// before its animals are added one by one in the litter's own list.
#pragma once

#include "foundation/date.h"
#include "records/ref_ctrls.h"
#include "records/ref_ctrls_base_dlg.h"
#include "ui/date_button.h"

class CReg;

#define IDD_ADD_LITTER 683
#define IDC_ADD_LITTER_DATE 41734
#define IDC_ADD_LITTER_FATHER 41735
#define IDC_ADD_LITTER_MOTHER 41736
#define IDC_ADD_LITTER_DATE_BUTTON 41737

class CAddLitterDlg : public CRefCtrlsBaseDlg {
public:
    CAddLitterDlg(CReg* pAnimals, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CReg* m_pAnimals;
    CDate m_dateOfBirth;
    // 0x100000 until chosen.
    DWORD m_nFather;
    DWORD m_nMother;

    CAnimalRefCtrls m_father;
    CAnimalRefCtrls m_mother;
    CDateButton m_dateButton;

protected:
    // The date first, then the father, then the mother: a failure keeps the dialog open
    // at that control.
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // A parent the records' parents operation would refuse for the litter's animals
    // (a father recorded as female, a mother as male) keeps the dialog open at its
    // control.
    void CheckParent(CDataExchange* pDX, int nId, DWORD nParent, BOOL bFather);
};
