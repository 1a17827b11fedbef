/*
 * Turns the records of a scope into lines of text and hands them to a sink. The constructor loads
 * the layout's columns once; Run then builds the heading line, if there is one, and a line per
 * record, with AppendItem adding each column and Finish treating the line as a whole. WriteFile is
 * Run with a sink that gathers lines into blocks for a CSaveFile. The writer keeps references to
 * the register and the layout, so both must outlive it.
 */
#include "interchange/text_export_writer.h"

#include "foundation/file_messages.h"
#include "foundation/progress_report.h"
#include "foundation/string_utils.h"
#include "platform/core/save_file.h"
#include "storage/ent_scope.h"
#include "storage/field_name_lookup_scope.h"
#include "storage/record_read_scope.h"
#include "storage/reg.h"

namespace {

constexpr int kTrimCacheEvery = 100;
// Lines are handed to the file in blocks of this size.
constexpr size_t kFileBlockSize = 256 * 1024;

} // namespace

CTextExportWriter::CTextExportWriter(CReg& reg, const CExportTextFileLayout& layout)
    : m_reg(reg), m_layout(layout), m_cSeparator(layout.GetSeparator()), m_cQuotation(layout.GetQuotation())
{
    for (INT_PTR i = 0; i < layout.m_columns.GetSize(); ++i) {
        auto pColumn = std::make_unique<CAdornedOutputField>();
        // A column that does not read stays empty and writes empty values.
        pColumn->LoadFromString(layout.m_columns[i]);
        // Added even for a column that did not load, so that m_outputTexts and m_columns keep the
        // same index and values stay under their headings.
        m_outputTexts.push_back(pColumn->GetOutputText());
        m_columns.push_back(std::move(pColumn));
    }
}

BOOL CTextExportWriter::HasHeadingLine() const { return !m_layout.m_bTextExpansionMode && m_layout.m_bIncludeHeadings; }

void CTextExportWriter::AppendItem(std::string& line, const CString& strText, BOOL bFirst) const
{
    if (!bFirst)
        line += m_cSeparator;
    // Without quotation a text that holds the separator ("Breeder, Full Name") would be
    // read as two columns: it is written in double quotes, as comma-separated values
    // quote such a text.
    const char cQuotation =
        m_cQuotation == '\0' && m_cSeparator != '\0' && strText.Find(m_cSeparator) >= 0 ? '"' : m_cQuotation;
    if (cQuotation == '\0') {
        line.append(strText.GetString(), size_t(strText.GetLength()));
        return;
    }
    line += cQuotation;
    // Doubling lets a reader tell an inner quote from the closing one: 5" high is written as "5""
    // high".
    if (cQuotation == '"') {
        for (const char* p = strText.GetString(); *p != '\0'; ++p) {
            if (*p == '"')
                line += '"';
            line += *p;
        }
    } else {
        line.append(strText.GetString(), size_t(strText.GetLength()));
    }
    line += cQuotation;
}

void CTextExportWriter::Finish(std::string& line) const
{
    if (!m_layout.m_bRemoveDiacriticalMarks)
        return;
    // This works on the finished line, so separators and quotation marks pass through
    // TransliterateString along with the values.
    CString strLine(line.c_str());
    TransliterateString(strLine);
    line.assign(strLine.GetString(), size_t(strLine.GetLength()));
}

void CTextExportWriter::BuildHeadingLine(std::string& line) const
{
    line.clear();
    for (size_t i = 0; i < m_columns.size(); ++i)
        AppendItem(line, m_columns[i]->GetHeading(&m_reg), i == 0);
    Finish(line);
}

CString CTextExportWriter::Expand(DWORD nRecord, const CString& strTemplate, int nOption)
{
    if (strTemplate.IsEmpty())
        return strTemplate;
    CString strText = m_reg.ExpandFieldTemplate(nRecord, strTemplate, nullptr, nullptr, nOption);
    // The hook runs after the field codes are expanded, so it can work on field values; with no
    // hook set, bracket text stays as it is.
    if (CReg::s_pfnExpandBracketFunctions != nullptr && strText.Find('[') >= 0)
        strText = CReg::s_pfnExpandBracketFunctions(strText);
    // Checked last, since either expansion may bring in CR LF pairs.
    if (strText.Find('\r') >= 0)
        strText.Replace("\r\n", "\n");
    return strText;
}

void CTextExportWriter::BuildRecordLine(DWORD nRecord, std::string& line)
{
    line.clear();
    if (m_layout.m_bTextExpansionMode) {
        const CString strText = Expand(nRecord, m_layout.m_strExpansionText, 0);
        line.assign(strText.GetString(), size_t(strText.GetLength()));
    } else {
        for (size_t i = 0; i < m_outputTexts.size(); ++i) {
            const CString& strOutput = m_outputTexts[i];
            // A fixed text has no field codes to expand.
            AppendItem(line, m_columns[i]->m_strCode.IsEmpty() ? strOutput : Expand(nRecord, strOutput, 1), i == 0);
        }
    }
    Finish(line);
}

CTextExportWriter::EResult CTextExportWriter::Run(CEntScope& scope, CProgressReport* pProgress, const LineSink& sink)
{
    m_nRecordsWritten = 0;
    if (pProgress != nullptr)
        pProgress->SetRange(0, scope.GetCount());
    // Every line looks up the same field names: each is looked up once for the export.
    CFieldNameLookupScope names;
    // Each record's columns (and those of the records its links name) come from one
    // decoding of the record, not one per column.
    CRecordReadScope records(m_reg);
    std::string line;
    line.reserve(2000);
    if (HasHeadingLine()) {
        BuildHeadingLine(line);
        if (!sink(line))
            return FAILED;
    }
    // A reference, so GetRecordsWritten is right at each return below, after a cancel or a failure
    // as well. The heading line is not counted.
    int& nCount = m_nRecordsWritten;
    // The first number of 0x100000 or above ends the loop, whether First or Next returns it.
    for (DWORD nRecord = scope.First(); nRecord < 0x100000; nRecord = scope.Next()) {
        BuildRecordLine(nRecord, line);
        if (!sink(line))
            return FAILED;
        ++nCount;
        if (nCount % kTrimCacheEvery == 0)
            m_reg.TrimRecordCache();
        // The cancel is looked at after the record's line has gone to the sink and been counted,
        // so a cancelled run still ends on a whole line.
        if (pProgress != nullptr) {
            pProgress->SetPos(nCount);
            pProgress->PumpMessages();
            if (pProgress->IsCancelled())
                return CANCELLED;
        }
    }
    return DONE;
}

CTextExportWriter::EResult CTextExportWriter::WriteFile(CEntScope& scope, const char* pszPath,
                                                        CProgressReport* pProgress, int* pFileError)
{
    // Stays 0 on a cancel, which is no file error.
    int nError = 0;
    CSaveFile file;
    EResult nResult = FAILED;
    if (!file.Open(pszPath)) {
        nError = FILEERR_OPEN_WRITE;
    } else {
        std::string pending;
        // A write error is caught here and does not pass through Run as an exception: the block
        // returns FALSE, the sink passes that on, Run returns FAILED, and nError keeps the step
        // that failed.
        auto writeBlock = [&]() {
            try {
                file.Write(pending.data(), UINT(pending.size()));
            } catch (CFileException* pException) {
                pException->Delete();
                nError = FILEERR_WRITE;
            }
            pending.clear();
            return nError == 0;
        };
        pending.reserve(kFileBlockSize + 4096);
        // Lines are not split between blocks. A block goes out once pending reaches 262144 bytes,
        // so it can be longer than that by part of its last line; the extra 4096 reserved above
        // leaves room for this.
        nResult = Run(scope, pProgress, [&](const std::string& line) {
            pending += line;
            pending += '\n';
            return pending.size() < kFileBlockSize || writeBlock();
        });
        // The last block is usually only partly filled and still pending when Run returns; it must
        // be written before the commit.
        if (nResult == DONE && !pending.empty() && !writeBlock())
            nResult = FAILED;
        if (nResult != DONE) {
            file.Abort();
        } else {
            try {
                file.Commit();
            } catch (CFileException* pException) {
                pException->Delete();
                nError = FILEERR_CLOSE;
                nResult = FAILED;
            }
        }
    }
    if (pFileError != nullptr)
        *pFileError = nError;
    return nResult;
}
