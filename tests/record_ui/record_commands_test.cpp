// The record commands that ask: a record edited in its sheet, a new record made in its
// sheet with or without a template, a link's "Details" and "New", and deleting records
// with their incoming links explained, moved to a replacement or cleared.
#include "fields/ent_config.h"
#include "fields/field_val.h"
#include "fields/text_field_settings.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/window_api.h"
#include "record_ui/ent_no_select_dlg.h"
#include "record_ui/ent_ui.h"
#include "record_ui/record_commands.h"
#include "storage/ent_scope.h"
#include "storage/reg_change_period.h"
#include "storage/reg_index.h"
#include "tests/storage/change_test_support.h"
#include "tests/support/box_during_long_job.h"
#include "tests/support/modal_windows_guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The record sheet of the test records, run by the record commands: the answer it gives
// (-1: there is no sheet), what it does to the record, and the title it was given.
struct CTestSheetScript {
    static int s_nAnswer;
    static std::function<void(CEnt&)> s_fnEdit;
    static CString s_strTitle;
    static void Reset()
    {
        s_nAnswer = -1;
        s_fnEdit = nullptr;
        s_strTitle.Empty();
    }
};
int CTestSheetScript::s_nAnswer = -1;
std::function<void(CEnt&)> CTestSheetScript::s_fnEdit;
CString CTestSheetScript::s_strTitle;

class CScriptedSheet : public CEntEditSheetRun {
public:
    explicit CScriptedSheet(CEnt& ent) : m_ent(ent) {}
    INT_PTR RunModal() override
    {
        if (CTestSheetScript::s_fnEdit)
            CTestSheetScript::s_fnEdit(m_ent);
        return CTestSheetScript::s_nAnswer;
    }
    CWnd* GetSheetWindow() override { return nullptr; }
    // Only a script that edits the record changes it.
    BOOL IsRecordChanged() override { return CTestSheetScript::s_fnEdit != nullptr; }

private:
    CEnt& m_ent;
};

// The test records in the windows: their sheet is the script.
class CTestRecordUi : public CEntUi {
public:
    using CEntUi::CEntUi;
    std::unique_ptr<CEntEditSheetRun> CreateEditSheet(int, DWORD, LPCTSTR pszTitle, LPARAM) override
    {
        CTestSheetScript::s_strTitle = pszTitle;
        if (CTestSheetScript::s_nAnswer < 0)
            return nullptr;
        return std::make_unique<CScriptedSheet>(m_ent);
    }
};

// Whether one of the boxes answered so far showed the text.
::testing::AssertionResult Shown(const char* pszText)
{
    const CStringArray& texts = AfxGetAnsweredModalTexts();
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        if (texts[i].Find(pszText) >= 0)
            return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "no box showed '" << pszText << "'; shown:";
    for (INT_PTR i = 0; i < texts.GetSize(); ++i)
        failure << "\n  [" << LPCTSTR(texts[i]) << "]";
    return failure;
}

// Animals 0..n-1 with their links in the back references and the three indexes.
class CRecordCommands : public ::testing::Test {
protected:
    CRecordCommands() : db(60)
    {
        db.AddIndexes();
        const CRegMap& map = reg.GetAllocationMap();
        for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1))
            reg.GetEnt(n)->UpdateLinkedBackrefs(1);
        CTestSheetScript::Reset();
        RegisterEntUi(RUNTIME_CLASS(CTestRecord), &MakeEntUi<CTestRecordUi>);
    }
    ~CRecordCommands() override
    {
        CTestSheetScript::Reset();
        RegisterEntUi(RUNTIME_CLASS(CTestRecord), nullptr);
        g_pfnChooseRecordsToDelete = m_pfnOldChoice;
    }

    ::testing::AssertionResult AllIndexesSound()
    {
        for (int i = 0; i < reg.GetIndexCount(); ++i) {
            ::testing::AssertionResult result = IndexIsSound(reg, *reg.GetIndex(i));
            if (!result)
                return result;
        }
        return IndexIsSound(reg, *reg.GetIndex(0));
    }

    CTestDatabase db;
    CReg& reg = db.Animals();
    CModalWindowsGuard boxes;
    decltype(g_pfnChooseRecordsToDelete) m_pfnOldChoice = g_pfnChooseRecordsToDelete;
};

// ---- existing records in their sheets

TEST_F(CRecordCommands, DetailsAreStoredOnlyWhenTheSheetIsConfirmedWithAChange)
{
    const CString strName = reg.GetEnt(5)->GetTextField(a_str_name);
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    // Cancelled: whatever was typed is dropped.
    CTestSheetScript::s_nAnswer = 0;
    CTestSheetScript::s_fnEdit = [](CEnt& ent) { ent.SetTextField(a_str_name, "AAA renamed"); };
    ShowRecordDetails(reg, 5, 0, 0, pBatch, "pedigree");
    EXPECT_EQ(CTestSheetScript::s_strTitle, "Animal Details - Pedigree");
    EXPECT_EQ(reg.GetEnt(5)->GetTextField(a_str_name), strName);
    EXPECT_FALSE(db.doc.IsChangeOpen());
    ASSERT_TRUE(pBatch != nullptr);
    pBatch.reset();
    // Confirmed without a change: nothing stored, and the answer says whether the
    // database holds unsaved record changes.
    CTestSheetScript::s_nAnswer = 1;
    CTestSheetScript::s_fnEdit = nullptr;
    const int nUpdatedBefore = reg.GetChangePeriod().GetUpdatedList().GetCount();
    EXPECT_EQ(ShowRecordDetails(reg, 5, 0, 0, pBatch), db.doc.GetChangeCount() > 0);
    EXPECT_EQ(CTestSheetScript::s_strTitle, "Animal Details");
    EXPECT_EQ(reg.GetChangePeriod().GetUpdatedList().GetCount(), nUpdatedBefore);
    pBatch.reset();
    // Confirmed with a change: stored, in the indexes, the database modified.
    CTestSheetScript::s_fnEdit = [](CEnt& ent) { ent.SetTextField(a_str_name, "AAA renamed"); };
    EXPECT_TRUE(ShowRecordDetails(reg, 5, 0, 0, pBatch));
    pBatch.reset();
    EXPECT_EQ(reg.GetEnt(5)->GetTextField(a_str_name), "AAA renamed");
    EXPECT_EQ(reg.FindIndexByName("s-a-all-byname")->GetEntNo(0), 5u);
    EXPECT_TRUE(AllIndexesSound());
    EXPECT_TRUE(db.doc.IsModified());
    // The text settings for updates change a record even when the user did not.
    CTextFieldSettings settings;
    settings.m_strText = "Checked";
    settings.m_bSetOnUpdate = TRUE;
    reg.SetTextFieldSettings(g_str_u1, settings);
    CTestSheetScript::s_fnEdit = nullptr;
    EXPECT_TRUE(ShowRecordDetails(reg, 8, 0, 0, pBatch));
    pBatch.reset();
    EXPECT_EQ(reg.GetEnt(8)->GetTextField(g_str_u1), "Checked");
    // No sheet: a beep, nothing changed; a change already open: refused.
    CTestSheetScript::s_nAnswer = -1;
    const int nBeeps = AfxGetMessageBeepCount();
    ShowRecordDetails(reg, 9, 0, 0, pBatch);
    pBatch.reset();
    EXPECT_EQ(AfxGetMessageBeepCount(), nBeeps + 1);
    EXPECT_NE(reg.GetEnt(9)->GetTextField(g_str_u1), "Checked");
    CTestSheetScript::s_nAnswer = 1;
    db.doc.BeginChange(0);
    EXPECT_FALSE(ShowRecordDetails(reg, 9, 0, 0, pBatch));
    EXPECT_TRUE(pBatch == nullptr);
    db.doc.EndChange(FALSE);
}

TEST_F(CRecordCommands, TheUpdateCommandEditsTheRecordAndBringsTheViewsUpToDate)
{
    // The document's own handling (the test document notes the command instead).
    CTestSheetScript::s_nAnswer = 1;
    CTestSheetScript::s_fnEdit = [](CEnt& ent) { ent.SetTextField(g_str_u1, "updated"); };
    const int nViewUpdates = db.doc.m_nViewUpdates;
    EXPECT_TRUE(UpdateRecordInDocument(db.doc, reg.GetRegisterPosition(), 12));
    EXPECT_EQ(CTestSheetScript::s_strTitle, "Animal Details");
    EXPECT_EQ(reg.GetEnt(12)->GetTextField(g_str_u1), "updated");
    EXPECT_EQ(db.doc.m_nViewUpdates, nViewUpdates + 1);
    EXPECT_EQ(db.doc.GetBatchCount(), 0);
    EXPECT_FALSE(db.doc.IsChangeOpen());
    CTestSheetScript::s_nAnswer = 0;
    EXPECT_EQ(UpdateRecordInDocument(db.doc, reg.GetRegisterPosition(), 12), db.doc.GetChangeCount() > 0);
    EXPECT_EQ(db.doc.m_nViewUpdates, nViewUpdates + 1 + (db.doc.GetChangeCount() > 0 ? 1 : 0));
    EXPECT_FALSE(UpdateRecordInDocument(db.doc, 7, 12)); // no such register
}

TEST_F(CRecordCommands, ALinksControlsShowTheLinkedRecordAndMakeANewOne)
{
    // Inside the change of the record whose link it is.
    db.doc.BeginChange(0);
    CTestSheetScript::s_nAnswer = 1;
    CTestSheetScript::s_fnEdit = [](CEnt& ent) { ent.SetTextField(g_str_u1, "seen by the vet"); };
    EXPECT_TRUE(ShowLinkedRecordDetails(reg, 3, 0, "father"));
    EXPECT_EQ(CTestSheetScript::s_strTitle, "Animal Details - Father");
    EXPECT_EQ(reg.GetEnt(3)->GetTextField(g_str_u1), "seen by the vet");
    const int nBeeps = AfxGetMessageBeepCount();
    EXPECT_FALSE(ShowLinkedRecordDetails(reg, NO_RECORD, 0, ""));
    EXPECT_EQ(AfxGetMessageBeepCount(), nBeeps + 1);

    DWORD nNew = 0;
    CTestSheetScript::s_fnEdit = [](CEnt& ent) { ent.SetTextField(a_str_name, "AAA foal"); };
    ASSERT_TRUE(AddLinkedRecord(reg, 0, 0, "dam", nNew));
    EXPECT_EQ(CTestSheetScript::s_strTitle, "New Animal - Dam");
    ASSERT_TRUE(reg.IsAllocated(nNew));
    EXPECT_EQ(reg.GetEnt(nNew)->GetTextField(a_str_name), "AAA foal");
    CTestSheetScript::s_nAnswer = 0;
    DWORD nCancelled = 0;
    EXPECT_FALSE(AddLinkedRecord(reg, 0, 0, "", nCancelled));
    EXPECT_EQ(nCancelled, NO_RECORD);
    EXPECT_EQ(reg.GetAllocationMap().GetCount(), 61);
    db.doc.EndChange(TRUE);
    EXPECT_TRUE(AllIndexesSound());
}

TEST_F(CRecordCommands, ANewRecordIsStoredWhenItsSheetIsConfirmedAndItsNumberFreedWhenNot)
{
    CTestSheetScript::s_nAnswer = 1;
    CTestSheetScript::s_fnEdit = [](CEnt& ent) { ent.SetTextField(a_str_name, "AAA newborn"); };
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    DWORD nNew = 0;
    ASSERT_TRUE(NewEntFromTemplate(reg, nullptr, nullptr, 0, 0, pBatch, &nNew));
    EXPECT_EQ(CTestSheetScript::s_strTitle, "New Animal");
    EXPECT_EQ(nNew, 60u);
    ASSERT_TRUE(pBatch != nullptr);
    EXPECT_EQ(db.doc.GetBatchCount(), 1);
    pBatch.reset();
    EXPECT_EQ(db.doc.GetBatchCount(), 0);
    EXPECT_EQ(reg.GetEnt(nNew)->GetTextField(a_str_name), "AAA newborn");
    EXPECT_EQ(reg.FindIndexByName("s-a-all-byname")->GetEntNo(0), nNew);
    EXPECT_TRUE(AllIndexesSound());
    EXPECT_TRUE(db.doc.IsModified());
    EXPECT_FALSE(db.doc.IsChangeOpen());

    for (const int nAnswer : {0, -1}) {
        CTestSheetScript::s_nAnswer = nAnswer;
        ASSERT_FALSE(NewEntFromTemplate(reg, nullptr, nullptr, 0, 0, pBatch, &nNew));
        EXPECT_EQ(nNew, NO_RECORD);
        EXPECT_EQ(reg.GetAllocationMap().GetCount(), 61);
        EXPECT_FALSE(reg.IsAllocated(61));
        EXPECT_EQ(reg.GetAllocationMap().GetNextNumber(), 61);
        EXPECT_TRUE(AllIndexesSound());
        pBatch.reset();
    }
}

TEST_F(CRecordCommands, ANewRecordBasedOnAnotherTakesItsValuesExceptTheInsertTextsAndIncomingLinks)
{
    CTextFieldSettings settings;
    settings.m_strText = "Fresh note";
    settings.m_bSetOnInsert = TRUE;
    reg.SetTextFieldSettings(g_str_u1, settings);
    CEnt* pTemplate = reg.GetEnt(3); // father of 6 and 7, with notes
    pTemplate->SetTextField(g_str_u1, "template notes");
    ASSERT_EQ(pTemplate->GetBackrefCount(), 2);
    CTestSheetScript::s_nAnswer = 1;
    CTestSheetScript::s_fnEdit = [](CEnt& ent) { ent.SetTextField(a_str_name, "Copy of three"); };
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    DWORD nNew = 0;
    ASSERT_TRUE(NewEntFromTemplate(reg, pTemplate, nullptr, 0, 0, pBatch, &nNew));
    CString strExpected = "New Animal (Based On " + reg.GetEnt(3)->GetTextField(a_str_name) + ")";
    EXPECT_EQ(CTestSheetScript::s_strTitle.CompareNoCase(strExpected), 0) << LPCTSTR(CTestSheetScript::s_strTitle);
    const CEnt* pNew = reg.GetEnt(nNew);
    EXPECT_EQ(pNew->GetTextField(g_str_u1), "Fresh note");
    EXPECT_EQ(pNew->GetRefField(a_refanimal_father), reg.GetEnt(3)->GetRefField(a_refanimal_father));
    EXPECT_EQ(pNew->GetBackrefCount(), 0);
    // The copy's own link to its father is counted there now.
    EXPECT_EQ(reg.GetEnt(1)->GetBackrefCount(), 3);

    // A preset of the field keeps the template's text.
    CFieldValArray presets;
    CFieldVal* pPreset = db.animals.config.NewFieldVal(g_str_u1);
    presets.Add(pPreset);
    ASSERT_TRUE(NewEntFromTemplate(reg, reg.GetEnt(3), &presets, 0, 0, pBatch, &nNew));
    EXPECT_EQ(reg.GetEnt(nNew)->GetTextField(g_str_u1), "template notes");
}

TEST_F(CRecordCommands, ARecordWithoutIncomingLinksGoesAfterOneQuestion)
{
    // Record 50 links to its father 25 and has no children.
    const CString strName = reg.GetEnt(50)->GetTextField(a_str_name);
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    AfxPushModalAnswer("permanently", IDNO);
    EXPECT_FALSE(RemoveEnt(reg, nullptr, pBatch, 50));
    EXPECT_TRUE(reg.IsAllocated(50));
    EXPECT_TRUE(pBatch == nullptr);
    AfxPushModalAnswer("permanently", IDYES);
    EXPECT_TRUE(RemoveEnt(reg, nullptr, pBatch, 50));
    EXPECT_TRUE(Shown("Are you sure you want to remove the animal '" + strName + "' permanently?"));
    EXPECT_EQ(boxes.UnansweredWindows(), 0);
    EXPECT_FALSE(reg.IsAllocated(50));
    EXPECT_EQ(reg.GetEnt(25)->GetBackrefCount(), 1); // 51 still links to it
    EXPECT_TRUE(AllIndexesSound());
    ASSERT_EQ(db.doc.m_historyRemovals.size(), 1u);
    EXPECT_EQ(db.doc.m_historyRemovals[0], 50u);
    // The number is the first candidate for the next record.
    CEnt* pNext = reg.AddNewEnt(nullptr, nullptr);
    EXPECT_EQ(pNext->GetRecordNumber(), 50);
    reg.DiscardEnt(pNext);
}

TEST_F(CRecordCommands, MovingTheLinksToAReplacementKeepsTheAssociatedRecords)
{
    // Record 20 is the father of 40 and 41 and has a note.
    const DWORD nNote = db.AddNote("vet visit", 20);
    const CString strName = reg.GetEnt(20)->GetTextField(a_str_name);
    // The replacement is chosen in "Select Record" over the "d-uniq" index, where the
    // record being deleted cannot be chosen.
    BOOL bSelfSelectable = TRUE;
    CString strPrompt;
    AfxPushModalAnswer("Replace Link", [&](CWnd* pDlg) {
        auto* pList = static_cast<CRegIndexListWnd*>(
            CWnd::FromHandlePermanent(::GetDlgItem(pDlg->GetSafeHwnd(), IDC_ENT_NO_SELECT_LIST)));
        const int nSelf = pList->GetIndex()->FindPosition(20);
        bSelfSelectable = pList->IsItemSelectable(nSelf);
        pDlg->GetDlgItemText(IDC_ENT_NO_SELECT_PROMPT, strPrompt);
        pList->SetCurSel(pList->GetIndex()->FindPosition(33));
        pList->NotifyParent();
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    const int nBefore = reg.GetEnt(33)->GetBackrefCount();
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    AfxPushModalAnswer("permanently", IDYES);
    AfxPushModalAnswer("Do you wish to replace", IDYES);
    ASSERT_TRUE(RemoveEnt(reg, nullptr, pBatch, 20));
    EXPECT_TRUE(Shown(strName + " is linked to 2 animals as 'father' and 1 note."));
    EXPECT_TRUE(Shown("Do you wish to replace these links with links to another animal?\n\n(e.g. you might want to do "
                      "this if you have created duplicate animal entries by mistake, and you're in the process of "
                      "deleting one)"));
    EXPECT_FALSE(reg.IsAllocated(20));
    EXPECT_EQ(reg.GetEnt(40)->GetRefField(a_refanimal_father), 33u);
    EXPECT_EQ(reg.GetEnt(41)->GetRefField(a_refanimal_father), 33u);
    ASSERT_TRUE(db.Notes().IsAllocated(nNote));
    EXPECT_EQ(db.Notes().GetEnt(nNote)->GetRefField(a_refanimal_father), 33u);
    EXPECT_EQ(reg.GetEnt(33)->GetBackrefCount(), nBefore + 3);
    EXPECT_TRUE(AllIndexesSound());
    EXPECT_FALSE(bSelfSelectable);
    EXPECT_EQ(strPrompt, "Please select the animal that is to replace existing links to animal '" + strName + "'.");
}

TEST_F(CRecordCommands, DeletingWithoutAReplacementClearsTheLinksAndTakesTheAssociatedRecords)
{
    const DWORD nNote = db.AddNote("vet visit", 20);
    const CString strName = reg.GetEnt(20)->GetTextField(a_str_name);
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    // Cancel leaves everything as it was.
    AfxPushModalAnswer("permanently", IDYES);
    AfxPushModalAnswer("Do you wish to replace", IDCANCEL);
    EXPECT_FALSE(RemoveEnt(reg, nullptr, pBatch, 20));
    EXPECT_TRUE(reg.IsAllocated(20));
    AfxPushModalAnswer("permanently", IDYES);
    AfxPushModalAnswer("Do you wish to replace", IDNO);
    AfxPushModalAnswer("You are about to", IDYES);
    ASSERT_TRUE(RemoveEnt(reg, nullptr, pBatch, 20));
    EXPECT_TRUE(Shown("You are about to:\n- delete the animal '" + strName +
                      "'\n- delete the associated note\n- delete all other links to this animal.\n\nAre you "
                      "absolutely you want to do this?"));
    EXPECT_FALSE(reg.IsAllocated(20));
    EXPECT_TRUE(reg.GetEnt(40)->IsFieldMissing(a_refanimal_father));
    EXPECT_TRUE(reg.GetEnt(41)->IsFieldMissing(a_refanimal_father));
    EXPECT_FALSE(db.Notes().IsAllocated(nNote));
    EXPECT_EQ(reg.GetEnt(10)->GetBackrefCount(), 1); // 20's own link to its father is gone
    EXPECT_TRUE(AllIndexesSound());
    EXPECT_EQ(db.doc.GetDeleteNesting(), 0);
}

TEST(RecordDeletion, TheOnlyRecordOfARegisterOffersNoReplacement)
{
    CTestDatabase db(1);
    CModalWindowsGuard boxes;
    const DWORD nNote = db.AddNote("only", 0);
    const CString strName = db.Animals().GetEnt(0)->GetTextField(a_str_name);
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    AfxPushModalAnswer("permanently", IDYES);
    AfxPushModalAnswer("By deleting this", IDYES);
    ASSERT_TRUE(RemoveEnt(db.Animals(), nullptr, pBatch, 0));
    EXPECT_TRUE(Shown(strName + " is linked to 1 note.\n\nBy deleting this animal the note will be deleted.\n\nAre "
                                "you sure you want to do this?"));
    EXPECT_FALSE(db.Notes().IsAllocated(nNote));
    EXPECT_EQ(db.Animals().GetAllocationMap().GetCount(), 0);
}

TEST_F(CRecordCommands, DeletingManyRecordsAsksOnceAndNamesTheAssociatedRecords)
{
    static std::vector<DWORD> s_chosen;
    static CDWordArray s_list;
    g_pfnChooseRecordsToDelete = [](CWnd*, CRegIndex* pIndex, LPARAM, LPARAM, CEntScope& scope) {
        s_list.RemoveAll();
        for (DWORD n : s_chosen)
            s_list.Add(n);
        scope.SetRecordList(pIndex->GetRegister(), &s_list);
        return TRUE;
    };
    CRegIndex* pByName = reg.FindIndexByName("s-a-all-byname");
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    // None chosen: nothing is asked.
    s_chosen.clear();
    EXPECT_FALSE(DeleteEnts(reg, nullptr, pBatch, pByName, 0, 0));
    EXPECT_TRUE(AfxGetAnsweredModalTexts().GetSize() == 0);
    // One chosen: the question for one record.
    s_chosen = {55};
    AfxPushModalAnswer("permanently", IDNO);
    EXPECT_FALSE(DeleteEnts(reg, nullptr, pBatch, pByName, 0, 0));
    EXPECT_TRUE(Shown("permanently"));
    // Several, one with a note and one father of the others.
    const DWORD nNote = db.AddNote("vet", 12);
    s_chosen = {12, 24, 25, 50};
    AfxPushModalAnswer("You are about to delete", IDYES);
    ASSERT_TRUE(DeleteEnts(reg, nullptr, pBatch, pByName, 0, 0));
    EXPECT_TRUE(Shown("You are about to delete the details of 4 animals in the current database.\n\nAssociated notes "
                      "will also be automatically deleted.\n\nAre you *absolutely* sure you want to do this?"));
    for (DWORD n : s_chosen)
        EXPECT_FALSE(reg.IsAllocated(n)) << n;
    EXPECT_FALSE(db.Notes().IsAllocated(nNote));
    EXPECT_TRUE(reg.GetEnt(48)->IsFieldMissing(a_refanimal_father));
    EXPECT_EQ(reg.GetAllocationMap().GetCount(), 56);
    EXPECT_TRUE(AllIndexesSound());
    EXPECT_EQ(db.doc.GetDeleteNesting(), 0);
    EXPECT_EQ(db.doc.GetDeletionCount(), 5);
    EXPECT_TRUE(pBatch != nullptr);
}

// A message box that comes while many records go (a report posted to the main window)
// closes the "Deleting Records..." window; the window is back at the next record and
// every record chosen goes.
TEST_F(CRecordCommands, ABoxWhileManyRecordsGoClosesTheirWindowAndTheyAllGo)
{
    static CDWordArray s_list;
    s_list.RemoveAll();
    for (DWORD n = 10; n < 40; ++n)
        s_list.Add(n);
    g_pfnChooseRecordsToDelete = [](CWnd*, CRegIndex* pIndex, LPARAM, LPARAM, CEntScope& scope) {
        scope.SetRecordList(pIndex->GetRegister(), &s_list);
        return TRUE;
    };
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    AfxPushModalAnswer("You are about to delete", IDYES);
    {
        CBoxDuringLongJob box;
        ASSERT_TRUE(DeleteEnts(reg, nullptr, pBatch, reg.FindIndexByName("s-a-all-byname"), 0, 0));
        ASSERT_TRUE(box.m_bBoxShown);
        // The window, and the same again after the box.
        ASSERT_EQ(2u, box.m_shown.size());
        for (const CBoxDuringLongJob::CJobWindow& window : box.m_shown) {
            EXPECT_STREQ("Deleting Records...|", window.strText.c_str());
            EXPECT_TRUE(window.bRegistered);
            EXPECT_EQ("", window.strLayoutFaults);
        }
        EXPECT_FALSE(box.m_bJobWindowDuringBox) << "the window stayed up under the box";
        EXPECT_TRUE(box.m_bJobWindowBackAfterBox);
    }
    for (DWORD n = 10; n < 40; ++n)
        EXPECT_FALSE(reg.IsAllocated(n)) << n;
    EXPECT_EQ(30, reg.GetAllocationMap().GetCount());
    EXPECT_TRUE(AllIndexesSound());
    EXPECT_TRUE(CBoxDuringLongJob::RegistriesEmpty());
}

TEST_F(CRecordCommands, NoRecordIsDeletedWhileAChangeIsOpen)
{
    db.doc.BeginChange(0);
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    EXPECT_FALSE(RemoveEnt(reg, nullptr, pBatch, 50));
    EXPECT_EQ(AfxGetAnsweredModalTexts().GetSize(), 0);
    db.doc.EndChange(FALSE);
    EXPECT_TRUE(reg.IsAllocated(50));
}

} // namespace
