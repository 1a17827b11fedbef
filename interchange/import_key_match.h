// CImportKeyMatch: finding the records of a register that an import record (or the
// part of it that describes a linked record) names by its unique-key values, through
// an index of the register ("d-uniq" unless the link names another).
//
// Values identify a record only when they give one of the register's required key
// fields (the surname of a contact, the name of an animal), or any key field when the
// register requires none: a row whose key fields are empty, or give only a contact's
// title, never picks out an unrelated record.
#pragma once

#include "fields/ent_match_data.h"
#include "fields/field_array.h"

#include <string>

class CEnt;
class CFieldVal;
class CReg;
class CRegIndex;

// The kind of record an import makes for a link (1 made as a sire, 2 as a dam; 0 for
// links that make plain records).
DWORD GetLinkRecordKind(const CReg& reg, EField nLink);

// The fields by which values identify a record of the register: its required key fields
// (see above); none when it requires no key field.
void GetIdentifyingFields(const CReg& reg, CFieldArray& fields);

class CImportKeyMatch {
public:
    // pszIndexName: the index searched (empty or null: "d-uniq"). bKeyText: GetKeyText is
    // wanted (most searches never need it, and its texts are costly to make).
    explicit CImportKeyMatch(CReg* pRegister, LPCTSTR pszIndexName = nullptr, BOOL bKeyText = FALSE);

    // Adds an equality condition for a set value of a key field not covered yet; FALSE
    // when the value adds nothing.
    BOOL AddValue(const CFieldVal& value);
    BOOL IsEmpty() const { return m_condition.GetCount() == 0; }
    BOOL Covers(EField nField) const { return m_covered.Contains(nField); }
    // The values can pick out a record (see above).
    BOOL CanIdentify() const;

    // Index positions of the matching records, in index order; -1 when none (also when
    // the values cannot identify a record or the register has no such index).
    int FindFirst() const { return FindFrom(0); }
    int FindNext(int nPosition) const { return FindFrom(nPosition + 1); }
    DWORD RecordAt(int nPosition) const;
    // The first matching record; NO_RECORD when none.
    DWORD FindFirstRecord() const;
    // No key field that the values leave out has a value in the record.
    BOOL IsExact(DWORD nRecord) const;
    // The first exact match from a position on; NO_RECORD when none.
    DWORD FindFirstExact(int nPosition) const;
    // Whether the record matches the condition (a record not in the index yet).
    BOOL Matches(const CEnt& record) const;

    CReg* GetRegister() const { return m_pRegister; }
    CRegIndex* GetIndex() const { return m_pIndex; }
    // The register's name, then ":" and the text of each value added; empty unless asked
    // for when made.
    const CString& GetKeyText() const { return m_strKeyText; }
    // The values added, each by its field and its whole text, when every one is a plain
    // text (whose condition it decides alone); null otherwise. Two matches over the same
    // index with the same such key find the same records.
    const std::string* GetTextValuesKey() const { return m_bTextValuesOnly ? &m_textValuesKey : nullptr; }
    const CEntMatchData& GetCondition() const { return m_condition; }

private:
    int FindFrom(int nStart) const;

    CReg* m_pRegister;
    CRegIndex* m_pIndex;
    CEntMatchData m_condition;
    CFieldArray m_covered;
    CString m_strKeyText;
    BOOL m_bKeyText;
    std::string m_textValuesKey;
    bool m_bTextValuesOnly = true;
};
