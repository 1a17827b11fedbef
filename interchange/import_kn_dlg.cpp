#include "interchange/import_kn_dlg.h"

#include "document/kn_doc.h"
#include "document/kn_doc_settings.h"
#include "fields/ent_config.h"
#include "fields/field_array.h"
#include "fields/field_val.h"
#include "foundation/file_kinds.h"
#include "foundation/file_messages.h"
#include "interchange/import_field_list.h"
#include "platform/gui/data_exchange.h"
#include "storage/ent.h"
#include "storage/reg.h"

#include <algorithm>

namespace {

// The place of "MRUImportKNOptions" among the document's option texts.
constexpr int kOptionsText = 0;
constexpr int kTrimEvery = 100;

// The fields that identify a record of the register: its unique key, then its required
// fields not among them.
void GetIdentifyingFields(const CReg& reg, CFieldArray& fields)
{
    fields.RemoveAll();
    if (const CEntConfig* pConfig = reg.GetConfig()) {
        fields = pConfig->m_uniqueFields;
        fields.AddMissing(pConfig->m_requiredFields);
    }
}

} // namespace

CImportKnDlg::CImportKnDlg(CKnDoc* pDoc, CWnd* pParent) : CImportDlg(pDoc, IDD_IMPORT_KN_DATABASE, pParent)
{
    SetSource(this);
    m_pOptions = &m_options;
    m_options.LoadFromString(pDoc->GetKnDocSettings().m_optionTexts[kOptionsText]);
    m_nRegisterIndex = 1;
    m_bAutomatic = FALSE;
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

void CImportKnDlg::SaveOptions()
{
    if (auto* pDoc = dynamic_cast<CKnDoc*>(m_pDocument))
        pDoc->GetKnDocSettings().m_optionTexts[kOptionsText] = m_options.SaveToString();
    // Contacts first, so that the animals' owners and breeders find them.
    m_passes.clear();
    if (m_options.m_nRecordTypes & CImportKnOptions::RECORD_TYPE_CONTACTS)
        m_passes.push_back(0);
    if (m_options.m_nRecordTypes & CImportKnOptions::RECORD_TYPE_ANIMALS)
        m_passes.push_back(1);
}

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

CString CImportKnDlg::OpenSource(LPCTSTR pszFileName)
{
    m_pSource.reset();
    m_nCurrentPass = -1;
    m_nRecordsRead = 0;
    if (auto* pDoc = dynamic_cast<CKnDoc*>(m_pDocument); pDoc != nullptr && pszFileName != nullptr) {
        m_pSource = pDoc->OpenImportSource(pszFileName);
        // Opening the database has said why it failed (missing, damaged, not a database).
        m_bSourceErrorShown = m_pSource == nullptr;
    }
    if (m_pSource == nullptr) {
        CString strError = ReportFileError(FILEERR_OPEN_READ, pszFileName != nullptr ? pszFileName : "", 0);
        return strError.TrimRight();
    }
    return CString();
}

void CImportKnDlg::CloseSource(LPCTSTR) { m_pSource.reset(); }

BOOL CImportKnDlg::SelectPass(int nPass)
{
    if (m_pSource == nullptr || nPass < 0 || size_t(nPass) >= m_passes.size())
        return FALSE;
    m_nCurrentPass = nPass;
    m_nNextRecord = 0;
    m_nRegisterIndex = m_passes[size_t(nPass)];
    m_pRegister = m_pDocument->GetReg(m_nRegisterIndex);
    CReg* pSource = m_pSource->GetReg(m_nRegisterIndex);
    CFieldArray fields;
    BuildImportFieldList(fields, *pSource);
    m_importFields.clear();
    const CEntConfig* pConfig = pSource->GetConfig();
    for (INT_PTR i = 0; i < fields.GetSize(); ++i)
        if (pConfig == nullptr || !pConfig->m_computedFields.Contains(fields[i]))
            m_importFields.push_back(fields[i]);
    return TRUE;
}

int CImportKnDlg::GetPercentRead()
{
    if (m_pSource == nullptr || m_nCurrentPass < 0)
        return -1;
    // Records are read in number order, up to the highest number in use.
    const int nHighest = m_pSource->GetReg(m_nRegisterIndex)->GetAllocationMap().GetHighestNumber();
    return nHighest < 0 ? 100 : int(std::min<LONGLONG>(100, LONGLONG(m_nNextRecord) * 100 / (nHighest + 1)));
}

BOOL CImportKnDlg::ReadNextRecord(BOOL& bError)
{
    bError = FALSE;
    if (m_pSource == nullptr || m_nCurrentPass < 0)
        return FALSE;
    CReg* pSource = m_pSource->GetReg(m_nRegisterIndex);
    if (++m_nRecordsRead % kTrimEvery == 0)
        for (int i = 0; i < m_pSource->GetRegCount(); ++i)
            m_pSource->GetReg(i)->TrimRecordCache();
    const DWORD nRecord = pSource->GetAllocationMap().FindNextSet(m_nNextRecord);
    if (nRecord >= NO_RECORD)
        return FALSE;
    m_nNextRecord = nRecord + 1;
    CReg* pDestination = m_pDocument->GetReg(m_nRegisterIndex);
    CEnt* pEnt = pSource->GetEnt(nRecord);
    if (pEnt == nullptr) {
        bError = TRUE;
        return FALSE;
    }
    const CEntConfig* pConfig = pSource->GetConfig();
    for (EField nField : m_importFields) {
        const CFieldVal* pValue = pEnt->FindFieldVal(nField);
        if (pValue == nullptr || pValue->IsNotSet())
            continue;
        if (pConfig != nullptr && pConfig->m_linkFields.Contains(nField)) {
            // The linked record arrives as what identifies it, not as a record number.
            CReg* pTargetSource = pSource->GetLinkedRegister(nField);
            const DWORD nTarget = pEnt->GetRefField(nField);
            if (pTargetSource == nullptr || nTarget == NO_RECORD || !pTargetSource->IsAllocated(nTarget))
                continue;
            CEnt* pTarget = pTargetSource->GetEnt(nTarget);
            pEnt = pSource->GetEnt(nRecord); // the cache may have moved the record
            if (pTarget == nullptr || pEnt == nullptr)
                continue;
            CFieldArray identifying;
            GetIdentifyingFields(*pTargetSource, identifying);
            for (INT_PTR i = 0; i < identifying.GetSize(); ++i) {
                const CFieldVal* pTargetValue = pTarget->FindFieldVal(identifying[i]);
                if (pTargetValue != nullptr && pTargetValue->IsSet())
                    AddImportValue(pDestination, static_cast<CFieldVal*>(pTargetValue->Clone()), nField);
            }
            continue;
        }
        AddImportValue(pDestination, static_cast<CFieldVal*>(pValue->Clone()), field_none);
    }
    return TRUE;
}

CImportKnOptionsDlg::CImportKnOptionsDlg(CImportDlg* pImportDlg)
    : CImportOptionsDlg(pImportDlg, &m_ownOptions, IDD_IMPORT_KN_OPTIONS)
{}
