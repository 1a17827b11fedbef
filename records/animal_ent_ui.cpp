/*
 * Connects animal records to the menus and the edit sheet. Menu building and command handling meet
 * only in the command IDs: the functions here append items, and the message map turns a chosen ID
 * into a command object working on the record. The pictures and texts for toolbar 100 are
 * registered separately, by a free function.
 */
#include "records/animal_ent_ui.h"

#include "record_ui/record_context_menu.h"
#include "records/animal_ent_sheet.h"
#include "records/kn_doc_record_cmds.h"
#include "records/search_subset_from_ent_cmd.h"
#include "ui/command_images.h"
#include "ui/my_menu.h"

#include <iterator>

// The five searches share one command class; the last argument alone tells them apart, from 0 for
// direct descendants to 4 for litter siblings.
BEGIN_MESSAGE_MAP(CAnimalEntUi, CEntUiOf<CAnimalEnt>)
    ON_ENT_CMD(ID_ANIMAL_DIRECT_DESCENDANTS, CSearchSubsetFromEntCmd, 0)
    ON_ENT_CMD(ID_ANIMAL_SIRE_SIBLINGS, CSearchSubsetFromEntCmd, 1)
    ON_ENT_CMD(ID_ANIMAL_DAM_SIBLINGS, CSearchSubsetFromEntCmd, 2)
    ON_ENT_CMD(ID_ANIMAL_FULL_SIBLINGS, CSearchSubsetFromEntCmd, 3)
    ON_ENT_CMD(ID_ANIMAL_LITTER_SIBLINGS, CSearchSubsetFromEntCmd, 4)
END_MESSAGE_MAP()

void RegisterAnimalMenuImages()
{
    // The image of each button of toolbar 100, in its order; Add Litter shows the paw
    // prints of its large button (image 41 is the pedigree forms').
    static const int kImages[] = {MENU_PICTURE_LITTER, 34, 60, 61, 62, 63, 64};
    // The toolbar joins the menu images only if its picture table was registered; the command
    // texts below are registered either way.
    if (RegisterCommandImageToolbar(100, kImages, static_cast<int>(std::size(kImages))))
        AddMenuImageToolbar(100);
    RegisterMenuCommandTexts(100);
}

void CAnimalEntUi::AddRecordCommands(CMyMenu* pMenu, CDynamicMenuCmds*)
{
    // A separator is added only after existing items, so an empty menu does not begin with one.
    if (pMenu->GetItemCount() > 0)
        pMenu->AppendSeparator();
    pMenu->AppendItem(MF_STRING, ID_ANIMAL_ADD_LITTER, "Add ~Litter~...");
}

void CAnimalEntUi::AddRelatedMenus(CMyMenu* pMenu, CDynamicMenuCmds*)
{
    if (pMenu->GetItemCount() > 0)
        pMenu->AppendSeparator();
    CMyMenu* pRelatives = new CMyMenu;
    pRelatives->CreatePopupMenu();
    pRelatives->AppendItem(MF_STRING, ID_ANIMAL_DIRECT_DESCENDANTS, "Direct Descendants", 100);
    pRelatives->AppendSeparator();
    pRelatives->AppendItem(MF_STRING, ID_ANIMAL_SIRE_SIBLINGS, "~Father~ Side Siblings", 100);
    pRelatives->AppendItem(MF_STRING, ID_ANIMAL_DAM_SIBLINGS, "~Mother~ Side Siblings", 100);
    pRelatives->AppendItem(MF_STRING, ID_ANIMAL_FULL_SIBLINGS, "Full Siblings", 100);
    pRelatives->AppendItem(MF_STRING, ID_ANIMAL_LITTER_SIBLINGS, "~Litter~ Siblings", 100);
    pMenu->AppendPopup(MF_STRING, pRelatives, "Associated Records", -1, ID_REGVIEW_SEARCH);
    // Each pair is a link of the animal and, optionally, a link to follow from the record found
    // there: father with breeder means the father's breeder. The empty pairs part the animal's own
    // contacts, the father's side and the mother's side.
    AppendLinkedRecordsMenu(*GetRecord(), pMenu,
                            {{a_refcontact_breeder, field_none},
                             {a_refcontact_owner, field_none},
                             {field_none, field_none},
                             {a_refanimal_father, field_none},
                             {a_refanimal_father, a_refcontact_breeder},
                             {a_refanimal_father, a_refcontact_owner},
                             {field_none, field_none},
                             {a_refanimal_mother, field_none},
                             {a_refanimal_mother, a_refcontact_breeder},
                             {a_refanimal_mother, a_refcontact_owner}});
}

std::unique_ptr<CEntEditSheetRun> CAnimalEntUi::CreateEditSheet(int nMode, DWORD dwSheetFlags, LPCTSTR pszTitle,
                                                                LPARAM lArg)
{
    // The parent window travels as an integer, and 0 becomes the null parent that the sheet's
    // constructor also has by default.
    return std::make_unique<CEntSheetRun>(
        std::make_unique<CAnimalEntSheet>(GetRecord(), nMode, dwSheetFlags, pszTitle, reinterpret_cast<CWnd*>(lArg)));
}
