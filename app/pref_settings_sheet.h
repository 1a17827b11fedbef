// The "Preferences" sheet: five settings pages (Default Logo, Date, Currency,
// User Interface, Misc) that edit copies of the preferences and hand them
// back through ExchangePreferences when the sheet is confirmed, and the
// "Rarely Changed Options" dialog opened from the Misc page.
#pragma once

#include "app/preferences.h"
#include "ui/colour_button.h"
#include "ui/edit_with_image_preview.h"
#include "ui/file_chooser.h"
#include "ui/my_combo_box.h"
#include "ui/my_edit.h"
#include "ui/settings_dialogs.h"

// Dialog template numbers, handed to the page and dialog constructors; they must agree with the
// dialog resources.
#define IDD_PREF_CURRENCY 616
#define IDD_PREF_DATE 617
#define IDD_PREF_LOGO 618
#define IDD_PREF_MISC 619
#define IDD_PREF_USER_INTERFACE 698
#define IDD_PREF_RARELY_CHANGED 699

// Control numbers inside those templates. The other pages' controls are addressed by plain numbers
// in their DoDataExchange.
#define IDC_PREF_USE_PICTURE 39967
#define IDC_PREF_USE_TEXT 39968
#define IDC_PREF_PICTURE_PATH 39969
#define IDC_PREF_LOGO_TEXT 39970
#define IDC_PREF_PICTURE_BROWSE 39971
#define IDC_PREF_LOGO_IMAGE 39976
#define IDC_PREF_RARELY_CHANGED 40441

// Joins the settings page behaviour with a set of preference values. The block number says which
// group of preferences the page stands for, and ExchangePreferences is the routine given to the
// base class for passing them.
class CPreferencePage : public CSettingsPage, public CPreferencePageValues {
public:
    CPreferencePage(UINT templateId, int block);
};

class CPrefSettingsLogoPage : public CPreferencePage {
public:
    CPrefSettingsLogoPage();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnUseChanged();
    DECLARE_MESSAGE_MAP()

private:
    CBrowseFileButton m_browse;
    // The picture path keeps the preview beside it up to date.
    CMyEditWithImagePreview m_pathEdit;
    // Made in code over a placeholder control in OnInitDialog; m_pathEdit holds a pointer to it.
    CImageWnd m_logoImage;
};

class CPrefSettingsDatePage : public CPreferencePage {
public:
    CPrefSettingsDatePage();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Data entry, export, import and output formats, in that order.
    CMyComboBox m_formats[4];
};

class CPrefSettingsCurrencyPage : public CPreferencePage {
public:
    CPrefSettingsCurrencyPage();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The first five are the positive formats, the last five the negative ones.
    CMyComboBox m_formats[10];
};

class CPrefSettingsUIPage : public CPreferencePage {
public:
    CPrefSettingsUIPage();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnStateChanged();
    DECLARE_MESSAGE_MAP()

private:
    CMyEdit m_colourFields[5];
    // Each button belongs to the edit at the same index in m_colourFields.
    CColourButton m_colourButtons[5];
    CMyComboBox m_units;
    CMyComboBox m_fontMode;
    // The font mode and size at the last load, kept to tell whether a restart notice is due.
    int m_nStartFontMode = 0;
    int m_nStartFontSize = 0;
};

class CPrefSettingsMiscPage : public CPreferencePage {
public:
    CPrefSettingsMiscPage();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnRarelyChanged();
    DECLARE_MESSAGE_MAP()

private:
    CBrowseFolderButton m_browse;
    // The number of generations first loaded or last confirmed; only a higher one can bring the
    // warning.
    int m_nStartGens = 0;
    // Set by the first load, so that later loads leave m_nStartGens alone.
    BOOL m_bLoaded = FALSE;
};

class CPrefSettingsMiscRarelyChangedDlg : public CMyDialog {
public:
    explicit CPrefSettingsMiscRarelyChangedDlg(CWnd* parent = nullptr);
    // Filled by the caller before DoModal and read back by it after IDOK.
    PREFERENCE_VALUES m_values;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CPrefSettingsSheet : public CSettingsSheet {
public:
    explicit CPrefSettingsSheet(CWnd* parent = nullptr);

    CPrefSettingsLogoPage m_logoPage;
    CPrefSettingsDatePage m_datePage;
    CPrefSettingsCurrencyPage m_currencyPage;
    CPrefSettingsUIPage m_uiPage;
    CPrefSettingsMiscPage m_miscPage;
};
