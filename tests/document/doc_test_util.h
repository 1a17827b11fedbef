// Helpers of the document tests: a database stored to bytes and read back, and the
// message boxes answered from a script while their texts and captions are kept.
#pragma once

#include "document/document_hooks.h"
#include "document/document_program.h"
#include "document/kn_doc.h"
#include "document/previous_versions.h"
#include "document/version_ledger.h"
#include "platform/core/byte_order.h"
#include "platform/core/mem_file.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/view.h"
#include "tests/storage/archive_test_util.h"
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <ctime>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

// The text of the first question of every new database ("New Database").
inline constexpr const char* kNewDatabaseQuestion = "How would you like to start?";

// A new database that starts empty: its first question is answered Cancel.
inline BOOL StartEmptyDatabase(CKnDoc& doc)
{
    AfxPushModalAnswer(kNewDatabaseQuestion, IDCANCEL);
    return doc.OnNewDocument();
}

// A file's whole contents, and a file written with exactly these.
inline std::string ReadFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The file's last write set an hour back, as a previous version kept by an earlier save
// has it.
inline void MakeOld(const std::string& path)
{
    timespec times[2] = {};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Returns once the file system's clock has moved past the moment the file at the path
// took its place, so that a file written next counts as written after it.
inline void WaitForTheClockToPass(const std::string& path)
{
    struct stat placed {};
    ASSERT_EQ(::stat(path.c_str(), &placed), 0) << path;
    const std::string probe = path + ".clock";
    auto isLater = [](const timespec& first, const timespec& second) {
        return first.tv_sec != second.tv_sec ? first.tv_sec > second.tv_sec : first.tv_nsec > second.tv_nsec;
    };
    for (int nTry = 0; nTry < 5000; ++nTry) {
        WriteFileText(probe, "");
        struct stat now {};
        const bool bPassed = ::stat(probe.c_str(), &now) == 0 && isLater(now.st_mtim, placed.st_ctim) &&
                             isLater(now.st_mtim, placed.st_mtim);
        ::unlink(probe.c_str());
        if (bPassed)
            return;
        ::usleep(1000);
    }
    ADD_FAILURE() << "the clock of the file system never passed " << path;
}

// The files at the paths recorded beside the database as previous versions its saves
// kept, the first named the oldest, each in the version place it stands in (or held back
// under the place's "~" name): as a save of the program would have left them.
inline void RecordAsKept(const std::string& database, const std::vector<std::string>& versions)
{
    CVersionLedger ledger;
    ledger.Load(database.c_str());
    for (const std::string& version : versions) {
        CFileIdentity identity;
        ASSERT_TRUE(identity.ReadFrom(version.c_str())) << version;
        unsigned nPlace = 0;
        for (int nVersion = 1; nVersion <= CPreviousVersions::MAX_VERSIONS; ++nVersion) {
            const CString strPlace = CPreviousVersions::GetVersionPath(database.c_str(), nVersion);
            if (std::string(strPlace) == version)
                nPlace = CVersionLedger::PlaceOf(nVersion);
            // Held back under its "~" name by a save that dropped it: recorded in both.
            if (std::string(CPreviousVersions::GetHeldPath(strPlace)) == version)
                nPlace = CVersionLedger::PlaceOf(nVersion) | CVersionLedger::HeldPlaceOf(nVersion);
        }
        ASSERT_NE(nPlace, 0u) << version << " is no version place of " << database;
        ledger.Add(identity, nPlace);
    }
    ledger.Store(database.c_str());
}

// A view that counts the document's updates.
class CUpdateCountingView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM, CObject*) override { ++m_nUpdates; }
    int m_nUpdates = 0;
};

inline Bytes StoreDocument(CDocument& doc)
{
    return StoreToBytes([&](CArchive& ar) { doc.Serialize(ar); });
}

// Reads the bytes into the document, cleared first, as an open reads a database file
// (CRegDoc::ReadWholeFile), then asks what the read found.
inline ReadOutcome LoadDocument(CRegDoc& doc, const Bytes& bytes)
{
    Bytes copy(bytes);
    BYTE empty = 0;
    CMemFile file(copy.empty() ? &empty : copy.data(), UINT(copy.size()));
    ReadOutcome outcome;
    CDatabaseReadOptions options;
    options.refused = [&outcome](LPCTSTR, CException* pCause) { outcome = OutcomeOf(pCause); };
    doc.DeleteContents();
    const CDatabaseReadResult read = doc.ReadWholeFile(file, "", options);
    if (read.IsRead())
        doc.AnswerReadFindings(read.findings);
    return outcome;
}

// Answers each box with the next scripted answer and keeps what was shown. Once the
// script is used up every box is answered Yes: a No to the question about an old file
// would end the test program with exit code 0, as if it had passed.
class CBoxScript : public CAppMessageBoxHandler {
public:
    explicit CBoxScript(std::deque<int> answers = {}) : m_answers(std::move(answers))
    {
        m_pPrevious = SetAppMessageBoxHandler(this);
    }
    ~CBoxScript() override { SetAppMessageBoxHandler(m_pPrevious); }
    CBoxScript(const CBoxScript&) = delete;
    CBoxScript& operator=(const CBoxScript&) = delete;

    int AppMessageBox(const char* pszText, const char* pszCaption, UINT nType, UINT, int, int, const char*) override
    {
        texts.push_back(pszText != nullptr ? pszText : "");
        captions.push_back(pszCaption != nullptr ? pszCaption : "");
        types.push_back(nType);
        if (m_answers.empty())
            return IDYES;
        const int nAnswer = m_answers.front();
        m_answers.pop_front();
        return nAnswer;
    }

    std::vector<std::string> texts;
    std::vector<std::string> captions;
    std::vector<UINT> types;

private:
    std::deque<int> m_answers;
    CAppMessageBoxHandler* m_pPrevious = nullptr;
};

// The program as a test plays it, installed while it lives: it keeps what the documents
// layer asked of it, and ending the program is only noted.
class CTestProgram : public CDocumentProgram {
public:
    CTestProgram() { InstallDocumentProgram(this); }
    ~CTestProgram() override { InstallDocumentProgram(nullptr); }
    CTestProgram(const CTestProgram&) = delete;
    CTestProgram& operator=(const CTestProgram&) = delete;
    void EndProgramAtOnce(int nExitCode) override { exitCodes.push_back(nExitCode); }
    void OpenDatabaseLater(LPCTSTR pszPath) override { openedLater.push_back(pszPath); }
    void SetShutdownBlockReason(CWnd*, LPCTSTR pszReason) override
    {
        shutdownReasons.push_back(pszReason != nullptr ? pszReason : "(removed)");
    }
    void QueueDeferredMessage(LPCTSTR pszCaption, LPCTSTR pszText) override
    {
        queuedMessages.emplace_back(pszCaption != nullptr ? pszCaption : "", pszText != nullptr ? pszText : "");
    }
    std::vector<int> exitCodes;
    std::vector<std::string> openedLater;
    std::vector<std::string> shutdownReasons;
    std::vector<std::pair<std::string, std::string>> queuedMessages; // caption, text
};

// The text output layer as a test plays it, installed while it lives: it keeps the
// reports and lists shown.
class CTestOutputLayer : public CDocumentOutputLayer {
public:
    CTestOutputLayer() { InstallDocumentOutputLayer(this); }
    ~CTestOutputLayer() override { InstallDocumentOutputLayer(nullptr); }
    CTestOutputLayer(const CTestOutputLayer&) = delete;
    CTestOutputLayer& operator=(const CTestOutputLayer&) = delete;
    void ShowTextReport(CWnd*, LPCTSTR pszCaption, LPCTSTR, const CString& strText, UINT) override
    {
        reportCaptions.push_back(pszCaption);
        reports.push_back(strText.GetString());
    }
    void ShowPlainText(const CString&, const CString& strText, UINT) override
    {
        plainTexts.push_back(strText.GetString());
    }
    std::vector<std::string> reportCaptions;
    std::vector<std::string> reports;
    std::vector<std::string> plainTexts;
};

// The errors and warnings list as a test's function plays it: while a function is
// given, a text output layer of the test's shows the lines through it; null takes that
// layer away again, and the callers show the lines their own way.
inline void CatchErrorsAndWarnings(void (*pfnShow)(CRegDoc* pDoc, LPCTSTR pszTitle, UINT nHelpId,
                                                   const CStringArray& lines))
{
    class CCatcher : public CDocumentOutputLayer {
    public:
        BOOL ShowErrorsAndWarnings(CRegDoc* pDoc, LPCTSTR pszTitle, UINT nHelpId, const CStringArray& lines) override
        {
            m_pfnShow(pDoc, pszTitle, nHelpId, lines);
            return TRUE;
        }
        void (*m_pfnShow)(CRegDoc*, LPCTSTR, UINT, const CStringArray&) = nullptr;
    };
    static CCatcher s_catcher;
    s_catcher.m_pfnShow = pfnShow;
    InstallDocumentOutputLayer(pfnShow != nullptr ? &s_catcher : nullptr);
}

// Little-endian pieces of hand-written files.
inline void AppendWord(Bytes& b, WORD v) { AppendLE16(b, v); }
inline void AppendDWord(Bytes& b, DWORD v) { AppendLE32(b, v); }

// A string shorter than 255 characters.
inline void AppendString(Bytes& b, const std::string& s)
{
    b.push_back(BYTE(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}

inline void AppendBytes(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// The bytes of a database as a build that wrote register-document blocks of version 1
// stored it: no byte saying whether collections follow, no flags, no named values. The
// database given has no terminology of its own and no named values.
inline Bytes OldRegisterBlockFile(const Bytes& current)
{
    constexpr size_t kHeaderSize = 20;
    Bytes old(current.begin(), current.begin() + long(kHeaderSize));
    AppendBytes(old, {0x0C, 0xFD, 0x01, 0x00});
    old.insert(old.end(), current.begin() + long(kHeaderSize + 5), current.end() - 6);
    return old;
}

// A file of the test's own in a folder of this process.
inline std::string ScratchPath(const char* pszName)
{
    std::string folder = ::testing::TempDir() + "stirpex-doc-" + std::to_string(::getpid());
    ::mkdir(folder.c_str(), 0700);
    return folder + "/" + pszName;
}

inline void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
