/*
 * Runs the list dialog in which the objects of one kind are created, duplicated, edited, renamed
 * and deleted. The list box mirrors `m_texts`; `m_values` and `m_descriptions` hold further data
 * under the same names. A command changes the maps first, then the list item, then the count,
 * description and buttons, and last calls a hook such as OnObjectAdded, which so finds everything
 * up to date. One scratch object serves the editor and the reading of descriptions, so its
 * contents last only until the next load.
 */
#include "document/config_objects_dlg.h"

#include "document/config_object.h"
#include "document/config_object_names.h"
#include "document/kn_doc.h"
#include "foundation/number_text.h"
#include "ui/get_text_dlg.h"
#include "ui/message_box.h"
#include "ui/my_data_exchange.h"

BEGIN_MESSAGE_MAP(CConfigObjectsDlg, CMyDialog)
    ON_CMD(IDC_CONFIG_OBJECTS_NEW, CConfigObjectsDlgNewCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_CONFIG_OBJECTS_DUPLICATE, CConfigObjectsDlgCloneCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_CONFIG_OBJECTS_UPDATE, CConfigObjectsDlgEditCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_CONFIG_OBJECTS_DELETE, CConfigObjectsDlgDeleteCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_CONFIG_OBJECTS_RENAME, CConfigObjectsDlgRenameCmd, CMDKIND_PLAIN)
    ON_LBN_SELCHANGE(IDC_CONFIG_OBJECTS_LIST, &CConfigObjectsDlg::OnListSelChange)
    ON_LBN_DBLCLK(IDC_CONFIG_OBJECTS_LIST, &CConfigObjectsDlg::OnListDblClk)
END_MESSAGE_MAP()

CConfigObjectsDlg::CConfigObjectsDlg(CObject* pOwner, UINT nTemplateId, CWnd* pParent, int nExtra)
    : CMyDialog(nTemplateId, pParent), m_pOwner(pOwner), m_nExtra(nExtra), m_pKindClass(nullptr),
      m_pfnDefaultText(nullptr), m_bNoEditing(FALSE), m_bAllInternal(FALSE), m_bExtendedNames(FALSE),
      m_bPlainList(FALSE), m_nMaxCount(-1), m_bHasDescriptions(FALSE)
{}

CConfigObjectsDlg::~CConfigObjectsDlg() = default;

// ---- opening

CWnd* CConfigObjectsDlg::LabelBefore(UINT nId) const
{
    // Finds a label by window order: GW_HWNDPREV gives the sibling just before the control. In the
    // dialog template the label must therefore come directly before its control.
    CWnd* pControl = GetDlgItem(nId);
    return pControl != nullptr ? pControl->GetWindow(GW_HWNDPREV) : nullptr;
}

namespace {

// A window text that holds "%s", completed with one argument.
void FormatWindowText(CWnd* pWnd, const CString& strArgument)
{
    if (pWnd == nullptr)
        return;
    CString strFormat;
    pWnd->GetWindowText(strFormat);
    // The text is spliced by hand, not passed to Format, so other percent signs in it do no harm.
    // Only the first "%s" is replaced: "Known %s:" with "layouts" becomes "Known layouts:". A text
    // without "%s" stays as it is.
    const int nAt = strFormat.Find("%s");
    if (nAt < 0)
        return;
    pWnd->SetWindowText(strFormat.Left(nAt) + strArgument + strFormat.Mid(nAt + 2));
}

CString Lower(CString text)
{
    text.MakeLower();
    return text;
}

} // namespace

// The order matters: the list mode and the scratch object come before the base class call, the
// texts and items after it, when the controls exist. Whether descriptions are shown must be
// settled before the first AddItem, which reads them.
BOOL CConfigObjectsDlg::OnInitDialog()
{
    // Set before the base class call, since that runs the first data exchange, which connects the
    // list box.
    if (!m_bPlainList)
        m_list.m_bOwnItems = TRUE;
    // Creates the scratch object and lets a subclass prepare it through OnScratchObjectCreated. An
    // object that is not a CConfigObject is deleted by hand, because the unique_ptr did not take
    // it.
    if (m_pKindClass != nullptr) {
        CObject* pObject = m_pKindClass->CreateObject();
        m_pScratch.reset(dynamic_cast<CConfigObject*>(pObject));
        if (m_pScratch == nullptr)
            delete pObject;
        else
            OnScratchObjectCreated();
    }
    CMyDialog::OnInitDialog();

    const CString strKind = ConfigKindText(m_strKindName);
    const CString strPlural = ConfigKindText(m_strKindNamePlural);
    // The freshly created object decides for the whole list: if it has no description, the field
    // and its label are hidden and no descriptions are collected.
    m_bHasDescriptions = m_pScratch != nullptr && !m_pScratch->GetDescription().IsEmpty();
    if (!m_bHasDescriptions) {
        if (CWnd* pDescription = GetDlgItem(IDC_CONFIG_OBJECTS_DESCRIPTION)) {
            if (CWnd* pLabel = LabelBefore(IDC_CONFIG_OBJECTS_DESCRIPTION))
                pLabel->ShowWindow(SW_HIDE);
            pDescription->ShowWindow(SW_HIDE);
        }
    }
    // A caption format given by the caller replaces the template's caption; without one, the
    // template's own caption is completed with the plural.
    if (!m_strCaptionFormat.IsEmpty()) {
        const int nAt = m_strCaptionFormat.Find("%s");
        SetWindowText(nAt < 0 ? m_strCaptionFormat
                              : m_strCaptionFormat.Left(nAt) + strPlural + m_strCaptionFormat.Mid(nAt + 2));
    } else {
        FormatWindowText(this, strPlural);
    }
    FormatWindowText(LabelBefore(IDC_CONFIG_OBJECTS_LIST), Lower(strPlural));
    if (CWnd* pNote = GetDlgItem(IDC_CONFIG_OBJECTS_NOTE)) {
        // The note is shown only when certain names are listed as internal; `m_bAllInternal` alone
        // does not bring it up.
        if (m_internalNames.GetSize() > 0)
            FormatWindowText(pNote, Lower(strPlural));
        else
            pNote->ShowWindow(SW_HIDE);
    }
    if (m_bHasDescriptions)
        FormatWindowText(LabelBefore(IDC_CONFIG_OBJECTS_DESCRIPTION), Lower(strKind));
    if (!m_strButtonWord.IsEmpty()) {
        // Buttons that the template lacks are skipped below, so templates may leave some out.
        static const UINT s_buttons[] = {IDC_CONFIG_OBJECTS_NEW, IDC_CONFIG_OBJECTS_DUPLICATE,
                                         IDC_CONFIG_OBJECTS_UPDATE, IDC_CONFIG_OBJECTS_RENAME,
                                         IDC_CONFIG_OBJECTS_DELETE};
        for (UINT nId : s_buttons) {
            CWnd* pButton = GetDlgItem(nId);
            if (pButton == nullptr)
                continue;
            CString strCaption;
            pButton->GetWindowText(strCaption);
            // The word goes before the dots: with the word "Layout", "Rename..." becomes "Rename
            // Layout..." and "New" becomes "New Layout".
            if (strCaption.Right(3) == "...")
                strCaption = strCaption.Left(strCaption.GetLength() - 3) + " " + m_strButtonWord + "...";
            else
                strCaption += " " + m_strButtonWord;
            pButton->SetWindowText(strCaption);
        }
    }

    // The names come from `m_texts` alone; a name that has only a number in `m_values` does not
    // appear.
    POSITION pos = m_texts.GetStartPosition();
    while (pos != nullptr) {
        CString strName;
        CString strText;
        m_texts.GetNextAssoc(pos, strName, strText);
        AddItem(strName);
    }
    CListOrComboRef list(&m_list);
    list.FitTabStops();
    // The first item is selected unless the initial name is found, and -1 means an empty list. The
    // search waits until the list is complete, when positions no longer shift, and compares names
    // without the internal mark.
    int nSelect = list.GetCount() > 0 ? 0 : -1;
    if (!m_strInitialName.IsEmpty()) {
        for (int i = 0; i < list.GetCount(); ++i) {
            if (GetItemName(i) == m_strInitialName) {
                nSelect = i;
                break;
            }
        }
    }
    if (nSelect >= 0)
        list.SetCurSel(nSelect);
    m_list.SetFocus();
    UpdateCount();
    UpdateDescription();
    RefreshControls();
    // FALSE tells Windows that the focus has already been set, here to the list; TRUE would let it
    // move to the first control.
    return FALSE;
}

void CConfigObjectsDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_MyListBox(pDX, IDC_CONFIG_OBJECTS_LIST, m_list);
    // Kept in a member while the list still has its window, so that the choice can be read after
    // the dialog has closed.
    if (pDX->m_bSaveAndValidate)
        m_strSelectedName = GetSelectedName();
}

// ---- the list

BOOL CConfigObjectsDlg::IsInternal(const char* pszName) const
{
    // An internal name is shown with a "*" and cannot be renamed or deleted. It may still be
    // edited unless it is also fixed.
    return m_bAllInternal || IsConfigObjectNameIn(m_internalNames, pszName);
}

// Being fixed bars editing in CanUpdate. Renaming and deleting depend on the internal names
// instead.
BOOL CConfigObjectsDlg::IsFixed(const char* pszName) const { return IsConfigObjectNameIn(m_fixedNames, pszName); }

// Goes through all keys because the map's own lookup is case-sensitive: with "Draft" stored,
// "draft" counts as existing too.
BOOL CConfigObjectsDlg::NameExists(const char* pszName) const
{
    POSITION pos = m_texts.GetStartPosition();
    while (pos != nullptr) {
        CString strName;
        CString strText;
        m_texts.GetNextAssoc(pos, strName, strText);
        if (strName.CompareNoCase(pszName) == 0)
            return TRUE;
    }
    return FALSE;
}

// An empty stored text, or a name that is not stored, falls back to the generated default if the
// kind has one.
CString CConfigObjectsDlg::GetObjectText(const char* pszName) const
{
    CString strText;
    m_texts.Lookup(pszName, strText);
    if (strText.IsEmpty() && m_pfnDefaultText != nullptr)
        strText = m_pfnDefaultText(pszName, m_pOwner, m_nExtra);
    return strText;
}

// Overwrites the scratch object with the named one, so it must exist; the commands test that
// first. OnBeforeLoadObject comes before the parsing to let a subclass prepare for this name.
void CConfigObjectsDlg::LoadScratch(const char* pszName)
{
    OnBeforeLoadObject(pszName);
    m_pScratch->LoadFromString(GetObjectText(pszName));
    // -1 is kept when the name has no number. It is assigned after loading, so the map's number is
    // the one that counts.
    int nValue = -1;
    m_values.Lookup(pszName, nValue);
    m_pScratch->m_nObjectValue = nValue;
}

// The name must already be in the maps, as its number and text are looked up there. With
// descriptions in use this also loads the object into the scratch object, so a command must have
// taken its results out of the scratch object before calling it.
int CConfigObjectsDlg::AddItem(const char* pszName)
{
    int nValue = -1;
    m_values.Lookup(pszName, nValue);
    CString strShown(pszName);
    if (IsInternal(pszName))
        strShown += "*";
    if (m_bHasDescriptions) {
        OnBeforeLoadObject(pszName);
        m_pScratch->LoadFromString(GetObjectText(pszName));
        m_descriptions.SetAt(pszName, m_pScratch->GetDescription());
    }
    const int nIndex = CListOrComboRef(&m_list).AddItem(strShown, -1, DWORD_PTR(nValue));
    UpdateCount();
    return nIndex;
}

// Turns the shown text back into the key of the maps. The "*" is removed only if the rest is an
// internal, stored name: "Draft*" gives "Draft" when "Draft" is internal, while an extended name
// that really ends in "*" is returned whole when its shorter form is not.
CString CConfigObjectsDlg::GetItemName(int nIndex) const
{
    CString strName = CListOrComboRef(const_cast<CMyListBox*>(&m_list)).GetItemText(nIndex);
    if (strName.Right(1) == "*") {
        const CString strBare = strName.Left(strName.GetLength() - 1);
        CString strText;
        if (IsInternal(strBare) && m_texts.Lookup(strBare, strText))
            return strBare;
    }
    return strName;
}

// Empty when there is no window or no selection; the Can... methods take this as nothing to work
// on.
CString CConfigObjectsDlg::GetSelectedName() const
{
    if (m_list.GetSafeHwnd() == nullptr)
        return CString();
    const int nSelected = CListOrComboRef(const_cast<CMyListBox*>(&m_list)).GetCurSel();
    return nSelected >= 0 ? GetItemName(nSelected) : CString();
}

void CConfigObjectsDlg::SelectItem(int nIndex)
{
    CListOrComboRef list(&m_list);
    list.SetCurSel(nIndex);
    // -1 removes the selection, and then there is no item to scroll to.
    if (nIndex >= 0)
        m_list.EnsureVisible(nIndex);
}

// The item is deleted and added anew, as its text or number may have changed. The new position
// comes from AddItem and need not be the old one. The maps must be up to date before the call.
void CConfigObjectsDlg::ReplaceItem(int nIndex, const char* pszName)
{
    CListOrComboRef list(&m_list);
    list.DeleteString(nIndex);
    SelectItem(AddItem(pszName));
    list.FitTabStops();
    AfterChange();
}

// Brings everything that depends on the list or its selection into line; also run when the user
// selects another item.
void CConfigObjectsDlg::AfterChange()
{
    UpdateCount();
    UpdateDescription();
    RefreshControls();
}

void CConfigObjectsDlg::UpdateCount()
{
    // The count field is optional in the template, and the list may not have its window yet.
    if (GetDlgItem(IDC_CONFIG_OBJECTS_COUNT) == nullptr || m_list.GetSafeHwnd() == nullptr)
        return;
    CString strCount = FormatCountWithNoun(0, ConfigKindText(m_strKindName), ConfigKindText(m_strKindNamePlural),
                                           CListOrComboRef(&m_list).GetCount());
    strCount.MakeLower();
    SetDlgItemText(IDC_CONFIG_OBJECTS_COUNT, strCount);
}

void CConfigObjectsDlg::UpdateDescription()
{
    if (!m_bHasDescriptions || GetDlgItem(IDC_CONFIG_OBJECTS_DESCRIPTION) == nullptr)
        return;
    // Taken from the descriptions that AddItem collected, so moving through the list does not load
    // objects into the scratch object. With nothing selected the field is emptied.
    CString strDescription;
    const CString strName = GetSelectedName();
    if (!strName.IsEmpty())
        m_descriptions.Lookup(strName, strDescription);
    SetDlgItemText(IDC_CONFIG_OBJECTS_DESCRIPTION, strDescription);
}

void CConfigObjectsDlg::OnListSelChange() { AfterChange(); }

void CConfigObjectsDlg::OnListDblClk()
{
    // Goes through the edit command, so a double-click follows the same enabling as the button and
    // does nothing on a fixed object.
    CConfigObjectsDlgEditCmd command(this, IDC_CONFIG_OBJECTS_UPDATE, CMDKIND_PLAIN);
    command.DoIfEnabled();
}

// ---- enabling

BOOL CConfigObjectsDlg::CanAdd() const
{
    if (m_pScratch == nullptr)
        return FALSE;
    // A negative maximum means no limit. With a maximum of 5, a list of 4 allows one more and a
    // list of 5 none; without a list window the limit is not applied.
    return m_nMaxCount < 0 || m_list.GetSafeHwnd() == nullptr ||
           CListOrComboRef(const_cast<CMyListBox*>(&m_list)).GetCount() < m_nMaxCount;
}

// Duplicating opens the editor and adds an object, so it needs both permissions. `m_bNoEditing`
// does not affect CanAdd on its own.
BOOL CConfigObjectsDlg::CanDuplicate() const { return !m_bNoEditing && CanAdd() && !GetSelectedName().IsEmpty(); }

BOOL CConfigObjectsDlg::CanUpdate() const
{
    // Without a scratch object there is nothing the editor could run on.
    if (m_bNoEditing || m_pScratch == nullptr)
        return FALSE;
    const CString strName = GetSelectedName();
    return !strName.IsEmpty() && !IsFixed(strName);
}

BOOL CConfigObjectsDlg::CanRenameOrDelete() const
{
    // Covers the case where every object is internal, whatever names are listed.
    if (m_bAllInternal)
        return FALSE;
    const CString strName = GetSelectedName();
    return !strName.IsEmpty() && !IsConfigObjectNameIn(m_internalNames, strName);
}

// ---- the commands

CString CConfigObjectsDlg::AskName(const char* pszCaption, const char* pszPrompt, const char* pszInitial, BOOL bRename,
                                   const char* pszOldName)
{
    const CString strKindLower = ConfigKindTextLower(m_strKindName);
    CString strInitial(pszInitial);
    // Repeats until the name is free or the dialog is cancelled. An empty result tells the caller
    // to stop, which is unambiguous because the dialog does not accept an empty name. `pszOldName`
    // is read only for a rename, so the other commands may pass null.
    for (;;) {
        CGetTextDlg dialog(IDD_GET_TEXT, this);
        dialog.m_strCaption = pszCaption;
        dialog.m_strPrompt = pszPrompt;
        dialog.m_strInitial = strInitial;
        dialog.SetAllowedChars(m_bExtendedNames ? CONFIG_OBJECT_EXTENDED_NAME_CHARS : CONFIG_OBJECT_NAME_CHARS);
        dialog.m_bAllowEmpty = FALSE;
        if (dialog.DoModal() != IDOK)
            return CString();
        // Renaming to the same name in other letters changes nothing.
        if (bRename && dialog.m_strText.CompareNoCase(pszOldName) == 0)
            return CString();
        // This check ignores case, unlike the maps, so two names differing only in case cannot be
        // entered through this dialog.
        if (!NameExists(dialog.m_strText))
            return dialog.m_strText;
        if (bRename)
            ShowWarning(nullptr, 0, "There is already a %s with the name '%s'. \n\nPlease choose a different name.",
                        LPCTSTR(strKindLower), LPCTSTR(dialog.m_strText));
        else
            ShowWarning(nullptr, 0, "There is already a %s with the name '%s'.\n\nPlease choose a different name.",
                        LPCTSTR(strKindLower), LPCTSTR(dialog.m_strText));
        // The refused name is offered again for correction.
        strInitial = dialog.m_strText;
    }
}

// Asks for the name first and runs the editor second; cancelling either leaves the maps and the
// list untouched.
void CConfigObjectsDlg::NewObject()
{
    const CString strKind = ConfigKindText(m_strKindName);
    const CString strKindLower = ConfigKindTextLower(m_strKindName);
    const CString strName = AskName("New " + strKind, "Enter a name for the new " + strKindLower + ":",
                                    "New " + strKindLower, FALSE, nullptr);
    if (strName.IsEmpty())
        return;
    CString strText;
    int nValue = -1;
    if (m_pScratch != nullptr) {
        // Clears what the last edit or description reading left behind.
        m_pScratch->Reset();
        if (!m_pScratch->Edit(this, "New " + strKind, TRUE, m_pOwner, m_nExtra))
            return;
        // Text and number are taken out now, because AddItem may load the scratch object again.
        strText = m_pScratch->SaveToString();
        nValue = m_pScratch->m_nObjectValue;
    }
    // The maps are filled before the list, since AddItem reads from them.
    m_texts.SetAt(strName, strText);
    m_values.SetAt(strName, nValue);
    SelectItem(AddItem(strName));
    CListOrComboRef(&m_list).FitTabStops();
    AfterChange();
    OnObjectAdded(strName);
}

// Loads the source into the scratch object, lets the user change it and stores the result under
// the new name; the source's own entries are not touched. For "Draft" the suggested name is
// "Duplicate of Draft".
void CConfigObjectsDlg::DuplicateObject()
{
    const CString strSource = GetSelectedName();
    if (strSource.IsEmpty())
        return;
    const CString strKind = ConfigKindText(m_strKindName);
    const CString strName =
        AskName("Duplicate " + strKind, "Enter a name for the new " + ConfigKindTextLower(m_strKindName) + ":",
                "Duplicate of " + strSource, FALSE, nullptr);
    if (strName.IsEmpty())
        return;
    CString strText;
    int nValue = -1;
    if (m_pScratch != nullptr) {
        // Uses the generated default when the source has no stored text, so the copy starts from
        // the contents the source shows.
        LoadScratch(strSource);
        if (!m_pScratch->Edit(this, "Duplicate " + strKind, FALSE, m_pOwner, m_nExtra))
            return;
        strText = m_pScratch->SaveToString();
        nValue = m_pScratch->m_nObjectValue;
    }
    m_texts.SetAt(strName, strText);
    m_values.SetAt(strName, nValue);
    SelectItem(AddItem(strName));
    CListOrComboRef(&m_list).FitTabStops();
    AfterChange();
    OnObjectDuplicated(strSource, strName);
}

// Stores the text whenever the editor ends with OK, without comparing it to the old one. An object
// whose text was generated thereby gets a stored text of its own.
void CConfigObjectsDlg::UpdateObject()
{
    CListOrComboRef list(&m_list);
    const int nIndex = list.GetCurSel();
    if (nIndex < 0)
        return;
    const CString strName = GetItemName(nIndex);
    CString strText;
    int nValue = -1;
    if (m_pScratch != nullptr) {
        LoadScratch(strName);
        CString strCaption;
        strCaption.Format("'%s' %s Properties", LPCTSTR(strName), LPCTSTR(ConfigKindText(m_strKindName)));
        if (!m_pScratch->Edit(this, strCaption, FALSE, m_pOwner, m_nExtra))
            return;
        strText = m_pScratch->SaveToString();
        nValue = m_pScratch->m_nObjectValue;
    }
    m_texts.SetAt(strName, strText);
    m_values.SetAt(strName, nValue);
    // Adding the item anew also reads the description again, which the edit may have changed.
    ReplaceItem(nIndex, strName);
    OnObjectUpdated(strName);
}

// Moves the entries to the new key without running the editor. AskName returns an empty text for a
// cancel and for a name differing only in case, and both end the command here.
void CConfigObjectsDlg::RenameObject()
{
    CListOrComboRef list(&m_list);
    const int nIndex = list.GetCurSel();
    if (nIndex < 0)
        return;
    const CString strOld = GetItemName(nIndex);
    CString strPrompt;
    strPrompt.Format("Enter the new name for the %s currently named '%s':", LPCTSTR(ConfigKindTextLower(m_strKindName)),
                     LPCTSTR(strOld));
    const CString strNew = AskName("Rename " + ConfigKindText(m_strKindName), strPrompt, strOld, TRUE, strOld);
    if (strNew.IsEmpty())
        return;
    // Takes the text as stored, not through GetObjectText, so no generated default is written into
    // the map.
    CString strText;
    m_texts.Lookup(strOld, strText);
    int nValue = -1;
    m_values.Lookup(strOld, nValue);
    m_texts.RemoveKey(strOld);
    m_values.RemoveKey(strOld);
    // The description is not moved: ReplaceItem collects it again under the new name when
    // descriptions are in use.
    m_descriptions.RemoveKey(strOld);
    m_texts.SetAt(strNew, strText);
    m_values.SetAt(strNew, nValue);
    ReplaceItem(nIndex, strNew);
    OnObjectRenamed(strOld, strNew);
}

// Asks no question of its own before removing the object.
void CConfigObjectsDlg::DeleteObject()
{
    CListOrComboRef list(&m_list);
    const int nIndex = list.GetCurSel();
    if (nIndex < 0)
        return;
    // The name must be read before the item goes, as it is needed for the maps and for the hook.
    const CString strName = GetItemName(nIndex);
    m_texts.RemoveKey(strName);
    m_values.RemoveKey(strName);
    m_descriptions.RemoveKey(strName);
    list.DeleteString(nIndex);
    const int nCount = list.GetCount();
    // Selects the item that moved up into the gap, or the new last one. Deleting index 1 of 4
    // selects index 1 again, deleting index 3 of 4 selects index 2, and deleting the only item
    // gives -1, no selection.
    SelectItem(nIndex < nCount ? nIndex : nCount - 1);
    list.FitTabStops();
    AfterChange();
    OnObjectDeleted(strName);
}

// ---- scoped dialogs

CRegDocConfigObjectsDlg::CRegDocConfigObjectsDlg(CRegDoc* pDoc, UINT nTemplateId, CWnd* pParent, int nExtra)
    : CConfigObjectsDlg(pDoc, nTemplateId, pParent, nExtra), m_pDoc(pDoc)
{}

// The document is passed down as the general owner handed to the editors, and kept here under its
// own type.
CKnDocConfigObjectsDlg::CKnDocConfigObjectsDlg(CKnDoc* pDoc, UINT nTemplateId, CWnd* pParent, int nExtra)
    : CRegDocConfigObjectsDlg(pDoc, nTemplateId, pParent, nExtra), m_pKnDoc(pDoc)
{}

CRegConfigObjectsDlg::CRegConfigObjectsDlg(CReg* pRegister, UINT nTemplateId, CWnd* pParent, int nExtra)
    : CConfigObjectsDlg(pRegister, nTemplateId, pParent, nExtra), m_pRegister(pRegister)
{}
