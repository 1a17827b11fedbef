#include "app/help_files.h"

#include "app/app_command_ids.h"
#include "app/kn_app.h"
#include "app/pdf_viewer_command.h"
#include "app/pref_settings_sheet.h"
#include "app/reg_view_cmds.h"
#include "app/shell_globals.h"
#include "app/terms_dlg.h"
#include "app/tutorial_dlg.h"
#include "boxes/box_frame_page.h"
#include "boxes/box_general_page.h"
#include "boxes/calligraphic_text_browser_dlg.h"
#include "boxes/details_box_page.h"
#include "boxes/logo_box_page.h"
#include "boxes/picture_box_page.h"
#include "boxes/rect_anc_box_page.h"
#include "boxes/style_config_sheet.h"
#include "boxes/text_area_dlg.h"
#include "boxes/text_box_pages.h"
#include "document/backup_dlgs.h"
#include "document/first_use.h"
#include "document/kn_doc.h"
#include "document/locate_database_dlg.h"
#include "document/reg_doc_properties_dlg.h"
#include "document/saved_searches_dlg.h"
#include "document/select_import_config_items_dlg.h"
#include "document/similarity_search_dlg.h"
#include "fields_ui/bool_field_editors.h"
#include "fields_ui/ent_match_dlg.h"
#include "fields_ui/ent_search_pages.h"
#include "fields_ui/field_dialog_ids.h"
#include "fields_ui/field_match_dlg.h"
#include "fields_ui/import_text_item_dlg.h"
#include "fields_ui/int_dlg.h"
#include "fields_ui/ref_field_editors.h"
#include "fields_ui/reg_simple_search_dlg.h"
#include "fields_ui/text_field_editors.h"
#include "fields_ui/text_field_settings_dlg.h"
#include "fields_ui/user_defined_field_names_sheet.h"
#include "forms/choose_form_template_dlg.h"
#include "forms/cover_sheet_template_sheet.h"
#include "forms/doc_form_print_dlg.h"
#include "forms/doc_form_properties_sheet.h"
#include "forms/doc_forms_dlg.h"
#include "forms/form_print_dlg.h"
#include "forms/form_template_dlg.h"
#include "forms/new_user_form_sheet.h"
#include "forms/rect_anc_doc_form_template_sheet.h"
#include "forms/user_forms_dlg.h"
#include "foundation/dir_list_array.h"
#include "foundation/links.h"
#include "foundation/path_utils.h"
#include "foundation/program_globals.h"
#include "foundation/shell_open.h"
#include "foundation/special_folders.h"
#include "foundation/term_expansion.h"
#include "interchange/export_ids.h"
#include "interchange/import_gedcom_dlg.h"
#include "interchange/import_ids.h"
#include "interchange/import_kn_dlg.h"
#include "interchange/import_text_file_dlg.h"
#include "interchange/import_text_file_layout_dlg.h"
#include "interchange/opsx_ids.h"
#include "platform/gui/shell.h"
#include "record_ui/ent_no_select_dlg.h"
#include "record_ui/ref_field_replace_data_editor.h"
#include "record_ui/reg_index_col_item_dlg.h"
#include "record_ui/reg_index_cols_dlg.h"
#include "records/add_litter_dlg.h"
#include "records/animal_ancestors_page.h"
#include "records/animal_ent_litter_mates_dlg.h"
#include "records/animal_ent_pages.h"
#include "records/contact_ent_sheet.h"
#include "records/contact_titles_dlg.h"
#include "records/ent_common_pages.h"
#include "records/ents_dlg.h"
#include "records/multiple_entry_op_dlg.h"
#include "render/error_and_warnings_dlg.h"
#include "render/printer_config_dlg.h"
#include "render/printer_margin_calibration_dlg.h"
#include "render/text_print_dlg.h"
#include "render/text_styles_dlg.h"
#include "render/title_highlight_dlg.h"
#include "ui/currency_dlg.h"
#include "ui/message_box.h"
#include "ui/message_box_manager_dlg.h"
#include "ui/time_of_day_dlg.h"

namespace {

CString Language(BOOL preferred)
{
    const BOOL american = preferred ? g_bAmericanEnglish : !g_bAmericanEnglish;
    return american ? "AmericanEnglish" : "BritishEnglish";
}

CString ProgramFile(const CString& name) { return CombinePath(g_strProgramFolder, name); }

// The first of the files named `name` with each language, in each folder in turn.
CString FirstExisting(const CStringArray& folders, const CString& stem, const CString& extension)
{
    for (int i = 0; i < folders.GetSize(); ++i)
        for (const BOOL preferred : {TRUE, FALSE}) {
            const CString path = CombinePath(folders[i], stem + Language(preferred) + extension);
            if (FileExists(path))
                return path;
        }
    return CString();
}

// The tutorial folders in the order they are looked in.
void GetTutorialFolders(CStringArray& tutorialFolders)
{
    CStringArray folders;
    GetHelpFolders(folders);
    for (int i = 0; i < folders.GetSize(); ++i)
        for (const BOOL preferred : {TRUE, FALSE})
            tutorialFolders.Add(CombinePath(CombinePath(folders[i], "Tutorial"), Language(preferred)));
}

// "\n- folder" for each folder.
CString ListedFolders(const CStringArray& folders)
{
    CString list;
    for (int i = 0; i < folders.GetSize(); ++i)
        list += "\n- " + folders[i];
    return list;
}

// The guides' files in the preferred wording, as they stand in a folder of help.
CString FirstStepsFile() { return "Tutorial/" + Language(TRUE) + "/1-First-Steps.pdf"; }
CString UserGuideFile() { return "User-Guide-" + Language(TRUE) + ".pdf"; }

struct HELP_CONTEXT_ALIAS {
    DWORD from;
    DWORD to;
};

const HELP_CONTEXT_ALIAS kHelpContextAliases[] = {
    {131498, 131795}, {131499, 131794}, {131550, 131796}, {131594, 131592}, {131600, 131599}, {131652, 131650},
    {131680, 131679}, {131682, 131681}, {131722, 131721}, {131776, 131775}, {131602, 131601},
};

// The dialogs the guides tell of, by their templates (a sheet's by its pages'), or by
// the help a window is given where it is opened, and the section of the guides (its
// name in the written PDF) that does. Every window with a Help button is here.
struct GUIDE_SECTION_OF_DIALOG {
    UINT nDialog;
    const char* pszSection;
    UINT nLastDialog = 0; // a run of templates from nDialog, where not 0
};

const GUIDE_SECTION_OF_DIALOG kGuideSections[] = {
    {IDD_NEW_DATABASE, "new-database"},
    {IDD_ANIMAL_GENERAL_PAGE, "add-animal"},
    {IDD_ANIMAL_ANCESTORS_PAGE, "add-animal"},
    {IDD_ADD_LITTER, "add-litter"},
    {IDD_LITTER_MATES, "add-litter"},
    // A record's window and the windows of its fields, the contacts, deleting records.
    {IDD_ENT_NOTES_PAGE, "record-windows"},
    {IDD_ENT_USER_FIELDS_PAGE, "record-windows"},
    {IDD_ENT_ADMIN_PAGE, "record-windows"},
    {IDD_CONTACT_GENERAL_PAGE, "record-windows"},
    {IDD_CURRENCY, "record-windows"},
    {IDD_TIME_OF_DAY, "record-windows"},
    {IDD_INT_DLG, "record-windows"},
    {IDD_BOOL_FIELD_DLG, "record-windows"},
    {IDD_TEXT_FIELD_DLG, "record-windows"},
    {IDD_TEXT_FIELD_DLG_MULTILINE, "record-windows"},
    {IDD_BREEDERS_OWNERS, "record-windows"},
    {IDD_CONTACT_TITLES, "record-windows"},
    {711, "record-windows"}, // the contact titles' list
    {IDD_DELETE_MULTIPLE_RECORDS, "record-windows"},
    {IDD_ENT_NO_SELECT_HELP, "record-windows"},
    {IDD_FORM_PROPS_PRINTER_PAPER, "print"},
    {IDD_PRINTER_CONFIG, "print"},
    {IDD_PRINTER_CONFIG_MARGINS, "print"},
    {IDD_PRINTER_MARGIN_CALIBRATION, "print"},
    {IDD_PRINT_FORM, "print"},
    // Forms of one's own: making, designing and keeping them, and their boxes.
    {IDD_USER_FORMS, "design-forms"},
    {IDD_CHOOSE_FORM_TEMPLATE, "design-forms"},
    {IDD_NEW_USER_FORM_NAME, "design-forms"},
    {IDD_NEW_USER_FORM_CONTENT, "design-forms"},
    {IDD_DOC_FORMS, "design-forms"},
    {IDD_DOC_FORM_TEMPLATE, "design-forms"},
    {IDD_COVER_SHEET_TEMPLATE_LAYOUT, "design-forms"},
    {IDD_COVER_SHEET_TEMPLATE_DETAILS, "design-forms"},
    {IDD_RECT_ANC_TEMPLATE_LAYOUT, "design-forms"},
    {IDD_RECT_ANC_TEMPLATE_DETAILS, "design-forms"},
    {IDD_SAVE_FORM_AS, "design-forms"},
    {IDD_FORM_PROPS_WATERMARK, "design-forms"},
    {IDD_BOX_GENERAL_PAGE, "design-forms"},
    {IDD_BOX_FRAME_PAGE, "design-forms"},
    {IDD_RECT_ANC_BOX_PAGE, "design-forms"},
    {IDD_LOGO_BOX_PAGE, "design-forms"},
    {IDD_DETAILS_BOX_PAGE, "design-forms"},
    {IDD_TEXT_BOX_PAGE, "design-forms"},
    {IDD_SIMPLE_TEXT_BOX_PAGE, "design-forms"},
    {IDD_PICTURE_BOX_PAGE, "design-forms"},
    {IDD_TEXT_AREA, "design-forms"},
    {IDD_CALLIGRAPHIC_TEXT_BROWSER, "design-forms"},
    {461, "design-forms", 472}, // the style options' pages

    {IDD_STYLE_CONFIG_ADVANCED, "design-forms"},
    // The import windows, each at its section of the Importing Data chapter.
    {IDD_RECORD_TYPES_TO_IMPORT, "import-new-database"},
    {IDD_IMPORT_TEXT_FILE, "import-text"},
    {IDD_IMPORT_TEXT_FILE_OPTIONS_CONTACTS, "import-text"},
    {IDD_IMPORT_TEXT_FILE_OPTIONS_ANIMALS, "import-text"},
    {IDD_IMPORT_ANIMALS_ON_NEW_DATABASE, "import-new-database"},
    {IDD_IMPORT_CONTACTS_ON_NEW_DATABASE, "import-new-database"},
    {IDD_IMPORT_TEXT_FILE_LAYOUTS, "import-layout"},
    {IDH_IMPORT_TEXT_FILE_LAYOUTS, "import-layout"},
    {IDD_IMPORT_TEXT_FILE_LAYOUT, "import-layout"},
    {IDD_IMPORT_TEXT_ITEM, "import-layout"},
    {IDD_IMPORT_TEXT_ITEM_BOOL, "import-layout"},
    {IDD_IMPORT_TEXT_ITEM_DATE, "import-layout"},
    {IDD_IMPORT_TEXT_ITEM_TEXT, "import-layout"},
    // A text that does not decode: most often a date column's format.
    {IDD_IMPORT_FIELD_ERROR, "import-layout"},
    {IDD_IMPORTING, "import-clash"},
    {IDD_IMPORT_CLASH, "import-clash"},
    {IDD_IMPORT_ADD_RANGE, "import-clash"},
    {IDD_IMPORT_GEDCOM, "import-gedcom"},
    {IDD_IMPORT_GEDCOM_OPTIONS, "import-gedcom"},
    {IDD_IMPORT_OPSX, "import-opsx"},
    {IDD_IMPORT_OPSX_OPTIONS, "import-opsx"},
    {IDD_IMPORT_KN_DATABASE, "import-database"},
    {IDD_IMPORT_KN_OPTIONS, "import-database"},
    {IDD_EXPORT_TEXT_FILE, "export"},
    {IDD_EXPORT_TEXT_FILE_LAYOUTS, "export"},
    {IDD_EXPORT_TEXT_FILE_LAYOUT, "export"},
    {IDD_EXPORT_OPSX, "export"},
    {IDH_IMPORT_REPORT, "import-report"},
    // A list of findings: an import's unless the check that made it gives its own.
    {IDD_ERRORS_AND_WARNINGS, "import-report"},
    {IDD_ERRORS_AND_WARNINGS_TALL, "import-report"},
    {IDD_ERRORS_AND_WARNINGS_QUESTION, "import-report"},
    {IDD_ERRORS_AND_WARNINGS_QUESTION_TALL, "import-report"},
    {IDD_BACKUP, "backup"},
    {IDD_RESTORE_BACKUP, "backup"},
    {IDD_DATABASE_PROPERTIES, "database-files"},
    {IDD_LOCATE_DATABASE, "database-files"},
    {IDD_INCONSISTENCY_CHECKS, "check-database"},
    {717, "check-database"}, // the repair's findings
    {718, "check-database"}, // the inconsistencies found
    {IDD_REG_SIMPLE_SEARCH, "finding"},
    {IDD_QUICK_FIND, "finding"},
    {IDD_FIELD_MATCH, "finding"},
    {IDD_POWER_FIND, "finding"},
    {IDD_ENT_MATCH_PAGE, "finding"},
    {IDD_ENT_COMPARE_PAGE, "finding"},
    // What a search asks of one field, by the field's kind: a value to match, an order to
    // compare in, a value to put in its place.
    {IDD_FIELD_COMPARE, "finding"},
    {IDD_REF_FIELD_COMPARE, "finding"},
    {IDD_BOOL_FIELD_MATCH, "finding"},
    {IDD_BOOL_FIELD_REPLACE, "finding"},
    {IDD_CURRENCY_FIELD_MATCH, "finding"},
    {IDD_CURRENCY_FIELD_REPLACE, "finding"},
    {IDD_DATE_FIELD_MATCH, "finding"},
    {IDD_DATE_FIELD_REPLACE, "finding"},
    {IDD_INT_FIELD_MATCH, "finding"},
    {IDD_INT_FIELD_REPLACE, "finding"},
    {IDD_REF_FIELD_MATCH, "finding"},
    {IDD_REF_FIELD_REPLACE, "finding"},
    {IDD_TEXT_FIELD_MATCH, "finding"},
    {IDD_TEXT_FIELD_REPLACE, "finding"},
    {IDD_TIME_FIELD_MATCH, "finding"},
    {IDD_TIME_FIELD_REPLACE, "finding"},
    {IDD_SAVED_SEARCHES, "finding"},
    {716, "finding"}, // the saved searches' list
    {IDD_SIMILARITY_SEARCH, "finding"},
    {721, "finding"}, // the similarities found
    // A report in plain text: the similarities are the one given help.
    {IDD_TEXT_PRINT_INFO_HELP, "finding", IDD_TEXT_PRINT_QUESTION_WIDE_HELP},
    // The preferences, each page at its section, and the settings of a database.
    {IDD_PREF_LOGO, "preferences-default-logo"},
    {IDD_PREF_DATE, "preferences-date"},
    {IDD_PREF_CURRENCY, "preferences-currency"},
    {IDD_PREF_USER_INTERFACE, "preferences-user-interface"},
    {IDD_PREF_MISC, "preferences-misc"},
    {IDD_PREF_RARELY_CHANGED, "preferences-rarely-changed"},
    {IDD_TERMS, "terminology"},
    {IDD_TEXT_STYLES, "configure-text-styles"},
    {IDD_TITLE_HIGHLIGHT, "configure-menu"},
    {IDD_PRINTER_CONFIGS, "configure-menu"},
    {IDD_MESSAGEBOX_MANAGER, "configure-menu"},
    {IDD_SELECT_IMPORT_CONFIG_ITEMS, "configure-menu"},
    {IDD_USER_FIELD_NAMES_PAGE, "configure-menu"},
    {IDD_TEXT_FIELD_SETTINGS, "configure-menu"},
    {IDD_REG_INDEX_COLS, "configure-menu"},
    {IDD_REG_INDEX_DATA_COLS_PAGE, "configure-menu"},
    {IDD_REG_INDEX_COL_ITEM, "configure-menu"},
    {IDD_DEFAULT_INDEX_COLS, "configure-menu"},
    {IDD_ANIMAL_POPUP_COLS, "configure-menu"},
    {IDD_CONTACT_POPUP_COLS, "configure-menu"},
    {IDD_REG_SIMPLE_SEARCH_FIELD_PAIRS, "configure-menu"},
};

// The Help menu's topics, each at its chapter of the user guide.
struct GUIDE_SECTION_OF_TOPIC {
    DWORD nContext;
    const char* pszSection;
};

const GUIDE_SECTION_OF_TOPIC kGuideTopics[] = {
    {HELP_CONTEXT_FAQ, "faq"},
    {HELP_CONTEXT_PREFERENCES, "preferences-reference"},
    {HELP_CONTEXT_FIELDS, "fields-reference"},
    {HELP_CONTEXT_TEXT_STYLES, "text-styles-reference"},
    {HELP_CONTEXT_PROCEDURES, "procedures"},
    {HELP_CONTEXT_GLOSSARY, "glossary"},
};

// The help index (F1, Help > Reference > Index and the toolbar's Help button): the user
// guide's index.
const char kIndexSection[] = "index";

// A dialog's help context is its template's number above the resource contexts'
// base; a few dialogs give the number itself.
const DWORD kDialogContextBase = 0x20000;

} // namespace

const char* GetGuideSectionOfHelpContext(DWORD context)
{
    for (const GUIDE_SECTION_OF_TOPIC& topic : kGuideTopics)
        if (topic.nContext == context)
            return topic.pszSection;
    auto sectionOf = [](DWORD of) -> const char* {
        const DWORD dialog = of >= kDialogContextBase && of < 2 * kDialogContextBase ? of - kDialogContextBase : of;
        for (const GUIDE_SECTION_OF_DIALOG& section : kGuideSections)
            if (section.nDialog == dialog ||
                (section.nLastDialog != 0 && dialog >= section.nDialog && dialog <= section.nLastDialog))
                return section.pszSection;
        return nullptr;
    };
    if (const char* section = sectionOf(context))
        return section;
    // A context that another dialog's help is an alias of: that dialog's section.
    for (const HELP_CONTEXT_ALIAS& alias : kHelpContextAliases)
        if (alias.to == context)
            if (const char* section = sectionOf(alias.from))
                return section;
    return nullptr;
}

BOOL OpenGuideAt(const char* path, const char* section)
{
    if (section != nullptr && FileExists(path)) {
        CString program;
        CStringArray arguments;
        if (BuildPdfDestinationCommand(AfxDefaultApplicationFor("application/pdf"), path, section, program,
                                       arguments) &&
            AfxStartProgram(program, arguments))
            return TRUE;
    }
    // A viewer that cannot be told the place opens the guide at its first page.
    return OpenDocumentWithProgram(path);
}

void FindHelpFiles()
{
    auto helpFile = [](BOOL preferred) {
        return ProgramFile(g_strProgramName + "-Help-" + Language(preferred) + ".chm");
    };
    auto pdfReference = [](BOOL preferred) {
        return ProgramFile(g_strProgramName + "-Help-" + Language(preferred) + ".pdf");
    };
    g_strHelpFilePath = helpFile(TRUE);
    g_strPdfReferencePath = pdfReference(TRUE);
    if (!FileExists(g_strHelpFilePath) && FileExists(helpFile(FALSE))) {
        g_strHelpFilePath = helpFile(FALSE);
        g_strPdfReferencePath = pdfReference(FALSE);
    }
    if (!FileExists(g_strPdfReferencePath))
        g_strPdfReferencePath.Empty();
    // The user guide and the tutorials beside the program, else where the desktop
    // install put them.
    CStringArray folders;
    GetHelpFolders(folders);
    g_strUserGuidePdf = FirstExisting(folders, "User-Guide-", ".pdf");
    g_strUserGuideHelpFile = FirstExisting(folders, "User-Guide-", ".chm");

    // The tutorials: "1-Title.pdf" to "99-Title.chm", one number each, from the
    // first folder that holds any.
    g_aTutorials.RemoveAll();
    CKnDoc::s_strImportingTutorialPath.Empty();
    CStringArray tutorialFolders;
    GetTutorialFolders(tutorialFolders);
    CString folder;
    CDirListArray entries;
    for (int i = 0; i < tutorialFolders.GetSize() && entries.GetCount() == 0; ++i) {
        entries.RemoveAll();
        folder = tutorialFolders[i];
        entries.AddMatches(CombinePath(folder, "*.*"));
    }
    for (int number = 1; number <= 99; ++number) {
        CString prefix;
        prefix.Format("%d-", number);
        for (int i = 0; i < entries.GetCount(); ++i) {
            const CString name = entries.GetAt(i)->cFileName;
            if (name.GetLength() <= prefix.GetLength() || name.Left(prefix.GetLength()) != prefix)
                continue;
            const CString path = CombinePath(folder, name);
            const int dot = path.ReverseFind('.');
            if (dot < 0)
                continue;
            const CString base = path.Left(dot);
            if (FileExists(base + ".chm"))
                g_aTutorials.Add(base + ".chm");
            if (FileExists(base + ".pdf"))
                g_aTutorials.Add(base + ".pdf");
            break;
        }
    }
    for (int i = 0; i < g_aTutorials.GetSize(); ++i) {
        CString folderPart, name;
        SplitPath(g_aTutorials[i], &folderPart, &name);
        const int dash = name.Find('-');
        const int dot = name.ReverseFind('.');
        if (dash < 0 || dot <= dash)
            continue;
        if (name.Mid(dot).CompareNoCase(".pdf") == 0 &&
            name.Mid(dash + 1, dot - dash - 1).CompareNoCase("Importing-Data") == 0) {
            CKnDoc::s_strImportingTutorialPath = g_aTutorials[i];
            break;
        }
    }
    if (CKnApp* program = GetKnApp())
        program->SetHelpFilePath(g_strHelpFilePath);
}

DWORD MapHelpContext(DWORD context)
{
    for (const HELP_CONTEXT_ALIAS& alias : kHelpContextAliases)
        if (alias.from == context)
            return alias.to;
    return context;
}

void GetHelpFolders(CStringArray& folders)
{
    folders.RemoveAll();
    folders.Add(g_strProgramFolder);
    // No folder of the data home the program cannot name: never one relative to where
    // the program was started.
    const CString dataHome = GetSpecialFolderPath(CSIDL_APPDATA);
    const CString installed = dataHome.IsEmpty() ? CString() : CombinePath(dataHome, "stirpex");
    if (!g_strProgramFolder.IsEmpty() && !installed.IsEmpty() &&
        NormaliseFolderPath(installed) != NormaliseFolderPath(g_strProgramFolder))
        folders.Add(installed);
}

CString GetNoHelpViewerText()
{
    CStringArray folders;
    GetHelpFolders(folders);
    // The guides come with the program: it names the files to put back rather than a
    // page on the web.
    return ExpandTermsText("~AppName~ has no help viewer on this computer, and found no user guide or tutorials in:") +
           ListedFolders(folders) + "\n\n" +
           ExpandTermsText("The user guide (" + UserGuideFile() + ") and the First Steps guide (" + FirstStepsFile() +
                           ") come with ~AppName~: put them back in one of these folders, or install ~AppName~ "
                           "again.");
}

void ShowNoHelpViewer() { ShowInfo(nullptr, 0, "%s", static_cast<LPCTSTR>(GetNoHelpViewerText())); }

CString GetNoTutorialsText()
{
    CStringArray tutorialFolders;
    GetTutorialFolders(tutorialFolders);
    // The list is followed by a sentence: the box ends the text with a full stop, which
    // would read as part of the last folder's name.
    CString text = ExpandTermsText("Cannot locate tutorial help files.\n\n~AppName~ looked for them in:") +
                   ListedFolders(tutorialFolders) + "\n\n" +
                   ExpandTermsText("The First Steps guide (1-First-Steps.pdf) comes with ~AppName~: put it "
                                   "back in one of these folders, or install ~AppName~ again.");
    // The user guide holds the First Steps as its first chapter.
    if (!g_strUserGuidePdf.IsEmpty())
        text += ExpandTermsText("\n\nThe user guide holds the same steps: choose 'User Guide...' from the Help menu.");
    return text;
}

void ShowHelp(DWORD context, UINT command)
{
    // Without the help file the user guide is the help, else the first tutorial; with
    // neither the program says where it looked.
    if (!FileExists(g_strHelpFilePath)) {
        if (command != HELP_COMMAND_CONTEXT && command != HELP_COMMAND_FINDER)
            return;
        if (!g_strUserGuidePdf.IsEmpty())
            OpenGuideAt(g_strUserGuidePdf,
                        command == HELP_COMMAND_CONTEXT ? GetGuideSectionOfHelpContext(context) : kIndexSection);
        else if (g_aTutorials.GetSize() > 0)
            OpenDocumentWithProgram(g_aTutorials[0]);
        else
            ShowNoHelpViewer();
        return;
    }
    // The desktop's help viewer opens the file; it has no way to be told a topic.
    (void)MapHelpContext(context);
    if (command == HELP_COMMAND_CONTEXT || command == HELP_COMMAND_FINDER)
        OpenDocumentWithProgram(g_strHelpFilePath);
}

void RunTutorialCommand(UINT id)
{
    const int count = static_cast<int>(g_aTutorials.GetSize());
    if (count == 0) {
        ShowWarning(nullptr, 0, "%s", static_cast<LPCTSTR>(GetNoTutorialsText()));
        return;
    }
    if (count == 1) {
        OpenDocumentWithProgram(g_aTutorials[0]);
        return;
    }
    if (id == ID_APP_TUTORIAL_FIRST) {
        CTutorialDlg dialog(AfxGetMainWnd());
        dialog.DoModal();
        return;
    }
    const int position = static_cast<int>(id - ID_APP_TUTORIAL_FIRST) - 1;
    if (position >= 0 && position < count)
        OpenDocumentWithProgram(g_aTutorials[position]);
}

void ShowUserGuide()
{
    const BOOL pdf = !g_strUserGuidePdf.IsEmpty();
    const BOOL help = !g_strUserGuideHelpFile.IsEmpty();
    if (pdf && help) {
        const BOOL wantPdf = AskYesNo("ShowPDFUserGuide", 0, "%s",
                                      "The user guide is available in both PDF and Help file formats.\n\nWould you "
                                      "like to display the PDF version?\n\nClick 'Yes' for the PDF, or 'No' to display "
                                      "as a Help file.");
        OpenDocumentWithProgram(wantPdf ? g_strUserGuidePdf : g_strUserGuideHelpFile);
    } else if (pdf || help) {
        OpenDocumentWithProgram(pdf ? g_strUserGuidePdf : g_strUserGuideHelpFile);
    }
}

CString GetMakerWebAddress() { return ExpandTermsText("https://~MakerDomain~/"); }

void VisitMakerWebSite(BOOL helpPage)
{
    CString address = GetMakerWebAddress();
    if (helpPage)
        address += "stirpex-help.html";
    OpenWebSite(address);
}
