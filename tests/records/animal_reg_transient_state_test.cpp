// The sire and dam linkage table: parents answered from it inside and outside changes,
// deletions, storing with the register and its damaged forms, the first build for an
// older database, and the title, breed and variety lists.
#include "foundation/string_lists.h"
#include "foundation/string_splitting.h"
#include "foundation/string_utils.h"
#include "foundation/text_utilities.h"
#include "storage/archive_checksum.h"
#include "storage/reg_errors.h"
#include "storage/reg_field_val_getter.h"
#include "tests/records/breeding_database.h"
#include "tests/records/pedigree_test_util.h"
#include "tests/support/record_engine_ui_override.h"
#include "tests/support/scratch_directory.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class AnimalLinkageTest : public RecordsTest {};

std::vector<DWORD> Links(const CItemVector& links)
{
    std::vector<DWORD> values;
    for (DWORD n = 0; n < links.GetCount(); ++n)
        values.push_back(links.GetDWordAt(n));
    return values;
}

TEST_F(AnimalLinkageTest, ParentsAreAnsweredFromTheTable)
{
    auto pDoc = NewDatabase();
    const DWORD nSire = AddAnimal(*pDoc, "Sire", 1);
    const DWORD nDam = AddAnimal(*pDoc, "Dam", 0);
    const DWORD nPup = AddAnimal(*pDoc, "Pup", 1, nSire, nDam);
    const CAnimalRegTransientState& state = AnimalState(*pDoc);
    EXPECT_EQ(nSire, state.GetFather(nPup));
    EXPECT_EQ(nDam, state.GetMother(nPup));
    EXPECT_EQ(NO_RECORD, state.GetFather(nSire));
    EXPECT_EQ(NO_RECORD, state.GetMother(nSire));
    EXPECT_EQ(0u, state.GetCommittedMothers().GetDWordAt(nSire));
    EXPECT_EQ(nDam + 1, state.GetCommittedMothers().GetDWordAt(nPup));
    for (const DWORD nPast : {nPup + 1, DWORD(0xFFFFF), NO_RECORD}) {
        EXPECT_EQ(NO_RECORD, state.GetFather(nPast));
        EXPECT_EQ(NO_RECORD, state.GetMother(nPast));
    }
}

TEST_F(AnimalLinkageTest, TheTableFollowsChanges)
{
    auto pDoc = NewDatabase();
    CReg& reg = pDoc->GetAnimals();
    CAnimalRegTransientState& state = AnimalState(*pDoc);
    const DWORD nSire = AddAnimal(*pDoc, "Sire", 1);
    const DWORD nDam = AddAnimal(*pDoc, "Dam", 0);

    // Seen at once through the working links, committed only with the change.
    pDoc->BeginTransaction(0);
    CEnt* pEnt = reg.AddNewEnt(nullptr, nullptr);
    pEnt->SetTextField(a_str_name, "Pup");
    pEnt->SetRefField(a_refanimal_father, nSire);
    pEnt->SetRefField(a_refanimal_mother, nDam);
    const DWORD nPup = DWORD(pEnt->GetRecordNumber());
    reg.InsertEnt(pEnt);
    EXPECT_EQ(nSire, state.GetFather(nPup));
    EXPECT_EQ(nDam, state.GetMother(nPup));
    EXPECT_TRUE(nPup >= state.GetCommittedFathers().GetCount() || state.GetCommittedFathers().GetDWordAt(nPup) == 0);
    pDoc->EndTransaction(TRUE);
    EXPECT_EQ(nSire + 1, state.GetCommittedFathers().GetDWordAt(nPup));

    // An abandoned change leaves the committed links as they were.
    const std::vector<DWORD> before = Links(state.GetCommittedFathers());
    pDoc->BeginTransaction(0);
    CEnt* pCopy = reg.LoadEntForEdit(nPup);
    pCopy->SetRefField(a_refanimal_father, nDam);
    reg.StoreOrReleaseEditedEnt(pCopy, TRUE);
    EXPECT_EQ(nDam, state.GetFather(nPup));
    pDoc->EndTransaction(FALSE);
    EXPECT_EQ(before, Links(state.GetCommittedFathers()));
    EXPECT_EQ(nSire, state.GetFather(nPup));
}

TEST_F(AnimalLinkageTest, DeletingAParentCutsOrMovesItsOffspringsLinks)
{
    auto pDoc = NewDatabase();
    CReg& reg = pDoc->GetAnimals();
    CAnimalRegTransientState& state = AnimalState(*pDoc);
    const DWORD nGrandsire = AddAnimal(*pDoc, "Grandsire", 1);
    const DWORD nSire = AddAnimal(*pDoc, "Sire", 1, nGrandsire);
    const DWORD nOtherSire = AddAnimal(*pDoc, "Other Sire", 1);
    const DWORD nDam = AddAnimal(*pDoc, "Dam", 0);
    const DWORD nFirst = AddAnimal(*pDoc, "First", 1, nSire, nDam);
    const DWORD nSecond = AddAnimal(*pDoc, "Second", 0, nSire, nDam);
    state.GetInbreeding(nFirst, 10);
    ASSERT_EQ(1, state.GetCachedResultCount());

    ASSERT_TRUE(reg.DeleteEnt(nSire, NO_RECORD));
    EXPECT_EQ(0, state.GetCachedResultCount());
    for (const DWORD nPup : {nFirst, nSecond}) {
        EXPECT_EQ(NO_RECORD, state.GetFather(nPup));
        EXPECT_EQ(nDam, state.GetMother(nPup));
    }
    EXPECT_EQ(NO_RECORD, state.GetFather(nSire));
    EXPECT_EQ(NO_RECORD, state.GetMother(nSire));

    // A deletion that moves the links to another record: the table names that record.
    Update(*pDoc, reg, nFirst, [&](CEnt& ent) { ent.SetRefField(a_refanimal_father, nGrandsire); });
    ASSERT_TRUE(reg.DeleteEnt(nGrandsire, nOtherSire));
    EXPECT_EQ(nOtherSire, reg.GetEnt(nFirst)->GetRefField(a_refanimal_father));
    EXPECT_EQ(nOtherSire, state.GetFather(nFirst));
    // A walk over the links of deleted records finds nothing left of them.
    const CICData result = state.GetInbreeding(nFirst, 10);
    EXPECT_EQ(2, result.nUniqueAncestors);
}

// The stored database's bytes and the offset of the linkage table's checksum scope.
struct StoredTable {
    Bytes bytes;
    size_t nScope = 0;
};

StoredTable StoreWithTable(CKnDoc& doc)
{
    StoredTable stored;
    stored.bytes = StoreDocument(doc);
    const BYTE pattern[] = {0xA4, 0x00, 0x00, 0x00, 0xA5, 0x00, 0x09, 0xFD};
    const auto it = std::search(stored.bytes.begin(), stored.bytes.end(), std::begin(pattern), std::end(pattern));
    EXPECT_NE(stored.bytes.end(), it);
    stored.nScope = size_t(it - stored.bytes.begin()) + 6;
    return stored;
}

// The database saved to a file of a folder of its own and opened again, as the user does.
std::unique_ptr<CKnDoc> SaveAndOpen(CKnDoc& doc)
{
    const ScratchDirectory folder("linkage");
    const CString strPath = folder.PathOf("pedigree.kdb").c_str();
    EXPECT_TRUE(doc.OnSaveDocument(strPath));
    auto pOpened = std::make_unique<CKnDoc>();
    EXPECT_TRUE(pOpened->OnOpenDocument(strPath));
    FinishOpening(*pOpened);
    return pOpened;
}

TEST_F(AnimalLinkageTest, TheTableIsStoredWithTheRegisterAndRead)
{
    auto pDoc = NewDatabase();
    const PublishedPedigree pedigree = ReadPublishedPedigree("hartlandclark.ped");
    const std::map<std::string, DWORD> records = StorePedigree(*pDoc, pedigree.rows);
    const CAnimalRegTransientState& state = AnimalState(*pDoc);
    const struct {
        const char* pszHow;
        std::function<std::unique_ptr<CKnDoc>(CKnDoc&)> fnReopen;
    } ways[] = {{"stored and read", Reopen}, {"saved to a file and opened", SaveAndOpen}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.pszHow);
        auto pReopened = way.fnReopen(*pDoc);
        CAnimalRegTransientState& reopened = AnimalState(*pReopened);
        EXPECT_EQ(Links(state.GetCommittedMothers()), Links(reopened.GetCommittedMothers()));
        EXPECT_EQ(Links(state.GetCommittedFathers()), Links(reopened.GetCommittedFathers()));
        EXPECT_NEAR(0.14453125, reopened.GetInbreeding(records.at("15"), 10).dCoefficient, 1e-12);
    }

    // An empty register stores an empty table, read back empty.
    auto pEmpty = NewDatabase();
    auto pEmptyReopened = Reopen(*pEmpty);
    EXPECT_EQ(0u, AnimalState(*pEmptyReopened).GetCommittedMothers().GetCount());
}

TEST_F(AnimalLinkageTest, ADamagedTableIsBuiltAgainFromTheRecords)
{
    auto pDoc = NewDatabase();
    const DWORD nSire = AddAnimal(*pDoc, "Sire", 1);
    const DWORD nDam = AddAnimal(*pDoc, "Dam", 0);
    const DWORD nPup = AddAnimal(*pDoc, "Pup", 1, nSire, nDam);
    const std::vector<DWORD> mothers = Links(AnimalState(*pDoc).GetCommittedMothers());
    const std::vector<DWORD> fathers = Links(AnimalState(*pDoc).GetCommittedFathers());
    const StoredTable stored = StoreWithTable(*pDoc);

    // A sound checksum over a link to a record that is not in use.
    CEntNoArray danglingMothers = AnimalState(*pDoc).GetCommittedMothers();
    CEntNoArray danglingFathers = AnimalState(*pDoc).GetCommittedFathers();
    danglingFathers.SetDWordAt(nPup, nPup + 10);
    auto storeScope = [](CEntNoArray& first, CEntNoArray& second) {
        return StoreToBytes([&](CArchive& ar) {
            CChecksumScopeGuard scope(ar);
            first.SerializeBlock(ar);
            second.SerializeBlock(ar);
            scope.Close();
        });
    };
    CEntNoArray soundMothers = AnimalState(*pDoc).GetCommittedMothers();
    CEntNoArray soundFathers = AnimalState(*pDoc).GetCommittedFathers();
    const Bytes soundScope = storeScope(soundMothers, soundFathers);
    const Bytes danglingScope = storeScope(danglingMothers, danglingFathers);
    ASSERT_EQ(soundScope.size(), danglingScope.size());
    ASSERT_TRUE(std::equal(soundScope.begin(), soundScope.end(), stored.bytes.begin() + long(stored.nScope)));
    Bytes dangling = stored.bytes;
    std::copy(danglingScope.begin(), danglingScope.end(), dangling.begin() + long(stored.nScope));
    // A link changed in the file: the vector's own checksum and the table's no longer
    // match. The pup's father is the last item of the second vector, before its checksum.
    Bytes damaged = stored.bytes;
    const size_t nFathersEnd = stored.nScope + soundScope.size() - 2;
    ASSERT_EQ(nSire + 1, damaged[nFathersEnd - 6]);
    damaged[nFathersEnd - 6] = BYTE(nPup + 1);
    // The table's checksum alone wrong.
    Bytes badChecksum = stored.bytes;
    badChecksum[stored.nScope + soundScope.size() - 1] ^= 0x40;
    // A number past the last record number.
    CEntNoArray farMothers = AnimalState(*pDoc).GetCommittedMothers();
    farMothers.SetDWordAt(nPup, 0x100000);
    const Bytes farScope = storeScope(farMothers, soundFathers);
    Bytes far = stored.bytes;
    std::copy(farScope.begin(), farScope.end(), far.begin() + long(stored.nScope));
    for (const Bytes* pBytes : {&dangling, &damaged, &badChecksum, &far}) {
        CKnDoc loaded;
        const ReadOutcome outcome = LoadDocument(loaded, *pBytes);
        EXPECT_EQ(0, outcome.id) << outcome.text.GetString();
        FinishOpening(loaded);
        EXPECT_EQ(mothers, Links(AnimalState(loaded).GetCommittedMothers()));
        EXPECT_EQ(fathers, Links(AnimalState(loaded).GetCommittedFathers()));
        EXPECT_EQ(nSire, AnimalState(loaded).GetFather(nPup));
    }
}

TEST_F(AnimalLinkageTest, ATableOfTheWrongFormFailsTheLoad)
{
    auto pDoc = NewDatabase();
    AddAnimal(*pDoc, "Sire", 1);
    const StoredTable stored = StoreWithTable(*pDoc);
    struct Case {
        size_t nOffset; // from the animal part's magic
        BYTE nValue;
        UINT nMessage;
    };
    const Case cases[] = {
        {0, 0xA6, IDS_ANIMAL_STATE_EXPECTED},
        {1, 0x01, IDS_UNSUPPORTED_ANIMAL_STATE},
        {2, 0x00, IDS_ENTRY_NO_ARRAY_EXPECTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nMessage);
        Bytes bytes = stored.bytes;
        bytes[stored.nScope - 2 + c.nOffset] = c.nValue;
        CKnDoc loaded;
        const ReadOutcome outcome = LoadDocument(loaded, bytes);
        EXPECT_EQ(c.nMessage, outcome.id);
        EXPECT_EQ(0u, AnimalState(loaded).GetCommittedMothers().GetCount());
    }
}

TEST_F(AnimalLinkageTest, TheTableIsBuiltOnceForAnOlderDatabase)
{
    auto pDoc = NewDatabase();
    const DWORD nSire = AddAnimal(*pDoc, "Sire", 1);
    const DWORD nPup = AddAnimal(*pDoc, "Pup", 1, nSire);
    CAnimalRegTransientState& state = AnimalState(*pDoc);
    state.Clear();
    EXPECT_EQ(NO_RECORD, state.GetFather(nPup));
    state.BuildLinkageTable();
    EXPECT_EQ(nSire, state.GetFather(nPup));
    EXPECT_EQ(nPup + 1, state.GetCommittedFathers().GetCount());

    // A register without records builds nothing.
    auto pEmpty = NewDatabase();
    AnimalState(*pEmpty).BuildLinkageTable();
    EXPECT_EQ(0u, AnimalState(*pEmpty).GetCommittedFathers().GetCount());
}

// Building the table of a large register is a long job that the user interface is told
// of with its text (the program shows it in a window while the table is built); a
// smaller register's is built without a word.
TEST_F(AnimalLinkageTest, ALargeRegistersTableIsBuiltAsALongJob)
{
    class CLongJobs : public CRecordEngineUiOverride {
    public:
        void BeginLongJob(const char* pszText) override
        {
            texts.emplace_back(pszText);
            ++nOpen;
        }
        void EndLongJob() override { --nOpen; }
        std::vector<std::string> texts;
        int nOpen = 0;
    };
    auto pDoc = NewDatabase();
    for (int i = 0; i < 1000; ++i)
        AddAnimal(*pDoc, ("Dog " + std::to_string(i)).c_str(), 1);
    CAnimalRegTransientState& state = AnimalState(*pDoc);
    for (const bool bLarge : {false, true}) {
        SCOPED_TRACE(bLarge ? "1,001 animals" : "1,000 animals");
        const DWORD nPup = bLarge ? AddAnimal(*pDoc, "Pup", 1, 0) : NO_RECORD;
        CLongJobs jobs;
        state.Clear();
        state.BuildLinkageTable();
        EXPECT_EQ(0, jobs.nOpen);
        if (!bLarge) {
            EXPECT_TRUE(jobs.texts.empty());
            continue;
        }
        ASSERT_EQ(1u, jobs.texts.size());
        EXPECT_EQ("Building sire/dam linkage table. This is a one-time only operation that is required after "
                  "opening an old database.\n... please wait",
                  jobs.texts[0]);
        EXPECT_EQ(0u, state.GetFather(nPup));
    }
}

TEST_F(AnimalLinkageTest, TitlesBreedsAndVarietiesInUse)
{
    auto pDoc = NewDatabase();
    CReg& reg = pDoc->GetAnimals();
    auto add = [&](const char* pszName, const char* pszTitle, const char* pszBreed) {
        return StoreNew(*pDoc, reg, [&](CEnt& ent) {
            ent.SetTextField(a_str_name, pszName);
            ent.SetTextField(a_str_title, pszTitle);
            ent.SetTextField(a_str_breed, pszBreed);
        });
    };
    add("One", "Ch.", "border collie");
    add("Two", "CH.", "Beagle");
    auto pReopened = Reopen(*pDoc);
    // The first change fills the lists from the records.
    StoreNew(*pReopened, pReopened->GetAnimals(), [](CEnt& ent) {
        ent.SetTextField(a_str_name, "Three");
        ent.SetTextField(a_str_breed, "afghan hound");
        ent.SetTextField(a_str_title, "  ");
    });
    const CAnimalRegTransientState& state = AnimalState(*pReopened);
    ASSERT_EQ(1, state.GetTitles().GetSize());
    EXPECT_EQ(0, state.GetTitles()[0].CompareNoCase("ch.")); // the two spellings listed once
    ASSERT_EQ(3, state.GetBreeds().GetSize());
    EXPECT_EQ("Afghan Hound", state.GetBreeds()[0]); // added by an edit: title case
    EXPECT_EQ("Beagle", state.GetBreeds()[1]);
    EXPECT_EQ("border collie", state.GetBreeds()[2]); // read from the records: as stored
}

// Texts stored and edited one after another, the same text often twice in a row and in
// spellings that differ in case, accents and spaces: the lists hold what a search of
// every text in the sorted list and an insertion where it is missing give.
TEST_F(AnimalLinkageTest, SuggestionsAddedByChangesAgreeWithASearchOfEveryText)
{
    const struct {
        bool bEdit; // the previous record edited instead of a new one stored
        const char* pszTitle;
        const char* pszBreed;
        const char* pszVariety;
    } suggestionSteps[] = {
        {false, "Ch.", "beagle", "sable"},
        {false, "Ch.", "beagle", "sable"},
        {false, "CH.", "BEAGLE", " sable"},
        {true, "Ch.",
         "b\xe9"
         "agle",
         "Sable"},
        {false, "", "whippet", ""},
        {false, "Int. Ch.", "whippet", "ecru"},
        {true, "Int. Ch.", "Whippet",
         "\xc9"
         "cru"},
        {false, "  ", "afghan hound", "ecru"},
        {false, "Dr", "afghan hound", "blue merle"},
        {true, "Dr", "border collie", "blue merle"},
        {false, "Ch.", "beagle", "sable"},
    };
    auto pDoc = NewDatabase();
    CReg& reg = pDoc->GetAnimals();
    CStringArray expected[3];
    DWORD nLast = NO_RECORD;
    int nStep = 0;
    for (const auto& step : suggestionSteps) {
        auto fill = [&](CEnt& ent) {
            ent.SetTextField(a_str_name, CString("Animal ") + CString(std::to_string(nStep).c_str()));
            ent.SetTextField(a_str_title, step.pszTitle);
            ent.SetTextField(a_str_breed, step.pszBreed);
            ent.SetTextField(a_str_variety, step.pszVariety);
        };
        if (step.bEdit)
            Update(*pDoc, reg, nLast, fill);
        else
            nLast = StoreNew(*pDoc, reg, fill);
        const char* texts[] = {step.pszTitle, step.pszBreed, step.pszVariety};
        for (int k = 0; k < 3; ++k) {
            CString strText = texts[k];
            TrimString(strText);
            if (strText.IsEmpty())
                continue;
            const int nFound = SearchSortedStringArray(expected[k], strText, FALSE);
            if (nFound >= 0)
                continue;
            if (k == 1)
                MakeTitleCase(strText);
            expected[k].InsertAt(-nFound - 1, strText);
        }
        const CAnimalRegTransientState& state = AnimalState(*pDoc);
        const CStringArray* lists[] = {&state.GetTitles(), &state.GetBreeds(), &state.GetVarieties()};
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(expected[k].GetSize(), lists[k]->GetSize()) << "step " << nStep << " list " << k;
            for (INT_PTR i = 0; i < expected[k].GetSize(); ++i)
                EXPECT_EQ(expected[k][i], (*lists[k])[i]) << "step " << nStep << " list " << k;
        }
        ++nStep;
    }
}

// The lists the first change fills, against those of sorting every animal's text and
// removing adjacent duplicates: on a generated database, where each text is spelt one
// way, exactly those; with spellings that differ only in case, accents and spaces, the
// same texts in the same order, each kept as the first animal by record number spells it.
TEST_F(AnimalLinkageTest, TheFirstChangeListsTheTextsOfSortingEveryAnimalsText)
{
    auto pDoc = NewDatabase();
    CBreedingDatabaseSize size;
    size.nAnimals = 3000;
    size.nContacts = 300;
    GenerateBreedingDatabase(*pDoc, size);
    const struct {
        const char* pszTitle;
        const char* pszBreed;
        const char* pszVariety;
    } spellings[] = {
        {"ch.", "beagle", "  Sable "},
        {"Ch.", "BEAGLE", "sable"},
        {"Int. Ch.",
         "B\xe9"
         "agle",
         "Blue Merle"},
        {"", "  Whippet",
         "\xc9"
         "cru"},
        {" CH. ", "whippet", "ecru"},
        {"Dr", "Border collie", ""},
        {"\t", "Irish Setter", "\tBlack"},
    };
    for (int nRound = 0; nRound < 2; ++nRound) {
        // The second round adds the other spellings.
        for (size_t i = 0; nRound == 1 && i < std::size(spellings); ++i) {
            const auto& spelling = spellings[i];
            StoreNew(*pDoc, pDoc->GetAnimals(), [&](CEnt& ent) {
                ent.SetTextField(a_str_name, CString("Spelt ") + spelling.pszBreed + spelling.pszVariety);
                ent.SetTextField(a_str_title, spelling.pszTitle);
                ent.SetTextField(a_str_breed, spelling.pszBreed);
                ent.SetTextField(a_str_variety, spelling.pszVariety);
            });
        }
        for (const BOOL bTitleCase : {FALSE, TRUE}) {
            SCOPED_TRACE(testing::Message() << "round " << nRound << ", title case " << bTitleCase);
            CAnimalRegTransientState::s_bTitleCaseBreeds = bTitleCase;
            auto pReopened = Reopen(*pDoc);
            CReg& animals = pReopened->GetAnimals();
            pReopened->BeginChange(0);
            pReopened->EndChange(FALSE);
            const CAnimalRegTransientState& state = AnimalState(*pReopened);
            const struct {
                EField nField;
                const CStringArray& list;
                BOOL bTitleCase;
            } lists[] = {{a_str_title, state.GetTitles(), FALSE},
                         {a_str_breed, state.GetBreeds(), bTitleCase},
                         {a_str_variety, state.GetVarieties(), bTitleCase}};
            for (const auto& list : lists) {
                CStringArray all;
                CRegFieldValGetter getter;
                CRegMap& map = animals.GetAllocationMap();
                for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1)) {
                    getter.Fetch(&animals, n, list.nField);
                    CString strText = getter.GetTextOr("");
                    TrimString(strText);
                    if (strText.IsEmpty())
                        continue;
                    if (list.bTitleCase)
                        MakeTitleCase(strText);
                    all.Add(strText);
                }
                CStringArray sorted;
                sorted.Copy(all);
                SortStringArrayFolded(sorted, FALSE);
                RemoveAdjacentDuplicateStringsFolded(sorted, FALSE);
                ASSERT_EQ(sorted.GetSize(), list.list.GetSize());
                for (INT_PTR i = 0; i < sorted.GetSize(); ++i) {
                    EXPECT_EQ(0, CompareIgnoringAccentsAndCase(sorted[i], list.list[i])) << list.list[i];
                    if (nRound == 0) {
                        EXPECT_EQ(sorted[i], list.list[i]);
                    }
                    // The first animal's spelling.
                    INT_PTR nFirst = 0;
                    while (CompareIgnoringAccentsAndCase(all[nFirst], list.list[i]) != 0)
                        ++nFirst;
                    EXPECT_EQ(all[nFirst], list.list[i]);
                }
            }
        }
    }
    CAnimalRegTransientState::s_bTitleCaseBreeds = FALSE;
}

} // namespace
