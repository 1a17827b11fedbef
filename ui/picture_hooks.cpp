/*
 * Holds the one shared hook table, created on first call.
 */
#include "ui/picture_hooks.h"

PICTURE_HOOKS& GetPictureHooks()
{
    static PICTURE_HOOKS s_hooks;
    return s_hooks;
}
