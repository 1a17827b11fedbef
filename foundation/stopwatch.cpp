/*
 * Times an interval on the monotonic clock in nanosecond ticks, taking the cost of one clock
 * reading off the result.
 */
#include "foundation/stopwatch.h"

#include <sched.h>
#include <time.h>

namespace {

// The monotonic clock in nanoseconds: always present here.
LONGLONG ReadCounter()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<LONGLONG>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

void CStopwatch::Start(BOOL bYieldFirst)
{
    m_nFrequency = 1000000000LL;
    if (bYieldFirst)
        sched_yield();
    m_nStart = ReadCounter();
    m_nSecond = ReadCounter();
    m_nOverhead = m_nSecond - m_nStart;
}

LONGLONG CStopwatch::GetElapsedTicks() const
{
    LONGLONG elapsed = ReadCounter() - m_nStart - m_nOverhead;
    // A reading quicker than the one measured in Start could make a very short interval negative.
    return elapsed > 0 ? elapsed : 0;
}
