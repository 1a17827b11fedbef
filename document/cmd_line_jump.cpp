/*
 * Turns a jump text of the form "register field key" into a record number. Parse has to succeed
 * first: it splits the text, finds the register and keeps the parts. FindRecord then resolves the
 * field, builds an exact condition from the key and searches an index for the first match. Parse
 * checks only that a field and a key are given, so an unknown field or a key that is no number
 * shows up as NO_RECORD from FindRecord.
 */
#include "document/cmd_line_jump.h"

#include "document/reg_doc.h"
#include "fields/ent_compare_data.h"
#include "fields/ent_config.h"
#include "fields/ent_match_data.h"
#include "fields/int_field_match_data.h"
#include "fields/text_field_match_data.h"
#include "foundation/string_utils.h"
#include "foundation/text_file_lines.h"
#include "storage/reg.h"
#include "storage/reg_index.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <strings.h>

namespace {

constexpr int kLineLength = 2048;

// "word rest": the text before the first blank and the trimmed rest; FALSE without a
// blank.
BOOL SplitAtBlank(const CString& strText, CString& strFirst, CString& strRest)
{
    const int nBlank = strText.Find(' ');
    if (nBlank < 0)
        return FALSE;
    strFirst = strText.Left(nBlank);
    strRest = strText.Mid(nBlank + 1);
    // Trimming lets several blanks between two words count as one.
    TrimString(strRest);
    return TRUE;
}

// The register's word for one record as a jump names it: before any "/", blanks as
// dashes.
CString RegisterWord(const CReg* pReg)
{
    const CEntConfig* pConfig = pReg->GetConfig();
    CString strWord = pConfig != nullptr ? pConfig->m_strSingular : CString();
    const int nSlash = strWord.Find('/');
    if (nSlash >= 0)
        strWord = strWord.Left(nSlash);
    // Needed because Parse ends the register's word at the first blank. A singular of "Sales
    // Order/Invoice" is named as "Sales-Order".
    strWord.Replace(' ', '-');
    return strWord;
}

BOOL ParseInteger(const CString& strText, int& nValue)
{
    // strtol sets errno on overflow but never clears it, so an old error would otherwise be taken
    // for one of this call.
    errno = 0;
    char* pEnd = nullptr;
    const long nParsed = std::strtol(strText, &pEnd, 10);
    // The whole text must be a number, so "12a" is refused. The int limits matter where long is
    // wider than int. On FALSE nValue is unchanged.
    if (strText.IsEmpty() || pEnd == nullptr || *pEnd != '\0' || errno == ERANGE || nParsed < INT_MIN ||
        nParsed > INT_MAX)
        return FALSE;
    nValue = int(nParsed);
    return TRUE;
}

} // namespace

BOOL CCmdLineJump::Parse(CRegDoc* pDoc, LPCTSTR pszText)
{
    // Cleared first, so after a failed Parse an earlier jump can no longer be followed, even
    // though its field name and key are still stored.
    m_bParsed = FALSE;
    m_nRegister = -1;
    m_bIndirect = FALSE;
    CString strText(pszText != nullptr ? pszText : "");
    TrimString(strText);
    if (pDoc == nullptr || strText.IsEmpty())
        return FALSE;
    BOOL bIndirect = FALSE;
    // "@" followed by a file name takes the jump from that file: its first line that is not empty
    // counts and the rest are ignored.
    if (strText[0] == '@') {
        CStringArray lines;
        CString strError;
        if (!ReadTextFileLines(lines, strText.Mid(1), 0, kLineLength, TRUE, &strError))
            return FALSE;
        strText.Empty();
        for (INT_PTR i = 0; i < lines.GetSize() && strText.IsEmpty(); ++i)
            strText = lines[i];
        bIndirect = TRUE;
    }
    CString strWord, strRest, strField, strKey;
    // Only the first two blanks separate, so the key may contain more: "client name John Smith"
    // gives the register "client", the field "name" and the key "John Smith".
    if (!SplitAtBlank(strText, strWord, strRest) || !SplitAtBlank(strRest, strField, strKey))
        return FALSE;
    TrimString(strField);
    TrimString(strKey);
    if (strField.IsEmpty() || strKey.IsEmpty())
        return FALSE;
    // When two registers have the same word, the first one in the document wins.
    for (int nRegister = 0; nRegister < pDoc->GetRegCount(); ++nRegister) {
        if (strcasecmp(RegisterWord(pDoc->GetReg(nRegister)), strWord) != 0)
            continue;
        m_bParsed = TRUE;
        m_nRegister = nRegister;
        m_strFieldName = strField;
        m_strKey = strKey;
        m_bIndirect = bIndirect;
        return TRUE;
    }
    return FALSE;
}

DWORD CCmdLineJump::FindRecord(CRegDoc* pDoc, CString& strIndexName) const
{
    strIndexName.Empty();
    // The register number is checked again, since this document need not be the one that was
    // parsed or may have fewer registers by now.
    if (!m_bParsed || pDoc == nullptr || m_nRegister < 0 || m_nRegister >= pDoc->GetRegCount() ||
        m_strFieldName.IsEmpty() || m_strKey.IsEmpty())
        return NO_RECORD;
    CReg* pReg = pDoc->GetReg(m_nRegister);
    const CEntConfig* pConfig = pReg->GetConfig();
    if (pConfig == nullptr)
        return NO_RECORD;
    // The field by its interchange name: a text or whole-number field the user sees.
    EField nField = field_none;
    // Stops at the first field that fits. Link and hidden fields are passed over even when they
    // hold text or numbers.
    for (INT_PTR i = 0; i < pConfig->m_allFields.GetSize() && nField == field_none; ++i) {
        const EField nCandidate = pConfig->m_allFields[i];
        if (pConfig->m_linkFields.Contains(nCandidate) || pConfig->m_hiddenFields.Contains(nCandidate) ||
            (!pConfig->m_textFields.Contains(nCandidate) && !pConfig->m_intFields.Contains(nCandidate)))
            continue;
        if (strcasecmp(pConfig->GetSpecLine(nCandidate, 3), m_strFieldName) == 0)
            nField = nCandidate;
    }
    if (nField == field_none)
        return NO_RECORD;
    CEntMatchData condition;
    condition.m_bRelaxed = FALSE;
    if (pConfig->m_textFields.Contains(nField)) {
        condition.m_conditions.Add(
            new CTextFieldMatchData(nField, MATCH_MODE_VALUE, TEXT_MATCH_EXACT | TEXT_MATCH_IGNORE_CASE, m_strKey));
    } else {
        int nNumber = 0;
        // A whole-number field can only match a key that is a number, so another key ends the
        // search here.
        if (!ParseInteger(m_strKey, nNumber))
            return NO_RECORD;
        condition.m_conditions.Add(new CIntFieldMatchData(nField, MATCH_MODE_VALUE, 0, nNumber));
    }
    // Shown in the register's current index, or its usual one when that lists a subset.
    CRegIndex* pShown = pReg->FindIndexByName(pReg->GetCurrentIndexName());
    if (pShown == nullptr || pShown->HasSubsetCondition())
        pShown = pReg->FindIndexByName("");
    if (pShown == nullptr)
        return NO_RECORD;
    // Searched in an index of every record sorted by the field, when there is one.
    const CRegIndex* pSearched = pShown;
    for (int i = 0; i < pReg->GetIndexCount(); ++i) {
        const CRegIndex* pIndex = pReg->GetIndex(i);
        const CEntCompareData& order = pIndex->GetSortOrder();
        // Only the first sort key counts, and the count is tested before that key is read. If no
        // index qualifies, the search stays in the index that will be shown.
        if (!pIndex->HasSubsetCondition() && pIndex->m_nInternal == 0 && order.GetCount() > 0 &&
            order.m_keys[0]->m_nField == nField) {
            pSearched = pIndex;
            break;
        }
    }
    // The result is a position within the searched index, not a record number; a negative one
    // means no match.
    const int nFound = pSearched->FindFirstMatch(condition, 0, NO_RECORD, 0);
    if (nFound < 0)
        return NO_RECORD;
    // The caller gets the name of the index to show, but the position belongs to the searched
    // index. The record number must therefore be read from the latter, as the same position in the
    // other may hold a different record.
    strIndexName = pShown->GetName();
    return pSearched->GetEntNo(nFound);
}
