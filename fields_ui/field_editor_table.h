// The windows of the field families, one entry per kind of field: how a value draws
// in a list cell and is edited in its own dialog, the dialog that sets up an import
// column for it, and the editors of its condition, replace setting and sort key.
//
// The record engine below knows nothing of them: each value, condition, replace
// setting and sort key answers its kind (fields/field_kind.h) and the callers above
// go through the functions here. InstallFieldEditors fills the families' entries at
// start-up; InstallRecordUi adds the link family's replace editor, which picks
// records from record lists.
#pragma once

#include "fields/field_kind.h"
#include "platform/core/win_types.h"

class CDC;
class CDialog;
class CFieldCompareData;
class CFieldMatchData;
class CFieldMatchDataEditor;
class CFieldReplaceData;
class CFieldReplaceDataEditor;
class CFieldVal;
class CReg;
class CWnd;

// An entry left null gives the common behaviour of the function that uses it below.
struct CFieldKindEditors {
    void (*pfnDrawInCell)(const CFieldVal& value, CDC* pDC, const RECT& rcCell, CReg* pContext) = nullptr;
    BOOL (*pfnEditValue)(CFieldVal& value, CWnd* pParent, CReg* pContext) = nullptr;
    CDialog* (*pfnCreateImportItemDlg)(const CFieldVal& value, CWnd* pParent, CReg* pContext) = nullptr;
    CFieldMatchDataEditor* (*pfnCreateMatchEditor)(const CFieldMatchData& condition, CReg* pContext) = nullptr;
    CFieldReplaceDataEditor* (*pfnCreateReplaceEditor)(const CFieldReplaceData& replace, CReg* pContext,
                                                       int nOption) = nullptr;
    BOOL (*pfnEditCompare)(CFieldCompareData& key, CReg* pContext, CWnd* pParent) = nullptr;
};

// The entry of a kind; a kind outside the table gets the entry of FIELD_KIND_NONE.
CFieldKindEditors& GetFieldKindEditors(EFieldKind nKind);

// Puts the families' own drawing, dialogs and editors in the table (leaving what
// another part of the layer installed). Called once at start-up, before any window.
void InstallFieldEditors();

// The value's text on one line in the cell unless its kind draws otherwise.
void DrawFieldValInCell(const CFieldVal& value, CDC* pDC, const RECT& rcCell, CReg* pContext);
// Edits the value in its kind's dialog; TRUE when OK changed it. FALSE for a kind
// without a dialog.
BOOL EditFieldVal(CFieldVal& value, CWnd* pParent, CReg* pContext);
// The dialog that sets up an import column for the value's field (the caller owns
// it): the plain "Import Field" dialog unless the kind has its own.
CDialog* CreateImportItemDlg(const CFieldVal& value, CWnd* pParent, CReg* pContext);
// The editors of a condition and of a replace setting (the caller owns them); null
// for a kind without one.
CFieldMatchDataEditor* CreateFieldMatchDataEditor(const CFieldMatchData& condition, CReg* pContext);
CFieldReplaceDataEditor* CreateFieldReplaceDataEditor(const CFieldReplaceData& replace, CReg* pContext, int nOption);
// Creates the editor, runs the condition dialog and stores back on OK; TRUE then.
BOOL EditFieldMatchData(CFieldMatchData& condition, CReg* pContext, CWnd* pParent);
// Asks for the sort key's direction (and what its kind adds); TRUE on OK.
BOOL EditFieldCompareData(CFieldCompareData& key, CReg* pContext, CWnd* pParent);
