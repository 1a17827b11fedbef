// The application's commands: each a small class over the application object
// with its enabling rule, built on the stack by the application's message map.
#pragma once

#include "app/app_command_ids.h"
#include "ui/cmd_base.h"

class CKnApp;


class CKnAppFileNew : public CCmd<CKnApp> {
public:
    using CCmd::CCmd;
    void Execute() override;
};

class CKnAppFileOpen : public CCmd<CKnApp> {
public:
    using CCmd::CCmd;
    void Execute() override;
};

class CKnAppFileMRUOpen : public CCmd<CKnApp> {
public:
    using CCmd::CCmd;
    void Execute() override;
    void UpdateCmdUI(CCmdUI* pCmdUI) override;
};

class CKnAppHelpAbout : public CCmd<CKnApp> {
public:
    using CCmd::CCmd;
    void Execute() override;
};

class CKnAppAppExit : public CCmd<CKnApp> {
public:
    using CCmd::CCmd;
    void Execute() override;
};

class CKnAppConfigureMessageBoxes : public CCmd<CKnApp> {
public:
    using CCmd::CCmd;
    BOOL IsEnabled() override;
    void Execute() override;
};

// The help topics of the Help menu (and the help index).
class CKnAppHelpTopicCmd : public CCmd<CKnApp> {
public:
    using CCmd::CCmd;
    void Execute() override;
};

class CKnAppHelpRefPDFCmd : public CCmd<CKnApp> {
public:
    using CCmd::CCmd;
    void Execute() override;
};

class CKnAppUserGuideCmd : public CCmd<CKnApp> {
public:
    using CCmd::CCmd;
    BOOL IsEnabled() override;
    void Execute() override;
};

class CKnAppTutorialCmd : public CCmd<CKnApp> {
public:
    using CCmd::CCmd;
    void Execute() override;
};

class CKnAppTipOfTheDayCmd : public CCmd<CKnApp> {
public:
    using CCmd::CCmd;
    void Execute() override;
};

class CKnAppDeferredFileOpenCmd : public CCmd<CKnApp> {
public:
    using CCmd::CCmd;
    void Execute() override;
};

class CKnAppVisitKnHelpWebSite : public CCmd<CKnApp> {
public:
    using CCmd::CCmd;
    void Execute() override;
};

class CKnAppVisitKnWebSite : public CCmd<CKnApp> {
public:
    using CCmd::CCmd;
    void Execute() override;
};
