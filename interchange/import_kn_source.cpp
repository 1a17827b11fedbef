#include "interchange/import_kn_source.h"

#include "document/kn_doc.h"
#include "document/kn_doc_settings.h"
#include "fields/ent_config.h"
#include "fields/field_array.h"
#include "fields/field_val.h"
#include "foundation/file_messages.h"
#include "interchange/import_field_list.h"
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

CImportKnSource::CImportKnSource(CKnDoc& doc) : m_document(doc)
{
    m_options.LoadFromString(doc.GetKnDocSettings().m_optionTexts[kOptionsText]);
}

CImportKnSource::~CImportKnSource() = default;

void CImportKnSource::SaveOptions()
{
    m_document.GetKnDocSettings().m_optionTexts[kOptionsText] = m_options.SaveToString();
}

CString CImportKnSource::OpenSource(LPCTSTR pszFileName)
{
    m_pDatabase.reset();
    m_nCurrentPass = -1;
    m_nRecordsRead = 0;
    // Contacts first, so that the animals' owners and breeders find them.
    m_passes.clear();
    if (m_options.m_nRecordTypes & CImportKnOptions::RECORD_TYPE_CONTACTS)
        m_passes.push_back(0);
    if (m_options.m_nRecordTypes & CImportKnOptions::RECORD_TYPE_ANIMALS)
        m_passes.push_back(1);
    if (pszFileName != nullptr) {
        m_pDatabase = m_document.OpenImportSource(pszFileName);
        // Opening the database has said why it failed (missing, damaged, not a database).
        GetRun()->m_bSourceErrorShown = m_pDatabase == nullptr;
    }
    if (m_pDatabase == nullptr) {
        CString strError = ReportFileError(FILEERR_OPEN_READ, pszFileName != nullptr ? pszFileName : "", 0);
        return strError.TrimRight();
    }
    return CString();
}

void CImportKnSource::CloseSource(LPCTSTR) { m_pDatabase.reset(); }

BOOL CImportKnSource::SelectPass(int nPass)
{
    if (m_pDatabase == nullptr || nPass < 0 || size_t(nPass) >= m_passes.size())
        return FALSE;
    m_nCurrentPass = nPass;
    m_nNextRecord = 0;
    m_nRegister = m_passes[size_t(nPass)];
    GetRun()->m_nRegisterIndex = m_nRegister;
    GetRun()->m_pRegister = m_document.GetReg(m_nRegister);
    CReg* pSource = m_pDatabase->GetReg(m_nRegister);
    CFieldArray fields;
    BuildImportFieldList(fields, *pSource);
    m_importFields.clear();
    const CEntConfig* pConfig = pSource->GetConfig();
    for (INT_PTR i = 0; i < fields.GetSize(); ++i)
        if (pConfig == nullptr || !pConfig->m_computedFields.Contains(fields[i]))
            m_importFields.push_back(fields[i]);
    return TRUE;
}

int CImportKnSource::GetPercentRead()
{
    if (m_pDatabase == nullptr || m_nCurrentPass < 0)
        return -1;
    // Records are read in number order, up to the highest number in use.
    const int nHighest = m_pDatabase->GetReg(m_nRegister)->GetAllocationMap().GetHighestNumber();
    return nHighest < 0 ? 100 : int(std::min<LONGLONG>(100, LONGLONG(m_nNextRecord) * 100 / (nHighest + 1)));
}

BOOL CImportKnSource::ReadNextRecord(BOOL& bError)
{
    bError = FALSE;
    if (m_pDatabase == nullptr || m_nCurrentPass < 0)
        return FALSE;
    CReg* pSource = m_pDatabase->GetReg(m_nRegister);
    if (++m_nRecordsRead % kTrimEvery == 0)
        for (int i = 0; i < m_pDatabase->GetRegCount(); ++i)
            m_pDatabase->GetReg(i)->TrimRecordCache();
    const DWORD nRecord = pSource->GetAllocationMap().FindNextSet(m_nNextRecord);
    if (nRecord >= NO_RECORD)
        return FALSE;
    m_nNextRecord = nRecord + 1;
    CReg* pDestination = m_document.GetReg(m_nRegister);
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
                    GetRun()->AddImportValue(pDestination, static_cast<CFieldVal*>(pTargetValue->Clone()), nField);
            }
            continue;
        }
        GetRun()->AddImportValue(pDestination, static_cast<CFieldVal*>(pValue->Clone()), field_none);
    }
    return TRUE;
}
