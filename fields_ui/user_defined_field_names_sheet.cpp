/*
 * Lets the user rename a register's user-defined fields on five pages, one per kind of field.
 * Configure gives the sheet copies of the default specs and of the register's overrides. DoModal
 * sorts the fields onto the pages, has each page load its rows, and after OK rebuilds the
 * overrides from those rows. The pages share the sheet's two maps by pointer. The register is
 * written just when the resulting map differs from its own.
 */
#include "fields_ui/user_defined_field_names_sheet.h"

#include "fields/ent_config.h"
#include "fields/field_ids.h"
#include "foundation/text_utilities.h"
#include "foundation/window_utils.h"
#include "platform/gui/data_exchange.h"
#include "storage/reg.h"
#include "ui/interface_fonts.h"
#include "ui/keyboard_letters.h"

namespace {

// The page captions, in page order; fields go to their kind's page.
const char* const kPageCaptions[5] = {"Text Fields", "Date Fields", "Flag Fields", "Currency Fields", "Count Fields"};

// Each row takes four consecutive ids: label, name, column label and code. Row 2, column 1 is the
// first id plus 9.
int RowControl(int nRow, int nColumn) { return IDC_USER_FIELD_NAMES_ROW_FIRST + nRow * 4 + nColumn; }

// The lines of a spec; missing lines are empty.
CString SpecLine(const CString& strSpec, int nLine)
{
    CString strRest = strSpec;
    for (int i = 0; i < nLine; ++i) {
        const int n = strRest.Find('\n');
        if (n < 0)
            return CString();
        strRest = strRest.Mid(n + 1);
    }
    const int n = strRest.Find('\n');
    return n < 0 ? strRest : strRest.Left(n);
}

} // namespace

BOOL AreNameMapsEqual(const CNamedStringMap& a, const CNamedStringMap& b)
{
    // With equal counts, finding each key of a in b with the same value is enough: b has no room
    // for an extra key.
    if (a.GetCount() != b.GetCount())
        return FALSE;
    POSITION pos = a.GetStartPosition();
    while (pos != nullptr) {
        CString strKey, strValue, strOther;
        a.GetNextAssoc(pos, strKey, strValue);
        if (!b.Lookup(strKey, strOther) || strOther != strValue)
            return FALSE;
    }
    return TRUE;
}

CUserDefinedFieldNamesPage::CUserDefinedFieldNamesPage(CReg* pReg, LPCTSTR pszCaption, const CNamedStringMap* pDefaults,
                                                       CNamedStringMap* pOverrides)
    : CMyPropertyPage(IDD_USER_FIELD_NAMES_PAGE), m_pReg(pReg), m_pDefaults(pDefaults), m_pOverrides(pOverrides)
{
    // The page structure keeps just a pointer to the title, so the text must live in a member as
    // long as the page does.
    m_strCaption = pszCaption;
    m_psp.pszTitle = m_strCaption;
    m_psp.dwFlags |= PSP_USETITLE;
}

void CUserDefinedFieldNamesPage::LoadRows()
{
    // The four arrays run parallel to m_fields, so they are emptied first; otherwise a second load
    // would append and shift the rows.
    m_labels.RemoveAll();
    m_names.RemoveAll();
    m_columnLabels.RemoveAll();
    m_codes.RemoveAll();
    for (INT_PTR i = 0; i < m_fields.GetSize(); ++i) {
        const CString strKey = GetFieldKeyName(m_fields[i]);
        CString strSpec, strOverride;
        m_pDefaults->Lookup(strKey, strSpec);
        CString strName = SpecLine(strSpec, 1);
        CString strColumn = SpecLine(strSpec, 2);
        if (m_pOverrides->Lookup(strKey, strOverride)) {
            strName = SpecLine(strOverride, 1);
            strColumn = SpecLine(strOverride, 2);
        }
        m_labels.Add(SpecLine(strSpec, 0));
        m_names.Add(strName);
        m_columnLabels.Add(strColumn);
        m_codes.Add(SpecLine(strSpec, 3));
    }
}

void CUserDefinedFieldNamesPage::StoreRows() const
{
    // Writes the line order LoadRows reads: label, name, column label, code, then a closing "0".
    // Each field of the page gets an entry, whether edited or not.
    for (INT_PTR i = 0; i < m_fields.GetSize(); ++i)
        m_pOverrides->SetAt(GetFieldKeyName(m_fields[i]),
                            m_labels[i] + "\n" + m_names[i] + "\n" + m_columnLabels[i] + "\n" + m_codes[i] + "\n0");
}

BOOL CUserDefinedFieldNamesPage::OnInitDialog()
{
    CMyPropertyPage::OnInitDialog();
    if (CFont* pBold = GetBoldInterfaceFont())
        for (int i = 0; i < 4; ++i)
            if (CWnd* pHeader = GetDlgItem(IDC_USER_FIELD_NAMES_HEADER_FIRST + i))
                pHeader->SetFont(pBold);
    const CString strSingular =
        m_pReg != nullptr && m_pReg->GetConfig() != nullptr ? m_pReg->GetConfig()->m_strSingular : CString();
    CString strExplanation;
    strExplanation.Format("Use this page to change the names of the fields that appear on the 'User Fields' tab of "
                          "the %s Details window. When changing a field name, you should set both the 'Name' and the "
                          "'Column Label'. The column label is only used in the record list. Its OK to have them "
                          "both the same.",
                          LPCTSTR(ApplyTextCase(strSingular, 4)));
    SetDlgItemText(IDC_USER_FIELD_NAMES_EXPLANATION, strExplanation);
    // The rows' labels once: the page's letters are given them as it first shows, and a
    // page shown again exchanges only the names.
    for (int nRow = 0; nRow < USER_FIELD_NAMES_ROWS && nRow < m_fields.GetSize(); ++nRow) {
        SetDlgItemText(RowControl(nRow, 0), EscapeLetterMarks(m_labels[nRow]) + ":");
        SetDlgItemText(RowControl(nRow, 3), "<" + m_codes[nRow] + ">");
    }
    return TRUE;
}

void CUserDefinedFieldNamesPage::DoDataExchange(CDataExchange* pDX)
{
    CMyPropertyPage::DoDataExchange(pDX);
    for (int nRow = 0; nRow < USER_FIELD_NAMES_ROWS; ++nRow) {
        // Rows beyond the page's fields have no array entries, so they are hidden on loading and
        // must be skipped on saving.
        if (nRow >= m_fields.GetSize()) {
            if (!pDX->m_bSaveAndValidate)
                for (int nColumn = 0; nColumn < 4; ++nColumn)
                    if (CWnd* pItem = GetDlgItem(RowControl(nRow, nColumn)))
                        pItem->ShowWindow(SW_HIDE);
            continue;
        }
        // The row's texts go through local copies and are put back after both length checks, so a
        // refused text leaves this row's stored names unchanged.
        CString strName = m_names[nRow];
        DDX_TrimmedText(pDX, RowControl(nRow, 1), strName, 0, 32767);
        DDV_MinTextLength(pDX, strName, 1);
        CString strColumn = m_columnLabels[nRow];
        DDX_TrimmedText(pDX, RowControl(nRow, 2), strColumn, 0, 32767);
        DDV_MinTextLength(pDX, strColumn, 1);
        m_names[nRow] = strName;
        m_columnLabels[nRow] = strColumn;
    }
}

CUserDefinedFieldNamesSheet::CUserDefinedFieldNamesSheet(CReg* pReg, CWnd* pParent)
    : CMyPropertySheet("Configure User Defined Field Names", pParent), m_pReg(pReg)
{
    // The maps are still empty here; since the pages hold pointers, they see what Configure fills
    // in later. The sheet owns the pages, and AddPage gets a plain pointer.
    for (int i = 0; i < 5; ++i) {
        m_pages[i] = std::make_unique<CUserDefinedFieldNamesPage>(pReg, kPageCaptions[i], &m_defaults, &m_overrides);
        AddPage(m_pages[i].get());
    }
}

CUserDefinedFieldNamesSheet::~CUserDefinedFieldNamesSheet() = default;

INT_PTR CUserDefinedFieldNamesSheet::DoModal()
{
    const CEntConfig* pConfig = m_pReg != nullptr ? m_pReg->GetConfig() : nullptr;
    // Emptied on each run, so that running the sheet again does not list a field twice.
    for (auto& pPage : m_pages)
        pPage->m_fields.RemoveAll();
    for (INT_PTR i = 0; i < m_userFields.GetSize() && pConfig != nullptr; ++i) {
        const EField nField = m_userFields[i];
        // The numbers follow kPageCaptions, so a count field goes to page 4. The first kind that
        // contains the field wins, and a field of none of these kinds appears on no page.
        int nPage = -1;
        if (pConfig->GetTextFields().Contains(nField))
            nPage = 0;
        else if (pConfig->GetBoolFields().Contains(nField))
            nPage = 2;
        else if (pConfig->GetDateFields().Contains(nField))
            nPage = 1;
        else if (pConfig->GetIntFields().Contains(nField))
            nPage = 4;
        else if (pConfig->GetCurrencyFields().Contains(nField))
            nPage = 3;
        if (nPage >= 0)
            m_pages[nPage]->m_fields.Add(nField);
    }
    // Must come before the sheet runs, because the pages read their rows as they are first shown.
    for (auto& pPage : m_pages)
        pPage->LoadRows();
    const INT_PTR nResult = CMyPropertySheet::DoModal();
    if (nResult != IDOK)
        return nResult;
    // The rows are already held in the pages' arrays, so the map can be emptied and rebuilt. An
    // override for a field that is on no page is dropped here; on Cancel the map is left alone.
    m_overrides.RemoveAll();
    for (auto& pPage : m_pages)
        pPage->StoreRows();
    return nResult;
}

BOOL CUserDefinedFieldNamesSheet::Configure(CReg* pReg, CWnd* pParent)
{
    if (pReg == nullptr || pReg->GetConfig() == nullptr)
        return FALSE;
    CUserDefinedFieldNamesSheet sheet(pReg, pParent);
    // The sheet works on copies, so the register stays unchanged until the comparison below finds
    // a difference after OK.
    sheet.m_userFields.Copy(pReg->GetConfig()->m_userFields);
    sheet.m_defaults = pReg->GetConfig()->m_specs;
    sheet.m_overrides = pReg->GetFieldSpecOverrides();
    if (sheet.DoModal() != IDOK || AreNameMapsEqual(sheet.m_overrides, pReg->GetFieldSpecOverrides()))
        return FALSE;
    pReg->GetFieldSpecOverrides() = sheet.m_overrides;
    pReg->MarkSettingsModified();
    return TRUE;
}
