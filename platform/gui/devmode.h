// Printer settings (the DEVMODE record): orientation, paper size code and
// name, paper source, copies, colour and resolution.
//
// The record is kept by the program as a byte block (stored in printer
// configurations as hexadecimal text), so its layout is fixed: the standard
// 156-byte public part followed by dmDriverExtra bytes of our own block
// (DevModeExtra, versioned). A block read back is validated before use; a
// block that fails validation is not used.
#pragma once

#include "platform/gui/gdi_types.h"

#define CCHDEVICENAME 32
#define CCHFORMNAME 32

#pragma pack(push, 2)
struct DEVMODE {
    BYTE dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength; // tenths of a millimetre
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    BYTE dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmNup;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};
#pragma pack(pop)
typedef DEVMODE DEVMODEA;
typedef DEVMODE* LPDEVMODE;
typedef DEVMODE* PDEVMODE;
static_assert(sizeof(DEVMODE) == 156, "the public part of the settings record is 156 bytes");

// Our block after the public part. Version 1.
#pragma pack(push, 2)
struct DevModeExtra {
    char magic[4];      // "SPDM"
    WORD version;       // 1
    WORD size;          // sizeof(DevModeExtra)
    char paperName[64]; // Windows-1252, NUL-terminated
    char binName[24];
    DWORD paperWidth; // tenths of a millimetre, portrait
    DWORD paperHeight;
    DWORD checksum; // of the public part and this block up to here
};
#pragma pack(pop)

#define DM_SPECVERSION 0x0401

#define DM_ORIENTATION 0x00000001
#define DM_PAPERSIZE 0x00000002
#define DM_PAPERLENGTH 0x00000004
#define DM_PAPERWIDTH 0x00000008
#define DM_SCALE 0x00000010
#define DM_COPIES 0x00000100
#define DM_DEFAULTSOURCE 0x00000200
#define DM_PRINTQUALITY 0x00000400
#define DM_COLOR 0x00000800
#define DM_DUPLEX 0x00001000
#define DM_YRESOLUTION 0x00002000
#define DM_COLLATE 0x00008000
#define DM_FORMNAME 0x00010000

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2

#define DMPAPER_LETTER 1
#define DMPAPER_TABLOID 3
#define DMPAPER_LEGAL 5
#define DMPAPER_EXECUTIVE 7
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11
#define DMPAPER_B4 12
#define DMPAPER_B5 13
#define DMPAPER_ENV_10 20
#define DMPAPER_ENV_DL 27
#define DMPAPER_ENV_C5 28
#define DMPAPER_A6 70
#define DMPAPER_USER 256

#define DMBIN_ONLYONE 1
#define DMBIN_UPPER 1
#define DMBIN_LOWER 2
#define DMBIN_MANUAL 4
#define DMBIN_AUTO 7

#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2

#define DMDUP_SIMPLEX 1

#define DMRES_DRAFT (-1)
#define DMRES_LOW (-2)
#define DMRES_MEDIUM (-3)
#define DMRES_HIGH (-4)

// DocumentProperties modes
#define DM_UPDATE 1
#define DM_COPY 2
#define DM_PROMPT 4
#define DM_MODIFY 8
#define DM_IN_BUFFER DM_MODIFY
#define DM_IN_PROMPT DM_PROMPT
#define DM_OUT_BUFFER DM_COPY
#define DM_OUT_DEFAULT DM_UPDATE

// The full size of a settings record with our block.
constexpr int kDevModeFullSize = static_cast<int>(sizeof(DEVMODE) + sizeof(DevModeExtra));

// A paper size known by code: name, and size in tenths of a millimetre.
struct PaperSizeInfo {
    short code;
    const char* name;
    int width;
    int height;
};
// The known paper sizes, in the order they are offered; count in *count.
const PaperSizeInfo* GetKnownPaperSizes(int* count);
const PaperSizeInfo* FindPaperSize(short code);

// Fills a complete record (public part and our block) with the defaults of a
// printer: the given paper, portrait, one copy, colour, 600 pixels per inch.
void InitDevMode(DEVMODE* dm, const char* deviceName, short paperCode);
// Sets the checksum of our block after a change to the record.
void SealDevMode(DEVMODE* dm);
// True when `size` bytes at `dm` are a complete record this program wrote,
// unchanged since (sizes, version, checksum) and with values in range.
bool IsValidDevMode(const DEVMODE* dm, size_t size);
// The paper size of a record in tenths of a millimetre, portrait.
void GetDevModePaperSize(const DEVMODE* dm, int* width, int* height);
// Copies the fields a caller marked in dmFields from `in` into `out`
// (used by DocumentProperties with DM_IN_BUFFER) and seals the result.
void MergeDevMode(DEVMODE* out, const DEVMODE* in);
