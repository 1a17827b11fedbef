/*
 * Connects a dialog's name control and optional edit button to a collection's maps. Each Exchange
 * copies the record's pointers and settings into members, and a later button click works from
 * these, so the maps and the owner must stay alive as long as the controls can be used. The first
 * complete exchange also finds out whether the name control is a combo box or a list box, fills it
 * and sets up the tool tips. EditSelected then edits a stored name or offers to add an unknown
 * one, and calls SetOwnerModified only when something was stored.
 */
#include "document/config_object_ref_ctrls.h"

#include "document/config_object.h"
#include "document/config_object_names.h"
#include "document/reg_doc.h"
#include "platform/gui/data_exchange.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "ui/clipboard_text.h"
#include "ui/message_box.h"
#include "ui/my_data_exchange.h"
#include "ui/my_tool_tip_ctrl.h"

// ---- the edit button

BEGIN_MESSAGE_MAP(CConfigObjectRefEditButton, CMyButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CConfigObjectRefEditButton::OnClicked)
END_MESSAGE_MAP()

BOOL CConfigObjectRefEditButton::OnClicked()
{
    // With nothing chosen there is nothing to edit: the click goes on to the dialog, which
    // may offer its list of objects instead.
    if (m_pCtrls == nullptr || m_pCtrls->GetSelectedName().IsEmpty())
        return FALSE;
    // The message is posted, not sent, so the dialog handles it after this click has been dealt
    // with. A cancelled or unchanged edit posts nothing.
    if (m_pCtrls->EditSelected()) {
        if (CWnd* pParent = GetParent())
            pParent->PostMessage(WM_CONFIG_OBJECT_EDITED, WPARAM(GetDlgCtrlID()), 0);
    }
    // TRUE ends the handling of the reflected click here, even when the edit was cancelled; FALSE
    // above is what lets the dialog see it.
    return TRUE;
}

// ---- the controls

CConfigObjectRefCtrls::CConfigObjectRefCtrls()
    : m_bComboMode(FALSE), m_pTexts(nullptr), m_pValues(nullptr), m_nNameId(0), m_nEditButtonId(0), m_pfnAdd(nullptr),
      m_pfnEdit(nullptr), m_pOwner(nullptr), m_nExtra(0), m_pKindClass(nullptr), m_pfnDefaultText(nullptr),
      m_bAttached(FALSE)
{
    // The button is a member and copying is deleted, so this back pointer stays valid for the
    // button's whole life.
    m_editButton.m_pCtrls = this;
}

// Defined here because the header only forward-declares CConfigObject, and the unique_ptr needs
// the complete type to delete the scratch object.
CConfigObjectRefCtrls::~CConfigObjectRefCtrls() = default;

// Both controls exist as members but only one is in use. The choice rests on `m_bComboMode`, which
// AttachNameControl sets.
CListOrComboRef CConfigObjectRefCtrls::NameBox()
{
    return m_bComboMode ? CListOrComboRef(&m_combo) : CListOrComboRef(&m_list);
}

// Null until the control in use has a window. Refill, SelectName, Enable and EditSelected rely on
// this to do nothing harmful before the first exchange.
CWnd* CConfigObjectRefCtrls::GetNameControl()
{
    CWnd* pControl = m_bComboMode ? static_cast<CWnd*>(&m_combo) : static_cast<CWnd*>(&m_list);
    return pControl->GetSafeHwnd() != nullptr ? pControl : nullptr;
}

namespace {

// Null when the dialog has no tool tip or one of another class; callers then skip the tips.
CMyToolTipCtrl* DialogToolTip(CDataExchange* pDX)
{
    return pDX->m_pDlgWnd != nullptr ? dynamic_cast<CMyToolTipCtrl*>(pDX->m_pDlgWnd->m_pToolTip) : nullptr;
}

} // namespace

// Runs once, at the first complete exchange. The mode must be known before anything else, as it
// selects the member that is connected, filled and given the tip.
void CConfigObjectRefCtrls::AttachNameControl(CDataExchange* pDX, const CConfigObjectRefExchange& record)
{
    // The buffer starts zeroed, so a control that is not found leaves an empty class name and the
    // list box mode.
    char szClass[64] = {};
    ::GetClassName(::GetDlgItem(pDX->m_pDlgWnd->GetSafeHwnd(), m_nNameId), szClass, int(sizeof(szClass)));
    CString strClass(szClass);
    strClass.MakeUpper();
    // A window class "ComboBox" becomes "COMBOBOX" and is found to contain "COMBO"; "ListBox" does
    // not, and means list box mode.
    m_bComboMode = strClass.Find("COMBO") >= 0;
    const BOOL bOwnItems = (record.nFlags & CONFIG_REF_PLAIN) == 0;
    CMyToolTipCtrl* pToolTip = DialogToolTip(pDX);
    const CString strHelp = record.pszHelpText != nullptr ? record.pszHelpText : "";
    if (m_bComboMode) {
        m_combo.m_bOwnItems = bOwnItems;
        DDX_MyComboBox(pDX, m_nNameId, m_combo);
    } else {
        m_list.m_bOwnItems = bOwnItems;
        DDX_MyListBox(pDX, m_nNameId, m_list);
    }
    CListOrComboRef box = NameBox();
    // The names must be in the box before Exchange goes on to transfer the selected one.
    FillConfigObjectNames(box, *m_pTexts, *m_pValues);
    if (!m_bComboMode)
        box.FitTabStops();
    if (pToolTip != nullptr && !strHelp.IsEmpty()) {
        CString strTip = strHelp;
        if (m_bComboMode)
            strTip += "\r\n\r\nTo select a different " + ConfigKindTextLower(m_strKindName) +
                      ", click the arrow at the right hand side.";
        pToolTip->AppendDlgItemToolText(pDX->m_pDlgWnd, UINT(m_nNameId), strTip);
    }
}

// Runs for both directions of the dialog's data exchange. The settings are taken over each time,
// while filling, placing the button and adding tips happen only the first time. When saving, an
// unknown or missing name can make the exchange fail, depending on the flags.
void CConfigObjectRefCtrls::Exchange(const CConfigObjectRefExchange& record)
{
    CDataExchange* pDX = record.pDX;
    // The fixed names are copied, unlike the maps and the owner, which are kept as pointers.
    if (record.pFixedNames != nullptr)
        m_fixedNames.Copy(*record.pFixedNames);
    else
        m_fixedNames.RemoveAll();
    m_nNameId = record.nNameId;
    m_nEditButtonId = record.nEditButtonId;
    m_strKindName = record.pszKindName != nullptr ? record.pszKindName : "";
    m_pfnAdd = record.pfnAdd;
    m_pfnEdit = record.pfnEdit;
    m_pTexts = record.pTexts;
    m_pValues = record.pValues;
    m_pfnDefaultText = record.pfnDefaultText;
    m_pOwner = record.pOwner;
    m_nExtra = record.nExtra;
    m_pKindClass = record.pKindClass;
    // One scratch object is created and kept for all later edits. If the runtime class makes
    // something other than a CConfigObject, the cast gives null, the unique_ptr owns nothing and
    // the object is deleted by hand.
    if (m_pScratch == nullptr && m_pKindClass != nullptr) {
        CObject* pObject = m_pKindClass->CreateObject();
        m_pScratch.reset(dynamic_cast<CConfigObject*>(pObject));
        if (m_pScratch == nullptr)
            delete pObject;
    }
    // Without the maps or a name to transfer, only the settings are taken over; the controls stay
    // unattached, and a later complete exchange still counts as the first.
    if (m_pTexts == nullptr || m_pValues == nullptr || record.pName == nullptr)
        return;

    // Tool tip texts are appended, so repeating the setup at each exchange would repeat them too.
    const BOOL bFirst = !m_bAttached;
    if (bFirst) {
        AttachNameControl(pDX, record);
        m_bAttached = TRUE;
    }
    if (m_nEditButtonId != 0) {
        DDX_MyControl(pDX, m_nEditButtonId, m_editButton);
        // Gives the button the combo box's top and height but leaves its own left edge and width.
        // MoveWindow expects the dialog's client coordinates, hence the conversion from screen
        // coordinates. With a combo box at top 48, height 21, and a button at left 200, top 50,
        // width 60, the button ends at 200, 48 with size 60 by 21.
        if (bFirst && m_bComboMode) {
            CRect comboRect;
            CRect buttonRect;
            m_combo.GetWindowRect(&comboRect);
            m_editButton.GetWindowRect(&buttonRect);
            pDX->m_pDlgWnd->ScreenToClient(&comboRect);
            pDX->m_pDlgWnd->ScreenToClient(&buttonRect);
            m_editButton.MoveWindow(buttonRect.left, comboRect.top, buttonRect.Width(), comboRect.Height());
        }
        CMyToolTipCtrl* pToolTip = DialogToolTip(pDX);
        if (bFirst && pToolTip != nullptr && m_pScratch != nullptr)
            pToolTip->AppendDlgItemToolText(pDX->m_pDlgWnd, UINT(m_nEditButtonId),
                                            m_pScratch->GetPropertiesTip(ConfigKindText(m_strKindName), m_nExtra));
    }

    CString& strName = *record.pName;
    if (m_bComboMode)
        DDX_ComboSelText(pDX, m_nNameId, strName, (record.nFlags & CONFIG_REF_ALLOW_EMPTY) != 0 ? -1 : 0);
    else
        DDX_ListSelText(pDX, m_nNameId, strName, 0);
    // Loading the dialog stops here; the checks below belong to saving.
    if (!pDX->m_bSaveAndValidate)
        return;
    if (!strName.IsEmpty()) {
        // An object added here is stored in the collection: its database has changed.
        if ((record.nFlags & CONFIG_REF_UNCHECKED) == 0 &&
            DDXConfigObjectName(strName, pDX, m_nNameId, m_strKindName, m_pfnAdd, *m_pTexts, *m_pValues,
                                m_pfnDefaultText, m_pOwner, m_nExtra))
            SetOwnerModified();
        return;
    }
    if ((record.nFlags & CONFIG_REF_ALLOW_EMPTY) != 0)
        return;
    const CString strKind = ConfigKindTextLower(m_strKindName);
    // Picks the article by the first letter: "import layout" gets "an", "printer setup" gets "a".
    // The test for an empty kind comes first, as it has no first letter.
    const BOOL bVowel = !strKind.IsEmpty() && CString("aeiou").Find(strKind[0]) >= 0;
    ShowWarning(nullptr, 0, "You need to enter or select %s %s here", bVowel ? "an" : "a", LPCTSTR(strKind));
    pDX->PrepareCtrl(m_nNameId);
    pDX->Fail();
}

// The name as the user sees it, whether chosen or typed, without blanks at either end. Empty when
// there is no window or nothing is chosen.
CString CConfigObjectRefCtrls::GetSelectedName() const
{
    CString strName;
    if (m_bComboMode) {
        if (m_combo.GetSafeHwnd() == nullptr)
            return strName;
        // The combo box type fills the two lowest style bits, and CBS_DROPDOWNLIST has both set,
        // so the bits are masked and compared as a whole. That type has no edit field and gives
        // its selected item; the others give their typed text, which need not be in the list.
        if ((m_combo.GetStyle() & 0x3) == CBS_DROPDOWNLIST)
            strName = m_combo.GetSelectedText();
        else
            m_combo.GetWindowText(strName);
    } else if (m_list.GetSafeHwnd() != nullptr) {
        strName = m_list.GetSelectedText();
    }
    strName.Trim();
    return strName;
}

BOOL CConfigObjectRefCtrls::EditSelected()
{
    const CString strName = GetSelectedName();
    if (strName.IsEmpty()) {
        BeepDefault();
        return FALSE;
    }
    CWnd* pControl = GetNameControl();
    if (m_pTexts == nullptr || m_pValues == nullptr || pControl == nullptr)
        return FALSE;
    CWnd* pParent = pControl->GetParent();
    CString strText;
    if (m_pTexts->Lookup(strName, strText)) {
        // `m_pfnEdit` serves only as a switch here: the editing itself is done by
        // EditConfigObjectByName on this object's own scratch object.
        if (m_pfnEdit == nullptr || m_pScratch == nullptr) {
            BeepDefault();
            return FALSE;
        }
        if (!EditConfigObjectByName(m_fixedNames, strName, pParent, m_strKindName, *m_pScratch, *m_pTexts, *m_pValues,
                                    m_pfnDefaultText, m_pOwner, m_nExtra))
            return FALSE;
        SetOwnerModified();
        return TRUE;
    }
    // Checked before the offer, so the user is not asked about an addition that cannot be made.
    if (m_pfnAdd == nullptr) {
        BeepDefault();
        return FALSE;
    }
    if (!OfferToAddConfigObject(strName, pParent, m_strKindName, m_pfnAdd, *m_pTexts, *m_pValues, m_pfnDefaultText,
                                m_pOwner, m_nExtra))
        return FALSE;
    SetOwnerModified();
    // The new object takes its place in the list.
    Refill(strName);
    return TRUE;
}

void CConfigObjectRefCtrls::Refill(const char* pszName)
{
    if (GetNameControl() == nullptr || m_pTexts == nullptr || m_pValues == nullptr)
        return;
    // The name to restore is read before the box is filled again, while the old selection can
    // still be asked for.
    CString strName = pszName != nullptr ? pszName : "";
    if (strName.IsEmpty())
        strName = GetSelectedName();
    CListOrComboRef box = NameBox();
    FillConfigObjectNames(box, *m_pTexts, *m_pValues);
    if (!m_bComboMode)
        box.FitTabStops();
    SelectName(strName);
}

// A name missing from the list still appears in a combo box with an edit field, as its text. In a
// list box or a drop-down list the selection is left as it was.
void CConfigObjectRefCtrls::SelectName(const char* pszName)
{
    if (GetNameControl() == nullptr)
        return;
    CListOrComboRef box = NameBox();
    const int nIndex = box.FindStringExact(-1, pszName);
    if (nIndex >= 0)
        box.SetCurSel(nIndex);
    else if (m_bComboMode && (m_combo.GetStyle() & 0x3) != CBS_DROPDOWNLIST)
        m_combo.SetWindowText(pszName);
}

void CConfigObjectRefCtrls::Enable(BOOL bEnable)
{
    if (CWnd* pControl = GetNameControl())
        pControl->EnableWindow(bEnable);
    // The button has no window when the exchange gave no button id.
    if (m_editButton.GetSafeHwnd() != nullptr)
        m_editButton.EnableWindow(bEnable);
}

// ---- scoped controls

void CRegDocConfigObjectRefCtrls::SetOwnerModified()
{
    // The document given to the constructor wins over the owner of the last exchange. If neither
    // is a CRegDoc, nothing is marked.
    CRegDoc* pDoc = m_pDoc != nullptr ? m_pDoc : dynamic_cast<CRegDoc*>(m_pOwner);
    if (pDoc != nullptr)
        pDoc->SetModifiedFlag(TRUE);
}

void CRegConfigObjectRefCtrls::SetOwnerModified()
{
    // A register is marked through its document, so one without a document leaves nothing to mark.
    CReg* pRegister = m_pRegister != nullptr ? m_pRegister : dynamic_cast<CReg*>(m_pOwner);
    if (pRegister != nullptr && pRegister->GetDocument() != nullptr)
        pRegister->GetDocument()->SetModifiedFlag(TRUE);
}
