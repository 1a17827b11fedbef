// Windows metafiles (the 16-bit kind, without the 22-byte placeable header
// that the program's own picture code reads) and enhanced metafiles: made
// from bytes, played onto a device context by our own player of the records
// pictures use. Every record length is checked when the metafile is made, so
// a damaged file is refused there and playing never reads out of bounds.
#pragma once

#include "platform/gui/gdi_types.h"

#pragma pack(push, 2)
struct METAHEADER {
    WORD mtType;       // 1 memory, 2 disk
    WORD mtHeaderSize; // in words: 9
    WORD mtVersion;    // 0x0100 or 0x0300
    DWORD mtSize;      // whole metafile in words
    WORD mtNoObjects;  // size of the object table
    DWORD mtMaxRecord; // largest record in words
    WORD mtNoParameters;
};
#pragma pack(pop)

struct ENHMETAHEADER {
    DWORD iType; // EMR_HEADER
    DWORD nSize;
    RECT rclBounds;   // device units of the reference device
    RECT rclFrame;    // hundredths of a millimetre
    DWORD dSignature; // ENHMETA_SIGNATURE
    DWORD nVersion;
    DWORD nBytes;
    DWORD nRecords;
    WORD nHandles;
    WORD sReserved;
    DWORD nDescription;
    DWORD offDescription;
    DWORD nPalEntries;
    SIZE szlDevice;      // reference device in pixels
    SIZE szlMillimeters; // and in millimetres
};

#define ENHMETA_SIGNATURE 0x464D4520u
#define EMR_HEADER 1
#define EMR_EOF 14

// ---- 16-bit metafiles
// A metafile from its bytes (standard 18-byte header first); null when the
// bytes are not a complete, well-formed metafile.
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data);
HMETAFILE GetMetaFile(LPCSTR path);
UINT GetMetaFileBitsEx(HMETAFILE mf, UINT size, LPVOID data);
BOOL DeleteMetaFile(HMETAFILE mf);

// ---- enhanced metafiles
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
HENHMETAFILE GetEnhMetaFile(LPCSTR path);
UINT GetEnhMetaFileBits(HENHMETAFILE emf, UINT size, LPBYTE data);
UINT GetEnhMetaFileHeader(HENHMETAFILE emf, UINT size, ENHMETAHEADER* header);
// With entries null the number of palette entries the metafile holds.
UINT GetEnhMetaFilePaletteEntries(HENHMETAFILE emf, UINT count, PALETTEENTRY* entries);
BOOL DeleteEnhMetaFile(HENHMETAFILE emf);
