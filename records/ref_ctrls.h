// CRefCtrls: the group of buttons that edits one link field (an animal's sire, dam,
// breeder or owner): a wide button showing the linked record's name that opens the list
// of records to choose from (typing a letter opens it at that letter), a clear button,
// a details button that opens the linked record's sheet and a new button that adds a
// record and links it. CAnimalRefCtrls lists males or females for a sire or dam and can
// lay its buttons out in a rectangle; CContactRefCtrls links contacts.
#pragma once

#include "platform/core/core.h"
#include "ui/ellipsis_text_button.h"
#include "ui/my_button.h"

#include <set>

class CDataExchange;
class CDC;
class CMyToolTipCtrl;
class CReg;
class CRegIndex;

// Options of a group.
#define REFCTRLS_DETAILS_FLAG 0x01
#define REFCTRLS_NEW_HINT 0x02
#define REFCTRLS_MALES 0x04
#define REFCTRLS_FEMALES 0x08
#define REFCTRLS_NO_DETAILS 0x10
#define REFCTRLS_NO_NEW 0x20
#define REFCTRLS_LIST_FIRST_COLUMN 0x40

// What the select button shows when nothing is linked and the group is given no text.
inline constexpr char REFCTRLS_EMPTY_TEXT[] = "Click here to select";

class CRefCtrls;

class CRefButtonMixin {
public:
    CRefCtrls* m_pCtrls = nullptr;
};

// The list the select button opens and the details button's picture come from these.
class CRefSelectOrDetailsButtonMixin {
public:
    CRegIndex* m_pPrimaryIndex = nullptr;
    CRegIndex* m_pSecondaryIndex = nullptr;
};

class CRefButton : public CMyButton, public CRefButtonMixin {
protected:
    // A letter moves to the select button and opens the list there.
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()
};

class CRefClearButton : public CRefButton {
public:
    CRefClearButton() { m_nGlyph = GLYPH_CROSS; }
};

class CRefNewOrDetailsBaseButton : public CRefButton {
public:
    DWORD m_dwOption = 0;
};

class CRefNewButton : public CRefNewOrDetailsBaseButton {
public:
    CRefNewButton() { m_nGlyph = GLYPH_STAR; }
};

class CRefDetailsButton : public CRefNewOrDetailsBaseButton, public CRefSelectOrDetailsButtonMixin {
public:
    CRefDetailsButton() { ChoosePicture(); }
    // The picture of the list's index (the secondary one when there is one), or the
    // register's; the down glyph without one.
    void ChoosePicture();
};

class CRefSelectButton : public CEllipsisTextButton, public CRefSelectOrDetailsButtonMixin, public CRefButtonMixin {
public:
    void OnPopupValue(WPARAM wParam, LPARAM lParam) override;
    void OnPopupClosed(WPARAM wParam, LPARAM lParam) override;

    BOOL m_bListOpen = FALSE;

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()
};

class CRefCtrls : public CObject, public CMyButtonClickHandler {
public:
    CRefCtrls();
    ~CRefCtrls() override;
    CRefCtrls(const CRefCtrls&) = delete;
    CRefCtrls& operator=(const CRefCtrls&) = delete;

    virtual void SetRecord(DWORD nRecord);
    virtual void Create(CWnd* pDialog, int nId, CReg* pTarget, DWORD dwOptions, DWORD dwNewType, DWORD dwNewFlags,
                        LPCTSTR pszEmptyText, LPCTSTR pszPrimaryIndex, LPCTSTR pszSecondaryIndex);
    virtual void Setup(CWnd* pDialog, int nId, CReg* pTarget, DWORD dwOptions, DWORD dwNewType, DWORD dwNewFlags,
                       LPCTSTR pszEmptyText, LPCTSTR pszPrimaryIndex, LPCTSTR pszSecondaryIndex);
    // Attaches the buttons at the first exchange (the select button at the id, then
    // clear, details and new after it) and exchanges the linked record.
    virtual void DDX(CDataExchange* pDX, int nId, DWORD& nRecord, LPCTSTR pszRole, CMyToolTipCtrl* pToolTip = nullptr);
    virtual void RefreshButtons();
    virtual CString GetDetailsCaption() { return CString(); }
    virtual CString GetNewCaption() { return CString(); }

    void ShowDetails();
    void AddNewLinked();
    void SetSelectHelpText(LPCTSTR pszText) { m_strSelectHelp = pszText; }
    void SetButtonsHelpText(LPCTSTR pszText) { m_strButtonsHelp = pszText; }
    void PaintFrame(CDC* pDC);
    // Opens the list of records to choose from, at the typed letter (0: none).
    void OpenList(UINT nChar);
    void Clear();
    DWORD GetRecord() const { return m_nRecord; }
    // What the select button shows when nothing is linked, shown at once when so.
    void SetEmptyText(const CString& text);
    BOOL HandleClick(CMyButton* pButton) override;
    // Every group showing the record of the register shows its name again.
    static void RefreshAllShowing(CReg* pTarget, DWORD nRecord);

    CString m_strEmptyText;
    CRefSelectButton m_selectButton;
    CRefClearButton m_clearButton;
    CRefDetailsButton m_detailsButton;
    CRefNewButton m_newButton;
    CReg* m_pTarget;
    DWORD m_nRecord;
    DWORD m_dwNewFlags;
    DWORD m_dwNewType;
    DWORD m_dwOptions;
    CRect m_rcFrame;
    CDWordArray m_connectionKinds;
    CPtrArray m_connectedGroups;
    std::set<DWORD> m_excluded;
    BOOL m_bEnabled;
    BOOL m_bChangedByUser;
    CString m_strSelectHelp;
    CString m_strButtonsHelp;

protected:
    // The index the list shows: the secondary one unless SHIFT is held.
    CRegIndex* ChooseListIndex() const;
    BOOL HasChoice(const CRegIndex* pIndex) const;
    CWnd* GetLastButton();
};

class CAnimalRefCtrls : public CRefCtrls {
public:
    CAnimalRefCtrls();

    void Create(CWnd* pDialog, int nId, CReg* pTarget, DWORD dwOptions, DWORD dwNewType, DWORD dwNewFlags,
                LPCTSTR pszEmptyText, LPCTSTR pszPrimaryIndex, LPCTSTR pszSecondaryIndex) override;
    void Setup(CWnd* pDialog, int nId, CReg* pTarget, DWORD dwOptions, DWORD dwNewType, DWORD dwNewFlags,
               LPCTSTR pszEmptyText, LPCTSTR pszPrimaryIndex, LPCTSTR pszSecondaryIndex) override;

    BOOL m_bLayout;
    CRect m_rcLayout;
    BOOL m_bButtonsBelow;
    // The size of each small button in the layout; empty: the template's.
    CSize m_szButton;
};

class CContactRefCtrls : public CRefCtrls {};
