// CSaveTemporary: the file a database save writes before it puts it in place, and what
// saves that stopped (the program ended while it saved) left in the folder.
//
// Database saves in a folder write their new file under one fixed name beside the
// database (CKnDoc::SAVE_TEMPORARY_NAME), held locked while they run. Holding the folder's
// save lock (CFolderSaveLock), a save looks at what stands at that name first
// (CSaveFile::LookAtTemporary):
// - nothing: the save takes the name;
// - a file a save that stopped left: a complete database there may hold work that is in no
//   other file, and gets a name of its own beside the database being saved ("Dogs
//   (unfinished save).gzk", AfxMoveToNameOfItsOwn); a file that holds no complete database
//   (empty, or cut short) goes;
// - a save in progress in a copy that does not take the folder's lock (an older build):
//   waited for a while;
// - anything else (a folder, a pipe, a link, another user's file, a file with a second
//   name): in the way. It stays as it is, and the save writes under a name of its own
//   beside the database (CSaveFile's "<database>.tmp-XXXXXX"); so does a save whose wait
//   ran out.
// The temporary files of that second kind that stopped saves left beside the database
// are looked at the same way before the save removes them: a complete database among them
// is kept. Nothing is ever deleted that a save did not make.
//
// What the user is to be told (where a database was kept, what stands in the way) is said
// in one text once the save is over (Describe); what stands in the way is told once in a
// run of the program.
#pragma once

#include "platform/core/afx.h"

#include <vector>

class CSaveTemporary {
public:
    // For a save of the database at the path (the file a link leads to).
    explicit CSaveTemporary(LPCTSTR pszTarget);

    // Looks at the folder, keeps what may hold work, and chooses the name to write under,
    // waiting up to `nWaitMilliseconds` for a save that holds the fixed name.
    void Prepare(unsigned nWaitMilliseconds);
    // The fixed name to write under; empty: a name of the save's own (CSaveFile::Open).
    const CString& GetPath() const { return m_strPath; }
    // What the user is to be told; empty when there is nothing to tell.
    CString Describe() const;
    // The files Prepare kept under names of their own: where each was, and its name now.
    struct Kept {
        CString strWas;
        CString strNow;
    };
    const std::vector<Kept>& GetKept() const { return m_kept; }
    // A file that may hold work could not be given a name of its own, and stays: the
    // save must leave the temporary files beside the database as they are.
    BOOL LeftWorkInPlace() const { return !m_notKept.empty(); }

    // Whether the file at the path holds a complete database: one that a read takes whole.
    static BOOL HoldsCompleteDatabase(LPCTSTR pszPath);

private:
    // Keeps the leftover at the path under a name of its own when it holds a complete
    // database, else removes it. FALSE when it stays where it is.
    BOOL TakeUpLeftover(const CString& strLeftover, BOOL bRemoveOtherwise);

    CString m_strTarget;
    CString m_strPath;
    std::vector<Kept> m_kept;
    std::vector<CString> m_notKept; // complete databases that could not be given a name
    CString m_strInTheWay;          // what stands at the fixed name, told once in a run
    CString m_strBusy;              // a save held the fixed name all the wait
};
