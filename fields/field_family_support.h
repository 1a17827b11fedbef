// What the field families share beyond their bases: the comparison kinds of the
// count, time-of-day, date and currency conditions, the nested text form of a
// family condition, the header of a family's own stored part, and the hooks through
// which a value reaches its register's field dictionary and record conditions.
#pragma once

#include "fields/field_ids.h"
#include "platform/core/afx.h"

class CArchive;
class CEntConfig;
class CEntMatchData;
class CFieldMatchData;
class CFieldVal;
class CReg;

// ---- the register side

// The field dictionary of the register a value belongs to (set by the register side;
// without it, or for a null register, nothing is known about the field).
extern const CEntConfig* (*g_pfnFieldConfigOf)(CReg* pContext, EField nField);
// Without a register (or when it gives none), the registered dictionary that holds the
// field: every field id keeps one meaning, and shared fields the same words, in all
// record types.
const CEntConfig* FindFieldConfig(CReg* pContext, EField nField);
// The record types' dictionaries, registered when they are built and removed before
// they are destroyed.
void RegisterFieldConfig(const CEntConfig* pConfig);
void UnregisterFieldConfig(const CEntConfig* pConfig);
// Multi-line: the dictionary's flag 0x10000 on a field that is not computed.
BOOL IsMultiLineTextField(CReg* pContext, EField nField);
BOOL IsRequiredField(CReg* pContext, EField nField);

// Appends a field condition to a record condition, which takes it.
void AppendFieldCondition(CEntMatchData& condition, CFieldMatchData* pFieldCondition);

// ---- comparison kinds: 0 equal, 1 not equal, 2 less, 3 no greater, 4 greater, 5 no less

enum : int {
    KIND_EQUAL = 0,
    KIND_NOT_EQUAL = 1,
    KIND_LESS = 2,
    KIND_NOT_GREATER = 3,
    KIND_GREATER = 4,
    KIND_NOT_LESS = 5,
};

// Whether the kind holds for the sign of (value - operand); any other kind never holds.
BOOL ComparisonKindHolds(int nKind, int nSign);

enum EKindWords {
    KIND_WORDS_NUMBER,   // "less than", "no greater than" ...
    KIND_WORDS_TIME,     // "earlier than", "no later than" ...
    KIND_WORDS_CURRENCY, // "less than or equal to" ...
};
// The description words of a kind; empty for a kind outside 0 to 5.
CString GetComparisonKindText(int nKind, EKindWords words);

// Drops the bounds a kind does not use (2, 3: the low one; 4, 5: the high one; 1 both;
// others keep both). FALSE when neither is left.
BOOL TrimBoundsByKind(int nKind, CFieldVal*& pLow, CFieldVal*& pHigh);

// The index range of a comparison: `pBound` (taken) as the low bound and a copy of it as
// the high bound, trimmed by the kind; `pKey` (taken) is handed out with them. FALSE, with
// everything deleted, when no bound is left.
class CFieldCompareData;
BOOL HandOutKindIndexKey(int nKind, CFieldVal* pBound, CFieldCompareData* pKey, CFieldCompareData** ppKey,
                         CFieldVal** ppLow, CFieldVal** ppHigh);

// The shared frame of a replacement: the value is selected by the mode (0: set and the
// family's test holds, 1: set, 2: not set), then emptied when the clear flag is on.
// Answers FALSE or TRUE when that decided the outcome, -1 when the family goes on to put
// its new value in.
int ApplyReplaceFrame(CFieldVal& value, int nMode, BOOL bModeZeroTest, BOOL bClear);

// -1, 0 or +1.
template <class T>
int SignOfCompare(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// ---- text form of a family condition: "a", the base text form as one item, then the
// family's items, through the compact string-array codec.

CString SaveFamilyCondition(const CFieldMatchData& condition, const CStringArray& familyItems);
// Decodes the text, checks the item count, the "a" and the base form (which sets the
// field and mode); the family's items are left in `familyItems`.
BOOL LoadFamilyCondition(CFieldMatchData& condition, LPCTSTR pszText, int nFamilyItems, CStringArray& familyItems);

// ---- header of a family's own stored part: magic byte and version byte

void StoreFamilyHeader(CArchive& ar, BYTE nMagic, BYTE nVersion);
// Reads and checks the header; answers the version. A wrong magic raises the
// "expected" error with code 1, a version above the highest the "unsupported" one
// with code 2.
BYTE LoadFamilyHeader(CArchive& ar, BYTE nMagic, BYTE nHighestVersion, UINT nExpectedId, UINT nUnsupportedId);

// ---- small text helpers of the families

// The value of a "name=" parameter (possibly empty) when `strParam` begins with the name
// in any case.
BOOL GetNamedParam(const CString& strParam, LPCTSTR pszName, CString& strValue);
// Every line feed becomes a carriage return and a line feed.
CString ConvertLfToCrLf(LPCTSTR pszText);
// A text in the archive's string form, through the checksum helpers.
void StoreFamilyString(CArchive& ar, const CString& strText);
CString LoadFamilyString(CArchive& ar);
// A text as the interchange files hold it: "&", "<" and ">" as the references
// "&#038;", "&#060;" and "&#062;", each line feed as "&#013;", carriage returns
// dropped, and the result in ISO-8859-15.
CString EscapeXmlText(LPCTSTR pszText);
