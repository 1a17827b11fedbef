#include "interchange/import_opsx_source.h"

#include "document/kn_doc.h"
#include "document/kn_doc_settings.h"
#include "fields/field_val.h"
#include "foundation/number_text.h"
#include "interchange/opsx_address_composer.h"
#include "interchange/opsx_read_ahead.h"
#include "interchange/opsx_reader.h"
#include "storage/reg.h"

#include <algorithm>

namespace {

// The settings text of the import's choices.
constexpr int kImportOptionText = 2;

const char kTextCutToField[] = "Line %d: the text of the %s field was cut from %d characters to %d, the most the "
                               "field holds.";
const char kTextCutToValue[] = "Line %d: the text of the %s field was cut from %d characters to %d, the most the "
                               "import reads of one value.";

} // namespace

CImportOPSXSource::CImportOPSXSource(CKnDoc& doc)
    : m_nRecordsReadAhead(COpsxReadAhead::DEFAULT_CAPACITY), m_nRecordsRead(0), m_document(doc)
{
    m_options.LoadAllFromString(doc.GetKnDocSettings().m_optionTexts[kImportOptionText]);
}

CImportOPSXSource::~CImportOPSXSource()
{
    m_pReadAhead.reset();
    m_pAddressComposer.reset();
}

void CImportOPSXSource::SaveOptions()
{
    m_document.GetKnDocSettings().m_optionTexts[kImportOptionText] = m_options.SaveAllToString();
}

CString CImportOPSXSource::OpenSource(LPCTSTR pszFileName)
{
    m_strLastError.Empty();
    m_nRecordsRead = 0;
    m_pReadAhead.reset();
    m_pCurrentRegister = nullptr;
    m_currentFindings = COpsxRecordFindings();
    m_importedReplaced = CImportTextDecoder::CReplacedCounts();
    // The options were taken over as the run started; the reading, on a thread of its
    // own, composes addresses with a copy of them.
    m_pAddressComposer = std::make_unique<COpsxAddressComposer>(m_options.m_nIncludeCountryInAddress == 1,
                                                                m_options.m_strDefaultCountry);
    auto pReader =
        std::make_unique<COpsxReader>(m_document, m_options.m_nImportContacts == 1, m_pAddressComposer.get());
    const CString strError = pReader->Open(pszFileName != nullptr ? pszFileName : "");
    if (strError.IsEmpty()) {
        m_pReadAhead = std::make_unique<COpsxReadAhead>(std::move(pReader), m_nRecordsReadAhead);
        // What had to be replaced is known once the file has been read; it is listed
        // first all the same.
        m_nReplacementNotesAt = GetRun()->GetRunMessages().GetSize();
        m_bReplacementNotesDue = TRUE;
    }
    return strError;
}

void CImportOPSXSource::CloseSource(LPCTSTR)
{
    if (m_pReadAhead == nullptr)
        return;
    m_pReadAhead->Stop();
    if (m_bReplacementNotesDue) {
        m_bReplacementNotesDue = FALSE;
        CStringArray notes;
        CImportTextDecoder::AddReplacementNotes(CImportTextDecoder::CHARSET_UTF8, m_importedReplaced, notes);
        for (INT_PTR i = 0; i < notes.GetSize(); ++i)
            GetRun()->InsertRunWarning(m_nReplacementNotesAt + i, notes[i]);
    }
}

BOOL CImportOPSXSource::ReadNextRecord(BOOL& bError)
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
        GetRun()->GetDecisions().Warn(nullptr, m_strLastError);
        return FALSE;
    }
    if (nResult != COpsxReader::READ_RECORD)
        return FALSE;
    ++m_nRecordsRead;
    std::unique_ptr<CImportOPSXCachedRecord> pRecord = m_pReadAhead->TakeRecord(&m_currentFindings);
    CReg* pRegister = m_pReadAhead->GetRegister(*pRecord);
    m_pCurrentRegister = pRegister;
    // The record read is dropped here: its values are handed over, not copied.
    for (INT_PTR i = 0; i < pRecord->GetCount(); ++i)
        GetRun()->AddImportValue(pRegister, pRecord->DetachValue(i), pRecord->GetLinkField(i));
    return TRUE;
}

void CImportOPSXSource::OnRecordImported()
{
    m_importedReplaced += m_currentFindings.replaced;
    m_currentFindings.replaced = CImportTextDecoder::CReplacedCounts();
    for (const COpsxCutText& cut : m_currentFindings.cutTexts) {
        CString strLabel = m_pCurrentRegister->GetFieldShortLabel(cut.nField);
        if (cut.nLink != field_none) {
            const CReg* pLinked = m_pCurrentRegister->GetLinkedRegister(cut.nLink);
            strLabel = m_pCurrentRegister->GetFieldShortLabel(cut.nLink) + ", " +
                       (pLinked != nullptr ? pLinked->GetFieldLabel(cut.nField) : CString());
        }
        CString strNote;
        strNote.Format(cut.bFieldLimit ? kTextCutToField : kTextCutToValue, cut.nLine, strLabel.GetString(), cut.nRead,
                       cut.nKept);
        GetRun()->AddRunWarning(strNote);
    }
    m_currentFindings.cutTexts.clear();
}

int CImportOPSXSource::GetPercentRead()
{
    if (m_pReadAhead == nullptr || m_pReadAhead->GetFileBytes() == 0)
        return -1;
    return int(std::min<ULONGLONG>(100, m_pReadAhead->GetBytesRead() * 100 / m_pReadAhead->GetFileBytes()));
}
