// CProgressReport: how a long job reports its progress and learns that the user
// cancelled it, without knowing who shows it. The record engine's long jobs (index
// rebuilds, the check and repair, the similarity search, clearing history texts) take
// one; the progress window implements it, and a job run without one shows nothing.
#pragma once

#include "platform/core/afx.h"

class CProgressReport {
public:
    virtual ~CProgressReport() = default;

    // The position reached so far.
    virtual int GetPos() const = 0;
    // A new range (and position) and a new position; each answers the position kept.
    virtual int SetRange(int nPosition, int nMaximum) = 0;
    virtual int SetPos(int nPosition) = 0;
    // The text that says what the job is doing now.
    virtual void SetMessageText(const char* pszText) = 0;
    // Lets waiting input through (a click on Cancel, Escape).
    virtual void PumpMessages() = 0;
    virtual BOOL IsCancelled() const = 0;
};
