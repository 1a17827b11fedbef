/*
 * Gives a flag its words, matching, replacing, import and export. Display text starts from the
 * field's configuration, found through the context, and falls back on the user flags' words.
 * Conditions, sort keys and replace settings are built here as the flag's own classes, and Matches
 * and ApplyReplace accept just those classes back. Import text is compared with up to three
 * pattern lists, one for each state, which SplitImportOptions cuts out of the option text.
 */
#include "fields/bool_field_val.h"

#include "fields/bool_field_compare_data.h"
#include "fields/bool_field_match_data.h"
#include "fields/bool_field_replace_data.h"
#include "fields/ent_config.h"
#include "fields/field_family_support.h"
#include "fields/field_match_data.h"
#include "foundation/colour_codes.h"
#include "foundation/string_splitting.h"
#include "foundation/string_utils.h"
#include "foundation/text_utilities.h"

IMPLEMENT_DYNCREATE(CBOOLFieldVal, CFieldVal)

CBOOLFieldVal::CBOOLFieldVal(EField nField) : CTypedFieldVal(nField, FALSE) {}

// Returns a reference to a list held elsewhere, not a copy. The configuration hands the list over
// as an untyped pointer, so the cast is valid only for a field whose first parameter is a
// CStringArray.
const CStringArray& CBOOLFieldVal::GetSettingWords(CReg* pContext, EField nField)
{
    if (const CEntConfig* pConfig = FindFieldConfig(pContext, nField)) {
        const void* pWords = nullptr;
        pConfig->GetFieldParams(nField, &pWords, nullptr);
        if (pWords != nullptr)
            return *static_cast<const CStringArray*>(pWords);
    }
    return GetUserFlagWords();
}

const CStringArray& CBOOLFieldVal::GetAltWords(CReg* pContext, EField nField)
{
    if (const CEntConfig* pConfig = FindFieldConfig(pContext, nField)) {
        const void* pWords = nullptr;
        // The import patterns are the field's second parameter, so the pointers are passed the
        // other way round from GetSettingWords.
        pConfig->GetFieldParams(nField, nullptr, &pWords);
        if (pWords != nullptr)
            return *static_cast<const CStringArray*>(pWords);
    }
    return GetUserFlagAltWords();
}

BOOL CBOOLFieldVal::IsFalseShownEmpty(CReg* pContext, EField nField)
{
    const CEntConfig* pConfig = FindFieldConfig(pContext, nField);
    // Without a configuration the answer is FALSE, and a FALSE flag then shows its word.
    return pConfig != nullptr && (pConfig->GetFieldFlags(nField) & FIELDFLAG_NO_SHOWS_EMPTY) != 0;
}

CString CBOOLFieldVal::GetPlainWord(const CStringArray& words, int n)
{
    if (n < 0 || n >= words.GetSize())
        return CString();
    CString strWord = words.GetAt(n);
    RemoveChar(strWord, '&');
    return strWord;
}

BOOL CBOOLFieldVal::HasSettingWord(const CStringArray& words, int n) { return !GetPlainWord(words, n).IsEmpty(); }

CString CBOOLFieldVal::GetChoiceWord(const CStringArray& words, int n, BOOL bButton)
{
    // Checked before bButton, so a button gets the condition's name for the state too. With a
    // two-word list, n = 2 ends here.
    if (n == 2 && !HasSettingWord(words, n))
        return GetMatchModeText(MATCH_MODE_NOT_SET);
    if (!bButton)
        return GetPlainWord(words, n);
    return n >= 0 && n < words.GetSize() ? words.GetAt(n) : CString();
}

// "n:y:x" gives "n", "y" and "x", and "n:y" leaves the third part empty. Without a colon all three
// stay empty, even for "n". Colons after the second remain in the third part.
void CBOOLFieldVal::SplitImportOptions(LPCTSTR pszOptions, CString parts[3])
{
    parts[0].Empty();
    parts[1].Empty();
    parts[2].Empty();
    const CString strOptions(pszOptions != nullptr ? pszOptions : "");
    const int nFirst = strOptions.Find(':');
    if (nFirst < 0)
        return;
    parts[0] = strOptions.Left(nFirst);
    const int nSecond = strOptions.Find(':', nFirst + 1);
    if (nSecond < 0) {
        parts[1] = strOptions.Mid(nFirst + 1);
        return;
    }
    parts[1] = strOptions.Mid(nFirst + 1, nSecond - nFirst - 1);
    parts[2] = strOptions.Mid(nSecond + 1);
}

BOOL CBOOLFieldVal::Matches(const CFieldMatchData* pCondition, CReg*, int) const
{
    const CBOOLFieldMatchData* c = dynamic_cast<const CBOOLFieldMatchData*>(pCondition);
    // The value test is worked out whatever the mode; a condition of another class or a flag not
    // set makes it FALSE.
    return MatchesByMode(this, pCondition, c != nullptr && IsSet() && c->AcceptsSetting(m_value));
}

CFieldCompareData* CBOOLFieldVal::CreateCompareData(EField nField, CReg*, BOOL) const
{
    return new CBOOLFieldCompareData(nField, TRUE);
}

CFieldMatchData* CBOOLFieldVal::CreateMatchData(EField nField, CReg*) const
{
    // Starts as a search for FALSE whatever this value holds; AppendEqualsCondition is the one
    // that copies the value.
    return new CBOOLFieldMatchData(nField, MATCH_MODE_VALUE, 0);
}

void CBOOLFieldVal::AppendEqualsCondition(CEntMatchData& condition) const
{
    CBOOLFieldMatchData* p = new CBOOLFieldMatchData(m_nField);
    // For a flag not set, CopyFrom makes this a search for flags not set.
    p->CopyFrom(this);
    AppendFieldCondition(condition, p);
}

BOOL CBOOLFieldVal::ApplyReplace(const CFieldReplaceData* pReplace)
{
    const CBOOLFieldReplaceData* r = dynamic_cast<const CBOOLFieldReplaceData*>(pReplace);
    if (r == nullptr)
        return FALSE;
    // Stays FALSE for an unknown mode, so nothing is replaced then. The "!" on both sides compares
    // truth values, so that 1 and another nonzero number count as the same setting.
    BOOL bQualifies = FALSE;
    if (r->m_nMode == MATCH_MODE_NOT_SET)
        bQualifies = IsNotSet();
    else if (r->m_nMode == MATCH_MODE_ANY)
        bQualifies = IsSet();
    else if (r->m_nMode == MATCH_MODE_VALUE)
        bQualifies = IsSet() ? (!m_value == !r->m_bFindSetting) : !r->m_bFindSetting;
    if (!bQualifies)
        return FALSE;
    // Clearing goes before the new setting, which is then ignored. The result tells whether
    // anything changed: clearing a flag already not set returns FALSE.
    if (r->m_bClear) {
        const BOOL bWasSet = IsSet();
        m_bNotSet = TRUE;
        return bWasSet;
    }
    // A flag that already has the new setting is no change. One not set is: with a new setting of
    // FALSE it becomes a set FALSE and the result is TRUE.
    if (IsSet() && !m_value == !r->m_bNewSetting)
        return FALSE;
    SetValue(r->m_bNewSetting);
    return TRUE;
}

CFieldReplaceData* CBOOLFieldVal::CreateReplaceData(EField nField) const
{
    CBOOLFieldReplaceData* p = new CBOOLFieldReplaceData(nField);
    // Otherwise the setting keeps the constructor's mode, which already searches for flags not
    // set.
    if (IsSet())
        p->InitFromValue(this);
    return p;
}

CString CBOOLFieldVal::GetText() const { return GetTextInContext(nullptr); }

CString CBOOLFieldVal::GetTextInContext(CReg* pContext, const CFieldCompareData*) const
{
    if (IsNotSet() || (!m_value && IsFalseShownEmpty(pContext, m_nField)))
        return CString();
    return GetPlainWord(GetSettingWords(pContext, m_nField), m_value ? 1 : 0);
}

// Builds the form SplitImportOptions takes apart: patterns "n" and "y" give "n:y", and a third
// pattern "x" gives "n:y:x". The first colon is written even when the patterns are missing.
CString CBOOLFieldVal::GetDefaultText() const
{
    const CStringArray& alt = GetAltWords(nullptr, m_nField);
    CString strText =
        (alt.GetSize() > 0 ? alt.GetAt(0) : CString()) + ":" + (alt.GetSize() > 1 ? alt.GetAt(1) : CString());
    if (alt.GetSize() > 2 && !alt.GetAt(2).IsEmpty())
        strText += ":" + alt.GetAt(2);
    return strText;
}

CString CBOOLFieldVal::GetImportOptionsText(LPCTSTR pszOptions) const
{
    const CStringArray& words = GetSettingWords(nullptr, m_nField);
    const CStringArray& alt = GetAltWords(nullptr, m_nField);
    CString parts[3];
    SplitImportOptions(pszOptions, parts);
    // The first two parts are replaced as a pair, so options such as "n:" do not mix a given FALSE
    // pattern with a default TRUE one. The not-set part gets its default separately.
    if (parts[0].IsEmpty() || parts[1].IsEmpty()) {
        parts[0] = alt.GetSize() > 0 ? alt.GetAt(0) : CString();
        parts[1] = alt.GetSize() > 1 ? alt.GetAt(1) : CString();
    }
    if (parts[2].IsEmpty() && alt.GetSize() > 2)
        parts[2] = alt.GetAt(2);
    // Words "No" and "Yes" with patterns "n" and "y" read "No='n', Yes='y'".
    CString strText = GetPlainWord(words, 0) + "='" + parts[0] + "', " + GetPlainWord(words, 1) + "='" + parts[1] + "'";
    if (words.GetSize() > 2)
        strText += ", " + GetPlainWord(words, 2) + "='" + parts[2] + "'";
    // GetPlainWord has already cleaned the words; this removes any "&" that came in with the
    // patterns.
    RemoveChar(strText, '&');
    return strText;
}

CString CBOOLFieldVal::GetEditText() const { return GetPlainWord(GetSettingWords(nullptr, m_nField), m_value ? 1 : 0); }

int CBOOLFieldVal::DecodeImportText(CReg*, LPCTSTR pszText, LPCTSTR pszOptions, CFieldValArray& values)
{
    values.DeleteAll();
    const CString strText(pszText != nullptr ? pszText : "");
    CString parts[3];
    SplitImportOptions(pszOptions, parts);
    int nDecided = -1; // 0 FALSE, 1 TRUE, 2 not set
    // The parts are tried in the order FALSE, TRUE, not set, and the first match ends the search,
    // so a pattern listed under both FALSE and TRUE gives FALSE.
    for (int nPart = 0; nPart < 3 && nDecided < 0; ++nPart) {
        CStringArray patterns;
        SplitString(parts[nPart], &patterns, ", ", 0, 0, '(', ')');
        for (INT_PTR i = 0; i < patterns.GetSize(); ++i) {
            if (CompareNoCase1252(patterns.GetAt(i), strText) == 0) {
                nDecided = nPart;
                break;
            }
        }
    }
    if (nDecided < 0) {
        // Text that no pattern matches is refused, with the array left empty; empty text that no
        // pattern matches means not set.
        if (!strText.IsEmpty())
            return 0;
        nDecided = 2;
    }
    CBOOLFieldVal* pValue = new CBOOLFieldVal(m_nField);
    // For not set the new value is left as constructed, which relies on a fresh flag starting out
    // not set.
    if (nDecided != 2)
        pValue->SetValue(nDecided == 1);
    values.Add(pValue);
    return int(values.GetSize());
}

CString CBOOLFieldVal::FormatWithParams(const CStringArray& params, CReg* pContext, int) const
{
    // The first parameter stands for FALSE and the second for TRUE. With a single parameter "off",
    // FALSE gives "off" and TRUE falls through to its setting word.
    if (!m_value && params.GetSize() >= 1)
        return params.GetAt(0);
    if (m_value && params.GetSize() >= 2)
        return params.GetAt(1);
    return GetPlainWord(GetSettingWords(pContext, m_nField), m_value ? 1 : 0);
}

// Uses the letters the flag's condition writes in its text form, not the user's words.
CString CBOOLFieldVal::GetCanonicalText() const { return m_bNotSet ? CString() : TriStateToLetter(m_value ? 1 : 0); }

CString CBOOLFieldVal::GetXmlTypeName() const { return CString("bool"); }

CString CBOOLFieldVal::GetXmlValue() const { return CString(m_value ? "1" : "0"); }
