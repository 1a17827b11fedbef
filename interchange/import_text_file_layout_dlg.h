// CImportTextFileLayoutDlg: the editor of one text import layout ("Text File Import
// Layout"): the columns in order (CImportItemListPair), fixed width or delimited with the
// delimiter, the quotation and whether the first line is a header. It works on a copy of
// the layout and refuses to close while two columns import the same field, a fixed-width
// column lies outside the line or overlaps another, or an "Other:" delimiter or quote is
// not one character.
//
// A layout can start from a file's header row ("Get Columns From File..."): each column
// name is matched to the field it names and the columns no field matches are skipped
// ("Ignore Field"), for the user to check before OK. A new layout opened while an import
// dialog has its file chosen starts so at once.
//
// CImportTextFileLayoutsDlg: the list of a register's import layouts ("Configure Import
// Layouts"), with New, Duplicate, Update, Delete and Rename.
#pragma once

#include "document/config_object_editors.h"
#include "document/config_objects_dlg.h"
#include "interchange/import_item_list_pair.h"
#include "interchange/import_text_file_layout.h"
#include "ui/cmd_base.h"

#include <functional>

#define IDD_IMPORT_TEXT_FILE_LAYOUTS 409
#define IDD_IMPORT_TEXT_FILE_LAYOUT 579
// The help context of the list of layouts (its template's number is not its help).
#define IDH_IMPORT_TEXT_FILE_LAYOUTS 714

#define IDC_LAYOUT_FIXED_WIDTH 39773
#define IDC_LAYOUT_DELIMITED 39767
#define IDC_LAYOUT_DELIMITER_LABEL 39768
#define IDC_LAYOUT_DELIMITER_TAB 39772
#define IDC_LAYOUT_DELIMITER_COMMA 39769
#define IDC_LAYOUT_DELIMITER_OTHER 39770
#define IDC_LAYOUT_OTHER_DELIMITER 39771
#define IDC_LAYOUT_QUOTE_LABEL 39775
#define IDC_LAYOUT_QUOTE_NONE 39776
#define IDC_LAYOUT_QUOTE_SINGLE 39779
#define IDC_LAYOUT_QUOTE_DOUBLE 39774
#define IDC_LAYOUT_QUOTE_OTHER 39777
#define IDC_LAYOUT_OTHER_QUOTE 39778
#define IDC_LAYOUT_IGNORE_HEADER 39780
#define IDC_LAYOUT_FROM_FILE 39792
#define IDC_LAYOUT_FROM_FILE_NOTE 39793

class CImportTextFileLayoutDlg : public CRegConfigObjectDlg {
public:
    CImportTextFileLayoutDlg(CReg* pReg, const CImportTextFileLayout& layout, const char* pszCaption,
                             CWnd* pParent = nullptr, BOOL bNew = FALSE);

    BOOL OnInitDialog() override;

    // The file the open import dialog is to read (empty when it has none); set for as
    // long as that dialog lives by a CImportLayoutSourceFile.
    static std::function<CString()> s_fnSourceFile;
    // The columns, delimiter and quotation from the file's header row; with bAsk the
    // user confirms first when there are columns already. FALSE (with the reason shown)
    // when the file gives none.
    BOOL TakeColumnsFromFile(const CString& strPath, BOOL bAsk);

    BOOL IsDelimitedChecked() const;
    BOOL IsChecked(int nId) const;
    // The current list shows positions only for fixed width.
    void RefreshDescriptions();

    CImportTextFileLayout m_layout;
    CImportItemListPair m_items;
    CString m_strCaption;
    BOOL m_bNew;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnCommonOnly();
    afx_msg void OnColumnsFromFile();
    DECLARE_MESSAGE_MAP()
};

// While it lives, the layout editor knows the file an import dialog is to read.
class CImportLayoutSourceFile {
public:
    explicit CImportLayoutSourceFile(std::function<CString()> fnSourceFile);
    ~CImportLayoutSourceFile();
    CImportLayoutSourceFile(const CImportLayoutSourceFile&) = delete;
    CImportLayoutSourceFile& operator=(const CImportLayoutSourceFile&) = delete;

private:
    std::function<CString()> m_fnPrevious;
};

class CImportTextFileLayoutDlgFixedWidthOrDelimiterSeparatedCmd : public CCmd<CImportTextFileLayoutDlg> {
public:
    using CCmd<CImportTextFileLayoutDlg>::CCmd;
    void Execute() override { m_pTarget->RefreshDescriptions(); }
};

class CImportTextFileLayoutDlgDelimCtrlEnableCmd : public CCmd<CImportTextFileLayoutDlg> {
public:
    using CCmd<CImportTextFileLayoutDlg>::CCmd;
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->IsDelimitedChecked(); }
    void Execute() override {}
};

class CImportTextFileLayoutDlgDelimOtherCtrlEnableCmd : public CCmd<CImportTextFileLayoutDlg> {
public:
    using CCmd<CImportTextFileLayoutDlg>::CCmd;
    BOOL IsEnabled() override
    {
        return CCmdBase::IsEnabled() && m_pTarget->IsDelimitedChecked() &&
               m_pTarget->IsChecked(IDC_LAYOUT_DELIMITER_OTHER);
    }
    void Execute() override {}
};

class CImportTextFileLayoutDlgDelimQuoteOtherCtrlEnableCmd : public CCmd<CImportTextFileLayoutDlg> {
public:
    using CCmd<CImportTextFileLayoutDlg>::CCmd;
    BOOL IsEnabled() override
    {
        return CCmdBase::IsEnabled() && m_pTarget->IsDelimitedChecked() && m_pTarget->IsChecked(IDC_LAYOUT_QUOTE_OTHER);
    }
    void Execute() override {}
};

class CImportTextFileLayoutsDlg : public CRegConfigObjectsDlg {
public:
    CImportTextFileLayoutsDlg(CReg* pReg, CWnd* pParent);

protected:
    // The layouts' descriptions name their columns by the register's fields.
    void OnScratchObjectCreated() override;
};
