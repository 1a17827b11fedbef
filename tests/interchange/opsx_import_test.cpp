// The reading of the interchange (OPSX) file: what it accepts, its errors with their
// lines, files cut short, hostile files (entities, a huge item, deep nesting), and the
// round trip of a whole database through the export and the import engine.
#include "tests/interchange/import_test_support.h"

#include "foundation/date_format.h"
#include "interchange/import_opsx_dlg.h"
#include "interchange/import_opsx_source.h"
#include "interchange/opsx_export.h"
#include "interchange/opsx_format.h"
#include "interchange/opsx_ids.h"
#include "interchange/opsx_reader.h"
#include "interchange/scripted_import_decisions.h"
#include "storage/ent_scope.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <unistd.h>

namespace {

const char kOpsxHead[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n\r\n"
                         "<opsg version='2' source='kennora'><definition/><data>";

std::string InAnimals(const std::string& records)
{
    return std::string(kOpsxHead) + "<t tid='1'>" + records + "</t></data></opsg>";
}

struct ReadOutcome {
    std::vector<std::map<std::string, std::string>> records; // "link/field" -> text
    std::vector<int> registers;
    CString strError;
};

// Every record of the bytes, each value as the text of its field through its link.
ReadOutcome ReadAll(CKnDoc& doc, const std::string& bytes, BOOL bContacts = TRUE)
{
    ReadOutcome outcome;
    COpsxReader reader(doc, bContacts, nullptr);
    reader.OpenBytes(bytes.data(), bytes.size());
    for (;;) {
        const COpsxReader::EResult nResult = reader.ReadNext(outcome.strError);
        if (nResult != COpsxReader::READ_RECORD)
            break;
        std::unique_ptr<CImportOPSXCachedRecord> pRecord = reader.TakeRecord();
        std::map<std::string, std::string> values;
        for (INT_PTR i = 0; i < pRecord->GetCount(); ++i) {
            const CFieldVal* pValue = pRecord->GetValue(i);
            values[std::to_string(int(pRecord->GetLinkField(i))) + "/" + std::to_string(int(pValue->GetField()))] =
                pValue->GetCanonicalText().GetString();
        }
        outcome.records.push_back(values);
        outcome.registers.push_back(pRecord->GetRegisterPosition());
    }
    return outcome;
}

std::string Key(EField nField, EField nLink = field_none)
{
    return std::to_string(int(nLink)) + "/" + std::to_string(int(nField));
}

class OpsxImport : public ImportTest {};

TEST_F(OpsxImport, ReadsValuesByTypeGroupsAndTheRecordTypesOwnRules)
{
    const std::string bytes = InAnimals("<record><f fid='500'>Rex</f><f fid='502'>1</f><f fid='509'>20030500</f>"
                                        "<f fid='506'>Max</f><f fid='500'>Rex II</f>"
                                        "<f fid='-101'>yes</f><f fid='804'>one&#013;two\nthree</f>"
                                        "<g><f fid='631'>Mrs</f><f fid='632'>Ann</f><f fid='633'>Smith</f></g>"
                                        "<f fid='999'>unknown</f></record>"
                                        "<record><f fid='999'>nothing usable</f></record>"
                                        "<record><f fid='502'>2</f><f fid='500'>Dot</f></record>");
    const ReadOutcome outcome = ReadAll(Doc(), bytes);
    EXPECT_TRUE(outcome.strError.IsEmpty()) << outcome.strError.GetString();
    ASSERT_EQ(2u, outcome.records.size()) << "the record without a usable value is not delivered";
    const auto& rex = outcome.records[0];
    EXPECT_EQ("Rex II", rex.at(Key(a_str_name))) << "the later value of a field wins";
    EXPECT_EQ("t", rex.at(Key(a_flag_male)));
    EXPECT_EQ(1u, rex.count(Key(a_date_birth)));
    EXPECT_EQ("Max", rex.at(Key(a_str_name, a_refanimal_father)));
    EXPECT_EQ("yes", rex.at(Key(a_str_missingancestor))) << "negative numbers count in a file of source 'kennora'";
    EXPECT_EQ("one\r\ntwo three", rex.at(Key(g_strmulti_notes))) << "&#013; ends a line, a line feed is a blank";
    EXPECT_EQ("Smith", rex.at(Key(c_str_surname, a_refcontact_breeder)));
    EXPECT_EQ("Ann", rex.at(Key(c_str_forename, a_refcontact_breeder)));
    EXPECT_EQ("Dot", outcome.records[1].at(Key(a_str_name)));
    EXPECT_EQ(0u, outcome.records[1].count(Key(a_flag_male))) << "the third state is refused";
}

TEST_F(OpsxImport, TheSourceTheContactsChoiceAndTheVersionDecideWhatIsRead)
{
    struct Case {
        const char* pszName;
        std::string bytes;
        BOOL bContacts;
        size_t nRecords;
        const char* pszError;
    };
    const std::string body = "<data><t tid='1'><record><f fid='500'>Rex</f><f fid='-101'>x</f></record></t>"
                             "<t tid='2'><record><f fid='204'>Smith</f></record></t><t tid='7'><record>"
                             "<f fid='500'>Odd</f></record></t></data></opsg>";
    const Case cases[] = {
        {"both tables", "<opsg version='2' source=' Kennora '>" + body, TRUE, 2, ""},
        {"contacts off", "<opsg version='2' source='kennora'>" + body, FALSE, 1, ""},
        {"version 3", "<OPSG Version='3' source='other'>" + body.substr(0, body.size() - 7) + "</OPSG>", TRUE, 2, ""},
        {"version 1", "<opsg version='1'>" + body, TRUE, 0, "XML format error: invalid/unsupported version seen"},
        {"no version", "<opsg>" + body, TRUE, 0, "XML format error: invalid/unsupported version seen"},
        {"another root", "<other version='2'>" + body.substr(0, body.size() - 7) + "</other>", TRUE, 0, ""},
        {"utf-8 without declaration",
         "<opsg version='2'><data><t tid='1'><record><f fid='500'>R\xC3\xA9x \xE2\x82\xAC</f>"
         "</record></t></data></opsg>",
         TRUE, 1, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        const ReadOutcome outcome = ReadAll(Doc(), test.bytes, test.bContacts);
        EXPECT_EQ(test.pszError, std::string(outcome.strError.GetString()));
        ASSERT_EQ(test.nRecords, outcome.records.size());
        if (test.nRecords == 0)
            continue;
        EXPECT_EQ(1, outcome.registers[0]);
        const bool bFromKennora = std::string(test.pszName) != "version 3";
        EXPECT_EQ(bFromKennora && test.nRecords > 0 && test.bytes.find("-101") != std::string::npos,
                  outcome.records[0].count(Key(a_str_missingancestor)) == 1);
        if (std::string(test.pszName) == "utf-8 without declaration") {
            EXPECT_EQ("R\xE9x \x80", outcome.records[0].at(Key(a_str_name)));
        }
        if (test.nRecords == 2) {
            EXPECT_EQ(0, outcome.registers[1]);
            EXPECT_EQ("Smith", outcome.records[1].at(Key(c_str_surname)));
        }
    }
}

// Each character of a value comes in as the file's character set says it is, never as
// another: a real currency sign or one half stays one, in a UTF-8 file, an ISO-8859-1 file
// and an ISO-8859-15 file alike, and so do the euro sign and the ligature oe. A character
// the file's bytes cannot carry comes as a character reference.
TEST_F(OpsxImport, EachCharacterComesInAsItIsInTheFilesCharacterSet)
{
    // In the program's code page: currency sign, one half, euro sign, ligature oe.
    const std::string read = "\xA4 \xBD \x80 \x9C";
    struct Case {
        const char* pszName;
        const char* pszDeclaration;
        std::string value; // the four characters as the file holds them
    };
    const Case cases[] = {
        {"UTF-8 without declaration", "", "\xC2\xA4 \xC2\xBD \xE2\x82\xAC \xC5\x93"},
        {"UTF-8", "<?xml version='1.0' encoding='UTF-8'?>", "\xC2\xA4 \xC2\xBD \xE2\x82\xAC \xC5\x93"},
        {"UTF-8 by references", "<?xml version='1.0' encoding='UTF-8'?>", "&#164; &#xBD; &#8364; &#339;"},
        {"ISO-8859-1", "<?xml version='1.0' encoding='ISO-8859-1'?>", "\xA4 \xBD &#8364; &#339;"},
        {"ISO-8859-15", "<?xml version='1.0' encoding='ISO-8859-15'?>", "&#164; &#189; \xA4 \xBD"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        const std::string bytes =
            std::string(test.pszDeclaration) + "<opsg version='2'><data><t tid='1'><record><f fid='500'>" + test.value +
            "</f><f fid='804'>" + test.value + "&#13;" + test.value + "</f></record></t></data></opsg>";
        const ReadOutcome outcome = ReadAll(Doc(), bytes);
        EXPECT_TRUE(outcome.strError.IsEmpty()) << outcome.strError.GetString();
        ASSERT_EQ(1u, outcome.records.size());
        EXPECT_EQ(read, outcome.records[0].at(Key(a_str_name)));
        EXPECT_EQ(read + "\r\n" + read, outcome.records[0].at(Key(g_strmulti_notes)));
    }
}

TEST_F(OpsxImport, ErrorsAreReportedWithTheirLineAndTheRecordsBeforeStay)
{
    const std::string record = "<record><f fid='500'>Rex</f></record>\r\n";
    std::string deep = "<opsg version='2'>";
    std::string deepEnd = "</opsg>";
    for (int i = 1; i < 25; ++i) {
        deep += "<x>";
        deepEnd = "</x>" + deepEnd;
    }
    const std::string hugeAttribute = "<x a='" + std::string(5 * 1024 * 1024, 'a') + "'/>";
    struct Case {
        const char* pszName;
        std::string bytes;
        size_t nRecords;
        const char* pszError;
    };
    const Case cases[] = {
        {"malformed", InAnimals(record + record + "<record><f fid='500'>Rex</g></record>"), 2,
         "XML parse error near line 5: mismatched tag"},
        {"cut inside the third record", std::string(kOpsxHead) + "<t tid='1'>" + record + record + "<record><f fid='5",
         2, ""},
        {"twenty-five levels", deep + deepEnd, 0, ""},
        {"twenty-six levels", deep + "<y/>" + deepEnd, 0, "XML format error: stack overflow"},
        {"an encoding no table holds", "<?xml version=\"1.0\" encoding=\"iso-8859-2\"?><opsg version='2'/>", 0,
         "XML parse error near line 1: unknown encoding"},
        {"entity declarations",
         "<?xml version=\"1.0\"?><!DOCTYPE opsg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><opsg version='2'><data><t tid='1'><record><f fid='500'>&c;"
         "</f></record></t></data></opsg>",
         0, "XML format error: entity declarations are not accepted"},
        {"huge item", InAnimals(record + hugeAttribute + record), 1,
         "XML format error: an item of the file is too large"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        const ReadOutcome outcome = ReadAll(Doc(), test.bytes);
        EXPECT_EQ(test.pszError, std::string(outcome.strError.GetString()));
        EXPECT_EQ(test.nRecords, outcome.records.size());
    }
}

TEST_F(OpsxImport, AFileNamingAnExternalDocumentTypeIsReadWithoutLoadingIt)
{
    const std::string bytes = "<?xml version=\"1.0\"?><!DOCTYPE opsg SYSTEM \"/etc/passwd\"><opsg version='2'>"
                              "<data><t tid='1'><record><f fid='500'>Rex</f></record></t></data></opsg>";
    const ReadOutcome outcome = ReadAll(Doc(), bytes);
    EXPECT_TRUE(outcome.strError.IsEmpty()) << outcome.strError.GetString();
    ASSERT_EQ(1u, outcome.records.size());
    EXPECT_EQ("Rex", outcome.records[0].at(Key(a_str_name)));
}

TEST_F(OpsxImport, ValueTextsComeInTheCodePageCharacterByCharacterWhateverTheirMix)
{
    // Pieces of a value as the file writes them and as the program's code page has them;
    // the values are generated mixes, read whole and against the element names' case.
    struct Piece {
        const char* pszInFile;
        const char* pszRead;
    };
    const Piece pieces[] = {
        {"a", "a"},
        {"Rex ", "Rex "},
        {"0123456789", "0123456789"},
        {"\xC3\xA9", "\xE9"},
        {"\xC3\x80", "\xC0"},
        {"&#233;", "\xE9"},
        {"\xE2\x82\xAC", "\x80"},
        {"&#x152;", "\x8C"},
        {"\xC5\xBD", "\x8E"},
        {"&#13;", "\r\n"},
        {"&#10;", "\r\n"},
        {"&amp;", "&"},
        {"&lt;&gt;", "<>"},
        {"\xC3\xBF", "\xFF"},
    };
    std::uint64_t nState = 0x9E3779B97F4A7C15ULL;
    auto below = [&nState](size_t n) {
        nState ^= nState >> 12;
        nState ^= nState << 25;
        nState ^= nState >> 27;
        return size_t((nState * 0x2545F4914F6CDD1DULL) >> 33) % n;
    };
    struct Case {
        std::string inFile;
        std::string read;
    };
    std::vector<Case> cases;
    for (int nCase = 0; nCase < 200; ++nCase) {
        Case test{"[", "["};
        const size_t nPieces = 1 + below(nCase < 190 ? 12 : 9000);
        for (size_t k = 0; k < nPieces; ++k) {
            const Piece& piece = pieces[below(std::size(pieces))];
            test.inFile += piece.pszInFile;
            test.read += piece.pszRead;
        }
        test.inFile += "]";
        test.read += "]";
        cases.push_back(test);
    }
    // Beyond the longest value kept, the rest is dropped, a character at a time.
    const size_t nLongest = size_t(COpsxReader::MAX_VALUE_CHARS);
    cases.push_back(
        {std::string(nLongest - 2, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9yz", std::string(nLongest - 2, 'x') + "\xE9\xE9"});
    cases.push_back({std::string(nLongest + 5, 'y'), std::string(nLongest, 'y')});

    std::string records;
    for (size_t i = 0; i < cases.size(); ++i) {
        const char* pszElement = i % 2 == 0 ? "f" : "F";
        records += "<record><f fid='500'>N" + std::to_string(i) + "</f><" + pszElement + " Fid=' 804 '>" +
                   cases[i].inFile + "</" + pszElement + "></record>";
    }
    const ReadOutcome outcome = ReadAll(Doc(), "<opsg version='2'><data><t tid='1'>" + records + "</t></data></opsg>");
    EXPECT_TRUE(outcome.strError.IsEmpty()) << outcome.strError.GetString();
    ASSERT_EQ(cases.size(), outcome.records.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].read, outcome.records[i].at(Key(g_strmulti_notes)));
    }
}

TEST_F(OpsxImport, AFieldNumberIsAWholeNumberWithNothingButBlanksAroundIt)
{
    struct Case {
        const char* pszFid;
        bool bName;
    };
    const Case cases[] = {
        {"500", true},   {" 500", true},   {"500 ", true},        {"\t500\t", true}, {"+500", true},   {"0500", true},
        {"5 00", false}, {"", false},      {"  ", false},         {"500x", false},   {"x500", false},  {"-", false},
        {"+", false},    {"0x1F4", false}, {"4294967796", false}, {"500.0", false},  {"- 500", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszFid);
        const ReadOutcome outcome = ReadAll(
            Doc(), InAnimals(std::string("<record><f FID='") + test.pszFid + "'>Rex</f><f fid='502'>1</f></record>"));
        EXPECT_TRUE(outcome.strError.IsEmpty()) << outcome.strError.GetString();
        ASSERT_EQ(1u, outcome.records.size());
        EXPECT_EQ(test.bName, outcome.records[0].count(Key(a_str_name)) == 1);
    }
}

// Element and attribute names are lowered character by character, plain ASCII and
// encoded characters alike: a name that only begins like a known one is another name.
TEST_F(OpsxImport, NamesAndAttributesThatMixPlainAndEncodedCharactersAreReadWhole)
{
    struct Case {
        const char* pszField;
        bool bName;
    };
    const Case cases[] = {
        {"<f fid='500'>Rex</f>", true},
        {"<F FID='500'>Rex</F>", true},
        {"<f Fid=' 500 '>Rex</f>", true},
        {"<f fid\xC3\xA9='500'>Rex</f>", false},
        {"<f \xC3\xA9"
         "fid='500'>Rex</f>",
         false},
        {"<f\xC3\xA9 fid='500'>Rex</f\xC3\xA9>", false},
        {"<F\xC3\x89 fid='500'>Rex</F\xC3\x89>", false},
        {"<f fid='50\xC3\xA9'>Rex</f>", false},
        {"<f fid='\xC3\xA9"
         "500'>Rex</f>",
         false},
        {"<f fid\xC3\xA9='1' fid='500'>Rex</f>", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszField);
        const std::string bytes = std::string("<opsg version='2'><data><t tid='1'><record>") + test.pszField +
                                  "<f fid='502'>1</f></record></t></data></opsg>";
        const ReadOutcome outcome = ReadAll(Doc(), bytes);
        EXPECT_TRUE(outcome.strError.IsEmpty()) << outcome.strError.GetString();
        ASSERT_EQ(1u, outcome.records.size());
        EXPECT_EQ(test.bName, outcome.records[0].count(Key(a_str_name)) == 1);
    }
}

TEST_F(OpsxImport, EightDigitDatesReadAsTheDatePatternReadsThem)
{
    // Fixed cases at the edges (years below 100, months and days out of range, leap
    // days) and generated ones, each against the date pattern's own reading.
    std::vector<std::string> texts = {"19901021", "20000229",   "19000229",  "20240230", "00000101",  "00490101",
                                      "00500101", "00991231",   "01001231",  "19991300", "19990000",  "19990100",
                                      "19990132", "99991231",   "00000000",  "1990102",  "199010211", "1990102a",
                                      " 9901021", "1990-10-21", "19901021 ", "2024 0229"};
    std::uint64_t nState = 0x2545F4914F6CDD1DULL;
    auto below = [&nState](int n) {
        nState ^= nState >> 12;
        nState ^= nState << 25;
        nState ^= nState >> 27;
        return int(((nState * 0x9E3779B97F4A7C15ULL) >> 33) % std::uint64_t(n));
    };
    for (int i = 0; i < 4000; ++i) {
        char text[16];
        std::snprintf(text, sizeof(text), "%04d%02d%02d", i % 3 == 0 ? below(10000) : 1900 + below(150),
                      below(i % 5 == 0 ? 100 : 14), below(i % 7 == 0 ? 100 : 33));
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        CDate expected;
        const BOOL bExpected = ParseDate(expected, text.c_str(), "yyyymmdd", TRUE) && expected.m_nYear != 0;
        CDate read;
        ASSERT_EQ(bExpected, ReadOpsxDate(text.c_str(), read));
        if (bExpected) {
            EXPECT_EQ(expected.m_nYear, read.m_nYear);
            EXPECT_EQ(expected.m_nMonth, read.m_nMonth);
            EXPECT_EQ(expected.m_nDay, read.m_nDay);
        }
    }
}

// ---- the round trip through the engine

std::string ImportScratchPath(const char* pszName)
{
    const std::string folder = ::testing::TempDir() + "stirpex-opsx-import-" + std::to_string(::getpid());
    ::mkdir(folder.c_str(), 0700);
    return folder + "/" + pszName;
}

TEST_F(OpsxImport, TheSampleDatabaseComesBackValueByValueThroughTheEngine)
{
    CBoxScript boxes;
    Doc().AddSampleData();
    const std::string path = ImportScratchPath("sample.xml");
    CExportOPSXOptions choices;
    choices.m_strFileName = path.c_str();
    choices.m_nIncludeContacts = 1;
    choices.m_nIncludeUserFields = 1;
    COpsxExport exporter(Doc(), choices);
    CEntScope scope;
    scope.SetAllRecords(&Animals());
    ASSERT_TRUE(exporter.Run(scope, nullptr));

    // Headless: the format's source and a run, no dialog, nothing asked of a person.
    std::unique_ptr<CKnDoc> pTarget = NewDatabase();
    CImportOPSXSource source(*pTarget);
    CScriptedImportDecisions decisions;
    CImportRun run(pTarget.get(), &source, &decisions);
    run.m_bAutomatic = TRUE;
    EXPECT_EQ(CImportRun::RUN_COMPLETED, run.Run(path.c_str())) << source.m_strLastError.GetString();
    EXPECT_TRUE(boxes.texts.empty());

    const std::vector<EField> animalFields = {a_str_name,         a_str_title,        a_str_breed,
                                              a_str_variety,      a_flag_male,        a_flag_entire,
                                              a_strpath_picture,  a_refanimal_father, a_refanimal_mother,
                                              a_date_birth,       a_str_tattoo,       a_str_regno,
                                              a_str_studbookno,   a_str_dnaprofile,   a_refcontact_breeder,
                                              a_refcontact_owner, g_strmulti_notes,   g_str_u1,
                                              g_date_u1,          g_currency_u1,      g_int_u1};
    const std::vector<EField> contactFields = {c_str_title,   c_str_forename, c_str_surname,    c_strmulti_addr,
                                               c_str_country, c_strtel_phone, c_stremail_email, c_strwebsite_website};
    EXPECT_EQ(Animals().GetAllocationMap().GetCount(), pTarget->GetAnimals().GetAllocationMap().GetCount());
    const auto animalsBefore = RecordTexts(Animals(), a_str_name, animalFields);
    const auto animalsAfter = RecordTexts(pTarget->GetAnimals(), a_str_name, animalFields);
    EXPECT_EQ(animalsBefore, animalsAfter);
    // The contacts linked to the animals, by surname.
    const auto contactsAfter = RecordTexts(pTarget->GetContacts(), c_str_surname, contactFields);
    const auto contactsBefore = RecordTexts(Contacts(), c_str_surname, contactFields);
    for (const auto& [strSurname, values] : contactsAfter) {
        ASSERT_EQ(1u, contactsBefore.count(strSurname)) << strSurname;
        EXPECT_EQ(contactsBefore.at(strSurname), values) << strSurname;
    }
    EXPECT_FALSE(contactsAfter.empty());
}


// ---- contacts that arrive twice

// The bytes imported through the engine (automatic mode, headless) into the database;
// the run's outcome.
CImportRun::ERunOutcome ImportThroughEngine(CKnDoc& target, const std::string& bytes, const char* pszFileName)
{
    const std::string path = ImportScratchPath(pszFileName);
    std::ofstream(path, std::ios::binary) << bytes;
    CImportOPSXSource source(target);
    source.m_options.m_nImportContacts = 1;
    CScriptedImportDecisions decisions;
    CImportRun run(&target, &source, &decisions);
    run.m_bAutomatic = TRUE;
    const CImportRun::ERunOutcome nOutcome = run.Run(path.c_str());
    EXPECT_EQ(0, decisions.m_warnings.GetSize()) << decisions.m_warnings[0].GetString();
    return nOutcome;
}

// A contact named by an animal's breeder or owner link and listed again in the contacts
// table (or already in the database) is one contact, which takes the table's values.
TEST_F(OpsxImport, AContactNamedByALinkAndAgainByTheContactsTableIsStoredOnce)
{
    const std::string annAsBreeder = "<g><f fid='631'>Mrs</f><f fid='632'>Ann</f><f fid='633'>Smith</f></g>";
    const std::string annAsOwner = "<g><f fid='635'>Mrs</f><f fid='636'>Ann</f><f fid='637'>Smith</f></g>";
    const std::string annInTable = "<record><g><f fid='202'>Mrs</f><f fid='203'>Ann</f><f fid='204'>Smith</f></g>"
                                   "<f fid='213'>01234 567</f></record>";
    const std::string bobInTable = "<record><g><f fid='202'>Mr</f><f fid='203'>Bob</f><f fid='204'>Smith</f></g>"
                                   "</record>";
    struct Case {
        const char* pszName;
        std::string animals;
        std::string contacts;
        BOOL bAnnAlreadyStored;
        int nContacts;
        const char* pszPhone;
    };
    const Case cases[] = {
        {"breeder link then table", "<record><f fid='500'>Rex</f>" + annAsBreeder + "</record>", annInTable, FALSE, 1,
         "01234 567"},
        {"breeder and owner of two animals",
         "<record><f fid='500'>Rex</f>" + annAsBreeder + "</record><record><f fid='500'>Dot</f>" + annAsOwner +
             annAsBreeder + "</record>",
         annInTable, FALSE, 1, "01234 567"},
        {"already in the database", "<record><f fid='500'>Rex</f>" + annAsBreeder + "</record>", annInTable, TRUE, 1,
         "01234 567"},
        {"another person of the same surname", "<record><f fid='500'>Rex</f>" + annAsBreeder + "</record>",
         annInTable + bobInTable, FALSE, 2, "01234 567"},
        {"link only", "<record><f fid='500'>Rex</f>" + annAsBreeder + "</record>", "", FALSE, 1, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        CBoxScript boxes;
        std::unique_ptr<CKnDoc> pTarget = NewDatabase();
        if (test.bAnnAlreadyStored)
            AddContact(*pTarget, "Mrs", "Ann", "Smith");
        const std::string bytes = std::string(kOpsxHead) + "<t tid='1'>" + test.animals + "</t><t tid='2'>" +
                                  test.contacts + "</t></data></opsg>";
        ASSERT_EQ(CImportRun::RUN_COMPLETED, ImportThroughEngine(*pTarget, bytes, "contacts.xml"));
        CReg& contacts = pTarget->GetContacts();
        EXPECT_EQ(test.nContacts, contacts.GetAllocationMap().GetCount());
        DWORD nAnn = NO_RECORD;
        const CRegMap& map = contacts.GetAllocationMap();
        for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1))
            if (contacts.GetEnt(n)->GetFieldText(c_str_forename) == "Ann")
                nAnn = n;
        ASSERT_NE(NO_RECORD, nAnn);
        EXPECT_EQ(test.pszPhone, std::string(contacts.GetEnt(nAnn)->GetFieldText(c_strtel_phone).GetString()));
        CReg& animals = pTarget->GetAnimals();
        const CRegMap& animalMap = animals.GetAllocationMap();
        for (DWORD n = animalMap.FindNextSet(0); n < NO_RECORD; n = animalMap.FindNextSet(n + 1)) {
            EXPECT_EQ(nAnn, animals.GetEnt(n)->GetRefField(a_refcontact_breeder))
                << animals.GetEnt(n)->GetFieldText(a_str_name).GetString();
        }
    }
}

} // namespace
