// One display column of an index: a field, or a template text producing the cell
// text, with a heading that overrides the field's own.
//
// Stored form: WORD 0xFD17, WORD version 0, DWORD field id, the label and the output
// text as archive strings. Text form: the string-array codec over "a", the field id,
// the label and the output text.
#pragma once

#include "foundation/array_ex.h"

enum EField : int;

class CEntCompareData;
class CEntMatchData;
class CFieldArray;
class CReg;
class CRegIndex;

class CRegIndexColItem {
public:
    CRegIndexColItem() = default;
    explicit CRegIndexColItem(EField nField) : m_nField(nField) {}
    CRegIndexColItem(LPCTSTR pszLabel, LPCTSTR pszText) : m_strLabel(pszLabel), m_strText(pszText) {}

    void Clear();
    BOOL IsValid() const;
    BOOL IsEqual(const CRegIndexColItem& other) const;
    BOOL operator==(const CRegIndexColItem& other) const { return IsEqual(other); }
    CString ToString() const;
    BOOL FromString(LPCTSTR pszText);
    void Serialize(CArchive& ar);
    // The column's own heading when it has no field or a heading of its own, else the
    // field's column heading in the register.
    CString GetFieldHeading(const CReg* pRegister) const;
    // What the index list shows in this column for the record: a field's value read
    // from the packed record (a link: the linked record's name), or the template
    // expanded for the record with its bracket functions evaluated.
    CString GetCellText(CReg* pRegister, DWORD nRecord) const;

    EField m_nField = static_cast<EField>(0); // no field: a template column
    CString m_strLabel;
    CString m_strText;
};

// Each column in its own stored form.
template <>
inline void SerializeElements<CRegIndexColItem>(CArchive& ar, CRegIndexColItem* pItems, INT_PTR nCount)
{
    for (INT_PTR i = 0; i < nCount; ++i)
        pItems[i].Serialize(ar);
}

class CRegIndexColItemArray : public CArrayEx<CRegIndexColItem, const CRegIndexColItem&> {
public:
    BOOL operator==(const CRegIndexColItemArray& other) const;
    BOOL operator!=(const CRegIndexColItemArray& other) const { return !(*this == other); }
    int FindByField(EField nField) const;
    // The first item that stands for the same column: the same field, or for a column
    // without field the same template text; headings are not compared. -1 when none.
    int Find(const CRegIndexColItem& item) const;
    CString ToString() const;
    BOOL FromString(LPCTSTR pszText);
    // DWORD count, then each column's stored form.
    void Serialize(CArchive& ar) override;
    // One column per field id.
    void SetFields(const CFieldArray& fields);
    // The display columns for a sort order and a condition set: the sort fields, the
    // fields whose conditions let values vary, the register's default columns, then the
    // index's extra columns; each once, and only fields the record type has (its own or
    // its counts of linked records).
    void BuildFromCompareData(CReg* pReg, const CEntCompareData* pOrder, const CEntMatchData* pCondition,
                              const CRegIndex* pIndex = nullptr, BOOL bUserIndex = FALSE);
    // Reads the column blocks, or in the older form a field-id list.
    void Load(CArchive& ar, BOOL bColumnBlocks);
};
