// CEntSheet: the property sheet in which a record is added or updated. It holds the
// record the register handed out, gives its pages the mode and flags, checks required
// and unique fields on OK (naming the tab of a missing field that is not in view) and,
// as it closes, restores the record (Cancel) or works out whether it changed and stamps
// it. CEntSheetRun hands a sheet to the register.
#pragma once

#include "record_ui/ent_ui.h"
#include "records/ent_dlg_or_page_mixin.h"
#include "storage/ent.h"
#include "ui/my_property_sheet.h"

#include <memory>

class CEntAdminPage;
class CEntNotesPage;
class CEntPage;
class CEntUserFieldsPage;

// Posted to a sheet: wParam the index of the page to bring forward.
#define WM_ENTSHEET_SHOW_PAGE (WM_USER + 41)

class CEntSheet : public CMyPropertySheet, public CEntDlgOrPageMixin {
public:
    CEntSheet(CEnt* pEnt, int nMode, DWORD dwFlags, LPCTSTR pszCaption, CWnd* pParent = nullptr);
    ~CEntSheet() override;

    // Gives the page the sheet's flags, then adds it.
    void AddPage(CPropertyPage* pPage);
    // Adds the Notes, User Fields and Admin pages every record type shows.
    void AddCommonPages();
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    // Required fields, then unique fields; a warning captioned with the sheet's title
    // when the record may not be stored.
    BOOL Validate();
    // "The X field is located on the 'Tab' tab." for the fields on pages not in view.
    CString DescribeFieldLocations(const CFieldArray& fields);
    CEntPage* FindPageForField(EField nField) const;

    DWORD m_dwFlags;
    std::unique_ptr<CEntNotesPage> m_pNotesPage;
    std::unique_ptr<CEntUserFieldsPage> m_pUserFieldsPage;
    std::unique_ptr<CEntAdminPage> m_pAdminPage;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // OK refused for a missing field: the page that holds it comes forward once the
    // sheet has finished refusing (which shows the page whose apply failed).
    afx_msg LRESULT OnShowFieldPage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// The sheet base of the application's record types.
class CKnDocEntSheet : public CEntSheet {
public:
    using CEntSheet::CEntSheet;
};

// A record type's sheet as the register runs it.
class CEntSheetRun : public CEntEditSheetRun {
public:
    explicit CEntSheetRun(std::unique_ptr<CEntSheet> pSheet) : m_pSheet(std::move(pSheet)) {}
    INT_PTR RunModal() override { return m_pSheet->DoModal() == IDOK; }
    CWnd* GetSheetWindow() override { return m_pSheet.get(); }
    BOOL IsRecordChanged() override { return m_pSheet->m_bModified; }
    CEntSheet* GetSheet() const { return m_pSheet.get(); }

private:
    std::unique_ptr<CEntSheet> m_pSheet;
};
