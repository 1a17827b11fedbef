// CDlgTemplate: a dialog resource read into a list of control descriptions,
// their positions converted to pixels of a window, so that the controls of
// one dialog resource can be created inside any other window.
#pragma once

#include "foundation/cloneable_object.h"
#include "foundation/owning_ob_array.h"
#include "platform/core/afx.h"

#include <vector>

class CWnd;
class CFont;
class CHWndArray;
struct DialogItemInfo;

class CDlgTemplate : public CObject {
public:
    class CControlTemplate : public CCloneableObject {
    public:
        CControlTemplate() = default;
        CCloneableObject* Clone() const override;

        DWORD m_dwStyle = 0;
        DWORD m_dwExStyle = 0;
        short m_x = 0, m_y = 0, m_cx = 0, m_cy = 0;
        WORD m_wId = 0;
        // The extended item form, kept equal to the fields above.
        DWORD m_dwHelpId = 0;
        DWORD m_dwIdEx = 0;
        CString m_strClass;
        int m_nClassOrdinal = -1;
        CString m_strTitle;
        int m_nTitleOrdinal = -1;
        std::vector<BYTE> m_creationData;
        CRect m_rect; // pixels of the unit window
    };

    CDlgTemplate();
    ~CDlgTemplate() override;
    CDlgTemplate(const CDlgTemplate&) = delete;
    CDlgTemplate& operator=(const CDlgTemplate&) = delete;

    BOOL Load(CWnd* pUnitWnd, LPCTSTR lpszResource, HINSTANCE hModule = nullptr, LPCTSTR lpszType = RT_DIALOG);
    // Reads a template from memory (either form).
    BOOL LoadIndirect(CWnd* pUnitWnd, const void* pTemplate, DWORD dwSize);
    void Reset();

    int GetControlCount() const { return static_cast<int>(m_aControls.GetSize()); }
    CControlTemplate* GetControl(int nIndex) const;
    int FindControl(UINT nId) const;
    BOOL RemoveControl(UINT nId);
    CRect GetBoundingRect() const;
    void MoveControls(int x, int y);
    void CentreControls(int left, int top, int right, int bottom);
    void CentreControlsHorizontally(int left, int right);
    void CentreControlsVertically(int top, int bottom);

    HWND CreateControlWindow(int nIndex, CWnd* pParent, CFont* pFont, CWnd* pInsertAfter, HINSTANCE hModule,
                             UINT nId = 0, DWORD dwExtraStyle = 0, DWORD dwExtraExStyle = 0);
    BOOL CreateControlWindows(CWnd* pParent, CHWndArray* pHandles, CWnd* pInsertAfter, HINSTANCE hModule);

    // Header, as read.
    DWORD m_dwStyle;
    DWORD m_dwExStyle;
    WORD m_nItems;
    short m_x, m_y, m_cx, m_cy;
    DWORD m_dwHelpId;
    CString m_strMenu;
    int m_nMenuOrdinal;
    CString m_strClass;
    int m_nClassOrdinal;
    CString m_strCaption;
    short m_nPointSize;
    WORD m_wWeight;
    BYTE m_bItalic;
    BYTE m_nCharSet;
    CString m_strFace;
    BOOL m_bExtended;
    CWnd* m_pUnitWnd;
    WORD m_wBaseUnitX;
    WORD m_wBaseUnitY;

protected:
    void AddControl(const DialogItemInfo& item);
    CRect ToPixels(const CRect& rcUnits);
    void OffsetControls(int dx, int dy);

    COwningObArray m_aControls;
};
