#include "document/version_ledger.h"

#include "platform/core/file_facilities.h"
#include "platform/core/guarded_file_system.h"
#include "platform/core/linked_file.h"
#include "platform/core/save_file.h"
#include "platform/core/scope_exit.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

const char* const kFirstLine = "Stirpex previous versions 2";
// An older build's record: its lines name no places.
const char* const kFirstLineWithoutPlaces = "Stirpex previous versions 1";
const char* const kSuffix = ".versions";

// Longer records are no record of ours: nine versions take a few hundred bytes.
constexpr size_t kLargestRecord = 64 * 1024;

// What the save file adds to the record's name for its temporary name: the record's
// name is that much shorter than the folder's longest.
constexpr size_t kTemporaryMark = 12;

size_t NativeLength(const CString& strName) { return Cp1252ToUtf8(strName).size(); }

} // namespace

CString CVersionLedger::GetPathBeside(LPCTSTR pszPath, LPCTSTR pszSuffix, size_t nLongest)
{
    const CString strPath(pszPath);
    const int nSeparator = strPath.ReverseFind('/');
    const CString strFolder = strPath.Left(nSeparator + 1);
    const CString strName = strPath.Mid(nSeparator + 1);
    const size_t nSuffix = NativeLength(pszSuffix);
    if (nLongest == 0)
        nLongest = AfxLongestNameIn(pszPath);
    if (NativeLength(strName) + nSuffix <= nLongest)
        return strFolder + strName + pszSuffix;
    // The name's start, and a checksum of the whole name that tells it from another
    // name starting so.
    const std::string native = Cp1252ToUtf8(strName);
    char szChecksum[16];
    std::snprintf(szChecksum, sizeof szChecksum, "~%08lx",
                  ::crc32(0L, reinterpret_cast<const Bytef*>(native.data()), static_cast<uInt>(native.size())));
    CString strStart = strName;
    while (!strStart.IsEmpty() && NativeLength(strStart) + std::strlen(szChecksum) + nSuffix > nLongest)
        strStart.Truncate(strStart.GetLength() - 1);
    return strFolder + strStart + szChecksum + pszSuffix;
}

CString CVersionLedger::GetLedgerPath(LPCTSTR pszDatabasePath)
{
    const CString strDatabase = LinkedFilePath(pszDatabasePath);
    return GetPathBeside(strDatabase, kSuffix, AfxLongestNameIn(strDatabase) - kTemporaryMark);
}

namespace {

// Why a record cannot be used, in the program's words.
CString CannotBeUsed(const CString& strRecord, int nError)
{
    CFileException error(CFileException::OsErrorToException(nError), nError, strRecord);
    return error.GetMessageText();
}

} // namespace

BOOL CVersionLedger::Load(LPCTSTR pszDatabasePath, CString* pstrWhyNot)
{
    m_entries.clear();
    const CString strRecord = GetLedgerPath(pszDatabasePath);
    auto unusable = [&](const CString& strWhy) {
        if (pstrWhyNot != nullptr)
            *pstrWhyNot = strWhy;
        return FALSE;
    };
    // Never through a link at its name (the next record written replaces the link), never
    // waiting on a pipe, and nothing but a plain file is read.
    CNameStatus found;
    const int fd = AfxOpenPlainFile(Cp1252ToUtf8(strRecord), O_RDONLY, FALSE, &found);
    if (fd < 0) {
        const int nError = errno;
        if (!found.IsThere() || found.kind == CNameStatus::LINK)
            return TRUE;
        // A folder, a pipe, a device, a socket: no record, and none can be written there.
        if (!found.IsPlainFile() && found.kind != CNameStatus::UNKNOWN)
            return unusable(strRecord + " is " + found.DescribeInTheWay() + ".");
        return unusable(CannotBeUsed(strRecord, nError));
    }
    ScopeExit closeFile([fd] { ::close(fd); });
    std::string text(size_t(kLargestRecord), '\0');
    size_t nRead = 0;
    while (nRead < text.size()) {
        const ssize_t nBytes = ::read(fd, text.data() + nRead, text.size() - nRead);
        if (nBytes < 0 && errno == EINTR)
            continue;
        if (nBytes < 0)
            return unusable(CannotBeUsed(strRecord, errno));
        if (nBytes == 0)
            break;
        nRead += size_t(nBytes);
    }
    if (nRead == text.size())
        return unusable(strRecord + " is too large to be the record of the previous versions.");
    text.resize(nRead);
    Parse(CString(text.c_str()));
    return TRUE;
}

namespace {

// The places of a line: "-" (not known) or a list such as "2" or "3,3~", each place at
// most once. FALSE for anything else.
bool ParsePlaces(const CString& strPlaces, unsigned& nPlaces)
{
    nPlaces = 0;
    if (strPlaces == "-")
        return true;
    int nStart = 0;
    while (nStart <= strPlaces.GetLength()) {
        int nEnd = strPlaces.Find(',', nStart);
        if (nEnd < 0)
            nEnd = strPlaces.GetLength();
        const CString strPlace = strPlaces.Mid(nStart, nEnd - nStart);
        if (strPlace.GetLength() < 1 || strPlace.GetLength() > 2 || strPlace[0] < '1' || strPlace[0] > '9' ||
            (strPlace.GetLength() == 2 && strPlace[1] != '~'))
            return false;
        const int nVersion = strPlace[0] - '0';
        const unsigned nPlace =
            strPlace.GetLength() == 2 ? CVersionLedger::HeldPlaceOf(nVersion) : CVersionLedger::PlaceOf(nVersion);
        if ((nPlaces & nPlace) != 0)
            return false;
        nPlaces |= nPlace;
        nStart = nEnd + 1;
    }
    return true;
}

CString FormatPlaces(unsigned nPlaces)
{
    CString strPlaces;
    for (int nVersion = 1; nVersion <= 9; ++nVersion) {
        for (const unsigned nPlace : {CVersionLedger::PlaceOf(nVersion), CVersionLedger::HeldPlaceOf(nVersion)}) {
            if ((nPlaces & nPlace) == 0)
                continue;
            if (!strPlaces.IsEmpty())
                strPlaces += ",";
            strPlaces += char('0' + nVersion);
            if (nPlace == CVersionLedger::HeldPlaceOf(nVersion))
                strPlaces += "~";
        }
    }
    return strPlaces.IsEmpty() ? CString("-") : strPlaces;
}

} // namespace

void CVersionLedger::Parse(const CString& strText)
{
    m_entries.clear();
    int nStart = 0;
    int nFormat = 0;
    while (nStart < strText.GetLength()) {
        int nEnd = strText.Find('\n', nStart);
        if (nEnd < 0)
            nEnd = strText.GetLength();
        CString strLine = strText.Mid(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        strLine.TrimRight("\r");
        if (nFormat == 0) {
            if (strLine == kFirstLine)
                nFormat = 2;
            else if (strLine == kFirstLineWithoutPlaces)
                nFormat = 1;
            else
                return;
            continue;
        }
        const int nSpace = strLine.Find(' ');
        if (nSpace <= 0 || nSpace > 9)
            continue;
        Found entry;
        const CString strNumber = strLine.Left(nSpace);
        if (strNumber.SpanIncluding("0123456789") != strNumber || strNumber[0] == '0')
            continue;
        entry.nNumber = unsigned(std::strtoul(strNumber, nullptr, 10));
        CString strIdentity = strLine.Mid(nSpace + 1);
        if (nFormat == 2) {
            const int nPlacesEnd = strIdentity.Find(' ');
            if (nPlacesEnd <= 0 || !ParsePlaces(strIdentity.Left(nPlacesEnd), entry.nPlaces))
                continue;
            strIdentity = strIdentity.Mid(nPlacesEnd + 1);
        }
        if (!entry.identity.ParseText(strIdentity))
            continue;
        m_entries.push_back(entry);
    }
}

CString CVersionLedger::FormatText() const
{
    CString strText = CString(kFirstLine) + "\n";
    for (const Found& entry : m_entries) {
        CString strLine;
        strLine.Format("%u %s %s\n", entry.nNumber, LPCTSTR(FormatPlaces(entry.nPlaces)),
                       LPCTSTR(entry.identity.FormatText()));
        strText += strLine;
    }
    return strText;
}

void CVersionLedger::Store(LPCTSTR pszDatabasePath) const
{
    const CString strText = FormatText();
    // The record may be read by whoever may read the database, and written by whoever may
    // write it; no more.
    const CNameStatus database = AfxLookAtName(LinkedFilePath(pszDatabasePath));
    const unsigned nMode = database.IsPlainFile() ? database.nMode & 0666 : 0666;
    CSaveFile file;
    CFileException error;
    if (!file.OpenReplacingLink(GetLedgerPath(pszDatabasePath), &error, nMode))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
    if (database.IsPlainFile() && AfxSetModeCall(file.GetDescriptor(), nMode) != 0) {
        const int nError = errno;
        file.Abort();
        CFileException::ThrowErrno(nError, GetLedgerPath(pszDatabasePath));
    }
    file.Write(LPCTSTR(strText), UINT(strText.GetLength()));
    file.Close();
}

CVersionLedger::Found CVersionLedger::Find(LPCTSTR pszPath, unsigned nPlace) const
{
    Found found;
    auto mayBe = [nPlace](const Found& entry) { return entry.nPlaces == 0 || (entry.nPlaces & nPlace) != 0; };
    if (std::none_of(m_entries.begin(), m_entries.end(), mayBe))
        return found;
    CFileIdentity marks;
    if (!marks.ReadMarksFrom(pszPath))
        return found;
    for (const Found& entry : m_entries) {
        if (entry.nPlaces != 0 && (entry.nPlaces & nPlace) != 0 && marks.IsUntouchedSince(entry.identity))
            return entry;
    }
    // A link at the name is no version: never followed.
    CFileIdentity whole;
    if (!whole.ReadFrom(pszPath, FALSE))
        return found;
    for (const Found& entry : m_entries) {
        if (!mayBe(entry) || !whole.HasSameContents(entry.identity))
            continue;
        // A line without places names one file only: this one, as it was.
        if (entry.nPlaces == 0 && !whole.IsUntouchedSince(entry.identity))
            continue;
        found = entry;
        found.identity = whole;
        return found;
    }
    return found;
}

unsigned CVersionLedger::Add(const CFileIdentity& identity, unsigned nPlaces)
{
    unsigned nNumber = 0;
    for (const Found& entry : m_entries)
        nNumber = std::max(nNumber, entry.nNumber);
    m_entries.push_back({nNumber + 1, identity, nPlaces});
    return nNumber + 1;
}

void CVersionLedger::Carry(const Found& found, unsigned nPlaces)
{
    if (found.nNumber != 0)
        m_entries.push_back({found.nNumber, found.identity, nPlaces});
}
