// What the layers above the document do for it. The document sits below text output,
// forms and boxes, so it reaches them only through these functions, which each layer
// installs at start-up; a function not installed leaves its step out.
#pragma once

#include "platform/core/win_string.h"

class CConfigObject;
class CStringArray;
class CReg;
class CWnd;

struct CDocumentHooks {
    // Text output: a new title-highlight style with a database's defaults (no
    // attributes, pure red); the document keeps one, which the file does not store.
    CConfigObject* (*pfnCreateTitleHighLight)() = nullptr;
    // Text output: the brace codes of a title-highlight style.
    CString (*pfnTitleHighLightStyleText)(const CConfigObject& highlight) = nullptr;
    // Forms: the text of the special field codes Date, PrintDate, Time, CurrencySymbol,
    // Logo, LogoText and LogoPath, with the field code's parameters and the output mode.
    CString (*pfnExpandSpecialFieldCode)(LPCTSTR pszName, const CStringArray& params, int nMode) = nullptr;
    // Boxes: after a database was read or written and after the user renamed a
    // register's user fields, the box style configurations that list the animal
    // register's field names take them again (ReloadStyleConfigs below).
    void (*pfnReloadStyleConfigs)(CReg* pRegister) = nullptr;
    // Text output: shows a text (lines ending in CRLF) in the text display and print
    // window with its caption, title and help context. Without it the text is shown in
    // a message box.
    void (*pfnShowTextReport)(CWnd* pParent, LPCTSTR pszCaption, LPCTSTR pszTitle, const CString& strText,
                              UINT nHelpId) = nullptr;
    // The program: opens a database as a normal open once the command that chose it
    // has ended (the database locator's choice).
    void (*pfnOpenDatabaseLater)(LPCTSTR pszPath) = nullptr;
};

CDocumentHooks& GetDocumentHooks();

// The boxes' style configurations take the register's field names again
// (nothing when the hook is not installed or the register is not the animals').
void ReloadStyleConfigs(CReg* pRegister);
