// Small pictures the picture tests and the picture fuzz targets' seeds are
// made from: a four-colour pattern as a DIB section, and a Windows metafile and
// an enhanced metafile that each fill one rectangle.
#pragma once

#include "platform/core/byte_order.h"
#include "platform/gui/dc.h"
#include "platform/gui/metafile.h"

#include <cstring>
#include <vector>

// A 24-bit DIB section with a pattern: quarters of red, green, blue and white.
inline HBITMAP MakePattern(int w, int h)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(bmp));
    dc.FillSolidRect(0, 0, w / 2, h / 2, RGB(255, 0, 0));
    dc.FillSolidRect(w / 2, 0, w - w / 2, h / 2, RGB(0, 255, 0));
    dc.FillSolidRect(0, h / 2, w / 2, h - h / 2, RGB(0, 0, 255));
    dc.FillSolidRect(w / 2, h / 2, w - w / 2, h - h / 2, RGB(255, 255, 255));
    dc.SelectObject(old);
    return bmp;
}

// Little-endian words and double words of a metafile, record by record.
struct SampleWmfWriter {
    std::vector<BYTE> b;
    void W(int v) { AppendLE16(b, static_cast<WORD>(v)); }
    void D(DWORD v) { AppendLE32(b, v); }
    void Record(int fn, std::vector<int> params)
    {
        D(static_cast<DWORD>(3 + params.size()));
        W(fn);
        for (int p : params)
            W(p);
    }
};

// A metafile of the records, its header saying how many objects it makes.
inline std::vector<BYTE> WmfOfRecords(const SampleWmfWriter& records, int nObjects)
{
    SampleWmfWriter h;
    h.W(1);
    h.W(9);
    h.W(0x0300);
    h.D(static_cast<DWORD>((18 + records.b.size()) / 2));
    h.W(nObjects);
    h.D(8);
    h.W(0);
    h.b.insert(h.b.end(), records.b.begin(), records.b.end());
    return h.b;
}

// A metafile that fills (10,10)-(90,60) of a 100 x 100 window with red.
inline std::vector<BYTE> MakeWmf()
{
    SampleWmfWriter r;
    r.Record(0x020B, {0, 0});                        // SetWindowOrg
    r.Record(0x020C, {100, 100});                    // SetWindowExt
    r.Record(0x02FC, {BS_SOLID, 0x00FF, 0x0000, 0}); // CreateBrushIndirect red
    r.Record(0x012D, {0});                           // SelectObject
    r.Record(0x02FA, {PS_NULL, 0, 0, 0, 0});         // CreatePenIndirect null
    r.Record(0x012D, {1});
    r.Record(0x041B, {61, 91, 10, 10}); // Rectangle b, r, t, l (null pen: one smaller)
    r.Record(0x0000, {});
    return WmfOfRecords(r, 2);
}

// Little-endian double words of an enhanced metafile, record by record.
struct SampleEmfWriter {
    std::vector<BYTE> b;
    void D(DWORD v) { AppendLE32(b, v); }
    void Record(DWORD type, std::vector<DWORD> params)
    {
        D(type);
        D(static_cast<DWORD>(8 + 4 * params.size()));
        for (DWORD p : params)
            D(p);
    }
};

// An enhanced metafile of a 100 x 100 pixel frame (bounds and the frame in hundredths
// of a millimetre at 100 pixels per 25.4 mm) holding the records, which end with the end
// record; its object table has room for `nHandles` handles.
inline std::vector<BYTE> EmfOfRecords(const SampleEmfWriter& records, DWORD nRecords, DWORD nHandles)
{
    SampleEmfWriter h;
    // header: bounds, frame, signature, version, bytes, records, handles, reserved,
    // description, palette, device px, device mm
    std::vector<DWORD> header = {0,        0, 99, 99, 0,    0,    2540, 2540, 0x464D4520u, 0x10000, 0, nRecords + 1,
                                 nHandles, 0, 0,  0,  1000, 1000, 254,  254,  0,           0,       0, 0,
                                 0};
    h.Record(1, header);
    DWORD total = static_cast<DWORD>(h.b.size() + records.b.size());
    std::memcpy(h.b.data() + 48, &total, 4);
    h.b.insert(h.b.end(), records.b.begin(), records.b.end());
    return h.b;
}

// An enhanced metafile with a green rectangle at (0,0)-(50,100): the left half.
inline std::vector<BYTE> MakeEmf()
{
    SampleEmfWriter r;
    r.Record(39, {1, BS_SOLID, 0x00FF00, 0}); // CreateBrushIndirect
    r.Record(37, {1});                        // SelectObject
    r.Record(37, {0x80000000u | NULL_PEN});   // stock null pen
    r.Record(43, {0, 0, 51, 101});            // Rectangle
    r.Record(14, {0, 16, 20});                // EOF
    return EmfOfRecords(r, 5, 2);
}
