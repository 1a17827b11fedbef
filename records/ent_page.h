// CEntPage: a page of a record's sheet. It exchanges its fields through the field kinds
// of its mixin, asks before a cancel throws away changes, and keeps its link controls'
// buttons up to date. CEntAdminPage, CEntNotesPage and CEntUserFieldsPage are the pages
// every record type shows.
#pragma once

#include "records/ent_dlg_or_page_mixin.h"
#include "ui/my_property_sheet.h"

class CEntSheet;

class CEntPage : public CMyPropertyPage, public CEntDlgOrPageMixin {
public:
    CEntPage(UINT nTemplateId, CEnt* pEnt);
    ~CEntPage() override;

    BOOL OnInitDialog() override;
    // Once the page has written its labels (the fields' names), each gets its letter.
    BOOL OnSetActive() override;
    BOOL OnQueryCancel() override;
    BOOL OnWizardFinish() override;

    // The link fields' buttons follow the idle refresh of the controls.
    void RefreshControls() override;
    CEntSheet* GetEntSheet() const;
    // Whether the sheet opens on this page for the flag (ENTSHEET_OPEN_ON_...).
    virtual BOOL IsStartPageFor(DWORD) const { return FALSE; }

    DWORD m_dwFlags;

protected:
    // Draws the link fields' frames.
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// The page base of the application's record types.
class CKnDocEntPage : public CEntPage {
public:
    using CEntPage::CEntPage;
};
