#include "interchange/opsx_reader.h"

#include "document/reg_doc.h"
#include "fields/field_val.h"
#include "fields/text_field_val.h"
#include "foundation/file_messages.h"
#include "foundation/path_utils.h"
#include "foundation/string_utils.h"
#include "interchange/import_text_decoder.h"
#include "interchange/opsx_byte_encoding.h"
#include "platform/core/file.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/tokenized_string.h"

#include <expat.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kContactsRegister = 0;
constexpr int kAnimalsRegister = 1;

COpsxReader* ReaderOf(void* pUserData) { return static_cast<COpsxReader*>(pUserData); }

void XMLCALL OpsxStartElement(void* pUserData, const XML_Char* pszName, const XML_Char** attributes)
{
    ReaderOf(pUserData)->OnStartElement(pszName, attributes);
}

void XMLCALL OpsxEndElement(void* pUserData, const XML_Char* pszName) { ReaderOf(pUserData)->OnEndElement(pszName); }

void XMLCALL OpsxCharacterData(void* pUserData, const XML_Char* pData, int nLength)
{
    ReaderOf(pUserData)->OnCharacterData(pData, nLength);
}

void XMLCALL OpsxComment(void* pUserData, const XML_Char*) { ReaderOf(pUserData)->NoteEvent(); }

void XMLCALL OpsxProcessingInstruction(void* pUserData, const XML_Char*, const XML_Char*)
{
    ReaderOf(pUserData)->NoteEvent();
}

void XMLCALL OpsxXmlDeclaration(void* pUserData, const XML_Char*, const XML_Char* pszEncoding, int)
{
    ReaderOf(pUserData)->OnXmlDeclaration(pszEncoding);
}

void XMLCALL OpsxEntityDeclaration(void* pUserData, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                   const XML_Char*, const XML_Char*, const XML_Char*)
{
    ReaderOf(pUserData)->OnEntityDeclaration();
}

// The single-byte encodings expat does not know (ISO-8859-15, Windows-1252) come from
// the reader's table; any other name is refused, and the parse fails on the declaration.
int XMLCALL OpsxUnknownEncoding(void* pHandlerData, const XML_Char* pszName, XML_Encoding* pInfo)
{
    if (!ReaderOf(pHandlerData)->OnUnknownEncoding(pszName, pInfo->map))
        return XML_STATUS_ERROR;
    pInfo->data = nullptr;
    pInfo->convert = nullptr;
    pInfo->release = nullptr;
    return XML_STATUS_OK;
}

// Element and attribute names, which are only compared with the format's own words
// (plain ASCII, lower case): ASCII letters lowered, every other byte as the parser gives it.
void ReadName(const char* pszName, CString& strName)
{
    strName = pszName;
    LPTSTR pChars = strName.LockBuffer();
    for (int i = 0; i < strName.GetLength(); ++i)
        if (pChars[i] >= 'A' && pChars[i] <= 'Z')
            pChars[i] = char(pChars[i] - 'A' + 'a');
}

// A well-formed UTF-8 sequence of more than one byte starts the bytes.
bool StartsUtf8Sequence(std::string_view bytes)
{
    for (size_t nLength = 2; nLength <= 4 && nLength <= bytes.size(); ++nLength)
        if (CImportTextDecoder::IsValidUtf8(bytes.substr(0, nLength)))
            return true;
    return false;
}

// The blanks a trimmed text loses at either end.
bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f'; }

// The characters of a text without the blanks at either end (a tokenised field keeps no more).
int TrimmedLength(const CString& strText)
{
    const std::string_view text = strText.Str();
    size_t nStart = 0;
    size_t nEnd = text.size();
    while (nStart < nEnd && IsBlank(text[nStart]))
        ++nStart;
    while (nEnd > nStart && IsBlank(text[nEnd - 1]))
        --nEnd;
    return int(nEnd - nStart);
}

// The characters a value's text takes once read: a line end becomes CR LF.
int LengthAsRead(std::string_view text)
{
    return int(text.size() +
               size_t(std::count_if(text.begin(), text.end(), [](char ch) { return ch == '\r' || ch == '\n'; })));
}

// A whole number with nothing but blanks around it.
BOOL ReadWholeNumber(const CString& strText, int& nValue)
{
    const char* pStart = strText.GetString();
    while (IsBlank(*pStart))
        ++pStart;
    if (*pStart == '\0')
        return FALSE;
    char* pEnd = nullptr;
    const long nRead = std::strtol(pStart, &pEnd, 10);
    if (pEnd == nullptr || pEnd == pStart)
        return FALSE;
    while (IsBlank(*pEnd))
        ++pEnd;
    if (*pEnd != '\0' || nRead < INT_MIN || nRead > INT_MAX)
        return FALSE;
    nValue = int(nRead);
    return TRUE;
}

} // namespace

CString COpsxReader::Level::Attribute(LPCTSTR pszName) const
{
    for (const auto& [strName, strValue] : attributes)
        if (strName == pszName) {
            CString strTrimmed = strValue;
            strTrimmed.Trim();
            return strTrimmed;
        }
    return CString();
}

COpsxReader::COpsxReader(CRegDoc& doc, BOOL bImportContacts, const COpsxImporter* pImporter)
    : m_doc(doc), m_bImportContacts(bImportContacts), m_pImporter(pImporter)
{}

COpsxReader::~COpsxReader() { Close(); }

void COpsxReader::CreateParser()
{
    FreeParser();
    m_pByteEncoding = nullptr;
    m_bEncodingDeclared = FALSE;
    m_bUtf16Signature = FALSE;
    m_pParser = XML_ParserCreate(nullptr);
    if (m_pParser == nullptr)
        return;
    XML_SetUserData(m_pParser, this);
    XML_SetUnknownEncodingHandler(m_pParser, OpsxUnknownEncoding, this);
    XML_SetElementHandler(m_pParser, OpsxStartElement, OpsxEndElement);
    XML_SetCharacterDataHandler(m_pParser, OpsxCharacterData);
    XML_SetCommentHandler(m_pParser, OpsxComment);
    XML_SetProcessingInstructionHandler(m_pParser, OpsxProcessingInstruction);
    XML_SetEntityDeclHandler(m_pParser, OpsxEntityDeclaration);
    XML_SetXmlDeclHandler(m_pParser, OpsxXmlDeclaration);
    XML_SetParamEntityParsing(m_pParser, XML_PARAM_ENTITY_PARSING_NEVER);
}

void COpsxReader::FreeParser()
{
    if (m_pParser != nullptr)
        XML_ParserFree(m_pParser);
    m_pParser = nullptr;
}

void COpsxReader::Reset()
{
    m_chunk.clear();
    m_nChunkStart = 0;
    m_nFed = 0;
    m_nLastEvent = 0;
    m_nNewlinesBeforeChunk = 0;
    m_chunkNewlines.clear();
    m_bSuspended = FALSE;
    m_bAtEnd = FALSE;
    m_completed.clear();
    m_completedFindings.clear();
    m_strFormatError.Empty();
    m_strSource.Empty();
    m_bFromKennora = FALSE;
    m_nDepth = -1;
    m_nVersion = 0;
    m_pCurrentRegister = nullptr;
    m_bInRecord = FALSE;
    m_nRecordLevel = -1;
    m_nValueLevel = -1;
    m_bInValue = FALSE;
    m_valueText.Empty();
    m_nValueDropped = 0;
    m_droppedByRow.clear();
    m_groupStack.clear();
    m_rows.clear();
    m_tables.clear();
    m_textDecoder = CImportTextDecoder();
}

CString COpsxReader::Open(LPCTSTR pszPath)
{
    Close();
    CreateParser();
    if (m_pParser == nullptr)
        return "Unable to allocate XML parser";
    const CString strPath = MakeAbsolutePath(pszPath, nullptr);
    auto pFile = std::make_unique<CFile>();
    CFileException openError;
    if (!pFile->Open(strPath, CFile::modeRead | CFile::typeBinary | CFile::shareDenyWrite, &openError)) {
        FreeParser();
        return ReportFileError(FILEERR_OPEN_READ, strPath, 0);
    }
    m_nFileBytes = pFile->GetLength();
    m_pFile = std::move(pFile);
    Reset();
    m_read = [this](char* pBuffer, size_t nSize) -> long long {
        try {
            return m_pFile->Read(pBuffer, UINT(nSize));
        } catch (CFileException* pError) {
            pError->Delete();
            return -1;
        }
    };
    return CString();
}

void COpsxReader::OpenBytes(const char* pData, size_t nSize)
{
    Close();
    CreateParser();
    Reset();
    size_t nOffset = 0;
    m_read = [pData, nSize, nOffset](char* pBuffer, size_t nWanted) mutable -> long long {
        const size_t nCount = std::min(nWanted, nSize - nOffset);
        if (nCount > 0)
            std::memcpy(pBuffer, pData + nOffset, nCount);
        nOffset += nCount;
        return static_cast<long long>(nCount);
    };
}

void COpsxReader::Close()
{
    m_nFileBytes = 0;
    if (m_pFile != nullptr) {
        try {
            m_pFile->Close();
        } catch (CFileException* pError) {
            pError->Delete();
        }
        m_pFile.reset();
    }
    m_read = nullptr;
    FreeParser();
}

std::unique_ptr<CImportOPSXCachedRecord> COpsxReader::TakeRecord(COpsxRecordFindings* pFindings)
{
    if (m_completed.empty())
        return nullptr;
    std::unique_ptr<CImportOPSXCachedRecord> pRecord = std::move(m_completed.front());
    m_completed.pop_front();
    if (pFindings != nullptr)
        *pFindings = std::move(m_completedFindings.front());
    m_completedFindings.pop_front();
    return pRecord;
}

CReg* COpsxReader::GetRegister(const CImportOPSXCachedRecord& record) const
{
    return m_doc.GetReg(record.GetRegisterPosition());
}

int COpsxReader::LineOfByte(long long nIndex) const
{
    const long long nInChunk = nIndex - m_nChunkStart;
    const auto nBefore = nInChunk <= 0 ? 0
                                       : std::lower_bound(m_chunkNewlines.begin(), m_chunkNewlines.end(),
                                                          static_cast<size_t>(nInChunk)) -
                                             m_chunkNewlines.begin();
    return 1 + m_nNewlinesBeforeChunk + int(nBefore);
}

int COpsxReader::InvalidByteAtError(const char*& pszEncoding) const
{
    if (XML_GetErrorCode(m_pParser) != XML_ERROR_INVALID_TOKEN)
        return -1;
    // The parser stops on the byte it cannot read.
    int nOffset = 0;
    int nSize = 0;
    const char* pContext = XML_GetInputContext(m_pParser, &nOffset, &nSize);
    if (pContext == nullptr || nOffset < 0 || nOffset >= nSize)
        return -1;
    const auto ch = static_cast<BYTE>(pContext[nOffset]);
    // An encoding of the reader's table: one it adds to the parser's, or one the parser
    // reads itself under that name (US-ASCII) but the table describes all the same.
    const COpsxByteEncoding* pByteEncoding = m_pByteEncoding;
    if (pByteEncoding == nullptr && m_bEncodingDeclared && !m_bUtf16Signature)
        pByteEncoding = COpsxByteEncoding::Find(m_strDeclaredEncoding);
    if (pByteEncoding != nullptr) {
        pszEncoding = pByteEncoding->GetName();
        return pByteEncoding->GetCodePoint(ch) < 0 ? int(ch) : -1;
    }
    // UTF-8 is what the file declares, or what the parser reads a file in that declares
    // nothing and does not start as UTF-16 does.
    if (m_bEncodingDeclared ? CompareNoCase1252(m_strDeclaredEncoding, "UTF-8") != 0 : m_bUtf16Signature)
        return -1;
    if (ch < 0x80 || StartsUtf8Sequence(std::string_view(pContext + nOffset, size_t(nSize - nOffset))))
        return -1;
    pszEncoding = "UTF-8";
    return int(ch);
}

BOOL COpsxReader::AfterParse(int nStatus, CString& strError)
{
    if (nStatus == XML_STATUS_SUSPENDED)
        m_bSuspended = TRUE;
    if (!m_strFormatError.IsEmpty()) {
        strError.Format("XML format error: %s", m_strFormatError.GetString());
        return FALSE;
    }
    if (nStatus == XML_STATUS_ERROR) {
        const char* pszEncoding = nullptr;
        const int nInvalid = InvalidByteAtError(pszEncoding);
        CString strWhat;
        if (nInvalid >= 0) {
            strWhat.Format("byte 0x%02X is not valid %s", nInvalid, pszEncoding);
            strWhat += m_bEncodingDeclared ? ", the encoding the file declares"
                                           : "; the file declares no encoding, so it was read as UTF-8";
        } else {
            const char* pszExpatError = XML_ErrorString(XML_GetErrorCode(m_pParser));
            strWhat = pszExpatError != nullptr ? pszExpatError : "";
        }
        strError.Format("XML parse error near line %d: %s", LineOfByte(XML_GetCurrentByteIndex(m_pParser)),
                        strWhat.GetString());
        return FALSE;
    }
    if (!m_bSuspended && static_cast<long long>(m_nFed) - m_nLastEvent > static_cast<long long>(MAX_ITEM_BYTES)) {
        strError = "XML format error: an item of the file is too large";
        return FALSE;
    }
    return TRUE;
}

COpsxReader::EResult COpsxReader::ReadNext(CString& strError)
{
    strError.Empty();
    if (m_pParser == nullptr || !m_read) {
        if (!m_completed.empty())
            return READ_RECORD;
        return READ_END;
    }
    while (m_completed.empty()) {
        if (m_bSuspended) {
            m_bSuspended = FALSE;
            if (!AfterParse(XML_ResumeParser(m_pParser), strError)) {
                FreeParser();
                return READ_ERROR;
            }
            continue;
        }
        if (m_bAtEnd || (m_pStop != nullptr && m_pStop->load(std::memory_order_relaxed)))
            break;
        // The bytes of the chunk before stay with the parser until it has resumed
        // through them, so the buffer is refilled only now.
        m_nChunkStart += static_cast<long long>(m_chunk.size());
        m_nNewlinesBeforeChunk += int(m_chunkNewlines.size());
        m_chunkNewlines.clear();
        m_chunk.resize(CHUNK_BYTES);
        const long long nRead = m_read(m_chunk.data(), m_chunk.size());
        if (nRead < 0) {
            m_chunk.clear();
            strError = "Error reading file";
            FreeParser();
            return READ_ERROR;
        }
        m_chunk.resize(size_t(nRead));
        if (m_nChunkStart == 0 && nRead >= 2) {
            // A byte-order mark of UTF-16, or a zero byte beside the first character:
            // without a declaration the parser reads the file as UTF-16, not UTF-8.
            m_bUtf16Signature = (BYTE(m_chunk[0]) == 0xFE && BYTE(m_chunk[1]) == 0xFF) ||
                                (BYTE(m_chunk[0]) == 0xFF && BYTE(m_chunk[1]) == 0xFE) || m_chunk[0] == '\0' ||
                                m_chunk[1] == '\0';
        }
        if (nRead == 0) {
            // The file ends here; the parser is never told, so that a file cut short
            // keeps the records completed before the cut without an error.
            m_bAtEnd = TRUE;
            break;
        }
        // A line feed reaches the parser as a blank; the lines are counted for messages.
        char* const pChunk = m_chunk.data();
        const size_t nChunk = m_chunk.size();
        for (char* p = pChunk;
             (p = static_cast<char*>(std::memchr(p, '\n', nChunk - size_t(p - pChunk)))) != nullptr;) {
            m_chunkNewlines.push_back(size_t(p - pChunk));
            *p++ = ' ';
        }
        m_nFed += ULONGLONG(nRead);
        if (!AfterParse(XML_Parse(m_pParser, m_chunk.data(), int(nRead), XML_FALSE), strError)) {
            FreeParser();
            return READ_ERROR;
        }
    }
    return m_completed.empty() ? READ_END : READ_RECORD;
}

// ---- the handlers

void COpsxReader::NoteEvent()
{
    if (m_pParser != nullptr)
        m_nLastEvent = XML_GetCurrentByteIndex(m_pParser);
}

void COpsxReader::SetFormatError(LPCTSTR pszText)
{
    if (!m_strFormatError.IsEmpty())
        return;
    m_strFormatError = pszText;
    XML_StopParser(m_pParser, XML_FALSE);
}

void COpsxReader::OnXmlDeclaration(const char* pszEncoding)
{
    if (pszEncoding == nullptr)
        return;
    m_bEncodingDeclared = TRUE;
    m_strDeclaredEncoding = pszEncoding;
}

BOOL COpsxReader::OnUnknownEncoding(const char* pszName, int (&map)[256])
{
    m_bEncodingDeclared = TRUE;
    m_strDeclaredEncoding = pszName != nullptr ? pszName : "";
    m_pByteEncoding = COpsxByteEncoding::Find(pszName);
    if (m_pByteEncoding == nullptr)
        return FALSE;
    m_pByteEncoding->FillMap(map);
    return TRUE;
}

void COpsxReader::OnEntityDeclaration() { SetFormatError("entity declarations are not accepted"); }

BOOL COpsxReader::StartsRecord(int nDepth, int& nTLevel) const
{
    int nLevel = 1;
    while (nLevel < nDepth && m_levels[nLevel].strName != "data")
        ++nLevel;
    ++nLevel;
    while (nLevel < nDepth && m_levels[nLevel].strName != "t")
        ++nLevel;
    if (nLevel >= nDepth)
        return FALSE;
    nTLevel = nLevel;
    for (int i = nLevel + 1; i < nDepth; ++i)
        if (m_levels[i].strName == "record")
            return FALSE;
    return TRUE;
}

void COpsxReader::OnStartElement(const char* pszName, const char** attributes)
{
    NoteEvent();
    if (!m_strFormatError.IsEmpty())
        return;
    if (m_nDepth + 1 >= MAX_DEPTH) {
        SetFormatError("stack overflow");
        return;
    }
    ++m_nDepth;
    Level& level = m_levels[m_nDepth];
    ReadName(pszName, level.strName);
    // The level's texts are overwritten in place, so that their room is reused.
    size_t nAttributes = 0;
    for (const char** pAttribute = attributes; pAttribute[0] != nullptr && pAttribute[1] != nullptr;
         pAttribute += 2, ++nAttributes) {
        if (nAttributes == level.attributes.size())
            level.attributes.emplace_back();
        // A value is decoded where it is read into a record's value; the others are
        // numbers and the format's own words.
        ReadName(pAttribute[0], level.attributes[nAttributes].first);
        level.attributes[nAttributes].second = pAttribute[1];
    }
    level.attributes.resize(nAttributes);

    if (m_nVersion > 0) {
        int nTLevel = -1;
        if (level.strName == "record" && StartsRecord(m_nDepth, nTLevel)) {
            int nTid = 0;
            ReadWholeNumber(m_levels[nTLevel].Attribute("tid"), nTid);
            m_pCurrentRegister = nTid == 1                        ? m_doc.GetReg(kAnimalsRegister)
                                 : nTid == 2 && m_bImportContacts ? m_doc.GetReg(kContactsRegister)
                                                                  : nullptr;
            m_bInRecord = TRUE;
            m_nRecordLine = LineOfByte(XML_GetCurrentByteIndex(m_pParser));
            m_replacedBeforeRecord = m_textDecoder.GetReplacedCounts();
            m_droppedByRow.clear();
            m_rows.clear();
            m_groupStack.clear();
            m_nNextGroup = 1;
            m_bInValue = FALSE;
            m_nRecordLevel = m_nDepth;
        } else if (m_bInRecord && m_pCurrentRegister != nullptr) {
            if (level.strName == "f" && !m_bInValue) {
                // The first attribute of each name counts, trimmed; the others are
                // looked for in one pass.
                const CString* pFid = nullptr;
                const CString* pType = nullptr;
                const CString* pFormat = nullptr;
                const CString* pShort = nullptr;
                for (const auto& [strName, strValue] : level.attributes) {
                    const CString** ppFound = strName == "fid"      ? &pFid
                                              : strName == "type"   ? &pType
                                              : strName == "format" ? &pFormat
                                              : strName == "short"  ? &pShort
                                                                    : nullptr;
                    if (ppFound != nullptr && *ppFound == nullptr)
                        *ppFound = &strValue;
                }
                auto trimmed = [this](const CString* pValue) {
                    CString strValue;
                    if (pValue != nullptr)
                        m_textDecoder.DecodeText(pValue->Str(), CImportTextDecoder::CHARSET_UTF8, strValue);
                    strValue.Trim();
                    return strValue;
                };
                COpsxImportRow& row = m_rows.emplace_back();
                // A missing number reads as an empty one, and like any unreadable one as 0.
                if (pFid == nullptr || !ReadWholeNumber(*pFid, row.nFid))
                    row.nFid = 0;
                row.nGroup = m_groupStack.empty() ? 0 : m_groupStack.back();
                row.strType = trimmed(pType);
                if (row.strType.IsEmpty())
                    row.strType = GetOpsxDefaultType(row.nFid);
                row.strFormat = trimmed(pFormat);
                row.strShort = trimmed(pShort);
                m_bInValue = TRUE;
                m_valueText.Empty();
                m_nValueDropped = 0;
                m_textDecoder.BeginText(CImportTextDecoder::CHARSET_UTF8);
                m_nValueLevel = m_nDepth;
            } else if (level.strName == "g") {
                m_groupStack.push_back(m_nNextGroup++);
            }
        }
    } else if (m_nDepth == 0 && level.strName == "opsg") {
        int nVersion = 0;
        if (!ReadWholeNumber(level.Attribute("version"), nVersion))
            nVersion = 0;
        if (nVersion > 1) {
            m_nVersion = nVersion;
            m_strSource = level.Attribute("source");
            m_bFromKennora = m_strSource.CompareNoCase("kennora") == 0;
        } else {
            SetFormatError("invalid/unsupported version seen");
        }
    }
}

void COpsxReader::OnCharacterData(const char* pData, int nLength)
{
    NoteEvent();
    if (!m_strFormatError.IsEmpty() || !m_bInRecord || m_pCurrentRegister == nullptr || !m_bInValue)
        return;
    // The parser gives the file's characters in UTF-8, a value's text in parts (a
    // reference, a line) that the decoder joins; a character the program's text cannot
    // hold becomes "?" and is counted.
    m_textDecoder.DecodePiece(std::string_view(pData, size_t(nLength)), FALSE, m_valueText);
    DropBeyondLongestValue();
}

void COpsxReader::DropBeyondLongestValue()
{
    if (m_valueText.GetLength() <= MAX_VALUE_CHARS)
        return;
    m_nValueDropped += LengthAsRead(std::string_view(m_valueText.Str()).substr(size_t(MAX_VALUE_CHARS)));
    m_valueText.Truncate(MAX_VALUE_CHARS);
}

void COpsxReader::EndValue()
{
    m_bInValue = FALSE;
    m_nValueLevel = -1;
    m_textDecoder.DecodePiece(std::string_view(), TRUE, m_valueText);
    DropBeyondLongestValue();
    // The text already holds each character as the file's character set has it (the
    // character data came decoded and went into the code page one character at a time),
    // so the ISO-8859-15 byte mapping is not applied again here: it would turn a real
    // currency sign or one half from a UTF-8 or ISO-8859-1 file into a euro sign or an
    // "oe".
    // A carriage return (the reference &#013; the export writes for a line end) ends a
    // line; lines are kept with CR LF, as the program keeps them.
    // Without line ends the text read is the value as it is, handed over whole.
    CString strText;
    if (m_valueText.Str().find_first_of("\r\n") == std::string::npos) {
        strText = std::move(m_valueText);
    } else {
        for (const char ch : m_valueText.Str()) {
            if (ch == '\r' || ch == '\n')
                strText += "\r\n";
            else
                strText += ch;
        }
    }
    m_valueText.Empty();
    if (m_rows.empty())
        return;
    m_rows.back().strText = std::move(strText);
    if (m_rows.back().nFid < 0 && !m_bFromKennora)
        m_rows.pop_back();
    else if (m_nValueDropped > 0)
        m_droppedByRow.emplace_back(m_rows.size() - 1, m_nValueDropped);
}

void COpsxReader::EndRecord()
{
    CReg* pRegister = m_pCurrentRegister;
    m_pCurrentRegister = nullptr;
    m_bInRecord = FALSE;
    m_nRecordLevel = -1;
    if (m_bInValue) {
        SetFormatError("record terminated within field");
        return;
    }
    if (!m_groupStack.empty()) {
        SetFormatError("record terminated within group");
        return;
    }
    auto pRecord = std::make_unique<CImportOPSXCachedRecord>(pRegister->GetRegisterPosition());
    auto pTable = std::find_if(m_tables.begin(), m_tables.end(),
                               [pRegister](const auto& entry) { return entry.first == pRegister; });
    if (pTable == m_tables.end())
        pTable = m_tables.insert(m_tables.end(), {pRegister, GetOpsxFieldTable(*pRegister, TRUE)});
    const COpsxTable& table = pTable->second;
    const CEnt* pPrototype = pRegister->GetPrototype();
    std::vector<DroppedChars> dropped;
    auto droppedOfRow = m_droppedByRow.begin();
    for (size_t nRow = 0; nRow < m_rows.size(); ++nRow) {
        const COpsxImportRow& row = m_rows[nRow];
        while (droppedOfRow != m_droppedByRow.end() && droppedOfRow->first < nRow)
            ++droppedOfRow;
        const int nDropped =
            droppedOfRow != m_droppedByRow.end() && droppedOfRow->first == nRow ? droppedOfRow->second : 0;
        const auto pTableRow = std::find_if(table.begin(), table.end(),
                                            [&](const COpsxTableRow& entry) { return entry.nFid == row.nFid; });
        if (pTableRow == table.end()) {
            // A text only the record type's own rules read (the notes): the field it
            // goes to is the one they make of it alone.
            if (nDropped > 0 && pPrototype != nullptr) {
                CImportOPSXCachedRecord alone(pRecord->GetRegisterPosition());
                pPrototype->MergeImportedValues(m_pImporter, alone, COpsxImportRows{row});
                const CTextFieldVal* pLongest = nullptr;
                EField nLongestLink = field_none;
                for (INT_PTR i = 0; i < alone.GetCount(); ++i) {
                    const auto* pText = dynamic_cast<const CTextFieldVal*>(alone.GetValue(i));
                    if (pText != nullptr &&
                        (pLongest == nullptr || pText->m_value.GetLength() > pLongest->m_value.GetLength())) {
                        pLongest = pText;
                        nLongestLink = alone.GetLinkField(i);
                    }
                }
                if (pLongest != nullptr)
                    dropped.push_back({nLongestLink, pLongest->m_nField, nDropped});
            }
            continue;
        }
        const CReg* pValueRegister = pRegister;
        EField nField = pTableRow->nField;
        EField nLink = field_none;
        if (pTableRow->nSubField != field_none) {
            pValueRegister = pRegister->GetLinkedRegister(pTableRow->nField);
            nField = pTableRow->nSubField;
            nLink = pTableRow->nField;
        }
        if (pValueRegister == nullptr)
            continue;
        if (CFieldVal* pValue = MakeOpsxFieldValue(*pValueRegister, nField, row)) {
            // The value takes the place of one the field was given before.
            std::erase_if(dropped, [&](const DroppedChars& of) { return of.nLink == nLink && of.nField == nField; });
            if (nDropped > 0)
                dropped.push_back({nLink, nField, nDropped});
            pRecord->AddValue(pValue, nLink);
        }
    }
    if ((pPrototype == nullptr || pPrototype->MergeImportedValues(m_pImporter, *pRecord, m_rows)) &&
        pRecord->GetCount() > 0) {
        // The record's findings go with it, so that only those of the records imported
        // are told.
        COpsxRecordFindings& findings = m_completedFindings.emplace_back();
        findings.replaced = m_textDecoder.GetReplacedCounts() - m_replacedBeforeRecord;
        NoteCutTexts(*pRecord, *pRegister, dropped, findings.cutTexts);
        m_completed.push_back(std::move(pRecord));
        // The reading pauses here, so that at most one record waits.
        XML_StopParser(m_pParser, XML_TRUE);
    }
    m_rows.clear();
}

void COpsxReader::NoteCutTexts(const CImportOPSXCachedRecord& record, CReg& recordRegister,
                               const std::vector<DroppedChars>& dropped, std::vector<COpsxCutText>& cutTexts) const
{
    for (INT_PTR i = 0; i < record.GetCount(); ++i) {
        const auto* pText = dynamic_cast<const CTextFieldVal*>(record.GetValue(i));
        if (pText == nullptr || pText->IsNotSet())
            continue;
        COpsxCutText cut;
        cut.nLine = m_nRecordLine;
        cut.nLink = record.GetLinkField(i);
        cut.nField = pText->m_nField;
        cut.nKept = pText->m_value.GetLength();
        cut.nRead = cut.nKept;
        // The record type may put a field's value together anew from the texts read (the
        // notes, trimmed and joined): what was dropped of them is still missing from it.
        for (const DroppedChars& of : dropped)
            if (of.nLink == cut.nLink && of.nField == cut.nField)
                cut.nRead += of.nChars;
        // A tokenised field keeps its text trimmed and at most TOKENIZED_MAX_PLAIN long.
        const CReg* pValueRegister =
            cut.nLink == field_none ? &recordRegister : recordRegister.GetLinkedRegister(cut.nLink);
        if (pValueRegister != nullptr && pValueRegister->GetFieldTokenStore(cut.nField) != nullptr &&
            cut.nKept > TOKENIZED_MAX_PLAIN && TrimmedLength(pText->m_value) > TOKENIZED_MAX_PLAIN) {
            cut.nKept = TOKENIZED_MAX_PLAIN;
            cut.bFieldLimit = TRUE;
        }
        if (cut.nRead > cut.nKept)
            cutTexts.push_back(cut);
    }
}

void COpsxReader::OnEndElement(const char*)
{
    NoteEvent();
    if (!m_strFormatError.IsEmpty())
        return;
    if (m_bInRecord && m_pCurrentRegister != nullptr) {
        if (m_bInValue && m_nDepth == m_nValueLevel) {
            EndValue();
        } else if (m_levels[m_nDepth].strName == "g") {
            if (m_groupStack.empty())
                SetFormatError("invalid group end tag");
            else
                m_groupStack.pop_back();
        } else if (m_nDepth == m_nRecordLevel) {
            EndRecord();
        }
    } else if (m_bInRecord && m_nDepth == m_nRecordLevel) {
        // The end of a record that is skipped.
        m_bInRecord = FALSE;
        m_nRecordLevel = -1;
    }
    if (m_nDepth >= 0)
        --m_nDepth;
}
