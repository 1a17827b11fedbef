#include "storage/archive_checksum.h"

#include "platform/core/afx.h"
#include "storage/storage_errors.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace {

// The table is linear over the bits of its index, so these eight entries fix it.
constexpr WORD kBasis[8] = {0x1189, 0x2312, 0x4624, 0x8C48, 0x1891, 0x3122, 0x6244, 0xC488};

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

// The archive's own extension state. The program runs on one thread, and an
// archive's state lives only while a scope is open or progress is counted.
struct ArchiveState {
    WORD running = 0;
    int depth = 0;
    std::vector<WORD> saved;
    UINT64 progress = 0;
    UINT64 total = 0;
    UINT64 windowEnd = 0;
};

std::unordered_map<const CArchive*, ArchiveState>& States()
{
    static std::unordered_map<const CArchive*, ArchiveState> states;
    return states;
}

ArchiveState* FindState(const CArchive& ar)
{
    auto it = States().find(&ar);
    return it == States().end() ? nullptr : &it->second;
}

void Forget(const CArchive& ar)
{
    auto it = States().find(&ar);
    if (it != States().end() && it->second.depth == 0 && it->second.progress == 0 && it->second.total == 0)
        States().erase(it);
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
    for (size_t i = 0; i < nBytes; ++i)
        c = ChecksumFeedByte(c, p[i]);
    return c;
}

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
    ArchiveState& st = States()[&ar];
    st.saved.push_back(st.running);
    ++st.depth;
    st.running = 0;
}

static WORD PopScope(const CArchive& ar)
{
    ArchiveState* st = FindState(ar);
    if (st == nullptr || st->depth == 0)
        return 0;
    const WORD nTaken = st->running;
    --st->depth;
    st->running = st->saved.back();
    st->saved.pop_back();
    Forget(ar);
    return nTaken;
}

WORD ArchiveCloseChecksumScope(CArchive& ar)
{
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

void ArchiveResetChecksum(const CArchive& ar) { States().erase(&ar); }

void ArchiveAddProgress(CArchive& ar, UINT64 nBytes)
{
    if (ar.IsLoading())
        return;
    ArchiveState& st = States()[&ar];
    st.progress += nBytes;
    if (st.total == 0 || st.progress < st.windowEnd)
        return;
    const UINT64 nWindow = st.total / 100 != 0 ? st.total / 100 : 1;
    st.windowEnd = (st.progress / nWindow + 1) * nWindow;
    ar.SetProgress(st.progress < st.total ? st.progress : st.total, st.total);
}

void ArchiveSetProgressTotal(CArchive& ar, UINT64 nTotal)
{
    ArchiveState& st = States()[&ar];
    st.total = nTotal;
    st.progress = 0;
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
    FeedIfOpen(ar, [=](WORD c) { return ChecksumFeedBytes(c, pData, nRead); });
    return nRead;
}

CChecksumScopeGuard::CChecksumScopeGuard(CArchive& ar) : m_ar(ar), m_bOpen(true) { ArchiveOpenChecksumScope(ar); }

CChecksumScopeGuard::~CChecksumScopeGuard()
{
    if (m_bOpen)
        PopScope(m_ar);
}

WORD CChecksumScopeGuard::Close()
{
    m_bOpen = false;
    return ArchiveCloseChecksumScope(m_ar);
}

void CChecksumScopeGuard::CloseAndVerify(UINT nMessageId, int nCode)
{
    m_bOpen = false;
    ArchiveCloseChecksumScopeAndVerify(m_ar, nMessageId, nCode);
}
