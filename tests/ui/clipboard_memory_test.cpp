// Clipboard text with its failure messages, movable blocks compared, copied
// and kept as text, members archived through offset tables.
#include "ui/clipboard_text.h"
#include "ui/global_memory_text.h"

#include "platform/gui/modal_answers.h"
#include "platform/gui/ole_drag_drop.h"
#include "platform/gui/window_api.h"
#include "tests/support/archive_bytes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

// The length is passed explicitly, so a block holds no closing zero and may contain any bytes. The
// caller must free the handle.
HGLOBAL Block(const char* bytes, size_t count) { return CopyToGlobalMemory(bytes, count); }

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pushed answers and recorded message texts outlive a single test, so both are emptied
        // before counting starts.
        AfxClearModalAnswers();
        AfxGetAnsweredModalTexts().RemoveAll();
    }
    void TearDown() override
    {
        // The steps are shared by the whole process. Restoring them here also covers a test that
        // leaves early at a failed assertion.
        GetClipboardSteps() = DefaultClipboardSteps();
        AfxClearModalAnswers();
    }
};

TEST_F(ClipboardTest, TextGoesThereAndBack)
{
    CopyTextToClipboard(nullptr, "Sire: Ch. Black Prince");
    // The old content shows that a successful read replaces the text.
    CString text = "old";
    ASSERT_TRUE(GetClipboardText(text));
    EXPECT_STREQ("Sire: Ch. Black Prince", text);

    // An empty text is an empty entry, a missing one changes nothing.
    CopyTextToClipboard(nullptr, "");
    // An empty entry still counts as text, so the read succeeds.
    ASSERT_TRUE(GetClipboardText(text));
    EXPECT_STREQ("", text);
    CopyTextToClipboard(nullptr, "kept");
    CopyTextToClipboard(nullptr, nullptr);
    ASSERT_TRUE(GetClipboardText(text));
    EXPECT_STREQ("kept", text);
}

TEST_F(ClipboardTest, HeldByAnotherWindowShowsTheMessageAndKeepsTheText)
{
    CopyTextToClipboard(nullptr, "before");
    // Someone else holds the clipboard open.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    AfxPushModalAnswer("Unable to open Clipboard", IDOK);
    CopyTextToClipboard(nullptr, "after");
    // No answer left means that the message did appear and used it up.
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    ::CloseClipboard();
    CString text;
    ASSERT_TRUE(GetClipboardText(text));
    EXPECT_STREQ("before", text);
}

TEST_F(ClipboardTest, LaterFailingStepsNameThemselvesAndCloseTheClipboard)
{
    struct Case {
        const char* message;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*breakStep)(CClipboardSteps&);
    };
    const Case cases[] = {
        {"Unable to empty Clipboard", [](CClipboardSteps& s) { s.empty = [] { return FALSE; }; }},
        {"Unable to copy to clipboard", [](CClipboardSteps& s) { s.setData = [](UINT, HGLOBAL) { return FALSE; }; }},
    };
    for (const Case& c : cases) {
        // Each case starts from working steps, so only the one under test fails.
        GetClipboardSteps() = DefaultClipboardSteps();
        c.breakStep(GetClipboardSteps());
        AfxGetAnsweredModalTexts().RemoveAll();
        AfxPushModalAnswer("", IDOK);
        CopyTextToClipboard(nullptr, "after");
        ASSERT_EQ(1, AfxGetAnsweredModalTexts().GetSize()) << c.message;
        // Find gives -1 when the text is absent; the message may stand anywhere in what was shown.
        EXPECT_GE(AfxGetAnsweredModalTexts()[0].Find(c.message), 0) << AfxGetAnsweredModalTexts()[0];
        // Closed again: the next copy can open it.
        ASSERT_TRUE(::OpenClipboard(nullptr)) << c.message;
        ::CloseClipboard();
    }
}

TEST(DataSourceText, EmptyTextRefusedOtherwiseCached)
{
    COleDataSource source;
    EXPECT_FALSE(CacheTextInDataSource(&source, "", CF_TEXT));
    EXPECT_FALSE(CacheTextInDataSource(&source, nullptr, CF_TEXT));
    // A refused text leaves no format behind that a drop target could ask for.
    EXPECT_TRUE(source.m_formats.empty());
    EXPECT_TRUE(CacheTextInDataSource(&source, "Dam", CF_TEXT));
    COleDataObject object;
    source.CopyTo(object);
    CString text;
    EXPECT_TRUE(GetDataObjectText(&object, text, CF_TEXT));
    EXPECT_STREQ("Dam", text);
    COleDataObject empty;
    text = "x";
    EXPECT_FALSE(GetDataObjectText(&empty, text, CF_TEXT));
    // A failed read empties the caller's text, so the earlier "x" must not survive.
    EXPECT_TRUE(text.IsEmpty());
}

TEST(GlobalMemory, EqualityRules)
{
    HGLOBAL a = Block("abc", 3), b = Block("abc", 3), c = Block("abd", 3), d = Block("ab", 2);
    // Depending on the platform, an allocation of no bytes may give no handle, so its check below
    // is conditional: with null on both sides the blocks would count as equal.
    HGLOBAL zero = GlobalAlloc(GMEM_MOVEABLE, 0);
    EXPECT_TRUE(GlobalMemoryEqual(nullptr, nullptr));
    EXPECT_TRUE(GlobalMemoryEqual(a, b));
    EXPECT_FALSE(GlobalMemoryEqual(a, c));
    // The first two bytes agree, so it is the length that tells "ab" from "abc".
    EXPECT_FALSE(GlobalMemoryEqual(a, d));
    EXPECT_FALSE(GlobalMemoryEqual(a, nullptr));
    if (zero != nullptr) {
        // A block of length zero is not the same as having no block.
        EXPECT_FALSE(GlobalMemoryEqual(nullptr, zero));
    }
    HGLOBAL dup = DuplicateGlobalMemory(a);
    EXPECT_TRUE(GlobalMemoryEqual(a, dup));
    EXPECT_EQ(nullptr, DuplicateGlobalMemory(nullptr));
    // Going through pointers lets the test see that FreeGlobalHandle resets the caller's own
    // variable, which guards against using or freeing the handle twice. The duplicate is a block
    // of its own and is freed separately.
    for (HGLOBAL* h : {&a, &b, &c, &d, &zero, &dup}) {
        FreeGlobalHandle(*h);
        EXPECT_EQ(nullptr, *h);
    }
}

TEST(GlobalMemory, HexTextRoundTripAndDamagedTexts)
{
    // 0x01 needs its leading zero in the text, and 0xAB and 0xFF would show a sign extension where
    // char is signed.
    const char bytes[] = {'\x01', '\xAB', '\xFF'};
    HGLOBAL block = Block(bytes, 3);
    // The text is the number of bytes, the separator, then two lower-case hex digits for each
    // byte.
    EXPECT_STREQ("3,01abff", GlobalMemoryToHexText(block, ','));
    HGLOBAL back = HexTextToGlobalMemory("3,01abff", GMEM_MOVEABLE, ',');
    ASSERT_NE(nullptr, back);
    EXPECT_TRUE(GlobalMemoryEqual(block, back));
    EXPECT_STREQ("", GlobalMemoryToHexText(nullptr, ','));
    // In order: too few digits, too many, a count that is no number, no count or separator, digits
    // that are not hex, a negative count, and an empty text. Each must give null and not a partly
    // filled block.
    for (const char* bad : {"3,01ab", "3,01abff00", "x,01", "01abff", "2,zz00", "-1,", ""})
        EXPECT_EQ(nullptr, HexTextToGlobalMemory(bad, GMEM_MOVEABLE, ',')) << bad;
    EXPECT_EQ(nullptr, HexTextToGlobalMemory(nullptr, GMEM_MOVEABLE, ','));
    GlobalFree(block);
    GlobalFree(back);
}

// Strings and numbers alternate, so the members of one kind are not neighbours and can be reached
// only through their offsets.
struct Record {
    CString name;
    int age = 0;
    CString breed;
    int litters = 0;
};

TEST(ArchiveFields, MembersByOffsetRoundTrip)
{
    const size_t strings[] = {offsetof(Record, name), offsetof(Record, breed)};
    const size_t ints[] = {offsetof(Record, age), offsetof(Record, litters)};
    Record out;
    out.name = "Bella";
    out.age = 7;
    out.breed = "Saluki";
    out.litters = 3;
    // Storing and loading must make the same calls with the same tables in the same order, strings
    // before numbers, because the values are read back in the order they were written.
    const Bytes bytes = StoreToBytes([&](CArchive& ar) {
        SerializeStringFields(ar, strings, 2, &out);
        SerializeIntFields(ar, ints, 2, &out);
    });
    // Starts with empty strings and zeros, so the values checked below can only come from the
    // archive.
    Record in;
    LoadFromBytes(bytes, [&](CArchive& ar) {
        SerializeStringFields(ar, strings, 2, &in);
        SerializeIntFields(ar, ints, 2, &in);
    });
    EXPECT_STREQ("Bella", in.name);
    EXPECT_STREQ("Saluki", in.breed);
    EXPECT_EQ(7, in.age);
    EXPECT_EQ(3, in.litters);
}

} // namespace
