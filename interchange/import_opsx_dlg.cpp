#include "interchange/import_opsx_dlg.h"

#include "document/kn_doc.h"
#include "foundation/file_kinds.h"
#include "foundation/locale_info.h"
#include "interchange/import_ids.h"
#include "interchange/opsx_ids.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/data_exchange.h"
#include "records/ent_dlg_or_page_mixin.h"
#include "ui/message_box.h"

CImportOPSXDlg::CImportOPSXDlg(CKnDoc* pDoc, CWnd* pParent)
    : CImportDlg(pDoc, IDD_IMPORT_OPSX, pParent), m_source(*pDoc), m_options(m_source.m_options)
{
    m_run.SetSource(&m_source);
    m_run.m_pOptions = &m_options;
    m_run.m_nRegisterIndex = 1;
    m_fileKinds.push_back(FILEKIND_XML);
}

CImportOPSXDlg::~CImportOPSXDlg() = default;

void CImportOPSXDlg::SaveOptions() { m_source.SaveOptions(); }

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
