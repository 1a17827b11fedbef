// The commands of the "Importing" dialog: Add, Add All, Add Range, Edit Field, Skip and
// Skip All. They share one rule: enabled while the pass is active and no Add All loop
// runs, so that no second loop or record step can start (Cancel and Help stay usable).
#pragma once

#include "ui/cmd_base.h"

class CImportingDlg;

class CImportingDlgCmd : public CCmd<CImportingDlg> {
public:
    CImportingDlgCmd(CImportingDlg* pDlg, UINT nId, int nKind) : CCmd<CImportingDlg>(pDlg, nId, nKind) {}
    BOOL IsEnabled() override;
};

class CImportingDlgAddCmd : public CImportingDlgCmd {
public:
    using CImportingDlgCmd::CImportingDlgCmd;
    void Execute() override;
};

class CImportingDlgAddAllCmd : public CImportingDlgCmd {
public:
    using CImportingDlgCmd::CImportingDlgCmd;
    void Execute() override;
};

class CImportingDlgAddRangeCmd : public CImportingDlgAddAllCmd {
public:
    using CImportingDlgAddAllCmd::CImportingDlgAddAllCmd;
    void Execute() override;
};

class CImportingDlgEditCmd : public CImportingDlgCmd {
public:
    using CImportingDlgCmd::CImportingDlgCmd;
    void Execute() override;
};

class CImportingDlgSkipCmd : public CImportingDlgCmd {
public:
    using CImportingDlgCmd::CImportingDlgCmd;
    void Execute() override;
};

class CImportingDlgSkipAllCmd : public CImportingDlgCmd {
public:
    using CImportingDlgCmd::CImportingDlgCmd;
    void Execute() override;
};
