// The tooltip control of every dialog and page: hover hints over controls,
// and the registry of each control's help text that context help shows.
#pragma once

#include "platform/gui/wnd.h"

#include <map>

// The text of a tool asked for by notification.
#ifndef LPSTR_TEXTCALLBACK
#define LPSTR_TEXTCALLBACK ((LPSTR)(LONG_PTR)-1)
#endif

// The hover display itself belongs to the platform's tooltip control; until
// there is one, the control keeps the display texts it would show.
class CMyToolTipCtrl {
public:
    CMyToolTipCtrl();
    virtual ~CMyToolTipCtrl();

    // The window whose tools the control holds; set before the first text.
    void SetOwnerWnd(CWnd* owner) { m_pOwnerWnd = owner; }
    CWnd* GetOwnerWnd() const { return m_pOwnerWnd; }

    BOOL EnsureCreated();
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    HWND GetSafeHwnd() const { return m_hWndOwner; }
    void DestroyWindow();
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
    CString GetToolTextForWnd(CWnd* window) const;
    CString GetDlgItemToolText(CWnd* dialog, UINT id) const;
    void AddDlgItemTool(CWnd* dialog, UINT id);
    void RemoveTool(CWnd* window);
    void Deactivate();
    void RelayMouseMessage(const MSG* message);

protected:
    CWnd* m_pOwnerWnd;
    HWND m_hWndOwner;
    BOOL m_bActive;
    int m_nMaxTipWidth;
    int m_nAutoPopDelay;
    std::map<HWND, CString> m_mapTipTexts;
    std::map<HWND, CString> m_mapDisplayTexts;
};

// The hover hint of a help text: its first line and the tips paragraph, or
// the whole one-line text and the tip line.
CString MakeTipDisplayText(const char* text);

extern const char* const g_szTipsParagraph;
extern const char* const g_szTipLine;
