#include "ui/edit_with_image_preview.h"

#include "platform/gui/gdi_api.h"

#include <cmath>

BEGIN_MESSAGE_MAP(CMyEditWithImagePreview, CMyEdit)
    ON_CONTROL_REFLECT_EX(EN_CHANGE, &CMyEditWithImagePreview::OnTextChanged)
END_MESSAGE_MAP()

namespace {

int ScreenResolution(int index)
{
    HDC screen = ::GetDC(nullptr);
    int resolution = ::GetDeviceCaps(screen, index);
    ::ReleaseDC(nullptr, screen);
    return resolution;
}

} // namespace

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
    // the dialog's scale goes where the picture takes its fade, and the
    // option flag makes a two-colour picture transparent
    static const int s_resolutionX = ScreenResolution(LOGPIXELSX), s_resolutionY = ScreenResolution(LOGPIXELSY);
    m_pPreview->SetImage(name, s_resolutionX, s_resolutionY, 1.0, 0, TRUE, 0, m_crColour, m_dScale, m_bOption, TRUE);
    return TRUE;
}
