// The dialog-side editors of a field family's condition and replace setting. They are
// not windows: the per-field dialogs host them and forward their set-up, data exchange
// and messages.
#pragma once

#include "platform/core/afx.h"

class CDataExchange;
class CFieldMatchData;
class CFieldReplaceData;
class CReg;
class CWnd;

class CFieldMatchDataEditor : public CObject {
    DECLARE_DYNAMIC(CFieldMatchDataEditor)
public:
    CFieldMatchDataEditor(CReg* pContext, CFieldMatchData* pWorkingCopy);
    ~CFieldMatchDataEditor() override;

    virtual void LoadCondition(const CFieldMatchData* pCondition) = 0;
    virtual void StoreCondition(CFieldMatchData* pCondition) = 0;
    virtual BOOL OnInitDialog(CWnd* pDialog);
    virtual BOOL InitControls(CWnd* pDialog);
    virtual void EnableControls(CWnd* pDialog, BOOL bEnable);
    virtual BOOL DoDataExchange(CDataExchange* pDX, BOOL bValidate) = 0;
    virtual void OnDetach(CWnd* pDialog);
    virtual UINT GetDialogId() const = 0;
    virtual BOOL GetRadioText(int nRadio, CString& strText) const;
    virtual BOOL OnMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    CReg* m_pContext;
    CFieldMatchData* m_pCondition; // owned working copy
};

class CFieldReplaceDataEditor : public CObject {
    DECLARE_DYNAMIC(CFieldReplaceDataEditor)
public:
    CFieldReplaceDataEditor(CReg* pContext, int nOption);
    ~CFieldReplaceDataEditor() override;

    virtual void LoadReplace(const CFieldReplaceData* pReplace) = 0;
    virtual void StoreReplace(CFieldReplaceData* pReplace) = 0;
    virtual BOOL OnInitDialog(CWnd* pDialog);
    virtual BOOL InitControls(CWnd* pDialog);
    virtual void EnableControls(CWnd* pDialog, BOOL bFind, BOOL bChange);
    // Validates each part only when asked (the host asks for the parts that are chosen).
    virtual BOOL DoDataExchange(CDataExchange* pDX, BOOL bValidateFind, BOOL bValidateChange) = 0;
    virtual void OnDetach(CWnd* pDialog);
    virtual UINT GetDialogId() const = 0;
    virtual BOOL OnMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    CReg* m_pContext;
    CFieldReplaceData* m_pReplace; // owned working copy
    // Non-zero when a replacement may leave the field without a value.
    int m_nOption;
};
