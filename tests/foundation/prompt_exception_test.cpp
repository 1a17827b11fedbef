/*
 * Checks how a prompt exception builds its text from a string id, a code and an argument, and how
 * the two throwing helpers hand over what they throw. ThrowPromptException throws a pointer that
 * the catcher must Delete, while ThrowTextException throws a CString that needs no freeing.
 */
#include "foundation/prompt_exception.h"

#include "platform/core/win_resource.h"

#include <gtest/gtest.h>

TEST(PromptException, MessageTextWithFileAndCode)
{
    AfxRegisterString(64100, "Corrupt file (cluster expected)");
    AfxRegisterString(64101, "Cannot read %1 now");
    // A code of -1 leaves the bracketed suffix out, whereas 0 is appended as " (0)". The percent
    // sign inside the argument survives, and the id 64199, which is not registered here, yields an
    // empty text.
    struct {
        UINT id;
        int code;
        const char* arg;
        const char* expected;
    } cases[] = {
        {64100, 1, "a.db", "Corrupt file (cluster expected) (1)"},
        {64100, 0, "a.db", "Corrupt file (cluster expected) (0)"},
        {64100, -1, "a.db", "Corrupt file (cluster expected)"},
        {64101, -1, "/tmp/100%.db", "Cannot read /tmp/100%.db now"},
        {64199, -1, "x", ""},
    };
    for (const auto& c : cases) {
        CPromptException e(c.id, c.code);
        CString text;
        e.GetMessageText(text, c.arg);
        EXPECT_STREQ(c.expected, (const char*)text);
    }
    AfxUnregisterString(64100);
    AfxUnregisterString(64101);
}

TEST(PromptException, ThrownAsHeapPointer)
{
    try {
        ThrowPromptException(8032, 1);
        FAIL();
    } catch (CException* e) {
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CPromptException)));
        CPromptException* prompt = static_cast<CPromptException*>(e);
        EXPECT_EQ(8032u, prompt->m_nMessageId);
        EXPECT_EQ(1, prompt->m_nCode);
        e->Delete();
    }
    try {
        ThrowTextException("jpeg load failed: %s", "bad marker");
        FAIL();
    } catch (const CString& text) {
        EXPECT_STREQ("jpeg load failed: bad marker", (const char*)text);
    }
}
