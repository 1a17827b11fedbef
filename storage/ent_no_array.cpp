/*
 * Moves an index's record numbers out to a temporary file and reads them back. SaveToTempFile and
 * LoadFromTempFile pass SerializeBlock as a callback to WriteIndexTempFile and ReadIndexTempFile,
 * which open the file, run an archive over it and turn a thrown CException into FALSE.
 * SerializeBlock serves either direction, so the header it writes is the one it checks.
 */
#include "storage/ent_no_array.h"

#include "foundation/prompt_exception.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "storage/archive_checksum.h"
#include "storage/reg_errors.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CEntNoArray, CSignedDWordVector)

namespace {

constexpr WORD kEntryNoMagic = 0xFD09;
// A rebuild writes and reads back whole record sets and sorted indexes: a buffer that
// holds most of one keeps the system calls few.
constexpr int kRebuildBufferSize = 256 * 1024;

std::unique_ptr<CFile> NewPlainFile() { return std::make_unique<CFile>(); }

} // namespace

// WriteIndexTempFile and ReadIndexTempFile call Open on the result at once, so a replacement must
// return an unopened file object and never null.
std::unique_ptr<CFile> (*g_pfnNewIndexTempFile)() = NewPlainFile;

void CEntNoArray::SerializeBlock(CArchive& ar)
{
    if (ar.IsStoring()) {
        ArWriteWord(ar, kEntryNoMagic);
        ArWriteWord(ar, 0);
        Serialize(ar);
        return;
    }
    if (ArReadWord(ar) != kEntryNoMagic)
        ThrowPromptException(IDS_ENTRY_NO_ARRAY_EXPECTED, 1);
    if (ArReadWord(ar) != 0)
        ThrowPromptException(IDS_UNSUPPORTED_ENTRY_NO_ARRAY, 2);
    Serialize(ar);
    // A page of numbers at a time: the pages hold their items one after another, and the
    // vector holds DWORD items (its class checks that on loading).
    BOOL bInRange = TRUE;
    // With 2,500 numbers and 1,000 to a page, the passes start at 0, 1000 and 2000, and the last
    // one reads only 500.
    for (DWORD nFirst = 0; nFirst < GetCount(); nFirst += GetItemsPerPage()) {
        const DWORD nItems = std::min(GetItemsPerPage(), GetCount() - nFirst);
        const BYTE* pPage = GetAt(nFirst);
        DWORD nHighest = 0;
        for (DWORD i = 0; i < nItems; ++i) {
            DWORD nNumber = 0;
            std::memcpy(&nNumber, pPage + size_t(i) * sizeof(DWORD), sizeof(DWORD));
            nHighest = std::max(nHighest, nNumber);
        }
        bInRange = bInRange && nHighest <= 0xFFFFF;
    }
    if (!bInRange)
        ThrowPromptException(IDS_ENTRY_NO_ARRAY_RANGE, 3);
}

BOOL CEntNoArray::SaveToTempFile(LPCTSTR pszPath)
{
    // 9,999 numbers stay in memory and 10,000 are written. After FALSE the numbers are still here
    // and there is nothing to load back.
    if (pszPath == nullptr || *pszPath == '\0' || GetCount() <= DWORD(MAX_KEPT_IN_MEMORY))
        return FALSE;
    if (!WriteIndexTempFile(pszPath, [this](CArchive& ar) { SerializeBlock(ar); }))
        return FALSE;
    // Emptied only once the file is written and closed, so a failed write loses nothing.
    Resize(4, 0, DEFAULT_PAGE_SIZE, TRUE);
    return TRUE;
}

BOOL CEntNoArray::LoadFromTempFile(LPCTSTR pszPath)
{
    if (pszPath == nullptr || *pszPath == '\0')
        return TRUE;
    if (ReadIndexTempFile(pszPath, [this](CArchive& ar) { SerializeBlock(ar); }))
        return TRUE;
    // The range check throws with the numbers already loaded, so a failed read has to empty the
    // array here.
    Resize(4, 0, DEFAULT_PAGE_SIZE, TRUE);
    return FALSE;
}

BOOL WriteIndexTempFile(LPCTSTR pszPath, const std::function<void(CArchive&)>& fnStore)
{
    std::unique_ptr<CFile> pFile = g_pfnNewIndexTempFile();
    if (!pFile->Open(pszPath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary))
        return FALSE;
    try {
        CArchive ar(pFile.get(), CArchive::store, kRebuildBufferSize);
        fnStore(ar);
        // Closing the archive flushes its buffer into the file, so this comes before the file is
        // closed.
        ar.Close();
        pFile->Close();
    } catch (CException* e) {
        AfxCatchGuard caught(e);
        pFile->Abort();
        return FALSE;
    }
    return TRUE;
}

BOOL ReadIndexTempFile(LPCTSTR pszPath, const std::function<void(CArchive&)>& fnLoad)
{
    std::unique_ptr<CFile> pFile = g_pfnNewIndexTempFile();
    if (!pFile->Open(pszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return FALSE;
    try {
        CArchive ar(pFile.get(), CArchive::load, kRebuildBufferSize);
        fnLoad(ar);
        ar.Close();
        pFile->Close();
    } catch (CException* e) {
        AfxCatchGuard caught(e);
        pFile->Abort();
        return FALSE;
    }
    return TRUE;
}
