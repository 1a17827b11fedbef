// CCopyFiles: copies whole database files (backups, restores, saved sessions)
// in one job, checking every pair first, asking before overwriting, showing
// progress and giving each copy its source's time stamp.
//
// A copy is written to a temporary file beside its destination and put in its
// place only when it is complete and on the disk, so a failed or cancelled copy
// leaves the previous destination (the last good backup, say) as it was. A
// destination that is its own source, however it is named, is refused before
// anything is opened.
#pragma once

#include "platform/core/coll_array.h"
#include "platform/core/object.h"

class CWnd;

class CCopyFiles : public CObject {
    DECLARE_DYNAMIC(CCopyFiles)
public:
    CCopyFiles();
    ~CCopyFiles() override;

    // Adds a pair, both paths normalised.
    void AddFile(const char* source, const char* destination);
    // Copies every pair; with a parent window a progress window shows the job.
    // TRUE only when every pair was copied; FALSE after an error (reported in
    // a warning), a refused overwrite, a cancellation and for an empty list.
    BOOL Copy(CWnd* pParentWnd, const char* caption, UINT iconId);

    CStringArray m_sources;
    CStringArray m_destinations;
    BOOL m_bAskBeforeOverwriting;
    BOOL m_bRemoveCopiesOnFailure;
};
