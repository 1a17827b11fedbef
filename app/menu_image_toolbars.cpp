#include "app/menu_image_toolbars.h"

#include "app/app_command_ids.h"
#include "forms/form_hierarchy.h"
#include "ui/command_images.h"
#include "ui/my_menu.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

struct COMMAND_PICTURE {
    UINT nCommand;
    int nImage; // a command image or a menu picture (ui/command_images.h)
};

// The toolbar's bitmap holds, for each of its buttons in order, the picture its command
// is given here, so that the table need not follow the order of the resource.
BOOL RegisterButtonPictures(UINT toolbarId, const COMMAND_PICTURE* pictures, int count)
{
    CUIntArray commands;
    if (!LoadToolbarCommandIds(commands, toolbarId, TRUE))
        return FALSE;
    std::vector<int> images;
    for (INT_PTR i = 0; i < commands.GetSize(); ++i) {
        const COMMAND_PICTURE* picture = std::find_if(
            pictures, pictures + count, [&](const COMMAND_PICTURE& p) { return p.nCommand == commands[i]; });
        if (picture == pictures + count)
            return FALSE;
        images.push_back(picture->nImage);
    }
    return RegisterCommandImageToolbar(toolbarId, images.data(), static_cast<int>(images.size()));
}

} // namespace

BOOL RegisterToolbarMenuImages()
{
    static const COMMAND_PICTURE kPictures[] = {
        {ID_RECENT_EMAIL_ADDRESSES, 47}, // as a contact's Send Email
        {ID_RECENT_WEB_SITES, 8},        // as a contact's Visit Website
        {ID_CONFIGURE_TOOLBAR, MENU_PICTURE_LARGE_TOOLBAR},
    };
    return RegisterButtonPictures(IDR_TOOLBAR_MENU_IMAGES, kPictures, static_cast<int>(std::size(kPictures)));
}

BOOL RegisterImageCommandImages()
{
    static const COMMAND_PICTURE kPictures[] = {
        // the parents, by the signs of the Sex column
        {ID_IMAGE_FATHER, 15},
        {ID_IMAGE_MOTHER, 14},
        {ID_RECORD_LINKED_RECORDS, MENU_PICTURE_LINKED_RECORDS},
        // the command images that stand for these commands (CommandIdForImageIndex)
        {ID_IMAGE_PEDIGREE_FORM, 41},
        {ID_IMAGE_COVER_SHEET, 42},
        {ID_IMAGE_RECORD_DETAILS_FORM, 43},
        {ID_IMAGE_KIND_54, 54},
        {ID_IMAGE_KIND_98, 98},
        {ID_IMAGE_CALCULATOR, 25},
        {ID_IMAGE_BACKUP, MENU_PICTURE_BACKUP},
        {ID_IMAGE_RESTORE, MENU_PICTURE_RESTORE},
        {ID_IMAGE_TEST_BACKUP, MENU_PICTURE_TEST_BACKUP},
        {ID_IMAGE_DATABASE_PROPERTIES, MENU_PICTURE_DATABASE_PROPERTIES},
        {ID_IMAGE_IMPORT_DATABASE, MENU_PICTURE_IMPORT_DATABASE},
        {ID_IMAGE_TEXT_IMPORT, MENU_PICTURE_TEXT_IMPORT},
        {ID_IMAGE_ORGANISE_FORMS, MENU_PICTURE_ORGANISE_FORMS},
        {ID_IMAGE_DOC_FORM_TEMPLATES, MENU_PICTURE_DOC_FORM_TEMPLATES},
        {ID_IMAGE_TEXT_FORM_TEMPLATES, MENU_PICTURE_TEXT_FORM_TEMPLATES},
        {ID_IMAGE_HTML_FORM_TEMPLATES, MENU_PICTURE_HTML_FORM_TEMPLATES},
        {ID_IMAGE_EXPORT_FORM, MENU_PICTURE_EXPORT_FORM},
        {ID_IMAGE_FORM_PRINTER, MENU_PICTURE_FORM_PRINTER},
        // the forms' "How To Add New ..." items and Frequently Asked Questions
        {ID_FORM_TREE_REMINDER_IMAGE, MENU_PICTURE_QUESTIONS},
        {ID_REGDOC_PRINTER_CONFIGS, MENU_PICTURE_PRINTER_CONFIGS},
        {ID_IMAGE_TEXT_STYLES, 52}, // as Text Styles
        {ID_IMAGE_REPORT_LAYOUTS, MENU_PICTURE_REPORT_LAYOUTS},
        {ID_IMAGE_CONTACT_TITLES, MENU_PICTURE_CONTACT_TITLES},
        {ID_IMAGE_CONTACT_TITLES_MENU, MENU_PICTURE_CONTACT_TITLES},
        {ID_IMAGE_PHONE_FORMATS, MENU_PICTURE_PHONE_FORMATS},
        {ID_IMAGE_TERMINOLOGY, MENU_PICTURE_TERMINOLOGY},
        // shown for a submenu led by a command among the resets of the configuration data
        {ID_IMAGE_RESET_CONFIGURATION, MENU_PICTURE_RESET_CONFIGURATION},
        {ID_IMAGE_SMALL_TOOLBAR, MENU_PICTURE_SMALL_TOOLBAR},
        {ID_IMAGE_CHANGE_CASE, MENU_PICTURE_CHANGE_CASE},
        {ID_IMAGE_SEARCH_AND_TAG, MENU_PICTURE_SEARCH_AND_TAG},
        {ID_IMAGE_LITTER, MENU_PICTURE_LITTER},
        {ID_APP_TUTORIAL_FIRST, MENU_PICTURE_TUTORIAL},
    };
    return RegisterButtonPictures(IDR_IMAGE_COMMANDS, kPictures, static_cast<int>(std::size(kPictures)));
}
