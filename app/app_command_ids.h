// The command ids of the application layer: the main window's, the program's and the
// record view's own commands, each named once, here, and used by name in the code and
// in the resource scripts (main_frame.rc). The commands of the lower layers keep their
// names from those layers' tables, which this one includes. Plain defines, so that the
// resource compiler reads them too.
#pragma once

#include "document/document_command_ids.h"
#include "platform/gui/command_ids.h"

// ---- the program's commands
#define ID_APP_CONFIGURE_MESSAGE_BOXES 33116
#define ID_CONFIGURE_PREFERENCES 33120
#define ID_CONFIGURE_TERMINOLOGY 33122
#define ID_CONFIGURE_TOOLBAR 33126
// Shows a message that waited for the main window.
#define ID_SHOW_DEFERRED_MESSAGE 33142
#define ID_APP_FAQ 33183
#define ID_APP_TIP_OF_THE_DAY 33187
#define ID_APP_WEB_SITE 33188
// The status bar's clock (the pane's string).
#define ID_INDICATOR_CLOCK 33193
#define ID_DEBUG_TEST_COMMAND 33276
#define ID_APP_TUTORIAL_FIRST 34300
#define ID_APP_TUTORIAL_LAST 34399
// Opens the database a command that had to end first chose.
#define ID_APP_DEFERRED_FILE_OPEN 34481
#define ID_APP_HELP_WEB_PAGE 34484
#define ID_APP_USER_GUIDE 34486
#define ID_APP_REF_PREFERENCES 34487
#define ID_APP_REF_FIELDS 34488
#define ID_APP_REF_TEXT_STYLES 34489
#define ID_APP_REF_PROCEDURES 34491
#define ID_APP_REF_GLOSSARY 34492
#define ID_APP_REF_PDF 34493

// ---- the record view's commands (the record commands themselves are the documents
// layer's: ID_RECORD_ADD, ID_RECORD_UPDATE ...)
#define ID_REGVIEW_FIELD_NAMES 33113
#define ID_REGVIEW_EXPORT_LAYOUTS 33117
#define ID_REGVIEW_IMPORT_LAYOUTS 33118
#define ID_REGVIEW_LIBRARY_FORMS 33159
#define ID_REGVIEW_INDEX_COLUMNS 33189
#define ID_REGVIEW_REPAIR_DATABASE 33283
#define ID_REGVIEW_JUMP_TO_FIND_BOX 34461
#define ID_REGVIEW_UPDATE_NOTES 34462
#define ID_REGVIEW_UPDATE_USER_FIELDS 34463
#define ID_REGVIEW_CLONE_COMPACT 34464
#define ID_REGVIEW_ADD_COMPACT 34465
#define ID_REGVIEW_UPDATE_COMPACT 34466
#define ID_REGVIEW_CLONE_ADVANCED 34467
#define ID_REGVIEW_ADD_ADVANCED 34468
#define ID_REGVIEW_UPDATE_ADVANCED 34469
#define ID_REGVIEW_TEXT_FIELD_SETTINGS 34476
#define ID_REGVIEW_DEFAULT_INDEX_COLUMNS 34477
#define ID_REGVIEW_ANIMAL_POPUP_COLUMNS 34478
#define ID_REGVIEW_CONTACT_POPUP_COLUMNS 34479
#define ID_REGVIEW_DETECT_INCONSISTENCIES 35287

// ---- the document-form view's commands (doc_form_view_cmds.h), and the main menu's
// commands whose work belongs to the forms, boxes and interchange layers
#define ID_BOX_PROPERTIES 33152
#define ID_FORM_COPY_TO_CLIPBOARD 33153
#define ID_FORM_DESIGN_MODE 33154
#define ID_FORM_EXPORT 33156
#define ID_FORM_NEW 33158
#define ID_FORM_ORGANISE 33162
#define ID_FORM_PRINT 33163
#define ID_FORM_PRINTER_PROPERTIES 33164
#define ID_FORM_PRINT_DROPDOWN 33165
#define ID_FORM_PROPERTIES 33166
#define ID_FORM_SAVE_AS 33167
#define ID_REGVIEW_FIND_AND_REPLACE 33223
#define ID_REGVIEW_EXPORT 33277
#define ID_FORM_PRINTER_PAPER 34470
#define ID_FORM_WATERMARK 34471
#define ID_FORM_PAGE_BORDER 34472

// ---- commands that are only pictures: toolbar 106 holds them, and menus show them for
// other commands (the menu-image alias maps of the start-up tables), beside forms by the
// forms' image indexes (CommandIdForImageIndex) and beside the parent links' entries
#define ID_IMAGE_TEXT_STYLES 33114
#define ID_IMAGE_REPORT_LAYOUTS 33119
#define ID_IMAGE_PHONE_FORMATS 33124
#define ID_IMAGE_SMALL_TOOLBAR 33127
// the calculator (command image 25)
#define ID_IMAGE_CALCULATOR 33186
#define ID_IMAGE_SEARCH_AND_TAG 33237
#define ID_IMAGE_CHANGE_CASE 33247
// command image 54, which nothing here names
#define ID_IMAGE_KIND_54 33248
#define ID_IMAGE_CONTACT_TITLES 33249
#define ID_IMAGE_IMPORT_DATABASE 33250
#define ID_IMAGE_BACKUP 33251
#define ID_IMAGE_DATABASE_PROPERTIES 33252
#define ID_IMAGE_RESTORE 33253
#define ID_IMAGE_TEST_BACKUP 33254
#define ID_IMAGE_DOC_FORM_TEMPLATES 33256
// command image 98, which nothing here names
#define ID_IMAGE_KIND_98 33258
#define ID_IMAGE_EXPORT_FORM 33260
#define ID_IMAGE_ORGANISE_FORMS 33263
#define ID_IMAGE_FORM_PRINTER 33264
#define ID_IMAGE_RECORD_DETAILS_FORM 33265
#define ID_IMAGE_TERMINOLOGY 33266
#define ID_IMAGE_HTML_FORM_TEMPLATES 33268
#define ID_IMAGE_TEXT_IMPORT 33272
#define ID_IMAGE_TEXT_FORM_TEMPLATES 33273
#define ID_IMAGE_RESET_CONFIGURATION 33274
#define ID_IMAGE_CONTACT_TITLES_MENU 33275
#define ID_IMAGE_MOTHER 35247
#define ID_IMAGE_FATHER 35248
#define ID_IMAGE_COVER_SHEET 35269
#define ID_IMAGE_PEDIGREE_FORM 35278
#define ID_IMAGE_LITTER 35335
