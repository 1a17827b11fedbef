/*
 * Stores a byte buffer as one checked block and reads it back under a guard that empties the
 * buffer on an exception, a checksum mismatch included.
 */
#include "storage/byte_buffer_block.h"

#include "foundation/byte_buffer.h"
#include "platform/core/scope_exit.h"
#include "storage/archive_checksum.h"
#include "storage/storage_errors.h"

namespace {

constexpr WORD kByteBufferMagic = 0xFD04;
constexpr WORD kByteBufferVersion = 0;

} // namespace

void SerializeByteBuffer(CArchive& ar, CByteBuffer& buffer)
{
    if (ar.IsStoring()) {
        ArWriteWord(ar, kByteBufferMagic);
        ArWriteWord(ar, kByteBufferVersion);
        // The scope opens after the magic and the version, so the checksum covers only the count
        // and the bytes; the reading branch has to open it at the same place.
        CChecksumScopeGuard scope(ar);
        ArWriteDWord(ar, DWORD(buffer.GetLength()));
        ArWriteBytes(ar, buffer.GetData(), UINT(buffer.GetLength()));
        scope.Close();
        return;
    }

    buffer.ClearGrowBuffer();
    ScopeExit emptyUnlessRead([&buffer] { buffer.ClearGrowBuffer(); });
    {
        if (ArReadWord(ar) != kByteBufferMagic)
            ThrowPromptException(IDS_FLEX_BUFFER_EXPECTED, 15);
        if (ArReadWord(ar) != kByteBufferVersion)
            ThrowPromptException(IDS_UNSUPPORTED_FLEX_BUFFER, 16);
        CChecksumScopeGuard scope(ar);
        const DWORD nCount = ArReadDWord(ar);
        // The largest count accepted is the largest value of a 32-bit int, and the test comes
        // before any byte is taken.
        if (nCount > 0x7FFFFFFFu)
            ThrowPromptException(IDS_CORRUPT_DATA_BUFFER, 17);
        // Bytes are taken in slices, so a damaged count never reserves more than the
        // file really holds.
        BYTE slice[4096];
        DWORD nLeft = nCount;
        while (nLeft > 0) {
            const UINT nWant = nLeft < sizeof slice ? UINT(nLeft) : UINT(sizeof slice);
            if (ArReadBytes(ar, slice, nWant) != nWant)
                ThrowPromptException(IDS_CORRUPT_DATA_BUFFER, 18);
            buffer.Append(slice, int(nWant));
            nLeft -= nWant;
        }
        scope.CloseAndVerify(IDS_CORRUPT_DATA_BUFFER, 19);
    }
    // Comes last, so that bytes already appended are thrown away when the checksum does not match.
    emptyUnlessRead.Dismiss();
}
