// Choosing records from lists: "Select Record" over an index, with records that may not
// be chosen, the prompt, type-ahead on the first sort field, and the keyboard; the link
// replace dialog's two record lists.
#include "fields_ui/field_dialog_ids.h"
#include "fields_ui/field_replace_data_dlg.h"
#include "platform/gui/frame_wnd.h"
#include "record_ui/ent_no_select_dlg.h"
#include "record_ui/record_ui_hooks.h"
#include "record_ui/ref_field_replace_data_editor.h"
#include "record_ui/reg_index_popup_wnd.h"
#include "ui/clipboard_text.h"

#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "fields/text_field_compare_data.h"
#include "platform/gui/window_api.h"
#include "storage/reg_index.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/storage/reg_test_types.h"
#include "tests/support/modal_windows_guard.h"
#include "tests/support/window_keys.h"
#include "ui/keyboard_letters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordList : public ::testing::Test, protected CModalWindowsGuard {
protected:
    void SetUp() override
    {
        for (const char* pszName : {"Bramble", "Amber", "Blaze", "Copper", "Birch", "Dusk"})
            m_numbers.push_back(t.Add(pszName, m_numbers.empty() ? 1000000000 : int(m_numbers.size()) * 10));
        CEntCompareData byName;
        byName.m_keys.Add(new CTextFieldCompareData(a_str_name, TRUE, 0));
        CEntMatchData all;
        all.m_bRelaxed = TRUE;
        m_pIndex = new CRegIndex("d-uniq", nullptr, &t.reg, byName, all, 1, nullptr, 0, -1);
        m_pIndex->m_columns.Add(CRegIndexColItem(g_int_u1));
        t.reg.AddIndex(m_pIndex, 3);
        m_pIndex->BuildFrom(nullptr);
    }

    static CRegIndexListWnd* List(CWnd* pDlg)
    {
        return static_cast<CRegIndexListWnd*>(
            CWnd::FromHandlePermanent(::GetDlgItem(pDlg->GetSafeHwnd(), IDC_ENT_NO_SELECT_LIST)));
    }
    DWORD Numbered(const char* pszName) const
    {
        static const char* const kNames[] = {"Bramble", "Amber", "Blaze", "Copper", "Birch", "Dusk"};
        for (size_t i = 0; i < m_numbers.size(); ++i)
            if (std::string(kNames[i]) == pszName)
                return m_numbers[i];
        return CRegIndexListWnd::NO_RECORD;
    }

    CTestRegister t;
    CRegIndex* m_pIndex = nullptr;
    std::vector<DWORD> m_numbers;
};

TEST_F(RecordList, ARecordIsChosenByTypingItsFirstLettersAndEnter)
{
    CEntNoSelectDlg dialog;
    dialog.m_pIndex = m_pIndex;
    dialog.m_excluded.push_back(Numbered("Blaze"));
    dialog.m_nInitialRecord = Numbered("Copper");
    dialog.SetPromptF("Please select the %s that is to replace existing links to %s '%s'.", "animal", "animal",
                      "Blaze");
    std::vector<std::string> rows;
    CString strPrompt, strTyped, strAfterBack = "?";
    DWORD nFirst = 0, nAfterB = 0, nAfterBl = 0, nAfterBack = 0;
    BOOL bExcludedSelectable = TRUE, bFocusOnList = FALSE;
    int nBeeps = 0;
    AfxPushModalAnswer("Select Record", [&](CWnd* pDlg) {
        CRegIndexListWnd* pList = List(pDlg);
        for (int i = 0; i < pList->GetItemCount(); ++i)
            rows.push_back(std::string(pList->GetRowText(i)));
        strPrompt = ItemText(pDlg, IDC_ENT_NO_SELECT_PROMPT);
        bFocusOnList = FocusId() == IDC_ENT_NO_SELECT_LIST;
        nFirst = pList->GetSelectedRecordNo();
        bExcludedSelectable = pList->IsItemSelectable(m_pIndex->FindPosition(Numbered("Blaze")));
        KeepPicture(pDlg, "select-record");
        PressKeyIn("Select Record", Qt::Key_B);
        nAfterB = pList->GetSelectedRecordNo();
        PressKeyIn("Select Record", Qt::Key_L); // "Blaze" may not be chosen: "Bl" finds nothing
        nAfterBl = pList->GetSelectedRecordNo();
        strTyped = pList->GetTypedText();
        const int nBefore = AfxGetMessageBeepCount();
        PressKeyIn("Select Record", Qt::Key_Z);
        nBeeps = AfxGetMessageBeepCount() - nBefore;
        PressKeyIn("Select Record", Qt::Key_Backspace); // "b" typed no more
        strAfterBack = pList->GetTypedText();
        PressKeyIn("Select Record", Qt::Key_B);
        PressKeyIn("Select Record", Qt::Key_R);
        nAfterBack = pList->GetSelectedRecordNo();
        PressKeyIn("Select Record", Qt::Key_Return);
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    // Rows in name order with the index's column after the name.
    EXPECT_EQ((std::vector<std::string>{"Amber, 10", "Birch, 40", "Blaze, 20", "Bramble", "Copper, 30", "Dusk, 50"}),
              rows);
    EXPECT_EQ("Please select the animal that is to replace existing links to animal 'Blaze'.", std::string(strPrompt));
    EXPECT_TRUE(bFocusOnList);
    EXPECT_EQ(Numbered("Copper"), nFirst);
    EXPECT_FALSE(bExcludedSelectable);
    EXPECT_EQ(Numbered("Birch"), nAfterB);
    EXPECT_EQ(Numbered("Birch"), nAfterBl);
    EXPECT_EQ("b", std::string(strTyped));
    EXPECT_EQ(1, nBeeps);
    EXPECT_EQ("", std::string(strAfterBack));
    EXPECT_EQ(Numbered("Bramble"), nAfterBack);
    EXPECT_EQ(Numbered("Bramble"), dialog.m_nSelectedRecord);
}

TEST_F(RecordList, EscapeCancelsAndAnIndexWithNothingToChooseClosesAtOnce)
{
    {
        CEntNoSelectDlg dialog(IDD_ENT_NO_SELECT);
        dialog.m_pIndex = m_pIndex;
        AfxPushModalAnswer("Select Record", [&](CWnd*) {
            PressKeyIn("Select Record", Qt::Key_Down);
            PressKeyIn("Select Record", Qt::Key_Escape);
            return AFX_MODAL_KEEP_OPEN;
        });
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_EQ(CRegIndexListWnd::NO_RECORD, dialog.m_nSelectedRecord);
    }
    // Every record left out: there is nothing to offer, and no window to answer.
    CEntNoSelectDlg dialog;
    dialog.m_pIndex = m_pIndex;
    dialog.m_excluded = m_numbers;
    const int nBefore = AfxGetModalAnswerCount();
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ(nBefore, AfxGetModalAnswerCount());
}

TEST_F(RecordList, PopupIndexesShowTheRegistersPopupColumns)
{
    t.reg.m_popupIndexNames.Add("d-uniq");
    t.reg.m_popupColumns.RemoveAll();
    t.reg.m_popupColumns.Add(CRegIndexColItem(g_int_u1));
    CRegIndexListWnd list;
    ASSERT_TRUE(list.SetIndex(m_pIndex, CRegIndexListWnd::NO_RECORD));
    EXPECT_TRUE(list.m_bPopupColumns);
    EXPECT_EQ(Numbered("Amber"), list.GetSelectedRecordNo());
    list.SyncToIndex();
    EXPECT_EQ("Amber, 10", std::string(list.GetRowText(0)));
    list.m_bFirstColumnOnly = TRUE;
    EXPECT_EQ("10", std::string(list.GetRowText(0)));
    list.m_bFirstColumnOnly = FALSE;
    list.m_bColumnsMode = TRUE;
    EXPECT_EQ("Bramble\t", std::string(list.GetRowText(3)));
    EXPECT_TRUE(list.FindTyped("b"));
    EXPECT_EQ(Numbered("Birch"), list.GetSelectedRecordNo());
    // Ctrl+V searches for the text on the clipboard as a whole.
    ASSERT_TRUE(list.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    CopyTextToClipboard(nullptr, "BRAM");
    list.SendMessage(WM_CHAR, 22, 0);
    EXPECT_EQ(Numbered("Bramble"), list.GetSelectedRecordNo());
    EXPECT_EQ("BRAM", std::string(list.GetTypedText()));
}

TEST(RecordListRows, AnAnimalsTitleStandsBeforeItsNameAsOneItem)
{
    CEntConfig config;
    BuildTestConfig(config);
    config.AddTextField(a_str_title, 0x8E, "Title\nTitle\nTitle\nTitle\n10");
    config.FinishFieldLists();
    CReg reg;
    std::vector<CReg*> list{&reg};
    reg.SetRegisterList(&list);
    reg.Init(&config, RUNTIME_CLASS(CTestRecord), new CTestRecord, 0);
    auto add = [&](const char* pszTitle, const char* pszName) {
        CTestRecord* p = new CTestRecord;
        p->SetConfig(&config);
        p->ResetValues();
        p->SetTextField(a_str_name, pszName);
        if (*pszTitle != '\0')
            p->SetTextField(a_str_title, pszTitle);
        p->SetIntField(g_int_u1, 7);
        return reg.AddRecord(p);
    };
    add("Ch", "Rex");
    add("", "Ace");
    CEntCompareData byName;
    byName.m_keys.Add(new CTextFieldCompareData(a_str_name, TRUE, 0));
    CEntMatchData all;
    all.m_bRelaxed = TRUE;
    CRegIndexColItemArray columns;
    columns.Add(CRegIndexColItem(a_str_title));
    columns.Add(CRegIndexColItem(a_str_name));
    columns.Add(CRegIndexColItem(g_int_u1));
    CRegIndex* pIndex = new CRegIndex("by-name", "By name", &reg, byName, all, 0, &columns);
    reg.AddIndex(pIndex, 3);
    pIndex->BuildFrom(nullptr);
    CRegIndexListWnd listWnd;
    ASSERT_TRUE(listWnd.SetIndex(pIndex, CRegIndexListWnd::NO_RECORD));
    EXPECT_EQ("Ace, 7", std::string(listWnd.GetRowText(0)));
    EXPECT_EQ("Ch Rex, 7", std::string(listWnd.GetRowText(1)));
    listWnd.m_bColumnsMode = TRUE;
    EXPECT_EQ("Ch Rex\t7", std::string(listWnd.GetRowText(1)));
    reg.Clear();
}

// A window that keeps the popup's reports.
class CPopupOwner : public CFrameWnd {
public:
    std::vector<std::pair<UINT, LPARAM>> reports;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_USER + 14 || message == WM_USER + 15) {
            reports.emplace_back(message, lParam);
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(RecordList, ThePopupListTakesARecordWithEnterOrAClickAndCancelsWithEscape)
{
    CPopupOwner* pOwner = new CPopupOwner;
    ASSERT_TRUE(pOwner->Create(nullptr, "Owner"));
    pOwner->ShowWindow(SW_SHOW);
    const CRect rcAnchor(100, 100, 220, 120);
    auto open = [&](UINT nTyped, int cxWidth) {
        CRegIndexPopupWnd* pPopup = new CRegIndexPopupWnd(pOwner);
        pPopup->SetIndex(m_pIndex, CRegIndexListWnd::NO_RECORD);
        EXPECT_TRUE(pPopup->CreatePopup(rcAnchor, cxWidth, 1000, nTyped, FALSE));
        return pPopup;
    };
    // A letter typed on the link's button finds the record; Enter takes it.
    CRegIndexPopupWnd* pPopup = open('b', 150);
    CRect rc;
    pPopup->GetWindowRect(&rc);
    EXPECT_EQ(120, rc.top); // below the button
    EXPECT_EQ(6, pPopup->GetItemCount());
    EXPECT_EQ(Numbered("Birch"), pPopup->GetSelectedRecordNo());
    const QImage picture = GrabPicture(*pPopup, "record-popup");
    EXPECT_GT(InkPixels(picture, picture.rect()), 200);
    HWND hPopup = pPopup->GetSafeHwnd();
    pPopup->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(::IsWindow(hPopup));
    AfxPumpUntilIdle();
    ASSERT_EQ(1u, pOwner->reports.size());
    EXPECT_EQ(WM_USER + 14u, pOwner->reports[0].first);
    EXPECT_EQ(LPARAM(Numbered("Birch")), pOwner->reports[0].second);

    // Esc closes it without a record.
    pPopup = open(0, 150);
    pPopup->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    AfxPumpUntilIdle();
    ASSERT_EQ(2u, pOwner->reports.size());
    EXPECT_EQ(WM_USER + 15u, pOwner->reports[1].first);

    // A click takes the row the button went down and came up on.
    pPopup = open(0, 150);
    const int y = pPopup->m_cyRow * 2 + pPopup->m_cyRow / 2;
    pPopup->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, y));
    pPopup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, y));
    AfxPumpUntilIdle();
    ASSERT_EQ(3u, pOwner->reports.size());
    EXPECT_EQ(WM_USER + 14u, pOwner->reports[2].first);
    EXPECT_EQ(LPARAM(m_pIndex->GetEntNo(2)), pOwner->reports[2].second);

    // Too narrow for its rows, it widens itself.
    pPopup = open(0, 30);
    pPopup->m_bAutoWidth = TRUE;
    pPopup->Invalidate(TRUE);
    pPopup->UpdateWindow();
    AfxPumpUntilIdle();
    pPopup->GetWindowRect(&rc);
    EXPECT_GT(rc.Width(), 30);
    pPopup->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    AfxPumpUntilIdle();
    pOwner->DestroyWindow();
}

// Selects a record in one of a dialog's record lists as a click would.
void ChooseIn(CWnd* pDlg, int nId, DWORD nRecord)
{
    auto* pList = static_cast<CRegIndexListWnd*>(CWnd::FromHandlePermanent(::GetDlgItem(pDlg->GetSafeHwnd(), nId)));
    ASSERT_NE(nullptr, pList);
    pList->SetCurSel(pList->GetIndex()->FindPosition(nRecord));
    pList->NotifyParent();
}

TEST_F(RecordList, ALinkIsReplacedByTheRecordsChosenInTheTwoLists)
{
    // The program installs the link family's replace editor at start-up.
    InstallRecordUi();
    CRefFieldReplaceData replace(a_refanimal_father);
    CString strAny, strThis, strNo;
    CRefusal noFind, noReplacement;
    AfxPushModalAnswer("Field Replace", [&](CWnd* pDlg) {
        strAny = ItemText(pDlg, IDC_FIELD_REPLACE_MODE_ANY);
        strThis = ItemText(pDlg, IDC_FIELD_REPLACE_NEW_VALUE);
        strNo = ItemText(pDlg, IDC_FIELD_REPLACE_CLEAR);
        Press(pDlg, IDC_FIELD_REPLACE_MODE_VALUE);
        Press(pDlg, IDC_FIELD_REPLACE_NEW_VALUE);
        noFind = PressOkExpectingRefusal(pDlg, "You need to select a record here.");
        ChooseIn(pDlg, IDC_REF_REPLACE_FIND_LIST, Numbered("Blaze"));
        noReplacement = PressOkExpectingRefusal(pDlg, "You need to select a record here.");
        ChooseIn(pDlg, IDC_REF_REPLACE_NEW_LIST, Numbered("Dusk"));
        KeepPicture(pDlg, "link-replace");
        return PressOk(pDlg);
    });
    ASSERT_TRUE(EditFieldReplaceData(&replace, &t.reg, nullptr));
    CString strNoun = t.config.m_strSingular;
    strNoun.MakeLower();
    EXPECT_EQ("set to any " + strNoun, TextAsShown(strAny));
    EXPECT_EQ("this " + strNoun + ":", TextAsShown(strThis));
    EXPECT_EQ("no " + strNoun, TextAsShown(strNo));
    EXPECT_TRUE(noFind.bStillOpen);
    EXPECT_EQ(UINT(IDC_REF_REPLACE_FIND_LIST), noFind.nFocus);
    EXPECT_TRUE(noReplacement.bStillOpen);
    EXPECT_EQ(UINT(IDC_REF_REPLACE_NEW_LIST), noReplacement.nFocus);
    EXPECT_EQ(0, replace.m_nFindMode);
    EXPECT_EQ(Numbered("Blaze"), replace.m_nFindRecord);
    EXPECT_FALSE(replace.m_bClear);
    EXPECT_EQ(Numbered("Dusk"), replace.m_nReplacementRecord);

    // Links not set, cleared: no record needs choosing.
    AfxPushModalAnswer("Field Replace", [&](CWnd* pDlg) {
        Press(pDlg, IDC_FIELD_REPLACE_MODE_NOT_SET);
        Press(pDlg, IDC_FIELD_REPLACE_CLEAR);
        return PressOk(pDlg);
    });
    ASSERT_TRUE(EditFieldReplaceData(&replace, &t.reg, nullptr));
    EXPECT_EQ(2, replace.m_nFindMode);
    EXPECT_TRUE(replace.m_bClear);
}

} // namespace
