/*
 * Keeps a running 16-bit checksum of the values that pass through an archive, and counts the
 * progress of a save. The state lies outside the archive, in a map keyed by its address. The
 * ArWrite and ArRead functions move a value and then feed it to the innermost open scope; with no
 * scope open they feed nothing. Scopes nest: opening one sets the outer checksum aside and starts
 * from 0, closing it brings the outer one back. Writer and reader must open, close and feed in the
 * same order for the checksums to agree.
 */
#include "storage/archive_checksum.h"

#include "platform/core/afx.h"
#include "storage/storage_errors.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace {

// The table is linear over the bits of its index, so these eight entries fix it.
constexpr WORD kBasis[8] = {0x1189, 0x2312, 0x4624, 0x8C48, 0x1891, 0x3122, 0x6244, 0xC488};

// Each entry is the XOR of the basis words for the bits set in its index: entry 3 is 0x1189 ^
// 0x2312 = 0x329B, and entry 0 is 0.
constexpr std::array<WORD, 256> BuildTable()
{
    std::array<WORD, 256> t{};
    for (int x = 0; x < 256; ++x) {
        WORD v = 0;
        for (int bit = 0; bit < 8; ++bit) {
            if (x & (1 << bit))
                v ^= kBasis[bit];
        }
        t[x] = v;
    }
    return t;
}

constexpr std::array<WORD, 256> kTable = BuildTable();

// kSlices[k][x] is the checksum of byte x followed by k zero bytes, started at 0. The
// checksum is linear, so sixteen (or eight) bytes fold in at once as the sum of their
// shares.
constexpr std::array<std::array<WORD, 256>, 16> BuildSlices()
{
    std::array<std::array<WORD, 256>, 16> slices{};
    slices[0] = kTable;
    for (int k = 1; k < 16; ++k) {
        for (int x = 0; x < 256; ++x) {
            const WORD c = slices[k - 1][x];
            // This is one feed of a zero byte. For k = 1, x = 1, c is 0x1189, so the entry is
            // kTable[0x89] ^ 0x11 = 0x5958.
            slices[k][x] = WORD(kTable[c & 0xFF] ^ (c >> 8));
        }
    }
    return slices;
}

constexpr std::array<std::array<WORD, 256>, 16> kSlices = BuildSlices();

// The archive's own extension state. The program runs on one thread, and an
// archive's state lives only while a scope is open or progress is counted.
struct ArchiveState {
    WORD running = 0;
    // Equals the number of entries in saved.
    int depth = 0;
    std::vector<WORD> saved;
    UINT64 progress = 0;
    UINT64 total = 0;
    // The progress at which the next report to the archive is due.
    UINT64 windowEnd = 0;
};

std::unordered_map<const CArchive*, ArchiveState>& States()
{
    static std::unordered_map<const CArchive*, ArchiveState> states;
    return states;
}

// The archive asked about last and its state (null: none): a save feeds every value it
// writes through here, nearly always for the one archive. Elements of the map stay where
// they are until erased, so the pointer holds until Erase.
const CArchive* g_pLastArchive = nullptr;
ArchiveState* g_pLastState = nullptr;

// A miss is remembered too, as a null state, so an archive without an entry costs one map lookup,
// not one for each value.
ArchiveState* FindState(const CArchive& ar)
{
    if (&ar != g_pLastArchive) {
        auto it = States().find(&ar);
        g_pLastArchive = &ar;
        g_pLastState = it == States().end() ? nullptr : &it->second;
    }
    return g_pLastState;
}

// Makes the entry if there is none. The remembered pair must be set here, since FindState may have
// noted this archive as having no state.
ArchiveState& StateOf(const CArchive& ar)
{
    ArchiveState& st = States()[&ar];
    g_pLastArchive = &ar;
    g_pLastState = &st;
    return st;
}

void Erase(const CArchive& ar)
{
    States().erase(&ar);
    if (g_pLastArchive == &ar)
        g_pLastState = nullptr;
}

// Drops an entry that holds nothing more. The running checksum needs no test: at depth 0 it is
// back at its starting 0. Pointers to the state may be dead after this call.
void Forget(const CArchive& ar)
{
    const ArchiveState* st = FindState(ar);
    if (st != nullptr && st->depth == 0 && st->progress == 0 && st->total == 0)
        Erase(ar);
}

template <class Feed>
void FeedIfOpen(const CArchive& ar, Feed feed)
{
    ArchiveState* st = FindState(ar);
    if (st != nullptr && st->depth > 0)
        st->running = feed(st->running);
}

} // namespace

WORD ArchiveChecksumTableEntry(BYTE nIndex) { return kTable[nIndex]; }

WORD ChecksumFeedByte(WORD c, BYTE b) { return WORD(kTable[(c ^ b) & 0xFF] ^ (c >> 8)); }

WORD ChecksumFeedBytes(WORD c, const void* pData, size_t nBytes)
{
    const BYTE* p = static_cast<const BYTE*>(pData);
    // The running checksum counts as the first two bytes of each group.
    for (; nBytes >= 16; p += 16, nBytes -= 16) {
        // A byte's slice number is the count of bytes after it in the group: 15 for p[0], 0 for
        // p[15].
        c = WORD(kSlices[15][(c ^ p[0]) & 0xFF] ^ kSlices[14][((c >> 8) ^ p[1]) & 0xFF] ^ kSlices[13][p[2]] ^
                 kSlices[12][p[3]] ^ kSlices[11][p[4]] ^ kSlices[10][p[5]] ^ kSlices[9][p[6]] ^ kSlices[8][p[7]] ^
                 kSlices[7][p[8]] ^ kSlices[6][p[9]] ^ kSlices[5][p[10]] ^ kSlices[4][p[11]] ^ kSlices[3][p[12]] ^
                 kSlices[2][p[13]] ^ kSlices[1][p[14]] ^ kSlices[0][p[15]]);
    }
    // At most one group of eight is left here: 30 bytes go as 16, 8 and then 6 single ones.
    for (; nBytes >= 8; p += 8, nBytes -= 8) {
        c = WORD(kSlices[7][(c ^ p[0]) & 0xFF] ^ kSlices[6][((c >> 8) ^ p[1]) & 0xFF] ^ kSlices[5][p[2]] ^
                 kSlices[4][p[3]] ^ kSlices[3][p[4]] ^ kSlices[2][p[5]] ^ kSlices[1][p[6]] ^ kSlices[0][p[7]]);
    }
    for (; nBytes > 0; --nBytes)
        c = ChecksumFeedByte(c, *p++);
    return c;
}

// The high byte goes first, whatever the order in memory: 0x1234 feeds 0x12, then 0x34. Feeding
// the same value as raw bytes can therefore give another checksum.
WORD ChecksumFeedWord(WORD c, WORD v)
{
    c = ChecksumFeedByte(c, BYTE(v >> 8));
    return ChecksumFeedByte(c, BYTE(v));
}

WORD ChecksumFeedDWord(WORD c, DWORD v)
{
    c = ChecksumFeedWord(c, WORD(v >> 16));
    return ChecksumFeedWord(c, WORD(v));
}

void ArchiveOpenChecksumScope(CArchive& ar)
{
    ArchiveState& st = StateOf(ar);
    st.saved.push_back(st.running);
    ++st.depth;
    st.running = 0;
}

static WORD PopScope(const CArchive& ar)
{
    ArchiveState* st = FindState(ar);
    if (st == nullptr || st->depth == 0)
        return 0;
    // Copied out now, because Forget may erase the state.
    const WORD nTaken = st->running;
    --st->depth;
    st->running = st->saved.back();
    st->saved.pop_back();
    Forget(ar);
    return nTaken;
}

WORD ArchiveCloseChecksumScope(CArchive& ar)
{
    // The scope is popped before its checksum is written, so that word counts towards the
    // enclosing scope and not its own. The verifying close reads it in the same order. When
    // loading, nothing is read here.
    const WORD nTaken = PopScope(ar);
    if (ar.IsStoring())
        ArWriteWord(ar, nTaken);
    return nTaken;
}

void ArchiveCloseChecksumScopeAndVerify(CArchive& ar, UINT nMessageId, int nCode)
{
    const WORD nTaken = PopScope(ar);
    if (ArReadWord(ar) != nTaken)
        ThrowPromptException(nMessageId, nCode);
}

int ArchiveChecksumDepth(const CArchive& ar)
{
    const ArchiveState* st = FindState(ar);
    return st == nullptr ? 0 : st->depth;
}

WORD ArchiveRunningChecksum(const CArchive& ar)
{
    const ArchiveState* st = FindState(ar);
    return st == nullptr ? 0 : st->running;
}

// Drops open scopes and progress as well. Without this, a later archive at the same address would
// take over what is left.
void ArchiveResetChecksum(const CArchive& ar) { Erase(ar); }

void ArchiveAddProgress(CArchive& ar, UINT64 nBytes)
{
    if (ar.IsLoading())
        return;
    ArchiveState& st = StateOf(ar);
    st.progress += nBytes;
    if (st.total == 0 || st.progress < st.windowEnd)
        return;
    // Reports come about once per hundredth of the total, at least one unit apart. With a total of
    // 1000 the window is 10; at progress 25 the next report is due at 30.
    const UINT64 nWindow = st.total / 100 != 0 ? st.total / 100 : 1;
    st.windowEnd = (st.progress / nWindow + 1) * nWindow;
    ar.SetProgress(st.progress < st.total ? st.progress : st.total, st.total);
}

void ArchiveSetProgressTotal(CArchive& ar, UINT64 nTotal)
{
    ArchiveState& st = StateOf(ar);
    st.total = nTotal;
    st.progress = 0;
    // Zero makes the next added progress report at once. A total of 0 turns reports off, and
    // Forget then drops the entry unless a scope is open.
    st.windowEnd = 0;
    Forget(ar);
}

UINT64 ArchiveGetProgress(const CArchive& ar)
{
    const ArchiveState* st = FindState(ar);
    return st == nullptr ? 0 : st->progress;
}

void ArWriteByte(CArchive& ar, BYTE v)
{
    ar << v;
    FeedIfOpen(ar, [v](WORD c) { return ChecksumFeedByte(c, v); });
}

void ArWriteWord(CArchive& ar, WORD v)
{
    ar << v;
    FeedIfOpen(ar, [v](WORD c) { return ChecksumFeedWord(c, v); });
}

void ArWriteDWord(CArchive& ar, DWORD v)
{
    ar << v;
    FeedIfOpen(ar, [v](WORD c) { return ChecksumFeedDWord(c, v); });
}

void ArWriteBytes(CArchive& ar, const void* pData, UINT nBytes)
{
    ar.Write(pData, nBytes);
    FeedIfOpen(ar, [=](WORD c) { return ChecksumFeedBytes(c, pData, nBytes); });
}

BYTE ArReadByte(CArchive& ar)
{
    BYTE v = 0;
    ar >> v;
    FeedIfOpen(ar, [v](WORD c) { return ChecksumFeedByte(c, v); });
    return v;
}

WORD ArReadWord(CArchive& ar)
{
    WORD v = 0;
    ar >> v;
    FeedIfOpen(ar, [v](WORD c) { return ChecksumFeedWord(c, v); });
    return v;
}

DWORD ArReadDWord(CArchive& ar)
{
    DWORD v = 0;
    ar >> v;
    FeedIfOpen(ar, [v](WORD c) { return ChecksumFeedDWord(c, v); });
    return v;
}

UINT ArReadBytes(CArchive& ar, void* pData, UINT nBytes)
{
    const UINT nRead = ar.Read(pData, nBytes);
    // Only the bytes that arrived are fed: if 100 are asked for and 60 come, 60 count.
    FeedIfOpen(ar, [=](WORD c) { return ChecksumFeedBytes(c, pData, nRead); });
    return nRead;
}

CChecksumScopeGuard::CChecksumScopeGuard(CArchive& ar) : m_ar(ar), m_bOpen(true) { ArchiveOpenChecksumScope(ar); }

// A scope left open, as when an exception passes, is dropped without writing or checking a
// checksum, and the enclosing one is restored.
CChecksumScopeGuard::~CChecksumScopeGuard()
{
    if (m_bOpen)
        PopScope(m_ar);
}

WORD CChecksumScopeGuard::Close()
{
    // Cleared first, because the close pops the scope and may then throw; the destructor would
    // otherwise pop the enclosing scope too.
    m_bOpen = false;
    return ArchiveCloseChecksumScope(m_ar);
}

void CChecksumScopeGuard::CloseAndVerify(UINT nMessageId, int nCode)
{
    // A mismatch throws after the pop, so the flag must already be down.
    m_bOpen = false;
    ArchiveCloseChecksumScopeAndVerify(m_ar, nMessageId, nCode);
}
