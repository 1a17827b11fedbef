/*
 * Drives the check-and-repair run of a register document, with the answers to its message boxes
 * scripted beforehand. A test builds a CRepairDoc, hands the answers to a CBoxScript, calls
 * CheckAndRepair or the idle verification, and then compares the boxes, the modified flag and the
 * remaining records. Repair lines end up in a box, or in the static members of CShownLog while its
 * Show function is installed through CatchErrorsAndWarnings. Damage is done behind the register's
 * back, by taking an entry out of its allocation map or adding one to an index.
 */
#include "document/reg_doc.h"
#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "fields/field_ids.h"
#include "fields/text_field_compare_data.h"
#include "record_ui/record_ui_hooks.h"
#include "records/ent_configs.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "tests/document/doc_test_util.h"

namespace {

// A database of one register of named animals, each but the first the son of the one
// before, stored in one transaction; not modified.
class CRepairDoc : public CRegDoc {
public:
    explicit CRepairDoc(int nAnimals)
    {
        m_config.m_strSingular = "animal";
        m_config.m_strPlural = "animals";
        m_config.m_entityType = 0x81;
        m_config.AddTextField(a_str_name, 0x53E, "Name\nName\nName\nName\n20");
        m_config.AddLinkField(a_refanimal_father, 0xE, "Father\nFather\nFather\nFather\n20", 0, 1, "father", 0, 1, 0);
        m_config.m_nameField = a_str_name;
        m_config.FinishFieldLists();
        m_animals.Init(&m_config, RUNTIME_CLASS(CGenericEnt), new CGenericEnt, AddReg(&m_animals));
        CEntCompareData byName;
        byName.m_keys.Add(new CTextFieldCompareData(a_str_name, TRUE, 0));
        CEntMatchData all;
        all.m_bRelaxed = TRUE;
        m_animals.AddIndex(new CRegIndex("s-a-all-byname", nullptr, &m_animals, byName, all));
        BeginTransaction(1);
        for (int i = 0; i < nAnimals; ++i) {
            CEnt* pNew = m_animals.AddNewEnt(nullptr, nullptr);
            CString strName;
            strName.Format("Animal %d", i);
            pNew->SetTextField(a_str_name, strName);
            // Record numbers start at 0 and follow the order of insertion, so with four animals
            // the father links run 1 to 0, 2 to 1 and 3 to 2, and record 0 has none. Removing
            // record n therefore breaks the link of record n + 1.
            if (i > 0)
                pNew->SetRefField(a_refanimal_father, DWORD(pNew->GetRecordNumber() - 1));
            m_animals.InsertEnt(pNew);
        }
        EndTransaction(TRUE);
        // The inserts have marked the document as modified. The mark is taken off here so that a
        // test which finds it set knows that the repair run, or the test itself, did it.
        SetModifiedFlag(FALSE);
    }
    ~CRepairDoc() override { m_animals.Clear(); }
    CReg& GetAnimals() { return m_animals; }

private:
    // Declared before m_animals because the register is given its address: members are destroyed
    // in reverse order, so the configuration outlives the register.
    CEntConfig m_config;
    CReg m_animals;
};

struct CShownLog {
    static CString s_strTitle;
    static UINT s_nHelpId;
    static std::vector<std::string> s_lines;
    // Static, so that its address can be installed as a plain function. The lines of an earlier
    // call are dropped first, which leaves the members holding the latest list.
    static void Show(CRegDoc*, LPCTSTR pszTitle, UINT nHelpId, const CStringArray& lines)
    {
        s_strTitle = pszTitle;
        s_nHelpId = nHelpId;
        s_lines.clear();
        for (INT_PTR i = 0; i < lines.GetSize(); ++i)
            s_lines.emplace_back(LPCTSTR(lines[i]));
    }
};
CString CShownLog::s_strTitle;
UINT CShownLog::s_nHelpId = 0;
std::vector<std::string> CShownLog::s_lines;

TEST(RegDocRepair, ARunByTheUserAsksFirstAndReportsACleanDatabase)
{
    struct {
        int nAnimals;
        // Holds answers to the questions alone. The closing box with the outcome takes none, which
        // is why a single IDYES goes with two boxes.
        std::deque<int> answers;
        BOOL bRan;
        size_t nBoxes;
    } cases[] = {
        {3, {IDNO}, FALSE, 1},
        {3, {IDYES}, TRUE, 2},
        {1001, {IDYES, IDNO}, FALSE, 2},
        {1001, {IDYES, IDYES}, TRUE, 3},
    };
    for (const auto& c : cases) {
        CRepairDoc doc(c.nAnimals);
        CBoxScript boxes(c.answers);
        EXPECT_EQ(doc.CheckAndRepair(FALSE), c.bRan) << c.nAnimals;
        // Stops the test on a wrong count, since the texts are indexed below. With 1001 animals
        // and two IDYES there are three boxes: the opening question, the question about the long
        // time, and the outcome.
        ASSERT_EQ(boxes.texts.size(), c.nBoxes) << c.nAnimals;
        // Searching backwards from position 0 can match at the very start only, so this tests the
        // beginning of the text and leaves the rest of it open.
        EXPECT_EQ(boxes.texts[0].rfind("This operation will attempt to detect and fix data errors", 0), 0u);
        if (c.nAnimals > 1000) {
            EXPECT_EQ(boxes.texts[1], "This operation could take a long time.\n\nAre you sure you want to continue?");
        }
        if (c.bRan) {
            EXPECT_EQ(boxes.texts.back(), "No errors found. Indexes rebuilt.");
        }
        // A completed run marks the document as modified even when it found no errors, while a
        // refused one leaves the flag clear.
        EXPECT_EQ(doc.IsModified(), c.bRan) << c.nAnimals;
        EXPECT_EQ(doc.GetAnimals().GetAllocationMap().GetCount(), c.nAnimals);
    }
}

TEST(RegDocRepair, RepairsAreListedUnderDatabaseRepairs)
{
    CRepairDoc doc(4);
    CatchErrorsAndWarnings(&CShownLog::Show);
    // The second animal's father vanishes without its links being cleared.
    CReg& animals = doc.GetAnimals();
    // Takes the record out of the map directly, so nothing gets the chance to clear the link that
    // record 1 holds to it.
    animals.GetAllocationMap().Remove(0);
    CBoxScript boxes({IDYES});
    EXPECT_TRUE(doc.CheckAndRepair(FALSE));
    CatchErrorsAndWarnings(nullptr);
    // The one box is the opening question; the repair lines went to the installed function instead
    // of a second box.
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(CShownLog::s_strTitle, "Database Repairs");
    EXPECT_EQ(CShownLog::s_nHelpId, 717u);
    // The father's record left its cluster unread: only the link to it is reported.
    ASSERT_EQ(CShownLog::s_lines.size(), 1u);
    // The leading E marks an error. Shown in a box, the same kind of line starts with "Error:" and
    // a tab instead, as the second run below expects.
    EXPECT_EQ(CShownLog::s_lines[0], "EAnimals: record 1(Animal 1) had invalid father link - cleared");
    EXPECT_EQ(animals.GetEnt(1)->GetRefField(a_refanimal_father), NO_RECORD);
    EXPECT_EQ(animals.GetEnt(1)->GetTextField(a_str_name), "Animal 1");
    EXPECT_TRUE(doc.IsModified());
    // Without the list the lines are shown in a box.
    animals.GetAllocationMap().Remove(2);
    // Record 3 is the son of the record just removed, so its link is the broken one now; that of
    // record 1 was already cleared by the first run.
    CBoxScript more({IDYES});
    EXPECT_TRUE(doc.CheckAndRepair(FALSE));
    ASSERT_EQ(more.texts.size(), 2u);
    EXPECT_EQ(more.captions[1], "Database Repairs");
    EXPECT_EQ(more.texts[1].rfind("Error:\tAnimals: record 3(Animal 3) had invalid father link - cleared", 0), 0u);
}

TEST(RegDocRepair, AnAutomaticRunAsksOnlyForALargeDatabaseAndNeverLosesUnsavedChanges)
{
    {
        CRepairDoc doc(3);
        // No answers are scripted, because a small database is checked without a question.
        CBoxScript boxes;
        EXPECT_TRUE(doc.CheckAndRepair(TRUE));
        // No question, but the outcome.
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"No errors found. Indexes rebuilt."});
        EXPECT_TRUE(doc.IsModified());
    }
    {
        CRepairDoc doc(1001);
        doc.SetModifiedFlag();
        CBoxScript boxes({IDNO});
        EXPECT_FALSE(doc.CheckAndRepair(TRUE));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find("needs to run internal checks on this database"), std::string::npos);
        // The placeholder must have been replaced by the time the text is shown.
        EXPECT_EQ(boxes.texts[0].find("~AppName~"), std::string::npos);
        // The verification waits for the next change before it asks again.
        EXPECT_FALSE(doc.VerifyIndexesIdleStep());
    }
}

TEST(RegDocRepair, AnIndexThatListsARecordTwiceIsRepairedFromTheIdlePass)
{
    // The program installs the record engine's questions at start-up.
    InstallRecordUi();
    CRepairDoc doc(30);
    CRegIndex* pIndex = doc.GetAnimals().GetIndex(0);
    const DWORD nFirst = pIndex->GetEntNo(0);
    // Appends the first record number again, so the index has 31 entries for 30 records.
    pIndex->ReplaceEntries([nFirst](CEntNoArray& entries) { entries.AddDWord(nFirst); });
    doc.m_nVerifyRegister = -1;
    CBoxScript boxes({IDYES});
    // The limit of 100 steps ends the test if the idle pass keeps reporting that there is more to
    // do.
    for (int nSteps = 0; nSteps < 100 && doc.VerifyIndexesIdleStep(); ++nSteps) {
    }
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_NE(boxes.texts[0].find("contains duplicates"), std::string::npos);
    EXPECT_EQ(boxes.texts[1], "No errors found. Indexes rebuilt.");
    EXPECT_TRUE(doc.IsRebuildNeeded());
    EXPECT_TRUE(doc.IsModified());
    // Back from 31 entries to one for each record.
    EXPECT_EQ(pIndex->GetCount(), 30);
}

} // namespace
