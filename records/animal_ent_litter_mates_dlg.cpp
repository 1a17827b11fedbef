#include "records/animal_ent_litter_mates_dlg.h"

#include "fields/date_field_val.h"
#include "fields/field_ids.h"
#include "fields/ref_field_val.h"
#include "foundation/date_format.h"
#include "platform/gui/paint_dc.h"
#include "records/animal_parents.h"
#include "records/litter_mates_index.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "ui/keyboard_letters.h"
#include "ui/message_box.h"
#include "ui/widen_within_work_area.h"

#include <memory>

namespace {

CString NameOf(CReg* pReg, DWORD nRecord)
{
    return pReg != nullptr && pReg->IsAllocated(nRecord) ? pReg->GetRecordName(nRecord) : CString();
}

void AddLink(CFieldValArray& presets, EField nField, DWORD nRecord)
{
    CRefFieldVal* pValue = new CRefFieldVal(nField);
    pValue->SetValue(nRecord);
    presets.Add(pValue);
}

} // namespace

CAnimalEntLitterMatesDlg::CAnimalEntLitterMatesDlg(CReg* pAnimals, DWORD nFather, DWORD nMother,
                                                   const CDate& dateOfBirth, CWnd* pParent)
    : CEntsWithTempIndexDlg(IDD_LITTER_MATES, pParent, pAnimals), m_nFather(nFather), m_nMother(nMother),
      m_dateOfBirth(dateOfBirth)
{
    const CString strPattern = g_strOutputDateFormat.IsEmpty() ? GetLocaleDateFormat(FALSE) : g_strOutputDateFormat;
    m_strTitle.Format("%s x %s, %s", LPCTSTR(NameOf(pAnimals, nFather)), LPCTSTR(NameOf(pAnimals, nMother)),
                      LPCTSTR(FormatDate(dateOfBirth, strPattern)));
    m_strPlacementName = "littermatesdlg";
    // The litter's own columns show whole: they hold what was just typed.
    m_nColumnsShownWhole = LITTER_MATES_OWN_COLUMNS;
}

BOOL CAnimalEntLitterMatesDlg::OnInitDialog()
{
    const BOOL bFocus = CEntsWithTempIndexDlg::OnInitDialog();
    if (CWnd* pText = GetDlgItem(IDC_LITTER_MATES_TEXT)) {
        CString strText;
        pText->GetWindowText(strText);
        // The names are the user's: they go in by replacing, not as a format, and an "&"
        // in them is shown as it is.
        strText.Replace("%s", EscapeLetterMarks(m_strTitle));
        pText->SetWindowText(strText);
        WidenForTitle(*pText, strText);
        GiveControlsLetters(this);
    }
    return bFocus;
}

void CAnimalEntLitterMatesDlg::WidenForTitle(CWnd& text, const CString& strText)
{
    int nWidth = 0;
    {
        CClientDC dc(&text);
        CFont* pOld = dc.SelectObject(text.GetFont());
        // Two pixels more: the label lays its text out in fractions of a pixel, which the
        // extent rounds away, and breaks the line where the last fraction does not fit.
        nWidth = dc.GetTextExtent(TextAsShown(strText)).cx + 2;
        dc.SelectObject(pOld);
    }
    CRect rect;
    text.GetWindowRect(&rect);
    ScreenToClient(&rect);
    // The list below the title widens with it, the buttons at their right move along.
    const int nGrown = WidenDialogWithinWorkArea(this, nWidth - rect.Width(), &m_list);
    if (nGrown <= 0)
        return;
    rect.right += nGrown;
    text.MoveWindow(&rect);
}

CRegIndex* CAnimalEntLitterMatesDlg::CreateTempIndex(CString& strBaseIndex)
{
    return CreateLitterMatesIndex(m_pReg, m_nFather, m_nMother, m_dateOfBirth, strBaseIndex);
}

DWORD CAnimalEntLitterMatesDlg::GetNewRecordDefaults(CFieldValArray& presets)
{
    const DWORD nType = CEntsWithTempIndexDlg::GetNewRecordDefaults(presets);
    CDateFieldVal* pDate = new CDateFieldVal(a_date_birth);
    pDate->SetDate(m_dateOfBirth);
    presets.Add(pDate);
    AddParents(presets);
    // A kid is bred and owned by whoever owns its dam.
    const CEnt* pMother = m_pReg != nullptr && m_pReg->IsAllocated(m_nMother) ? m_pReg->GetEnt(m_nMother) : nullptr;
    const DWORD nOwner = pMother != nullptr ? pMother->GetRefField(a_refcontact_owner) : NO_RECORD;
    if (nOwner != NO_RECORD) {
        AddLink(presets, a_refcontact_breeder, nOwner);
        AddLink(presets, a_refcontact_owner, nOwner);
    }
    return nType;
}

void CAnimalEntLitterMatesDlg::AddParents(CFieldValArray& presets)
{
    const CEnt* pPrototype = m_pReg != nullptr ? m_pReg->GetPrototype() : nullptr;
    if (pPrototype == nullptr)
        return;
    // The parents a new animal gets from the records' parents operation, which checks
    // them again: a parent's sex may have been changed since the litter was chosen.
    std::unique_ptr<CEnt> pKid(pPrototype->Clone());
    CAnimalParentsChange change;
    change.father = m_nFather;
    change.mother = m_nMother;
    const EAnimalParentsCheck nCheck = SetAnimalParents(*m_pReg, *pKid, change);
    if (nCheck != ANIMAL_PARENTS_OK) {
        ShowWarning(nullptr, 0, "%s", LPCTSTR(DescribeAnimalParentsCheck(nCheck)));
        return;
    }
    for (EField nField : {a_refanimal_father, a_refanimal_mother})
        if (const CFieldVal* pValue = pKid->FindFieldVal(nField))
            presets.Add(static_cast<CFieldVal*>(pValue->Clone()));
}
