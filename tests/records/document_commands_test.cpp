// The database's own commands: recently used address entries taken apart and put
// together, finding a contact by its names, the e-mail and web-site lists enabled by
// the contacts that have addresses, starting on the contact used last and opening only
// checked addresses, their drop-down menus, a contact's own Send Email and Visit
// Website, the database's properties, and the jump to a record read from a file named
// on the command line.
#include "document/cmd_line_jump.h"
#include "document/contact_address_dlg.h"
#include "document/kn_doc_cmds.h"
#include "document/kn_doc_settings.h"
#include "document/reg_doc_properties_dlg.h"
#include "foundation/string_array_codec.h"
#include "foundation/term_expansion.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/shell.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_api.h"
#include "record_ui/ent_ui.h"
#include "record_ui/reg_index_dlg.h"
#include "records/contact_ent.h"
#include "records/contact_ent_cmds.h"
#include "storage/reg_index.h"
#include "tests/records/records_test_util.h"
#include "tests/support/modal_windows_guard.h"
#include "tests/support/window_pictures.h"
#include "ui/drop_down_menu_host.h"
#include "ui/my_menu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The addresses handed to the shell, in order. RecordOpen appends to it, SetUp empties it and the
// tests read it, so no browser or mail program is started.
std::vector<std::string> g_opened;

// Stands in for the shell launcher and keeps the second argument, which is the address. TRUE
// reports the start as a success.
BOOL RecordOpen(const CString&, const CString& strArgument)
{
    g_opened.emplace_back(strArgument.GetString());
    return TRUE;
}

// A main window that shows drop-down menus: it notes each menu's items and answers the
// scripted menu choice.
class CDropDownTestWnd : public CWnd, public CDropDownMenuHost {
public:
    void PrepareDropDownMenu(CMyPopupMenu* pMenu) override { pMenu->SetOwnerAndPos(this, 0, 0); }
    // Answers with the position of the chosen item counted from 0, or -1 when the menu was
    // dismissed. A choice of ID_DROP_DOWN_ITEM_FIRST + 1 therefore gives 1.
    int TrackDropDownMenu(CMyPopupMenu* pMenu) override
    {
        // Emptied first, so that the two lists describe the last menu shown and not a mixture of
        // several.
        m_texts.clear();
        m_images.clear();
        for (int i = 0; i < pMenu->GetItemCount(); ++i) {
            m_texts.emplace_back(pMenu->GetItem(i)->m_strText.GetString());
            m_images.push_back(pMenu->GetItem(i)->m_nImageCommand);
        }
        const UINT nChosen = pMenu->TrackReturnCmd(0);
        // The 0 of a dismissed menu must be caught before the subtraction, because the command id
        // is unsigned and would wrap round.
        return nChosen != 0 ? int(nChosen - ID_DROP_DOWN_ITEM_FIRST) : -1;
    }
    std::vector<std::string> m_texts;
    std::vector<int> m_images;
};

// Every test starts from three contacts. Hester has an e-mail address only, Tobias a web site
// only, and Orla has both but neither may be opened. Launches end up in g_opened, and dialogs and
// menus are answered by scripts pushed beforehand.
class DocumentCommands : public RecordsTest, protected CModalWindowsGuard {
protected:
    void SetUp() override
    {
        // The launcher is replaced before any command can run, so each address a test opens is
        // recorded.
        AfxSetShellLauncher(&RecordOpen);
        g_opened.clear();
        pDoc = NewDatabase();
        nHester = AddContactWith("Mrs", "Hester", "Quillfeather", "hester@larkspur.example", "");
        // The blanks in Tobias's address are there to show that it is escaped on opening but
        // remembered as it was stored.
        nTobias = AddContactWith("Mr", "Tobias", "Fenwright", "", "www.fenwright.example/goats and kids");
        nOrla = AddContactWith("", "Orla", "Quillfeather", "orla?cc=all@evil.example", "javascript:alert(1)");
        pDoc->SetModifiedFlag(FALSE);
    }
    // The launcher is set for the whole program and not for the fixture, so it has to be taken off
    // again for tests that follow.
    void TearDown() override { AfxSetShellLauncher(nullptr); }
    // Returns a reference into the document's settings, so a test sees changes made by a command
    // without fetching the list again.
    CRecentlyUsedItems& EmailList() { return pDoc->GetKnDocSettings().m_emailAddresses; }
    CRecentlyUsedItems& WebList() { return pDoc->GetKnDocSettings().m_webSites; }
    const CContactEnt* Contact(DWORD nRecord)
    {
        return dynamic_cast<const CContactEnt*>(pDoc->GetContacts().GetEnt(nRecord));
    }
    // An empty text stands for a missing part. Orla's empty title is later found as unset, and
    // Hester's empty web site keeps her out of the web-site index.
    DWORD AddContactWith(const char* pszTitle, const char* pszForenames, const char* pszSurname, const char* pszEmail,
                         const char* pszWeb)
    {
        return StoreNew(*pDoc, pDoc->GetContacts(), [&](CEnt& ent) {
            ent.SetTextField(c_str_title, pszTitle);
            ent.SetTextField(c_str_forename, pszForenames);
            ent.SetTextField(c_str_surname, pszSurname);
            ent.SetTextField(c_stremail_email, pszEmail);
            ent.SetTextField(c_strwebsite_website, pszWeb);
        });
    }
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // when the path is returned. The name is fixed, so a second call in a test overwrites the
    // first file.
    std::string WriteJumpFile(const std::string& strText)
    {
        const std::string strPath = PicturePath("jump.txt");
        std::ofstream(strPath) << strText;
        return strPath;
    }

    std::unique_ptr<CKnDoc> pDoc;
    // Record numbers of the three contacts. SetUp fills them, and the tests use them to tell which
    // row was found or chosen.
    DWORD nHester = NO_RECORD, nTobias = NO_RECORD, nOrla = NO_RECORD;
};

TEST_F(DocumentCommands, RecentAddressEntriesRoundTripAndBadOnesReadEmpty)
{
    // The comma in the surname shows that the parts are encoded and not just joined with a
    // separator.
    const CString strItem = MakeRecentContactItem("Mrs", "Hester", "Quill, feather", "hester@larkspur.example");
    CString strTitle, strForenames, strSurname, strAddress;
    ASSERT_TRUE(SplitRecentContactItem(strItem, strTitle, strForenames, strSurname, strAddress));
    EXPECT_EQ(strTitle, "Mrs");
    EXPECT_EQ(strForenames, "Hester");
    EXPECT_EQ(strSurname, "Quill, feather");
    EXPECT_EQ(strAddress, "hester@larkspur.example");
    const CString strEmpty = MakeRecentContactItem("", "", "", "");
    // An entry with four empty parts is still valid. The return value, and not the empty texts,
    // tells it from a bad one.
    EXPECT_TRUE(SplitRecentContactItem(strEmpty, strTitle, strForenames, strSurname, strAddress));
    EXPECT_TRUE(strAddress.IsEmpty());

    // A good entry is a tag followed by four parts. This list has four strings in all, one too
    // few, and the next has five but starts with the wrong tag.
    CStringArray fourParts;
    for (const char* pszPart : {"a", "b", "c", "d"})
        fourParts.Add(pszPart);
    CStringArray wrongTag;
    for (const char* pszPart : {"b", "Mrs", "Hester", "Q", "x@y.example"})
        wrongTag.Add(pszPart);
    for (const CString& strBad : {EncodeStringArray(fourParts), EncodeStringArray(wrongTag), CString("\x01garbage")}) {
        // Filled before each call, so that the checks prove that a failed split clears the title
        // and does not leave the old text standing.
        strTitle = "kept?";
        EXPECT_FALSE(SplitRecentContactItem(strBad, strTitle, strForenames, strSurname, strAddress));
        EXPECT_TRUE(strTitle.IsEmpty());
        EXPECT_TRUE(strAddress.IsEmpty());
    }
}

// The three names must match together and without regard to case, and the result is a record
// number or NO_RECORD.
TEST_F(DocumentCommands, AContactIsFoundByItsThreeNames)
{
    EXPECT_EQ(pDoc->FindContactByName("Mrs", "Hester", "Quillfeather"), nHester);
    EXPECT_EQ(pDoc->FindContactByName("mrs", "HESTER", "quillfeather"), nHester);
    // An empty part asks for that name to be unset.
    EXPECT_EQ(pDoc->FindContactByName("", "Orla", "Quillfeather"), nOrla);
    // An empty forename is no wildcard: Hester has the right title and surname but does have a
    // forename, so she is not found.
    EXPECT_EQ(pDoc->FindContactByName("Mrs", "", "Quillfeather"), NO_RECORD);
    // The search must also work while a transaction is open, so it is repeated inside one that
    // changes nothing.
    pDoc->BeginTransaction(0);
    EXPECT_EQ(pDoc->FindContactByName("Mr", "Tobias", "Fenwright"), nTobias);
    pDoc->EndTransaction(FALSE);
}

// The list commands are enabled by the contacts' addresses and not by the number of contacts.
// Adding one without an address must leave the command disabled.
TEST_F(DocumentCommands, TheAddressListsNeedContactsWithAddresses)
{
    EXPECT_TRUE(pDoc->HasEmailAddresses());
    EXPECT_TRUE(pDoc->HasWebSites());
    auto pEmpty = NewDatabase();
    CKnDocEmailAddressesCmd email(pEmpty.get(), ID_RECENT_EMAIL_ADDRESSES, CMDKIND_PLAIN);
    CKnDocWebSitesCmd web(pEmpty.get(), ID_RECENT_WEB_SITES, CMDKIND_PLAIN);
    EXPECT_FALSE(email.IsEnabled());
    EXPECT_FALSE(web.IsEnabled());
    AddContact(*pEmpty, "Mr", "No", "Address");
    EXPECT_FALSE(email.IsEnabled());
}

TEST_F(DocumentCommands, TheEmailListOpensOnlyACheckedAddress)
{
    // Orla's stored address would add recipients to the message: it is refused.
    CStringArray shown;
    AfxPushModalAnswer("Send Email", [&](CWnd* pDlg) {
        auto* pDialog = static_cast<CRegIndexDlg*>(pDlg);
        // Hester and Orla are listed. Tobias has no e-mail address and is not in the index behind
        // the dialog.
        EXPECT_EQ(pDialog->m_wndList.GetRowCount(), 2);
        GrabPicture(*pDlg, "send_email");
        // The row is looked up by record number, so the test does not depend on the sort order.
        // Selecting it in code is followed by NotifyParent so that the dialog learns of the new
        // row.
        pDialog->m_wndList.SetCurSel(pDialog->m_pIndex->FindPosition(nOrla));
        pDialog->m_wndList.NotifyParent();
        // The warning appears while OK is being handled, inside the SendMessage below, so its
        // answer has to be waiting before that call.
        AfxPushModalAnswer("not an email address", IDOK);
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // The click on OK has already been handled by the dialog itself. This value tells the
        // script not to close it a second time with an answer of its own.
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_FALSE(ShowContactAddressDlg(pDoc.get(), TRUE));
    // No scripted answer is left over, which proves that the warning really appeared.
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    EXPECT_TRUE(g_opened.empty());
    // A refused address is not remembered.
    EXPECT_EQ(EmailList().GetCount(), 0);
}

// The newest remembered entry decides the row on which the list opens, and the contact opened from
// it moves to the front. If the entry's contact is not in the list, the first row is used.
TEST_F(DocumentCommands, TheListsStartOnTheContactUsedLastAndRememberTheOneChosen)
{
    // Visited last: Tobias, whose web address is opened and goes first again.
    pDoc->AddRecentWebSite("Mr", "Tobias", "Fenwright", "www.fenwright.example");
    pDoc->AddRecentWebSite("Mrs", "Hester", "Quillfeather", "www.gone.example");
    // The same contact with another address is an entry of its own, so the list now holds three:
    // this one, Hester's and Tobias's older one.
    pDoc->AddRecentWebSite("Mr", "Tobias", "Fenwright", "www.fenwright.example/goats and kids");
    DWORD nStartedOn = 0;
    AfxPushModalAnswer("Visit Website", [&](CWnd* pDlg) {
        nStartedOn = static_cast<CRegIndexDlg*>(pDlg)->GetSelectedRecordNo();
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_TRUE(ShowContactAddressDlg(pDoc.get(), FALSE));
    EXPECT_EQ(nStartedOn, nTobias);
    ASSERT_EQ(g_opened.size(), 1U);
    EXPECT_EQ(g_opened[0], "http://www.fenwright.example/goats%20and%20kids");
    // Still three entries: choosing an address that is already remembered moves it and does not
    // add it again.
    ASSERT_EQ(WebList().GetCount(), 3);
    EXPECT_EQ(WebList().GetAt(0),
              MakeRecentContactItem("Mr", "Tobias", "Fenwright", "www.fenwright.example/goats and kids"));

    // The newest entry's contact is not in the list (no e-mail address) or not at all:
    // the list starts on its first row.
    const DWORD nFirst = pDoc->GetContacts().FindIndexByName(KN_DOC_EMAIL_INDEX)->GetEntNo(0);
    // The first surname names a real contact without an e-mail address, the second names nobody.
    // Both must end in the same fallback.
    for (const char* pszSurname : {"Fenwright", "Nobody"}) {
        pDoc->AddRecentEmailAddress("Mr", "Tobias", pszSurname, "tobias@fenwright.example");
        AfxPushModalAnswer("Send Email", [&](CWnd* pDlg) {
            nStartedOn = static_cast<CRegIndexDlg*>(pDlg)->GetSelectedRecordNo();
            return IDCANCEL;
        });
        // Cancelling gives FALSE, and the scripted answer has by then noted the row on which the
        // dialog started.
        EXPECT_FALSE(ShowContactAddressDlg(pDoc.get(), TRUE));
        EXPECT_EQ(nStartedOn, nFirst) << pszSurname;
    }
    // Hester chosen: her message is written and she goes first.
    AfxPushModalAnswer("Send Email", [&](CWnd* pDlg) {
        auto* pDialog = static_cast<CRegIndexDlg*>(pDlg);
        // Hester is chosen by hand, because the newest entry names a contact that is not in the
        // list and would not lead to her.
        pDialog->m_wndList.SetCurSel(pDialog->m_pIndex->FindPosition(nHester));
        pDialog->m_wndList.NotifyParent();
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    g_opened.clear();
    EXPECT_TRUE(ShowContactAddressDlg(pDoc.get(), TRUE));
    ASSERT_EQ(g_opened.size(), 1U);
    EXPECT_EQ(g_opened[0], "mailto:hester@larkspur.example");
    EXPECT_EQ(EmailList().GetAt(0), MakeRecentContactItem("Mrs", "Hester", "Quillfeather", "hester@larkspur.example"));
}

TEST_F(DocumentCommands, TheIndexDialogListsItsIndexAndEndsWhenARowIsActivated)
{
    // No index, or an empty one: the dialog ends at once without showing.
    auto pEmpty = NewDatabase();
    for (CRegIndex* pIndex :
         {static_cast<CRegIndex*>(nullptr), pEmpty->GetContacts().FindIndexByName(KN_DOC_EMAIL_INDEX)}) {
        CRegIndexDlg dialog(IDD_SEND_EMAIL);
        dialog.m_pIndex = pIndex;
        // 3 is the result of a dialog that ended by itself, which keeps it apart from OK and
        // Cancel. No answer is scripted, since no window should appear.
        EXPECT_EQ(dialog.DoModal(), 3);
    }

    CRegIndex* pWeb = pDoc->GetContacts().FindIndexByName(KN_DOC_WEBSITE_INDEX);
    ASSERT_EQ(pWeb->GetCount(), 2);
    // Noted before the dialog runs, to be compared after a row has been chosen in it.
    const DWORD nRemembered = pWeb->GetRememberedRecord();
    CRegIndexDlg dialog(IDD_VISIT_WEBSITE);
    dialog.m_pIndex = pWeb;
    // The row goes in and comes out through the same member: it starts the list on row 1 and holds
    // 0 after the first row was chosen.
    dialog.m_nRow = 1;
    AfxPushModalAnswer("Visit Website", [&](CWnd* pDlg) {
        auto* pDialog = static_cast<CRegIndexDlg*>(pDlg);
        CRegIndexColumnListWnd& list = pDialog->m_wndList;
        // The list must have the focus from the start, so that the arrow keys and Enter work
        // without a click.
        EXPECT_EQ(CWnd::GetFocus(), &list);
        EXPECT_EQ(list.GetCurSel(), 1);
        EXPECT_EQ(list.GetIndex(), pWeb);
        EXPECT_EQ(list.m_aColumns.GetSize(), pWeb->m_columns.GetSize());
        const QImage picture = GrabPicture(*pDlg, "visit_website");
        CRect rcList;
        list.GetWindowRect(&rcList);
        // The list's rectangle is in screen coordinates, while the picture is of the dialog, so it
        // has to be converted before it can pick out the rows.
        pDlg->ScreenToClient(&rcList);
        // Both rows carry text under the headings.
        const QRect rows(rcList.left + 4, rcList.top + list.GetHeaderHeight() + 2, rcList.Width() - 24,
                         2 * list.m_cyRow);
        // The measured area begins below the headings and covers two rows, so headings alone
        // cannot satisfy this check.
        EXPECT_GT(InkPixels(picture, rows), 40);
        // Home, then Enter on the list: the first row is chosen as OK would.
        list.SendMessage(WM_KEYDOWN, VK_HOME, 0);
        // Enter on the list ends the dialog as OK would, so the script must not close it again.
        list.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nRow, 0);
    // The record can still be asked for after the dialog has closed, from the row it kept.
    EXPECT_EQ(dialog.GetSelectedRecordNo(), pWeb->GetEntNo(0));
    // Choosing in the dialog leaves the index's own current record alone.
    EXPECT_EQ(pWeb->GetRememberedRecord(), nRemembered);
}

TEST_F(DocumentCommands, TheDropDownMenusListTheRememberedAddresses)
{
    CDropDownTestWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The commands look for the menu's host in the application's main window, so the test window
    // takes that place for a while. The old pointer is kept to be put back.
    CWnd* pPreviousMain = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = &main;

    // This entry cannot be read and Tobias's below has no address. Both stay in the list but must
    // not appear in the menu, so menu positions and list positions differ.
    EmailList().Add("\x01not an entry");
    pDoc->AddRecentEmailAddress("Dr", "Ann", "Smith & Daughters", "ann@smith.example");
    pDoc->AddRecentEmailAddress("Mr", "Tobias", "Fenwright", "");
    pDoc->AddRecentEmailAddress("Mrs", "Hester", "Quillfeather", "hester@larkspur.example");
    // Choosing the second item (Ann, the third entry): she goes first and is written to.
    AfxPushMenuChoice(ID_DROP_DOWN_ITEM_FIRST + 1);
    CKnDocRecordBackDropDownCmd emailMenu(pDoc.get(), ID_RECENT_EMAIL_ADDRESSES_MENU, CMDKIND_PLAIN);
    emailMenu.DoIfEnabled();
    // The newest entry comes first. The "&" in the name is doubled because a single one in a menu
    // text marks the shortcut letter.
    const std::vector<std::string> expected = {"Mrs Hester Quillfeather (hester@larkspur.example)",
                                               "Dr Ann Smith && Daughters (ann@smith.example)"};
    EXPECT_EQ(main.m_texts, expected);
    EXPECT_EQ(main.m_images, std::vector<int>(2, ID_RECENT_EMAIL_ADDRESSES));
    ASSERT_EQ(g_opened.size(), 1U);
    // The second menu item is the third entry of the list. Taking the menu position as the list
    // position would have picked Tobias, who has no address.
    EXPECT_EQ(g_opened[0], "mailto:ann@smith.example");
    // Ann moved to the front without being added again, and the two entries left out of the menu
    // are still kept.
    ASSERT_EQ(EmailList().GetCount(), 4);
    EXPECT_EQ(EmailList().GetAt(0), MakeRecentContactItem("Dr", "Ann", "Smith & Daughters", "ann@smith.example"));
    EXPECT_EQ(EmailList().GetAt(1), MakeRecentContactItem("Mrs", "Hester", "Quillfeather", "hester@larkspur.example"));
    // Dismissed: nothing opens and the order stays.
    AfxPushMenuChoice(0);
    emailMenu.DoIfEnabled();
    EXPECT_EQ(g_opened.size(), 1U);
    EXPECT_EQ(EmailList().GetAt(0), MakeRecentContactItem("Dr", "Ann", "Smith & Daughters", "ann@smith.example"));

    // No web site remembered: the list dialog runs in place of the menu.
    AfxPushModalAnswer("Visit Website", IDCANCEL);
    CKnDocRecordForwardDropDownCmd webMenu(pDoc.get(), ID_RECENT_WEB_SITES_MENU, CMDKIND_PLAIN);
    webMenu.DoIfEnabled();
    // The scripted Cancel has been used up, so the list dialog did run.
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    // Without contacts that have addresses the arrows are disabled, as the buttons are.
    auto pEmpty = NewDatabase();
    EXPECT_FALSE(CKnDocRecordBackDropDownCmd(pEmpty.get(), ID_RECENT_EMAIL_ADDRESSES_MENU, CMDKIND_PLAIN).IsEnabled());
    EXPECT_FALSE(CKnDocRecordForwardDropDownCmd(pEmpty.get(), ID_RECENT_WEB_SITES_MENU, CMDKIND_PLAIN).IsEnabled());

    // The test window is a local object, so the old main window is put back before this one is
    // destroyed and goes out of scope.
    AfxGetApp()->m_pMainWnd = pPreviousMain;
    main.DestroyWindow();
}

TEST_F(DocumentCommands, AContactSendsItsMessageAndVisitsItsSiteWhenItHasTheAddress)
{
    // Builds the command that belongs to the id; any id but the e-mail one gives the web-site
    // command. The cast is needed because the commands take a contact that is not const, while
    // Contact returns a const one.
    auto command = [&](const CContactEnt* pContact, UINT nId) -> std::unique_ptr<CCmdBase> {
        auto* pTarget = const_cast<CContactEnt*>(pContact);
        if (nId == ID_CONTACT_SEND_EMAIL)
            return std::make_unique<CContactEntSendEmailCmd>(pTarget, nId, CMDKIND_PLAIN);
        return std::make_unique<CContactEntVisitWebSiteCmd>(pTarget, nId, CMDKIND_PLAIN);
    };
    EXPECT_TRUE(command(Contact(nHester), ID_CONTACT_SEND_EMAIL)->IsEnabled());
    EXPECT_FALSE(command(Contact(nHester), ID_CONTACT_VISIT_WEBSITE)->IsEnabled());
    EXPECT_FALSE(command(Contact(nTobias), ID_CONTACT_SEND_EMAIL)->IsEnabled());
    EXPECT_TRUE(command(Contact(nTobias), ID_CONTACT_VISIT_WEBSITE)->IsEnabled());
    // The register's prototype is a contact object too but no stored record with an address, so
    // the command must stay disabled for it.
    const auto* pPrototype = dynamic_cast<const CContactEnt*>(pDoc->GetContacts().GetPrototype());
    ASSERT_NE(pPrototype, nullptr);
    EXPECT_FALSE(command(pPrototype, ID_CONTACT_SEND_EMAIL)->IsEnabled());

    command(Contact(nTobias), ID_CONTACT_VISIT_WEBSITE)->DoIfEnabled();
    command(Contact(nHester), ID_CONTACT_SEND_EMAIL)->DoIfEnabled();
    const std::vector<std::string> expected = {"http://www.fenwright.example/goats%20and%20kids",
                                               "mailto:hester@larkspur.example"};
    EXPECT_EQ(g_opened, expected);
    // Opening an address from the contact itself also remembers it, just as choosing it in the
    // list dialog does.
    ASSERT_EQ(WebList().GetCount(), 1);
    EXPECT_EQ(WebList().GetAt(0),
              MakeRecentContactItem("Mr", "Tobias", "Fenwright", "www.fenwright.example/goats and kids"));
    ASSERT_EQ(EmailList().GetCount(), 1);
    // Orla's site is refused with a warning and not remembered.
    AfxPushModalAnswer("not a web address", IDOK);
    // The address is checked before it is remembered, so the refusal leaves the list at one entry.
    EXPECT_FALSE(Contact(nOrla)->AddToRecentWebSites());
    EXPECT_EQ(WebList().GetCount(), 1);
    // The record's own message map answers the command ids.
    CContactEnt* pHester = const_cast<CContactEnt*>(Contact(nHester));
    g_opened.clear();
    // The earlier calls used the command classes directly. This one sends the id through the
    // contact's own routing, which must lead to the same launch.
    EXPECT_TRUE(RouteCmdToEnt(*pHester, ID_CONTACT_SEND_EMAIL, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(g_opened.size(), 1U);
}

// One string resource holds both texts, with the status text before the line break and the tooltip
// after it. The expected texts are expanded because the words for animals and titles come from the
// terms.
TEST_F(DocumentCommands, CommandsShowTheirStatusTextsAndTooltips)
{
    struct Case {
        UINT nId;
        const char* pszStatus;
        const char* pszTooltip;
    };
    const Case cases[] = {
        {ID_CONTACT_SEND_EMAIL, "Send a message to this contact", ""},
        {ID_CONTACT_VISIT_WEBSITE, "Visits the website address stored for this contact", ""},
        {ID_CONTACT_ADD_ANIMAL_OWNED, "Add ~aanimal~ owned by this contact", ""},
        {ID_CONTACT_ANIMALS_OWNED, "Search for ~animals~ owned by this contact", ""},
        {ID_CONFIGURE_CONTACT_TITLES, "", "Configure Contact ~ContactTitles~..."},
        {ID_REGDOC_GOTO_ANIMALS, "Switch to ~animals~", "Go To ~Animals~"},
        {ID_REGDOC_GOTO_CONTACTS, "Switch to contacts", "Go To Contacts"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.nId);
        CString strText;
        ASSERT_TRUE(strText.LoadString(test.nId));
        // Without a break the whole text is the status and the tooltip is empty. The entry for the
        // contact titles has its break at position 0, so its status is empty and the rest is the
        // tooltip.
        const int nBreak = strText.Find('\n');
        EXPECT_EQ(nBreak < 0 ? strText : strText.Left(nBreak), ExpandTermsText(test.pszStatus));
        EXPECT_EQ(nBreak < 0 ? CString() : strText.Mid(nBreak + 1), ExpandTermsText(test.pszTooltip));
    }
}

TEST_F(DocumentCommands, DatabasePropertiesNameTheFileAndCountTheRecords)
{
    pDoc->SetTitle("Untitled");
    EXPECT_EQ(CRegDocPropertiesDlg::FormatName(pDoc.get()), "Untitled");
    const CString strDetails = CRegDocPropertiesDlg::FormatDetails(pDoc.get());
    // Never loaded or saved: only the registers' lines.
    EXPECT_EQ(strDetails.Find("File size"), -1);
    // The three contacts stored by SetUp. The leading blank keeps a number such as 13 from passing
    // as 3.
    EXPECT_GE(strDetails.Find(" 3 contacts\r\n"), 0) << strDetails.GetString();
    // The folder is a static member of the dialog, so it has to be set before the command opens
    // it.
    CRegDocPropertiesDlg::s_strDataFolder = "/home/breeder/.local/share/stirpex";
    AfxPushModalAnswer("Database Properties", [&](CWnd* pDlg) {
        CString strFolder;
        pDlg->GetDlgItemText(IDC_DATABASE_PROPERTIES_FOLDER, strFolder);
        EXPECT_EQ(strFolder, CRegDocPropertiesDlg::s_strDataFolder);
        GrabPicture(*pDlg, "database_properties");
        return IDOK;
    });
    CRegDocDetectDatabasePropertiesCmd command(pDoc.get(), ID_DATABASE_PROPERTIES, CMDKIND_PLAIN);
    command.DoIfEnabled();
}

TEST_F(DocumentCommands, AJumpFileNamesTheRegisterFieldAndKey)
{
    // One object is used for all the rows, so each Parse must reset what the one before left:
    // after a good row the register has to go back to -1 on a bad one.
    CCmdLineJump jump;
    struct Case {
        const char* pszText;
        BOOL bParsed;
        int nRegister;
    };
    // A jump is three words: register, field and key. Case and extra blanks do not matter in the
    // register's word, and 0 stands for the contacts. Two words are not enough, and an unknown
    // register is refused.
    const Case cases[] = {
        {"contact Surname fenwright", TRUE, 0},
        {"CONTACT Surname fenwright", TRUE, 0},
        {"  contact   Surname   fenwright  ", TRUE, 0},
        {"contact Surname", FALSE, -1},
        {"contact", FALSE, -1},
        {"", FALSE, -1},
        {"horse Name Bramble", FALSE, -1},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(jump.Parse(pDoc.get(), test.pszText), test.bParsed) << test.pszText;
        EXPECT_EQ(jump.m_nRegister, test.nRegister) << test.pszText;
        EXPECT_FALSE(jump.m_bIndirect);
    }
    // The animals' word as the terms spell it, blanks as dashes.
    CString strAnimal = ExpandTermsText("~animal~");
    // Blanks separate the words of a jump, so a term of several words has to be written with
    // dashes to stay one word.
    strAnimal.Replace(' ', '-');
    EXPECT_TRUE(jump.Parse(pDoc.get(), strAnimal + " Name Anything"));
    EXPECT_EQ(jump.m_nRegister, 1);

    // From a file: its first line with text.
    const std::string strPath = WriteJumpFile("\n   \ncontact Surname FENWRIGHT\ncontact Surname other\n");
    // An "@" in front means that the rest is the path of a file. Blank lines are skipped and the
    // first line with text counts, so the line with "other" is never used.
    ASSERT_TRUE(jump.Parse(pDoc.get(), ("@" + strPath).c_str()));
    EXPECT_TRUE(jump.m_bIndirect);
    CString strIndex;
    // The key is compared without regard to case: "FENWRIGHT" finds Tobias.
    EXPECT_EQ(jump.FindRecord(pDoc.get(), strIndex), nTobias);
    EXPECT_FALSE(strIndex.IsEmpty() && pDoc->GetContacts().FindIndexByName("") == nullptr);
    // Blank lines only, or no file at all.
    EXPECT_FALSE(jump.Parse(pDoc.get(), ("@" + WriteJumpFile("\n  \n")).c_str()));
    EXPECT_FALSE(jump.Parse(pDoc.get(), "@/no/such/jump/file"));
    // A field that is a link, or unknown, finds nothing.
    ASSERT_TRUE(jump.Parse(pDoc.get(), "contact Nonsense x"));
    // Parse accepts a field name it cannot know to be wrong, so the unknown field shows up here,
    // when the record is looked for.
    EXPECT_EQ(jump.FindRecord(pDoc.get(), strIndex), NO_RECORD);
}

// The same jump is tried twice, first as plain text and then through a file. The command acts on
// the second only, which the record remembered by the shown index reveals.
TEST_F(DocumentCommands, TheJumpCommandGoesOnlyToARecordReadFromAFile)
{
    CReg& contacts = pDoc->GetContacts();
    CKnDocIndirectCmdLineJumpCmd::s_strJumpText = "contact Surname fenwright";
    CKnDocIndirectCmdLineJumpCmd command(pDoc.get(), ID_INDIRECT_CMD_LINE_JUMP, CMDKIND_PLAIN);
    command.DoIfEnabled();
    const CString strShown = contacts.GetCurrentIndexName();
    CRegIndex* pShown = contacts.FindIndexByName(strShown);
    ASSERT_NE(pShown, nullptr);
    // The plain text names an existing contact, so a jump would have succeeded. That Tobias is not
    // the remembered record shows that the command did nothing.
    EXPECT_NE(pShown->GetRememberedRecord(), nTobias);

    CKnDocIndirectCmdLineJumpCmd::s_strJumpText = CString("@") + WriteJumpFile("contact Surname fenwright\n").c_str();
    // The same command object is run again. It reads the static text when it runs, so it sees the
    // new value.
    command.DoIfEnabled();
    // The index is fetched again because the jump may have switched the register to another one.
    pShown = contacts.FindIndexByName(contacts.GetCurrentIndexName());
    ASSERT_NE(pShown, nullptr);
    EXPECT_EQ(pShown->GetRememberedRecord(), nTobias);
    // The text is static and would otherwise still be there for a later test.
    CKnDocIndirectCmdLineJumpCmd::s_strJumpText.Empty();
}

} // namespace
