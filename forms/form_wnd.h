// CFormWnd: the scrolling child window that shows one form for one record. It knows
// which form to show (by name, or by its text), for which record, and when what it
// shows has gone stale: a change of form, record, the document's stored record changes,
// or the window's size discards the layout and repaints, and the paint lays out again.
#pragma once

#include "ui/scroll_wnd.h"

class CReg;

class CFormWnd : public CScrollWnd {
public:
    static constexpr DWORD NO_RECORD = 0x100000;

    // `bDocumentForms`: a name is looked up among the register's forms (TRUE) or among
    // its form templates (FALSE).
    explicit CFormWnd(BOOL bDocumentForms);
    ~CFormWnd() override;

    void SetFormName(LPCTSTR pszName, BOOL bRefresh);
    void SetFormText(LPCTSTR pszText, BOOL bRefresh);
    // Shows another record (NO_RECORD: none); stale pictures are discarded and repainted.
    void SetRecord(CReg* pRegister, DWORD nRecord);
    void Refresh();
    // Forgets the layout, so that the next paint lays the form out again.
    virtual void DiscardLayout() = 0;

    const CString& GetFormName() const { return m_strFormName; }
    CReg* GetRegister() const { return m_pRegister; }
    DWORD GetRecordNo() const { return m_nRecord; }

    CString m_strFormName;
    CString m_strFormText;
    BOOL m_bNameInUse;
    BOOL m_bNameChanged;
    CReg* m_pRegister;
    DWORD m_nRecord;
    int m_nSeenChangeCount;
    BOOL m_bInSize;
    BOOL m_bSuppressRelayout;
    BOOL m_bRealizePending;
    BOOL m_bDocumentForms;

protected:
    // The document's count of stored record changes; 0 without a register.
    int GetDocumentChangeCount() const;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
