/*
 * Finds the word for a relative from its generation and a set of flags. GetRelativeWord turns the
 * flags into a position from 0 to 23 and picks that word from the list GetGenerationWordList
 * delivers. The lists live in g_aGenerationWords as one comma-separated text per generation, which
 * EnsureGenerationWords fills and each request splits again.
 */
#include "foundation/generation_words.h"

#include "foundation/program_globals.h"
#include "foundation/string_splitting.h"
#include "foundation/term_expansion.h"

#include <cctype>

namespace {

// The order fixes the index: each word yields a short and a long form, so "sires" at 3 gives
// entries 6 and 7, matching kind 1 x 4 + plural 2 + form.
const char* const s_aszBaseWords[12] = {
    "parent", "parents", "sire", "sires", "dam", "dams", "child", "children", "son", "sons", "daughter", "daughters",
};

CString CapitaliseFirst(const char* word)
{
    CString result(word);
    // The cast keeps bytes above 0x7F from reaching toupper as negative values, which it does not
    // allow.
    if (!result.IsEmpty())
        result.SetAt(0, static_cast<char>(toupper(static_cast<unsigned char>(result[0]))));
    return result;
}

int SplitGenerationWords(const CString& text, CStringArray& list)
{
    list.RemoveAll();
    return SplitString(text, &list, ",", 0x02, 0, '(', ')');
}

} // namespace

CString GenerationName(int generation, const char* word, BOOL longForm)
{
    if (generation <= 0)
        return CapitaliseFirst(word);
    CString result;
    if (longForm) {
        // Generation 1 skips the loop and gives "Grandsire"; generation 3 runs it twice for "Great
        // Great Grandsire", and its short form is "GGG-Sire".
        for (int i = 1; i < generation; i++)
            result += "Great ";
        result += "Grand";
        result += word;
    } else {
        result = CString('G', generation) + "-" + CapitaliseFirst(word);
    }
    return result;
}

void EnsureGenerationWords(int generation)
{
    if (generation < 0)
        return;
    CString term, text;
    term.Format("~Gen%dNames~", generation);
    ExpandTerms(term, text, nullptr, nullptr, '~', '~');
    CStringArray list;
    if (SplitGenerationWords(text, list) != 24) {
        // A term with the wrong count is dropped whole, so defaults never mix with its words.
        text.Empty();
        for (const char* word : s_aszBaseWords) {
            for (int form = 0; form < 2; form++) {
                if (!text.IsEmpty())
                    text += ",";
                text += GenerationName(generation, word, form == 1);
            }
        }
    }
    if (g_aGenerationWords.GetSize() <= generation)
        g_aGenerationWords.SetSize(generation + 1);
    g_aGenerationWords[generation] = text;
}

void GetGenerationWordList(int generation, CStringArray* list)
{
    if (generation < 0)
        generation = 0;
    // Filling from the current size upwards leaves no empty entries between generations.
    for (int i = static_cast<int>(g_aGenerationWords.GetSize()); i <= generation; i++)
        EnsureGenerationWords(i);
    CStringArray temporary;
    CStringArray& words = list != nullptr ? *list : temporary;
    if (SplitGenerationWords(g_aGenerationWords[generation], words) != 24) {
        EnsureGenerationWords(generation);
        SplitGenerationWords(g_aGenerationWords[generation], words);
    }
}

CString GetRelativeWord(int generation, UINT flags)
{
    UINT kind = flags & 0x0F;
    if (kind > 5)
        kind = 5;
    int index = static_cast<int>(kind) * 4 + ((flags & RELWORD_PLURAL) ? 2 : 0) + ((flags & RELWORD_LONG) ? 1 : 0);
    CStringArray words;
    GetGenerationWordList(generation, &words);
    CString word = index < words.GetSize() ? words[index] : CString();
    // With both case flags set, lower case wins because it is applied last.
    if (flags & RELWORD_UPPER)
        word.MakeUpper();
    if (flags & RELWORD_LOWER)
        word.MakeLower();
    return word;
}

CString GetRelativeWordAlt(int generation, BOOL plural)
{
    return GetRelativeWord(generation, RELWORD_PARENT | RELWORD_LONG | (plural ? RELWORD_PLURAL : 0));
}
