/*
 * Turns drawing calls into Windows metafile records, held as 16-bit words, and joins them with the
 * two headers into one byte buffer. Drawing calls pack their parameters into words and pass them
 * to AddRecord, which adds the size and function number and notes the largest record. The create
 * calls also take a slot in a table that mirrors the player's object table, so their answers fit
 * later select and delete records. Finish works out the header fields from what has gathered and
 * changes nothing.
 */
#include "render/metafile_writer.h"

#include "platform/core/byte_order.h"

#include <algorithm>
#include <cstring>

namespace {

const DWORD PLACEABLE_KEY = 0x9AC6CDD7u;

// Keeps the low 16 bits in two's complement, so -5 becomes 0xFFFB; a value outside -32768 to 32767
// wraps.
WORD Word(int value) { return static_cast<WORD>(static_cast<short>(value)); }

// Text bytes packed two to a word, the last word padded with 0.
void PutTextWords(std::vector<WORD>& words, const char* text, size_t length)
{
    for (size_t i = 0; i < length; i += 2) {
        // The first character goes in the low byte, so little-endian output keeps the text in
        // reading order: "abc" gives 0x6261 and 0x0063.
        BYTE low = static_cast<BYTE>(text[i]);
        BYTE high = i + 1 < length ? static_cast<BYTE>(text[i + 1]) : 0;
        words.push_back(static_cast<WORD>(low | (high << 8)));
    }
}

} // namespace

CMetafileWriter::CMetafileWriter(int left, int top, int right, int bottom, int unitsPerInch)
    : m_box{static_cast<short>(left), static_cast<short>(top), static_cast<short>(right), static_cast<short>(bottom)},
      m_unitsPerInch(static_cast<WORD>(unitsPerInch))
{
    Put(0x020B, {Word(top), Word(left)});                  // SETWINDOWORG (y, x)
    Put(0x020C, {Word(bottom - top), Word(right - left)}); // SETWINDOWEXT (cy, cx)
}

void CMetafileWriter::AddRecord(WORD function, const std::vector<WORD>& words)
{
    // The size counts its own two words and the function number too: a triangle from Polygon has 1
    // + 6 parameter words, so its size is 10, stored low word first.
    DWORD size = static_cast<DWORD>(3 + words.size());
    m_records.push_back(static_cast<WORD>(size));
    m_records.push_back(static_cast<WORD>(size >> 16));
    m_records.push_back(function);
    m_records.insert(m_records.end(), words.begin(), words.end());
    m_largestRecord = std::max(m_largestRecord, size);
}

int CMetafileWriter::AddObject()
{
    // A player puts a new object in the first free entry of its table, so the slot must be chosen
    // the same way: with 0, 1 and 2 made and 1 deleted, the next object gets 1.
    auto free = std::find(m_slots.begin(), m_slots.end(), false);
    if (free != m_slots.end()) {
        *free = true;
        return static_cast<int>(free - m_slots.begin());
    }
    m_slots.push_back(true);
    return static_cast<int>(m_slots.size()) - 1;
}

int CMetafileWriter::CreatePen(int style, int width, COLORREF colour)
{
    Put(0x02FA, {Word(style), Word(width), 0, ColourLow(colour), ColourHigh(colour)});
    return AddObject();
}

int CMetafileWriter::CreateBrush(UINT style, COLORREF colour, int hatch)
{
    Put(0x02FC, {Word(static_cast<int>(style)), ColourLow(colour), ColourHigh(colour), Word(hatch)});
    return AddObject();
}

int CMetafileWriter::CreateFont(int height, int weight, BOOL italic, const char* face)
{
    // the 16-bit LOGFONT: five words, eight bytes, a 32-byte face name
    std::vector<WORD> words = {Word(height), 0, 0, 0, Word(weight)};
    BYTE bytes[8] = {static_cast<BYTE>(italic ? 1 : 0), 0, 0, 0, 0, 0, 0, 0};
    PutTextWords(words, reinterpret_cast<const char*>(bytes), sizeof bytes);
    // Zero filled, and at most 31 characters are copied, so a longer face is cut but still ends in
    // 0; a null face leaves the name empty.
    char name[32] = {};
    if (face != nullptr)
        std::strncpy(name, face, sizeof name - 1);
    PutTextWords(words, name, sizeof name);
    AddRecord(0x02FB, words);
    return AddObject();
}

void CMetafileWriter::SelectObject(int slot) { Put(0x012D, {Word(slot)}); }

void CMetafileWriter::DeleteObject(int slot)
{
    Put(0x01F0, {Word(slot)});
    // Freeing a slot never shortens the table, so its length stays the largest number of objects
    // alive at once, which Finish writes as the table size.
    if (slot >= 0 && slot < static_cast<int>(m_slots.size()))
        m_slots[static_cast<size_t>(slot)] = false;
}

void CMetafileWriter::SetBkMode(int mode) { Put(0x0102, {Word(mode)}); }
void CMetafileWriter::SetTextColour(COLORREF colour) { Put(0x0209, {ColourLow(colour), ColourHigh(colour)}); }
void CMetafileWriter::SetBkColour(COLORREF colour) { Put(0x0201, {ColourLow(colour), ColourHigh(colour)}); }
void CMetafileWriter::SetTextAlign(UINT align) { Put(0x012E, {static_cast<WORD>(align)}); }
void CMetafileWriter::SetPolyFillMode(int mode) { Put(0x0106, {Word(mode)}); }

void CMetafileWriter::Rectangle(int left, int top, int right, int bottom)
{
    // The record holds the corners last to first, unlike the points of Polygon and Polyline, which
    // go x before y.
    Put(0x041B, {Word(bottom), Word(right), Word(top), Word(left)});
}

void CMetafileWriter::Ellipse(int left, int top, int right, int bottom)
{
    Put(0x0418, {Word(bottom), Word(right), Word(top), Word(left)});
}

void CMetafileWriter::Polygon(const std::vector<POINT>& points)
{
    std::vector<WORD> words = {static_cast<WORD>(points.size())};
    for (const POINT& point : points) {
        words.push_back(Word(point.x));
        words.push_back(Word(point.y));
    }
    AddRecord(0x0324, words);
}

void CMetafileWriter::Polyline(const std::vector<POINT>& points)
{
    std::vector<WORD> words = {static_cast<WORD>(points.size())};
    for (const POINT& point : points) {
        words.push_back(Word(point.x));
        words.push_back(Word(point.y));
    }
    AddRecord(0x0325, words);
}

void CMetafileWriter::TextOut(int x, int y, const char* text)
{
    size_t length = text != nullptr ? std::strlen(text) : 0;
    std::vector<WORD> words = {static_cast<WORD>(length)};
    // The count leaves out the padding byte: "abc" is count 3, two text words, then y and x. Null
    // text has length 0 and is not read.
    PutTextWords(words, text, length);
    words.push_back(Word(y));
    words.push_back(Word(x));
    AddRecord(0x0521, words);
}

void CMetafileWriter::SetPixel(int x, int y, COLORREF colour)
{
    Put(0x041F, {ColourLow(colour), ColourHigh(colour), Word(y), Word(x)});
}

std::vector<BYTE> CMetafileWriter::Finish() const
{
    std::vector<BYTE> out;
    AppendLE32(out, PLACEABLE_KEY);
    AppendLE16(out, 0);
    for (short side : m_box)
        AppendLE16(out, static_cast<WORD>(side));
    AppendLE16(out, m_unitsPerInch);
    AppendLE32(out, 0);
    WORD checksum = 0;
    for (size_t i = 0; i < 20; i += 2)
        checksum ^= ReadLE16(out.data() + i);
    AppendLE16(out, checksum);

    AppendLE16(out, 1);
    AppendLE16(out, 9);
    AppendLE16(out, 0x0300);
    // In words: 9 for this header, the gathered records, and 3 for the end record, which is kept
    // out of m_records so that drawing can continue after Finish.
    AppendLE32(out, static_cast<DWORD>(9 + m_records.size() + 3));
    AppendLE16(out, static_cast<WORD>(m_slots.size()));
    AppendLE32(out, std::max<DWORD>(m_largestRecord, 3));
    AppendLE16(out, 0);
    for (WORD word : m_records)
        AppendLE16(out, word);
    for (WORD word : {3, 0, 0}) // the end record
        AppendLE16(out, word);
    return out;
}
