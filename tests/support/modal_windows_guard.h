// The guard of a test whose code opens modal windows (dialogs, property sheets, message
// boxes), taken as a base or member of its fixture: from its start a window that no
// scripted answer matches ends at once with Cancel, so that a headless run never waits
// for a person, and is counted; the texts of the windows answered are those shown since
// the guard began; when the guard goes, a window left unanswered fails the test, the
// answers left over are cleared and an unanswered window is treated again as it was
// before the guard (a test after it may answer its windows by hand). Header only: it
// needs the window half of the platform, which the shared test support does not link.
#pragma once

#include "platform/gui/modal_answers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

class CModalWindowsGuard {
public:
    CModalWindowsGuard()
    {
        AfxClearModalAnswers();
        AfxGetAnsweredModalTexts().RemoveAll();
        m_bUnansweredEndedBefore = AfxGetUnansweredModalResult(&m_nUnansweredResultBefore);
        AfxSetUnansweredModalResult(TRUE, IDCANCEL);
        m_nUnansweredBefore = AfxGetUnansweredModalCount();
    }
    ~CModalWindowsGuard()
    {
        EXPECT_EQ(m_nUnansweredBefore, AfxGetUnansweredModalCount())
            << "a window no script expected" << (m_fnDescribe ? ": " + m_fnDescribe() : std::string());
        AfxClearModalAnswers();
        AfxSetUnansweredModalResult(m_bUnansweredEndedBefore, m_nUnansweredResultBefore);
    }
    CModalWindowsGuard(const CModalWindowsGuard&) = delete;
    CModalWindowsGuard& operator=(const CModalWindowsGuard&) = delete;

    // Windows shown since the guard began that no answer was scripted for.
    int UnansweredWindows() const { return AfxGetUnansweredModalCount() - m_nUnansweredBefore; }
    // What a failure adds (the texts of the windows shown, say).
    void DescribeFailureBy(std::function<std::string()> fnDescribe) { m_fnDescribe = std::move(fnDescribe); }

private:
    int m_nUnansweredBefore = 0;
    BOOL m_bUnansweredEndedBefore = FALSE;
    int m_nUnansweredResultBefore = IDCANCEL;
    std::function<std::string()> m_fnDescribe;
};
