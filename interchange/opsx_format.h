// The interchange (OPSX) file shared by the export and the import: each record type's
// table of field numbers, the value types a number has when a file leaves its type
// out, how value texts read by their type, and the escaping of attribute values.
//
// A field table row (from CEnt::GetUserFieldTable) gives the field number ("fid"), the
// field, for a link the field of the linked record exported in its place, and whether
// the row opens or closes a group ("g") of values that belong together.
#pragma once

#include "fields/field_ids.h"
#include "fields/import_opsx_cached_record.h"

#include <vector>

class CCurrencyAmount;
class CDate;
class CEnt;
class CFieldVal;
class CReg;

struct COpsxTableRow {
    int nFid = 0;
    EField nField = field_none;
    EField nSubField = field_none; // for a link: the field of the linked record
    BOOL bGroupStart = FALSE;
    BOOL bGroupEnd = FALSE;
};
using COpsxTable = std::vector<COpsxTableRow>;

// The register's table, with the five user fields of each type or without them.
COpsxTable GetOpsxFieldTable(const CReg& reg, BOOL bWithUserFields);

// The type a value of that number has when the file gives none ("string" for most).
const char* GetOpsxDefaultType(int nFid);

// The reading of a value text by its type: a date written "yyyymmdd" (year not 0), an
// amount through the patterns made from the "format" attribute, a whole number within
// the count range, a flag from one of "0FNfn" or "1TYty".
BOOL ReadOpsxDate(LPCTSTR pszText, CDate& date);
BOOL ReadOpsxCurrency(LPCTSTR pszText, LPCTSTR pszFormat, CCurrencyAmount& amount);
BOOL ReadOpsxInt(LPCTSTR pszText, int& nValue);
BOOL ReadOpsxBool(LPCTSTR pszText, BOOL& bValue);
// The positive and negative amount patterns of a "format" attribute ("%a.%b" gives
// "X.Y" and "-X.Y"; an empty one stands for "$%a.%b").
void MakeOpsxCurrencyPatterns(LPCTSTR pszFormat, CString& strPositive, CString& strNegative);

// The value one row read from a file gives the field (of the register the row leads
// to); null when the text does not read as that field's kind or gives no value.
CFieldVal* MakeOpsxFieldValue(const CReg& valueRegister, EField nField, const COpsxImportRow& row);

// A text put between single quotes as an attribute value: besides what EscapeXmlText
// turns into references, the apostrophe and the double quote.
CString EscapeXmlAttribute(LPCTSTR pszText);
