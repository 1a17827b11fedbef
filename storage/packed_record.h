// The packed form of a record's fields, as kept in its cluster (and in the paging
// file of pre-change versions).
//
// Field part:
//   BYTE record type (the dictionary's type byte), BYTE layout version,
//   BYTE integer-group marker (1; 0 read as "no integer group") when the version is
//   above the marker threshold, then up to seven groups, each present only when the
//   record type's list of that kind is not empty, in this order:
//     flags     2 bits per field: 00 not set, 01 false, 10 true (11 leaves it alone)
//     texts     1 presence bit per field, then the set values
//     dates     likewise           times, currency, (links), integers likewise
//     links     per field a presence bit, followed at once by 20 bits of record number
// Bit strings fill bytes from bit 0x80 down and end on a byte boundary.
// Values (little-endian):
//   currency  BYTE 1, DWORD packed amount                         (BYTE 0: not set)
//   date      WORD year, BYTE day, BYTE month                     (WORD 0: not set)
//   time      WORD minutes since midnight + 1 (1..1440)           (WORD 0: not set)
//   integer   BYTE b: bit 7 sign, bits 5-6 form, bits 0-4 low bits of the magnitude;
//             form 0: magnitude b & 31; form 2: + 32 * next byte; form 3: next DWORD;
//             form 1 (0x20): not set. 1,000,000,000 reads as not set.
//   text      with a token store: the tokenised string's packed form; otherwise
//             t = 128..254: t - 128 raw bytes; 255: DWORD length and the bytes;
//             1..127: t - 1 characters as 6-bit codes; 0: not set.
#pragma once

#include "foundation/byte_buffer.h"

#include <vector>

enum EField : int;

class CEnt;
class CEntConfig;
class CFieldArray;
class CFieldVal;
class CTokenStore;

// A record's packed bytes; the cluster keeps its buffer in the same type.
typedef CByteBuffer CPackedData;

// The layout that packing writes for every record type, and the version above which
// the integer-group marker byte is present.
constexpr BYTE PACKED_LAYOUT_VERSION = 1;
constexpr BYTE PACKED_MARKER_THRESHOLD = 0;

// Group numbers, in packing order.
enum : int {
    PACKED_GROUP_FLAGS = 0,
    PACKED_GROUP_TEXTS,
    PACKED_GROUP_DATES,
    PACKED_GROUP_TIMES,
    PACKED_GROUP_CURRENCY,
    PACKED_GROUP_LINKS,
    PACKED_GROUP_INTEGERS,
    PACKED_GROUP_COUNT
};

// What packing needs of the register: the token store of a tokenised text field.
class CPackContext {
public:
    virtual ~CPackContext() = default;
    // Null when the field's texts are kept plainly.
    virtual CTokenStore* GetFieldTokenStore(EField nField) const = 0;
};

// Appends the record's field part. Never fails.
void PackEnt(const CEnt& ent, const CPackContext* pContext, CPackedData& out);

// Fills a record (whose values are all not set) from a field part; FALSE when the
// bytes are not a valid field part of the record's type.
BOOL UnpackEnt(CEnt& ent, const CPackContext* pContext, const BYTE* pData, int nLength);

// Refills only the fields marked in pbWanted (indexed by field id) from a field part,
// skipping the others: a scan that needs a few fields of every record reuses one record
// object. The wanted fields the bytes do not set become not set. FALSE when the bytes
// are not a valid field part of the record's type.
BOOL UnpackSelectedFields(CEnt& ent, const CPackContext* pContext, const BYTE* pData, int nLength,
                          const CFieldArray& wanted, const BYTE* pbWanted);

// One field read straight from a field part: a new value object (the caller owns it),
// or null when the bytes are not valid or the field is in no group. The prototype
// record answers the record type's questions (its old layouts).
CFieldVal* ReadPackedField(const CEnt& prototype, const CPackContext* pContext, const BYTE* pData, int nLength,
                           EField nField);

// Finds text fields' values in field parts of the current layout without decoding
// anything else: a scan that tests one field of every record reads it in place, and one
// that reads several finds them all in one pass over the record's texts.
class CPackedTextLocator {
public:
    CPackedTextLocator(const CEntConfig& config, const CPackContext* pContext, EField nField);
    CPackedTextLocator(const CEntConfig& config, const CPackContext* pContext, const std::vector<EField>& fields);

    // Whether every field is a text field of the record type's current layout.
    BOOL IsUsable() const { return m_bUsable; }
    // The first field's packed bytes in a field part (*ppValue, their count answered), 0
    // when the field is not set, -1 when the bytes are not a field part of the current
    // layout that reaches the value.
    int Locate(const BYTE* pData, int nLength, const BYTE** ppValue) const;
    // Every field's packed bytes and their count (0 when it is not set), in the order the
    // fields were given; FALSE when the bytes are not a field part of the current layout
    // that reaches them all.
    BOOL LocateAll(const BYTE* pData, int nLength, const BYTE** pValues, int* pLengths) const;
    // The text of a value found for field k (its bytes and their count), decoded into
    // strText, whose buffer is reused; FALSE when the bytes are not a valid text.
    BOOL Decode(const BYTE* pValue, int nLength, CString& strText, size_t k = 0) const;

private:
    const CEntConfig& m_config;
    const CFieldArray& m_texts;
    int m_nFlagBytes = 0; // the flag group's bit string
    BOOL m_bUsable = FALSE;
    // The fields' places in the text group, and per place up to the last of them whether
    // it is tokenised and which field it is (-1: none).
    std::vector<int> m_indexes;
    std::vector<bool> m_tokenised;
    std::vector<int> m_fieldAt;
    std::vector<const CTokenStore*> m_stores; // per field, its own when it is tokenised
};

// The 6-bit text alphabet: the code of a character, or -1.
int GetSixBitCode(BYTE ch);
