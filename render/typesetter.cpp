/*
 * Turns mark-up into positioned lines in two passes that share one CLayoutState. Layout first
 * reads the whole text into parallel arrays of characters, face numbers and inline objects,
 * applying each style code as it comes. It then splits them into paragraphs, and LayoutLine wraps
 * each one run by run, with PlaceFinishedLine giving every finished line its place and growing the
 * extents. Faces are numbered per layout, while their fonts and widths come from a cache on the
 * device context. The state lives only while Layout runs, so the helpers that measure, select
 * fonts or compute tabs depend on being called from inside it.
 */
#include "render/typesetter.h"
#include "render/typesetter_state.h"

#include "foundation/colour_codes.h"
#include "foundation/number_text.h"
#include "foundation/windows_version.h"
#include "platform/core/mul_div.h"
#include "platform/gui/dc.h"
#include "render/bracket_functions.h"
#include "render/image.h"
#include "render/physical_aspect.h"
#include "render/typeset_codes.h"
#include "render/typeset_line.h"
#include "render/typeset_special_object.h"
#include "ui/dc_with_ppi_override.h"
#include "ui/my_edit.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace {

// Distances beyond this many pixels (a few metres of paper at 600 dpi) are
// cut down to it, so that sums of line heights, margins and spacing stay
// inside int whatever numbers the mark-up holds.
constexpr long long MAX_TYPESET_PIXELS = 1 << 24;

// Lines kept for the next layout beyond this many are freed: a box's text
// has a few lines, and one long text laid out once should not hold its
// memory for good.
constexpr size_t MAX_SPARE_LINES = 64;

// Callers compute in long long and come here last, so a product cannot overflow before it is cut.
// For example, 2147483647 points at 600 pixels per inch come to about 17.9 thousand million pixels
// and return as 16777216.
int ClampPixels(long long pixels)
{
    return static_cast<int>(std::clamp(pixels, -MAX_TYPESET_PIXELS, MAX_TYPESET_PIXELS));
}

// The nesting counters of CFaceData, in their order.
enum {
    COUNTER_BOLD,
    COUNTER_SMALL_CAPS,
    COUNTER_ALL_CAPS,
    COUNTER_UNDERLINE,
    COUNTER_ITALIC
};

// After one of these a line break or an inline object takes the current
// face even with small capitals on.
const char BREAK_CHARACTERS[] = " ;.:\n\r\t-/?&'`";

// A Windows-1252 letter with an upper-case form.
bool HasUpperCaseForm(unsigned char character)
{
    if (character >= 'a' && character <= 'z')
        return true;
    // 0xF7 is the division sign, which sits in the middle of the accented letters. Sharp s, 0xDF,
    // lies just below the range and so counts as having no upper-case form.
    return character == 0x9A || character == 0x9C || character == 0x9E || character == 0xFF ||
           (character >= 0xE0 && character <= 0xFE && character != 0xF7);
}

// Windows-1252 upper case, so that accented names print in capitals too.
char UpperCase(unsigned char character)
{
    if (!HasUpperCaseForm(character))
        return static_cast<char>(character);
    // Most accented letters lie 0x20 above their capitals, as in ASCII: 0xE9 becomes 0xC9. The
    // four cases named here do not follow that distance; 0x9A, for instance, becomes 0x8A.
    switch (character) {
        case 0x9A: // s and z with caron, oe
        case 0x9C:
        case 0x9E: return static_cast<char>(character - 0x10);
        case 0xFF: // y with diaeresis
            return static_cast<char>(0x9F);
        default: return static_cast<char>(character - 0x20);
    }
}

} // namespace

// ---------------------------------------------------------------- CTypesetter

CTypesetter::CTypesetter() = default;

// The members start from their initialisers, so CopyFrom fills an empty typesetter and no Clear is
// needed first.
CTypesetter::CTypesetter(const CTypesetter& other) : CObject() { CopyFrom(other); }

CTypesetter& CTypesetter::operator=(const CTypesetter& other)
{
    // Clearing before copying would empty the source if an object were assigned to itself.
    if (&other != this) {
        Clear();
        CopyFrom(other);
    }
    return *this;
}

// The owning arrays delete the lines and objects; nothing is kept for reuse.
CTypesetter::~CTypesetter() = default;

// Copies the result of a layout, not the means of making one: the style stack, the running layout
// state and the spare lines stay behind. The target has to be empty, as it is after construction
// or Clear.
void CTypesetter::CopyFrom(const CTypesetter& other)
{
    m_lines.CopyClones(other.m_lines);
    m_objects.CopyClones(other.m_objects);
    // The cloned lines still point at the objects of the other typesetter. The two lists pair each
    // old object with its clone at the same index, and every line swaps its pointers accordingly;
    // without this the copy would point into objects it does not own.
    CArrayEx<CTypesetSpecialObject*> from, to;
    for (INT_PTR index = 0; index < other.m_objects.GetSize(); ++index) {
        from.Add(other.GetObject(static_cast<int>(index)));
        to.Add(GetObject(static_cast<int>(index)));
    }
    for (int index = 0; index < GetLineCount(); ++index)
        GetLine(index)->RemapObjects(from, to);
    // The face arrays are copied in the same order, so the face numbers held by the lines stay
    // valid in the copy.
    m_faceStyles.CopyClones(other.m_faceStyles);
    m_faceMetrics = other.m_faceMetrics;
    m_faceFonts = other.m_faceFonts;
    m_nExtentWidth = other.m_nExtentWidth;
    m_nExtentHeight = other.m_nExtentHeight;
    m_nLeftOverhang = other.m_nLeftOverhang;
    m_nRightOverhang = other.m_nRightOverhang;
    m_nPixelsPerInchX = other.m_nPixelsPerInchX;
    m_nPixelsPerInchY = other.m_nPixelsPerInchY;
    m_bRotated = other.m_bRotated;
}

// Empties the result but keeps up to MAX_SPARE_LINES line objects for StartLine. Pointers obtained
// from GetLine, GetObject or GetFaceStyle must not be used after this. The pixels per inch are
// left as they were.
void CTypesetter::Clear()
{
    // The first lines go last, so that the next layout takes them first.
    m_spareLines.reserve(m_spareLines.size() + static_cast<size_t>(m_lines.GetSize()));
    // The room reserved above means emplace_back does not reallocate here, so no exception can
    // interrupt the hand-over while both arrays hold the same lines.
    for (INT_PTR index = m_lines.GetSize() - 1; index >= 0; --index)
        m_spareLines.emplace_back(GetLine(static_cast<int>(index)));
    // RemoveAll and not DeleteAll: the lines now belong to m_spareLines. The objects and styles
    // below have no such second owner and are deleted.
    m_lines.RemoveAll();
    // The surplus is cut from the front, where the last lines of the text ended up, because
    // StartLine takes from the back.
    if (m_spareLines.size() > MAX_SPARE_LINES)
        m_spareLines.erase(m_spareLines.begin(),
                           m_spareLines.begin() + static_cast<std::ptrdiff_t>(m_spareLines.size() - MAX_SPARE_LINES));
    m_objects.DeleteAll();
    m_faceStyles.DeleteAll();
    m_faceMetrics.RemoveAll();
    m_faceFonts.RemoveAll();
    m_styleStack.clear();
    m_pState.reset();
    m_nExtentWidth = m_nExtentHeight = 0;
    m_nLeftOverhang = m_nRightOverhang = 0;
    m_bRotated = FALSE;
}

// The line stays owned by m_lines; callers must not delete it.
CTypesetLine* CTypesetter::GetLine(int index) const { return static_cast<CTypesetLine*>(m_lines[index]); }

CTypesetSpecialObject* CTypesetter::GetObject(int index) const
{
    return static_cast<CTypesetSpecialObject*>(m_objects[index]);
}

const CTextStyle& CTypesetter::GetFaceStyle(int face) const
{
    return *static_cast<const CTextStyle*>(m_faceStyles[face]);
}

// Replaces any earlier layout. The style codes are resolved while the text is read, so each stored
// character already knows its face when the wrapping starts. The text width and height are in
// pixels of dc, and dc has its former font selected again on return.
void CTypesetter::Layout(const CNamedStringMap& styleNames, CDC* dc, int width, int height, int paragraphSpacing,
                         const char* markup, const char* styleSpec, int firstBand, int bandPitch, int flags)
{
    Clear();
    // Bands are off only with -1 and -1; a first band of -1 beside a pitch
    // starts at a band boundary rather than one pixel above the text.
    if (firstBand != -1 || bandPitch != -1) {
        firstBand = std::max(firstBand, 0);
        // CountDownBand divides by the pitch, so zero and negative values must not get through.
        if (bandPitch < 2)
            bandPitch = 1;
    }
    m_nPixelsPerInchX = GetDCPixelsPerInchX(dc);
    m_nPixelsPerInchY = GetDCPixelsPerInchY(dc);
    // Returning here leaves no lines and zero extents, with the pixels per inch already set.
    if (markup == nullptr || *markup == '\0')
        return;

    m_pState = std::make_unique<CLayoutState>();
    CLayoutState& state = *m_pState;
    state.names = &styleNames;
    state.bandPitch = bandPitch;
    // Nothing left in the first band means that a new band begins at the top, so the count starts
    // with a full pitch.
    state.bandLeft = firstBand == 0 ? bandPitch : firstBand;
    // Each attempt is made only if the one before failed to read. The order matters because a
    // successful one sets the current face, which all characters stored below rely on.
    if (!SelectBaseStyle(dc, styleSpec) && !SelectBaseStyle(dc, "Default"))
        SelectBaseStyle(dc, "Times New Roman,10");

    std::string text((flags & TYPESET_BRACKETS_EXPANDED) != 0 ? CString(markup) : ExpandBracketFunctions(markup));
    std::string joined;
    joined.reserve(text.size());
    // Joins each "\r\n" pair into "\n" so that it makes one break instead of two. A lone "\r"
    // stays in the text and later becomes a break without paragraph spacing.
    for (size_t index = 0; index < text.size(); ++index)
        if (!(text[index] == '\r' && index + 1 < text.size() && text[index + 1] == '\n'))
            joined += text[index];
    text.swap(joined);
    // Only line feeds at the very ends go here. Feeds that stand behind leading codes, as in
    // "{b+}\nText", are caught in the reading loop, where nothing has been built yet.
    if ((flags & TYPESET_TRIM_LINE_FEEDS) != 0) {
        const size_t first = text.find_first_not_of('\n');
        if (first == std::string::npos)
            text.clear();
        else
            text = text.substr(first, text.find_last_not_of('\n') - first + 1);
    }

    // The built text, with the face and object of each character and the
    // extra points of each line break.
    std::string built;
    // The entries of faces and objects match built index for index. breakPoints has one entry per
    // line break instead, in text order.
    std::vector<int> faces;
    std::vector<CTypesetSpecialObject*> objects;
    std::vector<int> breakPoints;
    built.reserve(text.size());
    faces.reserve(text.size());
    objects.reserve(text.size());
    int hidden = 0;
    // The last stored character was a word character, with no object, line
    // break or f code after it: small capitals run on through what follows.
    bool afterWordCharacter = false;
    auto objectFace = [&]() { return state.smallCaps && afterWordCharacter ? state.smallCapsFace : state.currentFace; };
    auto store = [&](char character, int face, CTypesetSpecialObject* object) {
        built += character;
        faces.push_back(face);
        objects.push_back(object);
    };
    // m_objects owns the object; the objects array merely points to it. The "!" is a placeholder
    // that keeps the arrays in step, and the pointer beside it tells it from a typed "!".
    auto storeObject = [&](CTypesetSpecialObject* object) {
        m_objects.Add(object);
        store('!', objectFace(), object);
        afterWordCharacter = false;
    };
    // This is the one place that stores a line feed without an object, which is how the paragraph
    // loop recognises a break and why it can take breakPoints strictly in order.
    auto storeBreak = [&](int points) {
        store('\n', objectFace(), nullptr);
        breakPoints.push_back(points);
        afterWordCharacter = false;
    };

    for (size_t index = 0; index < text.size();) {
        const char character = text[index];
        if (character == '{') {
            const size_t close = text.find('}', index + 1);
            if (close == std::string::npos)
                break; // an unclosed code ends the text
            const std::string code = text.substr(index + 1, close - index - 1);
            index = close + 1;
            if (code.empty())
                continue;
            // For a code of one letter, such as "{t}", this points at the terminating null, so the
            // argument is empty.
            const CString argument = UnmaskTypesetText(code.c_str() + 1);
            const char letter = code[0];
            // Read before the test for hidden text, as hidden text could not be ended otherwise.
            // The switch values add up, so hidden parts can nest, and text shows again when the
            // sum is back at zero.
            if (letter == 'H') {
                hidden += ParseTypesetSwitch(argument);
                continue;
            }
            // Codes inside hidden text have no effect, not even on the text that follows it.
            if (hidden != 0)
                continue;
            switch (letter) {
                case 'b':
                case 's':
                case 'c':
                case 'u':
                case 'i': {
                    const int change = ParseTypesetSwitch(argument);
                    if (change == 0)
                        break;
                    const int counter = letter == 'b'   ? COUNTER_BOLD
                                        : letter == 's' ? COUNTER_SMALL_CAPS
                                        : letter == 'c' ? COUNTER_ALL_CAPS
                                        : letter == 'u' ? COUNTER_UNDERLINE
                                                        : COUNTER_ITALIC;
                    state.current.counters[counter] += change;
                    SelectStyle(dc);
                    break;
                }
                // Saves or brings back the whole CFaceData: base style, colour, counters and size
                // changes. Tab stops and the left margin are kept elsewhere and are not affected.
                // Going back with an empty stack leaves the style as it is.
                case 'k': {
                    const int change = ParseTypesetSwitch(argument);
                    if (change > 0) {
                        m_styleStack.push_back(state.current);
                    } else if (change < 0 && !m_styleStack.empty()) {
                        state.current = m_styleStack.back();
                        m_styleStack.pop_back();
                    }
                    if (change != 0)
                        SelectStyle(dc);
                    break;
                }
                // Size changes form a stack of their own: a pop drops the latest one, and
                // SelectStyle works out the size afresh from the base size and those that remain.
                case 'h': {
                    int change = 0;
                    const ETypesetSizeCode action = ParseTypesetSizeChange(argument, &change);
                    if (action == TYPESET_SIZE_PUSH)
                        state.current.sizeChanges.Add(change);
                    else if (action == TYPESET_SIZE_POP && state.current.sizeChanges.GetSize() > 0)
                        state.current.sizeChanges.RemoveAt(state.current.sizeChanges.GetSize() - 1);
                    if (action != TYPESET_SIZE_IGNORED)
                        SelectStyle(dc);
                    break;
                }
                case 'f':
                    // A readable style also clears the nesting counters and size changes, see
                    // SelectBaseStyle; an unreadable one leaves the current style alone. Styles
                    // saved by "{k+}" are kept either way.
                    SelectBaseStyle(dc, argument);
                    afterWordCharacter = false;
                    break;
                case 'r': {
                    COLORREF colour = DEFAULT_COLOUR;
                    if (!ParseColourText(argument, &colour))
                        colour = DEFAULT_COLOUR;
                    // The colour is written into the base style itself, so a later "{f...}"
                    // replaces it and a "{k-}" restores the saved one. A colour that cannot be
                    // read gives DEFAULT_COLOUR.
                    state.current.style.m_attrs.m_crColour = colour;
                    SelectStyle(dc);
                    break;
                }
                // The margin is stored as an object in the text because it must take effect at its
                // own place during wrapping, not while the text is read.
                case 'L': {
                    int margin = 0;
                    if (ParseInt(argument, &margin) && margin >= 0)
                        storeObject(new CTypesetLeftMargin(margin));
                    break;
                }
                // Tab settings go straight into the layout state and not into the text. Wrapping
                // begins after the whole text has been read, so the settings left at the end apply
                // to every tab.
                case 'T': {
                    int interval = 0;
                    switch (ParseTypesetTabStops(argument, &interval, &state.tabStops)) {
                        case TYPESET_TABS_CLEAR: state.tabStops.RemoveAll(); break;
                        case TYPESET_TABS_INTERVAL:
                            // TabWidth looks at the interval only when there are no explicit
                            // stops, so they have to go for the new interval to count.
                            state.tabStops.RemoveAll();
                            state.tabInterval = interval;
                            break;
                        case TYPESET_TABS_STOPS: break;
                    }
                    break;
                }
                case 't': storeObject(new CTypesetTabStop); break;
                case 'p': {
                    // The picture is freed here if its specification does not read; otherwise
                    // storeObject passes it on to m_objects.
                    auto picture = std::make_unique<CTypesetPicture>();
                    if (picture->ParseSpec(argument, m_nPixelsPerInchX, m_nPixelsPerInchY))
                        storeObject(picture.release());
                    break;
                }
                case 'v': {
                    int points = 0;
                    // A break like a line feed, but with its own spacing in points in place of
                    // paragraphSpacing.
                    if (ParseInt(argument, &points) && points >= 0)
                        storeBreak(points);
                    break;
                }
                default: break; // unknown codes are ignored
            }
            continue;
        }
        ++index;
        if (hidden != 0)
            continue;
        if (character == '\r' || character == '\n') {
            if ((flags & TYPESET_TRIM_LINE_FEEDS) != 0 && built.empty())
                continue;
            storeBreak(character == '\n' ? paragraphSpacing : 0);
            continue;
        }
        char stored = character;
        if (character == '\\' && index < text.size() && text[index] == '{') {
            stored = '{'; // "\{" prints "{" and reads no code
            ++index;
        }
        const auto code = static_cast<unsigned char>(stored);
        // With small capitals only letters that change take the smaller face: in "Ab1" the "b"
        // becomes a smaller "B", while "A" and "1" keep the full size.
        const int face = state.smallCaps && HasUpperCaseForm(code) ? state.smallCapsFace : state.currentFace;
        store(state.allCaps || state.smallCaps ? UpperCase(code) : stored, face, nullptr);
        afterWordCharacter = std::strchr(BREAK_CHARACTERS, stored) == nullptr;
    }

    if ((flags & TYPESET_ROTATED) != 0 && g_nWindowsVersionCode >= 5) {
        m_bRotated = TRUE;
        // Turned text runs along the height of the target, so the height becomes the limit for
        // wrapping.
        std::swap(width, height);
    }

    const int length = static_cast<int>(built.size());
    int start = 0;
    // Spacing belongs to the break before a paragraph, so the first paragraph has none. In "a\nb"
    // with a paragraphSpacing of 6 at 96 pixels per inch, "b" starts 6 * 96 / 72 = 8 pixels below
    // the line of "a".
    int extraPoints = 0;
    size_t breakIndex = 0;
    // A text that ends with a break goes round once more with start equal to length, which adds an
    // empty paragraph below the last line.
    while (length > 0) {
        int end = start;
        while (end < length && !(built[end] == '\n' && objects[end] == nullptr))
            ++end;
        // Stopping at 0 matters: a full text would otherwise go negative and could reach -1, which
        // means no limit.
        const int heightLeft = height == -1 ? -1 : std::max(0, height - m_nExtentHeight);
        if (end == start) {
            // An empty paragraph: one line of its face, plus its spacing.
            const int face = end < length ? faces[end] : faces[end - 1];
            SelectLayoutFace(dc, face);
            const int pixels = ClampPixels(static_cast<long long>(extraPoints) * m_nPixelsPerInchY / 72 +
                                           m_faceMetrics[face].tmHeight);
            m_nExtentHeight = ClampPixels(static_cast<long long>(m_nExtentHeight) + pixels);
            CountDownBand(pixels);
        } else {
            LayoutLine(dc, built.data() + start, faces.data() + start, objects.data() + start, end - start, extraPoints,
                       width, heightLeft, flags);
        }
        if (end >= length)
            break;
        extraPoints = breakPoints[breakIndex++];
        start = end + 1;
    }

    // Takes the last layout font out of dc again. This has to come before the reset below, as the
    // saved font is remembered in the state.
    if (state.fontSaved) {
        if (state.previousFont != nullptr)
            dc->SelectObject(state.previousFont);
        else
            dc->SelectStockObject(SYSTEM_FONT);
    }
    m_pState.reset();
}

// On success this starts afresh from the new style, dropping counters and size changes; on failure
// nothing changes, which lets Layout try one style after another.
BOOL CTypesetter::SelectBaseStyle(CDC* dc, const char* styleText)
{
    CTextStyle style;
    if (styleText == nullptr || !style.LoadFromStringWithNames(styleText, *m_pState->names))
        return FALSE;
    CFaceData& current = m_pState->current;
    std::fill(std::begin(current.counters), std::end(current.counters), 0);
    current.sizeChanges.RemoveAll();
    current.style = style;
    SelectStyle(dc);
    return TRUE;
}

// Must follow every change to state.current, since it derives the current face and the two
// capitals flags from it. The base style is left unchanged, so undoing a code only takes calling
// this again.
void CTypesetter::SelectStyle(CDC* dc)
{
    CLayoutState& state = *m_pState;
    CTextStyle style = state.current.style;
    WORD attributes = style.m_attrs.m_wFlags;
    const int* counters = state.current.counters;
    // Counters only add to the attributes of the base style; a style that is bold by itself stays
    // bold whatever its counter says.
    if (counters[COUNTER_BOLD] != 0)
        attributes |= CTextStyleAttrs::BOLD;
    if (counters[COUNTER_ITALIC] != 0)
        attributes |= CTextStyleAttrs::ITALIC;
    if (counters[COUNTER_UNDERLINE] != 0)
        attributes |= CTextStyleAttrs::UNDERLINE;
    if (counters[COUNTER_SMALL_CAPS] != 0)
        attributes |= CTextStyleAttrs::SMALL_CAPS;
    if (counters[COUNTER_ALL_CAPS] != 0)
        attributes |= CTextStyleAttrs::ALL_CAPS;
    style.m_nSize = ApplyTypesetSizeChanges(style.m_nSize, state.current.sizeChanges);
    state.smallCaps = (attributes & CTextStyleAttrs::SMALL_CAPS) != 0;
    state.allCaps = (attributes & CTextStyleAttrs::ALL_CAPS) != 0;
    // Capitals are made by changing the letters while the text is read, not by the font. Without
    // these two flags, styles that differ only in them share a face.
    style.m_attrs.m_wFlags = attributes & ~(CTextStyleAttrs::SMALL_CAPS | CTextStyleAttrs::ALL_CAPS);
    state.currentFace = FaceForStyle(dc, style);
    if (state.smallCaps) {
        CTextStyle smaller = style;
        // Small capitals have nine tenths of the size: 9 for a size of 10.
        smaller.m_nSize = style.m_nSize * 9 / 10;
        state.smallCapsFace = FaceForStyle(dc, smaller);
    }
}

// Looks in three places, cheapest first: the styles already met in this layout, the parts known to
// the cache of dc, and that cache again under the text form. Only if all fail is a font created
// and measured.
int CTypesetter::FaceForStyle(CDC* dc, const CTextStyle& style)
{
    CLayoutState& state = *m_pState;
    TYPESETTER_STYLE_PARTS parts(style);
    auto known = state.faceOfStyle.find(parts);
    if (known != state.faceOfStyle.end())
        return known->second;
    if (dc->m_pTypesetterCache == nullptr)
        dc->m_pTypesetterCache = new CTypesetterCacheInfo;
    auto* cache = static_cast<CTypesetterCacheInfo*>(dc->m_pTypesetterCache);
    TYPESETTER_FACE* entry = cache->FindStyle(parts);
    if (entry == nullptr) {
        const CString key = style.SaveToString();
        entry = cache->Find(key);
        if (entry == nullptr) {
            auto made = std::make_unique<TYPESETTER_FACE>();
            made->key = key;
            made->style.LoadFromString(key);
            made->style.CreateFont(dc, &made->logFont, &made->font, &made->metrics);
            // The widths are taken with the new font selected in dc, and the font found there is
            // put back afterwards.
            CFont* previous = dc->SelectObject(&made->font);
            made->abcWidths.Fill(dc, made->metrics);
            if (previous != nullptr)
                dc->SelectObject(previous);
            entry = cache->Add(std::move(made));
        }
        cache->Remember(parts, entry);
    }
    // Different parts may lead to the same cache entry through its text form; looking up the entry
    // keeps them on one face number.
    auto added = state.faceOfEntry.find(entry);
    const int face = added != state.faceOfEntry.end() ? added->second : AddFace(entry);
    // parts is moved from here, so this has to remain its last use.
    state.faceOfStyle.emplace(std::move(parts), face);
    return face;
}

// The four arrays filled here share one index, the face number. Styles, metrics and fonts are
// copies that outlast the layout; the entry pointers go with the state.
int CTypesetter::AddFace(TYPESETTER_FACE* entry)
{
    m_faceStyles.Add(new CTextStyle(entry->style));
    const int face = static_cast<int>(m_faceStyles.GetSize()) - 1;
    m_pState->faceOfEntry.emplace(entry, face);
    m_pState->faces.push_back(entry);
    m_faceMetrics.Add(entry->metrics);
    m_faceFonts.Add(entry->logFont);
    return face;
}

// Remembers the selected face so that runs in the same face cost no further selection. Other code
// that selects a font into dc during a layout must put the old one back, or this record would be
// wrong.
void CTypesetter::SelectLayoutFace(CDC* dc, int face)
{
    CLayoutState& state = *m_pState;
    if (state.selectedFace == face)
        return;
    CFont* previous = dc->SelectObject(&state.faces[face]->font);
    // Only the first selection returns the font of the caller; later ones return fonts of this
    // layout.
    if (!state.fontSaved) {
        state.previousFont = previous;
        state.fontSaved = true;
    }
    state.selectedFace = face;
}

// The extent comes from the device, the overhangs from adding up the ABC widths. Fonts that are
// not TrueType, or have no ABC widths, report overhangs of 0.
CSize CTypesetter::MeasureText(CDC* dc, int face, const char* text, int count, int* leftOverhang, int* rightOverhang)
{
    SelectLayoutFace(dc, face);
    const CSize size = dc->GetTextExtent(text, count);
    int left = 0, right = 0;
    const CFaceABCWidths& abc = m_pState->faces[face]->abcWidths;
    if ((m_faceMetrics[face].tmPitchAndFamily & TMPF_TRUETYPE) != 0 && !abc.IsEmpty()) {
        // Follows the pen and notes how far the ink reaches to either side. One character with A
        // -2, B 10 and C -1 has ink from -2 to 8 and leaves the pen at 7, so 2 pixels hang out on
        // the left and 1 on the right.
        long long pen = 0, leftmost = 0, rightmost = 0;
        for (int index = 0; index < count; ++index) {
            const auto code = static_cast<unsigned char>(text[index]);
            if (code < abc.m_nFirst || code > abc.m_nLast)
                continue;
            const ABC spacing = abc.Get(code);
            leftmost = std::min(leftmost, pen + spacing.abcA);
            rightmost = std::max(rightmost, pen + spacing.abcA + static_cast<long long>(spacing.abcB));
            pen += spacing.abcA + static_cast<long long>(spacing.abcB) + spacing.abcC;
            // Counting the pen position itself keeps the right overhang from going negative when
            // the text ends in white space.
            rightmost = std::max(rightmost, pen);
        }
        left = ClampPixels(-leftmost);
        right = ClampPixels(rightmost - pen);
    }
    if (leftOverhang != nullptr)
        *leftOverhang = left;
    if (rightOverhang != nullptr)
        *rightOverhang = right;
    return size;
}

int CTypesetter::TabWidth(int face, int x) const
{
    const CLayoutState& state = *m_pState;
    const long long average = m_faceMetrics[face].tmAveCharWidth;
    // Without stops, tabs go to the next multiple of the interval. With an average width of 7 and
    // an interval of 8 characters the step is 56, so a tab at 60 is 52 wide. A tab exactly at 56
    // moves on a full step.
    if (state.tabStops.GetSize() == 0) {
        const long long interval = std::max(1LL, average * state.tabInterval);
        return ClampPixels(interval * (x / interval + 1) - x);
    }
    // Takes the first stop, in stored order, that lies beyond x; a stop exactly at x does not
    // count. Past all stops a tab is still 1 pixel wide.
    for (INT_PTR index = 0; index < state.tabStops.GetSize(); ++index) {
        const long long stop = state.tabStops[index] * average;
        if (stop > x)
            return ClampPixels(stop - x);
    }
    return 1;
}

void CTypesetter::CountDownBand(int pixels)
{
    CLayoutState& state = *m_pState;
    if (!state.BandsOn())
        return;
    // Once the band is used up, whole pitches are added until something is left. With 30 left, a
    // pitch of 100 and 250 pixels used, -220 becomes 80. Reaching exactly 0 gives a full new band.
    long long left = static_cast<long long>(state.bandLeft) - pixels;
    if (left <= 0)
        left += state.bandPitch * (-left / state.bandPitch + 1);
    state.bandLeft = static_cast<int>(left);
}

// The left margin counts in average character widths of the face passed in, so the same margin is
// wider in a larger face. m_lines owns the line, whether it is new or reused.
CTypesetLine* CTypesetter::StartLine(int top, int face)
{
    const long long startX = static_cast<long long>(m_pState->leftMargin) * m_faceMetrics[face].tmAveCharWidth;
    CTypesetLine* line = nullptr;
    if (m_spareLines.empty()) {
        line = new CTypesetLine(top, ClampPixels(startX));
    } else {
        line = m_spareLines.back().release();
        m_spareLines.pop_back();
        line->Reset(top, ClampPixels(startX));
    }
    m_lines.Add(line);
    return line;
}

void CTypesetter::PlaceFinishedLine(CDC* dc, CTypesetLine* line)
{
    CLayoutState& state = *m_pState;
    const int height = line->Finish(*this, dc).cy;
    if (state.BandsOn()) {
        if (state.bandLeft < height && state.bandLeft != state.bandPitch) {
            line->m_rect.OffsetRect(0, state.bandLeft);
            state.bandLeft = state.bandPitch;
        }
        // A line taller than a band overflows into the next one; what
        // follows it counts on from there instead of moving up.
        CountDownBand(height);
    }
    // Taken after any move to the next band, so the next line starts below the gap as well.
    m_nExtentHeight = line->m_rect.bottom;
    state.lastLineHeight = height;
    state.widestLine = std::max(state.widestLine, line->GetWidth());
    m_nLeftOverhang = std::max(m_nLeftOverhang, line->GetLeftOverhang());
    m_nRightOverhang = std::max(m_nRightOverhang, line->GetRightOverhang());
    // The largest overhangs and the widest line may come from different lines; their sum is wide
    // enough for all of them.
    m_nExtentWidth = std::max(
        m_nExtentWidth, ClampPixels(static_cast<long long>(m_nLeftOverhang) + state.widestLine + m_nRightOverhang));
}

// Fills in the sizes a picture leaves open, which are marked by negative values. The result is
// stored in the picture, so it is settled once, from the room left on the line where the picture
// is first met.
void CTypesetter::SizePicture(CDC* dc, CTypesetSpecialObject* object, int availableWidth, int availableHeight,
                              bool unlimitedHeight)
{
    auto* picture = static_cast<CTypesetPicture*>(object);
    availableWidth = std::max(availableWidth, 0);
    // With no height limit the width serves as the height too, so the picture has a square to fit
    // into.
    availableHeight = unlimitedHeight ? availableWidth : std::max(availableHeight, 0);
    CImage* image = picture->GetImage();
    if (image == nullptr) {
        if (picture->m_nWidth < 0)
            picture->m_nWidth = availableWidth;
        if (picture->m_nHeight < 0)
            picture->m_nHeight = availableHeight;
        return;
    }
    const double naturalWidth = image->GetNaturalWidth();
    const double naturalHeight = image->GetNaturalHeight();
    constexpr int UNLIMITED = static_cast<int>(MAX_TYPESET_PIXELS);
    if (picture->m_nWidth < 0 && picture->m_nHeight < 0) {
        const CSize size =
            FitSizeToPhysicalAspect(dc, CSize(availableWidth, availableHeight), naturalWidth, naturalHeight);
        picture->m_nWidth = size.cx;
        picture->m_nHeight = size.cy;
    } else if (picture->m_nWidth < 0) {
        // One side is given: the box is made practically endless in the other direction, so that
        // the given side alone decides the scale.
        picture->m_nWidth =
            FitSizeToPhysicalAspect(dc, CSize(UNLIMITED, picture->m_nHeight), naturalWidth, naturalHeight).cx;
    } else if (picture->m_nHeight < 0) {
        picture->m_nHeight =
            FitSizeToPhysicalAspect(dc, CSize(picture->m_nWidth, UNLIMITED), naturalWidth, naturalHeight).cy;
    }
    picture->m_nWidth = ClampPixels(std::max(picture->m_nWidth, 0));
    picture->m_nHeight = ClampPixels(std::max(picture->m_nHeight, 0));
}

// Wraps one paragraph, which must hold at least one character because the first line takes its
// start from faces[0]. Each run is added first and measured with the line; if it does not fit, it
// is taken off again and opens the next line.
void CTypesetter::LayoutLine(CDC* dc, const char* text, const int* faces, CTypesetSpecialObject* const* objects,
                             int length, int extraPoints, int width, int heightLeft, int flags)
{
    CLayoutState& state = *m_pState;
    const int extraPixels = ClampPixels(static_cast<long long>(extraPoints) * m_nPixelsPerInchY / 72);
    CountDownBand(extraPixels);
    CTypesetLine* line = StartLine(ClampPixels(static_cast<long long>(m_nExtentHeight) + extraPixels), faces[0]);
    int usedHeight = 0; // by this paragraph's finished lines

    for (int start = 0; start < length;) {
        int end = start + 1;
        // A run is a single object, or as many characters as are all blank or all not blank. Lines
        // break only between runs, so words stay whole.
        if (objects[start] == nullptr) {
            const bool white = IsTypesetBlank(text[start]);
            while (end < length && objects[end] == nullptr && IsTypesetBlank(text[end]) == white)
                ++end;
        }
        CTypesetSpecialObject* object = objects[start];
        if (object != nullptr && object->IsKindOf(RUNTIME_CLASS(CTypesetLeftMargin))) {
            // Read by StartLine alone, so the line in progress keeps its start. A margin code at
            // the beginning of a paragraph therefore indents its second and later lines, and the
            // margin stays for the paragraphs after it.
            state.leftMargin = static_cast<CTypesetLeftMargin*>(object)->m_nMargin;
            start = end;
            continue;
        }
        if (object != nullptr && object->IsKindOf(RUNTIME_CLASS(CTypesetPicture)) &&
            (object->m_nWidth < 0 || object->m_nHeight < 0)) {
            CSize size;
            line->Measure(*this, dc, &size, nullptr, nullptr);
            const int availableWidth = width - size.cx;
            SizePicture(dc, object, availableWidth, heightLeft - usedHeight, heightLeft == -1);
        }
        // Refers to line itself, not to its present value, so the second call after a break adds
        // the run to the new line.
        auto append = [&]() {
            if (object != nullptr)
                line->AppendObject(faces[start], object);
            else
                line->AppendChars(text + start, faces + start, end - start);
        };
        const bool wasEmpty = line->IsEmpty();
        append();
        // The first run on a line is accepted however wide it is, which ensures that wrapping
        // moves forward. Blanks do not cause a break either; they may run past the width at the
        // end of a line.
        if (!wasEmpty && (object != nullptr || !IsTypesetBlank(text[start]))) {
            bool breaks = false;
            const bool keepOnLine = (flags & TYPESET_KEEP_ON_LINE) != 0;
            // With no height limit a kept line can never break: no need to
            // measure it (which keeps a long paragraph linear).
            if (!(keepOnLine && heightLeft == -1)) {
                CSize size;
                int left = 0, right = 0;
                line->Measure(*this, dc, &size, &left, &right);
                breaks = static_cast<long long>(size.cx) + left + right > width;
                if (breaks && keepOnLine) {
                    const int lineHeight = state.lastLineHeight > 0 ? state.lastLineHeight : size.cy;
                    // Breaks only if another whole line fits below this one. With 50 pixels left
                    // and lines of 20, the first line may break, as 30 remain below it; the second
                    // may not, as only 10 remain, and it takes the rest of the text.
                    breaks = static_cast<long long>(heightLeft) - usedHeight - lineHeight >= lineHeight;
                }
            }
            if (breaks) {
                line->RollBack();
                // The finished line must be placed before the next is started, since this sets
                // m_nExtentHeight, the top of the new line.
                PlaceFinishedLine(dc, line);
                usedHeight += line->GetHeight();
                line = StartLine(m_nExtentHeight, faces[start]);
                append();
            }
        }
        start = end;
    }
    // The last line has had no break to place it. This also covers a paragraph holding nothing but
    // margin codes, which ends up with one empty line.
    PlaceFinishedLine(dc, line);
}

// Writes absolute positions, so calling it again with another mode replaces the former alignment.
// With a widest line of 100, one of 40 starts at 30 when centred and at 60 when set right.
void CTypesetter::JustifyLines(int mode, BOOL clampAtZero)
{
    const int widest = GetMaxLineWidth();
    for (int index = 0; index < GetLineCount(); ++index) {
        CTypesetLine* line = GetLine(index);
        const int width = line->GetWidth();
        int offset = mode == 1 ? (widest - width) / 2 : mode == 2 ? widest - width : 0;
        if (clampAtZero && offset < 0)
            offset = 0;
        line->m_rect.left = offset;
        line->m_rect.right = offset + width;
    }
}

int CTypesetter::GetMaxLineWidth() const
{
    int widest = 0;
    for (int index = 0; index < GetLineCount(); ++index)
        widest = std::max(widest, GetLine(index)->GetWidth());
    return widest;
}

// Adds up the results of the objects that take part; a negative result means that an object does
// not. The answer is -1 if none did, which differs from 0, where some took part but changed
// nothing.
int CTypesetter::RealizePalettes(CWnd* window, BOOL foreground)
{
    int total = 0;
    bool any = false;
    bool first = true;
    for (int index = 0; index < GetObjectCount(); ++index) {
        // Only the first object that takes part may realize its palette in the foreground; those
        // after it do so in the background.
        const int changed = GetObject(index)->RealizePalette(window, first && foreground);
        if (changed < 0)
            continue;
        first = false;
        any = true;
        total += changed;
    }
    return any ? total : -1;
}
