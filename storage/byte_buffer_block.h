// The stored block of a byte buffer (a cluster's packed records):
// WORD magic 0xFD04, WORD version 0, checksum scope { DWORD byte count, the bytes },
// WORD checksum.
#pragma once

class CArchive;
class CByteBuffer;

// Writes or reads the buffer. Reading frees the old bytes first and leaves the buffer
// empty when it throws.
void SerializeByteBuffer(CArchive& ar, CByteBuffer& buffer);
