/*
 * Catches fatal signals and turns them into a record that a callback can describe line by line.
 * InstallCrashHandler replaces the signal handlers; CrashSignalHandler then fills a CRASH_INFO and
 * passes it through CrashFilter to the callback, which can be ReportCrashToErrorLog. The text
 * functions share one static buffer, so a caller copies each result before asking for the next.
 * InstallCrashHandler and SetCrashReportLog fill the other static texts ahead of a crash. If the
 * callback returns, the signal goes on to the handler that was replaced.
 */
#include "foundation/crash_handler.h"

#include "foundation/path_utils.h"
#include "foundation/special_folders.h"
#include "platform/gui/shell.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

// The position in this list is also the index into s_aPrevious, which pairs each signal with the
// handler it replaced.
const int s_aSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};
const int SIGNAL_COUNT = static_cast<int>(sizeof(s_aSignals) / sizeof(s_aSignals[0]));

CrashReportCallback s_pfnCallback = nullptr;
// True from installation to removal; it tells whether s_aPrevious may be put back.
bool s_bSaved = false;
struct sigaction s_aPrevious[SIGNAL_COUNT];
char* s_pAltStack = nullptr;

// The one text buffer of the report texts.
char s_szText[1024];
// Set before any crash; read only while reporting.
char s_szProgramPath[1024];
char s_szProgramName[MAX_PATH];
char s_szLogPath[1024];
char s_szVersion[128];

// Looks the name up once and keeps it, along with the full path. Installation and
// SetCrashReportLog call it early, so the lookup is already done when a fault arrives.
const char* ProgramName()
{
    if (s_szProgramName[0] == '\0') {
        char path[MAX_PATH] = {};
        GetModuleFileName(nullptr, path, MAX_PATH);
        snprintf(s_szProgramPath, sizeof(s_szProgramPath), "%s", path);
        const char* slash = strrchr(path, '/');
        snprintf(s_szProgramName, sizeof(s_szProgramName), "%s", slash != nullptr ? slash + 1 : path);
    }
    return s_szProgramName;
}

ULONG_PTR ProgramCounter(const CRASH_INFO* info)
{
    const ucontext_t* uc = static_cast<const ucontext_t*>(info->pContext);
    if (uc == nullptr)
        return 0;
#if defined(__x86_64__)
    return static_cast<ULONG_PTR>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return (ULONG_PTR)uc->uc_mcontext.pc;
#else
    return info->nFrames > info->nFirstFrame ? (ULONG_PTR)info->aFrames[info->nFirstFrame] : 0;
#endif
}

unsigned CodeSegment(const CRASH_INFO* info)
{
#if defined(__x86_64__)
    const ucontext_t* uc = static_cast<const ucontext_t*>(info->pContext);
    return uc != nullptr ? static_cast<unsigned>(uc->uc_mcontext.gregs[REG_CSGSFS] & 0xFFFF) : 0;
#else
    (void)info;
    return 0;
#endif
}

ULONG_PTR StackPointer(const CRASH_INFO* info)
{
    const ucontext_t* uc = static_cast<const ucontext_t*>(info->pContext);
    if (uc == nullptr)
        return 0;
#if defined(__x86_64__)
    return static_cast<ULONG_PTR>(uc->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    return (ULONG_PTR)uc->uc_mcontext.sp;
#else
    return 0;
#endif
}

// The Windows name of the fault, or NULL when it has none.
const char* ExceptionName(const CRASH_INFO* info)
{
    switch (info->nSignal) {
        case SIGSEGV: {
            // a fault just below the stack pointer is the stack running out
            ULONG_PTR sp = StackPointer(info), address = (ULONG_PTR)info->pFaultAddress;
            // The test accepts 64 KB on either side of the stack pointer. A null pointer gives 0 +
            // 65536, far below a usual stack address, so it stays an access violation.
            if (sp != 0 && address + 65536 >= sp && address <= sp + 65536)
                return "EXCEPTION_STACK_OVERFLOW";
            return "EXCEPTION_ACCESS_VIOLATION";
        }
        case SIGBUS: return info->nCode == BUS_ADRALN ? "EXCEPTION_DATATYPE_MISALIGNMENT" : "EXCEPTION_IN_PAGE_ERROR";
        case SIGILL:
            return info->nCode == ILL_PRVOPC || info->nCode == ILL_PRVREG ? "EXCEPTION_PRIV_INSTRUCTION"
                                                                          : "EXCEPTION_ILLEGAL_INSTRUCTION";
        case SIGFPE:
            switch (info->nCode) {
                case FPE_INTDIV: return "EXCEPTION_INT_DIVIDE_BY_ZERO";
                case FPE_INTOVF: return "EXCEPTION_INT_OVERFLOW";
                case FPE_FLTDIV: return "EXCEPTION_FLT_DIVIDE_BY_ZERO";
                case FPE_FLTOVF: return "EXCEPTION_FLT_OVERFLOW";
                case FPE_FLTUND: return "EXCEPTION_FLT_UNDERFLOW";
                case FPE_FLTRES: return "EXCEPTION_FLT_INEXACT_RESULT";
                case FPE_FLTSUB: return "EXCEPTION_ARRAY_BOUNDS_EXCEEDED";
                default: return "EXCEPTION_FLT_INVALID_OPERATION";
            }
        // a trap outside a debugger: a breakpoint left in the code, or a single step
        case SIGTRAP: return info->nCode == TRAP_TRACE ? "EXCEPTION_SINGLE_STEP" : "EXCEPTION_BREAKPOINT";
        default: return nullptr;
    }
}

// Appends to the shared text while it fits.
void AppendText(size_t& used, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendText(size_t& used, const char* format, ...)
{
    if (used >= sizeof(s_szText) - 1)
        return;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(s_szText + used, sizeof(s_szText) - used, format, args);
    va_end(args);
    // vsnprintf returns the length the full text would have had, so the sum is held at 1023, the
    // place of the terminator; later calls then return at once.
    if (n > 0)
        used =
            used + static_cast<size_t>(n) < sizeof(s_szText) - 1 ? used + static_cast<size_t>(n) : sizeof(s_szText) - 1;
}

// Builds one line as segment:address, then the module and the function as the flags ask, for
// example "0033:00401010 prog, main()+16 byte(s)" for a main that starts at 00401000.
const char* StackLine(UINT flags, CRASH_INFO* info, ULONG_PTR address)
{
    size_t used = 0;
    s_szText[0] = '\0';
    AppendText(used, "%04X:%08lX", CodeSegment(info), static_cast<unsigned long>(address));
    // the parameters of a frame travel in registers here, so flag 1 adds nothing
    if (flags & CRASHSTACK_MODULE) {
        char module[256];
        AppendText(used, " %s",
                   GetModuleBaseNameCompat((const void*)address, module, sizeof(module)) > 0 ? module : "<UNKNOWN>");
    }
    if (flags & CRASHSTACK_SYMBOL) {
        Dl_info symbol{};
        if (dladdr((const void*)address, &symbol) != 0 && symbol.dli_sname != nullptr) {
            long displacement = static_cast<long>(address - (ULONG_PTR)symbol.dli_saddr);
            if (displacement != 0)
                AppendText(used, ", %.488s()+%ld byte(s)", symbol.dli_sname, displacement);
            else
                AppendText(used, ", %.488s", symbol.dli_sname);
        }
    }
    return s_szText;
}

void CrashSignalHandler(int signal, siginfo_t* si, void* context)
{
    // Set once and not cleared. A different fault raised while reporting skips the report and goes
    // straight to the fallback, instead of entering the report again.
    static volatile sig_atomic_t s_bInside = 0;
    if (!s_bInside) {
        s_bInside = 1;
        static CRASH_INFO info;
        memset(&info, 0, sizeof(info));
        info.nSignal = signal;
        info.nCode = si != nullptr ? si->si_code : 0;
        info.pFaultAddress = si != nullptr ? si->si_addr : nullptr;
        info.pContext = context;
        info.nFrames = backtrace(info.aFrames, 64);
        // the stack walk starts at the faulting instruction, past this
        // handler and the signal return frame
        ULONG_PTR pc = ProgramCounter(&info);
        info.nFirstFrame = info.nFrames;
        for (int i = 0; i < info.nFrames; ++i) {
            if ((ULONG_PTR)info.aFrames[i] == pc) {
                info.nFirstFrame = i;
                break;
            }
        }
        // When the address is not among the frames, the first two are taken as the handler and the
        // signal return. With 10 frames the walk then starts at index 2; with two or fewer no
        // callers are left.
        if (info.nFirstFrame == info.nFrames)
            info.nFirstFrame = info.nFrames > 2 ? 2 : info.nFrames;
        CrashFilter(&info);
    }
    // not handled: the fault takes its normal course (the handler it replaced,
    // or the default action) once this handler returns
    for (int i = 0; i < SIGNAL_COUNT; ++i) {
        if (s_aSignals[i] == signal) {
            struct sigaction fallback {};
            fallback.sa_handler = SIG_DFL;
            sigaction(signal, s_bSaved ? &s_aPrevious[i] : &fallback, nullptr);
        }
    }
    // The signal is blocked while its handler runs, so this one stays pending and reaches the
    // restored handler on return. Signals that would not recur by themselves, such as an abort,
    // are passed on this way too.
    raise(signal);
}

} // namespace

BOOL InstallCrashHandler(CrashReportCallback callback)
{
    if (callback != nullptr) {
        s_pfnCallback = callback;
        ProgramName();
        // Without this test a second call would save CrashSignalHandler as its own predecessor,
        // and the fallback would lead back into it.
        if (!s_bSaved) {
            // backtrace loads its unwinder on first use; do that now, not
            // inside the handler
            void* warmUp[2];
            backtrace(warmUp, 2);
            // a stack of its own, so that a stack overflow can be reported
            const size_t stackSize = 64 * 1024;
            if (s_pAltStack == nullptr)
                s_pAltStack = new char[stackSize];
            stack_t stack{};
            stack.ss_sp = s_pAltStack;
            stack.ss_size = stackSize;
            // The alternate stack belongs to the calling thread, so this call must come from the
            // thread whose stack overflow is to be reported.
            sigaltstack(&stack, nullptr);
            struct sigaction action {};
            action.sa_sigaction = &CrashSignalHandler;
            action.sa_flags = SA_SIGINFO | SA_ONSTACK;
            sigemptyset(&action.sa_mask);
            for (int i = 0; i < SIGNAL_COUNT; ++i)
                sigaction(s_aSignals[i], &action, &s_aPrevious[i]);
            s_bSaved = true;
        }
    } else if (s_bSaved) {
        for (int i = 0; i < SIGNAL_COUNT; ++i)
            sigaction(s_aSignals[i], &s_aPrevious[i], nullptr);
        s_bSaved = false;
        s_pfnCallback = nullptr;
    }
    return TRUE;
}

int CrashFilter(CRASH_INFO* info)
{
    if (s_pfnCallback == nullptr || info == nullptr)
        return CRASH_CONTINUE_SEARCH;
    return s_pfnCallback(info);
}

const char* DescribeCrashLocation(const CRASH_INFO* info)
{
    if (info == nullptr)
        return nullptr;
    const char* name = ExceptionName(info);
    if (name == nullptr)
        name = strsignal(info->nSignal);
    snprintf(s_szText, sizeof(s_szText), "%s caused a %s at %04X:%08lX", ProgramName(), name != nullptr ? name : "",
             CodeSegment(info), static_cast<unsigned long>(ProgramCounter(info)));
    return s_szText;
}

const char* CrashRegisterDump(const CRASH_INFO* info)
{
    if (info == nullptr || info->pContext == nullptr)
        return nullptr;
#if defined(__x86_64__)
    const greg_t* r = (static_cast<const ucontext_t*>(info->pContext))->uc_mcontext.gregs;
    // The segment registers share one word: CS in bits 0 to 15, GS in 16 to 31, FS in 32 to 47.
    // The value 0x0000000200010033 prints CS=0033, FS=0002, GS=0001.
    unsigned long long csgsfs = static_cast<unsigned long long>(r[REG_CSGSFS]);
    snprintf(s_szText, sizeof(s_szText),
             "RAX=%016llX  RBX=%016llX  RCX=%016llX  RDX=%016llX  RSI=%016llX\n"
             "RDI=%016llX  RBP=%016llX  RSP=%016llX  RIP=%016llX  FLG=%08llX\n"
             "CS=%04X   FS=%04X  GS=%04X",
             static_cast<unsigned long long>(r[REG_RAX]), static_cast<unsigned long long>(r[REG_RBX]),
             static_cast<unsigned long long>(r[REG_RCX]), static_cast<unsigned long long>(r[REG_RDX]),
             static_cast<unsigned long long>(r[REG_RSI]), static_cast<unsigned long long>(r[REG_RDI]),
             static_cast<unsigned long long>(r[REG_RBP]), static_cast<unsigned long long>(r[REG_RSP]),
             static_cast<unsigned long long>(r[REG_RIP]), static_cast<unsigned long long>(r[REG_EFL]),
             static_cast<unsigned>(csgsfs & 0xFFFF), static_cast<unsigned>((csgsfs >> 32) & 0xFFFF),
             static_cast<unsigned>((csgsfs >> 16) & 0xFFFF));
#else
    snprintf(s_szText, sizeof(s_szText), "PC=%016lX  SP=%016lX", (unsigned long)ProgramCounter(info),
             (unsigned long)StackPointer(info));
#endif
    return s_szText;
}

// Must run before NextCrashStackLine, as it sets nNextFrame to the caller of the faulting frame.
// The first line comes from the saved registers, not from aFrames.
const char* FirstCrashStackLine(UINT flags, CRASH_INFO* info)
{
    if (info == nullptr)
        return nullptr;
    ULONG_PTR pc = ProgramCounter(info);
    info->nNextFrame = info->nFirstFrame + 1;
    if (pc == 0)
        return nullptr;
    return StackLine(flags, info, pc);
}

const char* NextCrashStackLine(UINT flags, CRASH_INFO* info)
{
    if (info == nullptr || info->nNextFrame < 0 || info->nNextFrame >= info->nFrames)
        return nullptr;
    // These are return addresses, so each line points just after the call made by that function.
    ULONG_PTR address = (ULONG_PTR)info->aFrames[info->nNextFrame++];
    if (address == 0)
        return nullptr;
    return StackLine(flags, info, address);
}

// Reads the mappings in chunks, joins the pieces into lines and stops at the first named range
// that holds the address. The returned length is that of the name as cut to fit the buffer.
int GetModuleBaseNameCompat(const void* address, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    // lines are "start-end perms offset device inode path"
    char chunk[4096], line[1024];
    int used = 0, found = 0;
    ssize_t n;
    while (found == 0 && (n = read(fd, chunk, sizeof(chunk))) > 0) {
        for (ssize_t i = 0; i < n && found == 0; ++i) {
            if (chunk[i] != '\n') {
                // Characters past 1023 are dropped. The partial line is kept between reads, so it
                // may span two chunks.
                if (used < static_cast<int>(sizeof(line)) - 1)
                    line[used++] = chunk[i];
                continue;
            }
            line[used] = '\0';
            used = 0;
            unsigned long start = 0, end = 0;
            int consumed = 0;
            // The skipped fields are not counted, so a good line returns 2; %n then gives the
            // offset of the path.
            if (sscanf(line, "%lx-%lx %*s %*s %*s %*s %n", &start, &end, &consumed) < 2 || consumed == 0)
                continue;
            // The end address is exclusive. A mapping without a path, such as anonymous memory,
            // has no name to give.
            if ((unsigned long)address < start || (unsigned long)address >= end || line[consumed] == '\0')
                continue;
            const char* path = line + consumed;
            const char* slash = strrchr(path, '/');
            // A path ending in "/libc.so.6" gives "libc.so.6" and 9; a name without a slash, such
            // as "[vdso]", is kept whole.
            snprintf(buffer, static_cast<size_t>(size), "%s", slash != nullptr ? slash + 1 : path);
            found = static_cast<int>(strlen(buffer));
        }
    }
    close(fd);
    return found;
}

// Creates the folder and copies the path and version into static buffers, so that reporting later
// needs no string objects for them.
void SetCrashReportLog(const char* path, const char* versionText)
{
    ProgramName();
    CString log = path != nullptr && *path != '\0' ? CString(path) : GetDefaultErrorLogPath();
    CString folder;
    SplitPath(log, &folder, nullptr);
    // the data folder and any missing folder above it
    for (int i = 1; i <= folder.GetLength(); ++i) {
        // Parents come first, since CreateDirectory makes one level at a time: for "/a/bc", i = 2
        // gives "/a" and i = 5 gives "/a/bc". Starting at 1 passes over the leading slash.
        if (i == folder.GetLength() || folder[i] == '/') {
            CString part = folder.Left(i);
            if (!IsFolder(part))
                CreateDirectory(part, nullptr);
        }
    }
    snprintf(s_szLogPath, sizeof(s_szLogPath), "%s", CStringToUtf8(log).c_str());
    snprintf(s_szVersion, sizeof(s_szVersion), "%s", versionText != nullptr ? versionText : "");
}

CString GetDefaultErrorLogPath()
{
    CString title = ProgramName();
    int dot = title.ReverseFind('.');
    if (dot > 0)
        title = title.Left(dot);
    return CombinePath(CombinePath(GetSpecialFolderPath(CSIDL_APPDATA), "stirpex"), title + ".err");
}

namespace {

// One write may take only part of the text, so the loop goes on with the rest; an interrupted call
// is retried and any other failure gives up.
void WriteAll(int fd, const char* text, size_t length)
{
    while (length > 0) {
        ssize_t n = write(fd, text, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

} // namespace

int ReportCrashToErrorLog(CRASH_INFO* info)
{
    // Static, because a buffer this large would use half of the 64 KB signal stack.
    static char s_report[32767];
    size_t used = 0;
    // Copies a text at once, before the next report function overwrites the shared buffer. One
    // byte is always left for the closing null.
    auto add = [&](const char* text, bool newLine) {
        if (text == nullptr)
            return;
        size_t n = strlen(text) + (newLine ? 1 : 0);
        // a text that would not fit is left out
        if (used + n >= sizeof(s_report))
            return;
        memcpy(s_report + used, text, strlen(text));
        used += strlen(text);
        if (newLine)
            s_report[used++] = '\n';
        s_report[used] = '\0';
    };
    add(DescribeCrashLocation(info), true);
    add(CrashRegisterDump(info), true);
    // The faulting frame and its nearest callers tell the story; a runaway
    // recursion would otherwise fill the log with the same line.
    constexpr int kMaxStackLines = 15;
    int stackLines = 0;
    for (const char* line = FirstCrashStackLine(15, info); line != nullptr && stackLines < kMaxStackLines;
         line = NextCrashStackLine(15, info), ++stackLines)
        add(line, true);

    // The longest header fits: up to 1023 characters of path, 127 of version, 19 of time and 7 of
    // fixed text make 1176.
    char header[1400];
    time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    char when[64];
    strftime(when, sizeof(when), "%Y-%m-%d %H:%M:%S", &local);
    snprintf(header, sizeof(header), "\nAt %s %s %s\n", when, s_szProgramPath, s_szVersion);
    // Without a call to SetCrashReportLog the path is empty, and the report goes to standard error
    // alone.
    if (s_szLogPath[0] != '\0') {
        int fd = open(s_szLogPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd >= 0) {
            WriteAll(fd, header, strlen(header));
            WriteAll(fd, s_report, used);
            close(fd);
        }
    }
    WriteAll(2, "Fatal Application Error\n", 24);
    WriteAll(2, s_report, used);
    // _exit leaves out exit handlers and destructors, which might rely on damaged state. SIGSEGV,
    // signal 11, gives 139.
    _exit(128 + (info != nullptr ? info->nSignal : 0));
}
