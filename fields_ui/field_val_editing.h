// The values' own dialogs, one per family that has one (the field editor table's
// entries): each edits a value of its family and answers TRUE when OK changed it.
#pragma once

#include "platform/core/win_types.h"

class CFieldVal;
class CReg;
class CWnd;

BOOL EditTextFieldVal(CFieldVal& fieldValue, CWnd* pParent, CReg* pContext);
BOOL EditIntFieldVal(CFieldVal& fieldValue, CWnd* pParent, CReg* pContext);
BOOL EditDateFieldVal(CFieldVal& fieldValue, CWnd* pParent, CReg* pContext);
BOOL EditTimeOfDayFieldVal(CFieldVal& fieldValue, CWnd* pParent, CReg* pContext);
BOOL EditCurrencyFieldVal(CFieldVal& fieldValue, CWnd* pParent, CReg* pContext);
BOOL EditBOOLFieldVal(CFieldVal& fieldValue, CWnd* pParent, CReg* pContext);
