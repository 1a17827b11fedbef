#include "document/version_ledger.h"

#include "platform/core/linked_file.h"
#include "platform/core/save_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <zlib.h>

namespace {

const char* const kFirstLine = "Stirpex previous versions 1";
const char* const kSuffix = ".versions";

// Longer records are no record of ours: nine versions take a few hundred bytes.
constexpr std::streamsize kLargestRecord = 64 * 1024;

// The longest file name a record may have: the file system's 255 bytes, less what the
// save file adds to it for its temporary name.
constexpr size_t kLongestName = 255 - 12;

size_t NativeLength(const CString& strName) { return Cp1252ToUtf8(strName).size(); }

} // namespace

CString CVersionLedger::GetLedgerPath(LPCTSTR pszDatabasePath)
{
    const CString strPath = LinkedFilePath(pszDatabasePath);
    const int nSeparator = strPath.ReverseFind('/');
    const CString strFolder = strPath.Left(nSeparator + 1);
    const CString strName = strPath.Mid(nSeparator + 1);
    if (NativeLength(strName) + std::strlen(kSuffix) <= kLongestName)
        return strFolder + strName + kSuffix;
    // The name's start, and a checksum of the whole name that tells it from another
    // name starting so.
    const std::string native = Cp1252ToUtf8(strName);
    char szChecksum[16];
    std::snprintf(szChecksum, sizeof szChecksum, "~%08lx",
                  ::crc32(0L, reinterpret_cast<const Bytef*>(native.data()), static_cast<uInt>(native.size())));
    CString strStart = strName;
    while (!strStart.IsEmpty() &&
           NativeLength(strStart) + std::strlen(szChecksum) + std::strlen(kSuffix) > kLongestName)
        strStart.Truncate(strStart.GetLength() - 1);
    return strFolder + strStart + szChecksum + kSuffix;
}

void CVersionLedger::Load(LPCTSTR pszDatabasePath)
{
    m_entries.clear();
    std::ifstream file(Cp1252ToUtf8(GetLedgerPath(pszDatabasePath)), std::ios::binary);
    if (!file)
        return;
    std::string text(size_t(kLargestRecord), '\0');
    file.read(text.data(), kLargestRecord);
    text.resize(size_t(file.gcount()));
    if (file.gcount() == kLargestRecord)
        return;
    Parse(CString(text.c_str()));
}

void CVersionLedger::Parse(const CString& strText)
{
    m_entries.clear();
    int nStart = 0;
    BOOL bFirst = TRUE;
    while (nStart < strText.GetLength()) {
        int nEnd = strText.Find('\n', nStart);
        if (nEnd < 0)
            nEnd = strText.GetLength();
        CString strLine = strText.Mid(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        strLine.TrimRight("\r");
        if (bFirst) {
            if (strLine != kFirstLine)
                return;
            bFirst = FALSE;
            continue;
        }
        const int nSpace = strLine.Find(' ');
        if (nSpace <= 0 || nSpace > 9)
            continue;
        Found entry;
        const CString strNumber = strLine.Left(nSpace);
        if (strNumber.SpanIncluding("0123456789") != strNumber)
            continue;
        entry.nNumber = unsigned(std::strtoul(strNumber, nullptr, 10));
        if (entry.nNumber == 0 || !entry.identity.ParseText(strLine.Mid(nSpace + 1)))
            continue;
        m_entries.push_back(entry);
    }
}

CString CVersionLedger::FormatText() const
{
    CString strText = CString(kFirstLine) + "\n";
    for (const Found& entry : m_entries) {
        CString strLine;
        strLine.Format("%u %s\n", entry.nNumber, LPCTSTR(entry.identity.FormatText()));
        strText += strLine;
    }
    return strText;
}

void CVersionLedger::Store(LPCTSTR pszDatabasePath) const
{
    const CString strText = FormatText();
    CSaveFile file(GetLedgerPath(pszDatabasePath));
    file.Write(LPCTSTR(strText), UINT(strText.GetLength()));
    file.Close();
}

CVersionLedger::Found CVersionLedger::Find(LPCTSTR pszPath) const
{
    Found found;
    CFileIdentity marks;
    if (m_entries.empty() || !marks.ReadMarksFrom(pszPath))
        return found;
    for (const Found& entry : m_entries) {
        if (marks.IsUntouchedSince(entry.identity))
            return entry;
    }
    CFileIdentity whole;
    if (!whole.ReadFrom(pszPath))
        return found;
    for (const Found& entry : m_entries) {
        if (whole.HasSameContents(entry.identity)) {
            found.nNumber = entry.nNumber;
            found.identity = whole;
            return found;
        }
    }
    return found;
}

unsigned CVersionLedger::Add(const CFileIdentity& identity)
{
    unsigned nNumber = 0;
    for (const Found& entry : m_entries)
        nNumber = std::max(nNumber, entry.nNumber);
    m_entries.push_back({nNumber + 1, identity});
    return nNumber + 1;
}

void CVersionLedger::Carry(const Found& found)
{
    if (found.nNumber != 0)
        m_entries.push_back(found);
}
