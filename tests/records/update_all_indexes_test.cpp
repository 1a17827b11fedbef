// Committing a change to most records of a register rebuilds only the deferred indexes
// whose keys or conditions the change can have moved, directly or through a link: every
// index then lists the records a rebuild of every index lists, in the same order.
#include "document/kn_doc.h"
#include "storage/ent.h"
#include "storage/index_rebuild.h"
#include "storage/reg.h"
#include "storage/reg_change_period.h"
#include "storage/reg_index.h"
#include "tests/records/breeding_database.h"
#include "tests/records/records_test_util.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class UpdateAllIndexesTest : public RecordsTest {};

// The numbers in use, ascending, as a finished list. Callers can edit, add or delete records while
// going through it without disturbing the walk over the allocation map.
std::vector<DWORD> NumbersOf(const CReg& reg)
{
    std::vector<DWORD> numbers;
    const CRegMap& map = reg.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1))
        numbers.push_back(n);
    return numbers;
}

// An index counts as deferred here when its m_nInternal is 0. They are returned in the register's
// index order, and the test relies on that order to pair the lists taken before and after a
// rebuild.
std::vector<CRegIndex*> DeferredIndexes(CReg& reg)
{
    std::vector<CRegIndex*> indexes;
    for (int i = 0; i < reg.GetIndexCount(); ++i) {
        if (reg.GetIndex(i)->m_nInternal == 0)
            indexes.push_back(reg.GetIndex(i));
    }
    return indexes;
}

// The entries stay in index order and are not sorted, so comparing two such lists also compares
// the sorting and not just the membership.
std::vector<DWORD> EntriesOf(const CRegIndex& index)
{
    std::vector<DWORD> entries;
    for (int i = 0; i < index.GetCount(); ++i)
        entries.push_back(index.GetEntNo(i));
    return entries;
}

// Each record of the register through the edit cycle, in one period.
void EditEvery(CKnDoc& doc, CReg& reg, const std::function<void(CEnt&, int)>& edit)
{
    // The period is opened around the whole loop, so all the edits reach the indexes as one large
    // change and not as many small ones.
    doc.BeginChange(0);
    // Counts the records in ascending number order and gives the edit a value that differs from
    // record to record, unlike n, which may have gaps.
    int i = 0;
    for (const DWORD n : NumbersOf(reg)) {
        CEnt* pCopy = reg.LoadEntForEdit(n);
        edit(*pCopy, i++);
        // The copy is handed back to the register here and not touched afterwards.
        reg.CommitEditedEnt(pCopy);
    }
    doc.EndChange(TRUE);
}

// One change to a freshly built database. The function opens and closes its own change periods,
// since some cases need two of them or mix edits with an addition or a deletion.
struct CUpdateAllCase {
    const char* pszWhat;
    std::function<void(CKnDoc&)> change;
    // Whether every deferred index of the animals must be rebuilt.
    BOOL bAllAnimalIndexes;
};

// For each case the lists left by the commit are compared with those of a full rebuild, so an
// index that was skipped although the change had moved its entries shows up as a difference. The
// count of rebuilt indexes checks the opposite fault, rebuilding too much.
TEST_F(UpdateAllIndexesTest, EveryIndexListsWhatARebuildOfEveryIndexLists)
{
    const CUpdateAllCase cases[] = {
        {"a text no index sorts by",
         [](CKnDoc& doc) {
             EditEvery(doc, doc.GetAnimals(), [](CEnt& ent, int i) {
                 ent.SetTextField(a_str_tattoo, CString(("T" + std::to_string(i)).c_str()));
             });
         },
         FALSE},
        {"the name, which every index sorts by, the parents' indexes also through the links",
         [](CKnDoc& doc) {
             EditEvery(doc, doc.GetAnimals(), [](CEnt& ent, int i) {
                 // Scatters the new names so that the order really changes: i = 1 gives N1910 and
                 // i = 2 gives N1817. As 2003 is prime, a name repeats only after 2003 animals.
                 ent.SetTextField(a_str_name, CString(("N" + std::to_string(7919 * i % 2003)).c_str()));
             });
         },
         TRUE},
        {"the breed of every third animal",
         [](CKnDoc& doc) {
             EditEvery(doc, doc.GetAnimals(), [](CEnt& ent, int i) {
                 // The other two thirds are committed without a change, so the period mixes
                 // altered and unaltered records.
                 if (i % 3 == 0)
                     ent.SetTextField(a_str_breed, "Zwergspitz");
             });
         },
         FALSE},
        {"the father link, swapped with the mother",
         [](CKnDoc& doc) {
             EditEvery(doc, doc.GetAnimals(), [](CEnt& ent, int) {
                 // Read first, because the next line overwrites the father link.
                 const DWORD nFather = ent.GetRefField(a_refanimal_father);
                 ent.SetRefField(a_refanimal_father, ent.GetRefField(a_refanimal_mother));
                 ent.SetRefField(a_refanimal_mother, nFather);
             });
         },
         FALSE},
        {"the sex, which the father and mother lists select by",
         [](CKnDoc& doc) {
             // Flipping the flag moves each animal from one selection to the other. Here an index
             // changes through its condition, even if its sort keys stay as they were.
             EditEvery(doc, doc.GetAnimals(),
                       [](CEnt& ent, int) { ent.SetBOOLField(a_flag_male, !ent.GetBOOLField(a_flag_male)); });
         },
         FALSE},
        {"the contacts' surnames, which the breeder and owner indexes sort by",
         [](CKnDoc& doc) {
             EditEvery(doc, doc.GetContacts(), [](CEnt& ent, int i) {
                 // Only contacts are edited, so the animals' indexes can be affected solely
                 // through their links. The surnames are shuffled as well: i = 1 gives S31 and i =
                 // 7 gives S6.
                 ent.SetTextField(c_str_surname, CString(("S" + std::to_string(31 * i % 211)).c_str()));
             });
         },
         FALSE},
        {"a text of every animal after the first animal alone took the second one's name, which put it behind "
         "the second",
         [](CKnDoc& doc) {
             CReg& animals = doc.GetAnimals();
             const std::vector<DWORD> numbers = NumbersOf(animals);
             // A period of its own, closed before the mass edit begins. It leaves two animals with
             // equal names, and the larger change that follows, which touches no sort key, must
             // still end with the order a rebuild gives to such a tie.
             doc.BeginChange(0);
             CEnt* pFirst = animals.LoadEntForEdit(numbers.at(0));
             pFirst->SetTextField(a_str_name, animals.GetFieldText(numbers.at(1), a_str_name));
             animals.CommitEditedEnt(pFirst);
             doc.EndChange(TRUE);
             EditEvery(doc, animals, [](CEnt& ent, int) { ent.SetTextField(a_str_tattoo, "T"); });
         },
         FALSE},
        {"a text of every animal and one animal added",
         [](CKnDoc& doc) {
             CReg& animals = doc.GetAnimals();
             doc.BeginChange(0);
             // A new record has to enter the indexes whatever fields they sort by, which is why
             // this case expects a rebuild of them all although the edited text sorts none.
             CEnt* pNew = animals.AddNewEnt(nullptr, nullptr);
             pNew->SetTextField(a_str_name, "Added");
             animals.StoreOrDiscardNewEnt(pNew, TRUE);
             for (const DWORD n : NumbersOf(animals)) {
                 CEnt* pCopy = animals.LoadEntForEdit(n);
                 pCopy->SetTextField(a_str_tattoo, "T");
                 animals.CommitEditedEnt(pCopy);
             }
             doc.EndChange(TRUE);
         },
         TRUE},
        {"a text of every animal after one contact was deleted",
         [](CKnDoc& doc) {
             doc.BeginChange(0);
             // The contact goes within the same period as the edits. The tattoo alone would spare
             // the indexes, so it is the deletion that makes this case expect all of them to be
             // rebuilt.
             doc.GetContacts().DeleteEnt(NumbersOf(doc.GetContacts()).at(5), NO_RECORD);
             CReg& animals = doc.GetAnimals();
             for (const DWORD n : NumbersOf(animals)) {
                 CEnt* pCopy = animals.LoadEntForEdit(n);
                 pCopy->SetTextField(a_str_tattoo, "T");
                 animals.CommitEditedEnt(pCopy);
             }
             doc.EndChange(TRUE);
         },
         TRUE},
    };
    for (const CUpdateAllCase& entry : cases) {
        SCOPED_TRACE(entry.pszWhat);
        auto pDoc = NewDatabase();
        GenerateBreedingDatabase(*pDoc, {2000, 200, 5});
        CReg& animals = pDoc->GetAnimals();
        CReg& contacts = pDoc->GetContacts();
        // From the order a rebuild gives, as a rebuild at the commit would leave it.
        for (CReg* pReg : {&animals, &contacts})
            RebuildIndexes(DeferredIndexes(*pReg));
        // Counted after the preparation, because building the database may already have caused
        // refreshes; only the increase belongs to the change under test.
        const int nAnimalRefreshes = animals.GetChangePeriod().GetFullRefreshCount();
        const int nRefreshes = nAnimalRefreshes + contacts.GetChangePeriod().GetFullRefreshCount();
        entry.change(*pDoc);
        // At least one register must have taken the full refresh. Otherwise the change was applied
        // in some other way and the comparison would say nothing about which indexes are chosen.
        EXPECT_GT(animals.GetChangePeriod().GetFullRefreshCount() + contacts.GetChangePeriod().GetFullRefreshCount(),
                  nRefreshes);
        const int nDeferred = int(DeferredIndexes(animals).size());
        // If only the contacts were refreshed, the animals' number of rebuilt indexes would date
        // from an earlier refresh, so it is checked only when the animals had a new one.
        if (animals.GetChangePeriod().GetFullRefreshCount() > nAnimalRefreshes) {
            if (entry.bAllAnimalIndexes)
                EXPECT_EQ(nDeferred, animals.GetChangePeriod().GetIndexesRebuiltAtLastRefresh());
            else
                EXPECT_LT(animals.GetChangePeriod().GetIndexesRebuiltAtLastRefresh(), nDeferred);
        }
        for (CReg* pReg : {&animals, &contacts}) {
            // The lists are copied out before the rebuild, which overwrites the indexes they come
            // from.
            std::vector<std::vector<DWORD>> committed;
            for (const CRegIndex* pIndex : DeferredIndexes(*pReg))
                committed.push_back(EntriesOf(*pIndex));
            RebuildIndexes(DeferredIndexes(*pReg));
            const std::vector<CRegIndex*> rebuilt = DeferredIndexes(*pReg);
            for (size_t k = 0; k < rebuilt.size(); ++k)
                EXPECT_EQ(EntriesOf(*rebuilt[k]), committed[k]) << rebuilt[k]->GetName().GetString();
        }
    }
}

} // namespace
