// Whole-file byte blocks: plain, archived, and the program's own picture
// container.
//
// Picture container layout (little-endian):
//   0   4  payload size in bytes
//   4   4  size of the unpacked data in bytes
//   8   4  check value: CrcOfBlock of the whole file with these 4 bytes as 0
//   12  .. payload: the data compressed as a zlib stream, then enciphered
//          with TEA in 8-byte blocks (ScrambleBytes) under a key made from
//          the caller's value; the scrambled area runs to the end of the
//          file, so the file length minus 4 is a multiple of 8.
#pragma once

#include "platform/core/core.h"

// A heap buffer with a size and a capacity in bytes, all 0 when empty; the
// owner frees it (FreeByteBlock).
struct BYTE_BLOCK {
    BYTE* pData;
    DWORD nSize;
    DWORD nCapacity;
};

inline void InitByteBlock(BYTE_BLOCK& block)
{
    block.pData = nullptr;
    block.nSize = 0;
    block.nCapacity = 0;
}
void FreeByteBlock(BYTE_BLOCK& block);
// Makes room for `size` bytes (an exact buffer when the capacity is smaller,
// the bytes kept) and sets the size. TRUE.
BOOL ReserveByteBlock(BYTE_BLOCK& block, DWORD size);
// The whole file; FALSE and an empty block when it cannot be read whole.
BOOL LoadFileIntoByteBlock(BYTE_BLOCK& block, const char* path);
// Version byte 1, 4-byte size, the bytes. Loading raises the archive
// exception: generic for another version, end of file for missing bytes.
void SerializeByteBlock(BYTE_BLOCK& block, CArchive& ar);

// Reflected CRC-32 (IEEE table) started at 0, without the final inversion.
DWORD CrcOfBlock(const BYTE* bytes, DWORD count);
// The program's scrambler: TEA over whole 8-byte blocks under a key made
// from `key` (a tail shorter than a block is left as it is).
void ScrambleBytes(BYTE* bytes, DWORD count, DWORD key);
void UnscrambleBytes(BYTE* bytes, DWORD count, DWORD key);
// The TEA block cipher (32 cycles) over one 8-byte block of two
// little-endian words; `in` and `out` may be the same block.
void TeaEncipherBlock(const BYTE* in, BYTE* out, const DWORD key[4]);
void TeaDecipherBlock(const BYTE* in, BYTE* out, const DWORD key[4]);

// Reads a picture container into `block` (the unpacked data); FALSE and an
// empty block when the file is short, damaged, or does not unpack to the
// stored size.
BOOL LoadScrambledFileIntoByteBlock(BYTE_BLOCK& block, const char* path, DWORD key);
// The same check and unpacking over bytes already in memory.
BOOL UnpackScrambledBytes(BYTE_BLOCK& block, const BYTE* bytes, DWORD count, DWORD key);
// Writes the bytes as a picture container under the key into `block` (the
// program's own pictures are made with it). FALSE when zlib fails.
BOOL PackScrambledBytes(BYTE_BLOCK& block, const BYTE* bytes, DWORD count, DWORD key);
