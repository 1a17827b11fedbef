/*
 * Copies a queued list of file pairs in two passes: the first examines and sizes the pairs and
 * asks about overwriting, the second copies them block by block through a CSaveFile. The sizes
 * noted in the first pass drive both the read loop and the progress scale. The first failure ends
 * the job. Pairs are queued with AddFile before Copy runs, and Copy does not clear them, so a
 * second call works through the same list again.
 */
#include "document/copy_files.h"

#include "foundation/file_messages.h"
#include "foundation/path_utils.h"
#include "foundation/text_operations.h"
#include "platform/core/exception.h"
#include "platform/core/file.h"
#include "platform/core/save_file.h"
#include "ui/message_box.h"
#include "ui/progress_wnd.h"

#include <climits>
#include <memory>
#include <sys/stat.h>
#include <vector>

IMPLEMENT_DYNAMIC(CCopyFiles, CObject)

namespace {

constexpr UINT kBlockSize = 32768;
// Progress bar, icon, smooth bar and status text; no Cancel button.
constexpr UINT kProgressFlags = PWF_PROGRESS | PWF_ICON | PWF_SMOOTH | PWF_STATUS;

BOOL StatPath(const CString& path, struct stat* st) { return ::stat(CStringToUtf8(path).c_str(), st) == 0; }

// The file layer's wording without its closing full stop, so that it can be
// followed by " - is this disk full?".
CString FileErrorText(int errorKind, const CString& path)
{
    CString text = ReportFileError(errorKind, path, 0);
    text.Trim();
    text.TrimRight('.');
    return text;
}

// The bar counts in units small enough for the whole job to fit an int.
class CProgressScale {
public:
    // Doubles the divisor until the total fits. For 5,000,000,000 bytes, divisors 1 and 2 still
    // give more than INT_MAX (2,147,483,647), while 4 gives a maximum of 1,250,000,000.
    explicit CProgressScale(ULONGLONG total)
    {
        while (total / m_divisor > ULONGLONG(INT_MAX))
            m_divisor *= 2;
        m_max = int(total / m_divisor);
    }
    int Max() const { return m_max; }
    // Divides and rounds down exactly as the maximum was made, so the position equals Max() once
    // all bytes are copied and does not pass it before.
    int Position(ULONGLONG copied) const { return int(copied / m_divisor); }

private:
    ULONGLONG m_divisor = 1;
    int m_max = 0;
};

} // namespace

CCopyFiles::CCopyFiles() : m_bAskBeforeOverwriting(TRUE), m_bRemoveCopiesOnFailure(FALSE) {}

CCopyFiles::~CCopyFiles() = default;

void CCopyFiles::AddFile(const char* source, const char* destination)
{
    // Source and destination of a pair share one index in the two arrays. Copy takes its count
    // from m_sources alone, so code that fills these public arrays itself must keep them equally
    // long.
    m_sources.Add(NormaliseFolderPath(source));
    m_destinations.Add(NormaliseFolderPath(destination));
}

BOOL CCopyFiles::Copy(CWnd* pParentWnd, const char* caption, UINT iconId)
{
    const int count = int(m_sources.GetSize());
    std::vector<ULONGLONG> sizes(count, 0);
    ULONGLONG total = 0;

    // Every pair is checked before any file is opened, so a fault in the last
    // pair leaves the files of the first untouched.
    for (int i = 0; i < count; ++i) {
        const CString& source = m_sources[i];
        const CString& destination = m_destinations[i];
        struct stat sourceStat {};
        // stat follows links, so a link to a normal file is accepted as a source; a folder or a
        // device is not.
        if (!StatPath(source, &sourceStat) || !S_ISREG(sourceStat.st_mode)) {
            ShowWarning(nullptr, 0, "Can't access source file %s - it either doesn't exist or is not a normal file.",
                        source.GetString());
            return FALSE;
        }
        sizes[i] = ULONGLONG(sourceStat.st_size);
        struct stat destinationStat {};
        if (StatPath(destination, &destinationStat)) {
            if (!S_ISREG(destinationStat.st_mode)) {
                ShowWarning(nullptr, 0, "%s exists but is not a normal file.", destination.GetString());
                return FALSE;
            }
            // Writing over the source itself would destroy it, whatever the name
            // it is reached by (a link, "..", another letter case).
            if (destinationStat.st_dev == sourceStat.st_dev && destinationStat.st_ino == sourceStat.st_ino) {
                ShowWarning(nullptr, 0, "%s can't be copied onto itself.", source.GetString());
                return FALSE;
            }
            // A "no" for one file ends the whole job, not just its pair; nothing has been written
            // at this point.
            if (m_bAskBeforeOverwriting &&
                !AskYesNoDefaultNo(nullptr, 0, "%s already exists.\n\nDo you want to overwrite it?",
                                   destination.GetString()))
                return FALSE;
        }
        total += sizes[i];
    }
    if (count == 0)
        return FALSE;

    const CProgressScale scale(total);
    std::unique_ptr<CProgressWnd> progress;
    // Without a parent window progress stays null, and the message pumping and cancel test in the
    // copy loop are skipped with it.
    if (pParentWnd != nullptr) {
        progress = std::make_unique<CProgressWnd>();
        progress->Register();
        progress->Show(pParentWnd, iconId, caption, nullptr, kProgressFlags);
        progress->SetRange(0, scale.Max());
    }

    std::vector<BYTE> buffer(kBlockSize);
    // A destination is listed only after its commit, so the clean-up list leaves out the pair that
    // failed.
    std::vector<CString> completed;
    ULONGLONG copied = 0;
    BOOL failed = FALSE;
    // Errors inside this loop set failed and break instead of returning, because the clean-up and
    // the closing of the progress window after it must still run.
    for (int i = 0; i < count && !failed; ++i) {
        const CString& source = m_sources[i];
        const CString& destination = m_destinations[i];
        if (progress)
            progress->SetStatusTextF("Copying\n   %s\nto\n   %s", source.GetString(), destination.GetString());

        // The write time is read before the content, so a source modified during the copy leaves a
        // copy with the earlier stamp.
        FILETIME sourceTime{};
        CFile input;
        if (!GetFileLastWriteTime(source, &sourceTime) || !input.Open(source, CFile::modeRead | CFile::typeBinary)) {
            ShowWarning(nullptr, 0, "%s", FileErrorText(FILEERR_OPEN_READ, source).GetString());
            failed = TRUE;
            break;
        }
        // The copy grows under a temporary name beside the destination and
        // replaces it only once complete, time-stamped and flushed.
        CSaveFile output;
        if (!output.Open(destination)) {
            ShowWarning(nullptr, 0, "%s - is this disk full?",
                        FileErrorText(FILEERR_OPEN_WRITE, destination).GetString());
            failed = TRUE;
            break;
        }
        // The size from the first pass decides how much is read: 70,000 bytes go as blocks of
        // 32,768, 32,768 and 4,464. An empty source skips the loop and is still stamped and
        // committed. Bytes added to the source since then are not copied, and a source that has
        // shrunk ends in the read error below.
        ULONGLONG remaining = sizes[i];
        while (remaining > 0 && !failed) {
            if (progress) {
                progress->PumpMessages();
                // Leaves failed unset, so no warning is shown; the bytes still remaining mark the
                // job as cancelled after the loop.
                if (progress->m_bCancelled)
                    break;
            }
            const UINT block = UINT(std::min<ULONGLONG>(remaining, kBlockSize));
            // Stays 0 when Read throws. As block is at least 1 here, an exception and a short read
            // both fail the one comparison below.
            UINT got = 0;
            try {
                got = input.Read(buffer.data(), block);
            } catch (CFileException* e) {
                AfxCatchGuard caught(e);
            }
            if (got != block) {
                ShowWarning(nullptr, 0, "%s", FileErrorText(FILEERR_READ, source).GetString());
                failed = TRUE;
                break;
            }
            try {
                output.Write(buffer.data(), block);
            } catch (CFileException* e) {
                AfxCatchGuard caught(e);
                ShowWarning(nullptr, 0, "%s - is this disk full?",
                            FileErrorText(FILEERR_WRITE, destination).GetString());
                failed = TRUE;
                break;
            }
            // Runs on across all pairs, unlike remaining, since the bar measures the whole job.
            copied += block;
            remaining -= block;
            if (progress)
                progress->SetPos(scale.Position(copied));
        }
        input.Close();
        // Bytes left over without an error mean a cancellation, which from here on counts as a
        // failure, including for the removal of finished copies.
        if (failed || remaining > 0) {
            output.Abort();
            failed = TRUE;
            break;
        }
        // The time stamp is set before the rename, which keeps it, so that a
        // failure here too leaves the previous destination in place.
        if (!SetFileTimes(output.GetFilePath(), sourceTime)) {
            output.Abort();
            ShowWarning(nullptr, 0, "%s", FileErrorText(FILEERR_SET_TIMESTAMP, destination).GetString());
            failed = TRUE;
            break;
        }
        try {
            output.Commit();
        } catch (CFileException* e) {
            AfxCatchGuard caught(e);
            ShowWarning(nullptr, 0, "%s", FileErrorText(FILEERR_CLOSE, destination).GetString());
            failed = TRUE;
            break;
        }
        completed.push_back(destination);
    }

    if (failed && m_bRemoveCopiesOnFailure) {
        for (const CString& path : completed) {
            // Each removal has its own try, so one file that can't be removed does not keep the
            // others from being tried.
            try {
                CFile::Remove(path);
            } catch (CFileException* e) {
                AfxCatchGuard caught(e);
            }
        }
    }
    if (progress)
        progress->DestroyWindow();
    return !failed;
}
