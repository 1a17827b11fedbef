// The two-list transfer control driven in a dialog: Add and Remove move the
// selected item and select it in the other list, Up and Down follow the
// selection, a double click transfers.
#include "ui/my_list_box_pair.h"

#include "platform/core/win_resource.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_styles.h"
#include "tests/ui/ui_test_support.h"
#include "ui/my_dialog.h"

#include "platform/gui/dc.h"

#include <gtest/gtest.h>

#include "tests/support/window_pictures.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const UINT kTemplate = 7950;
enum {
    kAvailable = 400,
    kChosen,
    kAdd,
    kRemove,
    kUp,
    kDown
};

void RegisterTemplate()
{
    DialogTemplateInfo info;
    info.style = DS_SETFONT | WS_POPUP | WS_CAPTION;
    info.cx = 240;
    info.cy = 120;
    info.caption = "Columns";
    info.hasFont = true;
    info.faceName = "MS Sans Serif";
    auto add = [&info](const char* cls, DWORD style, int id, int x, int y, int cx, int cy, const char* text = "") {
        DialogItemInfo item;
        item.className = cls;
        item.style = WS_CHILD | WS_VISIBLE | style;
        item.x = x;
        item.y = y;
        item.cx = cx;
        item.cy = cy;
        item.id = static_cast<UINT>(id);
        item.text = text;
        info.items.push_back(item);
    };
    add("LISTBOX", LBS_NOTIFY, kAvailable, 5, 5, 90, 100);
    add("BUTTON", BS_OWNERDRAW, kAdd, 100, 10, 40, 14, "&Add");
    add("BUTTON", BS_OWNERDRAW, kRemove, 100, 30, 40, 14, "&Remove");
    add("LISTBOX", LBS_NOTIFY, kChosen, 145, 5, 90, 100);
    add("BUTTON", BS_OWNERDRAW, kUp, 100, 60, 40, 14, "&Up");
    add("BUTTON", BS_OWNERDRAW, kDown, 100, 80, 40, 14, "&Down");
    static std::vector<BYTE> bytes = AfxBuildDialogTemplate(info);
    AfxRegisterResource(RT_DIALOG, kTemplate, bytes.data(), static_cast<DWORD>(bytes.size()));
}

CListBoxPairIds Ids()
{
    CListBoxPairIds ids;
    ids.available = kAvailable;
    ids.chosen = kChosen;
    ids.add = kAdd;
    ids.remove = kRemove;
    ids.up = kUp;
    ids.down = kDown;
    return ids;
}

class CColumnsDlg : public CMyDialog {
public:
    CColumnsDlg() : CMyDialog(kTemplate, nullptr) {}
    CMyListBoxPair m_pair;
    BOOL OnInitDialog() override
    {
        CMyDialog::OnInitDialog();
        for (const char* name : {"Breed", "Dam", "Sire"})
            m_pair.m_available.AddString(name);
        m_pair.LinkDependentButtons(Ids());
        return TRUE;
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CMyDialog::DoDataExchange(pDX);
        m_pair.DoDataExchange(pDX, Ids());
    }
};

std::vector<std::string> Items(CMyListBox& box)
{
    std::vector<std::string> items;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString text;
        box.GetItemText(i, text);
        items.push_back(static_cast<const char*>(text));
    }
    return items;
}

void Select(CMyListBox& box, int index)
{
    box.SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index));
    box.m_depCtrls.Update();
}

TEST(ListBoxPair, TransfersAndButtonStates)
{
    RegisterTemplate();
    CColumnsDlg dialog;
    CMyListBoxPair& pair = dialog.m_pair;
    AfxClearModalAnswers();
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        EXPECT_FALSE(pair.m_add.IsWindowEnabled());
        EXPECT_FALSE(pair.m_remove.IsWindowEnabled());
        Select(pair.m_available, 1);
        EXPECT_TRUE(pair.m_add.IsWindowEnabled());
        ClickButton(wnd, kAdd);
        EXPECT_EQ((std::vector<std::string>{"Breed", "Sire"}), Items(pair.m_available));
        EXPECT_EQ((std::vector<std::string>{"Dam"}), Items(pair.m_chosen));
        EXPECT_EQ(0, pair.m_chosen.GetCurSel());
        EXPECT_TRUE(pair.m_remove.IsWindowEnabled());
        // A double click on the available list transfers too.
        Select(pair.m_available, 0);
        wnd->SendMessage(WM_COMMAND, MAKEWPARAM(kAvailable, LBN_DBLCLK),
                         reinterpret_cast<LPARAM>(pair.m_available.GetSafeHwnd()));
        EXPECT_EQ((std::vector<std::string>{"Sire"}), Items(pair.m_available));
        EXPECT_EQ(2, pair.m_chosen.GetCount());
        // Two chosen items, the first selected: Up off, Down on.
        Select(pair.m_chosen, 0);
        EXPECT_FALSE(pair.m_up.IsWindowEnabled());
        EXPECT_TRUE(pair.m_down.IsWindowEnabled());
        ClickButton(wnd, kDown);
        EXPECT_EQ((std::vector<std::string>{"Breed", "Dam"}), Items(pair.m_chosen));
        // Removing every chosen item disables Remove.
        Select(pair.m_chosen, 0);
        ClickButton(wnd, kRemove);
        Select(pair.m_chosen, 0);
        ClickButton(wnd, kRemove);
        EXPECT_EQ(0, pair.m_chosen.GetCount());
        EXPECT_EQ(3, pair.m_available.GetCount());
        EXPECT_FALSE(pair.m_remove.IsWindowEnabled());
        return IDCANCEL;
    });
    dialog.DoModal();
}

TEST(ListBoxPair, ButtonsShowTheirTextsWholeInTheDialogFont)
{
    RegisterTemplate();
    CColumnsDlg dialog;
    CMyListBoxPair& pair = dialog.m_pair;
    AfxClearModalAnswers();
    AfxPushModalAnswer("", [&](CWnd*) {
        for (CMyButton* button : {&pair.m_add, &pair.m_remove, &pair.m_up, &pair.m_down}) {
            CString caption;
            button->GetWindowText(caption);
            caption.Remove('&');
            SCOPED_TRACE(static_cast<const char*>(caption));
            QImage shown = GrabPicture(*button, "pair_button_" + std::string(caption));
            EXPECT_FALSE(shown.isNull());
            if (shown.isNull())
                continue;
            // The ink of the caption is as wide as the caption in the
            // button's own font, and clear of the button's edges.
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            CFont* old = dc.SelectObject(button->GetFont());
            int width = dc.GetTextExtent(caption).cx;
            dc.SelectObject(old);
            QRect inside = shown.rect().adjusted(3, 3, -3, -3);
            QRgb face = CommonColour(shown, inside);
            int left = inside.right(), right = inside.left();
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    if (ColourDistance(shown.pixel(x, y), face) > 64) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            EXPECT_LE(left, right) << "the caption shows";
            EXPECT_NEAR(right - left + 1, width, 3);
            EXPECT_GT(left, inside.left()) << "not cut on the left";
            EXPECT_LT(right, inside.right()) << "not cut on the right";
        }
        return IDCANCEL;
    });
    dialog.DoModal();
}

} // namespace
