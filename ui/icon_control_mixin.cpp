/*
 * Puts an icon into a static control in two steps: SetIcon notes the control and the icon, and
 * ApplyIcon, called once the control exists, loads and sends it.
 */
#include "ui/icon_control_mixin.h"

#include "platform/gui/dc.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"

// ------------------------------------------------------------------ icon mixin

CIconControlMixin::CIconControlMixin(CWnd* owner)
    : m_nIconControlId(0), m_hIcon(nullptr), m_hIconModule(nullptr), m_nIconId(0), m_pIconOwner(owner)
{}

CIconControlMixin::~CIconControlMixin()
{
    // Icon handles name their resource: there is nothing to free.
    m_hIcon = nullptr;
}

void CIconControlMixin::SetIcon(UINT controlId, WORD iconId)
{
    m_nIconControlId = controlId;
    m_nIconId = iconId;
    // The resource module is fixed at this call, so a later change of the current one does not
    // affect ApplyIcon.
    m_hIconModule = AfxGetResourceHandle();
}

void CIconControlMixin::ApplyIcon()
{
    // A control id of 0 counts as not set.
    if (m_nIconControlId == 0 || m_pIconOwner == nullptr)
        return;
    CWnd* control = m_pIconOwner->GetDlgItem(static_cast<int>(m_nIconControlId));
    if (control == nullptr)
        return;
    HICON icon = ::LoadIcon(m_hIconModule, MAKEINTRESOURCE(m_nIconId));
    if (icon == nullptr)
        return;
    m_hIcon = icon;
    control->SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon));
}
