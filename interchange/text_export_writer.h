// CTextExportWriter: the lines of a text export through one export layout: the heading
// line of a columns layout, then one line per record of a scope, each column's output
// text expanded for the record by the register (field codes, then bracket functions),
// put between the layout's quotation characters (a double quote inside a value written
// twice) and separated by its delimiter; or, in text expansion mode, the layout's
// expansion text expanded per record. CR LF pairs inside a value become LF.
//
// Run writes every line to a sink, counting records on a progress report (which may be
// null) and stopping when it is cancelled.
#pragma once

#include "interchange/adorned_output_field.h"
#include "interchange/export_text_file_layout.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CEntScope;
class CProgressReport;
class CReg;

class CTextExportWriter {
public:
    enum EResult {
        DONE,
        CANCELLED,
        FAILED
    };
    // Takes one finished line without its line end; FALSE stops the run as failed.
    using LineSink = std::function<BOOL(const std::string& line)>;

    CTextExportWriter(CReg& reg, const CExportTextFileLayout& layout);

    // A columns layout with headings has a heading line.
    BOOL HasHeadingLine() const;
    void BuildHeadingLine(std::string& line) const;
    void BuildRecordLine(DWORD nRecord, std::string& line);

    EResult Run(CEntScope& scope, CProgressReport* pProgress, const LineSink& sink);
    // The records the last run wrote a line for.
    int GetRecordsWritten() const { return m_nRecordsWritten; }
    // Writes the lines to a file, each ended by "\n", through a file beside it that is
    // renamed over it only when complete: a cancel or a failure leaves what was there.
    // On FAILED, *pFileError tells the step (FILEERR_OPEN_WRITE, FILEERR_WRITE or
    // FILEERR_CLOSE).
    EResult WriteFile(CEntScope& scope, const char* pszPath, CProgressReport* pProgress, int* pFileError);

private:
    void AppendItem(std::string& line, const CString& strText, BOOL bFirst) const;
    // The register's expansion of a template for the record, bracket functions evaluated
    // and CR LF pairs made LF.
    CString Expand(DWORD nRecord, const CString& strTemplate, int nOption);
    void Finish(std::string& line) const;

    CReg& m_reg;
    const CExportTextFileLayout& m_layout;
    std::vector<std::unique_ptr<CAdornedOutputField>> m_columns;
    std::vector<CString> m_outputTexts;
    char m_cSeparator;
    char m_cQuotation;
    int m_nRecordsWritten = 0;
};
