// A message box's text laid out for its width: words too long for a line (paths) are
// broken at their separators, or at the limit, and nothing else changes.
#include "platform/gui/message_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row is checked twice: against the exact text expected, then, where the input has no line
// break, by taking the breaks out again to show no character was lost or changed.
TEST(MessageText, LongWordsAreBrokenAtTheirSeparatorsAndNothingElseChanges)
{
    const struct {
        const char* pszName;
        const char* pszText;
        // Limits one word, not the whole line: at 16, "/home/breeder/" (14) stays whole after
        // "Error loading ", as adding "kennels/" would make 22. Zero means no limit.
        int nMax;
        const char* pszShown;
    } cases[] = {
        {"short words", "Error loading /home/a/Dogs.gzk. It was not found.", 20,
         "Error loading /home/a/Dogs.gzk. It was not found."},
        {"a long path", "Error loading /home/breeder/kennels/goats/Dogs.gzk now", 16,
         "Error loading /home/breeder/\nkennels/goats/\nDogs.gzk now"},
        {"backslashes", "c:\\kennels\\goats\\and\\sheep.gzk", 12, "c:\\kennels\\\ngoats\\and\\\nsheep.gzk"},
        {"no separator", "abcdefghijklmnopqrstuvwxyz", 10, "abcdefghij\nklmnopqrst\nuvwxyz"},
        {"line breaks and blanks start a word again", "abcdefgh\nabcdefgh ijklmnopq", 8,
         "abcdefgh\nabcdefgh ijklmnop\nq"},
        {"no limit", "abcdefghij", 0, "abcdefghij"},
        {"empty", "", 5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        const CString shown = BreakLongWords(c.pszText, c.nMax);
        EXPECT_EQ(std::string(shown), c.pszShown);
        std::string joined;
        for (int i = 0; i < shown.GetLength(); ++i)
            if (shown[i] != '\n' || std::string(c.pszText).find('\n') != std::string::npos)
                joined += shown[i];
        // A row with its own line breaks is left out, since added ones can't be told from them;
        // only the exact comparison covers it.
        if (std::string(c.pszText).find('\n') == std::string::npos) {
            EXPECT_EQ(joined, c.pszText);
        }
    }
}

} // namespace
