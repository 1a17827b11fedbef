#include "foundation/crash_handler.h"
#include "tests/foundation/scratch_folder.h"
#include "tests/support/sanitizers.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class Fault {
    NullWrite,
    Abort,
    Trap
};

// Deep enough that the report has callers to list.
__attribute__((noinline)) void CauseFault(Fault fault)
{
    volatile int* volatile nowhere = nullptr;
    switch (fault) {
        case Fault::NullWrite: *nowhere = 1; break;
        case Fault::Abort: abort();
        case Fault::Trap: raise(SIGTRAP); break;
    }
}

__attribute__((noinline)) void CallerOfFault(Fault fault)
{
    CauseFault(fault);
    asm volatile("" ::: "memory");
}

// A stack of `depth` more frames above the fault.
__attribute__((noinline)) void DeepCallerOfFault(int depth)
{
    if (depth == 0)
        CauseFault(Fault::NullWrite);
    else
        DeepCallerOfFault(depth - 1);
    asm volatile("" ::: "memory");
}

// Runs the fault in a child process with the program's report routine
// installed; returns the child's wait status and the error log's text.
int RunFaultInChild(Fault fault, const std::string& logPath, std::string& log)
{
    pid_t child = fork();
    if (child == 0) {
        SetCrashReportLog(logPath.c_str(), "9.9 build 42");
        InstallCrashHandler(&ReportCrashToErrorLog);
        CallerOfFault(fault);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream in(logPath);
    std::stringstream text;
    text << in.rdbuf();
    log = text.str();
    return status;
}

} // namespace

class CrashHandlerTest : public ScratchFolderTest {};

TEST_F(CrashHandlerTest, AccessViolationIsReportedToTheErrorLog)
{
    std::string log;
    std::string path = (m_dir / "data" / "program.err").string();
    int status = RunFaultInChild(Fault::NullWrite, path, log);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(128 + SIGSEGV, WEXITSTATUS(status));
    EXPECT_EQ(0u, log.find("\nAt ")) << log;
    EXPECT_NE(std::string::npos, log.find("9.9 build 42\n"));
    EXPECT_NE(std::string::npos, log.find("tests_foundation caused a EXCEPTION_ACCESS_VIOLATION at 0033:")) << log;
    EXPECT_NE(std::string::npos, log.find("RIP=")) << log;
    // stack lines: segment:address, the module, and (where the symbol is
    // exported) the function
    EXPECT_NE(std::string::npos, log.find("0033:")) << log;
    EXPECT_NE(std::string::npos, log.find(" tests_foundation")) << log;
    EXPECT_NE(std::string::npos, log.find("libc.so")) << log;

    // a second crash appends
    RunFaultInChild(Fault::NullWrite, path, log);
    size_t first = log.find("\nAt "), second = log.find("\nAt ", first + 1);
    EXPECT_NE(std::string::npos, second);
}

TEST_F(CrashHandlerTest, TheLogListsAtMostFifteenStackLines)
{
    struct Case {
        int depth;
        size_t lines;
    };
    // however deep the recursion, the fault and its fourteen nearest callers
    const Case cases[] = {{40, 15}, {100, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        const std::string path = (m_dir / ("deep" + std::to_string(c.depth) + ".err")).string();
        pid_t child = fork();
        if (child == 0) {
            SetCrashReportLog(path.c_str(), "9.9 build 42");
            InstallCrashHandler(&ReportCrashToErrorLog);
            DeepCallerOfFault(c.depth);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        std::ifstream in(path);
        std::string line;
        size_t stackLines = 0;
        while (std::getline(in, line))
            if (line.rfind("0033:", 0) == 0)
                ++stackLines;
        EXPECT_EQ(c.lines, stackLines);
    }
}

TEST_F(CrashHandlerTest, OtherFaultsByName)
{
    // the names by signal and code (not every machine traps a division by
    // zero, so these are described from made-up fault records)
    struct {
        int signal, code;
        const char* name;
    } cases[] = {
        {SIGFPE, FPE_INTDIV, "EXCEPTION_INT_DIVIDE_BY_ZERO"},  {SIGFPE, FPE_FLTOVF, "EXCEPTION_FLT_OVERFLOW"},
        {SIGFPE, SI_USER, "EXCEPTION_FLT_INVALID_OPERATION"},  {SIGILL, ILL_PRVOPC, "EXCEPTION_PRIV_INSTRUCTION"},
        {SIGILL, ILL_ILLOPC, "EXCEPTION_ILLEGAL_INSTRUCTION"}, {SIGBUS, BUS_ADRALN, "EXCEPTION_DATATYPE_MISALIGNMENT"},
        {SIGBUS, BUS_OBJERR, "EXCEPTION_IN_PAGE_ERROR"},       {SIGSEGV, SEGV_MAPERR, "EXCEPTION_ACCESS_VIOLATION"},
        {SIGTRAP, TRAP_BRKPT, "EXCEPTION_BREAKPOINT"},         {SIGTRAP, SI_KERNEL, "EXCEPTION_BREAKPOINT"},
        {SIGTRAP, TRAP_TRACE, "EXCEPTION_SINGLE_STEP"},
    };
    for (auto& c : cases) {
        CRASH_INFO info{};
        info.nSignal = c.signal;
        info.nCode = c.code;
        EXPECT_EQ("tests_foundation caused a " + std::string(c.name) + " at 0000:00000000",
                  std::string(DescribeCrashLocation(&info)));
    }

    // a fault without a Windows name is named by the system's text for it
    std::string log;
    int status = RunFaultInChild(Fault::Abort, Path("abort.err").GetString(), log);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(128 + SIGABRT, WEXITSTATUS(status));
    EXPECT_NE(std::string::npos, log.find(std::string("caused a ") + strsignal(SIGABRT))) << log;
}

TEST_F(CrashHandlerTest, BreakpointTrapIsReportedToTheErrorLog)
{
    std::string log;
    int status = RunFaultInChild(Fault::Trap, Path("trap.err").GetString(), log);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(128 + SIGTRAP, WEXITSTATUS(status));
    EXPECT_NE(std::string::npos, log.find("caused a EXCEPTION_BREAKPOINT at ")) << log;
}

namespace {
int g_nCalls = 0;
int CountingCallback(CRASH_INFO*)
{
    ++g_nCalls;
    return CRASH_EXECUTE_HANDLER;
}
void PreviousHandler(int) {}
} // namespace

TEST(CrashHandler, InstallKeepsFirstSavedHandlerAndUninstallRestoresIt)
{
    struct sigaction mine {
    }, seen{}, old{};
    mine.sa_handler = &PreviousHandler;
    sigaction(SIGBUS, &mine, &old);

    CRASH_INFO info{};
    EXPECT_EQ(CRASH_CONTINUE_SEARCH, CrashFilter(&info));
    EXPECT_TRUE(InstallCrashHandler(&CountingCallback));
    EXPECT_TRUE(InstallCrashHandler(&CountingCallback));
    sigaction(SIGBUS, nullptr, &seen);
    EXPECT_NE((void*)&PreviousHandler, (void*)seen.sa_handler);
    EXPECT_EQ(CRASH_EXECUTE_HANDLER, CrashFilter(&info));
    EXPECT_EQ(1, g_nCalls);
    EXPECT_TRUE(InstallCrashHandler(nullptr));
    sigaction(SIGBUS, nullptr, &seen);
    EXPECT_EQ((void*)&PreviousHandler, (void*)seen.sa_handler);
    EXPECT_EQ(CRASH_CONTINUE_SEARCH, CrashFilter(&info));
    sigaction(SIGBUS, &old, nullptr);

    // texts of an unreadable fault are none
    EXPECT_EQ(nullptr, DescribeCrashLocation(nullptr));
    EXPECT_EQ(nullptr, CrashRegisterDump(&info));
    EXPECT_EQ(nullptr, FirstCrashStackLine(15, &info));
    EXPECT_EQ(nullptr, NextCrashStackLine(15, &info));
}

TEST(CrashHandler, ModuleNamesFromTheMappings)
{
    char name[256];
    EXPECT_GT(GetModuleBaseNameCompat((const void*)&CountingCallback, name, sizeof(name)), 0);
    EXPECT_STREQ("tests_foundation", name);
    if (!kUnderAddressSanitizer) { // which replaces strlen with its own, in the program
        EXPECT_GT(GetModuleBaseNameCompat((const void*)&strlen, name, sizeof(name)), 0);
        EXPECT_EQ(0, strncmp(name, "libc", 4)) << name;
    }
    EXPECT_EQ(0, GetModuleBaseNameCompat(nullptr, name, sizeof(name)));
}

TEST_F(CrashHandlerTest, DefaultErrorLogInTheDataFolder)
{
    const char* before = getenv("XDG_DATA_HOME");
    std::string saved = before != nullptr ? before : "";
    setenv("XDG_DATA_HOME", m_dir.c_str(), 1);
    CString path = GetDefaultErrorLogPath();
    if (before != nullptr)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ((m_dir / "stirpex" / "tests_foundation.err").string(), std::string(path));
}
