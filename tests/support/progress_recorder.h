// A progress report for the tests of long jobs that run without a window: it keeps
// the position and the texts a job reports, counts its pumps, and reads a cancel
// that arrives (as a press of Cancel would) at a given pump.
#pragma once

#include "foundation/progress_report.h"

#include <string>
#include <vector>

class CProgressRecorder : public CProgressReport {
public:
    int GetPos() const override { return m_nPos; }
    int SetRange(int nPosition, int nMaximum) override
    {
        m_nMax = nMaximum;
        return SetPos(nPosition);
    }
    int SetPos(int nPosition) override { return m_nPos = nPosition; }
    void SetMessageText(const char* pszText) override { m_messages.emplace_back(pszText); }
    void PumpMessages() override
    {
        if (++m_nPumps == m_nCancelAtPump)
            m_bCancelled = TRUE;
    }
    BOOL IsCancelled() const override { return m_bCancelled; }

    int m_nPos = 0;
    int m_nMax = 0;
    int m_nPumps = 0;
    // The pump at which the user's Cancel arrives (0: never).
    int m_nCancelAtPump = 0;
    BOOL m_bCancelled = FALSE;
    std::vector<std::string> m_messages;
};
