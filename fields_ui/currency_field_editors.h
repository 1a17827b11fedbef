// The currency family's editors: the amount part of the field match dialog (template
// 506) and of the field replace dialog (template 507).
#pragma once

#include "fields/currency_field_match_data.h"
#include "fields/currency_field_replace_data.h"
#include "fields_ui/field_data_editor.h"
#include "ui/currency_button.h"

// Edits the amount and operator of a currency condition. The base holds the working condition, and
// this class adds the typed access and the button.
class CCurrencyFieldMatchDataEditor : public CFieldMatchDataEditor {
public:
    explicit CCurrencyFieldMatchDataEditor(CReg* pContext);

    void LoadCondition(const CFieldMatchData* pCondition) override;
    void StoreCondition(CFieldMatchData* pCondition) override;
    BOOL DoDataExchange(CDataExchange* pDX, BOOL bValidate) override;
    void OnDetach(CWnd* pDialog) override;
    UINT GetDialogId() const override;

    // The cast relies on the constructor, which hands the base a CCurrencyFieldMatchData. Putting
    // any other type in m_pCondition would break every user of this method.
    CCurrencyFieldMatchData* Working() const { return static_cast<CCurrencyFieldMatchData*>(m_pCondition); }
    // Belongs to the editor, not the dialog, so OnDetach must clear its window before another
    // dialog can use it.
    CCurrencyButton m_button;
};

class CCurrencyFieldReplaceDataEditor : public CFieldReplaceDataEditor {
public:
    CCurrencyFieldReplaceDataEditor(CReg* pContext, EField nField, BOOL bMayClear);

    void LoadReplace(const CFieldReplaceData* pReplace) override;
    void StoreReplace(CFieldReplaceData* pReplace) override;
    void EnableControls(CWnd* pDialog, BOOL bFind, BOOL bChange) override;
    BOOL DoDataExchange(CDataExchange* pDX, BOOL bValidateFind, BOOL bValidateChange) override;
    void OnDetach(CWnd* pDialog) override;
    UINT GetDialogId() const override;

    // Valid because the constructor stores a CCurrencyFieldReplaceData in m_pReplace.
    CCurrencyFieldReplaceData* Working() const { return static_cast<CCurrencyFieldReplaceData*>(m_pReplace); }
    CCurrencyButton m_findButton;
    CCurrencyButton m_newButton;
};
