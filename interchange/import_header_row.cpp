#include "interchange/import_header_row.h"

#include "document/config_object_map_mgr.h"
#include "fields/ent_config.h"
#include "fields/field_array.h"
#include "foundation/string_utils.h"
#include "interchange/adorned_output_field.h"
#include "interchange/export_text_file_layout.h"
#include "interchange/export_text_file_layout_map_mgr.h"
#include "interchange/import_field_list.h"
#include "interchange/import_source_file.h"
#include "interchange/import_text_decoder.h"
#include "interchange/import_text_item.h"
#include "interchange/text_record_reader.h"
#include "storage/reg.h"

#include <algorithm>
#include <cctype>

namespace {

// The head of a file is enough for its header row and for a look at its quotes.
constexpr size_t kHeadBytes = 64 * 1024;

CString KeyOf(const CReg& reg, EField nField)
{
    const CEntConfig* pConfig = reg.GetConfig();
    return pConfig != nullptr ? pConfig->GetSpecLine(nField, 3) : CString();
}

} // namespace

// ---- names

std::string CImportColumnNames::Fold(const char* pszName)
{
    CString strName(pszName != nullptr ? pszName : "");
    TransliterateString(strName);
    std::string folded;
    for (int i = 0; i < strName.GetLength(); ++i) {
        const auto ch = static_cast<unsigned char>(strName[i]);
        if (ch < 0x80 && std::isalnum(ch))
            folded += char(std::tolower(ch));
    }
    return folded;
}

CImportColumnNames::CImportColumnNames(CReg& reg) : m_reg(reg)
{
    CFieldArray fields;
    BuildImportFieldList(fields, reg);
    const CEntConfig* pConfig = reg.GetConfig();
    if (pConfig == nullptr)
        return;
    // The fields by their own names first, then the link columns by the link's name and
    // the linked field's.
    for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
        const EField nField = fields[i];
        if (pConfig->GetRefFields().Contains(nField))
            continue;
        const CImportColumnField column{nField, field_none};
        m_codes.emplace_back(KeyOf(reg, nField), column);
        for (const CString& strName : {KeyOf(reg, nField), reg.GetFieldLabel(nField), reg.GetFieldShortLabel(nField),
                                       reg.GetFieldColumnHeading(nField)})
            Add(strName, column);
    }
    for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
        const EField nLink = fields[i];
        const CReg* pTarget = reg.GetLinkedRegister(nLink);
        if (!pConfig->GetRefFields().Contains(nLink) || pTarget == nullptr || pTarget->GetConfig() == nullptr)
            continue;
        CFieldArray targetFields;
        BuildImportFieldList(targetFields, *pTarget);
        for (INT_PTR j = 0; j < targetFields.GetSize(); ++j) {
            const EField nField = targetFields[j];
            if (pTarget->GetConfig()->GetRefFields().Contains(nField))
                continue;
            const CImportColumnField column{nLink, nField};
            const CString strCode = KeyOf(reg, nLink) + KeyOf(*pTarget, nField);
            m_codes.emplace_back(strCode, column);
            CString strExportLabel;
            pConfig->m_fieldLabels.Lookup(strCode, strExportLabel);
            for (const CString& strName :
                 {strCode, strExportLabel, reg.GetFieldLabel(nLink) + " " + pTarget->GetFieldLabel(nField),
                  reg.GetFieldShortLabel(nLink) + " " + pTarget->GetFieldShortLabel(nField)})
                Add(strName, column);
        }
    }
    AddExportHeadings();
    // A link's name alone finds the linked record by its full name or its name, as the
    // program's own columns of a sire or a breeder hold them.
    for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
        const EField nLink = fields[i];
        if (!pConfig->GetRefFields().Contains(nLink))
            continue;
        CImportColumnField column;
        if (!FromCode(KeyOf(reg, nLink) + "FullName", column) && !FromCode(KeyOf(reg, nLink) + "Name", column))
            continue;
        for (const CString& strName : {KeyOf(reg, nLink), reg.GetFieldLabel(nLink), reg.GetFieldShortLabel(nLink)})
            Add(strName, column);
    }
}

void CImportColumnNames::Add(const CString& strName, CImportColumnField column)
{
    const std::string folded = Fold(strName);
    // The first to claim a name keeps it.
    if (!folded.empty())
        m_names.emplace(folded, column);
}

BOOL CImportColumnNames::FromCode(const CString& strCode, CImportColumnField& column) const
{
    for (const auto& [strKnown, known] : m_codes)
        if (!strKnown.IsEmpty() && strKnown.CompareNoCase(strCode) == 0) {
            column = known;
            return TRUE;
        }
    return FALSE;
}

void CImportColumnNames::AddExportHeadings()
{
    // The register's export layouts, the standard ones among them; without the
    // collection, the standard layouts of the record type.
    const CNamedStringMap* pTexts = nullptr;
    if (CExportTextFileLayoutMapMgr* pLayouts = GetExportLayoutCollection(&m_reg))
        pTexts = &pLayouts->GetTexts();
    else if (const CEntConfig* pConfig = m_reg.GetConfig())
        pTexts = &pConfig->m_layouts;
    if (pTexts == nullptr)
        return;
    POSITION pos = pTexts->GetStartPosition();
    while (pos != nullptr) {
        CString strName;
        CString strText;
        pTexts->GetNextAssoc(pos, strName, strText);
        CExportTextFileLayout layout;
        if (!layout.LoadFromString(strText) || layout.m_bTextExpansionMode)
            continue;
        for (INT_PTR i = 0; i < layout.m_columns.GetSize(); ++i) {
            CAdornedOutputField output;
            CImportColumnField column;
            if (output.LoadFromString(layout.m_columns[i]) && FromCode(output.m_strCode, column))
                Add(output.GetHeading(&m_reg), column);
        }
    }
}

BOOL CImportColumnNames::Find(const char* pszName, CImportColumnField& column) const
{
    const auto found = m_names.find(Fold(pszName));
    if (found == m_names.end())
        return FALSE;
    column = found->second;
    return TRUE;
}

std::vector<CImportColumnField> CImportColumnNames::MatchAll(const CStringArray& names) const
{
    std::vector<CImportColumnField> columns;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        CImportColumnField column;
        if (!Find(names[i], column) || std::find(columns.begin(), columns.end(), column) != columns.end())
            column = CImportColumnField{IMPORT_IGNORE_FIELD, field_none};
        columns.push_back(column);
    }
    return columns;
}

// ---- the header row

BOOL ParseImportHeaderRow(const CString& strText, CImportHeaderRow& header)
{
    header = CImportHeaderRow();
    // The first line that holds more than blanks.
    int nStart = 0;
    int nEnd = 0;
    for (;;) {
        if (nStart >= strText.GetLength())
            return FALSE;
        nEnd = nStart;
        while (nEnd < strText.GetLength() && strText[nEnd] != '\n' && strText[nEnd] != '\r')
            ++nEnd;
        CString strLine = strText.Mid(nStart, nEnd - nStart);
        if (!strLine.Trim().IsEmpty())
            break;
        nStart = nEnd + 1;
    }
    const CString strLine = strText.Mid(nStart, nEnd - nStart);
    const BOOL bQuoted = strText.Find('"') >= 0;
    // The delimiter found most often outside quotes; a tie goes to the earlier in this
    // order, and a line without any is one column of a comma-separated file.
    const char candidates[] = {',', '\t', ';'};
    int counts[3] = {0, 0, 0};
    BOOL bInQuotes = FALSE;
    for (int i = 0; i < strLine.GetLength(); ++i) {
        const char ch = strLine[i];
        if (ch == '"' && bQuoted)
            bInQuotes = !bInQuotes;
        for (int c = 0; c < 3 && !bInQuotes; ++c)
            if (ch == candidates[c])
                ++counts[c];
    }
    const int nBest = int(std::max_element(counts, counts + 3) - counts);
    char chDelimiter = ',';
    if (counts[nBest] > 0)
        chDelimiter = candidates[nBest];
    header.nDelimiterKind = chDelimiter == '\t' ? 0 : chDelimiter == ',' ? 1 : 2;
    if (header.nDelimiterKind == 2)
        header.strOtherDelimiter = CString(chDelimiter);
    header.nQuoteKind = bQuoted ? 2 : 0;

    CTextRecordReader reader;
    reader.m_bDelimited = TRUE;
    reader.m_chDelimiter = chDelimiter;
    reader.m_chQuote = bQuoted ? '"' : 0;
    reader.m_bIgnoreHeader = FALSE;
    reader.m_nValueCount = -1;
    reader.Open(strLine);
    if (!reader.ReadRecord(header.names))
        return FALSE;
    // A line ending in a delimiter names no column after it.
    while (header.names.GetSize() > 0 && header.names[header.names.GetSize() - 1].IsEmpty())
        header.names.RemoveAt(header.names.GetSize() - 1);
    return header.names.GetSize() > 0;
}

BOOL ReadImportHeaderRow(const char* pszPath, CImportHeaderRow& header, CString& strError)
{
    std::string bytes;
    if (!ReadImportSourceFile(pszPath, bytes, strError, kHeadBytes))
        return FALSE;
    CImportTextDecoder decoder;
    const CString strText =
        decoder.Decode(bytes, CImportTextDecoder::Detect(bytes, CImportTextDecoder::CHARSET_UNKNOWN));
    if (!ParseImportHeaderRow(strText, header)) {
        strError.Format("The file '%s' holds no line of column names.", pszPath);
        return FALSE;
    }
    return TRUE;
}
