// COpsxExport: writes the animals of a record set, and when asked the contacts that
// breed or own them, to an interchange (OPSX) file. The file is text in ISO-8859-15
// with CR LF line ends, two blanks of indentation per level:
//
//   <?xml version="1.0" encoding="ISO-8859-15"?>
//   (an empty line)
//   <opsg version='2' source='kennora' sourcever='4.20d' animal='undefined' description='...'>
//     <definition>
//       <table name='Animals' tid='1'> one <field .../> per field number </table>
//       <table name='Contacts' tid='2'> ... </table>          (with contacts only)
//     </definition>
//     <data>
//       <t tid='1'> one <record> of <f fid='n'>value</f> lines per animal </t>
//       <t tid='2'> ... </t>                                   (with contacts only)
//     </data>
//   </opsg>
//
// A write error is shown once ("Failed to write to file ..."). The file is written beside
// its name and put in its place only when complete (through a link, into the file the
// link names): a failed or cancelled export deletes what it wrote, leaves no partial
// file behind and keeps a file that was there (an earlier export) whole.
#pragma once

#include "fields/opsx_writer.h"
#include "interchange/export_opsx_options.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

enum EField : int;

class CBufferedOutputFile;
class CEnt;
class CPackedRecordReader;
class CEntScope;
class CFieldVal;
class CProgressWnd;
class CReg;
class CRegDoc;
class CRegMap;

class COpsxExport {
public:
    // The document's register 1 holds the animals, register 0 the contacts.
    COpsxExport(CRegDoc& doc, const CExportOPSXOptions& options);
    ~COpsxExport();
    COpsxExport(const COpsxExport&) = delete;
    COpsxExport& operator=(const COpsxExport&) = delete;

    // Writes the file for the animals of the scope. The progress window, when given,
    // shows the work and its Cancel ends it. TRUE when the file is complete.
    BOOL Run(CEntScope& scope, CProgressWnd* pProgress);

    // A caller (or a test) that reports by itself takes the messages here.
    void SetErrorSink(CString* pError);
    // The bytes of the file written by the last run.
    ULONGLONG GetBytesWritten() const { return m_nBytesWritten; }
    // The animals and contacts in the file of the last complete run.
    int GetAnimalsWritten() const { return m_nAnimalsWritten; }
    int GetContactsWritten() const { return m_nContactsWritten; }

    // One table definition and the records of one register, as the run writes them.
    BOOL WriteTableDefinition(CReg& reg, LPCTSTR pszName, LPCTSTR pszTid);
    BOOL WriteRecords(CReg& reg, LPCTSTR pszTid, const CRegMap& records);

    COpsxWriter& GetWriter() { return m_writer; }

private:
    // Gathers the animals and their contacts; FALSE when cancelled.
    BOOL Prepare(CEntScope& scope, CRegMap& animals, CRegMap& contacts);
    BOOL WriteFile(const CRegMap& animals, const CRegMap& contacts);
    void Report(const CString& strMessage);
    BOOL IsCancelled();
    // A value as a row writes it: its text, escaped, and whether it is an amount (which
    // carries its format); nothing for a value not set.
    struct CWrittenValue {
        BOOL bSet = FALSE;
        BOOL bAmount = FALSE;
        CString strXml;
    };
    static void MakeWrittenValue(const CFieldVal* pValue, CWrittenValue& written);
    // The field of a linked record (a parent's name, read by many of its offspring),
    // made once for each record and field; the linked record is read without the record
    // cache when it is packed.
    const CWrittenValue& LinkedValue(CReg& linked, DWORD nRecord, EField nField);

    CRegDoc& m_doc;
    CExportOPSXOptions m_options;
    COpsxWriter m_writer;
    CProgressWnd* m_pProgress = nullptr;
    CString* m_pErrorSink = nullptr;
    int m_nPosition = 0;
    ULONGLONG m_nBytesWritten = 0;
    int m_nAnimalsWritten = 0;
    int m_nContactsWritten = 0;
    // For each linked register and field written of it: a reader of that field alone, and
    // the values made so far by record.
    struct CLinkedField {
        std::unique_ptr<CPackedRecordReader> pReader;
        std::unordered_map<DWORD, CWrittenValue> values;
    };
    std::map<std::pair<CReg*, EField>, CLinkedField> m_linkedFields;
};
