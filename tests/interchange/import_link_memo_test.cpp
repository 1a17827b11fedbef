// A pass keeps the first matches of recent rows' links (CImportLinkMemo), so that a run
// of rows naming one sire, dam or breeder searches the index once. What it answers is
// what a search answers, whatever changed between two rows: a record of the name made
// (as its own row, or as a contact a row links to), one whose name differs only in case
// or accents, one that comes first in index order now, the record found renamed, deleted
// or open for editing with other values, the index emptied, more changes than the index
// logs. A change that cannot alter the answer (another name) leaves it kept. And an
// import gives the same records, links and index order with the memo as without it.
#include "tests/interchange/import_test_support.h"

#include "fields/text_field_val.h"
#include "interchange/import_key_match.h"
#include "interchange/import_link_memo.h"

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// ---- the memo against a search, with the database changed between two lookups

struct CMemoCase {
    const char* pszName;
    // The register searched: the animals by name, or the contacts by surname.
    bool bContacts;
    const char* pszLookup;
    // The database before the first lookup.
    std::function<void(CKnDoc&)> before;
    // What changes between the lookups; it may leave a record open for editing, which
    // the test releases after the second lookup.
    std::function<void(CKnDoc&)> between;
    // The second lookup is answered from the memo (no search).
    bool bKept;
};

DWORD RecordNamed(CReg& reg, EField nField, const char* pszText) { return FindRecordByText(reg, nField, pszText); }

void Rename(CKnDoc& doc, const char* pszFrom, const char* pszTo)
{
    Update(doc, doc.GetAnimals(), RecordNamed(doc.GetAnimals(), a_str_name, pszFrom),
           [&](CEnt& ent) { ent.SetTextField(a_str_name, pszTo); });
}

void AddAnimals(CKnDoc& doc, std::initializer_list<const char*> names)
{
    for (const char* pszName : names)
        AddAnimal(doc, pszName);
}

void Nothing(CKnDoc&) {}

// The copy a case leaves open for editing, released after the lookups.
CEnt* g_pOpenCopy = nullptr;

const CMemoCase kMemoCases[] = {
    {"NothingChanged", false, "Rex",
     [](CKnDoc& doc) {
         AddAnimals(doc, {"Max", "Rex"});
     },
     Nothing, true},
    {"NoneFoundThenNothingChanged", false, "Rex", [](CKnDoc& doc) { AddAnimals(doc, {"Max"}); }, Nothing, true},
    {"OtherNameAdded", false, "Rex", [](CKnDoc& doc) { AddAnimals(doc, {"Rex"}); },
     [](CKnDoc& doc) {
         AddAnimals(doc, {"Max", "Rexa"});
     },
     true},
    {"NoneFoundThenAdded", false, "Rex", Nothing, [](CKnDoc& doc) { AddAnimals(doc, {"Rex"}); }, false},
    {"AddedDifferingInCaseAndAccents", false, "Rene", Nothing, [](CKnDoc& doc) { AddAnimals(doc, {"R\xC9NE"}); },
     false},
    {"FoundRenamed", false, "Rex", [](CKnDoc& doc) { AddAnimals(doc, {"Rex"}); },
     [](CKnDoc& doc) { Rename(doc, "Rex", "Rexa"); }, false},
    {"OtherRenamedToTheName", false, "Rex", [](CKnDoc& doc) { AddAnimals(doc, {"Max"}); },
     [](CKnDoc& doc) { Rename(doc, "Max", "rEX"); }, false},
    {"FoundDeleted", false, "Rex",
     [](CKnDoc& doc) {
         AddAnimals(doc, {"Max", "Rex"});
     },
     [](CKnDoc& doc) {
         doc.BeginTransaction(0);
         doc.GetAnimals().DeleteEnt(RecordNamed(doc.GetAnimals(), a_str_name, "Rex"), NO_RECORD);
         doc.EndTransaction(TRUE);
     },
     false},
    {"FoundOpenForEditWithOtherValues", false, "Rex", [](CKnDoc& doc) { AddAnimals(doc, {"Rex"}); },
     [](CKnDoc& doc) {
         doc.BeginTransaction(0);
         g_pOpenCopy = doc.GetAnimals().LoadEntForEdit(RecordNamed(doc.GetAnimals(), a_str_name, "Rex"));
         ASSERT_NE(nullptr, g_pOpenCopy);
         g_pOpenCopy->SetTextField(a_str_name, "Max");
     },
     false},
    {"IndexEmptied", false, "Rex", [](CKnDoc& doc) { AddAnimals(doc, {"Rex"}); },
     [](CKnDoc& doc) { doc.GetAnimals().FindIndexByName("d-uniq")->Clear(); }, false},
    // The name's record goes in first, then more records than the index logs changes of.
    {"MoreChangesThanLogged", false, "Rex", Nothing,
     [](CKnDoc& doc) {
         AddAnimals(doc, {"Rex"});
         for (int i = 0; i < CRegIndex::CHANGE_LOG_SIZE + 4; ++i)
             AddAnimals(doc, {("Filler " + std::to_string(i)).c_str()});
     },
     false},
    {"ContactComesFirstInIndexOrderNow", true, "Smith", [](CKnDoc& doc) { AddContact(doc, "Mr", "Bob", "Smith"); },
     [](CKnDoc& doc) { AddContact(doc, "Mrs", "Ann", "Smith"); }, false},
    {"ContactDifferingInCaseAndAccents", true, "Smith", [](CKnDoc& doc) { AddContact(doc, "Mr", "Bob", "Jones"); },
     [](CKnDoc& doc) { AddContact(doc, "Mrs", "Ann", "SM\xCDTH"); }, false},
    {"ContactOfOtherSurnameAdded", true, "Smith", [](CKnDoc& doc) { AddContact(doc, "Mr", "Bob", "Smith"); },
     [](CKnDoc& doc) { AddContact(doc, "Mrs", "Ann", "Smithson"); }, true},
};

void PrintTo(const CMemoCase& c, std::ostream* pOut) { *pOut << c.pszName; }

class ImportLinkMemo : public ImportTest, public ::testing::WithParamInterface<CMemoCase> {};

TEST_P(ImportLinkMemo, AnswersAsASearchDoes)
{
    const CMemoCase& c = GetParam();
    c.before(Doc());
    CReg& reg = c.bContacts ? Contacts() : Animals();
    const EField nField = c.bContacts ? c_str_surname : a_str_name;
    // Each lookup with a match of its own, as each row makes one.
    auto makeMatch = [&]() {
        auto pMatch = std::make_unique<CImportKeyMatch>(&reg);
        CTextFieldVal value(nField);
        value.SetText(c.pszLookup);
        EXPECT_TRUE(pMatch->AddValue(value));
        return pMatch;
    };
    CImportLinkMemo memo;
    const auto pFirst = makeMatch();
    const DWORD nFirst = memo.FindFirstRecord(*pFirst);
    EXPECT_EQ(pFirst->FindFirstRecord(), nFirst);

    c.between(Doc());
    const auto pSecond = makeMatch();
    CRegIndex* pIndex = reg.FindIndexByName("d-uniq");
    pIndex->m_nLastVisited = -1;
    const DWORD nSecond = memo.FindFirstRecord(*pSecond);
    const bool bSearched = pIndex->m_nLastVisited != -1;
    EXPECT_EQ(pSecond->FindFirstRecord(), nSecond);
    EXPECT_EQ(!c.bKept, bSearched);
    if (c.bKept) {
        EXPECT_EQ(nFirst, nSecond);
    }

    if (g_pOpenCopy != nullptr)
        reg.ReleaseEditedEnt(std::exchange(g_pOpenCopy, nullptr));
    if (Doc().IsInTransaction())
        Doc().EndTransaction(FALSE);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImportLinkMemo, ::testing::ValuesIn(kMemoCases),
                         [](const ::testing::TestParamInfo<CMemoCase>& info) { return info.param.pszName; });

// ---- an import with the memo and without it

// An animal row with its breeder and owner (surnames; empty: none).
TestRow LitterRow(const char* pszName, const char* pszSex, const char* pszSire, const char* pszDam,
                  const char* pszBreeder, const char* pszOwner = "")
{
    TestRow row = AnimalRow(pszName, pszSex, pszSire, pszDam);
    if (*pszBreeder != '\0')
        row.cells.push_back(LinkCell(a_refcontact_breeder, c_str_surname, pszBreeder));
    if (*pszOwner != '\0')
        row.cells.push_back(LinkCell(a_refcontact_owner, c_str_surname, pszOwner));
    return row;
}

// Litters of four, each of one sire, dam and breeder, the owner changing within them;
// some parents and breeders come back later, named in another case.
std::vector<TestRow> Litters()
{
    static const char* const kSires[] = {"Wren", "alder", "Birch", "ASH", "Cedar"};
    static const char* const kDams[] = {"Elm", "fir", "Hazel", "Ivy", "elm"};
    static const char* const kBreeders[] = {"Smith", "Jones", "SMITH", "Sm\xEDth", "Brown"};
    std::vector<TestRow> rows;
    for (int nLitter = 0; nLitter < 10; ++nLitter) {
        for (int nPup = 0; nPup < 4; ++nPup) {
            const std::string strName = "Pup " + std::to_string(nLitter) + "-" + std::to_string(nPup);
            const std::string strOwner = nPup % 2 == 0 ? kBreeders[nLitter % 5] : "Owner " + std::to_string(nPup);
            rows.push_back(LitterRow(strName.c_str(), nPup % 2 == 0 ? "M" : "F", kSires[nLitter % 5],
                                     kDams[(nLitter * 3) % 5], kBreeders[nLitter % 5], strOwner.c_str()));
        }
        // A sire's own row within the run, after rows that named it and before more.
        if (nLitter == 3)
            rows.push_back(LitterRow("Birch", "M", "Old Max", "", "Jones"));
    }
    return rows;
}

struct CSameCase {
    const char* pszName;
    // Rows imported before (none: an empty database).
    std::vector<TestRow> existing;
    std::vector<TestRow> rows;
};

const CSameCase kSameCases[] = {
    {"Litters", {}, Litters()},
    {"ParentMadeByItsOwnRowBetween",
     {},
     {LitterRow("Pip", "F", "Rex", "Bella", "Smith"), LitterRow("Rex", "M", "", "", "Smith"),
      LitterRow("Pop", "M", "Rex", "Bella", "Smith"), LitterRow("Bella", "F", "", "", "smith"),
      LitterRow("Pup", "M", "REX", "bella", "Smith")}},
    {"ContactMadeByAnEarlierRow",
     {},
     {LitterRow("Pip", "F", "", "", "Smith"), LitterRow("Pop", "M", "", "", "Jones", "Smith"),
      LitterRow("Pup", "M", "", "", "Smith", "Jones")}},
    {"DatabaseWithRecords",
     {LitterRow("Mira", "F", "", "", "Brown"), LitterRow("Bruno", "M", "", "", "Smith")},
     Litters()},
    {"UpdatesAParentOfTheSameRun",
     {},
     {LitterRow("Rex", "F", "", "", "Smith"), LitterRow("Pip", "F", "Rex", "", "Smith"),
      LitterRow("Rex", "M", "", "", "Jones"), LitterRow("Pop", "M", "Rex", "", "Jones")}},
};

void PrintTo(const CSameCase& c, std::ostream* pOut) { *pOut << c.pszName; }

class ImportWithLinkMemo : public ImportTest, public ::testing::WithParamInterface<CSameCase> {
protected:
    void TearDown() override
    {
        CImportLinkMemo::s_bUse = TRUE;
        ImportTest::TearDown();
    }

    struct CImported {
        std::map<std::string, std::map<int, std::string>> animals;
        std::map<std::string, std::map<int, std::string>> contacts;
        // Every immediate index: its name and records in order.
        std::vector<std::string> indexes;
        bool operator==(const CImported&) const = default;
    };

    static CImported ImportCase(const CSameCase& c, bool bMemo)
    {
        auto pDoc = NewDatabase();
        if (!c.existing.empty())
            RunAnimalRows(*pDoc, c.existing);
        CImportLinkMemo::s_bUse = bMemo ? TRUE : FALSE;
        RunAnimalRows(*pDoc, c.rows);
        CImportLinkMemo::s_bUse = TRUE;
        CImported imported;
        imported.animals = RecordTexts(
            pDoc->GetAnimals(), a_str_name,
            {a_flag_male, a_refanimal_father, a_refanimal_mother, a_refcontact_breeder, a_refcontact_owner});
        imported.contacts = RecordTexts(pDoc->GetContacts(), c_str_surname, {c_str_forename, c_str_title});
        for (CReg* pReg : {&pDoc->GetAnimals(), &pDoc->GetContacts()}) {
            for (int i = 0; i < pReg->GetIndexCount(); ++i) {
                const CRegIndex* pIndex = pReg->GetIndex(i);
                if (pIndex->m_nInternal == 0)
                    continue;
                std::string strText = std::string(pIndex->GetName().GetString()) + ":";
                for (DWORD n : IndexRecords(*pIndex))
                    strText += " " + std::to_string(n);
                imported.indexes.push_back(strText);
            }
        }
        return imported;
    }
};

TEST_P(ImportWithLinkMemo, GivesWhatSearchingEveryLinkGives)
{
    CBoxScript boxes;
    const CSameCase& c = GetParam();
    const CImported searched = ImportCase(c, false);
    ASSERT_FALSE(searched.animals.empty());
    const CImported remembered = ImportCase(c, true);
    EXPECT_EQ(searched.animals, remembered.animals);
    EXPECT_EQ(searched.contacts, remembered.contacts);
    EXPECT_EQ(searched.indexes, remembered.indexes);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImportWithLinkMemo, ::testing::ValuesIn(kSameCases),
                         [](const ::testing::TestParamInfo<CSameCase>& info) { return info.param.pszName; });

} // namespace
