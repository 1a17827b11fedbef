// The tables the start-up fills from fixed data: the British/American word
// pairs, the configurable prompts, the two menu-image alias maps and the
// commands locked while a form is designed.
#pragma once

#include "platform/core/core.h"

struct MENU_IMAGE_ALIAS {
    UINT nCommand;
    UINT nImageCommand;
};

// Commands without an image of their own, with the command whose toolbar
// image they show (looked up once, when the image is).
extern const MENU_IMAGE_ALIAS g_aMenuImageSubstitutes[];
extern const int g_nMenuImageSubstitutes;
// Items of menu resources without an image, with the command whose image they take.
extern const MENU_IMAGE_ALIAS g_aMenuResourceImages[];
extern const int g_nMenuResourceImages;

// Each British word becomes a term: the American word when `american` is set.
void DefineWordingPairs(BOOL american);
// The prompts, the alias maps and the design-mode lock, after the stored
// prompt states have been loaded.
void RegisterStartUpTables();
