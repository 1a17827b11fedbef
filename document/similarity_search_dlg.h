// CSimilaritySearchDlg: "Similarity Search", which asks for the records to look at, the
// field, the text, the threshold and whether exact matches are left out; Run drives the
// whole search and shows what it found.
#pragma once

#include "fields/field_array.h"
#include "fields/similarity_search_params.h"
#include "records/record_scope_choice.h"
#include "ui/my_dialog.h"

#include <vector>

class CReg;
class CRegDocSettings;
class CRegIndex;

#define IDD_SIMILARITY_SEARCH 652
#define IDC_SIMILARITY_SCOPE 40066
#define IDC_SIMILARITY_FIELD 40515
#define IDC_SIMILARITY_TEXT 40516
#define IDC_SIMILARITY_THRESHOLD 40517
#define IDC_SIMILARITY_IGNORE_NO 40562
#define IDC_SIMILARITY_IGNORE_YES 40563
#define IDC_SIMILARITY_COMMON_ONLY 40573

class CSimilaritySearchDlg : public CMyDialog {
public:
    CSimilaritySearchDlg(CReg* pReg, const CRegIndex* pIndex, DWORD nCurrentRecord, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    // The search of the records of the index (or all records when it is empty) for the
    // selected record's text: the dialog opens with the parameters the document's
    // settings keep for the register and stores them back on OK. The records found, in
    // the order the report lists them.
    static std::vector<DWORD> Run(CReg* pReg, const CRegIndex* pIndex, DWORD nCurrentRecord, CRegDocSettings* pSettings,
                                  CWnd* pParent);

    CReg* m_pReg;
    CSimilaritySearchParams m_params;
    CRecordScopeChoice m_scope;
    CFieldArray m_textFields;
    CFieldArray m_commonFields;
    BOOL m_bCommonOnly;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnCommonOnly();
    void FillFields();
    const CFieldArray& ShownFields() const { return m_bCommonOnly ? m_commonFields : m_textFields; }
    DECLARE_MESSAGE_MAP()
};
