/*
 * Ties the application's header, terminology and title highlight to the register document it
 * derives from, and maps menu commands to their command classes. Saving goes from Serialize
 * through StoreHeader to the base class, which writes the register block. Reading goes through
 * ReadDatabase, which checks the header, reads the block and then records what the file's age
 * calls for. Talking to the user is left to AnswerReadFindings, which works from those findings.
 * The header constants steer both directions, so a change to the layout must be made in the
 * storing and the reading methods together.
 */
#include "document/kn_doc.h"

#include "document/config_object.h"
#include "document/document_command_ids.h"
#include "document/document_errors.h"
#include "document/document_hooks.h"
#include "document/kn_doc_backup_cmds.h"
#include "document/kn_doc_cmds.h"
#include "document/kn_doc_import_cmds.h"
#include "document/kn_doc_kennora_cmds.h"
#include "document/kn_doc_locate_database_cmd.h"
#include "document/kn_doc_map_mgr.h"
#include "document/kn_doc_settings.h"
#include "document/reg_doc_cmds.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "foundation/prompt_exception.h"
#include "foundation/term_definitions.h"
#include "foundation/term_expansion.h"
#include "platform/core/scope_exit.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "records/contact_title_map_mgr.h"
#include "records/ent_configs.h"
#include "records/kn_doc_record_cmds.h"
#include "ui/message_box.h"

#include <string>
#include <utility>

IMPLEMENT_DYNCREATE(CKnDoc, CRegDoc)

// Import and reset of configuration data: every id is handled, with or without a menu
// item.
#define ON_MAPMGR_CMDS(importId, resetId)                                                                              \
    ON_CMD(importId, CKnDocMapMgrImportCmd, CMDKIND_PLAIN)                                                             \
    ON_CMD(resetId, CKnDocMapMgrResetCmd, CMDKIND_PLAIN)

BEGIN_MESSAGE_MAP(CKnDoc, CRegDoc)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_ALL, ID_CONFIG_RESET_ALL)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_ALL_EXPORT_LAYOUTS, ID_CONFIG_RESET_ALL_EXPORT_LAYOUTS)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_ALL_IMPORT_LAYOUTS, ID_CONFIG_RESET_ALL_IMPORT_LAYOUTS)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_ALL_FORM_TEMPLATES, ID_CONFIG_RESET_ALL_FORM_TEMPLATES)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_ALL_DOC_FORM_TEMPLATES, ID_CONFIG_RESET_ALL_DOC_FORM_TEMPLATES)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_ALL_FORMS, ID_CONFIG_RESET_ALL_FORMS)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_ALL_DOC_FORMS, ID_CONFIG_RESET_ALL_DOC_FORMS)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_ANIMAL_EXPORT_LAYOUTS, ID_CONFIG_RESET_ANIMAL_EXPORT_LAYOUTS)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_ANIMAL_IMPORT_LAYOUTS, ID_CONFIG_RESET_ANIMAL_IMPORT_LAYOUTS)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_ANIMAL_ALL_FORM_TEMPLATES, ID_CONFIG_RESET_ANIMAL_ALL_FORM_TEMPLATES)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_ANIMAL_DOC_FORM_TEMPLATES, ID_CONFIG_RESET_ANIMAL_DOC_FORM_TEMPLATES)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_ANIMAL_ALL_FORMS, ID_CONFIG_RESET_ANIMAL_ALL_FORMS)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_ANIMAL_DOC_FORMS, ID_CONFIG_RESET_ANIMAL_DOC_FORMS)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_CONTACT_TITLES, ID_CONFIG_RESET_CONTACT_TITLES)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_CONTACT_EXPORT_LAYOUTS, ID_CONFIG_RESET_CONTACT_EXPORT_LAYOUTS)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_CONTACT_IMPORT_LAYOUTS, ID_CONFIG_RESET_CONTACT_IMPORT_LAYOUTS)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_CONTACT_ALL_FORM_TEMPLATES, ID_CONFIG_RESET_CONTACT_ALL_FORM_TEMPLATES)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_CONTACT_DOC_FORM_TEMPLATES, ID_CONFIG_RESET_CONTACT_DOC_FORM_TEMPLATES)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_CONTACT_ALL_FORMS, ID_CONFIG_RESET_CONTACT_ALL_FORMS)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_CONTACT_DOC_FORMS, ID_CONFIG_RESET_CONTACT_DOC_FORMS)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_PRINTER_CONFIGS, ID_CONFIG_RESET_PRINTER_CONFIGS)
    ON_MAPMGR_CMDS(ID_CONFIG_IMPORT_TEXT_STYLES, ID_CONFIG_RESET_TEXT_STYLES)
    ON_CMD(ID_DATABASE_BACKUP, CKnDocBackupCmd, CMDKIND_PLAIN)
    ON_CMD(ID_DATABASE_RESTORE, CKnDocRestoreCmd, CMDKIND_PLAIN)
    ON_CMD(ID_DATABASE_TEST_BACKUP, CKnDocTestBackupCmd, CMDKIND_PLAIN)
    ON_CMD(ID_DATABASE_LOCATE, CKnDocLocateDatabase, CMDKIND_PLAIN)
    ON_CMD(ID_IMPORT_TEXT_ANIMALS, CKnDocImportTextFileAnimalsCmd, CMDKIND_PLAIN)
    ON_CMD(ID_IMPORT_TEXT_CONTACTS, CKnDocImportTextFileContactsCmd, CMDKIND_PLAIN)
    ON_CMD(ID_IMPORT_KN_DATABASE, CKnDocImportKNDatabaseCmd, CMDKIND_PLAIN)
    ON_CMD(ID_IMPORT_GEDCOM, CKnDocImportGedcomCmd, CMDKIND_PLAIN)
    ON_CMD(ID_ANIMAL_BREEDERS_OWNERS, CKnDocContactsCmd, CMDKIND_PLAIN)
    ON_CMD(ID_ANIMAL_ADD_LITTER, CKnDocAddLitterCmd, CMDKIND_PLAIN)
    ON_CMD(ID_DATABASE_PROPERTIES, CRegDocDetectDatabasePropertiesCmd, CMDKIND_PLAIN)
    ON_CMD(ID_DATABASE_CLEAR_HISTORY_FIELDS, CRegDocClearHistoryFieldsCmd, CMDKIND_PLAIN)
    ON_CMD(ID_RECENT_EMAIL_ADDRESSES, CKnDocEmailAddressesCmd, CMDKIND_PLAIN)
    ON_CMD(ID_RECENT_EMAIL_ADDRESSES_MENU, CKnDocRecordBackDropDownCmd, CMDKIND_PLAIN)
    ON_CMD(ID_RECENT_WEB_SITES, CKnDocWebSitesCmd, CMDKIND_PLAIN)
    ON_CMD(ID_RECENT_WEB_SITES_MENU, CKnDocRecordForwardDropDownCmd, CMDKIND_PLAIN)
    ON_CMD(ID_INDIRECT_CMD_LINE_JUMP, CKnDocIndirectCmdLineJumpCmd, CMDKIND_PLAIN)
    ON_CMD(ID_CONFIGURE_TITLE_HIGHLIGHT, CKnDocConfigureTitleHighlightStyleCmd, CMDKIND_PLAIN)
    ON_CMD(ID_CONFIGURE_CONTACT_TITLES, CKnDocConfigureContactTitlesCmd, CMDKIND_PLAIN)
    ON_CMD(ID_ASSERT_DOCUMENT_VALID, CKnDocAssertCmd, CMDKIND_PLAIN)
    ON_CMD(ID_DATABASE_EXPORT_TO_KENNORA, CKnDocExportOPSXCmd, CMDKIND_PLAIN)
    ON_CMD(ID_DATABASE_IMPORT_FROM_KENNORA, CKnDocImportOPSXCmd, CMDKIND_PLAIN)
    ON_COMMAND(ID_FILE_SAVE, &CKnDoc::OnFileSaveCmd)
    ON_COMMAND(ID_FILE_AUTOSAVE, &CKnDoc::OnFileAutoSaveCmd)
    ON_COMMAND(ID_SHOW_DAMAGED_RECORDS, &CKnDoc::OnShowDamagedRecordsCmd)
    REGDOC_COMMAND_ENTRIES
END_MESSAGE_MAP()

namespace {

CConfigObject* NewTitleHighLight() { return GetDocumentOutputLayer().CreateTitleHighLight(); }

} // namespace

CKnDoc::CKnDoc()
    : m_bAutosavedFile(FALSE), m_bAutosaveArmed(FALSE), m_nAutosaveDeadline(0), m_bShutdownReasonSet(0),
      m_pContactTitles(nullptr), m_pTitleHighLight(NewTitleHighLight()), m_bOldBuild(FALSE),
      m_bHasOwnTerminology(FALSE), m_bAutosaving(FALSE)
{
    // A register-document block of version 0 holds none of this document's collections.
    m_nImpliedCollectionCount = 0;
    SetDocSettings(std::make_unique<CKnDocSettings>());
    m_pContactTitles = new CContactTitleMapMgr;
    m_pContactTitles->SetKnDocument(this);
    // The file stores contact titles as collection 2, after printer configurations and text
    // styles, so the order in which collections are added matters.
    AddCollection(m_pContactTitles);
    // Contacts are added before animals because the file holds them as register 0 and register 1.
    InitRegisterRecords(m_contacts, GetEntConfig(FALSE), AddReg(&m_contacts));
    InitRegisterRecords(m_animals, GetEntConfig(TRUE), AddReg(&m_animals));
}

CKnDoc::~CKnDoc() = default;

// Splits the build number into hundreds and a remainder padded to two digits: 420 gives "4.20" and
// 405 gives "4.05", where plain %u would give "4.5".
CString CKnDoc::FormatBuildVersion(DWORD nBuild)
{
    CString strVersion;
    strVersion.Format("%u.%02u", nBuild / 100, nBuild % 100);
    return strVersion;
}

// Takes ownership and destroys the previous style. Null is accepted: saving then removes the
// stored highlight, and the style's field code expands to nothing.
void CKnDoc::SetTitleHighLight(std::unique_ptr<CConfigObject> pHighLight) { m_pTitleHighLight = std::move(pHighLight); }

// ---- contents

void CKnDoc::DeleteContents()
{
    CRegDoc::DeleteContents();
    DeleteKnDocContents();
}

// Puts back only the state this class adds. The highlight is made anew, not cleared, so a database
// that stores none gets the default and not the choice made in the database before it.
void CKnDoc::DeleteKnDocContents()
{
    m_pTitleHighLight.reset(NewTitleHighLight());
    m_bAutosaveArmed = FALSE;
    m_terminology.RemoveAll();
    m_bHasOwnTerminology = FALSE;
    m_bOldBuild = FALSE;
    m_bAutosavedFile = FALSE;
    m_strOldVersion.Empty();
}

// Exchanges the database content of two documents. The autosave members are not exchanged and stay
// with their own document object.
void CKnDoc::SwapContents(CRegDoc& other)
{
    auto* pOther = dynamic_cast<CKnDoc*>(&other);
    // Checked before anything moves, so a document of another type throws with both sides
    // unchanged.
    if (pOther == nullptr)
        AfxThrowInvalidArgException();
    CRegDoc::SwapContents(other);
    std::swap(m_pTitleHighLight, pOther->m_pTitleHighLight);
    std::swap(m_bOldBuild, pOther->m_bOldBuild);
    std::swap(m_strOldVersion, pOther->m_strOldVersion);
    std::swap(m_bHasOwnTerminology, pOther->m_bHasOwnTerminology);
    m_terminology.Swap(pOther->m_terminology);
}

// ---- the document header

void CKnDoc::Serialize(CArchive& ar)
{
    // Only storing writes the header from here; its reading counterpart is ReadDatabase.
    if (ar.IsStoring())
        StoreHeader(ar);
    else
        CRegDoc::Serialize(ar);
}

// Writes the fields in exactly the order in which ReadHeaderStart and ReadHeaderBeforeRegisters
// take them. The current version is written each time, so the fields that depend on the version
// are all present.
void CKnDoc::StoreHeader(CArchive& ar)
{
    ar << HEADER_MAGIC << HEADER_VERSION << CString(APPLICATION_ID) << BUILD_NUMBER;
    // The title-highlight style stores nothing, and the text after the build number is
    // ignored by every reader.
    ar << CString();
    // Tells the reader whether a map follows. After a 0 nothing is written for the terms, not even
    // an empty count.
    ar << BYTE(m_bHasOwnTerminology ? 1 : 0);
    if (m_bHasOwnTerminology) {
        CollectChangedTerms(m_terminology);
        SerializeStringMap(m_terminology, ar);
    }
    // Must come before the base class writes the block, since the named values are stored at its
    // end; a highlight set later would miss this save.
    StoreTitleHighLight();
    CRegDoc::Serialize(ar);
    ReloadStyleConfigs(&m_animals);
}

// The header has no room for the highlight the user chose, so it goes with the named
// values, which every reader keeps; a database with the default highlight has none.
void CKnDoc::StoreTitleHighLight()
{
    const std::unique_ptr<CConfigObject> pDefault(NewTitleHighLight());
    // Removing the key matters when the user goes back to the default: the named values read from
    // the file are still there, and an old entry would bring the former style back at the next
    // load.
    if (m_pTitleHighLight == nullptr || pDefault == nullptr || m_pTitleHighLight->IsEqual(pDefault.get()))
        GetNamedValues().RemoveKey(TITLE_HIGHLIGHT_VALUE_NAME);
    else
        GetNamedValues().SetAt(TITLE_HIGHLIGHT_VALUE_NAME, m_pTitleHighLight->SaveToString());
}

// Needs the named values, so it runs after the register block has been read. Without an entry the
// style stays as it was.
void CKnDoc::ReadTitleHighLight()
{
    CString strText;
    if (m_pTitleHighLight != nullptr && GetNamedValues().Lookup(TITLE_HIGHLIGHT_VALUE_NAME, strText))
        m_pTitleHighLight->LoadFromString(strText);
}

// Each step depends on the one before: the highlight comes from the named values in the block, and
// the after-load rules look at the flags stored there. A failed header check throws, so none of
// the later steps run.
void CKnDoc::ReadDatabase(CArchive& ar, CDatabaseReadFindings& findings)
{
    WORD nVersion = 0;
    DWORD nBuild = 0;
    ReadHeaderBeforeRegisters(ar, nVersion, nBuild);
    ReadRegDocBlock(ar, findings);
    ReadTitleHighLight();
    ApplyAfterLoadRules(nVersion, nBuild, findings);
}

// Reads up to the first byte of the register block. Which fields exist depends on the version: a
// version 2 file has neither, version 3 has the text only, and version 4 on has the text and the
// terminology byte.
void CKnDoc::ReadHeaderBeforeRegisters(CArchive& ar, WORD& nVersion, DWORD& nBuild)
{
    ReadHeaderStart(ar, nVersion, nBuild);
    if (nVersion >= FIRST_VERSION_WITH_TEXT) {
        // Read only to move the archive past it.
        CString strIgnored;
        ar >> strIgnored;
    }
    if (nVersion >= FIRST_VERSION_WITH_TERMINOLOGY) {
        BYTE nOwn = 0;
        ar >> nOwn;
        m_bHasOwnTerminology = nOwn != 0;
        if (m_bHasOwnTerminology)
            SerializeStringMap(m_terminology, ar);
    }
}

// Checks each value before reading on, because the layout of what follows is known only once the
// magic and the version are accepted.
void CKnDoc::ReadHeaderStart(CArchive& ar, WORD& nVersion, DWORD& nBuild)
{
    WORD nMagic = 0;
    ar >> nMagic;
    if (nMagic != HEADER_MAGIC)
        ThrowPromptException(IDS_APP_DOCUMENT_EXPECTED, 1);
    ar >> nVersion;
    // Version 12 passes and 13 is refused, while older versions go on.
    if (nVersion > HEADER_VERSION)
        ThrowPromptException(IDS_UNSUPPORTED_APP_DOCUMENT, 1);
    // Kept on the archive because the collections, read later from the same archive, have a
    // shorter form under header versions 0 and 1.
    ar.m_bDocHeaderV2 = nVersion >= 2;
    CString strApplication;
    ar >> strApplication;
    if (strApplication != APPLICATION_ID)
        ThrowPromptException(IDS_UNSUPPORTED_APP_DOCUMENT, 2);
    // Version 0 stores no build number, so the caller gets 0.
    nBuild = 0;
    if (nVersion >= FIRST_VERSION_WITH_BUILD) {
        ar >> nBuild;
        if (nBuild > BUILD_NUMBER)
            ThrowPromptException(IDS_WRITTEN_BY_LATER_VERSION, 1);
    }
}

// Turns the file's version and build into findings, requests and the old-build mark without asking
// the user anything. Version 12 with build 419 is an old build, "4.19", and gets the automatic
// check; version 9 with build 420 gets only the check; version 12 with build 420 gets neither.
void CKnDoc::ApplyAfterLoadRules(WORD nVersion, DWORD nBuild, CDatabaseReadFindings& findings)
{
    if (nVersion == 0) {
        findings.bFirstHeaderVersion = TRUE;
        RequestIndexRebuild();
        m_bOldBuild = TRUE;
        // A fixed text, as there is no build number to format.
        m_strOldVersion = "1.0";
        RequestAutomaticCheck();
    } else {
        if (nBuild < BUILD_NUMBER) {
            findings.bOldBuild = TRUE;
            // The flag silences only the notice; the database still counts as written by an old
            // build.
            findings.bOldBuildNotice = (GetFlags() & FLAG_NO_OLD_BUILD_INFO) == 0;
            m_bOldBuild = TRUE;
            m_strOldVersion = FormatBuildVersion(nBuild);
        }
        if (nVersion < FIRST_VERSION_WITHOUT_CHECK || nBuild < BUILD_NUMBER)
            RequestAutomaticCheck();
    }
    ReloadStyleConfigs(&m_animals);
}

// Lets the base class put its questions first, and its FALSE ends the matter before any message
// here is shown. The two findings tested below exclude each other, since ApplyAfterLoadRules sets
// one or the other.
BOOL CKnDoc::AnswerReadFindings(const CDatabaseReadFindings& findings, EReadPurpose nPurpose)
{
    if (!CRegDoc::AnswerReadFindings(findings, nPurpose))
        return FALSE;
    // What follows is about opening the file.
    if (nPurpose == READ_TO_TEST)
        return TRUE;
    if (findings.bFirstHeaderVersion) {
        ShowInfo(nullptr, 0, "%s",
                 "This is a database written by an old version of Stirpex, for which indexes will need to be "
                 "rebuilt.\n\nThis may take many minutes.");
    } else if (findings.bOldBuild) {
        if (findings.bOldBuildNotice)
            ShowInfo(nullptr, 0, "%s",
                     "This is a database written by an old version of Stirpex.\n\nIt could take longer than "
                     "normal to open this database as indexes may need to be rebuilt. If the database is large "
                     "this could take many minutes - depending on the speed of your computer.");
        if (CWnd* pMainWnd = AfxGetMainWnd()) {
            // Marks the views for redrawing, and UpdateWindow then paints the main window at once
            // instead of waiting for the message loop.
            UpdateAllViews(nullptr);
            pMainWnd->UpdateWindow();
            SetRebuildNeeded();
        }
    }
    return TRUE;
}

// ---- reports

CString CKnDoc::GetFileErrorCaption() const { return ExpandTermsText("~Animal~ Pedigrees File"); }

// Answers the one field code that depends on this document's own style and passes other names, and
// a null name, to the base class. The comparison is case-sensitive, and the parameters and mode
// play no part in it.
CString CKnDoc::GetSpecialFieldText(LPCTSTR pszName, const CStringArray& params, int nMode) const
{
    if (pszName != nullptr && CString(pszName) == "TitleHighlightStyle") {
        if (m_pTitleHighLight == nullptr)
            return CString();
        return GetDocumentOutputLayer().TitleHighLightStyleText(*m_pTitleHighLight);
    }
    return CRegDoc::GetSpecialFieldText(pszName, params, nMode);
}
