// Link controls driven headless: a sire's list offers males and a dam's females, a letter
// typed on any button opens the list at that letter, Enter links the record, the X clears
// it (stored as missing), an empty list is explained instead of shown, a renamed record
// shows its new name in every group.
#include "records/ref_ctrls.h"
#include "records/ref_ctrls_base_dlg.h"

#include "platform/core/win_resource.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_styles.h"
#include "platform/gui/window_table_qt.h"
#include "record_ui/reg_index_popup_wnd.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/records/records_test_util.h"
#include "tests/support/command_image_pixels.h"
#include "tests/support/modal_windows_guard.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "ui/list_preferences.h"
#include "ui/ui_globals.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const UINT kRefDlg = 7801;
const int kSire = 7810, kDam = 7820, kOwner = 7830;

void AddItem(DialogTemplateInfo& info, const char* pszClass, DWORD dwStyle, int x, int y, int cx, int cy,
             const char* pszText, int nId)
{
    DialogItemInfo item;
    item.className = pszClass;
    item.style = WS_CHILD | WS_VISIBLE | dwStyle;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.text = pszText;
    item.id = nId;
    info.items.push_back(item);
}

// Label, select button, X, details, * for each of the three links.
void RegisterRefDialog()
{
    DialogTemplateInfo info;
    info.style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    info.cx = 230;
    info.cy = 90;
    info.caption = "Links";
    info.hasFont = true;
    info.faceName = "MS Sans Serif";
    const char* labels[] = {"&Sire:", "&Dam:", "&Owner:"};
    const int ids[] = {kSire, kDam, kOwner};
    for (int i = 0; i < 3; ++i) {
        const int y = 8 + 18 * i;
        AddItem(info, "STATIC", 0, 7, y + 2, 30, 8, labels[i], ids[i] - 1);
        AddItem(info, "BUTTON", BS_OWNERDRAW | WS_TABSTOP, 40, y, 130, 14, "", ids[i]);
        AddItem(info, "BUTTON", BS_OWNERDRAW | WS_TABSTOP, 172, y, 14, 14, "", ids[i] + 1);
        AddItem(info, "BUTTON", BS_OWNERDRAW | WS_TABSTOP, 188, y, 14, 14, "", ids[i] + 2);
        AddItem(info, "BUTTON", BS_OWNERDRAW | WS_TABSTOP, 204, y, 14, 14, "", ids[i] + 3);
    }
    AddItem(info, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 116, 70, 50, 14, "OK", IDOK);
    AddItem(info, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 170, 70, 50, 14, "Cancel", IDCANCEL);
    static std::vector<BYTE> kept = AfxBuildDialogTemplate(info);
    AfxRegisterResource(RT_DIALOG, kRefDlg, kept.data(), static_cast<DWORD>(kept.size()));
}

class CTestRefDlg : public CRefCtrlsBaseDlg {
public:
    CTestRefDlg(CKnDoc& doc) : CRefCtrlsBaseDlg(kRefDlg), m_doc(doc)
    {
        m_refCtrlsList.Add(&sire);
        m_refCtrlsList.Add(&dam);
        m_refCtrlsList.Add(&owner);
    }
    BOOL OnInitDialog() override
    {
        sire.Create(this, kSire, &m_doc.GetAnimals(), REFCTRLS_MALES | REFCTRLS_NEW_HINT, 1, 0, nullptr, pszSireIndex,
                    nullptr);
        dam.Create(this, kDam, &m_doc.GetAnimals(), REFCTRLS_FEMALES | REFCTRLS_NEW_HINT, 2, 0, nullptr, nullptr,
                   nullptr);
        owner.Create(this, kOwner, &m_doc.GetContacts(), 0, 0, 0, "No owner", "d-uniq", nullptr);
        CRefCtrlsBaseDlg::OnInitDialog();
        sire.Setup(this, kSire, &m_doc.GetAnimals(), 0, 0, 0, nullptr, nullptr, nullptr);
        dam.Setup(this, kDam, &m_doc.GetAnimals(), 0, 0, 0, nullptr, nullptr, nullptr);
        owner.Setup(this, kOwner, &m_doc.GetContacts(), 0, 0, 0, nullptr, nullptr, nullptr);
        return TRUE;
    }

    CAnimalRefCtrls sire, dam;
    CContactRefCtrls owner;
    // The sire's list; none: the males'.
    const char* pszSireIndex = nullptr;
    DWORD nSire = NO_RECORD, nDam = NO_RECORD, nOwner = NO_RECORD;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CRefCtrlsBaseDlg::DoDataExchange(pDX);
        sire.DDX(pDX, kSire, nSire, "sire");
        dam.DDX(pDX, kDam, nDam, "dam");
        owner.DDX(pDX, kOwner, nOwner, "owner");
    }

    CKnDoc& m_doc;
};

// The record list open where the focus is, or null.
CRegIndexListWnd* OpenList() { return dynamic_cast<CRegIndexListWnd*>(CWnd::FromHandle(::GetFocus())); }

void TypeChar(CWnd* pWnd, char c) { pWnd->SendMessage(WM_CHAR, WPARAM(c), 0); }

// A press and release of the left mouse button in a window (at its middle unless told
// where), as Qt delivers them.
void ClickWithTheMouse(CWnd* pWnd, int x = -1, int y = -1)
{
    QWidget* pWidget = QtWidgetFromHwnd(pWnd->GetSafeHwnd());
    ASSERT_NE(pWidget, nullptr);
    const QPointF at(x >= 0 ? x : pWidget->width() / 2, y >= 0 ? y : pWidget->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, pWidget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, pWidget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(pWidget, &press);
    QApplication::sendEvent(pWidget, &release);
}

class RefCtrls : public RecordsTest, protected CModalWindowsGuard {
protected:
    static void SetUpTestSuite()
    {
        RecordsTest::SetUpTestSuite();
        RegisterRefDialog();
    }
    void SetUp() override
    {
        m_pDoc = NewDatabase();
        m_nAsh = AddAnimal(*m_pDoc, "Ash", 1);
        m_nBramble = AddAnimal(*m_pDoc, "Bramble", 0);
        m_nBrock = AddAnimal(*m_pDoc, "Brock", 1);
        m_nBriar = AddAnimal(*m_pDoc, "Briar", 0);
        m_nSmith = AddContact(*m_pDoc, "Mrs", "Ann", "Smith");
    }

    std::unique_ptr<CKnDoc> m_pDoc;
    DWORD m_nAsh = NO_RECORD, m_nBramble = NO_RECORD, m_nBrock = NO_RECORD, m_nBriar = NO_RECORD, m_nSmith = NO_RECORD;
};

TEST_F(RefCtrls, ALetterOpensTheSiresOrDamsListAtThatLetterAndEnterLinksTheRecord)
{
    CTestRefDlg dlg(*m_pDoc);
    CString sireIndex, damIndex, sireText;
    DWORD nSireAtB = NO_RECORD, nDamAtB = NO_RECORD;
    BOOL bChangedByUser = FALSE;
    AfxPushModalAnswer("Links", [&](CWnd* pDlg) {
        TypeChar(pDlg->GetDlgItem(kSire + 1), 'b');
        AfxPumpUntilIdle();
        if (CRegIndexListWnd* pList = OpenList()) {
            sireIndex = pList->GetIndex()->GetName();
            nSireAtB = pList->GetSelectedRecordNo();
            pList->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
            AfxPumpUntilIdle();
        }
        sireText = ItemText(pDlg, kSire);
        bChangedByUser = dlg.sire.m_bChangedByUser;
        pDlg->GetDlgItem(kDam)->SetFocus();
        TypeChar(pDlg->GetDlgItem(kDam), 'B');
        AfxPumpUntilIdle();
        if (CRegIndexListWnd* pList = OpenList()) {
            damIndex = pList->GetIndex()->GetName();
            nDamAtB = pList->GetSelectedRecordNo();
            pList->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
            AfxPumpUntilIdle();
        }
        KeepPicture(pDlg, "ref-ctrls");
        return PressOk(pDlg);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_STREQ("d-a-male-byname", sireIndex);
    EXPECT_EQ(m_nBrock, nSireAtB);
    EXPECT_STREQ("d-a-female-byname", damIndex);
    EXPECT_EQ(m_nBramble, nDamAtB);
    EXPECT_EQ(m_nBrock, dlg.nSire);
    EXPECT_STREQ(m_pDoc->GetAnimals().GetRecordName(m_nBrock), sireText);
    EXPECT_TRUE(bChangedByUser);
    EXPECT_EQ(NO_RECORD, dlg.nDam);
}

// A click with the mouse on the field opens its list, as Space does: sire, dam and owner.
TEST_F(RefCtrls, AClickOnTheFieldOpensItsList)
{
    CTestRefDlg dlg(*m_pDoc);
    std::vector<std::string> opened;
    AfxPushModalAnswer("Links", [&](CWnd* pDlg) {
        for (int nId : {kSire, kDam, kOwner}) {
            ClickWithTheMouse(pDlg->GetDlgItem(nId));
            AfxPumpUntilIdle();
            CRegIndexListWnd* pList = OpenList();
            opened.emplace_back(pList != nullptr ? LPCTSTR(pList->GetIndex()->GetName()) : "");
            if (nId == kSire)
                KeepPicture(pDlg, "ref-ctrls-clicked-sire");
            if (pList != nullptr) {
                pList->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
                AfxPumpUntilIdle();
            }
        }
        return IDCANCEL;
    });
    dlg.DoModal();
    EXPECT_EQ(opened, (std::vector<std::string>{"d-a-male-byname", "d-a-female-byname", "d-uniq"}));
}

// The keyboard on the field opens its list as on a focused button: Space presses it, a
// letter opens it at that letter (Enter is the dialog's, see below). The list is a pop-up
// without a title bar.
TEST_F(RefCtrls, SpaceOrALetterOnTheFieldOpensItsListWithoutATitleBar)
{
    struct Way {
        int nKey;
        DWORD nSelected; // the record the list starts at
    };
    const Way ways[] = {{Qt::Key_Space, m_nAsh}, {Qt::Key_B, m_nBrock}};
    CTestRefDlg dlg(*m_pDoc);
    std::vector<DWORD> selected;
    std::vector<bool> titled;
    AfxPushModalAnswer("Links", [&](CWnd* pDlg) {
        for (const Way& way : ways) {
            pDlg->GetDlgItem(kSire)->SetFocus();
            EXPECT_TRUE(PressKeyIn("Links", way.nKey));
            AfxPumpUntilIdle();
            CRegIndexListWnd* pList = OpenList();
            selected.push_back(pList != nullptr ? pList->GetSelectedRecordNo() : NO_RECORD);
            if (pList == nullptr)
                continue;
            const Qt::WindowFlags flags = QtWidgetFromHwnd(pList->GetSafeHwnd())->window()->windowFlags();
            titled.push_back(!flags.testFlag(Qt::FramelessWindowHint) && flags.testFlag(Qt::WindowTitleHint));
            pList->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
            AfxPumpUntilIdle();
        }
        return IDCANCEL;
    });
    dlg.DoModal();
    std::vector<DWORD> expected;
    for (const Way& way : ways)
        expected.push_back(way.nSelected);
    EXPECT_EQ(selected, expected);
    EXPECT_EQ(titled, std::vector<bool>(std::size(ways), false));
}

// A record picked from the list with the mouse is confirmed with Enter: the field keeps the
// focus but is no push button to the dialog, so Enter presses OK and does not open the list
// again.
TEST_F(RefCtrls, EnterAfterARecordIsPickedWithTheMousePressesOk)
{
    CTestRefDlg dlg(*m_pDoc);
    BOOL bFieldFocused = FALSE, bListAgain = FALSE;
    AfxPushModalAnswer("Links", [&](CWnd* pDlg) {
        ClickWithTheMouse(pDlg->GetDlgItem(kDam));
        AfxPumpUntilIdle();
        CRegIndexListWnd* pList = OpenList();
        if (pList == nullptr)
            return IDCANCEL;
        // The second row: the list holds the females by name, Bramble and Briar.
        ClickWithTheMouse(pList, 10, pList->m_cyHeader + pList->m_cyRow * 3 / 2);
        AfxPumpUntilIdle();
        bFieldFocused = ::GetFocus() == pDlg->GetDlgItem(kDam)->GetSafeHwnd();
        EXPECT_TRUE(PressKeyIn("Links", Qt::Key_Return));
        AfxPumpUntilIdle();
        // Ended by OK; a list opened instead is closed and the dialog cancelled.
        if (CRegIndexListWnd* pAgain = OpenList()) {
            bListAgain = TRUE;
            pAgain->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
            AfxPumpUntilIdle();
            return IDCANCEL;
        }
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(bFieldFocused);
    EXPECT_FALSE(bListAgain);
    EXPECT_EQ(m_nBriar, dlg.nDam);
}

// The list opens at its field, under it, for the sire and for the dam, and stays there
// when it widens to its names, even while a window manager framing the new window still
// reports it at the corner of the screen.
TEST_F(RefCtrls, TheListOpensUnderItsFieldAndWidensThere)
{
    AddAnimal(*m_pDoc, "Larkspur Comfrey of Quillfeather Hall and the Meadowsweet Glen", 1);
    CTestRefDlg dlg(*m_pDoc);
    std::vector<std::string> misplaced;
    int opened = 0;
    AfxPushModalAnswer("Links", [&](CWnd* pDlg) {
        pDlg->SetWindowPos(nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        PumpEventsFor(30);
        for (int nId : {kSire, kDam}) {
            const std::string role = nId == kSire ? "sire" : "dam";
            CRect rcField;
            pDlg->GetDlgItem(nId)->GetWindowRect(&rcField);
            ClickWithTheMouse(pDlg->GetDlgItem(nId));
            AfxPumpUntilIdle();
            CRegIndexListWnd* pList = OpenList();
            if (pList == nullptr)
                continue;
            ++opened;
            auto check = [&](const char* when) {
                CRect rcList;
                pList->GetWindowRect(&rcList);
                // under the field, moved left only as far as the screen's edge asks
                const int left =
                    std::max(0, std::min(int(rcField.left), int(GetDesktopWorkArea().right) - rcList.Width()));
                const QPoint atScreen = QtWidgetFromHwnd(pList->GetSafeHwnd())->window()->pos();
                if (rcList.left != left || rcList.top != rcField.bottom || atScreen.x() != left ||
                    atScreen.y() != rcField.bottom)
                    misplaced.push_back(role + " " + when + ": at " + std::to_string(atScreen.x()) + "," +
                                        std::to_string(atScreen.y()) + " for a field at " +
                                        std::to_string(rcField.left) + "," + std::to_string(rcField.bottom) +
                                        ", the list placed at " + std::to_string(left));
            };
            check("opened");
            CRect rcBefore;
            pList->GetWindowRect(&rcBefore);
            // The window system tells of the window at the screen's corner, then a wider row is drawn.
            QtWidgetFromHwnd(pList->GetSafeHwnd())->window()->move(0, 0);
            pList->m_cxExtra = 12;
            pList->SendMessage(WM_USER + 35);
            AfxPumpUntilIdle();
            check("widened");
            CRect rcAfter;
            pList->GetWindowRect(&rcAfter);
            EXPECT_EQ(rcAfter.Width(), rcBefore.Width() + 12) << role;
            if (nId == kDam)
                KeepPicture(pDlg, "ref-ctrls-dam-list-at-field");
            pList->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
            AfxPumpUntilIdle();
        }
        return IDCANCEL;
    });
    dlg.DoModal();
    EXPECT_EQ(opened, 2);
    for (const std::string& fault : misplaced)
        ADD_FAILURE() << fault;
}

// A link narrower than a name in its list opens a list wide enough to show the name whole.
TEST_F(RefCtrls, TheListOfANarrowLinkWidensToItsLongestName)
{
    const char* const longName = "Larkspur Comfrey of Quillfeather Hall and the Meadowsweet Glen";
    AddAnimal(*m_pDoc, longName, 1);
    CTestRefDlg dlg(*m_pDoc);
    int cxGroup = 0, cxList = 0, cxName = 0;
    AfxPushModalAnswer("Links", [&](CWnd* pDlg) {
        CRect rcSelect, rcLast;
        pDlg->GetDlgItem(kSire)->GetWindowRect(&rcSelect);
        pDlg->GetDlgItem(kSire + 3)->GetWindowRect(&rcLast);
        cxGroup = rcLast.right - rcSelect.left;
        ClickWithTheMouse(pDlg->GetDlgItem(kSire));
        AfxPumpUntilIdle();
        CRegIndexListWnd* pList = OpenList();
        if (pList == nullptr)
            return IDCANCEL;
        // Every row is drawn once, as it is shown.
        pList->SetCurSel(pList->GetIndex()->GetCount() - 1);
        pList->UpdateWindow();
        AfxPumpUntilIdle();
        CRect rcClient;
        pList->GetClientRect(&rcClient);
        cxList = rcClient.Width();
        CClientDC dc(pList);
        CFont* pOld = dc.SelectObject(GetListFont(FALSE));
        cxName = dc.GetTextExtent(longName).cx;
        dc.SelectObject(pOld);
        GrabPicture(*pList, "ref_ctrls_long_name_list");
        pList->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        AfxPumpUntilIdle();
        return IDCANCEL;
    });
    dlg.DoModal();
    ASSERT_GT(cxName, cxGroup) << "the name is longer than the link is wide";
    EXPECT_GE(cxList, cxName + 2) << "the name shows whole";
}

TEST_F(RefCtrls, TheXClearsTheLinkAndTheButtonsFollowIt)
{
    CTestRefDlg dlg(*m_pDoc);
    dlg.nSire = m_nAsh;
    dlg.nOwner = 0xFFFFF; // not a record: shown as none
    BOOL bClearEnabledBefore = FALSE, bClearEnabledAfter = TRUE, bNewEnabled = FALSE;
    CString emptyText, ownerText;
    AfxPushModalAnswer("Links", [&](CWnd* pDlg) {
        dlg.RefreshControls();
        bClearEnabledBefore = ItemEnabled(pDlg, kSire + 1);
        ownerText = ItemText(pDlg, kOwner);
        Press(pDlg, kSire + 1);
        dlg.RefreshControls();
        bClearEnabledAfter = ItemEnabled(pDlg, kSire + 1);
        bNewEnabled = ItemEnabled(pDlg, kSire + 3);
        emptyText = ItemText(pDlg, kSire);
        return PressOk(pDlg);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(bClearEnabledBefore);
    EXPECT_FALSE(bClearEnabledAfter);
    EXPECT_TRUE(bNewEnabled);
    EXPECT_STREQ("Click here to select", emptyText);
    EXPECT_STREQ("No owner", ownerText);
    EXPECT_EQ(NO_RECORD, dlg.nSire);
    EXPECT_EQ(NO_RECORD, dlg.nOwner);
}

// The details button shows the picture of the link's list: the fathers' and mothers'
// lists their own (the male and female signs), a list without one its register's (an
// animal's head, a person), whatever else the list holds (a list's display code).
TEST_F(RefCtrls, TheDetailsButtonShowsThePictureOfItsList)
{
    struct Case {
        const char* sireIndex; // null: the males'
        int sireImage, damImage, ownerImage;
    };
    const Case kCases[] = {{nullptr, 0xA00, 0xB00, 0x1100}, {"s-a-all-byname", 0x900, 0xB00, 0x1100}};
    ASSERT_EQ(35, m_pDoc->GetAnimals().FindIndexByName("s-a-all-byname")->m_nKindCode);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.sireIndex != nullptr ? c.sireIndex : "males");
        CTestRefDlg dlg(*m_pDoc);
        dlg.pszSireIndex = c.sireIndex;
        dlg.nSire = m_nAsh;
        dlg.nDam = m_nBramble;
        dlg.nOwner = m_nSmith;
        QImage picture;
        AfxPushModalAnswer("Links", [&](CWnd* pDlg) {
            dlg.RefreshControls();
            picture = GrabPicture(*pDlg,
                                  std::string("ref-ctrls-details-") + (c.sireIndex != nullptr ? c.sireIndex : "males"));
            return IDCANCEL;
        });
        dlg.DoModal();
        const std::pair<CRefCtrls*, int> kButtons[] = {
            {&dlg.sire, c.sireImage}, {&dlg.dam, c.damImage}, {&dlg.owner, c.ownerImage}};
        for (const auto& [group, image] : kButtons) {
            EXPECT_EQ(GLYPH_NONE, group->m_detailsButton.m_nGlyph);
            EXPECT_EQ(image, group->m_detailsButton.m_layout.m_nImageNumber);
            EXPECT_EQ(image, group->m_detailsButton.m_layout.m_nDisabledImageNumber);
        }
        ASSERT_FALSE(picture.isNull());
        for (const auto& [group, image] : kButtons) {
            EXPECT_TRUE(ShowsCommandImage(picture, image / 256)) << image;
        }
    }
}

TEST_F(RefCtrls, AnEmptyListIsExplainedInsteadOfShown)
{
    auto pDoc = NewDatabase();
    AddAnimal(*pDoc, "Solo", 1);
    CTestRefDlg dlg(*pDoc);
    CString warning;
    BOOL bSelectEnabled = TRUE;
    AfxPushModalAnswer("Links", [&](CWnd* pDlg) {
        dlg.RefreshControls();
        bSelectEnabled = ItemEnabled(pDlg, kDam);
        AfxPushModalAnswer("There are no", IDOK);
        dlg.dam.OpenList(0);
        const CStringArray& texts = AfxGetAnsweredModalTexts();
        warning = texts.GetSize() > 0 ? texts[texts.GetSize() - 1] : CString();
        return IDCANCEL;
    });
    dlg.DoModal();
    EXPECT_FALSE(bSelectEnabled);
    const CString title = pDoc->GetAnimals().FindIndexByName("d-a-female-byname")->GetTitle();
    EXPECT_NE(-1, warning.Find("There are no " + title + " currently set up.")) << warning.GetString();
    EXPECT_NE(-1, warning.Find("To add a new animal you could click the * button (on the right)."))
        << warning.GetString();
}

TEST_F(RefCtrls, ARenamedRecordShowsItsNewNameInEveryGroup)
{
    CTestRefDlg first(*m_pDoc);
    first.nOwner = m_nSmith;
    CString before, firstAfter, secondAfter;
    AfxPushModalAnswer("Links", [&](CWnd* pFirst) {
        before = ItemText(pFirst, kOwner);
        CTestRefDlg second(*m_pDoc);
        second.nOwner = m_nSmith;
        AfxPushModalAnswer("Links", [&](CWnd* pSecond) {
            Update(*m_pDoc, m_pDoc->GetContacts(), m_nSmith,
                   [](CEnt& ent) { ent.SetTextField(c_str_surname, "Smythe"); });
            CRefCtrls::RefreshAllShowing(&m_pDoc->GetContacts(), m_nSmith);
            firstAfter = ItemText(pFirst, kOwner);
            secondAfter = ItemText(pSecond, kOwner);
            return IDCANCEL;
        });
        second.DoModal();
        return IDCANCEL;
    });
    first.DoModal();
    EXPECT_NE(-1, before.Find("Smith")) << before.GetString();
    EXPECT_NE(-1, firstAfter.Find("Smythe")) << firstAfter.GetString();
    EXPECT_NE(-1, secondAfter.Find("Smythe")) << secondAfter.GetString();
}

} // namespace
