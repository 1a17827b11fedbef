/*
 * Runs the modal edit of one record over its pages. DoModal takes a snapshot, hands the mode to
 * the pages, picks the opening page and passes the dialog's result to FinishEdit. When the
 * controls are saved, Validate checks the record and, for a missing field, names its tab and posts
 * a message that brings its page forward. Pages must be added before DoModal, because the mode is
 * handed out in a loop over the pages then present.
 */
#include "records/ent_sheet.h"

#include "fields/ent_config.h"
#include "foundation/term_expansion.h"
#include "platform/gui/data_exchange.h"
#include "records/ent_common_pages.h"
#include "records/ent_page.h"
#include "storage/reg.h"
#include "ui/message_box.h"

#include <map>
#include <vector>

BEGIN_MESSAGE_MAP(CEntSheet, CMyPropertySheet)
    ON_MESSAGE(WM_ENTSHEET_SHOW_PAGE, &CEntSheet::OnShowFieldPage)
END_MESSAGE_MAP()

CEntSheet::CEntSheet(CEnt* pEnt, int nMode, DWORD dwFlags, LPCTSTR pszCaption, CWnd* pParent)
    : CMyPropertySheet(pszCaption, pParent), m_dwFlags(dwFlags)
{
    m_pEnt = pEnt;
    m_nMode = nMode;
}

CEntSheet::~CEntSheet() = default;

void CEntSheet::AddPage(CPropertyPage* pPage)
{
    // The flags are copied, so a later change to the sheet's m_dwFlags does not reach a page
    // already added.
    if (CEntPage* pEntPage = dynamic_cast<CEntPage*>(pPage))
        pEntPage->m_dwFlags = m_dwFlags;
    CMyPropertySheet::AddPage(pPage);
}

void CEntSheet::AddCommonPages()
{
    m_pNotesPage = std::make_unique<CEntNotesPage>(m_pEnt);
    AddPage(m_pNotesPage.get());
    m_pUserFieldsPage = std::make_unique<CEntUserFieldsPage>(m_pEnt);
    AddPage(m_pUserFieldsPage.get());
    m_pAdminPage = std::make_unique<CEntAdminPage>(m_pEnt);
    AddPage(m_pAdminPage.get());
}

INT_PTR CEntSheet::DoModal()
{
    TakeSnapshot();
    for (int i = 0; i < GetPageCount(); ++i)
        if (CEntPage* pPage = dynamic_cast<CEntPage*>(GetPage(i)))
            pPage->m_nMode = m_nMode;
    // Notes wins when both flags are set. With neither, the value is 0 and the loop below does not
    // run, so the active page stays as it was.
    const DWORD dwStartFlag = (m_dwFlags & ENTSHEET_OPEN_ON_NOTES)         ? ENTSHEET_OPEN_ON_NOTES
                              : (m_dwFlags & ENTSHEET_OPEN_ON_USER_FIELDS) ? ENTSHEET_OPEN_ON_USER_FIELDS
                                                                           : 0;
    for (int i = 0; dwStartFlag != 0 && i < GetPageCount(); ++i) {
        const CEntPage* pPage = dynamic_cast<const CEntPage*>(GetPage(i));
        if (pPage != nullptr && pPage->IsStartPageFor(dwStartFlag)) {
            SetActivePage(i);
            break;
        }
    }
    const INT_PTR nResult = CMyPropertySheet::DoModal();
    FinishEdit(nResult);
    return nResult;
}

BOOL CEntSheet::OnInitDialog()
{
    UINT nIconId = m_nIconId;
    // An icon set on the sheet wins; 0 means the one from the record's configuration.
    if (nIconId == 0 && m_pEnt != nullptr)
        nIconId = m_pEnt->GetConfig()->m_iconId;
    if (nIconId != 0)
        SetWindowSmallIcon(nIconId);
    return CMyPropertySheet::OnInitDialog();
}

void CEntSheet::DoDataExchange(CDataExchange* pDX)
{
    CMyPropertySheet::DoDataExchange(pDX);
    // Checked in the saving direction only. A new record's empty required fields would otherwise
    // raise the warning while the controls are being filled.
    if (pDX->m_bSaveAndValidate && !Validate())
        pDX->Fail();
}

BOOL CEntSheet::Validate()
{
    CString message;
    CFieldArray missing;
    m_pEnt->CheckRequiredFields(message, &missing);
    if (!message.IsEmpty()) {
        const CString locations = DescribeFieldLocations(missing);
        if (!locations.IsEmpty())
            message += "\n\nNOTE: " + locations;
    } else {
        // Reached only when the required fields raised no message, so one warning never mixes the
        // two kinds of problem.
        m_pEnt->CheckUniqueFields(message);
    }
    if (message.IsEmpty())
        return TRUE;
    // The text goes in as an argument, not as the format, so a percent sign in it is shown as it
    // stands.
    ShowWarningWithCaption(nullptr, GetCaptionText(), "%s", message.GetString());
    // Posted only now: the warning's own message loop would take it too early.
    CEntPage* pFieldPage = missing.GetSize() > 0 ? FindPageForField(missing[0]) : nullptr;
    if (pFieldPage != nullptr && GetSafeHwnd() != nullptr)
        PostMessage(WM_ENTSHEET_SHOW_PAGE, static_cast<WPARAM>(GetPageIndex(pFieldPage)));
    return FALSE;
}

CString CEntSheet::DescribeFieldLocations(const CFieldArray& fields)
{
    CString result;
    const CPropertyPage* pActive = GetActivePage();
    for (int i = 0; i < GetPageCount(); ++i) {
        CEntPage* pPage = dynamic_cast<CEntPage*>(GetPage(i));
        // The page in view needs no directions, so its fields are left out.
        if (pPage == nullptr || pPage == pActive)
            continue;
        std::vector<CString> labels;
        for (INT_PTR n = 0; n < fields.GetSize(); ++n)
            if (FindPageForField(fields[n]) == pPage)
                labels.push_back(GetFieldMessageLabel(fields[n]));
        if (labels.empty())
            continue;
        CString names;
        if (labels.size() == 1) {
            names = labels[0] + " field is";
        } else {
            // Labels A, B and C give "A, " from the loop and "B and C fields are" from the line
            // after it. With two labels the loop does not run, which leaves "A and B fields are".
            for (size_t n = 0; n + 2 < labels.size(); ++n)
                names += labels[n] + ", ";
            names += labels[labels.size() - 2] + " and " + labels.back() + " fields are";
        }
        CString caption = pPage->GetTabText();
        // The ampersand only marks the tab's keyboard letter and would look odd in a sentence.
        caption.Remove('&');
        CString sentence;
        sentence.Format("The %s located on the '%s' tab.", names.GetString(), ExpandTermsText(caption).GetString());
        if (!result.IsEmpty())
            result += ' ';
        result += sentence;
    }
    return result;
}

CEntPage* CEntSheet::FindPageForField(EField nField) const
{
    for (int i = 0; i < GetPageCount(); ++i) {
        CEntPage* pPage = dynamic_cast<CEntPage*>(GetPage(i));
        // The first page holding the field wins, so a field shown on two pages is reported for one
        // of them.
        if (pPage != nullptr && pPage->m_pageFields.Contains(nField))
            return pPage;
    }
    return nullptr;
}

LRESULT CEntSheet::OnShowFieldPage(WPARAM wParam, LPARAM)
{
    const int nPage = static_cast<int>(wParam);
    // The index arrives through the message queue, so its range is checked before use, and a page
    // already in front is not activated again.
    if (nPage >= 0 && nPage < GetPageCount() && GetActiveIndex() != nPage)
        SetActivePage(nPage);
    return 0;
}
