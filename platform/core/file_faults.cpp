/*
 * Keeps two test switches in process-wide atomics: a one-shot fault, armed by call number and used
 * up by AfxFileCallFault, and a lasting mask of missing facilities.
 */
#include "platform/core/file_faults.h"

#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace {

std::atomic<int> g_callCount{0};
std::atomic<int> g_failingCall{0};
std::atomic<FileFault> g_fault{FileFault::DiskFull};
std::atomic<unsigned> g_missingFacilities{0};

} // namespace

void AfxFailNthFileCall(int callNumber, FileFault fault)
{
    g_fault = fault;
    g_callCount = 0;
    g_failingCall = callNumber > 0 ? callNumber : 0;
}

int AfxFileCallCount() { return g_callCount; }

// Counts the call even when nothing is armed. Armed with 2, the first call gets 0, the second the
// error and the third 0 again, since the switch is cleared before the fault is delivered.
int AfxFileCallFault()
{
    const int call = ++g_callCount;
    const int failing = g_failingCall;
    if (failing == 0 || call != failing)
        return 0;
    g_failingCall = 0;
    switch (g_fault.load()) {
        case FileFault::DiskFull: return ENOSPC;
        case FileFault::IoError: return EIO;
        case FileFault::Unsupported: return ENOTSUP;
        case FileFault::Crash: ::_exit(kFileFaultCrashStatus);
    }
    return EIO;
}

void AfxSetMissingFacilities(unsigned facilities) { g_missingFacilities = facilities & kFacilitiesAll; }

unsigned AfxGetMissingFacilities() { return g_missingFacilities; }

bool AfxIsFacilityMissing(unsigned facility) { return (g_missingFacilities & facility) != 0; }
