// Data exchange of the toolkit's own controls in a dialog driven headless:
// selected texts (trimmed, fallbacks, editable combos), ranges and values
// through combos, radio positions, a required tree choice and a colour.
#include "ui/my_data_exchange.h"

#include "platform/core/win_resource.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_styles.h"
#include "platform/gui/work_area.h"
#include "ui/colour_button.h"
#include "ui/font_sel_combo_box.h"
#include "ui/hierarchy_node.h"
#include "ui/list_box_or_combo_box_mixin.h"
#include "ui/my_combo_box.h"
#include "ui/my_dialog.h"
#include "ui/my_edit.h"
#include "ui/my_list_box.h"
#include "ui/my_tree_ctrl.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

const UINT kTemplate = 7930;
// The three radio ids must stay consecutive and in this order, because the exchange and
// CheckRadioButton treat them as a range.
enum {
    kList = 100,
    kDropList,
    kEditCombo,
    kChoice,
    kValue,
    kRadio1,
    kRadio2,
    kRadio3,
    kTree,
    kColour,
    kColourButton,
    kFont
};

// Appends one control to the template. The order of the calls becomes the tab order of the dialog.
void Add(DialogTemplateInfo& info, const char* cls, DWORD style, int id, int y, const char* text = "")
{
    DialogItemInfo item;
    item.className = cls;
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.x = 5;
    item.y = y;
    item.cx = 100;
    // The CString on one side makes this a comparison of texts, not of pointers. Lists, combos and
    // the tree get 40 units of height, other controls 12.
    item.cy = cls == CString("COMBOBOX") || cls == CString("LISTBOX") || cls == CString("SysTreeView32") ? 40 : 12;
    item.id = id;
    item.text = text;
    info.items.push_back(item);
}

void RegisterTemplate()
{
    DialogTemplateInfo info;
    info.style = DS_SETFONT | WS_POPUP | WS_CAPTION;
    info.cx = 200;
    info.cy = 300;
    info.caption = "Exchange";
    info.hasFont = true;
    info.faceName = "MS Sans Serif";
    Add(info, "LISTBOX", LBS_NOTIFY, kList, 5);
    Add(info, "COMBOBOX", CBS_DROPDOWNLIST, kDropList, 50);
    Add(info, "COMBOBOX", CBS_DROPDOWN, kEditCombo, 70);
    Add(info, "COMBOBOX", CBS_DROPDOWNLIST, kChoice, 90);
    Add(info, "COMBOBOX", CBS_DROPDOWNLIST, kValue, 110);
    // WS_GROUP on the first button opens the radio group and WS_GROUP on the tree closes it, so
    // the group holds exactly these three.
    Add(info, "BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, kRadio1, 130, "One");
    Add(info, "BUTTON", BS_AUTORADIOBUTTON, kRadio2, 142, "Two");
    Add(info, "BUTTON", BS_AUTORADIOBUTTON, kRadio3, 154, "Three");
    Add(info, "SysTreeView32", WS_GROUP, kTree, 170);
    Add(info, "EDIT", ES_READONLY, kColour, 220);
    Add(info, "BUTTON", BS_OWNERDRAW, kColourButton, 235);
    Add(info, "COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, kFont, 250);
    // Static, so the registered bytes outlive this function and can be read at each later DoModal.
    static std::vector<BYTE> bytes = AfxBuildDialogTemplate(info);
    AfxRegisterResource(RT_DIALOG, kTemplate, bytes.data(), static_cast<DWORD>(bytes.size()));
}

// Holds one control and one value for each exchange routine tested. Tests set the values before
// DoModal, touch the controls while the dialog is open, and read the values after OK has saved
// them.
class CExchangeDlg : public CMyDialog {
public:
    CExchangeDlg() : CMyDialog(kTemplate, nullptr) {}
    CMyListBox m_list;
    CMyComboBox m_dropList, m_editCombo, m_choice, m_valueCombo;
    CMyTreeCtrl m_tree;
    CMyEdit m_colourField;
    CColourButton m_colourButton;
    CFontSelComboBox m_font;
    CString m_strFace = "No Such Face";
    CHierarchy m_hierarchy;
    CString m_listText, m_dropText, m_editText, m_treeText;
    // Index selected when the wanted text is not in the list. A negative one selects nothing.
    int m_nFallback = 0;
    // The choice starts outside its range of 1 to 3 on purpose, while 30 and 2 are valid for their
    // controls.
    int m_nChoice = 7, m_nValue = 30, m_nRadio = 2;
    BOOL m_bTreeRequired = FALSE;
    COLORREF m_crColour = RGB(0, 0, 139);
    // Fills the controls once they exist, and runs inside the first exchange.
    std::function<void(CWnd*)> m_fill;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CMyDialog::DoDataExchange(pDX);
        // Has to be read before the exchange below attaches the list, after which the handle is
        // set. It is true in the first pass alone, so saving does not add the strings a second
        // time.
        BOOL first = m_list.GetSafeHwnd() == nullptr;
        DDX_MyListBox(pDX, kList, m_list);
        DDX_MyComboBox(pDX, kDropList, m_dropList);
        DDX_MyComboBox(pDX, kEditCombo, m_editCombo);
        DDX_MyComboBox(pDX, kChoice, m_choice);
        DDX_MyComboBox(pDX, kValue, m_valueCombo);
        DDX_TreeCtrlWithImageList(pDX, kTree, m_tree);
        DDX_MyControl(pDX, kColour, m_colourField);
        DDX_ColourButton(pDX, kColour, m_colourButton, "Frame colour.", "Automatic");
        // Runs after the controls are attached and before the selections are loaded. Any earlier
        // there is nothing to fill, any later the texts could not be found.
        if (first && m_fill)
            m_fill(this);
        DDX_ListSelText(pDX, kList, m_listText, m_nFallback);
        DDX_ComboSelText(pDX, kDropList, m_dropText, m_nFallback);
        DDX_ComboSelText(pDX, kEditCombo, m_editText, 0);
        // The value counts from 1 and the combo position from 0, so position 0 is saved as 1. A
        // value of 7 is above the range and shows the last position, 2.
        DDX_ComboChoice(pDX, 1, 3, kChoice, m_nChoice, "Small, Medium (cm, in), Large");
        // The values and texts are parallel arrays and must keep the same order and length:
        // position 1 shows "Twenty" and saves 20.
        CDWordArray values;
        values.Add(10);
        values.Add(20);
        values.Add(30);
        CStringArray texts;
        texts.Add("Ten");
        texts.Add("Twenty");
        texts.Add("Thirty");
        DDX_ComboValue(pDX, kValue, m_nValue, values, texts, nullptr);
        // The first radio button stands for 1, so a value of 2 checks kRadio2, whose index within
        // the group is 1.
        DDX_RadioRange(pDX, 1, 3, kRadio1, m_nRadio);
        // The phrase is put into the message shown when a required choice is missing: "Please
        // select a form."
        DDX_TreeSelText(pDX, kTree, m_tree, m_treeText, "a form", m_bTreeRequired);
        DDX_ColourValue(pDX, kColour, m_crColour);
        DDX_FontSelCombo(pDX, kFont, m_font, m_strFace, FALSE);
    }
};

// Gives each test a fresh dialog and the same contents. Control windows exist only while DoModal
// runs, so tests read them inside the callback and copy what they need into locals.
class OwnDataExchangeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterTemplate(); }
    void SetUp() override
    {
        // Answers left over from another test would be taken by the first dialog opened here.
        AfxClearModalAnswers();
        dialog.m_fill = [this](CWnd*) {
            for (const char* name : {"Bella", "Duke", "Rex"}) {
                dialog.m_list.AddString(name);
                dialog.m_dropList.AddString(name);
                dialog.m_editCombo.AddString(name);
            }
            // Both names share the part before the dash, so grouping turns them into one group
            // with the children "Five" and "Three".
            AddHierarchyNode(dialog.m_hierarchy, new CHierarchyLeafNode("Pedigrees - Five", 5, 1), nullptr);
            AddHierarchyNode(dialog.m_hierarchy, new CHierarchyLeafNode("Pedigrees - Three", 5, 2), nullptr);
            GroupHierarchyOnce(dialog.m_hierarchy);
            RefillTreeFromHierarchy(dialog.m_hierarchy, &dialog.m_tree);
        };
    }
    // Runs the dialog; `inside` sees it before it is ended with `button`.
    INT_PTR Run(std::function<void(CWnd*)> inside, UINT button = IDOK)
    {
        // The answer is queued before DoModal, which would otherwise wait for a user. The callback
        // is copied in, but what it captured by reference still belongs to the test, which is
        // waiting in DoModal.
        AfxPushModalAnswer("", [=](CWnd* wnd) {
            inside(wnd);
            wnd->SendMessage(WM_COMMAND, button);
            // The command just sent ends the dialog by the normal route, including validation, so
            // the callback itself supplies no result.
            return AFX_MODAL_KEEP_OPEN;
        });
        return dialog.DoModal();
    }
    CExchangeDlg dialog;
};

TEST_F(OwnDataExchangeTest, LoadsSelectionsAndSavesThemBack)
{
    // The four texts cover different routes: one found after trimming, one unknown that takes the
    // fallback, one outside the list of an editable combo, and one naming a leaf of the tree.
    dialog.m_listText = "  Duke ";
    dialog.m_dropText = "Nobody";
    dialog.m_editText = "Max";
    dialog.m_treeText = "Three";
    // -2 differs from a valid index and from -1 for no selection, so a callback that did not run
    // is noticed.
    int listSel = -2, dropSel = -2, choiceSel = -2, valueSel = -2;
    CString editShown;
    ASSERT_EQ(IDOK, Run([&](CWnd* wnd) {
                  listSel = dialog.m_list.GetCurSel();
                  dropSel = dialog.m_dropList.GetCurSel();
                  choiceSel = dialog.m_choice.GetCurSel();
                  valueSel = dialog.m_valueCombo.GetCurSel();
                  dialog.m_editCombo.GetWindowText(editShown);
                  EXPECT_EQ(1, GetCheckedRadioIndex(wnd->GetDlgItem(kRadio1)));
                  // The user picks other values.
                  dialog.m_list.SetCurSel(2);
                  // Position 0 saves as 1, and position 1 in the next combo saves as 20.
                  dialog.m_choice.SetCurSel(0);
                  dialog.m_valueCombo.SetCurSel(1);
                  wnd->CheckRadioButton(kRadio1, kRadio3, kRadio3);
              }));
    EXPECT_EQ(1, listSel);
    EXPECT_EQ(0, dropSel);
    // The initial 7 was brought down to 3, the top of the range, which is position 2.
    EXPECT_EQ(2, choiceSel);
    EXPECT_EQ(2, valueSel);
    EXPECT_STREQ("Max", editShown);
    EXPECT_STREQ("Rex", dialog.m_listText);
    // The user did not touch this combo, yet "Nobody" is replaced, because saving takes the text
    // of the fallback entry that was selected.
    EXPECT_STREQ("Bella", dialog.m_dropText);
    EXPECT_EQ(1, dialog.m_nChoice);
    EXPECT_EQ(20, dialog.m_nValue);
    EXPECT_EQ(3, dialog.m_nRadio);
    EXPECT_STREQ("Three", dialog.m_treeText);
    EXPECT_EQ(RGB(0, 0, 139), dialog.m_crColour);
}

TEST_F(OwnDataExchangeTest, NegativeFallbackLeavesTheSelection)
{
    dialog.m_nFallback = -1;
    dialog.m_dropText = "Nobody";
    int dropSel = -2;
    // Cancel closes the dialog without saving, so just the loading side is tested.
    Run([&](CWnd*) { dropSel = dialog.m_dropList.GetCurSel(); }, IDCANCEL);
    EXPECT_EQ(-1, dropSel);
}

TEST_F(OwnDataExchangeTest, RequiredTreeChoiceFailsWithTheMessage)
{
    dialog.m_bTreeRequired = TRUE;
    dialog.m_treeText = "";
    BOOL stillOpen = FALSE;
    AfxGetAnsweredModalTexts().RemoveAll();
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        // Queued before OK is sent, because the message box opens and has to be answered inside
        // that SendMessage call.
        AfxPushModalAnswer("Please select a form.", IDOK);
        wnd->SendMessage(WM_COMMAND, IDOK);
        // The failed validation has to leave the dialog open for a second attempt.
        stillOpen = ::IsWindow(wnd->GetSafeHwnd());
        HTREEITEM group = dialog.m_tree.GetRootItem();
        // The root is the group, so its first child is selected. That leaf is "Five", which the
        // second OK saves.
        dialog.m_tree.SelectItem(dialog.m_tree.GetChildItem(group));
        wnd->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_TRUE(stillOpen);
    // An empty queue shows that the message really came up and used its answer.
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    EXPECT_STREQ("Five", dialog.m_treeText);
}

TEST_F(OwnDataExchangeTest, OwnItemsComboIsCreatedAgainInItsTabPlace)
{
    // Set before DoModal, as the combo is created again when the exchange attaches it.
    dialog.m_dropList.m_bOwnItems = TRUE;
    dialog.m_dropText = "Duke";
    HWND before = nullptr, after = nullptr, shown = nullptr;
    DWORD style = 0;
    int id = 0, dropSel = -2;
    CString text;
    Run([&](CWnd* wnd) {
        shown = dialog.m_dropList.GetSafeHwnd();
        style = dialog.m_dropList.GetStyle();
        id = dialog.m_dropList.GetDlgCtrlID();
        // Sibling order is the tab order, so the new window must sit between the same neighbours
        // as in the template: the list before it and the editable combo after it.
        before = ::GetWindow(shown, GW_HWNDPREV);
        after = ::GetWindow(shown, GW_HWNDNEXT);
        // Looking it up by id must yield the new window, not the one it replaced.
        EXPECT_EQ(shown, wnd->GetDlgItem(kDropList)->GetSafeHwnd());
        EXPECT_EQ(before, wnd->GetDlgItem(kList)->GetSafeHwnd());
        EXPECT_EQ(after, wnd->GetDlgItem(kEditCombo)->GetSafeHwnd());
        EXPECT_TRUE(dialog.m_dropList.IsWindowVisible());
        dropSel = dialog.m_dropList.GetCurSel();
    });
    EXPECT_EQ(kDropList, id);
    // The mask includes the fixed style to show that it is absent. The template gives this combo
    // no scroll bar, so that style comes from the new creation.
    EXPECT_EQ(DWORD(CBS_OWNERDRAWVARIABLE | WS_VSCROLL),
              style & (CBS_OWNERDRAWVARIABLE | CBS_OWNERDRAWFIXED | WS_VSCROLL));
    // The low two bits hold the combo type, which has to survive the new creation.
    EXPECT_EQ(DWORD(CBS_DROPDOWNLIST), style & 3);
    // The strings are added after the combo is created again, so "Duke" is found at position 1.
    EXPECT_EQ(1, dropSel);
    EXPECT_STREQ("Duke", dialog.m_dropText);
}

// The dropped list of an own-items combo is as high as 25 items, or as the desktop's
// work area when that is shorter: on a screen with a panel it never reaches under it.
TEST_F(OwnDataExchangeTest, OwnItemsComboListKeepsToTheWorkArea)
{
    // Read before the first case changes the work area, so both cases start from the screen's own.
    RECT screen{};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &screen, 0);
    const struct {
        const char* what;
        int workAreaHeight; // 0: the screen's own
        int listHeight;     // 0: 25 items
    } cases[] = {
        {"the screen's own work area", 0, 0},
        {"a work area shorter than 25 items", 120, 120},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        if (test.workAreaHeight > 0) {
            RECT shorter{screen.left, screen.top, screen.right, screen.top + test.workAreaHeight};
            ::SystemParametersInfo(SPI_SETWORKAREA, 0, &shorter, 0);
        }
        // A new dialog for each case, so that its combo is created while that case's work area is
        // in force.
        CExchangeDlg box;
        box.m_dropList.m_bOwnItems = TRUE;
        box.m_fill = [&box](CWnd*) { box.m_dropList.AddString("Bella"); };
        CRect dropped, field;
        int itemHeight = 0;
        AfxPushModalAnswer("", [&](CWnd* wnd) {
            // The rectangles are read while the dialog is open, since the windows are gone once
            // DoModal returns.
            box.m_dropList.GetDroppedControlRect(&dropped);
            box.m_dropList.GetWindowRect(&field);
            // Measured rather than fixed, because the item height depends on the font.
            itemHeight = MeasureOwnItemHeight(&box.m_dropList);
            wnd->SendMessage(WM_COMMAND, IDCANCEL);
            return AFX_MODAL_KEEP_OPEN;
        });
        box.DoModal();
        ::SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0);
        // The work area is reset before this point, as a failed assertion leaves the test at once
        // and would pass the short area on to later tests. A height of 0 would also make the
        // expected list height 0.
        ASSERT_GT(itemHeight, 0);
        EXPECT_EQ(field.top, dropped.top);
        // With items 16 pixels high, for instance, 25 of them need 400 pixels, while the short
        // work area limits the list to 120.
        EXPECT_EQ(test.listHeight > 0 ? test.listHeight : 25 * itemHeight, dropped.Height());
    }
}

// Replaces the system's font enumeration with two fixed faces, so the test does not depend on the
// installed fonts. Both names fit the 32 characters of lfFaceName that strcpy writes into.
void TwoFonts(CDC*, std::vector<ENUMERATEDFONT>& fonts)
{
    for (const char* face : {"Liberation Serif", "Liberation Sans"}) {
        ENUMERATEDFONT font = {};
        strcpy(font.lf.lfFaceName, face);
        font.fontType = TRUETYPE_FONTTYPE;
        fonts.push_back(font);
    }
}

TEST_F(OwnDataExchangeTest, ColourComesBackFromTheButton)
{
    EnumerateFontsFunc oldEnumerator = g_pfnEnumerateFonts;
    // Must be in place before the dialog opens, because the font combo is filled during the
    // exchange. The old pointer is global state and goes back at the end.
    g_pfnEnumerateFonts = TwoFonts;
    // This value has no colour of its own to display, so the field shows the "Automatic" text
    // passed to DDX_ColourButton.
    dialog.m_crColour = COLOUR_DEFAULT;
    CString shown;
    int fonts = 0;
    Run([&](CWnd* wnd) {
        fonts = dialog.m_font.GetCount();
        wnd->GetDlgItemText(kColour, shown);
        // Just the button is changed, and OK then has to carry its colour into the dialog's value.
        dialog.m_colourButton.SetColour(RGB(1, 2, 3));
    });
    EXPECT_STREQ("Automatic", shown);
    EXPECT_EQ(RGB(1, 2, 3), dialog.m_crColour);
    // An unknown face falls back to the first font listed.
    EXPECT_GT(fonts, 0);
    EXPECT_FALSE(dialog.m_strFace.IsEmpty());
    // Saving writes back the face that was selected in place of the unknown one.
    EXPECT_STRNE("No Such Face", dialog.m_strFace);
    g_pfnEnumerateFonts = oldEnumerator;
}

} // namespace
