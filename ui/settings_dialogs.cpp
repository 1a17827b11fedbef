#include "ui/settings_dialogs.h"

#include "ui/message_box.h"

INT_PTR CSettingsDlg::DoModal()
{
    Exchange(this, TRUE);
    INT_PTR result = CMyDialog::DoModal();
    if (result == IDOK)
        Exchange(this, FALSE);
    return result;
}

BOOL CSettingsSheet::ExchangePages(BOOL load)
{
    BOOL any = FALSE;
    for (int i = 0; i < GetPageCount(); ++i) {
        if (CSettingsPage* page = dynamic_cast<CSettingsPage*>(GetPage(i))) {
            if (page->Exchange(page, load))
                any = TRUE;
        }
    }
    return any;
}

INT_PTR CSettingsSheet::DoModal()
{
    ExchangePages(TRUE);
    INT_PTR result = CMyPropertySheet::DoModal();
    if (result == IDOK)
        ExchangePages(FALSE);
    return result;
}

BOOL PromptSaveChangedSettings(BOOL ask)
{
    if (!g_bSettingsChanged)
        return TRUE;
    if (ask) {
        int answer = AskYesNoCancel("PromptSaveSettings", 0, "%s",
                                    "Settings have been changed.\n\nDo you want to save the new "
                                    "settings permanently?");
        if (answer == IDCANCEL)
            return FALSE;
        if (answer != IDYES)
            return TRUE;
    }
    RunSettingsCallbacks(FALSE);
    g_bSettingsChanged = FALSE;
    return TRUE;
}
