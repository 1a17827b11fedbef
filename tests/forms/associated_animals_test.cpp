// The lists of a contact's animals: the heading and field code of the ten styles, the
// table that the field code becomes for the contact (counted, sorted by the chosen
// column, that column first, in padded columns) and the template's registration.
#include "forms/associated_animals.h"
#include "forms/associated_animals_doc_form_template.h"
#include "forms/doc_form.h"
#include "forms/doc_form_print_dlg.h"
#include "forms/forms_layer.h"
#include "tests/records/records_test_util.h"
#include "tests/support/window_pictures.h"

#include "fields/ent_config.h"
#include "foundation/date_format.h"
#include "foundation/term_expansion.h"
#include "platform/gui/printers.h"
#include "render/output_layer.h"
#include "storage/ent.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The PDF path provider is a plain function pointer and can't capture anything, so the path
// reaches it through this global, which must be set before printing.
std::string g_strListPdf;
CString ListPdfPath(LPCTSTR) { return CString(g_strListPdf.c_str()); }

// The table's lines, trailing blanks dropped.
std::vector<std::string> TableLines(const CString& table)
{
    std::vector<std::string> lines;
    std::istringstream stream{std::string(table)};
    for (std::string line; std::getline(stream, line);) {
        // getline splits at the line feed only, so the carriage return of each "\r\n" is still at
        // the end and goes together with the padding.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Each test gets a new database with two contacts and four animals linked to them, plus two
// parents that no list counts. The tables are checked against these animals, so changing one of
// them changes the expected cells, counts and orders below.
class AssociatedAnimals : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
        InstallFormsLayer();
    }
    void SetUp() override
    {
        // The output date format is a global. With "yyyy" a birth cell is just a year such as
        // 2010; TearDown puts the former format back for the tests that follow.
        m_savedFormat = g_strOutputDateFormat;
        g_strOutputDateFormat = "yyyy";
        m_pDoc = NewDatabase();
        m_nContact = AddContact(*m_pDoc, "Mrs", "Ann", "Leigh");
        m_nOther = AddContact(*m_pDoc, "Mr", "Tom", "Hale");
        const DWORD nSire = AddAnimal(*m_pDoc, "Zephyr", 1);
        const DWORD nDam = AddAnimal(*m_pDoc, "Amber", 0);
        // Leigh owns all four animals but bred only Clover; Hale bred the other three and owns
        // none. That gives lists of four, three, one and no animals. Alder and Bracken share the
        // year 2009 to test the tie, and Dusk has neither a birth date nor a known sex.
        Add("Bracken", 2009, 5, 0, nSire, NO_RECORD, "Welsh", m_nContact, m_nOther);
        Add("Clover", 2010, 0, 1, NO_RECORD, nDam, "Arab", m_nContact, m_nContact);
        Add("Alder", 2009, 0, 0, NO_RECORD, NO_RECORD, "", m_nContact, m_nOther);
        Add("Dusk", 0, 0, -1, nSire, nDam, "Cob", m_nContact, m_nOther);
    }
    void TearDown() override { g_strOutputDateFormat = m_savedFormat; }
    // Values that stand for "not given" leave the field unset instead of storing a blank: year 0,
    // sex below 0, NO_RECORD for a parent and an empty breed. A month of 0 is stored as part of
    // the date, so Alder's birth is 2009 with no month.
    void Add(const char* name, int year, int month, int sex, DWORD sire, DWORD dam, const char* breed, DWORD owner,
             DWORD breeder)
    {
        StoreNew(*m_pDoc, m_pDoc->GetAnimals(), [&](CEnt& ent) {
            ent.SetTextField(a_str_name, name);
            if (year != 0)
                ent.SetDateField(a_date_birth, CDate(year, month, 0));
            if (sex >= 0)
                ent.SetBOOLField(a_flag_male, sex != 0);
            if (sire != NO_RECORD)
                ent.SetRefField(a_refanimal_father, sire);
            if (dam != NO_RECORD)
                ent.SetRefField(a_refanimal_mother, dam);
            if (*breed != '\0')
                ent.SetTextField(a_str_breed, breed);
            ent.SetRefField(a_refcontact_owner, owner);
            ent.SetRefField(a_refcontact_breeder, breeder);
        });
    }
    // Takes the way a printed form takes: the style is split into association and sort, these pick
    // the words of the field code, and the parsed code builds the table. The two arrays are
    // indexed by the decoded numbers, so their order must match the constants. Style 3, for
    // example, gives BredBy and DateOfBirth, as in the heading test.
    CString Table(int nStyle, DWORD nContact)
    {
        int nAssociation = 0, nSort = 0;
        DecodeAssociatedAnimalsStyle(nStyle, nAssociation, nSort);
        CAssociatedAnimalsQuery query;
        const char* const names[] = {"OwnedBy", "BredBy"};
        const char* const arguments[] = {"Name", "DateOfBirth", "Father", "Mother", "Breed"};
        EXPECT_TRUE(ParseAssociatedAnimalsCode(query, names[nAssociation], arguments[nSort]));
        return BuildAssociatedAnimalsTable(query, &m_pDoc->GetContacts(), nContact);
    }

    CString m_savedFormat;
    std::unique_ptr<CKnDoc> m_pDoc;
    DWORD m_nContact = NO_RECORD, m_nOther = NO_RECORD;
};

TEST_F(AssociatedAnimals, TheHeadingNamesTheListAndTheSortAndEndsInTheFieldCode)
{
    // Even styles are owned-by and odd ones bred-by, with half the style as the sort: 7 is bred-by
    // with sort 3, the dam. The values 10 and -1 lie outside 0 to 9 and both fall back to bred-by
    // sorted by name.
    const struct {
        int style;
        const char* code;
        const char* sortWord;
    } cases[] = {
        {0, "<OwnedBy,Name>", "name"},   {1, "<BredBy,Name>", "name"},  {3, "<BredBy,DateOfBirth>", "date"},
        {4, "<OwnedBy,Father>", "sire"}, {7, "<BredBy,Mother>", "dam"}, {10, "<BredBy,Name>", "name"},
        {-1, "<BredBy,Name>", "name"},
    };
    for (const auto& c : cases) {
        const std::string text(MakeAssociatedAnimalsText("<FullName>", c.style));
        SCOPED_TRACE(text);
        // The animal word is taken through the term expansion rather than written out, so the
        // check holds whatever word the terms give.
        EXPECT_EQ(0u, text.find(std::string(ExpandTermsText("~Animals~")) + " "));
        EXPECT_NE(std::string::npos, text.find("<FullName>, "));
        EXPECT_NE(std::string::npos, text.find(c.sortWord));
        EXPECT_NE(std::string::npos, text.find("\r\n\r\n{fDocument Table}" + std::string(c.code)));
        // A tilde left in the text would mean a term that was not expanded.
        EXPECT_EQ(std::string::npos, text.find('~'));
    }
    // One query object serves all the parses. After "dateofbirth" has set the sort to birth, the
    // unknown argument "Colour" must write the name sort over it, not leave the old value. The
    // lower-case code shows that case doesn't matter.
    CAssociatedAnimalsQuery query;
    EXPECT_FALSE(ParseAssociatedAnimalsCode(query, "FullName", ""));
    EXPECT_TRUE(ParseAssociatedAnimalsCode(query, "ownedby", "dateofbirth"));
    EXPECT_EQ(ASSOCIATED_OWNED_BY, query.m_nAssociation);
    EXPECT_EQ(ASSOCIATED_SORT_BIRTH, query.m_nSort);
    EXPECT_EQ(3, query.m_nLinkKind);
    EXPECT_TRUE(ParseAssociatedAnimalsCode(query, "BredBy", "Colour"));
    EXPECT_EQ(ASSOCIATED_SORT_NAME, query.m_nSort);
    EXPECT_EQ(4, query.m_nLinkKind);
}

TEST_F(AssociatedAnimals, TheTableIsSortedByTheChosenColumnWhichComesFirst)
{
    // Sorting by birth puts the latest year first, and animals with an empty cell in the sort
    // column come last. The last case is a contact without any animals, who still gets the count
    // line and the heading row.
    const struct {
        int style;
        DWORD contact;                       // 0: the first contact, 1: the other
        std::vector<std::string> firstCells; // of the heading row and each animal's row
    } cases[] = {
        {0, 0, {"Name", "Alder", "Bracken", "Clover", "Dusk"}},
        {2, 0, {"DOB", "2010", "2009", "2009", ""}},
        {4, 0, {"Sire", "Zephyr", "Zephyr", "", ""}},
        {8, 0, {"Breed", "Arab", "Cob", "Welsh", ""}},
        {1, 0, {"Name", "Clover"}},
        {1, 1, {"Name", "Alder", "Bracken", "Dusk"}},
        {0, 1, {"Name"}},
    };
    for (const auto& c : cases) {
        const CString table = Table(c.style, c.contact == 0 ? m_nContact : m_nOther);
        const auto lines = TableLines(table);
        SCOPED_TRACE(std::string(table));
        // Two lines precede the rows: the count and an empty line. Five first cells therefore need
        // seven lines, and the ASSERT keeps the loop below from reading past the end.
        ASSERT_EQ(c.firstCells.size() + 2, lines.size());
        const size_t animals = c.firstCells.size() - 1;
        EXPECT_EQ(std::to_string(animals) + (animals == 1 ? " animal" : " animals") + " found", std::string(lines[0]));
        EXPECT_EQ("", lines[1]);
        for (size_t row = 0; row < c.firstCells.size(); ++row) {
            const std::string& line = lines[row + 2];
            // Columns are at least two blanks apart, so the first cell ends at the first double
            // blank; without one, the whole line is the cell.
            const std::string first = line.substr(0, line.find("  "));
            // An empty cell is only padding, so it is recognised by a line that starts with a
            // blank; if the line starts otherwise, its text is compared and shown in the failure.
            EXPECT_EQ(c.firstCells[row], c.firstCells[row].empty() ? (line[0] == ' ' ? "" : first) : first)
                << "row " << row;
        }
    }
    // by date of birth: the same year, without a month on one side, goes by name
    const auto byBirth = TableLines(Table(2, m_nContact));
    EXPECT_NE(std::string::npos, byBirth[4].find("Alder"));
    EXPECT_NE(std::string::npos, byBirth[5].find("Bracken"));
    // by sire, the columns are sire, name, sex, date of birth, breed, dam
    const std::string heading = TableLines(Table(4, m_nContact))[2];
    const std::vector<size_t> at = {heading.find("Sire"), heading.find("Name"),  heading.find("Sex"),
                                    heading.find("DOB"),  heading.find("Breed"), heading.find("Dam")};
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << heading;
    // Without a contact there is no table at all, not even a count of 0.
    EXPECT_EQ(CString(), Table(0, NO_RECORD));
}

TEST_F(AssociatedAnimals, TheContactsFieldCodeBecomesTheTable)
{
    CEnt* pContact = m_pDoc->GetContacts().GetEnt(m_nContact);
    ASSERT_NE(nullptr, pContact);
    // The field code is looked up by the text between its angle brackets, comma and sort argument
    // included.
    const CString text = pContact->GetFieldTextByName("OwnedBy,Name");
    EXPECT_NE(-1, text.Find("4 animals found\r\n\r\n")) << text.GetString();
    // An ordinary field name must still resolve to the contact's own field.
    EXPECT_STREQ(pContact->GetFieldTextByName("FullName"), m_pDoc->GetContacts().GetRecordName(m_nContact));
}

TEST_F(AssociatedAnimals, TheTemplateOffersTenStylesAndTwoNamedForms)
{
    // A configuration of its own keeps the count at exactly the ten entries registered here, apart
    // from the record types shared by the suite.
    CEntConfig config;
    RegisterAssociatedAnimalsTemplate(config);
    ASSERT_EQ(10, config.GetFormTemplateEntryCount(0));
    // The entries list the five owned-by styles first and then the five bred-by ones, so the
    // position is not the style: entry 3 has style 6.
    const DWORD expectedStyles[] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9};
    std::vector<std::string> formNames;
    for (int i = 0; i < 10; ++i) {
        // 99 is no valid style, so an output that was not filled in can't pass as a right one.
        DWORD style = 99;
        CString printer, formName;
        config.GetFormTemplateInfo(0, i, nullptr, nullptr, nullptr, &style, &printer, nullptr, nullptr, &formName);
        EXPECT_EQ(expectedStyles[i], style);
        EXPECT_STREQ("Default-Landscape", printer);
        if (!formName.IsEmpty())
            formNames.push_back(std::string(formName));
    }
    const std::string animals(ExpandTermsText("~Animals~"));
    EXPECT_EQ((std::vector<std::string>{animals + " - Document Forms - " + animals + " Owned By",
                                        animals + " - Document Forms - " + animals + " Bred By"}),
              formNames);

    auto* pTemplate =
        dynamic_cast<CAssociatedAnimalsDocFormTemplate*>(config.FindTemplateByName(0, ExpandTermsText("~Animals~")));
    ASSERT_NE(nullptr, pTemplate);
    EXPECT_EQ(9, pTemplate->m_nDefaultImageIndex);
    CDocForm form;
    ASSERT_TRUE(form.LoadFromString(pTemplate->GetLayoutText("Fixed")));
    EXPECT_STREQ("Default-Landscape", form.m_data.m_strPrinterConfigName);
    // BuildContent fills the text box of the form already loaded from the layout; style 3 is the
    // bred-by list by date of birth, which the printed page below is checked for.
    pTemplate->BuildContent(&m_pDoc->GetContacts(), form, 3, nullptr);
    EXPECT_STREQ(MakeAssociatedAnimalsText("<FullName>", 3), form.GetTextBox()->m_textData.m_strText);
    // printed for the contact: the heading with the contact's name over the table
    QTemporaryDir folder;
    // The folder and its files are deleted when the test ends, so the PDF must be read and
    // pictured before that.
    g_strListPdf = folder.filePath("list.pdf").toStdString();
    AfxSetPdfOutputPathProvider(&ListPdfPath);
    // The form goes to the dialog as text, so it has to be saved after BuildContent or the heading
    // and field code would be missing.
    CDocFormPrintDlg print(IDD_PRINT_FORM, m_pDoc.get(), "Owned", form.SaveToString(),
                           m_pDoc->GetContacts().GetIndex(0), m_nContact, FORM_PRINT_DISPLAYED_RECORD);
    ASSERT_TRUE(print.SetUpPrinter());
    EXPECT_TRUE(print.RunPrint());
    // The provider is taken away again so that later prints don't go to the path of a deleted
    // folder.
    AfxSetPdfOutputPathProvider(nullptr);
    QProcess tool;
    // The -layout switch keeps the table's columns side by side on one line, which the search for
    // "DOB" followed by "Name" needs; the final "-" sends the text to standard output.
    tool.start("pdftotext", {"-layout", QString::fromStdString(g_strListPdf), "-"});
    tool.waitForFinished(60000);
    const std::string printed = tool.readAllStandardOutput().toStdString();
    EXPECT_NE(std::string::npos, printed.find("Leigh")) << printed;
    // Clover is the one animal that Leigh bred.
    EXPECT_NE(std::string::npos, printed.find("Clover")) << printed;
    EXPECT_TRUE(std::regex_search(printed, std::regex("DOB +Name")))
        << printed; // sorted by date of birth: its column first
    QProcess::execute("pdftoppm", {"-png", "-r", "60", "-singlefile", QString::fromStdString(g_strListPdf),
                                   QString::fromStdString(PicturePath("associated-animals-bred-by-date"))});

    // A fresh form is loaded, because the first one already holds the contact's heading. Built for
    // the animals register, the text box must stay empty.
    CDocForm forAnimals;
    ASSERT_TRUE(forAnimals.LoadFromString(pTemplate->GetLayoutText("Fixed")));
    pTemplate->BuildContent(&m_pDoc->GetAnimals(), forAnimals, 3, nullptr);
    EXPECT_STREQ("", forAnimals.GetTextBox()->m_textData.m_strText);
}

// Each record type writes its own heading: contacts the list's, animals none; only the
// document forms (template kind 0) carry one.
TEST_F(AssociatedAnimals, TheRecordTypeWritesTheHeadingOfItsDocumentForms)
{
    // The prototypes are enough here, since the heading depends on the record type, the template
    // kind and the style but not on a record's data.
    const CEnt* contact = m_pDoc->GetContacts().GetPrototype();
    const CEnt* animal = m_pDoc->GetAnimals().GetPrototype();
    const struct {
        const char* name;
        const CEnt* record;
        int kind;
        int style;
        CString expected;
    } cases[] = {
        {"a contact's owned-by list by name", contact, 0, 0, MakeAssociatedAnimalsText("<FullName>", 0)},
        {"a contact's bred-by list by breed", contact, 0, 9, MakeAssociatedAnimalsText("<FullName>", 9)},
        {"a contact's invalid style is bred-by by name", contact, 0, 42, MakeAssociatedAnimalsText("<FullName>", 1)},
        {"another template kind has none", contact, 1, 0, ""},
        {"an animal has none", animal, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(nullptr, c.record);
        EXPECT_STREQ(c.expected, c.record->GetAssociatedAnimalsTitle(c.kind, c.style, ""));
    }
    // The cases above compare with the result of the function that makes the heading; this check
    // names the field code itself.
    EXPECT_NE(std::string::npos, std::string(contact->GetAssociatedAnimalsTitle(0, 0, "")).find("<OwnedBy,Name>"));
}

} // namespace
