// CAdornedOutputFieldCtrls: the controls with which a dialog lets the user choose export
// columns: the register's output names offered in the available list (all, or only the
// common ones while "Show common columns only" is ticked), the chosen columns with Add,
// Remove, Up, Down and Edit. Not a window: a member of the dialog that holds the
// controls. The dialog calls Init before its controls exist, DoDataExchange from its own
// and AttachHandlers after its initialisation.
//
// Each output name can be chosen once. A column without output name (a fixed text,
// offered as "Custom" when the dialog has the Edit button) can be added any number of
// times. Every column shown in the lists is an object of the owning array, the list
// entries' item data.
#pragma once

#include "foundation/owning_ob_array.h"
#include "ui/my_button.h"
#include "ui/my_list_box_pair.h"

class CAdornedOutputField;
class CDataExchange;
class CDialog;
class CReg;

class CAdornedOutputFieldCtrls {
public:
    explicit CAdornedOutputFieldCtrls(CReg* pReg, CRuntimeClass* pColumnClass = nullptr);
    CAdornedOutputFieldCtrls(const CAdornedOutputFieldCtrls&) = delete;
    CAdornedOutputFieldCtrls& operator=(const CAdornedOutputFieldCtrls&) = delete;

    void Init(CDialog* pDialog);
    // Loading fills the lists from m_columns; storing collects the chosen columns' texts,
    // and with bValidate refuses an empty chosen list unless it may be empty.
    void DoDataExchange(CDataExchange* pDX, BOOL bValidate);
    void AttachHandlers();
    // Offers again the output names not chosen, as the check box says.
    void FillAvailableList();

    // The text forms of the chosen columns, in order (the dialog's data).
    CStringArray m_columns;
    BOOL m_bMayBeEmpty = FALSE;

    CMyListBoxPair m_pair;
    CMyButton m_editButton;
    CMyButton m_commonOnly;

private:
    class CLeftListManager : public CMyButtonClickHandler {
    public:
        explicit CLeftListManager(CAdornedOutputFieldCtrls& owner) : m_owner(owner) {}
        BOOL HandleClick(CMyButton* pButton) override;
        CAdornedOutputFieldCtrls& m_owner;
    };
    class COurLeftToRightTransferHandler : public CMyListBoxPairTransferHandler {
    public:
        explicit COurLeftToRightTransferHandler(CAdornedOutputFieldCtrls& owner) : m_owner(owner) {}
        int HandleItem(int index, const char* text, int image, DWORD_PTR data) override;
        CAdornedOutputFieldCtrls& m_owner;
    };
    class COurRightToLeftTransferHandler : public CMyListBoxPairTransferHandler {
    public:
        explicit COurRightToLeftTransferHandler(CAdornedOutputFieldCtrls& owner) : m_owner(owner) {}
        int HandleItem(int index, const char* text, int image, DWORD_PTR data) override;
        CAdornedOutputFieldCtrls& m_owner;
    };
    class CEditParmsHandler : public CListBoxOrComboBoxHandler {
    public:
        explicit CEditParmsHandler(CAdornedOutputFieldCtrls& owner) : m_owner(owner) {}
        int HandleItem(int index, const char* text, int image, DWORD_PTR data) override;
        CAdornedOutputFieldCtrls& m_owner;
    };

    CAdornedOutputField* NewColumn() const;
    // The column's output name is offered by the available list as the check box says.
    BOOL IsOffered(const CString& strCode) const;
    BOOL IsChosen(const CString& strCode) const;
    // The register offers the output name at all.
    BOOL IsKnownOutput(const CString& strCode) const;
    BOOL CommonOnly() const;
    void Discard(CAdornedOutputField* pColumn);
    CListBoxPairIds Ids() const;

    CDialog* m_pDialog = nullptr;
    CReg* m_pReg;
    CRuntimeClass* m_pColumnClass;
    BOOL m_bHasUpDown = FALSE;
    BOOL m_bFixedTextAllowed = FALSE;
    COwningObArray m_objects;
    CLeftListManager m_leftListManager{*this};
    COurLeftToRightTransferHandler m_toChosen{*this};
    COurRightToLeftTransferHandler m_toAvailable{*this};
    CEditParmsHandler m_editHandler{*this};
};
