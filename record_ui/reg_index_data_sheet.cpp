#include "record_ui/reg_index_data_sheet.h"

#include "storage/reg.h"

CRegIndexDataPropertySheet::CRegIndexDataPropertySheet(CReg* pReg, const CString& strTitle, CWnd* pParent)
    : CMyPropertySheet(LPCTSTR(strTitle), pParent), m_matchPage(strTitle + " - Match Conditions"),
      m_comparePage(strTitle + " - Results Sort Order"), m_columnsPage(pReg)
{
    m_matchPage.m_ctrls.m_pReg = pReg;
    m_matchPage.m_ctrls.m_bAllowEmpty = FALSE;
    m_comparePage.m_ctrls.m_pReg = pReg;
    m_comparePage.m_ctrls.m_pMatchData = &m_matchPage.m_ctrls.m_matchData;
    // Without columns of its own, a search shows the fields it is found and sorted by.
    m_columnsPage.m_chooser.m_pCondition = &m_matchPage.m_ctrls.m_matchData;
    m_columnsPage.m_chooser.m_pSortOrder = &m_comparePage.m_ctrls.m_compareData;
    // Each page names the search it belongs to, as the other two do.
    m_columnsPage.m_strCaption = strTitle + " - Results Columns";
    m_columnsPage.m_psp.pszTitle = m_columnsPage.m_strCaption;
    m_columnsPage.m_psp.dwFlags |= PSP_USETITLE;
    AddPage(&m_matchPage);
    AddPage(&m_comparePage);
    AddPage(&m_columnsPage);
}

void CRegIndexDataPropertySheet::SetData(const CEntMatchData& condition, const CEntCompareData& order,
                                         const CRegIndexColItemArray& columns)
{
    m_matchPage.m_ctrls.m_matchData = condition;
    m_comparePage.m_ctrls.m_compareData = order;
    m_columnsPage.m_chooser.m_chosen.Copy(columns);
}
