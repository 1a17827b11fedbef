/*
 * Moves the preferences between PREFERENCE_VALUES and the controls of the five settings pages and
 * one extra dialog. Each page's DoDataExchange runs in both directions: on loading it attaches
 * control objects, sets spin ranges and shows m_values, and on saving it checks the input and
 * stores it there. Some pages also keep the values they started with, to decide whether a notice
 * or question is due. The sheet object owns the pages and adds them in tab order.
 */
#include "app/pref_settings_sheet.h"

#include "foundation/currency_amount.h"
#include "foundation/date_format.h"
#include "foundation/file_kinds.h"
#include "foundation/file_locations.h"
#include "foundation/term_expansion.h"
#include "platform/gui/data_exchange.h"
#include "ui/message_box.h"
#include "ui/my_data_exchange.h"

namespace {

void DDX_TrimmedText(CDataExchange* pDX, int id, CString& text)
{
    DDX_Text(pDX, id, text);
    // Trimming comes before the length check, so blanks at either end do not count towards the
    // 32767 characters.
    if (pDX->m_bSaveAndValidate) {
        text.Trim();
        DDV_MaxChars(pDX, text, 32767);
    }
}

void DDX_IntInRange(CDataExchange* pDX, int id, int& value, int minimum, int maximum)
{
    // The check directly follows its own field's exchange: by MFC convention a failed check points
    // the user to the control exchanged last.
    DDX_Text(pDX, id, value);
    DDV_MinMaxInt(pDX, value, minimum, maximum);
}

// Does nothing when the dialog has no such control.
void EnableItem(CWnd* dialog, int id, BOOL enable)
{
    if (CWnd* item = dialog->GetDlgItem(id))
        item->EnableWindow(enable);
}

// The expanded text goes in as an argument to "%s", so a percent sign in it is not taken for a
// format.
void ShowRestartNotice(const char* text) { ShowInfo(nullptr, 0, "%s", static_cast<LPCTSTR>(ExpandTermsText(text))); }

} // namespace

CPreferencePage::CPreferencePage(UINT templateId, int block)
    : CSettingsPage(templateId, &ExchangePreferences), CPreferencePageValues(block)
{}

// ---- Default Logo

BEGIN_MESSAGE_MAP(CPrefSettingsLogoPage, CMyPropertyPage)
    ON_BN_CLICKED(IDC_PREF_USE_PICTURE, &CPrefSettingsLogoPage::OnUseChanged)
    ON_BN_CLICKED(IDC_PREF_USE_TEXT, &CPrefSettingsLogoPage::OnUseChanged)
END_MESSAGE_MAP()

CPrefSettingsLogoPage::CPrefSettingsLogoPage() : CPreferencePage(IDD_PREF_LOGO, PREF_BLOCK_LOGO) {}

BOOL CPrefSettingsLogoPage::OnInitDialog()
{
    // The preview must exist before the base class initialises the page, because the first
    // exchange attaches m_pathEdit, which already points to it.
    m_logoImage.CreateOverControl(this, IDC_PREF_LOGO_IMAGE, "logoimage", 0, 0);
    m_pathEdit.m_pPreview = &m_logoImage;
    BOOL result = CPreferencePage::OnInitDialog();
    // Both calls need the loaded controls: the preview reads the path from the edit, and
    // OnUseChanged reads the two buttons.
    m_pathEdit.UpdatePreview(TRUE);
    OnUseChanged();
    return result;
}

void CPrefSettingsLogoPage::OnUseChanged()
{
    // Picture and text are tested separately, so with neither button checked all four controls are
    // disabled.
    const BOOL picture = IsDlgButtonChecked(IDC_PREF_USE_PICTURE);
    EnableItem(this, IDC_PREF_PICTURE_PATH, picture);
    EnableItem(this, IDC_PREF_PICTURE_BROWSE, picture);
    EnableItem(this, IDC_PREF_LOGO_IMAGE, picture);
    EnableItem(this, IDC_PREF_LOGO_TEXT, IsDlgButtonChecked(IDC_PREF_USE_TEXT));
}

void CPrefSettingsLogoPage::DoDataExchange(CDataExchange* pDX)
{
    CPreferencePage::DoDataExchange(pDX);
    PREFERENCE_VALUES& v = m_values;
    // Exchanged ahead of the path, because on saving the path check below depends on the new value
    // of bDefaultLogoIsPath.
    DDX_Check(pDX, IDC_PREF_USE_PICTURE, v.bDefaultLogoIsPath);
    DDX_Check(pDX, IDC_PREF_USE_TEXT, v.bDefaultLogoIsText);
    // DoDataExchange runs many times over the page's life, but the edit may be subclassed only
    // once.
    if (m_pathEdit.GetSafeHwnd() == nullptr)
        m_pathEdit.SubclassDlgItem(IDC_PREF_PICTURE_PATH, this);
    // The button is the control after the path it fills in.
    DDX_BrowseFileButton(pDX, IDC_PREF_PICTURE_PATH, m_browse,
                         "This is the picture that will be used as the default logo in documents such as pedigrees.",
                         TRUE, "Default Logo Picture", nullptr, nullptr, 0, FILEKIND_PICTURE, nullptr, 0, 0, 0);
    // the file dialog starts in the default pictures folder
    m_browse.m_strBaseFolder = g_strDefaultPictureFolder;
    // The path has to name a file only while the picture is to be used.
    if (pDX->m_bSaveAndValidate && !v.bDefaultLogoIsPath)
        DDX_Text(pDX, IDC_PREF_PICTURE_PATH, v.strDefaultLogoPath);
    else
        DDX_FileNameEdit(pDX, IDC_PREF_PICTURE_PATH, v.strDefaultLogoPath, FILEKIND_PICTURE, nullptr, 0,
                         NAMECHECK_FILE | NAMECHECK_MUST_EXIST | NAMECHECK_REQUIRED, "%s", "the default logo picture");
    // Exchanged whichever logo is in use, so switching to a picture does not lose the text.
    DDX_TrimmedText(pDX, IDC_PREF_LOGO_TEXT, v.strDefaultLogoText);
}

// ---- Date

CPrefSettingsDatePage::CPrefSettingsDatePage() : CPreferencePage(IDD_PREF_DATE, PREF_BLOCK_DATE) {}

void CPrefSettingsDatePage::DoDataExchange(CDataExchange* pDX)
{
    CPreferencePage::DoDataExchange(pDX);
    // Attaches the combo objects to controls 40450 to 40453 before the format lists are exchanged
    // through the same ids.
    for (int i = 0; i < 4; i++)
        DDX_MyComboBox(pDX, 40450 + i, m_formats[i]);
    PREFERENCE_VALUES& v = m_values;
    // Each use of a date has its own pattern table with a matching table of descriptions; the two
    // must stay parallel, entry for entry.
    DDX_DateFormatCombo(pDX, 40450, v.strDataEntryDateFormat, g_aDataEntryDatePatterns, g_aDataEntryDateDescriptions);
    DDX_DateFormatCombo(pDX, 40451, v.strExportDateFormat, g_aExportDatePatterns, g_aExportDateDescriptions);
    DDX_DateFormatCombo(pDX, 40452, v.strImportTextDateFormat, g_aImportTextDatePatterns,
                        g_aImportTextDateDescriptions);
    DDX_DateFormatCombo(pDX, 40453, v.strOutputDateFormat, g_aOutputDatePatterns, g_aOutputDateDescriptions);
}

// ---- Currency

CPrefSettingsCurrencyPage::CPrefSettingsCurrencyPage() : CPreferencePage(IDD_PREF_CURRENCY, PREF_BLOCK_CURRENCY) {}

void CPrefSettingsCurrencyPage::DoDataExchange(CDataExchange* pDX)
{
    CPreferencePage::DoDataExchange(pDX);
    // Ten combos in a row: 40460 to 40464 hold the positive formats, 40465 to 40469 the negative
    // ones.
    for (int i = 0; i < 10; i++)
        DDX_MyComboBox(pDX, 40460 + i, m_formats[i]);
    PREFERENCE_VALUES& v = m_values;
    // The order in both arrays follows the control ids. Index 2, for instance, ties 40462 to
    // strPositiveOutput and 40467 to strNegativeOutput, so a new use must be put at the same place
    // in both.
    CString* const positives[] = {&v.strPositiveDataEntry, &v.strPositiveList, &v.strPositiveOutput,
                                  &v.strPositiveExport, &v.strPositiveImportText};
    CString* const negatives[] = {&v.strNegativeDataEntry, &v.strNegativeList, &v.strNegativeOutput,
                                  &v.strNegativeExport, &v.strNegativeImportText};
    for (int i = 0; i < 5; i++) {
        DDX_CurrencyFormatCombo(pDX, 40460 + i, *positives[i], g_aPositiveCurrencyPatterns);
        DDX_CurrencyFormatCombo(pDX, 40465 + i, *negatives[i], g_aNegativeCurrencyPatterns);
    }
    DDX_Text(pDX, 40470, v.strCurrencySymbol);
    // The spin range is needed only when the page is filled. Its limits repeat those of the check
    // below and must change together with them.
    if (!pDX->m_bSaveAndValidate)
        SetBuddySpinRange(this, 40472, 2, 5);
    DDX_IntInRange(pDX, 40471, v.nCurrencyGroupDigitsCount, 2, 5);
    DDX_Text(pDX, 40473, v.strCurrencyGroupSymbol);
    DDX_Text(pDX, 40474, v.strCurrencyFractionalSymbol);
}

// ---- User Interface

BEGIN_MESSAGE_MAP(CPrefSettingsUIPage, CMyPropertyPage)
    ON_BN_CLICKED(40490, &CPrefSettingsUIPage::OnStateChanged)
    ON_CBN_SELCHANGE(40496, &CPrefSettingsUIPage::OnStateChanged)
END_MESSAGE_MAP()

CPrefSettingsUIPage::CPrefSettingsUIPage() : CPreferencePage(IDD_PREF_USER_INTERFACE, PREF_BLOCK_UI) {}

BOOL CPrefSettingsUIPage::OnInitDialog()
{
    // The base class fills the controls first; OnStateChanged then reads them to enable what
    // applies.
    BOOL result = CPreferencePage::OnInitDialog();
    OnStateChanged();
    return result;
}

// Runs when the check box or the font combo changes, and once from OnInitDialog. The font combo
// may not be attached yet, hence the handle test; index 4 is "Custom", the last of the five
// choices listed in DoDataExchange.
void CPrefSettingsUIPage::OnStateChanged()
{
    // The point size counts only for the "Custom" sizing.
    const BOOL custom = m_fontMode.GetSafeHwnd() != nullptr && m_fontMode.GetCurSel() == 4;
    EnableItem(this, 40497, custom);
    EnableItem(this, 40498, custom);
    EnableItem(this, 40499, custom);
    // 40486 is the edit of the alternate background (40480 + 2 * 3 in DoDataExchange). It and the
    // control after it count only while alternating colours are checked.
    const BOOL alternate = IsDlgButtonChecked(40490);
    EnableItem(this, 40486, alternate);
    EnableItem(this, 40487, alternate);
}

void CPrefSettingsUIPage::DoDataExchange(CDataExchange* pDX)
{
    CPreferencePage::DoDataExchange(pDX);
    PREFERENCE_VALUES& v = m_values;
    // The colours and their help texts are matched by position with each other and with the
    // control ids.
    DWORD* const colours[] = {&v.crDefaultPrintTextColour, &v.crEntColour, &v.crEntBg, &v.crEntBgAlternate,
                              &v.crEntBgSelected};
    const char* const helpTexts[] = {
        ("This is the default ~colour~ that is to be used for text and lines etc. in printed documents such as "
         "pedigrees. Normally this would be black."),
        "This is the normal text ~colour~ of the record list. Normally this would be black.",
        "This is the normal background ~colour~ for the record list.",
        "This is the alternate background ~colour~ for the record list.",
        "This is the background ~colour~ for selected records in the record list."};
    for (int i = 0; i < 5; i++) {
        // The edits lie two ids apart, 40480 to 40488, which leaves an id free after each one.
        const int editId = 40480 + 2 * i;
        DDX_MyControl(pDX, editId, m_colourFields[i]);
        DDX_ColourButton(pDX, editId, m_colourButtons[i], helpTexts[i], i == 0 ? "Black" : "Default");
        DDX_ColourValue(pDX, editId, *colours[i]);
    }
    DDX_Check(pDX, 40490, v.bAlternatingIndexBackgroundColours);
    DDX_Check(pDX, 40491, v.bMultilineColumnHeadings);
    DDX_Check(pDX, 40492, v.bUse24HourClock);
    DDX_Check(pDX, 40493, v.bAmericanEnglish);
    DDX_Check(pDX, 40494, v.bUseOverlappingAncestorEntry);
    DDX_MyComboBox(pDX, 40495, m_units);
    // The bounds 0 and 3 are indexes into the comma-separated names, so they must follow any
    // change to that list. The font choice below works the same way, with 0 to 4.
    DDX_ComboChoice(pDX, 0, 3, 40495, v.nMeasurementUnits, "Inches,Millimeters,Centimeters,Points");
    DDX_MyComboBox(pDX, 40496, m_fontMode);
    DDX_ComboChoice(pDX, 0, 4, 40496, v.nListFontMode,
                    "Automatic,For Large Screen,For Normal Screen,For Small Screen,Custom");
    if (!pDX->m_bSaveAndValidate) {
        SetBuddySpinRange(this, 40498, 7, 50);
        // The mode and size as loaded, against which the saved ones are compared below.
        m_nStartFontMode = v.nListFontMode;
        m_nStartFontSize = v.nListFontPtSize;
    }
    // The size must lie between 7 and 50 on saving whatever the mode, even while its edit is
    // disabled.
    DDX_IntInRange(pDX, 40497, v.nListFontPtSize, 7, 50);
    // A new size alone matters only under "Custom": going from 10 to 12 in mode 0 says nothing, in
    // mode 4 it brings the notice. Any change of mode brings it too.
    if (pDX->m_bSaveAndValidate &&
        (v.nListFontMode != m_nStartFontMode || (v.nListFontMode == 4 && v.nListFontPtSize != m_nStartFontSize)))
        ShowRestartNotice("You will need to restart ~AppName~ in order for the new list font size to take effect.");
}

// ---- Misc

BEGIN_MESSAGE_MAP(CPrefSettingsMiscPage, CMyPropertyPage)
    ON_BN_CLICKED(IDC_PREF_RARELY_CHANGED, &CPrefSettingsMiscPage::OnRarelyChanged)
END_MESSAGE_MAP()

CPrefSettingsMiscPage::CPrefSettingsMiscPage() : CPreferencePage(IDD_PREF_MISC, PREF_BLOCK_MISC) {}

void CPrefSettingsMiscPage::DoDataExchange(CDataExchange* pDX)
{
    CPreferencePage::DoDataExchange(pDX);
    PREFERENCE_VALUES& v = m_values;
    // The button is the control after the folder it fills in.
    DDX_BrowseFolderButton(pDX, 40430, m_browse, nullptr, 0,
                           "The folder that ~AppName~ will use to locate pictures that do not include a path.", 0);
    // May be left empty: the user's own pictures folder is used then.
    DDX_FolderNameEdit(pDX, 40430, v.strDefaultPictureFolder, nullptr, 0, NAMECHECK_MUST_EXIST,
                       "Default Picture Folder");
    // Trimmed on saving, so a country of nothing but blanks is stored as empty.
    DDX_TrimmedText(pDX, 40432, v.strDefaultCountry);
    if (!pDX->m_bSaveAndValidate) {
        SetBuddySpinRange(this, 40434, 2, 20);
        SetBuddySpinRange(this, 40436, 1, 3);
        // Only the first load sets the starting value. A later refill of the page must not move
        // it, or a raised number could pass as the old one.
        if (!m_bLoaded)
            m_nStartGens = v.nInbreedingGens;
        m_bLoaded = TRUE;
    }
    DDX_IntInRange(pDX, 40433, v.nInbreedingGens, 2, 20);
    DDX_IntInRange(pDX, 40435, v.nInbreedingPrecision, 1, 3);
    DDX_Check(pDX, 40437, v.bAutoSimilarityCheck);
    // Asks only when the number was raised and is above 15. Starting from 10, 15 passes and 16
    // asks; starting from 18, 17 passes and 19 asks.
    if (pDX->m_bSaveAndValidate && v.nInbreedingGens > m_nStartGens && v.nInbreedingGens > 15) {
        if (!AskYesNoDefaultNo(nullptr, 0, "%s",
                               "You have set a high value for the #generations for inbreeding calculations. Please "
                               "be aware that setting a high value can CONSIDERABLY slow down the software.\n\nDo you "
                               "wish to continue?")) {
            // A refusal names the generations edit as the one at fault and fails the exchange, so
            // the page is not accepted with that number.
            pDX->PrepareEditCtrl(40433);
            pDX->Fail();
        }
        // The accepted number becomes the new start, so saving it again does not repeat the
        // question.
        m_nStartGens = v.nInbreedingGens;
    }
}

void CPrefSettingsMiscPage::OnRarelyChanged()
{
    CPrefSettingsMiscRarelyChangedDlg dialog(this);
    // The dialog works on a copy, so Cancel leaves the page's values alone. The whole set is
    // copied, so fields the dialog does not show come back unchanged.
    dialog.m_values = m_values;
    if (dialog.DoModal() == IDOK)
        m_values = dialog.m_values;
}

CPrefSettingsMiscRarelyChangedDlg::CPrefSettingsMiscRarelyChangedDlg(CWnd* parent)
    : CMyDialog(IDD_PREF_RARELY_CHANGED, parent)
{}

void CPrefSettingsMiscRarelyChangedDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    PREFERENCE_VALUES& v = m_values;
    DDX_Check(pDX, 40410, v.bUseAlternativePictureRendering);
    DDX_Check(pDX, 40411, v.bEnableAlphaBlending);
    DDX_Check(pDX, 40412, v.bLoadLastFile);
    DDX_Check(pDX, 40413, v.bDontPromptToSave);
    DDX_Check(pDX, 40414, v.bCoalesceMultipleSpaces);
    DDX_Check(pDX, 40415, v.bMaintainHistoryField);
    DDX_Check(pDX, 40416, v.bUseNameSimilarityCache);
    if (!pDX->m_bSaveAndValidate) {
        SetBuddySpinRange(this, 40418, 1, 9);
        SetBuddySpinRange(this, 40420, 0, 60);
    }
    // The backup count is exchanged only where the template has its edit; otherwise nBackupCount
    // keeps the value it came with.
    if (GetDlgItem(40417) != nullptr)
        DDX_IntInRange(pDX, 40417, v.nBackupCount, 1, 9);
    // Unlike the backup count, whose least value is 1, the minutes may be 0.
    DDX_IntInRange(pDX, 40419, v.nAutoSaveMinutes, 0, 60);
    DDX_IntInRange(pDX, 40421, v.nMaxCacheSize, 0, 250);
    DDX_TrimmedText(pDX, 40422, v.strDefaultMissingAs);
    DDX_IntInRange(pDX, 40423, v.nSimilarityThreshold, 5, 100);
    // Compared with the global value and not with the one the dialog opened with, so changing the
    // text and putting it back in a second visit gives no notice.
    if (pDX->m_bSaveAndValidate && v.strDefaultMissingAs != g_strDefaultMissingAs)
        ShowRestartNotice("You will need to restart ~AppName~ in order for the change to the default 'Missing "
                          "Ancestor' field to take effect.");
}

// ---- the sheet

CPrefSettingsSheet::CPrefSettingsSheet(CWnd* parent) : CSettingsSheet("Preferences", parent)
{
    // The sheet is given pointers to its own members, so the pages live exactly as long as the
    // sheet object. The order of the calls is the order of the pages.
    AddPage(&m_logoPage);
    AddPage(&m_datePage);
    AddPage(&m_currencyPage);
    AddPage(&m_uiPage);
    AddPage(&m_miscPage);
}
