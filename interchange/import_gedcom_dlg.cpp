#include "interchange/import_gedcom_dlg.h"

#include "document/kn_doc.h"
#include "fields/field_array.h"
#include "fields_ui/import_text_item_dlg.h"
#include "foundation/file_kinds.h"
#include "interchange/import_options_dlg.h"
#include "platform/gui/data_exchange.h"
#include "ui/message_box.h"

BEGIN_MESSAGE_MAP(CImportGedcomDlg, CImportDlg)
    ON_BN_CLICKED(IDC_IMPORT_ITEMS_COMMON_ONLY, &CImportGedcomDlg::OnCommonOnly)
END_MESSAGE_MAP()

CImportGedcomDlg::CImportGedcomDlg(CKnDoc* pDoc, CWnd* pParent)
    : CImportDlg(pDoc, IDD_IMPORT_GEDCOM, pParent), m_source(*pDoc), m_options(m_source.m_options)
{
    m_run.SetSource(&m_source);
    m_run.m_pOptions = &m_options;
    m_run.m_nRegisterIndex = 1;
    m_run.m_bAutomatic = TRUE;
    m_fileKinds.push_back(FILEKIND_GEDCOM);
    pDoc->ActivateRegView(1);
    CFieldArray allowed;
    CImportGedcomSource::BuildTagFieldList(allowed, pDoc->GetAnimals());
    m_columns.Init(&pDoc->GetAnimals(), allowed, FALSE, IMPORTITEM_GEDCOM);
}

CImportGedcomDlg::~CImportGedcomDlg() = default;

BOOL CImportGedcomDlg::OnInitDialog()
{
    CImportDlg::OnInitDialog();
    m_columns.Start(this, m_options.m_items);
    return TRUE;
}

void CImportGedcomDlg::OnCommonOnly() { m_columns.OnCommonOnlyClicked(); }

void CImportGedcomDlg::DoDataExchange(CDataExchange* pDX)
{
    CImportDlg::DoDataExchange(pDX);
    m_columns.DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    const std::vector<const CImportTextItem*> items = m_columns.CurrentItems();
    if (!items.empty()) {
        const CString strDuplicate = CImportTextItem::CheckDuplicates(items, *m_run.m_pDocument->GetReg(1));
        if (!strDuplicate.IsEmpty()) {
            ShowWarning(nullptr, 0, "%s", strDuplicate.GetString());
            pDX->Fail();
        }
    }
    m_columns.GetCurrentTexts(m_options.m_items);
}

void CImportGedcomDlg::SaveOptions() { m_source.SaveOptions(); }

CImportOptionsDlg* CImportGedcomDlg::CreateOptionsDlg() { return new CImportGedcomOptionsDlg(this); }

void CImportGedcomDlg::CopyOptions(CImportOptions& destination, const CImportOptions& source)
{
    auto* pDestination = dynamic_cast<CImportGedcomOptions*>(&destination);
    const auto* pSource = dynamic_cast<const CImportGedcomOptions*>(&source);
    if (pDestination != nullptr && pSource != nullptr)
        pDestination->CopyFrom(*pSource);
    else
        destination.CImportOptions::operator=(source);
}

CImportGedcomOptionsDlg::CImportGedcomOptionsDlg(CImportDlg* pImportDlg)
    : CImportOptionsDlg(pImportDlg, &m_ownOptions, IDD_IMPORT_GEDCOM_OPTIONS)
{}
