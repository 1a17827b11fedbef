// The crash handler: an unexpected fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT, SIGTRAP) anywhere in the program is handed to a report routine of the
// application instead of ending the program silently.
//
// The report texts are built in one shared buffer of 1024 characters: each
// call overwrites the previous text, so each text must be used before the
// next call. They are written for use inside a signal handler: no heap, the
// module names read from /proc/self/maps with plain system calls.
#pragma once

#include "platform/core/core.h"

// Results of the filter, as the report routine answers them.
#define CRASH_CONTINUE_SEARCH 0
#define CRASH_EXECUTE_HANDLER 1

// What is known of a fault: the signal and its code, the faulting
// instruction and data addresses, the processor context and the call stack
// captured when the fault arrived.
struct CRASH_INFO {
    int nSignal;
    int nCode;
    void* pFaultAddress;  // the data address the fault is about (0 when none)
    const void* pContext; // the ucontext_t of the fault
    void* aFrames[64];
    int nFrames;
    int nFirstFrame; // the frame of the faulting instruction
    int nNextFrame;  // the walk, carried from line to line
};

typedef int (*CrashReportCallback)(CRASH_INFO* info);

// With a callback: stores it and, the first time, installs the filter for
// the fault signals (the handlers it replaces are saved). With NULL: puts the
// saved handlers back and forgets the callback. TRUE.
BOOL InstallCrashHandler(CrashReportCallback callback);
// The filter: the callback's answer, or CRASH_CONTINUE_SEARCH without one.
int CrashFilter(CRASH_INFO* info);

// "<program> caused a EXCEPTION_ACCESS_VIOLATION at 0033:00005555AB12CD34".
const char* DescribeCrashLocation(const CRASH_INFO* info);
// The general registers of the fault's processor context, three lines.
const char* CrashRegisterDump(const CRASH_INFO* info);
// Stack flags.
#define CRASHSTACK_PARAMS 0x01
#define CRASHSTACK_MODULE 0x02
#define CRASHSTACK_SYMBOL 0x04
// The faulting frame and each caller in turn; NULL at the end of the stack.
const char* FirstCrashStackLine(UINT flags, CRASH_INFO* info);
const char* NextCrashStackLine(UINT flags, CRASH_INFO* info);
// The base name of the module (program or library) whose mapping holds the
// address; 0 when there is none.
int GetModuleBaseNameCompat(const void* address, char* buffer, int size);

// The program's own report routine: the location, registers and stack lines
// (flags 15), then "\nAt ", the local date and time, the program path, the
// version and the report, appended to the error log; the process then ends
// with exit code 128 + the signal.
int ReportCrashToErrorLog(CRASH_INFO* info);
// The error log: "<data folder>/<program>.err" unless set. Set it (and the
// version text) before a crash can happen; the crash only reads them.
void SetCrashReportLog(const char* path, const char* versionText);
CString GetDefaultErrorLogPath();
