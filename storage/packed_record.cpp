/*
 * Packs a record's field values into a compact byte string and reads them back: the whole record,
 * chosen fields, one field, or just the place of certain texts. After a short header the fields go
 * group by group: a bit string with their presence, padded to whole bytes, then the values marked
 * present, in list order. Flags and links live entirely in the bit string. No value carries its
 * field or offset, so a reader must step over everything before the one it wants, using the field
 * lists of the stored layout version. Nor do the bytes say whether a text is tokenised: writer and
 * reader need contexts that agree.
 */
#include "storage/packed_record.h"

#include "fields/bool_field_val.h"
#include "fields/currency_field_val.h"
#include "fields/date_field_val.h"
#include "fields/ent_config.h"
#include "fields/int_field_val.h"
#include "fields/ref_field_val.h"
#include "fields/text_field_val.h"
#include "fields/time_of_day_field_val.h"
#include "platform/core/byte_order.h"
#include "storage/bit_stream.h"
#include "storage/ent.h"
#include "storage/token_store.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A character's position is its six-bit code: space 0, a 1, y 24, A 25, digit zero 48. The order
// is part of the stored format, so moving a character changes how packed texts read back. The
// letters x, z, Q, X and Z have no code, and a text holding one is written raw.
const char kSixBitAlphabet[] = " abcdefghijklmnopqrstuvwyABCDEFGHIJKLMNOPRSTUVWY0123456789,.+;\n\r";

// The inverse of the alphabet, indexed by byte value; -1 marks a character without a code. The
// entries are explicitly signed because plain char may be unsigned.
struct CSixBitTable {
    signed char codes[256];
    CSixBitTable()
    {
        std::memset(codes, -1, sizeof codes);
        // Stops at 64, so the string's closing NUL keeps -1.
        for (int i = 0; i < 64; ++i)
            codes[BYTE(kSixBitAlphabet[i])] = static_cast<signed char>(i);
    }
};

const CSixBitTable& SixBit()
{
    // Built on the first call, which the language makes safe between threads; afterwards the table
    // is only read.
    static const CSixBitTable table;
    return table;
}

// A decoded integer equal to this counts as not set. Its bytes are still counted as taken, so the
// values after it stay in step.
constexpr int kNoInteger = 1000000000;

// The order of the returned list fixes both the bit positions and the order of the values, so
// packing and unpacking must go through the same list. The default case serves the integers and
// any other group number.
const CFieldArray& CurrentList(const CEntConfig& config, int nGroup)
{
    switch (nGroup) {
        case PACKED_GROUP_FLAGS: return config.GetBoolFields();
        case PACKED_GROUP_TEXTS: return config.GetTextFields();
        case PACKED_GROUP_DATES: return config.GetDateFields();
        case PACKED_GROUP_TIMES: return config.GetTimeFields();
        case PACKED_GROUP_CURRENCY: return config.GetCurrencyFields();
        case PACKED_GROUP_LINKS: return config.GetRefFields();
        default: return config.GetIntFields();
    }
}

BOOL IsSet(const CFieldVal* p) { return p != nullptr && !p->m_bNotSet; }

// The record's current value of a field of its type by the field's slot, as FindFieldVal
// answers it: packing and unpacking ask for every field of every record.
CFieldVal* CurrentValue(const CEnt& ent, const CEntConfig& config, EField nField)
{
    const int nSlot = config.GetFieldSlot(nField);
    // A field the configuration gives no slot is a caller's error and throws, unlike a field that
    // merely has no value.
    if (nSlot < 0)
        AfxThrowInvalidArgException();
    const CFieldValArray& values = ent.GetValues();
    // The value array may be shorter than the slot numbers; a slot past its end means the record
    // has no value object for the field.
    return nSlot < values.GetSize() ? values.GetAt(nSlot) : nullptr;
}

// A value worth a presence bit in its group: set and holding what a reader takes back as
// set. A date without a year reads back as the 2-byte not-set form, so writing its 4
// bytes would put every later value of the record out of step.
BOOL IsStoredValue(int nGroup, const CFieldVal* p)
{
    if (!IsSet(p))
        return FALSE;
    return nGroup != PACKED_GROUP_DATES || static_cast<const CDateFieldVal*>(p)->m_value.m_nYear != 0;
}

void AppendByte(CPackedData& out, BYTE b) { out.Append(&b, 1); }

void AppendWord(CPackedData& out, WORD w)
{
    BYTE bytes[2];
    WriteLE16(bytes, w);
    out.Append(bytes, 2);
}

void AppendDWord(CPackedData& out, DWORD d)
{
    BYTE bytes[4];
    WriteLE32(bytes, d);
    out.Append(bytes, 4);
}

// The first byte holds the sign in 0x80, the form in 0x60 and the low five bits of the magnitude.
// Up to 31 takes one byte, up to 8191 two, anything larger five.
void WriteInteger(CPackedData& out, int nValue)
{
    const BYTE nSign = nValue < 0 ? 0x80 : 0;
    // Negating as unsigned keeps the smallest int well defined: its magnitude becomes 0x80000000.
    const DWORD nMag = nValue < 0 ? DWORD(0) - DWORD(nValue) : DWORD(nValue);
    if (nMag <= 31)
        AppendByte(out, BYTE(nSign | nMag));
    else if (nMag <= 8191) {
        // For example -100 has magnitude 3 * 32 + 4, giving the bytes 0xC4 and 3. The limit 8191
        // is 255 * 32 + 31, the most that the second byte can carry.
        AppendByte(out, BYTE(nSign | 0x40 | (nMag & 31)));
        AppendByte(out, BYTE(nMag >> 5));
    } else {
        AppendByte(out, BYTE(nSign | 0x60 | (nMag & 31)));
        // The whole magnitude is written again here; the reader ignores the low five bits of the
        // first byte in this form.
        AppendDWord(out, nMag);
    }
}

// The first byte tells the form: 1 to 127 is six-bit text of one character less, 128 to 254 raw
// text of that less 128, and 255 raw text after a 4-byte length. 0 is kept for the not-set form,
// which is why the six-bit count is stored plus one.
void WritePlainText(CPackedData& out, const CString& strText)
{
    const int n = strText.GetLength();
    const BYTE* p = reinterpret_cast<const BYTE*>(LPCTSTR(strText));
    // Line feed and carriage return have codes for old readers' sake, but a text of
    // several lines is always written raw.
    const CSixBitTable& sixBit = SixBit();
    // The upper limit keeps n + 1 below 128, where the raw forms begin.
    BOOL bSixBit = n >= 5 && n <= 126;
    for (int i = 0; bSixBit && i < n; ++i)
        bSixBit = p[i] >= 0x20 && sixBit.codes[p[i]] >= 0;
    if (bSixBit) {
        // For example "hello" gives the first byte 6 and then 30 bits, padded to 4 bytes: 5 in all
        // against 6 when raw.
        AppendByte(out, BYTE(n + 1));
        CBitWriter bits;
        for (int i = 0; i < n; ++i)
            bits.WriteBits8(BYTE(sixBit.codes[p[i]]), 6);
        int nBytes = 0;
        const BYTE* pBytes = bits.Flush(&nBytes);
        out.Append(pBytes, nBytes);
    } else if (n <= 126) {
        // An empty text lands here as the single byte 128, so it stays distinct from a text that
        // is not set.
        AppendByte(out, BYTE(128 + n));
        out.Append(p, n);
    } else {
        AppendByte(out, 255);
        AppendDWord(out, DWORD(n));
        out.Append(p, n);
    }
}

// Appends one value without any field mark. The caller must have checked that the value is stored,
// and its type must match the group, since the casts are not verified.
void WriteValue(int nGroup, const CFieldVal* pValue, const CPackContext* pContext, CPackedData& out)
{
    switch (nGroup) {
        case PACKED_GROUP_TEXTS: {
            const CString& strText = static_cast<const CTextFieldVal*>(pValue)->m_value;
            CTokenStore* pStore = pContext != nullptr ? pContext->GetFieldTokenStore(pValue->m_nField) : nullptr;
            if (pStore != nullptr) {
                CTokenizedString tokens;
                pStore->Tokenize(strText, tokens);
                const int n = tokens.GetPackedLength();
                // WritePacked writes straight behind the present end, so the room must exist
                // before it and the length is raised only after it.
                if (out.GetLength() + n > out.GetCapacity())
                    out.Grow(n);
                tokens.WritePacked(out.GetData() + out.GetLength());
                out.SetLength(out.GetLength() + n);
            } else
                WritePlainText(out, strText);
            break;
        }
        case PACKED_GROUP_DATES: {
            const CDate& d = static_cast<const CDateFieldVal*>(pValue)->m_value;
            AppendWord(out, WORD(d.m_nYear));
            // Day comes before month in the bytes; DecodeValue picks them up in the same order.
            AppendByte(out, BYTE(d.m_nDay));
            AppendByte(out, BYTE(d.m_nMonth));
            break;
        }
        case PACKED_GROUP_TIMES: {
            const int nMinutes = static_cast<const CTimeOfDayFieldVal*>(pValue)->m_value.m_nMinutes;
            // Minutes are stored plus one so that 0 can mean not set: midnight is 1 and 23:59 is
            // 1440. A value outside the day is written as 0, which keeps its two bytes in place
            // but reads back as not set.
            AppendWord(out, nMinutes >= 0 && nMinutes < 1440 ? WORD(nMinutes + 1) : WORD(0));
            break;
        }
        case PACKED_GROUP_CURRENCY:
            // The leading 1 says an amount follows; a 0 there would be the one-byte not-set form.
            AppendByte(out, 1);
            AppendDWord(out, static_cast<const CCurrencyFieldVal*>(pValue)->m_value.m_dwPacked);
            break;
        case PACKED_GROUP_INTEGERS: WriteInteger(out, static_cast<const CIntFieldVal*>(pValue)->m_value); break;
        default: break;
    }
}

// A link value worth storing: set and naming a record.
BOOL IsStoredLink(const CFieldVal* p) { return IsSet(p) && static_cast<const CRefFieldVal*>(p)->m_value <= 0xFFFFF; }

// The bytes one packed text takes at p (at most nAvail), tokenised or kept plainly; 0
// when they run out.
int PackedTextSize(const BYTE* p, int nAvail, BOOL bTokenised)
{
    if (nAvail < 1)
        return 0;
    if (bTokenised)
        return CTokenizedString::GetPackedSize(p, nAvail);
    const BYTE t = p[0];
    if (t == 0)
        return 1;
    if (t == 255) {
        if (nAvail < 5)
            return 0;
        const DWORD n = ReadLE32(p + 1);
        // The length is compared as unsigned before it is turned into an int, so a huge stored
        // length is refused and cannot overflow the sum.
        return n > DWORD(nAvail - 5) ? 0 : 5 + int(n);
    }
    // The six-bit size is rounded up to whole bytes: a first byte of 11 means 10 characters, 60
    // bits, 8 bytes, so the text takes 9 bytes with its header.
    const int nBytes = t >= 128 ? t - 128 : (6 * (t - 1) + 7) / 8;
    return nBytes > nAvail - 1 ? 0 : 1 + nBytes;
}

// Decodes one packed text at p (at most nAvail bytes) into strText, whose buffer is
// reused; bSet FALSE for the not-set form. Answers the bytes taken, 0 when they run out or
// are invalid.
int DecodePackedText(const BYTE* p, int nAvail, const CTokenStore* pStore, CString& strText, BOOL& bSet)
{
    bSet = TRUE;
    if (pStore != nullptr) {
        CTokenizedString tokens;
        const int nTaken = tokens.Load(p, nAvail);
        // Both steps must succeed: bytes that load but cannot be decoded with this store count as
        // invalid.
        return nTaken != 0 && tokens.Decode(strText, *pStore) ? nTaken : 0;
    }
    // Once the size is known to fit, the branches below can read the payload without further
    // length checks.
    const int nTaken = PackedTextSize(p, nAvail, FALSE);
    if (nTaken == 0)
        return 0;
    const BYTE t = p[0];
    if (t == 0) {
        bSet = FALSE;
        strText.Empty();
    } else if (t == 255)
        strText.SetString(reinterpret_cast<const char*>(p + 5), nTaken - 5);
    else if (t >= 128)
        strText.SetString(reinterpret_cast<const char*>(p + 1), nTaken - 1);
    else {
        const int n = t - 1;
        CBitReader bits(p + 1, nTaken - 1);
        char* pOutText = strText.GetBuffer(n);
        for (int i = 0; i < n; ++i) {
            DWORD nCode = 0;
            // The result needs no test, since nTaken already covers all 6 * n bits.
            bits.ReadBits(nCode, 6);
            pOutText[i] = kSixBitAlphabet[nCode & 63];
        }
        strText.ReleaseBuffer(n);
    }
    return nTaken;
}

// Decodes one value of a group at p (at most nAvail bytes); answers the bytes taken,
// 0 when they run out or are invalid. With pOut the value is stored there (or marked
// not set for a not-set form); without it the value is only skipped.
int DecodeValue(int nGroup, EField nField, const BYTE* p, int nAvail, const CPackContext* pContext, CFieldVal* pOut)
{
    if (nAvail < 1)
        return 0;
    switch (nGroup) {
        case PACKED_GROUP_TEXTS: {
            CTokenStore* pStore = pContext != nullptr ? pContext->GetFieldTokenStore(nField) : nullptr;
            // Skipping needs only the size, so no text is decoded for it.
            if (pOut == nullptr)
                return PackedTextSize(p, nAvail, pStore != nullptr);
            CString strText;
            BOOL bSet = TRUE;
            const int nTaken = DecodePackedText(p, nAvail, pStore, strText, bSet);
            if (nTaken == 0)
                return 0;
            if (bSet) {
                // The decoded text moves into the value, up to a first NUL as a text
                // given by pointer would be.
                strText.ReleaseBuffer(-1);
                CTextFieldVal* pText = static_cast<CTextFieldVal*>(pOut);
                pText->m_value = std::move(strText);
                pText->m_bNotSet = FALSE;
            } else
                pOut->m_bNotSet = TRUE;
            return nTaken;
        }
        case PACKED_GROUP_DATES: {
            if (nAvail < 2)
                return 0;
            const WORD nYear = ReadLE16(p);
            // A zero year ends the value after two bytes; there is no day or month to step over.
            if (nYear == 0) {
                if (pOut != nullptr)
                    pOut->m_bNotSet = TRUE;
                return 2;
            }
            if (nAvail < 4)
                return 0;
            // The constructor takes month before day, hence the swapped byte positions.
            if (pOut != nullptr)
                static_cast<CDateFieldVal*>(pOut)->SetValue(CDate(nYear, p[3], p[2]));
            return 4;
        }
        case PACKED_GROUP_TIMES: {
            if (nAvail < 2)
                return 0;
            const WORD n = ReadLE16(p);
            // 1440 stands for the last minute of the day; anything above it is refused as invalid.
            if (n > 1440)
                return 0;
            if (pOut != nullptr) {
                if (n == 0)
                    pOut->m_bNotSet = TRUE;
                else
                    static_cast<CTimeOfDayFieldVal*>(pOut)->SetValue(CTimeOfDay(n - 1));
            }
            return 2;
        }
        case PACKED_GROUP_CURRENCY:
            if (p[0] == 0) {
                if (pOut != nullptr)
                    pOut->m_bNotSet = TRUE;
                return 1;
            }
            if (nAvail < 5)
                return 0;
            if (pOut != nullptr) {
                CCurrencyAmount amount;
                amount = ReadLE32(p + 1);
                amount.m_bHasValue = TRUE;
                static_cast<CCurrencyFieldVal*>(pOut)->SetAmount(amount);
            }
            return 5;
        case PACKED_GROUP_INTEGERS: {
            const BYTE b = p[0];
            DWORD nMag = b & 31;
            int nTaken = 1;
            // Bits 0x60 choose the form; 0 is the one-byte value already held in nMag.
            // WriteInteger does not produce the not-set form 0x20, but it is accepted here.
            switch (b & 0x60) {
                case 0x20:
                    if (pOut != nullptr)
                        pOut->m_bNotSet = TRUE;
                    return 1;
                case 0x40:
                    if (nAvail < 2)
                        return 0;
                    // The bytes 0xC4 and 3 give 4 + 32 * 3 = 100, and the sign bit then makes it
                    // -100.
                    nMag += 32 * DWORD(p[1]);
                    nTaken = 2;
                    break;
                case 0x60:
                    if (nAvail < 5)
                        return 0;
                    nMag = ReadLE32(p + 1);
                    nTaken = 5;
                    break;
                default: break;
            }
            const int nValue = (b & 0x80) ? int(DWORD(0) - nMag) : int(nMag);
            if (pOut != nullptr) {
                if (nValue == kNoInteger)
                    pOut->m_bNotSet = TRUE;
                else
                    static_cast<CIntFieldVal*>(pOut)->SetValue(nValue);
            }
            return nTaken;
        }
        default: return 0;
    }
}

// Reads the presence bits (flag bits, link numbers) of a group. pfnSink gets each
// field's position and its decoded state: for flags 0 not set, 1 false, 2 true,
// 3 leave alone; for links NO_RECORD (not set) or the number; for the others 0 or 1.
// Answers the bit string's length in bytes, 0 when it does not fit.
template <class TSink>
int ReadPresence(int nGroup, int nFields, const BYTE* p, int nAvail, TSink sink)
{
    // A list must have at least one field: with none, no bits are read and the answer could not be
    // told from a failure. Callers skip empty groups first.
    CBitReader bits(p, nAvail);
    for (int i = 0; i < nFields; ++i) {
        DWORD v = 0;
        if (nGroup == PACKED_GROUP_FLAGS) {
            if (!bits.ReadBits(v, 2))
                return 0;
        } else if (nGroup == PACKED_GROUP_LINKS) {
            if (!bits.ReadBit(v))
                return 0;
            // A link takes 1 bit when not set and 21 when set, so the length of this bit string is
            // known only after reading it through.
            if (v != 0) {
                if (!bits.ReadBits(v, 20))
                    return 0;
            } else
                v = NO_RECORD;
        } else if (!bits.ReadBit(v))
            return 0;
        // The sink runs while the bits are being read, so when a later field does not fit, earlier
        // ones have already been handed over.
        sink(i, v);
    }
    return bits.GetBytesUsed();
}

// Applies one field's presence state to a value object; answers whether the
// field's value follows in the value run.
BOOL ApplyPresence(int nGroup, CFieldVal* pValue, DWORD v)
{
    if (nGroup == PACKED_GROUP_FLAGS) {
        if (v == 0)
            pValue->m_bNotSet = TRUE;
        else if (v == 1 || v == 2)
            static_cast<CBOOLFieldVal*>(pValue)->SetValue(v == 2);
        return FALSE;
    }
    if (nGroup == PACKED_GROUP_LINKS) {
        if (v == NO_RECORD)
            pValue->m_bNotSet = TRUE;
        else
            static_cast<CRefFieldVal*>(pValue)->SetValue(v);
        return FALSE;
    }
    // A present value keeps its old state here; DecodeValue sets it once the bytes have been read.
    if (v == 0)
        pValue->m_bNotSet = TRUE;
    return v != 0;
}

BOOL HasValueRun(int nGroup) { return nGroup != PACKED_GROUP_FLAGS && nGroup != PACKED_GROUP_LINKS; }

// Reads the header; answers its length (0 when invalid), the version and the marker.
int ReadHeader(const CEntConfig& config, const BYTE* p, int nLength, int& nVersion, int& nMarker)
{
    if (nLength < 1 || p[0] != config.m_entityType || nLength < 2)
        return 0;
    nVersion = p[1];
    // The field lists of a newer layout are unknown here, so its bits could not be assigned to
    // fields.
    if (nVersion > PACKED_LAYOUT_VERSION)
        return 0;
    if (nVersion > PACKED_MARKER_THRESHOLD) {
        // Layouts above the threshold carry a third byte, which must be 0 or 1; older ones are
        // treated as having marker 0.
        if (nLength < 3 || p[2] > 1)
            return 0;
        nMarker = p[2];
        return 3;
    }
    nMarker = 0;
    return 2;
}

// The field lists of a layout: the dictionary's own for the current one (not copied:
// every unpacking asks), lists the record type gives for an older one.
class CLayoutLists {
public:
    CLayoutLists(const CEnt& prototype, const CEntConfig& config, int nVersion)
    {
        for (int g = 0; g < PACKED_GROUP_COUNT; ++g) {
            if (nVersion == PACKED_LAYOUT_VERSION)
                m_pLists[g] = &CurrentList(config, g);
            else {
                // Allocated once for all groups, because m_pLists keeps pointers to the elements.
                if (m_pOld == nullptr)
                    m_pOld = std::make_unique<CFieldArray[]>(PACKED_GROUP_COUNT);
                prototype.GetOldLayoutFields(g, nVersion, m_pOld[g]);
                m_pLists[g] = &m_pOld[g];
            }
        }
    }
    const CFieldArray& operator[](int g) const { return *m_pLists[g]; }

private:
    // These point into the configuration or into m_pOld, so the configuration must outlive this
    // object.
    const CFieldArray* m_pLists[PACKED_GROUP_COUNT];
    std::unique_ptr<CFieldArray[]> m_pOld;
};

} // namespace

// Answers -1 for a character without a code. Line feed and carriage return do get theirs, although
// WritePlainText never uses them.
int GetSixBitCode(BYTE ch) { return SixBit().codes[ch]; }

// Appends to whatever out already holds, always in the current layout. The record must have a
// configuration, which is used unchecked here.
void PackEnt(const CEnt& ent, const CPackContext* pContext, CPackedData& out)
{
    const CEntConfig& config = *ent.GetConfig();
    AppendByte(out, config.m_entityType);
    AppendByte(out, PACKED_LAYOUT_VERSION);
    if (PACKED_LAYOUT_VERSION > PACKED_MARKER_THRESHOLD)
        AppendByte(out, 1);
    // Each field is looked up once: the presence bits and then the values of those set.
    // The list is kept for the thread, so that packing a record allocates nothing for it.
    thread_local std::vector<const CFieldVal*> tValues;
    // The list is shared by all calls on this thread, so nothing called while the values are
    // written may pack another record.
    std::vector<const CFieldVal*>& values = tValues;
    for (int g = 0; g < PACKED_GROUP_COUNT; ++g) {
        const CFieldArray& list = CurrentList(config, g);
        if (list.GetSize() == 0)
            continue;
        CBitWriter bits;
        // Old entries need no clearing, as the loop below fills every position.
        values.resize(size_t(list.GetSize()));
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            const CFieldVal* p = values[size_t(i)] = CurrentValue(ent, config, list[i]);
            if (g == PACKED_GROUP_FLAGS)
                bits.WriteBits8(!IsSet(p) ? 0 : (static_cast<const CBOOLFieldVal*>(p)->m_value ? 2 : 1), 2);
            else if (g == PACKED_GROUP_LINKS) {
                const BOOL bSet = IsStoredLink(p);
                // The 20-bit number follows only a set bit, which is how ReadPresence knows
                // whether to read it.
                bits.WriteBit(bSet);
                if (bSet)
                    bits.WriteBits(static_cast<const CRefFieldVal*>(p)->m_value, 20);
            } else
                bits.WriteBit(IsStoredValue(g, p));
        }
        int nBytes = 0;
        const BYTE* pBits = bits.Flush(&nBytes);
        out.Append(pBits, nBytes);
        if (!HasValueRun(g))
            continue;
        for (const CFieldVal* p : values) {
            // This must be the same test that wrote the presence bit; if the two differed, every
            // later value would be read from the wrong place.
            if (IsStoredValue(g, p))
                WriteValue(g, p, pContext, out);
        }
    }
}

// Answers TRUE only when every group decodes and the bytes end exactly there. Values are stored as
// they are read, so a failure can leave the record partly changed. Fields that an older layout
// lacks are not touched.
BOOL UnpackEnt(CEnt& ent, const CPackContext* pContext, const BYTE* pData, int nLength)
{
    const CEntConfig* pConfig = ent.GetConfig();
    if (pConfig == nullptr)
        return FALSE;
    int nVersion = 0;
    int nMarker = 0;
    int nPos = ReadHeader(*pConfig, pData, nLength, nVersion, nMarker);
    if (nPos == 0)
        return FALSE;
    const CLayoutLists lists(ent, *pConfig, nVersion);
    for (int g = 0; g < PACKED_GROUP_COUNT; ++g) {
        const CFieldArray& list = lists[g];
        if (list.GetSize() == 0)
            continue;
        // Integer values are read only from a record with marker 1; a layout that lists integers
        // without it fails as a whole.
        if (g == PACKED_GROUP_INTEGERS && nMarker != 1)
            return FALSE;
        const int nFields = int(list.GetSize());
        // The value object of each field whose value follows in the value run, or null.
        CFieldVal* following[256];
        // Lists of up to 256 fields use the stack array and this vector stays empty. The array
        // starts uninitialised, but a successful ReadPresence has filled each position that is
        // read.
        std::vector<CFieldVal*> manyFollowing(nFields > 256 ? size_t(nFields) : 0);
        CFieldVal** pFollowing = nFields <= 256 ? following : manyFollowing.data();
        const int nBits = ReadPresence(g, nFields, pData + nPos, nLength - nPos, [&](int i, DWORD v) {
            // A field that is not set gets no value object; an existing one is marked.
            const BOOL bSets =
                g == PACKED_GROUP_FLAGS ? (v == 1 || v == 2) : (g == PACKED_GROUP_LINKS ? v != NO_RECORD : v != 0);
            CFieldVal* pValue = CurrentValue(ent, *pConfig, list[i]);
            // A value object is created only for a field that will be set, so unset fields add
            // none to the record.
            if (pValue == nullptr && bSets)
                pValue = ent.GetFieldVal(list[i]);
            pFollowing[i] = pValue != nullptr && ApplyPresence(g, pValue, v) ? pValue : nullptr;
        });
        // A non-empty group takes at least one byte, so 0 can only mean failure.
        BOOL bOk = nBits > 0;
        if (bOk) {
            nPos += nBits;
            for (int i = 0; bOk && HasValueRun(g) && i < nFields; ++i) {
                if (pFollowing[i] == nullptr)
                    continue;
                const int n = DecodeValue(g, list[i], pData + nPos, nLength - nPos, pContext, pFollowing[i]);
                bOk = n > 0;
                nPos += n;
            }
        }
        if (!bOk)
            return FALSE;
    }
    // Bytes left over mean the lists and the data do not match, even though each value decoded.
    return nPos == nLength;
}

// Both arguments describe the same choice: wanted lists the fields, and pbWanted is indexed by
// field number and needs an entry for each field the layout can name. The whole record is still
// walked and checked.
BOOL UnpackSelectedFields(CEnt& ent, const CPackContext* pContext, const BYTE* pData, int nLength,
                          const CFieldArray& wanted, const BYTE* pbWanted)
{
    const CEntConfig* pConfig = ent.GetConfig();
    if (pConfig == nullptr)
        return FALSE;
    int nVersion = 0;
    int nMarker = 0;
    int nPos = ReadHeader(*pConfig, pData, nLength, nVersion, nMarker);
    if (nPos == 0)
        return FALSE;
    // Cleared first because the record may be reused: a wanted field that the stored layout lacks
    // would otherwise keep its earlier value.
    for (INT_PTR i = 0; i < wanted.GetSize(); ++i) {
        if (CFieldVal* pValue = ent.FindFieldVal(wanted[i]))
            pValue->m_bNotSet = TRUE;
    }
    const CLayoutLists lists(ent, *pConfig, nVersion);
    for (int g = 0; g < PACKED_GROUP_COUNT; ++g) {
        const CFieldArray& list = lists[g];
        if (list.GetSize() == 0)
            continue;
        if (g == PACKED_GROUP_INTEGERS && nMarker != 1)
            return FALSE;
        const int nFields = int(list.GetSize());
        // Kept on the stack: a scan reads every record.
        std::array<BYTE, 256> small;
        std::vector<BYTE> large(nFields > int(small.size()) ? size_t(nFields) : 0, 0);
        BYTE* follows = nFields > int(small.size()) ? large.data() : small.data();
        const int nBits = ReadPresence(g, nFields, pData + nPos, nLength - nPos, [&](int i, DWORD v) {
            if (pbWanted[list[i]] == 0) {
                // An unwanted field changes nothing in the record, but its value must be noted so
                // that its bytes are stepped over.
                follows[i] = HasValueRun(g) && v != 0;
                return;
            }
            const BOOL bSets =
                g == PACKED_GROUP_FLAGS ? (v == 1 || v == 2) : (g == PACKED_GROUP_LINKS ? v != NO_RECORD : v != 0);
            CFieldVal* pValue = bSets ? ent.GetFieldVal(list[i]) : ent.FindFieldVal(list[i]);
            follows[i] = pValue != nullptr && ApplyPresence(g, pValue, v);
        });
        if (nBits == 0)
            return FALSE;
        nPos += nBits;
        for (int i = 0; HasValueRun(g) && i < nFields; ++i) {
            if (follows[i] == 0)
                continue;
            const EField nField = list[i];
            // A null target makes DecodeValue skip the bytes without storing them.
            CFieldVal* pOut = pbWanted[nField] != 0 ? ent.GetFieldVal(nField) : nullptr;
            const int n = DecodeValue(g, nField, pData + nPos, nLength - nPos, pContext, pOut);
            if (n == 0)
                return FALSE;
            nPos += n;
        }
    }
    return nPos == nLength;
}

// Answers a new value object that the caller owns, or null when the data is invalid or no list has
// the field. Reading stops at the field, so the bytes after it are not checked.
CFieldVal* ReadPackedField(const CEnt& prototype, const CPackContext* pContext, const BYTE* pData, int nLength,
                           EField nField)
{
    const CEntConfig* pConfig = prototype.GetConfig();
    if (pConfig == nullptr)
        return nullptr;
    int nVersion = 0;
    int nMarker = 0;
    int nPos = ReadHeader(*pConfig, pData, nLength, nVersion, nMarker);
    if (nPos == 0)
        return nullptr;
    const CLayoutLists lists(prototype, *pConfig, nVersion);
    for (int g = 0; g < PACKED_GROUP_COUNT; ++g) {
        const CFieldArray& list = lists[g];
        const int k = list.GetSize() > 0 ? list.Find(nField) : -1;
        // The current layout has the field but the stored one does not, so the answer is a fresh
        // value. This must come before the test for an empty list, since the old list may be empty
        // for that very reason.
        if (k < 0 && nVersion != PACKED_LAYOUT_VERSION && CurrentList(*pConfig, g).Find(nField) >= 0)
            return pConfig->NewFieldVal(nField);
        if (list.GetSize() == 0)
            continue;
        if (g == PACKED_GROUP_INTEGERS && nMarker != 1)
            return nullptr;
        const int nFields = int(list.GetSize());
        DWORD nWanted = 0;
        std::vector<EField> before; // fields whose values precede the wanted one
        const int nBits = ReadPresence(g, nFields, pData + nPos, nLength - nPos, [&](int i, DWORD v) {
            if (i == k)
                nWanted = v;
            // With the field in another group, all values of this one must be skipped; within its
            // own group, only those before position k.
            if (HasValueRun(g) && v != 0 && (k < 0 || i < k))
                before.push_back(list[i]);
        });
        if (nBits == 0)
            return nullptr;
        nPos += nBits;
        for (EField nBefore : before) {
            const int n = DecodeValue(g, nBefore, pData + nPos, nLength - nPos, pContext, nullptr);
            if (n == 0)
                return nullptr;
            nPos += n;
        }
        if (k < 0)
            continue;
        CFieldVal* pValue = pConfig->NewFieldVal(nField);
        if (pValue == nullptr)
            return nullptr;
        // Flags, links and fields that are not set are finished by ApplyPresence; only a present
        // value goes on to be decoded at nPos, which now stands at its first byte.
        if (ApplyPresence(g, pValue, nWanted) &&
            DecodeValue(g, nField, pData + nPos, nLength - nPos, pContext, pValue) == 0) {
            delete pValue;
            return nullptr;
        }
        return pValue;
    }
    return nullptr;
}

CPackedTextLocator::CPackedTextLocator(const CEntConfig& config, const CPackContext* pContext, EField nField)
    : CPackedTextLocator(config, pContext, std::vector<EField>{nField})
{}

// Works out once what each record of a scan needs: the size of the flag bits, the position of each
// text and its token store. An empty list, or a field that is not a text, makes the locator
// unusable and its methods then refuse.
CPackedTextLocator::CPackedTextLocator(const CEntConfig& config, const CPackContext* pContext,
                                       const std::vector<EField>& fields)
    : m_config(config), m_texts(CurrentList(config, PACKED_GROUP_TEXTS))
{
    const int nFlags = int(CurrentList(config, PACKED_GROUP_FLAGS).GetSize());
    // Two bits per flag, rounded up: 5 flags are 10 bits and take 2 bytes.
    m_nFlagBytes = (2 * nFlags + 7) / 8;
    m_bUsable = !fields.empty();
    int nLast = -1;
    for (const EField nField : fields) {
        const int nIndex = int(m_texts.Find(nField));
        m_indexes.push_back(nIndex);
        m_stores.push_back(nIndex >= 0 && pContext != nullptr ? pContext->GetFieldTokenStore(nField) : nullptr);
        m_bUsable = m_bUsable && nIndex >= 0;
        nLast = std::max(nLast, nIndex);
    }
    // A missing field has index -1, which must not reach the indexing below.
    if (!m_bUsable)
        return;
    // Which texts are tokenised does not change while a scan runs.
    m_fieldAt.assign(size_t(nLast) + 1, -1);
    for (int i = 0; i <= nLast; ++i)
        m_tokenised.push_back(pContext != nullptr && pContext->GetFieldTokenStore(m_texts[i]) != nullptr);
    // Runs backwards so that, for a field given twice, the entry ends up with its first place in
    // the list.
    for (size_t k = fields.size(); k-- > 0;)
        m_fieldAt[size_t(m_indexes[k])] = int(k);
}

// Both arrays need one entry per requested field. A text that is not set gets null and length 0
// and still counts as success. The pointers lead into pData and last only as long as it does.
BOOL CPackedTextLocator::LocateAll(const BYTE* pData, int nLength, const BYTE** pValues, int* pLengths) const
{
    if (!m_bUsable)
        return FALSE;
    int nVersion = 0;
    int nMarker = 0;
    int nPos = ReadHeader(m_config, pData, nLength, nVersion, nMarker);
    // The positions were taken from the current lists, so a record in an older layout is refused.
    if (nPos == 0 || nVersion != PACKED_LAYOUT_VERSION)
        return FALSE;
    // Relies on the flags being packed first, with no value run, and the texts directly after
    // them.
    nPos += m_nFlagBytes;
    const int nTexts = int(m_texts.GetSize());
    const int nPresenceBytes = (nTexts + 7) / 8;
    if (nPos + nPresenceBytes > nLength)
        return FALSE;
    const BYTE* pPresence = pData + nPos;
    nPos += nPresenceBytes;
    // Bits run from the highest of each byte: text 10 is bit 0x20 of byte 1.
    auto present = [pPresence](int i) { return (pPresence[i / 8] & (0x80 >> (i % 8))) != 0; };
    // The texts are walked up to the last wanted one that is set.
    int nEnd = 0;
    for (size_t k = 0; k < m_indexes.size(); ++k) {
        pValues[k] = nullptr;
        pLengths[k] = 0;
        if (present(m_indexes[k]))
            nEnd = std::max(nEnd, m_indexes[k] + 1);
    }
    for (int i = 0; i < nEnd; ++i) {
        if (!present(i))
            continue;
        // Unwanted texts that are present must be measured too, as their sizes lead to the next
        // one.
        const int n = PackedTextSize(pData + nPos, nLength - nPos, m_tokenised[size_t(i)]);
        if (n == 0)
            return FALSE;
        if (m_fieldAt[size_t(i)] >= 0) {
            // A field given twice is found for each.
            for (size_t k = 0; k < m_indexes.size(); ++k) {
                if (m_indexes[k] == i) {
                    pValues[k] = pData + nPos;
                    pLengths[k] = n;
                }
            }
        }
        nPos += n;
    }
    return TRUE;
}

// Answers the packed length of the first requested field, 0 when it is not set and -1 when the
// record cannot be read; in the last case *ppValue is left alone.
int CPackedTextLocator::Locate(const BYTE* pData, int nLength, const BYTE** ppValue) const
{
    if (!m_bUsable)
        return -1;
    // The single-field case stays on the stack, sparing two allocations per record.
    if (m_indexes.size() == 1) {
        std::array<const BYTE*, 1> values{};
        std::array<int, 1> lengths{};
        if (!LocateAll(pData, nLength, values.data(), lengths.data()))
            return -1;
        *ppValue = values[0];
        return lengths[0];
    }
    std::vector<const BYTE*> values(m_indexes.size());
    std::vector<int> lengths(m_indexes.size());
    if (!LocateAll(pData, nLength, values.data(), lengths.data()))
        return -1;
    *ppValue = values[0];
    return lengths[0];
}

// k is the field's place in the list given to the constructor and selects its token store.
BOOL CPackedTextLocator::Decode(const BYTE* pValue, int nLength, CString& strText, size_t k) const
{
    if (!m_bUsable || k >= m_stores.size())
        return FALSE;
    BOOL bSet = TRUE;
    // nLength must be the exact length LocateAll gave, as a decode that takes fewer bytes fails.
    // The not-set form of a plain text comes back as an empty text, since bSet is not passed on.
    return DecodePackedText(pValue, nLength, m_stores[k], strText, bSet) == nLength;
}
