#include "foundation/byte_block.h"

#include "foundation/byte_buffer.h"
#include "platform/core/byte_order.h"

#include <cstring>
#include <zlib.h>

namespace {

// The most a zlib stream can expand (its best ratio is about 1032 to 1), so
// a damaged size field never makes us allocate without bound.
const ULONGLONG MAX_UNPACK_RATIO = 1040;
const DWORD MAX_UNPACKED = 256u * 1024u * 1024u;

struct CrcTable {
    DWORD values[256];
    CrcTable()
    {
        for (DWORD n = 0; n < 256; ++n) {
            DWORD c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            values[n] = c;
        }
    }
};

const CrcTable& Table()
{
    static const CrcTable s_table;
    return s_table;
}

// The program's fixed key words, mixed with the caller's value.
void MakeKey(DWORD key, DWORD k[4])
{
    k[0] = 0x53746972u ^ key;
    k[1] = 0x70657821u + (key << 7 | key >> 25);
    k[2] = 0x1F2E3D4Cu ^ (key * 0x9E3779B9u);
    k[3] = 0x9A8B7C6Du - key;
}

const DWORD DELTA = 0x9E3779B9u;
const int ROUNDS = 32;

} // namespace

void FreeByteBlock(BYTE_BLOCK& block)
{
    free(block.pData);
    InitByteBlock(block);
}

BOOL ReserveByteBlock(BYTE_BLOCK& block, DWORD size)
{
    if (block.nCapacity < size) {
        BYTE* data = static_cast<BYTE*>(MallocOrThrow(size));
        if (block.pData != nullptr && block.nSize > 0)
            memcpy(data, block.pData, block.nSize < size ? block.nSize : size);
        free(block.pData);
        block.pData = data;
        block.nCapacity = size;
    }
    block.nSize = size;
    return TRUE;
}

BOOL LoadFileIntoByteBlock(BYTE_BLOCK& block, const char* path)
{
    CFile file;
    if (path == nullptr || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        FreeByteBlock(block);
        return FALSE;
    }
    try {
        ULONGLONG length = file.GetLength();
        if (length > 0xFFFFFFFFull)
            AfxThrowFileException(CFileException::genericException, -1, path);
        ReserveByteBlock(block, static_cast<DWORD>(length));
        UINT read = length > 0 ? file.Read(block.pData, static_cast<UINT>(length)) : 0;
        file.Close();
        if (read != length) {
            FreeByteBlock(block);
            return FALSE;
        }
        return TRUE;
    } catch (CFileException* e) {
        AfxCatchGuard caught(e);
        file.Abort();
        FreeByteBlock(block);
        return FALSE;
    }
}

void SerializeByteBlock(BYTE_BLOCK& block, CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<BYTE>(1) << block.nSize;
        if (block.nSize > 0)
            ar.Write(block.pData, block.nSize);
        return;
    }
    BYTE version = 0;
    ar >> version;
    if (version != 1)
        AfxThrowArchiveException(CArchiveException::genericException);
    DWORD size = 0;
    ar >> size;
    ar.CheckBytesRemaining(size);
    // read in pieces, so that a damaged size in a stream of unknown length
    // never allocates more than the bytes that really arrive
    ReserveByteBlock(block, 0);
    DWORD done = 0;
    while (done < size) {
        DWORD piece = size - done < (1u << 20) ? size - done : (1u << 20);
        ReserveByteBlock(block, done + piece);
        if (ar.Read(block.pData + done, piece) != piece)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        done += piece;
    }
}

DWORD CrcOfBlock(const BYTE* bytes, DWORD count)
{
    const CrcTable& table = Table();
    DWORD crc = 0;
    for (DWORD i = 0; i < count; ++i)
        crc = table.values[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void TeaEncipherBlock(const BYTE* in, BYTE* out, const DWORD key[4])
{
    DWORD v0 = ReadLE32(in), v1 = ReadLE32(in + 4), sum = 0;
    for (int i = 0; i < ROUNDS; ++i) {
        sum += DELTA;
        v0 += ((v1 << 4) + key[0]) ^ (v1 + sum) ^ ((v1 >> 5) + key[1]);
        v1 += ((v0 << 4) + key[2]) ^ (v0 + sum) ^ ((v0 >> 5) + key[3]);
    }
    WriteLE32(out, v0);
    WriteLE32(out + 4, v1);
}

void TeaDecipherBlock(const BYTE* in, BYTE* out, const DWORD key[4])
{
    DWORD v0 = ReadLE32(in), v1 = ReadLE32(in + 4), sum = DELTA * static_cast<DWORD>(ROUNDS);
    for (int i = 0; i < ROUNDS; ++i) {
        v1 -= ((v0 << 4) + key[2]) ^ (v0 + sum) ^ ((v0 >> 5) + key[3]);
        v0 -= ((v1 << 4) + key[0]) ^ (v1 + sum) ^ ((v1 >> 5) + key[1]);
        sum -= DELTA;
    }
    WriteLE32(out, v0);
    WriteLE32(out + 4, v1);
}

void ScrambleBytes(BYTE* bytes, DWORD count, DWORD key)
{
    DWORD k[4];
    MakeKey(key, k);
    for (DWORD offset = 0; offset + 8 <= count; offset += 8)
        TeaEncipherBlock(bytes + offset, bytes + offset, k);
}

void UnscrambleBytes(BYTE* bytes, DWORD count, DWORD key)
{
    DWORD k[4];
    MakeKey(key, k);
    for (DWORD offset = 0; offset + 8 <= count; offset += 8)
        TeaDecipherBlock(bytes + offset, bytes + offset, k);
}

BOOL UnpackScrambledBytes(BYTE_BLOCK& block, const BYTE* bytes, DWORD count, DWORD key)
{
    FreeByteBlock(block);
    if (bytes == nullptr || count < 12 || (count - 4) % 8 != 0)
        return FALSE;
    DWORD payload = ReadLE32(bytes);
    DWORD unpacked = ReadLE32(bytes + 4);
    DWORD stored = ReadLE32(bytes + 8);
    if (payload > count - 12)
        return FALSE;
    if (unpacked > MAX_UNPACKED ||
        static_cast<ULONGLONG>(unpacked) > static_cast<ULONGLONG>(payload) * MAX_UNPACK_RATIO + 64)
        return FALSE;
    BYTE* copy = static_cast<BYTE*>(MallocOrThrow(count));
    memcpy(copy, bytes, count);
    memset(copy + 8, 0, 4);
    BOOL ok = CrcOfBlock(copy, count) == stored;
    if (ok) {
        UnscrambleBytes(copy + 12, count - 12, key);
        ReserveByteBlock(block, unpacked);
        uLongf length = unpacked;
        // a zero-length result still needs a buffer for zlib to write into
        BYTE empty = 0;
        int result = uncompress(unpacked > 0 ? block.pData : &empty, &length, copy + 12, payload);
        ok = result == Z_OK && length == unpacked;
    }
    free(copy);
    if (!ok)
        FreeByteBlock(block);
    return ok;
}

BOOL PackScrambledBytes(BYTE_BLOCK& block, const BYTE* bytes, DWORD count, DWORD key)
{
    FreeByteBlock(block);
    uLongf packed = compressBound(count);
    DWORD area = static_cast<DWORD>((packed + 7) / 8 * 8);
    ReserveByteBlock(block, 12 + area);
    memset(block.pData, 0, block.nSize);
    BYTE empty = 0;
    if (compress(block.pData + 12, &packed, count > 0 ? bytes : &empty, count) != Z_OK) {
        FreeByteBlock(block);
        return FALSE;
    }
    // the scrambled area runs to the end of the file in whole blocks
    area = static_cast<DWORD>((packed + 7) / 8 * 8);
    block.nSize = 12 + area;
    ScrambleBytes(block.pData + 12, area, key);
    WriteLE32(block.pData, static_cast<DWORD>(packed));
    WriteLE32(block.pData + 4, count);
    WriteLE32(block.pData + 8, CrcOfBlock(block.pData, block.nSize));
    return TRUE;
}

BOOL LoadScrambledFileIntoByteBlock(BYTE_BLOCK& block, const char* path, DWORD key)
{
    BYTE_BLOCK file;
    InitByteBlock(file);
    BOOL ok = LoadFileIntoByteBlock(file, path) && UnpackScrambledBytes(block, file.pData, file.nSize, key);
    if (!ok)
        FreeByteBlock(block);
    FreeByteBlock(file);
    return ok;
}
