/*
 * Answers the Windows version and memory queries on Linux: the version is a fixed set of numbers,
 * the memory figures come from sysinfo(). The GetVersionEx overloads go by the size field rather
 * than the pointer type, and hand the call to each other when the size is that of the other
 * structure. GlobalMemoryStatus narrows what GlobalMemoryStatusEx finds.
 */
#include "platform/core/system_info.h"

#include "platform/core/win_error.h"

#include <cstring>
#include <sys/sysinfo.h>

namespace {

// A template because the two version structures are unrelated types that share these field names.
// The size field stays as the caller set it.
template <typename Info>
void FillVersion(Info* info)
{
    info->dwMajorVersion = 10;
    info->dwMinorVersion = 0;
    info->dwBuildNumber = 19045;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
}

// Caps instead of cutting off the high bits: 8 GB gives 0xFFFFFFFF, where a plain 32-bit cast
// would give 0.
SIZE_T Clamp32(ULONGLONG bytes) { return bytes > 0xFFFFFFFFull ? SIZE_T{0xFFFFFFFFu} : static_cast<SIZE_T>(bytes); }

} // namespace

BOOL GetVersionEx(OSVERSIONINFO* info)
{
    if (info == nullptr)
        return FALSE;
    // The size tells what the caller really allocated. The two overloads cannot call each other
    // endlessly, since each one accepts the size that the other passes on.
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEX))
        return GetVersionEx(reinterpret_cast<OSVERSIONINFOEX*>(info));
    if (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FillVersion(info);
    return TRUE;
}

BOOL GetVersionEx(OSVERSIONINFOEX* info)
{
    if (info == nullptr)
        return FALSE;
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFO))
        return GetVersionEx(reinterpret_cast<OSVERSIONINFO*>(info));
    if (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FillVersion(info);
    info->wServicePackMajor = 0;
    info->wServicePackMinor = 0;
    info->wSuiteMask = 0;
    info->wProductType = VER_NT_WORKSTATION;
    info->wReserved = 0;
    return TRUE;
}

BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status)
{
    if (status == nullptr || status->dwLength != sizeof(MEMORYSTATUSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct sysinfo si {};
    if (::sysinfo(&si) != 0) {
        AfxSetLastErrorFromErrno();
        return FALSE;
    }
    // sysinfo counts in units of mem_unit bytes; a unit of 0 is taken as 1, so that the figures
    // are not wiped out.
    const ULONGLONG unit = si.mem_unit != 0 ? si.mem_unit : 1;
    status->ullTotalPhys = si.totalram * unit;
    status->ullAvailPhys = (si.freeram + si.bufferram) * unit;
    // The page file figures cover physical memory and swap together, not swap alone.
    status->ullTotalPageFile = (si.totalram + si.totalswap) * unit;
    status->ullAvailPageFile = (si.freeram + si.bufferram + si.freeswap) * unit;
    // A 64-bit process: 128 TB of user address space, as on 64-bit Windows.
    status->ullTotalVirtual = 0x7FFFFFFE0000ull;
    status->ullAvailVirtual = status->ullTotalVirtual;
    status->ullAvailExtendedVirtual = 0;
    // The percentage in use: with 16 GB in total and 4 GB available, 100 - 25 = 75. A total of 0
    // would divide by zero, so it gives 0.
    status->dwMemoryLoad =
        status->ullTotalPhys != 0 ? static_cast<DWORD>(100 - status->ullAvailPhys * 100 / status->ullTotalPhys) : 0;
    return TRUE;
}

void GlobalMemoryStatus(MEMORYSTATUS* status)
{
    if (status == nullptr)
        return;
    MEMORYSTATUSEX ex{};
    ex.dwLength = sizeof ex;
    if (!GlobalMemoryStatusEx(&ex)) {
        // There is no return value to report a failure with, so the caller gets zeros and a valid
        // length.
        std::memset(status, 0, sizeof *status);
        status->dwLength = sizeof *status;
        return;
    }
    status->dwLength = sizeof *status;
    status->dwMemoryLoad = ex.dwMemoryLoad;
    status->dwTotalPhys = Clamp32(ex.ullTotalPhys);
    status->dwAvailPhys = Clamp32(ex.ullAvailPhys);
    status->dwTotalPageFile = Clamp32(ex.ullTotalPageFile);
    status->dwAvailPageFile = Clamp32(ex.ullAvailPageFile);
    status->dwTotalVirtual = Clamp32(ex.ullTotalVirtual);
    status->dwAvailVirtual = Clamp32(ex.ullAvailVirtual);
}
