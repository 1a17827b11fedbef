// ASSERT and TRACE support.
#include "platform/core/win_types.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void AfxAssertFailed(const char* file, int line, const char* expr)
{
    std::fprintf(stderr, "Assertion failed: %s (%s:%d)\n", expr, file, line);
    // Ends the program without running destructors.
    std::abort();
}

void AfxTrace(const char* format, ...)
{
    // Read once, at the first call; setting the variable later has no effect, while any value,
    // even an empty one, counts.
    static const bool enabled = std::getenv("STIRPEX_TRACE") != nullptr;
    if (!enabled)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}
