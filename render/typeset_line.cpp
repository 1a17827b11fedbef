/*
 * Builds a line in two stages: appends add pending characters, each with a face and an object
 * pointer, and flushing turns runs of them into measured segments that widen m_rect. The text,
 * faces and objects must keep the same length, and m_nFlushed marks where the segments end and the
 * pending tail begins. The calls run from appending through Measure, with RollBack to take back
 * the last append, to Finish, which empties the pending text. Dropped segments become spares from
 * which later ones are taken.
 */
#include "render/typeset_line.h"

#include "platform/gui/dc.h"
#include "render/typeset_codes.h"
#include "render/typeset_special_object.h"
#include "render/typesetter.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CTypesetLineSeg, CCloneableObject)
IMPLEMENT_DYNAMIC(CTypesetLine, CCloneableObject)

namespace {

// A run of one face longer than this is made a segment even before the
// line ends, so that measuring a very long line again after each word does
// not take time growing with the square of its length.
constexpr int LONGEST_PENDING_RUN = 1024;

// The text as printed: a hard space prints as a blank, then the masking
// bytes are undone; written into `printed`, whose room is reused. The text
// ends at a zero byte, as a C string does.
void PrintedText(const char* text, int count, CString& printed)
{
    printed.Empty();
    for (int index = 0; index < count && text[index] != '\0'; ++index) {
        const char character = text[index];
        printed.AppendChar(character == '_'                         ? ' '
                           : character == TYPESET_MASKED_UNDERSCORE ? '_'
                           : character == TYPESET_MASKED_COMMA      ? ','
                                                                    : character);
    }
}

} // namespace

// ---------------------------------------------------------------- CTypesetLineSeg

CCloneableObject* CTypesetLineSeg::Clone() const { return new CTypesetLineSeg(*this); }

// ---------------------------------------------------------------- CTypesetLine

CTypesetLine::CTypesetLine(int top, int startX) : m_rect(0, top, startX, top), m_nStartX(startX) {}

// The copy's segments are its own, but they and the pending characters still point at the same
// inline objects until RemapObjects is called. The overhangs are not copied; their flag starts
// false, so the first request works them out.
CCloneableObject* CTypesetLine::Clone() const
{
    auto* copy = new CTypesetLine(m_rect.top, m_nStartX);
    copy->m_rect = m_rect;
    copy->m_nAscent = m_nAscent;
    copy->m_nDescent = m_nDescent;
    copy->m_segments.CopyClones(m_segments);
    copy->m_nFlushed = m_nFlushed;
    copy->m_strText = m_strText;
    copy->m_faces = m_faces;
    copy->m_objects = m_objects;
    copy->m_bFinished = m_bFinished;
    copy->m_nMarkText = m_nMarkText;
    copy->m_nMarkSegments = m_nMarkSegments;
    return copy;
}

void CTypesetLine::Reset(int top, int startX)
{
    m_spareSegments.reserve(m_spareSegments.size() + static_cast<size_t>(GetSegmentCount()));
    // Segments go over last to first, so that the line's first one lies on top and is reused
    // first. The spares own them from here, so RemoveAll must let go of the pointers without
    // deleting the segments.
    for (INT_PTR index = GetSegmentCount() - 1; index >= 0; --index)
        m_spareSegments.emplace_back(GetSegment(static_cast<int>(index)));
    m_segments.RemoveAll();
    m_rect = CRect(0, top, startX, top);
    m_nStartX = startX;
    m_nAscent = m_nDescent = -1;
    m_nFlushed = 0;
    m_strText.Empty();
    m_faces.RemoveAll();
    m_objects.RemoveAll();
    m_bFinished = FALSE;
    m_nMarkText = m_nMarkSegments = -1;
    m_nLeftOverhang = m_nRightOverhang = 0;
    m_bOverhangsValid = false;
}

void CTypesetLine::RemapObjects(const CArrayEx<CTypesetSpecialObject*>& from,
                                const CArrayEx<CTypesetSpecialObject*>& to)
{
    auto remap = [&](CTypesetSpecialObject*& object) {
        if (object == nullptr)
            return;
        for (INT_PTR index = 0; index < from.GetSize(); ++index)
            if (from[index] == object) {
                object = to[index];
                return;
            }
        object = nullptr;
    };
    for (int index = 0; index < GetSegmentCount(); ++index)
        remap(GetSegment(index)->m_pObject);
    for (INT_PTR index = 0; index < m_objects.GetSize(); ++index)
        remap(m_objects[index]);
}

void CTypesetLine::AppendChars(const char* text, const int* faces, int count)
{
    // The marks hold the state before this append. There is only one pair, so a second append
    // gives up the chance to undo the first.
    m_nMarkText = m_strText.GetLength();
    m_nMarkSegments = GetSegmentCount();
    m_strText.Append(text, count);
    const INT_PTR size = m_faces.GetSize();
    m_faces.SetSize(size + count);
    m_objects.SetSize(size + count);
    std::copy(faces, faces + count, m_faces.GetData() + size);
    std::fill(m_objects.GetData() + size, m_objects.GetData() + size + count, nullptr);
}

void CTypesetLine::AppendObject(int face, CTypesetSpecialObject* object)
{
    m_nMarkText = m_strText.GetLength();
    m_nMarkSegments = GetSegmentCount();
    m_strText += '!';
    m_faces.Add(face);
    m_objects.Add(object);
}

void CTypesetLine::RollBack()
{
    if (m_nMarkText < 0)
        return;
    m_strText.Truncate(m_nMarkText);
    m_faces.SetSize(m_nMarkText);
    m_objects.SetSize(m_nMarkText);
    // A segment made since the append may also hold earlier characters of the same face. Dropping
    // it moves m_nFlushed back before them, so they become pending again and are measured anew.
    while (GetSegmentCount() > m_nMarkSegments)
        DropLastSegment();
    m_nMarkText = -1;
    m_nMarkSegments = -1;
    m_bOverhangsValid = false;
}

int CTypesetLine::RunEnd(int start) const
{
    const int length = m_strText.GetLength();
    if (m_objects[start] != nullptr)
        return start + 1;
    int end = start + 1;
    while (end < length && m_objects[end] == nullptr && m_faces[end] == m_faces[start])
        ++end;
    return end;
}

CTypesetLineSeg* CTypesetLine::NewSegment()
{
    if (m_spareSegments.empty())
        return new CTypesetLineSeg;
    CTypesetLineSeg* segment = m_spareSegments.back().release();
    m_spareSegments.pop_back();
    // Cleared as a new segment is, but with the room its text had.
    CString text = std::move(segment->m_strText);
    text.Empty();
    *segment = CTypesetLineSeg();
    segment->m_strText = std::move(text);
    return segment;
}

// Leaves the overhang flag alone, so a caller must clear it afterwards, as RollBack and Finish do.
void CTypesetLine::DropLastSegment()
{
    const int last = GetSegmentCount() - 1;
    std::unique_ptr<CTypesetLineSeg> segment(GetSegment(last));
    m_segments.RemoveAt(last);
    m_rect.right -= segment->m_nWidth;
    // An object counts as one character and a text as its printed length. AddSegment counts the
    // same way, so the two must change together.
    m_nFlushed -= segment->m_pObject != nullptr ? 1 : segment->m_strText.GetLength();
    m_spareSegments.push_back(std::move(segment));
}

CTypesetLineSeg* CTypesetLine::MakeSegment(CTypesetter& typesetter, CDC* dc, int start, int end)
{
    CTypesetLineSeg* segment = NewSegment();
    segment->m_nFace = m_faces[start];
    CTypesetSpecialObject* object = m_objects[start];
    if (object == nullptr) {
        PrintedText(static_cast<const char*>(m_strText) + start, end - start, segment->m_strText);
        segment->m_nWidth = typesetter
                                .MeasureText(dc, segment->m_nFace, segment->m_strText, segment->m_strText.GetLength(),
                                             &segment->m_nLeftOverhang, &segment->m_nRightOverhang)
                                .cx;
        const TEXTMETRIC& metrics = typesetter.GetFaceMetrics(segment->m_nFace);
        segment->m_nAscent = metrics.tmAscent;
        segment->m_nDescent = metrics.tmDescent;
        return segment;
    }
    if (object->IsKindOf(RUNTIME_CLASS(CTypesetTabStop))) {
        // The tab starts at the present right edge of the line, so the segments before it must
        // already be added. Flush sees to this by adding each segment before it makes the next.
        object->m_nWidth = typesetter.TabWidth(segment->m_nFace, m_rect.right);
        object->m_nHeight = 0;
    }
    segment->m_pObject = object;
    segment->m_strText = "!";
    // An object stands on the baseline, with its whole height as ascent and no descent. A size
    // still at -1, as in a picture whose size was not given, counts as 0.
    segment->m_nAscent = std::max(object->m_nHeight, 0);
    segment->m_nWidth = std::max(object->m_nWidth, 0);
    return segment;
}

void CTypesetLine::AddSegment(CTypesetLineSeg* segment)
{
    m_segments.Add(segment);
    m_rect.right =
        static_cast<int>(std::min<long long>(static_cast<long long>(m_rect.right) + segment->m_nWidth, INT_MAX / 4));
    m_nFlushed += segment->m_pObject != nullptr ? 1 : segment->m_strText.GetLength();
    // The bottom only grows here; Finish sets it afresh from the segments that are left.
    m_rect.bottom = std::max<int>(m_rect.bottom, m_rect.top + segment->m_nAscent + segment->m_nDescent);
    m_bOverhangsValid = false;
}

void CTypesetLine::Flush(CTypesetter& typesetter, CDC* dc, bool finishing)
{
    const int length = m_strText.GetLength();
    while (m_nFlushed < length) {
        // With "ab" in one face and "cd" in another, "ab" becomes a segment at once while "cd"
        // stays pending, since the next append may lengthen it.
        const int end = RunEnd(m_nFlushed);
        if (end == length && !finishing && end - m_nFlushed <= LONGEST_PENDING_RUN)
            break; // more characters of this face may follow
        AddSegment(MakeSegment(typesetter, dc, m_nFlushed, end));
    }
}

void CTypesetLine::Measure(CTypesetter& typesetter, CDC* dc, CSize* size, int* leftOverhang, int* rightOverhang)
{
    Flush(typesetter, dc, false);
    const int length = m_strText.GetLength();
    int tailWidth = 0, tailHeight = 0, tailLeft = 0, tailRight = 0;
    if (m_nFlushed < length) {
        PrintedText(static_cast<const char*>(m_strText) + m_nFlushed, length - m_nFlushed, m_strTail);
        const int face = m_faces[m_nFlushed];
        tailWidth = typesetter.MeasureText(dc, face, m_strTail, m_strTail.GetLength(), &tailLeft, &tailRight).cx;
        const TEXTMETRIC& metrics = typesetter.GetFaceMetrics(face);
        tailHeight = metrics.tmAscent + metrics.tmDescent;
    }
    if (size != nullptr) {
        size->cx = m_rect.Width() + tailWidth;
        size->cy = std::max(tailHeight, m_rect.Height());
    }
    if (leftOverhang != nullptr || rightOverhang != nullptr) {
        int left = GetLeftOverhang();
        int right = GetRightOverhang();
        if (m_nFlushed < length) {
            // The tail is the last piece of the line: whatever ink reaches
            // right of the segments ends before it.
            int before = 0;
            for (int index = 0; index < GetSegmentCount(); ++index)
                before += GetSegment(index)->m_nWidth;
            left = std::max(left, tailLeft - before);
            // If the segments' ink reaches 3 past their end and the tail is 8 wide, that ink stops
            // 5 short of the line's end (3 - 8 = -5), so the tail's own overhang decides.
            right = std::max(right - tailWidth, tailRight);
            right = std::max(right, 0);
        }
        if (leftOverhang != nullptr)
            *leftOverhang = left;
        if (rightOverhang != nullptr)
            *rightOverhang = right;
    }
}

CSize CTypesetLine::Finish(CTypesetter& typesetter, CDC* dc)
{
    int length = m_strText.GetLength();
    // An inline object ends the trimming, and so does a hard space, which IsTypesetBlank does not
    // count.
    while (length > 0 && m_objects[length - 1] == nullptr && IsTypesetBlank(m_strText[length - 1]))
        --length;
    m_strText.Truncate(length);
    m_faces.SetSize(length);
    m_objects.SetSize(length);
    // Segments that reach into the dropped blanks are made again from what
    // is left.
    while (GetSegmentCount() > 0 && m_nFlushed > length)
        DropLastSegment();
    // Take "ab" and two blanks already made into a segment of four, then blanks in another face:
    // the length left is 2, so that segment was dropped above and is made again here as "ab".
    Flush(typesetter, dc, true);
    int ascent = 0, descent = 0;
    for (int index = 0; index < GetSegmentCount(); ++index) {
        ascent = std::max(ascent, GetSegment(index)->m_nAscent);
        descent = std::max(descent, GetSegment(index)->m_nDescent);
    }
    m_nAscent = ascent;
    m_nDescent = descent;
    // The largest ascent and descent are found separately because the segments share a baseline:
    // 10 and 2 beside 8 and 5 needs a height of 15, though neither segment is higher than 13.
    m_rect.bottom = m_rect.top + ascent + descent;
    // The segments now hold what is printed, so the pending text is emptied and IsEmpty is TRUE
    // even for a line with segments. With the marks cleared as well, RollBack does nothing.
    m_strText.Empty();
    m_faces.RemoveAll();
    m_objects.RemoveAll();
    m_nFlushed = 0;
    m_nMarkText = m_nMarkSegments = -1;
    m_bFinished = TRUE;
    m_bOverhangsValid = false;
    return CSize(GetWidth(), GetHeight());
}

// Finds how far ink reaches past either end of the line. An overhang counts only by what exceeds
// the widths between its segment and that end: a right overhang of 6 with 4 of segments after it
// leaves 2. Both results start at 0, so they are never negative.
void CTypesetLine::ComputeOverhangs() const
{
    long long left = 0, right = 0, before = 0, total = 0;
    for (int index = 0; index < GetSegmentCount(); ++index)
        total += GetSegment(index)->m_nWidth;
    for (int index = 0; index < GetSegmentCount(); ++index) {
        const CTypesetLineSeg* segment = GetSegment(index);
        const long long after = total - before - segment->m_nWidth;
        left = std::max(left, segment->m_nLeftOverhang - before);
        right = std::max(right, segment->m_nRightOverhang - after);
        before += segment->m_nWidth;
    }
    m_nLeftOverhang = static_cast<int>(left);
    m_nRightOverhang = static_cast<int>(right);
    m_bOverhangsValid = true;
}

int CTypesetLine::GetLeftOverhang() const
{
    if (!m_bOverhangsValid)
        ComputeOverhangs();
    return m_nLeftOverhang;
}

int CTypesetLine::GetRightOverhang() const
{
    if (!m_bOverhangsValid)
        ComputeOverhangs();
    return m_nRightOverhang;
}
