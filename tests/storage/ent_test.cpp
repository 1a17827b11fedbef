/*
 * Exercises the record base class through a minimal subclass and a test document that stands in
 * for the owning registers. Records live in the document's map and reach one another through the
 * owner's LoadRecord, while requests to delete or mark records are merely logged for the tests to
 * count. The cases cover field values and their state before an edit, comparing and matching, and
 * links between records. A link has two sides, the child's field and an entry in the parent's back
 * reference list, and much of the code checks that list against a plain vector model.
 */
#include "fields/ent_config.h"
#include "fields/field_compare_data.h"
#include "fields/field_match_data.h"
#include "fields/field_val.h"
#include "fields/import_opsx_cached_record.h"
#include "fields/opsx_writer.h"
#include "storage/ent.h"
#include "tests/storage/archive_test_util.h"

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

// Fills in what the base class leaves to its subclasses, with no behaviour of its own beyond
// cloning.
class CTestEnt : public CEnt {
public:
    CEnt* Clone() const override
    {
        CTestEnt* pCopy = new CTestEnt;
        // The copy is given the same configuration pointer, not a configuration of its own, so the
        // configuration must outlive both records.
        pCopy->SetConfig(GetConfig());
        pCopy->CopyFrom(*this);
        return pCopy;
    }
    void SetUpRegister(CReg*) override {}
};

// Two registers in one "document": position 0 contacts, position 1 animals.
class CTestDocument {
public:
    // Shared by all records that Add makes. Members are destroyed in reverse order of declaration,
    // so the records below go first, while their configuration and owner still exist; keep this
    // member and reg above them.
    CEntConfig animals;

    class CRegister : public CEntOwner {
    public:
        CTestDocument* pDoc = nullptr;
        int nPosition = 0;
        int GetRegisterPosition() const override { return nPosition; }
        // The pointer still belongs to the document's map, so callers must not delete it.
        CEnt* LoadRecord(int nReg, DWORD nRecord) override { return pDoc->Find(nReg, nRecord); }
        // Logs the request and leaves the record in the map, so pointers held by a test stay valid
        // after a delete.
        void DeleteRecord(int nReg, DWORD nRecord) override { pDoc->deleted.push_back({nReg, nRecord}); }
        void NoteRecordChanged(int nReg, DWORD nRecord) override { pDoc->changed.push_back({nReg, nRecord}); }
        void MarkRecordModified(CEnt* pEnt) override { pDoc->modified.push_back(pEnt->GetRecordNumber()); }
        CString GetFieldSpecLine(EField nField, int nLine) const override
        {
            return pDoc->animals.GetSpecLine(nField, nLine);
        }
    } reg;

    std::map<DWORD, std::unique_ptr<CTestEnt>> records;
    std::vector<std::pair<int, DWORD>> deleted, changed;
    std::vector<int> modified;

    // Builds the animal configuration. With bRequiredFather the father link gets flags 0x1E
    // instead of 0xE; the added bit, 0x10, makes the link required, which decides what happens to
    // a child when its father is deleted.
    explicit CTestDocument(BOOL bRequiredFather = FALSE)
    {
        reg.pDoc = this;
        reg.nPosition = 1;
        animals.AddTextField(a_str_name, 0x53E, "Name\nName\nName\nName\n20");
        animals.AddUserFlagFields();
        animals.AddLinkField(a_refanimal_father, bRequiredFather ? 0x1E : 0xE, "Father\nFather\nFather\nFather\n20", 1,
                             1, "father", 0, 1, 0);
        // The father has link slot 1 and the mother slot 2; the back reference tests use these
        // numbers directly.
        animals.AddLinkField(a_refanimal_mother, 0xE, "Mother\nMother\nMother\nMother\n20", 1, 2, "mother", 0, 2, 0);
        animals.AddIntField(g_int_u1, 0x18E, "Count\nCount\nCount\nUserCount1\n8");
        animals.AddAdminFields();
        // Comes after the last field has been added, since it completes the lists built from them.
        animals.FinishFieldLists();
    }

    // Creates a record with just its name set and returns a pointer that the map owns. Using a
    // number again replaces the earlier record and leaves older pointers to it dangling.
    CTestEnt* Add(DWORD nRecord, const char* pszName)
    {
        auto p = std::make_unique<CTestEnt>();
        p->SetConfig(&animals);
        p->SetOwner(&reg, nullptr);
        p->SetRecordNumber(int(nRecord));
        p->ResetValues();
        p->SetTextField(a_str_name, pszName);
        // Taken before the move, which leaves p empty.
        CTestEnt* pRaw = p.get();
        records[nRecord] = std::move(p);
        return pRaw;
    }

    // Gives null for an unknown number and for any register other than 1, as the document holds
    // animals alone.
    CEnt* Find(int nReg, DWORD nRecord)
    {
        auto it = records.find(nRecord);
        return nReg == 1 && it != records.end() ? it->second.get() : nullptr;
    }

    // Links a child to a parent through a slot's field, keeping the back reference.
    void Link(CEnt* pChild, EField nField, DWORD nParent)
    {
        // Setting the field does not touch the parent's list, so the entry is added separately. In
        // the call below the first 1 is the child's register and the last 1 means add; 2 would
        // remove.
        pChild->SetRefField(nField, nParent);
        pChild->ChangeBackrefCount(1, nParent, animals.GetLinkSlotOfField(nField), 1);
    }
};

} // namespace

TEST(Ent, BeforeEditCopies)
{
    CTestDocument doc;
    CEnt* pEnt = doc.Add(1, "Rex");
    // With tracking off nothing has been saved, so the value before the edit is the current one.
    EXPECT_EQ(pEnt->GetFieldVal(a_str_name, VALUES_BEFORE_EDIT), pEnt->GetFieldVal(a_str_name));
    pEnt->SetTrackChanges(TRUE);
    pEnt->SetTextField(a_str_name, "Max");
    EXPECT_EQ(pEnt->GetTextField(a_str_name, VALUES_BEFORE_EDIT), "Rex");
    EXPECT_EQ(pEnt->GetTextField(a_str_name), "Max");
    // A second edit must not overwrite the saved value: after Rex, Max, Bo the saved one is still
    // Rex, and the set holds one value.
    pEnt->SetTextField(a_str_name, "Bo");
    EXPECT_EQ(pEnt->GetTextField(a_str_name, VALUES_BEFORE_EDIT), "Rex");
    EXPECT_EQ(pEnt->GetBeforeEditValues().GetSize(), 1);

    // Empty text makes the field missing instead of storing an empty value, and the default passed
    // to GetFieldText then applies.
    pEnt->SetTextField(a_str_name, "");
    EXPECT_TRUE(pEnt->IsFieldMissing(a_str_name));
    EXPECT_EQ(pEnt->GetTextField(a_str_name, VALUES_BEFORE_EDIT), "Rex");
    EXPECT_EQ(pEnt->GetFieldText(a_str_name, "(none)"), "(none)");

    // The alternate set answers only once it holds values.
    EXPECT_EQ(pEnt->FindFieldVal(a_str_name, VALUES_ALTERNATE), pEnt->FindFieldVal(a_str_name));
}

TEST(Ent, TypedGettersWithDefaults)
{
    CTestDocument doc;
    CEnt* pEnt = doc.Add(1, "Rex");
    EXPECT_EQ(pEnt->GetIntFieldOr(g_int_u1, 77), 77);
    pEnt->SetIntField(g_int_u1, 5);
    EXPECT_EQ(pEnt->GetIntFieldOr(g_int_u1, 77), 5);
    // The link getter also reads a plain integer field, giving its value as a record number, while
    // an unset link gives NO_RECORD.
    EXPECT_EQ(pEnt->GetRefField(g_int_u1), 5u);
    EXPECT_EQ(pEnt->GetRefField(a_refanimal_father), NO_RECORD);
    // The default answers just for an unset flag. A stored FALSE is a value and wins over a
    // default of TRUE.
    EXPECT_TRUE(pEnt->GetBoolFieldOr(g_flag_u1, TRUE));
    pEnt->SetBOOLField(g_flag_u1, FALSE);
    EXPECT_FALSE(pEnt->GetBoolFieldOr(g_flag_u1, TRUE));
    pEnt->SetFieldMissing(g_flag_u1);
    EXPECT_TRUE(pEnt->IsFieldMissing(g_flag_u1));

    // Stamps date and time of creation together and leaves the update date unset.
    pEnt->StampCreated();
    EXPECT_FALSE(pEnt->IsFieldMissing(g_date_created));
    EXPECT_FALSE(pEnt->IsFieldMissing(g_tod_created));
    EXPECT_TRUE(pEnt->IsFieldMissing(g_date_updated));
    EXPECT_GE(pEnt->GetRawFieldValue(g_tod_created), 0);

    try {
        pEnt->GetFieldVal(c_str_surname);
        ADD_FAILURE() << "a field the record type lacks must throw";
    } catch (CInvalidArgException* e) {
        // MFC exceptions are thrown as pointers, and the handler that ends one must free it with
        // Delete.
        e->Delete();
    }
}

TEST(Ent, MissingValuesSortLastInBothDirections)
{
    CTestDocument doc;
    CEnt* pWith = doc.Add(1, "Rex");
    CEnt* pWithout = doc.Add(2, "Max");
    pWith->SetIntField(g_int_u1, 3);
    for (BOOL bAscending : {TRUE, FALSE}) {
        CFieldCompareDataArray keys;
        keys.Add(new CFieldCompareData(g_int_u1, bAscending));
        // The record without a value comes second in both directions, so the direction must not
        // simply flip the sign of the whole result.
        EXPECT_LT(pWith->Compare(*pWithout, keys), 0);
        EXPECT_GT(pWithout->Compare(*pWith, keys), 0);
    }
    CEnt* pOther = doc.Add(3, "Bo");
    pOther->SetIntField(g_int_u1, 9);
    CFieldCompareDataArray keys;
    keys.Add(new CFieldCompareData(g_int_u1, FALSE));
    // Descending, 3 comes after 9. With the key count limited to 0 nothing is compared, and the
    // records rank as equal.
    EXPECT_GT(pWith->Compare(*pOther, keys), 0);
    EXPECT_EQ(pWith->Compare(*pOther, keys, 0), 0);
}

TEST(Ent, MatchingConditionLists)
{
    CTestDocument doc;
    CEnt* pEnt = doc.Add(1, "Rex");
    CFieldMatchDataArray none;
    // The second argument asks for all conditions to hold. An empty list matches when it is FALSE
    // and fails when it is TRUE, the reverse of what a plain loop over the conditions would give.
    EXPECT_TRUE(pEnt->Matches(none, FALSE));
    EXPECT_FALSE(pEnt->Matches(none, TRUE));

    // A condition judged by its mode alone, whether the field is set or not, so it has no value to
    // copy or describe.
    class CModeOnly : public CFieldMatchData {
    public:
        CModeOnly(EField nField, int nMode) : CFieldMatchData(nField, nMode) {}
        void CopyFrom(const CFieldVal*) override {}
        CString GetDescription() const override { return CString(); }
    };
    CFieldMatchDataArray conditions;
    conditions.Add(new CModeOnly(a_str_name, MATCH_MODE_ANY));
    conditions.Add(new CModeOnly(g_int_u1, MATCH_MODE_NOT_SET));
    EXPECT_TRUE(pEnt->Matches(conditions, TRUE));
    // Setting the count breaks the NOT_SET condition while the name still satisfies ANY, so the
    // list fails as a whole but matches if one is enough.
    pEnt->SetIntField(g_int_u1, 1);
    EXPECT_FALSE(pEnt->Matches(conditions, TRUE));
    EXPECT_TRUE(pEnt->Matches(conditions, FALSE));
}

TEST(Ent, FieldTextByName)
{
    CTestDocument doc;
    CEnt* pEnt = doc.Add(1, "Rex");
    pEnt->SetBOOLField(g_flag_u2, TRUE);
    pEnt->SetBOOLField(g_flag_u4, TRUE);
    pEnt->SetBOOLField(g_flag_u5, FALSE);
    // This name gathers the flags that are set, by their labels; the fifth flag holds FALSE and is
    // left out. An unknown name comes back with an exclamation mark in front, an empty one as
    // empty text.
    EXPECT_EQ(pEnt->GetFieldTextByName("userattributes"), "User Flag 2, User Flag 4");
    EXPECT_EQ(pEnt->GetFieldTextByName("Colour"), "!Colour");
    EXPECT_EQ(pEnt->GetFieldTextByName(""), "");
}

// Entries added take the first free slot and removed ones free theirs, as a scan of the
// whole list from its start does, through any mix of additions, removals and lists set.
TEST(Ent, BackReferenceSlotsAgreeWithAScanFromTheStart)
{
    const struct {
        // Fixed seeds repeat the same steps on each run. Few distinct numbers make duplicates
        // common: with 3 numbers over 200 steps the same entry often stands in several slots.
        unsigned nSeed;
        DWORD nDistinct;
        int nSteps;
    } cases[] = {{1, 8, 300}, {2, 60, 3000}, {3, 600, 6000}, {4, 3, 200}};
    for (const auto& c : cases) {
        CTestDocument doc;
        CEnt* pParent = doc.Add(1, "Parent");
        // The expected list, slot by slot, with 0 for a free slot. It does not shrink, since a
        // removal writes 0 and leaves the later entries where they are.
        std::vector<DWORD> model;
        int nModelCount = 0;
        std::mt19937 random(c.nSeed);
        for (int nStep = 0; nStep < c.nSteps; ++nStep) {
            const DWORD nEntry = MakeBackrefEntry(1 + DWORD(random() % c.nDistinct), 0, 1);
            const unsigned nOp = random() % 10;
            // Half of the steps add and four in ten remove. Of the remaining tenth one in twenty
            // sets the whole list, about one step in 200.
            if (nOp < 5) {
                pParent->AddBackrefEntry(nEntry);
                // The first free slot is searched for just when one exists; a full list grows at
                // its end.
                const auto it =
                    nModelCount < int(model.size()) ? std::find(model.begin(), model.end(), 0u) : model.end();
                if (it != model.end())
                    *it = nEntry;
                else
                    model.push_back(nEntry);
                ++nModelCount;
            } else if (nOp < 9) {
                // Of several equal entries the first one goes, and removing an entry that is not
                // there must return false and change nothing.
                const auto it = std::find(model.begin(), model.end(), nEntry);
                ASSERT_EQ(pParent->RemoveBackrefEntry(nEntry), it != model.end());
                if (it != model.end()) {
                    *it = 0;
                    --nModelCount;
                }
            } else if (random() % 20 == 0) {
                // The zeros are passed along, so free slots keep their places. The list may be
                // empty here, giving a count of 0 and possibly a null pointer.
                pParent->SetBackrefs(model.data(), int(model.size()));
                nModelCount = int(std::count_if(model.begin(), model.end(), [](DWORD n) { return n != 0; }));
            }
            ASSERT_EQ(pParent->GetBackrefEntryCount(), int(model.size())) << c.nSeed << " step " << nStep;
            ASSERT_EQ(pParent->GetBackrefCount(), nModelCount) << c.nSeed << " step " << nStep;
            for (int i = 0; i < int(model.size()); ++i)
                ASSERT_EQ(pParent->GetBackrefEntry(i), model[size_t(i)]) << c.nSeed << " step " << nStep;
        }
    }
}

// The records of a parent leaving its list in the order they joined, some joining again
// between, and the list set anew or copied part way: slots as a scan from the start
// finds them.
TEST(Ent, BackReferencesLeavingInOrderAgreeWithAScanFromTheStart)
{
    const struct {
        int nChildren;
        int nRejoinEvery; // after this many leave, the last to leave joins again (0: none)
        int nCopyAt;      // the list copied into a new record after this many leave (-1: never)
        int nSetAt;       // the list set from the model after this many leave (-1: never)
    } leavingCases[] = {{1, 0, -1, -1}, {40, 0, -1, -1}, {40, 3, -1, -1}, {200, 7, 100, -1}, {120, 5, -1, 60}};
    for (const auto& c : leavingCases) {
        CTestDocument doc;
        CEnt* pParent = doc.Add(1, "Parent");
        std::unique_ptr<CEnt> pCopy;
        std::vector<DWORD> model;
        for (int i = 0; i < c.nChildren; ++i) {
            model.push_back(MakeBackrefEntry(DWORD(2 + i), 0, 1));
            pParent->AddBackrefEntry(model.back());
        }
        // A failed ASSERT inside the lambda leaves the lambda alone, so the loop around it goes on
        // to the next record.
        auto check = [&](const CEnt& ent, int nLeft) {
            ASSERT_EQ(ent.GetBackrefEntryCount(), int(model.size())) << nLeft;
            ASSERT_EQ(ent.GetBackrefCount(),
                      int(std::count_if(model.begin(), model.end(), [](DWORD n) { return n != 0; })))
                << nLeft;
            for (int i = 0; i < int(model.size()); ++i)
                ASSERT_EQ(ent.GetBackrefEntry(i), model[size_t(i)]) << nLeft << " at " << i;
        };
        // The list under test: the parent's at first, the clone's once a copy has been made.
        CEnt* pList = pParent;
        for (int nLeft = 0; nLeft < c.nChildren; ++nLeft) {
            const DWORD nEntry = MakeBackrefEntry(DWORD(2 + nLeft), 0, 1);
            ASSERT_TRUE(pList->RemoveBackrefEntry(nEntry)) << nLeft;
            *std::find(model.begin(), model.end(), nEntry) = 0;
            // With 3, this runs at nLeft 2, 5, 8 and so on. At 2 the slots 0 to 2 are free, so the
            // entry that left slot 2 joins again in slot 0 and leaves from there. A search that
            // assumed entries leave from ever higher slots would miss it.
            if (c.nRejoinEvery > 0 && nLeft % c.nRejoinEvery == c.nRejoinEvery - 1) {
                pList->AddBackrefEntry(nEntry);
                *std::find(model.begin(), model.end(), 0u) = nEntry;
                ASSERT_TRUE(pList->RemoveBackrefEntry(nEntry)) << nLeft;
                *std::find(model.begin(), model.end(), nEntry) = 0;
            }
            if (nLeft == c.nCopyAt) {
                // From here on just the clone changes, so it must have taken over the free slots
                // as well as the entries.
                pCopy.reset(pParent->Clone());
                pList = pCopy.get();
            }
            if (nLeft == c.nSetAt)
                pList->SetBackrefs(model.data(), int(model.size()));
            // The entry has already left, so a second removal must find nothing, also right after
            // a copy or a reset of the list.
            EXPECT_FALSE(pList->RemoveBackrefEntry(nEntry)) << nLeft;
            check(*pList, nLeft);
        }
        // Joining again after all have left fills the list from its start.
        for (int i = 0; i < c.nChildren; ++i) {
            pList->AddBackrefEntry(MakeBackrefEntry(DWORD(2 + i), 0, 1));
            *std::find(model.begin(), model.end(), 0u) = MakeBackrefEntry(DWORD(2 + i), 0, 1);
        }
        check(*pList, c.nChildren);
    }
}

TEST(Ent, BackReferencesReuseFreeSlots)
{
    CTestDocument doc;
    CEnt* pSire = doc.Add(1, "Sire");
    CEnt* pA = doc.Add(2, "A");
    CEnt* pB = doc.Add(3, "B");
    doc.Link(pA, a_refanimal_father, 1);
    doc.Link(pB, a_refanimal_father, 1);
    EXPECT_EQ(pSire->GetBackrefCount(), 2);
    // The final 2 removes A's entry from slot 0. The count of live entries drops to 1, while the
    // list keeps its length of 2.
    pA->ChangeBackrefCount(1, 1, 1, 2);
    EXPECT_EQ(pSire->GetBackrefCount(), 1);
    EXPECT_EQ(pSire->GetBackrefEntryCount(), 2);
    CEnt* pC = doc.Add(4, "C");
    doc.Link(pC, a_refanimal_mother, 1);
    EXPECT_EQ(pSire->GetBackrefEntryCount(), 2); // the free slot was reused
    EXPECT_EQ(pSire->GetBackrefCount(), 2);
    // C took slot 0, freed by A. The entry holds the linking record 4, its register 1 and link
    // slot 2, the mother.
    EXPECT_EQ(pSire->GetBackrefEntry(0), MakeBackrefEntry(4, 1, 2));

    CDWordArray records;
    pSire->GetBackrefsByField(1, records);
    ASSERT_EQ(records.GetSize(), 1);
    EXPECT_EQ(records.GetAt(0), 3u);
    // Slots 1 and 2 together give B and C. The array still held one record from the call before,
    // so a size of 2 shows that it is refilled, not appended to.
    pSire->GetBackrefsByField(1, 2, records);
    EXPECT_EQ(records.GetSize(), 2);
    CDWordArray slots;
    slots.Add(2);
    EXPECT_EQ(pSire->CountBackrefsFromFields(slots), 1);
    std::map<DWORD, int> bySource;
    pSire->CountBackrefsBySource(bySource);
    // The key is register * 64 + link slot: 65 for links as father and 66 for links as mother.
    EXPECT_EQ(bySource[1 * 64 + 1], 1);
    EXPECT_EQ(bySource[1 * 64 + 2], 1);
}

TEST(Ent, UpdateLinkedBackrefsAddsAndRemoves)
{
    CTestDocument doc;
    CEnt* pSire = doc.Add(1, "Sire");
    CEnt* pDam = doc.Add(2, "Dam");
    CEnt* pPup = doc.Add(3, "Pup");
    pPup->SetRefField(a_refanimal_father, 1);
    pPup->SetRefField(a_refanimal_mother, 2);
    // Setting the two link fields left the parents' lists alone. This call adds an entry to each
    // linked parent, and the call with 2 takes them out again.
    pPup->UpdateLinkedBackrefs(1);
    EXPECT_EQ(pSire->GetBackrefCount(), 1);
    EXPECT_EQ(pDam->GetBackrefCount(), 1);
    pPup->UpdateLinkedBackrefs(2);
    EXPECT_EQ(pSire->GetBackrefCount(), 0);
    EXPECT_EQ(pDam->GetBackrefCount(), 0);
}

TEST(Ent, ReplaceLinksToOnDelete)
{
    struct Case {
        const char* name;
        BOOL bRequired;
        BOOL bReplace;
    } cases[] = {{"clear", FALSE, FALSE}, {"delete linking", TRUE, FALSE}, {"replace", FALSE, TRUE}};
    for (const Case& c : cases) {
        CTestDocument doc(c.bRequired);
        CEnt* pSire = doc.Add(1, "Sire");
        CEnt* pReplacement = doc.Add(9, "Other");
        std::vector<CEnt*> pups;
        for (DWORD n = 2; n <= 4; ++n) {
            pups.push_back(doc.Add(n, "Pup"));
            doc.Link(pups.back(), a_refanimal_father, 1);
        }
        ASSERT_EQ(pSire->GetBackrefCount(), 3) << c.name;
        // Runs on the record being removed and settles its children: an optional link is cleared,
        // a required one has the child deleted through the owner, and a replacement number moves
        // the links to that record.
        pSire->ReplaceLinksTo(c.bReplace ? 9 : NO_RECORD);
        EXPECT_EQ(pSire->GetBackrefCount(), 0) << c.name;
        // The list itself ends up empty, not merely full of free slots.
        EXPECT_EQ(pSire->GetBackrefEntryCount(), 0) << c.name;
        for (CEnt* pPup : pups) {
            if (c.bReplace) {
                EXPECT_EQ(pPup->GetRefField(a_refanimal_father), 9u) << c.name;
            } else if (!c.bRequired) {
                EXPECT_TRUE(pPup->IsFieldMissing(a_refanimal_father)) << c.name;
            }
        }
        // Deletes are just logged by the test register, so the log shows that the three children
        // were asked to go.
        EXPECT_EQ(doc.deleted.size(), c.bRequired ? 3u : 0u) << c.name;
        EXPECT_EQ(pReplacement->GetBackrefCount(), c.bReplace ? 3 : 0) << c.name;
    }
}

TEST(Ent, CopyIsDeep)
{
    CTestDocument doc;
    CEnt* pEnt = doc.Add(1, "Rex");
    pEnt->SetIntField(g_int_u1, 4);
    std::unique_ptr<CEnt> pCopy(pEnt->Clone());
    pCopy->SetTextField(a_str_name, "Max");
    EXPECT_EQ(pEnt->GetTextField(a_str_name), "Rex");
    EXPECT_EQ(pCopy->GetIntFieldOr(g_int_u1, 0), 4);
    // Identity is copied along with the values: the clone has the same record number and owner,
    // yet is not in the document's map.
    EXPECT_EQ(pCopy->GetRecordNumber(), 1);
    EXPECT_EQ(pCopy->GetOwnerRegister(), pEnt->GetOwnerRegister());
}

TEST(Ent, DefaultsAndUserFieldTable)
{
    CTestDocument doc;
    CEnt* pEnt = doc.Add(1, "Rex");
    EXPECT_TRUE(doc.animals.ApplyDefaults(pEnt)); // user flags get No
    EXPECT_FALSE(pEnt->IsFieldMissing(g_flag_u3));
    EXPECT_FALSE(pEnt->GetBOOLField(g_flag_u3));
    // The result tells whether anything was filled in, so a second call, finding the flags set,
    // returns FALSE.
    EXPECT_FALSE(doc.animals.ApplyDefaults(pEnt));

    CDWordArray numbers, l1, l2, l3;
    CFieldArray fields;
    // The output arrays run in parallel, one row per index: row 10 pairs number 21 with the first
    // user flag.
    pEnt->GetUserFieldTable(numbers, fields, l1, l2, l3, TRUE);
    ASSERT_EQ(numbers.GetSize(), 28);
    EXPECT_EQ(numbers.GetAt(10), 21u);
    EXPECT_EQ(fields.GetAt(10), g_flag_u1);
    EXPECT_EQ(numbers.GetAt(27), 104u);
    EXPECT_EQ(fields.GetAt(26), g_date_created);
    pEnt->GetUserFieldTable(numbers, fields, l1, l2, l3, FALSE);
    // The same arrays drop from 28 rows to 3, so each call starts them afresh.
    EXPECT_EQ(numbers.GetSize(), 3);
    EXPECT_EQ(l3.GetSize(), 3);

    CString title, forename, surname;
    // The stored name keeps title, forename and surname in that order, parted by a caret.
    SplitFullName("Dr^Jane^Smith", title, forename, surname);
    EXPECT_EQ(title, "Dr");
    EXPECT_EQ(forename, "Jane");
    EXPECT_EQ(surname, "Smith");
    SplitFullName("", title, forename, surname);
    EXPECT_TRUE(surname.IsEmpty());
}

TEST(Ent, TheBaseWritesNoInterchangeLinesAndKeepsEveryImportedRecord)
{
    CTestDocument doc;
    CEnt* pEnt = doc.Add(1, "Rex");
    COpsxWriter writer; // without a file any line would fail
    CString strError;
    writer.SetErrorSink(&strError);
    EXPECT_TRUE(pEnt->WriteOpsxFields(writer));
    EXPECT_TRUE(pEnt->WriteOpsxRecord(writer));
    EXPECT_FALSE(writer.HasFailed());
    CImportOPSXCachedRecord values(1);
    COpsxImportRow notes;
    notes.nFid = 804;
    notes.strText = "Notes";
    // The base class has no use for the imported row, yet it returns TRUE so that the record is
    // kept, and adds nothing to the values.
    EXPECT_TRUE(pEnt->MergeImportedValues(nullptr, values, {notes}));
    EXPECT_EQ(0, values.GetCount());
}
