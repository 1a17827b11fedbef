// COpsxWriter: writes the lines of an interchange (OPSX) file. Each line is indented
// by the current depth in blanks (two per nesting level: the export raises the depth
// by 2 after a start line and lowers it before an end line, and so does a record type
// around a group of its own), formatted printf-style and ended with a newline, which
// the text-mode file writes as CR LF. The texts put into a line come escaped (and in
// ISO-8859-15) from EscapeXmlText; the writer adds nothing but blanks and line ends.
//
// The first line that cannot be written shows "Failed to write to file ..." (or hands
// it to the error sink) and answers FALSE; so does every line after it, without a
// second message, so that the writing stops at once and the user hears of it once.
#pragma once

#include "platform/core/afx.h"

#include <string>

class CStdioFile;

class COpsxWriter {
public:
    // The file is opened in text mode by the caller and outlives the writer's use.
    explicit COpsxWriter(CStdioFile* pFile = nullptr);
    virtual ~COpsxWriter() = default;
    COpsxWriter(const COpsxWriter&) = delete;
    COpsxWriter& operator=(const COpsxWriter&) = delete;

    void SetFile(CStdioFile* pFile);
    // Writes one line; FALSE when it (or an earlier line) could not be written.
    BOOL WriteLine(LPCTSTR pszFormat, ...) __attribute__((format(printf, 2, 3)));
    // Writes one line of text as it is (a line of many records need not be formatted).
    BOOL WriteText(const CString& strText);
    // Writes "<f fid='nFid'" + pszAttributes + ">" + pszValue + "</f>" as one line.
    BOOL WriteField(int nFid, LPCTSTR pszAttributes, LPCTSTR pszValue);

    // The indentation in blanks; never below 0.
    int GetDepth() const { return m_nDepth; }
    void ChangeDepth(int nBlanks);
    // Without line breaks the lines run on and the depth stays as it is.
    void SetLineBreaks(BOOL bOn) { m_bLineBreaks = bOn; }
    BOOL HasFailed() const { return m_bFailed; }

    // A test or a caller that reports by itself takes the message here in place of
    // the warning box.
    void SetErrorSink(CString* pError) { m_pErrorSink = pError; }
    // The warning box, a window of the documents layer, which installs it at start-up
    // (InstallFieldEditors); without it an error without a sink goes unshown.
    static void (*s_pfnShowWriteError)(const CString& strMessage);

protected:
    // Shows the write error for the file (the export dialog shows it over itself).
    virtual void ReportWriteError(const CString& strMessage);

private:
    // Writes the indentation, then the text, then the line end.
    BOOL WriteIndented(const char* pszText, int nLength);
    // A line is built in m_line: the indentation, then what the caller appends; the
    // end adds the line end and writes it.
    void StartLine();
    BOOL EndLine();

    CStdioFile* m_pFile;
    std::string m_line; // reused for each line
    int m_nDepth = 0;
    BOOL m_bLineBreaks = TRUE;
    BOOL m_bFailed = FALSE;
    CString* m_pErrorSink = nullptr;
};
