// What the text export writes comes back through the text import with the matching
// layout: the sample database's animals, and awkward values one by one (quotes, commas,
// line breaks, leading zeros, dates, amounts, empty fields).
#include "tests/interchange/import_test_support.h"

#include "document/collection_kinds.h"
#include "document/config_object_map_mgr.h"
#include "fields/field_val.h"
#include "foundation/currency_amount.h"
#include "foundation/date_format.h"
#include "interchange/adorned_output_field.h"
#include "interchange/export_text_file_layout.h"
#include "interchange/import_text_file_layout.h"
#include "interchange/import_text_file_source.h"
#include "interchange/scripted_import_decisions.h"
#include "interchange/text_export_writer.h"
#include "storage/ent_scope.h"

#include <filesystem>
#include <string>

#include <fstream>
#include <map>
#include <unistd.h>

namespace {

// The fields that travel, each written as its own column and read back by its column.
const std::vector<EField> kRoundTripFields = {
    a_str_name,       a_str_title,      a_str_breed, a_str_variety, a_date_birth,  a_str_regno, a_str_tattoo,
    a_str_dnaprofile, g_strmulti_notes, g_str_u1,    g_date_u1,     g_currency_u1, g_int_u1};

// The result is keyed by name and then by field, so two databases can be compared even if their
// record numbers differ. Records with the same name share one entry, in which the later one
// replaces the values of the earlier.
std::map<std::string, std::map<int, std::string>> FieldTexts(CReg& reg)
{
    std::map<std::string, std::map<int, std::string>> texts;
    const CRegMap& map = reg.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1)) {
        CEnt* pEnt = reg.GetEnt(n);
        auto& values = texts[pEnt->GetFieldText(a_str_name).GetString()];
        for (EField nField : kRoundTripFields) {
            const CFieldVal* pValue = pEnt->GetFieldVal(nField);
            // A field without a value is entered as empty text. Every field thus has an entry, and
            // an absent value compares equal to an empty one.
            values[int(nField)] = pValue != nullptr ? pValue->GetCanonicalText().GetString() : "";
        }
    }
    return texts;
}

class TextExportRoundTrip : public ImportTest {
protected:
    // The program's start-up sets the formats of exported and imported dates and amounts
    // from the user's preferences; here both sides take the locale's.
    void SetUp() override
    {
        // The formats are global and would carry over into later tests, so their values are saved
        // before they are changed and put back in TearDown.
        ImportTest::SetUp();
        for (CString* pFormat : kFormats)
            m_savedFormats.push_back(*pFormat);
        // Export and import must use the same pattern; with different ones a date could be read
        // back with day and month exchanged.
        g_strExportDateFormat = g_strImportTextDateFormat = GetLocaleDateFormat(FALSE);
        g_strPositiveExportCurrencyFormat = g_strPositiveImportTextCurrencyFormat = GetLocaleCurrencyPattern();
        g_strNegativeExportCurrencyFormat = g_strNegativeImportTextCurrencyFormat = GetLocaleNegativeCurrencyPattern();
    }
    void TearDown() override
    {
        for (size_t i = 0; i < m_savedFormats.size(); ++i)
            *kFormats[i] = m_savedFormats[i];
        ImportTest::TearDown();
    }
    // Saving and restoring both go through this array, and the position in it links a format to
    // its saved copy.
    static inline CString* const kFormats[] = {&g_strExportDateFormat,
                                               &g_strImportTextDateFormat,
                                               &g_strPositiveExportCurrencyFormat,
                                               &g_strPositiveImportTextCurrencyFormat,
                                               &g_strNegativeExportCurrencyFormat,
                                               &g_strNegativeImportTextCurrencyFormat};
    std::vector<CString> m_savedFormats;

    // Every animal of the database exported with one column per field, commas and
    // double quotes, then imported into a new database through the matching layout.
    std::unique_ptr<CKnDoc> ExportAndImport()
    {
        CExportTextFileLayout exportLayout;
        // The quotation chosen here has to agree with the quote kind of the import layout, or the
        // quotes in the file would be read as part of the values.
        exportLayout.m_nQuotation = CExportTextFileLayout::QUOTATION_DOUBLE;
        CImportTextFileLayout importLayout;
        importLayout.m_nQuoteKind = 2;
        // Both layouts are built in one loop, so that the column written at a position is read
        // into the same field. The export names the field by its code, the import item by its
        // number.
        for (EField nField : kRoundTripFields) {
            CAdornedOutputField column;
            column.SetCode(Animals().GetConfig()->GetSpecLine(nField, 3));
            exportLayout.m_columns.Add(column.SaveToString());
            CString strItem;
            strItem.Format("+;%d;0;1;1;", int(nField));
            importLayout.m_items.Add(strItem);
        }
        const std::string path = ScratchPath("round-trip.csv");
        {
            // Binary mode keeps the line breaks as written. The block closes the file, and so
            // flushes it, before the import opens it by its path.
            std::ofstream file(path, std::ios::binary);
            CEntScope scope;
            scope.SetAllRecords(&Animals());
            CTextExportWriter writer(Animals(), exportLayout);
            EXPECT_EQ(CTextExportWriter::DONE, writer.Run(scope, nullptr, [&](const std::string& line) {
                file << line << '\n';
                return TRUE;
            }));
        }
        std::unique_ptr<CKnDoc> pTarget = NewDatabase();
        auto* pLayouts =
            dynamic_cast<CConfigObjectMapMgr*>(pTarget->GetAnimals().GetCollection(REG_COLLECTION_IMPORT_LAYOUTS));
        // The import finds its layout by name, so it is stored in the new database's own
        // collection under the name that the source's options give.
        pLayouts->SetObject("Round trip", importLayout.SaveToString(), importLayout.m_nObjectValue);
        // The text import's source and a run, automatic as its dialog starts.
        CImportTextFileSource source(*pTarget, 1);
        source.m_options.m_strLayoutName = "Round trip";
        CScriptedImportDecisions decisions;
        CImportRun run(pTarget.get(), &source, &decisions);
        // In automatic mode the run goes through to the end without waiting for a user.
        run.m_bAutomatic = TRUE;
        EXPECT_EQ(CImportRun::RUN_COMPLETED, run.Run(path.c_str()));
        return pTarget;
    }
    static std::string ScratchPath(const char* pszName)
    {
        // The scratch folder can be set through the environment; without it the system's temporary
        // folder is used.
        const char* pszScratch = getenv("STIRPEX_TEST_SCRATCH");
        // one name per process: ctest runs the round trips side by side
        return std::string(pszScratch != nullptr ? pszScratch : std::filesystem::temp_directory_path().c_str()) + "/" +
               std::to_string(::getpid()) + "-" + pszName;
    }
};

TEST_F(TextExportRoundTrip, TheSampleDatabaseComesBackValueByValue)
{
    CBoxScript boxes;
    Doc().AddSampleData();
    // An empty or tiny sample would make the comparison pass without proving much.
    ASSERT_GT(AnimalCount(), 10);
    std::unique_ptr<CKnDoc> pTarget = ExportAndImport();
    // The counts are compared as well because the maps merge animals with the same name, so a lost
    // namesake could go unnoticed there.
    EXPECT_EQ(AnimalCount(), pTarget->GetAnimals().GetAllocationMap().GetCount());
    EXPECT_EQ(FieldTexts(Animals()), FieldTexts(pTarget->GetAnimals()));
}

TEST_F(TextExportRoundTrip, AwkwardValuesComeBackAsTheyWere)
{
    struct Case {
        const char* pszName;
        EField nField;
        const char* pszText;
    };
    // The names are awkward too, with quotes in one and a comma in another. As the name identifies
    // the record afterwards, damage to it shows up as a missing entry.
    const Case cases[] = {
        {"Quoted \"Rex\"", a_str_breed, "\"Collie\""},
        {"Comma, the", a_str_regno, "KC,123"},
        {"Leading zeros", a_str_regno, "000123"},
        {"Line breaks", g_strmulti_notes, "first line\r\nsecond, \"quoted\" line"},
        {"Empty fields", a_str_breed, ""},
        {"Latin letters", a_str_title, "Ch. Zo\xEB M\xFCller"},
        {"Separator only", a_str_tattoo, ","},
    };
    for (const Case& test : cases) {
        StoreNew(Doc(), Animals(), [&](CEnt& ent) {
            ent.SetTextField(a_str_name, test.pszName);
            // The empty case leaves the field unset, so it tests a column for which the record
            // holds no value.
            if (*test.pszText != '\0')
                ent.SetTextField(test.nField, test.pszText);
        });
    }
    StoreNew(Doc(), Animals(), [](CEnt& ent) {
        ent.SetTextField(a_str_name, "Dates and amounts");
        ent.SetDateField(a_date_birth, CDate(2019, 2, 28));
        ent.SetDateField(g_date_u1, CDate(1999, 12, 31));
        CCurrencyAmount amount = CCurrencyAmount::FromDouble(1234.5);
        // The amount is marked as present explicitly, in addition to being given its number.
        amount.m_bHasValue = TRUE;
        ent.SetCurrencyField(g_currency_u1, amount);
    });
    CBoxScript boxes;
    std::unique_ptr<CKnDoc> pTarget = ExportAndImport();
    const auto before = FieldTexts(Animals());
    const auto after = FieldTexts(pTarget->GetAnimals());
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [strName, values] : before) {
        SCOPED_TRACE(strName);
        // The name must be known to exist before at() is called, which would throw for a missing
        // key.
        ASSERT_EQ(1u, after.count(strName));
        EXPECT_EQ(values, after.at(strName));
    }
}

} // namespace
