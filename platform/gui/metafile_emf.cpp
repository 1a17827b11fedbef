// Enhanced metafiles: checking, storage and playback.
//
// Layout: records of a 32-bit type and a 32-bit size in bytes (a multiple
// of 4, at least 8) followed by their data. The first record is the header
// (type 1; signature " EMF" at offset 40, total size at offset 48, palette
// entry count at 68, reference device size in pixels at 72 and in
// millimetres at 80); the record of type 14 ends the metafile.
#include "platform/gui/metafile.h"

#include "platform/core/byte_order.h"
#include "platform/core/win_string.h"
#include "platform/gui/dc_impl_qt.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/metafile_store_qt.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

struct EnhMetaFile {
    std::vector<BYTE> bytes;
    ENHMETAHEADER header{};
    std::vector<PALETTEENTRY> palette;
};

MetafileStore<EnhMetaFile>& Store()
{
    static MetafileStore<EnhMetaFile> store;
    return store;
}

EnhMetaFile* Of(HENHMETAFILE h) { return Store().Of(h); }

// One record's bytes with bounds-checked reads.
struct Rec {
    const BYTE* p;
    size_t size;
    DWORD D(size_t off) const { return off + 4 <= size ? ReadLE32(p + off) : 0; }
    LONG L(size_t off) const { return static_cast<LONG>(D(off)); }
    short S(size_t off) const { return off + 2 <= size ? static_cast<short>(ReadLE16(p + off)) : 0; }
    float F(size_t off) const
    {
        DWORD v = D(off);
        float f;
        std::memcpy(&f, &v, 4);
        return std::isfinite(f) ? f : 0.0f;
    }
    bool Has(size_t off, size_t n) const { return off <= size && n <= size - off; }
};

// Windows-1252 text from UTF-16 characters of a record.
std::string Utf16To1252(const BYTE* p, size_t count)
{
    std::string s;
    for (size_t i = 0; i < count; ++i) {
        unsigned cp = ReadLE16(p + 2 * i);
        int c = UnicodeToCp1252(cp);
        s += static_cast<char>(c < 0 ? '?' : c);
    }
    return s;
}

struct Player {
    HDC hdc = nullptr;
    gdi::DcImpl* dc = nullptr;
    std::vector<HGDIOBJ> handles;
    int saveDepth = 0;
    bool inPath = false;
    QPainterPath path; // device coordinates

    ~Player()
    {
        for (HGDIOBJ h : handles)
            if (h)
                DeleteObject(h);
    }

    void Store(DWORD index, HGDIOBJ h)
    {
        if (index == 0 || index >= handles.size()) {
            if (h)
                DeleteObject(h);
            return;
        }
        if (handles[index])
            Delete(index);
        handles[index] = h;
    }

    void Delete(DWORD index)
    {
        if (index >= handles.size() || !handles[index])
            return;
        HGDIOBJ h = handles[index];
        if (GetCurrentObject(hdc, OBJ_PEN) == h)
            SelectObject(hdc, GetStockObject(BLACK_PEN));
        if (GetCurrentObject(hdc, OBJ_BRUSH) == h)
            SelectObject(hdc, GetStockObject(WHITE_BRUSH));
        if (GetCurrentObject(hdc, OBJ_FONT) == h)
            SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        if (GetCurrentObject(hdc, OBJ_PAL) == h)
            SelectPalette(hdc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
        DeleteObject(h);
        handles[index] = nullptr;
    }

    HGDIOBJ Lookup(DWORD index) const
    {
        if (index & 0x80000000u)
            return GetStockObject(static_cast<int>(index & 0x7FFFFFFFu));
        return index < handles.size() ? handles[index] : nullptr;
    }

    // Points of a record: count at `countAt`, then 32-bit or 16-bit pairs.
    std::vector<POINT> Points(const Rec& r, size_t countAt, size_t at, bool small, size_t count) const
    {
        std::vector<POINT> pts;
        size_t each = small ? 4 : 8;
        (void)countAt;
        if (!r.Has(at, count * each))
            return pts;
        pts.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            if (small)
                pts.push_back(POINT{r.S(at + i * 4), r.S(at + i * 4 + 2)});
            else
                pts.push_back(POINT{r.L(at + i * 8), r.L(at + i * 8 + 4)});
        }
        return pts;
    }

    QPointF Dev(POINT p) const { return dc->LpToDpF(p.x, p.y); }

    void PathPolyline(const std::vector<POINT>& pts, bool moveFirst)
    {
        if (pts.empty())
            return;
        if (moveFirst)
            path.moveTo(Dev(pts[0]));
        else
            path.lineTo(Dev(pts[0]));
        for (size_t i = 1; i < pts.size(); ++i)
            path.lineTo(Dev(pts[i]));
    }

    void PathBezier(const std::vector<POINT>& pts, bool moveFirst)
    {
        size_t i = 0;
        if (moveFirst && !pts.empty()) {
            path.moveTo(Dev(pts[0]));
            i = 1;
        }
        for (; i + 2 < pts.size(); i += 3)
            path.cubicTo(Dev(pts[i]), Dev(pts[i + 1]), Dev(pts[i + 2]));
    }

    void FinishPath(bool fill, bool stroke)
    {
        QPainter* p = dc->Begin();
        if (p) {
            path.setFillRule(dc->st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
            if (fill && !dc->BrushIsNull(dc->st.brush))
                p->fillPath(path, dc->MakeBrush(dc->st.brush));
            if (stroke && !dc->PenIsNull()) {
                p->setBrush(Qt::NoBrush);
                p->setPen(dc->MakePen());
                p->drawPath(path);
            }
        }
        path = QPainterPath();
    }

    void DibBlit(const Rec& r, int x, int y, int w, int h, int sx, int sy, int sw, int sh, size_t offBmi, size_t cbBmi,
                 size_t offBits, size_t cbBits, DWORD rop)
    {
        if (cbBmi == 0) {
            PatBlt(hdc, x, y, w, h, rop);
            return;
        }
        if (cbBmi < sizeof(BITMAPINFOHEADER) || !r.Has(offBmi, cbBmi) || !r.Has(offBits, cbBits))
            return;
        std::vector<DWORD> info((cbBmi + 3) / 4);
        std::memcpy(info.data(), r.p + offBmi, cbBmi);
        auto* bi = reinterpret_cast<const BITMAPINFO*>(info.data());
        if (bi->bmiHeader.biSize > cbBmi || gdi::DibInfoSize(bi->bmiHeader) > cbBmi)
            return;
        gdi::DrawDibBits(dc, x, y, w, h, sx, sy, sw, sh, bi, cbBmi, r.p + offBits, cbBits, rop);
    }

    void TextOutW(const Rec& r, bool wide)
    {
        // bounds(16) graphicsMode(4) exScale(4) eyScale(4), then EMRTEXT at 36
        LONG x = r.L(36), y = r.L(40);
        DWORD n = r.D(44), offString = r.D(48), options = r.D(52);
        RECT rc{r.L(56), r.L(60), r.L(64), r.L(68)};
        DWORD offDx = r.D(72);
        size_t charBytes = wide ? 2 : 1;
        if (n > 100000 || !r.Has(offString, static_cast<size_t>(n) * charBytes))
            return;
        std::string text =
            wide ? Utf16To1252(r.p + offString, n) : std::string(reinterpret_cast<const char*>(r.p + offString), n);
        std::vector<INT> dx;
        if (offDx && r.Has(offDx, static_cast<size_t>(n) * 4))
            for (DWORD i = 0; i < n; ++i)
                dx.push_back(r.L(offDx + 4 * i));
        bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
        ExtTextOut(hdc, x, y, options & (ETO_OPAQUE | ETO_CLIPPED), hasRect ? &rc : nullptr, text.data(),
                   static_cast<UINT>(text.size()), dx.empty() ? nullptr : dx.data());
    }

    void Play(DWORD type, const Rec& r);
};

void Player::Play(DWORD type, const Rec& r)
{
    switch (type) {
        case 2:  // POLYBEZIER
        case 3:  // POLYGON
        case 4:  // POLYLINE
        case 5:  // POLYBEZIERTO
        case 6:  // POLYLINETO
        case 85: // ...16
        case 86:
        case 87:
        case 88:
        case 89: {
            bool small = type >= 85;
            DWORD kind = small ? type - 83 : type;
            size_t count = r.D(24);
            std::vector<POINT> pts = Points(r, 24, 28, small, count);
            if (pts.empty())
                break;
            int n = static_cast<int>(pts.size());
            if (inPath) {
                if (kind == 2)
                    PathBezier(pts, true);
                else if (kind == 5)
                    PathBezier(pts, false);
                else if (kind == 6)
                    PathPolyline(pts, false);
                else {
                    PathPolyline(pts, true);
                    if (kind == 3)
                        path.closeSubpath();
                }
                if (kind == 5 || kind == 6)
                    MoveToEx(hdc, pts.back().x, pts.back().y, nullptr);
                break;
            }
            switch (kind) {
                case 2: PolyBezier(hdc, pts.data(), static_cast<DWORD>(n)); break;
                case 3: Polygon(hdc, pts.data(), n); break;
                case 4: Polyline(hdc, pts.data(), n); break;
                case 5: PolyBezierTo(hdc, pts.data(), static_cast<DWORD>(n)); break;
                case 6: PolylineTo(hdc, pts.data(), static_cast<DWORD>(n)); break;
            }
            break;
        }
        case 7: // POLYPOLYLINE
        case 8: // POLYPOLYGON
        case 90:
        case 91: {
            bool small = type >= 90;
            size_t polys = r.D(24), total = r.D(28);
            if (polys == 0 || polys > 100000 || !r.Has(32, polys * 4))
                break;
            // Each count is a number of points the record holds: a count beyond the
            // total (a negative one read as int among them) would walk off the points.
            std::vector<INT> counts;
            size_t sum = 0;
            bool countsFit = true;
            for (size_t i = 0; i < polys && countsFit; ++i) {
                const DWORD count = r.D(32 + 4 * i);
                countsFit = count <= total - sum;
                counts.push_back(static_cast<INT>(count));
                sum += count;
            }
            if (!countsFit || sum != total)
                break;
            std::vector<POINT> pts = Points(r, 28, 32 + polys * 4, small, total);
            if (pts.empty())
                break;
            bool polygon = type == 8 || type == 91;
            if (inPath) {
                size_t at = 0;
                for (INT c : counts) {
                    std::vector<POINT> one(pts.begin() + at, pts.begin() + at + c);
                    PathPolyline(one, true);
                    if (polygon)
                        path.closeSubpath();
                    at += c;
                }
            } else if (polygon) {
                PolyPolygon(hdc, pts.data(), counts.data(), static_cast<int>(polys));
            } else {
                size_t at = 0;
                for (INT c : counts) {
                    Polyline(hdc, pts.data() + at, c);
                    at += c;
                }
            }
            break;
        }
        case 9: SetWindowExtEx(hdc, r.L(8), r.L(12), nullptr); break;
        case 10: SetWindowOrgEx(hdc, r.L(8), r.L(12), nullptr); break;
        case 11: SetViewportExtEx(hdc, r.L(8), r.L(12), nullptr); break;
        case 12: SetViewportOrgEx(hdc, r.L(8), r.L(12), nullptr); break;
        case 13: SetBrushOrgEx(hdc, r.L(8), r.L(12), nullptr); break;
        case 17: SetMapMode(hdc, r.L(8)); break;
        case 18: SetBkMode(hdc, r.L(8)); break;
        case 19: SetPolyFillMode(hdc, r.L(8)); break;
        case 20: SetROP2(hdc, r.L(8)); break;
        case 21: SetStretchBltMode(hdc, r.L(8)); break;
        case 22: SetTextAlign(hdc, r.D(8)); break;
        case 24: SetTextColor(hdc, r.D(8)); break;
        case 25: SetBkColor(hdc, r.D(8)); break;
        case 26: OffsetClipRgn(hdc, r.L(8), r.L(12)); break;
        case 27:
            MoveToEx(hdc, r.L(8), r.L(12), nullptr);
            if (inPath)
                path.moveTo(dc->LpToDpF(r.L(8), r.L(12)));
            break;
        case 29: ExcludeClipRect(hdc, r.L(8), r.L(12), r.L(16), r.L(20)); break;
        case 30: IntersectClipRect(hdc, r.L(8), r.L(12), r.L(16), r.L(20)); break;
        case 31: ScaleViewportExtEx(hdc, r.L(8), r.L(12), r.L(16), r.L(20), nullptr); break;
        case 32: ScaleWindowExtEx(hdc, r.L(8), r.L(12), r.L(16), r.L(20), nullptr); break;
        case 33:
            if (SaveDC(hdc))
                ++saveDepth;
            break;
        case 34: {
            // Only the metafile's own saved states, counted back from the last.
            LONG n = r.L(8);
            if (n < 0 && n >= -saveDepth && RestoreDC(hdc, n))
                saveDepth += n;
            break;
        }
        case 35:
        case 36: {
            XFORM xf{r.F(8), r.F(12), r.F(16), r.F(20), r.F(24), r.F(28)};
            int old = SetGraphicsMode(hdc, GM_ADVANCED);
            if (type == 35)
                SetWorldTransform(hdc, &xf);
            else
                ModifyWorldTransform(hdc, &xf, r.D(32));
            (void)old;
            break;
        }
        case 37: {
            HGDIOBJ h = Lookup(r.D(8));
            if (!h)
                break;
            if (GetObjectType(h) == OBJ_PAL)
                SelectPalette(hdc, static_cast<HPALETTE>(h), FALSE);
            else
                SelectObject(hdc, h);
            break;
        }
        case 38: // CREATEPEN: index, LOGPEN (style, width POINT, colour)
            Store(r.D(8), CreatePen(static_cast<int>(r.D(12)), r.L(16), r.D(24)));
            break;
        case 95: { // EXTCREATEPEN: index, offBmi, cbBmi, offBits, cbBits, style, width, brush style, colour, hatch
            LOGBRUSH lb{r.D(32), r.D(36), static_cast<ULONG_PTR>(r.D(40))};
            Store(r.D(8), ExtCreatePen(r.D(24), r.D(28), &lb, 0, nullptr));
            break;
        }
        case 39: { // CREATEBRUSHINDIRECT: index, style, colour, hatch
            LOGBRUSH lb{r.D(12), r.D(16), static_cast<ULONG_PTR>(r.D(20))};
            if (lb.lbStyle != BS_SOLID && lb.lbStyle != BS_NULL && lb.lbStyle != BS_HATCHED)
                lb.lbStyle = BS_SOLID;
            Store(r.D(8), CreateBrushIndirect(&lb));
            break;
        }
        case 40: Delete(r.D(8)); break;
        case 42: Ellipse(hdc, r.L(8), r.L(12), r.L(16), r.L(20)); break;
        case 43: Rectangle(hdc, r.L(8), r.L(12), r.L(16), r.L(20)); break;
        case 44: RoundRect(hdc, r.L(8), r.L(12), r.L(16), r.L(20), r.L(24), r.L(28)); break;
        case 45: Arc(hdc, r.L(8), r.L(12), r.L(16), r.L(20), r.L(24), r.L(28), r.L(32), r.L(36)); break;
        case 46: Chord(hdc, r.L(8), r.L(12), r.L(16), r.L(20), r.L(24), r.L(28), r.L(32), r.L(36)); break;
        case 47: Pie(hdc, r.L(8), r.L(12), r.L(16), r.L(20), r.L(24), r.L(28), r.L(32), r.L(36)); break;
        case 48: {
            HGDIOBJ h = Lookup(r.D(8));
            if (h && GetObjectType(h) == OBJ_PAL)
                SelectPalette(hdc, static_cast<HPALETTE>(h), FALSE);
            break;
        }
        case 49: { // CREATEPALETTE: index, version, count, entries
            size_t n = static_cast<WORD>(r.S(14));
            if (!r.Has(16, n * 4))
                break;
            std::vector<BYTE> buf(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
            auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
            lp->palVersion = 0x300;
            lp->palNumEntries = static_cast<WORD>(n);
            std::copy_n(r.p + 16, n * 4, reinterpret_cast<BYTE*>(lp->palPalEntry));
            Store(r.D(8), CreatePalette(lp));
            break;
        }
        case 52: RealizePalette(hdc); break;
        case 54:
            if (inPath) {
                path.lineTo(dc->LpToDpF(r.L(8), r.L(12)));
                MoveToEx(hdc, r.L(8), r.L(12), nullptr);
            } else {
                LineTo(hdc, r.L(8), r.L(12));
            }
            break;
        case 59:
            inPath = true;
            path = QPainterPath();
            {
                POINT cur{0, 0};
                GetCurrentPositionEx(hdc, &cur);
                path.moveTo(dc->LpToDpF(cur.x, cur.y));
            }
            break;
        case 60: inPath = false; break;
        case 61:
            if (inPath)
                path.closeSubpath();
            break;
        case 62: FinishPath(true, false); break;
        case 63: FinishPath(true, true); break;
        case 64: FinishPath(false, true); break;
        case 68:
            path = QPainterPath();
            inPath = false;
            break; // ABORTPATH
        case 76:   // BITBLT
        case 77: { // STRETCHBLT
            // destination, raster operation, source point, the source's transform (24
            // bytes), background colour and usage, the picture's offsets and sizes, and
            // (stretching) the source size
            int x = r.L(24), y = r.L(28), w = r.L(32), h = r.L(36);
            DWORD rop = r.D(40);
            int sx = r.L(44), sy = r.L(48);
            size_t offBmi = r.D(84), cbBmi = r.D(88), offBits = r.D(92), cbBits = r.D(96);
            int sw = type == 77 ? r.L(100) : w, sh = type == 77 ? r.L(104) : h;
            DibBlit(r, x, y, w, h, sx, sy, sw, sh, offBmi, cbBmi, offBits, cbBits, rop);
            break;
        }
        case 80: { // SETDIBITSTODEVICE
            int x = r.L(24), y = r.L(28), sx = r.L(32), sy = r.L(36), w = r.L(40), h = r.L(44);
            DibBlit(r, x, y, w, h, sx, sy, w, h, r.D(48), r.D(52), r.D(56), r.D(60), SRCCOPY);
            break;
        }
        case 81: { // STRETCHDIBITS
            int x = r.L(24), y = r.L(28), sx = r.L(32), sy = r.L(36), sw = r.L(40), sh = r.L(44);
            DibBlit(r, x, y, r.L(72), r.L(76), sx, sy, sw, sh, r.D(48), r.D(52), r.D(56), r.D(60), r.D(68));
            break;
        }
        case 82: { // EXTCREATEFONTINDIRECTW: index, LOGFONTW
            if (!r.Has(12, 92))
                break;
            LOGFONT lf{};
            lf.lfHeight = r.L(12);
            lf.lfWidth = r.L(16);
            lf.lfEscapement = r.L(20);
            lf.lfOrientation = r.L(24);
            lf.lfWeight = r.L(28);
            lf.lfItalic = r.p[32];
            lf.lfUnderline = r.p[33];
            lf.lfStrikeOut = r.p[34];
            lf.lfCharSet = r.p[35];
            lf.lfOutPrecision = r.p[36];
            lf.lfClipPrecision = r.p[37];
            lf.lfQuality = r.p[38];
            lf.lfPitchAndFamily = r.p[39];
            size_t len = 0;
            while (len < LF_FACESIZE - 1 && ReadLE16(r.p + 40 + 2 * len) != 0)
                ++len;
            std::string face = Utf16To1252(r.p + 40, len);
            std::memcpy(lf.lfFaceName, face.data(), face.size());
            Store(r.D(8), CreateFontIndirect(&lf));
            break;
        }
        case 83: TextOutW(r, false); break;
        case 84: TextOutW(r, true); break;
        case 75: { // EXTSELECTCLIPRGN: only "no clip region" is understood
            if (r.D(8) == 0 && r.D(12) == RGN_COPY)
                SelectClipRgn(hdc, nullptr);
            break;
        }
        default: break; // comments, colour management and the rest draw nothing
    }
}

} // namespace

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data)
{
    if (!data || size < 108)
        return nullptr;
    if (ReadLE32(data) != EMR_HEADER || ReadLE32(data + 40) != ENHMETA_SIGNATURE)
        return nullptr;
    DWORD headerSize = ReadLE32(data + 4);
    DWORD total = ReadLE32(data + 48);
    if (headerSize < 88 || headerSize > size || total > size || total < headerSize)
        return nullptr;
    // every record must lie inside the metafile, the last one ending it
    size_t pos = 0;
    bool sawEof = false;
    while (pos + 8 <= total) {
        DWORD type = ReadLE32(data + pos);
        DWORD len = ReadLE32(data + pos + 4);
        if (len < 8 || (len & 3) || len > total - pos)
            return nullptr;
        pos += len;
        if (type == EMR_EOF) {
            sawEof = true;
            break;
        }
    }
    if (!sawEof)
        return nullptr;
    auto* m = new EnhMetaFile;
    m->bytes.assign(data, data + total);
    std::memcpy(&m->header, data, std::min<size_t>(sizeof(ENHMETAHEADER), headerSize));
    m->header.nSize = headerSize;
    m->header.nBytes = total;
    // palette entries are kept in the end-of-file record: count, offset
    size_t eofAt = 0;
    for (size_t p = 0; p + 8 <= total;) {
        if (ReadLE32(data + p) == EMR_EOF) {
            eofAt = p;
            break;
        }
        p += ReadLE32(data + p + 4);
    }
    DWORD palEntries = m->header.nPalEntries;
    if (palEntries) {
        DWORD len = ReadLE32(data + eofAt + 4);
        if (len < 16) {
            delete m;
            return nullptr;
        }
        DWORD n = ReadLE32(data + eofAt + 8);
        DWORD off = ReadLE32(data + eofAt + 12);
        if (n != palEntries || n > 65536 || off < 16 || static_cast<unsigned long long>(off) + 4ull * n > len) {
            delete m;
            return nullptr;
        }
        for (DWORD i = 0; i < n; ++i) {
            const BYTE* e = data + eofAt + off + 4 * i;
            m->palette.push_back(PALETTEENTRY{e[0], e[1], e[2], e[3]});
        }
    }
    Store().Add(m);
    return reinterpret_cast<HENHMETAFILE>(m);
}

HENHMETAFILE GetEnhMetaFile(LPCSTR path)
{
    QByteArray b;
    if (!ReadMetafileBytes(path, b))
        return nullptr;
    return SetEnhMetaFileBits(static_cast<UINT>(b.size()), reinterpret_cast<const BYTE*>(b.constData()));
}

UINT GetEnhMetaFileBits(HENHMETAFILE emf, UINT size, LPBYTE data)
{
    EnhMetaFile* m = Of(emf);
    return m ? CopyMetafileBytes(m->bytes, size, data) : 0;
}

UINT GetEnhMetaFileHeader(HENHMETAFILE emf, UINT size, ENHMETAHEADER* header)
{
    EnhMetaFile* m = Of(emf);
    if (!m)
        return 0;
    if (!header)
        return sizeof(ENHMETAHEADER);
    UINT n = std::min<UINT>(size, sizeof(ENHMETAHEADER));
    std::memcpy(header, &m->header, n);
    return n;
}

UINT GetEnhMetaFilePaletteEntries(HENHMETAFILE emf, UINT count, PALETTEENTRY* entries)
{
    EnhMetaFile* m = Of(emf);
    if (!m)
        return static_cast<UINT>(-1);
    if (!entries)
        return static_cast<UINT>(m->palette.size());
    UINT n = std::min<UINT>(count, static_cast<UINT>(m->palette.size()));
    std::copy_n(m->palette.begin(), n, entries);
    return n;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE emf) { return Store().Delete(emf) ? TRUE : FALSE; }

BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE emf, const RECT* rc)
{
    EnhMetaFile* m = Of(emf);
    gdi::DcImpl* dc = gdi::DcOf(hdc);
    if (!m || !dc || !rc)
        return FALSE;
    const ENHMETAHEADER& h = m->header;
    // The frame (hundredths of a millimetre) in the reference device's
    // pixels is mapped onto the rectangle in the caller's logical units.
    double pxPerHmmX =
        (h.szlMillimeters.cx > 0 && h.szlDevice.cx > 0) ? h.szlDevice.cx / (h.szlMillimeters.cx * 100.0) : 96 / 2540.0;
    double pxPerHmmY =
        (h.szlMillimeters.cy > 0 && h.szlDevice.cy > 0) ? h.szlDevice.cy / (h.szlMillimeters.cy * 100.0) : 96 / 2540.0;
    // In floating point: the header's rectangles come from the file and may
    // span more than an int holds.
    double fx0 = h.rclFrame.left * pxPerHmmX, fy0 = h.rclFrame.top * pxPerHmmY;
    double fw = (static_cast<double>(h.rclFrame.right) - h.rclFrame.left) * pxPerHmmX;
    double fh = (static_cast<double>(h.rclFrame.bottom) - h.rclFrame.top) * pxPerHmmY;
    if (std::fabs(fw) < 1e-6 || std::fabs(fh) < 1e-6) {
        fx0 = h.rclBounds.left;
        fy0 = h.rclBounds.top;
        fw = static_cast<double>(h.rclBounds.right) - h.rclBounds.left + 1;
        fh = static_cast<double>(h.rclBounds.bottom) - h.rclBounds.top + 1;
    }
    if (std::fabs(fw) < 1e-6 || std::fabs(fh) < 1e-6)
        return FALSE;
    double sx = (static_cast<double>(rc->right) - rc->left) / fw;
    double sy = (static_cast<double>(rc->bottom) - rc->top) / fh;
    QTransform toCaller(sx, 0, 0, sy, rc->left - fx0 * sx, rc->top - fy0 * sy);
    QTransform caller = dc->LogicalToDevice();

    int saved = SaveDC(hdc);
    gdi::DcState fresh = dc->st;
    fresh.mapMode = MM_TEXT;
    fresh.winOrg = QPoint(0, 0);
    fresh.vpOrg = QPoint(0, 0);
    fresh.winExt = QSize(1, 1);
    fresh.vpExt = QSize(1, 1);
    fresh.graphicsMode = GM_COMPATIBLE;
    fresh.world.reset();
    fresh.outer = toCaller * caller;
    fresh.textAlign = TA_LEFT | TA_TOP;
    fresh.bkMode = OPAQUE;
    dc->st = fresh;
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    SelectObject(hdc, GetStockObject(DEVICE_DEFAULT_FONT));
    {
        Player player;
        player.hdc = hdc;
        player.dc = dc;
        player.handles.assign(std::max<size_t>(h.nHandles, 1), nullptr);
        const BYTE* data = m->bytes.data();
        size_t total = m->bytes.size();
        size_t pos = 0;
        while (pos + 8 <= total) {
            DWORD type = ReadLE32(data + pos);
            DWORD len = ReadLE32(data + pos + 4);
            if (type == EMR_EOF || len < 8)
                break;
            player.Play(type, Rec{data + pos, len});
            pos += len;
        }
        while (player.saveDepth > 0 && RestoreDC(hdc, -1))
            --player.saveDepth;
        SelectObject(hdc, GetStockObject(BLACK_PEN));
        SelectObject(hdc, GetStockObject(WHITE_BRUSH));
        SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    }
    RestoreDC(hdc, saved);
    return TRUE;
}
