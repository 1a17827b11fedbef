// The generated breeders' database: its shape (generations, litters, parents of the
// right sex born before their young, missing parents, partial dates), the same database
// from the same seed, and a full-size database saved to a file and opened again with
// every record value and every index equal.
#include "fields/ent_config.h"
#include "fields/field_val.h"
#include "foundation/date.h"
#include "platform/core/file.h"
#include "tests/records/breeding_database.h"
#include "tests/records/records_test_util.h"
#include "tests/support/scratch_directory.h"

#include <cstdio>
#include <set>

namespace {

class BreedingDatabaseTest : public RecordsTest {};

// The allocation map is searched from 0, and each later search starts one past the last hit, so
// the numbers come in ascending order and unused ones are skipped: with records 0, 1 and 4 in use
// the answer is {0, 1, 4}. A result of NO_RECORD ends the loop, so an empty register gives an
// empty vector.
std::vector<DWORD> RecordNumbers(const CReg& reg)
{
    std::vector<DWORD> numbers;
    for (DWORD n = reg.GetAllocationMap().FindNextSet(0); n < NO_RECORD; n = reg.GetAllocationMap().FindNextSet(n + 1))
        numbers.push_back(n);
    return numbers;
}

TEST_F(BreedingDatabaseTest, ASmallDatabaseHasTheShapeOfAPedigree)
{
    auto pDoc = NewDatabase();
    // The braces give animals, contacts and seed in the order of CBreedingDatabaseSize. The
    // literal 3000s and 300s below repeat these sizes and must change with them.
    const CBreedingDatabaseSummary summary = GenerateBreedingDatabase(*pDoc, {3000, 300, 7});
    CReg& animals = pDoc->GetAnimals();
    CReg& contacts = pDoc->GetContacts();
    EXPECT_EQ(3000, animals.GetAllocationMap().GetCount());
    EXPECT_EQ(300, contacts.GetAllocationMap().GetCount());
    EXPECT_EQ(10, summary.nGenerations);
    // Integer division makes the bounds 428 and 1500, so 3000 animals spread over the litters
    // average more than 2 and fewer than 7 to a litter.
    EXPECT_GT(summary.nLitters, 3000 / 7);
    EXPECT_LT(summary.nLitters, 3000 / 2);
    // Founders have no parents; a few others lack one.
    EXPECT_GT(summary.nWithoutFather, 3000 / 50);
    EXPECT_GT(summary.nWithoutMother, 3000 / 50);
    EXPECT_GT(summary.nPartialBirthDates, 0);
    EXPECT_GT(summary.nWithoutBirthDate, 0);

    // Every name is given once; every index holds what its subset asks.
    EXPECT_EQ(3000, animals.FindIndexByName("d-uniq")->GetCount());
    EXPECT_EQ(300, contacts.FindIndexByName("d-uniq")->GetCount());
    // The male and female indexes must add up to all the animals: one left out of both, or held by
    // both, would shift the sum.
    EXPECT_EQ(3000, animals.FindIndexByName("d-a-male-byname")->GetCount() +
                        animals.FindIndexByName("d-a-female-byname")->GetCount());
    std::set<CString> names;
    int nParentLinks = 0, nWithBreeder = 0, nWithOwner = 0;
    for (DWORD n : RecordNumbers(animals)) {
        CEnt* pAnimal = animals.GetEnt(n);
        // insert answers false in second when the name is already in the set, so a repeated name
        // fails at the later of the two animals.
        EXPECT_TRUE(names.insert(pAnimal->GetTextField(a_str_name)).second);
        const CDate born = pAnimal->GetDateField(a_date_birth);
        // Each parent link is paired with the sex its target must have, so one loop body checks
        // fathers and mothers alike.
        for (const auto& [nLink, bMale] : {std::pair{a_refanimal_father, TRUE}, std::pair{a_refanimal_mother, FALSE}}) {
            const DWORD nParent = pAnimal->GetRefField(nLink);
            if (nParent == NO_RECORD)
                continue;
            ++nParentLinks;
            // A failure ends the test before the parent is read. The strict comparison also rules
            // out an animal that is its own parent.
            ASSERT_LT(nParent, n) << "parents are made before their young";
            CEnt* pParent = animals.GetEnt(nParent);
            EXPECT_EQ(bMale, pParent->GetBOOLField(a_flag_male));
            const CDate parentBorn = pParent->GetDateField(a_date_birth);
            if (!born.IsEmpty() && !parentBorn.IsEmpty()) {
                // Only the years are compared, as a partial date may have no month or day. The
                // check is therefore coarse: a parent born in December 2000 and young born in
                // January 2002 differ by 2 and pass.
                EXPECT_GE(born.m_nYear - parentBorn.m_nYear, 2);
            }
        }
        nWithBreeder += pAnimal->GetRefField(a_refcontact_breeder) != NO_RECORD ? 1 : 0;
        nWithOwner += pAnimal->GetRefField(a_refcontact_owner) != NO_RECORD ? 1 : 0;
    }
    // The products are worked out from left to right, giving 2700 here and 2400 for owners.
    // Written as 9 / 10 first, integer division would make the bound 0.
    EXPECT_GT(nWithBreeder, 3000 * 9 / 10);
    EXPECT_GT(nWithOwner, 3000 * 8 / 10);
    // The back references count every link.
    int nOffspring = 0;
    for (DWORD n : RecordNumbers(animals))
        nOffspring += animals.GetEnt(n)->GetFieldTextByName("OffspringCount").IsEmpty()
                          ? 0
                          : atoi(animals.GetEnt(n)->GetFieldTextByName("OffspringCount"));
    // An animal with both parents known adds two to nParentLinks and one to the count of each
    // parent, so the totals agree only when the links and the back references match in number. A
    // blank count was taken as zero above.
    EXPECT_EQ(nParentLinks, nOffspring);
}

TEST_F(BreedingDatabaseTest, TheSameSeedMakesTheSameDatabase)
{
    auto pFirst = NewDatabase();
    auto pSecond = NewDatabase();
    auto pOther = NewDatabase();
    GenerateBreedingDatabase(*pFirst, {500, 50, 3});
    GenerateBreedingDatabase(*pSecond, {500, 50, 3});
    GenerateBreedingDatabase(*pOther, {500, 50, 4});
    const std::vector<DWORD> numbers = RecordNumbers(pFirst->GetAnimals());
    // This has to hold before the loop, which reads the second database by the record numbers of
    // the first.
    ASSERT_EQ(numbers, RecordNumbers(pSecond->GetAnimals()));
    int nDifferent = 0;
    for (DWORD n : numbers) {
        const CString strName = pFirst->GetAnimals().GetEnt(n)->GetTextField(a_str_name);
        EXPECT_EQ(strName, pSecond->GetAnimals().GetEnt(n)->GetTextField(a_str_name));
        nDifferent += strName != pOther->GetAnimals().GetEnt(n)->GetTextField(a_str_name) ? 1 : 0;
    }
    // Another seed may still give some records the same name by chance, so more than 400 of the
    // 500 have to differ, not all of them.
    EXPECT_GT(nDifferent, 400);
}

// Every field value and back reference of every record, and every index's records, of
// two registers are equal.
void ExpectSameRegister(CReg& written, CReg& read)
{
    const std::vector<DWORD> numbers = RecordNumbers(written);
    // An ASSERT in this helper returns from the helper only; the calling test goes on to its next
    // register.
    ASSERT_EQ(numbers, RecordNumbers(read));
    const CEntConfig& config = *written.GetConfig();
    // One count serves the whole register. After ten faults no more fields are compared and no
    // more failures are printed, so a badly broken file does not flood the log.
    int nFaults = 0;
    for (DWORD n : numbers) {
        CEnt* pWritten = written.GetEnt(n);
        CEnt* pRead = read.GetEnt(n);
        ASSERT_NE(nullptr, pRead);
        for (int nField = 1; nField < FIELD_ID_TABLE_SIZE && nFaults < 10; ++nField) {
            const EField nId = static_cast<EField>(nField);
            // A negative slot means that this register's records do not store the field, so there
            // is no value to compare.
            if (config.GetFieldSlot(nId) < 0)
                continue;
            const CFieldVal* pWrittenValue = pWritten->GetFieldVal(nId);
            const CFieldVal* pReadValue = pRead->GetFieldVal(nId);
            // A value absent on both sides counts as equal, and one absent on a single side as a
            // fault. IsEqual is reached only when both pointers are set.
            const bool bSame = pWrittenValue == nullptr ? pReadValue == nullptr
                                                        : pReadValue != nullptr && pWrittenValue->IsEqual(pReadValue);
            if (!bSame) {
                ++nFaults;
                ADD_FAILURE() << "record " << n << " field " << nField;
            }
        }
        // This compares how many back reference entries the two records have, not which records
        // they name. The count of faults goes up only when the numbers differ, since && stops
        // before it otherwise.
        if (pWritten->GetBackrefEntryCount() != pRead->GetBackrefEntryCount() && nFaults++ < 10)
            ADD_FAILURE() << "record " << n << " back references";
        // Keep memory bounded: the two registers are large.
        if (n % 1000 == 999) {
            // This comes last in the pass because pWritten and pRead are not used after it; the
            // next pass fetches its records anew. It runs after records 999, 1999 and so on, where
            // those numbers are in use.
            written.TrimRecordCache(TRUE);
            read.TrimRecordCache(TRUE);
        }
    }
    // The loop takes its bound from the written register and uses it on both, so the counts must
    // agree first.
    ASSERT_EQ(written.GetIndexCount(), read.GetIndexCount());
    for (int i = 0; i < written.GetIndexCount(); ++i) {
        SCOPED_TRACE(written.GetIndex(i)->GetName().GetString());
        EXPECT_EQ(written.GetIndex(i)->GetName(), read.GetIndex(i)->GetName());
        EXPECT_EQ(IndexRecords(*written.GetIndex(i)), IndexRecords(*read.GetIndex(i)));
    }
}

TEST_F(BreedingDatabaseTest, AFullSizeDatabaseSavesAndReopensUnchanged)
{
    auto pDoc = NewDatabase();
    // The default sizes apply: 100000 animals, 10000 contacts and seed 1. This document stays in
    // memory as the reference for the reopened one.
    GenerateBreedingDatabase(*pDoc);
    EXPECT_EQ(100000, pDoc->GetAnimals().GetAllocationMap().GetCount());
    EXPECT_EQ(10000, pDoc->GetContacts().GetAllocationMap().GetCount());

    const ScratchDirectory folder("breeding");
    const CString strPath = folder.PathOf("breeding.kdb").c_str();
    ASSERT_TRUE(pDoc->OnSaveDocument(strPath));
    auto pReopened = std::make_unique<CKnDoc>();
    ASSERT_TRUE(pReopened->OnOpenDocument(strPath));
    FinishOpening(*pReopened);
    // Opening a file, with the work that FinishOpening completes, must not by itself mark the
    // database as changed.
    EXPECT_FALSE(pReopened->IsModified());
    ExpectSameRegister(pDoc->GetContacts(), pReopened->GetContacts());
    ExpectSameRegister(pDoc->GetAnimals(), pReopened->GetAnimals());
}

} // namespace
