// The database's own commands: recently used address entries taken apart and put
// together, finding a contact by its names, the e-mail and web-site lists enabled by
// the contacts that have addresses and opening only checked addresses, the database's
// properties, and the jump to a record read from a file named on the command line.
#include "document/cmd_line_jump.h"
#include "document/contact_address_dlg.h"
#include "document/kn_doc_cmds.h"
#include "document/reg_doc_properties_dlg.h"
#include "foundation/string_array_codec.h"
#include "foundation/term_expansion.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/window_api.h"
#include "tests/records/records_test_util.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

class DocumentCommands : public RecordsTest {
protected:
    void SetUp() override
    {
        AfxClearModalAnswers();
        AfxSetUnansweredModalResult(TRUE, IDCANCEL);
        m_nUnanswered = AfxGetUnansweredModalCount();
        pDoc = NewDatabase();
        nHester = AddContactWith("Mrs", "Hester", "Quillfeather", "hester@larkspur.example", "");
        nTobias = AddContactWith("Mr", "Tobias", "Fenwright", "", "www.fenwright.example/goats and kids");
        nOrla = AddContactWith("", "Orla", "Quillfeather", "orla?cc=all@evil.example", "javascript:alert(1)");
        pDoc->SetModifiedFlag(FALSE);
    }
    void TearDown() override
    {
        EXPECT_EQ(m_nUnanswered, AfxGetUnansweredModalCount()) << "a window no script expected";
        AfxClearModalAnswers();
    }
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
    std::string WriteJumpFile(const std::string& strText)
    {
        const std::string strPath = PicturePath("jump.txt");
        std::ofstream(strPath) << strText;
        return strPath;
    }

    std::unique_ptr<CKnDoc> pDoc;
    DWORD nHester = NO_RECORD, nTobias = NO_RECORD, nOrla = NO_RECORD;
    int m_nUnanswered = 0;
};

TEST_F(DocumentCommands, RecentAddressEntriesRoundTripAndBadOnesReadEmpty)
{
    const CString strItem = MakeRecentContactItem("Mrs", "Hester", "Quill, feather", "hester@larkspur.example");
    CString strTitle, strForenames, strSurname, strAddress;
    ASSERT_TRUE(SplitRecentContactItem(strItem, strTitle, strForenames, strSurname, strAddress));
    EXPECT_EQ(strTitle, "Mrs");
    EXPECT_EQ(strForenames, "Hester");
    EXPECT_EQ(strSurname, "Quill, feather");
    EXPECT_EQ(strAddress, "hester@larkspur.example");
    const CString strEmpty = MakeRecentContactItem("", "", "", "");
    EXPECT_TRUE(SplitRecentContactItem(strEmpty, strTitle, strForenames, strSurname, strAddress));
    EXPECT_TRUE(strAddress.IsEmpty());

    CStringArray fourParts;
    for (const char* pszPart : {"a", "b", "c", "d"})
        fourParts.Add(pszPart);
    CStringArray wrongTag;
    for (const char* pszPart : {"b", "Mrs", "Hester", "Q", "x@y.example"})
        wrongTag.Add(pszPart);
    for (const CString& strBad : {EncodeStringArray(fourParts), EncodeStringArray(wrongTag), CString("\x01garbage")}) {
        strTitle = "kept?";
        EXPECT_FALSE(SplitRecentContactItem(strBad, strTitle, strForenames, strSurname, strAddress));
        EXPECT_TRUE(strTitle.IsEmpty());
        EXPECT_TRUE(strAddress.IsEmpty());
    }
}

TEST_F(DocumentCommands, AContactIsFoundByItsThreeNames)
{
    EXPECT_EQ(pDoc->FindContactByName("Mrs", "Hester", "Quillfeather"), nHester);
    EXPECT_EQ(pDoc->FindContactByName("mrs", "HESTER", "quillfeather"), nHester);
    // An empty part asks for that name to be unset.
    EXPECT_EQ(pDoc->FindContactByName("", "Orla", "Quillfeather"), nOrla);
    EXPECT_EQ(pDoc->FindContactByName("Mrs", "", "Quillfeather"), NO_RECORD);
    pDoc->BeginTransaction(0);
    EXPECT_EQ(pDoc->FindContactByName("Mr", "Tobias", "Fenwright"), nTobias);
    pDoc->EndTransaction(FALSE);
}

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
        auto* pDialog = static_cast<CContactAddressDlg*>(pDlg);
        EXPECT_EQ(pDialog->m_list.GetIndex()->GetCount(), 2);
        GrabPicture(*pDlg, "send_email");
        pDialog->m_list.SetCurSel(pDialog->m_list.GetIndex()->FindPosition(nOrla));
        pDialog->m_list.NotifyParent();
        AfxPushModalAnswer("not an email address", IDOK);
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_FALSE(ShowContactAddressDlg(pDoc.get(), TRUE));
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
}

TEST_F(DocumentCommands, DatabasePropertiesNameTheFileAndCountTheRecords)
{
    pDoc->SetTitle("Untitled");
    EXPECT_EQ(CRegDocPropertiesDlg::FormatName(pDoc.get()), "Untitled");
    const CString strDetails = CRegDocPropertiesDlg::FormatDetails(pDoc.get());
    // Never loaded or saved: only the registers' lines.
    EXPECT_EQ(strDetails.Find("File size"), -1);
    EXPECT_GE(strDetails.Find(" 3 contacts\r\n"), 0) << strDetails.GetString();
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
    CCmdLineJump jump;
    struct Case {
        const char* pszText;
        BOOL bParsed;
        int nRegister;
    };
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
    strAnimal.Replace(' ', '-');
    EXPECT_TRUE(jump.Parse(pDoc.get(), strAnimal + " Name Anything"));
    EXPECT_EQ(jump.m_nRegister, 1);

    // From a file: its first line with text.
    const std::string strPath = WriteJumpFile("\n   \ncontact Surname FENWRIGHT\ncontact Surname other\n");
    ASSERT_TRUE(jump.Parse(pDoc.get(), ("@" + strPath).c_str()));
    EXPECT_TRUE(jump.m_bIndirect);
    CString strIndex;
    EXPECT_EQ(jump.FindRecord(pDoc.get(), strIndex), nTobias);
    EXPECT_FALSE(strIndex.IsEmpty() && pDoc->GetContacts().FindIndexByName("") == nullptr);
    // Blank lines only, or no file at all.
    EXPECT_FALSE(jump.Parse(pDoc.get(), ("@" + WriteJumpFile("\n  \n")).c_str()));
    EXPECT_FALSE(jump.Parse(pDoc.get(), "@/no/such/jump/file"));
    // A field that is a link, or unknown, finds nothing.
    ASSERT_TRUE(jump.Parse(pDoc.get(), "contact Nonsense x"));
    EXPECT_EQ(jump.FindRecord(pDoc.get(), strIndex), NO_RECORD);
}

TEST_F(DocumentCommands, TheJumpCommandGoesOnlyToARecordReadFromAFile)
{
    CReg& contacts = pDoc->GetContacts();
    CKnDocIndirectCmdLineJumpCmd::s_strJumpText = "contact Surname fenwright";
    CKnDocIndirectCmdLineJumpCmd command(pDoc.get(), ID_INDIRECT_CMD_LINE_JUMP, CMDKIND_PLAIN);
    command.DoIfEnabled();
    const CString strShown = contacts.GetCurrentIndexName();
    CRegIndex* pShown = contacts.FindIndexByName(strShown);
    ASSERT_NE(pShown, nullptr);
    EXPECT_NE(pShown->GetRememberedRecord(), nTobias);

    CKnDocIndirectCmdLineJumpCmd::s_strJumpText = CString("@") + WriteJumpFile("contact Surname fenwright\n").c_str();
    command.DoIfEnabled();
    pShown = contacts.FindIndexByName(contacts.GetCurrentIndexName());
    ASSERT_NE(pShown, nullptr);
    EXPECT_EQ(pShown->GetRememberedRecord(), nTobias);
    CKnDocIndirectCmdLineJumpCmd::s_strJumpText.Empty();
}

} // namespace
