// The new-version notice: nothing without a configured address, a check at
// most every 14 days (the first close only dates it), HTTPS only with bounded
// waiting, a malformed or huge answer ignored, and only a web link offered.
#include "app/new_version_notice.h"
#include "app/settings_root.h"
#include "foundation/date.h"
#include "foundation/date_format.h"
#include "foundation/registry_key.h"
#include "platform/gui/http_fetch.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/win_app.h"
#include "ui/msg_type.h"

#include <QElapsedTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <string>

namespace {

// The fixture swaps the global fetch pointer for a fake that counts its calls and hands back
// prepared lines, so the notice can run without a network. A test stores an address and a
// next-check date in the settings, queues replies to the boxes it expects, calls
// ShowNewVersionNotice, and then checks the fetch count, the stored date and the texts shown. The
// answer and the replies must be set before that call. The last two tests bypass the notice and
// call the document parser and the HTTPS fetch directly.
int g_nFetches = 0;
CStringArray g_answer;
BOOL g_bFetchWorks = TRUE;

// The lines are copied even when the result is FALSE, so g_bFetchWorks alone decides whether the
// caller sees a failure.
BOOL FakeFetch(const char*, CStringArray& lines)
{
    ++g_nFetches;
    lines.Copy(g_answer);
    return g_bFetchWorks;
}

CStringArray Lines(std::initializer_list<const char*> texts)
{
    CStringArray lines;
    for (const char* text : texts)
        lines.Add(text);
    return lines;
}

class NewVersionNotice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The root carries the running test's name, so a date stored by one test is not found by
        // the next.
        SetProgramSettingsRoot("New Version Test Ltd", ::testing::UnitTest::GetInstance()->current_test_info()->name());
        g_pfnFetchUpdateLines = &FakeFetch;
        g_nFetches = 0;
        g_bFetchWorks = TRUE;
        g_answer.RemoveAll();
        AfxClearModalAnswers();
        AfxGetAnsweredModalTexts().RemoveAll();
    }
    // The pointer is global and outlives the fixture, so the real fetch function has to be put
    // back for later tests.
    void TearDown() override { g_pfnFetchUpdateLines = &FetchHttpLines; }

    static void Configure(const char* address)
    {
        CRegistryKey key;
        // A failed open ends only this helper: the test is marked as failed, but its body runs on.
        ASSERT_TRUE(key.Open("Config"));
        key.WriteString("UpdateInfoAddress", address);
    }
    static CString NextCheck() { return AfxGetApp()->GetProfileString("Preferences", "CheckUpdateInfo", ""); }
    static CString DateFromToday(long days)
    {
        CDate date;
        date.SetToday();
        date.AddDays(days);
        return FormatDate(date, "yyyy/mm/dd");
    }
    // An empty result means that no box was answered since SetUp cleared the record.
    static std::string Shown()
    {
        std::string all;
        for (int i = 0; i < AfxGetAnsweredModalTexts().GetSize(); i++)
            all += std::string(static_cast<LPCTSTR>(AfxGetAnsweredModalTexts()[i])) + "\n";
        return all;
    }
};

TEST_F(NewVersionNotice, WithoutAnAddressNothingIsFetchedOrDated)
{
    ShowNewVersionNotice();
    EXPECT_EQ(g_nFetches, 0);
    EXPECT_TRUE(NextCheck().IsEmpty());
}

TEST_F(NewVersionNotice, TheFirstCloseOnlyDatesTheCheck)
{
    Configure("https://updates.example.org/stirpex.txt");
    ShowNewVersionNotice();
    EXPECT_EQ(g_nFetches, 0);
    // Today's date already counts as due, so the close after this one may fetch.
    EXPECT_STREQ(NextCheck(), DateFromToday(0));
}

TEST_F(NewVersionNotice, ADueCheckFetchesShowsTheNoticeAndWaitsFourteenDays)
{
    Configure("https://updates.example.org/stirpex.txt");
    AfxGetApp()->WriteProfileString("Preferences", "CheckUpdateInfo", DateFromToday(-3));
    g_answer.Copy(
        Lines({"StirpexUpdate 1", "", "Version 5 is out.", "It prints faster.", "link=www.example.org/stirpex"}));
    AfxPushModalAnswer("Version 5 is out", IDOK);
    AfxPushModalAnswer("Would you like to see more details", IDNO);
    ShowNewVersionNotice();
    EXPECT_EQ(g_nFetches, 1);
    // The wait runs from today, not from the missed date, which would give -3 + 14 = 11 days
    // ahead.
    EXPECT_STREQ(NextCheck(), DateFromToday(14));
    EXPECT_NE(Shown().find("Version 5 is out.\nIt prints faster."), std::string::npos) << Shown();
    EXPECT_NE(Shown().find("Would you like to see more details about the new version of"), std::string::npos);

    // Not due again before the date.
    ShowNewVersionNotice();
    EXPECT_EQ(g_nFetches, 1);
}

TEST_F(NewVersionNotice, AFailedFetchKeepsTheDateSoTheNextCloseTriesAgain)
{
    Configure("https://updates.example.org/stirpex.txt");
    const CString due = DateFromToday(0);
    AfxGetApp()->WriteProfileString("Preferences", "CheckUpdateInfo", due);
    g_bFetchWorks = FALSE;
    ShowNewVersionNotice();
    EXPECT_EQ(g_nFetches, 1);
    // The date is still today and so still due; a successful fetch would have moved it on 14 days.
    EXPECT_STREQ(NextCheck(), due);
    EXPECT_EQ(Shown(), "");
}

TEST_F(NewVersionNotice, ALinkWithoutTextShowsNothingAndAsksNothing)
{
    Configure("https://updates.example.org/stirpex.txt");
    AfxGetApp()->WriteProfileString("Preferences", "CheckUpdateInfo", DateFromToday(0));
    g_answer.Copy(Lines({"StirpexUpdate 1", "link=https://example.org/"}));
    ShowNewVersionNotice();
    EXPECT_EQ(g_nFetches, 1);
    EXPECT_EQ(Shown(), "");
    // A document without text counts as a completed check, so the date moves on although nothing
    // was shown.
    EXPECT_STREQ(NextCheck(), DateFromToday(14));
}

TEST_F(NewVersionNotice, UpdateDocumentsAreReadCarefully)
{
    struct Case {
        CStringArray lines;
        BOOL ok;
        const char* text;
        const char* link;
    };
    const CString longLine(std::string(501, 'x').c_str());
    const Case cases[] = {
        {Lines({"StirpexUpdate 1", "A", "B"}), TRUE, "A\nB", ""},
        {Lines({"StirpexUpdate 1", "link=https://example.org/new", "Text"}), TRUE, "Text", "https://example.org/new"},
        {Lines({"StirpexUpdate 1", "link=example.org/new", "Text"}), TRUE, "Text", "http://example.org/new"},
        {Lines({"StirpexUpdate 1", "link=file:///etc/passwd", "Text"}), FALSE, "", ""},
        {Lines({"StirpexUpdate 1", "link=javascript:alert(1)", "Text"}), FALSE, "", ""},
        {Lines({"<html>", "Text"}), FALSE, "", ""},
        {Lines({}), FALSE, "", ""},
        {Lines({"StirpexUpdate 1", "bell\x07"}), FALSE, "", ""},
        {Lines({"StirpexUpdate 1", longLine}), FALSE, "", ""},
    };
    for (const Case& c : cases) {
        // Both start as "left" to prove that a refusal empties the outputs and does not leave old
        // values in them.
        CString text = "left", link = "left";
        EXPECT_EQ(ParseUpdateDocument(c.lines, text, link), c.ok) << (c.lines.GetSize() > 1 ? c.lines[1] : "");
        EXPECT_STREQ(text, c.text);
        EXPECT_STREQ(link, c.link);
    }
    // The first line and 60 more make 61, and the document is refused as a whole, not cut short.
    CStringArray many;
    many.Add("StirpexUpdate 1");
    for (int i = 0; i < 60; ++i)
        many.Add("line");
    CString text, link;
    EXPECT_FALSE(ParseUpdateDocument(many, text, link)) << "too many lines";
}

TEST_F(NewVersionNotice, OnlyHttpsIsFetchedAndAServerThatNeverAnswersIsLeftInTime)
{
    CStringArray lines;
    const HTTP_FETCH_LIMITS limits = {300, 300, 1024};
    EXPECT_FALSE(AfxFetchHttpsLines("http://127.0.0.1/update.txt", limits, lines));
    EXPECT_FALSE(AfxFetchHttpsLines("ftp://127.0.0.1/update.txt", limits, lines));
    EXPECT_FALSE(AfxFetchHttpsLines("not an address", limits, lines));

    // A server that accepts the connection and never says anything.
    QTcpServer silent;
    // No port is named, so the system picks a free one. The system completes the connection by
    // itself, and the TLS handshake then waits for a reply that never comes.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const std::string address = "https://127.0.0.1:" + std::to_string(silent.serverPort()) + "/update.txt";
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(AfxFetchHttpsLines(address.c_str(), limits, lines));
    EXPECT_LT(timer.elapsed(), 5000) << "bounded by the time limits";
    EXPECT_EQ(lines.GetSize(), 0);
}

} // namespace
