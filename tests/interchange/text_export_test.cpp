// Export columns and layouts as stored texts, the record types' standard layouts in a
// database's collection, and the lines the text export writes through a layout.
#include "tests/interchange/import_test_support.h"

#include "document/collection_kinds.h"
#include "fields/ent_config.h"
#include "foundation/string_array_codec.h"
#include "interchange/adorned_output_field.h"
#include "interchange/export_text_file_layout.h"
#include "interchange/export_text_file_layout_map_mgr.h"
#include "interchange/export_text_file_options.h"
#include "interchange/text_export_writer.h"
#include "records/export_layout_texts.h"
#include "storage/ent_scope.h"
#include "tests/support/progress_recorder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A text that does not decode is reported as a failure here, and whatever items were read are
// still returned.
std::vector<std::string> DecodedItems(const CString& strText)
{
    CStringArray items;
    EXPECT_TRUE(DecodeStringArray(strText, items));
    std::vector<std::string> result;
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        result.emplace_back(items[i].GetString());
    return result;
}

CString Encoded(const std::vector<std::string>& items)
{
    CStringArray array;
    for (const std::string& item : items)
        array.Add(item.c_str());
    return EncodeStringArray(array);
}

// A stored column is a list of five items: the form letter, the code, the parameters as a list
// encoded within the list, the label and the fixed text. The label comes before the parameters in
// the arguments but after them in the stored text.
CString ColumnText(const char* pszCode, const char* pszLabel = "", std::vector<std::string> parameters = {},
                   const char* pszText = "")
{
    return Encoded({"b", pszCode, Encoded(parameters).GetString(), pszLabel, pszText});
}

TEST(ExportColumn, TextFormsReadAndWriteAlike)
{
    struct Case {
        const char* pszName;
        CString strText;
        bool bReads;
        const char* pszCode;
        int nParameters;
        const char* pszLabel;
        const char* pszText;
    };
    // Form "a" has exactly three items and form "b" exactly five. An extra or missing item,
    // another letter or a parameter list that does not decode makes the whole column unreadable.
    const Case cases[] = {
        {"form b", ColumnText("RegNo", "Reg. \"No\"", {"x", "y"}), true, "RegNo", 2, "Reg. \"No\"", ""},
        {"fixed text", ColumnText("", "", {}, "Kennel, Ltd\n"), true, "", 0, "", "Kennel, Ltd\n"},
        {"older form a", Encoded({"a", "Name", Encoded({"1"}).GetString()}), true, "Name", 1, "", ""},
        {"form a with a label", Encoded({"a", "Name", Encoded({}).GetString(), "x"}), false, "", 0, "", ""},
        {"form b one short", Encoded({"b", "Name", Encoded({}).GetString(), "x"}), false, "", 0, "", ""},
        {"unknown form", Encoded({"c", "Name", Encoded({}).GetString(), "", ""}), false, "", 0, "", ""},
        {"parameters broken", Encoded({"b", "Name", "z9,", "", ""}), false, "", 0, "", ""},
        {"not a list", "garbage", false, "", 0, "", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        CAdornedOutputField column;
        // The column starts with a code of its own, so that the failing cases show that a bad text
        // empties the column and does not leave the old code in it.
        column.SetCode("Left");
        EXPECT_EQ(test.bReads, column.LoadFromString(test.strText) != FALSE);
        EXPECT_STREQ(test.pszCode, column.m_strCode);
        EXPECT_EQ(test.nParameters, column.m_parameters.GetSize());
        EXPECT_STREQ(test.pszLabel, column.m_strLabel);
        EXPECT_STREQ(test.pszText, column.m_strText);
        // A text that was refused leaves nothing to write back.
        if (!test.bReads)
            continue;
        // Written back in form "b", and read back equal.
        CAdornedOutputField again;
        ASSERT_TRUE(again.LoadFromString(column.SaveToString()));
        EXPECT_TRUE(again.IsEqual(&column));
        // Saving uses form "b" even for a column that was read from form "a", so older texts are
        // converted when they are stored again.
        EXPECT_EQ("b", DecodedItems(column.SaveToString()).front());
    }
}

// A column with a code becomes a field reference in angle brackets, its parameters following after
// commas: RegNo with x and y gives <RegNo,x,y>. Without a code the fixed text is put out as it is.
TEST(ExportColumn, OutputTextAndHeading)
{
    struct Case {
        const char* pszCode;
        std::vector<std::string> parameters;
        const char* pszLabel;
        const char* pszText;
        const char* pszOutput;
    };
    const Case cases[] = {
        {"RegNo", {"x", "y"}, "", "", "<RegNo,x,y>"},
        {"RegNo", {}, "", "", "<RegNo>"},
        {"", {}, "", "Fixed", "Fixed"},
    };
    for (const Case& test : cases) {
        CAdornedOutputField column;
        ASSERT_TRUE(column.LoadFromString(ColumnText(test.pszCode, test.pszLabel, test.parameters, test.pszText)));
        EXPECT_STREQ(test.pszOutput, column.GetOutputText());
    }
}

TEST(ExportLayout, ANewLayoutAndItsTextForm)
{
    CExportTextFileLayout layout;
    EXPECT_EQ(51, layout.m_nObjectValue);
    // The ten items are, in order, the form letter, the other delimiter, the other quotation, the
    // column list, the letters for delimiter and quotation, the flags for headings and text
    // expansion, the expansion text and the flag for removing marks. "a0," is the encoded empty
    // column list.
    const std::vector<std::string> expected = {"d", ";", "", "a0,", "c", "n", "t", "f", "", "f"};
    EXPECT_EQ(expected, DecodedItems(layout.SaveToString()));
    // The helper that makes a default layout text must give the same characters as a layout object
    // that is set to text expansion and saved.
    EXPECT_EQ(std::string(MakeDefaultExportLayoutText("<Name>").GetString()), [] {
        CExportTextFileLayout expansion;
        expansion.m_bTextExpansionMode = TRUE;
        expansion.m_strExpansionText = "<Name>";
        return std::string(expansion.SaveToString().GetString());
    }());
}

// Each later form adds items to the one before it: "a" has six, "b" adds the headings flag, "c"
// the expansion flag and its text, and "d" the flag for removing marks. Settings that an older
// form lacks take their reset values.
TEST(ExportLayout, StoredFormsReadAndBadOnesKeepTheResetValues)
{
    const std::string columns = Encoded({ColumnText("Name").GetString()}).GetString();
    struct Case {
        const char* pszName;
        std::vector<std::string> items;
        bool bReads;
        int nDelimiter;
        int nQuotation;
        BOOL bHeadings;
        BOOL bExpansion;
        const char* pszExpansion;
        BOOL bRemoveMarks;
    };
    // The letters read here are t, c and o for the delimiters 0, 1 and 2, and n, s, d and o for
    // the quotations 0 to 3. The last case has the letter "d" but only seven items, the number
    // that belongs to form "b".
    const Case cases[] = {
        {"form a", {"a", "|", "~", columns, "o", "s"}, true, 2, 1, TRUE, FALSE, "", FALSE},
        {"form b", {"b", "|", "~", columns, "t", "d", "f"}, true, 0, 2, FALSE, FALSE, "", FALSE},
        {"form c", {"c", "|", "~", columns, "c", "o", "t", "t", "<Name>"}, true, 1, 3, TRUE, TRUE, "<Name>", FALSE},
        {"form d", {"d", "|", "~", columns, "c", "n", "f", "f", "", "t"}, true, 1, 0, FALSE, FALSE, "", TRUE},
        {"quotation letter unknown",
         {"d", "|", "~", columns, "c", "x", "f", "f", "", "t"},
         false,
         1,
         0,
         TRUE,
         FALSE,
         "",
         FALSE},
        {"delimiter letter unknown", {"b", "|", "~", columns, "q", "n", "f"}, false, 1, 0, TRUE, FALSE, "", FALSE},
        {"flag unreadable", {"b", "|", "~", columns, "c", "n", "maybe"}, false, 1, 0, TRUE, FALSE, "", FALSE},
        {"columns do not decode", {"a", "|", "~", "z", "c", "n"}, false, 1, 0, TRUE, FALSE, "", FALSE},
        {"count wrong for form", {"d", "|", "~", columns, "c", "n", "f"}, false, 1, 0, TRUE, FALSE, "", FALSE},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        CExportTextFileLayout layout;
        // Delimiter and headings start away from their reset values. A failed load must bring back
        // 1 and TRUE, and form "a", which has no headings flag, must also end with TRUE.
        layout.m_nDelimiter = CExportTextFileLayout::DELIMITER_TAB;
        layout.m_bIncludeHeadings = FALSE;
        EXPECT_EQ(test.bReads, layout.LoadFromString(Encoded(test.items)) != FALSE);
        EXPECT_EQ(test.nDelimiter, layout.m_nDelimiter);
        EXPECT_EQ(test.nQuotation, layout.m_nQuotation);
        EXPECT_EQ(test.bHeadings, layout.m_bIncludeHeadings);
        EXPECT_EQ(test.bExpansion, layout.m_bTextExpansionMode);
        EXPECT_STREQ(test.pszExpansion, layout.m_strExpansionText);
        EXPECT_EQ(test.bRemoveMarks, layout.m_bRemoveDiacriticalMarks);
        // A bad text must not be applied in part: even where the column list and the other
        // delimiter are readable, a failure elsewhere leaves no columns and the ";" of a reset
        // layout.
        EXPECT_EQ(test.bReads ? 1 : 0, layout.m_columns.GetSize());
        EXPECT_STREQ(test.bReads ? "|" : ";", layout.m_strOtherDelimiter);
        if (test.bReads) {
            // A layout read from an older form is saved and loaded again, which shows that nothing
            // is lost when its text is renewed.
            CExportTextFileLayout again;
            ASSERT_TRUE(again.LoadFromString(layout.SaveToString()));
            EXPECT_TRUE(again.IsEqual(&layout));
        }
    }
}

// The settings hold characters that could upset the nested list encoding: separators, quotes and
// line breaks within columns, a byte above 127 as the delimiter and an expansion text of 40000
// characters.
TEST(ExportLayout, EverySettingComesBackEqual)
{
    CExportTextFileLayout layout;
    layout.m_columns.Add(ColumnText("Name", "N;a,m\"e"));
    layout.m_columns.Add(ColumnText("", "", {}, "\t\r\n"));
    layout.m_nDelimiter = CExportTextFileLayout::DELIMITER_OTHER;
    layout.m_strOtherDelimiter = "\xA7";
    layout.m_nQuotation = CExportTextFileLayout::QUOTATION_OTHER;
    layout.m_strOtherQuotation = "`";
    layout.m_bIncludeHeadings = FALSE;
    layout.m_bTextExpansionMode = TRUE;
    layout.m_strExpansionText = CString('x', 40000);
    layout.m_bRemoveDiacriticalMarks = TRUE;
    CExportTextFileLayout again;
    ASSERT_TRUE(again.LoadFromString(layout.SaveToString()));
    EXPECT_TRUE(again.IsEqual(&layout));
    // The separator comes back as a plain char, so the byte above 127 is compared with a char
    // literal and not with the number 0xA7, which would differ where char is signed.
    EXPECT_EQ('\xA7', again.GetSeparator());
    EXPECT_EQ('`', again.GetQuotation());
    // An "other" choice with nothing typed falls back to a comma and no quotation.
    again.m_strOtherDelimiter.Empty();
    again.m_strOtherQuotation.Empty();
    EXPECT_EQ(',', again.GetSeparator());
    EXPECT_EQ('\0', again.GetQuotation());
}

// Each layout says in words what it writes, its columns named by their labels or codes,
// the fields of a text expansion in words that wrap.
TEST(ExportLayout, EachLayoutSaysWhatItWrites)
{
    struct Case {
        const char* pszName;
        int nDelimiter;
        const char* pszOther;
        int nQuotation;
        BOOL bHeadings;
        const char* pszExpansion; // nullptr: columns
        const char* pszExpected;
    };
    // A null expansion selects the column layout. In the two expansion cases the columns are still
    // filled in below, but the description must speak of the text alone.
    const Case cases[] = {
        {"tabs", CExportTextFileLayout::DELIMITER_TAB, "", CExportTextFileLayout::QUOTATION_NONE, TRUE, nullptr,
         "Tab-separated text, with a heading line: Dog, Date Of Birth"},
        {"commas in double quotes", CExportTextFileLayout::DELIMITER_COMMA, "", CExportTextFileLayout::QUOTATION_DOUBLE,
         FALSE, nullptr,
         "Comma-separated values (CSV), each value in double quotes, no heading line: Dog, Date Of Birth"},
        {"another delimiter", CExportTextFileLayout::DELIMITER_OTHER, "|", CExportTextFileLayout::QUOTATION_NONE, FALSE,
         nullptr, "Text with the columns separated by '|', no heading line: Dog, Date Of Birth"},
        {"a text naming fields", CExportTextFileLayout::DELIMITER_COMMA, "", CExportTextFileLayout::QUOTATION_NONE,
         TRUE, "<Name>,<DateOfBirth>,<FatherName>",
         "One line for each record, made from its Name, Date Of Birth, Father Name"},
        {"a text naming none", CExportTextFileLayout::DELIMITER_COMMA, "", CExportTextFileLayout::QUOTATION_NONE, TRUE,
         "Kennel", "One line for each record, made from: Kennel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CExportTextFileLayout layout;
        layout.m_nDelimiter = c.nDelimiter;
        layout.m_strOtherDelimiter = c.pszOther;
        layout.m_nQuotation = c.nQuotation;
        layout.m_bIncludeHeadings = c.bHeadings;
        // One column has a label and the other only a code, so the description must show "Dog" for
        // the first and the code split into words, "Date Of Birth", for the second.
        layout.m_columns.Add(ColumnText("Name", "Dog"));
        layout.m_columns.Add(ColumnText("DateOfBirth"));
        layout.m_bTextExpansionMode = c.pszExpansion != nullptr;
        layout.m_strExpansionText = c.pszExpansion != nullptr ? c.pszExpansion : "";
        // No register is passed, so the wording has to come from the layout itself and not from a
        // register's field labels.
        EXPECT_STREQ(c.pszExpected, layout.Describe(nullptr));
    }
}

// The path has a blank and a comma in it, which must survive the stored form.
TEST(ExportOptions, TextFormReadsBackAndAnythingElseIsTheDefaults)
{
    CExportTextFileOptions options;
    options.m_strLayoutName = "Kennel Club";
    options.m_strFileName = "/tmp/a b,c.csv";
    options.m_bToClipboard = TRUE;
    CExportTextFileOptions again;
    ASSERT_TRUE(again.LoadFromString(options.SaveToString()));
    EXPECT_STREQ("Kennel Club", again.m_strLayoutName);
    EXPECT_STREQ("/tmp/a b,c.csv", again.m_strFileName);
    EXPECT_TRUE(again.m_bToClipboard);
    // The object still holds the values loaded above when the first bad text arrives, so that
    // round shows the reset; the later ones show that the defaults stay.
    for (const char* pszBad : {"", "Kennel Club", "a3,1,1,1,aXYt"}) {
        EXPECT_FALSE(again.LoadFromString(pszBad)) << pszBad;
        EXPECT_TRUE(again.m_strLayoutName.IsEmpty());
        EXPECT_FALSE(again.m_bToClipboard);
    }
}

class ExportLayouts : public ImportTest {
protected:
    void SetUp() override
    {
        // The collection kind is installed before the base set-up, which provides the database
        // whose layout collections these tests read.
        InstallExportLayoutCollectionKind();
        ImportTest::SetUp();
    }
};

TEST_F(ExportLayouts, ANewDatabaseHoldsTheRecordTypesStandardLayouts)
{
    for (CReg* pReg : {&Animals(), &Contacts()}) {
        SCOPED_TRACE(pReg->GetConfig()->m_strPlural.GetString());
        CExportTextFileLayoutMapMgr* pLayouts = GetExportLayoutCollection(pReg);
        ASSERT_NE(nullptr, pLayouts);
        const CEntConfig& config = *pReg->GetConfig();
        // Equal counts together with a successful load under each configured name show that the
        // collection holds the configured layouts and no others.
        EXPECT_EQ(int(config.m_layouts.GetCount()), pLayouts->GetCount());
        POSITION pos = config.m_layouts.GetStartPosition();
        while (pos != nullptr) {
            CString strName, strText;
            config.m_layouts.GetNextAssoc(pos, strName, strText);
            CExportTextFileLayout layout;
            EXPECT_TRUE(layout.LoadFromMap(pLayouts->GetTexts(), strName)) << strName.GetString();
        }
        CStringArray internal;
        pLayouts->GetInternalNames(internal);
        // The internal names come from two lists in the configuration, and their lengths together
        // must give the number reported.
        EXPECT_EQ(config.m_layoutNames.GetSize() + config.m_layoutNames2.GetSize(), internal.GetSize());
    }
    // A layout the user changed is kept when the standard ones are added again.
    CExportTextFileLayoutMapMgr* pLayouts = GetExportLayoutCollection(&Animals());
    // The text is deliberately not a valid layout. Adding the built-in objects again must leave an
    // entry whose name is already taken untouched, whatever it contains.
    pLayouts->SetObject("Sample", "mine", 7);
    pLayouts->AddBuiltInObjects(&Animals());
    EXPECT_EQ("mine", std::string(pLayouts->GetTexts()["Sample"].GetString()));
}

// The list text and the heading differ when a column has its own label: the list shows the field's
// label with the own one in brackets, while the heading uses the own label alone. Without one,
// both fall back to the register's label.
TEST_F(ExportLayouts, ColumnsAreLabelledByTheRegister)
{
    CReg& animals = Animals();
    struct Label {
        const char* pszCode;
        const char* pszLabel;
        CString strList;
        CString strHeading;
    };
    const CString strNameLabel = animals.GetFieldShortLabel(a_str_name);
    CString strFatherLabel;
    // The label of this output is looked up in the configuration by its code, whereas the name's
    // label comes from the field itself. Expected texts taken from the register keep the test
    // independent of their wording.
    ASSERT_TRUE(animals.GetConfig()->m_fieldLabels.Lookup("FatherName", strFatherLabel));
    // A code the register does not know and a column without any code are both called "Custom".
    const Label labels[] = {
        {"Name", "", strNameLabel, strNameLabel},
        {"Name", "Dog", strNameLabel + " ('Dog')", "Dog"},
        {"FatherName", "", strFatherLabel, strFatherLabel},
        {"NoSuchOutput", "", "Custom", "Custom"},
        {"", "", "Custom", "Custom"},
    };
    for (const Label& test : labels) {
        SCOPED_TRACE(test.pszCode);
        CAdornedOutputField column;
        column.SetCode(test.pszCode);
        column.SetLabel(test.pszLabel);
        EXPECT_STREQ(test.strList, column.GetListText(&animals));
        EXPECT_STREQ(test.strHeading, column.GetHeading(&animals));
    }
}

// Lines of the export of a few animals through a layout.
class TextExportLines : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // The values are picked for the delimiters and quotes: double quotes in the name, leading
        // zeros in the number and a comma in the breed. Bella adds an apostrophe and a line break,
        // and has no registration number.
        m_nRex = StoreNew(Doc(), Animals(), [](CEnt& ent) {
            ent.SetTextField(a_str_name, "Rex \"the\" Red");
            ent.SetTextField(a_str_regno, "007");
            ent.SetTextField(a_str_breed, "Collie, Rough");
        });
        m_nBella = StoreNew(Doc(), Animals(), [](CEnt& ent) {
            ent.SetTextField(a_str_name, "Bella's");
            ent.SetTextField(g_strmulti_notes, "line one\r\nline two");
        });
    }
    // The list is emptied on each call, so a layout can be run again with other records. The lines
    // arrive without a line end; what writes them to a file has to add it.
    std::vector<std::string> Lines(const CExportTextFileLayout& layout, std::vector<DWORD> records)
    {
        m_list.RemoveAll();
        for (DWORD n : records)
            m_list.Add(n);
        CEntScope scope;
        scope.SetRecordList(&Animals(), &m_list);
        CTextExportWriter writer(Animals(), layout);
        std::vector<std::string> lines;
        EXPECT_EQ(CTextExportWriter::DONE, writer.Run(scope, nullptr, [&](const std::string& line) {
            lines.push_back(line);
            return TRUE;
        }));
        return lines;
    }
    // Headings are on unless a case turns them off, as in a new layout.
    static CExportTextFileLayout Columns(int nQuotation, std::vector<CString> columns, BOOL bHeadings = TRUE)
    {
        CExportTextFileLayout layout;
        layout.m_nQuotation = nQuotation;
        layout.m_bIncludeHeadings = bHeadings;
        for (const CString& strColumn : columns)
            layout.m_columns.Add(strColumn);
        return layout;
    }
    DWORD m_nRex = NO_RECORD;
    DWORD m_nBella = NO_RECORD;
    CDWordArray m_list;
};

TEST_F(TextExportLines, HeadingsQuotationAndDelimiters)
{
    const CString strName = ColumnText("Name", "Name");
    const CString strRegNo = ColumnText("RegNo", "Reg \"No\"");
    const CString strBreed = ColumnText("Breed", "Breed");
    // The tab, other and expansion layouts need more settings than the helper takes, so they are
    // prepared here and the rest are built within the table.
    CExportTextFileLayout tabs = Columns(CExportTextFileLayout::QUOTATION_NONE, {strName, strRegNo});
    tabs.m_nDelimiter = CExportTextFileLayout::DELIMITER_TAB;
    CExportTextFileLayout tabsWithBreed = Columns(CExportTextFileLayout::QUOTATION_NONE, {strName, strBreed});
    tabsWithBreed.m_nDelimiter = CExportTextFileLayout::DELIMITER_TAB;
    CExportTextFileLayout other = Columns(CExportTextFileLayout::QUOTATION_OTHER, {strName, strRegNo}, FALSE);
    other.m_nDelimiter = CExportTextFileLayout::DELIMITER_OTHER;
    // Only the first character of this text counts, so "|x" separates the columns with "|" and the
    // x does not appear in the output.
    other.m_strOtherDelimiter = "|x";
    other.m_strOtherQuotation = "#";
    // Quotation, headings and a column are all set here, yet none of them may affect the line once
    // text expansion is on.
    CExportTextFileLayout expansion = Columns(CExportTextFileLayout::QUOTATION_DOUBLE, {strName});
    expansion.m_bTextExpansionMode = TRUE;
    expansion.m_strExpansionText = "<Name> / <RegNo>";
    struct Case {
        const char* pszName;
        CExportTextFileLayout layout;
        std::vector<DWORD> records;
        std::vector<std::string> lines;
    };
    // Double quotes inside a double-quoted value are doubled, but an apostrophe inside single
    // quotes is not. A stored \r\n comes out as \n. A column text that does not read still takes
    // its place as an empty value, giving "K9," and keeping later columns aligned. Without
    // quotation, a value is quoted just where it holds the separator in use, so the comma in the
    // breed matters with commas and not with tabs.
    const Case cases[] = {
        {"double quotes doubled inside",
         Columns(CExportTextFileLayout::QUOTATION_DOUBLE, {strName, strRegNo, strBreed}),
         {m_nRex},
         {"\"Name\",\"Reg \"\"No\"\"\",\"Breed\"", "\"Rex \"\"the\"\" Red\",\"007\",\"Collie, Rough\""}},
        {"single quotes written as they are",
         Columns(CExportTextFileLayout::QUOTATION_SINGLE, {strName}, FALSE),
         {m_nBella},
         {"'Bella's'"}},
        {"tabs without quotation", tabs, {m_nRex, m_nBella}, {"Name\tReg \"No\"", "Rex \"the\" Red\t007", "Bella's\t"}},
        {"other delimiter and quotation take their first character", other, {m_nRex}, {"#Rex \"the\" Red#|#007#"}},
        {"text expansion writes no heading", expansion, {m_nRex}, {"Rex \"the\" Red / 007"}},
        {"a line break stays inside the quotes",
         Columns(CExportTextFileLayout::QUOTATION_DOUBLE, {ColumnText("Notes")}, FALSE),
         {m_nBella},
         {"\"line one\nline two\""}},
        {"a fixed text and a column that does not read",
         Columns(CExportTextFileLayout::QUOTATION_NONE, {ColumnText("", "", {}, "K9"), "broken"}, FALSE),
         {m_nRex},
         {"K9,"}},
        {"without quotation a text holding the comma is quoted, so that it stays one column",
         Columns(CExportTextFileLayout::QUOTATION_NONE, {ColumnText("Name", "Breeder, Full Name"), strBreed}),
         {m_nRex},
         {"\"Breeder, Full Name\",Breed", "Rex \"the\" Red,\"Collie, Rough\""}},
        {"a comma between tabs is no separator",
         tabsWithBreed,
         {m_nRex},
         {"Name\tBreed", "Rex \"the\" Red\tCollie, Rough"}},
        {"an empty scope writes the heading only",
         Columns(CExportTextFileLayout::QUOTATION_NONE, {strName}),
         {},
         {"Name"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        EXPECT_EQ(test.lines, Lines(test.layout, test.records));
    }
}

// The same record is exported twice, with the option off and then on. The marks are removed from
// the exported text only when the layout asks for it.
TEST_F(TextExportLines, DiacriticalMarksAreRemovedWhenAsked)
{
    Update(Doc(), Animals(), m_nRex, [](CEnt& ent) { ent.SetTextField(a_str_name, "Zo\xEB M\xFCller"); });
    CExportTextFileLayout layout = Columns(CExportTextFileLayout::QUOTATION_NONE, {ColumnText("Name")}, FALSE);
    EXPECT_EQ(std::vector<std::string>{"Zo\xEB M\xFCller"}, Lines(layout, {m_nRex}));
    layout.m_bRemoveDiacriticalMarks = TRUE;
    EXPECT_EQ(std::vector<std::string>{"Zoe Muller"}, Lines(layout, {m_nRex}));
}

TEST_F(TextExportLines, ACancelStopsAfterTheRecordItArrivedAt)
{
    CExportTextFileLayout layout = Columns(CExportTextFileLayout::QUOTATION_NONE, {ColumnText("Name")}, FALSE);
    CDWordArray list;
    list.Add(m_nRex);
    list.Add(m_nBella);
    CEntScope scope;
    scope.SetRecordList(&Animals(), &list);
    CProgressRecorder progress;
    // The recorder cancels at the first chance it gets. Rex's line has been delivered by then and
    // Bella's has not, so one line is expected although the progress range covers both records.
    progress.m_nCancelAtPump = 1;
    int nLines = 0;
    CTextExportWriter writer(Animals(), layout);
    EXPECT_EQ(CTextExportWriter::CANCELLED, writer.Run(scope, &progress, [&](const std::string&) {
        ++nLines;
        return TRUE;
    }));
    EXPECT_EQ(1, nLines);
    EXPECT_EQ(2, progress.m_nMax);
}

// An export to a file reached through a symbolic link (in a synchronised folder, say) goes
// into the file the link leads to; the link stays a link.
TEST_F(TextExportLines, AnExportThroughALinkWritesTheFileItLeadsTo)
{
    // mkdtemp writes the name it has chosen over the X characters, so this must be a writable
    // array and not a pointer to a literal.
    char folder[] = "/tmp/stirpex-export-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(folder));
    const std::filesystem::path dir = folder;
    std::filesystem::create_directory(dir / "synced");
    // The unnamed stream closes at the end of the statement, so the old content is on disk before
    // the export runs.
    std::ofstream(dir / "synced" / "animals.csv") << "old";
    // The target is relative and is resolved from the folder that holds the link, not from the
    // current directory.
    std::filesystem::create_symlink("synced/animals.csv", dir / "animals.csv");
    m_list.RemoveAll();
    m_list.Add(m_nRex);
    CEntScope scope;
    scope.SetRecordList(&Animals(), &m_list);
    CTextExportWriter writer(Animals(), Columns(CExportTextFileLayout::QUOTATION_NONE, {ColumnText("RegNo")}, FALSE));
    // The value -1 makes sure that the 0 expected below was set by the call and is not just the
    // starting value.
    int nError = -1;
    EXPECT_EQ(CTextExportWriter::DONE, writer.WriteFile(scope, (dir / "animals.csv").c_str(), nullptr, &nError));
    EXPECT_EQ(0, nError);
    // Replacing the link with a new file would give the right content at the link's path but leave
    // the synchronised file old. Both are therefore checked: the link is still a link, and the
    // file behind it has the new line, its line end added, in place of "old".
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "animals.csv"));
    std::ifstream in(dir / "synced" / "animals.csv");
    EXPECT_EQ(std::string("007\n"), std::string(std::istreambuf_iterator<char>(in), {}));
    std::filesystem::remove_all(dir);
}

} // namespace
