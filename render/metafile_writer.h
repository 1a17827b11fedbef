// CMetafileWriter: writes a placeable Windows metafile from drawing calls in
// the metafile's own units. The program's built-in picture and its sample
// pictures are drawn with it.
//
// Layout written (little-endian):
//   placeable header, 22 bytes: key 0x9AC6CDD7, handle 0, bounding box left,
//     top, right, bottom (signed 16-bit), units per inch, 4 reserved bytes,
//     checksum (the XOR of the header's first ten 16-bit words)
//   standard header, 18 bytes: type 1, header size 9 words, version 0x0300,
//     whole size in words (standard header and records), object table size,
//     largest record in words, 0
//   records: size in words (32-bit), function number, parameters as words;
//     the first two set the window origin and extent to the bounding box, the
//     last is the end record (function 0)
#pragma once

#include "platform/core/core.h"

#include <initializer_list>
#include <vector>

class CMetafileWriter {
public:
    // The picture's bounding box in its own units, and how many make an inch.
    CMetafileWriter(int left, int top, int right, int bottom, int unitsPerInch);

    // Objects go into the lowest free slot of the object table; the answer is
    // the slot, for SelectObject and DeleteObject.
    int CreatePen(int style, int width, COLORREF colour);
    int CreateBrush(UINT style, COLORREF colour, int hatch = 0);
    // A font of the height (in the metafile's units, negative for the
    // character height), weight and face.
    int CreateFont(int height, int weight, BOOL italic, const char* face);
    void SelectObject(int slot);
    void DeleteObject(int slot);

    void SetBkMode(int mode);
    void SetTextColour(COLORREF colour);
    void SetBkColour(COLORREF colour);
    void SetTextAlign(UINT align);
    void SetPolyFillMode(int mode);
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    void Polygon(const std::vector<POINT>& points);
    void Polyline(const std::vector<POINT>& points);
    void TextOut(int x, int y, const char* text);
    void SetPixel(int x, int y, COLORREF colour);
    // Any record: the function number and its parameters as 16-bit words.
    void AddRecord(WORD function, const std::vector<WORD>& words);

    // The placeable metafile's bytes with the end record (the writer can go on).
    std::vector<BYTE> Finish() const;

private:
    int AddObject();
    void Put(WORD function, std::initializer_list<WORD> words) { AddRecord(function, std::vector<WORD>(words)); }

    short m_box[4];
    WORD m_unitsPerInch;
    std::vector<WORD> m_records;
    std::vector<bool> m_slots;
    DWORD m_largestRecord = 0;
};

// The parameters of a colour: its two 16-bit words.
inline WORD ColourLow(COLORREF colour) { return static_cast<WORD>(colour & 0xFFFF); }
inline WORD ColourHigh(COLORREF colour) { return static_cast<WORD>(colour >> 16); }
