/*
 * Packs records into bytes and reads them back, pinning the stored layout byte by byte as well as
 * the round trip. The bit writer and reader are checked first; the record tests then build on a
 * register without token stores, fill a record, pack it and compare the bytes or unpack them into
 * a second record. Field groups follow the header in a fixed order (flags, texts, dates, times,
 * currency, links, integers), and values vary in length, so the fixed offsets in the tests hold
 * only while the groups before them are empty or known. Several tests alter packed bytes by hand
 * to reach input the packer does not write.
 */
#include "fields/bool_field_val.h"
#include "fields/currency_field_val.h"
#include "fields/date_field_val.h"
#include "fields/int_field_val.h"
#include "fields/ref_field_val.h"
#include "fields/text_field_val.h"
#include "fields/time_of_day_field_val.h"
#include "storage/bit_stream.h"
#include "storage/packed_record.h"
#include "storage/token_store.h"
#include "tests/storage/reg_test_types.h"

#include <algorithm>
#include <memory>

namespace {

// Packing without token stores (plain text forms), or with the register's stores.
class CPackedFixture : public ::testing::Test {
protected:
    // FALSE leaves the register without token stores, matching the null context that Unpack
    // passes.
    CTestRegister plain{FALSE};

    // Copies the packed bytes out of the buffer, so that a test can compare, cut or overwrite them
    // freely. The default null context selects the plain text forms.
    Bytes Pack(const CEnt& ent, const CPackContext* pContext = nullptr)
    {
        CPackedData out;
        PackEnt(ent, pContext, out);
        return Bytes(out.GetData(), out.GetData() + out.GetLength());
    }

    // The record comes back even when unpacking fails, so callers test *pbOk before they rely on
    // its fields.
    std::unique_ptr<CTestRecord> Unpack(const Bytes& bytes, BOOL* pbOk)
    {
        std::unique_ptr<CTestRecord> p(plain.NewRecord());
        *pbOk = UnpackEnt(*p, nullptr, bytes.data(), int(bytes.size()));
        return p;
    }
};

// The widths written (1, 3 and 20 bits) add up to exactly 24, so the three bytes are full and one
// more read must fail instead of returning a padding bit.
TEST(BitStream, WritesMostSignificantFirstAndPads)
{
    CBitWriter w;
    w.WriteBit(1);
    w.WriteBits8(0x5, 3); // 101
    w.WriteBits(0xABCDE, 20);
    int nBytes = 0, nBits = 0;
    const BYTE* p = w.Flush(&nBytes, &nBits);
    EXPECT_EQ(nBits, 24);
    ASSERT_EQ(nBytes, 3);
    // 1 101 then 1010 1011 1100 1101 1110
    EXPECT_EQ(p[0], 0xDA);
    EXPECT_EQ(p[1], 0xBC);
    EXPECT_EQ(p[2], 0xDE);

    // The reader need not use the writer's widths: the single bit and the three bits after it come
    // back as one value, 1 101 = 0xD.
    CBitReader r(p, nBytes);
    DWORD v = 0;
    ASSERT_TRUE(r.ReadBits(v, 4));
    EXPECT_EQ(v, 0xDu);
    ASSERT_TRUE(r.ReadBits(v, 20));
    EXPECT_EQ(v, 0xABCDEu);
    EXPECT_FALSE(r.ReadBit(v));
}

TEST(BitStream, GrowsPastTheInlineArea)
{
    // BYTE(i) wraps every 256 values, so a block lost or repeated while the buffer grows shows up
    // unless its size is a multiple of 256; the byte count covers that case.
    CBitWriter w;
    for (int i = 0; i < 3000; ++i)
        w.WriteBits8(BYTE(i), 8);
    int nBytes = 0;
    const BYTE* p = w.Flush(&nBytes);
    ASSERT_EQ(nBytes, 3000);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(p[i], BYTE(i));
}

TEST_F(CPackedFixture, EmptyRecordIsHeaderAndZeroPresenceBits)
{
    std::unique_ptr<CTestRecord> p(plain.NewRecord());
    // flags: 5 fields -> 2 bytes; texts 2 -> 1; dates 1, times 1, currency 1, links 2, ints 1.
    const Bytes expected = {0x81, 0x01, 0x01, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Pack(*p), expected);
    BOOL bOk = FALSE;
    auto q = Unpack(expected, &bOk);
    EXPECT_TRUE(bOk);
    EXPECT_TRUE(q->IsFieldMissing(a_str_name));
}

// The lead byte holds the sign in 0x80, the form in 0x60 and the lowest five bits of the
// magnitude. Up to 31 fits there; up to 8191 adds a byte with the next eight bits; larger values
// leave the five bits zero and add four bytes, lowest first. So 8191 gives 0x40 + 31 = 0x5F, then
// 8191 >> 5 = 0xFF, and -8192 gives 0xE0, then 0x2000 as 00 20 00 00.
TEST_F(CPackedFixture, IntegerEncodings)
{
    const struct {
        int nValue;
        Bytes bytes;
    } cases[] = {
        {31, {0x1F}},
        {-31, {0x9F}},
        {32, {0x40, 0x01}},
        {8191, {0x5F, 0xFF}},
        {8192, {0x60, 0x00, 0x20, 0x00, 0x00}},
        {-1, {0x81}},
        {0, {0x00}},
        {-8192, {0xE0, 0x00, 0x20, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CTestRecord> p(plain.NewRecord());
        p->SetIntField(g_int_u1, c.nValue);
        Bytes b = Pack(*p);
        // The count's presence bit sets the last presence byte; its value follows.
        const Bytes tail(b.begin() + 11, b.end());
        EXPECT_EQ(tail, c.bytes) << c.nValue;
        EXPECT_EQ(b[10], 0x80);
        BOOL bOk = FALSE;
        auto q = Unpack(b, &bOk);
        ASSERT_TRUE(bOk) << c.nValue;
        // The fallback -7 is none of the cases, so a field that was lost cannot pass for its
        // value.
        EXPECT_EQ(q->GetIntFieldOr(g_int_u1, -7), c.nValue);
    }
}

TEST_F(CPackedFixture, NoNumberReadsAsNotSet)
{
    std::unique_ptr<CTestRecord> p(plain.NewRecord());
    p->GetFieldVal(g_int_u1);
    // The value is set on the field's value object, not through SetIntField, so the packer meets
    // an object that exists but stands for no number.
    static_cast<CIntFieldVal*>(p->GetFieldVal(g_int_u1))->SetValue(1000000000);
    BOOL bOk = FALSE;
    auto q = Unpack(Pack(*p), &bOk);
    ASSERT_TRUE(bOk);
    EXPECT_TRUE(q->IsFieldMissing(g_int_u1));
}

// One value in nearly every group, so that the expected bytes also fix the order of the groups and
// the byte order inside them.
TEST_F(CPackedFixture, DateTimeCurrencyAndLinkEncodings)
{
    std::unique_ptr<CTestRecord> p(plain.NewRecord());
    // A date may lack its day: the year goes first as a low-byte-first word (0x07D3 = 2003), then
    // the day 0, then the month 7.
    p->SetDateField(a_date_birth, CDate(2003, 7, 0));
    // Times are stored one higher than their minutes: 1439 becomes 1440 = 0x05A0, written A0 05.
    p->SetTimeField(g_tod_created, CTimeOfDay(23 * 60 + 59));
    CCurrencyAmount amount;
    amount = DWORD(0x05000012);
    amount.m_bHasValue = TRUE;
    p->SetCurrencyField(g_currency_u1, amount);
    // The link's 20 bits follow its presence bit directly, without byte alignment: 0, 1, then 1010
    // 1011 1100 1101 1110 and two padding bits make 6A F3 78.
    p->SetRefField(a_refanimal_mother, 0xABCDE);
    p->SetBOOLField(g_flag_u2, TRUE);
    // A flag takes two bits, so FALSE (01) stays distinct from not set (00); the read below falls
    // back to TRUE to tell them apart.
    p->SetBOOLField(g_flag_u5, FALSE);
    const Bytes b = Pack(*p);
    const Bytes expected = {0x81, 0x01, 0x01, 0x20, 0x40,       // flags: 00 10 00 00 | 01
                            0x00,                               // texts
                            0x80, 0xD3, 0x07, 0x00, 0x07,       // date
                            0x80, 0xA0, 0x05,                   // time 1440
                            0x80, 0x01, 0x12, 0x00, 0x00, 0x05, // currency
                            0x6A, 0xF3, 0x78,                   // links: 0, then 1 + 20 bits
                            0x00};                              // ints
    EXPECT_EQ(b, expected);
    BOOL bOk = FALSE;
    auto q = Unpack(b, &bOk);
    ASSERT_TRUE(bOk);
    EXPECT_EQ(q->GetDateField(a_date_birth), CDate(2003, 7, 0));
    EXPECT_EQ(q->GetTimeFieldOr(g_tod_created, CTimeOfDay()).m_nMinutes, 1439);
    EXPECT_EQ(q->GetRefField(a_refanimal_mother), 0xABCDEu);
    EXPECT_TRUE(q->IsFieldMissing(a_refanimal_father));
    EXPECT_TRUE(q->GetBOOLField(g_flag_u2));
    EXPECT_FALSE(q->GetBoolFieldOr(g_flag_u5, TRUE));
    EXPECT_TRUE(q->IsFieldMissing(g_flag_u1));
}

// A value object that is marked set but holds nothing a reader could take back (a date
// without a year) packs as not set: writing its bytes would leave the rest of the record
// unreadable.
TEST_F(CPackedFixture, ADateWithoutAYearPacksAsNotSet)
{
    const CDate cases[] = {CDate(), CDate(0, 7, 12), CDate(0, 0, 3)};
    for (const CDate& date : cases) {
        SCOPED_TRACE(::testing::Message() << date.m_nYear << "/" << date.m_nMonth << "/" << date.m_nDay);
        std::unique_ptr<CTestRecord> p(plain.NewRecord());
        p->SetTextField(a_str_name, "Larkspur Comfrey");
        // Goes to the value object directly, because SetDateField with no date would already leave
        // the field not set and the packer would have nothing to decide.
        static_cast<CDateFieldVal*>(p->GetFieldVal(a_date_birth))->SetValue(date);
        // The fields after the date are what a wrongly written date would shift, so each of them
        // is read back below.
        p->SetTimeField(g_tod_created, CTimeOfDay(8 * 60));
        p->SetRefField(a_refanimal_mother, 14);
        p->SetIntField(g_int_u1, 300);
        const Bytes b = Pack(*p);
        BOOL bOk = FALSE;
        auto q = Unpack(b, &bOk);
        ASSERT_TRUE(bOk);
        EXPECT_TRUE(q->IsFieldMissing(a_date_birth));
        EXPECT_EQ(q->GetTextField(a_str_name), "Larkspur Comfrey");
        EXPECT_EQ(q->GetTimeFieldOr(g_tod_created, CTimeOfDay()).m_nMinutes, 8 * 60);
        EXPECT_EQ(q->GetRefField(a_refanimal_mother), 14u);
        // Reading one field has to step over the date group as well, so it is checked apart from
        // unpacking the whole record.
        std::unique_ptr<CFieldVal> v(
            ReadPackedField(*plain.reg.GetPrototype(), nullptr, b.data(), int(b.size()), g_int_u1));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(static_cast<CIntFieldVal*>(v.get())->m_value, 300);
    }
    // Setting a date field to no date leaves it not set.
    std::unique_ptr<CTestRecord> p(plain.NewRecord());
    p->SetDateField(a_date_birth, CDate(2001, 2, 3));
    p->SetDateField(a_date_birth, CDate());
    EXPECT_TRUE(p->IsFieldMissing(a_date_birth));
}

// Midnight is stored as 1, and the last minute of the day as 1440, so 1441 is the first value past
// the day and must make the whole record fail.
TEST_F(CPackedFixture, TimeAtMidnightAndBeyondTheDay)
{
    std::unique_ptr<CTestRecord> p(plain.NewRecord());
    p->SetTimeField(g_tod_created, CTimeOfDay(0));
    Bytes b = Pack(*p);
    // header 3, flags 2, texts 1, dates 1, then times: bit, then WORD 1.
    ASSERT_EQ(b[7], 0x80);
    EXPECT_EQ(b[8], 0x01);
    EXPECT_EQ(b[9], 0x00);
    b[8] = 0xA1; // 1441
    b[9] = 0x05;
    BOOL bOk = TRUE;
    Unpack(b, &bOk);
    EXPECT_FALSE(bOk);
}

// Short raw texts have the lead byte 0x80 + length; the 6-bit form has length + 1 and packs four
// characters into three bytes. So "abcde" gives lead 6 and 30 bits in 4 bytes, and 126 letters
// give lead 127 and 756 bits in 95 bytes. The x in "abcdx" forces the raw form, 0x85. The 127 raw
// characters take lead 0xFF and four more bytes ahead of the text.
TEST_F(CPackedFixture, PlainTextForms)
{
    const struct {
        CString text;
        BYTE nLead;
        size_t nSize; // bytes after the lead byte
    } cases[] = {
        {"abcd", 0x84, 4},
        {"abcde", 0x06, 4},
        {"abcdx", 0x85, 5},
        {CString('a', 126), 127, 95},
        {CString('q', 127), 0xFF, 4 + 127},
        // Texts of several lines never take the 6-bit form.
        {"Line one\nLine two", 0x91, 17},
        {"Line one\r\nLine two", 0x92, 18},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CTestRecord> p(plain.NewRecord());
        p->SetTextField(g_str_u1, c.text);
        const Bytes b = Pack(*p);
        // header 3, flags 2, text presence byte (second text set: 0x40), then the value.
        ASSERT_EQ(b[5], 0x40);
        EXPECT_EQ(b[6], c.nLead) << c.text;
        // Seven bytes run up to and including the lead byte; the last five are the empty presence
        // bytes of dates, times, currency, links and integers.
        EXPECT_EQ(b.size(), 7 + c.nSize + 5) << c.text;
        BOOL bOk = FALSE;
        auto q = Unpack(b, &bOk);
        ASSERT_TRUE(bOk) << c.text;
        EXPECT_EQ(q->GetTextField(g_str_u1), c.text);
    }
}

// Raw texts of files written elsewhere may hold a NUL byte: the value reads up to it.
TEST_F(CPackedFixture, RawTextsReadUpToAnEmbeddedNul)
{
    const struct {
        CString text;
        size_t nValueAt; // the first text byte after the lead byte (and length)
        size_t nNulAt;   // counted from the first text byte
    } cases[] = {
        {"abcdx", 7, 2},
        {"abcdx", 7, 0},
        {CString('q', 127), 11, 60},
        {CString('q', 127), 11, 126},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CTestRecord> p(plain.NewRecord());
        p->SetTextField(g_str_u1, c.text);
        Bytes b = Pack(*p);
        b[c.nValueAt + c.nNulAt] = 0;
        BOOL bOk = FALSE;
        auto q = Unpack(b, &bOk);
        ASSERT_TRUE(bOk) << c.text;
        const CString strRead = q->GetTextField(g_str_u1);
        EXPECT_EQ(strRead, c.text.Left(int(c.nNulAt))) << c.text;
        // The length is checked on its own, since a comparison that stops at a NUL would miss
        // characters kept behind it.
        EXPECT_EQ(strRead.GetLength(), int(c.nNulAt)) << c.text;
        // A NUL in the first place gives an empty text, yet the field still counts as set.
        EXPECT_EQ(q->IsFieldMissing(g_str_u1), FALSE) << c.text;
    }
}

// Files written before the rule above hold line breaks as 6-bit codes 62 and 63.
TEST_F(CPackedFixture, SixBitLineBreaksStillRead)
{
    std::unique_ptr<CTestRecord> p(plain.NewRecord());
    p->SetTextField(g_str_u1, "abcde");
    Bytes b = Pack(*p);
    // Makes sure the text took the 6-bit form; only then do the codes written below replace codes
    // and not raw characters.
    ASSERT_EQ(b[6], 0x06);
    // a b c d e -> a LF CR d e: codes 1, 62, 63, 4, 5.
    CBitWriter codes;
    for (BYTE nCode : {1, 62, 63, 4, 5})
        codes.WriteBits8(nCode, 6);
    int nBytes = 0;
    const BYTE* pCodes = codes.Flush(&nBytes);
    ASSERT_EQ(nBytes, 4);
    // Five codes fill the same four bytes as before, so the lead byte and everything after the
    // text stay valid.
    std::copy(pCodes, pCodes + nBytes, b.begin() + 7);
    BOOL bOk = FALSE;
    auto q = Unpack(b, &bOk);
    ASSERT_TRUE(bOk);
    EXPECT_EQ(q->GetTextField(g_str_u1), "a\n\rde");
}

TEST_F(CPackedFixture, TokenisedTextRoundTrips)
{
    // Packing fills this register's own token stores, one token for each of the three words here,
    // so the same register has to serve as context for reading back.
    CTestRegister tokenised;
    std::unique_ptr<CTestRecord> p(tokenised.NewRecord());
    p->SetTextField(a_str_name, "Champion Blue Star");
    CPackedData out;
    PackEnt(*p, &tokenised.reg, out);
    EXPECT_EQ(tokenised.reg.GetFieldTokenStore(a_str_name)->GetCount(), 3);
    std::unique_ptr<CTestRecord> q(tokenised.NewRecord());
    ASSERT_TRUE(UnpackEnt(*q, &tokenised.reg, out.GetData(), out.GetLength()));
    EXPECT_EQ(q->GetTextField(a_str_name), "Champion Blue Star");
}

// Each case changes one thing in a good record, and the good record itself is unpacked last, so
// the failures come from the changes.
TEST_F(CPackedFixture, MalformedFieldPartsFail)
{
    std::unique_ptr<CTestRecord> p(plain.NewRecord());
    p->SetIntField(g_int_u1, 5);
    p->SetTextField(g_str_u1, "some text");
    const Bytes good = Pack(*p);
    auto fails = [&](Bytes b) {
        BOOL bOk = TRUE;
        Unpack(b, &bOk);
        return !bOk;
    };
    EXPECT_TRUE(fails({}));
    Bytes b = good;
    b[0] = 0x82;
    EXPECT_TRUE(fails(b)); // another record type
    EXPECT_TRUE(fails({0x81}));
    b = good;
    b[1] = 2;
    EXPECT_TRUE(fails(b)); // newer layout
    b = good;
    b[2] = 2;
    EXPECT_TRUE(fails(b)); // marker
    b = good;
    b[2] = 0;
    EXPECT_TRUE(fails(b)); // no integer group, but the type has one
    b = good;
    b.push_back(0);
    EXPECT_TRUE(fails(b)); // one byte too many
    // Every proper prefix must fail, the empty one included. The integer group stands last and
    // holds a value, so even the loss of one byte is noticed.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_TRUE(fails(Bytes(good.begin(), good.begin() + long(n)))) << n;
    EXPECT_FALSE(fails(good));
}

// Layout 0 ends after two bytes, without the marker byte, and leaves every field not set; a third
// byte is already too much.
TEST_F(CPackedFixture, OldLayoutWithOnlyTheHeader)
{
    BOOL bOk = FALSE;
    auto q = Unpack({0x81, 0x00}, &bOk);
    EXPECT_TRUE(bOk);
    EXPECT_TRUE(q->IsFieldMissing(a_str_name));
    Unpack({0x81, 0x00, 0x00}, &bOk);
    EXPECT_FALSE(bOk);
    // A single field of an old layout is a new value that is not set.
    const Bytes old = {0x81, 0x00};
    std::unique_ptr<CFieldVal> v(ReadPackedField(*plain.reg.GetPrototype(), nullptr, old.data(), 2, g_int_u1));
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->IsNotSet());
}

// ReadPackedField has three outcomes: a value, a value object that is not set when the field is
// absent from the record, and null when the field belongs to no group or the bytes run out. The
// caller owns the object returned.
TEST_F(CPackedFixture, SingleFieldsFromPackedBytes)
{
    std::unique_ptr<CTestRecord> p(plain.NewRecord());
    p->SetTextField(a_str_name, "Rex of the Hills");
    p->SetTextField(g_str_u1, "abcdefgh");
    p->SetBOOLField(g_flag_u3, TRUE);
    p->SetDateField(a_date_birth, CDate(1999, 12, 31));
    p->SetRefField(a_refanimal_father, 17);
    p->SetIntField(g_int_u1, -4000);
    const Bytes b = Pack(*p);
    const CEnt& proto = *plain.reg.GetPrototype();
    auto read = [&](EField f) {
        return std::unique_ptr<CFieldVal>(ReadPackedField(proto, nullptr, b.data(), int(b.size()), f));
    };
    EXPECT_EQ(static_cast<CTextFieldVal*>(read(g_str_u1).get())->m_value, "abcdefgh");
    EXPECT_EQ(static_cast<CTextFieldVal*>(read(a_str_name).get())->m_value, "Rex of the Hills");
    EXPECT_TRUE(static_cast<CBOOLFieldVal*>(read(g_flag_u3).get())->m_value);
    EXPECT_TRUE(read(g_flag_u1)->IsNotSet());
    EXPECT_EQ(static_cast<CDateFieldVal*>(read(a_date_birth).get())->m_value, CDate(1999, 12, 31));
    EXPECT_TRUE(read(g_tod_created)->IsNotSet());
    EXPECT_EQ(static_cast<CRefFieldVal*>(read(a_refanimal_father).get())->m_value, 17u);
    EXPECT_TRUE(read(a_refanimal_mother)->IsNotSet());
    EXPECT_EQ(static_cast<CIntFieldVal*>(read(g_int_u1).get())->m_value, -4000);
    EXPECT_EQ(read(a_str_breed), nullptr); // in no group
    // -4000 takes two bytes (0xC0, 0x7D), so cutting the last byte leaves its lead byte without
    // the rest.
    EXPECT_EQ(ReadPackedField(proto, nullptr, b.data(), int(b.size()) - 1, g_int_u1), nullptr);
}

} // namespace
