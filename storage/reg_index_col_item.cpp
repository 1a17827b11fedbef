/*
 * Models the display columns of a register index, where a column shows either one record field,
 * with an optional label of its own, or a text template expanded for each record. Lists are
 * gathered from an index's sort keys, conditions and extra columns, with Find keeping repeats out,
 * or are filled from a plain field list. Columns and lists convert to and from nested encoded
 * strings, and to and from archive blocks. Bad text yields FALSE and an empty result, while a bad
 * archive block throws a prompt exception.
 */
#include "storage/reg_index_col_item.h"

#include "fields/ent_compare_data.h"
#include "fields/ent_config.h"
#include "fields/ent_match_data.h"
#include "fields/field_array.h"
#include "fields/field_compare_data.h"
#include "fields/field_match_data.h"
#include "fields/field_val.h"
#include "fields/ref_field_val.h"
#include "foundation/prompt_exception.h"
#include "foundation/string_array_codec.h"
#include "storage/archive_checksum.h"
#include "storage/archive_string.h"
#include "storage/reg.h"
#include "storage/reg_errors.h"
#include "storage/reg_field_val_getter.h"
#include "storage/reg_index.h"

#include <cstdlib>

namespace {

// Opens every stored column, so a read that has lost its place in the archive stops at the next
// column instead of taking stray bytes for a field number.
constexpr WORD kColumnMagic = 0xFD17;
// Far more columns than a record type has fields: a count beyond it is damage.
constexpr DWORD kMaxColumns = 4096;

// Accepts a decimal number only when it runs to the end of the text: "12" gives 12, "12x" is
// refused because parsing stops at the x. nValue is untouched on failure.
BOOL ParseInteger(const CString& strText, int& nValue)
{
    if (strText.IsEmpty())
        return FALSE;
    char* pEnd = nullptr;
    const long n = std::strtol(strText, &pEnd, 10);
    if (pEnd == nullptr || *pEnd != '\0')
        return FALSE;
    nValue = int(n);
    return TRUE;
}

} // namespace

void CRegIndexColItem::Clear()
{
    m_nField = field_none;
    m_strLabel.Empty();
    m_strText.Empty();
}

// A column is one kind or the other: without a field it needs template text, and with a field from
// 1 to 88 it must have none. The label plays no part.
BOOL CRegIndexColItem::IsValid() const
{
    if (m_nField == field_none)
        return !m_strText.IsEmpty();
    return m_nField >= 1 && m_nField <= 88 && m_strText.IsEmpty();
}

BOOL CRegIndexColItem::IsEqual(const CRegIndexColItem& other) const
{
    return m_nField == other.m_nField && m_strText == other.m_strText && m_strLabel == other.m_strLabel;
}

CString CRegIndexColItem::ToString() const
{
    CStringArray items;
    items.Add("a");
    CString strField;
    strField.Format("%d", int(m_nField));
    items.Add(strField);
    items.Add(m_strLabel);
    items.Add(m_strText);
    return EncodeStringArray(items);
}

// Reverses ToString: exactly four items, the marker "a", field number, label and template text. On
// any failure the column is left cleared, never half filled.
BOOL CRegIndexColItem::FromString(LPCTSTR pszText)
{
    CStringArray items;
    int nField = 0;
    if (pszText == nullptr || !DecodeStringArray(pszText, items) || items.GetSize() != 4 || items[0] != "a" ||
        !ParseInteger(items[1], nField) || nField < 0 || nField > 88) {
        Clear();
        return FALSE;
    }
    m_nField = static_cast<EField>(nField);
    m_strLabel = items[2];
    m_strText = items[3];
    // The range test above lets through combinations that make no column, such as field 5 together
    // with template text.
    if (!IsValid()) {
        Clear();
        return FALSE;
    }
    return TRUE;
}

void CRegIndexColItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ArWriteWord(ar, kColumnMagic);
        ArWriteWord(ar, 0);
        ArWriteDWord(ar, DWORD(m_nField));
        ArWriteString(ar, m_strLabel);
        ArWriteString(ar, m_strText);
        return;
    }
    Clear();
    if (ArReadWord(ar) != kColumnMagic)
        ThrowPromptException(IDS_INDEX_COLUMN_EXPECTED, 1);
    if (ArReadWord(ar) != 0)
        ThrowPromptException(IDS_UNSUPPORTED_INDEX_COLUMN, 2);
    // Read unsigned, so the single upper bound also refuses a stored negative: -1 comes back as
    // 0xFFFFFFFF.
    const DWORD nField = ArReadDWord(ar);
    if (nField > 88)
        ThrowPromptException(IDS_INDEX_COLUMN_CORRUPTED, 3);
    // Both strings are read into locals first, so if a read throws the column stays cleared.
    CString strLabel = ArReadString(ar);
    CString strText = ArReadString(ar);
    m_nField = static_cast<EField>(nField);
    m_strLabel = strLabel;
    m_strText = strText;
}

// Order counts, and so do labels: the same columns in another sequence are unequal.
BOOL CRegIndexColItemArray::operator==(const CRegIndexColItemArray& other) const
{
    if (GetSize() != other.GetSize())
        return FALSE;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (!GetAt(i).IsEqual(other.GetAt(i)))
            return FALSE;
    }
    return TRUE;
}

// An own label wins over the register's heading. A template column has only its label, so without
// one its heading is empty.
CString CRegIndexColItem::GetFieldHeading(const CReg* pRegister) const
{
    if (m_nField == field_none || !m_strLabel.IsEmpty() || pRegister == nullptr)
        return m_strLabel;
    return pRegister->GetFieldColumnHeading(m_nField);
}

// The register must not be null here, unlike in GetFieldHeading. An unset or missing value gives
// an empty cell.
CString CRegIndexColItem::GetCellText(CReg* pRegister, DWORD nRecord) const
{
    if (m_nField == field_none) {
        const CString strText = pRegister->ExpandFieldTemplate(nRecord, m_strText, "", "");
        // The bracket function expander is an optional hook; while it is null the expanded
        // template is shown as it stands.
        return CReg::s_pfnExpandBracketFunctions != nullptr ? CReg::s_pfnExpandBracketFunctions(strText) : strText;
    }
    CRegFieldValGetter getter;
    const CFieldVal* pValue = getter.Fetch(pRegister, nRecord, m_nField);
    if (pValue == nullptr || !pValue->IsSet())
        return CString();
    if (dynamic_cast<const CRefFieldVal*>(pValue) != nullptr)
        return pValue->FormatWithParams(CStringArray(), pRegister, 0);
    return pValue->GetTextInContext(pRegister);
}

// The earliest source decides a column's place and label. With sort keys 5 and 9 and a varying
// condition on 9, the list starts 5, 9. Since the list is emptied first, it must not be one of the
// arrays read below.
void CRegIndexColItemArray::BuildFromCompareData(CReg* pReg, const CEntCompareData* pOrder,
                                                 const CEntMatchData* pCondition, const CRegIndex* pIndex, BOOL)
{
    RemoveAll();
    const CEntConfig* pConfig = pReg != nullptr ? pReg->GetConfig() : nullptr;
    // Refuses fields that the record type has neither as its own nor as back references. Without a
    // configuration every field column is refused and only templates pass.
    auto offer = [&](const CRegIndexColItem& item) {
        if (item.m_nField != field_none && (pConfig == nullptr || (pConfig->m_allFields.Find(item.m_nField) < 0 &&
                                                                   pConfig->m_backrefFields.Find(item.m_nField) < 0)))
            return;
        if (Find(item) < 0)
            Add(item);
    };
    for (int i = 0; pOrder != nullptr && i < pOrder->GetCount(); ++i)
        offer(CRegIndexColItem(pOrder->m_keys[i]->m_nField));
    // Conditions whose matching records may differ in the field earn a column; for the others it
    // is left out.
    for (int i = 0; pCondition != nullptr && i < pCondition->GetCount(); ++i)
        if (pCondition->m_conditions[i]->MatchesVaryingValues())
            offer(CRegIndexColItem(pCondition->m_conditions[i]->m_nField));
    for (INT_PTR i = 0; pReg != nullptr && i < pReg->m_typicalColumns.GetSize(); ++i)
        offer(pReg->m_typicalColumns[i]);
    for (INT_PTR i = 0; pIndex != nullptr && i < pIndex->m_extraColumns.GetSize(); ++i)
        offer(pIndex->m_extraColumns[i]);
}

// Labels are ignored: two columns for the same field count as the same even when labelled
// differently, and templates are compared by their text.
int CRegIndexColItemArray::Find(const CRegIndexColItem& item) const
{
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        const CRegIndexColItem& column = GetAt(i);
        if (column.m_nField != field_none ? column.m_nField == item.m_nField
                                          : item.m_nField == field_none && column.m_strText == item.m_strText)
            return int(i);
    }
    return -1;
}

int CRegIndexColItemArray::FindByField(EField nField) const
{
    // Template columns all carry field_none, so a search for it would hit an arbitrary one of
    // them.
    if (nField == field_none)
        return -1;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (GetAt(i).m_nField == nField)
            return int(i);
    }
    return -1;
}

CString CRegIndexColItemArray::ToString() const
{
    CStringArray items;
    items.Add("a");
    CString strCount;
    strCount.Format("%d", int(GetSize()));
    items.Add(strCount);
    for (INT_PTR i = 0; i < GetSize(); ++i)
        items.Add(GetAt(i).ToString());
    return EncodeStringArray(items);
}

// All or nothing: one bad column empties the list. The count may be lower than the items present,
// the rest being ignored; two columns need at least four items, the marker and the count included.
BOOL CRegIndexColItemArray::FromString(LPCTSTR pszText)
{
    RemoveAll();
    CStringArray items;
    int nCount = 0;
    if (pszText == nullptr || !DecodeStringArray(pszText, items) || items.GetSize() < 2 || items[0] != "a" ||
        !ParseInteger(items[1], nCount) || nCount < 0 || nCount > items.GetSize() - 2)
        return FALSE;
    for (int i = 0; i < nCount; ++i) {
        CRegIndexColItem item;
        if (!item.FromString(items[2 + i])) {
            RemoveAll();
            return FALSE;
        }
        Add(item);
    }
    return TRUE;
}

void CRegIndexColItemArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ArWriteDWord(ar, DWORD(GetSize()));
        for (INT_PTR i = 0; i < GetSize(); ++i)
            ElementAt(i).Serialize(ar);
        return;
    }
    RemoveAll();
    const DWORD nCount = ArReadDWord(ar);
    // Checked before the loop, so a damaged count cannot drive a long run of reads.
    if (nCount > kMaxColumns)
        ThrowPromptException(IDS_INDEX_COLUMN_CORRUPTED, 4);
    for (DWORD i = 0; i < nCount; ++i) {
        CRegIndexColItem item;
        item.Serialize(ar);
        Add(item);
    }
}

// Takes the fields in the given order, repeats included, with no check against the record type.
void CRegIndexColItemArray::SetFields(const CFieldArray& fields)
{
    RemoveAll();
    for (INT_PTR i = 0; i < fields.GetSize(); ++i)
        Add(CRegIndexColItem(fields[i]));
}

// The two layouts are not told apart here, so the caller must pass the flag that fits the stored
// version. In the older layout the list is replaced only once the whole field array has been read.
void CRegIndexColItemArray::Load(CArchive& ar, BOOL bColumnBlocks)
{
    if (bColumnBlocks) {
        Serialize(ar);
        return;
    }
    CFieldArray fields;
    fields.Serialize(ar);
    SetFields(fields);
}
