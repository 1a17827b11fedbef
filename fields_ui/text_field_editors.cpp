/*
 * Moves text conditions, text replacements and a single plain text between dialog controls and
 * data. Each of the two field editors keeps a working object of its own: loading copies the
 * caller's data in, DoDataExchange moves it to or from the controls, and storing copies it out. On
 * the replace side, clicks on the mode buttons reach OnMessage, which posts a refresh to the host
 * dialog, while EnableControls works out from the button states which controls are usable. The
 * nesting counter joins those two, so that the editor does not answer its own changes.
 */
#include "fields_ui/text_field_editors.h"

#include "fields_ui/field_dialog_ids.h"
#include "foundation/window_utils.h"
#include "platform/gui/data_exchange.h"
#include "ui/message_box.h"
#include "ui/msg_type.h"
#include "ui/my_data_exchange.h"

namespace {

// The kind buttons run "Exact match", "Contains", "Left match", "Right match".
const int kKindOfButton[4] = {0, 3, 1, 2};
// The inverse of kKindOfButton, so the two tables must change together: button 1 stands for kind
// 3, hence entry 3 here is 1.
const int kButtonOfKind[4] = {0, 2, 3, 1};

void DDX_MatchKind(CDataExchange* pDX, int nFirstId, int& nFlags)
{
    // The low two bits of the flags hold the kind, and the other bits must survive the exchange.
    // Flags 7 are kind 3 plus bit 4 and show button 1; picking button 2 gives (7 & ~3) | 1 = 5.
    int nButton = kButtonOfKind[nFlags & 3];
    DDX_Radio(pDX, nFirstId, nButton);
    // With no button checked DDX_Radio gives -1, which would index outside the table; the old kind
    // then stays.
    if (pDX->m_bSaveAndValidate && nButton >= 0 && nButton < 4)
        nFlags = (nFlags & ~3) | kKindOfButton[nButton];
}

BOOL HasOuterBlank(const CString& strText)
{
    // The empty test comes first because both index expressions need at least one character. The
    // cast to BYTE matters too: isspace is undefined for the negative values a signed char can
    // take.
    return !strText.IsEmpty() && (isspace(BYTE(strText[0])) || isspace(BYTE(strText[strText.GetLength() - 1])));
}

// Asks whether a text with blanks at an end was meant; FALSE when the user says No.
BOOL ConfirmBlanks(const char* pszWhat)
{
    // A question switched off never holds the text back, whatever answer it kept.
    if (!IsMessageTypeEnabled("WarnOnFindReplaceWhitespace", nullptr))
        return TRUE;
    return AskYesNo("WarnOnFindReplaceWhitespace", 0,
                    "The %s text contains leading/trailing space(s).\n\nAre you sure you intended this?", pszWhat);
}

} // namespace

CTextFieldMatchDataEditor::CTextFieldMatchDataEditor(CReg* pContext)
    : CFieldMatchDataEditor(pContext, new CTextFieldMatchData)
{}

void CTextFieldMatchDataEditor::LoadCondition(const CFieldMatchData* pCondition)
{
    // The working object itself may be passed in, and then there is nothing to copy. Any other
    // condition must be a text condition, since the cast below does not check.
    if (pCondition == m_pCondition)
        return;
    const auto* p = static_cast<const CTextFieldMatchData*>(pCondition);
    Working()->m_nField = p->m_nField;
    Working()->m_nMode = p->m_nMode;
    Working()->m_strPattern = p->m_strPattern;
    Working()->m_nFlags = p->m_nFlags;
}

void CTextFieldMatchDataEditor::StoreCondition(CFieldMatchData* pCondition)
{
    auto* p = static_cast<CTextFieldMatchData*>(pCondition);
    p->m_nField = Working()->m_nField;
    p->m_nMode = Working()->m_nMode;
    p->m_strPattern = Working()->m_strPattern;
    p->m_nFlags = Working()->m_nFlags;
}

BOOL CTextFieldMatchDataEditor::DoDataExchange(CDataExchange* pDX, BOOL bValidate)
{
    // With validation the length limits are 1 and 200; without it an empty pattern passes.
    DDX_TrimmedText(pDX, IDC_TEXT_MATCH_PATTERN, Working()->m_strPattern, bValidate ? 1 : 0, bValidate ? 200 : 32767);
    DDX_MatchKind(pDX, IDC_TEXT_MATCH_KIND, Working()->m_nFlags);
    // This copy is taken after the kind has been exchanged. Taken earlier, writing it back below
    // would undo the user's choice of kind.
    DWORD dwFlags = DWORD(Working()->m_nFlags);
    DDX_CheckBit(pDX, IDC_TEXT_MATCH_IGNORE_CASE, dwFlags, 4);
    Working()->m_nFlags = int(dwFlags);
    return TRUE;
}

UINT CTextFieldMatchDataEditor::GetDialogId() const { return IDD_TEXT_FIELD_MATCH; }

CTextFieldReplaceDataEditor::CTextFieldReplaceDataEditor(CReg* pContext, EField nField, BOOL bMayClear)
    : CFieldReplaceDataEditor(pContext, bMayClear), m_nNesting(0), m_pHost(nullptr)
{
    // Working() casts m_pReplace to this type without a check, so the object created here must
    // stay a CTextFieldReplaceData.
    m_pReplace = new CTextFieldReplaceData(nField);
}

void CTextFieldReplaceDataEditor::LoadReplace(const CFieldReplaceData* pReplace)
{
    if (pReplace != m_pReplace)
        *Working() = *static_cast<const CTextFieldReplaceData*>(pReplace);
}

void CTextFieldReplaceDataEditor::StoreReplace(CFieldReplaceData* pReplace)
{
    if (pReplace != m_pReplace)
        *static_cast<CTextFieldReplaceData*>(pReplace) = *Working();
}

BOOL CTextFieldReplaceDataEditor::OnInitDialog(CWnd* pDialog)
{
    // Until the host is known, OnMessage ignores commands, having nowhere to post the refresh.
    m_pHost = pDialog;
    return TRUE;
}

void CTextFieldReplaceDataEditor::EnableControls(CWnd* pDialog, BOOL bFind, BOOL bChange)
{
    // While this is non-zero OnMessage posts no refresh, so a command raised by the changes below
    // cannot start another round. A counter rather than a flag also holds when calls nest.
    ++m_nNesting;
    const BOOL bMatching = pDialog->IsDlgButtonChecked(IDC_FIELD_REPLACE_MODE_VALUE) == BST_CHECKED;
    EnableRadioGroup(pDialog, IDC_TEXT_FIND_KIND, bFind);
    EnableDlgItems(pDialog, bFind, IDC_TEXT_FIND_IGNORE_CASE, IDC_TEXT_FIND_PATTERN, 0);
    if (!bMatching) {
        // Without a matching text there is nothing to replace.
        pDialog->CheckDlgButton(IDC_TEXT_OVERWRITE, BST_CHECKED);
        pDialog->CheckDlgButton(IDC_TEXT_REPLACE_MATCHING, BST_UNCHECKED);
    }
    // Read after the buttons were forced above. With no matching text this is FALSE, so the
    // overwrite text follows bChange alone and the replacement text stays disabled.
    const BOOL bReplacing = pDialog->IsDlgButtonChecked(IDC_TEXT_REPLACE_MATCHING) == BST_CHECKED;
    const BOOL bContains = pDialog->IsDlgButtonChecked(IDC_TEXT_FIND_KIND_CONTAINS) == BST_CHECKED;
    EnableDlgItems(pDialog, bChange, IDC_TEXT_OVERWRITE, 0);
    EnableDlgItems(pDialog, bChange && bMatching, IDC_TEXT_REPLACE_MATCHING, 0);
    EnableDlgItems(pDialog, bChange && !bReplacing, IDC_TEXT_OVERWRITE_TEXT, 0);
    // Exact, left and right match each fix where the match lies, so several occurrences can arise
    // just with "Contains".
    EnableDlgItems(pDialog, bChange && bMatching && bContains && bReplacing, IDC_TEXT_ALL_OCCURRENCES, 0);
    EnableDlgItems(pDialog, bChange && bMatching && bReplacing, IDC_TEXT_REPLACEMENT_TEXT, 0);
    --m_nNesting;
}

BOOL CTextFieldReplaceDataEditor::DoDataExchange(CDataExchange* pDX, BOOL bValidateFind, BOOL bValidateChange)
{
    CTextFieldReplaceData* p = Working();
    DDX_MatchKind(pDX, IDC_TEXT_FIND_KIND, p->m_nMatchFlags);
    DWORD dwFlags = DWORD(p->m_nMatchFlags);
    DDX_CheckBit(pDX, IDC_TEXT_FIND_IGNORE_CASE, dwFlags, 4);
    p->m_nMatchFlags = int(dwFlags);

    // Exchanged untrimmed, unlike the overwrite text, so that blanks at the ends are kept for the
    // question below.
    DDX_Text(pDX, IDC_TEXT_FIND_PATTERN, p->m_strMatch);
    if (pDX->m_bSaveAndValidate && bValidateFind) {
        if (p->m_strMatch.IsEmpty()) {
            ShowWarning(nullptr, 0, "Match pattern must be supplied");
            pDX->Fail();
        }
        if (HasOuterBlank(p->m_strMatch) && !ConfirmBlanks("match"))
            pDX->Fail();
    }

    // Button 0 overwrites the field and button 1 replaces the matching part. The member is set
    // here because the checks on both texts below depend on it.
    int nWay = p->m_bReplaceMatching ? 1 : 0;
    DDX_Radio(pDX, IDC_TEXT_OVERWRITE, nWay);
    if (pDX->m_bSaveAndValidate)
        p->m_bReplaceMatching = nWay == 1;

    DDX_Text(pDX, IDC_TEXT_REPLACEMENT_TEXT, p->m_strReplacement);
    // The question stands last, so the user is asked just when the replacement text is in use and
    // has an outer blank.
    if (pDX->m_bSaveAndValidate && bValidateChange && p->m_bReplaceMatching && HasOuterBlank(p->m_strReplacement) &&
        !ConfirmBlanks("replacement"))
        pDX->Fail();

    DDX_Check(pDX, IDC_TEXT_ALL_OCCURRENCES, p->m_bAllOccurrences);
    // An empty overwrite text is refused just when the change is validated and overwriting is
    // chosen.
    DDX_TrimmedText(pDX, IDC_TEXT_OVERWRITE_TEXT, p->m_strOverwrite, bValidateChange && !p->m_bReplaceMatching ? 1 : 0,
                    255);
    return TRUE;
}

UINT CTextFieldReplaceDataEditor::GetDialogId() const { return IDD_TEXT_FIELD_REPLACE; }

BOOL CTextFieldReplaceDataEditor::OnMessage(UINT nMessage, WPARAM wParam, LPARAM, LRESULT*)
{
    if (nMessage != WM_COMMAND || m_nNesting != 0 || m_pHost == nullptr)
        return FALSE;
    switch (LOWORD(wParam)) {
        case IDC_TEXT_FIND_KIND:
        case IDC_TEXT_FIND_KIND_CONTAINS:
        case IDC_TEXT_FIND_KIND_LEFT:
        case IDC_TEXT_FIND_KIND_RIGHT:
        case IDC_TEXT_OVERWRITE:
        // Posted, not sent, so the refresh runs after the click has been dealt with. The FALSE
        // returned below lets the command go on to its usual handling.
        case IDC_TEXT_REPLACE_MATCHING: m_pHost->PostMessage(WM_FIELD_REPLACE_REFRESH); break;
        default: break;
    }
    return FALSE;
}

CTextFieldDlg::CTextFieldDlg(CWnd* pParent, BOOL bMultiLine)
    : CMyDialog(bMultiLine ? IDD_TEXT_FIELD_DLG_MULTILINE : IDD_TEXT_FIELD_DLG, pParent)
{}

void CTextFieldDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_TrimmedText(pDX, IDC_TEXT_FIELD_DLG_EDIT, m_strText, 0, 32767);
}
