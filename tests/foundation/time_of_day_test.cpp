/*
 * Covers CTimeOfDay, which holds minutes since midnight with -1 for no time: formatting, parsing,
 * validation, reading the clock and its archive form. Format and Parse depend on the global
 * g_bUse24HourClock, so the tables set it for each case and the fixture resets it after each test.
 * The Store and Load helpers move a time through a byte vector, so the stored bytes can be
 * compared directly.
 */
#include "foundation/time_of_day.h"

#include "platform/core/system_time.h"
#include "tests/support/archive_bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TimeOfDayTest : public testing::Test {
protected:
    // The clock setting is global, so a test that leaves it on would change the results of later
    // ones.
    void TearDown() override { g_bUse24HourClock = FALSE; }
};

TEST_F(TimeOfDayTest, FormatOnBothClocks)
{
    struct Case {
        int minutes;
        BOOL clock24;
        const char* expected;
    };
    // The 12-hour rows sit on the turning points: 0 is 12:00am, 720 is 12:00pm and 780 is 1:00pm.
    // Both -1 and 1440 lie outside the day and format as an empty string.
    const Case cases[] = {
        {0, FALSE, "12:00am"},   {65, FALSE, "1:05am"},  {719, FALSE, "11:59am"},  {720, FALSE, "12:00pm"},
        {779, FALSE, "12:59pm"}, {780, FALSE, "1:00pm"}, {1439, FALSE, "11:59pm"}, {65, TRUE, "01:05"},
        {785, TRUE, "13:05"},    {0, TRUE, "00:00"},     {-1, FALSE, ""},          {1440, TRUE, ""},
    };
    for (const Case& c : cases) {
        g_bUse24HourClock = c.clock24;
        EXPECT_STREQ(c.expected, CTimeOfDay(c.minutes).Format()) << c.minutes;
    }
    g_bUse24HourClock = FALSE;
    // The argument asks for the 24-hour form even though the global setting is off.
    EXPECT_STREQ("13:05", CTimeOfDay(785).Format(TRUE));
}

struct ParseCase {
    const char* text;
    BOOL clock24;
    int minutes;       // expected when error is NULL (-1: no time)
    const char* error; // message before the expected-format line
};

TEST_F(TimeOfDayTest, ParseTable)
{
    // Without am or pm on the 12-hour clock, early hours are taken as afternoon: 7:30 gives 1170
    // minutes, yet 8:15 stays in the morning at 495. An hour such as 19 is accepted on either
    // clock, and an explicit suffix works on the 24-hour clock too.
    const ParseCase cases[] = {
        {"7:30", FALSE, 19 * 60 + 30, nullptr},
        {"8:15", FALSE, 8 * 60 + 15, nullptr},
        {"12", FALSE, 12 * 60, nullptr},
        {"1", FALSE, 13 * 60, nullptr},
        {"0:30", FALSE, 0, "Invalid hour"},
        {"7:30", TRUE, 7 * 60 + 30, nullptr},
        {"0:30", TRUE, 30, nullptr},
        {"24:00", TRUE, 0, "Invalid hour"},
        {"7pm", FALSE, 19 * 60, nullptr},
        {"12am", FALSE, 0, nullptr},
        {"12pm", FALSE, 12 * 60, nullptr},
        {"7 PM", FALSE, 19 * 60, nullptr},
        {"7:05 am", TRUE, 7 * 60 + 5, nullptr},
        {"13:00pm", FALSE, 0, "Invalid hour"},
        {"0am", FALSE, 0, "Invalid hour"},
        {"7:30xx", FALSE, 0, "Invalid time"},
        {"7:75", FALSE, 0, "Invalid Minute"},
        {":30", FALSE, 0, "Hour is missing"},
        {"x", FALSE, 0, "Hour is missing"},
        {"ab:30", FALSE, 0, "Invalid hour"},
        {"19:30", FALSE, 19 * 60 + 30, nullptr},
        {"19:30", TRUE, 19 * 60 + 30, nullptr},
        {"  9: ", FALSE, 9 * 60, nullptr},
        {"", FALSE, -1, nullptr},
        {"   ", TRUE, -1, nullptr},
        {"99999999999:00", TRUE, 0, "Invalid hour"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "' 24h=" << c.clock24);
        g_bUse24HourClock = c.clock24;
        // 555 and the old error text are markers. A failed parse must leave the time at 555, and a
        // successful one must clear the message.
        CTimeOfDay time(555);
        CString error = "left over";
        BOOL ok = time.Parse(c.text, &error);
        if (c.error == nullptr) {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(c.minutes, time.m_nMinutes);
            EXPECT_TRUE(error.IsEmpty());
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(555, time.m_nMinutes);
            CString expected = c.error;
            expected += c.clock24 ? "\n\nExpected format is 'HH:MM', e.g. '7:30'."
                                  : "\n\nExpected format is 'HH:MMam/pm', e.g. '7:30pm'.";
            EXPECT_STREQ(expected, error);
        }
    }
}

TEST_F(TimeOfDayTest, Validation)
{
    CString error;
    EXPECT_FALSE(ValidateTime(24, 0, &error));
    EXPECT_STREQ("Invalid hour", error);
    EXPECT_FALSE(ValidateTime(0, 60, &error));
    EXPECT_STREQ("Invalid minute", error);
    // A rejected hour must leave the old 5 minutes in place.
    CTimeOfDay time(5);
    EXPECT_FALSE(time.SetValidated(-1, 0));
    EXPECT_EQ(5, time.m_nMinutes);
    EXPECT_TRUE(time.SetValidated(23, 59));
    EXPECT_EQ(1439, time.m_nMinutes);
}

TEST_F(TimeOfDayTest, Now)
{
    // Fixes the clock so the result is predictable. The 50 seconds are dropped rather than rounded
    // up, giving 875 minutes.
    AfxSetTestClockLocal(2010, 6, 15, 14, 35, 50);
    CTimeOfDay time;
    time.SetToNow();
    EXPECT_EQ(14 * 60 + 35, time.m_nMinutes);
    AfxClearTestClock();
}

std::vector<BYTE> Store(const CTimeOfDay& time)
{
    return StoreToBytes([&](CArchive& ar) { time.Store(ar); });
}

// TRUE when the load raised the archive exception.
bool Load(const std::vector<BYTE>& bytes, CTimeOfDay& time)
{
    try {
        LoadFromBytes(bytes, [&](CArchive& ar) { time.Load(ar); });
    } catch (CArchiveException* e) {
        // Framework exceptions caught by pointer are released with Delete, not with the delete
        // operator.
        e->Delete();
        return true;
    }
    return false;
}

TEST_F(TimeOfDayTest, ArchiveForm)
{
    // Stored as minutes plus one in two bytes, low byte first, so zero can mean no time. 1439
    // becomes 1440, which is 0x05A0, written as A0 05.
    EXPECT_EQ((std::vector<BYTE>{0, 0}), Store(CTimeOfDay()));
    EXPECT_EQ((std::vector<BYTE>{1, 0}), Store(CTimeOfDay(0)));
    EXPECT_EQ((std::vector<BYTE>{0xA0, 0x05}), Store(CTimeOfDay(1439)));
    CTimeOfDay time;
    EXPECT_FALSE(Load({0xA0, 0x05}, time));
    EXPECT_EQ(1439, time.m_nMinutes);
    EXPECT_FALSE(Load({0, 0}, time));
    EXPECT_FALSE(time.HasTime());
    // 0x05A1 is 1441, which would be minute 1440, one past the end of the day, so the load must
    // throw.
    EXPECT_TRUE(Load({0xA1, 0x05}, time));
    EXPECT_TRUE(Load({0xFF, 0xFF}, time));
}

} // namespace
