// "Delete Multiple Records": the records of the current index, all records or the
// selected one are chosen, asked about once, and deleted; Cancel deletes nothing.
#include "platform/gui/combo_box.h"
#include "platform/gui/modal_answers.h"
#include "record_ui/record_commands.h"
#include "records/multiple_entry_op_dlg.h"
#include "storage/reg_doc_base.h"
#include "tests/records/records_test_util.h"
#include "tests/support/modal_windows_guard.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs DeleteEnts against a new database holding three named animals, with the dialogs it opens
// answered by the test itself. Each test first pushes its answers, some of them callbacks that
// work the dialog's controls, then calls DeleteEnts, and afterwards checks how many records are
// still allocated. The answers must be in place before the call, because the dialogs come up and
// are dealt with inside it.
class DeleteMultipleRecords : public RecordsTest, protected CModalWindowsGuard {
protected:
    DeleteMultipleRecords() : pDoc(NewDatabase()), animals(pDoc->GetAnimals())
    {
        for (const char* pszName : {"Amber", "Birch", "Copper"})
            StoreNew(*pDoc, animals, [&](CEnt& ent) { ent.SetTextField(a_str_name, pszName); });
    }

    std::unique_ptr<CKnDoc> pDoc;
    // Must stay declared after pDoc: members are initialized in declaration order, and this
    // reference is taken from the document.
    CReg& animals;
};

TEST_F(DeleteMultipleRecords, TheRecordsOfTheIndexAreChosenAndDeletedAfterOneQuestion)
{
    CRegIndex* pIndex = animals.FindIndexByName("d-uniq");
    ASSERT_NE(nullptr, pIndex);
    const int nBefore = animals.GetAllocationMap().GetCount();
    ASSERT_GE(nBefore, 3);
    // The first record in index order stands for the selected one, which the dialog offers as its
    // first choice.
    const DWORD nCurrent = pIndex->GetEntNo(0);
    std::vector<std::string> choices;
    std::string chosen;
    // The callback runs during DeleteEnts and fills choices and chosen by reference, so both are
    // read only after that call returns.
    AfxPushModalAnswer("Delete Multiple Records", [&](CWnd* pDlg) {
        CComboBox* pBox = static_cast<CComboBox*>(pDlg->GetDlgItem(IDC_RECORD_SCOPE));
        for (int i = 0; i < pBox->GetCount(); ++i) {
            CString strText;
            pBox->GetLBText(i, strText);
            choices.push_back(std::string(strText));
        }
        CString strChosen;
        pBox->GetLBText(pBox->GetCurSel(), strChosen);
        chosen = std::string(strChosen);
        GrabPicture(*pDlg, "delete-multiple-records");
        // Sends what a click on OK would send, so the dialog's own handling takes the choice; the
        // callback then returns AFX_MODAL_KEEP_OPEN instead of a button's result.
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    CString strQuestion;
    // The question carries the number of records to go: with the three stored above it reads
    // "details of 3 animals".
    strQuestion.Format("You are about to delete the details of %d animals in the current database.", nBefore);
    AfxPushModalAnswer(strQuestion, IDYES);
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    ASSERT_TRUE(DeleteEnts(animals, nullptr, pBatch, pIndex, LPARAM(nCurrent), 1));
    pBatch.reset();
    ASSERT_EQ(3u, choices.size());
    // A find result of 0 means the text begins with these words; what follows the bracket is left
    // unchecked.
    EXPECT_EQ(0u, choices[0].find("The currently selected animal, only ("));
    EXPECT_EQ(0u, choices[1].find("All animals in the current index"));
    EXPECT_EQ(0u, choices[2].find("All animals in the current database"));
    EXPECT_EQ(choices[1], chosen); // the index's records by default
    EXPECT_EQ(0, animals.GetAllocationMap().GetCount());

    // Cancel deletes nothing and asks nothing more.
    StoreNew(*pDoc, animals, [&](CEnt& ent) { ent.SetTextField(a_str_name, "Dusk"); });
    AfxPushModalAnswer("Delete Multiple Records", IDCANCEL);
    // One record exists again and none is selected (NO_RECORD); the call reports FALSE and the
    // count stays at 1.
    EXPECT_FALSE(DeleteEnts(animals, nullptr, pBatch, pIndex, LPARAM(NO_RECORD), 1));
    EXPECT_EQ(1, animals.GetAllocationMap().GetCount());
}

// A damaged record cannot be changed, so it is not deleted with the others: the user is
// told how many stayed and how to remove them, not left to think every record went.
TEST_F(DeleteMultipleRecords, DamagedRecordsStayAndTheUserIsToldHowMany)
{
    CRegIndex* pIndex = animals.FindIndexByName("d-uniq");
    ASSERT_NE(nullptr, pIndex);
    const int nBefore = animals.GetAllocationMap().GetCount();
    ASSERT_EQ(3, nBefore);
    // Position 1 of 0 to 2, so an undamaged record stands on each side of it in the index.
    const DWORD nDamaged = pIndex->GetEntNo(1);
    animals.NoteDamaged(nDamaged, "the record's bytes could not be read");
    AfxPushModalAnswer("Delete Multiple Records", [&](CWnd* pDlg) {
        CComboBox* pBox = static_cast<CComboBox*>(pDlg->GetDlgItem(IDC_RECORD_SCOPE));
        pBox->SetCurSel(2); // every animal in the database
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    // The question still counts the damaged record: 3 are asked about, 2 are deleted and 1 is
    // reported as kept.
    AfxPushModalAnswer("You are about to delete the details of 3 animals in the current database.", IDYES);
    AfxPushModalAnswer("1 animal was not deleted: it is damaged and cannot be changed.", [&](CWnd* pBox) {
        GrabPicture(*pBox, "delete-multiple-records-damaged");
        return IDOK;
    });
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    // A record left behind does not make the call fail: it still returns TRUE.
    ASSERT_TRUE(DeleteEnts(animals, nullptr, pBatch, pIndex, LPARAM(NO_RECORD), 1));
    pBatch.reset();
    const CStringArray& answered = AfxGetAnsweredModalTexts();
    // Keeps the index below from becoming -1 when no dialog was answered.
    ASSERT_GT(answered.GetSize(), 0);
    const std::string told(answered[answered.GetSize() - 1]);
    EXPECT_NE(std::string::npos, told.find("was not deleted")) << told;
    EXPECT_NE(std::string::npos, told.find("'Repair Database'")) << told;
    EXPECT_EQ(1, animals.GetAllocationMap().GetCount());
    // The count alone could hide the wrong survivor, so the one remaining record is checked to be
    // the damaged one.
    EXPECT_TRUE(animals.IsAllocated(nDamaged));
}

} // namespace
