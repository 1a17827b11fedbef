/*
 * Reads and writes the attribute part of a text style: a set of flags and an optional colour. One
 * table of words drives FlagOfWord, Format, Describe and ToMarkup, so its row order decides the
 * order of their output. Parse takes each word first as a flag, then as the start of a colour name
 * of several words, and last as a single colour word. Colour names go through a shared matcher,
 * which rebuilds its table when the terminology changes.
 */
#include "render/text_style_attrs.h"

#include "foundation/named_colours.h"
#include "foundation/string_splitting.h"
#include "foundation/string_utils.h"
#include "foundation/term_expansion.h"
#include "ui/colour_button.h"

#include <cstring>
#include <vector>

namespace {

struct ATTRIBUTE_WORDS {
    WORD flag;
    const char* written;
    const char* described; // nullptr: not described
    const char* read[3];   // lower case
};

// The first six rows must stay in step with s_aMarkupCodes, which ToMarkup pairs with them by
// index. FIXED_WIDTH has no code and so has to come after them.
const ATTRIBUTE_WORDS s_aAttributeWords[] = {
    {CTextStyleAttrs::BOLD, "Bold", "Bold", {"bold", "b", nullptr}},
    {CTextStyleAttrs::ITALIC, "Italic", "Italic", {"italic", "i", nullptr}},
    {CTextStyleAttrs::UNDERLINE, "Underline", "Underline", {"underline", "uline", "u"}},
    {CTextStyleAttrs::SMALL_CAPS, "SmallCaps", "Small Caps", {"smallcaps", "scaps", "s"}},
    {CTextStyleAttrs::ALL_CAPS, "AllCaps", "All Caps", {"allcaps", "caps", "a"}},
    {CTextStyleAttrs::BIGGER, "Bigger", "1 Pt Bigger", {"bigger", nullptr, nullptr}},
    {CTextStyleAttrs::FIXED_WIDTH, "FixedWidth", nullptr, {"fixedwidth", nullptr, nullptr}},
};

const char* const s_aMarkupCodes[] = {"{b+}", "{i+}", "{u+}", "{s+}", "{c+}", "{h+1}"};

// Answers 0 for a word that is no attribute, which Parse takes as the sign to try it as a colour.
WORD FlagOfWord(const CString& word)
{
    CString lower(word);
    lower.MakeLower();
    for (const ATTRIBUTE_WORDS& row : s_aAttributeWords)
        for (const char* read : row.read)
            if (read != nullptr && lower == read)
                return row.flag;
    return 0;
}

// Colour names compare trimmed, in any case, and with "gray" and "grey" as
// one word, so that a text written under American wording reads back under
// British wording and the other way round.
CString ComparableColourName(const char* name)
{
    CString text(name);
    TrimString(text);
    text.MakeLower();
    text.Replace("gray", "grey");
    return text;
}

// The named colours' names as they compare. Names with terms follow the
// terminology, so the table is made again when their expansions change.
class CNamedColourMatcher {
public:
    // Every call expands the names that hold terms to build the key, so fetch the matcher once for
    // a run of lookups. The reference is to one shared object, whose table a later call may
    // rebuild in place.
    static const CNamedColourMatcher& Current()
    {
        static CNamedColourMatcher s_matcher;
        CString key = TermKey();
        // The flag is needed beside the key: if no name held a term, the key would be empty like
        // the initial one and the table would never be made.
        if (!s_matcher.m_bMade || key != s_matcher.m_strTermKey) {
            s_matcher.Make();
            s_matcher.m_strTermKey = key;
        }
        return s_matcher;
    }

    // The named colour whose name is the text, in any of its spellings.
    BOOL Find(const char* text, COLORREF* colour) const
    {
        CString wanted(text);
        // A "~" marks a term, so such a text is expanded in the same way as the names in the table
        // before they are compared.
        if (wanted.Find('~') >= 0)
            wanted = ExpandTermsText(wanted);
        wanted = ComparableColourName(wanted);
        if (wanted.IsEmpty())
            return FALSE;
        for (const Name& name : m_names)
            if (name.expanded == wanted || name.source == wanted) {
                *colour = name.colour;
                return TRUE;
            }
        return FALSE;
    }

private:
    static CString TermKey()
    {
        // Holds the present expansion of each name with a term, one to a line, so a change in any
        // of them gives a different key.
        CString key;
        for (const NAMED_COLOUR& row : g_aNamedColours)
            if (strchr(row.name, '~') != nullptr)
                key += ExpandTermsText(row.name) + "\n";
        return key;
    }

    void Make()
    {
        m_names.clear();
        for (const NAMED_COLOUR& row : g_aNamedColours) {
            CString source(row.name);
            CString expanded = source.Find('~') >= 0 ? ExpandTermsText(row.name) : source;
            // The source form is the name with its term marks taken out but the term itself
            // unexpanded, so a text written under other terminology still matches.
            source.Remove('~');
            m_names.push_back({ComparableColourName(expanded), ComparableColourName(source), row.colour});
        }
        m_bMade = true;
    }

    struct Name {
        CString expanded, source;
        COLORREF colour;
    };
    std::vector<Name> m_names;
    CString m_strTermKey;
    bool m_bMade = false;
};

BOOL ParseColourWord(const CNamedColourMatcher& names, const char* text, COLORREF* colour)
{
    if (text == nullptr || *text == '\0')
        return FALSE;
    // Named colours go first; ParseColourText sees only what the table does not know.
    return names.Find(text, colour) || ParseColourText(text, colour);
}

// The most words a named colour's name takes ("Dark olive green").
const int MAX_COLOUR_NAME_WORDS = 3;

} // namespace

BOOL ParseNamedColour(const char* text, COLORREF* colour)
{
    return ParseColourWord(CNamedColourMatcher::Current(), text, colour);
}

// Replaces the old attributes instead of adding to them; null, blank and "Normal" all leave none
// set. If several colours are given, the last one counts.
BOOL CTextStyleAttrs::Parse(const char* text)
{
    Reset();
    CString whole(text != nullptr ? text : "");
    TrimString(whole);
    if (whole.IsEmpty() || whole.CompareNoCase("Normal") == 0)
        return TRUE;
    CStringArray words;
    SplitStringPacked(whole, &words, ' ', 0, 0, '(', ')');
    const CNamedColourMatcher* names = nullptr; // looked up when a colour word comes
    const int count = static_cast<int>(words.GetSize());
    for (int i = 0; i < count; ++i) {
        if (WORD flag = FlagOfWord(words[i])) {
            m_wFlags |= flag;
            continue;
        }
        if (names == nullptr)
            names = &CNamedColourMatcher::Current();
        // a colour whose name holds blanks first, longest name first
        int taken = 0;
        // For "Bold Light Green" the flag is taken at i = 0; at i = 1 two words are left, so n
        // starts at 2 and "Light Green" is tried whole. Going from long to short keeps a two-word
        // name from claiming the start of a three-word one.
        for (int n = std::min(MAX_COLOUR_NAME_WORDS, count - i); n >= 2 && taken == 0; --n) {
            CString phrase = words[i];
            for (int k = 1; k < n; ++k)
                phrase += " " + words[i + k];
            COLORREF named;
            if (names->Find(phrase, &named)) {
                m_crColour = named;
                taken = n;
            }
        }
        if (taken > 0) {
            // The loop's own ++i steps over the last word taken, hence the minus one.
            i += taken - 1;
            continue;
        }
        // Read into a local, so that an unknown word cannot disturb a colour already found.
        COLORREF colour;
        if (ParseColourWord(*names, words[i], &colour))
            m_crColour = colour;
    }
    return TRUE;
}

CString CTextStyleAttrs::Format() const
{
    // Parse reads "Normal" back as no flags and no colour, so the text form is never empty here.
    if (m_wFlags == 0 && !HasColour())
        return CString("Normal");
    CString text;
    auto add = [&text](const CString& word) {
        if (!text.IsEmpty())
            text += ' ';
        text += word;
    };
    for (const ATTRIBUTE_WORDS& row : s_aAttributeWords)
        if (m_wFlags & row.flag)
            add(row.written);
    if (HasColour()) {
        CString name = NamedColourName(m_crColour);
        TrimString(name);
        add(name);
    }
    return text;
}

// A style with fixed width alone gives an empty text, because that row has no described word.
CString CTextStyleAttrs::Describe() const
{
    CString text;
    auto add = [&text](const CString& words) {
        if (!text.IsEmpty())
            text += ", ";
        text += words;
    };
    for (const ATTRIBUTE_WORDS& row : s_aAttributeWords)
        if ((m_wFlags & row.flag) && row.described != nullptr)
            add(row.described);
    if (HasColour()) {
        CString name = GetNamedColourText(m_crColour);
        TrimString(name);
        add(name);
    }
    return text;
}

CString CTextStyleAttrs::ToMarkup() const
{
    CString codes;
    // Runs over the codes, not the rows: flags 0x09 (bold and small capitals) give "{b+}{s+}", and
    // fixed width adds nothing.
    for (size_t i = 0; i < std::size(s_aMarkupCodes); ++i)
        if (m_wFlags & s_aAttributeWords[i].flag)
            codes += s_aMarkupCodes[i];
    if (HasColour())
        codes += "{r" + FormatColourText(m_crColour) + "}";
    return codes;
}
