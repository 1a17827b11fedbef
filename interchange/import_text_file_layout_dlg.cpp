#include "interchange/import_text_file_layout_dlg.h"

#include "fields_ui/import_text_item_dlg.h"
#include "foundation/file_kinds.h"
#include "foundation/path_utils.h"
#include "interchange/export_text_file_layout_map_mgr.h"
#include "interchange/import_field_list.h"
#include "interchange/import_header_row.h"
#include "platform/gui/button.h"
#include "platform/gui/data_exchange.h"
#include "storage/reg.h"
#include "ui/dialog_units.h"
#include "ui/file_chooser.h"
#include "ui/message_box.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMaxText = 32767;

// "Sire: Name" for a link column, else the field's short label.
CString ColumnName(const CImportTextItem& item, CReg& reg)
{
    CString strName = reg.GetFieldShortLabel(item.m_nField);
    if (item.m_nLinkField != field_none)
        if (const CReg* pTarget = reg.GetLinkedRegister(item.m_nField))
            strName += ":" + pTarget->GetFieldShortLabel(item.m_nLinkField);
    return strName;
}

} // namespace

BEGIN_MESSAGE_MAP(CImportTextFileLayoutDlg, CRegConfigObjectDlg)
    ON_CMD(IDC_LAYOUT_FIXED_WIDTH, CImportTextFileLayoutDlgFixedWidthOrDelimiterSeparatedCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_LAYOUT_DELIMITED, CImportTextFileLayoutDlgFixedWidthOrDelimiterSeparatedCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_LAYOUT_DELIMITER_LABEL, CImportTextFileLayoutDlgDelimCtrlEnableCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_LAYOUT_DELIMITER_TAB, CImportTextFileLayoutDlgDelimCtrlEnableCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_LAYOUT_DELIMITER_COMMA, CImportTextFileLayoutDlgDelimCtrlEnableCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_LAYOUT_DELIMITER_OTHER, CImportTextFileLayoutDlgDelimCtrlEnableCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_LAYOUT_QUOTE_LABEL, CImportTextFileLayoutDlgDelimCtrlEnableCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_LAYOUT_QUOTE_NONE, CImportTextFileLayoutDlgDelimCtrlEnableCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_LAYOUT_QUOTE_SINGLE, CImportTextFileLayoutDlgDelimCtrlEnableCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_LAYOUT_QUOTE_DOUBLE, CImportTextFileLayoutDlgDelimCtrlEnableCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_LAYOUT_QUOTE_OTHER, CImportTextFileLayoutDlgDelimCtrlEnableCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_LAYOUT_OTHER_DELIMITER, CImportTextFileLayoutDlgDelimOtherCtrlEnableCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_LAYOUT_OTHER_QUOTE, CImportTextFileLayoutDlgDelimQuoteOtherCtrlEnableCmd, CMDKIND_PLAIN)
    ON_BN_CLICKED(IDC_IMPORT_ITEMS_COMMON_ONLY, &CImportTextFileLayoutDlg::OnCommonOnly)
    ON_BN_CLICKED(IDC_LAYOUT_FROM_FILE, &CImportTextFileLayoutDlg::OnColumnsFromFile)
END_MESSAGE_MAP()

std::function<CString()> CImportTextFileLayoutDlg::s_fnSourceFile;

CImportLayoutSourceFile::CImportLayoutSourceFile(std::function<CString()> fnSourceFile)
    : m_fnPrevious(std::move(CImportTextFileLayoutDlg::s_fnSourceFile))
{
    CImportTextFileLayoutDlg::s_fnSourceFile = std::move(fnSourceFile);
}

CImportLayoutSourceFile::~CImportLayoutSourceFile()
{
    CImportTextFileLayoutDlg::s_fnSourceFile = std::move(m_fnPrevious);
}

CImportTextFileLayoutDlg::CImportTextFileLayoutDlg(CReg* pReg, const CImportTextFileLayout& layout,
                                                   const char* pszCaption, CWnd* pParent, BOOL bNew)
    : CRegConfigObjectDlg(pReg, IDD_IMPORT_TEXT_FILE_LAYOUT, pParent), m_layout(layout),
      m_strCaption(pszCaption != nullptr ? pszCaption : ""), m_bNew(bNew)
{
    m_nHelpId = IDD_IMPORT_TEXT_FILE_LAYOUT;
    CFieldArray allowed;
    if (pReg != nullptr)
        BuildImportFieldList(allowed, *pReg);
    m_items.Init(pReg, allowed, TRUE, m_layout.m_bDelimited ? 0 : IMPORTITEM_FIXED_WIDTH);
}

BOOL CImportTextFileLayoutDlg::OnInitDialog()
{
    CRegConfigObjectDlg::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    m_items.Start(this, m_layout.m_items);
    // A new layout for the file being imported starts from the file's header row.
    const CString strSource = s_fnSourceFile ? s_fnSourceFile() : CString();
    if (m_bNew && m_layout.m_items.GetSize() == 0 && !strSource.IsEmpty() && FileExists(strSource))
        TakeColumnsFromFile(strSource, FALSE);
    RefreshControls();
    return TRUE;
}

void CImportTextFileLayoutDlg::OnColumnsFromFile()
{
    CString strPath = s_fnSourceFile ? s_fnSourceFile() : CString();
    if (strPath.IsEmpty() || !FileExists(strPath)) {
        CBrowseFileDlg fileDialog(TRUE, "Get Columns From File", nullptr, nullptr,
                                  std::vector<int>{FILEKIND_CSV, FILEKIND_TXT, FILEKIND_TEXT}, "Select", 0,
                                  OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, this);
        if (fileDialog.DoModal() != IDOK)
            return;
        strPath = fileDialog.GetPathName();
    }
    TakeColumnsFromFile(strPath, TRUE);
}

BOOL CImportTextFileLayoutDlg::TakeColumnsFromFile(const CString& strPath, BOOL bAsk)
{
    CImportHeaderRow header;
    CString strError;
    if (!ReadImportHeaderRow(strPath, header, strError)) {
        ShowWarning(nullptr, 0, "%s", strError.GetString());
        return FALSE;
    }
    CString strName;
    SplitPath(strPath, nullptr, &strName);
    if (bAsk && !m_items.CurrentItems().empty() &&
        !AskYesNo(nullptr, 0, "Replace the current import fields with the %d columns named in the first line of '%s'?",
                  int(header.names.GetSize()), strName.GetString()))
        return FALSE;
    const std::vector<CImportColumnField> columns = CImportColumnNames(*m_pRegister).MatchAll(header.names);
    CheckRadioButton(IDC_LAYOUT_FIXED_WIDTH, IDC_LAYOUT_DELIMITED, IDC_LAYOUT_DELIMITED);
    static const int kDelimiters[] = {IDC_LAYOUT_DELIMITER_TAB, IDC_LAYOUT_DELIMITER_COMMA, IDC_LAYOUT_DELIMITER_OTHER};
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(kDelimiters[i], i == header.nDelimiterKind ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_LAYOUT_OTHER_DELIMITER, header.strOtherDelimiter);
    static const int kQuotes[] = {IDC_LAYOUT_QUOTE_NONE, IDC_LAYOUT_QUOTE_SINGLE, IDC_LAYOUT_QUOTE_DOUBLE,
                                  IDC_LAYOUT_QUOTE_OTHER};
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(kQuotes[i], i == header.nQuoteKind ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_LAYOUT_IGNORE_HEADER, BST_CHECKED);
    m_items.SetModeFlags(0);
    m_items.SetCurrentColumns(columns);
    const int nSkipped = int(std::count_if(columns.begin(), columns.end(), [](const CImportColumnField& column) {
        return column.nField == IMPORT_IGNORE_FIELD;
    }));
    CString strNote;
    strNote.Format("%d of the %d columns of '%s' found their fields", int(columns.size()) - nSkipped,
                   int(columns.size()), strName.GetString());
    if (nSkipped == 1)
        strNote += "; the other is read and skipped (Ignore Field)";
    else if (nSkipped > 1)
        strNote += "; the others are read and skipped (Ignore Field)";
    SetDlgItemText(IDC_LAYOUT_FROM_FILE_NOTE, strNote + ".");
    RefreshControls();
    return TRUE;
}

BOOL CImportTextFileLayoutDlg::IsChecked(int nId) const
{
    return GetSafeHwnd() != nullptr && IsDlgButtonChecked(nId) == BST_CHECKED;
}

BOOL CImportTextFileLayoutDlg::IsDelimitedChecked() const { return IsChecked(IDC_LAYOUT_DELIMITED); }

void CImportTextFileLayoutDlg::RefreshDescriptions()
{
    m_items.SetModeFlags(IsDelimitedChecked() ? 0 : IMPORTITEM_FIXED_WIDTH);
    RefreshControls();
}

void CImportTextFileLayoutDlg::OnCommonOnly() { m_items.OnCommonOnlyClicked(); }

void CImportTextFileLayoutDlg::DoDataExchange(CDataExchange* pDX)
{
    CRegConfigObjectDlg::DoDataExchange(pDX);
    m_items.DoDataExchange(pDX);
    int nFormat = m_layout.m_bDelimited ? 1 : 0;
    DDX_Radio(pDX, IDC_LAYOUT_FIXED_WIDTH, nFormat);
    // Kinds outside the buttons (read from an older layout) show no button.
    int nDelimiterKind = m_layout.m_nDelimiterKind;
    DDX_Radio(pDX, IDC_LAYOUT_DELIMITER_TAB, nDelimiterKind);
    int nQuoteKind = m_layout.m_nQuoteKind;
    DDX_Radio(pDX, IDC_LAYOUT_QUOTE_NONE, nQuoteKind);
    CString strOtherDelimiter = m_layout.m_strOtherDelimiter;
    CString strOtherQuote = m_layout.m_strOtherQuote;
    BOOL bIgnoreHeader = m_layout.m_bIgnoreHeaderLine != 0;
    DDX_Check(pDX, IDC_LAYOUT_IGNORE_HEADER, bIgnoreHeader);
    if (pDX->m_bSaveAndValidate && nFormat == 1 && nDelimiterKind == 2)
        DDX_TextWithLength(pDX, IDC_LAYOUT_OTHER_DELIMITER, strOtherDelimiter, 1, 1, TRUE, TRUE);
    else
        DDX_TextWithLength(pDX, IDC_LAYOUT_OTHER_DELIMITER, strOtherDelimiter, 0, kMaxText, TRUE, TRUE);
    if (pDX->m_bSaveAndValidate && nFormat == 1 && nQuoteKind == 3)
        DDX_TextWithLength(pDX, IDC_LAYOUT_OTHER_QUOTE, strOtherQuote, 1, 1, TRUE, TRUE);
    else
        DDX_TextWithLength(pDX, IDC_LAYOUT_OTHER_QUOTE, strOtherQuote, 0, kMaxText, TRUE, TRUE);
    if (!pDX->m_bSaveAndValidate)
        return;
    if (nDelimiterKind < 0)
        nDelimiterKind = m_layout.m_nDelimiterKind;
    if (nQuoteKind < 0)
        nQuoteKind = m_layout.m_nQuoteKind;

    CReg& reg = *m_pRegister;
    const std::vector<const CImportTextItem*> items = m_items.CurrentItems();
    const CString strDuplicate = CImportTextItem::CheckDuplicates(items, reg);
    if (!strDuplicate.IsEmpty()) {
        ShowWarning(nullptr, 0, "%s", strDuplicate.GetString());
        pDX->Fail();
    }
    // A layout without the field that identifies a record imports nothing; the user may
    // still keep it to finish later.
    const CString strIdentity = CImportTextItem::FindMissingIdentity(items, reg);
    if (!strIdentity.IsEmpty() &&
        !AskYesNo(nullptr, 0,
                  "No column of this layout gives %s, which identifies each record: an import through the layout "
                  "can neither add a record nor find one to update.\n\nSave the layout all the same?",
                  strIdentity.GetString()))
        pDX->Fail();
    if (nFormat == 0) {
        std::vector<bool> taken(CImportTextItem::MAX_LINE_LENGTH, false);
        for (const CImportTextItem* pItem : items) {
            if (pItem->IsIgnore())
                continue;
            const CString strName = ColumnName(*pItem, reg);
            if (!pItem->IsPositionValid()) {
                ShowWarning(nullptr, 0, "The '%s' field position is not valid", strName.GetString());
                pDX->Fail();
            }
            for (int nColumn = pItem->m_nColumn; nColumn < pItem->m_nColumn + pItem->m_nWidth; ++nColumn) {
                if (taken[size_t(nColumn)]) {
                    ShowWarning(nullptr, 0, "The '%s' field overlaps with another field", strName.GetString());
                    pDX->Fail();
                }
            }
            for (int nColumn = pItem->m_nColumn; nColumn < pItem->m_nColumn + pItem->m_nWidth; ++nColumn)
                taken[size_t(nColumn)] = true;
        }
    }
    m_layout.m_bDelimited = nFormat;
    m_layout.m_nDelimiterKind = nDelimiterKind;
    m_layout.m_strOtherDelimiter = strOtherDelimiter;
    m_layout.m_nQuoteKind = nQuoteKind;
    m_layout.m_strOtherQuote = strOtherQuote;
    m_layout.m_bIgnoreHeaderLine = bIgnoreHeader;
    m_items.GetCurrentTexts(m_layout.m_items);
}

CImportTextFileLayoutsDlg::CImportTextFileLayoutsDlg(CReg* pReg, CWnd* pParent)
    : CRegConfigObjectsDlg(pReg, IDD_IMPORT_TEXT_FILE_LAYOUTS, pParent, 0)
{
    m_pKindClass = RUNTIME_CLASS(CImportTextFileLayout);
    m_strButtonWord = "Layout";
    m_strCaptionFormat = LayoutsCaptionFormat(pReg);
    m_nHelpId = IDH_IMPORT_TEXT_FILE_LAYOUTS;
}

void CImportTextFileLayoutsDlg::OnScratchObjectCreated()
{
    if (auto* pLayout = dynamic_cast<CImportTextFileLayout*>(GetScratchObject()))
        pLayout->m_pDescriptionRegister = m_pRegister;
}
