// An import's new records add their entries to the back-reference lists of the records
// they link to (sire, dam, breeder, owner), gathered and given to each linked record a
// batch at a time. Every list ends holding the entries a fresh count of the links gives,
// and after an import into an empty database in the same order (linking record by
// record, link by link), whatever the batch size: a sire of many offspring, a contact
// who breeds and owns, parents named before they are imported, records of an earlier
// run re-linked, and linking records deleted afterwards.
#include "tests/interchange/import_test_support.h"

#include "interchange/import_run.h"
#include "interchange/scripted_import_decisions.h"
#include "storage/backref_batch.h"
#include "storage/ent.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using CLists = std::map<std::pair<int, DWORD>, std::vector<DWORD>>;

// Every record's back-reference entries as the records hold them (free ones left out),
// and the count each keeps.
CLists StoredLists(CKnDoc& doc, std::map<std::pair<int, DWORD>, int>& counts)
{
    CLists lists;
    for (CReg* pReg : {&doc.GetContacts(), &doc.GetAnimals()}) {
        const CRegMap& map = pReg->GetAllocationMap();
        for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1)) {
            const CEnt* pEnt = pReg->GetEnt(n);
            std::vector<DWORD>& list = lists[{pReg->GetRegisterPosition(), n}];
            for (int i = 0; i < pEnt->GetBackrefEntryCount(); ++i)
                if (pEnt->GetBackrefEntry(i) != 0)
                    list.push_back(pEnt->GetBackrefEntry(i));
            counts[{pReg->GetRegisterPosition(), n}] = pEnt->GetBackrefCount();
        }
    }
    return lists;
}

// The lists a fresh count of the links gives: linking record by record in number order,
// link by link.
CLists CountedLists(CKnDoc& doc)
{
    CLists lists;
    for (CReg* pReg : {&doc.GetContacts(), &doc.GetAnimals()}) {
        const CRegMap& map = pReg->GetAllocationMap();
        for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1))
            lists[{pReg->GetRegisterPosition(), n}];
    }
    for (CReg* pReg : {&doc.GetContacts(), &doc.GetAnimals()}) {
        const CRegMap& map = pReg->GetAllocationMap();
        for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1)) {
            const CEnt* pEnt = pReg->GetEnt(n);
            struct CCounting {
                CLists* pLists;
                DWORD nRecord;
                int nRegister;
            } counting{&lists, n, pReg->GetRegisterPosition()};
            pEnt->VisitLinkedRecords(
                [](void* pContext, int nRegister, DWORD nRecord, int nSlot) {
                    CCounting& c = *static_cast<CCounting*>(pContext);
                    (*c.pLists)[{nRegister, nRecord}].push_back(MakeBackrefEntry(c.nRecord, c.nRegister, nSlot));
                },
                &counting);
        }
    }
    return lists;
}

CLists Sorted(CLists lists)
{
    for (auto& entry : lists)
        std::sort(entry.second.begin(), entry.second.end());
    return lists;
}

TestRow Animal(const std::string& strName, const char* pszSex, const std::string& strSire = "",
               const std::string& strDam = "", const char* pszBreeder = "", const char* pszOwner = "")
{
    TestRow row = AnimalRow(strName.c_str(), pszSex, strSire.c_str(), strDam.c_str());
    if (*pszBreeder != '\0')
        row.cells.push_back(LinkCell(a_refcontact_breeder, c_str_surname, pszBreeder));
    if (*pszOwner != '\0')
        row.cells.push_back(LinkCell(a_refcontact_owner, c_str_surname, pszOwner));
    return row;
}

std::vector<TestRow> OffspringOfOneSire(int nCount)
{
    std::vector<TestRow> rows{Animal("Rex", "M"), Animal("Bella", "F"), Animal("Ada", "F")};
    for (int i = 0; i < nCount; ++i)
        rows.push_back(Animal("Pup " + std::to_string(i), i % 2 == 0 ? "M" : "F", "Rex", i % 3 == 0 ? "Ada" : "Bella",
                              i % 5 == 0 ? "Smith" : "", i % 7 == 0 ? "Jones" : ""));
    return rows;
}

std::vector<TestRow> BreedersWhoOwn()
{
    std::vector<TestRow> rows;
    static const char* const kContacts[] = {"Smith", "Jones", "Brown"};
    for (int i = 0; i < 60; ++i)
        rows.push_back(Animal("Dog " + std::to_string(i), i % 2 == 0 ? "M" : "F",
                              i >= 10 ? "Dog " + std::to_string(i % 10 - i % 10 % 2) : "",
                              i >= 10 ? "Dog " + std::to_string(i % 10 | 1) : "", kContacts[i % 3],
                              kContacts[(i / 3) % 3]));
    return rows;
}

// Offspring named before their parents' own rows.
std::vector<TestRow> ParentsImportedLater()
{
    std::vector<TestRow> rows;
    for (int i = 0; i < 40; ++i)
        rows.push_back(Animal("Kit " + std::to_string(i), "F", "Sire " + std::to_string(i % 4),
                              "Dam " + std::to_string(i % 3), "Green", "Green"));
    for (int i = 0; i < 4; ++i)
        rows.push_back(Animal("Sire " + std::to_string(i), "M", "", "", "", "White"));
    return rows;
}

// The same animals again with other parents and contacts.
std::vector<TestRow> Relinked()
{
    std::vector<TestRow> rows = OffspringOfOneSire(30);
    for (size_t i = 3; i < rows.size(); i += 2)
        rows[i] = Animal("Pup " + std::to_string(i - 3), i % 4 == 1 ? "M" : "F", "Pup 0", "Ada", "Jones", "Smith");
    return rows;
}

struct CBackrefCase {
    const char* pszName;
    std::vector<TestRow> existing;
    std::vector<TestRow> rows;
    // Animals deleted after the import, by name.
    std::vector<std::string> deleted;
};

const CBackrefCase kCases[] = {
    {"SireOfManyOffspring", {}, OffspringOfOneSire(300), {}},
    {"ContactWhoBreedsAndOwns", {}, BreedersWhoOwn(), {}},
    {"ParentsImportedLater", {}, ParentsImportedLater(), {}},
    {"EarlierRunRelinked", OffspringOfOneSire(30), Relinked(), {}},
    {"AddedToAnEarlierRun", BreedersWhoOwn(), OffspringOfOneSire(50), {}},
    {"LinkingRecordsDeleted", {}, OffspringOfOneSire(60), {"Pup 0", "Pup 7", "Pup 8", "Pup 35", "Pup 59"}},
};

void PrintTo(const CBackrefCase& c, std::ostream* pStream) { *pStream << c.pszName; }

class ImportBackrefs : public ImportTest, public ::testing::WithParamInterface<CBackrefCase> {
protected:
    void TearDown() override
    {
        CBackrefBatch::s_nEntriesPerBatch = m_nEntriesPerBatch;
        ImportTest::TearDown();
    }

    static void Delete(CKnDoc& doc, const std::vector<std::string>& names)
    {
        if (names.empty())
            return;
        doc.BeginChange(1);
        for (const std::string& strName : names) {
            const DWORD n = FindByText(doc.GetAnimals(), a_str_name, strName.c_str());
            ASSERT_NE(n, NO_RECORD) << strName;
            doc.GetAnimals().DeleteEnt(n, NO_RECORD);
        }
        doc.EndChange(TRUE);
    }

    const size_t m_nEntriesPerBatch = CBackrefBatch::s_nEntriesPerBatch;
};

TEST_P(ImportBackrefs, ListsHoldWhatAFreshCountOfTheLinksGives)
{
    CBoxScript boxes;
    const CBackrefCase& c = GetParam();
    for (const size_t nPerBatch : {size_t(1), size_t(7), size_t(64 * 1024)}) {
        SCOPED_TRACE("entries per batch " + std::to_string(nPerBatch));
        auto pDoc = NewDatabase();
        if (!c.existing.empty())
            RunAnimalRows(*pDoc, c.existing);
        CBackrefBatch::s_nEntriesPerBatch = nPerBatch;
        RunAnimalRows(*pDoc, c.rows);
        Delete(*pDoc, c.deleted);
        ASSERT_GT(pDoc->GetAnimals().GetAllocationMap().GetCount(), 20);
        std::map<std::pair<int, DWORD>, int> counts;
        const CLists stored = StoredLists(*pDoc, counts);
        const CLists counted = CountedLists(*pDoc);
        if (c.existing.empty() && c.deleted.empty())
            EXPECT_EQ(stored, counted);
        else
            EXPECT_EQ(Sorted(stored), Sorted(counted));
        for (const auto& [record, list] : stored)
            EXPECT_EQ(counts[record], int(list.size())) << record.first << "/" << record.second;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ImportBackrefs, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CBackrefCase>& info) { return info.param.pszName; });

} // namespace
