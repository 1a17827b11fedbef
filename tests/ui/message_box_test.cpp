// The message functions: text tidying, box types of the wrappers, the answer
// lists and captions, prompts switched off, and the fatal-error rule.
#include "foundation/term_expansion.h"
#include "ui/message_box.h"
#include "ui/msg_type.h"
#include "ui/settings.h"

#include "platform/core/win_resource.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Call {
    CString text, caption;
    UINT type;
    int ext;
    CString key;
};

// Stands in for the application's operation: records the box, answers as told.
class RecordingHandler : public CAppMessageBoxHandler {
public:
    int AppMessageBox(const char* text, const char* caption, UINT type, UINT, int ext, int, const char* key) override
    {
        calls.push_back({text, caption != nullptr ? caption : "", type, ext, key != nullptr ? key : ""});
        return answer;
    }
    std::vector<Call> calls;
    int answer = IDOK;
};

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { previous = SetAppMessageBoxHandler(&handler); }
    void TearDown() override
    {
        SetAppMessageBoxHandler(previous);
        GetMessageTypeStates().RemoveAll();
    }
    RecordingHandler handler;
    CAppMessageBoxHandler* previous = nullptr;
};

TEST(NormaliseMessageText, TidiesEnds)
{
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"file not found", "File not found. "},
        {"  Done!  ", "Done!"},
        {"Really?", "Really?"},
        {"ends.", "Ends."},
        {"   ", ""},
        {"", ""},
        {"\xe9t\xe9", "\xe9t\xe9. "}, // only ASCII letters are upper-cased
    };
    for (const auto& c : cases) {
        CString text(c.in);
        NormaliseMessageText(text);
        EXPECT_STREQ(c.out, (const char*)text) << c.in;
    }
}

TEST_F(MessageBoxTest, WrappersPassTheirTypes)
{
    handler.answer = IDYES;
    ShowInfo(nullptr, 0, "a %d", 1);
    ShowWarningWithCaption("Key", "Cap", "b");
    EXPECT_TRUE(AskYesNo(nullptr, 0, "c"));
    EXPECT_TRUE(AskYesNoDefaultNo(nullptr, 0, "d"));
    AskQuestionEx(nullptr, 0, "e");
    AskQuestionWithCaptionEx(nullptr, "X", "f");
    ShowInfoSystemModal(nullptr, 0, "g");
    ASSERT_EQ(7u, handler.calls.size());
    EXPECT_STREQ("A 1. ", handler.calls[0].text);
    EXPECT_EQ(0x40u, handler.calls[0].type);
    EXPECT_EQ(0x30u, handler.calls[1].type);
    EXPECT_STREQ("Cap", handler.calls[1].caption);
    EXPECT_STREQ("Key", handler.calls[1].key);
    EXPECT_EQ(0x24u, handler.calls[2].type);
    EXPECT_EQ(0x124u, handler.calls[3].type);
    EXPECT_EQ(0x20u, handler.calls[4].type);
    EXPECT_EQ(0x206, handler.calls[4].ext);
    EXPECT_EQ(0x403, handler.calls[5].ext);
    EXPECT_EQ(0x1000, handler.calls[6].ext);
    handler.answer = IDNO;
    EXPECT_FALSE(AskYesNo(nullptr, 0, "h"));
    handler.answer = IDCANCEL;
    EXPECT_EQ(IDCANCEL, AskYesNoCancel(nullptr, 0, "i"));
}

TEST_F(MessageBoxTest, BlankTextShowsNothing)
{
    EXPECT_EQ(IDCANCEL, ShowInfo(nullptr, 0, "   "));
    EXPECT_EQ(IDCANCEL, AskYesNoCancel(nullptr, 0, "%s", ""));
    EXPECT_TRUE(handler.calls.empty());
    EXPECT_EQ(-1, CallAppMessageBox("", "c", 0x40, 0, 0, nullptr));
    EXPECT_EQ(-1, CallAppMessageBox(nullptr, "c", 0x40, 0, 0, nullptr));
}

TEST_F(MessageBoxTest, CaptionFromStringResource)
{
    AfxRegisterString(64001, "~Nothing~ caption");
    ShowInfo(nullptr, 64001, "x");
    ShowInfo(nullptr, 64002, "y"); // no such string: empty caption
    ASSERT_EQ(2u, handler.calls.size());
    EXPECT_STREQ("", handler.calls[1].caption);
    EXPECT_FALSE(handler.calls[0].caption.IsEmpty());
    AfxUnregisterString(64001);
}

// No box shows a "~term~": what a caller left unexpanded, in its text, in a value put into
// it or in its caption, is expanded on the way to the box; a term the map does not know
// shows as its word. Tildes that are no term (a path's) stay.
TEST_F(MessageBoxTest, NoBoxShowsATermWithItsTildes)
{
    SetTerm("Beast", "Dog", TRUE);
    struct {
        const char* format;
        const char* first;
        const char* second;
        const char* caption;
        const char* text;
        const char* shownCaption;
    } cases[] = {
        {"Error ~initialising~ printer '%s' - %s", "Office", "no such printer", "",
         "Error initialising printer 'Office' - no such printer. ", ""},
        {"The ~beast~ '%s' is missing%s", "~/Rex~1.gzk", "", "~Beast~ Details", "The dog '~/Rex~1.gzk' is missing. ",
         "Dog Details"},
        {"%s%s", "~Beast~ records: ~NoSuchTerm~ ~Beast,0~", "!", "~", "Dog records: NoSuchTerm Dog!", "~"},
    };
    for (const auto& c : cases) {
        ShowWarningWithCaption(nullptr, c.caption, c.format, c.first, c.second);
        ASSERT_FALSE(handler.calls.empty());
        EXPECT_STREQ(c.text, handler.calls.back().text) << c.format;
        EXPECT_STREQ(c.shownCaption, handler.calls.back().caption) << c.format;
    }
    ASSERT_EQ(std::size(cases), handler.calls.size());
    // The reports of the class library and the boxes called directly pass the same way.
    ReportErrorInMessageBox("Cannot open the ~beast~ file.", 0);
    CallAppMessageBox("~Beast~ saved.", nullptr, MB_ICONINFORMATION, 0, 0, nullptr);
    ASSERT_EQ(std::size(cases) + 2, handler.calls.size());
    EXPECT_STREQ("Cannot open the dog file.", handler.calls[std::size(cases)].text);
    EXPECT_STREQ("Dog saved.", handler.calls[std::size(cases) + 1].text);
    GetTerminologyMap().RemoveKey("Beast");
    GetTerminologyMap().RemoveKey("beast");
}

TEST(MessageBoxAnswers, ListsPerType)
{
    struct {
        UINT type;
        int ext;
        std::vector<int> expected;
        UINT def;
    } cases[] = {
        {0x40, 0, {IDOK, IDOK}, IDOK},
        {0x24, 0, {0, IDYES, IDNO}, IDYES},
        {0x124, 0, {0, IDYES, IDNO}, IDNO},
        {0x21, 1, {IDCANCEL, IDOK, IDCANCEL}, IDOK}, // the standard set wins
        {0x23, 0, {IDCANCEL, IDYES, IDNO, IDCANCEL}, IDYES},
        {0x223, 0, {IDCANCEL, IDYES, IDNO, IDCANCEL}, IDCANCEL},
        {0x22, 0, {0, IDABORT, IDRETRY, IDIGNORE}, IDABORT},
        {0x25, 0, {IDCANCEL, IDRETRY, IDCANCEL}, IDRETRY},
        {0x20, 0x206, {0, IDYES, IDYESTOALL, IDNO}, IDNO},
        {0x20, 0x403, {IDCANCEL, IDYES, IDYESTOALL, IDNO, IDNOTOALL, IDCANCEL}, IDCANCEL},
        {0x40, 0x1000, {IDOK, IDOK, IDPRINTINFO}, IDOK},
        {0x10, 2, {0, IDABORT, IDABORTALL, IDRETRY, IDRETRYALL, IDIGNORE, IDIGNOREALL}, IDABORT},
        {0x10, 5, {IDCANCEL, IDRETRY, IDRETRYALL, IDCANCEL}, IDRETRY},
        {0x10, 4, {0, IDYES, IDYESTOALL, IDNO, IDNOTOALL}, IDYES},
        {0x10, 1, {IDCANCEL, IDOK, IDOKTOALL, IDCANCEL}, IDOK},
        {0x07, 0, {IDOK, IDOK}, IDOK}, // unknown standard set: OK alone
    };
    for (const auto& c : cases) {
        const int* answers = GetMessageBoxAnswers(c.type, c.ext);
        std::vector<int> got;
        for (int i = 0; i == 0 || answers[i] != 0; ++i)
            got.push_back(answers[i]);
        EXPECT_EQ(c.expected, got) << std::hex << c.type << " " << c.ext;
        EXPECT_EQ(c.def, GetMessageBoxDefaultAnswer(c.type, c.ext)) << std::hex << c.type;
    }
}

TEST(MessageBoxAnswers, ButtonCaptions)
{
    EXPECT_STREQ("Cancel", (const char*)GetMessageBoxButtonName(IDCANCEL));
    EXPECT_STREQ("&Yes to all", (const char*)GetMessageBoxButtonName(IDYESTOALL));
    EXPECT_STREQ("&Ignore all", (const char*)GetMessageBoxButtonName(IDIGNOREALL));
    EXPECT_STREQ("Print Info", (const char*)GetMessageBoxButtonName(IDPRINTINFO));
    EXPECT_STREQ("???", (const char*)GetMessageBoxButtonName(12345));
}

TEST_F(MessageBoxTest, SwitchedOffPromptReturnsStoredAnswerWithoutBox)
{
    SetAppMessageBoxHandler(nullptr); // the toolkit's own chain
    SuppressMessageType("SomeQuestion", 0x24, 0, IDNO);
    EXPECT_EQ(IDNO, ShowMyMessageBox(nullptr, "text", "cap", 0x24, 0, "SomeQuestion"));
    EXPECT_FALSE(AskYesNo("SomeQuestion", 0, "Go on?"));
    SuppressMessageType("SomeQuestion", 0x24, 0, IDYES);
    EXPECT_TRUE(AskYesNo("SomeQuestion", 0, "Go on?"));
}

TEST(MessageBoxFatal, PlainStopBoxEndsTheProgram)
{
    RecordingHandler handler;
    EXPECT_EXIT(
        {
            SetAppMessageBoxHandler(&handler);
            ShowError(nullptr, 0, "index entry is invalid");
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(
        {
            SetAppMessageBoxHandler(&handler);
            CallAppMessageBox("x", "y", 0x10, 0, 0, nullptr);
        },
        ::testing::ExitedWithCode(1), "");
    // Other types, including 0x10 with further bits, return normally.
    SetAppMessageBoxHandler(&handler);
    EXPECT_EQ(IDOK, CallAppMessageBox("x", "y", 0x30, 0, 0, nullptr));
    EXPECT_EQ(IDOK, CallAppMessageBox("x", "y", 0x11, 0, 0, nullptr));
    SetAppMessageBoxHandler(nullptr);
}

} // namespace
