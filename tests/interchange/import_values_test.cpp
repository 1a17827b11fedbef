// What the formats hand the engine: values added to the import record, source texts
// decoded through import columns (joined fields split, lookup tables applied, errors
// offered to the user), the importable fields and addresses made from their parts.
#include "tests/interchange/import_test_support.h"

#include "fields/bool_field_val.h"
#include "fields/date_field_val.h"
#include "fields/field_array.h"
#include "fields/ignore_field_val.h"
#include "fields/text_field_val.h"
#include "fields/text_import_options.h"
#include "interchange/compose_address.h"
#include "interchange/import_field_list.h"
#include "interchange/import_lookup_tables.h"
#include "interchange/interchange_layer.h"

#include <cstdio>
#include <fstream>

namespace {

using ImportValues = PassTest;

CFieldVal* NewText(EField nField, const char* pszText)
{
    auto* pValue = new CTextFieldVal(nField);
    pValue->SetTextValue(pszText);
    return pValue;
}

// "field@link=text" for each value of the record, in order.
std::vector<std::string> Describe(CImportRecord& record)
{
    std::vector<std::string> lines;
    for (INT_PTR i = 0; i < record.GetCount(); ++i) {
        const CFieldVal* pValue = record.GetValue(i);
        std::string line = std::to_string(int(pValue->m_nField)) + "@" + std::to_string(int(record.GetLink(i))) + "=";
        line += pValue->IsSet() ? std::string(pValue->GetEditText()) : std::string("<not set>");
        lines.push_back(line);
    }
    return lines;
}

TEST_F(ImportValues, AValueReplacesOnlyTheOneOfTheSameFieldAndLink)
{
    Start({AnimalRow("Pup")});
    CImportRecord& record = m_pPass->GetCurrentRecord();
    m_pDlg->GetRun().AddImportValue(&Animals(), NewText(c_str_surname, "Owner1"), a_refcontact_owner);
    m_pDlg->GetRun().AddImportValue(&Animals(), NewText(c_str_surname, "Breeder1"), a_refcontact_breeder);
    m_pDlg->GetRun().AddImportValue(&Animals(), NewText(c_str_surname, "Owner2"), a_refcontact_owner);
    // Mended: the breeder's second column replaces the breeder's first, though the
    // owner's surname comes before both.
    m_pDlg->GetRun().AddImportValue(&Animals(), NewText(c_str_surname, "Breeder2"), a_refcontact_breeder);
    m_pDlg->GetRun().AddImportValue(&Animals(), NewText(a_str_name, "Pup2"), field_none);
    EXPECT_EQ((std::vector<std::string>{"34@0=Pup2", "65@43=Owner2", "65@44=Breeder2"}), Describe(record));
    EXPECT_EQ(&Animals(), record.m_pRegister);
}

TEST_F(ImportValues, RemovingAccentsChangesTextsAndNothingElse)
{
    struct Case {
        BOOL bRemove;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {TRUE, "Zo\xEB M\xFCller", "Zoe Muller"},
        {TRUE, "\xC6sir", "Aesir"},
        {FALSE, "Zo\xEB", "Zo\xEB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Start({AnimalRow("Pup")});
        m_pDlg->m_options.m_bRemoveDiacriticalMarks = c.bRemove;
        m_pDlg->GetRun().AddImportValue(&Animals(), NewText(a_str_breed, c.text), field_none);
        auto* pDate = new CDateFieldVal(a_date_birth);
        const CDate date(2024, 2, 29);
        pDate->SetValue(date);
        m_pDlg->GetRun().AddImportValue(&Animals(), pDate, field_none);
        CImportRecord& record = m_pPass->GetCurrentRecord();
        ASSERT_EQ(3, record.GetCount());
        EXPECT_EQ(std::string(c.expected), std::string(static_cast<CTextFieldVal*>(record.GetValue(1))->m_value));
        EXPECT_TRUE(static_cast<CDateFieldVal*>(record.GetValue(2))->m_value == date);
    }
}

TEST_F(ImportValues, SexAndStatusTextsSplitIntoTheTwoFlags)
{
    struct Case {
        const char* text;
        int nMale; // -1 not set
        BOOL bEntire;
    };
    const Case cases[] = {
        {"mn", 1, FALSE}, {"F", 0, TRUE},  {"", -1, TRUE},  {"fN", 0, FALSE},
        {"M", 1, TRUE},   {"X", -1, TRUE}, {"Mx", 1, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TestRow row = AnimalRow("Pup");
        row.cells.push_back(Cell(x_sexandstatus, c.text));
        Start({row});
        CImportRecord& record = m_pPass->GetCurrentRecord();
        ASSERT_EQ(3, record.GetCount());
        const auto* pSex = dynamic_cast<const CBOOLFieldVal*>(record.GetValue(1));
        const auto* pStatus = dynamic_cast<const CBOOLFieldVal*>(record.GetValue(2));
        ASSERT_NE(nullptr, pSex);
        ASSERT_NE(nullptr, pStatus);
        EXPECT_EQ(a_flag_male, pSex->m_nField);
        EXPECT_EQ(a_flag_entire, pStatus->m_nField);
        EXPECT_EQ(c.nMale < 0, bool(pSex->IsNotSet()));
        if (c.nMale >= 0) {
            EXPECT_EQ(BOOL(c.nMale), pSex->m_value);
        }
        EXPECT_TRUE(pStatus->IsSet());
        EXPECT_EQ(c.bEntire, pStatus->m_value);
    }
}

TEST_F(ImportValues, AFullContactNameSplitsIntoTitleForenamesAndSurname)
{
    struct Case {
        const char* text;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {"Mr John Smith", {"63@0=Mr", "64@0=John", "65@0=Smith"}},
        {"John Smith", {"63@0=<not set>", "64@0=John", "65@0=Smith"}},
        {"Smith", {"63@0=<not set>", "64@0=<not set>", "65@0=Smith"}},
        {"", {"63@0=<not set>", "64@0=<not set>", "65@0=<not set>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TestRow row;
        row.nRegister = 0;
        row.cells.push_back(Cell(x_fullcontactname, c.text));
        Start({row}, 0);
        EXPECT_EQ(c.values, Describe(m_pPass->GetCurrentRecord()));
    }
}

TEST_F(ImportValues, AColumnOfALinkedRecordFillsTheTargetsFieldUnderTheLink)
{
    TestRow row = AnimalRow("Pup");
    row.cells.push_back(LinkCell(a_refcontact_owner, c_str_surname, "Smith"));
    row.cells.push_back(LinkCell(a_refanimal_father, a_str_name, "Rex"));
    Start({row});
    EXPECT_EQ((std::vector<std::string>{"34@0=Pup", "65@43=Smith", "34@45=Rex"}),
              Describe(m_pPass->GetCurrentRecord()));
}

TEST_F(ImportValues, AnIgnoredColumnAddsNothing)
{
    Start({AnimalRow("Pup")});
    CIgnoreFieldVal prototype;
    BOOL bCancel = TRUE;
    EXPECT_TRUE(m_pDlg->GetRun().DecodeImportItem(ignore, field_none, "", prototype, "anything", bCancel));
    EXPECT_FALSE(bCancel);
    EXPECT_EQ(1, m_pPass->GetCurrentRecord().GetCount());
}

TEST_F(ImportValues, LookupTablesMapTextsAndAreReadOncePerImport)
{
    InstallInterchangeLayer();
    const std::string table = ScratchPath("breeds.txt");
    std::ofstream(table) << "lab,Labrador Retriever\n;SEP|\nGSD|German Shepherd Dog\n";
    CTextImportOptions options;
    options.m_strLookupTable = table.c_str();
    const std::string params(FormatTextImportOptions(options));
    const std::string missingParams = [] {
        CTextImportOptions missing;
        missing.m_strLookupTable = "/no/such/table.txt";
        return std::string(FormatTextImportOptions(missing));
    }();
    struct Case {
        const char* text;
        std::string params;
        const char* expected;
    };
    const Case cases[] = {
        {"LAB", params, "Labrador Retriever"},
        {"gsd", params, "German Shepherd Dog"},
        {"Poodle", params, "Poodle"},
        {"lab", missingParams, "lab"},
    };
    std::vector<TestRow> rows;
    for (const Case& c : cases) {
        TestRow row = AnimalRow("Pup");
        row.cells.push_back(Cell(a_str_breed, c.text, c.params));
        rows.push_back(row);
    }
    Start(rows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CImportRecord& record = m_pPass->GetCurrentRecord();
        ASSERT_EQ(2, record.GetCount());
        EXPECT_EQ(std::string(c.expected), std::string(record.GetValue(1)->GetEditText()));
        // A table changed meanwhile is not read again within the import.
        std::ofstream(table) << "lab,Changed\n";
        m_pPass->ClearCurrentRecord();
        BOOL bError = FALSE;
        m_pPass->ReadNextRecord(bError);
    }
    EXPECT_EQ(2, GetImportLookupTableCount());
    m_pPass.reset();
    m_pDlg.reset();
    EXPECT_EQ(0, GetImportLookupTableCount()) << "the tables end with the import dialog";
    std::remove(table.c_str());
}

// A date column that cannot be read.
TestRow BadDateRow(const char* pszName)
{
    TestRow row = AnimalRow(pszName);
    row.cells.push_back(Cell(a_date_birth, "31st of never", "yyyymmdd"));
    return row;
}

void AnswerFieldError(int nAnswer, bool* pbIgnoreEnabled = nullptr)
{
    AfxPushModalAnswer("Import Field Error", [=](CWnd* pDlg) {
        if (pbIgnoreEnabled != nullptr)
            *pbIgnoreEnabled = ::IsWindowEnabled(::GetDlgItem(pDlg->GetSafeHwnd(), 40032)) &&
                               ::IsWindowEnabled(::GetDlgItem(pDlg->GetSafeHwnd(), 40033));
        if (nAnswer < 0) {
            pDlg->SendDlgItemMessage(IDCANCEL, BM_CLICK, 0, 0);
            return AFX_MODAL_KEEP_OPEN;
        }
        pDlg->CheckRadioButton(IDC_RADIOQ_FIRST, 40033, UINT(IDC_RADIOQ_FIRST + (nAnswer == 0 ? 0 : nAnswer + 1)));
        pDlg->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
}

TEST_F(ImportValues, ATextThatDoesNotDecodeIsOfferedToTheUserStepByStep)
{
    struct Case {
        const char* name;
        bool bAutomatic;
        int nAnswer; // the radio answer, -1 the dialog's Cancel, -2 no question
        bool bRead;
        bool bAutomaticAfter;
    };
    const Case cases[] = {
        {"automatic: no question", true, -2, true, true},
        {"examine the record", false, 1, true, false},
        {"the question cancelled: examine", false, -1, true, false},
        {"cancel the import entirely", false, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool bIgnoreEnabled = true;
        if (c.nAnswer != -2)
            AnswerFieldError(c.nAnswer, &bIgnoreEnabled);
        const int nAnswered = int(AfxGetAnsweredModalTexts().GetSize());
        m_pPass.reset();
        m_pDlg = MakeImport({AnimalPass({BadDateRow("Pup")})});
        m_pDlg->GetRun().m_bAutomatic = c.bAutomatic;
        m_pDlg->OpenSource(nullptr);
        m_pDlg->SelectPass(0);
        m_pPass = m_pDlg->MakePass(m_pDlg->GetRun());
        BOOL bError = FALSE;
        EXPECT_EQ(c.bRead, bool(m_pPass->ReadFirstRecord(bError)));
        EXPECT_EQ(!c.bRead, bool(bError));
        EXPECT_EQ(c.bAutomaticAfter, bool(m_pDlg->GetRun().m_bAutomatic));
        const int nAsked = int(AfxGetAnsweredModalTexts().GetSize()) - nAnswered;
        EXPECT_EQ(c.nAnswer == -2 ? 0 : 1, nAsked);
        if (nAsked > 0) {
            const CString strShown = AfxGetAnsweredModalTexts()[AfxGetAnsweredModalTexts().GetSize() - 1];
            EXPECT_GE(strShown.Find("Unable to decode "), 0) << strShown.GetString();
            EXPECT_GE(strShown.Find(" field from '31st of never'."), 0) << strShown.GetString();
            EXPECT_FALSE(bIgnoreEnabled) << "the ignore answers wait for Add All";
        }
        if (c.bRead) {
            EXPECT_EQ((std::vector<std::string>{"34@0=Pup", "47@0=<not set>"}), Describe(m_pPass->GetCurrentRecord()));
        }
    }
}

TEST_F(ImportValues, IgnoringFieldErrorsInAllRecordsAsksOnceInAnAddAll)
{
    bool bIgnoreEnabled = false;
    AnswerFieldError(3, &bIgnoreEnabled);
    CBoxScript boxes; // the large import question, then the summary
    auto pDlg = MakeImport({AnimalPass({AnimalRow("First"), BadDateRow("Second"), BadDateRow("Third")})});
    pDlg->m_script = {[](CImportingDlg& dlg) { PressButton(dlg, IDC_IMPORTING_ADD_ALL); }};
    pDlg->UpdateData(FALSE);
    pDlg->RunImport();
    EXPECT_TRUE(bIgnoreEnabled);
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    EXPECT_EQ(CImportRun::RUN_COMPLETED, pDlg->GetRun().GetRunOutcome());
    ASSERT_EQ(3, AnimalCount());
    EXPECT_TRUE(Animals().GetEnt(Animal("Third"))->IsFieldMissing(a_date_birth));
    // The record asked about is the user's to know of; the one passed over unasked is
    // listed, by its number in the pass.
    const CStringArray& listed = pDlg->GetRun().GetRunMessages();
    ASSERT_EQ(1, listed.GetSize());
    EXPECT_EQ(0, listed[0].Find("ERecord 3: unable to decode ")) << listed[0].GetString();
    EXPECT_NE(-1, listed[0].Find(" field from '31st of never'.")) << listed[0].GetString();
    EXPECT_NE(-1, listed[0].Find("The field was left empty.")) << listed[0].GetString();
}

TEST_F(ImportValues, TheImportableFieldsLeaveOutStampsHistoryAndHiddenFields)
{
    for (int nRegister : {0, 1}) {
        SCOPED_TRACE(nRegister);
        CReg& reg = *Doc().GetReg(nRegister);
        CFieldArray fields;
        BuildImportFieldList(fields, reg);
        const CEntConfig* pConfig = reg.GetConfig();
        for (EField nField : {g_date_created, g_tod_created, g_date_updated, g_tod_updated, g_strmulti_history})
            EXPECT_FALSE(fields.Contains(nField)) << int(nField);
        for (INT_PTR i = 0; i < fields.GetSize(); ++i)
            EXPECT_EQ(0u, pConfig->GetFieldFlags(fields[i]) & FIELDFLAG_HIDDEN) << int(fields[i]);
        for (INT_PTR i = 0; i < pConfig->m_computedFields.GetSize(); ++i)
            EXPECT_TRUE(fields.Contains(pConfig->m_computedFields[i]));
        EXPECT_TRUE(fields.Contains(nRegister == 1 ? a_refanimal_father : c_str_surname));
        EXPECT_TRUE(fields.Contains(g_str_u1));
    }
}

TEST(ComposeAddress, PartsAreLaidOutAsTheCountryWritesThem)
{
    struct Case {
        const char* name;
        const char* parts[6];
        const char* country;
        BOOL bAlways;
        const char* home;
        const char* address;
        const char* outCountry;
    };
    const Case cases[] = {
        {"home country, given by default",
         {"1 High St", "", "Leeds", "", "West Yorks", "LS1 1AA"},
         "",
         FALSE,
         "United Kingdom",
         "1 High St\r\nLeeds\r\nWest Yorks, LS1 1AA",
         "United Kingdom"},
        {"the country always shown",
         {"1 High St", "", "Leeds", "", "West Yorks", "LS1 1AA"},
         "",
         TRUE,
         "United Kingdom",
         "1 High St\r\nLeeds\r\nWest Yorks, LS1 1AA\r\nUnited Kingdom",
         "United Kingdom"},
        {"another country",
         {"3 Rue Haute", "", "", "", "Paris", "75001"},
         "France",
         FALSE,
         "United Kingdom",
         "3 Rue Haute\r\nParis, 75001\r\nFrance",
         "France"},
        {"the United States at home",
         {"1 Elm St", "", "", "Springfield", "IL", "62701"},
         "usa",
         FALSE,
         "usa",
         "1 Elm St\r\nSpringfield, IL\r\n62701",
         "usa"},
        {"a state without a town",
         {"1 Elm St", "", "", "", "IL", "62701"},
         "U.S.A",
         FALSE,
         "U.S.A",
         "1 Elm St\r\nIL\r\n62701",
         "U.S.A"},
        {"a post code without a county",
         {"1 High St", "", "", "", "", "LS1 1AA"},
         "",
         FALSE,
         "UK",
         "1 High St\r\nLS1 1AA",
         "UK"},
        {"no parts", {"", "", "", "", "", ""}, "France", FALSE, "UK", "", "France"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString strAddress = "stale";
        CString strCountry = "stale";
        ComposeAddress(c.parts[0], c.parts[1], c.parts[2], c.parts[3], c.parts[4], c.parts[5], c.country, c.bAlways,
                       c.home, strAddress, strCountry);
        EXPECT_EQ(std::string(c.address), std::string(strAddress));
        EXPECT_EQ(std::string(c.outCountry), std::string(strCountry));
    }
    CString strAddress;
    CString strCountry;
    ComposeAddress(nullptr, "Mill Lane", nullptr, nullptr, nullptr, nullptr, nullptr, FALSE, "UK", strAddress,
                   strCountry);
    EXPECT_EQ("Mill Lane", std::string(strAddress));
    EXPECT_EQ("UK", std::string(strCountry));
}

} // namespace
