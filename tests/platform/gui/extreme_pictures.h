// Pictures whose headers and records carry extreme values (the largest and smallest
// whole numbers, sizes and counts that do not add up, scales that blow coordinates
// up): the picture tests read and play them, and the picture fuzz targets take them as
// seeds (tests/fuzz/seed_writers/picture_seeds.cpp).
#pragma once

#include "tests/platform/gui/picture_samples.h"

#include <climits>
#include <string>
#include <vector>

struct ExtremePicture {
    std::string name;
    std::vector<BYTE> bytes;
    // A metafile: what it leaves at the centre of the bitmap it is played onto (filled
    // white first). A BMP: the colour of its pixels when it is read whole. CLR_INVALID
    // when anything may be there, or the BMP is refused.
    COLORREF centre = CLR_INVALID;
};

// ---- BMP

// A BMP file image of a 2 x 2 picture, 24 bits per pixel, with the header fields given.
struct ExtremeBmpFields {
    DWORD headerSize = 40;
    LONG width = 2;
    LONG height = 2;
    WORD planes = 1;
    WORD bitCount = 24;
    DWORD compression = BI_RGB;
    DWORD sizeImage = 0;
    DWORD coloursUsed = 0;
    DWORD pixelOffset = 14 + 40;
};

inline std::vector<BYTE> ExtremeBmpBytes(const ExtremeBmpFields& f)
{
    std::vector<BYTE> b = {'B', 'M'};
    AppendLE32(b, 14 + 40 + 16);
    AppendLE32(b, 0);
    AppendLE32(b, f.pixelOffset);
    AppendLE32(b, f.headerSize);
    AppendLE32(b, static_cast<DWORD>(f.width));
    AppendLE32(b, static_cast<DWORD>(f.height));
    AppendLE16(b, f.planes);
    AppendLE16(b, f.bitCount);
    AppendLE32(b, f.compression);
    AppendLE32(b, f.sizeImage);
    AppendLE32(b, 2835);
    AppendLE32(b, 2835);
    AppendLE32(b, f.coloursUsed);
    AppendLE32(b, 0);
    // two rows of two red pixels, padded to four bytes
    for (int row = 0; row < 2; ++row)
        b.insert(b.end(), {0, 0, 255, 0, 0, 255, 0, 0});
    return b;
}

inline std::vector<ExtremePicture> ExtremeBmps()
{
    auto with = [](const char* name, auto change) {
        ExtremeBmpFields fields;
        change(fields);
        return ExtremePicture{name, ExtremeBmpBytes(fields)};
    };
    return {
        with("planes_times_bits_beyond_int", [](ExtremeBmpFields& f) { f.planes = f.bitCount = 0xFFFF; }),
        with("planes_times_bits_wrapping_to_one", [](ExtremeBmpFields& f) { f.planes = 0x8001, f.bitCount = 0x8001; }),
        with("no_planes", [](ExtremeBmpFields& f) { f.planes = 0; }),
        with("largest_width", [](ExtremeBmpFields& f) { f.width = INT_MAX; }),
        with("smallest_width", [](ExtremeBmpFields& f) { f.width = INT_MIN; }),
        with("smallest_height", [](ExtremeBmpFields& f) { f.height = INT_MIN; }),
        with("largest_height", [](ExtremeBmpFields& f) { f.height = INT_MAX; }),
        with("largest_sides_32_bits", [](ExtremeBmpFields& f) { f.width = f.height = 32767, f.bitCount = 32; }),
        with("all_colours_used", [](ExtremeBmpFields& f) { f.coloursUsed = 0xFFFFFFFF; }),
        with("all_colours_used_8_bits", [](ExtremeBmpFields& f) { f.coloursUsed = 0xFFFFFFFF, f.bitCount = 8; }),
        with("largest_header", [](ExtremeBmpFields& f) { f.headerSize = 0xFFFFFFFF; }),
        with("largest_pixel_offset", [](ExtremeBmpFields& f) { f.pixelOffset = 0xFFFFFFFF; }),
        {"largest_image_size", ExtremeBmpBytes(ExtremeBmpFields{.sizeImage = 0xFFFFFFFF}), RGB(255, 0, 0)},
        with("bit_fields_largest_header",
             [](ExtremeBmpFields& f) { f.compression = BI_BITFIELDS, f.bitCount = 32, f.headerSize = 0xFFFFFFF0u; }),
    };
}

// ---- enhanced metafiles

// EMF records of whole numbers; the values are 32-bit patterns.
inline constexpr DWORD kEmfMin = 0x80000000u;
inline constexpr DWORD kEmfMax = 0x7FFFFFFFu;

// A metafile that selects a solid red brush and a null pen, sets up the records before,
// draws the shape records and ends.
inline std::vector<BYTE> ExtremeEmf(const std::vector<std::pair<DWORD, std::vector<DWORD>>>& setUp,
                                    const std::vector<std::pair<DWORD, std::vector<DWORD>>>& shapes)
{
    SampleEmfWriter r;
    DWORD n = 0;
    r.Record(39, {1, BS_SOLID, 0x0000FF, 0}); // CreateBrushIndirect red
    r.Record(37, {1});                        // SelectObject
    r.Record(37, {0x80000000u | NULL_PEN});   // stock null pen
    n += 3;
    for (const auto& [type, params] : setUp) {
        r.Record(type, params);
        ++n;
    }
    for (const auto& [type, params] : shapes) {
        r.Record(type, params);
        ++n;
    }
    r.Record(14, {0, 16, 20});
    return EmfOfRecords(r, n + 1, 4);
}

inline std::vector<ExtremePicture> ExtremeEmfs()
{
    const COLORREF red = RGB(255, 0, 0);
    // (an extent of the largest reaches from half the smallest across the origin; from
    // the smallest it ends just before the origin)
    const DWORD lo = kEmfMin, hi = kEmfMax, half = 0xC0000000u;
    // a bounds rectangle, then the count and the points
    auto poly = [](DWORD type, std::vector<POINT> points) {
        std::vector<DWORD> params = {0, 0, 0, 0, static_cast<DWORD>(points.size())};
        for (const POINT& p : points) {
            params.push_back(static_cast<DWORD>(p.x));
            params.push_back(static_cast<DWORD>(p.y));
        }
        return std::pair<DWORD, std::vector<DWORD>>(type, params);
    };
    const std::vector<POINT> diamond = {{INT_MIN, 0}, {0, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}};
    // a poly-polyline or poly-polygon: bounds, counts, points
    auto polyPoly = [](DWORD type, std::vector<DWORD> counts, DWORD total, std::vector<DWORD> coordinates) {
        std::vector<DWORD> params = {0, 0, 0, 0, static_cast<DWORD>(counts.size()), total};
        params.insert(params.end(), counts.begin(), counts.end());
        params.insert(params.end(), coordinates.begin(), coordinates.end());
        return std::pair<DWORD, std::vector<DWORD>>(type, params);
    };
    // text: bounds, graphics mode, scales, then the text record: point, count, offset of
    // the characters, options, rectangle, offset of the spacing; the characters, the
    // spacing
    auto text = [](DWORD x, DWORD y, std::vector<DWORD> rect, DWORD spacing, DWORD options = ETO_OPAQUE | ETO_CLIPPED) {
        std::vector<DWORD> params = {0, 0, 0, 0, 1, 0, 0, x, y, 2, 76, options};
        params.insert(params.end(), rect.begin(), rect.end());
        params.push_back(80);
        params.push_back('A' | ('B' << 16));
        params.push_back(spacing);
        params.push_back(spacing);
        return std::pair<DWORD, std::vector<DWORD>>(84, params);
    };
    // STRETCHDIBITS of a 1 x 1 24-bit picture: bounds, destination, source, offsets and
    // sizes of the header and the pixels, usage, raster operation, destination size
    auto stretch = [](std::vector<DWORD> destination, std::vector<DWORD> source, DWORD width, DWORD height,
                      DWORD rop = SRCCOPY) {
        std::vector<DWORD> params = {
            0,   0, 0, 0,   destination[0], destination[1], source[0], source[1], source[2], source[3], 80, 40,
            120, 4, 0, rop, destination[2], destination[3]};
        const std::vector<DWORD> header = {40, width, height, 1 | (24u << 16), BI_RGB, 0, 0, 0, 0, 0};
        params.insert(params.end(), header.begin(), header.end());
        params.push_back(0x000000FFu); // one blue pixel
        return std::pair<DWORD, std::vector<DWORD>>(81, params);
    };
    // BITBLT or STRETCHBLT of a 1 x 1 24-bit picture: bounds, destination, raster
    // operation, source point, source transform, background, usage, offsets and sizes
    // of the header and the pixels (then, stretching, the source size)
    auto blit = [](DWORD type, std::vector<DWORD> destination) {
        const bool stretching = type == 77;
        const DWORD headerAt = stretching ? 108 : 100;
        std::vector<DWORD> params = {0,
                                     0,
                                     0,
                                     0,
                                     destination[0],
                                     destination[1],
                                     destination[2],
                                     destination[3],
                                     SRCCOPY,
                                     0,
                                     0,
                                     0x3F800000u,
                                     0,
                                     0,
                                     0x3F800000u,
                                     0,
                                     0,
                                     0,
                                     0,
                                     headerAt,
                                     40,
                                     headerAt + 40,
                                     4};
        if (stretching) {
            params.push_back(1);
            params.push_back(1);
        }
        const std::vector<DWORD> header = {40, 1, 1, 1 | (24u << 16), BI_RGB, 0, 0, 0, 0, 0};
        params.insert(params.end(), header.begin(), header.end());
        params.push_back(0x000000FFu); // one blue pixel
        return std::pair<DWORD, std::vector<DWORD>>(type, params);
    };
    const std::pair<DWORD, std::vector<DWORD>> beginPath{59, {}}, endPath{60, {}}, fillPath{62, {0, 0, 0, 0}};
    const std::pair<DWORD, std::vector<DWORD>> anisotropic{17, {MM_ANISOTROPIC}};
    return {
        {"rectangle_widest", ExtremeEmf({}, {{43, {lo, lo, hi, hi}}}), red},
        {"rectangle_reversed", ExtremeEmf({}, {{43, {hi, hi, lo, lo}}}), red},
        {"rectangle_far_away", ExtremeEmf({}, {{43, {hi - 10, hi - 10, hi, hi}}}), RGB(255, 255, 255)},
        {"ellipse_widest", ExtremeEmf({}, {{42, {lo, lo, hi, hi}}}), red},
        {"round_rectangle_widest", ExtremeEmf({}, {{44, {lo, lo, hi, hi, hi, hi}}}), red},
        {"pie_widest", ExtremeEmf({}, {{47, {lo, lo, hi, hi, lo, 0, hi, 0}}})},
        {"chord_widest", ExtremeEmf({}, {{46, {lo, lo, hi, hi, hi, lo, lo, hi}}})},
        {"arc_widest", ExtremeEmf({}, {{45, {lo, lo, hi, hi, 0, 0, 0, 0}}})},
        {"polygon_widest", ExtremeEmf({}, {poly(3, diamond)}), red},
        {"polyline_widest", ExtremeEmf({{37, {0x80000000u | BLACK_PEN}}}, {poly(4, diamond)})},
        {"bezier_widest", ExtremeEmf({{37, {0x80000000u | BLACK_PEN}}}, {poly(2, diamond)})},
        {"line_widest", ExtremeEmf({{37, {0x80000000u | BLACK_PEN}}, {27, {lo, lo}}}, {{54, {hi, hi}}})},
        {"polygon_widest_in_a_path", ExtremeEmf({beginPath}, {poly(3, diamond), endPath, fillPath}), red},
        {"polypolygon_negative_count", ExtremeEmf({}, {polyPoly(8, {0xFFFFFFFFu, 2}, 1, {0, 0})})},
        {"polypolyline_negative_count",
         ExtremeEmf({{37, {0x80000000u | BLACK_PEN}}}, {polyPoly(7, {0xFFFFFFFFu, 2}, 1, {0, 0})})},
        {"polypolygon_negative_count_in_a_path",
         ExtremeEmf({beginPath}, {polyPoly(8, {0xFFFFFFFFu, 2}, 1, {0, 0}), endPath, fillPath})},
        {"polypolygon_counts_beyond_int", ExtremeEmf({}, {polyPoly(8, {0x80000000u, 0x80000001u}, 1, {0, 0})})},
        {"scale_largest", ExtremeEmf({anisotropic, {9, {1, 1}}, {11, {hi, hi}}}, {{43, {lo, lo, hi, hi}}}), red},
        {"scale_smallest", ExtremeEmf({anisotropic, {9, {hi, hi}}, {11, {1, 1}}}, {{43, {lo, lo, hi, hi}}})},
        {"scale_negative_largest", ExtremeEmf({anisotropic, {9, {1, 1}}, {11, {lo, lo}}}, {{43, {lo, lo, hi, hi}}}),
         red},
        {"scale_multiplied_beyond_int",
         ExtremeEmf({anisotropic, {11, {hi, hi}}, {31, {hi, 1, hi, 1}}, {32, {1, hi, 1, hi}}},
                    {{43, {lo, lo, hi, hi}}})},
        {"origins_extreme", ExtremeEmf({anisotropic, {10, {lo, lo}}, {12, {hi, hi}}}, {{43, {lo, lo, hi, hi}}})},
        {"isotropic_extent_smallest",
         ExtremeEmf({{17, {MM_ISOTROPIC}}, {9, {lo, hi}}, {11, {hi, 1}}}, {{43, {lo, lo, hi, hi}}})},
        {"clip_offset_widest",
         ExtremeEmf({{30, {0, 0, 10, 10}}, {26, {hi, hi}}, {26, {lo, lo}}, {26, {lo, lo}}}, {{43, {lo, lo, hi, hi}}})},
        {"clip_rectangles_widest",
         ExtremeEmf({{30, {lo, lo, hi, hi}}, {29, {hi, hi, lo, lo}}}, {{43, {lo, lo, hi, hi}}})},
        {"restore_smallest", ExtremeEmf({{33, {}}, {34, {lo}}}, {{43, {lo, lo, hi, hi}}}), red},
        {"world_transform_largest",
         ExtremeEmf({{35, {0x7F7FFFFFu, 0, 0, 0x7F7FFFFFu, 0x7F7FFFFFu, 0x7F7FFFFFu}},
                     {36, {0x7F7FFFFFu, 0, 0, 0x7F7FFFFFu, 0x7F7FFFFFu, 0x7F7FFFFFu, MWT_LEFTMULTIPLY}}},
                    {{43, {lo, lo, hi, hi}}, {42, {lo, lo, hi, hi}}})},
        {"pen_widest", ExtremeEmf({{38, {2, PS_SOLID, hi, 0, 0}}, {37, {2}}}, {{43, {0, 0, 10, 10}}}), RGB(0, 0, 0)},
        {"font_extreme",
         ExtremeEmf({{82, {3, lo, hi, hi, hi, hi, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                     {37, {3}}},
                    {text(0, 0, {lo, lo, hi, hi}, hi)})},
        {"font_largest_clipped",
         ExtremeEmf({{82, {3, lo, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                     {37, {3}},
                     {18, {TRANSPARENT}}},
                    {text(0, 0, {0, 0, 100, 100}, 50, ETO_CLIPPED)})},
        {"text_far_away_with_widest_spacing", ExtremeEmf({}, {text(hi, hi, {lo, lo, hi, hi}, hi)})},
        {"text_spacing_smallest", ExtremeEmf({}, {text(lo, lo, {hi, hi, lo, lo}, lo)})},
        {"text_clipped_scaled_beyond_int", ExtremeEmf({anisotropic, {9, {1, 1}}, {11, {hi, hi}}, {18, {TRANSPARENT}}},
                                                      {text(1, 1, {0, 0, 2, 2}, 1, ETO_CLIPPED)})},
        {"picture_stretched_widest", ExtremeEmf({}, {stretch({half, half, hi, hi}, {0, 0, 1, 1}, 1, 1)}),
         RGB(0, 0, 255)},
        {"picture_stretched_to_the_smallest", ExtremeEmf({}, {stretch({lo, lo, hi, hi}, {0, 0, 1, 1}, 1, 1)}),
         RGB(255, 255, 255)},
        {"picture_pattern_scaled_beyond_int",
         ExtremeEmf({anisotropic, {9, {1, 1}}, {11, {hi, hi}}},
                    {stretch({half, half, hi, hi}, {0, 0, 1, 1}, 1, 1, PATCOPY)}),
         red},
        {"picture_source_widest", ExtremeEmf({}, {stretch({0, 0, 100, 100}, {lo, lo, hi, hi}, 1, 1)})},
        // rows of 1431655766 pixels of 3 bytes: 2 to the 32nd bytes, nothing in an int
        {"picture_rows_beyond_int", ExtremeEmf({}, {stretch({0, 0, 100, 100}, {1000000, 0, 1, 1}, 1431655766u, 1)})},
        {"picture_header_extreme", ExtremeEmf({}, {stretch({0, 0, 100, 100}, {0, 0, 1, 1}, hi, lo)})},
        {"bit_blit_of_a_picture", ExtremeEmf({anisotropic, {9, {1, 1}}, {11, {100, 100}}}, {blit(76, {0, 0, 1, 1})}),
         RGB(0, 0, 255)},
        {"stretch_blit_of_a_picture", ExtremeEmf({}, {blit(77, {0, 0, 100, 100})}), RGB(0, 0, 255)},
        {"stretch_blit_widest", ExtremeEmf({}, {blit(77, {half, half, hi, hi})}), RGB(0, 0, 255)},
        {"pattern_blit_widest",
         ExtremeEmf({}, {{76, {0, 0, 0, 0, half, half, hi, hi, PATCOPY, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}),
         red},
        {"pattern_blit_to_the_smallest",
         ExtremeEmf({}, {{76, {0, 0, 0, 0, lo, lo, hi, hi, PATCOPY, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}),
         RGB(255, 255, 255)},
    };
}

// ---- Windows metafiles

inline std::vector<ExtremePicture> ExtremeWmfs()
{
    const COLORREF red = RGB(255, 0, 0);
    auto wmf = [](const std::vector<std::pair<int, std::vector<int>>>& records, int nRepeat = 1) {
        SampleWmfWriter r;
        r.Record(0x02FC, {BS_SOLID, 0x00FF, 0x0000, 0}); // CreateBrushIndirect red
        r.Record(0x012D, {0});
        r.Record(0x02FA, {PS_NULL, 0, 0, 0, 0}); // CreatePenIndirect null
        r.Record(0x012D, {1});
        r.Record(0x0103, {MM_ANISOTROPIC});
        for (int i = 0; i < nRepeat; ++i)
            for (const auto& [fn, params] : records)
                r.Record(fn, params);
        r.Record(0x0000, {});
        return WmfOfRecords(r, 2);
    };
    const std::pair<int, std::vector<int>> widest{0x041B, {32767, 32767, -32768, -32768}};
    return {
        {"scale_largest", wmf({{0x020C, {1, 1}}, {0x020E, {32767, 32767}}, widest}), red},
        {"scale_multiplied_beyond_int",
         wmf({{0x020E, {32767, 32767}}, {0x0412, {1, 32767, 1, 32767}}, {0x0412, {1, 32767, 1, 32767}}, widest})},
        {"window_scaled_to_nothing", wmf({{0x020C, {1, 1}}, {0x0400, {32767, 1, 32767, 1}}, widest})},
        {"origins_extreme", wmf({{0x020B, {-32768, -32768}}, {0x020D, {32767, 32767}}, widest})},
        {"text_spacing_widest",
         wmf({{0x020E, {32767, 32767}},
              {0x0A32,
               {-32768, -32768, 2, ETO_OPAQUE, -32768, -32768, 32767, 32767, 'A' | ('B' << 8), 32767, 32767}}})},
        {"picture_header_extreme",
         wmf({{0x0F43, {0x0020, 0x00CC, 0,  0, 0, 0, 1, 1, 32767, 32767, -32768, -32768, 40, 0, 0xFFFF, 0x7FFF, 0,
                        0x8000, 1,      24, 0, 0, 0, 0, 0, 0,     0,     0,      0,      0,  0, 0,      0x00FF, 0}}})},
    };
}

// The origin moved by the largest step until it would pass the end of int: tens of
// thousands of records, made for the tests rather than kept as a seed.
inline ExtremePicture WmfOriginMovedBeyondInt()
{
    SampleWmfWriter r;
    r.Record(0x0103, {MM_ANISOTROPIC});
    for (int i = 0; i < 70000; ++i)
        r.Record(0x0211, {32767, 32767}); // OffsetViewportOrg
    r.Record(0x041B, {100, 100, 0, 0});
    r.Record(0x0000, {});
    return {"origin_moved_beyond_int", WmfOfRecords(r, 0), RGB(255, 255, 255)};
}
