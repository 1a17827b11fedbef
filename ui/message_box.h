// The program's information, warning, error and question boxes.
//
// Every box goes through one chain: a printf-style wrapper fixes the box type,
// ShowMessageV / ShowMessageWithCaptionV format and tidy the text,
// CallAppMessageBox hands it to the application's message-box operation and
// applies the fatal-error rule, and ShowMyMessageBox consults the prompt state
// and runs the box. Callers expand the terms of their texts before formatting
// them (captions loaded by id are expanded by the string loader);
// CallAppMessageBox expands any whole "~Term~" still left, so that none
// reaches the user.
#pragma once

#include "foundation/message_answers.h"
#include "platform/core/win_string.h"
#include "platform/core/win_types.h"

#include <cstdarg>

class CWnd;


// Extended button code: bits 0-3 a button set, bits 8-11 the default index,
// bit 12 the "Print Info" button.
#define MBX_OKOKALLCANCEL 1
#define MBX_ABORTRETRYIGNOREALL 2
#define MBX_YESNOALLCANCEL 3
#define MBX_YESNOALL 4
#define MBX_RETRYALLCANCEL 5
#define MBX_YESYESALLNO 6
#define MBX_PRINTINFO 0x1000

// ---- front ends (answer id; IDCANCEL without a box when the text is empty)
int ShowMessageV(const char* promptKey, UINT captionId, const char* format, va_list args, UINT type, int extCode,
                 UINT helpId);
int ShowMessageWithCaptionV(const char* promptKey, const char* caption, const char* format, va_list args, UINT type,
                            int extCode, UINT helpId);

// Trims, upper-cases a lower-case first letter and appends ". " unless the
// text ends in '.', '?' or '!'.
void NormaliseMessageText(CString& text);

// ---- wrappers: (prompt key or NULL, caption, format, ...)
#define STIRPEX_MSGFMT __attribute__((format(printf, 3, 4)))
int ShowInfo(const char* promptKey, UINT captionId, const char* format, ...) STIRPEX_MSGFMT;
int ShowInfoWithCaption(const char* promptKey, const char* caption, const char* format, ...) STIRPEX_MSGFMT;
int ShowInfoSystemModal(const char* promptKey, UINT captionId, const char* format, ...) STIRPEX_MSGFMT;
int ShowInfoSystemModalWithCaption(const char* promptKey, const char* caption, const char* format, ...) STIRPEX_MSGFMT;
int ShowWarning(const char* promptKey, UINT captionId, const char* format, ...) STIRPEX_MSGFMT;
int ShowWarningWithCaption(const char* promptKey, const char* caption, const char* format, ...) STIRPEX_MSGFMT;
// For unrecoverable errors only: the program ends (exit code 1) once the box closes.
[[noreturn]] void ShowError(const char* promptKey, UINT captionId, const char* format, ...) STIRPEX_MSGFMT;
BOOL AskOkCancel(const char* promptKey, UINT captionId, const char* format, ...) STIRPEX_MSGFMT;
BOOL AskYesNo(const char* promptKey, UINT captionId, const char* format, ...) STIRPEX_MSGFMT;
BOOL AskYesNoWithCaption(const char* promptKey, const char* caption, const char* format, ...) STIRPEX_MSGFMT;
BOOL AskYesNoDefaultNo(const char* promptKey, UINT captionId, const char* format, ...) STIRPEX_MSGFMT;
BOOL AskYesNoDefaultNoWithCaption(const char* promptKey, const char* caption, const char* format, ...) STIRPEX_MSGFMT;
BOOL AskWarningYesNo(const char* promptKey, UINT captionId, const char* format, ...) STIRPEX_MSGFMT;
BOOL AskWarningYesNoDefaultNoWithCaption(const char* promptKey, const char* caption, const char* format,
                                         ...) STIRPEX_MSGFMT;
int AskYesNoCancel(const char* promptKey, UINT captionId, const char* format, ...) STIRPEX_MSGFMT;
int AskYesNoCancelDefaultNo(const char* promptKey, UINT captionId, const char* format, ...) STIRPEX_MSGFMT;
int AskYesNoCancelDefaultCancelWithCaption(const char* promptKey, const char* caption, const char* format,
                                           ...) STIRPEX_MSGFMT;
int AskWarningYesNoCancelDefaultCancelWithCaption(const char* promptKey, const char* caption, const char* format,
                                                  ...) STIRPEX_MSGFMT;
// Yes / Yes to all / No, default No.
int AskQuestionEx(const char* promptKey, UINT captionId, const char* format, ...) STIRPEX_MSGFMT;
// Yes / Yes to all / No / No to all / Cancel, default Cancel.
int AskQuestionWithCaptionEx(const char* promptKey, const char* caption, const char* format, ...) STIRPEX_MSGFMT;
#undef STIRPEX_MSGFMT

// -1 for an empty text; otherwise the application's answer. A box of type
// exactly MB_ICONSTOP (0x10) ends the process with exit code 1 once it closed.
int CallAppMessageBox(const char* text, const char* caption, UINT type, UINT helpId, int extCode,
                      const char* promptKey);

// What an error reported by the class library (a file that cannot be read, say) shows:
// the program's message box, with a warning icon unless another is asked for.
// InitUiGlobals installs it as the platform's error report.
int ReportErrorInMessageBox(LPCTSTR text, UINT type);

// Runs the box for the application (prompt state consulted first).
int ShowMyMessageBox(CWnd* parent, const char* text, const char* caption, UINT type, int extCode,
                     const char* promptKey);

// The application's message-box operation. The application object installs
// its own; without one, CDefaultAppMessageBox's rules apply.
class CAppMessageBoxHandler {
public:
    virtual ~CAppMessageBoxHandler() = default;
    virtual int AppMessageBox(const char* text, const char* caption, UINT type, UINT helpId, int extCode, int reserved,
                              const char* promptKey) = 0;
};
// The toolkit's share of the application's operation: closes the tool windows
// of registry 1 when the box will show, adds the exclamation icon to plain
// boxes, gives an empty caption the application's name, and runs
// ShowMyMessageBox over the safe owner window.
class CDefaultAppMessageBox : public CAppMessageBoxHandler {
public:
    int AppMessageBox(const char* text, const char* caption, UINT type, UINT helpId, int extCode, int reserved,
                      const char* promptKey) override;
};
// Installs the application's operation (NULL: back to the default); returns the previous one.
CAppMessageBoxHandler* SetAppMessageBoxHandler(CAppMessageBoxHandler* handler);

// Runs the box modally. *showAgain: -1 no check box, 1 with the check box
// clear; on return 0 when the user ticked it. *defaultAnswer receives the
// box's default button.
int RunMessageBoxDialog(CWnd* parent, const char* text, const char* caption, UINT type, int extCode, int* showAgain,
                        UINT* defaultAnswer);

// The caption of a box given none: the application's name.
CString GetMessageBoxAppName();

// ---- buttons and answers
void LoadMessageBoxButtonNames();
// Caption of an answer id ("???" when unknown).
CString GetMessageBoxButtonName(UINT id);
// Zero-terminated: [0] escape answer (0 = Escape does nothing), then the
// button ids left to right. One static array, overwritten by each call.
const int* GetMessageBoxAnswers(UINT type, int extCode);
// Index of the default button within the answer list's buttons (0-based).
int GetMessageBoxDefaultIndex(UINT type, int extCode);
// The id of the default button.
UINT GetMessageBoxDefaultAnswer(UINT type, int extCode);
