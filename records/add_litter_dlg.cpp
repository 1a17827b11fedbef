/*
 * Collects a litter's two parents and birth date, and refuses to close on OK until they pass the
 * checks. The constructor registers both parent controls, OnInitDialog creates them and sets them
 * up, and DoDataExchange moves values between the controls and the members. On saving, the first
 * failed check warns, names its control and throws through Fail, so later fields are not read.
 */
#include "records/add_litter_dlg.h"

#include "foundation/date_format.h"
#include "foundation/term_expansion.h"
#include "platform/gui/data_exchange.h"
#include "records/animal_parents.h"
#include "storage/reg.h"
#include "ui/keyboard_letters.h"
#include "ui/message_box.h"

CAddLitterDlg::CAddLitterDlg(CReg* pAnimals, CWnd* pParent)
    : CRefCtrlsBaseDlg(IDD_ADD_LITTER, pParent), m_pAnimals(pAnimals), m_nFather(NO_RECORD), m_nMother(NO_RECORD)
{
    // The list gets the addresses of members, so its entries are good only as long as this dialog
    // object lives.
    m_refCtrlsList.Add(&m_father);
    m_refCtrlsList.Add(&m_mother);
}

BOOL CAddLitterDlg::OnInitDialog()
{
    const CString strNoFather = ExpandTermsText("~Father~ unknown.");
    const CString strNoMother = ExpandTermsText("~Mother~ unknown.");
    // Both controls are created before the base OnInitDialog, because a dialog's initialisation
    // runs DoDataExchange, which already calls DDX on them.
    m_father.Create(this, IDC_ADD_LITTER_FATHER, m_pAnimals, REFCTRLS_MALES | REFCTRLS_NEW_HINT, 1, 0, strNoFather,
                    "d-a-male-byname", nullptr);
    m_mother.Create(this, IDC_ADD_LITTER_MOTHER, m_pAnimals, REFCTRLS_FEMALES | REFCTRLS_NEW_HINT, 2, 0, strNoMother,
                    "d-a-female-byname", nullptr);
    m_father.SetSelectHelpText(
        ExpandTermsText("Click here to select the ~father~ of the ~children~ in this ~litter~."));
    m_mother.SetSelectHelpText(
        ExpandTermsText("Click here to select the ~mother~ of the ~children~ in this ~litter~."));
    CRefCtrlsBaseDlg::OnInitDialog();
    m_father.Setup(this, IDC_ADD_LITTER_FATHER, m_pAnimals, 0, 0, 0, nullptr, nullptr, nullptr);
    m_mother.Setup(this, IDC_ADD_LITTER_MOTHER, m_pAnimals, 0, 0, 0, nullptr, nullptr, nullptr);
    // The labels are terms, whose first letters may be the same ("Date Of Birth", "Dam").
    GiveControlsLetters(this);
    return TRUE;
}

void CAddLitterDlg::DoDataExchange(CDataExchange* pDX)
{
    CRefCtrlsBaseDlg::DoDataExchange(pDX);
    DDX_Date(pDX, IDC_ADD_LITTER_DATE, m_dateOfBirth, DDX_DATE_REQUIRED);
    DDX_DateButton(pDX, IDC_ADD_LITTER_DATE, m_dateButton,
                   ExpandTermsText("This is where you enter the ~dateofbirth~ of the ~children~ in this ~litter~."));
    m_father.DDX(pDX, IDC_ADD_LITTER_FATHER, m_nFather, ExpandTermsText("~father~"));
    // Tested only when saving, since NO_RECORD is the normal value when the dialog opens. Fail
    // throws, so on saving CheckParent below gets a chosen record.
    if (pDX->m_bSaveAndValidate && m_nFather == NO_RECORD) {
        // The text goes in as an argument to "%s", so a percent sign in a term is not read as a
        // format.
        ShowWarning(nullptr, 0, "%s", LPCTSTR(ExpandTermsText("You must specify the ~father~.")));
        // PrepareCtrl comes before Fail because it sets the control that gets the focus.
        pDX->PrepareCtrl(IDC_ADD_LITTER_FATHER);
        pDX->Fail();
    }
    CheckParent(pDX, IDC_ADD_LITTER_FATHER, m_nFather, TRUE);
    m_mother.DDX(pDX, IDC_ADD_LITTER_MOTHER, m_nMother, ExpandTermsText("~mother~"));
    if (pDX->m_bSaveAndValidate && m_nMother == NO_RECORD) {
        ShowWarning(nullptr, 0, "%s", LPCTSTR(ExpandTermsText("You must specify the ~mother~.")));
        pDX->PrepareCtrl(IDC_ADD_LITTER_MOTHER);
        pDX->Fail();
    }
    CheckParent(pDX, IDC_ADD_LITTER_MOTHER, m_nMother, FALSE);
}

void CAddLitterDlg::CheckParent(CDataExchange* pDX, int nId, DWORD nParent, BOOL bFather)
{
    // Filling the controls needs no check, and without a register there is no record to look the
    // sex up in.
    if (!pDX->m_bSaveAndValidate || m_pAnimals == nullptr)
        return;
    // The litter's animals are new, so only the parent's sex can be wrong.
    const EAnimalParentsCheck nCheck = CheckAnimalParent(*m_pAnimals, NO_RECORD, nParent, bFather);
    if (nCheck == ANIMAL_PARENTS_OK)
        return;
    ShowWarning(nullptr, 0, "%s", LPCTSTR(DescribeAnimalParentsCheck(nCheck)));
    pDX->PrepareCtrl(nId);
    pDX->Fail();
}
