// CKnCommandLineInfo: the program's command line. Each parameter is handed
// to ParseParam in turn, with `bFlag` set when it was written as a switch.
//
// Switches: "goto <record>", "datadir <folder>", "forcemainwinsize",
// "sx421breeds", "install", "resetprinters", "disablecheck" and "winver=<1..9>"
// (letter case ignored); anything else is the class library's (a database
// file name, "Embedding", "Automation", "p", "dde", "Register", "Unregister").
#pragma once

#include "platform/gui/doc_template.h"

class CKnCommandLineInfo : public CCommandLineInfo {
public:
    CKnCommandLineInfo();
    void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override;
    // Back to the state before any parameter was read.
    void Reset();

    BOOL m_bInstall;
    BOOL m_bResetPrinters;
    BOOL m_bDisableCheck;
    CString m_strGoto;
};

// Splits a command line as the program reads it: each parameter goes to ParseParam,
// a switch (CommandLineSwitchText) without what marks it as one.
void ParseProgramCommandLine(CCommandLineInfo& info, int argc, char** argv);
