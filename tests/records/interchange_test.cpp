// The animal's and the contact's own part of the interchange (OPSX) files: the lines
// they write (indentation, line ends, escaping, ISO-8859-15), a write that fails, and
// the values they complete an imported record with.
#include "fields/import_opsx_cached_record.h"
#include "fields/opsx_importer.h"
#include "fields/opsx_writer.h"
#include "foundation/program_globals.h"
#include "platform/core/file_faults.h"
#include "platform/core/stdio_file.h"
#include "platform/gui/modal_answers.h"
#include "records/animal_ent.h"
#include "records/contact_ent.h"
#include "tests/records/records_test_util.h"

#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// What a record type writes, at the depth of a record's values (three levels in).
struct WrittenLines {
    // False until the writing code has run, so a record that could not be found never counts as
    // written.
    BOOL bResult = FALSE;
    std::string bytes;
    CString strError;
    // Stays -1 when nothing was run; a finished write is expected to give back the depth it
    // started at, 6.
    int nDepthAfter = -1;
};

// Runs the given writing code against a scratch file and returns its result, the exact bytes that
// reached the file, the error text and the depth left behind. With nFailCall above 0 that file
// call fails, counted from the first one the writing code makes; 0 lets all of them succeed.
WrittenLines WriteWith(const std::function<BOOL(COpsxWriter&)>& write, int nFailCall = 0)
{
    const std::string path = ScratchPath("interchange.xml");
    WrittenLines written;
    {
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        COpsxWriter writer(&file);
        // With a sink the text of a failure is collected in strError; without one it would come up
        // as a message window and need a modal answer.
        writer.SetErrorSink(&written.strError);
        // The depth counts spaces: at 6 a line starts with six of them, and a line inside a group
        // with eight.
        writer.ChangeDepth(6);
        // Armed only after the file is open, so that opening it is not counted and call 1 is the
        // first line written.
        AfxFailNthFileCall(nFailCall);
        written.bResult = write(writer);
        // Disarmed before the file is closed. A number higher than the calls made would otherwise
        // still be pending and strike the close or a later file operation.
        AfxFailNthFileCall(0);
        written.nDepthAfter = writer.GetDepth();
        // Closed before the file is read back, so that buffered lines are in it too.
        file.Close();
    }
    // Read as raw bytes, because the tests compare line ends and single ISO-8859-15 characters.
    std::ifstream in(path, std::ios::binary);
    written.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ::unlink(path.c_str());
    return written;
}

// The record values of the stored animal.
WrittenLines WriteAnimalValues(CKnDoc& doc, DWORD nAnimal, int nFailCall = 0)
{
    // A missing animal is reported as a failure and gives the default WrittenLines, whose depth of
    // -1 also fails the callers' check for 6, instead of a null pointer being used.
    const CEnt* pAnimal = doc.GetAnimals().GetEnt(nAnimal);
    if (pAnimal == nullptr) {
        ADD_FAILURE() << "no animal " << nAnimal;
        return {};
    }
    return WriteWith([&](COpsxWriter& writer) { return pAnimal->WriteOpsxRecord(writer); }, nFailCall);
}

class InterchangeTest : public RecordsTest {
protected:
    void SetUp() override
    {
        FillContactTitles(); // the program fills the title words at start-up
        m_pDoc = NewDatabase();
    }
    // A failure armed by a test that ends early must not reach the file calls of the next test.
    void TearDown() override { AfxFailNthFileCall(0); }

    // Each animal gets a name of its own: names are unique.
    DWORD AddLinkedAnimal(DWORD nBreeder, DWORD nOwner, const char* pszNotes)
    {
        // The counter belongs to the fixture object, which is new for each test, so the names
        // start again at "Rex 1" beside a new database.
        const CString strName = "Rex " + CString(std::to_string(++m_nAnimals).c_str());
        return StoreNew(*m_pDoc, m_pDoc->GetAnimals(), [&](CEnt& ent) {
            // NO_RECORD leaves a link unset, and null notes leave the animal without a notes line
            // in what it writes.
            ent.SetTextField(a_str_name, strName);
            if (nBreeder != NO_RECORD)
                ent.SetRefField(a_refcontact_breeder, nBreeder);
            if (nOwner != NO_RECORD)
                ent.SetRefField(a_refcontact_owner, nOwner);
            ent.SetTextField(g_strmulti_notes, pszNotes);
        });
    }

    // A contact the register would refuse as new, left without a surname by an edit.
    DWORD AddContactWithoutSurname()
    {
        const DWORD nContact = AddContact(*m_pDoc, "Dr", "Ian", "Temporary");
        // The surname has to be there for the contact to be stored, and is taken away only by this
        // second step. The title and forename stay, so the tests can tell a missing surname from
        // an empty contact.
        Update(*m_pDoc, m_pDoc->GetContacts(), nContact, [](CEnt& ent) { ent.SetFieldMissing(c_str_surname); });
        EXPECT_EQ("", m_pDoc->GetContacts().GetEnt(nContact)->GetTextField(c_str_surname));
        return nContact;
    }

    std::unique_ptr<CKnDoc> m_pDoc;
    int m_nAnimals = 0;
};

TEST_F(InterchangeTest, TheAnimalDeclaresWinAndNotes)
{
    // The field declarations do not depend on a record's values, so an animal that is in no
    // database is enough.
    CAnimalEnt animal;
    const WrittenLines written = WriteWith([&](COpsxWriter& writer) { return animal.WriteOpsxFields(writer); });
    EXPECT_TRUE(written.bResult);
    EXPECT_EQ("      <field name='Win' fid='807' type='string'/>\r\n"
              "      <field name='Notes' fid='804' type='string'/>\r\n",
              written.bytes);
}

TEST_F(InterchangeTest, TheAnimalWritesItsBreedersAndOwnersNamesAndItsNotes)
{
    const DWORD nAsh = AddContact(*m_pDoc, "Mrs", "Ann", "Ash");
    const DWORD nKennels = AddContact(*m_pDoc, nullptr, nullptr, "Acme Kennels"); // an organisation
    const DWORD nNoSurname = AddContactWithoutSurname();
    // The name is stored in Windows-1252, where S with caron is 8A; in ISO-8859-15 it is A6, so
    // that byte must change on the way out. E1 and FC mean the same in both and must come out as
    // they are.
    const DWORD nAccented = AddContact(*m_pDoc, nullptr, "\x8A\xE1rka", "M\xFCller");
    struct Case {
        const char* pszName;
        DWORD nBreeder;
        DWORD nOwner;
        const char* pszNotes;
        std::string expected;
    };
    // Each linked contact becomes a group holding the full name and then only the parts it has:
    // 630 to 633 for the breeder, 634 to 637 for the owner, so "Acme Kennels" gives 634 and 637
    // alone. Without a surname the whole group is left out, even though "Dr" and "Ian" are there.
    // In the notes the characters <, > and & become three-digit references, CR LF becomes the
    // single reference &#013; and apostrophes stay.
    const Case cases[] = {
        {"breeder with every part, owner with a surname only, notes escaped", nAsh, nKennels,
         "Fed <1 cup> & 'biscuits'\r\nWalks daily",
         "      <g>\r\n"
         "        <f fid='630'>Mrs Ann Ash</f>\r\n"
         "        <f fid='631'>Mrs</f>\r\n"
         "        <f fid='632'>Ann</f>\r\n"
         "        <f fid='633'>Ash</f>\r\n"
         "      </g>\r\n"
         "      <g>\r\n"
         "        <f fid='634'>Acme Kennels</f>\r\n"
         "        <f fid='637'>Acme Kennels</f>\r\n"
         "      </g>\r\n"
         "      <f fid='804'>Fed &#060;1 cup&#062; &#038; 'biscuits'&#013;Walks daily</f>\r\n"},
        {"the owner alone, in ISO-8859-15", NO_RECORD, nAccented, nullptr,
         "      <g>\r\n"
         "        <f fid='634'>\xA6\xE1rka M\xFCller</f>\r\n"
         "        <f fid='636'>\xA6\xE1rka</f>\r\n"
         "        <f fid='637'>M\xFCller</f>\r\n"
         "      </g>\r\n"},
        {"a contact without a surname writes nothing", nNoSurname, NO_RECORD, nullptr, ""},
        {"no links and no notes", NO_RECORD, NO_RECORD, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // All cases share one database and each adds another animal to it, which is why the helper
        // numbers the names.
        const DWORD nAnimal = AddLinkedAnimal(c.nBreeder, c.nOwner, c.pszNotes);
        const WrittenLines written = WriteAnimalValues(*m_pDoc, nAnimal);
        EXPECT_TRUE(written.bResult);
        EXPECT_EQ(c.expected, written.bytes);
        EXPECT_EQ(6, written.nDepthAfter);
    }
}

TEST_F(InterchangeTest, TheAnimalStopsAtTheFirstLineThatCannotBeWritten)
{
    const DWORD nAnimal = AddLinkedAnimal(AddContact(*m_pDoc, "Mrs", "Ann", "Ash"),
                                          AddContact(*m_pDoc, nullptr, nullptr, "Birch"), "Notes");
    const std::string whole = WriteAnimalValues(*m_pDoc, nAnimal).bytes;
    // Six lines for the breeder (the group's two tags, the full name and three parts), four for
    // the owner (two tags, the full name and the surname) and one for the notes. Each line is one
    // file call, so the number of the failing call is also the number of the failing line.
    const int nLines = 11;
    for (int nFail = 1; nFail <= nLines; ++nFail) {
        SCOPED_TRACE(nFail);
        const WrittenLines written = WriteAnimalValues(*m_pDoc, nAnimal, nFail);
        EXPECT_FALSE(written.bResult);
        EXPECT_NE(-1, written.strError.Find("Failed to write to")) << written.strError.GetString();
        // The lines before the failed one, and nothing after it.
        size_t nEnd = 0;
        // Steps past nFail - 1 line ends to find where the failed line would have begun. For nFail
        // 1 the loop does not run and the expected text is empty; for nFail 3 it ends behind the
        // opening tag and the full name.
        for (int i = 1; i < nFail; ++i)
            nEnd = whole.find("\r\n", nEnd) + 2;
        EXPECT_EQ(whole.substr(0, nEnd), written.bytes);
        EXPECT_EQ(6, written.nDepthAfter); // a group's depth is given back
    }
    // Call 12 is never made, so the write succeeds. This shows that 11 is the exact number of
    // calls and that the loop above has tried each of them.
    EXPECT_TRUE(WriteAnimalValues(*m_pDoc, nAnimal, nLines + 1).bResult);

    // Without a place to report to, the user is told.
    AfxPushModalAnswer("Failed to write to", IDOK);
    // Counted after the push, so that one answer fewer below means the message window really
    // appeared and took it.
    const int nAnswers = AfxGetModalAnswerCount();
    const CEnt* pAnimal = m_pDoc->GetAnimals().GetEnt(nAnimal);
    const std::string path = ScratchPath("told.xml");
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    // No error sink is set on this writer, unlike in WriteWith, which is why the failure goes to
    // the user.
    COpsxWriter writer(&file);
    AfxFailNthFileCall(1);
    EXPECT_FALSE(pAnimal->WriteOpsxRecord(writer));
    AfxFailNthFileCall(0);
    EXPECT_EQ(nAnswers - 1, AfxGetModalAnswerCount());
    file.Close();
    ::unlink(path.c_str());
}

TEST_F(InterchangeTest, TheContactWritesItsFullNameAlways)
{
    const DWORD nAsh = AddContact(*m_pDoc, "Mrs", "Ann", "Ash & Co <UK>");
    const DWORD nNoSurname = AddContactWithoutSurname();
    CContactEnt contact;
    const WrittenLines fields = WriteWith([&](COpsxWriter& writer) { return contact.WriteOpsxFields(writer); });
    EXPECT_TRUE(fields.bResult);
    EXPECT_EQ("      <field name='Full Name' fid='201' type='string'/>\r\n", fields.bytes);
    struct Case {
        DWORD nContact;
        std::string expected;
    };
    // Unlike the animal's groups, the contact's line is written even when there is no surname: the
    // element is then empty, and the remaining "Dr" and "Ian" are not used in its place.
    for (const Case& c : {Case{nAsh, "      <f fid='201'>Mrs Ann Ash &#038; Co &#060;UK&#062;</f>\r\n"},
                          Case{nNoSurname, "      <f fid='201'></f>\r\n"}}) {
        const CEnt* pContact = m_pDoc->GetContacts().GetEnt(c.nContact);
        // Stops the test here, since the pointer is used on the next line.
        ASSERT_NE(nullptr, pContact);
        const WrittenLines written = WriteWith([&](COpsxWriter& writer) { return pContact->WriteOpsxRecord(writer); });
        EXPECT_TRUE(written.bResult);
        EXPECT_EQ(c.expected, written.bytes);
    }
    const WrittenLines failed = WriteWith([&](COpsxWriter& writer) { return contact.WriteOpsxFields(writer); }, 1);
    EXPECT_FALSE(failed.bResult);
    EXPECT_EQ("", failed.bytes);
}

// ---- import

COpsxImportRow Row(int nFid, const char* pszText, int nGroup = 0, const char* pszShort = "")
{
    // Builds one imported value as the merge receives it. Group 0 stands for a value outside any
    // group, and a strShort of "1" marks a title as the short form.
    COpsxImportRow row;
    row.nFid = nFid;
    row.nGroup = nGroup;
    row.strText = pszText;
    row.strShort = pszShort;
    return row;
}

// Each value held, as "field@link=text", in order.
std::vector<std::string> HeldValues(const CImportOPSXCachedRecord& values)
{
    // The order is part of the result, so a merge that adds the right values in another sequence
    // fails the comparison. A link field of 0 means the value belongs to the record itself and not
    // to a linked contact.
    std::vector<std::string> held;
    for (INT_PTR i = 0; i < values.GetCount(); ++i)
        held.push_back(std::to_string(int(values.GetValue(i)->GetField())) + "@" +
                       std::to_string(int(values.GetLinkField(i))) + "=" +
                       values.GetValue(i)->GetCanonicalText().GetString());
    return held;
}

TEST_F(InterchangeTest, AnImportedAnimalGetsItsTitlesContactNamesAndNotes)
{
    const std::string title = std::to_string(int(a_str_title)) + "@0=";
    const std::string notes = std::to_string(int(g_strmulti_notes)) + "@0=";
    auto breeder = [](EField nField) {
        return std::to_string(int(nField)) + "@" + std::to_string(int(a_refcontact_breeder)) + "=";
    };
    auto owner = [](EField nField) {
        return std::to_string(int(nField)) + "@" + std::to_string(int(a_refcontact_owner)) + "=";
    };
    struct Case {
        const char* pszName;
        const char* pszTableTitle; // what the field table put in, or null
        std::vector<COpsxImportRow> rows;
        std::vector<std::string> expected;
    };
    // Full titles replace what the table put in and push out those marked short: " Champion " is
    // trimmed and the marked "Ch." dropped. Unmarked titles are joined by ", ", and with only a
    // marked one the table's value stays. For a contact, the first group wins over any full name
    // and borrows nothing from later groups, so "Ian" of group 2 does not join "Yew". Notes from
    // 803 and 804 are joined in file order, not by number.
    const Case cases[] = {
        {"two titles, one short", "Ch.", {Row(520, " Champion "), Row(520, "Ch.", 0, "1")}, {title + "Champion"}},
        {"two titles joined", "Int. Ch.", {Row(520, "Ch."), Row(520, "Int. Ch.")}, {title + "Ch., Int. Ch."}},
        {"only a short title keeps the table's", "Ch.", {Row(520, "Ch.", 0, "1")}, {title + "Ch."}},
        {"the breeder's group beats the full name",
         nullptr,
         {Row(630, "Mr Bob Birch"), Row(630, "Mrs Ann Ash", 1), Row(631, "Mrs", 1), Row(632, "Ann", 1),
          Row(633, "Ash", 1)},
         {breeder(c_str_surname) + "Ash", breeder(c_str_title) + "Mrs", breeder(c_str_forename) + "Ann"}},
        {"the first group wins, its own parts only",
         nullptr,
         {Row(635, "Dr", 1), Row(637, "Yew", 1), Row(636, "Ian", 2), Row(637, "Oak", 2)},
         {owner(c_str_surname) + "Yew", owner(c_str_title) + "Dr"}},
        {"a full name alone is split",
         nullptr,
         {Row(634, " Mrs Ann Ash ")},
         {owner(c_str_surname) + "Ash", owner(c_str_title) + "Mrs", owner(c_str_forename) + "Ann"}},
        {"a surname-only full name", nullptr, {Row(630, "Ashgrove")}, {breeder(c_str_surname) + "Ashgrove"}},
        {"empty names give nothing", nullptr, {Row(633, "  "), Row(630, "")}, {}},
        {"803 before 804 in file order",
         nullptr,
         {Row(803, "first"), Row(804, "second ")},
         {notes + "first\r\nsecond"}},
        {"804 before 803 in file order", nullptr, {Row(804, "second"), Row(803, "first")}, {notes + "second\r\nfirst"}},
        {"the Win field carries nothing", nullptr, {Row(807, "3 wins")}, {}},
    };
    CAnimalEnt animal;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CImportOPSXCachedRecord values(1);
        // The table's value has to be in the record before the merge, which decides whether to
        // keep or replace it.
        if (c.pszTableTitle != nullptr)
            values.AddText(a_str_title, c.pszTableTitle);
        // None of these cases needs an address composed, so the animal's merge runs without an
        // importer.
        EXPECT_TRUE(animal.MergeImportedValues(nullptr, values, c.rows));
        EXPECT_EQ(c.expected, HeldValues(values));
    }
}

// Composes as a test can check: the parts joined by "|", then the country, and the
// home country when none is given.
class FakeImporter : public COpsxImporter {
public:
    // Joins the parts in the order of the array and skips empty ones, so the result shows which
    // slot each imported part was put in.
    void ComposeImportedAddress(const CString (&parts)[6], const CString& strCountry, CString& strAddress,
                                CString& strOutCountry) const override
    {
        strAddress.Empty();
        for (const CString& part : parts) {
            if (!part.IsEmpty())
                strAddress += strAddress.IsEmpty() ? part : "|" + part;
        }
        // Without an address the country is passed on as it came, even if empty; "Home" is filled
        // in only for an address that has no country.
        strOutCountry = strAddress.IsEmpty() ? strCountry : strCountry.IsEmpty() ? CString("Home") : strCountry;
    }
};

TEST_F(InterchangeTest, AnImportedContactGetsItsNameFromTheFullNameAndItsAddressFromTheParts)
{
    auto own = [](EField nField) { return std::to_string(int(nField)) + "@0="; };
    struct Case {
        const char* pszName;
        std::vector<std::pair<EField, const char*>> table; // what the field table put in
        std::vector<COpsxImportRow> rows;
        std::vector<std::string> expected;
    };
    // A surname from the table shuts out the full name altogether, so "Ann" and "Mrs" are not
    // taken either. Without one the full name fills only what is missing: "Annie" stays while
    // "Ash" and "Mrs" are added. Address parts are placed by their field number, not by file
    // order: 206, 212, 209 come out as street, town, postcode. An address already there is kept
    // and the parts are ignored.
    const Case cases[] = {
        {"a full name alone is split",
         {},
         {Row(201, "Mrs Ann Ash")},
         {own(c_str_surname) + "Ash", own(c_str_forename) + "Ann", own(c_str_title) + "Mrs"}},
        {"a surname wins over the full name",
         {{c_str_surname, "Birch"}},
         {Row(201, "Mrs Ann Ash")},
         {own(c_str_surname) + "Birch"}},
        {"the file's own forenames and title are kept",
         {{c_str_forename, "Annie"}},
         {Row(201, "Mrs Ann Ash")},
         {own(c_str_forename) + "Annie", own(c_str_surname) + "Ash", own(c_str_title) + "Mrs"}},
        {"the address from its parts, trimmed, with the home country",
         {},
         {Row(206, " 1 High St "), Row(212, "BS1 4DJ"), Row(209, "Bristol")},
         {own(c_strmulti_addr) + "1 High St|Bristol|BS1 4DJ", own(c_str_country) + "Home"}},
        {"an address and country of the file's own are kept",
         {{c_strmulti_addr, "Old Farm"}, {c_str_country, "France"}},
         {Row(206, "1 High St"), Row(211, "France")},
         {own(c_strmulti_addr) + "Old Farm", own(c_str_country) + "France"}},
        {"no parts, no address", {}, {Row(211, "France")}, {own(c_str_country) + "France"}},
    };
    CContactEnt contact;
    FakeImporter importer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A new record for each case, because the merge adds to what is already held.
        CImportOPSXCachedRecord values(0);
        for (const auto& [nField, pszText] : c.table)
            values.AddText(nField, pszText);
        EXPECT_TRUE(contact.MergeImportedValues(&importer, values, c.rows));
        EXPECT_EQ(c.expected, HeldValues(values));
    }
}

} // namespace
