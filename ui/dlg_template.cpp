/*
 * Turns a dialog resource into a list of owned control descriptions and creates them as child
 * windows of another parent. Load finds the resource and passes its bytes to LoadIndirect, which
 * copies the header and calls AddControl for each parsed item; AddControl has ToPixels work out
 * the pixel rectangle. The move and centre methods change just those rectangles, and
 * CreateControlWindow reads them, so layout has to be settled before the windows are created.
 */
#include "ui/dlg_template.h"

#include "platform/gui/dialog.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/wnd.h"
#include "ui/dialog_units.h"
#include "ui/hwnd_array.h"

#include <algorithm>

namespace {

// Gives the ordinal by which dialog templates name the predefined window classes, or -1 for
// another class. The order of the names is the rule: EDIT at index 1 gives 0x81. Case is ignored.
int PredefinedClassOrdinal(const CString& name)
{
    static const char* const kNames[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
    for (int i = 0; i < 6; ++i)
        if (name.CompareNoCase(kNames[i]) == 0)
            return 0x80 + i;
    return -1;
}

} // namespace

// The copy is on the heap and belongs to the caller; AddControl hands it to the array.
CCloneableObject* CDlgTemplate::CControlTemplate::Clone() const { return new CControlTemplate(*this); }

CDlgTemplate::CDlgTemplate()
{
    m_pUnitWnd = nullptr;
    Reset();
}

CDlgTemplate::~CDlgTemplate() { m_aControls.DeleteAll(); }

void CDlgTemplate::Reset()
{
    m_dwStyle = m_dwExStyle = m_dwHelpId = 0;
    m_nItems = 0;
    m_x = m_y = m_cx = m_cy = 0;
    m_strMenu.Empty();
    // Here and in the other ordinals -1 means that there is none.
    m_nMenuOrdinal = -1;
    m_strClass.Empty();
    m_nClassOrdinal = -1;
    m_strCaption.Empty();
    m_nPointSize = -1;
    m_wWeight = 0;
    m_bItalic = 0;
    m_nCharSet = 0;
    m_strFace.Empty();
    m_bExtended = FALSE;
    m_pUnitWnd = nullptr;
    // Zero marks the base units as not yet measured, so ToPixels measures again for the next unit
    // window.
    m_wBaseUnitX = m_wBaseUnitY = 0;
    m_aControls.DeleteAll();
}

BOOL CDlgTemplate::Load(CWnd* pUnitWnd, LPCTSTR lpszResource, HINSTANCE hModule, LPCTSTR lpszType)
{
    Reset();
    m_pUnitWnd = pUnitWnd;
    HRSRC hRes = ::FindResource(hModule, lpszResource, lpszType);
    if (hRes == nullptr)
        return FALSE;
    HGLOBAL hData = ::LoadResource(hModule, hRes);
    const void* p = hData != nullptr ? ::LockResource(hData) : nullptr;
    if (p == nullptr)
        return FALSE;
    // LoadIndirect resets once more, which is why it is given the unit window again.
    return LoadIndirect(pUnitWnd, p, ::SizeofResource(hModule, hRes));
}

BOOL CDlgTemplate::LoadIndirect(CWnd* pUnitWnd, const void* pTemplate, DWORD dwSize)
{
    Reset();
    m_pUnitWnd = pUnitWnd;
    DialogTemplateInfo info;
    if (pTemplate == nullptr || dwSize == 0)
        return FALSE;
    // A malformed control record ends the load, keeping the controls before it.
    const BOOL bComplete = AfxParseDialogTemplate(pTemplate, dwSize, info);
    m_bExtended = info.extended;
    m_dwStyle = info.style;
    m_dwExStyle = info.exStyle;
    m_dwHelpId = info.helpId;
    // The count as read. RemoveControl leaves it alone, so GetControlCount is the one to use for
    // the current list.
    m_nItems = static_cast<WORD>(info.items.size());
    m_x = static_cast<short>(info.x);
    m_y = static_cast<short>(info.y);
    m_cx = static_cast<short>(info.cx);
    m_cy = static_cast<short>(info.cy);
    m_strMenu = info.menuName;
    m_nMenuOrdinal = info.menuOrdinal != 0 ? info.menuOrdinal : -1;
    m_strClass = info.className;
    m_strCaption = info.caption;
    // Without DS_SETFONT the font fields keep their values from Reset, such as a point size of -1.
    // Weight, italic and character set are taken over just for the extended form.
    if (m_dwStyle & DS_SETFONT) {
        m_nPointSize = static_cast<short>(info.pointSize);
        m_strFace = info.faceName;
        if (m_bExtended) {
            m_wWeight = static_cast<WORD>(info.weight);
            m_bItalic = info.italic ? 1 : 0;
            m_nCharSet = info.charSet;
        }
    }
    for (const DialogItemInfo& item : info.items)
        AddControl(item);
    return bComplete;
}

void CDlgTemplate::AddControl(const DialogItemInfo& item)
{
    CControlTemplate ctl;
    ctl.m_dwStyle = item.style;
    ctl.m_dwExStyle = item.exStyle;
    ctl.m_dwHelpId = item.helpId;
    ctl.m_x = static_cast<short>(item.x);
    ctl.m_y = static_cast<short>(item.y);
    ctl.m_cx = static_cast<short>(item.cx);
    ctl.m_cy = static_cast<short>(item.cy);
    // The low 16 bits serve the search and the window id, while m_dwIdEx keeps the full value: an
    // id of 0xFFFFFFFF is found as 0xFFFF.
    ctl.m_wId = static_cast<WORD>(item.id);
    ctl.m_dwIdEx = item.id;
    ctl.m_strClass = item.className;
    ctl.m_nClassOrdinal = PredefinedClassOrdinal(item.className);
    // Edit controls of a template get the sunken edge they have in a dialog.
    if (ctl.m_nClassOrdinal == 0x81)
        ctl.m_dwExStyle |= WS_EX_CLIENTEDGE;
    ctl.m_strTitle = item.text;
    ctl.m_nTitleOrdinal = item.textOrdinal != 0 ? item.textOrdinal : -1;
    ctl.m_creationData = item.creationData;
    // ToPixels dereferences the unit window, so this test must stay in front of it. Without a unit
    // window the rectangle is empty and the controls have no pixel size.
    if (m_pUnitWnd != nullptr)
        ctl.m_rect = ToPixels(CRect(ctl.m_x, ctl.m_y, ctl.m_x + ctl.m_cx, ctl.m_y + ctl.m_cy));
    else
        ctl.m_rect.SetRectEmpty();
    m_aControls.Add(ctl.Clone());
}

CRect CDlgTemplate::ToPixels(const CRect& rcUnits)
{
    CRect rc = rcUnits;
    // A live dialog converts with its own font through the system. Other windows take the
    // calculation below.
    if (m_pUnitWnd->IsKindOf(RUNTIME_CLASS(CDialog)) && m_pUnitWnd->IsWindow()) {
        ::MapDialogRect(m_pUnitWnd->m_hWnd, &rc);
        return rc;
    }
    // Measured for the first control and reused for the rest of the load.
    if (m_wBaseUnitX == 0) {
        DWORD base = GetDialogBaseUnitsForWindow(m_pUnitWnd);
        m_wBaseUnitX = LOWORD(base);
        m_wBaseUnitY = HIWORD(base);
    }
    // The edges are scaled, not the widths, and fractions are cut off, so neighbours that share an
    // edge in units share it in pixels. A width may therefore vary with position: with a base of
    // 6, one unit is 1 pixel wide at x 0 (0 to 1) and 2 pixels at x 1 (1 to 3).
    rc.left = rc.left * m_wBaseUnitX / 4;
    rc.right = rc.right * m_wBaseUnitX / 4;
    rc.top = rc.top * m_wBaseUnitY / 8;
    rc.bottom = rc.bottom * m_wBaseUnitY / 8;
    return rc;
}

// ---------------------------------------------------------------- controls
CDlgTemplate::CControlTemplate* CDlgTemplate::GetControl(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetControlCount())
        return nullptr;
    // The cast relies on AddControl, which puts nothing but CControlTemplate objects into the
    // array.
    return static_cast<CControlTemplate*>(m_aControls.GetAt(nIndex));
}

// Gives the index of the first control with this id, or -1. The argument is cut to 16 bits like
// the stored id, so -1 matches 0xFFFF.
int CDlgTemplate::FindControl(UINT nId) const
{
    for (int i = 0; i < GetControlCount(); ++i)
        if (GetControl(i)->m_wId == static_cast<WORD>(nId))
            return i;
    return -1;
}

BOOL CDlgTemplate::RemoveControl(UINT nId)
{
    int i = FindControl(nId);
    if (i < 0)
        return FALSE;
    // Pointers to this control from GetControl are invalid from here on, and the indices after it
    // move down by one.
    delete GetControl(i);
    m_aControls.RemoveAt(i);
    return TRUE;
}

CRect CDlgTemplate::GetBoundingRect() const
{
    CRect rc(0, 0, 0, 0);
    for (int i = 0; i < GetControlCount(); ++i) {
        const CRect& r = GetControl(i)->m_rect;
        if (i == 0)
            rc = r;
        else
            rc.UnionRect(&rc, &r);
    }
    return rc;
}

void CDlgTemplate::OffsetControls(int dx, int dy)
{
    for (int i = 0; i < GetControlCount(); ++i)
        GetControl(i)->m_rect.OffsetRect(dx, dy);
}

void CDlgTemplate::MoveControls(int x, int y)
{
    if (GetControlCount() == 0)
        return;
    CRect rc = GetBoundingRect();
    // The whole group shifts by one offset, which puts the upper left corner of its bounds at (x,
    // y) and keeps the spacing inside it.
    OffsetControls(x - rc.left, y - rc.top);
}

void CDlgTemplate::CentreControls(int left, int top, int right, int bottom)
{
    if (GetControlCount() == 0)
        return;
    CRect rc = GetBoundingRect();
    // For an area from 0 to 200 and bounds from 20 to 120, the offset is 0 + (200 - 100) / 2 - 20
    // = 30, which moves the group to 50 to 150. A group larger than the area sticks out on both
    // sides.
    OffsetControls(left + ((right - left) - rc.Width()) / 2 - rc.left,
                   top + ((bottom - top) - rc.Height()) / 2 - rc.top);
}

void CDlgTemplate::CentreControlsHorizontally(int left, int right)
{
    if (GetControlCount() == 0)
        return;
    CRect rc = GetBoundingRect();
    OffsetControls(left + ((right - left) - rc.Width()) / 2 - rc.left, 0);
}

void CDlgTemplate::CentreControlsVertically(int top, int bottom)
{
    if (GetControlCount() == 0)
        return;
    CRect rc = GetBoundingRect();
    OffsetControls(0, top + ((bottom - top) - rc.Height()) / 2 - rc.top);
}

// ---------------------------------------------------------------- creating windows
HWND CDlgTemplate::CreateControlWindow(int nIndex, CWnd* pParent, CFont* pFont, CWnd* pInsertAfter, HINSTANCE hModule,
                                       UINT nId, DWORD dwExtraStyle, DWORD dwExtraExStyle)
{
    CControlTemplate* ctl = GetControl(nIndex);
    if (ctl == nullptr || pParent == nullptr || !pParent->IsWindow())
        return nullptr;
    CString title = ctl->m_strTitle;
    // Windows reads a title such as "#101" as resource number 101, which is how an icon or bitmap
    // is named here.
    if (ctl->m_nTitleOrdinal != -1)
        title.Format("#%d", ctl->m_nTitleOrdinal);
    // An nId of 0 keeps the template's id. For a child window the menu argument below carries the
    // id.
    UINT id = nId != 0 ? nId : ctl->m_wId;
    const CRect& rc = ctl->m_rect;
    HWND h = ::CreateWindowEx(ctl->m_dwExStyle | dwExtraExStyle, ctl->m_strClass, title,
                              ctl->m_dwStyle | dwExtraStyle | WS_CHILD, rc.left, rc.top, rc.Width(), rc.Height(),
                              pParent->m_hWnd, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), hModule, nullptr);
    if (h == nullptr)
        return nullptr;
    // CreateWindowEx does not pass on the parent's font; a dialog would send this message itself.
    if (pFont != nullptr)
        ::SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(pFont->GetSafeHandle()), TRUE);
    // The place in the z-order also sets the tab order among siblings.
    if (pInsertAfter != nullptr)
        ::SetWindowPos(h, pInsertAfter->m_hWnd, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE);
    return h;
}

BOOL CDlgTemplate::CreateControlWindows(CWnd* pParent, CHWndArray* pHandles, CWnd* pInsertAfter, HINSTANCE hModule)
{
    if (pHandles != nullptr)
        pHandles->RemoveAll();
    // With no usable parent, the call succeeds just when there was nothing to create.
    if (pParent == nullptr || !pParent->IsWindow())
        return GetControlCount() == 0;
    CFont* pFont = CFont::FromHandle(reinterpret_cast<HFONT>(pParent->SendMessage(WM_GETFONT)));
    if (pFont != nullptr && pFont->GetSafeHandle() == nullptr)
        pFont = nullptr;
    BOOL bAll = TRUE;
    CWnd* pAfter = pInsertAfter;
    for (int i = 0; i < GetControlCount(); ++i) {
        HWND h = CreateControlWindow(i, pParent, pFont, pAfter, hModule);
        // A control that fails does not stop the others. It adds no handle, so positions in
        // pHandles can lag behind the control indices.
        if (h == nullptr) {
            bAll = FALSE;
            continue;
        }
        if (pHandles != nullptr)
            pHandles->Add(h);
        // The next control goes behind this one, so the tab order follows the template.
        pAfter = CWnd::FromHandle(h);
    }
    return bAll;
}
