// The tooltip control of every dialog and page: hover hints over controls,
// and the registry of each control's help text that context help shows.
#pragma once

#include "platform/gui/common_controls.h"

#include <map>


class CMyToolTipCtrl : public CToolTipCtrl {
public:
    CMyToolTipCtrl();
    ~CMyToolTipCtrl() override;

    // The window whose tools the control holds; set before the first text.
    void SetOwnerWnd(CWnd* owner) { m_pOwnerWnd = owner; }
    CWnd* GetOwnerWnd() const { return m_pOwnerWnd; }

    BOOL EnsureCreated();
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    BOOL IsActive() const { return m_bActive; }
    // The hover hint shown for a window (empty when it is no tool).
    CString GetDisplayText(HWND hWnd) const;
    int GetMaxTipWidth() const { return m_nMaxTipWidth; }
    int GetAutoPopDelay() const { return m_nAutoPopDelay; }

    void SetToolText(CWnd* window, const char* text);
    void SetToolTextForHwnd(HWND hWnd, const char* text);
    void SetDlgItemToolText(CWnd* dialog, UINT id, const char* text);
    void AppendDlgItemToolText(CWnd* dialog, UINT id, const char* text);
    void AppendToolText(CWnd* window, const char* text);
    void UpdateToolText(const char* text, CWnd* window);
    CString GetToolText(HWND hWnd) const;
    // Whether context help has a text to show for the window.
    BOOL GivesHelpFor(HWND hWnd) const;
    CString GetToolTextForWnd(CWnd* window) const;
    CString GetDlgItemToolText(CWnd* dialog, UINT id) const;
    void AddDlgItemTool(CWnd* dialog, UINT id);
    void RemoveTool(CWnd* window);
    void Deactivate();
    void RelayMouseMessage(const MSG* message);

protected:
    CWnd* m_pOwnerWnd;
    BOOL m_bActive;
    int m_nMaxTipWidth;
    int m_nAutoPopDelay;
    std::map<HWND, CString> m_mapTipTexts;
    std::map<HWND, CString> m_mapDisplayTexts;
};

// The hover hint of a help text: its first line and the tip that leads to the whole
// text, or the whole one-line text alone.
CString MakeTipDisplayText(const char* text);

extern const char* const g_szTipsParagraph;
