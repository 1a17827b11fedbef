/*
 * Runs the properties sheet on copies of the caller's lists and on a private form, which is filled
 * from the form text only when DoModal starts. The form text, caption format and box name must
 * therefore be set before that call.
 */
#include "boxes/box_sheet.h"

#include "document/reg_doc.h"
#include "forms/doc_form.h"
#include "storage/reg.h"

CBoxSheet::CBoxSheet(CForm* form, CReg* reg, DWORD record, CWnd* owner, const CStringArray& boxNames,
                     const CDWordArray& boxIds)
    : CMyPropertySheet("", owner), m_pForm(form), m_pReg(reg), m_nRecord(record), m_pPrivateForm(new CDocForm)
{
    m_boxNames.Copy(boxNames);
    m_boxIds.Copy(boxIds);
    m_bOwnPages = TRUE;
}

CBoxSheet::~CBoxSheet() { delete m_pPrivateForm; }

void CBoxSheet::UpdateCaption()
{
    CString caption;
    caption.Format(m_strCaptionFormat.IsEmpty() ? "%s" : static_cast<const char*>(m_strCaptionFormat),
                   static_cast<const char*>(m_strBoxName));
    // The finished caption goes through "%s" because a percent sign in the box's name would
    // otherwise be read as a format.
    SetStoredCaptionF("%s", static_cast<const char*>(caption));
}

INT_PTR CBoxSheet::DoModal()
{
    // Loaded before any window exists. The 3 differs from IDOK, so EditProperties reads no pages
    // back.
    if (!m_pPrivateForm->LoadFromString(m_strFormText))
        return 3;
    UpdateCaption();
    return CMyPropertySheet::DoModal();
}

BOOL CBoxSheet::OnInitDialog()
{
    BOOL result = CMyPropertySheet::OnInitDialog();
    UpdateCaption();
    if (CPropertyPage* page = GetActivePage(); page != nullptr && page->GetSafeHwnd() != nullptr)
        page->SendMessage(WM_MOUSEMOVE, 0, 0);
    return result;
}

CBoxPageBase::CBoxPageBase(CReg* reg, UINT templateId) : CMyPropertyPage(templateId), m_pReg(reg) {}

// Null while the page is in no sheet or in one of another type.
CBoxSheet* CBoxPageBase::GetBoxSheet() const { return dynamic_cast<CBoxSheet*>(GetSheet()); }

CRegDoc* CBoxPageBase::GetRegDoc() const
{
    return m_pReg != nullptr ? dynamic_cast<CRegDoc*>(m_pReg->GetDocument()) : nullptr;
}
