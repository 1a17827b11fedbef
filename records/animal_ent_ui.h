// CAnimalEntUi: an animal in the windows - the searches for its relatives, "Add
// ~Litter~...", the "Associated Records" (relatives) and "Linked Records" popups of its
// context menu, and its sheet.
#pragma once

#include "record_ui/ent_ui.h"
#include "records/animal_ent.h"

class CAnimalEntUi : public CEntUiOf<CAnimalEnt> {
public:
    using CEntUiOf::CEntUiOf;

    void AddRecordCommands(CMyMenu* pMenu, CDynamicMenuCmds* pCommands) override;
    void AddRelatedMenus(CMyMenu* pMenu, CDynamicMenuCmds* pCommands) override;
    // The record's sheet; the argument is the parent window (0: the main window).
    std::unique_ptr<CEntEditSheetRun> CreateEditSheet(int nMode, DWORD dwSheetFlags, LPCTSTR pszTitle,
                                                      LPARAM lArg) override;

protected:
    DECLARE_MESSAGE_MAP()
};

// The pictures and menu texts of the animals' own commands (toolbar and menu 100), for
// the menus that show those commands.
void RegisterAnimalMenuImages();
