// CRegIndexDataPropertySheet: the sheet of a search or saved search, its conditions,
// its results' sort order and its results' columns on three pages.
#pragma once

#include "fields_ui/ent_search_pages.h"
#include "record_ui/reg_index_cols_dlg.h"
#include "ui/my_property_sheet.h"

class CReg;

class CRegIndexDataPropertySheet : public CMyPropertySheet {
public:
    CRegIndexDataPropertySheet(CReg* pReg, const CString& strTitle, CWnd* pParent = nullptr);

    // Before DoModal: what the pages show; after OK: what the user set. An empty sort
    // order or column list after OK is left for the caller to derive.
    void SetData(const CEntMatchData& condition, const CEntCompareData& order, const CRegIndexColItemArray& columns);
    const CEntMatchData& GetCondition() const { return m_matchPage.m_ctrls.m_matchData; }
    const CEntCompareData& GetOrder() const { return m_comparePage.m_ctrls.m_compareData; }
    const CRegIndexColItemArray& GetColumns() const { return m_columnsPage.m_chooser.m_chosen; }

    CEntMatchPage m_matchPage;
    CEntComparePage m_comparePage;
    CRegIndexDataColsPage m_columnsPage;
};
