// CStopwatch: a high-resolution timer whose start reading also measures the
// cost of one reading (the overhead).
#pragma once

#include "platform/core/core.h"

class CStopwatch {
public:
    // Reads the counter frequency and two counter values, after giving up the rest of the
    // time slice so that the timing starts on a fresh one. Timings taken a million times
    // in a row (one per animal of a large database) skip that: each give-up is a system
    // call, and on a busy machine a wait for the processor.
    void Start(BOOL bYieldFirst = TRUE);
    // Counter ticks since Start, less the overhead.
    LONGLONG GetElapsedTicks() const;
    LONGLONG GetFrequency() const { return m_nFrequency; }
    LONGLONG GetOverhead() const { return m_nOverhead; }

private:
    LONGLONG m_nStart = 0;
    LONGLONG m_nSecond = 0;
    LONGLONG m_nFrequency = 0;
    LONGLONG m_nOverhead = 0;
};
