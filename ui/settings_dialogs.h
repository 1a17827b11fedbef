// The bases of settings dialogs, sheets and pages, which fill their members
// from a module's settings through its settings function before they show
// and give them back on OK, and the save question at exit.
#pragma once

#include "ui/my_property_sheet.h"
#include "ui/settings.h"

class CSettingsDlg : public CMyDialog, public CSettingsCtrls {
public:
    CSettingsDlg(UINT templateId, SettingsCallback callback, CWnd* parent = nullptr)
        : CMyDialog(templateId, parent), CSettingsCtrls(callback)
    {}
    INT_PTR DoModal() override;
};

class CSettingsPage : public CMyPropertyPage, public CSettingsCtrls {
public:
    CSettingsPage(UINT templateId, SettingsCallback callback, UINT captionId = 0)
        : CMyPropertyPage(templateId, captionId), CSettingsCtrls(callback)
    {}
};

class CSettingsSheet : public CMyPropertySheet {
public:
    using CMyPropertySheet::CMyPropertySheet;
    INT_PTR DoModal() override;
    // Every settings page, in page order, exchanges with its module; TRUE
    // when any page answered TRUE.
    virtual BOOL ExchangePages(BOOL load);
};

// FALSE: the user cancelled, the caller must not go on. Without asking,
// changed settings are saved at once.
BOOL PromptSaveChangedSettings(BOOL ask);
