// The database written as a saved session when the desktop session ends with
// unsaved changes (document/saved_sessions.h has the files and their offer at
// the next start).
#include "document/document_program.h"
#include "document/kn_doc.h"
#include "document/saved_sessions.h"
#include "foundation/file_kinds.h"
#include "foundation/term_expansion.h"
#include "foundation/text_file_lines.h"
#include "platform/core/archive.h"
#include "platform/core/file_system.h"
#include "platform/core/save_file.h"
#include "platform/gui/wnd.h"
#include "storage/reg_change_period.h"
#include "storage/reg_errors.h"
#include "ui/message_box.h"
#include "ui/settings_dialogs.h"

#include <ctime>
#include <memory>

namespace {

CString NowStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr)
        return FormatSavedSessionStamp(1970, 1, 1, 0, 0, 0);
    return FormatSavedSessionStamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                   local.tm_sec);
}

// The whole database into a new file, which is there only once complete and
// on the disk.
BOOL WriteSessionFile(CKnDoc& doc, const CString& path)
{
    CSaveFile file;
    if (!file.Open(path, nullptr))
        return FALSE;
    try {
        // Damaged data makes no session file: one that cannot be read back helps nobody.
        CDataCorruptionCatcher corruption;
        CArchive archive(&file, CArchive::store, 4096);
        doc.Serialize(archive);
        archive.Close();
        if (corruption.HasCaught()) {
            file.Abort();
            return FALSE;
        }
        file.Close();
    } catch (CException* pException) {
        AfxCatchGuard caught(pException);
        file.Abort();
        ::DeleteFile(path);
        return FALSE;
    }
    return TRUE;
}

} // namespace

int CKnDoc::CountRegisterChanges() const
{
    int nChanges = 0;
    for (const CReg* pReg : {&m_contacts, &m_animals})
        nChanges += pReg->GetChangePeriod().GetChangeCounter();
    return nChanges;
}

CString CKnDoc::SaveSessionAtShutdown(CWnd* pMainWnd, BOOL bEnding, const char* pszDataFolder)
{
    CString sessionPath;
    if (bEnding) {
        PromptSaveChangedSettings(FALSE);
        if (IsModified()) {
            if (IsInTransaction())
                EndTransaction(FALSE);
            // The desktop is told why it waits; a reason the refusal gave stays.
            if (m_bShutdownReasonSet == 0) {
                GetDocumentProgram().SetShutdownBlockReason(pMainWnd, "The database is being saved.");
                m_bShutdownReasonSet = 1;
            }
            const CString path = MakeSavedSessionPath(pszDataFolder, NowStamp(), ExpandTermsText("~ext~"));
            if (WriteSessionFile(*this, path)) {
                sessionPath = path;
                CStringArray lines;
                FormatSavedSessionDesc(lines, GetPathName(), CountRecords(), CountRegisterChanges());
                CString error;
                if (!WriteTextFileLines(lines, GetSavedSessionDescPath(path), FILEKIND_TXT, &error)) {
                    // Without its description the session is not offered at the
                    // next start: say where the unsaved database is.
                    ShowWarning(nullptr, 0,
                                "%s\n\nYour unsaved database has been kept as %s. To recover it, use the Open option "
                                "on the Database menu.",
                                error.GetString(), path.GetString());
                }
            }
        }
    }
    // The reason the session was refused for is over, whatever the outcome
    // (nullptr removes it).
    if (m_bShutdownReasonSet != 0) {
        GetDocumentProgram().SetShutdownBlockReason(pMainWnd, nullptr);
        m_bShutdownReasonSet = 0;
    }
    // The program ends with the session: the file is open here no more.
    if (bEnding)
        ReleaseDatabaseLock();
    return sessionPath;
}
