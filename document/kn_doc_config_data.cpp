// CKnDoc's configuration data: the collections by kind (document/kn_doc_map_mgr.h), and
// importing them from another database or resetting them to the built-in set.
#include "document/kn_doc.h"

#include "document/collection_kinds.h"
#include "document/config_object_map_mgr.h"
#include "document/document_command_ids.h"
#include "document/document_errors.h"
#include "document/kn_doc_map_mgr.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "document/select_import_config_items_dlg.h"
#include "foundation/file_kinds.h"
#include "foundation/prompt_exception.h"
#include "foundation/term_expansion.h"
#include "platform/core/file.h"
#include "platform/gui/cursor_wait.h"
#include "platform/gui/win_app.h"
#include "ui/file_chooser.h"
#include "ui/message_box.h"
#include "ui/radio_question_dlg.h"

#include <memory>

// ---- the kinds

const CKnDocMapMgrCommand KNDOC_MAPMGR_COMMANDS[22] = {
    {KNDOC_MAPMGR_ALL, ID_CONFIG_IMPORT_ALL, ID_CONFIG_RESET_ALL},
    {KNDOC_MAPMGR_ALL_EXPORT_LAYOUTS, ID_CONFIG_IMPORT_ALL_EXPORT_LAYOUTS, ID_CONFIG_RESET_ALL_EXPORT_LAYOUTS},
    {KNDOC_MAPMGR_ALL_IMPORT_LAYOUTS, ID_CONFIG_IMPORT_ALL_IMPORT_LAYOUTS, ID_CONFIG_RESET_ALL_IMPORT_LAYOUTS},
    {KNDOC_MAPMGR_ALL_FORM_TEMPLATES, ID_CONFIG_IMPORT_ALL_FORM_TEMPLATES, ID_CONFIG_RESET_ALL_FORM_TEMPLATES},
    {KNDOC_MAPMGR_ALL_DOC_FORM_TEMPLATES, ID_CONFIG_IMPORT_ALL_DOC_FORM_TEMPLATES,
     ID_CONFIG_RESET_ALL_DOC_FORM_TEMPLATES},
    {KNDOC_MAPMGR_ALL_FORMS, ID_CONFIG_IMPORT_ALL_FORMS, ID_CONFIG_RESET_ALL_FORMS},
    {KNDOC_MAPMGR_ALL_DOC_FORMS, ID_CONFIG_IMPORT_ALL_DOC_FORMS, ID_CONFIG_RESET_ALL_DOC_FORMS},
    {KNDOC_MAPMGR_ANIMAL_EXPORT_LAYOUTS, ID_CONFIG_IMPORT_ANIMAL_EXPORT_LAYOUTS, ID_CONFIG_RESET_ANIMAL_EXPORT_LAYOUTS},
    {KNDOC_MAPMGR_ANIMAL_IMPORT_LAYOUTS, ID_CONFIG_IMPORT_ANIMAL_IMPORT_LAYOUTS, ID_CONFIG_RESET_ANIMAL_IMPORT_LAYOUTS},
    {KNDOC_MAPMGR_ANIMAL_ALL_FORM_TEMPLATES, ID_CONFIG_IMPORT_ANIMAL_ALL_FORM_TEMPLATES,
     ID_CONFIG_RESET_ANIMAL_ALL_FORM_TEMPLATES},
    {KNDOC_MAPMGR_ANIMAL_DOC_FORM_TEMPLATES, ID_CONFIG_IMPORT_ANIMAL_DOC_FORM_TEMPLATES,
     ID_CONFIG_RESET_ANIMAL_DOC_FORM_TEMPLATES},
    {KNDOC_MAPMGR_ANIMAL_ALL_FORMS, ID_CONFIG_IMPORT_ANIMAL_ALL_FORMS, ID_CONFIG_RESET_ANIMAL_ALL_FORMS},
    {KNDOC_MAPMGR_ANIMAL_DOC_FORMS, ID_CONFIG_IMPORT_ANIMAL_DOC_FORMS, ID_CONFIG_RESET_ANIMAL_DOC_FORMS},
    {KNDOC_MAPMGR_CONTACT_TITLES, ID_CONFIG_IMPORT_CONTACT_TITLES, ID_CONFIG_RESET_CONTACT_TITLES},
    {KNDOC_MAPMGR_CONTACT_EXPORT_LAYOUTS, ID_CONFIG_IMPORT_CONTACT_EXPORT_LAYOUTS,
     ID_CONFIG_RESET_CONTACT_EXPORT_LAYOUTS},
    {KNDOC_MAPMGR_CONTACT_IMPORT_LAYOUTS, ID_CONFIG_IMPORT_CONTACT_IMPORT_LAYOUTS,
     ID_CONFIG_RESET_CONTACT_IMPORT_LAYOUTS},
    {KNDOC_MAPMGR_CONTACT_ALL_FORM_TEMPLATES, ID_CONFIG_IMPORT_CONTACT_ALL_FORM_TEMPLATES,
     ID_CONFIG_RESET_CONTACT_ALL_FORM_TEMPLATES},
    {KNDOC_MAPMGR_CONTACT_DOC_FORM_TEMPLATES, ID_CONFIG_IMPORT_CONTACT_DOC_FORM_TEMPLATES,
     ID_CONFIG_RESET_CONTACT_DOC_FORM_TEMPLATES},
    {KNDOC_MAPMGR_CONTACT_ALL_FORMS, ID_CONFIG_IMPORT_CONTACT_ALL_FORMS, ID_CONFIG_RESET_CONTACT_ALL_FORMS},
    {KNDOC_MAPMGR_CONTACT_DOC_FORMS, ID_CONFIG_IMPORT_CONTACT_DOC_FORMS, ID_CONFIG_RESET_CONTACT_DOC_FORMS},
    {KNDOC_MAPMGR_PRINTER_CONFIGS, ID_CONFIG_IMPORT_PRINTER_CONFIGS, ID_CONFIG_RESET_PRINTER_CONFIGS},
    {KNDOC_MAPMGR_TEXT_STYLES, ID_CONFIG_IMPORT_TEXT_STYLES, ID_CONFIG_RESET_TEXT_STYLES},
};

// Both the import and the reset identifier of a row lead to that row's kind, so the rows of the
// table may stand in any order.
int GetMapMgrKindOfCommand(UINT nId)
{
    for (const CKnDocMapMgrCommand& command : KNDOC_MAPMGR_COMMANDS)
        if (command.nImportId == nId || command.nResetId == nId)
            return command.nKind;
    // No kind has the number -1: IsKind refuses it, so a command whose identifier is in no row
    // ends up disabled and does nothing.
    return -1;
}

namespace {

// A row of the kind table. A group has no collection of its own; it stands for the kinds in its
// expansion, which may be groups again.
struct KindInfo {
    // Parts between "~" marks are terms; the text goes through ExpandTermsText before the user
    // sees it.
    const char* pszName;
    // The kinds of a group; empty for a leaf.
    std::vector<int> expansion;
};

// There is no range check here: GetMapMgrName and ExpandMapMgrKinds test the number with IsKind
// first.
const KindInfo& Kind(int nKind)
{
    // A row's position is its kind's number, and the expansions refer to rows by position, counted
    // from 0: {13, 19} means the animal and the contact document form templates. Inserting or
    // moving a row means renumbering every expansion and keeping the KNDOC_MAPMGR_ constants in
    // step. No group may contain itself, even through another group, or ExpandMapMgrKinds would
    // never finish.
    static const KindInfo s_kinds[KNDOC_MAPMGR_COUNT] = {
        {"All Configuration Data", {1, 3, 5, 6, 7, 8, 9}},
        {"All Form Templates", {2}},
        {"All Document Form Templates", {13, 19}},
        {"All Forms", {4}},
        {"All Document Forms", {15, 21}},
        {"All Text File Export Layouts", {10, 16}},
        {"All Text File Import Layouts", {11, 17}},
        {"Printer/Paper Configurations", {}},
        {"Text Styles", {}},
        {"Contact ~ContactTitles~", {}},
        {"~Animal~ Record Text File Export Layouts", {}},
        {"~Animal~ Record Text File Import Layouts", {}},
        {"~Animal~ Form Templates (All types)", {13}},
        {"~Animal~ Document Form Templates", {}},
        {"~Animal~ Forms (All types)", {15}},
        {"~Animal~ Document Forms", {}},
        {"Contact Record Text File Export Layouts", {}},
        {"Contact Record Text File Import Layouts", {}},
        {"Contact Form Templates (All types)", {19}},
        {"Contact Document Form Templates", {}},
        {"Contact Forms (All types)", {21}},
        {"Contact Document Forms", {}},
    };
    return s_kinds[nKind];
}

BOOL IsKind(int nKind) { return nKind >= 0 && nKind < KNDOC_MAPMGR_COUNT; }

// Tells only the leaf kinds apart. A group of templates gives FALSE, so the test belongs after the
// expansion.
BOOL IsFormTemplates(int nKind)
{
    return nKind == KNDOC_MAPMGR_ANIMAL_DOC_FORM_TEMPLATES || nKind == KNDOC_MAPMGR_CONTACT_DOC_FORM_TEMPLATES;
}

// Shows the wait cursor while it lives.
class CWaitCursorScope {
public:
    // The wait is counted: each 1 here needs its -1 in the destructor, which also runs on an early
    // return or an exception.
    CWaitCursorScope() { AfxDoWaitCursor(1); }
    ~CWaitCursorScope() { AfxDoWaitCursor(-1); }
    // A copy would end the same wait twice.
    CWaitCursorScope(const CWaitCursorScope&) = delete;
    CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;
};

} // namespace

// An unknown kind gives an empty text, and the table is not touched for it.
CString CKnDoc::GetMapMgrName(int nKind) { return IsKind(nKind) ? ExpandTermsText(Kind(nKind).pszName) : CString(); }

// Replaces a kind by the leaf kinds it stands for. Kind 0 first becomes 1, 3, 5, 6, 7, 8, 9 and
// ends as 7, 8, 9, 10, 16, 11, 17, 13, 19, 15, 21; a leaf gives just itself. The table reaches no
// leaf by two ways from one group, and duplicates are not filtered out, so a new expansion must
// keep to that or a collection would be handled twice.
void CKnDoc::ExpandMapMgrKinds(std::vector<int>& kinds, int nKind, BOOL* pbFormTemplates)
{
    kinds.clear();
    if (pbFormTemplates != nullptr)
        *pbFormTemplates = FALSE;
    // The outputs have been cleared by now, so an unknown kind leaves an empty list and FALSE
    // rather than a former result.
    if (!IsKind(nKind))
        return;
    kinds.push_back(nKind);
    // A group is replaced by its kinds at the end; the walk stays at the same position.
    for (size_t i = 0; i < kinds.size();) {
        // The reference is into the static table, not into the list, so it stays good while the
        // list is changed below.
        const KindInfo& info = Kind(kinds[i]);
        if (info.expansion.empty()) {
            ++i;
            continue;
        }
        // The next kind slides into position i, which is why i moves on only past a leaf.
        kinds.erase(kinds.begin() + std::ptrdiff_t(i));
        kinds.insert(kinds.end(), info.expansion.begin(), info.expansion.end());
    }
    // Tested on the finished list, so that a group which reaches form templates only through other
    // groups, as kind 0 does, sets the flag too.
    if (pbFormTemplates != nullptr)
        for (int nLeaf : kinds)
            if (IsFormTemplates(nLeaf))
                *pbFormTemplates = TRUE;
}

// Each group in the table ends in at least one leaf, so the list is empty only for a number that
// is no kind.
BOOL CKnDoc::HasMapMgrKinds(int nKind)
{
    std::vector<int> kinds;
    ExpandMapMgrKinds(kinds, nKind, nullptr);
    return !kinds.empty();
}

// Only leaf kinds have a collection; a group gives null. Callers expand the kind first and skip a
// null.
CConfigObjectMapMgr* CKnDoc::GetMapMgr(int nKind) const
{
    // The index is checked against the register's count before it is used, and a collection of
    // another class turns into null through the cast.
    auto registerCollection = [](const CReg& reg, ERegCollection nCollection) -> CConfigObjectMapMgr* {
        return nCollection < reg.GetCollectionCount()
                   ? dynamic_cast<CConfigObjectMapMgr*>(reg.GetCollection(nCollection))
                   : nullptr;
    };
    switch (nKind) {
        case KNDOC_MAPMGR_PRINTER_CONFIGS: return GetPrinterConfigs();
        case KNDOC_MAPMGR_TEXT_STYLES: return GetTextStyles();
        case KNDOC_MAPMGR_CONTACT_TITLES: return GetContactTitles();
        case KNDOC_MAPMGR_ANIMAL_EXPORT_LAYOUTS: return registerCollection(m_animals, REG_COLLECTION_EXPORT_LAYOUTS);
        case KNDOC_MAPMGR_ANIMAL_IMPORT_LAYOUTS: return registerCollection(m_animals, REG_COLLECTION_IMPORT_LAYOUTS);
        case KNDOC_MAPMGR_ANIMAL_DOC_FORM_TEMPLATES:
            return registerCollection(m_animals, REG_COLLECTION_FORM_TEMPLATES);
        case KNDOC_MAPMGR_ANIMAL_DOC_FORMS: return registerCollection(m_animals, REG_COLLECTION_FORMS);
        case KNDOC_MAPMGR_CONTACT_EXPORT_LAYOUTS: return registerCollection(m_contacts, REG_COLLECTION_EXPORT_LAYOUTS);
        case KNDOC_MAPMGR_CONTACT_IMPORT_LAYOUTS: return registerCollection(m_contacts, REG_COLLECTION_IMPORT_LAYOUTS);
        case KNDOC_MAPMGR_CONTACT_DOC_FORM_TEMPLATES:
            return registerCollection(m_contacts, REG_COLLECTION_FORM_TEMPLATES);
        case KNDOC_MAPMGR_CONTACT_DOC_FORMS: return registerCollection(m_contacts, REG_COLLECTION_FORMS);
        default: return nullptr;
    }
}

// ---- import

namespace {

// Replace makes the collection a copy of the source's, select takes the objects the user picks,
// and merge takes all of them but keeps those whose names the source lacks.
enum EImportMode {
    IMPORT_REPLACE,
    IMPORT_SELECT,
    IMPORT_MERGE
};

// Copies every object of the source into the collection, adding or overwriting.
void MergeObjects(CConfigObjectMapMgr& target, const CConfigObjectMapMgr& source)
{
    // The walk goes over the texts, so an object is found by its text entry; one without an entry
    // among the values is passed on with -1.
    POSITION pos = source.GetTexts().GetStartPosition();
    while (pos != nullptr) {
        CString strName;
        CString strText;
        source.GetTexts().GetNextAssoc(pos, strName, strText);
        int nValue = -1;
        source.GetValues().Lookup(strName, nValue);
        target.SetObject(strName, strText, nValue);
    }
}

} // namespace

std::unique_ptr<CKnDoc> CKnDoc::OpenImportSource(const char* pszPath)
{
    // A file that holds nothing is no database: importing from it must change nothing.
    CFileStatus status;
    // A path whose status cannot be read is not refused here but goes on to OnOpenDocument.
    if (CFile::GetStatus(pszPath, status) && status.m_size == 0) {
        CPromptException error(IDS_APP_DOCUMENT_EXPECTED, 1);
        ReportSaveLoadException(pszPath, &error, FALSE, 0);
        return nullptr;
    }
    auto pSource = std::make_unique<CKnDoc>();
    // Must come before the open: OnOpenDocument asks for the mode at its start, and without it
    // would lock the file, show progress and advice, and load settings as for a database the user
    // works in.
    pSource->SetImportSourceMode(TRUE);
    if (!pSource->OnOpenDocument(pszPath))
        return nullptr;
    return pSource;
}

// Cancelling the file window or failing to open the source leaves this database as it was. The
// source document lives until the import from it has returned, since the collections are read
// straight out of it.
void CKnDoc::ImportConfigData(int nKind)
{
    const CString strKindName = GetMapMgrName(nKind);
    CString strTitle;
    strTitle.Format("Import %s", LPCTSTR(strKindName));
    CBrowseFileDlg fileDialog(TRUE, strTitle, nullptr, nullptr, FILEKIND_DATABASE, "Import", 0,
                              OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, AfxGetMainWnd());
    if (fileDialog.DoModal() != IDOK)
        return;
    const CString strPath = fileDialog.GetPathName();
    std::unique_ptr<CKnDoc> pSource = OpenImportSource(strPath);
    if (pSource == nullptr)
        return;
    ImportConfigDataFrom(nKind, *pSource, strPath);
}

void CKnDoc::ImportConfigDataFrom(int nKind, CKnDoc& source, const char* pszPath)
{
    const CString strKindName = GetMapMgrName(nKind);
    // Merging is not offered in the question: it applies when the source carries
    // FLAG_NO_OLD_BUILD_INFO, and then neither the question nor the warning below appears.
    EImportMode nMode = IMPORT_MERGE;
    if ((source.GetFlags() & FLAG_NO_OLD_BUILD_INFO) == 0) {
        CRadioQuestionDlg question(IDD_IMPORT_CONFIG_DATA, AfxGetMainWnd());
        question.m_strQuestion.Format("Importing %s from %s", LPCTSTR(strKindName), pszPath);
        question.m_nAnswer = 0;
        if (question.DoModal() != IDOK)
            return;
        // Answer 1 selects; the preset answer 0 replaces.
        nMode = question.m_nAnswer == 1 ? IMPORT_SELECT : IMPORT_REPLACE;
    }
    // Only replacing can lose objects this database alone has, so only it needs a second consent.
    if (nMode == IMPORT_REPLACE &&
        !AskYesNoDefaultNo(nullptr, 0, "%s",
                           LPCTSTR(ExpandTermsText(
                               "You will lose all ~customisations~ and additions you have made to this configuration "
                               "data, as it will be overwritten.\n\nAre you really sure you want to do this?"))))
        return;

    // Held by pointer so that it exists only when replacing; selecting opens a dialog for each
    // kind. It lasts until the function returns, the redrawing included.
    std::unique_ptr<CWaitCursorScope> pWait;
    if (nMode == IMPORT_REPLACE)
        pWait = std::make_unique<CWaitCursorScope>();
    std::vector<int> kinds;
    ExpandMapMgrKinds(kinds, nKind, nullptr);
    BOOL bChanged = FALSE;
    for (int nLeaf : kinds) {
        CConfigObjectMapMgr* pTarget = GetMapMgr(nLeaf);
        const CConfigObjectMapMgr* pFrom = source.GetMapMgr(nLeaf);
        // A collection that either database lacks is passed over; the other kinds are still
        // imported.
        if (pTarget == nullptr || pFrom == nullptr)
            continue;
        if (nMode == IMPORT_REPLACE) {
            // Counts as a change even if both collections held the same objects, for nothing is
            // compared.
            pTarget->CopyFrom(*pFrom);
            bChanged = TRUE;
            continue;
        }
        if (nMode == IMPORT_MERGE) {
            MergeObjects(*pTarget, *pFrom);
            // Merging from an empty collection changes nothing, but must not forget a change made
            // for an earlier kind.
            bChanged = bChanged || pFrom->GetCount() > 0;
            continue;
        }
        CSelectImportConfigItemsDlg select(AfxGetMainWnd());
        select.m_strKindName = GetMapMgrName(nLeaf);
        select.SetItems(pFrom->GetTexts(), pFrom->GetValues());
        const INT_PTR nResult = select.DoModal();
        // Stops the remaining kinds only. What was taken for earlier kinds stays, and the steps
        // after the loop still run for it.
        if (nResult == IDC_CANCEL_ALL)
            break;
        // Any other way out of the dialog skips this kind and goes on to the next.
        if (nResult != IDOK)
            continue;
        for (INT_PTR i = 0; i < select.m_astrSelected.GetSize(); ++i) {
            const CString& strName = select.m_astrSelected[i];
            CString strText;
            if (!pFrom->GetTexts().Lookup(strName, strText))
                continue;
            int nValue = -1;
            pFrom->GetValues().Lookup(strName, nValue);
            pTarget->SetObject(strName, strText, nValue);
            bChanged = TRUE;
        }
    }
    // Without a change the database is not marked modified, so the user is not asked to save for
    // nothing.
    if (!bChanged)
        return;
    // Done once after the loop, so that an import of many kinds redraws the views a single time.
    SetModifiedFlag(TRUE);
    NotifyLoaded();
    UpdateAllViews(nullptr);
}

// ---- reset

void CKnDoc::ResetConfigData(int nKind)
{
    // Nothing is touched until every question has been answered. The consent names the kind as
    // chosen, a group by its own name and not by its leaves.
    if (!AskYesNoDefaultNo(
            nullptr, 0, "%s",
            LPCTSTR(ExpandTermsText(
                "You are about to reset the following configuration data:\n\n   " + GetMapMgrName(nKind) +
                "\n\nto their default settings - i.e. what they are when you create a new ~animal~ "
                "database.\n\nYou will lose all ~customisations~ and additions you have made.\n\nAre "
                "you sure you want to do this?"))))
        return;
    // The expansion comes before the second question because it tells whether there are form
    // templates to ask about.
    std::vector<int> kinds;
    BOOL bFormTemplates = FALSE;
    ExpandMapMgrKinds(kinds, nKind, &bFormTemplates);
    BOOL bAllTemplates = FALSE;
    if (bFormTemplates) {
        const int nAnswer = AskYesNoCancelDefaultNo(
            nullptr, 0, "%s",
            LPCTSTR(
                ExpandTermsText("Do you want to reset form templates that you have ~customised~ or added as well?")));
        // Cancel gives up the whole reset, the other kinds included, while No only spares the
        // user's own templates.
        if (nAnswer == IDCANCEL)
            return;
        bAllTemplates = nAnswer == IDYES;
    }
    // Begins after the questions, so that no message box is shown under a wait cursor.
    CWaitCursorScope wait;
    BOOL bHandled = FALSE;
    for (int nLeaf : kinds) {
        CConfigObjectMapMgr* pCollection = GetMapMgr(nLeaf);
        if (pCollection == nullptr)
            continue;
        // Set once a collection exists, even if it proves to be empty.
        bHandled = TRUE;
        // Emptied entirely: every other kind, and templates only after Yes. For all configuration
        // data answered with No, just kinds 13 and 19 go on to the selective removal below.
        if (!IsFormTemplates(nLeaf) || bAllTemplates) {
            pCollection->RemoveAll();
            continue;
        }
        // Built-in templates never changed are stored without text (their text is
        // generated): only those go, so that the user's own templates stay.
        CStringArray generated;
        POSITION pos = pCollection->GetTexts().GetStartPosition();
        while (pos != nullptr) {
            CString strName;
            CString strText;
            pCollection->GetTexts().GetNextAssoc(pos, strName, strText);
            if (strText.IsEmpty())
                generated.Add(strName);
        }
        // The names were gathered first because removing an object during the walk could spoil the
        // position that GetNextAssoc continues from.
        for (INT_PTR i = 0; i < generated.GetSize(); ++i)
            pCollection->RemoveObject(generated[i]);
    }
    if (!bHandled)
        return;
    SetModifiedFlag(TRUE);
    NotifyLoaded();
    UpdateAllViews(nullptr);
}

// ---- the commands

CKnDocMapMgrImportCmd::CKnDocMapMgrImportCmd(CKnDoc* pDoc, UINT nId, int nKind)
    : CCmd<CKnDoc>(pDoc, nId, nKind), m_nMapMgr(GetMapMgrKindOfCommand(nId))
{}

// The kind of configuration data is m_nMapMgr, found from the command's identifier; the
// constructor's nKind goes only to the base class.
BOOL CKnDocMapMgrImportCmd::IsEnabled() { return CCmdBase::IsEnabled() && CKnDoc::HasMapMgrKinds(m_nMapMgr); }

void CKnDocMapMgrImportCmd::Execute() { m_pTarget->ImportConfigData(m_nMapMgr); }

CKnDocMapMgrResetCmd::CKnDocMapMgrResetCmd(CKnDoc* pDoc, UINT nId, int nKind)
    : CCmd<CKnDoc>(pDoc, nId, nKind), m_nMapMgr(GetMapMgrKindOfCommand(nId))
{}

// Looks the kind up in the same table as the import command, so the import and reset commands of
// one row act on the same collections.
BOOL CKnDocMapMgrResetCmd::IsEnabled() { return CCmdBase::IsEnabled() && CKnDoc::HasMapMgrKinds(m_nMapMgr); }

// The warning and the question about templates are asked by ResetConfigData, so executing the
// command does not yet mean that anything is removed.
void CKnDocMapMgrResetCmd::Execute() { m_pTarget->ResetConfigData(m_nMapMgr); }
