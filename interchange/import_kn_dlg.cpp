#include "interchange/import_kn_dlg.h"

#include "document/kn_doc.h"
#include "foundation/file_kinds.h"
#include "platform/gui/data_exchange.h"

CImportKnDlg::CImportKnDlg(CKnDoc* pDoc, CWnd* pParent)
    : CImportDlg(pDoc, IDD_IMPORT_KN_DATABASE, pParent), m_source(*pDoc), m_options(m_source.m_options)
{
    m_run.SetSource(&m_source);
    m_run.m_pOptions = &m_options;
    m_run.m_nRegisterIndex = 1;
    m_run.m_bAutomatic = FALSE;
    m_bWarnBeforeAddAll = FALSE;
    m_fileKinds.push_back(FILEKIND_DATABASE);
}

CImportKnDlg::~CImportKnDlg() = default;

void CImportKnDlg::DoDataExchange(CDataExchange* pDX)
{
    CImportDlg::DoDataExchange(pDX);
    if (GetDlgItem(IDC_IMPORT_KN_ANIMALS) == nullptr)
        return;
    int nAnimals = (m_options.m_nRecordTypes & CImportKnOptions::RECORD_TYPE_ANIMALS) != 0 ? 1 : 0;
    int nContacts = (m_options.m_nRecordTypes & CImportKnOptions::RECORD_TYPE_CONTACTS) != 0 ? 1 : 0;
    DDX_Check(pDX, IDC_IMPORT_KN_ANIMALS, nAnimals);
    DDX_Check(pDX, IDC_IMPORT_KN_CONTACTS, nContacts);
    if (pDX->m_bSaveAndValidate)
        m_options.m_nRecordTypes = (nAnimals != 0 ? CImportKnOptions::RECORD_TYPE_ANIMALS : 0) |
                                   (nContacts != 0 ? CImportKnOptions::RECORD_TYPE_CONTACTS : 0);
}

void CImportKnDlg::SaveOptions() { m_source.SaveOptions(); }

CImportOptionsDlg* CImportKnDlg::CreateOptionsDlg() { return new CImportKnOptionsDlg(this); }

void CImportKnDlg::CopyOptions(CImportOptions& destination, const CImportOptions& source)
{
    auto* pDestination = dynamic_cast<CImportKnOptions*>(&destination);
    const auto* pSource = dynamic_cast<const CImportKnOptions*>(&source);
    if (pDestination != nullptr && pSource != nullptr)
        pDestination->CopyFrom(*pSource);
    else
        destination.CImportOptions::operator=(source);
}

CImportKnOptionsDlg::CImportKnOptionsDlg(CImportDlg* pImportDlg)
    : CImportOptionsDlg(pImportDlg, &m_ownOptions, IDD_IMPORT_KN_OPTIONS)
{}
