#include "interchange/import_text_file_dlg.h"

#include "document/collection_kinds.h"
#include "document/config_object_map_mgr.h"
#include "document/reg_doc.h"
#include "fields/field_array.h"
#include "fields/text_field_val.h"
#include "fields/text_import_options.h"
#include "foundation/file_kinds.h"
#include "interchange/import_field_list.h"
#include "interchange/import_ids.h"
#include "interchange/import_options_dlg.h"
#include "interchange/import_source_file.h"
#include "interchange/import_text_decoder.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/data_exchange.h"
#include "storage/reg.h"
#include "ui/clipboard_text.h"
#include "ui/message_box.h"

#include <algorithm>

CImportTextBaseDlg::CImportTextBaseDlg(CRegDoc* pDoc, UINT nTemplateId, int nRegister, CWnd* pParent)
    : CImportDlg(pDoc, nTemplateId, pParent)
{
    pDoc->ActivateRegView(nRegister);
    m_fileKinds.push_back(FILEKIND_TEXT);
    m_nRegisterIndex = nRegister;
}

CImportTextFileBaseDlg::CImportTextFileBaseDlg(CRegDoc* pDoc, UINT nTemplateId, int nRegister, CWnd* pParent)
    : CImportTextBaseDlg(pDoc, nTemplateId, nRegister, pParent)
{
    m_options.LoadFromString(pDoc->GetDocSettings().GetImportTextData(nRegister));
    m_pOptions = &m_options;
    m_bHasSourceChoice = TRUE;
    m_bAutomatic = TRUE;
}

CImportTextFileBaseDlg::~CImportTextFileBaseDlg() = default;

void CImportTextFileBaseDlg::SaveOptions()
{
    m_pDocument->GetDocSettings().SetImportTextData(m_nRegisterIndex, m_options.SaveToString());
}

CImportOptionsDlg* CImportTextFileBaseDlg::CreateOptionsDlg()
{
    return new CImportTextFileOptionsDlg(this, m_nRegisterIndex);
}

void CImportTextFileBaseDlg::CopyOptions(CImportOptions& destination, const CImportOptions& source)
{
    auto* pDestination = dynamic_cast<CImportTextFileOptions*>(&destination);
    const auto* pSource = dynamic_cast<const CImportTextFileOptions*>(&source);
    if (pDestination != nullptr && pSource != nullptr)
        pDestination->CopyFrom(*pSource);
    else
        destination.CImportOptions::operator=(source);
}

CConfigObjectMapMgr* CImportTextFileBaseDlg::GetLayouts() const
{
    CReg* pReg = m_pDocument->GetReg(m_nRegisterIndex);
    if (pReg == nullptr || REG_COLLECTION_IMPORT_LAYOUTS >= pReg->GetCollectionCount())
        return nullptr;
    return dynamic_cast<CConfigObjectMapMgr*>(pReg->GetCollection(REG_COLLECTION_IMPORT_LAYOUTS));
}

CString CImportTextFileBaseDlg::OpenSource(LPCTSTR pszFileName)
{
    CString strInvalid;
    strInvalid.Format("Invalid import format '%s'", m_options.m_strLayoutName.GetString());
    CConfigObjectMapMgr* pLayouts = GetLayouts();
    if (pLayouts == nullptr || !m_layout.LoadFromMap(pLayouts->GetTexts(), m_options.m_strLayoutName))
        return strInvalid;

    CReg& reg = *m_pDocument->GetReg(m_nRegisterIndex);
    CFieldArray allowed;
    BuildImportFieldList(allowed, reg);
    m_items.clear();
    for (INT_PTR i = 0; i < m_layout.m_items.GetSize(); ++i) {
        std::unique_ptr<CImportTextItem> pItem = CImportTextItem::FromString(m_layout.m_items[i], reg, allowed);
        if (pItem == nullptr)
            return strInvalid;
        m_items.push_back(std::move(pItem));
    }
    CloseSource(pszFileName);

    CString strText;
    if (pszFileName != nullptr) {
        std::string bytes;
        CString strError;
        if (!ReadImportSourceFile(pszFileName, bytes, strError))
            return strError;
        CImportTextDecoder decoder;
        strText = decoder.Decode(bytes, CImportTextDecoder::Detect(bytes, CImportTextDecoder::CHARSET_UNKNOWN));
    } else if (!GetClipboardText(strText) || strText.IsEmpty()) {
        return "Could not find any text on the clipboard to import";
    }

    m_reader.m_bDelimited = m_layout.m_bDelimited != 0;
    m_reader.m_chDelimiter = CTextRecordReader::DelimiterOf(m_layout.m_nDelimiterKind, m_layout.m_strOtherDelimiter);
    m_reader.m_chQuote = CTextRecordReader::QuoteOf(m_layout.m_nQuoteKind, m_layout.m_strOtherQuote);
    m_reader.m_bIgnoreHeader = m_layout.m_bIgnoreHeaderLine != 0;
    m_reader.m_nValueCount = int(m_items.size());
    m_reader.m_columns.clear();
    for (const auto& pItem : m_items)
        m_reader.m_columns.push_back({pItem->m_nColumn, pItem->m_nWidth});
    // A lone carriage return ends a line of a file (old Macintosh files); clipboard text
    // keeps it inside a delimited value.
    m_reader.Open(strText, pszFileName != nullptr || !m_reader.m_bDelimited);
    return CString();
}

void CImportTextFileBaseDlg::CloseSource(LPCTSTR) { m_reader.Open(CString()); }

BOOL CImportTextFileBaseDlg::ReadNextRecord(BOOL& bError)
{
    bError = FALSE;
    if (!m_reader.ReadRecord(m_values))
        return FALSE;
    for (size_t i = 0; i < m_items.size() && INT_PTR(i) < m_values.GetSize(); ++i) {
        CImportTextItem& item = *m_items[i];
        if (item.GetPrototype() == nullptr)
            continue;
        BOOL bCancel = FALSE;
        if (!DecodeImportItem(item.m_nField, item.m_nLinkField, item.m_strParameters, *item.GetPrototype(),
                              m_values[INT_PTR(i)], bCancel) &&
            bCancel) {
            bError = TRUE;
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CImportTextFileBaseDlg::SourceHasField(EField nLink, EField nField)
{
    for (const auto& pItem : m_items) {
        if (pItem->GetPrototype() == nullptr || pItem->m_nField != nLink || pItem->m_nLinkField != nField)
            continue;
        if (dynamic_cast<const CTextFieldVal*>(pItem->GetPrototype()) == nullptr)
            continue;
        CTextImportOptions options;
        ParseTextImportOptions(pItem->m_strParameters, options);
        return options.m_bExternalKey;
    }
    return FALSE;
}

CNewImportTextFileDlg::CNewImportTextFileDlg(CRegDoc* pDoc, int nRegister, CWnd* pParent)
    : CImportTextFileBaseDlg(pDoc, IDD_IMPORT_TEXT_FILE, nRegister, pParent)
{}

BOOL CNewImportTextFileDlg::OnInitDialog()
{
    CImportTextFileBaseDlg::OnInitDialog();
    return TRUE;
}

void CNewImportTextFileDlg::DoDataExchange(CDataExchange* pDX)
{
    CImportTextFileBaseDlg::DoDataExchange(pDX);
    // The layouts of the register, by name.
    if (CComboBox* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_IMPORT_TEXT_LAYOUT))) {
        if (!pDX->m_bSaveAndValidate) {
            pCombo->ResetContent();
            if (CConfigObjectMapMgr* pLayouts = GetLayouts()) {
                std::vector<CString> names;
                POSITION pos = pLayouts->GetTexts().GetStartPosition();
                while (pos != nullptr) {
                    CString strName, strText;
                    pLayouts->GetTexts().GetNextAssoc(pos, strName, strText);
                    names.push_back(strName);
                }
                std::sort(names.begin(), names.end(),
                          [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
                for (const CString& strName : names)
                    pCombo->AddString(strName);
            }
            pCombo->SelectString(-1, m_options.m_strLayoutName);
        } else {
            const int nSelected = pCombo->GetCurSel();
            if (nSelected < 0) {
                ShowWarning(nullptr, 0, "%s", "Please choose an import layout.");
                pDX->Fail();
            }
            pCombo->GetLBText(nSelected, m_options.m_strLayoutName);
        }
    }
}

CImportTextFileOptionsDlg::CImportTextFileOptionsDlg(CImportDlg* pImportDlg, int nRegister)
    : CImportOptionsDlg(pImportDlg, &m_ownOptions,
                        nRegister == 0 ? IDD_IMPORT_TEXT_FILE_OPTIONS_CONTACTS : IDD_IMPORT_TEXT_FILE_OPTIONS_ANIMALS)
{}
