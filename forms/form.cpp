/*
 * Sends a new form to be rebuilt from a template, which needs only bit 0 of the flags, and an
 * existing one to its properties editor with the whole flag word.
 */
#include "forms/form.h"

#include "forms/form_template.h"
#include "storage/reg.h"

IMPLEMENT_DYNAMIC(CForm, CConfigObject)

BOOL CForm::EditWithTemplateDlg(CReg* pReg, CWnd* pParent, BOOL bIsForm)
{
    return RebuildFormFromTemplate(*this, pReg, pParent, bIsForm);
}

BOOL CForm::Edit(CWnd* parent, const char* caption, BOOL isNew, CObject* owner, int extra)
{
    const BOOL bIsForm = (extra & 1) != 0;
    if (!isNew)
        return EditProperties(parent, caption, owner, bIsForm, UINT(extra));
    return EditWithTemplateDlg(dynamic_cast<CReg*>(owner), parent, bIsForm);
}
