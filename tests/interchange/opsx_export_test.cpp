// The export to the interchange (OPSX) file: the exact lines, the escapes of texts and
// attributes, what the choices leave out, and that a failed export leaves no file of its
// own and keeps an earlier one whole.
#include "tests/interchange/import_test_support.h"

#include "fields/currency_field_val.h"
#include "fields/field_family_support.h"
#include "foundation/currency_amount.h"
#include "foundation/date.h"
#include "interchange/import_opsx_options.h"
#include "interchange/opsx_export.h"
#include "platform/core/file_faults.h"
#include "records/contact_ent.h"
#include "storage/ent_scope.h"
#include "tests/support/scratch_directory.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// The folder name carries the process id, so test processes running at once do not write over each
// other's files. The result of mkdir is not looked at, so a second call that finds the folder
// already there simply goes on.
std::string ExportScratchPath(const char* pszName)
{
    const std::string folder = ::testing::TempDir() + "stirpex-opsx-export-" + std::to_string(::getpid());
    ::mkdir(folder.c_str(), 0700);
    return folder + "/" + pszName;
}

// Binary mode keeps CR LF and the high bytes as they are on disk, which the line and character
// checks rely on. A file that cannot be opened gives an empty string, the same as an empty file.
std::string ExportedBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Splits at CR LF only, so a lone CR or LF stays inside its line. Empty lines in the middle are
// kept, but a closing CR LF adds no empty line: "a\r\n\r\nb\r\n" gives "a", "" and "b". That is
// why the last entry of an export can be compared with its closing tag.
std::vector<std::string> ExportedLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t nStart = 0;
    for (size_t nEnd = bytes.find("\r\n"); nEnd != std::string::npos; nEnd = bytes.find("\r\n", nStart)) {
        lines.push_back(bytes.substr(nStart, nEnd - nStart));
        nStart = nEnd + 2;
    }
    if (nStart < bytes.size())
        lines.push_back(bytes.substr(nStart));
    return lines;
}

// The lines from the first that equals `first` to the first after it that equals `last`.
std::vector<std::string> LinesBetween(const std::vector<std::string>& lines, const std::string& first,
                                      const std::string& last)
{
    // Lines are compared whole, so the leading spaces of the indentation must match too. Without
    // the first line the result is empty.
    auto pBegin = std::find(lines.begin(), lines.end(), first);
    if (pBegin == lines.end())
        return {};
    auto pEnd = std::find(pBegin, lines.end(), last);
    // The closing line is part of the result, hence the step of one past it. If it is missing,
    // everything to the end is returned, and the end iterator itself must not be advanced.
    return std::vector<std::string>(pBegin, pEnd == lines.end() ? pEnd : pEnd + 1);
}

// The date is written as eight digits with leading zeros, so 5 March 2024 becomes 20240305.
std::string DateFid(int nFid, const CDate& date)
{
    char text[64];
    std::snprintf(text, sizeof(text), "<f fid='%d'>%04d%02d%02d</f>", nFid, date.m_nYear, date.m_nMonth, date.m_nDay);
    return text;
}

// Each export here goes through a new exporter and a scope of all animals. ExportAll starts from
// no file and returns what was left, while ExportTo leaves an existing file in place, as the tests
// about earlier exports need.
class OpsxExport : public ImportTest {
protected:
    // Exports every animal with the choices; the file's bytes ("" when none was left).
    std::string ExportAll(CExportOPSXOptions options, CString* pError = nullptr, BOOL* pbDone = nullptr)
    {
        const std::string path = ExportScratchPath("export.xml");
        // An export left by an earlier call would otherwise be read as the outcome of this one,
        // and a failed run would seem to have left a file.
        std::remove(path.c_str());
        ExportTo(path, options, pError, pbDone);
        return ::access(path.c_str(), F_OK) == 0 ? ExportedBytes(path) : std::string();
    }
    // Exports every animal with the choices to the file of that name, whatever is there.
    void ExportTo(const std::string& path, CExportOPSXOptions options, CString* pError, BOOL* pbDone)
    {
        options.m_strFileName = path.c_str();
        COpsxExport exporter(Doc(), options);
        CString strError;
        // The exporter is given the address of the local text, which is copied out to the caller
        // only after the run.
        exporter.SetErrorSink(&strError);
        CEntScope scope;
        // Only animals are put in the scope. Contacts reach the file through the choices and the
        // links from the animals.
        scope.SetAllRecords(&Animals());
        const BOOL bDone = exporter.Run(scope, nullptr);
        if (pError != nullptr)
            *pError = strError;
        if (pbDone != nullptr)
            *pbDone = bDone;
    }
    static CExportOPSXOptions Choices(int nContacts, int nUserFields, const char* pszDescription = "")
    {
        CExportOPSXOptions options;
        options.m_nIncludeContacts = nContacts;
        options.m_nIncludeUserFields = nUserFields;
        options.m_strDescription = pszDescription;
        return options;
    }
};

// Builds a small database whose texts hold the characters that need escaping, then compares the
// file line by line, so a change of order, indentation or escape shows up here.
TEST_F(OpsxExport, WritesTheLinesIndentedWithTheirEscapesGroupsAndContacts)
{
    // The apostrophe and the ampersand are both there on purpose: in element text only the
    // ampersand is escaped, while in the description attribute the apostrophe becomes &#039; as
    // well.
    const DWORD nBreeder = StoreNew(Doc(), Contacts(), [](CEnt& ent) {
        ent.SetTextField(c_str_title, "Mr");
        ent.SetTextField(c_str_forename, "John");
        ent.SetTextField(c_str_surname, "O'Neil & Sons");
    });
    // No animal refers to this contact, so it must not appear; a second record would make the
    // contact table longer than the 11 lines expected below.
    StoreNew(Doc(), Contacts(), [](CEnt& ent) { ent.SetTextField(c_str_surname, "Unlinked"); });
    const DWORD nSire = AddAnimal(Doc(), "Max", 1);
    StoreNew(Doc(), Animals(), [&](CEnt& ent) {
        // Byte 80 is the euro sign in the Windows code page, and the file must carry it as byte
        // A4.
        ent.SetTextField(a_str_name, "Rex <&> \x80");
        ent.SetBOOLField(a_flag_male, TRUE);
        ent.SetRefField(a_refanimal_father, nSire);
        ent.SetRefField(a_refcontact_breeder, nBreeder);
        // The CR LF inside the note must come out as the single reference &#013;, so a note of two
        // lines still takes one line of the file.
        ent.SetTextField(g_strmulti_notes, "one <a&b>\r\ntwo");
    });
    CDate today;
    today.SetToday();
    const std::string bytes = ExportAll(Choices(1, 0, "Tom's <kennel> & \"co\""));
    ASSERT_FALSE(bytes.empty());
    // Every line ends CR LF, and the euro sign is the one byte of ISO-8859-15.
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a bare line feed at " << i;
        }
    }
    const std::vector<std::string> lines = ExportedLines(bytes);
    // Stops the test before the fixed indexes below, which would read past the end of a shorter
    // file.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>", lines[0]);
    EXPECT_EQ("", lines[1]);
    EXPECT_EQ("<opsg version='2' source='kennora' sourcever='4.20d' animal='undefined' description='Tom&#039;s "
              "&#060;kennel&#062; &#038; &#034;co&#034;'>",
              lines[2]);
    EXPECT_EQ("  <definition>", lines[3]);
    EXPECT_EQ("    <table name='Animals' tid='1'>", lines[4]);
    EXPECT_EQ("</opsg>", lines.back());

    const std::vector<std::string> rex = LinesBetween(lines, "      <record>", "      </record>");
    const std::string created = DateFid(102, today);
    // The whole block of the animal table is taken, from its opening tag to its closing one, so an
    // extra or missing record is noticed too.
    const std::vector<std::string> animalRecords = LinesBetween(lines, "    <t tid='1'>", "    </t>");
    const std::vector<std::string> expectedAnimals = {
        "    <t tid='1'>",
        "      <record>",
        "        " + created,
        "        <f fid='500'>Max</f>",
        "        <f fid='502'>1</f>",
        "      </record>",
        "      <record>",
        "        " + created,
        "        <f fid='500'>Rex &#060;&#038;&#062; \xA4</f>",
        "        <f fid='502'>1</f>",
        "        <f fid='506'>Max</f>",
        "        <g>",
        "          <f fid='630'>" +
            std::string(EscapeXmlText(static_cast<CContactEnt*>(Contacts().GetEnt(nBreeder))->GetFullName())) + "</f>",
        "          <f fid='631'>Mr</f>",
        "          <f fid='632'>John</f>",
        "          <f fid='633'>O'Neil &#038; Sons</f>",
        "        </g>",
        "        <f fid='804'>one &#060;a&#038;b&#062;&#013;two</f>",
        "      </record>",
        "    </t>",
    };
    // Max has no parents, breeder or notes, so those fields have no line at all rather than an
    // empty one. Rex names his father by name in field 506, and the breeder's fields stand
    // together in a group.
    EXPECT_EQ(expectedAnimals, animalRecords);

    // The one contact linked, its name parts as a group and its full name.
    const std::vector<std::string> contactRecords = LinesBetween(lines, "    <t tid='2'>", "    </t>");
    // The 11 lines are the table's two tags, the record's two tags, the five lines of the name
    // group and two further fields.
    ASSERT_EQ(11u, contactRecords.size());
    EXPECT_EQ("        <g>", contactRecords[3]);
    EXPECT_EQ("          <f fid='202'>Mr</f>", contactRecords[4]);
    EXPECT_EQ("          <f fid='203'>John</f>", contactRecords[5]);
    EXPECT_EQ("          <f fid='204'>O'Neil &#038; Sons</f>", contactRecords[6]);
    EXPECT_EQ("        </g>", contactRecords[7]);
    EXPECT_EQ("  </data>", lines[lines.size() - 2]);
    // The notes and wins are declared, the full-name parts and negative numbers not.
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "      <field name='Win' fid='807' type='string'/>"));
    EXPECT_NE(lines.end(),
              std::find(lines.begin(), lines.end(), "      <field name='Full Name' fid='201' type='string'/>"));
    for (const std::string& line : lines)
        EXPECT_EQ(std::string::npos, line.find("fid='-")) << line;
}

// A parent's name is made once for all its offspring: each of them names it, and the
// same exporter run again after the parent was renamed writes the new name.
TEST_F(OpsxExport, EveryOffspringNamesItsParentsAndARunAgainNamesThemAsTheyAreThen)
{
    const DWORD nSire = AddAnimal(Doc(), "Max", 1);
    const DWORD nDam = AddAnimal(Doc(), "Bella", 0);
    for (const char* pszName : {"Pup A", "Pup B", "Pup C"})
        AddAnimal(Doc(), pszName, 1, nSire, nDam);
    // This one has a father but no mother, so it adds a line for field 506 and none for 507.
    AddAnimal(Doc(), "Late pup", 0, nSire);
    CExportOPSXOptions options = Choices(0, 0);
    const std::string path = ExportScratchPath("parents.xml");
    options.m_strFileName = path.c_str();
    // One exporter serves both runs. Parent names kept from the first run would show up in the
    // second as the old name.
    COpsxExport exporter(Doc(), options);
    CString strError;
    exporter.SetErrorSink(&strError);
    // Runs the export again over the same path and returns just the father and mother lines, in
    // file order.
    auto exportedParentLines = [&]() {
        CEntScope scope;
        scope.SetAllRecords(&Animals());
        EXPECT_TRUE(exporter.Run(scope, nullptr)) << strError.GetString();
        std::vector<std::string> parents;
        for (const std::string& line : ExportedLines(ExportedBytes(path)))
            if (line.find("<f fid='506'") != std::string::npos || line.find("<f fid='507'") != std::string::npos)
                parents.push_back(line);
        return parents;
    };
    const std::string sireMax = "        <f fid='506'>Max</f>";
    const std::string damBella = "        <f fid='507'>Bella</f>";
    // Three pups with both parents and one with a father only make 3 * 2 + 1 = 7 lines. Max and
    // Bella have no parents and add none.
    EXPECT_EQ(std::vector<std::string>({sireMax, damBella, sireMax, damBella, sireMax, damBella, sireMax}),
              exportedParentLines());

    // The new name holds an ampersand, so the second run also shows that a parent's name is
    // escaped.
    Update(Doc(), Animals(), nSire, [](CEnt& ent) { ent.SetTextField(a_str_name, "Max & Co"); });
    const std::string sireRenamed = "        <f fid='506'>Max &#038; Co</f>";
    EXPECT_EQ(
        std::vector<std::string>({sireRenamed, damBella, sireRenamed, damBella, sireRenamed, damBella, sireRenamed}),
        exportedParentLines());
    std::remove(path.c_str());
}

TEST_F(OpsxExport, TheChoicesDecideTablesAndUserFieldsAndAnEmptySetStillMakesAFile)
{
    struct Case {
        const char* pszName;
        bool bAnimal;
        int nContacts;
        int nUserFields;
        bool bContactTable;
        bool bUserFieldLines;
    };
    const Case cases[] = {
        {"no animals, contacts", false, 1, 0, true, false},
        {"without contacts", true, 0, 0, false, false},
        {"with user fields", true, 1, 1, true, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        // Each case starts from a new database, so the animal stored by one case is not exported
        // by the next.
        m_pDoc = NewDatabase();
        if (test.bAnimal)
            StoreNew(Doc(), Animals(), [](CEnt& ent) {
                ent.SetTextField(a_str_name, "Dot");
                ent.SetTextField(g_str_u1, "first");
                CCurrencyAmount amount;
                amount.Parse("12.50", "X.Y", "-X.Y");
                // If the field does not hold a currency value the amount is not set, and the check
                // for the 12.50 line then fails instead of the test crashing here.
                auto* pValue = dynamic_cast<CCurrencyFieldVal*>(ent.GetFieldVal(g_currency_u1));
                if (pValue != nullptr)
                    pValue->SetValue(amount);
            });
        const std::vector<std::string> lines = ExportedLines(ExportAll(Choices(test.nContacts, test.nUserFields)));
        ASSERT_FALSE(lines.empty());
        auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
        EXPECT_EQ(test.bContactTable, has("    <table name='Contacts' tid='2'>"));
        EXPECT_EQ(test.bContactTable, has("    <t tid='2'>"));
        // The animal table's data block is expected in every case, also in the first, where there
        // is no animal to fill it.
        EXPECT_TRUE(has("    <t tid='1'>"));
        EXPECT_TRUE(has("  </data>"));
        // A value line needs both the choice and an animal that holds the value.
        EXPECT_EQ(test.bUserFieldLines && test.bAnimal, has("        <f fid='1'>first</f>"));
        EXPECT_EQ(test.bUserFieldLines && test.bAnimal, has("        <f fid='31' format='%a.%b'>12.50</f>"));
        // Only the end of the declaration is searched for, so the field's name in front of it does
        // not matter.
        bool bCurrencyField = false;
        for (const std::string& line : lines)
            if (line.find("fid='31' type='currency' format='%a.%b'/>") != std::string::npos)
                bCurrencyField = true;
        EXPECT_EQ(test.bUserFieldLines, bCurrencyField);
    }
}

TEST_F(OpsxExport, AFailedWriteOrOpenIsReportedAndLeavesNoFile)
{
    for (int i = 0; i < 300; ++i)
        AddAnimal(Doc(), ("Animal " + std::to_string(i)).c_str());
    struct Case {
        const char* pszName;
        int nFailCall;
        const char* pszMessageStart;
    };
    const Case cases[] = {
        {"open", 1, "Failed to open"},
        {"the one block", 2, "Failed to write to"},
    };
    // The calls of a complete export, counted.
    AfxFailNthFileCall(0);
    BOOL bDone = FALSE;
    ASSERT_FALSE(ExportAll(Choices(1, 1), nullptr, &bDone).empty());
    ASSERT_TRUE(bDone);
    // Read before the failing runs, so it is the count of the complete export alone.
    const int nCalls = AfxFileCallCount();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        CString strError;
        // Had the export fewer calls than this number, the fault would never strike and the case
        // would prove nothing.
        ASSERT_LE(test.nFailCall, nCalls);
        AfxFailNthFileCall(test.nFailCall);
        const std::string bytes = ExportAll(Choices(1, 1), &strError, &bDone);
        // The fault is switched off before the checks and the next case, so that it can strike
        // only during the export.
        AfxFailNthFileCall(0);
        EXPECT_FALSE(bDone);
        EXPECT_TRUE(bytes.empty()) << "the partial file is deleted";
        // Find gives 0 only when the message begins with the text; a text that is absent gives -1.
        EXPECT_EQ(0, strError.Find(test.pszMessageStart)) << strError.GetString();
    }
}

// An export over an earlier one, by its own name or through a link to it (in a synchronised
// folder, say): whichever file step fails, as a full disk would make it, the earlier
// export stays whole under its name, the link stays a link, nothing is left beside them,
// and the message names the file as the user gave it. A complete export replaces the
// file the link leads to.
TEST_F(OpsxExport, AFailedExportKeepsTheEarlierExportWholeAlsoThroughALink)
{
    for (int i = 0; i < 300; ++i)
        AddAnimal(Doc(), ("Animal " + std::to_string(i)).c_str());
    const std::string earlier = "<?xml version=\"1.0\"?>\r\n<opsg version='2'/>\r\n";
    struct Case {
        const char* pszName;
        bool bThroughLink;
    };
    const Case cases[] = {{"the file itself", false}, {"a link to the file", true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        ScratchDirectory scratch("stirpex-opsx-kept");
        const std::filesystem::path synced = scratch.Path() / "synced";
        std::filesystem::create_directory(synced);
        const std::string target = (synced / "kennel.xml").string();
        // The data is in the target in both cases. Only the name handed to the exporter differs:
        // the target itself, or a link of the same file name one folder higher.
        const std::string named = test.bThroughLink ? scratch.PathOf("kennel.xml") : target;
        if (test.bThroughLink)
            std::filesystem::create_symlink("synced/kennel.xml", named);
        // Writes straight to the target and not through the link. The temporary stream is closed
        // at the end of the statement, so the bytes are on disk before the export starts.
        auto putEarlier = [&] { std::ofstream(target, std::ios::binary | std::ios::trunc) << earlier; };
        auto folderHolds = [](const std::filesystem::path& folder) {
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
            // A directory is listed in no fixed order, so the names are sorted before they are
            // compared.
            std::sort(names.begin(), names.end());
            return names;
        };
        const std::vector<std::string> syncedHolds = {"kennel.xml"};
        const std::vector<std::string> scratchHolds =
            test.bThroughLink ? std::vector<std::string>{"kennel.xml", "synced"} : std::vector<std::string>{"synced"};

        putEarlier();
        AfxFailNthFileCall(0);
        BOOL bDone = FALSE;
        ExportTo(named, Choices(1, 1), nullptr, &bDone);
        const int nCalls = AfxFileCallCount();
        ASSERT_TRUE(bDone);
        // Kept as the reference for the last export of the case, which runs on the same unchanged
        // database.
        const std::string complete = ExportedBytes(target);
        // If the two were equal, the checks below could not tell a kept file from a replaced one.
        ASSERT_NE(earlier, complete);
        EXPECT_EQ(0u, complete.find("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>"));
        EXPECT_EQ(test.bThroughLink, std::filesystem::is_symlink(named));
        ASSERT_GE(nCalls, 2);
        // Fails every file call of a complete export in turn, from the first to the last, so no
        // step is left out even if the number of steps changes.
        for (int nCall = 1; nCall <= nCalls; ++nCall) {
            SCOPED_TRACE("file call " + std::to_string(nCall) + " of " + std::to_string(nCalls));
            // Put back before the fault is set, so each round starts from the same earlier export.
            putEarlier();
            CString strError;
            AfxFailNthFileCall(nCall);
            ExportTo(named, Choices(1, 1), &strError, &bDone);
            AfxFailNthFileCall(0);
            EXPECT_FALSE(bDone);
            EXPECT_EQ(earlier, ExportedBytes(target)) << "the earlier export is kept whole";
            EXPECT_EQ(test.bThroughLink, std::filesystem::is_symlink(named));
            // The exact list of names shows that no partial or temporary file stays in either
            // folder.
            EXPECT_EQ(syncedHolds, folderHolds(synced));
            EXPECT_EQ(scratchHolds, folderHolds(scratch.Path()));
            // In the link case the name given and the target are different paths, so a message
            // that named the target would fail here.
            EXPECT_NE(-1, strError.Find(named.c_str())) << strError.GetString();
        }
        putEarlier();
        ExportTo(named, Choices(1, 1), nullptr, &bDone);
        EXPECT_TRUE(bDone);
        // After all the failed runs a complete export must give the same bytes as the first one
        // did, written to the target with the link still in place.
        EXPECT_EQ(complete, ExportedBytes(target));
        EXPECT_EQ(test.bThroughLink, std::filesystem::is_symlink(named));
        EXPECT_EQ(syncedHolds, folderHolds(synced));
    }
}

} // namespace

namespace {

TEST(OpsxOptions, TheChoicesComeBackFromTheirTextAndAnyOtherTextResetsThem)
{
    CExportOPSXOptions exportChoices;
    // The saved form separates its parts with commas, so a comma and quotes inside the file name
    // test that a text is not split or cut short when read back.
    exportChoices.m_strFileName = "/data/out, \"quoted\".xml";
    exportChoices.m_strDescription = "Tom's \xA4 kennel";
    exportChoices.m_nIncludeContacts = 0;
    exportChoices.m_nIncludeUserFields = 2;
    CExportOPSXOptions exportRead;
    ASSERT_TRUE(exportRead.LoadFromString(exportChoices.SaveToString()));
    EXPECT_TRUE(exportRead == exportChoices);

    CImportOPSXOptions importChoices;
    importChoices.m_strFileName = "/data/in.xml";
    importChoices.m_bRemoveDiacriticalMarks = TRUE;
    importChoices.m_nImportContacts = 0;
    importChoices.m_nIncludeCountryInAddress = 1;
    importChoices.m_strDefaultCountry = "";
    CImportOPSXOptions importRead;
    ASSERT_TRUE(importRead.LoadAllFromString(importChoices.SaveAllToString()));
    EXPECT_TRUE(importRead.IsSameAs(importChoices));

    // The same unacceptable texts, from an empty one to one with a part too few, are given to both
    // kinds of options.
    const char* const badTexts[] = {"", "b,x,y,t,f", "a,x,y,t", "a,x,y,q,f"};
    for (const char* pszText : badTexts) {
        SCOPED_TRACE(pszText);
        // Starts from filled choices, so equality with new options afterwards proves that the
        // failed load reset them and did not merely leave them alone.
        CExportOPSXOptions reset = exportChoices;
        EXPECT_FALSE(reset.LoadFromString(pszText));
        EXPECT_TRUE(reset == CExportOPSXOptions());
        CImportOPSXOptions importReset = importChoices;
        EXPECT_FALSE(importReset.LoadAllFromString(pszText));
        EXPECT_TRUE(importReset.IsSameAs(CImportOPSXOptions()));
    }
}

} // namespace
