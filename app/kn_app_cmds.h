// The application's commands: each a small class over the application object
// with its enabling rule, built on the stack by the application's message map.
#pragma once

#include "ui/cmd_base.h"

class CKnApp;

#define ID_APP_FILE_NEW 57600
#define ID_APP_FILE_OPEN 57601
#define ID_APP_FILE_MRU_FIRST 57616
#define ID_APP_FILE_MRU_LAST 57631
#define ID_APP_HELP_ABOUT 57664
#define ID_APP_EXIT_PROGRAM 57665
#define ID_APP_HELP_FINDER 57667
#define ID_APP_DEFAULT_HELP 57671
#define ID_APP_CONFIGURE_MESSAGE_BOXES 33116
#define ID_APP_FAQ 33183
#define ID_APP_TIP_OF_THE_DAY 33187
#define ID_APP_WEB_SITE 33188
#define ID_APP_TUTORIAL_FIRST 34300
#define ID_APP_TUTORIAL_LAST 34399
#define ID_APP_DEFERRED_FILE_OPEN 34481
#define ID_APP_HELP_WEB_PAGE 34484
#define ID_APP_USER_GUIDE 34486
#define ID_APP_REF_PREFERENCES 34487
#define ID_APP_REF_FIELDS 34488
#define ID_APP_REF_TEXT_STYLES 34489
#define ID_APP_REF_PROCEDURES 34491
#define ID_APP_REF_GLOSSARY 34492
#define ID_APP_REF_PDF 34493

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
