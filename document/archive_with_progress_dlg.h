// CArchiveWithProgressDlg: the archive a whole database is written and read through. The registers report their progress
// through the archive's progress hooks; this archive shows it in a progress window over
// the main window, and a cancel there ends the work as a user-cancel exception.
//
// SerializeWithProgress and its short form run one object through such an archive, and
// ReportArchiveError shows what went wrong in the program's words.
#pragma once

#include "platform/core/archive.h"

#include <memory>

class CProgressWnd;
class CWnd;

class CArchiveWithProgressDlg : public CArchive {
public:
    CArchiveWithProgressDlg(CFile* pFile, UINT nMode, int nBufferSize = 4096);
    ~CArchiveWithProgressDlg() override;

    void SetProgressTextRes(UINT nStringId, ...) override;
    void SetProgressText(LPCTSTR pszFormat, ...) override;
    // Nothing for a maximum below 1 or with the no-progress flag; else shows the window.
    void BeginProgress(ULONGLONG nPosition, ULONGLONG nMaximum) override;
    // Moves the bar and lets waiting messages through; a cancel throws the user-cancel
    // exception.
    void SetProgress(ULONGLONG nPosition, ULONGLONG nMaximum) override;
    void EndProgress() override;

    BOOL m_bWaitCursor;
    CWnd* m_pOwner;
    std::unique_ptr<CProgressWnd> m_pProgress;
    CString m_strStatus;
    BOOL m_bNoProgress;
    UINT m_nIconId;
};

// A database file is read and written in pieces this large: with the archive's usual
// 4 KB a large database takes thousands of system calls.
constexpr int DATABASE_FILE_BUFFER_SIZE = 256 * 1024;

// The icons of the loading and saving progress windows.
constexpr UINT IDI_PROGRESS_LOAD = 1506;
constexpr UINT IDI_PROGRESS_SAVE = 1509;
constexpr UINT IDI_PROGRESS_SAVING_DATABASE = 1505;

// Status texts of the archive's progress window ("Loading %s", "Saving %s") and the
// title of the file prompt of an autosave of an untitled database.
#define IDS_LOADING_FILE 2000
#define IDS_SAVING_FILE 2001
#define IDS_AUTOSAVE_DATABASE_AS 2002

// Class-library message ids of failed loads and saves.
constexpr UINT AFX_IDP_INVALID_FILENAME = 61696;
constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 61697;
constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 61698;

// Serialises `object` through a CArchiveWithProgressDlg. Without `pFile` the path is
// opened here (saving: created, exclusive; loading: shared for reading); without
// `pArchive` one is made with the status text `pszStatusFormat` (or "Loading %s" /
// "Saving %s") naming the path. The archive is closed and the file flushed to the disk (a
// save file is left to flush as it finishes).
// FALSE after reporting the failure (ReportArchiveError), naming `pszPathForMessages`.
BOOL SerializeWithProgress(BOOL bSaving, LPCTSTR pszPath, LPCTSTR pszPathForMessages, CObject& object, CFile* pFile,
                           CArchive* pArchive, BOOL bNoProgress, LPCTSTR pszStatusFormat = nullptr, UINT nIconId = 0);
BOOL SaveWithProgress(LPCTSTR pszPath, LPCTSTR pszPathForMessages, CObject& object, CFile* pFile = nullptr,
                      CArchive* pArchive = nullptr, BOOL bNoProgress = FALSE);

// The warning box of a failed load or save: "Error saving <path>. " or "Error loading
// <path>. " and the cause. Nothing for no exception or a user cancel.
void ReportArchiveError(LPCTSTR pszPath, CException* pException, BOOL bSaving, UINT nDefaultId);
// The text ReportArchiveError shows; empty when it shows nothing.
CString GetArchiveErrorText(LPCTSTR pszPath, CException* pException, BOOL bSaving, UINT nDefaultId);
