// The database document's description string (resource 103): what the file
// dialogs and the document template read of it, with the terms expanded.
#include "foundation/file_kinds.h"
#include "foundation/term_definitions.h"
#include "platform/core/win_resource.h"

#include <gtest/gtest.h>

namespace {

// Gives the line numbered n, counting from 0, or an empty string when there are too few. For
// "a\nb\nc" and n = 1, start moves to 2, the next break is at 3, and "b" is returned.
CString Field(const CString& text, int n)
{
    int start = 0;
    for (int i = 0; i < n && start >= 0; ++i) {
        start = text.Find('\n', start);
        start = start >= 0 ? start + 1 : -1;
    }
    if (start < 0)
        return CString();
    const int end = text.Find('\n', start);
    return end >= 0 ? text.Mid(start, end - start) : text.Mid(start);
}

} // namespace

TEST(DocumentDescription, NamesTheDatabaseFileKind)
{
    // The terms have to be set up before the string is loaded, or it could not come back with them
    // expanded.
    SetProductTerms();
    InitTerminology();
    CString description;
    ASSERT_TRUE(description.LoadString(103));
    EXPECT_EQ(description.Find('~'), -1) << static_cast<const char*>(description);
    EXPECT_STREQ("Animal Database (*.gzk)", Field(description, 3));
    EXPECT_STREQ(".gzk", Field(description, 4));
    EXPECT_STREQ("untitled", Field(description, 2));

    EXPECT_STREQ("Animal Database", GetFileKindName(FILEKIND_DATABASE));
    EXPECT_STREQ("gzk", GetFileKindExtensions(FILEKIND_DATABASE, TRUE));
}
