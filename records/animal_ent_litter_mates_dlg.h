// "Litter Mates": the animals of one litter (a father, a mother and a date of birth) in
// a list of their own, to which Add... adds a kid with the litter's parents and date,
// and the dam's owner as its breeder and owner.
#pragma once

#include "foundation/date.h"
#include "records/ents_dlg.h"

#define IDD_LITTER_MATES 684
#define IDC_LITTER_MATES_TEXT 41733

class CAnimalEntLitterMatesDlg : public CEntsWithTempIndexDlg {
public:
    CAnimalEntLitterMatesDlg(CReg* pAnimals, DWORD nFather, DWORD nMother, const CDate& dateOfBirth,
                             CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    CRegIndex* CreateTempIndex(CString& strBaseIndex) override;
    DWORD GetNewRecordDefaults(CFieldValArray& presets) override;

    // "<father> x <mother>, <date of birth>".
    CString m_strTitle;
    DWORD m_nFather;
    DWORD m_nMother;
    CDate m_dateOfBirth;

private:
    // Widens the window, within the work area, until the title (both parents' names and
    // the date) shows whole on its line.
    void WidenForTitle(CWnd& text, const CString& strText);
    // The litter's father and mother, as the records' parents operation sets them on a
    // new animal; a pair it refuses is told and left out.
    void AddParents(CFieldValArray& presets);
};
