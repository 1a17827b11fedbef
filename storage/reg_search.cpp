// The register's part in searches: the fields the simple search looks in (pairs of a
// field, or of a link field and a field of the linked record) and the display columns
// of search results.
#include "fields/ent_compare_data.h"
#include "fields/ent_config.h"
#include "fields/ent_match_data.h"
#include "fields/field_array.h"
#include "fields/field_compare_data.h"
#include "fields/field_match_data.h"
#include "foundation/int_array_utils.h"
#include "foundation/string_array_codec.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"

#include <cstdlib>

namespace {

// A pair packs two field ids into one DWORD: 0x00120034 is link field 0x12 with field 0x34 of the
// linked record. A low half of field_none means that the high half is a field of this register
// itself.
EField FirstOfPair(DWORD nPair) { return static_cast<EField>(nPair >> 16); }
EField SecondOfPair(DWORD nPair) { return static_cast<EField>(nPair & 0xFFFF); }

} // namespace

// Hidden fields are left out too, and without a configuration the list comes back empty.
// CleanSimpleSearchFields also calls this on linked registers, so each register decides which of
// its own fields can be searched.
void CReg::GetSimpleSearchTextFields(CFieldArray& fields) const
{
    fields.RemoveAll();
    if (m_pConfig == nullptr)
        return;
    const CFieldArray& text = m_pConfig->GetTextFields();
    for (INT_PTR i = 0; i < text.GetSize(); ++i) {
        const EField nField = text[i];
        // Stamps and the history are the program's own bookkeeping, never searched.
        const BOOL bAdministrative = nField == g_date_created || nField == g_tod_created || nField == g_date_updated ||
                                     nField == g_tod_updated || nField == g_strmulti_history;
        if (!bAdministrative && !m_pConfig->m_hiddenFields.Contains(nField))
            fields.Add(nField);
    }
}

void CReg::GetSimpleSearchRefFields(CFieldArray& fields) const
{
    fields.RemoveAll();
    if (m_pConfig == nullptr)
        return;
    const CFieldArray& links = m_pConfig->GetRefFields();
    for (INT_PTR i = 0; i < links.GetSize(); ++i) {
        if (!m_pConfig->m_hiddenFields.Contains(links[i]))
            fields.Add(links[i]);
    }
}

// Null when there is no configuration, when the field is not a link field, or when it has no link
// slot. Callers test the result before they use it.
CReg* CReg::GetLinkedRegister(EField nLinkField) const
{
    if (m_pConfig == nullptr || !m_pConfig->GetRefFields().Contains(nLinkField))
        return nullptr;
    const int nSlot = m_pConfig->GetLinkSlotOfField(nLinkField);
    return nSlot >= 0 ? GetRegisterAt(m_pConfig->GetLinkTargetReg(nSlot)) : nullptr;
}

// Filters the pairs in place, keeping their order. The survivors are gathered in a second array,
// so the loop never removes from the array it is walking.
void CReg::CleanSimpleSearchFields(CDWordArray& pairs) const
{
    CFieldArray text;
    CFieldArray links;
    GetSimpleSearchTextFields(text);
    GetSimpleSearchRefFields(links);
    CDWordArray kept;
    for (INT_PTR i = 0; i < pairs.GetSize(); ++i) {
        const DWORD nPair = pairs[i];
        BOOL bKeep = FALSE;
        if (SecondOfPair(nPair) == field_none) {
            bKeep = text.Contains(FirstOfPair(nPair));
        } else if (links.Contains(FirstOfPair(nPair))) {
            const CReg* pLinked = GetLinkedRegister(FirstOfPair(nPair));
            if (pLinked != nullptr) {
                CFieldArray linkedText;
                // The linked register applies its own rules, so a field hidden over there drops
                // the pair here.
                pLinked->GetSimpleSearchTextFields(linkedText);
                bKeep = linkedText.Contains(SecondOfPair(nPair));
            }
        }
        // Of equal pairs the first one stays.
        if (bKeep && FindInt(kept, nPair) < 0)
            kept.Add(nPair);
    }
    pairs.Copy(kept);
}

// Works on a copy: the stored choice keeps even the pairs that are dropped here. The defaults step
// in only when no chosen pair survives, and as they are filtered too, the result can still be
// empty.
void CReg::GetSimpleSearchFields(CDWordArray& pairs) const
{
    pairs.Copy(m_simpleSearchFields);
    CleanSimpleSearchFields(pairs);
    if (pairs.GetSize() == 0 && m_pConfig != nullptr) {
        // The record type's default pairs.
        pairs.Copy(m_pConfig->m_columnCodes);
        CleanSimpleSearchFields(pairs);
    }
}

// Stores the pairs unfiltered, since GetSimpleSearchFields filters them on each read. Returns TRUE
// only for a real change, so setting the same pairs again does not mark the document modified.
BOOL CReg::SetSimpleSearchFields(const CDWordArray& pairs)
{
    if (pairs == m_simpleSearchFields)
        return FALSE;
    m_simpleSearchFields.Copy(pairs);
    if (m_pDoc != nullptr)
        m_pDoc->SetModifiedFlag();
    return TRUE;
}

CString CReg::SimpleSearchFieldsToText(const CDWordArray& pairs)
{
    // No pairs chosen: nothing stored (the codec would write an empty list as "a0,").
    if (pairs.GetSize() == 0)
        return CString();
    CStringArray texts;
    for (INT_PTR i = 0; i < pairs.GetSize(); ++i) {
        CString strValue;
        // Each pair is written as one decimal number: 0x00120034 becomes "1179700".
        strValue.Format("%lu", static_cast<unsigned long>(pairs[i]));
        texts.Add(strValue);
    }
    return EncodeStringArray(texts);
}

// Reads what SimpleSearchFieldsToText writes. Null or empty text is a success with no pairs; one
// bad entry fails the whole text and leaves the array empty, never half filled.
BOOL CReg::SimpleSearchFieldsFromText(const char* pszText, CDWordArray& pairs)
{
    pairs.RemoveAll();
    if (pszText == nullptr || *pszText == '\0')
        return TRUE;
    CStringArray texts;
    if (!DecodeStringArray(pszText, texts))
        return FALSE;
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        const CString& strValue = texts[i];
        char* pEnd = nullptr;
        const unsigned long nValue = std::strtoul(strValue, &pEnd, 10);
        // strtoul would also take leading blanks and a sign, and turn "-1" into a huge value, so
        // the first character must be a digit.
        const BOOL bDigitsOnly = !strValue.IsEmpty() && strValue[0] >= '0' && strValue[0] <= '9';
        // The end pointer rejects trailing characters, as in "12x". The range test matters where
        // unsigned long has 64 bits, as the cast to DWORD would cut off the upper half.
        if (!bDigitsOnly || pEnd == nullptr || *pEnd != '\0' || nValue > 0xFFFFFFFFul) {
            pairs.RemoveAll();
            return FALSE;
        }
        pairs.Add(DWORD(nValue));
    }
    return TRUE;
}

CString CReg::GetSimpleSearchPairName(DWORD nPair) const
{
    CString strName = GetFieldShortLabel(FirstOfPair(nPair));
    if (SecondOfPair(nPair) != field_none) {
        const CReg* pLinked = GetLinkedRegister(FirstOfPair(nPair));
        strName += ": ";
        if (pLinked != nullptr)
            strName += pLinked->GetFieldShortLabel(SecondOfPair(nPair));
    }
    return strName;
}

// Columns come in the order sort keys, condition fields, typical columns. A column named by
// several of them keeps its first place, because the helper below skips items already present.
void CReg::BuildSearchColumns(const CEntCompareData& order, const CEntMatchData& condition,
                              CRegIndexColItemArray& columns) const
{
    columns.RemoveAll();
    const auto add = [&](const CRegIndexColItem& item) {
        // A field passes if it has a slot or is one of the back-reference fields. Items without a
        // field pass as they are, and without a configuration nothing is filtered.
        if (item.m_nField != field_none && m_pConfig != nullptr && m_pConfig->GetFieldSlot(item.m_nField) < 0 &&
            !m_pConfig->m_backrefFields.Contains(item.m_nField))
            return;
        for (INT_PTR i = 0; i < columns.GetSize(); ++i) {
            if (columns[i] == item)
                return;
        }
        columns.Add(item);
    };
    for (INT_PTR i = 0; i < order.m_keys.GetSize(); ++i)
        add(CRegIndexColItem(order.m_keys[i]->m_nField));
    for (INT_PTR i = 0; i < condition.m_conditions.GetSize(); ++i) {
        const CFieldMatchData* pCondition = condition.m_conditions[i];
        if (pCondition != nullptr && pCondition->MatchesVaryingValues())
            add(CRegIndexColItem(pCondition->m_nField));
    }
    // The register's own typical columns replace the built-in ones; the two lists are never
    // merged.
    const CRegIndexColItemArray& typical = m_typicalColumns.GetSize() > 0 ? m_typicalColumns : m_builtInTypicalColumns;
    for (INT_PTR i = 0; i < typical.GetSize(); ++i)
        add(typical[i]);
}
