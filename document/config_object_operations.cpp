/*
 * Carries out the shared dialogs around named configuration objects: asking for a name, running an
 * object's editor and offering to add an unknown name. A stored object is a pair of entries under
 * one name, its text in `texts` and its number in `values`, and the functions that store here
 * write both after the editor ended with OK. The caller's scratch object carries the data between
 * the maps and the editor. Adding for an unknown name goes through the caller's `pfnAdd`, so the
 * per-kind function decides which scratch object is used.
 */
#include "document/config_object_operations.h"

#include "document/config_object.h"
#include "document/config_object_names.h"
#include "foundation/term_expansion.h"
#include "platform/gui/data_exchange.h"
#include "ui/clipboard_text.h"
#include "ui/get_text_dlg.h"
#include "ui/message_box.h"
#include "ui/my_combo_box.h"
#include "ui/my_list_box.h"

// Passed to the name dialog as its allowed characters. The standard set has no quote, so a name
// can stand between quotes in captions and warnings; the extended set does allow one, and also
// '*', which the list dialog appends to internal names.
const char* const CONFIG_OBJECT_NAME_CHARS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _-.";
const char* const CONFIG_OBJECT_EXTENDED_NAME_CHARS =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _-.,;&$*()@+#/'%";

// A null kind name counts as an empty one.
CString ConfigKindText(const char* pszKindName) { return ExpandTermsText(pszKindName != nullptr ? pszKindName : ""); }

CString ConfigKindTextLower(const char* pszKindName)
{
    CString text = ConfigKindText(pszKindName);
    text.MakeLower();
    return text;
}

// Loops until the name is free or the dialog is cancelled. `strName` is written only on success,
// so after a cancel the caller still has its starting text. The lookup is by exact key: with
// "Draft" stored, "Draft" is refused but "draft" passes here.
BOOL AskNewConfigObjectName(CString& strName, CWnd* pParent, const char* pszKindName, CNamedStringMap& texts,
                            CNamedIntMap&, ConfigObjectDefaultTextFn, int)
{
    const CString strKind = ConfigKindText(pszKindName);
    const CString strKindLower = ConfigKindTextLower(pszKindName);
    CString strInitial = strName;
    for (;;) {
        CGetTextDlg dialog(IDD_GET_TEXT, pParent);
        dialog.m_strCaption.Format("New %s", LPCTSTR(strKind));
        dialog.m_strPrompt.Format("Enter a name for the new %s:", LPCTSTR(strKindLower));
        dialog.m_strInitial = strInitial;
        dialog.SetAllowedChars(CONFIG_OBJECT_NAME_CHARS);
        dialog.m_bAllowEmpty = FALSE;
        if (dialog.DoModal() != IDOK)
            return FALSE;
        CString strText;
        if (!texts.Lookup(dialog.m_strText, strText)) {
            strName = dialog.m_strText;
            return TRUE;
        }
        ShowWarning(nullptr, 0, "There is already a %s with the name '%s'.\n\nPlease choose a different name.",
                    LPCTSTR(strKindLower), LPCTSTR(dialog.m_strText));
        // The refused name becomes the next starting text, so the user can alter it instead of
        // typing it again.
        strInitial = dialog.m_strText;
    }
}

BOOL AddConfigObjectWithEditor(const char* pszName, CWnd* pParent, const char* pszKindName, CConfigObject& scratch,
                               CNamedStringMap& texts, CNamedIntMap& values, ConfigObjectDefaultTextFn, CObject* pOwner,
                               int nExtra)
{
    // The scratch object is reused from one call to the next; without the reset the editor would
    // open with the contents of the object handled before.
    scratch.Reset();
    const CString strCaption = "New " + ConfigKindText(pszKindName) + " '" + pszName + "'";
    if (!scratch.Edit(pParent, strCaption, TRUE, pOwner, nExtra))
        return FALSE;
    // Text and number are written together under the same key. An entry already stored under this
    // name is replaced.
    texts.SetAt(pszName, scratch.SaveToString());
    values.SetAt(pszName, scratch.m_nObjectValue);
    return TRUE;
}

// Works on a copy in the scratch object; the maps stay as they are until the editor is confirmed
// and something differs. FALSE therefore covers a fixed name, a text that does not load, a cancel
// and an OK without changes, and callers use it to decide whether the owner counts as modified.
BOOL EditConfigObjectByName(const CStringArray& fixedNames, const char* pszName, CWnd* pParent, const char* pszKindName,
                            CConfigObject& scratch, CNamedStringMap& texts, CNamedIntMap& values,
                            ConfigObjectDefaultTextFn pfnDefaultText, CObject* pOwner, int nExtra)
{
    if (IsConfigObjectNameIn(fixedNames, pszName)) {
        ShowWarning(nullptr, 0, "Sorry, this %s is fixed and may not be edited.",
                    LPCTSTR(ConfigKindTextLower(pszKindName)));
        return FALSE;
    }
    CString strText;
    texts.Lookup(pszName, strText);
    // -1 stands for a name without an entry in `values`.
    int nValue = -1;
    values.Lookup(pszName, nValue);
    if (strText.IsEmpty() && pfnDefaultText != nullptr)
        strText = pfnDefaultText(pszName, pOwner, nExtra);
    if (!scratch.LoadFromString(strText)) {
        BeepDefault();
        return FALSE;
    }
    // Set after loading, so the number from the map is the one the editor sees.
    scratch.m_nObjectValue = nValue;
    const CString strCaption =
        CString("'") + pszName + "' " + scratch.GetPropertiesCaption(ConfigKindText(pszKindName), nExtra);
    if (!scratch.Edit(pParent, strCaption, FALSE, pOwner, nExtra))
        return FALSE;
    // The comparison is with the text that was loaded, which may be the generated default.
    // Confirming a built-in object unchanged thus stores nothing, and its text goes on being
    // generated.
    const CString strNewText = scratch.SaveToString();
    if (strNewText == strText && scratch.m_nObjectValue == nValue)
        return FALSE;
    texts.SetAt(pszName, strNewText);
    values.SetAt(pszName, scratch.m_nObjectValue);
    return TRUE;
}

namespace {

BOOL AskWhetherToAdd(const char* pszKindName, const char* pszName)
{
    // The lower-cased kind appears twice in the question: a kind "Layout" and the name "Draft"
    // give "The layout 'Draft' is not known." and then "Did you mean to add a layout?".
    const CString strKindLower = ConfigKindTextLower(pszKindName);
    return AskYesNo(nullptr, 0, "The %s '%s' is not known.\n\nDid you mean to add a %s?", LPCTSTR(strKindLower),
                    pszName, LPCTSTR(strKindLower));
}

} // namespace

// FALSE has several meanings here: the name is stored, the user said No, or the add function is
// absent or did not store anything. Only TRUE tells the caller that the maps have changed.
BOOL OfferToAddConfigObject(const char* pszName, CWnd* pParent, const char* pszKindName, ConfigObjectAddFn pfnAdd,
                            CNamedStringMap& texts, CNamedIntMap& values, ConfigObjectDefaultTextFn pfnDefaultText,
                            CObject* pOwner, int nExtra)
{
    CString strText;
    if (texts.Lookup(pszName, strText))
        return FALSE;
    if (!AskWhetherToAdd(pszKindName, pszName))
        return FALSE;
    return pfnAdd != nullptr && pfnAdd(pszKindName, pszName, pParent, texts, values, pfnDefaultText, pOwner, nExtra);
}

BOOL DDXConfigObjectName(const char* pszName, CDataExchange* pDX, int nControlId, const char* pszKindName,
                         ConfigObjectAddFn pfnAdd, CNamedStringMap& texts, CNamedIntMap& values,
                         ConfigObjectDefaultTextFn pfnDefaultText, CObject* pOwner, int nExtra)
{
    // A stored name ends the check at once, without a question and without touching the control.
    CString strText;
    if (texts.Lookup(pszName, strText))
        return FALSE;
    // The name is copied: it may be the text of the control that is refilled below.
    const CString strName(pszName);
    if (!AskWhetherToAdd(pszKindName, strName)) {
        // PrepareCtrl names the control at fault before Fail ends the exchange. As in MFC, Fail
        // leaves by an exception, and the code below relies on that: it is reached only when the
        // user agreed to add.
        pDX->PrepareCtrl(nControlId);
        pDX->Fail();
    }
    if (pfnAdd == nullptr ||
        !pfnAdd(pszKindName, strName, pDX->m_pDlgWnd, texts, values, pfnDefaultText, pOwner, nExtra)) {
        pDX->PrepareCtrl(nControlId);
        pDX->Fail();
    }
    // The list was filled before the new object existed, so it is filled again from the maps. The
    // control's class decides how: a combo box and a list box are both wrapped in the same
    // reference type, but only the list box has tab stops to fit. Another type of control is left
    // as it is.
    CWnd* pControl = pDX->m_pDlgWnd->GetDlgItem(nControlId);
    if (auto* pCombo = dynamic_cast<CMyComboBox*>(pControl)) {
        CListOrComboRef ref(pCombo);
        FillConfigObjectNames(ref, texts, values);
        ref.SelectString(-1, strName);
    } else if (auto* pList = dynamic_cast<CMyListBox*>(pControl)) {
        CListOrComboRef ref(pList);
        FillConfigObjectNames(ref, texts, values);
        ref.FitTabStops();
        ref.SelectString(-1, strName);
    }
    return TRUE;
}
