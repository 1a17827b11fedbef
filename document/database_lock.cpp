#include "document/database_lock.h"

#include "foundation/file_messages.h"
#include "platform/core/file_facilities.h"
#include "platform/core/file_faults.h"
#include "platform/core/guarded_file_system.h"
#include "platform/core/linked_file.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <pwd.h>
#include <random>
#include <signal.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A mark is a few hundred bytes; anything longer is not one of ours, and is not read
// past this.
constexpr size_t kMarkReadLimit = 4096;
constexpr int kValueLimit = 200;
// A passing name (a mark being written) this old is not being written any more.
constexpr std::time_t kPassingNameAge = 60;
constexpr const char* kMarkTitle = "This file shows that a copy of Stirpex has the database beside it open.";

// ---- small system facts

std::string FirstLineOf(const char* pszPath)
{
    FILE* pFile = std::fopen(pszPath, "re");
    if (pFile == nullptr)
        return std::string();
    char line[256] = "";
    const bool bRead = std::fgets(line, sizeof line, pFile) != nullptr;
    std::fclose(pFile);
    if (!bRead)
        return std::string();
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

void FillUser(CDatabaseLockOwner& owner)
{
    passwd entry{};
    passwd* pFound = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &pFound) == 0 && pFound != nullptr) {
        owner.strUser = CStringFromUtf8(pFound->pw_name != nullptr ? pFound->pw_name : "");
        CString strFullName = CStringFromUtf8(pFound->pw_gecos != nullptr ? pFound->pw_gecos : "");
        const int nComma = strFullName.Find(',');
        if (nComma >= 0)
            strFullName = strFullName.Left(nComma);
        strFullName.Trim();
        owner.strFullName = strFullName;
    }
    if (owner.strUser.IsEmpty()) {
        const char* pszLogin = std::getenv("USER");
        if (pszLogin == nullptr || *pszLogin == '\0')
            pszLogin = std::getenv("LOGNAME");
        if (pszLogin != nullptr && *pszLogin != '\0')
            owner.strUser = CStringFromUtf8(pszLogin);
        else
            owner.strUser.Format("user %u", static_cast<unsigned>(::getuid()));
    }
}

CString NewKey()
{
    std::random_device random;
    CString strKey;
    for (int i = 0; i < 4; ++i)
        strKey.AppendFormat("%08x", static_cast<unsigned>(random()));
    return strKey;
}

// ---- the mark's text

bool IsControlByte(unsigned char ch) { return ch < 0x20 || ch == 0x7F; }

// A value as a line holds it: no line breaks or other control characters.
std::string MarkValue(const CString& strValue)
{
    std::string value = CStringToUtf8(strValue);
    for (char& ch : value) {
        if (IsControlByte(static_cast<unsigned char>(ch)))
            ch = ' ';
    }
    return value;
}

bool ParseNumber(const std::string& text, ULONGLONG& nValue)
{
    if (text.empty() || text.size() > 20)
        return false;
    ULONGLONG n = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9')
            return false;
        const ULONGLONG digit = static_cast<ULONGLONG>(ch - '0');
        if (n > (ULLONG_MAX - digit) / 10)
            return false;
        n = n * 10 + digit;
    }
    nValue = n;
    return true;
}

// ---- the marks this process holds

struct HeldMark {
    int fd = -1; // holds the advisory lock while the mark stands
    ULONGLONG nDevice = 0;
    ULONGLONG nInode = 0;
    int nShares = 0;
    unsigned long nEntry = 0;
};

std::map<std::string, HeldMark>& HeldMarks()
{
    // Never freed: locks in objects that outlive the program's end still look here.
    static auto* pMarks = new std::map<std::string, HeldMark>;
    static pid_t nProcess = ::getpid();
    // A child of this process (started to run another program, say) holds none of its
    // parent's marks: it neither shares nor removes them.
    if (nProcess != ::getpid()) {
        for (auto& [lockPath, mark] : *pMarks) {
            if (mark.fd >= 0)
                ::close(mark.fd);
        }
        pMarks->clear();
        nProcess = ::getpid();
    }
    return *pMarks;
}

unsigned long NextEntry()
{
    static unsigned long nEntry = 0;
    return ++nEntry;
}

bool SameInode(const std::string& path, ULONGLONG nDevice, ULONGLONG nInode)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && static_cast<ULONGLONG>(st.st_dev) == nDevice &&
           static_cast<ULONGLONG>(st.st_ino) == nInode;
}

// What stands at the name now, when it is still the file of that device and inode.
bool StillThere(const std::string& path, ULONGLONG nDevice, ULONGLONG nInode, CNameStatus& now)
{
    now = AfxLookAtName(path);
    return now.IsThere() && now.nDevice == nDevice && now.nInode == nInode;
}

// Removes the mark when it is still the one made here, and lets go of its advisory lock.
void RemoveMark(const std::string& lockPath, HeldMark& mark)
{
    if (CNameStatus now; StillThere(lockPath, mark.nDevice, mark.nInode, now))
        AfxRemoveName(lockPath, now);
    if (mark.fd >= 0)
        ::close(mark.fd);
    mark.fd = -1;
}

void ReleaseAllAtExit() { CDatabaseLock::ReleaseAll(); }

// ---- paths

std::string LockPathOf(LPCTSTR pszDatabasePath)
{
    return LinkedFilePath(Cp1252ToUtf8(pszDatabasePath != nullptr ? pszDatabasePath : "")) + CDatabaseLock::LOCK_SUFFIX;
}

// ---- making and reading marks

enum class EMade {
    Made,
    Exists,
    Failed
};

bool WriteAll(int fd, const std::string& text)
{
    if (const int err = AfxFileCallFault()) {
        errno = err;
        return false;
    }
    size_t nDone = 0;
    while (nDone < text.size()) {
        const ssize_t nWritten = ::write(fd, text.data() + nDone, text.size() - nDone);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return false;
        nDone += static_cast<size_t>(nWritten);
    }
    return ::fsync(fd) == 0 || errno == EINVAL;
}

// The passing name of a mark: "<mark>.<process>-<number>.tmp".
std::string PassingName(const std::string& lockPath, unsigned nPassing)
{
    return lockPath + "." + std::to_string(::getpid()) + "-" + std::to_string(nPassing) + ".tmp";
}

// The process whose passing name of the mark `markName` is `name`; 0 for any other name.
DWORD PassingProcess(const std::string& name, const std::string& markName)
{
    constexpr std::string_view kEnd = ".tmp";
    if (name.size() <= markName.size() + 1 + kEnd.size() || name.compare(0, markName.size(), markName) != 0 ||
        name[markName.size()] != '.' || name.compare(name.size() - kEnd.size(), kEnd.size(), kEnd) != 0)
        return 0;
    const std::string middle = name.substr(markName.size() + 1, name.size() - markName.size() - 1 - kEnd.size());
    const size_t nDash = middle.find('-');
    ULONGLONG nProcess = 0;
    ULONGLONG nNumber = 0;
    if (nDash == std::string::npos || !ParseNumber(middle.substr(0, nDash), nProcess) ||
        !ParseNumber(middle.substr(nDash + 1), nNumber) || nProcess == 0 || nProcess > 0x7FFFFFFF)
        return 0;
    return static_cast<DWORD>(nProcess);
}

// Removes the passing names that copies killed while they wrote their mark left beside it.
// One goes when its process is gone from this computer, no one holds its advisory lock
// (its maker takes it first) and nothing has written to it for a while: the last keeps
// the mark being written by a copy on another computer, whose process cannot be seen
// from here, where the file system does not share the lock.
void RemoveAbandonedPassingNames(const std::string& lockPath)
{
    const size_t nSlash = lockPath.find_last_of('/');
    const std::string folder = nSlash == std::string::npos ? std::string(".") : lockPath.substr(0, nSlash + 1);
    const std::string markName = nSlash == std::string::npos ? lockPath : lockPath.substr(nSlash + 1);
    DIR* pFolder = ::opendir(folder.c_str());
    if (pFolder == nullptr)
        return;
    const std::time_t oldest = std::time(nullptr) - kPassingNameAge;
    while (const dirent* pEntry = ::readdir(pFolder)) {
        const DWORD nProcess = PassingProcess(pEntry->d_name, markName);
        if (nProcess == 0 || CDatabaseLock::IsProcessRunning(nProcess, 0))
            continue;
        const std::string path = (nSlash == std::string::npos ? std::string() : folder) + pEntry->d_name;
        CNameStatus opened;
        const int fd = AfxOpenPlainFile(path, O_RDONLY, FALSE, &opened);
        if (fd < 0)
            continue;
        CNameStatus now;
        if (opened.nModifiedSeconds < static_cast<LONGLONG>(oldest) && AfxLockFileCall(fd, LOCK_EX | LOCK_NB) == 0 &&
            StillThere(path, opened.nDevice, opened.nInode, now))
            AfxRemoveName(path, now);
        ::close(fd);
    }
    ::closedir(pFolder);
}

// Makes the mark whole under a passing name and links it into place: only one copy can,
// and no copy ever reads it half-written. A file system without links gets the mark
// created exclusively instead. The advisory lock is taken before the mark shows.
EMade MakeMark(const std::string& lockPath, const std::string& text, HeldMark& made)
{
    static unsigned nPassing = 0;
    const std::string passing = PassingName(lockPath, ++nPassing);
    int fd = AfxCreateNewFile(passing, 0644);
    if (fd < 0)
        return EMade::Failed;
    // Every user who can reach the database may read who has it, whatever the umask.
    AfxSetModeCall(fd, 0644);
    AfxLockFileCall(fd, LOCK_EX | LOCK_NB);
    if (!WriteAll(fd, text)) {
        ::close(fd);
        ::unlink(passing.c_str());
        return EMade::Failed;
    }
    // Into place in one step that never replaces a mark standing there.
    const BOOL bMoved = AfxRenameNoReplace(passing, lockPath);
    const int nMoveError = errno;
    if (!bMoved)
        ::unlink(passing.c_str());
    if (!bMoved && nMoveError == EEXIST) {
        ::close(fd);
        return EMade::Exists;
    }
    if (!bMoved) {
        ::close(fd);
        if (nMoveError != ENOTSUP && nMoveError != EMLINK)
            return EMade::Failed;
        // Neither a rename that refuses a name standing nor links here: the mark is
        // created in place, the lock taken before it is written.
        fd = AfxCreateNewFile(lockPath, 0644);
        if (fd < 0)
            return errno == EEXIST ? EMade::Exists : EMade::Failed;
        AfxSetModeCall(fd, 0644);
        AfxLockFileCall(fd, LOCK_EX | LOCK_NB);
        if (!WriteAll(fd, text)) {
            ::close(fd);
            ::unlink(lockPath.c_str());
            return EMade::Failed;
        }
    }
    struct stat st {};
    ::fstat(fd, &st);
    made.fd = fd;
    made.nDevice = static_cast<ULONGLONG>(st.st_dev);
    made.nInode = static_cast<ULONGLONG>(st.st_ino);
    return EMade::Made;
}

// An existing mark, open to look at: what it says and how its advisory lock was found.
// When the lock was free, `fd` holds it now.
struct FoundMark {
    int fd = -1;
    CDatabaseLockOwner owner;
    CDatabaseLock::EAdvisory advisory = CDatabaseLock::ADVISORY_UNKNOWN;
    ULONGLONG nDevice = 0;
    ULONGLONG nInode = 0;

    FoundMark() = default;
    FoundMark(const FoundMark&) = delete;
    FoundMark& operator=(const FoundMark&) = delete;
    ~FoundMark()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// FALSE when there is no mark (any more). A mark that cannot be opened (another user's
// that this one may not read) stands all the same, naming no one, as does anything under
// the mark's name that is not a plain file: a fifo, say, is never waited on.
bool FindMark(const std::string& lockPath, FoundMark& found)
{
    CNameStatus standing;
    found.fd = AfxOpenPlainFile(lockPath, O_RDONLY, FALSE, &standing);
    if (found.fd < 0) {
        if (!standing.IsThere() || standing.kind == CNameStatus::UNKNOWN) {
            // Looked at once more: it may have gone meanwhile.
            standing = AfxLookAtName(lockPath);
            if (!standing.IsThere() || standing.kind == CNameStatus::UNKNOWN)
                return false;
        }
        found.nDevice = standing.nDevice;
        found.nInode = standing.nInode;
        return true;
    }
    found.nDevice = standing.nDevice;
    found.nInode = standing.nInode;
    std::string text;
    std::vector<char> buffer(kMarkReadLimit);
    while (text.size() < kMarkReadLimit) {
        const ssize_t nRead = ::read(found.fd, buffer.data(), kMarkReadLimit - text.size());
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead <= 0)
            break;
        text.append(buffer.data(), static_cast<size_t>(nRead));
    }
    found.owner = CDatabaseLockOwner::ParseMark(text);
    if (AfxLockFileCall(found.fd, LOCK_EX | LOCK_NB) == 0)
        found.advisory = CDatabaseLock::ADVISORY_FREE;
    else if (errno == EWOULDBLOCK)
        found.advisory = CDatabaseLock::ADVISORY_BUSY;
    return true;
}

// The state of the mark found, and whether it is still the one at the path.
CDatabaseLock::EState JudgeMark(const FoundMark& found, const CDatabaseLockOwner& here)
{
    return CDatabaseLock::IsMarkLive(found.owner, here, found.advisory) ? CDatabaseLock::LOCK_HELD
                                                                        : CDatabaseLock::LOCK_STALE;
}

// The start of a process (clock ticks from the boot) from the process table, and
// whether it has ended (a zombie); FALSE when the table does not say.
bool ReadProcessStart(DWORD nProcess, ULONGLONG& nStart, bool& bEnded)
{
    if (nProcess == 0)
        return false;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%u/stat", static_cast<unsigned>(nProcess));
    FILE* pFile = std::fopen(path, "re");
    if (pFile == nullptr)
        return false;
    char buffer[1024] = "";
    const size_t nRead = std::fread(buffer, 1, sizeof buffer - 1, pFile);
    std::fclose(pFile);
    buffer[nRead] = '\0';
    // The name in brackets may hold anything: the fields start after its last ')'.
    const char* p = std::strrchr(buffer, ')');
    if (p == nullptr)
        return false;
    ++p;
    // After the name: the state (field 3), then fields 4 to 21, then the start time.
    for (int nField = 3; nField <= 22; ++nField) {
        while (*p == ' ')
            ++p;
        if (*p == '\0')
            return false;
        if (nField == 3)
            bEnded = *p == 'Z' || *p == 'X';
        if (nField == 22) {
            nStart = std::strtoull(p, nullptr, 10);
            return true;
        }
        while (*p != ' ' && *p != '\0')
            ++p;
    }
    return false;
}

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

} // namespace

// ---- CDatabaseLockOwner

CDatabaseLockOwner CDatabaseLockOwner::ThisProcess()
{
    CDatabaseLockOwner owner;
    FillUser(owner);
    char host[256] = "";
    if (::gethostname(host, sizeof host - 1) == 0)
        owner.strHost = CStringFromUtf8(host);
    if (owner.strHost.IsEmpty())
        owner.strHost = "localhost";
    std::string machine = FirstLineOf("/etc/machine-id");
    if (machine.empty())
        machine = FirstLineOf("/var/lib/dbus/machine-id");
    owner.strMachine = CStringFromUtf8(machine);
    owner.strBoot = CStringFromUtf8(FirstLineOf("/proc/sys/kernel/random/boot_id"));
    owner.nProcess = static_cast<DWORD>(::getpid());
    owner.nProcessStart = CDatabaseLock::GetProcessStart(owner.nProcess);
    owner.nOpened = static_cast<LONGLONG>(std::time(nullptr));
    owner.strKey = NewKey();
    return owner;
}

std::string CDatabaseLockOwner::FormatMark() const
{
    std::string text = kMarkTitle;
    text += '\n';
    auto line = [&text](const char* pszName, const std::string& value) {
        text += pszName;
        text += '=';
        text += value;
        text += '\n';
    };
    line("user", MarkValue(strUser));
    line("name", MarkValue(strFullName));
    line("host", MarkValue(strHost));
    line("machine", MarkValue(strMachine));
    line("boot", MarkValue(strBoot));
    line("process", std::to_string(nProcess));
    line("started", std::to_string(nProcessStart));
    line("opened", std::to_string(nOpened));
    line("key", MarkValue(strKey));
    return text;
}

CDatabaseLockOwner CDatabaseLockOwner::ParseMark(const std::string& text)
{
    CDatabaseLockOwner owner;
    size_t nStart = 0;
    while (nStart < text.size() && nStart < kMarkReadLimit) {
        size_t nEnd = text.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = text.size();
        std::string line = text.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t nEquals = line.find('=');
        if (nEquals == std::string::npos)
            continue;
        const std::string name = line.substr(0, nEquals);
        CString strValue = CStringFromUtf8(line.substr(nEquals + 1));
        if (strValue.GetLength() > kValueLimit)
            strValue = strValue.Left(kValueLimit);
        for (int i = 0; i < strValue.GetLength(); ++i) {
            if (IsControlByte(static_cast<unsigned char>(strValue[i])))
                strValue.SetAt(i, ' ');
        }
        strValue.Trim();
        ULONGLONG nNumber = 0;
        const bool bNumber = ParseNumber(CStringToUtf8(strValue), nNumber);
        if (name == "user")
            owner.strUser = strValue;
        else if (name == "name")
            owner.strFullName = strValue;
        else if (name == "host")
            owner.strHost = strValue;
        else if (name == "machine")
            owner.strMachine = strValue;
        else if (name == "boot")
            owner.strBoot = strValue;
        else if (name == "process" && bNumber && nNumber <= 0x7FFFFFFF)
            owner.nProcess = static_cast<DWORD>(nNumber);
        else if (name == "started" && bNumber)
            owner.nProcessStart = nNumber;
        else if (name == "opened" && bNumber && nNumber <= 0x7FFFFFFFFFFFFFFFULL)
            owner.nOpened = static_cast<LONGLONG>(nNumber);
        else if (name == "key")
            owner.strKey = strValue;
    }
    return owner;
}

BOOL CDatabaseLockOwner::IsSameComputer(const CDatabaseLockOwner& other) const
{
    if (strHost.CompareNoCase(other.strHost) != 0)
        return FALSE;
    return strMachine.IsEmpty() || other.strMachine.IsEmpty() || strMachine == other.strMachine;
}

CString CDatabaseLockOwner::Describe(const CDatabaseLockOwner& here) const
{
    if (!IsReadable())
        return "another copy whose mark cannot be read";
    CString strText;
    if (!strFullName.IsEmpty() && strFullName != strUser)
        strText.Format("%s (%s)", strFullName.GetString(), strUser.GetString());
    else
        strText = strUser.IsEmpty() ? CString("an unknown user") : strUser;
    if (IsSameComputer(here))
        strText += " on this computer";
    else
        strText += " on the computer " + strHost;
    if (nOpened > 0) {
        // Seconds since 1970 as the file times count them: 100 ns since 1601.
        const ULONGLONG nTicks = (static_cast<ULONGLONG>(nOpened) + 11644473600ULL) * 10000000ULL;
        FILETIME opened;
        opened.dwLowDateTime = static_cast<DWORD>(nTicks & 0xFFFFFFFFu);
        opened.dwHighDateTime = static_cast<DWORD>(nTicks >> 32);
        try {
            strText += ", since " + FormatFileTime(opened, 0);
        } catch (CException* pException) {
            AfxCatchGuard caught(pException);
        }
    }
    return strText;
}

// ---- CDatabaseLock

CDatabaseLock::CDatabaseLock(CDatabaseLock&& other) noexcept
    : m_nEntry(other.m_nEntry), m_strLockPath(std::move(other.m_strLockPath)),
      m_strDatabasePath(std::move(other.m_strDatabasePath))
{
    other.m_nEntry = 0;
    other.m_strLockPath.clear();
    other.m_strDatabasePath.Empty();
}

CDatabaseLock& CDatabaseLock::operator=(CDatabaseLock&& other) noexcept
{
    if (this == &other)
        return *this;
    Release();
    m_nEntry = other.m_nEntry;
    m_strLockPath = std::move(other.m_strLockPath);
    m_strDatabasePath = std::move(other.m_strDatabasePath);
    other.m_nEntry = 0;
    other.m_strLockPath.clear();
    other.m_strDatabasePath.Empty();
    return *this;
}

CString CDatabaseLock::GetLockPath(LPCTSTR pszDatabasePath) { return CStringFromUtf8(LockPathOf(pszDatabasePath)); }

BOOL CDatabaseLock::Acquire(LPCTSTR pszDatabasePath, CDatabaseLockOwner* pOwner)
{
    // What this lock held goes last: the same file stays marked throughout.
    CDatabaseLock previous(std::move(*this));
    const std::string lockPath = LockPathOf(pszDatabasePath);
    auto& marks = HeldMarks();
    if (auto it = marks.find(lockPath); it != marks.end()) {
        ++it->second.nShares;
        m_nEntry = it->second.nEntry;
        m_strLockPath = lockPath;
        m_strDatabasePath = pszDatabasePath;
        return TRUE;
    }
    RemoveAbandonedPassingNames(lockPath);
    const CDatabaseLockOwner here = CDatabaseLockOwner::ThisProcess();
    const std::string text = here.FormatMark();
    constexpr int kAttempts = 5;
    for (int nAttempt = 0; nAttempt < kAttempts; ++nAttempt) {
        HeldMark made;
        const EMade result = MakeMark(lockPath, text, made);
        if (result == EMade::Made) {
            static bool bExitHandler = false;
            if (!bExitHandler)
                bExitHandler = std::atexit(&ReleaseAllAtExit) == 0;
            made.nShares = 1;
            made.nEntry = NextEntry();
            marks[lockPath] = made;
            m_nEntry = made.nEntry;
            m_strLockPath = lockPath;
            m_strDatabasePath = pszDatabasePath;
            return TRUE;
        }
        // No mark can be made here (a folder that cannot be written): only a mark that is
        // there already can stop the open.
        FoundMark found;
        if (!FindMark(lockPath, found)) {
            if (result == EMade::Failed)
                return TRUE;
            continue;
        }
        // A mark being made where there are no links, or taken over by another copy: a
        // moment later it says who made it.
        if ((!found.owner.IsReadable() || found.advisory == ADVISORY_BUSY) && nAttempt + 1 < kAttempts) {
            Pause();
            if (!SameInode(lockPath, found.nDevice, found.nInode) || !found.owner.IsReadable())
                continue;
        }
        if (JudgeMark(found, here) == LOCK_HELD) {
            if (pOwner != nullptr)
                *pOwner = found.owner;
            return FALSE;
        }
        if (result == EMade::Failed)
            return TRUE;
        // Stale: taken away while its advisory lock is held here, so that two copies
        // taking it over at once cannot remove each other's new mark.
        if (CNameStatus now; StillThere(lockPath, found.nDevice, found.nInode, now))
            AfxRemoveName(lockPath, now);
    }
    // Marks that keep coming and going: another copy is busy with this database.
    FoundMark found;
    if (FindMark(lockPath, found)) {
        if (pOwner != nullptr)
            *pOwner = found.owner;
        return FALSE;
    }
    return TRUE;
}

BOOL CDatabaseLock::IsHeld() const
{
    if (m_nEntry == 0)
        return FALSE;
    const auto& marks = HeldMarks();
    const auto it = marks.find(m_strLockPath);
    return it != marks.end() && it->second.nEntry == m_nEntry;
}

void CDatabaseLock::Release()
{
    if (m_nEntry == 0)
        return;
    auto& marks = HeldMarks();
    auto it = marks.find(m_strLockPath);
    if (it != marks.end() && it->second.nEntry == m_nEntry && --it->second.nShares <= 0) {
        RemoveMark(it->first, it->second);
        marks.erase(it);
    }
    m_nEntry = 0;
    m_strLockPath.clear();
    m_strDatabasePath.Empty();
}

void CDatabaseLock::ReleaseAll()
{
    auto& marks = HeldMarks();
    for (auto& [lockPath, mark] : marks)
        RemoveMark(lockPath, mark);
    marks.clear();
}

CDatabaseLock::EState CDatabaseLock::Probe(LPCTSTR pszDatabasePath, CDatabaseLockOwner* pOwner)
{
    const std::string lockPath = LockPathOf(pszDatabasePath);
    if (HeldMarks().count(lockPath) != 0)
        return LOCK_OURS;
    FoundMark found;
    if (!FindMark(lockPath, found))
        return LOCK_FREE;
    if (pOwner != nullptr)
        *pOwner = found.owner;
    return JudgeMark(found, CDatabaseLockOwner::ThisProcess());
}

BOOL CDatabaseLock::IsMarkLive(const CDatabaseLockOwner& mark, const CDatabaseLockOwner& here, EAdvisory advisory)
{
    if (!mark.IsReadable() || !mark.IsSameComputer(here))
        return TRUE;
    // The computer has started again since: every copy of that time has ended.
    if (!mark.strBoot.IsEmpty() && !here.strBoot.IsEmpty() && mark.strBoot != here.strBoot)
        return FALSE;
    // Its maker holds the advisory lock as long as it runs, whatever process numbers a
    // sandbox gives it.
    if (advisory == ADVISORY_BUSY)
        return TRUE;
    // A mark of this very process that it no longer holds is a leftover.
    if (mark.nProcess == here.nProcess && (mark.nProcessStart == here.nProcessStart || mark.nProcessStart == 0))
        return FALSE;
    return IsProcessRunning(mark.nProcess, mark.nProcessStart);
}

ULONGLONG CDatabaseLock::GetProcessStart(DWORD nProcess)
{
    ULONGLONG nStart = 0;
    bool bEnded = false;
    return ReadProcessStart(nProcess, nStart, bEnded) && !bEnded ? nStart : 0;
}

BOOL CDatabaseLock::IsProcessRunning(DWORD nProcess, ULONGLONG nStart)
{
    if (nProcess == 0 || nProcess > 0x7FFFFFFF)
        return FALSE;
    if (::kill(static_cast<pid_t>(nProcess), 0) != 0 && errno == ESRCH)
        return FALSE;
    ULONGLONG nNow = 0;
    bool bEnded = false;
    // Without the process table only the number can tell.
    if (!ReadProcessStart(nProcess, nNow, bEnded))
        return TRUE;
    // A process that has ended but is not yet collected by its parent runs no more; one
    // that started at another time is another process under the same number.
    return !bEnded && (nStart == 0 || nNow == nStart);
}
