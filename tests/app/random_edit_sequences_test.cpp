// The sample kennel put through long, seeded random sequences of what the windows do
// to it through the record engine: change periods of one to three records edited at
// once (some opened inside the edit of another, as a parent changed from its
// offspring's sheet), new records kept or discarded, periods committed or reverted,
// people changed and added, records deleted, the check and repair run, saves and
// reopening. After every step no index holds a record twice and no damage was reported;
// after every save and reopen every value reads back as it was before the save.
#include "fields/field_ids.h"
#include "foundation/date.h"
#include "tests/app/kennel_contents.h"
#include "tests/app/sample_kennel.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

CKnDoc* Database(CMainFrame* frame) { return dynamic_cast<CKnDoc*>(frame->GetActiveDocument()); }

DWORD RandomRecord(CReg& reg, std::mt19937& rng)
{
    std::vector<DWORD> numbers;
    const CRegMap& map = reg.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1))
        numbers.push_back(n);
    return numbers.empty() ? NO_RECORD : numbers[rng() % numbers.size()];
}

// A record number that an index holds more than once, per index; empty when none does.
std::string RecordsListedTwice(CKnDoc& doc)
{
    std::string found;
    for (int r = 0; r < doc.GetRegCount(); ++r) {
        const CReg& reg = *doc.GetReg(r);
        for (int i = 0; i < reg.GetIndexCount(); ++i) {
            const CRegIndex& index = *reg.GetIndex(i);
            std::set<DWORD> seen;
            for (int k = 0; k < index.GetCount(); ++k) {
                if (!seen.insert(index.GetEntNo(k)).second) {
                    found += std::string(index.GetName().GetString()) + " lists " + std::to_string(index.GetEntNo(k)) +
                             " twice; ";
                    break;
                }
            }
        }
    }
    return found;
}

// One to four of the changes a sheet makes: names of every shape the token store keeps
// (many words, wide gaps, characters it does not tokenise), sex, parents, people, breed,
// date of birth, long notes, an emptied tattoo, a user text.
void ChangeAnimal(CEnt& ent, CReg& animals, CReg& contacts, std::mt19937& rng, int nStep)
{
    static const char* const kWords[] = {"\xC9lan", "O'Neil", "of", "the", "Vale", "x", "Ch.", "III", "Brook-Side"};
    for (int k = 0, nChanges = 1 + int(rng() % 4); k < nChanges; ++k) {
        switch (rng() % 12) {
            case 0:
                ent.SetTextField(a_str_name,
                                 ("Name " + std::to_string(nStep) + " " + std::to_string(rng() % 1000)).c_str());
                break;
            case 1: ent.SetBOOLField(a_flag_male, rng() % 2); break;
            case 2:
            case 3: {
                const EField nField = k % 2 == 0 ? a_refanimal_father : a_refanimal_mother;
                const DWORD n = RandomRecord(animals, rng);
                if (n != DWORD(ent.GetRecordNumber()) && rng() % 4 != 0)
                    ent.SetRefField(nField, n);
                else
                    ent.SetFieldMissing(nField);
                break;
            }
            case 4: ent.SetRefField(a_refcontact_owner, RandomRecord(contacts, rng)); break;
            case 5: ent.SetRefField(a_refcontact_breeder, RandomRecord(contacts, rng)); break;
            case 6: ent.SetTextField(a_str_breed, rng() % 2 ? "Boer Cross Dwarf" : "Guernsey"); break;
            case 7:
                ent.SetDateField(a_date_birth, CDate(2000 + int(rng() % 20), 1 + int(rng() % 12), 1 + int(rng() % 28)));
                break;
            case 8: {
                std::string name;
                for (int w = 0, nWords = 1 + int(rng() % 40); w < nWords; ++w)
                    name += std::string(w == 0 ? "" : (rng() % 5 != 0 ? " " : "   ")) + kWords[rng() % 9] +
                            std::to_string(rng() % 700);
                ent.SetTextField(a_str_name, name.c_str());
                break;
            }
            case 9: ent.SetTextField(g_strmulti_notes, (std::string(rng() % 400, 'n') + "\r\nline two").c_str()); break;
            case 10: ent.SetTextField(a_str_tattoo, rng() % 2 != 0 ? "" : "T 1"); break;
            default:
                ent.SetTextField(g_str_u1,
                                 ("user  " + std::to_string(rng() % 5000) + " " + std::to_string(rng())).c_str());
                break;
        }
    }
    ent.StampUpdated();
}

// Records edited at once in one change period, each stored or released, maybe a new one.
std::string EditAnimals(CKnDoc& doc, std::mt19937& rng, int nStep)
{
    std::string done;
    CReg& animals = doc.GetAnimals();
    CReg& contacts = doc.GetContacts();
    doc.BeginChange(0);
    std::vector<CEnt*> open;
    auto endOne = [&] {
        const BOOL bStore = rng() % 5 != 0;
        done += (bStore ? " store " : " release ") + std::to_string(open.back()->GetRecordNumber());
        animals.StoreOrReleaseEditedEnt(open.back(), bStore);
        open.pop_back();
    };
    for (int r = 0, nRecords = 1 + int(rng() % 3); r < nRecords; ++r) {
        const DWORD n = RandomRecord(animals, rng);
        if (animals.GetUnderEditList().Find(n) >= 0)
            continue;
        CEnt* pCopy = animals.LoadEntForEdit(n);
        if (pCopy == nullptr)
            continue;
        done += " edit " + std::to_string(n);
        ChangeAnimal(*pCopy, animals, contacts, rng, nStep);
        open.push_back(pCopy);
        // A parent or a person made new from the sheet's New button.
        if (rng() % 4 == 0) {
            CReg& target = rng() % 2 != 0 ? animals : contacts;
            if (CEnt* pNew = target.AddNewEnt(nullptr, nullptr, nullptr, 0)) {
                pNew->SetTextField(&target == &animals ? a_str_name : c_str_surname,
                                   ("Made " + std::to_string(nStep)).c_str());
                const BOOL bStore = rng() % 3 != 0;
                done += (bStore ? " made " : " dropped ") + std::to_string(pNew->GetRecordNumber());
                target.StoreOrDiscardNewEnt(pNew, bStore);
            }
        }
        if (rng() % 2 != 0)
            endOne();
    }
    while (!open.empty())
        endOne();
    if (rng() % 3 == 0) {
        if (CEnt* pNew = animals.AddNewEnt(nullptr, nullptr, nullptr, 0)) {
            ChangeAnimal(*pNew, animals, contacts, rng, nStep);
            pNew->SetTextField(a_str_name, ("New " + std::to_string(nStep)).c_str());
            const BOOL bStore = rng() % 4 != 0;
            done += (bStore ? " add " : " discard ") + std::to_string(pNew->GetRecordNumber());
            animals.StoreOrDiscardNewEnt(pNew, bStore);
        }
    }
    const BOOL bCommit = doc.GetChangeCount() > 0 && rng() % 6 != 0;
    done += bCommit ? " commit" : " revert";
    doc.EndChange(bCommit);
    doc.SetModifiedFlag();
    return done;
}

std::string ChangePeople(CKnDoc& doc, std::mt19937& rng, int nStep)
{
    CReg& contacts = doc.GetContacts();
    doc.BeginChange(0);
    if (CEnt* pCopy = contacts.LoadEntForEdit(RandomRecord(contacts, rng))) {
        pCopy->SetTextField(c_str_surname, ("Surname " + std::to_string(rng() % 100)).c_str());
        pCopy->SetTextField(c_str_country, rng() % 2 != 0 ? "New  Zealand" : "France");
        contacts.StoreOrReleaseEditedEnt(pCopy, TRUE);
    }
    if (rng() % 3 == 0) {
        if (CEnt* pNew = contacts.AddNewEnt(nullptr, nullptr, nullptr, 0)) {
            pNew->SetTextField(c_str_surname, ("Newcomer " + std::to_string(nStep)).c_str());
            contacts.StoreOrDiscardNewEnt(pNew, TRUE);
        }
    }
    doc.EndChange(TRUE);
    doc.SetModifiedFlag();
    return " people";
}

// The seeds, and the steps of each: the first four once left a record listed twice in the
// index of unique names.
const unsigned kSeeds[] = {1, 2, 3, 4, 5};
constexpr int kSteps = 220;

TEST(RandomEditSequences, IndexesStaySoundAndEverySaveReadsBack)
{
    CorruptionsNoted corruptions;
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    // The background check of the indexes reports here instead of ending the program.
    corruptions.NoteDuplicates();
    for (const unsigned nSeed : kSeeds) {
        std::mt19937 rng(nSeed);
        frame = OpenSampleKennel();
        ASSERT_NE(frame, nullptr);
        const std::string path = SampleScratch("random.gzk");
        ASSERT_TRUE(Database(frame)->OnSaveDocument(path.c_str()));
        Database(frame)->SetPathName(path.c_str(), FALSE);
        for (int nStep = 0; nStep < kSteps; ++nStep) {
            CKnDoc& doc = *Database(frame);
            std::string step = "seed " + std::to_string(nSeed) + " step " + std::to_string(nStep) + ":";
            const unsigned nKind = rng() % 10;
            if (nKind <= 4)
                step += EditAnimals(doc, rng, nStep);
            else if (nKind == 5 && rng() % 4 == 0) {
                CStringArray log;
                doc.RunCheckAndRepair(nullptr, log);
                doc.SetModifiedFlag();
                step += " check and repair";
            } else if (nKind == 5 && rng() % 2 != 0)
                step += ChangePeople(doc, rng, nStep);
            else if (nKind == 5) {
                doc.BeginChange(0);
                const DWORD n = RandomRecord(doc.GetAnimals(), rng);
                if (doc.GetAnimals().GetAllocationMap().GetCount() > 20)
                    doc.GetAnimals().DeleteEnt(n, NO_RECORD);
                doc.EndChange(TRUE);
                step += " delete " + std::to_string(n);
            } else if (nKind <= 8) {
                const KennelContents before = ContentsOf(doc, false);
                EXPECT_TRUE(doc.OnSaveDocument(path.c_str())) << step;
                EXPECT_EQ(Differences(before, ContentsOf(doc, false)), "") << step << " saved";
            } else {
                const KennelContents before = ContentsOf(doc, false);
                ASSERT_TRUE(doc.OnSaveDocument(path.c_str())) << step;
                doc.SetModifiedFlag(FALSE);
                AfxPushModalAnswer("To save the database at any point", IDOK);
                ASSERT_NE(StartedProgram().OpenDocumentFile(path.c_str()), nullptr) << step;
                AfxPumpUntilIdle();
                EXPECT_EQ(Differences(before, ContentsOf(*Database(frame), false)), "") << step << " reopened";
            }
            // The idle work, the background check of the indexes among it.
            if (rng() % 4 == 0)
                AfxPumpUntilIdle();
            ASSERT_EQ(RecordsListedTwice(*Database(frame)), "") << step;
            ASSERT_EQ(NotedCorruptions(), std::vector<std::string>()) << step;
        }
        Database(frame)->SetModifiedFlag(FALSE);
    }
}

} // namespace
