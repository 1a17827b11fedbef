/*
 * Writes, finds and offers back the recovery copies of databases that were open when the program
 * stopped. A session is a pair of files: the database copy and a small text beside it, named by
 * GetSavedSessionDescPath, with its path and counts. RestoreSavedSessions lists the pairs, parses
 * each text and lets OfferSession ask until the session is handled or everything is to stop.
 * Restore, SaveElsewhere and Discard carry out the answers and delete the pair only once the copy
 * has succeeded or the user has confirmed the loss. When g_bSuppressDialogs is set after a dialog,
 * the whole run ends.
 */
#include "document/saved_sessions.h"

#include "document/copy_files.h"
#include "document/reg_doc.h"
#include "foundation/file_kinds.h"
#include "foundation/file_messages.h"
#include "foundation/number_text.h"
#include "foundation/path_utils.h"
#include "foundation/string_splitting.h"
#include "foundation/string_utils.h"
#include "foundation/term_expansion.h"
#include "foundation/text_file_lines.h"
#include "platform/core/file.h"
#include "platform/core/file_find.h"
#include "platform/core/file_system.h"
#include "ui/file_chooser.h"
#include "ui/message_box.h"
#include "ui/my_dialog.h"
#include "ui/radio_question_dlg.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {

constexpr const char* kCaption = "Restore Session";
constexpr UINT kCopyIconId = 1508;
// The line reader's buffer; a longer line arrives in pieces.
constexpr int kDescLineLength = 2048;
// A description holds three short lines: anything larger is not one, and is
// not read.
constexpr DWORD kMaxDescSize = 64 * 1024;
constexpr const char* kCopyFailed = "Either you cancelled the file copy, or it was not possible to copy the file.";
constexpr const char* kAskAgain =
    "\n\nWhen you dismiss this message you will again have the option to save the recovered database.";

// _Exit runs no destructors or exit handlers and does not flush the C streams, so they are flushed
// first.
void EndProgram(int nExitCode)
{
    std::fflush(nullptr);
    std::_Exit(nExitCode);
}

// On a match the remainder is trimmed, so "Path= /k/dogs.gzk" with the prefix "path=" gives
// "/k/dogs.gzk". On FALSE the remainder is left untouched.
BOOL StartsWithNoCase(const CString& text, const char* pszPrefix, CString& rest)
{
    const int nLength = static_cast<int>(strlen(pszPrefix));
    if (text.GetLength() < nLength || text.Left(nLength).CompareNoCase(pszPrefix) != 0)
        return FALSE;
    rest = text.Mid(nLength);
    TrimString(rest);
    return TRUE;
}

// Text that is no number, or a negative one, leaves the count as it was.
void ParseCount(const CString& text, int& nCount)
{
    int nValue = 0;
    if (ParseInt(text, &nValue) && nValue >= 0)
        nCount = nValue;
}

// An absolute path of a database file (by its extension), which is a regular
// file if it exists at all.
BOOL IsDatabaseFilePath(const CString& path, const char* pszExtension)
{
    CString name;
    CString extension;
    if (IsRelativePath(path) || !SplitPath(path, nullptr, &name) || !SplitExtension(name, nullptr, &extension))
        return FALSE;
    if (extension.CompareNoCase(pszExtension) != 0)
        return FALSE;
    // A path that cannot be looked at is accepted: the database may be on a drive that is not
    // attached, and the note to the user has wording for that case.
    struct stat status {};
    if (::lstat(path, &status) != 0)
        return TRUE;
    // lstat describes the link itself, so a link is followed with stat to judge its target. A link
    // that leads nowhere is treated like a missing file.
    if (S_ISLNK(status.st_mode) && ::stat(path, &status) != 0)
        return TRUE;
    // A folder, pipe or device that carries the database extension is refused here.
    return S_ISREG(status.st_mode) ? TRUE : FALSE;
}

BOOL ReadSessionDesc(const CString& descPath, const char* pszExtension, CSavedSessionDesc& desc)
{
    DWORD dwSize = 0;
    // Exactly 65536 bytes is still read; one byte more is not. If the size cannot be found, the
    // read is tried anyway.
    if (GetFileSizeOf(descPath, &dwSize) && dwSize > kMaxDescSize)
        return FALSE;
    CStringArray lines;
    ReadTextFileLines(lines, descPath, FILEKIND_TXT, kDescLineLength, FALSE, nullptr);
    desc = ParseSavedSessionDesc(lines, pszExtension);
    return desc.bValid;
}

void DeleteSession(const CString& sessionPath)
{
    ::DeleteFile(sessionPath);
    ::DeleteFile(GetSavedSessionDescPath(sessionPath));
}

BOOL CopySession(const CString& sessionPath, const CString& destination)
{
    CCopyFiles copy;
    // A destination that already exists is not overwritten without a question, and a failed copy
    // is asked to clear away what it wrote, so half a database does not stay under the chosen
    // name.
    copy.m_bAskBeforeOverwriting = TRUE;
    copy.m_bRemoveCopiesOnFailure = TRUE;
    copy.AddFile(sessionPath, destination);
    return copy.Copy(nullptr, kCaption, kCopyIconId);
}

CString DescribeKeptDatabase(const CString& previousPath)
{
    CString folder;
    CString name;
    CString text;
    // A path without a folder part gets the shorter sentence, which would otherwise show an empty
    // folder name.
    if (SplitPath(previousPath, &folder, &name) && !folder.IsEmpty())
        text.Format("\n\nYour previous database has been saved as '%s' (within the folder '%s').", name.GetString(),
                    folder.GetString());
    else
        text.Format("\n\nYour previous database has been saved as '%s'.", previousPath.GetString());
    return text;
}

// The answers, by the dialog's position of each.
enum class ESessionAnswer {
    Restore,
    SaveElsewhere,
    Discard,
    Exit,
    None
};

// The dialog without the restore choice has one button fewer, so its positions shift: index 1
// means SaveElsewhere with restore but Discard without it. An index outside the table gives None,
// and the question is asked again.
ESessionAnswer MapAnswer(BOOL bWithRestore, int nIndex)
{
    static const ESessionAnswer withRestore[] = {ESessionAnswer::Restore, ESessionAnswer::SaveElsewhere,
                                                 ESessionAnswer::Discard, ESessionAnswer::Exit};
    static const ESessionAnswer withoutRestore[] = {ESessionAnswer::SaveElsewhere, ESessionAnswer::Discard,
                                                    ESessionAnswer::Exit};
    if (bWithRestore)
        return nIndex >= 0 && nIndex < 4 ? withRestore[nIndex] : ESessionAnswer::None;
    return nIndex >= 0 && nIndex < 3 ? withoutRestore[nIndex] : ESessionAnswer::None;
}

// What became of one session's question.
enum class EOutcome {
    Handled,
    AskAgain,
    StopAll
};

// The steps run in a fixed order: probe the lock, move the current database aside, copy the
// session to the freed name, delete the session. A failure at any step leaves the session files in
// place, and after a successful move the previous database survives under its new name. Once past
// the lock check, bExists is cleared for the caller, so a repeated question uses the dialog
// without restore. Only the database-in-use case keeps restore on offer.
EOutcome Restore(const CString& sessionPath, const CSavedSessionDesc& desc, BOOL& bExists)
{
    // Another copy's open database is not replaced under it; the question comes again.
    CDatabaseLockOwner owner;
    if (CDatabaseLock::Probe(desc.strPath, &owner) == CDatabaseLock::LOCK_HELD) {
        CRegDoc::TellDatabaseInUse(desc.strPath, owner);
        return g_bSuppressDialogs ? EOutcome::StopAll : EOutcome::AskAgain;
    }
    const CString previousPath = ChoosePreviousDatabasePath(desc.strPath);
    BOOL bMoved = FALSE;
    try {
        CFile::Rename(desc.strPath, previousPath);
        // The move counts only if the new name exists and the old one is gone; a rename that
        // throws leaves bMoved FALSE.
        bMoved = FileExists(previousPath) && !FileExists(desc.strPath);
    } catch (CException* pException) {
        // The guard takes charge of the caught exception; the failure itself is reported below
        // through bMoved.
        AfxCatchGuard caught(pException);
    }
    // Whatever happened, the restore answer is not offered again.
    bExists = FALSE;
    if (!bMoved) {
        ShowWarning(nullptr, 0, "%s", ReportFileError(FILEERR_RENAME, desc.strPath, 0).GetString());
        return g_bSuppressDialogs ? EOutcome::StopAll : EOutcome::AskAgain;
    }
    const BOOL bCopied = CopySession(sessionPath, desc.strPath);
    // This test comes before the deletion, so with dialogs suppressed the session files stay even
    // when the copy succeeded.
    if (g_bSuppressDialogs)
        return EOutcome::StopAll;
    if (bCopied) {
        DeleteSession(sessionPath);
        return EOutcome::Handled;
    }
    const CString text = CString(kCopyFailed) + DescribeKeptDatabase(previousPath) +
                         "\n\nIf you need to re-open the previous version of your database, you will need to manually "
                         "open the above file (use the Open option on the Database menu)." +
                         kAskAgain;
    ShowWarning(nullptr, 0, "%s", text.GetString());
    // The flag is read again after the warning, as it may have been set while the message was up.
    return g_bSuppressDialogs ? EOutcome::StopAll : EOutcome::AskAgain;
}

EOutcome SaveElsewhere(const CString& sessionPath)
{
    // Opened as a save dialog (FALSE), with a prompt before an existing file is chosen.
    CBrowseFileDlg dialog(FALSE, kCaption, nullptr, nullptr, FILEKIND_DATABASE, nullptr, 0,
                          OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr);
    const INT_PTR nResult = dialog.DoModal();
    if (g_bSuppressDialogs)
        return EOutcome::StopAll;
    // Cancelling the file choice returns to the question and leaves the session untouched.
    if (nResult != IDOK)
        return EOutcome::AskAgain;
    const CString destination = dialog.GetPathName();
    const BOOL bCopied = CopySession(sessionPath, destination);
    if (g_bSuppressDialogs)
        return EOutcome::StopAll;
    if (!bCopied) {
        ShowWarning(nullptr, 0, "%s", (CString(kCopyFailed) + kAskAgain).GetString());
        return g_bSuppressDialogs ? EOutcome::StopAll : EOutcome::AskAgain;
    }
    // The session goes only after the copy has succeeded. The saved database is not opened; the
    // message tells the user how to do that.
    DeleteSession(sessionPath);
    CString text;
    text.Format("The database has been saved as the file you chose (%s).\n\nTo open the newly saved database, use "
                "the Open option on the Database menu.",
                destination.GetString());
    ShowInfo(nullptr, 0, "%s", text.GetString());
    return g_bSuppressDialogs ? EOutcome::StopAll : EOutcome::Handled;
}

EOutcome Discard(const CString& sessionPath)
{
    const BOOL bYes = AskWarningYesNoDefaultNoWithCaption(
        nullptr, kCaption, "%s",
        "Are you quite sure you want to delete the temporary recovered copy of this database?\n\nThe data and "
        "changes made will be permanently lost if you do this.");
    // Checked before the answer is used, so nothing is deleted while dialogs are suppressed.
    if (g_bSuppressDialogs)
        return EOutcome::StopAll;
    if (!bYes)
        return EOutcome::AskAgain;
    DeleteSession(sessionPath);
    return EOutcome::Handled;
}

// Asks about one session until it is handled; FALSE when the whole restore is
// to stop.
BOOL OfferSession(const CString& sessionPath, const CSavedSessionDesc& desc)
{
    // A database that was never saved has an empty path and so gets no restore choice. The value
    // is taken once here; afterwards only Restore changes it.
    BOOL bExists = !desc.strPath.IsEmpty() && FileExists(desc.strPath);
    for (;;) {
        // Built anew on each pass, because Restore may have cleared bExists and with it the dialog
        // and the wording needed.
        CRadioQuestionDlg dialog(bExists ? IDD_RESTORE_SESSION : IDD_RESTORE_SESSION_NO_DATABASE);
        dialog.m_strQuestion = BuildSavedSessionNote(desc, bExists);
        dialog.m_nAnswer = 0;
        const INT_PTR nResult = dialog.DoModal();
        if (g_bSuppressDialogs)
            return FALSE;
        // Closing the dialog without an answer asks again; leaving without a decision is done
        // through the Exit answer.
        if (nResult != IDOK)
            continue;
        EOutcome outcome = EOutcome::AskAgain;
        switch (MapAnswer(bExists, dialog.m_nAnswer)) {
            case ESessionAnswer::Exit:
                ShowInfo(nullptr, 0, "%s",
                         ExpandTermsText("~AppName~ will now close. The temporary recovered database has been kept, "
                                         "and you will be asked about it again the next time you start ~AppName~.")
                             .GetString());
                g_pfnEndProgramForSession(0);
                // Reached only if the function behind the pointer returns, which EndProgram does
                // not. The restore then stops with the session files kept.
                return FALSE;
            case ESessionAnswer::Restore: outcome = Restore(sessionPath, desc, bExists); break;
            case ESessionAnswer::SaveElsewhere: outcome = SaveElsewhere(sessionPath); break;
            case ESessionAnswer::Discard: outcome = Discard(sessionPath); break;
            case ESessionAnswer::None: break;
        }
        if (outcome == EOutcome::StopAll)
            return FALSE;
        if (outcome == EOutcome::Handled)
            return TRUE;
    }
}

} // namespace

// Called through a pointer so that another function can stand in for ending the process;
// OfferSession copes with one that returns.
void (*g_pfnEndProgramForSession)(int nExitCode) = &EndProgram;

CString FormatSavedSessionStamp(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    CString stamp;
    // Zero padding gives each field a fixed width, so stamps sort as text in time order: 5 March
    // 2024, 09:07:02 becomes "20240305090702".
    stamp.Format("%04d%02d%02d%02d%02d%02d", nYear, nMonth, nDay, nHour, nMinute, nSecond);
    return stamp;
}

CString MakeSavedSessionPath(const char* pszFolder, const char* pszStamp, const char* pszExtension)
{
    // Takes the lowest free number from 1 up. Nothing is created here, so the name is not reserved
    // until the caller writes the file.
    for (int n = 1;; ++n) {
        CString name;
        name.Format("savedsession-%s-%d.%s", pszStamp, n, pszExtension);
        const CString path = CombinePath(pszFolder, name);
        if (!FileExists(path))
            return path;
    }
}

// The suffix follows the extension ("x.gzk" gives "x.gzk-desc"), so a description does not itself
// pass the extension test in FindSavedSessions.
CString GetSavedSessionDescPath(const char* pszSessionPath) { return CString(pszSessionPath) + "-desc"; }

void FormatSavedSessionDesc(CStringArray& lines, const char* pszPath, int nRecords, int nChanges)
{
    // These three keys are the ones ParseSavedSessionDesc looks for; a change to one must be made
    // in both.
    lines.RemoveAll();
    CString line;
    line.Format("path=%s", pszPath);
    lines.Add(line);
    line.Format("records=%d", nRecords);
    lines.Add(line);
    line.Format("changes=%d", nChanges);
    lines.Add(line);
}

CSavedSessionDesc ParseSavedSessionDesc(const CStringArray& lines, const char* pszExtension)
{
    CSavedSessionDesc desc;
    // Lines may come in any order and unknown ones are skipped. If a key is repeated, the last
    // path wins, and so does the last count that parses.
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CString line = lines[i];
        TrimString(line);
        CString rest;
        if (StartsWithNoCase(line, "path=", rest)) {
            desc.strPath = rest;
            // An empty path is valid: it stands for a new database that had never been saved. Only
            // a path line sets bValid; the counts do not affect it.
            desc.bValid = rest.IsEmpty() || IsDatabaseFilePath(rest, pszExtension);
        } else if (StartsWithNoCase(line, "records=", rest)) {
            ParseCount(rest, desc.nRecords);
        } else if (StartsWithNoCase(line, "changes=", rest)) {
            ParseCount(rest, desc.nChanges);
        }
    }
    return desc;
}

void FindSavedSessions(const char* pszFolder, const char* pszExtension, CStringArray& sessions)
{
    sessions.RemoveAll();
    CFileFind finder;
    BOOL bMore = finder.FindFile(CombinePath(pszFolder, CString("*.") + pszExtension));
    while (bMore) {
        // CFileFind describes a file only after FindNextFile, whose result says whether another
        // follows. The current entry must therefore be handled even when bMore turns FALSE.
        bMore = finder.FindNextFile();
        if (finder.IsDots() || finder.IsDirectory())
            continue;
        const CString path = finder.GetFilePath();
        CString name;
        CString extension;
        if (!SplitPath(path, nullptr, &name) || !SplitExtension(name, nullptr, &extension) ||
            extension.CompareNoCase(pszExtension) != 0 || !FileExists(path))
            continue;
        // A database copy without its description is not listed, so it is neither offered nor
        // deleted.
        if (FileExists(GetSavedSessionDescPath(path)))
            sessions.Add(path);
    }
    // The directory search promises no order, so sorting fixes the order in which sessions are
    // offered.
    SortStringArray(sessions, FALSE);
}

CString BuildSavedSessionNote(const CSavedSessionDesc& desc, BOOL bExists)
{
    CString note = "NOTE: ";
    CString sentence;
    if (desc.strPath.IsEmpty()) {
        note += "You were previously using a new database that you had not saved when the application was shutdown.";
    } else {
        CString folder;
        CString name;
        SplitPath(desc.strPath, &folder, &name);
        // For a file directly under the root the folder part may come back empty, and the note
        // then shows "/".
        if (folder.IsEmpty() && desc.strPath[0] == '/')
            folder = "/";
        sentence.Format(bExists ? "You were previously using the database '%s' in the folder '%s' when the "
                                  "application was shutdown."
                                : "You were previously using the database '%s' in the folder '%s' when the "
                                  "application was shutdown, however that file cannot be accessed. Perhaps it was on "
                                  "a removable drive or has since been deleted.",
                        name.GetString(), folder.GetString());
        note += sentence;
    }
    // The sentence needs both counts above zero, so a session with records but no changes is
    // described without numbers.
    if (desc.nRecords > 0 && desc.nChanges > 0) {
        if (desc.strPath.IsEmpty())
            sentence.Format(" The temporary recovered copy of this database contains %d record(s).", desc.nRecords);
        else
            sentence.Format(" The temporary recovered copy of this database contains %d record(s), and there had "
                            "been %d record changes/additions/deletions since the last save.",
                            desc.nRecords, desc.nChanges);
        note += sentence;
    }
    return note;
}

CString ChoosePreviousDatabasePath(const char* pszDatabasePath)
{
    CString base = pszDatabasePath;
    CString extension;
    SplitExtension(pszDatabasePath, &base, &extension);
    CString path = base + "-Previous." + extension;
    // The plain name is tried first and then numbers from 2: "/k/dogs.gzk" gives
    // "/k/dogs-Previous.gzk", then "/k/dogs-Previous-2.gzk". Earlier kept databases are thus not
    // overwritten.
    for (int n = 2; FileExists(path); ++n)
        path.Format("%s-Previous-%d.%s", base.GetString(), n, extension.GetString());
    return path;
}

void RestoreSavedSessions(const char* pszDataFolder)
{
    const CString extension = ExpandTermsText("~ext~");
    CStringArray sessions;
    FindSavedSessions(pszDataFolder, extension, sessions);
    // The list was completed before the first question, so deleting a handled session's files does
    // not disturb the loop.
    for (INT_PTR i = 0; i < sessions.GetSize(); ++i) {
        CSavedSessionDesc desc;
        // A session whose description names no database file is left alone.
        if (!ReadSessionDesc(GetSavedSessionDescPath(sessions[i]), extension, desc))
            continue;
        // FALSE ends the whole restore, not just this session; those not yet reached keep their
        // files and can be found by a later call.
        if (!OfferSession(sessions[i], desc))
            return;
    }
}
