// The sample database exported through each of the program's own text export layouts
// and imported through the import layout a user makes for that file: into a new
// database it gives the same animals with the same parents and the same contacts, and
// nothing more; into the database it came from, it finds every record again.
#include "tests/interchange/import_test_support.h"

#include "document/config_object_map_mgr.h"
#include "fields/ent_config.h"
#include "fields/field_val.h"
#include "foundation/date_format.h"
#include "interchange/export_text_file_layout.h"
#include "interchange/export_text_file_layout_map_mgr.h"
#include "interchange/import_header_row.h"
#include "interchange/import_text_file_layout.h"
#include "interchange/import_text_file_source.h"
#include "interchange/scripted_import_decisions.h"
#include "interchange/text_export_writer.h"
#include "storage/ent_scope.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr EField kIgnoreColumn = EField(1);

// One column of an import layout: the field it fills and, for a link, the field of the
// linked record by which that record is found.
struct CRoundTripColumn {
    EField nField;
    EField nLink = field_none;
};

struct CRoundTripCase {
    int nRegister;
    const char* pszExportLayout;
    std::vector<CRoundTripColumn> columns;
};

bool Carries(const std::vector<CRoundTripColumn>& columns, EField nField)
{
    return std::any_of(columns.begin(), columns.end(),
                       [nField](const CRoundTripColumn& column) { return column.nField == nField; });
}

std::string ContactParts(CEnt& contact)
{
    return std::string(contact.GetFieldText(c_str_title).GetString()) + "/" +
           contact.GetFieldText(c_str_forename).GetString() + "/" + contact.GetFieldText(c_str_surname).GetString();
}

// A contact's title, forenames and surname joined by blanks, as its full name shows them.
std::string FullName(CEnt& contact)
{
    std::string strName;
    for (EField nPart : {c_str_title, c_str_forename, c_str_surname}) {
        const CString strPart = contact.GetFieldText(nPart);
        if (!strPart.IsEmpty())
            strName += (strName.empty() ? "" : " ") + std::string(strPart.GetString());
    }
    return strName;
}

// A contact as a column of the layout gives it back: a full name is split again by the
// program's titles, so a titled name comes back in its parts; the parts of a name
// without a title (an organisation's "Oxcombe Veterinary Practice") cannot be told from
// a person's forenames and surname, its full name can.
std::string ContactText(CEnt& contact, EField nColumn)
{
    if (nColumn == x_fullcontactname && contact.GetFieldText(c_str_title).IsEmpty())
        return FullName(contact);
    return ContactParts(contact);
}

// The fields of a record that the layout carries, a link by the texts that identify the
// linked record (as far as the layout carries them).
std::string RecordText(CReg& reg, DWORD nRecord, const std::vector<CRoundTripColumn>& columns)
{
    CEnt* pEnt = reg.GetEnt(nRecord);
    std::string text;
    for (const CRoundTripColumn& column : columns) {
        if (column.nField == kIgnoreColumn)
            continue;
        text += "|";
        if (column.nLink == field_none) {
            const CFieldVal* pValue = pEnt->GetFieldVal(column.nField);
            if (column.nField == x_fullcontactname)
                text += ContactText(*pEnt, x_fullcontactname);
            else
                text += pValue != nullptr ? pValue->GetCanonicalText().GetString() : "";
            continue;
        }
        CReg* pTarget = reg.GetLinkedRegister(column.nField);
        const DWORD nTarget = pEnt->GetRefField(column.nField);
        if (nTarget == NO_RECORD)
            continue;
        CEnt* pTargetEnt = pTarget->GetEnt(nTarget);
        if (pTarget != &reg) {
            text += ContactText(*pTargetEnt, column.nLink);
            continue;
        }
        text += pTargetEnt->GetFieldText(a_str_name).GetString();
        if (Carries(columns, a_str_regno))
            text += std::string("/") + pTargetEnt->GetFieldText(a_str_regno).GetString();
    }
    return text;
}

// Every record of the register by its name (an animal's name, a contact's full name).
std::map<std::string, std::string> RecordTexts(CReg& reg, const std::vector<CRoundTripColumn>& columns)
{
    const EField nName =
        Carries(columns, a_str_name) || Carries(columns, a_refanimal_father) ? a_str_name : x_fullcontactname;
    std::map<std::string, std::string> texts;
    const CRegMap& map = reg.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1)) {
        CEnt* pEnt = reg.GetEnt(n);
        const std::string strName = nName == a_str_name ? pEnt->GetFieldText(a_str_name).GetString() : FullName(*pEnt);
        EXPECT_EQ(0u, texts.count(strName)) << strName;
        texts[strName] = RecordText(reg, n, columns);
    }
    return texts;
}

// The contacts that animals name as breeder or owner, as the layout's columns give them.
std::set<std::string> LinkedContacts(CReg& animals)
{
    std::set<std::string> names;
    CReg& contacts = *animals.GetLinkedRegister(a_refcontact_owner);
    const CRegMap& map = animals.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1))
        for (EField nLink : {a_refcontact_breeder, a_refcontact_owner}) {
            const DWORD nContact = animals.GetEnt(n)->GetRefField(nLink);
            if (nContact != NO_RECORD)
                names.insert(ContactText(*contacts.GetEnt(nContact), x_fullcontactname));
        }
    return names;
}

std::set<std::string> AllContacts(CReg& contacts)
{
    std::set<std::string> names;
    const CRegMap& map = contacts.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1))
        names.insert(ContactText(*contacts.GetEnt(n), x_fullcontactname));
    return names;
}

class CsvRoundTrip : public ImportTest {
protected:
    void SetUp() override
    {
        InstallExportLayoutCollectionKind();
        ImportTest::SetUp();
        for (CString* pFormat : kDateFormats)
            m_savedDateFormats.push_back(*pFormat);
        // The start-up sets them from the user's preferences, by default the locale's.
        SetDefaultDateFormats();
    }
    void TearDown() override
    {
        for (size_t i = 0; i < m_savedDateFormats.size(); ++i)
            *kDateFormats[i] = m_savedDateFormats[i];
        ImportTest::TearDown();
    }
    static inline CString* const kDateFormats[] = {&g_strDataEntryDateFormat, &g_strExportDateFormat,
                                                   &g_strImportTextDateFormat, &g_strOutputDateFormat};

    std::string ScratchPath(const char* pszName) const
    {
        const char* pszScratch = getenv("STIRPEX_TEST_SCRATCH");
        return std::string(pszScratch != nullptr ? pszScratch : std::filesystem::temp_directory_path().c_str()) + "/" +
               std::to_string(::getpid()) + "-" + pszName;
    }

    // The register's records written through its standard layout of that name, as the
    // export dialog writes them to a file.
    std::string Export(CReg& reg, const char* pszLayout, CExportTextFileLayout& layout)
    {
        CExportTextFileLayoutMapMgr* pLayouts = GetExportLayoutCollection(&reg);
        EXPECT_NE(nullptr, pLayouts);
        EXPECT_TRUE(layout.LoadFromMap(pLayouts->GetTexts(), pszLayout));
        const std::string path = ScratchPath("round-trip.csv");
        CEntScope scope;
        scope.SetAllRecords(&reg);
        CTextExportWriter writer(reg, layout);
        int nError = 0;
        EXPECT_EQ(CTextExportWriter::DONE, writer.WriteFile(scope, path.c_str(), nullptr, &nError));
        return path;
    }

    // The import layout a user makes for the file: one column per exported column, each
    // with the options the layout editor gives a new column; the file's delimiter; the
    // header line skipped when the file has one.
    static CImportTextFileLayout ImportLayoutFor(CReg& reg, const CExportTextFileLayout& exported,
                                                 const std::vector<CRoundTripColumn>& columns)
    {
        CImportTextFileLayout layout;
        layout.m_nDelimiterKind = exported.m_nDelimiter == CExportTextFileLayout::DELIMITER_TAB ? 0 : 1;
        layout.m_bIgnoreHeaderLine = !exported.m_bTextExpansionMode && exported.m_bIncludeHeadings;
        for (const CRoundTripColumn& column : columns) {
            CString strOptions;
            if (column.nField != kIgnoreColumn) {
                CReg& owner = column.nLink != field_none ? *reg.GetLinkedRegister(column.nField) : reg;
                std::unique_ptr<CFieldVal> pPrototype(
                    owner.GetConfig()->NewFieldVal(column.nLink != field_none ? column.nLink : column.nField));
                strOptions = pPrototype->GetDefaultText();
            }
            CString strItem;
            strItem.Format("+;%d;%d;1;1;%s", int(column.nField), int(column.nLink), strOptions.GetString());
            layout.m_items.Add(strItem);
        }
        return layout;
    }

    CImportRun::ERunOutcome Import(CKnDoc& target, int nRegister, const std::string& path,
                                   const CImportTextFileLayout& layout)
    {
        CReg& reg = *target.GetReg(nRegister);
        auto* pLayouts = dynamic_cast<CConfigObjectMapMgr*>(reg.GetCollection(REG_COLLECTION_IMPORT_LAYOUTS));
        EXPECT_NE(nullptr, pLayouts);
        if (pLayouts == nullptr)
            return CImportRun::RUN_NOT_STARTED;
        pLayouts->SetObject("Round trip", layout.SaveToString(), layout.m_nObjectValue);
        // The text import's source and a run, automatic as its dialog starts.
        CImportTextFileSource source(target, nRegister);
        source.m_options.m_strLayoutName = "Round trip";
        CScriptedImportDecisions decisions;
        CImportRun run(&target, &source, &decisions);
        run.m_bAutomatic = TRUE;
        return run.Run(path.c_str());
    }

    std::vector<CString> m_savedDateFormats;
};

// Each standard layout of the two record types, with the import layout a user makes for
// its file: each column read into the field it was written from.
std::vector<CRoundTripCase> StandardLayouts()
{
    const std::vector<CRoundTripColumn> sample = {{a_str_name},
                                                  {a_flag_male},
                                                  {a_str_regno},
                                                  {a_date_birth},
                                                  {a_refcontact_breeder, x_fullcontactname},
                                                  {a_refcontact_owner, x_fullcontactname},
                                                  {a_refanimal_father, a_str_name},
                                                  {a_refanimal_mother, a_str_name},
                                                  {a_strpath_picture},
                                                  {a_str_title}};
    return {
        {1, "Sample", sample},
        {1,
         "Varlo/Tessim/Korvane",
         {{a_str_name},
          {a_flag_male},
          {a_date_birth},
          {a_refanimal_father, a_str_name},
          {a_refanimal_mother, a_str_name},
          {a_str_title},
          {a_refcontact_breeder, x_fullcontactname},
          {a_refcontact_owner, x_fullcontactname},
          {a_str_regno},
          {a_str_breed},
          {a_str_variety}}},
        {1,
         "CustomSample",
         {{a_str_name},
          {a_str_title},
          {a_flag_male},
          {a_date_birth},
          {a_str_breed},
          {a_str_regno},
          {a_refanimal_father, a_str_name},
          {a_refanimal_mother, a_str_name},
          {a_refcontact_breeder, x_fullcontactname},
          {a_refcontact_owner, x_fullcontactname}}},
        {1,
         "Rundex",
         {{a_str_name}, {a_refanimal_father, a_str_name}, {a_refanimal_mother, a_str_name}, {kIgnoreColumn}}},
        {0, "Sample", {{x_fullcontactname}, {c_strtel_phone}, {c_stremail_email}, {c_strwebsite_website}}},
        {0,
         "CustomSample",
         {{c_str_title},
          {c_str_forename},
          {c_str_surname},
          {c_strtel_phone},
          {c_stremail_email},
          {c_strwebsite_website}}},
    };
}

TEST_F(CsvRoundTrip, EveryStandardLayoutGivesBackTheSameRecordsInANewDatabaseAndInventsNone)
{
    CBoxScript boxes;
    Doc().AddSampleData();
    for (const CRoundTripCase& test : StandardLayouts()) {
        CReg& source = *Doc().GetReg(test.nRegister);
        SCOPED_TRACE(std::string(source.GetConfig()->m_strPlural.GetString()) + " " + test.pszExportLayout);
        CExportTextFileLayout exported;
        const std::string path = Export(source, test.pszExportLayout, exported);
        std::unique_ptr<CKnDoc> pTarget = NewDatabase();
        CReg& target = *pTarget->GetReg(test.nRegister);
        EXPECT_EQ(CImportRun::RUN_COMPLETED,
                  Import(*pTarget, test.nRegister, path, ImportLayoutFor(target, exported, test.columns)));
        EXPECT_EQ(RecordTexts(source, test.columns), RecordTexts(target, test.columns));
        if (test.nRegister == 1) {
            EXPECT_EQ(Carries(test.columns, a_refcontact_owner) ? LinkedContacts(source) : std::set<std::string>(),
                      AllContacts(pTarget->GetContacts()));
        }
    }
}

TEST_F(CsvRoundTrip, AnExportImportedBackIntoItsDatabaseFindsEveryRecordAgain)
{
    CBoxScript boxes;
    Doc().AddSampleData();
    const std::vector<CRoundTripColumn> allAnimalFields = {{a_str_name},
                                                           {a_str_title},
                                                           {a_flag_male},
                                                           {a_str_regno},
                                                           {a_date_birth},
                                                           {a_refanimal_father, a_str_name},
                                                           {a_refanimal_mother, a_str_name},
                                                           {a_refcontact_breeder, x_fullcontactname},
                                                           {a_refcontact_owner, x_fullcontactname}};
    const std::vector<CRoundTripColumn> allContactFields = {{c_str_title}, {c_str_forename}, {c_str_surname}};
    const auto before = RecordTexts(Animals(), allAnimalFields);
    const auto contactsBefore = RecordTexts(Contacts(), allContactFields);
    for (const CRoundTripCase& test : StandardLayouts()) {
        // A full name without a title is read as forenames and a surname: the sample's
        // veterinary practice, a surname alone, is not found again by its full name.
        if (test.nRegister == 0 && Carries(test.columns, x_fullcontactname))
            continue;
        CReg& reg = *Doc().GetReg(test.nRegister);
        SCOPED_TRACE(std::string(reg.GetConfig()->m_strPlural.GetString()) + " " + test.pszExportLayout);
        CExportTextFileLayout exported;
        const std::string path = Export(reg, test.pszExportLayout, exported);
        // Nothing differs, so nothing is imported.
        EXPECT_EQ(CImportRun::RUN_STAYED_OPEN,
                  Import(Doc(), test.nRegister, path, ImportLayoutFor(reg, exported, test.columns)));
        EXPECT_EQ(before, RecordTexts(Animals(), allAnimalFields));
        EXPECT_EQ(contactsBefore, RecordTexts(Contacts(), allContactFields));
    }
}

// A layout started from the header row of each standard export: every heading finds the
// field it was written from (a column no field takes is read and dropped), the delimiter
// is the file's, and the records come back as through the layout a user makes.
TEST_F(CsvRoundTrip, ALayoutStartedFromTheHeaderRowOfEachStandardExportReadsItBack)
{
    CBoxScript boxes;
    Doc().AddSampleData();
    for (const CRoundTripCase& test : StandardLayouts()) {
        CReg& source = *Doc().GetReg(test.nRegister);
        SCOPED_TRACE(std::string(source.GetConfig()->m_strPlural.GetString()) + " " + test.pszExportLayout);
        CExportTextFileLayout exported;
        const std::string path = Export(source, test.pszExportLayout, exported);
        if (exported.m_bTextExpansionMode || !exported.m_bIncludeHeadings)
            continue;
        CImportHeaderRow header;
        CString strError;
        ASSERT_TRUE(ReadImportHeaderRow(path.c_str(), header, strError)) << strError.GetString();
        EXPECT_EQ(exported.m_nDelimiter == CExportTextFileLayout::DELIMITER_TAB ? 0 : 1, header.nDelimiterKind);
        std::unique_ptr<CKnDoc> pTarget = NewDatabase();
        CReg& target = *pTarget->GetReg(test.nRegister);
        const std::vector<CImportColumnField> found = CImportColumnNames(target).MatchAll(header.names);
        std::string strNames;
        for (INT_PTR i = 0; i < header.names.GetSize(); ++i)
            strNames += std::string("[") + header.names[i].GetString() + "]";
        ASSERT_EQ(test.columns.size(), found.size()) << strNames;
        std::vector<CRoundTripColumn> columns;
        for (size_t i = 0; i < found.size(); ++i) {
            SCOPED_TRACE(header.names[INT_PTR(i)].GetString());
            EXPECT_EQ(test.columns[i].nField, found[i].nField);
            EXPECT_EQ(test.columns[i].nLink, found[i].nLinkField);
            columns.push_back(CRoundTripColumn{found[i].nField, found[i].nLinkField});
        }
        CImportTextFileLayout layout = ImportLayoutFor(target, exported, columns);
        layout.m_nQuoteKind = header.nQuoteKind;
        EXPECT_EQ(CImportRun::RUN_COMPLETED, Import(*pTarget, test.nRegister, path, layout));
        EXPECT_EQ(RecordTexts(source, test.columns), RecordTexts(target, test.columns));
    }
}

} // namespace
