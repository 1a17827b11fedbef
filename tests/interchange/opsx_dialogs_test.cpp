// The database's "To Kennora" and "From Kennora" commands through the document's hooks,
// with their dialogs driven as a user does it; and the three dialogs seen as pictures
// and used with the keyboard (tab order, mnemonics, Enter and Esc).
#include "tests/interchange/import_test_support.h"

#include "document/document_hooks.h"
#include "document/kn_doc_kennora_cmds.h"
#include "document/reg_doc_history.h"
#include "fields/ent_config.h"
#include "interchange/export_opsx_dlg.h"
#include "interchange/import_opsx_dlg.h"
#include "interchange/interchange_layer.h"
#include "interchange/opsx_ids.h"
#include "platform/gui/cmd_ui.h"
#include "platform/gui/window_api.h"
#include "tests/support/command_state.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// A database whose animals' record view shows one record of the first index.
class COpsxPlaceDoc : public CKnDoc {
public:
    BOOL GetActivePlace(CRegDocHistoryElt& place) override
    {
        if (m_nShown == NO_RECORD)
            return FALSE;
        place.m_nRegister = GetAnimals().GetRegisterPosition();
        place.m_nRecord = m_nShown;
        place.m_strIndex = GetAnimals().GetIndex(0)->GetName();
        return TRUE;
    }
    DWORD m_nShown = NO_RECORD;
};

std::unique_ptr<COpsxPlaceDoc> NewPlaceDatabase()
{
    auto pDoc = std::make_unique<COpsxPlaceDoc>();
    FinishOpening(*pDoc);
    pDoc->SetModifiedFlag(FALSE);
    return pDoc;
}

std::string OpsxDialogScratchPath(const char* pszName)
{
    const std::string folder = ::testing::TempDir() + "stirpex-opsx-dialogs-" + std::to_string(::getpid());
    ::mkdir(folder.c_str(), 0700);
    return folder + "/" + pszName;
}

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

int FocusedControl()
{
    HWND hFocus = ::GetFocus();
    return hFocus != nullptr ? ::GetDlgCtrlID(hFocus) : 0;
}

// The controls the focus visits from the first one, Tab after Tab, until it comes back.
std::vector<int> OpsxTabOrder(const char* pszTitle)
{
    std::vector<int> order;
    const int nFirst = FocusedControl();
    order.push_back(nFirst);
    for (int i = 0; i < 20; ++i) {
        PressKeyIn(pszTitle, Qt::Key_Tab);
        const int nFocused = FocusedControl();
        if (nFocused == nFirst)
            break;
        order.push_back(nFocused);
    }
    return order;
}

CString OpsxItemText(CWnd* pDlg, int nId)
{
    CString strText;
    pDlg->GetDlgItemText(nId, strText);
    return strText;
}

bool StillOpen(CWnd* pDlg) { return (pDlg->m_nFlags & WF_CONTINUEMODAL) != 0; }

class OpsxDialogs : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        InstallInterchangeLayer();
        m_pSource = NewPlaceDatabase();
        const DWORD nAnn = AddContact(*m_pSource, "Mrs", "Ann", "O'Hara & Co");
        m_nRex = StoreNew(*m_pSource, m_pSource->GetAnimals(), [&](CEnt& ent) {
            ent.SetTextField(a_str_name, "Rex");
            ent.SetBOOLField(a_flag_male, TRUE);
            ent.SetRefField(a_refcontact_breeder, nAnn);
        });
        AddAnimal(*m_pSource, "Dot", 0, m_nRex);
    }
    void TearDown() override
    {
        InstallDocumentInterchangeLayer(nullptr);
        ImportTest::TearDown();
    }

    std::unique_ptr<COpsxPlaceDoc> m_pSource;
    DWORD m_nRex = NO_RECORD;
};

TEST_F(OpsxDialogs, TheCommandsAreGreyedWithoutTheirHooksOrWithoutAnAnimalShown)
{
    struct Case {
        const char* pszName;
        bool bHooks;
        bool bShown;
        BOOL bExport;
        BOOL bImport;
    };
    const Case cases[] = {
        {"hooks and an animal shown", true, true, TRUE, TRUE},
        {"no animal shown", true, false, FALSE, TRUE},
        {"hooks not installed", false, true, FALSE, FALSE},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        if (test.bHooks)
            InstallInterchangeLayer();
        else
            InstallDocumentInterchangeLayer(nullptr);
        m_pSource->m_nShown = test.bShown ? m_nRex : NO_RECORD;
        EXPECT_EQ(test.bExport, IsCommandEnabled(*m_pSource, ID_DATABASE_EXPORT_TO_KENNORA));
        EXPECT_EQ(test.bImport, IsCommandEnabled(*m_pSource, ID_DATABASE_IMPORT_FROM_KENNORA));
    }
}

TEST_F(OpsxDialogs, ToKennoraWritesTheFileAndFromKennoraBringsItIntoAnotherDatabase)
{
    CBoxScript boxes;
    const std::string path = OpsxDialogScratchPath("commands.xml");
    std::remove(path.c_str());
    m_pSource->m_nShown = m_nRex;

    AfxPushModalAnswer("Export To Kennora", [&](CWnd* pDlg) {
        auto* pScope = static_cast<CComboBox*>(pDlg->GetDlgItem(IDC_RECORD_SCOPE));
        pScope->SetCurSel(pScope->GetCount() - 1);
        pDlg->SetDlgItemText(IDC_EXPORT_OPSX_FILE_NAME, path.c_str());
        pDlg->CheckDlgButton(IDC_EXPORT_OPSX_INCLUDE_CONTACTS, BST_CHECKED);
        pDlg->SetDlgItemText(IDC_EXPORT_OPSX_DESCRIPTION, "  Spring <litter>  ");
        pDlg->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_TRUE(m_pSource->OnCmdMsg(ID_DATABASE_EXPORT_TO_KENNORA, CN_COMMAND, nullptr, nullptr));
    const std::string text = FileText(path);
    EXPECT_NE(std::string::npos, text.find("description='Spring &#060;litter&#062;'")) << text.substr(0, 200);
    EXPECT_NE(std::string::npos, text.find("<f fid='500'>Rex</f>"));
    EXPECT_NE(std::string::npos, text.find("<f fid='500'>Dot</f>"));
    EXPECT_NE(std::string::npos, text.find("<t tid='2'>")) << "the breeder's contact table";
    // The export ends saying how many records it wrote, and where.
    EXPECT_EQ(std::vector<std::string>{"The file\n\n" + path + "\n\nnow holds the " +
                                       std::string(m_pSource->GetAnimals().GetConfig()->FormatRecordCount(2)) +
                                       " and " +
                                       std::string(m_pSource->GetContacts().GetConfig()->FormatRecordCount(1)) +
                                       " exported."},
              boxes.texts);

    // The database keeps the choices for the next export.
    AfxPushModalAnswer("Export To Kennora", [&](CWnd* pDlg) {
        EXPECT_EQ(CString(path.c_str()), OpsxItemText(pDlg, IDC_EXPORT_OPSX_FILE_NAME));
        EXPECT_EQ(UINT(BST_CHECKED), pDlg->IsDlgButtonChecked(IDC_EXPORT_OPSX_INCLUDE_CONTACTS));
        EXPECT_EQ(CString("Spring <litter>"), OpsxItemText(pDlg, IDC_EXPORT_OPSX_DESCRIPTION));
        return IDCANCEL;
    });
    EXPECT_TRUE(m_pSource->OnCmdMsg(ID_DATABASE_EXPORT_TO_KENNORA, CN_COMMAND, nullptr, nullptr));

    std::unique_ptr<COpsxPlaceDoc> pTarget = NewPlaceDatabase();
    AfxPushModalAnswer("Import From Kennora", [&](CWnd* pDlg) {
        pDlg->SetDlgItemText(IDC_IMPORT_FILE_NAME, path.c_str());
        pDlg->SendDlgItemMessage(IDC_IMPORT_AUTOMATIC, BM_CLICK, 0, 0);
        pDlg->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
        return StillOpen(pDlg) ? IDABORT : AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_TRUE(pTarget->OnCmdMsg(ID_DATABASE_IMPORT_FROM_KENNORA, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(2, pTarget->GetAnimals().GetAllocationMap().GetCount());
    const DWORD nRex = FindByText(pTarget->GetAnimals(), a_str_name, "Rex");
    const DWORD nDot = FindByText(pTarget->GetAnimals(), a_str_name, "Dot");
    ASSERT_NE(NO_RECORD, nRex);
    ASSERT_NE(NO_RECORD, nDot);
    EXPECT_EQ(nRex, pTarget->GetAnimals().GetEnt(nDot)->GetRefField(a_refanimal_father));
    const DWORD nAnn = pTarget->GetAnimals().GetEnt(nRex)->GetRefField(a_refcontact_breeder);
    ASSERT_NE(NO_RECORD, nAnn);
    EXPECT_EQ(CString("O'Hara & Co"), pTarget->GetContacts().GetEnt(nAnn)->GetFieldText(c_str_surname));
    EXPECT_EQ(1, pTarget->GetContacts().GetAllocationMap().GetCount());
    EXPECT_TRUE(pTarget->IsModified());
}

// Each dialog as a picture, its tab order, a mnemonic, and Esc or Enter ending it. (Help
// shows only with the program's help installed, so the tests' dialogs have none.)
TEST_F(OpsxDialogs, TheDialogsAreSeenWholeAndWorkWithTheKeyboard)
{
    CBoxScript boxes;
    m_pSource->m_nShown = m_nRex;
    CRegIndex* pIndex = m_pSource->GetAnimals().GetIndex(0);

    // "Export To Kennora": Alt+C takes the contacts, Esc leaves without writing.
    std::vector<int> exportOrder;
    UINT nContactsAfterMnemonic = BST_UNCHECKED;
    {
        CExportOPSXDlg dialog(m_pSource.get(), nullptr, pIndex, m_nRex);
        dialog.m_options.m_nIncludeContacts = 0;
        AfxPushModalAnswer("Export To Kennora", [&](CWnd* pDlg) {
            const QImage picture = GrabPicture(*pDlg, "opsx_export_dlg");
            EXPECT_FALSE(picture.isNull());
            exportOrder = OpsxTabOrder("Export To Kennora");
            EXPECT_TRUE(PressKeyIn("Export To Kennora", Qt::Key_C, Qt::AltModifier));
            PumpEventsFor(50);
            nContactsAfterMnemonic = pDlg->IsDlgButtonChecked(IDC_EXPORT_OPSX_INCLUDE_CONTACTS);
            EXPECT_TRUE(PressKeyIn("Export To Kennora", Qt::Key_Escape));
            PumpEventsFor(50);
            return StillOpen(pDlg) ? IDABORT : AFX_MODAL_KEEP_OPEN;
        });
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_FALSE(dialog.m_bExported);
    }
    const std::vector<int> expectedExportOrder = {IDC_RECORD_SCOPE,
                                                  IDC_EXPORT_OPSX_FILE_NAME,
                                                  IDC_EXPORT_OPSX_BROWSE,
                                                  IDC_EXPORT_OPSX_INCLUDE_CONTACTS,
                                                  IDC_EXPORT_OPSX_INCLUDE_USER_FIELDS,
                                                  IDC_EXPORT_OPSX_DESCRIPTION,
                                                  IDOK,
                                                  IDCANCEL};
    EXPECT_EQ(expectedExportOrder, exportOrder);
    EXPECT_EQ(UINT(BST_CHECKED), nContactsAfterMnemonic);

    // "Import From Kennora" and its options: Alt+M chooses manual mode, Alt+O opens the
    // options, where Alt+R ticks the accents and Enter keeps them; Esc ends the import.
    std::vector<int> importOrder;
    std::vector<int> optionsOrder;
    BOOL bManual = FALSE;
    {
        CImportOPSXDlg dialog(&Doc());
        dialog.GetRun().m_bAutomatic = TRUE;
        dialog.m_options.m_bRemoveDiacriticalMarks = FALSE;
        AfxPushModalAnswer("Import From Kennora", [&](CWnd* pDlg) {
            const QImage picture = GrabPicture(*pDlg, "opsx_import_dlg");
            EXPECT_FALSE(picture.isNull());
            importOrder = OpsxTabOrder("Import From Kennora");
            EXPECT_TRUE(PressKeyIn("Import From Kennora", Qt::Key_M, Qt::AltModifier));
            PumpEventsFor(50);
            bManual = pDlg->IsDlgButtonChecked(IDC_IMPORT_MANUAL) == BST_CHECKED;
            AfxPushModalAnswer("Import From Kennora Options", [&](CWnd* pOptions) {
                const QImage optionsPicture = GrabPicture(*pOptions, "opsx_import_options_dlg");
                EXPECT_FALSE(optionsPicture.isNull());
                optionsOrder = OpsxTabOrder("Import From Kennora Options");
                EXPECT_TRUE(PressKeyIn("Import From Kennora Options", Qt::Key_R, Qt::AltModifier));
                PumpEventsFor(50);
                pOptions->GetDlgItem(IDC_IMPORT_OPSX_CONTACTS)->SetFocus();
                EXPECT_TRUE(PressKeyIn("Import From Kennora Options", Qt::Key_Return));
                PumpEventsFor(50);
                return StillOpen(pOptions) ? IDABORT : AFX_MODAL_KEEP_OPEN;
            });
            EXPECT_TRUE(PressKeyIn("Import From Kennora", Qt::Key_O, Qt::AltModifier));
            PumpEventsFor(50);
            EXPECT_TRUE(PressKeyIn("Import From Kennora", Qt::Key_Escape));
            PumpEventsFor(50);
            return StillOpen(pDlg) ? IDABORT : AFX_MODAL_KEEP_OPEN;
        });
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_TRUE(dialog.m_options.m_bRemoveDiacriticalMarks) << "the options dialog ended with Enter";
    }
    EXPECT_TRUE(bManual);
    const std::vector<int> expectedImportOrder = {
        IDC_IMPORT_FILE_NAME, IDC_IMPORT_OPSX_BROWSE, IDC_IMPORT_AUTOMATIC, IDC_IMPORT_OPTIONS, IDOK, IDCANCEL};
    EXPECT_EQ(expectedImportOrder, importOrder);
    const std::vector<int> expectedOptionsOrder = {IDC_IMPORT_OPSX_CONTACTS,
                                                   IDC_IMPORT_PROMPT_AMBIGUITIES,
                                                   IDC_IMPORT_REMOVE_ACCENTS,
                                                   IDC_IMPORT_OPSX_DEFAULT_COUNTRY,
                                                   IDC_IMPORT_OPSX_INCLUDE_COUNTRY,
                                                   IDOK,
                                                   IDCANCEL};
    EXPECT_EQ(expectedOptionsOrder, optionsOrder);
    EXPECT_EQ(0, AnimalCount());
}

} // namespace
