/*
 * Moves field values between a record and the controls of a dialog or page. Each kind of field has
 * a Prepare method that registers it, a Label method that captions its control, and an Exchange
 * method that works in both directions, as MFC data exchange does. Saving writes straight into the
 * record, so TakeSnapshot must have cloned it beforehand: FinishEdit copies the clone back on
 * cancel, or compares with it to decide on stamping. A control left without a value makes its
 * field missing instead of storing an empty one. Help texts are attached once per field, tracked
 * in m_describedFields.
 */
#include "records/ent_dlg_or_page_mixin.h"

#include "fields/currency_field_val.h"
#include "fields/ent_config.h"
#include "fields/field_val.h"
#include "foundation/currency_amount.h"
#include "foundation/date_format.h"
#include "foundation/file_locations.h"
#include "foundation/term_expansion.h"
#include "foundation/time_of_day.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/wnd.h"
#include "records/ref_ctrls.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "ui/currency_button.h"
#include "ui/date_button.h"
#include "ui/edit_with_image_preview.h"
#include "ui/file_chooser.h"
#include "ui/keyboard_letters.h"
#include "ui/message_box.h"
#include "ui/my_combo_box.h"
#include "ui/my_tool_tip_ctrl.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

// Contains a term, so it has to pass through ExpandTermsText before it is shown.
const char kTimeHelp[] =
    "Times are either entered using the 24 hour clock, or using am/pm style. This is a user preference setting - to "
    "change it, select 'Preferences' from the Configure menu, move to the 'User Interface' tab and adjust the 'Use 24 "
    "hour clock' option as required.\r\n\r\nIf you have not opted to use the 24 hour clock, then if you enter a time "
    "without specifying am or pm, ~AppName~ will assume that if the hour is less than 8, then the time is in the "
    "afternoon; this means that you can enter times between 8:00am and 7:59pm without having to give the am/pm part.";

BOOL IsBlank(char c) { return c == ' ' || c == '\t'; }

// Turns each run of spaces and tabs into one space, so "a", space, tab, "b" gives "a b" and a lone
// tab becomes a space. Line breaks are copied unchanged, which keeps multi-line texts in shape.
CString CoalesceBlanks(const CString& text)
{
    CString result;
    BOOL bInBlanks = FALSE;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (IsBlank(c)) {
            if (!bInBlanks)
                result += ' ';
            bInBlanks = TRUE;
        } else {
            result += c;
            bInBlanks = FALSE;
        }
    }
    return result;
}

// A radio button's caption from a value text, which may carry its mnemonic already.
CString RadioCaption(const CString& text) { return !text.IsEmpty() && text[0] == '&' ? text : "&" + text; }

BOOL IsRadioButton(const CWnd* pButton)
{
    // The low four bits of a button's style are its type, a number and not a set of flags, so it
    // is compared as a whole.
    const DWORD dwType = pButton->GetStyle() & 0x0F;
    return dwType == BS_AUTORADIOBUTTON || dwType == BS_RADIOBUTTON;
}

void AddStrings(CMyComboBox* pCombo, const CStringArray* pTexts)
{
    // A null list adds nothing, so callers may leave either of their two lists out.
    for (INT_PTR i = 0; pTexts != nullptr && i < pTexts->GetSize(); ++i)
        pCombo->AddString(pTexts->GetAt(i));
}

CString FormatNumber(int nValue)
{
    CString text;
    text.Format("%d", nValue);
    return text;
}

} // namespace

CEntPagePreferences& GetEntPagePreferences()
{
    // One object shared by all dialogs and pages; a change shows at the next exchange that reads
    // it.
    static CEntPagePreferences preferences;
    return preferences;
}

// Both stamps start out automatic, and -1 minutes stands for no time until TakeSnapshot reads the
// record.
CEntDlgOrPageMixin::CEntDlgOrPageMixin()
    : m_nMode(ENTSHEET_MODE_UPDATE), m_pEnt(nullptr), m_nIconId(0), m_bModified(FALSE), m_bStampCreated(TRUE),
      m_bStampUpdated(TRUE), m_nCreatedTime(-1), m_nUpdatedTime(-1), m_pFieldToolTip(nullptr)
{}

CEntDlgOrPageMixin::~CEntDlgOrPageMixin() = default;

CReg* CEntDlgOrPageMixin::GetRegister() const
{
    // Null when there is no record or when its owner is not a CReg; callers must test for it.
    return m_pEnt != nullptr ? dynamic_cast<CReg*>(m_pEnt->GetOwnerRegister()) : nullptr;
}

CString CEntDlgOrPageMixin::GetFieldMessageLabel(EField nField) const
{
    CReg* pReg = GetRegister();
    // A field the record type lacks gives an empty label, not an error.
    if (pReg == nullptr || m_pEnt == nullptr || !m_pEnt->HasField(nField))
        return CString();
    return pReg->GetFieldLabel(nField);
}

// Gives a control its help text the first time its field is exchanged. Callers with more to add
// compare m_describedFields before and after the call to learn whether this was that time.
void CEntDlgOrPageMixin::DescribeFieldCtrl(CDataExchange* pDX, int nId, EField nField, LPCTSTR pszExtra)
{
    // The page's tooltip control is made by its first text, which may well be this one.
    if (m_pFieldToolTip == nullptr || m_describedFields.Contains(nField) || !m_pFieldToolTip->EnsureCreated())
        return;
    // Noted only after the tooltip control exists, so a failed creation is tried again at the next
    // exchange.
    m_describedFields.Add(nField);
    CString text = ExpandTermsText(GetFieldHelpText(nField));
    // The extra text stands alone when the field has no help, and otherwise follows after a blank
    // line.
    if (pszExtra != nullptr && *pszExtra != '\0')
        text += text.IsEmpty() ? CString(pszExtra) : CString("\r\n\r\n") + pszExtra;
    m_pFieldToolTip->SetDlgItemToolText(pDX->m_pDlgWnd, nId, text);
}

// Captions the control itself or its neighbour in window order, which follows the dialog template.
// A label must therefore stand directly before or after its control there; a control inserted
// between them would receive the caption instead.
void CEntDlgOrPageMixin::SetFieldLabel(CWnd* pDialog, int nId, EField nField, int nWhere)
{
    if (m_pEnt == nullptr || !m_pEnt->HasField(nField))
        return;
    CWnd* pControl = pDialog->GetDlgItem(nId);
    if (pControl != nullptr && nWhere == FIELD_LABEL_BEFORE)
        pControl = pControl->GetWindow(GW_HWNDPREV);
    else if (pControl != nullptr && nWhere == FIELD_LABEL_AFTER)
        pControl = pControl->GetWindow(GW_HWNDNEXT);
    if (pControl == nullptr)
        return;
    // The field's name is the user's: an "&" in it is shown, and the label keeps the
    // letter its template marks where the name has it.
    CString label = EscapeLetterMarks(GetFieldMessageLabel(nField));
    // The old caption is read before it is replaced, since its closing colon and marked letter
    // carry over. After a rename this is the previous label, no longer the template's text.
    CString current;
    pControl->GetWindowText(current);
    if (!current.IsEmpty() && current[current.GetLength() - 1] == ':')
        label += ':';
    if (const char letter = MarkedLetter(current); letter != 0)
        label = MarkLetter(label, letter);
    pControl->SetWindowText(label);
}

// Must run before editing starts and before FinishEdit, which uses the clone without testing it.
// The stamps are kept apart from the record so that the Admin page can show them again after the
// user has typed over them.
void CEntDlgOrPageMixin::TakeSnapshot()
{
    m_pSnapshot.reset(m_pEnt->Clone());
    m_bModified = FALSE;
    // The created date stands for all four stamp fields: a record type without it is taken to have
    // none of them.
    if (!m_pEnt->HasField(g_date_created))
        return;
    m_createdDate = m_pEnt->GetDateFieldOr(g_date_created, CDate());
    m_nCreatedTime = m_pEnt->GetTimeFieldOr(g_tod_created, CTimeOfDay()).m_nMinutes;
    m_updatedDate = m_pEnt->GetDateFieldOr(g_date_updated, CDate());
    m_nUpdatedTime = m_pEnt->GetTimeFieldOr(g_tod_updated, CTimeOfDay()).m_nMinutes;
}

// Ends the edit. Any result but IDOK restores the record; IDOK works out whether something changed
// and stamps the record accordingly.
void CEntDlgOrPageMixin::FinishEdit(INT_PTR nResult)
{
    const CEntConfig* pConfig = m_pEnt->GetConfig();
    if (nResult != IDOK) {
        for (int nSlot = 0; nSlot < pConfig->GetFieldCount(); ++nSlot) {
            const EField nField = pConfig->GetFieldAtSlot(nSlot);
            // Values are copied back field by field into the same record object, so pointers to it
            // stay valid.
            m_pEnt->GetFieldVal(nField)->CopyFrom(m_pSnapshot->GetFieldVal(nField));
        }
        return;
    }
    m_bModified = FALSE;
    // Stops at the first difference. This runs before the stamping, so a new stamp does not itself
    // count as a change.
    for (int nSlot = 0; nSlot < pConfig->GetFieldCount() && !m_bModified; ++nSlot) {
        const EField nField = pConfig->GetFieldAtSlot(nSlot);
        const CFieldVal* pNow = m_pEnt->FindFieldVal(nField);
        const CFieldVal* pBefore = m_pSnapshot->FindFieldVal(nField);
        const BOOL bNowSet = pNow != nullptr && pNow->IsSet();
        const BOOL bBeforeSet = pBefore != nullptr && pBefore->IsSet();
        // Two unset fields are equal, and a field set on one side only is a change. IsEqual is
        // reached only when both are set, so it never gets a null pointer.
        m_bModified = bNowSet ? !bBeforeSet || !pNow->IsEqual(pBefore) : bBeforeSet;
    }
    // An update that changed nothing keeps its old stamp, while an added record is stamped even
    // when every field was left alone.
    if ((m_nMode == ENTSHEET_MODE_UPDATE && !m_bModified) || !m_pEnt->HasField(g_date_created))
        return;
    // Each mode writes one stamp: adding never sets the updated stamp here, and updating never
    // touches the created one, whatever its Auto box says.
    if (m_nMode == ENTSHEET_MODE_ADD && m_bStampCreated)
        m_pEnt->StampCreated();
    else if (m_nMode == ENTSHEET_MODE_UPDATE && m_bStampUpdated)
        m_pEnt->StampUpdated();
}

BOOL CEntDlgOrPageMixin::QueryCancel()
{
    CReg* pReg = GetRegister();
    CRegDocBase* pDoc = pReg != nullptr ? pReg->GetDocument() : nullptr;
    // The question is put only when the document counts changes; with none, or without a document,
    // cancelling goes ahead at once.
    if (pDoc == nullptr || pDoc->GetChangeCount() <= 0)
        return TRUE;
    return AskYesNoDefaultNo(nullptr, 0, "%s",
                             "You are about to lose possibly extensive changes.\n\nAre you sure you want to cancel?");
}

// ---------------------------------------------------------------- text

void CEntDlgOrPageMixin::PrepareTextField(CWnd*, int, EField nField) { m_preparedFields.Add(nField, nullptr); }

void CEntDlgOrPageMixin::LabelTextField(CWnd* pDialog, int nId, EField nField)
{
    SetFieldLabel(pDialog, nId, nField, FIELD_LABEL_BEFORE);
}

// Loading shows the value, or the default when the field is unset. Saving trims, cuts to
// ENT_TEXT_FIELD_MAX and stores. The multi-line and drop-down fields come through here too, so a
// change affects them as well.
void CEntDlgOrPageMixin::ExchangeTextField(CDataExchange* pDX, int nId, EField nField, LPCTSTR pszDefault)
{
    DescribeFieldCtrl(pDX, nId, nField);
    const CString defaultText = pszDefault != nullptr ? pszDefault : "";
    if (!pDX->m_bSaveAndValidate) {
        const CFieldVal* pValue = m_pEnt->FindFieldVal(nField);
        pDX->m_pDlgWnd->SetDlgItemText(nId, pValue != nullptr && pValue->IsSet() ? m_pEnt->GetTextField(nField)
                                                                                 : defaultText);
        return;
    }
    CString text;
    pDX->m_pDlgWnd->GetDlgItemText(nId, text);
    text.Trim();
    if (text.GetLength() > ENT_TEXT_FIELD_MAX)
        text = text.Left(ENT_TEXT_FIELD_MAX);
    // A text equal to the default is stored as missing, so the default is only ever displayed and
    // never becomes a value in the record. Text of blanks alone was trimmed to nothing and ends
    // here too.
    if (text == defaultText || text.IsEmpty()) {
        m_pEnt->SetFieldMissing(nField);
        return;
    }
    // Done last, so the default is compared with the text as typed, and runs of blanks count
    // towards the length limit.
    if (GetEntPagePreferences().bCoalesceMultipleSpaces)
        text = CoalesceBlanks(text);
    m_pEnt->SetTextField(nField, text);
}

void CEntDlgOrPageMixin::PrepareMultiLineTextField(CWnd*, int, EField nField) { m_preparedFields.Add(nField, nullptr); }

void CEntDlgOrPageMixin::LabelMultiLineTextField(CWnd* pDialog, int nId, EField nField)
{
    SetFieldLabel(pDialog, nId, nField, FIELD_LABEL_BEFORE);
    if (CWnd* pEdit = pDialog->GetDlgItem(nId)) {
        // Selects the whole text and scrolls to the caret, which makes sense only once the text
        // has been loaded; call this after the first exchange.
        pEdit->SendMessage(EM_SETSEL, 0, -1);
        pEdit->SendMessage(EM_SCROLLCARET, 0, 0);
    }
}

void CEntDlgOrPageMixin::ExchangeMultiLineTextField(CDataExchange* pDX, int nId, EField nField, LPCTSTR pszDefault)
{
    // Line breaks inside the text survive, but the length limit, the trimming at both ends and the
    // joining of blanks apply as for a single line.
    ExchangeTextField(pDX, nId, nField, pszDefault);
}

// ---------------------------------------------------------------- file names

void CEntDlgOrPageMixin::PrepareFileNameField(CWnd*, int, EField nField) { m_preparedFields.Add(nField, nullptr); }

void CEntDlgOrPageMixin::LabelFileNameField(CWnd* pDialog, int nId, EField nField)
{
    SetFieldLabel(pDialog, nId, nField, FIELD_LABEL_BEFORE);
}

void CEntDlgOrPageMixin::ExchangeFileNameField(CDataExchange* pDX, int nId, EField nField, CBrowseFileButton* pButton,
                                               LPCTSTR pszTitle, LPCTSTR pszDefaultFolder, int nFileKind, UINT nOptions)
{
    DescribeFieldCtrl(pDX, nId, nField);
    // The browse button is set up when loading only; a null button leaves a plain edit.
    if (!pDX->m_bSaveAndValidate && pButton != nullptr)
        DDX_BrowseFileButton(pDX, nId, *pButton, nullptr, TRUE, pszTitle, nullptr, pszDefaultFolder, 0, nFileKind,
                             nullptr, 0, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, BROWSE_RELATIVE);
    CString name = m_pEnt->IsFieldMissing(nField) ? CString() : m_pEnt->GetTextField(nField);
    // The label is the user's own text, so it is passed as an argument to "%s"; used as the format
    // itself, a "%" in it would be misread.
    DDX_FileNameEdit(pDX, nId, name, nFileKind, pszDefaultFolder, 0, nOptions, "%s",
                     GetFieldMessageLabel(nField).GetString());
    if (!pDX->m_bSaveAndValidate)
        return;
    if (name.IsEmpty())
        m_pEnt->SetFieldMissing(nField);
    else
        m_pEnt->SetTextField(nField, name);
}

void CEntDlgOrPageMixin::PreparePictureFileField(CWnd* pDialog, int nId, EField nField)
{
    PrepareFileNameField(pDialog, nId, nField);
}

void CEntDlgOrPageMixin::LabelPictureFileField(CWnd* pDialog, int nId, EField nField, CMyEditWithImagePreview* pEdit)
{
    LabelFileNameField(pDialog, nId, nField);
    // The edit may not be attached to its window yet, in which case ExchangePictureFileField
    // brings the preview up to date later.
    if (pEdit != nullptr && pEdit->GetSafeHwnd() != nullptr)
        pEdit->UpdatePreview(TRUE);
}

void CEntDlgOrPageMixin::ExchangePictureFileField(CDataExchange* pDX, int nId, EField nField,
                                                  CBrowseFileButton* pButton, LPCTSTR pszTitle, UINT nOptions,
                                                  CMyEditWithImagePreview* pEdit, CImageWnd* pPreview)
{
    CString folder = GetEntPagePreferences().strDefaultPictureFolder;
    // The user's picture folder comes first, and the system's pictures folder is used when none is
    // set.
    if (folder.IsEmpty())
        folder = GetMyPicturesFolder();
    ExchangeFileNameField(pDX, nId, nField, pButton, pszTitle, folder, FILEKIND_PICTURE, nOptions);
    if (pDX->m_bSaveAndValidate || pEdit == nullptr)
        return;
    // Attached once only: the exchange runs many times, and a window that is already subclassed
    // must not be subclassed again.
    if (pEdit->GetSafeHwnd() == nullptr)
        pEdit->SubclassDlgItem(static_cast<UINT>(nId), pDX->m_pDlgWnd);
    // The preview window is set before the refresh that needs it.
    pEdit->m_pPreview = pPreview;
    pEdit->UpdatePreview(TRUE);
}

// ---------------------------------------------------------------- drop-down lists

void CEntDlgOrPageMixin::PrepareComboField(CWnd*, int, EField nField) { m_preparedFields.Add(nField, nullptr); }

void CEntDlgOrPageMixin::LabelComboField(CWnd* pDialog, int nId, EField nField)
{
    SetFieldLabel(pDialog, nId, nField, FIELD_LABEL_BEFORE);
}

void CEntDlgOrPageMixin::ExchangeComboFieldFromStrings(CDataExchange* pDX, int nId, EField nField, CMyComboBox* pCombo,
                                                       const CStringArray* pFirst, const CStringArray* pSecond,
                                                       LPCTSTR pszDefault)
{
    // Attaching comes first, since counting and filling the list need the window.
    if (pCombo->GetSafeHwnd() == nullptr)
        pCombo->SubclassDlgItem(static_cast<UINT>(nId), pDX->m_pDlgWnd);
    // Filled only while empty, so that loading the page again does not double the entries. Lists
    // that have changed since need RefillComboFromStrings.
    if (!pDX->m_bSaveAndValidate && pCombo->GetCount() == 0) {
        AddStrings(pCombo, pFirst);
        AddStrings(pCombo, pSecond);
    }
    // The value travels as the box's text and not as a list index, so a text found in neither list
    // is kept.
    ExchangeTextField(pDX, nId, nField, pszDefault);
}

void CEntDlgOrPageMixin::RefillComboFromStrings(CMyComboBox* pCombo, const CStringArray* pFirst,
                                                const CStringArray* pSecond)
{
    if (pCombo->GetSafeHwnd() == nullptr)
        return;
    CString text;
    // ResetContent clears the edit part along with the list, so the text is saved here and put
    // back at the end.
    pCombo->GetWindowText(text);
    pCombo->ResetContent();
    AddStrings(pCombo, pFirst);
    AddStrings(pCombo, pSecond);
    pCombo->SetWindowText(text);
}

// ---------------------------------------------------------------- integer

void CEntDlgOrPageMixin::PrepareIntField(CWnd*, int, EField nField) { m_preparedFields.Add(nField, nullptr); }

void CEntDlgOrPageMixin::LabelIntField(CWnd* pDialog, int nId, EField nField, int nMinimum, int nMaximum)
{
    SetFieldLabel(pDialog, nId, nField, FIELD_LABEL_BEFORE);
    CWnd* pEdit = pDialog->GetDlgItem(nId);
    // The spin button must directly follow its edit in the template; without a following control
    // no range is set.
    CWnd* pSpin = pEdit != nullptr ? pEdit->GetWindow(GW_HWNDNEXT) : nullptr;
    if (pSpin == nullptr)
        return;
    // The spin control's range is 16-bit and narrower than the field's.
    int nHigh = std::min(nMaximum, 32767);
    int nLow = std::max(nMinimum, -32767);
    // Brings the span below 32767. Limits of -999999999 and 999999999 first become -32767 and
    // 32767; the low end then rises to -16383, and the high end drops to -16383 + 32766 = 16383.
    // Limits of 0 and 999999999 end as 0 and 32766, and -5 to 100 stays as it is.
    if (nHigh - nLow >= 32767)
        nLow = std::max(nLow, -16383);
    if (nHigh - nLow >= 32767)
        nHigh = nLow + 32766;
    // Only the arrows are held to this range; larger numbers can still be typed, and
    // ExchangeIntField checks them against the field's full limits.
    pSpin->SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(nLow), static_cast<LPARAM>(nHigh));
}

void CEntDlgOrPageMixin::ExchangeIntField(CDataExchange* pDX, int nId, EField nField, int nMinimum, int nMaximum)
{
    DescribeFieldCtrl(pDX, nId, nField);
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        // A stored value outside the limits is shown as the nearest limit, and saving the page
        // then stores that limit. A missing value shows as blank, not as 0.
        if (!m_pEnt->IsFieldMissing(nField))
            text = FormatNumber(std::clamp(m_pEnt->GetIntFieldOr(nField, 0), nMinimum, nMaximum));
        pDX->m_pDlgWnd->SetDlgItemText(nId, text);
        return;
    }
    // Names the control that gets the focus back if Fail is called below.
    pDX->PrepareEditCtrl(nId);
    CString text;
    pDX->m_pDlgWnd->GetDlgItemText(nId, text);
    text.Trim();
    if (text.IsEmpty()) {
        m_pEnt->SetFieldMissing(nField);
        return;
    }
    const CString label = GetFieldMessageLabel(nField);
    errno = 0;
    char* pEnd = nullptr;
    const long long nValue = std::strtoll(text, &pEnd, 10);
    // Something left over after the digits, as in "12a", or no digits at all is refused. Overflow
    // is not tested here: strtoll then returns its largest or smallest value, which one of the
    // limit checks below catches.
    if (pEnd == nullptr || *pEnd != '\0' || errno == EINVAL) {
        ShowWarningWithCaption(nullptr, label, "%s", "A number is expected here");
        // Fail throws, as in MFC, so the code after it is not reached and the field keeps its old
        // value.
        pDX->Fail();
    }
    if (nValue > nMaximum) {
        ShowWarningWithCaption(nullptr, label, "The maximum value you may enter for the %s field is %s",
                               label.GetString(), FormatNumber(nMaximum).GetString());
        pDX->Fail();
    }
    if (nValue < nMinimum) {
        ShowWarningWithCaption(nullptr, label, "The minimum value you may enter for the %s field is %s",
                               label.GetString(), FormatNumber(nMinimum).GetString());
        pDX->Fail();
    }
    // The cast loses nothing, because the value lies between two int limits by now.
    m_pEnt->SetIntField(nField, static_cast<int>(nValue));
}

// ---------------------------------------------------------------- flags

void CEntDlgOrPageMixin::PrepareCheckField(CWnd*, int, EField nField) { m_preparedFields.Add(nField, nullptr); }

void CEntDlgOrPageMixin::LabelCheckField(CWnd* pDialog, int nId, EField nField)
{
    SetFieldLabel(pDialog, nId, nField, FIELD_LABEL_ITSELF);
}

void CEntDlgOrPageMixin::ExchangeCheckField(CDataExchange* pDX, int nId, EField nField)
{
    DescribeFieldCtrl(pDX, nId, nField);
    if (!pDX->m_bSaveAndValidate) {
        // A missing flag shows as the third state only for fields the configuration lists as
        // tri-state; for others it looks the same as FALSE, which is why saving has to tell the
        // two apart.
        UINT nState = BST_UNCHECKED;
        if (!m_pEnt->IsFieldMissing(nField))
            nState = m_pEnt->GetBOOLField(nField) ? BST_CHECKED : BST_UNCHECKED;
        else if (m_pEnt->GetConfig()->m_triStateFlagFields.Contains(nField))
            nState = BST_INDETERMINATE;
        pDX->m_pDlgWnd->CheckDlgButton(nId, nState);
        return;
    }
    const UINT nState = pDX->m_pDlgWnd->IsDlgButtonChecked(nId);
    // A flag without a value shows as unchecked; left so, it stays without one, so that
    // looking at a page never changes the record.
    const BOOL bUntouched = nState == BST_UNCHECKED && m_pEnt->IsFieldMissing(nField) &&
                            !m_pEnt->GetConfig()->m_triStateFlagFields.Contains(nField);
    // A flag that had a value and is now unchecked is stored as FALSE, and so is an unchecked
    // tri-state flag; neither becomes missing.
    if (nState == BST_INDETERMINATE || bUntouched)
        m_pEnt->SetFieldMissing(nField);
    else
        m_pEnt->SetBOOLField(nField, nState == BST_CHECKED);
}

void CEntDlgOrPageMixin::PrepareRadioFlagField(CWnd*, int, EField nField) { m_preparedFields.Add(nField, nullptr); }

void CEntDlgOrPageMixin::LabelRadioFlagField(CWnd* pDialog, int nId, EField nField)
{
    SetFieldLabel(pDialog, nId, nField, FIELD_LABEL_BEFORE);
    if (m_pEnt == nullptr || !m_pEnt->HasField(nField))
        return;
    const void* pWords = nullptr;
    const void* pAltWords = nullptr;
    // The first parameter is read as the field's list of value texts; if it stays null, the
    // template's captions remain.
    m_pEnt->GetConfig()->GetFieldParams(nField, &pWords, &pAltWords);
    const CStringArray* pTexts = static_cast<const CStringArray*>(pWords);
    CWnd* pButton = pDialog->GetDlgItem(nId);
    for (int i = 0; i < 3 && pButton != nullptr && pTexts != nullptr && i < pTexts->GetSize(); ++i) {
        // The third button, for no value, is optional. With only two in the group the next window
        // is some other control, whose text must not be overwritten.
        if (i == 2 && !IsRadioButton(pButton))
            break;
        pButton->SetWindowText(RadioCaption(pTexts->GetAt(i)));
        pButton = pButton->GetWindow(GW_HWNDNEXT);
    }
}

void CEntDlgOrPageMixin::ExchangeRadioFlagField(CDataExchange* pDX, int nId, EField nField)
{
    const BOOL bDescribed = m_describedFields.Contains(nField);
    DescribeFieldCtrl(pDX, nId, nField);
    // Every button of the group tells the group's help, not the first one alone.
    if (!bDescribed && m_describedFields.Contains(nField))
        m_pFieldToolTip->AddDlgItemTool(pDX->m_pDlgWnd, static_cast<UINT>(nId));
    // Buttons are numbered FALSE 0, TRUE 1, no value 2. In a group of two, index 2 checks neither
    // button.
    int nIndex = 2;
    if (!pDX->m_bSaveAndValidate && !m_pEnt->IsFieldMissing(nField))
        nIndex = m_pEnt->GetBOOLField(nField) ? 1 : 0;
    DDX_Radio(pDX, nId, nIndex);
    if (!pDX->m_bSaveAndValidate)
        return;
    // Covers both the third button and the -1 that DDX_Radio gives when no button is checked.
    if (nIndex != 0 && nIndex != 1)
        m_pEnt->SetFieldMissing(nField);
    else
        m_pEnt->SetBOOLField(nField, nIndex == 1);
}

void CEntDlgOrPageMixin::PrepareFlagPairField(CWnd*, int, EField nFirst, EField nSecond)
{
    m_preparedFields.Add(nFirst, nullptr);
    m_preparedFields.Add(nSecond, nullptr);
}

// Captions up to four buttons for the combinations of the two flags and an optional fifth for no
// value. The captions are used as they are, without the letter mark RadioCaption adds, and the
// group's label comes from the first field.
void CEntDlgOrPageMixin::LabelFlagPairField(CWnd* pDialog, int nId, EField nFirst, EField,
                                            const CStringArray* pCaptions)
{
    SetFieldLabel(pDialog, nId, nFirst, FIELD_LABEL_BEFORE);
    CWnd* pButton = pDialog->GetDlgItem(nId);
    for (int i = 0; i < 5 && pButton != nullptr && pCaptions != nullptr && i < pCaptions->GetSize(); ++i) {
        if (i == 4 && !IsRadioButton(pButton))
            break;
        pButton->SetWindowText(pCaptions->GetAt(i));
        pButton = pButton->GetWindow(GW_HWNDNEXT);
    }
}

void CEntDlgOrPageMixin::ExchangeFlagPairField(CDataExchange* pDX, int nId, EField nFirst, EField nSecond)
{
    DescribeFieldCtrl(pDX, nId, nFirst);
    int nIndex = 4;
    // The index is twice the first flag plus the second: TRUE and FALSE give 2, TRUE and TRUE give
    // 3. Both flags must have a value; if either is missing the index stays 4.
    if (!pDX->m_bSaveAndValidate && !m_pEnt->IsFieldMissing(nFirst) && !m_pEnt->IsFieldMissing(nSecond))
        nIndex = (m_pEnt->GetBOOLField(nSecond) ? 1 : 0) + 2 * (m_pEnt->GetBOOLField(nFirst) ? 1 : 0);
    DDX_Radio(pDX, nId, nIndex);
    if (!pDX->m_bSaveAndValidate)
        return;
    // No choice clears both flags, so a record that had only one of them set loses it when the
    // page is saved.
    if (nIndex < 0 || nIndex > 3) {
        m_pEnt->SetFieldMissing(nFirst);
        m_pEnt->SetFieldMissing(nSecond);
        return;
    }
    // Reverses the sum above: index 2 gives 2 / 2 = 1, so the first flag is TRUE, and 2 % 2 = 0,
    // so the second is FALSE. The captions must follow this order.
    m_pEnt->SetBOOLField(nFirst, nIndex / 2 == 1);
    m_pEnt->SetBOOLField(nSecond, nIndex % 2 == 1);
}

// ---------------------------------------------------------------- date, time, amount

void CEntDlgOrPageMixin::PrepareDateField(CWnd*, int, EField nField) { m_preparedFields.Add(nField, nullptr); }

void CEntDlgOrPageMixin::LabelDateField(CWnd* pDialog, int nId, EField nField)
{
    SetFieldLabel(pDialog, nId, nField, FIELD_LABEL_BEFORE);
}

void CEntDlgOrPageMixin::ExchangeDateField(CDataExchange* pDX, int nId, EField nField, CDateButton* pButton)
{
    DescribeFieldCtrl(pDX, nId, nField);
    if (pButton != nullptr)
        DDX_DateButton(pDX, nId, *pButton, nullptr);
    // Whether an incomplete date is accepted is a property of the field, set in its configuration
    // and not by the page.
    const BOOL bPartial = (m_pEnt->GetConfig()->GetFieldFlags(nField) & FIELDFLAG_PARTIAL_DATE) != 0;
    CDate date = m_pEnt->GetDateFieldOr(nField, CDate());
    DDX_Date(pDX, nId, date, bPartial ? DDX_DATE_ALLOW_PARTIAL : 0);
    if (!pDX->m_bSaveAndValidate)
        return;
    // An emptied date control removes the value, so an empty date is not stored as if it were one.
    if (date.IsEmpty())
        m_pEnt->SetFieldMissing(nField);
    else
        m_pEnt->SetDateField(nField, date);
}

void CEntDlgOrPageMixin::PrepareTimeField(CWnd*, int, EField nField) { m_preparedFields.Add(nField, nullptr); }

void CEntDlgOrPageMixin::LabelTimeField(CWnd* pDialog, int nId, EField nField)
{
    SetFieldLabel(pDialog, nId, nField, FIELD_LABEL_BEFORE);
}

void CEntDlgOrPageMixin::ExchangeTimeField(CDataExchange* pDX, int nId, EField nField)
{
    // Looked up before DescribeFieldCtrl adds the field; otherwise the time help would either
    // never be appended or be appended again at each exchange.
    const BOOL bFirst = !m_describedFields.Contains(nField);
    DescribeFieldCtrl(pDX, nId, nField);
    if (bFirst && m_describedFields.Contains(nField))
        m_pFieldToolTip->AppendDlgItemToolText(pDX->m_pDlgWnd, nId, CString("\r\n\r\n") + ExpandTermsText(kTimeHelp));
    CTimeOfDay time = m_pEnt->GetTimeFieldOr(nField, CTimeOfDay());
    DDX_TimeOfDay(pDX, nId, time, 0);
    if (!pDX->m_bSaveAndValidate)
        return;
    // Tested with HasTime, since midnight is a time like any other and must not count as missing.
    if (time.HasTime())
        m_pEnt->SetTimeField(nField, time);
    else
        m_pEnt->SetFieldMissing(nField);
}

void CEntDlgOrPageMixin::PrepareCurrencyField(CWnd*, int, EField nField) { m_preparedFields.Add(nField, nullptr); }

void CEntDlgOrPageMixin::LabelCurrencyField(CWnd* pDialog, int nId, EField nField)
{
    SetFieldLabel(pDialog, nId, nField, FIELD_LABEL_BEFORE);
}

void CEntDlgOrPageMixin::ExchangeCurrencyField(CDataExchange* pDX, int nId, EField nField, CCurrencyButton* pButton)
{
    DescribeFieldCtrl(pDX, nId, nField);
    if (pButton != nullptr)
        CCurrencyButton::AttachToField(pDX, nId, *pButton, nullptr);
    CCurrencyAmount amount;
    if (!m_pEnt->IsFieldMissing(nField)) {
        amount = CCurrencyFieldVal::GetAmount(m_pEnt, nField, VALUES_CURRENT);
        // The field is known to be present here, so the amount is marked as having a value
        // whatever GetAmount returned.
        amount.m_bHasValue = TRUE;
    }
    DDX_Currency(pDX, nId, amount, 0);
    if (!pDX->m_bSaveAndValidate)
        return;
    if (amount.HasValue())
        m_pEnt->SetCurrencyField(nField, amount);
    else
        m_pEnt->SetFieldMissing(nField);
}

// ---------------------------------------------------------------- links

CReg* CEntDlgOrPageMixin::GetLinkTarget(EField nField) const
{
    CReg* pReg = GetRegister();
    if (pReg == nullptr)
        return nullptr;
    const CEntConfig* pConfig = m_pEnt->GetConfig();
    // A negative slot means the field is not a link, and the result is then null, as it is without
    // a register.
    const int nSlot = pConfig->GetLinkSlotOfField(nField);
    return nSlot >= 0 ? pReg->GetRegisterAt(pConfig->GetLinkTargetReg(nSlot)) : nullptr;
}

// Creates the controls of a link and remembers them in m_refCtrls. Only the pointer is handed
// over, so pCtrls has to live as long as the dialog uses it. The type and flags for new records
// are read from pCtrls itself and must be set before this call.
void CEntDlgOrPageMixin::PrepareLinkField(CWnd* pDialog, int nId, EField nField, CRefCtrls* pCtrls, DWORD dwOptions,
                                          LPCTSTR pszCaption, LPCTSTR pszPrimaryIndex)
{
    m_preparedFields.Add(nField, nullptr);
    pCtrls->Create(pDialog, nId, GetLinkTarget(nField), dwOptions, pCtrls->m_dwNewType, pCtrls->m_dwNewFlags,
                   pszCaption != nullptr ? pszCaption : "", pszPrimaryIndex, nullptr);
    m_refCtrls.Add(pCtrls);
}

void CEntDlgOrPageMixin::LabelLinkField(CWnd* pDialog, int nId, EField nField, CRefCtrls* pCtrls, DWORD dwOptions,
                                        LPCTSTR pszCaption, LPCTSTR pszPrimaryIndex)
{
    SetFieldLabel(pDialog, nId, nField, FIELD_LABEL_BEFORE);
    // Takes the same arguments as Create in PrepareLinkField; callers should pass the same options
    // and caption to both.
    pCtrls->Setup(pDialog, nId, GetLinkTarget(nField), dwOptions, pCtrls->m_dwNewType, pCtrls->m_dwNewFlags,
                  pszCaption != nullptr ? pszCaption : "", pszPrimaryIndex, nullptr);
}

void CEntDlgOrPageMixin::ExchangeLinkField(CDataExchange* pDX, int nId, EField nField, CRefCtrls* pCtrls)
{
    DescribeFieldCtrl(pDX, nId, nField);
    // 0x100000 stands for no record: a missing link goes into the controls as this number.
    DWORD nRecord = m_pEnt->IsFieldMissing(nField) ? 0x100000 : m_pEnt->GetRefField(nField);
    const CString role = m_pEnt->GetConfig()->GetLinkWord(nField);
    pCtrls->DDX(pDX, nId, nRecord, role, m_pFieldToolTip);
    if (!pDX->m_bSaveAndValidate)
        return;
    // The same number coming back means the user left or made the link empty; it must not be
    // stored as a record number.
    if (nRecord == 0x100000)
        m_pEnt->SetFieldMissing(nField);
    else
        m_pEnt->SetRefField(nField, nRecord);
}
