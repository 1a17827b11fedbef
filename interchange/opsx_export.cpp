#include "interchange/opsx_export.h"

#include "document/reg_doc.h"
#include "fields/ent_config.h"
#include "fields/field_family_support.h"
#include "fields/field_val.h"
#include "fields/ref_field_val.h"
#include "foundation/file_messages.h"
#include "interchange/buffered_output_file.h"
#include "interchange/opsx_format.h"
#include "storage/ent.h"
#include "storage/ent_scope.h"
#include "storage/packed_record_reader.h"
#include "storage/reg.h"
#include "storage/reg_map.h"
#include "ui/message_box.h"
#include "ui/progress_wnd.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr int kContactsRegister = 0;
constexpr int kAnimalsRegister = 1;
// Records between trims of a register's record cache, and animals gathered between
// two looks at the Cancel button.
constexpr int kTrimEvery = 100;
constexpr int kPumpEveryPrepared = 1000;

const char kCurrencyFormatAttribute[] = "format='%a.%b'";
const char kCurrencyAttributes[] = " format='%a.%b'";
// The lines every record writes.
const CString kRecordStart("<record>");
const CString kRecordEnd("</record>");
const CString kGroupStart("<g>");
const CString kGroupEnd("</g>");

// The extra attributes of a value type ("" for all but amounts).
const char* ExtraAttributes(const CString& strType) { return strType == "currency" ? kCurrencyFormatAttribute : ""; }

// Whether values of the type write their format.
BOOL IsAmountType(const CString& strType) { return *ExtraAttributes(strType) != '\0'; }

// The type name of the field's values in the register ("" for a field it lacks).
CString FieldTypeName(const CReg& reg, EField nField)
{
    const CEntConfig* pConfig = reg.GetConfig();
    std::unique_ptr<CFieldVal> pValue(pConfig != nullptr ? pConfig->NewFieldVal(nField) : nullptr);
    return pValue != nullptr ? pValue->GetXmlTypeName() : CString();
}

// Whether the register keeps the field's values in its records' packed bytes (not
// computed from other records).
BOOL IsPackedField(const CReg& reg, EField nField)
{
    const CEntConfig* pConfig = reg.GetConfig();
    return pConfig != nullptr && IsValidFieldId(nField) && pConfig->GetFieldSlot(nField) >= 0 &&
           (pConfig->GetFieldFlags(nField) & FIELDFLAG_BACKREF) == 0;
}

// Whether every value of the table's rows that the record holds itself is packed.
BOOL ArePackedFields(const CReg& reg, const COpsxTable& table)
{
    return std::all_of(table.begin(), table.end(),
                       [&reg](const COpsxTableRow& row) { return IsPackedField(reg, row.nField); });
}

} // namespace

COpsxExport::COpsxExport(CRegDoc& doc, const CExportOPSXOptions& options) : m_doc(doc), m_options(options) {}

COpsxExport::~COpsxExport() = default;

void COpsxExport::SetErrorSink(CString* pError)
{
    m_pErrorSink = pError;
    m_writer.SetErrorSink(pError);
}

void COpsxExport::Report(const CString& strMessage)
{
    if (m_pErrorSink != nullptr)
        *m_pErrorSink = strMessage;
    else
        ShowWarning(nullptr, 0, "%s", strMessage.GetString());
}

BOOL COpsxExport::IsCancelled()
{
    if (m_pProgress == nullptr)
        return FALSE;
    m_pProgress->PumpMessages();
    return m_pProgress->m_bCancelled;
}

BOOL COpsxExport::Prepare(CEntScope& scope, CRegMap& animals, CRegMap& contacts)
{
    CReg* pAnimals = m_doc.GetReg(kAnimalsRegister);
    const BOOL bContacts = m_options.m_nIncludeContacts == 1;
    int nCounted = 0;
    // The two links are read from the record as it is stored, both in one pass:
    // unpacking every animal here would cost as much as writing it.
    const CFieldArray links(a_refcontact_breeder, a_refcontact_owner, 0);
    CPackedRecordReader reader(pAnimals, links);
    for (DWORD nRecord = scope.First(); nRecord < NO_RECORD; nRecord = scope.Next()) {
        if (animals.Contains(nRecord))
            continue;
        animals.Add(nRecord);
        ++nCounted;
        BOOL bLoaded = FALSE;
        const CEnt* pEnt = bContacts && pAnimals->IsAllocated(nRecord) ? reader.Read(nRecord, &bLoaded) : nullptr;
        for (INT_PTR i = 0; pEnt != nullptr && i < links.GetSize(); ++i) {
            const auto* pLink = dynamic_cast<const CRefFieldVal*>(pEnt->FindFieldVal(links[i]));
            const DWORD nContact = pLink != nullptr && pLink->IsSet() ? pLink->m_value : NO_RECORD;
            if (nContact < NO_RECORD && !contacts.Contains(nContact))
                contacts.Add(nContact);
        }
        if (nCounted % kTrimEvery == 0)
            pAnimals->TrimRecordCache();
        if (nCounted % kPumpEveryPrepared == 0 && IsCancelled())
            return FALSE;
    }
    return TRUE;
}

BOOL COpsxExport::Run(CEntScope& scope, CProgressWnd* pProgress)
{
    m_pProgress = pProgress;
    m_nBytesWritten = 0;
    m_nAnimalsWritten = 0;
    m_nContactsWritten = 0;
    if (m_doc.GetRegCount() < 2)
        return FALSE;
    CReg* pContacts = m_doc.GetReg(kContactsRegister);
    const BOOL bContacts = m_options.m_nIncludeContacts == 1;

    const int nScopeCount = scope.GetCount();
    int nTotal = 2 * nScopeCount + (bContacts ? pContacts->GetAllocationMap().GetCount() : 0);
    if (m_pProgress != nullptr) {
        m_pProgress->SetRange(0, nTotal);
        m_pProgress->SetStatusTextF("%s", "Preparing...");
    }
    CRegMap animals;
    CRegMap contacts;
    if (!Prepare(scope, animals, contacts))
        return FALSE;
    m_nPosition = animals.GetCount();
    if (m_pProgress != nullptr) {
        nTotal = 2 * nScopeCount + (bContacts ? contacts.GetCount() : 0);
        m_pProgress->SetRange(0, nTotal);
        m_pProgress->SetPos(m_nPosition);
    }

    const CString strPath = m_options.m_strFileName;
    auto pFile = std::make_unique<CBufferedOutputFile>();
    CFileException openError;
    if (!pFile->Open(strPath, CFile::modeCreate | CFile::modeWrite | CFile::typeText, &openError)) {
        Report(ReportFileError(FILEERR_OPEN_WRITE, strPath, 0));
        return FALSE;
    }
    m_writer.SetFile(pFile.get());
    m_writer.ChangeDepth(-m_writer.GetDepth());
    m_writer.SetLineBreaks(TRUE);

    BOOL bDone = WriteFile(animals, contacts);
    m_linkedFields.clear();
    m_nBytesWritten = pFile->GetWrittenSize();
    if (bDone) {
        try {
            pFile->WritePending();
        } catch (CFileException* pError) {
            pError->Delete();
            Report(ReportFileError(FILEERR_WRITE, strPath, 0));
            bDone = FALSE;
        }
    }
    if (bDone) {
        try {
            pFile->Close();
        } catch (CFileException* pError) {
            pError->Delete();
            Report(ReportFileError(FILEERR_CLOSE, strPath, 0));
            bDone = FALSE;
        }
    }
    // What was written goes; a file that was there before stays as it was.
    if (!bDone)
        pFile->Abort();
    else {
        m_nAnimalsWritten = animals.GetCount();
        m_nContactsWritten = bContacts ? contacts.GetCount() : 0;
    }
    m_writer.SetFile(nullptr);
    return bDone;
}

BOOL COpsxExport::WriteFile(const CRegMap& animals, const CRegMap& contacts)
{
    const BOOL bContacts = m_options.m_nIncludeContacts == 1;
    CReg* pAnimals = m_doc.GetReg(kAnimalsRegister);
    CReg* pContacts = m_doc.GetReg(kContactsRegister);
    COpsxWriter& writer = m_writer;
    if (!writer.WriteLine("%s", "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>") || !writer.WriteLine("%s", ""))
        return FALSE;
    if (!writer.WriteLine("<opsg version='2' source='kennora' sourcever='4.20d' animal='%s' description='%s'>",
                          "undefined", EscapeXmlAttribute(m_options.m_strDescription).GetString()))
        return FALSE;
    writer.ChangeDepth(2);
    if (!writer.WriteLine("%s", "<definition>"))
        return FALSE;
    writer.ChangeDepth(2);
    if (!WriteTableDefinition(*pAnimals, "Animals", "1"))
        return FALSE;
    if (bContacts && !WriteTableDefinition(*pContacts, "Contacts", "2"))
        return FALSE;
    writer.ChangeDepth(-2);
    if (!writer.WriteLine("%s", "</definition>") || !writer.WriteLine("%s", "<data>"))
        return FALSE;
    writer.ChangeDepth(2);
    if (!WriteRecords(*pAnimals, "1", animals))
        return FALSE;
    if (bContacts && !WriteRecords(*pContacts, "2", contacts))
        return FALSE;
    writer.ChangeDepth(-2);
    if (!writer.WriteLine("%s", "</data>"))
        return FALSE;
    writer.ChangeDepth(-2);
    return writer.WriteLine("%s", "</opsg>");
}

BOOL COpsxExport::WriteTableDefinition(CReg& reg, LPCTSTR pszName, LPCTSTR pszTid)
{
    const COpsxTable table = GetOpsxFieldTable(reg, m_options.m_nIncludeUserFields == 1);
    if (!m_writer.WriteLine("<table name='%s' tid='%s'>", pszName, pszTid))
        return FALSE;
    m_writer.ChangeDepth(2);
    std::set<int> handled;
    for (const COpsxTableRow& row : table) {
        if (!handled.insert(row.nFid).second)
            continue;
        if (row.nFid <= 0)
            continue;
        CString strLabel = reg.GetFieldLabel(row.nField);
        CString strType;
        if (row.nSubField != field_none) {
            const CReg* pLinked = reg.GetLinkedRegister(row.nField);
            if (pLinked != nullptr) {
                strLabel += " " + pLinked->GetFieldLabel(row.nSubField);
                strType = FieldTypeName(*pLinked, row.nSubField);
            }
        } else {
            strType = FieldTypeName(reg, row.nField);
        }
        const char* pszExtra = ExtraAttributes(strType);
        if (!m_writer.WriteLine("<field name='%s' fid='%d' type='%s'%s%s/>", EscapeXmlAttribute(strLabel).GetString(),
                                row.nFid, strType.GetString(), *pszExtra != '\0' ? " " : "", pszExtra))
            return FALSE;
    }
    if (const CEnt* pPrototype = reg.GetPrototype(); pPrototype != nullptr && !pPrototype->WriteOpsxFields(m_writer))
        return FALSE;
    m_writer.ChangeDepth(-2);
    return m_writer.WriteLine("%s", "</table>");
}

void COpsxExport::MakeWrittenValue(const CFieldVal* pValue, CWrittenValue& written)
{
    written.bSet = pValue != nullptr && pValue->IsSet();
    written.bAmount = written.bSet && IsAmountType(pValue->GetXmlTypeName());
    written.strXml = written.bSet ? pValue->GetXmlValue() : CString();
}

const COpsxExport::CWrittenValue& COpsxExport::LinkedValue(CReg& linked, DWORD nRecord, EField nField)
{
    CLinkedField& field = m_linkedFields[{&linked, nField}];
    // Kept for as many records as a large database has parents, then begun again.
    constexpr size_t kMostKept = 1 << 18;
    if (field.values.size() >= kMostKept)
        field.values.clear();
    const auto [pFound, bNew] = field.values.try_emplace(nRecord);
    if (!bNew)
        return pFound->second;
    const CEnt* pEnt = nullptr;
    if (!IsPackedField(linked, nField))
        pEnt = linked.GetEnt(nRecord);
    else {
        if (field.pReader == nullptr)
            field.pReader = std::make_unique<CPackedRecordReader>(&linked, CFieldArray(nField, 0));
        BOOL bLoaded = FALSE;
        pEnt = field.pReader->Read(nRecord, &bLoaded);
    }
    MakeWrittenValue(pEnt != nullptr ? pEnt->FindFieldVal(nField) : nullptr, pFound->second);
    return pFound->second;
}

BOOL COpsxExport::WriteRecords(CReg& reg, LPCTSTR pszTid, const CRegMap& records)
{
    const COpsxTable table = GetOpsxFieldTable(reg, m_options.m_nIncludeUserFields == 1);
    if (!m_writer.WriteLine("<t tid='%s'>", pszTid))
        return FALSE;
    m_writer.ChangeDepth(2);
    if (m_pProgress != nullptr && reg.GetConfig() != nullptr)
        m_pProgress->SetStatusTextF("Emitting %s...", CString(reg.GetConfig()->m_strPlural).GetString());
    int nWritten = 0;
    CWrittenValue ownValue;
    const CWrittenValue noValue;
    std::vector<BOOL> amountRows;
    for (const COpsxTableRow& row : table)
        amountRows.push_back(IsAmountType(FieldTypeName(reg, row.nField)));
    // Records still packed are decoded into one reused object, not into the record cache
    // (which would then have to release them again), unless a value of the table is one
    // the packed bytes do not hold.
    std::unique_ptr<CPackedRecordReader> pReader;
    if (ArePackedFields(reg, table))
        pReader = std::make_unique<CPackedRecordReader>(&reg);
    for (DWORD nRecord = records.FindNextSet(0); nRecord < NO_RECORD; nRecord = records.FindNextSet(nRecord + 1)) {
        BOOL bLoaded = FALSE;
        const CEnt* pEnt = pReader != nullptr ? pReader->Read(nRecord, &bLoaded) : reg.GetEnt(nRecord);
        if (pEnt == nullptr)
            continue;
        if (!m_writer.WriteText(kRecordStart))
            return FALSE;
        m_writer.ChangeDepth(2);
        BOOL bCarry = FALSE;
        BOOL bOpen = FALSE;
        for (const COpsxTableRow& row : table) {
            if (row.bGroupStart)
                bCarry = TRUE;
            const CWrittenValue* pWritten = &ownValue;
            if (row.nSubField != field_none) {
                CReg* pLinked = reg.GetLinkedRegister(row.nField);
                const DWORD nLinked = pEnt->GetRefField(row.nField);
                pWritten = pLinked != nullptr && nLinked < NO_RECORD ? &LinkedValue(*pLinked, nLinked, row.nSubField)
                                                                     : &noValue;
            } else {
                // A value the record lacks is written as an unset one would be: not at all.
                // A field's values are of one type, looked at once.
                const CFieldVal* pValue = pEnt->FindFieldVal(row.nField);
                ownValue.bSet = pValue != nullptr && pValue->IsSet();
                ownValue.bAmount = ownValue.bSet && amountRows[size_t(&row - table.data())];
                if (ownValue.bSet)
                    ownValue.strXml = pValue->GetXmlValue();
            }
            if (pWritten->bSet) {
                if (bCarry && !bOpen) {
                    if (!m_writer.WriteText(kGroupStart))
                        return FALSE;
                    m_writer.ChangeDepth(2);
                    bOpen = TRUE;
                }
                if (!m_writer.WriteField(row.nFid, pWritten->bAmount ? kCurrencyAttributes : "",
                                         pWritten->strXml.GetString()))
                    return FALSE;
            }
            if (row.bGroupEnd) {
                bCarry = FALSE;
                if (bOpen) {
                    m_writer.ChangeDepth(-2);
                    if (!m_writer.WriteText(kGroupEnd))
                        return FALSE;
                    bOpen = FALSE;
                }
            }
        }
        if (!pEnt->WriteOpsxRecord(m_writer))
            return FALSE;
        m_writer.ChangeDepth(-2);
        if (!m_writer.WriteText(kRecordEnd))
            return FALSE;
        ++m_nPosition;
        ++nWritten;
        if (m_pProgress != nullptr)
            m_pProgress->SetPos(m_nPosition);
        if (nWritten % kTrimEvery == 0)
            reg.TrimRecordCache();
        if (IsCancelled())
            return FALSE;
    }
    m_writer.ChangeDepth(-2);
    return m_writer.WriteLine("%s", "</t>");
}
