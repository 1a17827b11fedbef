#include "fields/field_val.h"
#include "fields/ref_field_val.h"
#include "storage/cluster.h"
#include "storage/reg_index.h"
#include "storage/reg_integrity.h"
#include "tests/storage/change_test_support.h"
#include "tests/support/record_engine_ui_override.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>

namespace {

// Every value and every back reference of a record, as text.
std::string DescribeRecord(CReg& reg, DWORD nRecord)
{
    CEnt* pEnt = reg.GetEnt(nRecord);
    if (pEnt == nullptr)
        return "none";
    std::ostringstream text;
    CFieldValArray& values = pEnt->GetValues();
    for (INT_PTR i = 0; i < values.GetSize(); ++i) {
        if (const CFieldVal* pValue = values.GetAt(i))
            text << int(pValue->m_nField) << '=' << (pValue->IsSet() ? LPCTSTR(pValue->GetText()) : "-") << ';';
    }
    std::vector<DWORD> backrefs;
    for (int i = 0; i < pEnt->GetBackrefEntryCount(); ++i) {
        if (pEnt->GetBackrefEntry(i) != 0)
            backrefs.push_back(pEnt->GetBackrefEntry(i));
    }
    std::sort(backrefs.begin(), backrefs.end());
    for (DWORD nEntry : backrefs)
        text << " <" << std::hex << nEntry << std::dec;
    return text.str();
}

// Every record of the register by number.
std::map<DWORD, std::string> DescribeRegister(CReg& reg)
{
    std::map<DWORD, std::string> records;
    const CRegMap& map = reg.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1))
        records[n] = DescribeRecord(reg, n);
    return records;
}

// Whether every back reference of every record of the document matches a link of the
// record it names, and every link has its back reference.
::testing::AssertionResult BackrefsAreSound(CRegDocBase& doc)
{
    // The linked register and, above the back-reference word, the linked record.
    std::multiset<std::pair<int, uint64_t>> expected;
    for (int r = 0; r < doc.GetRegCount(); ++r) {
        CReg& reg = *doc.GetReg(r);
        const CEntConfig& config = *reg.GetConfig();
        const CRegMap& map = reg.GetAllocationMap();
        for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1)) {
            CEnt* pEnt = reg.GetEnt(n);
            for (INT_PTR s = 0; s < config.GetLinkSlots().GetSize(); ++s) {
                const int nSlot = int(config.GetLinkSlots()[s]);
                const DWORD nLinked = pEnt->GetRefField(config.GetLinkFieldOfSlot(nSlot));
                const int nTarget = config.GetLinkTargetReg(nSlot) < 0 ? r : config.GetLinkTargetReg(nSlot);
                if (nLinked < NO_RECORD)
                    expected.insert({nTarget, uint64_t(nLinked) << 32 | MakeBackrefEntry(n, r, nSlot)});
            }
        }
    }
    for (int r = 0; r < doc.GetRegCount(); ++r) {
        CReg& reg = *doc.GetReg(r);
        const CRegMap& map = reg.GetAllocationMap();
        for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1)) {
            CEnt* pEnt = reg.GetEnt(n);
            for (int i = 0; i < pEnt->GetBackrefEntryCount(); ++i) {
                const DWORD nEntry = pEnt->GetBackrefEntry(i);
                if (nEntry == 0)
                    continue;
                auto it = expected.find({r, uint64_t(n) << 32 | nEntry});
                if (it == expected.end())
                    return ::testing::AssertionFailure() << "record " << n << " of register " << r
                                                         << " has a stray back reference " << std::hex << nEntry;
                expected.erase(it);
            }
        }
    }
    if (!expected.empty())
        return ::testing::AssertionFailure() << expected.size() << " links have no back reference";
    return ::testing::AssertionSuccess();
}

std::vector<std::string> Lines(const CStringArray& log)
{
    std::vector<std::string> lines;
    for (INT_PTR i = 0; i < log.GetSize(); ++i)
        lines.emplace_back(LPCTSTR(log[i]));
    return lines;
}

// Animals "Sire", "Dam", "Colt" (by Sire out of Dam) and "Filly" (by Sire), a note on
// the colt and one on the sire, with their back references and the three indexes.
class CIntegrityCheck : public ::testing::Test {
protected:
    CIntegrityCheck()
    {
        nSire = AddAnimal("Sire", 1);
        nDam = AddAnimal("Dam", 2);
        nColt = AddAnimal("Colt", 3, nSire, nDam);
        nFilly = AddAnimal("Filly", 4, nSire);
        nColtNote = db.AddNote("Colt's note", nColt);
        nSireNote = db.AddNote("Sire's note", nSire);
        db.AddIndexes();
        PackAll();
    }

    CReg& Animals() { return db.Animals(); }
    // A new animal as the program makes it (its fields' defaults given), linked to its
    // parents.
    DWORD AddAnimal(const char* pszName, int nCount, DWORD nFather = NO_RECORD, DWORD nMother = NO_RECORD)
    {
        const DWORD n = db.animals.Add(pszName, nCount);
        CEnt* pEnt = Animals().GetEnt(n);
        Animals().GetConfig()->ApplyDefaults(pEnt);
        if (nFather != NO_RECORD)
            pEnt->SetRefField(a_refanimal_father, nFather);
        if (nMother != NO_RECORD)
            pEnt->SetRefField(a_refanimal_mother, nMother);
        pEnt->UpdateLinkedBackrefs(1);
        return n;
    }
    // Sets a link as damage would: without its back reference.
    void SetLink(CReg& reg, DWORD nRecord, EField nField, DWORD nTarget)
    {
        CEnt* pEnt = reg.GetEnt(nRecord);
        pEnt->SetRefField(nField, nTarget);
        reg.MarkRecordModified(pEnt);
    }
    // Every cluster packed, so that damage can be done to the bytes.
    void PackAll()
    {
        for (CReg* pReg : {&db.Animals(), &db.Notes()}) {
            for (int k = 0; pReg->GetCluster(k) != nullptr; ++k)
                pReg->GetCluster(k)->Repack(pReg->GetAllocationMap().GetWord(k));
        }
    }
    // The record's bytes claim another record type, so that it cannot be unpacked.
    void DamageRecord(CReg& reg, DWORD nRecord)
    {
        PackAll();
        CCluster* pCluster = reg.GetCluster(int(nRecord / 32));
        DWORD offsets[65];
        for (int k = 0; k < 65; ++k)
            offsets[k] = pCluster->GetOffset(k);
        const CPackedData& buffer = pCluster->GetBuffer();
        Bytes data(buffer.GetData(), buffer.GetData() + buffer.GetLength());
        data[offsets[2 * (nRecord % 32) + 1]] = 0x7F;
        pCluster->SetPackedForm(offsets, data.data(), int(data.size()));
    }
    std::vector<std::string> Check()
    {
        CStringArray log;
        db.doc.RunCheckAndRepair(nullptr, log);
        return Lines(log);
    }

    CTestDatabase db;
    DWORD nSire = 0, nDam = 0, nColt = 0, nFilly = 0, nColtNote = 0, nSireNote = 0;
};

TEST_F(CIntegrityCheck, ASoundDatabaseKeepsEveryValueAndGetsItsLinksAndIndexesRebuilt)
{
    const auto animalsBefore = DescribeRegister(Animals());
    const auto notesBefore = DescribeRegister(db.Notes());
    // Back references lost and an index emptied are put back without a log line.
    Animals().GetEnt(nSire)->SetBackrefs(nullptr, 0);
    Animals().FindIndexByName("s-a-all-byname")->Clear();
    EXPECT_EQ(Check(), std::vector<std::string>());
    EXPECT_EQ(DescribeRegister(Animals()), animalsBefore);
    EXPECT_EQ(DescribeRegister(db.Notes()), notesBefore);
    EXPECT_TRUE(BackrefsAreSound(db.doc));
    for (int i = 0; i < Animals().GetIndexCount(); ++i)
        EXPECT_TRUE(IndexIsSound(Animals(), *Animals().GetIndex(i)));
    EXPECT_TRUE(Animals().IsModified());
}

TEST_F(CIntegrityCheck, ADamagedDatabaseIsRepairedSoThatASecondCheckFindsNothing)
{
    CReg& reg = Animals();
    // A father that lacks its required name, linked from a record checked before it.
    const DWORD nNameless = AddAnimal("Nameless", 5);
    SetLink(reg, nDam, a_refanimal_father, nNameless);
    reg.GetEnt(nNameless)->SetFieldMissing(a_str_name);
    // A link to a record that does not exist, and a note on a record that does not.
    SetLink(reg, nFilly, a_refanimal_mother, 700);
    SetLink(db.Notes(), nColtNote, a_refanimal_father, 900);
    // Duplicate entries and a record missing from an index.
    CRegIndex* pByName = reg.FindIndexByName("s-a-all-byname");
    pByName->ReplaceEntries([this](CEntNoArray& entries) {
        entries.AddDWord(nSire);
        entries.AddDWord(nSire);
    });
    reg.FindIndexByName("s-a-all-byfather")->RemoveRecord(nFilly);
    // A number without its cluster, an unallocated record, a damaged record.
    reg.GetAllocationMap().Add(3000);
    DamageRecord(reg, nSire);
    reg.GetAllocationMap().Remove(nDam);
    const std::string strColt = LPCTSTR(reg.GetRecordName(nColt));

    CCorruptionRecorder recorder;
    const std::vector<std::string> log = Check();
    EXPECT_EQ(CCorruptionRecorder::Texts(), std::vector<std::string>());
    const std::vector<std::string> expected = {
        "EAnimals register: record 0() damaged - removed",
        "EAnimals register: unallocated record 1 removed",
        "EAnimals register: missing cluster for record 3000 - removed",
        "EAnimals: record 2(" + strColt + ") had invalid father link - cleared",
        "EAnimals: record 2(" + strColt + ") had invalid mother link - cleared",
        "EAnimals: record 3(Filly) had invalid father link - cleared",
        "EAnimals: record 3(Filly) had invalid mother link - cleared",
        "EAnimals: record 4() had missing/empty 'Name' field which may not be missing/empty - record deleted",
        "ENotes: record 0(Colt's note) had invalid animal link - cleared",
        "ENotes: record 0(Colt's note) had missing/empty 'Animal' field which may not be missing/empty - record "
        "deleted",
        "ENotes: record 1(Sire's note) had invalid animal link - cleared",
        "ENotes: record 1(Sire's note) had missing/empty 'Animal' field which may not be missing/empty - record "
        "deleted",
    };
    EXPECT_EQ(log, expected);

    EXPECT_EQ(Check(), std::vector<std::string>());
    EXPECT_FALSE(reg.IsAllocated(nSire));
    EXPECT_FALSE(reg.IsAllocated(3000));
    EXPECT_EQ(reg.GetAllocationMap().GetCount(), 2);
    EXPECT_EQ(db.Notes().GetAllocationMap().GetCount(), 0);
    EXPECT_EQ(reg.GetEnt(nColt)->GetRefField(a_refanimal_father), NO_RECORD);
    EXPECT_EQ(reg.GetEnt(nColt)->GetIntFieldOr(g_int_u1, 0), 3);
    EXPECT_TRUE(BackrefsAreSound(db.doc));
    for (int i = 0; i < reg.GetIndexCount(); ++i)
        EXPECT_TRUE(IndexIsSound(reg, *reg.GetIndex(i)));
    // The records removed (the damaged one, the nameless one and the two notes) left the
    // history of visited records.
    EXPECT_EQ(db.doc.m_historyRemovals.size(), 4u);
}

TEST_F(CIntegrityCheck, PhaseWeightsFollowTheRecordAndIndexCounts)
{
    struct {
        int nPhase;
        int nBefore;
    } cases[] = {{0, 0}, {1, 4}, {2, 8}, {3, 12}, {4, 12 + 5 * 3}};
    for (const auto& c : cases) {
        int nBefore = -1;
        int nTotal = -1;
        CRegIntegrityCheck(Animals()).GetPhaseWeights(c.nPhase, nBefore, nTotal);
        EXPECT_EQ(nBefore, c.nBefore) << c.nPhase;
        EXPECT_EQ(nTotal, 4 * 3 + 5 * 3 + 1);
    }
    int nBefore = -1;
    int nTotal = -1;
    CRegIntegrityCheck(db.Notes()).GetPhaseWeights(4, nBefore, nTotal);
    EXPECT_EQ(nBefore, 6);
    EXPECT_EQ(nTotal, 7);
    EXPECT_EQ(Animals().GetName(), "Animals");
}

// Records each linking to the next, through a link that may not be empty: when the
// last one's link is invalid, each round of the reference check removes one record.
class CLinkChain : public ::testing::Test {
protected:
    explicit CLinkChain()
    {
        config.m_strSingular = "item";
        config.m_strPlural = "items";
        config.m_entityType = 0x83;
        config.AddTextField(g_str_u1, 0x18E, "Text\nText\nText\nText\n20");
        config.AddLinkField(a_refanimal_father, 0x1E, "Next\nNext\nNext\nNext\n20", 0, 1, "next", 0, 0, 0);
        config.m_nameField = g_str_u1;
        config.FinishFieldLists();
        reg.Init(&config, RUNTIME_CLASS(CTestNote), new CTestNote, 0);
        doc.AddReg(&reg);
    }
    ~CLinkChain() override { reg.Clear(); }
    void MakeChain(int nRecords)
    {
        for (int i = 0; i < nRecords; ++i) {
            CEnt* pEnt = reg.CreateRecordObject();
            pEnt->SetTextField(g_str_u1, "Item");
            pEnt->SetRefField(a_refanimal_father, DWORD(i + 1 < nRecords ? i + 1 : 5000));
            reg.AddRecord(pEnt);
        }
    }

    CEntConfig config;
    CReg reg;
    CTestDoc doc;
};

TEST_F(CLinkChain, ReferencesAreCheckedAgainWhileRecordsAreRemovedButOnlyABoundedNumberOfTimes)
{
    struct {
        int nRecords;
        int nLeftAfterFirstRun;
    } cases[] = {{CRegDocBase::MAX_PHASE_RUNS - 1, 0}, {CRegDocBase::MAX_PHASE_RUNS + 3, 3}};
    for (const auto& c : cases) {
        reg.Clear();
        MakeChain(c.nRecords);
        CStringArray log;
        doc.RunCheckAndRepair(nullptr, log);
        EXPECT_EQ(reg.GetAllocationMap().GetCount(), c.nLeftAfterFirstRun) << c.nRecords;
        const std::vector<std::string> lines = Lines(log);
        const std::string strCap = "WChecking references stopped after 10 rounds that each removed records: run the "
                                   "repair again to finish it";
        EXPECT_EQ(std::count(lines.begin(), lines.end(), strCap), c.nLeftAfterFirstRun > 0 ? 1 : 0) << c.nRecords;
        EXPECT_EQ(lines.size(), size_t(2 * (c.nRecords - c.nLeftAfterFirstRun) + (c.nLeftAfterFirstRun > 0 ? 1 : 0)));
        // The next run finishes the work.
        log.RemoveAll();
        doc.RunCheckAndRepair(nullptr, log);
        EXPECT_EQ(reg.GetAllocationMap().GetCount(), 0);
    }
}

// ---- background verification

// Puts a recorder in place of the duplicates warning for its lifetime.
class CDuplicatesRecorder {
public:
    CDuplicatesRecorder()
    {
        Texts().clear();
        m_ui.reportDuplicates = [](const char* pszText) { Texts().push_back(pszText); };
    }
    CDuplicatesRecorder(const CDuplicatesRecorder&) = delete;
    CDuplicatesRecorder& operator=(const CDuplicatesRecorder&) = delete;
    static std::vector<std::string>& Texts()
    {
        static std::vector<std::string> texts;
        return texts;
    }

private:
    CRecordEngineUiOverride m_ui;
};

class CIndexVerification : public ::testing::Test {
protected:
    CIndexVerification() : db(1200)
    {
        db.AddIndexes();
        db.doc.m_nVerifyRegister = -1;
    }
    // Idle steps until the walk is done (at most nLimit); the number taken.
    int WalkToTheEnd(int nLimit = 100)
    {
        int nSteps = 0;
        while (nSteps < nLimit && db.doc.VerifyIndexesIdleStep())
            ++nSteps;
        return nSteps;
    }

    CTestDatabase db;
};

TEST_F(CIndexVerification, EveryEntryIsWalkedInSlicesOf500)
{
    CRegIndex* pFirst = db.Animals().GetIndex(0);
    EXPECT_TRUE(db.doc.VerifyIndexesIdleStep()); // to register 0
    EXPECT_TRUE(db.doc.VerifyIndexesIdleStep()); // to its first index
    EXPECT_TRUE(db.doc.VerifyIndexesIdleStep());
    EXPECT_EQ(pFirst->m_nVerifiedPosition, 500);
    // The 2 slices left of the first index and 3 of each of the other two; each index's
    // last slice moves on to the next index, the last one's to the notes, which have
    // none, so that the step after them ends the walk.
    const int nSteps = WalkToTheEnd();
    EXPECT_EQ(nSteps, 2 + 3 + 3);
    EXPECT_EQ(db.doc.m_nVerifyRegister, 2);
    EXPECT_FALSE(db.doc.VerifyIndexesIdleStep());
    EXPECT_FALSE(db.doc.IsModified());
    EXPECT_EQ(pFirst->m_verifiedRecords.size(), 0u);
}

TEST_F(CIndexVerification, NoStepWhileABatchOrAChangeIsOpenOrWhenSwitchedOff)
{
    {
        CRegDocBatchUpdate batch(&db.doc);
        EXPECT_FALSE(db.doc.VerifyIndexesIdleStep());
    }
    db.doc.BeginChange(0);
    EXPECT_FALSE(db.doc.VerifyIndexesIdleStep());
    db.doc.EndChange(FALSE);
    CRegDocBase::s_bVerificationDisabled = TRUE;
    EXPECT_FALSE(db.doc.VerifyIndexesIdleStep());
    CRegDocBase::s_bVerificationDisabled = FALSE;
    EXPECT_EQ(db.doc.m_nVerifyRegister, -1);
    EXPECT_TRUE(db.doc.VerifyIndexesIdleStep());
}

TEST_F(CIndexVerification, AnEmptyIndexPassesAtOnce)
{
    CTestDatabase empty;
    empty.AddIndexes();
    BOOL bRebuild = TRUE;
    CRegIndex* pIndex = empty.Animals().GetIndex(0);
    pIndex->ResetVerify();
    EXPECT_FALSE(pIndex->VerifyStep(bRebuild));
    EXPECT_FALSE(bRebuild);
}

TEST_F(CIndexVerification, ABadOrDuplicateEntryRepairsTheDatabaseAndStartsTheWalkAgain)
{
    struct {
        const char* pszWhat;
        DWORD nExtra;
        int nPosition;
        BOOL bQuestion;
    } cases[] = {
        {"an entry naming no record", 5000, 700, FALSE},
        {"a record listed twice", 3, 1100, TRUE},
        {"a record listed twice in the first slice", 3, 4, TRUE},
    };
    for (const auto& c : cases) {
        CDuplicatesRecorder told;
        db.doc.SetModifiedFlag(FALSE);
        db.doc.m_nVerifyRegister = -1;
        CRegIndex* pIndex = db.Animals().FindIndexByName("s-a-all-byname");
        pIndex->ReplaceEntries([&c](CEntNoArray& entries) { entries.InsertAt(DWORD(c.nPosition), &c.nExtra); });
        WalkToTheEnd();
        ASSERT_EQ(CDuplicatesRecorder::Texts().size(), c.bQuestion ? 1u : 0u) << c.pszWhat;
        if (c.bQuestion) {
            EXPECT_EQ(CDuplicatesRecorder::Texts()[0].find("'Animals' index 's-a-all-byname' contains duplicates"), 0u)
                << c.pszWhat;
        }
        EXPECT_TRUE(db.doc.IsModified()) << c.pszWhat;
        EXPECT_TRUE(IndexIsSound(db.Animals(), *pIndex)) << c.pszWhat;
        EXPECT_EQ(pIndex->GetCount(), 1200) << c.pszWhat;
        EXPECT_EQ(db.doc.m_nVerifyRegister, 2) << c.pszWhat;
    }
}

TEST_F(CIndexVerification, AnIndexResortedBetweenTwoSlicesIsNoDuplicate)
{
    CRegIndex* pIndex = db.Animals().FindIndexByName("s-a-all-byname");
    pIndex->ResetVerify();
    BOOL bRebuild = FALSE;
    EXPECT_TRUE(pIndex->VerifyStep(bRebuild));
    // The first 500 records go to the end, as a new sort order would put them.
    for (int i = 0; i < 500; ++i) {
        const DWORD n = pIndex->GetEntNo(0);
        pIndex->ReplaceEntries([n](CEntNoArray& entries) {
            entries.RemoveAt(0);
            entries.AddDWord(n);
        });
    }
    CDuplicatesRecorder told;
    int nSteps = 0;
    while (pIndex->VerifyStep(bRebuild) && nSteps < 20)
        ++nSteps;
    EXPECT_FALSE(bRebuild);
    EXPECT_TRUE(CDuplicatesRecorder::Texts().empty());
}

} // namespace
