// One text field of many records of a register, read without building the records: a
// record still packed gives the field's text straight from its bytes, decoded into a
// buffer the reader reuses, so that a scan of every record allocates nothing per record;
// a record in memory (or of an older layout, or damaged) gives it through the
// single-field getter, which reports damage. The text is what the getter's text gives,
// empty when the field is not set.
#pragma once

#include "storage/packed_record.h"
#include "storage/reg_field_val_getter.h"

#include <memory>
#include <vector>

class CReg;

class CRegTextReader {
public:
    CRegTextReader(CReg& reg, EField nField);
    CRegTextReader(const CRegTextReader&) = delete;
    CRegTextReader& operator=(const CRegTextReader&) = delete;

    // The record's text; valid until the next read.
    const CString& Read(DWORD nRecord);

private:
    CReg& m_reg;
    EField m_nField;
    std::unique_ptr<CPackedTextLocator> m_pLocator; // null when the field is no text of the current layout
    CRegFieldValGetter m_getter;
    CString m_strText;
};

// The record's packed field part, when it is packed (not in memory): FALSE otherwise.
BOOL GetPackedFieldPart(const CReg& reg, DWORD nRecord, const BYTE*& pData, int& nLength);

// The distinct texts of each field over the records in use, each once as stored, in the
// order of the records that first hold them, empty texts left out: one pass over the
// records for all the fields, a text that many records share decoded once.
void CollectDistinctTexts(CReg& reg, const std::vector<EField>& fields, const std::vector<CStringArray*>& texts);
void CollectDistinctTexts(CReg& reg, EField nField, CStringArray& texts);
