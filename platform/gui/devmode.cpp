// Printer settings records: defaults, validation and merging.
#include "platform/gui/devmode.h"

#include <cstring>

namespace {

// Sizes are tenths of a millimetre in portrait, so A4 at 2100 by 2970 is 210 by 297 mm. The first
// entry is also the fallback of InitDevMode, so reordering the table changes the default paper.
// DMPAPER_USER must stay out: a code missing here is what sends GetDevModePaperSize to the
// record's own block.
const PaperSizeInfo kPapers[] = {
    {DMPAPER_A4, "A4", 2100, 2970},
    {DMPAPER_LETTER, "Letter", 2159, 2794},
    {DMPAPER_LEGAL, "Legal", 2159, 3556},
    {DMPAPER_A3, "A3", 2970, 4200},
    {DMPAPER_A5, "A5", 1480, 2100},
    {DMPAPER_A6, "A6", 1050, 1480},
    {DMPAPER_B4, "B4 (JIS)", 2570, 3640},
    {DMPAPER_B5, "B5 (JIS)", 1820, 2570},
    {DMPAPER_EXECUTIVE, "Executive", 1842, 2667},
    {DMPAPER_TABLOID, "Tabloid", 2794, 4318},
    {DMPAPER_ENV_10, "Envelope #10", 1048, 2413},
    {DMPAPER_ENV_DL, "Envelope DL", 1100, 2200},
    {DMPAPER_ENV_C5, "Envelope C5", 1620, 2290},
};

// The block starts right after the public part, at byte 156. The caller must own kDevModeFullSize
// bytes, since nothing here checks it.
DevModeExtra* ExtraOf(DEVMODE* dm)
{
    return reinterpret_cast<DevModeExtra*>(reinterpret_cast<BYTE*>(dm) + sizeof(DEVMODE));
}
const DevModeExtra* ExtraOf(const DEVMODE* dm)
{
    return reinterpret_cast<const DevModeExtra*>(reinterpret_cast<const BYTE*>(dm) + sizeof(DEVMODE));
}

DWORD Checksum(const DevModeExtra* x)
{
    // FNV-1a over the block up to the checksum
    const BYTE* p = reinterpret_cast<const BYTE*>(x);
    // Stopping at the checksum field keeps the sum from covering itself. Bytes after a name's
    // terminating NUL are hashed too, so two blocks with equal text but different padding get
    // different sums.
    DWORD h = 2166136261u;
    for (size_t i = 0; i < offsetof(DevModeExtra, checksum); ++i) {
        h ^= p[i];
        h *= 16777619u;
    }
    return h;
}

// Looks no further than n bytes, so a field filled to its end without a NUL is reported rather
// than overrun.
bool Terminated(const char* s, size_t n) { return std::memchr(s, 0, n) != nullptr; }

} // namespace

const PaperSizeInfo* GetKnownPaperSizes(int* count)
{
    if (count)
        *count = static_cast<int>(sizeof kPapers / sizeof kPapers[0]);
    return kPapers;
}

// Returns nullptr for a code outside the table, DMPAPER_USER included; the callers here each treat
// that case in their own way.
const PaperSizeInfo* FindPaperSize(short code)
{
    for (const auto& p : kPapers)
        if (p.code == code)
            return &p;
    return nullptr;
}

void InitDevMode(DEVMODE* dm, const char* deviceName, short paperCode)
{
    // Clearing the whole record first also terminates the names: each strncpy below stops one byte
    // short of its field, so a device name is cut to 31 characters and the last byte stays zero.
    std::memset(dm, 0, kDevModeFullSize);
    if (deviceName)
        std::strncpy(reinterpret_cast<char*>(dm->dmDeviceName), deviceName, CCHDEVICENAME - 1);
    const PaperSizeInfo* paper = FindPaperSize(paperCode);
    if (!paper)
        paper = &kPapers[0];
    dm->dmSpecVersion = DM_SPECVERSION;
    dm->dmDriverVersion = 1;
    dm->dmSize = sizeof(DEVMODE);
    dm->dmDriverExtra = sizeof(DevModeExtra);
    dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR |
                   DM_YRESOLUTION | DM_COLLATE | DM_FORMNAME;
    dm->dmOrientation = DMORIENT_PORTRAIT;
    // Taken from the table entry, not from paperCode, so code and size agree after a fallback:
    // asking for 256 stores code 9 with 2100 by 2970.
    dm->dmPaperSize = paper->code;
    dm->dmScale = 100;
    dm->dmCopies = 1;
    dm->dmDefaultSource = DMBIN_AUTO;
    dm->dmPrintQuality = 600;
    dm->dmYResolution = 600;
    dm->dmColor = DMCOLOR_COLOR;
    dm->dmDuplex = DMDUP_SIMPLEX;
    dm->dmCollate = 1;
    std::strncpy(reinterpret_cast<char*>(dm->dmFormName), paper->name, CCHFORMNAME - 1);
    DevModeExtra* x = ExtraOf(dm);
    std::memcpy(x->magic, "SPDM", 4);
    x->version = 1;
    x->size = sizeof(DevModeExtra);
    std::strncpy(x->paperName, paper->name, sizeof x->paperName - 1);
    std::strncpy(x->binName, "Automatically Select", sizeof x->binName - 1);
    x->paperWidth = static_cast<DWORD>(paper->width);
    x->paperHeight = static_cast<DWORD>(paper->height);
    // Must come last, because the checksum covers the names and sizes written above.
    SealDevMode(dm);
}

// Needed after any change to the block. Changes to the public part leave the checksum as it was.
void SealDevMode(DEVMODE* dm)
{
    DevModeExtra* x = ExtraOf(dm);
    x->checksum = Checksum(x);
}

bool IsValidDevMode(const DEVMODE* dm, size_t size)
{
    // The length is tested before any field is read, as the block lies beyond the public part. A
    // longer buffer is accepted.
    if (!dm || size < static_cast<size_t>(kDevModeFullSize))
        return false;
    if (dm->dmSize != sizeof(DEVMODE) || dm->dmDriverExtra != sizeof(DevModeExtra))
        return false;
    const DevModeExtra* x = ExtraOf(dm);
    if (std::memcmp(x->magic, "SPDM", 4) != 0 || x->version != 1 || x->size != sizeof(DevModeExtra))
        return false;
    if (x->checksum != Checksum(x))
        return false;
    if (!Terminated(reinterpret_cast<const char*>(dm->dmDeviceName), CCHDEVICENAME) ||
        !Terminated(x->paperName, sizeof x->paperName) || !Terminated(x->binName, sizeof x->binName))
        return false;
    // The program itself changes public fields (orientation above all), so
    // they are checked by range rather than by the checksum.
    if ((dm->dmFields & DM_ORIENTATION) && dm->dmOrientation != DMORIENT_PORTRAIT &&
        dm->dmOrientation != DMORIENT_LANDSCAPE)
        return false;
    if ((dm->dmFields & DM_COPIES) && (dm->dmCopies < 1 || dm->dmCopies > 999))
        return false;
    if ((dm->dmFields & DM_COLOR) && dm->dmColor != DMCOLOR_MONOCHROME && dm->dmColor != DMCOLOR_COLOR)
        return false;
    if (dm->dmFields & DM_PAPERSIZE) {
        if (dm->dmPaperSize == DMPAPER_USER) {
            // A custom size must be 10 mm to 2 m on each side. For a known code the block's size
            // is not looked at, since the table supplies it.
            if (x->paperWidth < 100 || x->paperWidth > 20000 || x->paperHeight < 100 || x->paperHeight > 20000)
                return false;
        } else if (!FindPaperSize(dm->dmPaperSize)) {
            return false;
        }
    }
    // Only positive values are held to 50 to 4800; zero and the negative DMRES_ codes pass.
    if ((dm->dmFields & DM_PRINTQUALITY) && dm->dmPrintQuality > 0 &&
        (dm->dmPrintQuality < 50 || dm->dmPrintQuality > 4800))
        return false;
    if ((dm->dmFields & DM_YRESOLUTION) && (dm->dmYResolution < 0 || dm->dmYResolution > 4800))
        return false;
    return true;
}

void GetDevModePaperSize(const DEVMODE* dm, int* width, int* height)
{
    // The table wins over the size stored in the block. Orientation is not applied, so a landscape
    // A4 record still gives 2100 by 2970.
    const PaperSizeInfo* p = FindPaperSize(dm->dmPaperSize);
    if (p) {
        *width = p->width;
        *height = p->height;
        return;
    }
    const DevModeExtra* x = ExtraOf(dm);
    *width = static_cast<int>(x->paperWidth);
    *height = static_cast<int>(x->paperHeight);
}

// `out` must already be a complete record: the block's magic, version and size are not written
// here, and its dmFields stays as it was.
void MergeDevMode(DEVMODE* out, const DEVMODE* in)
{
    DWORD f = in->dmFields;
    if (f & DM_ORIENTATION)
        out->dmOrientation = in->dmOrientation;
    // Code, names and size move together, because for a custom code the block's size is the only
    // one there is.
    if (f & DM_PAPERSIZE) {
        out->dmPaperSize = in->dmPaperSize;
        DevModeExtra* xo = ExtraOf(out);
        const DevModeExtra* xi = ExtraOf(in);
        std::memcpy(xo->paperName, xi->paperName, sizeof xo->paperName);
        xo->paperWidth = xi->paperWidth;
        xo->paperHeight = xi->paperHeight;
        std::memcpy(out->dmFormName, in->dmFormName, sizeof out->dmFormName);
    }
    if (f & DM_COPIES)
        out->dmCopies = in->dmCopies;
    if (f & DM_DEFAULTSOURCE) {
        // the source's key goes with its number (platform/gui/paper_sources.h)
        out->dmDefaultSource = in->dmDefaultSource;
        std::memcpy(ExtraOf(out)->binName, ExtraOf(in)->binName, sizeof ExtraOf(out)->binName);
    }
    if (f & DM_PRINTQUALITY)
        out->dmPrintQuality = in->dmPrintQuality;
    if (f & DM_YRESOLUTION)
        out->dmYResolution = in->dmYResolution;
    if (f & DM_COLOR)
        out->dmColor = in->dmColor;
    if (f & DM_COLLATE)
        out->dmCollate = in->dmCollate;
    // The paper and source branches alter the block, and without a new checksum IsValidDevMode
    // would reject the record.
    SealDevMode(out);
}
