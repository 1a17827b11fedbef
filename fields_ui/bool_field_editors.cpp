/*
 * Links flag conditions, replace settings and single flag values to radio buttons in dialogs. Each
 * of the two editors works on an object of its own: a load method copies the caller's data into
 * it, the data exchange moves it to and from the buttons, and a store method copies it out. The
 * caller's object therefore stays unchanged until the store. Button captions come from the words
 * of the field concerned.
 */
#include "fields_ui/bool_field_editors.h"

#include "fields/bool_field_val.h"
#include "fields_ui/field_dialog_ids.h"
#include "foundation/window_utils.h"
#include "platform/gui/data_exchange.h"
#include "ui/my_data_exchange.h"

namespace {

void SetPairCaptions(CWnd* pDialog, int nFirstId, const CStringArray& words)
{
    CWnd* pFirst = pDialog->GetDlgItem(nFirstId);
    if (pFirst == nullptr)
        return;
    pFirst->SetWindowText(CBOOLFieldVal::GetChoiceWord(words, 0, TRUE));
    // The second button is found as the next window in the dialog's order, not by an id. The
    // template must therefore list the two directly after each other; a control placed between
    // them would receive the caption instead.
    CWnd* pSecond = pFirst->GetWindow(GW_HWNDNEXT);
    if (pSecond != nullptr)
        pSecond->SetWindowText(CBOOLFieldVal::GetChoiceWord(words, 1, TRUE));
}

// Uses the same neighbour lookup as SetPairCaptions, so that both buttons of a pair are switched
// together.
void EnablePair(CWnd* pDialog, int nFirstId, BOOL bEnable)
{
    CWnd* pFirst = pDialog->GetDlgItem(nFirstId);
    if (pFirst == nullptr)
        return;
    pFirst->EnableWindow(bEnable);
    CWnd* pSecond = pFirst->GetWindow(GW_HWNDNEXT);
    if (pSecond != nullptr)
        pSecond->EnableWindow(bEnable);
}

// A flag exchanged as a pair of radio buttons (0 FALSE, 1 TRUE).
void DDX_FlagPair(CDataExchange* pDX, int nFirstId, BOOL& bSetting)
{
    // DDX_Radio works with an index, so the flag is converted on the way in and out. When no
    // button is checked the index comes back as -1, which becomes FALSE. The first button has to
    // start a group in the template, because DDX_Radio counts from there.
    int nIndex = bSetting ? 1 : 0;
    DDX_Radio(pDX, nFirstId, nIndex);
    if (pDX->m_bSaveAndValidate)
        bSetting = nIndex == 1;
}

} // namespace

// The condition created here is the one Working() casts to, so it has to be a CBOOLFieldMatchData.
CBOOLFieldMatchDataEditor::CBOOLFieldMatchDataEditor(CReg* pContext)
    : CFieldMatchDataEditor(pContext, new CBOOLFieldMatchData)
{}

void CBOOLFieldMatchDataEditor::LoadCondition(const CFieldMatchData* pCondition)
{
    // The cast is not checked at run time: the caller must pass a flag condition, and never null.
    const auto* p = static_cast<const CBOOLFieldMatchData*>(pCondition);
    // Members are copied one by one, so a new member of the condition needs a line both here and
    // in StoreCondition.
    Working()->m_nField = p->m_nField;
    Working()->m_nMode = p->m_nMode;
    Working()->m_nSetting = p->m_nSetting;
}

void CBOOLFieldMatchDataEditor::StoreCondition(CFieldMatchData* pCondition)
{
    auto* p = static_cast<CBOOLFieldMatchData*>(pCondition);
    p->m_nField = Working()->m_nField;
    p->m_nMode = Working()->m_nMode;
    p->m_nSetting = Working()->m_nSetting;
}

BOOL CBOOLFieldMatchDataEditor::InitControls(CWnd* pDialog)
{
    // The words depend on the field number in the working condition, so LoadCondition must have
    // run before the controls are set up.
    SetPairCaptions(pDialog, IDC_BOOL_MATCH_FALSE, CBOOLFieldVal::GetSettingWords(m_pContext, Working()->m_nField));
    return TRUE;
}

BOOL CBOOLFieldMatchDataEditor::DoDataExchange(CDataExchange* pDX, BOOL)
{
    // Any nonzero setting shows as TRUE. Only saving writes it back, as exactly 0 or 1; filling
    // the controls leaves the number alone.
    BOOL bSetting = Working()->m_nSetting != 0;
    DDX_FlagPair(pDX, IDC_BOOL_MATCH_FALSE, bSetting);
    if (pDX->m_bSaveAndValidate)
        Working()->m_nSetting = bSetting ? 1 : 0;
    return TRUE;
}

UINT CBOOLFieldMatchDataEditor::GetDialogId() const { return IDD_BOOL_FIELD_MATCH; }

CBOOLFieldReplaceDataEditor::CBOOLFieldReplaceDataEditor(CReg* pContext, EField nField, BOOL bMayClear)
    : CFieldReplaceDataEditor(pContext, bMayClear)
{
    m_pReplace = new CBOOLFieldReplaceData(nField);
}

// The whole object is assigned, including the field number that InitControls needs to find the
// words. As in the condition editor, the type of the argument is taken for granted.
void CBOOLFieldReplaceDataEditor::LoadReplace(const CFieldReplaceData* pReplace)
{
    *Working() = *static_cast<const CBOOLFieldReplaceData*>(pReplace);
}

void CBOOLFieldReplaceDataEditor::StoreReplace(CFieldReplaceData* pReplace)
{
    *static_cast<CBOOLFieldReplaceData*>(pReplace) = *Working();
}

BOOL CBOOLFieldReplaceDataEditor::InitControls(CWnd* pDialog)
{
    const CStringArray& words = CBOOLFieldVal::GetSettingWords(m_pContext, Working()->m_nField);
    SetPairCaptions(pDialog, IDC_BOOL_FIND_FALSE, words);
    SetPairCaptions(pDialog, IDC_BOOL_NEW_FALSE, words);
    CString strFormat;
    // The control's caption serves as the format text, with the TRUE word filled in first and the
    // FALSE word second. The finished text then replaces it, so this should run once per dialog: a
    // second run would find no placeholders left to fill.
    pDialog->GetDlgItemText(IDC_FIELD_REPLACE_MODE_ANY, strFormat);
    CString strText;
    strText.Format(strFormat, LPCTSTR(CBOOLFieldVal::GetPlainWord(words, 1)),
                   LPCTSTR(CBOOLFieldVal::GetPlainWord(words, 0)));
    pDialog->SetDlgItemText(IDC_FIELD_REPLACE_MODE_ANY, strText);
    return TRUE;
}

void CBOOLFieldReplaceDataEditor::EnableControls(CWnd* pDialog, BOOL bFind, BOOL bChange)
{
    // The pair to search for and the pair for the new setting are switched separately, since
    // either side can be in use without the other.
    EnablePair(pDialog, IDC_BOOL_FIND_FALSE, bFind);
    EnablePair(pDialog, IDC_BOOL_NEW_FALSE, bChange);
}

BOOL CBOOLFieldReplaceDataEditor::DoDataExchange(CDataExchange* pDX, BOOL, BOOL)
{
    // The two validation flags are ignored, as a radio pair offers no input that could be
    // malformed.
    DDX_FlagPair(pDX, IDC_BOOL_FIND_FALSE, Working()->m_bFindSetting);
    DDX_FlagPair(pDX, IDC_BOOL_NEW_FALSE, Working()->m_bNewSetting);
    return TRUE;
}

UINT CBOOLFieldReplaceDataEditor::GetDialogId() const { return IDD_BOOL_FIELD_REPLACE; }

CBOOLFieldDlg::CBOOLFieldDlg(CWnd* pParent, const CStringArray& words)
    : CMyDialog(IDD_BOOL_FIELD_DLG, pParent), m_nChoice(0)
{
    // The dialog keeps its own copy, so the caller's array need not outlive the constructor.
    m_words.Copy(words);
}

BOOL CBOOLFieldDlg::OnInitDialog()
{
    SetDlgItemText(IDC_BOOL_DLG_FALSE, CBOOLFieldVal::GetChoiceWord(m_words, 0, TRUE));
    SetDlgItemText(IDC_BOOL_DLG_TRUE, CBOOLFieldVal::GetChoiceWord(m_words, 1, TRUE));
    // Without a word of its own the not-set choice keeps the dialog's caption for it.
    if (CBOOLFieldVal::HasSettingWord(m_words, 2))
        SetDlgItemText(IDC_BOOL_DLG_NOT_SET, CBOOLFieldVal::GetChoiceWord(m_words, 2, TRUE));
    return CMyDialog::OnInitDialog();
}

void CBOOLFieldDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    // The index counts through the button group from the FALSE button, so an m_nChoice of 2 checks
    // the not-set button. The caller sets it before the dialog opens and reads the choice from it
    // afterwards.
    DDX_Radio(pDX, IDC_BOOL_DLG_FALSE, m_nChoice);
}
