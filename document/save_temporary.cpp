/*
 * Settles which name a database save writes under, and rescues complete databases that stopped
 * saves left in the folder. Prepare hands leftovers to TakeUpLeftover, which relies on
 * HoldsCompleteDatabase to tell work from scraps, and then sets the path or leaves it empty. What
 * it meets collects in the kept, not-kept, in-the-way and busy members, and Describe later turns
 * these into one text, so Prepare has to run first. A set of keys shared by the whole process
 * keeps some notices from being repeated by later saves.
 */
#include "document/save_temporary.h"

#include "document/kn_doc.h"
#include "platform/core/guarded_file_system.h"
#include "platform/core/save_file.h"

#include <cerrno>
#include <cstring>
#include <set>

namespace {

// Room left after a name of its own for what the program puts after a database's name
// (its mark and the mark's passing names, its record).
constexpr size_t kRoomForMarks = 55;

// The keys of what was told once in this run of the program.
std::set<CString>& ToldOnce()
{
    // Built on first use and kept until the program ends, so every CSaveTemporary object shares
    // it.
    static std::set<CString> told;
    return told;
}

// Asking also marks the key as told: insert reports true only when the key was not yet in the set.
bool FirstTime(const CString& strKey) { return ToldOnce().insert(strKey).second; }

} // namespace

CSaveTemporary::CSaveTemporary(LPCTSTR pszTarget) : m_strTarget(pszTarget) {}

BOOL CSaveTemporary::HoldsCompleteDatabase(LPCTSTR pszPath)
{
    // Read as an open reads, into a database of its own; nothing is asked or shown.
    CKnDoc scratch;
    scratch.SetImportSourceMode(TRUE);
    CDatabaseReadOptions options;
    const CDatabaseReadResult read = scratch.ReadWholeFile(pszPath, options);
    // A read can succeed on an empty file, which holds no work, so that status is ruled out
    // separately.
    return read.IsRead() && read.nStatus != DATABASE_READ_EMPTY_FILE;
}

BOOL CSaveTemporary::TakeUpLeftover(const CString& strLeftover, BOOL bRemoveOtherwise)
{
    const CNameStatus found = AfxLookAtName(strLeftover);
    // The size is tested first, so a file of no bytes is never read as a database.
    if (found.nSize > 0 && HoldsCompleteDatabase(strLeftover)) {
        CString strNow;
        if (AfxMoveToNameOfItsOwn(strLeftover, m_strTarget, "unfinished save", "", strNow, kRoomForMarks)) {
            m_kept.push_back({strLeftover, strNow});
            return TRUE;
        }
        // Remembering the path makes LeftWorkInPlace true, which tells the save to leave the
        // temporary files alone.
        m_notKept.push_back(strLeftover);
        return FALSE;
    }
    if (!bRemoveOtherwise)
        return TRUE;
    // A file that has vanished in the meantime (ENOENT) counts as removed, since the name is free
    // either way.
    return AfxRemoveName(strLeftover, found) || errno == ENOENT;
}

void CSaveTemporary::Prepare(unsigned nWaitMilliseconds)
{
    // With no slash ReverseFind gives -1, so Left(0) is empty and the fixed name stays relative.
    // For "/k/dogs.gzk" the slash is at 2 and Left(3) keeps "/k/".
    const int nSeparator = m_strTarget.ReverseFind('/');
    const CString strFixed = m_strTarget.Left(nSeparator + 1) + CKnDoc::SAVE_TEMPORARY_NAME;
    // What stopped saves under names of their own left: a complete database is kept, the
    // rest the save removes as it opens.
    for (const CString& strLeftover : CSaveFile::FindLeftoverTemporaries(m_strTarget))
        TakeUpLeftover(strLeftover, FALSE);
    m_strPath.Empty();
    // Three looks at most, so saves that keep taking the name cannot hold this one in the loop.
    // When they run out the path is still empty, and the save uses a name of its own.
    for (int nLook = 0; nLook < 3; ++nLook) {
        CNameStatus found;
        switch (CSaveFile::LookAtTemporary(strFixed, nWaitMilliseconds, &found)) {
            case CSaveFile::TEMPORARY_FREE: m_strPath = strFixed; return;
            case CSaveFile::TEMPORARY_LEFTOVER:
                if (!TakeUpLeftover(strFixed, TRUE))
                    return;
                continue; // looked at again: another save may have taken it meanwhile
            case CSaveFile::TEMPORARY_BUSY:
                // The path stays empty whether or not this is the first time; only the notice
                // depends on it.
                if (FirstTime("busy\n" + strFixed))
                    m_strBusy = strFixed;
                return;
            case CSaveFile::TEMPORARY_IN_THE_WAY: {
                const CString strWhat = found.DescribeInTheWay();
                // The key includes what was found, so a different obstacle at the same name is
                // told again.
                const CString strKey = "in the way\n" + strFixed + "\n" + strWhat;
                if (FirstTime(strKey)) {
                    m_strInTheWay.Format("%s stands at the name that saves of databases in this folder write their "
                                         "new file under:\n\n%s\n\nIt has been left as it is, and this save wrote "
                                         "under a name of its own instead.",
                                         LPCTSTR(strWhat.IsEmpty() ? CString("A file that cannot be read") : strWhat),
                                         LPCTSTR(strFixed));
                    // The description opens the sentence, so its first letter is raised. The cast
                    // matters because toupper is undefined for negative char values.
                    m_strInTheWay.SetAt(0, char(toupper(static_cast<unsigned char>(m_strInTheWay[0]))));
                }
                return;
            }
        }
    }
}

CString CSaveTemporary::Describe() const
{
    CString strText;
    // Joins the parts with a blank line between them and skips empty ones, so a quiet save yields
    // an empty text.
    auto add = [&strText](const CString& strPart) {
        if (strPart.IsEmpty())
            return;
        if (!strText.IsEmpty())
            strText += "\n\n";
        strText += strPart;
    };
    if (m_kept.size() == 1) {
        CString strPart;
        strPart.Format(
            "A save that did not finish (the program was ended while it saved, say) left a complete database "
            "behind. It may hold work that is in no other file, so it has been kept as a database of its "
            "own:\n\n%s\n\nOpen it to see what it holds. No save moves it or deletes it.",
            LPCTSTR(m_kept[0].strNow));
        add(strPart);
    } else if (!m_kept.empty()) {
        CString strPart = "Saves that did not finish (the program was ended while they saved, say) left complete "
                          "databases behind. They may hold work that is in no other file, so each has been kept as a "
                          "database of its own:\n";
        for (const Kept& kept : m_kept)
            strPart += "\n" + kept.strNow;
        strPart += "\n\nOpen them to see what they hold. No save moves them or deletes them.";
        add(strPart);
    }
    for (const CString& strNotKept : m_notKept) {
        // The key is used up here and not in Prepare, so a second call of Describe leaves this
        // part out while m_notKept still holds the path.
        if (!FirstTime("not kept\n" + strNotKept))
            continue;
        CString strPart;
        strPart.Format("A save that did not finish left a complete database in\n\n%s\n\nwhich could not be given a "
                       "name of its own. It has been left as it is: it may hold work that is in no other file.",
                       LPCTSTR(strNotKept));
        add(strPart);
    }
    add(m_strInTheWay);
    if (!m_strBusy.IsEmpty()) {
        CString strPart;
        strPart.Format("Another copy of the program held the file that saves of databases in this folder write "
                       "under,\n\n%s\n\nfor longer than this save could wait, so this save wrote under a name of its "
                       "own instead.",
                       LPCTSTR(m_strBusy));
        add(strPart);
    }
    return strText;
}
