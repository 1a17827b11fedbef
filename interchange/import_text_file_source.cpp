#include "interchange/import_text_file_source.h"

#include "document/collection_kinds.h"
#include "document/config_object_map_mgr.h"
#include "document/reg_doc.h"
#include "fields/field_array.h"
#include "fields/text_field_val.h"
#include "fields/text_import_options.h"
#include "interchange/import_field_list.h"
#include "storage/reg.h"

namespace {

const char kUnclosedQuote[] =
    "Line %d: a quoted value starts here but is never closed. This row was skipped; reading went on at the next line.";
const char kUnclosedQuotesStop[] = "Line %d: another quoted value that is never closed. After %d such rows the file "
                                   "seems to use another quote character: reading stopped at this line.";

} // namespace

CImportTextFileSource::CImportTextFileSource(CRegDoc& doc, int nRegister) : m_document(doc), m_nRegister(nRegister)
{
    m_options.LoadFromString(doc.GetDocSettings().GetImportTextData(nRegister));
}

CImportTextFileSource::~CImportTextFileSource() = default;

void CImportTextFileSource::SaveOptions()
{
    m_document.GetDocSettings().SetImportTextData(m_nRegister, m_options.SaveToString());
}

CConfigObjectMapMgr* CImportTextFileSource::GetLayouts() const
{
    CReg* pReg = m_document.GetReg(m_nRegister);
    if (pReg == nullptr || REG_COLLECTION_IMPORT_LAYOUTS >= pReg->GetCollectionCount())
        return nullptr;
    return dynamic_cast<CConfigObjectMapMgr*>(pReg->GetCollection(REG_COLLECTION_IMPORT_LAYOUTS));
}

CString CImportTextFileSource::OpenSource(LPCTSTR pszFileName)
{
    CString strInvalid;
    strInvalid.Format("Invalid import format '%s'", m_options.m_strLayoutName.GetString());
    CConfigObjectMapMgr* pLayouts = GetLayouts();
    if (pLayouts == nullptr || !m_layout.LoadFromMap(pLayouts->GetTexts(), m_options.m_strLayoutName))
        return strInvalid;

    CReg& reg = *m_document.GetReg(m_nRegister);
    CFieldArray allowed;
    BuildImportFieldList(allowed, reg);
    m_items.clear();
    for (INT_PTR i = 0; i < m_layout.m_items.GetSize(); ++i) {
        std::unique_ptr<CImportTextItem> pItem = CImportTextItem::FromString(m_layout.m_items[i], reg, allowed);
        if (pItem == nullptr)
            return strInvalid;
        m_items.push_back(std::move(pItem));
    }
    // Every record would stop at the missing field: the run ends before it starts.
    std::vector<const CImportTextItem*> items;
    for (const auto& pItem : m_items)
        items.push_back(pItem.get());
    const CString strIdentity = CImportTextItem::FindMissingIdentity(items, reg);
    if (!strIdentity.IsEmpty()) {
        CString strMissing;
        strMissing.Format("No column of the import layout '%s' gives %s, which identifies each record: nothing can be "
                          "imported through it.\n\nAdd a column for %s to the layout, then import again.",
                          m_options.m_strLayoutName.GetString(), strIdentity.GetString(), strIdentity.GetString());
        return strMissing;
    }
    CloseSource(pszFileName);
    m_nUnclosedQuotesNoted = 0;

    m_reader.m_bDelimited = m_layout.m_bDelimited != 0;
    m_reader.m_chDelimiter = CTextRecordReader::DelimiterOf(m_layout.m_nDelimiterKind, m_layout.m_strOtherDelimiter);
    m_reader.m_chQuote = CTextRecordReader::QuoteOf(m_layout.m_nQuoteKind, m_layout.m_strOtherQuote);
    m_reader.m_bIgnoreHeader = m_layout.m_bIgnoreHeaderLine != 0;
    m_reader.m_nValueCount = int(m_items.size());
    m_reader.m_columns.clear();
    for (const auto& pItem : m_items)
        m_reader.m_columns.push_back({pItem->m_nColumn, pItem->m_nWidth});

    if (pszFileName != nullptr) {
        // A file is read a piece at a time as its records are imported.
        CString strError;
        m_sourceFile.SetPieceBytes(m_nPieceBytes);
        if (!m_sourceFile.Open(pszFileName, strError))
            return strError;
        // What had to be replaced is known once the file has been read; it is listed
        // first all the same.
        m_nReplacementNotesAt = GetRun()->GetRunMessages().GetSize();
        m_bReplacementNotesDue = TRUE;
        m_bReadErrorShown = FALSE;
        m_reader.Open([this](CString& strText) { return m_sourceFile.ReadText(strText); });
        return CString();
    }
    CString strText;
    if (!m_readClipboard || !m_readClipboard(strText) || strText.IsEmpty())
        return "Could not find any text on the clipboard to import";
    // A lone carriage return ends a line of a file (old Macintosh files); clipboard text
    // keeps it inside a delimited value.
    m_reader.Open(strText, !m_reader.m_bDelimited);
    return CString();
}

void CImportTextFileSource::CloseSource(LPCTSTR)
{
    NoteUnclosedQuotes();
    if (m_bReplacementNotesDue) {
        m_bReplacementNotesDue = FALSE;
        CStringArray notes;
        m_sourceFile.AddReplacementNotes(notes);
        for (INT_PTR i = 0; i < notes.GetSize(); ++i)
            GetRun()->InsertRunWarning(m_nReplacementNotesAt + i, notes[i]);
    }
    m_sourceFile.Close();
    m_reader.Open(CString());
    m_nUnclosedQuotesNoted = 0;
}

int CImportTextFileSource::GetPercentRead()
{
    if (m_sourceFile.IsOpen())
        return m_sourceFile.GetPercentRead(ULONGLONG(m_reader.GetCharactersRead()));
    return m_reader.GetPercentRead();
}

void CImportTextFileSource::NoteUnclosedQuotes()
{
    const auto& unclosed = m_reader.GetUnclosedQuotes();
    for (; m_nUnclosedQuotesNoted < unclosed.size(); ++m_nUnclosedQuotesNoted) {
        const CTextRecordReader::CUnclosedQuote& quote = unclosed[m_nUnclosedQuotesNoted];
        CString strProblem;
        if (quote.bReadingStopped)
            strProblem.Format(kUnclosedQuotesStop, quote.nLine, CTextRecordReader::MAX_UNCLOSED_QUOTES);
        else
            strProblem.Format(kUnclosedQuote, quote.nLine);
        GetRun()->AddRunError(strProblem);
    }
}

BOOL CImportTextFileSource::ReadNextRecord(BOOL& bError)
{
    bError = FALSE;
    const BOOL bRead = m_reader.ReadRecord(m_values);
    NoteUnclosedQuotes();
    if (!bRead) {
        // A file that cannot be read to its end is not imported in part.
        if (!m_sourceFile.GetReadError().IsEmpty() && !m_bReadErrorShown) {
            m_bReadErrorShown = TRUE;
            bError = TRUE;
            GetRun()->GetDecisions().Warn(nullptr, m_sourceFile.GetReadError());
        }
        return FALSE;
    }
    for (size_t i = 0; i < m_items.size() && INT_PTR(i) < m_values.GetSize(); ++i) {
        CImportTextItem& item = *m_items[i];
        if (item.GetPrototype() == nullptr)
            continue;
        BOOL bCancel = FALSE;
        if (!GetRun()->DecodeImportItem(item.m_nField, item.m_nLinkField, item.m_strParameters, *item.GetPrototype(),
                                        m_values[INT_PTR(i)], bCancel) &&
            bCancel) {
            bError = TRUE;
            return FALSE;
        }
    }
    return TRUE;
}

CString CImportTextFileSource::GetRecordPlace() const
{
    CString strPlace;
    strPlace.Format("Line %d", m_reader.GetRecordLine());
    return strPlace;
}

BOOL CImportTextFileSource::SourceHasField(EField nLink, EField nField)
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
