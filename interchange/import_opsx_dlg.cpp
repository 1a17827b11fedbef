#include "interchange/import_opsx_dlg.h"

#include "document/kn_doc.h"
#include "document/kn_doc_settings.h"
#include "fields/field_val.h"
#include "foundation/file_kinds.h"
#include "foundation/locale_info.h"
#include "foundation/number_text.h"
#include "interchange/import_ids.h"
#include "interchange/opsx_address_composer.h"
#include "interchange/opsx_ids.h"
#include "interchange/opsx_read_ahead.h"
#include "interchange/opsx_reader.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/data_exchange.h"
#include "records/ent_dlg_or_page_mixin.h"
#include "storage/reg.h"
#include "ui/message_box.h"

#include <algorithm>

namespace {

// The settings text of the import's choices.
constexpr int kImportOptionText = 2;

} // namespace

CImportOPSXDlg::CImportOPSXDlg(CKnDoc* pDoc, CWnd* pParent)
    : CImportDlg(pDoc, IDD_IMPORT_OPSX, pParent), m_nRecordsReadAhead(COpsxReadAhead::DEFAULT_CAPACITY),
      m_nRecordsRead(0), m_pKnDoc(pDoc)
{
    SetSource(this);
    m_pOptions = &m_options;
    m_nRegisterIndex = 1;
    m_fileKinds.push_back(FILEKIND_XML);
    m_options.LoadAllFromString(pDoc->GetKnDocSettings().m_optionTexts[kImportOptionText]);
}

CImportOPSXDlg::~CImportOPSXDlg()
{
    m_pReadAhead.reset();
    m_pAddressComposer.reset();
}

void CImportOPSXDlg::SaveOptions()
{
    m_pKnDoc->GetKnDocSettings().m_optionTexts[kImportOptionText] = m_options.SaveAllToString();
}

CImportOptionsDlg* CImportOPSXDlg::CreateOptionsDlg() { return new CImportOPSXOptionsDlg(this, this); }

void CImportOPSXDlg::CopyOptions(CImportOptions& destination, const CImportOptions& source)
{
    auto* pDestination = dynamic_cast<CImportOPSXOptions*>(&destination);
    const auto* pSource = dynamic_cast<const CImportOPSXOptions*>(&source);
    if (pDestination != nullptr && pSource != nullptr)
        pDestination->CopyAllFrom(*pSource);
    else
        destination.CopyFrom(source);
}

CString CImportOPSXDlg::OpenSource(LPCTSTR pszFileName)
{
    m_strLastError.Empty();
    m_nRecordsRead = 0;
    m_pReadAhead.reset();
    // The options were taken over as the run started; the reading, on a thread of its
    // own, composes addresses with a copy of them.
    m_pAddressComposer = std::make_unique<COpsxAddressComposer>(m_options.m_nIncludeCountryInAddress == 1,
                                                                m_options.m_strDefaultCountry);
    auto pReader = std::make_unique<COpsxReader>(*m_pKnDoc, m_options.m_nImportContacts == 1, m_pAddressComposer.get());
    const CString strError = pReader->Open(pszFileName != nullptr ? pszFileName : "");
    if (strError.IsEmpty())
        m_pReadAhead = std::make_unique<COpsxReadAhead>(std::move(pReader), m_nRecordsReadAhead);
    return strError;
}

void CImportOPSXDlg::CloseSource(LPCTSTR)
{
    if (m_pReadAhead != nullptr)
        m_pReadAhead->Stop();
}

BOOL CImportOPSXDlg::ReadNextRecord(BOOL& bError)
{
    bError = FALSE;
    if (m_pReadAhead == nullptr)
        return FALSE;
    CString strError;
    const COpsxReader::EResult nResult = m_pReadAhead->ReadNext(strError);
    if (nResult == COpsxReader::READ_ERROR) {
        m_strLastError = strError;
        if (m_nRecordsRead > 0) {
            // The records read before the damage are whole: they stay, as those of a file
            // cut short do, and the pass ends as at the end of the file.
            m_strLastError +=
                "\n\n" + FormatCountWithNoun(0, "%s record read before the error is kept.",
                                             "%s records read before the error are kept.", m_nRecordsRead);
        } else {
            bError = TRUE;
        }
        GetDecisions().Warn(nullptr, m_strLastError);
        return FALSE;
    }
    if (nResult != COpsxReader::READ_RECORD)
        return FALSE;
    ++m_nRecordsRead;
    std::unique_ptr<CImportOPSXCachedRecord> pRecord = m_pReadAhead->TakeRecord();
    CReg* pRegister = m_pReadAhead->GetRegister(*pRecord);
    // The record read is dropped here: its values are handed over, not copied.
    for (INT_PTR i = 0; i < pRecord->GetCount(); ++i)
        AddImportValue(pRegister, pRecord->DetachValue(i), pRecord->GetLinkField(i));
    return TRUE;
}

int CImportOPSXDlg::GetPercentRead()
{
    if (m_pReadAhead == nullptr || m_pReadAhead->GetFileBytes() == 0)
        return -1;
    return int(std::min<ULONGLONG>(100, m_pReadAhead->GetBytesRead() * 100 / m_pReadAhead->GetFileBytes()));
}

CImportOPSXOptionsDlg::CImportOPSXOptionsDlg(CImportDlg* pImportDlg, CWnd* pParent)
    : CImportOptionsDlg(pImportDlg, &m_ownOptions, IDD_IMPORT_OPSX_OPTIONS, pParent)
{}

BOOL CImportOPSXOptionsDlg::OnInitDialog()
{
    if (auto* pBox = static_cast<CComboBox*>(GetDlgItem(IDC_IMPORT_OPSX_DEFAULT_COUNTRY))) {
        if (pBox->GetCount() == 0) {
            const CStringArray& countries = GetEntPagePreferences().countries;
            for (INT_PTR i = 0; i < countries.GetSize(); ++i)
                pBox->AddString(countries[i]);
        }
        const CString strLocaleCountry = GetLocaleCountryName();
        if (!strLocaleCountry.IsEmpty() && pBox->FindStringExact(-1, strLocaleCountry) < 0)
            pBox->AddString(strLocaleCountry);
    }
    return CImportOptionsDlg::OnInitDialog();
}

void CImportOPSXOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CImportOptionsDlg::DoDataExchange(pDX);
    int nContacts = m_ownOptions.m_nImportContacts == 1 ? 1 : 0;
    DDX_Check(pDX, IDC_IMPORT_OPSX_CONTACTS, nContacts);
    int nCountry = m_ownOptions.m_nIncludeCountryInAddress == 1 ? 1 : 0;
    DDX_Check(pDX, IDC_IMPORT_OPSX_INCLUDE_COUNTRY, nCountry);
    DDX_CBString(pDX, IDC_IMPORT_OPSX_DEFAULT_COUNTRY, m_ownOptions.m_strDefaultCountry);
    if (pDX->m_bSaveAndValidate) {
        m_ownOptions.m_nImportContacts = nContacts;
        m_ownOptions.m_nIncludeCountryInAddress = nCountry;
        m_ownOptions.m_strDefaultCountry.Trim();
    }
}

void RunOpsxImport(CKnDoc* pDoc, CWnd* pParent)
{
    CImportOPSXDlg dialog(pDoc, pParent);
    dialog.DoModal();
}
