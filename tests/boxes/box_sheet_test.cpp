// The box properties sheet driven as a user would: the general page shows
// only the controls an amount's choice uses, refuses a percentage above 100
// and circular relations, renames the box; the border page picks a built-in
// frame style or edits lines and corners with its preview; OK gives the box
// the changes, Cancel none. Each page is kept as a picture.
#include "boxes/box_frame_page.h"
#include "boxes/box_general_page.h"
#include "boxes/frame_styles.h"
#include "boxes/simple_text_box.h"
#include "boxes/text_box_pages.h"
#include "forms/doc_form.h"
#include "platform/gui/dc.h"
#include "platform/gui/paint_dc.h"
#include "tests/boxes/box_test_support.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/support/command_image_pixels.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListView>

#include <functional>
#include <string>
#include <vector>

namespace {

const DWORD SHEET_NO_RECORD = 0x100000;

// The cast is unchecked, so the argument has to be the sheet window that a modal answer receives,
// not one of its pages.
CPropertySheet* SheetOf(CWnd* wnd) { return static_cast<CPropertySheet*>(wnd); }

// Chooses an item of a combo as the user does: the selection, then its notification.
void ChooseItem(CWnd* page, UINT id, int index)
{
    auto* combo = static_cast<CComboBox*>(page->GetDlgItem(static_cast<int>(id)));
    // A failed ASSERT leaves this helper but not the test that called it; the caller's next steps
    // still run.
    ASSERT_NE(combo, nullptr) << id;
    // In the Windows API, setting the selection from code sends no CBN_SELCHANGE, so without the
    // message that follows the page would not rearrange its controls.
    combo->SetCurSel(index);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
}

// Replaces the whole text in one go and then reports EN_CHANGE, so the page's handler reads the
// finished text and not a state after each key.
void TypeInto(CWnd* page, UINT id, const char* text)
{
    CWnd* edit = page->GetDlgItem(static_cast<int>(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->SetWindowText(text);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(edit->GetSafeHwnd()));
}

// A control that does not exist counts as not shown. Visibility also depends on the parent
// windows, so the page must be the active one when this is asked.
BOOL Shown(CWnd* page, UINT id)
{
    CWnd* item = page->GetDlgItem(static_cast<int>(id));
    return item != nullptr && item->IsWindowVisible();
}

// The border page, made active.
CWnd* BorderPage(CWnd* sheet)
{
    // Page 1 is the border page, page 0 the general page, and page 2 the box's own page. The
    // switch stays in force after the call, so a test that wants another page must activate it
    // again.
    static_cast<CPropertySheet*>(sheet)->SetActivePage(1);
    return static_cast<CPropertySheet*>(sheet)->GetActivePage();
}

// Compares with BST_CHECKED, so a button in the indeterminate state counts as unchecked.
BOOL Checked(CWnd* page, UINT id) { return page->IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }

// The items of a combo as its dropped list shows them, the list kept as a picture.
std::vector<QImage> DroppedItems(CWnd* page, UINT id, const std::string& name)
{
    auto* combo = static_cast<CComboBox*>(page->GetDlgItem(static_cast<int>(id)));
    std::vector<QImage> items;
    // A missing combo or a list that did not open gives an empty vector, which the caller notices
    // when it compares the number of items.
    if (combo == nullptr)
        return items;
    combo->ShowDropDown(TRUE);
    // The popup needs its events handled before it can be found and has its rows laid out for the
    // picture below.
    QApplication::processEvents();
    QWidget* popup = QApplication::activePopupWidget();
    QListView* list = popup != nullptr ? popup->findChild<QListView*>() : nullptr;
    if (list != nullptr) {
        // One grab of the whole list is cut into rows, so the pictures come from the same moment
        // and their order is that of the combo's items.
        const QImage dropped = list->grab().toImage().convertToFormat(QImage::Format_RGB32);
        dropped.save(QString::fromStdString(PicturePath(name + ".png")));
        for (int item = 0; item < list->model()->rowCount(); ++item)
            items.push_back(dropped.copy(list->visualRect(list->model()->index(item, 0))));
    }
    // Closes the list again, so it is not left open for the pictures of the page taken afterwards.
    combo->ShowDropDown(FALSE);
    return items;
}

// The control's part of a picture of its page.
QImage ControlPart(const QImage& picture, CWnd* page, UINT id)
{
    // Both rectangles are in screen coordinates, and the page's corner is subtracted to get a
    // place within the picture. With the page at (100, 50) and the control at (130, 90), the cut
    // begins at (30, 40). The picture must therefore be of this same page, taken with the control
    // where it is now.
    CRect pageRect, controlRect;
    page->GetWindowRect(&pageRect);
    page->GetDlgItem(static_cast<int>(id))->GetWindowRect(&controlRect);
    controlRect.OffsetRect(-pageRect.left, -pageRect.top);
    return picture.copy(QRect(controlRect.left, controlRect.top, controlRect.Width(), controlRect.Height()));
}

// A list of choices with pictures: in the dropped list each item shows its own picture,
// the field shows the chosen one's, greyed while the list is disabled.
struct PictureList {
    UINT id;
    std::vector<int> images; // by item
    // Names the trace and the dropped list's picture; with "-field" and "-disabled" added it names
    // the two pictures of the page. It must differ between lists, or one would overwrite the
    // other's pictures.
    const char* name;
};

// Checks the three places where a choice's picture appears: the rows of the dropped list, the
// closed field, and the closed field while disabled. The selection is left as it was, so tests can
// call this in the middle of an edit and still press OK afterwards.
void ExpectListPictures(CWnd* page, const PictureList& list)
{
    SCOPED_TRACE(list.name);
    auto* combo = static_cast<CComboBox*>(page->GetDlgItem(static_cast<int>(list.id)));
    const int chosen = combo->GetCurSel();
    // The chosen item is used as an index into the expected images below, so a combo with no
    // selection has to stop here.
    ASSERT_GE(chosen, 0);
    const std::vector<QImage> items = DroppedItems(page, list.id, list.name);
    // The sizes must agree before the loop, which uses the same index in both vectors.
    ASSERT_EQ(list.images.size(), items.size());
    // (the chosen item's focus frame lies over its picture in the list)
    for (size_t item = 0; item < items.size(); ++item)
        if (static_cast<int>(item) != chosen) {
            EXPECT_TRUE(ShowsCommandImage(items[item], list.images[item])) << "item " << item;
        }
    EXPECT_TRUE(ShowsCommandImage(ControlPart(GrabPicture(*page, list.name + std::string("-field")), page, list.id),
                                  list.images[static_cast<size_t>(chosen)]));
    // The combo's own state is remembered and put back at the end, so a list that the page had
    // already disabled does not come out enabled.
    const BOOL enabled = combo->IsWindowEnabled();
    combo->EnableWindow(FALSE);
    // The last argument asks for the greyed form of the picture; the calls above leave it at its
    // default.
    EXPECT_TRUE(ShowsCommandImage(ControlPart(GrabPicture(*page, list.name + std::string("-disabled")), page, list.id),
                                  list.images[static_cast<size_t>(chosen)], 1))
        << "the greyed picture";
    combo->EnableWindow(enabled);
}

// A form of two boxes: "Title" across the top and "Body" to the right of it.
class BoxSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxClearModalAnswers();
        // A dialog for which no answer was queued is cancelled rather than left waiting, and it
        // adds to the count that TearDown compares.
        AfxSetUnansweredModalResult(TRUE, IDCANCEL);
        m_nUnansweredBefore = AfxGetUnansweredModalCount();
        // Title goes in first and Body second; the tests rely on this order, taking box 0 as Title
        // and item 1 of a box list as Body.
        auto* title = new CSimpleTextBox("Title");
        // The fixed two inches are what the amount field shows as "2 in" when the sheet opens.
        title->m_data.m_width.SetFixed(CDecimal::FromInt(2));
        m_form.AddBox(title);
        auto* body = new CSimpleTextBox("Body");
        // Body already depends on Title, so placing Title after Body is enough to close a circle.
        body->m_data.m_horzPos.m_nRelation = BOXREL_AFTER_BOX;
        body->m_data.m_horzPos.m_nBoxId = title->m_data.m_nId;
        m_form.AddBox(body);
        // The two arrays run in parallel: the same index gives one box's name and its id.
        for (int i = 0; i < m_form.GetBoxCount(); ++i) {
            m_names.Add(m_form.GetBox(i)->m_data.m_strName);
            m_ids.Add(static_cast<DWORD>(m_form.GetBox(i)->m_data.m_nId));
        }
    }
    void TearDown() override
    {
        // AFormTextThatDoesNotReadKeepsTheSheetShut ends with its answer still queued; clearing
        // the queue keeps such a leftover from answering a dialog of a later test.
        AfxClearModalAnswers();
        // Any dialog that opened without a queued answer makes the test fail here, even if its own
        // checks passed.
        EXPECT_EQ(m_nUnansweredBefore, AfxGetUnansweredModalCount()) << AfxGetAnsweredModalTexts().GetSize();
        // The setting is global to the program, so it is switched off again for the tests that
        // follow.
        AfxSetUnansweredModalResult(FALSE);
    }

    // SetUp creates this box as a CSimpleTextBox, which is what makes the downcasts in the
    // contents page test valid.
    CBox* Title() const { return m_form.GetBox(0); }

    // Edits the title box; the action runs inside the sheet.
    BOOL Edit(std::function<int(CWnd*)> action, const char* caption = "Title Box Properties")
    {
        // The answer has to be queued first, because EditProperties runs the sheet and returns
        // after it has closed. For the same reason the actions may capture the test's locals by
        // reference.
        AfxPushModalAnswer(caption, std::move(action));
        // The form's text is taken anew at each call, so a second Edit in one test starts from
        // what the first one left. The result tells whether the box changed, not whether OK was
        // pressed: OK on an untouched sheet gives FALSE.
        return Title()->EditProperties(&m_form, nullptr, SHEET_NO_RECORD, nullptr, "Form", m_form.SaveToString(),
                                       m_names, m_ids);
    }

    CDocForm m_form;
    // The count runs on across tests, so each test compares with its own starting value and not
    // with zero.
    int m_nUnansweredBefore = 0;
    CStringArray m_names;
    CDWordArray m_ids;
};

TEST_F(BoxSheet, OpensOnTheBoxsOwnPage)
{
    CString caption;
    int pages = 0, active = -1;
    BOOL changed = Edit([&](CWnd* sheet) {
        sheet->GetWindowText(caption);
        pages = SheetOf(sheet)->GetPageCount();
        // Must be read before BorderPage switches the page, or it would no longer tell where the
        // sheet opened.
        active = SheetOf(sheet)->GetActiveIndex();
        KeepPicture(BorderPage(sheet), "box-border-page");
        SheetOf(sheet)->SetActivePage(0);
        KeepPicture(SheetOf(sheet)->GetActivePage(), "box-general-page");
        return PressOk(sheet);
    });
    EXPECT_FALSE(changed);
    EXPECT_STREQ("Title Box Properties", caption);
    EXPECT_EQ(3, pages);
    // Index 2 is the last of the three pages, the one that belongs to the kind of box, here the
    // contents page.
    EXPECT_EQ(2, active);
}

// Every choice of the general page's amounts and relations reads whole in its closed
// combo, beside the drop button ("Percentage of printable page height" as the spacing of
// a box below another).
TEST_F(BoxSheet, TheGeneralPagesChoicesReadWholeInTheirCombos)
{
    const UINT combos[] = {IDC_BOX_WIDTH_HOW,     IDC_BOX_HEIGHT_HOW, IDC_BOX_HPOS_RELATION,
                           IDC_BOX_VPOS_RELATION, IDC_BOX_HPOS_HOW,   IDC_BOX_VPOS_HOW};
    std::vector<std::string> clipped;
    // Guards against passing with nothing tested: empty combos would produce no clipped texts
    // either. Six combos with two items each would give 12, so more than that is demanded.
    int measured = 0;
    Edit([&](CWnd* sheet) {
        SheetOf(sheet)->SetActivePage(0);
        CWnd* page = SheetOf(sheet)->GetActivePage();
        // "Below another box": its spacing combo shows.
        auto* relations = static_cast<CComboBox*>(page->GetDlgItem(IDC_BOX_VPOS_RELATION));
        // The relation is chosen before the spacing, because the spacing combo shows only for such
        // a relation.
        ChooseItem(page, IDC_BOX_VPOS_RELATION, relations->GetCount() - 1);
        ChooseItem(page, IDC_BOX_VPOS_HOW, 1);
        for (UINT id : combos) {
            auto* combo = static_cast<CComboBox*>(page->GetDlgItem(static_cast<int>(id)));
            // A missing combo is put on the list of failures and skipped, so the others are still
            // measured.
            if (combo == nullptr) {
                clipped.push_back("no combo " + std::to_string(id));
                continue;
            }
            CRect rc;
            combo->GetClientRect(&rc);
            // The drop button and the edges of the box take their room.
            const int room = rc.Width() - ::GetSystemMetrics(SM_CXVSCROLL) - 8;
            CClientDC dc(combo);
            // The text must be measured in the combo's own font; a fresh device context has a
            // different one selected, and the widths would not be those on screen.
            CFont* old = dc.SelectObject(combo->GetFont());
            for (int item = 0; item < combo->GetCount(); ++item) {
                CString text;
                combo->GetLBText(item, text);
                ++measured;
                if (dc.GetTextExtent(text).cx > room)
                    clipped.push_back(std::to_string(id) + ": " + LPCTSTR(text));
            }
            // The font belongs to the combo, so the old one goes back in before the device context
            // is released.
            dc.SelectObject(old);
        }
        KeepPicture(page, "box-general-page-spacing");
        return IDCANCEL;
    });
    EXPECT_GT(measured, 12);
    // Reported once the sheet has closed, one failure for each clipped text, so a single run names
    // them all.
    for (const std::string& text : clipped)
        ADD_FAILURE() << "cut in its combo: " << text;
}

TEST_F(BoxSheet, AnAmountShowsOnlyTheControlsItsChoiceUses)
{
    struct Case {
        int how;
        BOOL amount, percent, ofBox;
    };
    // The box opens with a fixed width, so the first case moves away from it and the second is a
    // real change back. Each case also starts from a different layout, which shows that controls
    // are hidden again as well as shown.
    const Case cases[] = {
        {BOXPOS_BOX_PERCENT, FALSE, TRUE, TRUE},
        {BOXPOS_FIXED, TRUE, FALSE, FALSE},
        {BOXPOS_PAGE_PERCENT, FALSE, TRUE, FALSE},
    };
    Edit([&](CWnd* sheet) {
        SheetOf(sheet)->SetActivePage(0);
        CWnd* page = SheetOf(sheet)->GetActivePage();
        EXPECT_TRUE(Shown(page, IDC_BOX_WIDTH_AMOUNT));
        EXPECT_STREQ("2 in", ItemText(page, IDC_BOX_WIDTH_AMOUNT));
        for (const Case& c : cases) {
            // The BOXPOS_ values serve directly as item indexes, so the order of the combo's items
            // has to follow them.
            ChooseItem(page, IDC_BOX_WIDTH_HOW, c.how);
            EXPECT_EQ(c.amount, Shown(page, IDC_BOX_WIDTH_AMOUNT)) << c.how;
            EXPECT_EQ(c.percent, Shown(page, IDC_BOX_WIDTH_PERCENT)) << c.how;
            EXPECT_EQ(c.ofBox, Shown(page, IDC_BOX_WIDTH_OF_BOX)) << c.how;
            // The box list must be disabled as well as hidden when it is not used.
            EXPECT_EQ(c.ofBox, ItemEnabled(page, IDC_BOX_WIDTH_OF_BOX)) << c.how;
        }
        // The "Box:" of a position is enabled only for a relation to a box.
        EXPECT_FALSE(ItemEnabled(page, IDC_BOX_HPOS_BOX));
        // The BOXREL_ values are item indexes too.
        ChooseItem(page, IDC_BOX_HPOS_RELATION, BOXREL_ALIGN_NEAR_SIDE);
        EXPECT_TRUE(ItemEnabled(page, IDC_BOX_HPOS_BOX));
        EXPECT_TRUE(Shown(page, IDC_BOX_HPOS_BOX));
        return IDCANCEL;
    });
}

TEST_F(BoxSheet, OkGivesTheBoxTheNewAmountsAndCancelNothing)
{
    BOOL changed = Edit([&](CWnd* sheet) {
        SheetOf(sheet)->SetActivePage(0);
        CWnd* page = SheetOf(sheet)->GetActivePage();
        // The choice goes first, since it decides which of the height's fields are in use.
        ChooseItem(page, IDC_BOX_HEIGHT_HOW, BOXPOS_BOX_PERCENT);
        TypeInto(page, IDC_BOX_HEIGHT_PERCENT, "40");
        ChooseItem(page, IDC_BOX_HEIGHT_OF_BOX, 1);
        Press(page, IDC_BOX_STRETCH_HEIGHT);
        return PressOk(sheet);
    });
    EXPECT_TRUE(changed);
    EXPECT_EQ(BOXPOS_BOX_PERCENT, Title()->m_data.m_height.m_nHow);
    EXPECT_STREQ("40", Title()->m_data.m_height.m_percent.Format());
    // The list's item 1 is stored as the box's id, 2, and not as its index.
    EXPECT_EQ(2, Title()->m_data.m_height.m_nBoxId);
    EXPECT_TRUE(Title()->m_data.m_bStretchHeight);

    // The whole saved text is kept, so the comparison after Cancel covers everything the box saves
    // and not just the height.
    const CString before = Title()->SaveToString();
    changed = Edit([&](CWnd* sheet) {
        SheetOf(sheet)->SetActivePage(0);
        // The height is a percentage by now and 10 is an acceptable value, so Cancel alone is what
        // keeps it out of the box.
        TypeInto(SheetOf(sheet)->GetActivePage(), IDC_BOX_HEIGHT_PERCENT, "10");
        return IDCANCEL;
    });
    EXPECT_FALSE(changed);
    EXPECT_STREQ(before, Title()->SaveToString());
}

TEST_F(BoxSheet, AHeightOfMoreThanAHundredPercentIsRefused)
{
    CRefusal refusal;
    BOOL changed = Edit([&](CWnd* sheet) {
        SheetOf(sheet)->SetActivePage(0);
        CWnd* page = SheetOf(sheet)->GetActivePage();
        ChooseItem(page, IDC_BOX_HEIGHT_HOW, BOXPOS_PAGE_PERCENT);
        TypeInto(page, IDC_BOX_HEIGHT_PERCENT, "150");
        // The sheet stays open after the refusal, so the answer still has to close it, which the
        // IDCANCEL does.
        refusal = PressOkExpectingRefusal(sheet, "percentage between 0% and 100% is expected");
        return IDCANCEL;
    });
    EXPECT_FALSE(changed);
    // The text "(no message)" stands for a refusal without a message box, so this proves that the
    // user was told the reason.
    EXPECT_STRNE("(no message)", refusal.strBox);
    // The focus goes to the field with the wrong value, so the user can correct it at once.
    EXPECT_EQ(UINT(IDC_BOX_HEIGHT_PERCENT), refusal.nFocus);
    EXPECT_TRUE(refusal.bStillOpen);
}

TEST_F(BoxSheet, ACircularRelationKeepsThePageOpen)
{
    CRefusal refusal;
    BOOL changed = Edit([&](CWnd* sheet) {
        SheetOf(sheet)->SetActivePage(0);
        CWnd* page = SheetOf(sheet)->GetActivePage();
        ChooseItem(page, IDC_BOX_HPOS_RELATION, BOXREL_AFTER_BOX);
        // Title would follow Body while Body follows Title, and neither position could be worked
        // out.
        ChooseItem(page, IDC_BOX_HPOS_BOX, 1); // Body, itself to the right of Title
        refusal = PressOkExpectingRefusal(sheet, "circular dependencies on the position or size of 'Title'");
        return IDCANCEL;
    });
    EXPECT_FALSE(changed);
    EXPECT_STRNE("(no message)", refusal.strBox);
    EXPECT_TRUE(refusal.bStillOpen);
    // The refused relation stayed in the sheet; the box still has the one it started with.
    EXPECT_EQ(BOXREL_FROM_NEAR_MARGIN, Title()->m_data.m_horzPos.m_nRelation);
}

TEST_F(BoxSheet, RenamingRefusesAnotherBoxsNameInAnyCase)
{
    struct Case {
        const char* name;
        BOOL accepted;
    };
    // "title" is the box's own name in another case and is allowed, "BODY" clashes with Body when
    // case is ignored, the empty name is refused, and "Heading" is free.
    const Case cases[] = {{"title", TRUE}, {"BODY", FALSE}, {"", FALSE}, {"Heading", TRUE}};
    CStringArray names;
    names.Add("Title");
    names.Add("Body");
    for (const Case& c : cases) {
        CBoxPageRenameDlg dialog("Title", names, nullptr);
        dialog.m_bAllowEmpty = FALSE;
        // ValidateText returns the message to show, so an empty result means that the name is
        // accepted.
        EXPECT_EQ(c.accepted, dialog.ValidateText(c.name).IsEmpty()) << c.name;
    }
    CBoxPageRenameDlg dialog("Title", names, nullptr);
    // The message quotes the name as it was typed, 'body', and not the existing box's spelling.
    EXPECT_STREQ("'body' is already used - please use a different name", dialog.ValidateText("body"));
    EXPECT_STREQ("You must enter some text in the box", dialog.ValidateText(""));
}

TEST_F(BoxSheet, RenameTakesTheNewNameIntoTheCaptionAndTheBox)
{
    CString caption, prompt;
    // Starts as TRUE so that the test fails if the rename dialog never runs.
    BOOL okForTaken = TRUE;
    BOOL changed = Edit([&](CWnd* sheet) {
        SheetOf(sheet)->SetActivePage(0);
        CWnd* page = SheetOf(sheet)->GetActivePage();
        // Queued from inside the sheet's own answer: pressing the button opens the second dialog
        // on top of the sheet and returns when that one has closed.
        AfxPushModalAnswer("Rename", [&](CWnd* dialog) {
            prompt = ItemText(dialog, IDC_GET_TEXT_PROMPT);
            TypeInto(dialog, IDC_GET_TEXT_EDIT, "body");
            // Read between the two names, while the taken one is still in the field; the next text
            // enables OK again.
            okForTaken = ItemEnabled(dialog, IDOK);
            TypeInto(dialog, IDC_GET_TEXT_EDIT, "Heading");
            KeepPicture(dialog, "box-rename");
            return PressOk(dialog);
        });
        Press(page, IDC_BOX_RENAME);
        // The sheet is still open here, so the caption follows the rename at once, while the box
        // gets its name with the sheet's OK.
        sheet->GetWindowText(caption);
        return PressOk(sheet);
    });
    EXPECT_TRUE(changed);
    EXPECT_STREQ("&Please enter the new name:", prompt) << "with its letter";
    EXPECT_FALSE(okForTaken);
    EXPECT_STREQ("Heading Box Properties", caption);
    EXPECT_STREQ("Heading", Title()->m_data.m_strName);
}

TEST_F(BoxSheet, AFormTextThatDoesNotReadKeepsTheSheetShut)
{
    AfxPushModalAnswer("Box Properties", IDOK);
    EXPECT_FALSE(
        Title()->EditProperties(&m_form, nullptr, SHEET_NO_RECORD, nullptr, "Form", "not a form", m_names, m_ids));
    // FALSE would also be the result of a cancelled sheet. The answer still waiting in the queue
    // shows that no sheet opened at all.
    EXPECT_EQ(1, AfxGetModalAnswerCount());
}

// ---- the pages of the text boxes

TEST_F(BoxSheet, TheContentsPageEditsASimpleTextBox)
{
    static_cast<CSimpleTextBox*>(Title())->m_textData.m_strText = "Certificate";
    CString shown;
    BOOL changed = Edit([&](CWnd* sheet) {
        // The sheet opens on this page, so it needs no SetActivePage.
        CWnd* page = SheetOf(sheet)->GetActivePage();
        shown = ItemText(page, IDC_SIMPLE_TEXT_TEXT);
        page->SetDlgItemText(IDC_SIMPLE_TEXT_TEXT, "Pedigree of <Name>");
        ChooseItem(page, IDC_SIMPLE_TEXT_JUSTIFY, 2);
        ChooseItem(page, IDC_SIMPLE_TEXT_POSITION, 7);
        Press(page, IDC_SIMPLE_TEXT_SIDEWAYS);
        KeepPicture(page, "box-contents-page");
        // Runs after the choices above, so item 2 is the chosen one and the field must show image
        // 67. In the list of positions item 7 is chosen, which is image 68 + 7 = 75.
        ExpectListPictures(page, {IDC_SIMPLE_TEXT_JUSTIFY, {65, 66, 67}, "box-contents-justifications"});
        ExpectListPictures(page,
                           {IDC_SIMPLE_TEXT_POSITION, {68, 69, 70, 71, 72, 73, 74, 75, 76}, "box-contents-positions"});
        return PressOk(sheet);
    });
    EXPECT_TRUE(changed);
    EXPECT_STREQ("Certificate", shown);
    const CSimpleTextBoxData& data = static_cast<CSimpleTextBox*>(Title())->m_textData;
    EXPECT_STREQ("Pedigree of <Name>", data.m_strText);
    EXPECT_EQ(2, data.m_nJustify);
    // The anchor is stored as the item's index, so the order of the list is part of what the box
    // saves.
    EXPECT_EQ(7, data.m_nAnchor);
    EXPECT_TRUE(data.m_bSideways);
}

TEST_F(BoxSheet, TheTextAreasPageEditsATextBoxsCells)
{
    // Uses a form of its own with a single CTextBox, because the fixture's boxes are simple text
    // boxes and have a different page.
    CDocForm form;
    auto* notes = new CTextBox;
    notes->m_data.m_strName = "Notes";
    notes->m_textData.m_textArea.m_astrTexts[0] = "Middle";
    form.AddBox(notes);
    CStringArray names;
    names.Add("Notes");
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(notes->m_data.m_nId));
    CString shown, tab;
    AfxPushModalAnswer("Notes Box Properties", [&](CWnd* sheet) {
        CWnd* page = SheetOf(sheet)->GetActivePage();
        tab = static_cast<CPropertyPage*>(page)->GetTabText();
        shown = ItemText(page, TEXT_AREA_TEXT_IDS[0]);
        // The control ids are looked up by cell, so index 6 here and m_astrTexts[6] below are the
        // same cell.
        page->SetDlgItemText(TEXT_AREA_TEXT_IDS[6], "Bred by Wendover");
        ChooseItem(page, TEXT_AREA_JUSTIFY_IDS[6], 1);
        KeepPicture(page, "box-text-areas-page");
        // Cell 0 still has its initial justification and cell 6 the one chosen above, so the field
        // is checked both untouched and changed.
        for (int cell : {0, 6})
            ExpectListPictures(page,
                               {static_cast<UINT>(TEXT_AREA_JUSTIFY_IDS[cell]),
                                {65, 66, 67},
                                cell == 0 ? "box-text-areas-justifications" : "box-text-areas-justifications-nw"});
        return PressOk(sheet);
    });
    EXPECT_TRUE(
        notes->EditProperties(&form, nullptr, SHEET_NO_RECORD, nullptr, "Form", form.SaveToString(), names, ids));
    EXPECT_STREQ("&Text Areas", tab);
    EXPECT_STREQ("Middle", shown);
    EXPECT_STREQ("Bred by Wendover", notes->m_textData.m_textArea.m_astrTexts[6]);
    EXPECT_EQ(1, notes->m_textData.m_textArea.m_anJustify[6]);
}

// ---- the border page

TEST_F(BoxSheet, ABuiltInStyleLocksTheFieldsUntilCustomised)
{
    // The box stores a copy of the frame's values; the page finds the matching built-in style from
    // them and selects it in the list.
    Title()->m_data.m_frame = *FindFrameStyle("Frame - Double Line");
    CString selected;
    BOOL changed = Edit([&](CWnd* sheet) {
        CWnd* page = BorderPage(sheet);
        EXPECT_TRUE(Checked(page, IDC_FRAME_STANDARD));
        auto* list = static_cast<CComboBox*>(page->GetDlgItem(IDC_FRAME_STANDARD_LIST));
        list->GetLBText(list->GetCurSel(), selected);
        for (UINT id : {IDC_FRAME_EDGE_TOP, IDC_FRAME_LINE_SIZE, IDC_FRAME_CORNER_SIZE, IDC_FRAME_EDGE_PAD_X})
            EXPECT_FALSE(ItemEnabled(page, id)) << id;
        // These two choose which line or corner is displayed and change nothing, so they stay
        // usable while the style's values are locked.
        EXPECT_TRUE(ItemEnabled(page, IDC_FRAME_LINE_NUMBER));
        EXPECT_TRUE(ItemEnabled(page, IDC_FRAME_CORNER_POS));
        KeepPicture(page, "box-border-standard");
        Press(page, IDC_FRAME_CUSTOMISED);
        EXPECT_FALSE(ItemEnabled(page, IDC_FRAME_STANDARD_LIST));
        for (UINT id : {IDC_FRAME_EDGE_TOP, IDC_FRAME_LINE_SIZE, IDC_FRAME_LINE_STYLE, IDC_FRAME_CORNER_SIZE})
            EXPECT_TRUE(ItemEnabled(page, id)) << id;
        // Customising starts from the style's own values, so the edges remain ticked as they were.
        EXPECT_TRUE(Checked(page, IDC_FRAME_EDGE_TOP));
        return PressOk(sheet);
    });
    EXPECT_STREQ("Frame - Double Line", selected);
    // Unlocking the fields alters no value, so OK reports no change and the frame still equals the
    // built-in one.
    EXPECT_FALSE(changed);
    EXPECT_TRUE(Title()->m_data.m_frame.IsEqual(*FindFrameStyle("Frame - Double Line")));
}

TEST_F(BoxSheet, TheLineNumberShowsOneOfNineLines)
{
    // These measures match no built-in style, so the page opens as customised with its fields
    // unlocked.
    Title()->m_data.m_frame.SetSingleLine(BoxInches(0.02), BoxInches(0.05), RGB(0, 0, 0));
    struct Case {
        const char* typed;
        int shownLine; // 0-based
    };
    // Lines are numbered from 1 to 9 for the user and from 0 inside, so "3" gives index 2. "10"
    // and "0" are out of range and show the first line. The last case returns to the first line,
    // which the checks after the loop are about.
    const Case cases[] = {{"10", 0}, {"0", 0}, {"3", 2}, {"1", 0}};
    BOOL changed = Edit([&](CWnd* sheet) {
        CWnd* page = BorderPage(sheet);
        auto* border = static_cast<CBoxFramePage*>(page);
        EXPECT_TRUE(Checked(page, IDC_FRAME_CUSTOMISED));
        // Typed before the line number changes, to show that moving to another line and back keeps
        // the value.
        TypeInto(page, IDC_FRAME_LINE_SIZE, "0.1");
        for (const Case& c : cases) {
            TypeInto(page, IDC_FRAME_LINE_NUMBER, c.typed);
            EXPECT_EQ(c.shownLine, border->m_ctrls.m_nCurrentLine) << c.typed;
        }
        // the first line kept the width typed before leaving it
        EXPECT_STREQ("0.1 in", ItemText(page, IDC_FRAME_LINE_SIZE));
        // a line of no width has no style, stretch, tiling or colour
        TypeInto(page, IDC_FRAME_LINE_SIZE, "0");
        for (UINT id : {IDC_FRAME_LINE_STYLE, IDC_FRAME_LINE_STRETCH, IDC_FRAME_LINE_TILING, IDC_FRAME_LINE_COLOUR})
            EXPECT_FALSE(ItemEnabled(page, id)) << id;
        // Gives the line its width back, so the fade is typed for a line that is drawn; this is
        // also the 0.1 that the box holds after OK.
        TypeInto(page, IDC_FRAME_LINE_SIZE, "0.1");
        TypeInto(page, IDC_FRAME_LINE_FADE, "-");
        // m_editFrame is the page's working copy, so typed values are seen there at once and reach
        // the box with OK. A lone minus reads as 100, and letters without a number as 0.
        EXPECT_STREQ("100", border->m_ctrls.m_editFrame.m_lines[0].m_fade.Format());
        TypeInto(page, IDC_FRAME_LINE_FADE, "abc");
        EXPECT_STREQ("0", border->m_ctrls.m_editFrame.m_lines[0].m_fade.Format());
        TypeInto(page, IDC_FRAME_LINE_FADE, "100%");
        KeepPicture(page, "box-border-custom");
        ExpectListPictures(page, {IDC_FRAME_LINE_TILING, {90, 91, 92}, "box-border-tilings"});
        return PressOk(sheet);
    });
    EXPECT_TRUE(changed);
    EXPECT_STREQ("0.1", Title()->m_data.m_frame.m_lines[0].m_width.Format());
}

TEST_F(BoxSheet, CornersChangeTogetherUnlessSetSeparately)
{
    Edit([&](CWnd* sheet) {
        CWnd* page = BorderPage(sheet);
        auto* border = static_cast<CBoxFramePage*>(page);
        // an empty frame is the built-in "No Frame Or Separator"
        EXPECT_TRUE(Checked(page, IDC_FRAME_STANDARD));
        // A built-in style keeps the corner fields locked, so this must come before any typing.
        Press(page, IDC_FRAME_CUSTOMISED);
        EXPECT_FALSE(Checked(page, IDC_FRAME_CORNER_SEPARATELY));
        EXPECT_FALSE(ItemEnabled(page, IDC_FRAME_CORNER_POS));
        TypeInto(page, IDC_FRAME_CORNER_SIZE, "0.25");
        // While the corners are not set separately, one typed size goes to each of them.
        for (const CFrameCorner& corner : border->m_ctrls.m_editFrame.m_corners)
            EXPECT_STREQ("0.25", corner.m_size.Format());
        Press(page, IDC_FRAME_CORNER_SEPARATELY);
        EXPECT_TRUE(ItemEnabled(page, IDC_FRAME_CORNER_POS));
        // the corners by their anchors: North-West, North-East, South-West, South-East
        ExpectListPictures(page, {IDC_FRAME_CORNER_POS, {74, 73, 76, 75}, "box-border-corners"});
        ChooseItem(page, IDC_FRAME_CORNER_POS, 3); // South-East
        // The list holds four corners in its own order, so item 3 is not the corner's number.
        // South-East is anchor 7, which agrees with its picture: 68 + 7 = 75 in the list of
        // positions.
        EXPECT_EQ(7, border->m_ctrls.m_nCurrentCorner);
        TypeInto(page, IDC_FRAME_CORNER_SIZE, "0.5");
        // North-West keeps the size given to all corners, which shows that the second size went to
        // the chosen corner alone.
        EXPECT_STREQ("0.25", border->m_ctrls.m_editFrame.m_corners[FRAME_NW].m_size.Format());
        EXPECT_STREQ("0.5", border->m_ctrls.m_editFrame.m_corners[FRAME_SE].m_size.Format());
        return IDCANCEL;
    });
}

} // namespace
