#include "ui/edit_with_image_preview.h"

#include <cmath>

BEGIN_MESSAGE_MAP(CMyEditWithImagePreview, CMyEdit)
    ON_CONTROL_REFLECT_EX(EN_CHANGE, &CMyEditWithImagePreview::OnTextChanged)
END_MESSAGE_MAP()

BOOL CMyEditWithImagePreview::OnTextChanged()
{
    UpdatePreview(FALSE);
    // The parent hears of the change too.
    return CMyEdit::OnChange();
}

BOOL CMyEditWithImagePreview::UpdatePreview(BOOL force)
{
    CString name;
    GetWindowText(name);
    name.Trim();
    if (m_pPreview == nullptr)
        return FALSE;
    BOOL live = ::IsWindow(m_pPreview->GetSafeHwnd());
    BOOL changed = live && (force || name != m_strLastName || m_crColour != m_crLastColour ||
                            std::fabs(m_dScale - m_dLastScale) > 0.005);
    if (!changed && (!m_bOption) == (!m_bLastOption))
        return FALSE;
    m_strLastName = name;
    m_dLastScale = m_dScale;
    m_crLastColour = m_crColour;
    m_bLastOption = m_bOption;
    m_pPreview->SetImage(name, TRUE);
    return TRUE;
}
