/*
 * Keeps pre-change record versions at the end of a paging file and rebuilds them on request. A
 * version is a 16-byte header of four little-endian DWORDs (record number, back reference count,
 * head length, field length), then the head, which is the back reference words, then the packed
 * field part. PageOut and PageOutPacked both finish in Append, which notes the place and lengths
 * in m_paged; ReadPaged finds a version by its index there. File failures come back as PAGING_
 * codes that tell the step, not as exceptions.
 */
#include "storage/pre_change_versions.h"

#include "fields/ent_config.h"
#include "fields/field_array.h"
#include "fields/field_ids.h"
#include "platform/core/byte_order.h"
#include "platform/core/file.h"
#include "storage/ent.h"
#include "storage/packed_record.h"
#include "storage/reg.h"

#include <array>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

namespace {

constexpr UINT kHeaderSize = 16;
// Far above any real record; a header beyond it is damage, not a record to allocate for.
constexpr DWORD kMaxPartLength = 16 * 1024 * 1024;

// Reads exactly nCount bytes; FALSE on a short read or a failure of the file.
BOOL ReadExactly(CFile& file, void* pBuffer, UINT nCount)
{
    try {
        return file.Read(pBuffer, nCount) == nCount;
    } catch (CException* e) {
        AfxCatchGuard caught(e);
        return FALSE;
    }
}

// std::hash promises equal results only within one run of the program. That is enough here, as the
// hash is kept in memory with m_paged and not written to the file.
size_t HashBytes(const BYTE* pBytes, size_t nCount)
{
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(pBytes), nCount));
}

// Only the fields of the record type's link slots, the rest skipped.
BOOL UnpackLinkFields(CEnt& version, CReg& reg, const BYTE* pFields, int nLength)
{
    const CEntConfig* pConfig = version.GetConfig();
    // Without the configuration the link fields cannot be told apart, so the whole record is
    // unpacked.
    if (pConfig == nullptr)
        return UnpackEnt(version, &reg, pFields, nLength);
    CFieldArray links;
    std::array<BYTE, FIELD_ID_TABLE_SIZE> wanted{};
    const CDWordArray& slots = pConfig->GetLinkSlots();
    for (INT_PTR i = 0; i < slots.GetSize(); ++i) {
        const EField nField = pConfig->GetLinkFieldOfSlot(int(slots.GetAt(i)));
        // Slots that share a field add it once: wanted serves both as the mark of a field already
        // seen and as the table UnpackSelectedFields needs.
        if (nField > field_none && nField < FIELD_ID_TABLE_SIZE && wanted[size_t(nField)] == 0) {
            wanted[size_t(nField)] = 1;
            links.Add(nField);
        }
    }
    return UnpackSelectedFields(version, &reg, pFields, nLength, links, wanted.data());
}

} // namespace

CString GetPagingErrorText(int nError)
{
    CString strText;
    if (nError == PAGING_COMMIT_UNPACK)
        strText = "Data corruption error (unpacking paged entry)[6a]";
    else if (nError == PAGING_REVERT_UNPACK)
        strText = "Data corruption error (unpacking paged entry)[9a]";
    else
        strText.Format("paging error[%d]", nError);
    return strText;
}

CPreChangeVersions::~CPreChangeVersions() { Clear(); }

// With bDelete FALSE only the list is emptied and the objects live on, so they must have another
// owner by then.
void CPreChangeVersions::DropInMemory(BOOL bDelete)
{
    if (bDelete) {
        for (CEnt* pVersion : m_inMemory)
            delete pVersion;
    }
    // The room stays for the next period (at most the cache limit of pointers).
    m_inMemory.clear();
}

void CPreChangeVersions::Clear()
{
    DropInMemory(TRUE);
    DropPaged();
}

int CPreChangeVersions::PageOut(CFile* pFile, const CEnt& version, const CReg& reg)
{
    if (pFile == nullptr || !pFile->IsOpen())
        return PAGING_WRITE_HEADER;
    CPackedData fields;
    PackEnt(version, &reg, fields);
    const int nEntries = version.GetBackrefEntryCount();
    std::vector<BYTE> head(size_t(nEntries) * 4);
    // Each entry takes four bytes, so three entries make a head of 12. This is the same form in
    // which PageOutPacked receives its head.
    for (int i = 0; i < nEntries; ++i)
        WriteLE32(head.data() + size_t(i) * 4, version.GetBackrefEntry(i));
    return Append(pFile, DWORD(version.GetRecordNumber()), DWORD(version.GetBackrefCount()), head.data(),
                  int(head.size()), fields.GetData(), fields.GetLength(), FALSE);
}

int CPreChangeVersions::PageOutPacked(CFile* pFile, DWORD nRecord, const BYTE* pHead, int nHeadLength,
                                      const BYTE* pFields, int nFieldLength)
{
    if (pFile == nullptr || !pFile->IsOpen())
        return PAGING_WRITE_HEADER;
    // The count of a record read from its words: the entries in use.
    DWORD nBackrefCount = 0;
    // Words 7, 0, 12 give a count of 2. A tail shorter than four bytes is not counted.
    for (int nAt = 0; nAt + 4 <= nHeadLength; nAt += 4) {
        if (ReadLE32(pHead + nAt) != 0)
            ++nBackrefCount;
    }
    return Append(pFile, nRecord, nBackrefCount, pHead, nHeadLength, pFields, nFieldLength, TRUE);
}

int CPreChangeVersions::Append(CFile* pFile, DWORD nRecord, DWORD nBackrefCount, const BYTE* pHead, int nHeadLength,
                               const BYTE* pFields, int nFieldLength, BOOL bUnpackedBefore)
{
    BYTE header[kHeaderSize];
    WriteLE32(header, nRecord);
    WriteLE32(header + 4, nBackrefCount);
    WriteLE32(header + 8, DWORD(nHeadLength));
    WriteLE32(header + 12, DWORD(nFieldLength));
    // The body is put together in a buffer kept for the thread: a large period pages
    // out a version for nearly every record it changes.
    thread_local std::vector<BYTE> tBody;
    std::vector<BYTE>& body = tBody;
    // A vector keeps its capacity when it shrinks, so a smaller version after a larger one
    // allocates nothing.
    body.resize(size_t(nHeadLength) + size_t(nFieldLength));
    if (nHeadLength > 0)
        std::memcpy(body.data(), pHead, size_t(nHeadLength));
    if (nFieldLength > 0)
        std::memcpy(body.data() + nHeadLength, pFields, size_t(nFieldLength));
    ULONGLONG nAt = 0;
    try {
        // This is the header's first byte, the place ReadPaged later seeks to.
        nAt = pFile->SeekToEnd();
        pFile->Write(header, kHeaderSize);
    } catch (CException* e) {
        AfxCatchGuard caught(e);
        return PAGING_WRITE_HEADER;
    }
    try {
        if (!body.empty())
            pFile->Write(body.data(), UINT(body.size()));
    } catch (CException* e) {
        AfxCatchGuard caught(e);
        return PAGING_WRITE_BODY;
    }
    // Reached only when both writes returned without an exception, so a failed version gets no
    // index. Bytes it may have left in the file are not referred to, as the next version goes to
    // the end again. The hash is 0 for versions from PageOut, and ReadPaged does not compare it
    // for them.
    m_paged.push_back({nAt, bUnpackedBefore, DWORD(nHeadLength), DWORD(nFieldLength),
                       bUnpackedBefore ? HashBytes(body.data(), body.size()) : 0});
    return PAGING_OK;
}

// nError is set to a step's code before the step runs, so an early return already carries the
// right one, and it becomes PAGING_OK only at the end. With pInto null the caller gets a new
// object to delete; otherwise the answer is pInto itself.
CEnt* CPreChangeVersions::ReadPaged(CFile* pFile, int i, CReg& reg, BOOL bCommit, int& nError, BOOL bLinksOnly,
                                    CEnt* pInto) const
{
    nError = bCommit ? PAGING_COMMIT_HEADER : PAGING_REVERT_HEADER;
    if (pFile == nullptr || !pFile->IsOpen() || i < 0 || size_t(i) >= m_paged.size())
        return nullptr;
    const CPagedVersion& paged = m_paged[size_t(i)];
    BYTE header[kHeaderSize];
    try {
        pFile->Seek(LONGLONG(paged.nAt), CFile::begin);
    } catch (CException* e) {
        AfxCatchGuard caught(e);
        return nullptr;
    }
    if (!ReadExactly(*pFile, header, kHeaderSize))
        return nullptr;
    const DWORD nRecord = ReadLE32(header);
    const DWORD nHeadLength = ReadLE32(header + 8);
    const DWORD nFieldLength = ReadLE32(header + 12);
    // The header is checked before its values are used: 0xFFFFF is the largest number that fits
    // the 20 bits of a packed link, the head must consist of whole DWORDs, and both lengths are
    // limited before a block of their size is allocated.
    if (nRecord > 0xFFFFF || !reg.IsAllocated(nRecord) || nHeadLength % 4 != 0 || nHeadLength > kMaxPartLength ||
        nFieldLength > kMaxPartLength)
        return nullptr;
    nError = bCommit ? PAGING_COMMIT_LIST : PAGING_REVERT_LIST;
    // The head and the field part are read one after the other into one block.
    std::vector<BYTE> body(size_t(nHeadLength) + size_t(nFieldLength));
    const BYTE* pHead = body.data();
    const BYTE* pFields = body.data() + nHeadLength;
    if (nHeadLength > 0 && !ReadExactly(*pFile, body.data(), nHeadLength))
        return nullptr;
    nError = bCommit ? PAGING_COMMIT_FIELDS : PAGING_REVERT_FIELDS;
    if (nFieldLength > 0 && !ReadExactly(*pFile, body.data() + nHeadLength, nFieldLength))
        return nullptr;
    nError = bCommit ? PAGING_COMMIT_UNPACK : PAGING_REVERT_UNPACK;
    // Reading only the links skips the other values, so it is chosen only when lengths and hash
    // show the bytes to be those paged out and they came from an already packed record. A version
    // from PageOut is always unpacked in full, even when only links are asked for.
    const BOOL bAsWritten = bLinksOnly && paged.bUnpackedBefore && nHeadLength == paged.nHeadLength &&
                            nFieldLength == paged.nFieldLength &&
                            HashBytes(body.data(), body.size()) == paged.nBodyHash;
    // Reading only the links replaces each link value of the record read into; a full
    // reading starts from no values.
    CEnt* pVersion = pInto != nullptr ? pInto : reg.CreateRecordObject();
    // UnpackEnt expects a record whose values are all not set, which a reused object does not
    // offer by itself.
    if (pInto != nullptr && !bAsWritten)
        pInto->ResetValues();
    // The cluster comes from the record number read from the file, which passed the IsAllocated
    // test above.
    pVersion->SetOwner(&reg, reg.GetCluster(int(nRecord >> 5)));
    pVersion->SetRecordNumber(int(nRecord));
    std::vector<DWORD> words(nHeadLength / 4);
    for (size_t w = 0; w < words.size(); ++w)
        words[w] = ReadLE32(pHead + w * 4);
    pVersion->SetBackrefs(words.data(), int(words.size()));
    const BOOL bUnpacked = bAsWritten ? UnpackLinkFields(*pVersion, reg, pFields, int(nFieldLength))
                                      : UnpackEnt(*pVersion, &reg, pFields, int(nFieldLength));
    if (!bUnpacked) {
        // An object passed in stays with its caller, but by now its owner, record number and back
        // references are those of this version.
        if (pVersion != pInto)
            delete pVersion;
        return nullptr;
    }
    nError = PAGING_OK;
    return pVersion;
}
