// 16-bit Windows metafiles: checking, storage and playback.
//
// Layout: an 18-byte header (METAHEADER), then records, each a 32-bit size
// in 16-bit words (at least 3), a 16-bit function number and the function's
// parameters as 16-bit words; the record with function 0 ends the metafile.
#include "platform/gui/metafile.h"

#include "platform/core/byte_order.h"
#include "platform/core/win_string.h"
#include "platform/gui/dc_impl_qt.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/metafile_store_qt.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Turns the bytes of a 16-bit metafile into a checked object behind a handle, and replays its
// records as GDI calls on a device context. Loading from a file goes through the same in-memory
// check, which walks the record sizes before a copy is stored; playback relies on that walk when
// it steps through the copy. One dispatcher reads a record's words through a bounds-checked view
// and draws, changes the DC or fills a per-playback object table that later records address by
// index. The DC's pen, brush, font and palette are put back before that table deletes its objects.
struct MetaFile {
    // Header and records, cut after the end record when there is one. The record sizes were
    // checked before the copy was made, so the bytes must not change afterwards.
    std::vector<BYTE> bytes;
    // Number of slots in the object table, taken from the header; it sizes the table anew for each
    // playback.
    WORD objects = 0;
};

// The store is a function-local static, so it is built on first use, whatever the order of static
// initialisation elsewhere.
MetafileStore<MetaFile>& Store()
{
    static MetafileStore<MetaFile> store;
    return store;
}

// Looks the handle up among the live objects before it is dereferenced; an unknown, null or
// deleted handle gives null.
MetaFile* Of(HMETAFILE h) { return Store().Of(h); }

// The parameters of one record, read with bounds checks: a word beyond the
// record reads as 0.
struct Params {
    // Points into the metafile's own bytes, just past the record's size and function number; not
    // owned.
    const BYTE* p;
    size_t words;
    short S(size_t i) const { return i < words ? static_cast<short>(ReadLE16(p + 2 * i)) : 0; }
    WORD W(size_t i) const { return i < words ? ReadLE16(p + 2 * i) : 0; }
    // Low word first: words 0x1234, 0x0001 give 0x00011234. If just the second word is missing,
    // the high half is 0.
    DWORD D(size_t i) const { return static_cast<DWORD>(W(i)) | (static_cast<DWORD>(W(i + 1)) << 16); }
    // `n` bytes from word i, or null when they are not all inside the record
    const BYTE* Bytes(size_t i, size_t n) const { return (i * 2 + n <= words * 2) ? p + 2 * i : nullptr; }
};

// The object table of one playback: created objects take the lowest free slot.
struct ObjectTable {
    // Owns its objects; null marks a free slot. The size never changes, so an index from a record
    // can be checked against it.
    std::vector<HGDIOBJ> table;
    int saveDepth = 0; // SaveDC calls of the metafile not yet restored
    explicit ObjectTable(size_t n) : table(n, nullptr) {}
    // Runs when playback returns, after the DC's former objects have been selected again, so what
    // it deletes is no longer the current selection.
    ~ObjectTable()
    {
        for (HGDIOBJ h : table)
            if (h)
                DeleteObject(h);
    }
    // Takes ownership of h. Records refer to objects by slot number alone, so the lowest free slot
    // must be used: with slots 0 and 2 taken, the next object becomes number 1. A null h leaves
    // its slot free and would shift the numbers of later objects, which is why some callers pass a
    // substitute brush.
    void Add(HGDIOBJ h)
    {
        for (auto& s : table)
            if (!s) {
                s = h;
                return;
            }
        if (h)
            DeleteObject(h); // no room: the metafile lied about its table
    }
    HGDIOBJ Get(size_t i) const { return i < table.size() ? table[i] : nullptr; }
    // Frees slot i for the next Add. An index out of range or an empty slot is ignored.
    void Delete(HDC hdc, size_t i)
    {
        if (i >= table.size() || !table[i])
            return;
        // never delete an object while it is selected: select a stock one first
        HGDIOBJ h = table[i];
        // The type decides which current object to compare with and which stock object replaces
        // it; palettes need SelectPalette instead of SelectObject.
        switch (GetObjectType(h)) {
            case OBJ_PEN:
                if (GetCurrentObject(hdc, OBJ_PEN) == h)
                    SelectObject(hdc, GetStockObject(BLACK_PEN));
                break;
            case OBJ_BRUSH:
                if (GetCurrentObject(hdc, OBJ_BRUSH) == h)
                    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
                break;
            case OBJ_FONT:
                if (GetCurrentObject(hdc, OBJ_FONT) == h)
                    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
                break;
            case OBJ_PAL:
                if (GetCurrentObject(hdc, OBJ_PAL) == h)
                    SelectPalette(hdc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
                break;
            default: break;
        }
        DeleteObject(h);
        table[i] = nullptr;
    }
};

// Reads `count` x, y pairs from word `from`. The result is all or nothing: 3 points from word 1
// need 7 words, and with 6 it is empty, so callers skip the shape instead of drawing zero-filled
// points.
std::vector<POINT> ReadPoints(const Params& a, size_t from, size_t count)
{
    std::vector<POINT> pts;
    if (from + 2 * count > a.words)
        return pts;
    pts.reserve(count);
    for (size_t i = 0; i < count; ++i)
        pts.push_back(POINT{a.S(from + 2 * i), a.S(from + 2 * i + 1)});
    return pts;
}

// A DIB packed at word `from` to the end of the record.
bool DibAt(const Params& a, size_t from, const BITMAPINFO*& info, size_t& infoSize, const BYTE*& bits, size_t& bitsSize)
{
    // A whole fixed header must fit before it is copied out; the copy also avoids reading fields
    // through a pointer that may be misaligned.
    if (from * 2 + sizeof(BITMAPINFOHEADER) > a.words * 2)
        return false;
    const BYTE* start = a.p + from * 2;
    size_t avail = a.words * 2 - from * 2;
    BITMAPINFOHEADER h;
    std::memcpy(&h, start, sizeof h);
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > avail || h.biBitCount > 32)
        return false;
    // The info block includes what follows the header, so its size is checked against the record
    // again before the bits are taken to start behind it.
    infoSize = gdi::DibInfoSize(h);
    if (infoSize > avail)
        return false;
    // Both pointers still refer to the record's bytes; info may be misaligned, so callers copy it
    // into an AlignedDib before use.
    info = reinterpret_cast<const BITMAPINFO*>(start);
    bits = start + infoSize;
    bitsSize = avail - infoSize;
    return true;
}

// Keeps a BITMAPINFO aligned for the drawing code.
struct AlignedDib {
    std::vector<DWORD> storage;
    const BITMAPINFO* info = nullptr;
    // Rounds up to whole DWORDs: 42 bytes take 11 DWORDs, or 44 bytes. `info` points into
    // `storage`, so it is valid only as long as this object lives.
    AlignedDib(const BITMAPINFO* raw, size_t size) : storage((size + 3) / 4)
    {
        std::memcpy(storage.data(), raw, size);
        info = reinterpret_cast<const BITMAPINFO*>(storage.data());
    }
};

void DrawDib(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const Params& a, size_t dibAt,
             DWORD rop)
{
    const BITMAPINFO* info = nullptr;
    const BYTE* bits = nullptr;
    size_t infoSize = 0, bitsSize = 0;
    // Without a usable DIB the raster operation is applied to the destination alone.
    if (!DibAt(a, dibAt, info, infoSize, bits, bitsSize)) {
        PatBlt(hdc, x, y, w, h, rop);
        return;
    }
    AlignedDib dib(info, infoSize);
    gdi::DcImpl* dc = gdi::DcOf(hdc);
    if (dc)
        gdi::DrawDibBits(dc, x, y, w, h, sx, sy, sw, sh, dib.info, infoSize, bits, bitsSize, rop);
}

// Carries out one record. Parameters are mostly stored in the reverse of the GDI argument order,
// so y comes before x and the highest index is often the first argument. Missing words read as 0,
// and function numbers not listed are skipped.
void PlayRecord(HDC hdc, WORD fn, const Params& a, ObjectTable& objects)
{
    switch (fn) {
        case 0x001E:
            // Only successful saves are counted, so the count matches the states that may later be
            // popped.
            if (SaveDC(hdc))
                ++objects.saveDepth;
            break;
        case 0x0127: {
            // only the metafile's own saved states: the caller's stay untouched
            int n = a.S(0);
            // Only relative restores are honoured. With 3 saves open, -2 is accepted and leaves 1;
            // -4 is ignored because it would reach a state of the caller.
            if (n < 0 && -n <= objects.saveDepth && RestoreDC(hdc, n))
                objects.saveDepth += n;
            break;
        }
        case 0x0103: SetMapMode(hdc, a.S(0)); break;
        case 0x0102: SetBkMode(hdc, a.S(0)); break;
        case 0x0104: SetROP2(hdc, a.S(0)); break;
        case 0x0106: SetPolyFillMode(hdc, a.S(0)); break;
        case 0x0107: SetStretchBltMode(hdc, a.S(0)); break;
        case 0x012E: SetTextAlign(hdc, a.W(0)); break;
        case 0x0108: SetTextCharacterExtra(hdc, a.S(0)); break;
        case 0x0201: SetBkColor(hdc, a.D(0)); break;
        case 0x0209: SetTextColor(hdc, a.D(0)); break;
        case 0x020B: SetWindowOrgEx(hdc, a.S(1), a.S(0), nullptr); break;
        case 0x020C: SetWindowExtEx(hdc, a.S(1), a.S(0), nullptr); break;
        case 0x020D: SetViewportOrgEx(hdc, a.S(1), a.S(0), nullptr); break;
        case 0x020E: SetViewportExtEx(hdc, a.S(1), a.S(0), nullptr); break;
        case 0x020F: OffsetWindowOrgEx(hdc, a.S(1), a.S(0), nullptr); break;
        case 0x0211: OffsetViewportOrgEx(hdc, a.S(1), a.S(0), nullptr); break;
        // The words run y denominator, y numerator, x denominator, x numerator, so reading them
        // backwards gives the argument order.
        case 0x0400: ScaleWindowExtEx(hdc, a.S(3), a.S(2), a.S(1), a.S(0), nullptr); break;
        case 0x0412: ScaleViewportExtEx(hdc, a.S(3), a.S(2), a.S(1), a.S(0), nullptr); break;
        case 0x0213: LineTo(hdc, a.S(1), a.S(0)); break;
        case 0x0214: MoveToEx(hdc, a.S(1), a.S(0), nullptr); break;
        case 0x0415: ExcludeClipRect(hdc, a.S(3), a.S(2), a.S(1), a.S(0)); break;
        case 0x0416: IntersectClipRect(hdc, a.S(3), a.S(2), a.S(1), a.S(0)); break;
        case 0x0220: OffsetClipRgn(hdc, a.S(1), a.S(0)); break;
        // Stored as bottom, right, top, left: word 3 is the left edge and word 0 the bottom.
        case 0x041B: Rectangle(hdc, a.S(3), a.S(2), a.S(1), a.S(0)); break;
        case 0x0418: Ellipse(hdc, a.S(3), a.S(2), a.S(1), a.S(0)); break;
        case 0x061C: RoundRect(hdc, a.S(5), a.S(4), a.S(3), a.S(2), a.S(1), a.S(0)); break;
        case 0x0817: Arc(hdc, a.S(7), a.S(6), a.S(5), a.S(4), a.S(3), a.S(2), a.S(1), a.S(0)); break;
        case 0x081A: Pie(hdc, a.S(7), a.S(6), a.S(5), a.S(4), a.S(3), a.S(2), a.S(1), a.S(0)); break;
        case 0x0830: Chord(hdc, a.S(7), a.S(6), a.S(5), a.S(4), a.S(3), a.S(2), a.S(1), a.S(0)); break;
        case 0x0324:
        case 0x0325: {
            std::vector<POINT> pts = ReadPoints(a, 1, static_cast<WORD>(a.W(0)));
            // Also false when the record is too short for its count, since the point list is then
            // empty.
            if (pts.size() >= 2) {
                if (fn == 0x0324)
                    Polygon(hdc, pts.data(), static_cast<int>(pts.size()));
                else
                    Polyline(hdc, pts.data(), static_cast<int>(pts.size()));
            }
            break;
        }
        case 0x0538: {
            size_t polys = a.W(0);
            // The counts must all lie inside the record; a missing one would read as 0 and shift
            // where the points begin.
            if (1 + polys > a.words)
                break;
            std::vector<INT> counts;
            size_t total = 0;
            for (size_t i = 0; i < polys; ++i) {
                counts.push_back(a.W(1 + i));
                total += counts.back();
            }
            // The points follow the counts directly. Two polygons of 3 and 4 points have their
            // counts in words 1 and 2, and their points in words 3 to 16.
            std::vector<POINT> pts = ReadPoints(a, 1 + polys, total);
            if (!pts.empty() && polys)
                PolyPolygon(hdc, pts.data(), counts.data(), static_cast<int>(polys));
            break;
        }
        case 0x041F: SetPixel(hdc, a.S(3), a.S(2), a.D(0)); break;
        case 0x0419: FloodFill(hdc, a.S(3), a.S(2), a.D(0)); break;
        case 0x0548: ExtFloodFill(hdc, a.S(4), a.S(3), a.D(1), a.W(0)); break;
        case 0x0521: {
            size_t n = a.W(0);
            const BYTE* s = a.Bytes(1, n);
            if (!s)
                break;
            // The string is padded to a whole word: 5 characters fill words 1 to 3, so y is word 4
            // and x is word 5.
            size_t after = 1 + (n + 1) / 2;
            TextOut(hdc, a.S(after + 1), a.S(after), reinterpret_cast<const char*>(s), static_cast<int>(n));
            break;
        }
        case 0x0A32: {
            int y = a.S(0), x = a.S(1);
            size_t n = a.W(2);
            UINT options = a.W(3);
            size_t at = 4;
            RECT r{};
            // The four rectangle words are present only with one of these options; they move the
            // string from word 4 to word 8.
            bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
            if (hasRect) {
                r = RECT{a.S(4), a.S(5), a.S(6), a.S(7)};
                at = 8;
            }
            const BYTE* s = a.Bytes(at, n);
            if (!s)
                break;
            size_t dxAt = at + (n + 1) / 2;
            std::vector<INT> dx;
            // The spacing array is optional and used only when complete. With a rectangle and 5
            // characters it starts at word 11 and needs 16 words in all; otherwise the font's own
            // spacing applies.
            if (dxAt + n <= a.words)
                for (size_t i = 0; i < n; ++i)
                    dx.push_back(a.S(dxAt + i));
            ExtTextOut(hdc, x, y, options & (ETO_OPAQUE | ETO_CLIPPED), hasRect ? &r : nullptr,
                       reinterpret_cast<const char*>(s), static_cast<UINT>(n), dx.empty() ? nullptr : dx.data());
            break;
        }
        // The width is stored as a point, so its y in word 2 is passed over and the colour starts
        // at word 3.
        case 0x02FA: objects.Add(CreatePen(a.W(0), a.S(1), a.D(3))); break;
        case 0x02FC: {
            LOGBRUSH lb{a.W(0), a.D(1), static_cast<ULONG_PTR>(a.W(3))};
            // Other styles expect a bitmap handle or a DIB pointer in lbHatch, which a 16-bit word
            // from a file cannot supply, so they become solid in the recorded colour.
            if (lb.lbStyle != BS_SOLID && lb.lbStyle != BS_NULL && lb.lbStyle != BS_HATCHED)
                lb.lbStyle = BS_SOLID;
            objects.Add(CreateBrushIndirect(&lb));
            break;
        }
        case 0x02FB: {
            LOGFONT lf{};
            lf.lfHeight = a.S(0);
            lf.lfWidth = a.S(1);
            lf.lfEscapement = a.S(2);
            lf.lfOrientation = a.S(3);
            lf.lfWeight = a.S(4);
            if (const BYTE* b = a.Bytes(5, 8)) {
                lf.lfItalic = b[0];
                lf.lfUnderline = b[1];
                lf.lfStrikeOut = b[2];
                lf.lfCharSet = b[3];
                lf.lfOutPrecision = b[4];
                lf.lfClipPrecision = b[5];
                lf.lfQuality = b[6];
                lf.lfPitchAndFamily = b[7];
            }
            // The face name takes the rest of the record, up to 31 bytes so that a terminator
            // fits. A record of 13 words gives 8 bytes; one of 9 or fewer leaves the name empty.
            size_t faceBytes = a.words > 9 ? std::min<size_t>((a.words - 9) * 2, LF_FACESIZE - 1) : 0;
            if (const BYTE* f = a.Bytes(9, faceBytes))
                std::memcpy(lf.lfFaceName, f, faceBytes);
            lf.lfFaceName[LF_FACESIZE - 1] = 0;
            objects.Add(CreateFontIndirect(&lf));
            break;
        }
        case 0x00F7: {
            size_t n = a.W(1);
            const BYTE* e = a.Bytes(2, n * 4);
            if (!e) {
                objects.Add(CreateSolidBrush(0)); // keep the slot numbering
                break;
            }
            // LOGPALETTE already holds one entry, so the buffer has room for one more than needed
            // and is valid even when n is 0.
            std::vector<BYTE> buf(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
            auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
            lp->palVersion = 0x300;
            lp->palNumEntries = static_cast<WORD>(n);
            std::memcpy(lp->palPalEntry, e, n * 4);
            objects.Add(CreatePalette(lp));
            break;
        }
        case 0x0142: {
            const BITMAPINFO* info = nullptr;
            const BYTE* bits = nullptr;
            size_t infoSize = 0, bitsSize = 0;
            HBRUSH brush = nullptr;
            if (DibAt(a, 2, info, infoSize, bits, bitsSize)) {
                AlignedDib dib(info, infoSize);
                void* dst = nullptr;
                HBITMAP bmp = CreateDIBSection(nullptr, dib.info, DIB_RGB_COLORS, &dst, nullptr, 0);
                if (bmp) {
                    BITMAP bm{};
                    GetObject(bmp, sizeof bm, &bm);
                    // Copies no more than the smaller of the record's bits and the section's size,
                    // so neither a short record nor an oversized one runs past a buffer.
                    std::memcpy(dst, bits,
                                std::min<size_t>(bitsSize, static_cast<size_t>(bm.bmWidthBytes) * bm.bmHeight));
                    brush = CreatePatternBrush(bmp);
                    DeleteObject(bmp);
                }
            }
            // A black brush stands in when no pattern brush could be made, so that later slot
            // numbers still match.
            objects.Add(brush ? brush : CreateSolidBrush(0));
            break;
        }
        case 0x06FF: // CREATEREGION
        case 0x01F9: // CREATEPATTERNBRUSH (device bitmap)
        case 0x06FE: // CREATEBITMAP
        case 0x02FD: // CREATEBITMAPINDIRECT
        case 0x00F8: // CREATEBRUSH
            // not drawn, but the object takes a slot all the same
            objects.Add(CreateSolidBrush(RGB(0, 0, 0)));
            break;
        case 0x012D: {
            HGDIOBJ h = objects.Get(a.W(0));
            if (h) {
                // The record selects any kind of object, but a palette does not go through
                // SelectObject.
                if (GetObjectType(h) == OBJ_PAL)
                    SelectPalette(hdc, static_cast<HPALETTE>(h), FALSE);
                else
                    SelectObject(hdc, h);
            }
            break;
        }
        case 0x0234: {
            HGDIOBJ h = objects.Get(a.W(0));
            if (h && GetObjectType(h) == OBJ_PAL)
                SelectPalette(hdc, static_cast<HPALETTE>(h), FALSE);
            break;
        }
        case 0x01F0: objects.Delete(hdc, a.W(0)); break;
        case 0x0035: RealizePalette(hdc); break;
        case 0x061D: PatBlt(hdc, a.S(5), a.S(4), a.S(3), a.S(2), a.D(0)); break;
        case 0x0940:
            // The form without a bitmap has 9 words, one of them unused before the height, so its
            // destination sits one word later than in the form with a DIB, which starts at word 8.
            if (a.words <= 9)
                PatBlt(hdc, a.S(8), a.S(7), a.S(6), a.S(5), a.D(0));
            else
                DrawDib(hdc, a.S(7), a.S(6), a.S(5), a.S(4), a.S(3), a.S(2), a.S(5), a.S(4), a, 8, a.D(0));
            break;
        case 0x0B41:
            // As above, with two more words for the source size: 11 words without a bitmap, or a
            // DIB from word 10.
            if (a.words <= 11)
                PatBlt(hdc, a.S(10), a.S(9), a.S(8), a.S(7), a.D(0));
            else
                DrawDib(hdc, a.S(9), a.S(8), a.S(7), a.S(6), a.S(5), a.S(4), a.S(3), a.S(2), a, 10, a.D(0));
            break;
        case 0x0F43:
            DrawDib(hdc, a.S(10), a.S(9), a.S(8), a.S(7), a.S(6), a.S(5), a.S(4), a.S(3), a, 11, a.D(0));
            break;
        case 0x0D33: DrawDib(hdc, a.S(8), a.S(7), a.S(6), a.S(5), a.S(4), a.S(3), a.S(6), a.S(5), a, 9, SRCCOPY); break;
        default: break; // escapes, regions and the rest draw nothing here
    }
}

} // namespace

// Copies the data, so the caller keeps its buffer; null means the header or a record failed the
// check. The handle is to be released with DeleteMetaFile.
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data)
{
    if (!data || size < 18)
        return nullptr;
    WORD type = ReadLE16(data);
    WORD headerWords = ReadLE16(data + 2);
    WORD version = ReadLE16(data + 4);
    DWORD totalWords = ReadLE32(data + 6);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
        return nullptr;
    // the header's size may not exceed the bytes given; trailing bytes are ignored
    if (totalWords < 9 + 3 || static_cast<unsigned long long>(totalWords) * 2 > size)
        return nullptr;
    size_t end = static_cast<size_t>(totalWords) * 2;
    size_t pos = 18;
    bool sawEnd = false;
    while (pos + 6 <= end) {
        DWORD words = ReadLE32(data + pos);
        WORD fn = ReadLE16(data + pos + 4);
        // A size below 3 would not cover the record's own size and function number, and 0 would
        // loop forever. Comparing with the words left, instead of adding to pos, avoids overflow.
        // PlayMetaFile depends on this check.
        if (words < 3 || words > (end - pos) / 2)
            return nullptr;
        pos += static_cast<size_t>(words) * 2;
        if (fn == 0) {
            sawEnd = true;
            break;
        }
    }
    // The end record may be missing if the records fill the stated size exactly; leftover bytes
    // too few for a record are refused.
    if (!sawEnd && pos != end)
        return nullptr;
    auto* m = new MetaFile;
    // pos is just past the last accepted record, so anything after the end record is dropped.
    m->bytes.assign(data, data + pos);
    m->objects = ReadLE16(data + 10);
    Store().Add(m);
    return reinterpret_cast<HMETAFILE>(m);
}

HMETAFILE GetMetaFile(LPCSTR path)
{
    QByteArray b;
    if (!ReadMetafileBytes(path, b))
        return nullptr;
    return SetMetaFileBitsEx(static_cast<UINT>(b.size()), reinterpret_cast<const BYTE*>(b.constData()));
}

UINT GetMetaFileBitsEx(HMETAFILE mf, UINT size, LPVOID data)
{
    MetaFile* m = Of(mf);
    return m ? CopyMetafileBytes(m->bytes, size, data) : 0;
}

BOOL DeleteMetaFile(HMETAFILE mf) { return Store().Delete(mf) ? TRUE : FALSE; }

BOOL PlayMetaFile(HDC hdc, HMETAFILE mf)
{
    MetaFile* m = Of(mf);
    if (!m || !gdi::DcOf(hdc))
        return FALSE;
    ObjectTable objects(m->objects);
    // the objects of the DC come back when playing ends
    HGDIOBJ pen = GetCurrentObject(hdc, OBJ_PEN);
    HGDIOBJ brush = GetCurrentObject(hdc, OBJ_BRUSH);
    HGDIOBJ font = GetCurrentObject(hdc, OBJ_FONT);
    HGDIOBJ pal = GetCurrentObject(hdc, OBJ_PAL);
    const BYTE* data = m->bytes.data();
    size_t end = m->bytes.size();
    size_t pos = 18;
    // Steps by the stored sizes without comparing them with `end` again, since loading has already
    // done so.
    while (pos + 6 <= end) {
        DWORD words = ReadLE32(data + pos);
        WORD fn = ReadLE16(data + pos + 4);
        if (fn == 0 || words < 3)
            break;
        // The view leaves out the 3 words of size and function number: a record of 5 words has 2
        // parameter words.
        Params params{data + pos + 6, static_cast<size_t>(words) - 3};
        PlayRecord(hdc, fn, params, objects);
        pos += static_cast<size_t>(words) * 2;
    }
    // Pops the saves the metafile left open before the objects are selected again; done later, a
    // restore could bring the metafile's own objects back into the DC just before they are
    // deleted.
    while (objects.saveDepth > 0 && RestoreDC(hdc, -1))
        --objects.saveDepth;
    SelectObject(hdc, pen);
    SelectObject(hdc, brush);
    SelectObject(hdc, font);
    SelectPalette(hdc, static_cast<HPALETTE>(pal), FALSE);
    return TRUE;
}
