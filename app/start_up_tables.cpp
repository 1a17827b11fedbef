/*
 * Holds two fixed tables of command id pairs and passes them on, pair by pair, at start-up. The
 * first goes to SetMenuImageSubstitute, the second to SetSubmenuImageCommand, and an id may stand
 * in both with different images, as 33112 does with 33249 and 33275. The wording pairs are set by
 * a call of their own, which takes the British or American choice.
 */
#include "app/start_up_tables.h"

#include "foundation/term_definitions.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"
#include "ui/msg_type.h"
#include "ui/my_menu.h"

// Several commands may share an image: 33102, 33054, 33051 and 33003 all take that of 33124. No
// image command is itself listed as a command here, so there are no chains to follow.
const MENU_IMAGE_ALIAS g_aMenuImageSubstitutes[] = {
    {33136, 33251}, {33140, 33253}, {33141, 33254}, {33138, 33252}, {33162, 33263}, {33159, 33256}, {33161, 33273},
    {33160, 33268}, {33156, 33260}, {33164, 33264}, {33112, 33249}, {33122, 33266}, {33103, 33121}, {33104, 33114},
    {33089, 33249}, {33102, 33124}, {33054, 33124}, {33066, 33119}, {33059, 33256}, {33061, 33273}, {33060, 33268},
    {33073, 33119}, {33070, 33256}, {33072, 33273}, {33071, 33268}, {33096, 33119}, {33093, 33256}, {33095, 33273},
    {33094, 33268}, {33052, 33121}, {33053, 33114}, {33038, 33249}, {33051, 33124}, {33003, 33124}, {33015, 33119},
    {33008, 33256}, {33010, 33273}, {33009, 33268}, {33022, 33119}, {33019, 33256}, {33021, 33273}, {33020, 33268},
    {33045, 33119}, {33042, 33256}, {33044, 33273}, {33043, 33268}, {33279, 33180}, {33281, 33182}, {33214, 33247},
    {33278, 33250}, {35339, 33224}, {34482, 33224}, {34484, 34300}, {35334, 35335},
};
// Counted here because the header declares the array without its size.
const int g_nMenuImageSubstitutes = sizeof(g_aMenuImageSubstitutes) / sizeof(g_aMenuImageSubstitutes[0]);

const MENU_IMAGE_ALIAS g_aMenuResourceImages[] = {
    {33126, 33127}, {33226, 33224}, {33239, 33237}, {33112, 33275}, {33101, 33274}, {33102, 33124},
    {33090, 33182}, {33091, 33182}, {33051, 33124}, {33039, 33182}, {33040, 33182}, {33277, 33277},
    {33067, 33180}, {33068, 33180}, {33016, 33180}, {33017, 33180}, {33279, 33272},
};
const int g_nMenuResourceImages = sizeof(g_aMenuResourceImages) / sizeof(g_aMenuResourceImages[0]);

void DefineWordingPairs(BOOL american) { SetWordingTerms(american); }

void RegisterStartUpTables()
{
    RegisterProgramPrompts();
    for (const MENU_IMAGE_ALIAS& alias : g_aMenuImageSubstitutes)
        SetMenuImageSubstitute(alias.nCommand, alias.nImageCommand);
    for (const MENU_IMAGE_ALIAS& alias : g_aMenuResourceImages)
        SetSubmenuImageCommand(alias.nCommand, alias.nImageCommand);
    AddDesignModeDisabledCommandIds();
}
