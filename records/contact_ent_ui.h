// CContactEntUi: a contact in the windows - "Send Email..." and "Visit Website...",
// the searches for the animals it owns or bred and the adding of one, the "Associated
// Records" and "Add Associated Record" popups of its context menu, and its sheet.
#pragma once

#include "record_ui/ent_ui.h"
#include "records/contact_ent.h"

class CContactEntUi : public CEntUiOf<CContactEnt> {
public:
    using CEntUiOf::CEntUiOf;

    void AddRecordCommands(CMyMenu* pMenu, CDynamicMenuCmds* pCommands) override;
    void AddRelatedMenus(CMyMenu* pMenu, CDynamicMenuCmds* pCommands) override;
    // Send Email and Visit Website, as in its context menu.
    void AppendOwnCommands(CMyMenu* pMenu) override { AddRecordCommands(pMenu, nullptr); }
    // The record's sheet; the argument is the parent window (0: the main window).
    std::unique_ptr<CEntEditSheetRun> CreateEditSheet(int nMode, DWORD dwSheetFlags, LPCTSTR pszTitle,
                                                      LPARAM lArg) override;

protected:
    DECLARE_MESSAGE_MAP()
};

// The pictures and menu texts of the contacts' own commands (toolbar and menu 102), for
// the menus that show those commands.
void RegisterContactMenuImages();
