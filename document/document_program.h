// What the program (the application layer) does for the documents layer. The document
// sits below the program, so it reaches it only through this interface, which the
// program installs once at start-up (InstallDocumentProgram). Until then, and in the
// tests of the layers below the program, a plain stand-in answers.
#pragma once

#include "platform/core/win_string.h"
#include "platform/core/win_types.h"

class CWnd;

class CDocumentProgram {
public:
    virtual ~CDocumentProgram() = default;

    // Ends the program at once, saving nothing: the user chose it when asked about a
    // database just read (an old file whose indexes need rebuilding, the check an old
    // file asks for). The stand-in ends the process with the exit code.
    virtual void EndProgramAtOnce(int nExitCode);
    // Opens a database as a normal open once the command that chose it has ended (the
    // database locator's choice). Stand-in: nothing.
    virtual void OpenDatabaseLater(LPCTSTR /*pszPath*/) {}
    // Registers the reason the desktop is given for not ending the session (null: none
    // any more). Stand-in: nothing.
    virtual void SetShutdownBlockReason(CWnd* /*pWnd*/, LPCTSTR /*pszReason*/) {}
    // The splash window shows: no progress window is shown over it. Stand-in: never.
    virtual BOOL IsSplashVisible() { return FALSE; }
    // Shows an information message with its caption once the current message has been
    // handled, after those queued before it (a form's first-show message, queued while
    // the form is laid out). Stand-in: nothing.
    virtual void QueueDeferredMessage(LPCTSTR /*pszCaption*/, LPCTSTR /*pszText*/) {}
};

// Installs the program's implementation (not owned; it outlives every document), or the
// stand-in again for null.
void InstallDocumentProgram(CDocumentProgram* pProgram);
CDocumentProgram& GetDocumentProgram();
// Whether the program has installed its own.
BOOL IsDocumentProgramInstalled();
