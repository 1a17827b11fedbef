// The character sets of an interchange (OPSX) file: the encodings the reader adds to
// expat's own (ISO-8859-15 and Windows-1252, each by its usual names in any case), each
// character of names, notes and attribute values coming in as the file's encoding has it,
// a character the program's text cannot hold replaced by "?" and listed as the text
// imports list theirs, and a byte that is no character of the encoding the file is read
// in (the one it declares, or UTF-8 for a file that declares none) named in the message
// that stops the import. What the run lists is what went into the database: the characters
// replaced in the records imported, and each text of them that was cut.
#include "tests/interchange/import_test_support.h"

#include "interchange/import_opsx_source.h"
#include "interchange/import_pass.h"
#include "interchange/opsx_byte_encoding.h"
#include "interchange/opsx_reader.h"
#include "interchange/scripted_import_decisions.h"
#include "storage/tokenized_string.h"

#include <set>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kNothingImported[] = "No data was imported.";

std::string Declaration(const std::string& encoding)
{
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\r\n\r\n";
}

std::string OpsxFile(const std::string& encoding, const std::string& animals)
{
    return Declaration(encoding) + "<opsg version='2' source='kennora'>\r\n<definition/>\r\n<data>\r\n<t tid='1'>\r\n" +
           animals + "</t>\r\n</data>\r\n</opsg>\r\n";
}

std::string EncodingScratchPath(const char* pszName)
{
    const std::string folder = ::testing::TempDir() + "stirpex-opsx-encoding-" + std::to_string(::getpid());
    ::mkdir(folder.c_str(), 0700);
    return folder + "/" + pszName;
}

// Goes through the pass as a user in the "Importing" window would: Skip on the records of
// those numbers, Skip All at the record of that number (0: never), Add on the others.
class COpsxSkippingDecisions : public CScriptedImportDecisions {
public:
    std::set<int> m_skipped;
    int m_nSkipAllAt = 0;

    void RunPass(CImportPass& pass) override
    {
        while (pass.IsPassActive() && !pass.IsFinished()) {
            if (pass.m_nRecordNumber == m_nSkipAllAt)
                pass.EndPass(TRUE);
            else if (m_skipped.count(pass.m_nRecordNumber) > 0 || pass.ImportCurrentRecord())
                pass.MoveToNextRecord();
            else
                pass.CancelPass();
        }
    }
};

class OpsxEncoding : public ImportTest {
protected:
    struct Imported {
        CImportRun::ERunOutcome nOutcome = CImportRun::RUN_NOT_STARTED;
        std::vector<std::string> warnings;
        // The run's errors and warnings list, each line marked "E" or "W".
        std::vector<std::string> runMessages;
    };

    // The bytes written to a file and imported through the engine (automatic, headless)
    // into the test's database.
    Imported Import(const std::string& bytes)
    {
        CScriptedImportDecisions decisions;
        return Import(bytes, decisions);
    }
    Imported Import(const std::string& bytes, CScriptedImportDecisions& decisions)
    {
        const std::string path = EncodingScratchPath("encoding.xml");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        CImportOPSXSource source(Doc());
        source.m_options.m_nImportContacts = 1;
        CImportRun run(&Doc(), &source, &decisions);
        run.m_bAutomatic = TRUE;
        Imported imported;
        imported.nOutcome = run.Run(path.c_str());
        for (INT_PTR i = 0; i < decisions.m_warnings.GetSize(); ++i)
            imported.warnings.push_back(decisions.m_warnings[i].GetString());
        for (INT_PTR i = 0; i < decisions.m_runMessages.GetSize(); ++i)
            imported.runMessages.push_back(decisions.m_runMessages[i].GetString());
        return imported;
    }
};

TEST_F(OpsxEncoding, ADeclarationNamesAnAddedEncodingByItsNames)
{
    struct Case {
        const char* pszName;
        const char* pszFound; // null: refused (left to expat, which knows it or not)
    };
    const Case cases[] = {
        {"ISO-8859-15", "ISO-8859-15"}, // as the export writes it
        {"iso-8859-15", "ISO-8859-15"},
        {"Iso-8859-15", "ISO-8859-15"},
        {"ISO_8859-15", "ISO-8859-15"},
        {"iso8859-15", "ISO-8859-15"},
        {"latin-9", "ISO-8859-15"},
        {"Latin9", "ISO-8859-15"},
        {"LATIN9", "ISO-8859-15"},
        {"ISO-8859-1", nullptr}, // expat's own
        {"ISO-8859-15 ", nullptr},
        {"latin 9", nullptr},
        {"ISO-8859-5", nullptr},
        {"windows-1252", "Windows-1252"},
        {"Windows-1252", "Windows-1252"},
        {"WINDOWS-1252", "Windows-1252"},
        {"cp1252", "Windows-1252"},
        {"CP1252", "Windows-1252"},
        {"x-cp1252", "Windows-1252"},
        {"X-Cp1252", "Windows-1252"},
        {"windows-1250", nullptr},
        {"windows1252", nullptr},
        {"cp-1252", nullptr},
        {"1252", nullptr},
        {"", nullptr},
        {"UTF-8", nullptr},
        {"US-ASCII", "US-ASCII"}, // expat's own, named by the table all the same
        {"ascii", "US-ASCII"},
        {"ASCII", "US-ASCII"},
        {"ANSI_X3.4-1968", "US-ASCII"},
        {"cp367", "US-ASCII"},
        {"ascii7", nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        const COpsxByteEncoding* pEncoding = COpsxByteEncoding::Find(test.pszName);
        ASSERT_EQ(test.pszFound != nullptr, pEncoding != nullptr);
        if (pEncoding != nullptr) {
            EXPECT_STREQ(test.pszFound, pEncoding->GetName());
        }
    }
    EXPECT_EQ(nullptr, COpsxByteEncoding::Find(nullptr));
}

// The program's text is Windows-1252: every character of a Windows-1252 file comes in as
// the very byte the file holds, in a value's text and in an attribute's value alike.
TEST_F(OpsxEncoding, EveryCharacterOfAWindows1252FileComesInAsTheByteItIs)
{
    std::string characters;
    for (int ch = '!'; ch <= 0xFF; ++ch)
        if (ch != '<' && ch != '&' && ch != '\'' && ch != 0x81 && ch != 0x8D && ch != 0x8F && ch != 0x90 && ch != 0x9D)
            characters += char(ch);
    ASSERT_EQ(215u, characters.size());
    for (const char* pszEncoding : {"windows-1252", "cp1252", "X-CP1252"}) {
        SCOPED_TRACE(pszEncoding);
        // The value's text, and a currency's format whose symbol is the euro sign.
        const std::string bytes = OpsxFile(pszEncoding, "<record><f fid='500'>" + characters + "</f><f fid='804'>" +
                                                            characters + "&#013;" + characters +
                                                            "</f><f fid='31' format=' \x80%a.%b '>\x80"
                                                            "12.50</f></record>\r\n");
        COpsxReader reader(Doc(), TRUE, nullptr);
        reader.OpenBytes(bytes.data(), bytes.size());
        CString strError;
        ASSERT_EQ(COpsxReader::READ_RECORD, reader.ReadNext(strError)) << strError.GetString();
        std::unique_ptr<CImportOPSXCachedRecord> pRecord = reader.TakeRecord();
        std::map<EField, std::string> values;
        for (INT_PTR i = 0; i < pRecord->GetCount(); ++i)
            values[pRecord->GetValue(i)->GetField()] = pRecord->GetValue(i)->GetCanonicalText().GetString();
        EXPECT_EQ(characters, values[a_str_name]);
        EXPECT_EQ(characters + "\r\n" + characters, values[g_strmulti_notes]);
        EXPECT_EQ(1u, values.count(g_currency_u1)) << "the euro sign of the format is the value's";
    }
}

// Files of names and notes with the euro sign, the ligature oe, one half, curly quotes,
// dashes and the ellipsis, in each name of Windows-1252 and in ISO-8859-15, imported into
// the database and read back from it; a file in an encoding no table holds imports nothing.
TEST_F(OpsxEncoding, NamesAndNotesOfEachEncodingAreStoredAsTheFileHasThem)
{
    // The texts in the program's code page (Windows-1252).
    const std::string name = "C\x9Cur \x80 \xBD"; // Cœur € ½
    const std::string notes = "\x93"
                              "Best\x94 in show \x96 twice\x85\r\nM\xFCller\x92s \x8C"; // “Best” … Müller’s Œ
    const std::string breeder = "L\xE9vesque \x9C";                                     // Lévesque œ
    auto record = [](const std::string& strName, const std::string& strNotes, const std::string& strBreeder,
                     const std::string& strEuro) {
        return "<record><f fid='500'>" + strName + "</f><f fid='804'>" + strNotes + "</f><g><f fid='633'>" +
               strBreeder + "</f></g><f fid='31' format='" + strEuro + "%a.%b'>" + strEuro + "7.25</f></record>\r\n";
    };
    const std::string asWindows1252 = record(name,
                                             "\x93"
                                             "Best\x94 in show \x96 twice\x85&#013;M\xFCller\x92s \x8C",
                                             breeder, "\x80");
    // ISO-8859-15 has the euro sign, oe and OE, not the quotation marks, dashes and ellipsis.
    const std::string asLatin9 =
        record("C\xBDur \xA4 &#189;", "&#8220;Best&#8221; in show &#8211; twice&#8230;&#013;M\xFCller&#8217;s \xBC",
               "L\xE9vesque \xBD", "\xA4");
    struct Case {
        const char* pszEncoding;
        std::string animals;
        int nAnimals;
    };
    const Case cases[] = {
        {"windows-1252", asWindows1252, 1}, {"Windows-1252", asWindows1252, 1}, {"WINDOWS-1252", asWindows1252, 1},
        {"cp1252", asWindows1252, 1},       {"CP1252", asWindows1252, 1},       {"x-cp1252", asWindows1252, 1},
        {"X-CP1252", asWindows1252, 1},     {"ISO-8859-15", asLatin9, 1},       {"iso-8859-15", asLatin9, 1},
        {"Latin-9", asLatin9, 1},           {"windows-1250", asWindows1252, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszEncoding);
        m_pDoc = NewDatabase();
        const Imported imported = Import(OpsxFile(test.pszEncoding, test.animals));
        ASSERT_EQ(test.nAnimals, AnimalCount());
        if (test.nAnimals == 0) {
            ASSERT_EQ(2u, imported.warnings.size());
            EXPECT_EQ("XML parse error near line 1: unknown encoding", imported.warnings[0]);
            EXPECT_EQ(0u, imported.warnings[1].find(kNothingImported)) << imported.warnings[1];
            continue;
        }
        EXPECT_EQ(CImportRun::RUN_COMPLETED, imported.nOutcome);
        EXPECT_TRUE(imported.warnings.empty()) << imported.warnings[0];
        const auto animals =
            RecordTexts(Animals(), a_str_name, {g_strmulti_notes, a_refcontact_breeder, g_currency_u1});
        ASSERT_EQ(1u, animals.count(name));
        EXPECT_EQ(notes, animals.at(name).at(g_strmulti_notes));
        EXPECT_EQ(breeder, animals.at(name).at(a_refcontact_breeder));
        EXPECT_FALSE(animals.at(name).at(g_currency_u1).empty()) << "the euro sign of the format is the value's";
    }
}

// A byte that Windows-1252 leaves undefined is no character: it never comes in as another,
// and the import stops at it saying which byte it is and where, keeping the records before.
TEST_F(OpsxEncoding, AByteWindows1252LeavesUndefinedStopsTheImportByName)
{
    const std::string good = "<record><f fid='500'>Rex \x80</f></record>\r\n";
    for (const BYTE chUndefined : {BYTE(0x81), BYTE(0x8D), BYTE(0x8F), BYTE(0x90), BYTE(0x9D)}) {
        const std::string undefined(1, char(chUndefined));
        char szHex[8];
        std::snprintf(szHex, sizeof(szHex), "0x%02X", chUndefined);
        const std::string what =
            std::string("byte ") + szHex + " is not valid Windows-1252, the encoding the file declares";
        struct Case {
            const char* pszWhere;
            std::string animals;
            int nAnimals;
            std::string warning;
        };
        // The file's lines: the declaration, an empty line, "opsg", "definition", "data", "t",
        // then one line per record.
        const Case cases[] = {
            {"in the second record's name", good + "<record><f fid='500'>D" + undefined + "t</f></record>\r\n", 1,
             "XML parse error near line 8: " + what + "\n\n1 record read before the error is kept."},
            {"in an attribute of the third record",
             good + good.substr(0, 21) + "Dot</f></record>\r\n<record><f fid='500' short='" + undefined +
                 "'>Max</f></record>\r\n",
             2, "XML parse error near line 9: " + what + "\n\n2 records read before the error are kept."},
            {"in the first record's notes",
             "<record><f fid='500'>Rex</f><f fid='804'>" + undefined + "</f></record>\r\n", 0,
             "XML parse error near line 7: " + what},
        };
        for (const Case& test : cases) {
            SCOPED_TRACE(szHex + std::string(" ") + test.pszWhere);
            m_pDoc = NewDatabase();
            const Imported imported = Import(OpsxFile("windows-1252", test.animals));
            EXPECT_EQ(test.nAnimals, AnimalCount());
            ASSERT_EQ(test.nAnimals > 0 ? 1u : 2u, imported.warnings.size());
            EXPECT_EQ(test.warning, imported.warnings[0]);
            if (test.nAnimals == 0) {
                EXPECT_EQ(0u, imported.warnings[1].find(kNothingImported)) << imported.warnings[1];
            } else {
                EXPECT_EQ(CImportRun::RUN_COMPLETED, imported.nOutcome);
                EXPECT_NE(NO_RECORD, Animal("Rex \x80"));
            }
        }
    }
}

// A character the program's text (Windows-1252) cannot hold becomes "?", as in a text
// file's import, wherever the file puts it into a value (its text, by a reference, an
// attribute read into it), and the run lists how many, first, in the text imports' words;
// what the program never reads is not counted, and accents written as marks after their
// letter join it.
TEST_F(OpsxEncoding, ACharacterTheCodePageCannotHoldIsReplacedAndListed)
{
    const std::string one = "W1 character that the database cannot hold was replaced by \"?\".";
    const std::string two = "W2 characters that the database cannot hold were replaced by \"?\".";
    const std::string three = "W3 characters that the database cannot hold were replaced by \"?\".";
    const std::string ownSire = "E'Narcissus' refers to itself as sire. An animal cannot be its own sire or dam. The "
                                "sire link to itself was not imported.";
    struct Case {
        const char* pszWhat;
        const char* pszEncoding;
        std::string animals;
        std::string name; // as stored
        std::string notes;
        std::vector<std::string> runMessages;
    };
    auto record = [](const std::string& strName, const std::string& strNotes) {
        return "<record><f fid='500'>" + strName + "</f><f fid='804'>" + strNotes + "</f></record>\r\n";
    };
    const Case cases[] = {
        // Cyrillic De, the CJK ideograph for dog.
        {"Cyrillic and CJK in UTF-8", "UTF-8", record("Rex \xD0\x94", "\xE7\x8A\xAC!"), "Rex ?", "?!", {two}},
        {"by references", "UTF-8", record("Rex &#1044;", "&#x72AC;&#x1F415;"), "Rex ?", "??", {three}},
        {"in two records", "UTF-8", record("Rex \xD0\x94", "ok") + record("Max", "\xE7\x8A\xAC"), "Rex ?", "ok", {two}},
        {"an ISO-8859-1 file's reference",
         "ISO-8859-1",
         record("Rex", "\xE9 &#8364; &#8212; &#1044;"),
         "Rex",
         "\xE9 \x80 \x97 ?",
         {one}},
        // 0x80 to 0x9F are C1 controls in ISO-8859-15 (a Windows-1252 file's quotation
        // marks, declared so by mistake), never an inverted exclamation mark.
        {"an ISO-8859-15 file's C1 control", "ISO-8859-15", record("Rex", "\x93quoted\x94"), "Rex", "?quoted?", {two}},
        {"in an attribute read into a value",
         "UTF-8",
         "<record><f fid='500' short='\xD0\x94'>Rex</f><f fid='804'>ok</f></record>\r\n",
         "Rex",
         "ok",
         {one}},
        {"listed before the pedigree's findings",
         "UTF-8",
         "<record><f fid='500'>Narcissus</f><f fid='506'>Narcissus</f><f fid='804'>\xD0\x94</f></record>\r\n",
         "Narcissus",
         "?",
         {one, ownSire}},
        {"where the program never reads",
         "UTF-8",
         "<record \xD0\x94='\xD0\x94'><f fid='500'>Rex</f>\xD0\x94<f fid='804'>ok</f>"
         "<\xD0\x94 a='\xD0\x94'>\xD0\x94</\xD0\x94></record>\r\n",
         "Rex",
         "ok",
         {}},
        {"accents as marks after their letter",
         "UTF-8",
         record("Rene\xCC\x81", "Zoe&#776; e&#x301;"),
         "Ren\xE9",
         "Zo\xEB \xE9",
         {}},
        {"a mark no letter of the code page takes", "UTF-8", record("Rex", "q\xCC\x81"), "Rex", "?", {one}},
        {"nothing replaced", "UTF-8", record("Rex \xC3\xA9", "\xE2\x82\xAC"), "Rex \xE9", "\x80", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszWhat);
        m_pDoc = NewDatabase();
        const Imported imported = Import(OpsxFile(test.pszEncoding, test.animals));
        EXPECT_EQ(CImportRun::RUN_COMPLETED, imported.nOutcome);
        EXPECT_TRUE(imported.warnings.empty()) << imported.warnings[0];
        EXPECT_EQ(test.runMessages, imported.runMessages);
        const auto animals = RecordTexts(Animals(), a_str_name, {g_strmulti_notes});
        ASSERT_EQ(1u, animals.count(test.name));
        EXPECT_EQ(test.notes, animals.at(test.name).at(g_strmulti_notes));
    }
}

// A byte that is no UTF-8 in a file read as UTF-8 (a Windows-1252 or Latin-1 file that
// declares no encoding, or one that declares UTF-8) stops the import with a message in the
// program's words that names the byte, its line and why the file was read as UTF-8; no
// other encoding is guessed. Other faults keep the parser's words.
TEST_F(OpsxEncoding, AByteThatIsNotUtf8IsNamedWithItsLineAndWhyUtf8)
{
    const std::string undeclared = "; the file declares no encoding, so it was read as UTF-8";
    const std::string declared = ", the encoding the file declares";
    const std::string kept = "\n\n1 record read before the error is kept.";
    const std::string good = "<record><f fid='500'>Rex</f></record>\r\n";
    auto file = [](const std::string& declaration, const std::string& animals) {
        return declaration + "<opsg version='2' source='kennora'>\r\n<definition/>\r\n<data>\r\n<t tid='1'>\r\n" +
               animals + "</t>\r\n</data>\r\n</opsg>\r\n";
    };
    // UTF-16 (big-endian, with its mark) of the text, with U+FFFF (no character) where the
    // text has "~".
    auto utf16 = [](const std::string& text) {
        std::string bytes = "\xFE\xFF";
        for (const char ch : text)
            bytes += ch == '~' ? std::string("\xFF\xFF") : std::string(1, '\0') + ch;
        return bytes;
    };
    struct Case {
        const char* pszWhat;
        std::string bytes;
        int nAnimals;
        std::string warning;
    };
    // Without a declaration the records start on line 5, after one on line 7.
    const Case cases[] = {
        {"Windows-1252 without a declaration", file("", good + "<record><f fid='500'>Ren\xE9</f></record>\r\n"), 1,
         "XML parse error near line 6: byte 0xE9 is not valid UTF-8" + undeclared + kept},
        {"the euro sign of Windows-1252", file("", "<record><f fid='500'>\x80 5</f></record>\r\n"), 0,
         "XML parse error near line 5: byte 0x80 is not valid UTF-8" + undeclared},
        {"in an attribute",
         file("",
              good + "<record><f fid='500'>Dot</f></record>\r\n<record><f fid='500' short='\xFC'>Max</f></record>\r\n"),
         2,
         "XML parse error near line 7: byte 0xFC is not valid UTF-8" + undeclared +
             "\n\n2 records read before the error are kept."},
        {"a declaration without an encoding",
         file("<?xml version=\"1.0\"?>\r\n\r\n", good + "<record><f fid='500'>M\xFCller</f></record>\r\n"), 1,
         "XML parse error near line 8: byte 0xFC is not valid UTF-8" + undeclared + kept},
        {"a lead byte whose sequence breaks off", file("", good + "<record><f fid='500'>A\xC3(</f></record>\r\n"), 1,
         "XML parse error near line 6: byte 0xC3 is not valid UTF-8" + undeclared + kept},
        {"an overlong form", file("", good + "<record><f fid='500'>A\xC0\xAF</f></record>\r\n"), 1,
         "XML parse error near line 6: byte 0xC0 is not valid UTF-8" + undeclared + kept},
        {"declared UTF-8", OpsxFile("UTF-8", good + "<record><f fid='500'>Ren\xE9</f></record>\r\n"), 1,
         "XML parse error near line 8: byte 0xE9 is not valid UTF-8" + declared + kept},
        {"declared utf-8", OpsxFile("utf-8", good + "<record><f fid='500'>Ren\xE9</f></record>\r\n"), 1,
         "XML parse error near line 8: byte 0xE9 is not valid UTF-8" + declared + kept},
        {"no character in UTF-16", utf16(file("", good + "<record><f fid='500'>~A</f></record>\r\n")), 1,
         "XML parse error near line 6: not well-formed (invalid token)" + kept},
        {"a fault of another kind", file("", good + "<record><f fid='500'>Rex</f><1/></record>\r\n"), 1,
         "XML parse error near line 6: not well-formed (invalid token)" + kept},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszWhat);
        m_pDoc = NewDatabase();
        const Imported imported = Import(test.bytes);
        EXPECT_EQ(test.nAnimals, AnimalCount());
        ASSERT_EQ(test.nAnimals > 0 ? 1u : 2u, imported.warnings.size());
        EXPECT_EQ(test.warning, imported.warnings[0]);
    }
}

// A file declared US-ASCII (by any of its names) that holds a byte from 0x80 up stops the
// import with the message that names the byte and its line, as for the other encodings;
// a file of plain ASCII imports under each name.
TEST_F(OpsxEncoding, AByteBeyondAsciiInAFileDeclaredAsciiIsNamedWithItsLine)
{
    const std::string good = "<record><f fid='500'>Rex</f></record>\r\n";
    auto what = [](const char* pszByte) {
        return std::string("byte ") + pszByte + " is not valid US-ASCII, the encoding the file declares";
    };
    struct Case {
        const char* pszEncoding;
        std::string animals;
        int nAnimals;
        std::string warning; // empty: imported without a word
    };
    // The file's lines: the declaration, an empty line, "opsg", "definition", "data", "t",
    // then one line per record.
    const Case cases[] = {
        {"US-ASCII", good + "<record><f fid='500'>\x80 5</f></record>\r\n", 1,
         "XML parse error near line 8: " + what("0x80") + "\n\n1 record read before the error is kept."},
        {"us-ascii",
         good + "<record><f fid='500'>Dot</f></record>\r\n<record><f fid='500' short='\xE9'>Max</f></record>\r\n", 2,
         "XML parse error near line 9: " + what("0xE9") + "\n\n2 records read before the error are kept."},
        {"ascii", "<record><f fid='500'>Rex</f><f fid='804'>M\xFCller</f></record>\r\n", 0,
         "XML parse error near line 7: " + what("0xFC")},
        {"ANSI_X3.4-1968", good + "<record><f fid='500'>Ren\xC3\xA9</f></record>\r\n", 1,
         "XML parse error near line 8: " + what("0xC3") + "\n\n1 record read before the error is kept."},
        {"US-ASCII", good + "<record><f fid='500'>Ren&#233;</f></record>\r\n", 2, ""},
        {"ascii", good + "<record><f fid='500'>Ren&#233;</f></record>\r\n", 2, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.pszEncoding) + " " + std::to_string(test.nAnimals));
        m_pDoc = NewDatabase();
        const Imported imported = Import(OpsxFile(test.pszEncoding, test.animals));
        EXPECT_EQ(test.nAnimals, AnimalCount());
        if (test.warning.empty()) {
            EXPECT_EQ(CImportRun::RUN_COMPLETED, imported.nOutcome);
            EXPECT_TRUE(imported.warnings.empty()) << imported.warnings[0];
            EXPECT_NE(NO_RECORD, Animal("Ren\xE9"));
            continue;
        }
        ASSERT_EQ(test.nAnimals > 0 ? 1u : 2u, imported.warnings.size());
        EXPECT_EQ(test.warning, imported.warnings[0]);
    }
}

// A text that does not go into its field whole is listed with the record's line, the field
// and the characters read and kept: one beyond the longest value the import reads, one
// longer than a tokenised field (a name) holds. A field that holds any length cuts nothing.
TEST_F(OpsxEncoding, ATextCutShortIsListedWithItsLineFieldAndLengths)
{
    const int nLongest = COpsxReader::MAX_VALUE_CHARS;
    const int nNameHolds = TOKENIZED_MAX_PLAIN;
    auto cutToField = [](int nLine, const char* pszField, int nRead, int nKept) {
        return "WLine " + std::to_string(nLine) + ": the text of the " + pszField + " field was cut from " +
               std::to_string(nRead) + " characters to " + std::to_string(nKept) + ", the most the field holds.";
    };
    auto cutToValue = [](int nLine, const char* pszField, int nRead, int nKept) {
        return "WLine " + std::to_string(nLine) + ": the text of the " + pszField + " field was cut from " +
               std::to_string(nRead) + " characters to " + std::to_string(nKept) +
               ", the most the import reads of one value.";
    };
    auto record = [](const std::string& strName, const std::string& strNotes) {
        return "<record><f fid='500'>" + strName + "</f><f fid='804'>" + strNotes + "</f></record>\r\n";
    };
    const std::string rex = record("Rex", "ok");
    struct Case {
        const char* pszWhat;
        std::string animals;
        size_t nNameLength; // of the last animal's name, as stored
        size_t nNotesLength;
        std::vector<std::string> runMessages;
    };
    // The records start on line 7.
    const Case cases[] = {
        {"notes beyond the longest value",
         rex + record("Max", std::string(size_t(nLongest) + 5, 'n')),
         3,
         size_t(nLongest),
         {cutToValue(8, "Notes", nLongest + 5, nLongest)}},
        {"notes beyond the longest value, with a line end cut off",
         record("Max", std::string(size_t(nLongest), 'n') + "&#013;more"),
         3,
         size_t(nLongest),
         {cutToValue(7, "Notes", nLongest + 6, nLongest)}},
        {"a name longer than the field holds",
         rex + record("Dot", "ok") + record(std::string(40000, 'x'), "ok"),
         size_t(nNameHolds),
         2,
         {cutToField(9, "Name", 40000, nNameHolds)}},
        {"a name beyond the longest value",
         record(std::string(size_t(nLongest) + 7, 'x'), "ok"),
         size_t(nNameHolds),
         2,
         {cutToField(7, "Name", nLongest + 7, nNameHolds)}},
        {"a name the field holds once trimmed",
         record("  " + std::string(size_t(nNameHolds), 'x') + "  ", "ok"),
         size_t(nNameHolds),
         2,
         {}},
        {"long notes the field holds", record("Max", std::string(40000, 'n')), 3, 40000, {}},
        {"a cut and a replaced character",
         record("Max \xD0\x94", std::string(size_t(nLongest) + 1, 'n')),
         5,
         size_t(nLongest),
         {"W1 character that the database cannot hold was replaced by \"?\".",
          cutToValue(7, "Notes", nLongest + 1, nLongest)}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszWhat);
        m_pDoc = NewDatabase();
        const Imported imported = Import(OpsxFile("UTF-8", test.animals));
        EXPECT_EQ(CImportRun::RUN_COMPLETED, imported.nOutcome);
        EXPECT_TRUE(imported.warnings.empty()) << imported.warnings[0];
        EXPECT_EQ(test.runMessages, imported.runMessages);
        // What the database keeps, read back from the records as stored.
        m_pDoc = Reopen(Doc());
        const auto animals = RecordTexts(Animals(), a_str_name, {g_strmulti_notes});
        size_t nNameLength = 0;
        size_t nNotesLength = 0;
        for (const auto& [name, fields] : animals)
            if (name != "Rex" && name != "Dot") {
                nNameLength = name.size();
                nNotesLength = fields.at(g_strmulti_notes).size();
            }
        EXPECT_EQ(test.nNameLength, nNameLength);
        EXPECT_EQ(test.nNotesLength, nNotesLength);
    }
}

// The reader notes with each record what its reading found: the characters of its values
// replaced, and its texts cut with the line the record starts on; a record it does not
// hand over (no value the import takes) hands over nothing of it either.
TEST_F(OpsxEncoding, TheReaderNotesWhatEachRecordFound)
{
    const int nLongest = COpsxReader::MAX_VALUE_CHARS;
    struct Found {
        int nUnheld;
        int nCut; // texts cut
        int nLine;
        int nRead;
        int nKept;
    };
    struct Case {
        const char* pszWhat;
        std::string animals;
        std::vector<Found> records;
    };
    const Case cases[] = {
        {"nothing",
         "<record><f fid='500'>Rex</f></record>\r\n<record><f fid='500'>Max</f></record>\r\n",
         {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
        {"each record its own",
         "<record><f fid='500'>Rex \xD0\x94</f></record>\r\n<record><f fid='500'>Max</f>\r\n<f fid='804'>"
         "\xD0\x94\xD0\x94</f></record>\r\n",
         {{1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}}},
        {"a record with no value the import takes",
         "<record><f fid='500'>Rex</f></record>\r\n<record><f fid='99999'>\xD0\x94</f></record>\r\n<record><f "
         "fid='500'>Max \xD0\x94</f></record>\r\n",
         {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}}},
        {"a cut on the record's own line",
         "<record><f fid='500'>Rex</f></record>\r\n<record>\r\n<f fid='500'>Max</f><f fid='804'>" +
             std::string(size_t(nLongest) + 3, 'n') + "</f></record>\r\n",
         {{0, 0, 0, 0, 0}, {0, 1, 8, nLongest + 3, nLongest}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszWhat);
        const std::string bytes = OpsxFile("UTF-8", test.animals);
        COpsxReader reader(Doc(), TRUE, nullptr);
        reader.OpenBytes(bytes.data(), bytes.size());
        std::vector<Found> records;
        CString strError;
        while (reader.ReadNext(strError) == COpsxReader::READ_RECORD) {
            COpsxRecordFindings findings;
            ASSERT_NE(nullptr, reader.TakeRecord(&findings));
            Found found{findings.replaced.nUnheld, int(findings.cutTexts.size()), 0, 0, 0};
            if (!findings.cutTexts.empty()) {
                found.nLine = findings.cutTexts[0].nLine;
                found.nRead = findings.cutTexts[0].nRead;
                found.nKept = findings.cutTexts[0].nKept;
                EXPECT_EQ(g_strmulti_notes, findings.cutTexts[0].nField);
                EXPECT_FALSE(findings.cutTexts[0].bFieldLimit);
            }
            records.push_back(found);
        }
        EXPECT_TRUE(strError.IsEmpty()) << strError.GetString();
        ASSERT_EQ(test.records.size(), records.size());
        for (size_t i = 0; i < records.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(test.records[i].nUnheld, records[i].nUnheld);
            EXPECT_EQ(test.records[i].nCut, records[i].nCut);
            EXPECT_EQ(test.records[i].nLine, records[i].nLine);
            EXPECT_EQ(test.records[i].nRead, records[i].nRead);
            EXPECT_EQ(test.records[i].nKept, records[i].nKept);
        }
    }
}

// The characters replaced, and the texts cut, are listed only for the records imported:
// not for those the user skipped or left with Skip All (which the reading may already
// have read ahead), those with no value the import takes, nor the one a damaged file
// breaks off in.
TEST_F(OpsxEncoding, OnlyTheRecordsImportedCountTheirReplacedCharacters)
{
    const std::string one = "W1 character that the database cannot hold was replaced by \"?\".";
    const std::string two = "W2 characters that the database cannot hold were replaced by \"?\".";
    const std::string cutMax =
        "WLine 8: the text of the Notes field was cut from " + std::to_string(COpsxReader::MAX_VALUE_CHARS + 1) +
        " characters to " + std::to_string(COpsxReader::MAX_VALUE_CHARS) + ", the most the import reads of one value.";
    auto record = [](const std::string& strName, const std::string& strNotes) {
        return "<record><f fid='500'>" + strName + "</f><f fid='804'>" + strNotes + "</f></record>\r\n";
    };
    // Records on lines 7 to 10: Rex, Max, Dot, Kit.
    const std::string four =
        record("Rex \xD0\x94", "ok") +
        record("Max", "\xD0\x94\xD0\x94" + std::string(size_t(COpsxReader::MAX_VALUE_CHARS) - 1, 'n')) +
        record("Dot", "ok") + record("Kit", "\xE7\x8A\xAC");
    struct Case {
        const char* pszWhat;
        std::string animals;
        std::set<int> skipped;
        int nSkipAllAt;
        int nAnimals;
        std::vector<std::string> runMessages;
    };
    const Case cases[] = {
        {"every record imported",
         four,
         {},
         0,
         4,
         {"W4 characters that the database cannot hold were replaced by \"?\".", cutMax}},
        {"the second skipped", four, {2}, 0, 3, {two}},
        {"the first and the last skipped", four, {1, 4}, 0, 2, {two, cutMax}},
        {"Skip All at the second", four, {}, 2, 1, {one}},
        {"Skip All at the first", four, {}, 1, 0, {}},
        {"a record with no value the import takes",
         record("Rex", "ok") + "<record><f fid='99999'>\xD0\x94</f><f fid='88888'>\xD0\x94</f></record>\r\n" +
             record("Max \xD0\x94", "ok"),
         {},
         0,
         2,
         {one}},
        {"a damaged file breaks off in a record",
         record("Rex \xD0\x94", "ok") + "<record><f fid='500'>Max \xD0\x94 \xFF</f></record>\r\n",
         {},
         0,
         1,
         {one}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszWhat);
        m_pDoc = NewDatabase();
        COpsxSkippingDecisions decisions;
        decisions.m_skipped = test.skipped;
        decisions.m_nSkipAllAt = test.nSkipAllAt;
        const Imported imported = Import(OpsxFile("UTF-8", test.animals), decisions);
        EXPECT_EQ(test.nAnimals, AnimalCount());
        EXPECT_EQ(test.runMessages, imported.runMessages);
    }
}

} // namespace
