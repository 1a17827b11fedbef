/*
 * Ties a contact's menu items to the command classes that carry them out, and creates its edit
 * sheet. The menu methods only append items by command id; the message map turns a chosen id into
 * a command object for the current contact. An id therefore has to appear in both places for its
 * item to work.
 */
#include "records/contact_ent_ui.h"

#include "records/contact_ent_cmds.h"
#include "records/contact_ent_sheet.h"
#include "records/search_subset_from_ent_cmd.h"
#include "ui/command_images.h"
#include "ui/my_menu.h"

#include <iterator>

// For the two searches the last argument is the relation number, 0 for owned and 1 for bred, and
// must agree with CContactEnt::GetRelatedSearch. The two commands that add an animal share one
// class, which tells them apart by id.
BEGIN_MESSAGE_MAP(CContactEntUi, CEntUiOf<CContactEnt>)
    ON_ENT_CMD(ID_CONTACT_SEND_EMAIL, CContactEntSendEmailCmd, CMDKIND_PLAIN)
    ON_ENT_CMD(ID_CONTACT_VISIT_WEBSITE, CContactEntVisitWebSiteCmd, CMDKIND_PLAIN)
    ON_ENT_CMD(ID_CONTACT_ANIMALS_OWNED, CSearchSubsetFromEntCmd, 0)
    ON_ENT_CMD(ID_CONTACT_ANIMALS_BRED, CSearchSubsetFromEntCmd, 1)
    ON_ENT_CMD(ID_CONTACT_ADD_ANIMAL_BRED, CContactEntCreateAnimalCmd, CMDKIND_PLAIN)
    ON_ENT_CMD(ID_CONTACT_ADD_ANIMAL_OWNED, CContactEntCreateAnimalCmd, CMDKIND_PLAIN)
END_MESSAGE_MAP()

void RegisterContactMenuImages()
{
    // The image of each button of toolbar 102, in its order: the web site's globe first.
    static const int kImages[] = {8, 47};
    // The toolbar's pictures go to the menus only if their registration succeeds; the command
    // texts are registered either way.
    if (RegisterCommandImageToolbar(102, kImages, static_cast<int>(std::size(kImages))))
        AddMenuImageToolbar(102);
    RegisterMenuCommandTexts(102);
}

void CContactEntUi::AddRecordCommands(CMyMenu* pMenu, CDynamicMenuCmds*)
{
    // The separator is added only below existing items, so an empty menu does not start with a
    // line.
    if (pMenu->GetItemCount() > 0)
        pMenu->AppendSeparator();
    pMenu->AppendItem(MF_STRING, ID_CONTACT_SEND_EMAIL, "Send Email...");
    pMenu->AppendItem(MF_STRING, ID_CONTACT_VISIT_WEBSITE, "Visit Website...");
}

void CContactEntUi::AddRelatedMenus(CMyMenu* pMenu, CDynamicMenuCmds*)
{
    if (pMenu->GetItemCount() > 0)
        pMenu->AppendSeparator();
    CMyMenu* pAssociated = new CMyMenu;
    // The Windows menu has to exist before items can be appended to it.
    pAssociated->CreatePopupMenu();
    pAssociated->AppendItem(MF_STRING, ID_CONTACT_ANIMALS_OWNED, "Search For ~Animals~ Owned By");
    pAssociated->AppendItem(MF_STRING, ID_CONTACT_ANIMALS_BRED, "Search For ~Animals~ Bred By");
    pMenu->AppendPopup(MF_STRING, pAssociated, "Associated Records", -1, ID_REGVIEW_SEARCH);
    CMyMenu* pAdd = new CMyMenu;
    pAdd->CreatePopupMenu();
    pAdd->AppendItem(MF_STRING, ID_CONTACT_ADD_ANIMAL_BRED, "Add ~Animal~ Bred By...");
    pAdd->AppendItem(MF_STRING, ID_CONTACT_ADD_ANIMAL_OWNED, "Add ~Animal~ Owned By...");
    pMenu->AppendPopup(MF_STRING, pAdd, "Add Associated Record");
}

std::unique_ptr<CEntEditSheetRun> CContactEntUi::CreateEditSheet(int nMode, DWORD dwSheetFlags, LPCTSTR pszTitle,
                                                                 LPARAM lArg)
{
    // The argument must hold a CWnd pointer, not a window handle; 0 becomes a null parent. The run
    // takes over the sheet, and the caller owns the run.
    return std::make_unique<CEntSheetRun>(
        std::make_unique<CContactEntSheet>(GetRecord(), nMode, dwSheetFlags, pszTitle, reinterpret_cast<CWnd*>(lArg)));
}
