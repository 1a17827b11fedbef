// The import column dialogs: CImportTextItemDlg ("Import Field") edits where a column of
// a text file lies (fixed-width layouts) or its tag (GEDCOM), and keeps the column's
// option text; the date, text and flag families derive their own dialogs with controls
// for their options.
#pragma once

#include "fields/text_import_options.h"
#include "platform/gui/static_ctrl.h"
#include "ui/file_chooser.h"
#include "ui/my_combo_box.h"
#include "ui/my_dialog.h"

#define IDD_IMPORT_TEXT_ITEM 570
#define IDD_IMPORT_TEXT_ITEM_BOOL 572
#define IDD_IMPORT_TEXT_ITEM_DATE 573
#define IDD_IMPORT_TEXT_ITEM_TEXT 574

#define IDC_IMPORT_COLUMN 39741
#define IDC_IMPORT_COLUMN_LABEL 39742
#define IDC_IMPORT_COLUMN_SPIN 39743
#define IDC_IMPORT_WIDTH 39752
#define IDC_IMPORT_WIDTH_LABEL 39753
#define IDC_IMPORT_WIDTH_SPIN 39754
#define IDC_IMPORT_DATE_FORMAT 39740
#define IDC_IMPORT_CASE_FIRST 39744
#define IDC_IMPORT_LOOKUP 39745
#define IDC_IMPORT_LOOKUP_BROWSE 39746
#define IDC_IMPORT_LOOKUP_LABEL 39747
#define IDC_IMPORT_SPLIT_LABEL 39748
#define IDC_IMPORT_SPLIT 39751
#define IDC_IMPORT_EXTERNAL_KEY 40565
#define IDC_IMPORT_FALSE_PATTERNS 39737
#define IDC_IMPORT_TRUE_PATTERNS 39738
#define IDC_IMPORT_NOT_SET_PATTERNS 39739
#define IDC_IMPORT_FALSE_LABEL 39748
#define IDC_IMPORT_TRUE_LABEL 39749
#define IDC_IMPORT_NOT_SET_LABEL 39750
// Under the tag of a GEDCOM column: the form a tag takes, with an example.
#define IDC_IMPORT_GEDCOM_TAG_HINT 39736

// The longest line of a fixed-width file.
#define IMPORT_MAX_LINE_LENGTH 2048

class CImportTextItemDlg : public CMyDialog {
public:
    CImportTextItemDlg(UINT nTemplateId, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    int m_nModeFlags;
    int m_nColumn;
    int m_nWidth;
    // The column's option text, read by the derived dialogs and rewritten by them.
    CString m_strOptions;
    CString m_strTag;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Puts the hint under the tag's box, moving what lies below it down.
    void AddTagHint(const CRect& tagBox);

    CStatic m_wndTagHint;
};

class CImportTextItemDlg_Date : public CImportTextItemDlg {
public:
    explicit CImportTextItemDlg_Date(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CString m_strPattern;
    CMyComboBox m_formats;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CImportTextItemDlg_Text : public CImportTextItemDlg {
public:
    CImportTextItemDlg_Text(CWnd* pParent, BOOL bMultiLine);

    BOOL OnInitDialog() override;

    BOOL m_bMultiLine;
    CTextImportOptions m_options;
    CBrowseFileButton m_browse;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CImportTextItemDlg_BOOL : public CImportTextItemDlg {
public:
    CImportTextItemDlg_BOOL(CWnd* pParent, const CStringArray& words, const CStringArray& altWords);

    BOOL OnInitDialog() override;

    CStringArray m_words;
    CStringArray m_altWords;
    CString m_patterns[3];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
