#include "interchange/opsx_format.h"

#include "fields/bool_field_val.h"
#include "fields/currency_field_val.h"
#include "fields/date_field_val.h"
#include "fields/ent_config.h"
#include "fields/field_family_support.h"
#include "fields/int_field_val.h"
#include "fields/text_field_val.h"
#include "foundation/currency_amount.h"
#include "foundation/date.h"
#include "foundation/date_format.h"
#include "storage/ent.h"
#include "storage/reg.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FidRange {
    int nFirst;
    int nLast;
};

const FidRange kDateFids[] = {{11, 19},   {102, 102}, {104, 104},   {219, 219},   {509, 509},
                              {532, 532}, {560, 560}, {573, 573},   {601, 601},   {604, 604},
                              {610, 610}, {616, 616}, {-113, -113}, {-115, -115}, {-202, -201}};
const FidRange kBoolFids[] = {{21, 29},     {502, 503},   {505, 505},   {728, 728},  {-109, -106},
                              {-112, -112}, {-114, -114}, {-220, -209}, {-229, -222}};
const FidRange kCurrencyFids[] = {{31, 39}, {611, 611}, {617, 617}};
const FidRange kIntFids[] = {{41, 49}};

template <size_t N>
bool InRanges(const FidRange (&ranges)[N], int nFid)
{
    for (const FidRange& range : ranges)
        if (nFid >= range.nFirst && nFid <= range.nLast)
            return true;
    return false;
}

// The way the export writes every date: eight digits and nothing else.
bool IsEightDigits(LPCTSTR pszText)
{
    for (int i = 0; i < 8; ++i)
        if (pszText[i] < '0' || pszText[i] > '9')
            return false;
    return pszText[8] == '\0';
}

int DigitsValue(LPCTSTR pszDigits, int nCount)
{
    int nValue = 0;
    for (int i = 0; i < nCount; ++i)
        nValue = nValue * 10 + (pszDigits[i] - '0');
    return nValue;
}

CString TrimmedCopy(LPCTSTR pszText)
{
    CString strText(pszText != nullptr ? pszText : "");
    strText.Trim();
    return strText;
}

} // namespace

COpsxTable GetOpsxFieldTable(const CReg& reg, BOOL bWithUserFields)
{
    COpsxTable table;
    const CEnt* pPrototype = reg.GetPrototype();
    if (pPrototype == nullptr)
        return table;
    CDWordArray numbers;
    CFieldArray fields;
    CDWordArray subFields;
    CDWordArray groupStarts;
    CDWordArray groupEnds;
    pPrototype->GetUserFieldTable(numbers, fields, subFields, groupStarts, groupEnds, bWithUserFields);
    table.reserve(size_t(numbers.GetSize()));
    for (INT_PTR i = 0; i < numbers.GetSize(); ++i) {
        COpsxTableRow row;
        row.nFid = static_cast<int>(numbers[i]);
        row.nField = fields[i];
        row.nSubField = static_cast<EField>(subFields[i]);
        row.bGroupStart = groupStarts[i] != 0;
        row.bGroupEnd = groupEnds[i] != 0;
        table.push_back(row);
    }
    return table;
}

const char* GetOpsxDefaultType(int nFid)
{
    if (InRanges(kDateFids, nFid))
        return "date";
    if (InRanges(kBoolFids, nFid))
        return "bool";
    if (InRanges(kCurrencyFids, nFid))
        return "currency";
    if (InRanges(kIntFids, nFid))
        return "int";
    return "string";
}

BOOL ReadOpsxDate(LPCTSTR pszText, CDate& date)
{
    CDate read;
    if (pszText == nullptr || *pszText == '\0')
        return FALSE;
    if (IsEightDigits(pszText)) {
        // What the pattern makes of eight digits: a year below 100 taken into the
        // century, and the date checked as the pattern's parts are.
        int nYear = DigitsValue(pszText, 4);
        if (nYear < 100)
            nYear += nYear < 50 ? 2000 : 1900;
        if (!read.SetValidated(nYear, DigitsValue(pszText + 4, 2), DigitsValue(pszText + 6, 2), TRUE) ||
            read.m_nYear == 0)
            return FALSE;
    } else if (!ParseDate(read, pszText, "yyyymmdd", TRUE) || read.m_nYear == 0)
        return FALSE;
    date = read;
    return TRUE;
}

void MakeOpsxCurrencyPatterns(LPCTSTR pszFormat, CString& strPositive, CString& strNegative)
{
    const CString strFormat = pszFormat != nullptr && *pszFormat != '\0' ? CString(pszFormat) : CString("$%a.%b");
    strPositive.Empty();
    strNegative.Empty();
    BOOL bSymbolSeen = FALSE;
    for (int i = 0; i < strFormat.GetLength(); ++i) {
        const char ch = strFormat[i];
        if (ch == '%' && i + 1 < strFormat.GetLength() && (strFormat[i + 1] == 'a' || strFormat[i + 1] == 'b')) {
            const BOOL bUnits = strFormat[i + 1] == 'a';
            strPositive += bUnits ? "X" : "Y";
            strNegative += bUnits ? "-X" : "Y";
            ++i;
        } else if (std::isalpha(static_cast<unsigned char>(ch))) {
            // The first letter stands for the currency symbol; later ones are dropped.
            if (!bSymbolSeen) {
                strPositive += 'S';
                strNegative += 'S';
                bSymbolSeen = TRUE;
            }
        } else {
            strPositive += ch;
            strNegative += ch;
        }
    }
}

BOOL ReadOpsxCurrency(LPCTSTR pszText, LPCTSTR pszFormat, CCurrencyAmount& amount)
{
    if (pszText == nullptr || *pszText == '\0')
        return FALSE;
    CString strPositive;
    CString strNegative;
    MakeOpsxCurrencyPatterns(pszFormat, strPositive, strNegative);
    CCurrencyAmount read;
    if (!read.Parse(pszText, strPositive, strNegative) || !read.HasValue())
        return FALSE;
    amount = read;
    amount.m_bHasValue = TRUE;
    return TRUE;
}

BOOL ReadOpsxInt(LPCTSTR pszText, int& nValue)
{
    const CString strText = TrimmedCopy(pszText);
    if (strText.IsEmpty())
        return FALSE;
    errno = 0;
    char* pEnd = nullptr;
    const long long nRead = std::strtoll(strText, &pEnd, 10);
    if (errno != 0 || pEnd == nullptr || *pEnd != '\0' || nRead < -MAX_COUNT_VALUE || nRead > MAX_COUNT_VALUE)
        return FALSE;
    nValue = static_cast<int>(nRead);
    return TRUE;
}

BOOL ReadOpsxBool(LPCTSTR pszText, BOOL& bValue)
{
    if (pszText == nullptr || std::strlen(pszText) != 1)
        return FALSE;
    if (std::strchr("0FNfn", pszText[0]) != nullptr) {
        bValue = FALSE;
        return TRUE;
    }
    if (std::strchr("1TYty", pszText[0]) != nullptr) {
        bValue = TRUE;
        return TRUE;
    }
    return FALSE;
}

CFieldVal* MakeOpsxFieldValue(const CReg& valueRegister, EField nField, const COpsxImportRow& row)
{
    const CEntConfig* pConfig = valueRegister.GetConfig();
    if (pConfig == nullptr)
        return nullptr;
    std::unique_ptr<CFieldVal> pValue(pConfig->NewFieldVal(nField));
    if (pValue == nullptr)
        return nullptr;
    pValue->m_nField = nField;
    const CString strType = row.strType.IsEmpty() ? CString(GetOpsxDefaultType(row.nFid)) : row.strType;
    const LPCTSTR pszText = row.strText;

    if (auto* pText = dynamic_cast<CTextFieldVal*>(pValue.get())) {
        CDate date;
        CCurrencyAmount amount;
        int nNumber = 0;
        BOOL bFlag = FALSE;
        // The text as it came unless its type reads it as something else.
        if (strType.CompareNoCase("date") == 0 && ReadOpsxDate(pszText, date))
            pText->SetTextValue(FormatDate(date, g_strOutputDateFormat));
        else if (strType.CompareNoCase("currency") == 0 && ReadOpsxCurrency(pszText, row.strFormat, amount))
            pText->SetTextValue(amount.Format(g_strPositiveOutputCurrencyFormat, g_strNegativeOutputCurrencyFormat));
        else if (strType.CompareNoCase("int") == 0 && ReadOpsxInt(pszText, nNumber)) {
            CString strNumber;
            strNumber.Format("%d", nNumber);
            pText->SetTextValue(strNumber);
        } else if (strType.CompareNoCase("bool") == 0 && ReadOpsxBool(pszText, bFlag))
            pText->SetTextValue(bFlag ? "t" : "f");
        else
            pText->SetTextValue(pszText);
    } else if (auto* pFlag = dynamic_cast<CBOOLFieldVal*>(pValue.get())) {
        BOOL bFlag = FALSE;
        if (!ReadOpsxBool(pszText, bFlag))
            return nullptr;
        pFlag->SetValue(bFlag);
    } else if (auto* pDate = dynamic_cast<CDateFieldVal*>(pValue.get())) {
        CDate date;
        if (!ReadOpsxDate(pszText, date))
            return nullptr;
        pDate->SetValue(date);
    } else if (auto* pCurrency = dynamic_cast<CCurrencyFieldVal*>(pValue.get())) {
        CCurrencyAmount amount;
        if (!ReadOpsxCurrency(pszText, row.strFormat, amount))
            return nullptr;
        pCurrency->SetValue(amount);
    } else if (auto* pInt = dynamic_cast<CIntFieldVal*>(pValue.get())) {
        int nNumber = 0;
        if (!ReadOpsxInt(pszText, nNumber))
            return nullptr;
        pInt->SetNumber(nNumber);
    } else {
        return nullptr;
    }
    if (!pValue->IsSet())
        return nullptr;
    return pValue.release();
}

CString EscapeXmlAttribute(LPCTSTR pszText)
{
    CString strEscaped = EscapeXmlText(pszText);
    strEscaped.Replace("'", "&#039;");
    strEscaped.Replace("\"", "&#034;");
    return strEscaped;
}
