// The texts of the commands that switch the main window between the registers.
#include "document/document_command_ids.h"
#include "platform/core/win_string.h"

#include <gtest/gtest.h>

namespace {

TEST(RegDocCmds, TheSwitchCommandsNameTheirRegisterInTheStatusBarAndTheirTip)
{
    const struct {
        UINT nId;
        const char* prompt;
        const char* tip;
    } cases[] = {
        {ID_REGDOC_GOTO_ANIMALS, "Switch to animals", "Go To Animals"},
        {ID_REGDOC_GOTO_CONTACTS, "Switch to contacts", "Go To Contacts"},
    };
    for (const auto& c : cases) {
        // Both commands pass through the same checks, so the id tells which one failed.
        SCOPED_TRACE(c.nId);
        CString strText;
        ASSERT_TRUE(strText.LoadString(c.nId));
        const int nBreak = strText.Find('\n');
        // In the animals text the break is at 17: the prompt is characters 0 to 16 and the tip
        // starts at 18. A text without a break can't be split, so the test stops here.
        ASSERT_GE(nBreak, 0);
        EXPECT_EQ(strText.Left(nBreak), c.prompt);
        EXPECT_EQ(strText.Mid(nBreak + 1), c.tip);
    }
}

} // namespace
