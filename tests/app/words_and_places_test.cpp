// What the program tells a breeder names the places that exist: the advice after a new
// form and the tips point to menus that hold the commands they name; the tip on the
// tutorials names the guides Help > Tutorials lists; the questions read as sentences; the
// dialogs whose help a breeder may want offer their Help button; Open starts where the
// open database lies; the Organise Forms list shows each form's whole name.
#include "app/app_command_ids.h"
#include "app/doc_form_view.h"
#include "app/doc_form_view_cmds.h"
#include "app/ent_view_manager.h"
#include "app/help_files.h"
#include "app/reg_view.h"
#include "app/shell_globals.h"
#include "app/tip_of_the_day_dlg.h"
#include "app/view_manager.h"
#include "boxes/calligraphic_text_browser_dlg.h"
#include "boxes/calligraphic_text_library.h"
#include "document/kn_doc.h"
#include "forms/doc_form_properties_ctrls.h"
#include "forms/new_user_form_sheet.h"
#include "forms/rect_anc_doc_form_template_sheet.h"
#include "forms/user_forms_dlg.h"
#include "foundation/file_locations.h"
#include "foundation/path_utils.h"
#include "foundation/term_expansion.h"
#include "platform/gui/dc.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/property_sheet.h"
#include "render/guide_writer.h"
#include "tests/app/found_help_files.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/command_image_pixels.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"
#include "ui/list_or_combo_ref.h"
#include "ui/my_list_box.h"
#include "ui/my_menu.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A menu text as the breeder reads it: no mnemonic marks, no shortcut, no dots.
std::string ReadAsShown(CString text)
{
    text = ExpandTermsText(text);
    const int tab = text.Find('\t');
    if (tab >= 0)
        text = text.Left(tab);
    text.Remove('&');
    text.TrimRight();
    while (text.Right(1) == ".")
        text = text.Left(text.GetLength() - 1);
    return std::string(static_cast<LPCTSTR>(text));
}

// Every item of the menu bar and its submenus, as "Menu > Item > Item".
void CollectMenuPaths(CMenu* menu, const std::string& path, std::set<std::string>& paths)
{
    for (int pos = 0; pos < menu->GetMenuItemCount(); ++pos) {
        CString text;
        menu->GetMenuString(UINT(pos), text, MF_BYPOSITION);
        // the items the program draws keep their texts themselves
        if (CMyMenu* own = CMyMenu::FromSubmenuHandle(menu->GetSafeHmenu()))
            if (CMyMenuItem* entry = own->GetItem(pos); entry != nullptr && !entry->m_strText.IsEmpty())
                text = entry->m_strText;
        const std::string shown = ReadAsShown(text);
        if (shown.empty())
            continue;
        const std::string here = path.empty() ? shown : path + " > " + shown;
        paths.insert(here);
        if (CMenu* sub = menu->GetSubMenu(pos))
            CollectMenuPaths(sub, here, paths);
    }
}

std::set<std::string> MenuPaths(CMainFrame& frame)
{
    std::set<std::string> paths;
    CollectMenuPaths(frame.GetMenu(), "", paths);
    return paths;
}

// The commands that an advice names by the menu they are on ("select 'Design Mode' from
// the Configure menu"), each with the menu; the menu must hold an item of that name.
std::vector<std::string> MisplacedCommands(const std::string& advice, const std::set<std::string>& paths)
{
    std::vector<std::string> faults;
    static const std::regex named("'([^']+)'[^']*?\\b(?:from|on|use) the (\\w+) menu");
    for (auto it = std::sregex_iterator(advice.begin(), advice.end(), named); it != std::sregex_iterator(); ++it) {
        const std::string command = (*it)[1], menu = (*it)[2];
        bool found = false;
        for (const std::string& path : paths)
            if (path.rfind(menu + " > ", 0) == 0 && path.find(" > ", menu.size() + 3) == std::string::npos &&
                path.find(command, menu.size() + 3) != std::string::npos)
                found = true;
        if (!found)
            faults.push_back("'" + command + "' is not on the " + menu + " menu");
    }
    return faults;
}

// The texts the message boxes and dialogs answered so far showed, the one that starts so.
std::string AnsweredTextStarting(const char* start)
{
    const CStringArray& texts = AfxGetAnsweredModalTexts();
    for (int i = 0; i < texts.GetSize(); ++i) {
        const std::string text = static_cast<LPCTSTR>(texts[i]);
        const size_t at = text.find(start);
        if (at != std::string::npos)
            return text.substr(at);
    }
    return std::string();
}

// Answers the New Form wizard: a name, the pedigree kind, its wizard finished at once;
// `seen` looks at each wizard first.
void AnswerNewFormWizards(const char* name, const std::function<void(CPropertySheet&, const char*)>& seen)
{
    AfxPushModalAnswer("Please enter a name for the new form", [name, seen](CWnd* wnd) {
        auto* wizard = dynamic_cast<CNewUserFormSheet*>(wnd);
        if (wizard == nullptr)
            return IDCANCEL;
        if (seen)
            seen(*wizard, "new_form_wizard");
        wizard->GetActivePage()->SetDlgItemText(IDC_NEW_USER_FORM_NAME, name);
        wizard->SendMessage(WM_COMMAND, ID_WIZNEXT);
        AfxPumpUntilIdle();
        AfxPushModalAnswer("Pedigree Wizard", [seen](CWnd* pedigreeWnd) {
            auto* pedigree = dynamic_cast<CRectAncDocFormTemplateSheet*>(pedigreeWnd);
            if (pedigree == nullptr)
                return IDCANCEL;
            if (seen)
                seen(*pedigree, "pedigree_wizard");
            pedigree->SendMessage(WM_COMMAND, ID_WIZNEXT);
            AfxPumpUntilIdle();
            pedigree->SendMessage(WM_COMMAND, ID_WIZFINISH);
            return AFX_MODAL_KEEP_OPEN;
        });
        wizard->SendMessage(WM_COMMAND, ID_WIZFINISH);
        return AFX_MODAL_KEEP_OPEN;
    });
}

class WordsAndPlaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = OpenSampleKennel();
        ASSERT_NE(m_frame, nullptr);
        m_frame->MoveWindow(0, 0, 1000, 760);
        AfxPumpUntilIdle();
        // the first animal shown in the record display
        auto* manager = dynamic_cast<CViewManager*>(m_frame->GetDocViewManager());
        auto* records = manager != nullptr ? dynamic_cast<CRegView*>(manager->GetView(0)) : nullptr;
        ASSERT_NE(records, nullptr);
        records->m_wndList.SetFocus();
        records->m_wndList.SendMessage(WM_KEYDOWN, VK_HOME, 0);
        AfxPumpUntilIdle();
        AfxGetAnsweredModalTexts().RemoveAll();
    }
    void TearDown() override
    {
        g_bDocFormDesignMode = FALSE;
        AfxClearModalAnswers();
        // Some tests search for the guides as the start-up does.
        ForgetFoundHelpFiles();
    }
    CKnDoc* Database() const { return dynamic_cast<CKnDoc*>(m_frame->GetActiveDocument()); }

    CMainFrame* m_frame = nullptr;
};

// Each tip's "Menu > Item" is a menu item the breeder finds there.
TEST_F(WordsAndPlaces, TheTipsPointToMenuItemsThatExist)
{
    // The guides beside the program, as the start-up finds them: the Help menu offers them.
    FindHelpFiles();
    m_frame->RebuildMainMenu();
    const std::set<std::string> paths = MenuPaths(*m_frame);
    ASSERT_TRUE(paths.count("Help > Tip Of The Day")) << "the menus were read";
    g_nTipNext = 0;
    CTipOfTheDayDlg tips;
    const int count = CTipOfTheDayDlg::GetTipCount();
    ASSERT_EQ(count, 25);
    int pointers = 0;
    static const std::regex bold("\\{b\\+\\}(.*?)\\{b-\\}");
    for (int tip = 0; tip < count; ++tip, tips.ShowTip(+1)) {
        const std::string text = static_cast<LPCTSTR>(tips.m_strText);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), bold); it != std::sregex_iterator(); ++it) {
            std::string path = (*it)[1];
            path = std::regex_replace(path, std::regex("\\s+"), " ");
            if (path.find(" > ") == std::string::npos)
                continue;
            ++pointers;
            EXPECT_TRUE(paths.count(path)) << "tip \"" << tips.m_strTitle << "\" points to " << path;
        }
    }
    EXPECT_GT(pointers, 20);
}

// The tips that speak of the tutorials name the guides that come with the program (those
// Help > Tutorials lists) and send the breeder to that menu item, not to the web site.
TEST_F(WordsAndPlaces, TheTipOnTheTutorialsNamesTheGuidesHelpTutorialsLists)
{
    int count = 0;
    const GUIDE_DOCUMENT* guides = GetProgramGuides(count);
    std::vector<std::string> tutorials; // the guides under Help > Tutorials
    for (int i = 0; i < count; ++i)
        if (std::string(guides[i].pszPath).rfind("Tutorial/", 0) == 0)
            tutorials.emplace_back(guides[i].pszTitle);
    FindHelpFiles();
    ASSERT_EQ(g_aTutorials.GetSize(), 2) << "two tutorials: Help > Tutorials lists them";
    ASSERT_EQ(tutorials.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        std::string file = tutorials[size_t(i)];
        std::replace(file.begin(), file.end(), ' ', '-');
        EXPECT_NE(std::string(g_aTutorials[i]).find(file), std::string::npos) << g_aTutorials[i];
    }
    g_nTipNext = 0;
    CTipOfTheDayDlg tips;
    int speaking = 0;
    for (int tip = 0; tip < CTipOfTheDayDlg::GetTipCount(); ++tip, tips.ShowTip(+1)) {
        std::string text = std::regex_replace(static_cast<LPCTSTR>(tips.m_strText), std::regex("\\{[bi][+-]\\}"), "");
        text = std::regex_replace(text, std::regex("\\s+"), " ");
        std::string lower = text;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.find("tutorial") == std::string::npos)
            continue;
        ++speaking;
        SCOPED_TRACE(static_cast<LPCTSTR>(tips.m_strTitle));
        for (const std::string& tutorial : tutorials)
            EXPECT_NE(text.find(tutorial), std::string::npos) << "names the guide: " << text;
        EXPECT_NE(text.find("Help > Tutorials"), std::string::npos) << "names where they are: " << text;
        // No sentence puts the tutorials on the web site.
        std::istringstream sentences(lower);
        for (std::string sentence; std::getline(sentences, sentence, '.');)
            EXPECT_FALSE(
                sentence.find("tutorial") != std::string::npos &&
                (sentence.find("web site") != std::string::npos || sentence.find("online") != std::string::npos))
                << "sends the tutorials to the web: " << sentence;
    }
    EXPECT_GE(speaking, 1);
}

// The advice after New Form, from the Form menu or from Organise Forms, names the menus
// where Design Mode and the form's properties are.
TEST_F(WordsAndPlaces, TheAdviceAfterANewFormNamesTheMenusOfItsCommands)
{
    const std::set<std::string> paths = MenuPaths(*m_frame);
    ASSERT_TRUE(paths.count("Configure > Design Mode"));
    AnswerNewFormWizards("Words Card", nullptr);
    AfxPushModalAnswer("To make further", [](CWnd* box) {
        GrabPicture(*box, "design_mode_advice");
        return IDOK;
    });
    m_frame->SendMessage(WM_COMMAND, ID_FORM_NEW);
    AfxPumpUntilIdle();
    const std::string fromFormMenu = AnsweredTextStarting("To make further");
    ASSERT_FALSE(fromFormMenu.empty()) << "the advice was shown";
    EXPECT_NE(fromFormMenu.find("'Design Mode' from the Configure menu"), std::string::npos) << fromFormMenu;

    AfxGetAnsweredModalTexts().RemoveAll();
    AfxPushModalAnswer("Organise Forms", [](CWnd* dialog) {
        AnswerNewFormWizards("Words Sheet", nullptr);
        AfxPushModalAnswer("It is possible to make other", IDOK);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_USER_FORMS_NEW, BN_CLICKED),
                            LPARAM(dialog->GetDlgItem(IDC_USER_FORMS_NEW)->GetSafeHwnd()));
        AfxPumpUntilIdle();
        return IDCANCEL;
    });
    m_frame->SendMessage(WM_COMMAND, ID_FORM_ORGANISE);
    AfxPumpUntilIdle();
    const std::string fromOrganise = AnsweredTextStarting("It is possible to make other");
    ASSERT_FALSE(fromOrganise.empty()) << "the advice was shown";

    for (const std::string& advice : {fromFormMenu, fromOrganise}) {
        SCOPED_TRACE(advice.substr(0, 40));
        const std::vector<std::string> faults = MisplacedCommands(advice, paths);
        static const std::regex menuWord(" menu");
        EXPECT_GE(std::distance(std::sregex_iterator(advice.begin(), advice.end(), menuWord), std::sregex_iterator()),
                  2);
        for (const std::string& fault : faults)
            ADD_FAILURE() << fault;
    }
}

// Leaving design mode after a change asks a question that reads as a sentence.
TEST_F(WordsAndPlaces, LeavingDesignModeAsksInAWholeSentence)
{
    auto* lower = dynamic_cast<CViewManager*>(m_frame->m_wndSplitter.GetPane(1, 0));
    auto* display = lower != nullptr ? dynamic_cast<CEntViewManager*>(lower->GetActiveView()) : nullptr;
    ASSERT_NE(display, nullptr);
    CDocFormView* view = display->GetCurrentView();
    ASSERT_NE(view, nullptr);
    m_frame->SendMessage(WM_COMMAND, ID_FORM_DESIGN_MODE, 0);
    AfxPumpUntilIdle();
    ASSERT_TRUE(g_bDocFormDesignMode);
    // a change: the first box a little to the right
    CDocFormWnd& window = view->GetFormWnd();
    window.SetFocus();
    for (int i = 0; i < 20; ++i)
        AfxPushModalAnswer("Do you wish to keep the changes you just made", IDYES);
    window.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    AfxPumpUntilIdle();
    AfxClearModalAnswers();
    AfxGetAnsweredModalTexts().RemoveAll();
    bool asked = false;
    AfxPushModalAnswer("Do you want to keep the changes", [&](CWnd* box) {
        asked = true;
        GrabPicture(*box, "keep_form_changes_question");
        return IDNO;
    });
    m_frame->SendMessage(WM_COMMAND, ID_FORM_DESIGN_MODE, 0);
    AfxPumpUntilIdle();
    EXPECT_FALSE(g_bDocFormDesignMode);
    ASSERT_TRUE(asked) << "the form was changed";
    const std::string question = AnsweredTextStarting("Do you want to keep");
    EXPECT_EQ(question.substr(0, question.find('\n')),
              "Do you want to keep the changes that have been made to the active form?");
}

// Open starts in the folder of the database that is open, not in the home folder.
TEST_F(WordsAndPlaces, OpenStartsInTheFolderOfTheOpenDatabase)
{
    const char* temp = std::getenv("TMPDIR");
    const std::string folder =
        std::string(temp != nullptr ? temp : "/tmp") + "/stirpex-words-open-" + std::to_string(getpid());
    ::mkdir(folder.c_str(), 0700);
    const std::string path = folder + "/kennel.gzk";
    AfxPushFileDialogAnswer(path.c_str());
    m_frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS, 0);
    AfxPumpUntilIdle();
    ASSERT_STREQ(Database()->GetPathName(), path.c_str());

    CString initialFolder;
    QString shownFolder;
    AfxPushFileDialogUser([&](CFileDialog& dialog) {
        initialFolder = dialog.m_ofn.lpstrInitialDir != nullptr ? dialog.m_ofn.lpstrInitialDir : "";
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* files = qobject_cast<QFileDialog*>(window); files != nullptr && files->isVisible()) {
                shownFolder = files->directory().absolutePath();
                files->grab().save(QString::fromStdString(PicturePath("open_database_folder.png")));
                files->reject();
            }
    });
    m_frame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    AfxPumpUntilIdle();
    const std::string expected = QDir(QString::fromStdString(folder)).absolutePath().toStdString();
    EXPECT_EQ(QDir(QString::fromLocal8Bit(static_cast<LPCTSTR>(initialFolder))).absolutePath().toStdString(), expected);
    EXPECT_EQ(shownFolder.toStdString(), expected);
    EXPECT_STREQ(Database()->GetPathName(), path.c_str()) << "nothing else was opened";
}

// The dialogs of forms whose designs give them a Help button show it, and it answers.
TEST_F(WordsAndPlaces, TheFormDialogsAndWizardsShowTheirHelpButton)
{
    std::map<std::string, bool> helpShown;
    auto look = [&](CWnd& window, const std::string& name, int helpId) {
        CWnd* help = window.GetDlgItem(helpId);
        helpShown[name] = help != nullptr && help->IsWindowVisible() && help->IsWindowEnabled();
        GrabPicture(window, "help_button_" + name);
    };
    auto dialogAnswer = [&](const char* name) {
        return [&look, name](CWnd* dialog) {
            PumpEventsFor(20);
            look(*dialog, name, ID_HELP);
            return IDCANCEL;
        };
    };
    AfxPushModalAnswer("Print Form", dialogAnswer("print_form"));
    m_frame->SendMessage(WM_COMMAND, ID_FORM_PRINT);
    AfxPumpUntilIdle();
    AfxPushModalAnswer("Save Form As", dialogAnswer("save_form_as"));
    m_frame->SendMessage(WM_COMMAND, ID_FORM_SAVE_AS);
    AfxPumpUntilIdle();
    AfxPushModalAnswer("Organise Forms", dialogAnswer("organise_forms"));
    m_frame->SendMessage(WM_COMMAND, ID_FORM_ORGANISE);
    AfxPumpUntilIdle();
    {
        CCalligraphicTextLibrary library(CombinePath(GetInstallFolder(), DECORATIVE_TEXT_FOLDER));
        AfxPushModalAnswer("Calligraphic Text", dialogAnswer("calligraphic_text"));
        CCalligraphicTextBrowserDlg browser(&library, m_frame);
        browser.DoModal();
    }
    AnswerNewFormWizards("Helped Card", [&](CPropertySheet& wizard, const char* name) {
        PumpEventsFor(20);
        look(wizard, name, IDHELP);
    });
    AfxPushModalAnswer("To make further", IDOK);
    m_frame->SendMessage(WM_COMMAND, ID_FORM_NEW);
    AfxPumpUntilIdle();

    for (const char* name :
         {"print_form", "save_form_as", "organise_forms", "calligraphic_text", "new_form_wizard", "pedigree_wizard"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(helpShown.count(name)) << "the window opened";
        EXPECT_TRUE(helpShown[name]);
    }

    // Help in Print Form says where the help is, as F1 does (no help file beside the program).
    const CString helpFile = g_strHelpFilePath;
    g_strHelpFilePath.Empty();
    AfxGetAnsweredModalTexts().RemoveAll();
    AfxPushModalAnswer("Print Form", [](CWnd* dialog) {
        PumpEventsFor(20);
        AfxPushModalAnswer("has no help viewer", IDOK);
        CString caption;
        dialog->GetWindowText(caption);
        EXPECT_TRUE(PressKeyIn(caption, Qt::Key_H, Qt::AltModifier));
        AfxPumpUntilIdle();
        dialog->PostMessage(WM_COMMAND, IDCANCEL);
        return AFX_MODAL_KEEP_OPEN;
    });
    m_frame->SendMessage(WM_COMMAND, ID_FORM_PRINT);
    AfxPumpUntilIdle();
    g_strHelpFilePath = helpFile;
    EXPECT_FALSE(AnsweredTextStarting("has no help viewer").empty()) << "Alt+H pressed Help";
}

// Organise Forms widens its list until the longest form name shows whole, so that forms
// whose names differ only at the end can be told apart.
TEST_F(WordsAndPlaces, OrganiseFormsShowsTheWholeNameOfEachForm)
{
    std::vector<std::string> cut;
    int names = 0, longest = 0;
    AfxPushModalAnswer("Organise Forms", [&](CWnd* wnd) {
        PumpEventsFor(20);
        auto* dialog = dynamic_cast<CUserFormsDlg*>(wnd);
        if (dialog == nullptr)
            return IDCANCEL;
        CWnd* list = dialog->GetDlgItem(IDC_USER_FORMS_LIST);
        CRect client;
        list->GetClientRect(&client);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CFont* old = dc.SelectObject(list->GetFont());
        const CListOrComboRef box(static_cast<CMyListBox*>(list));
        for (int item = 0; item < box.GetCount(); ++item) {
            const CString name = box.GetItemText(item);
            ++names;
            const int width = dc.GetTextExtent(name).cx;
            longest = std::max(longest, width);
            // the form's picture and its gap stand left of the name
            if (4 + 16 + 8 + width > client.Width())
                cut.push_back(static_cast<LPCTSTR>(name));
        }
        dc.SelectObject(old);
        // the buttons stand right of the list, whole, inside the dialog
        CRect listRect, okRect, dialogClient;
        list->GetWindowRect(&listRect);
        dialog->GetDlgItem(IDOK)->GetWindowRect(&okRect);
        dialog->ScreenToClient(&listRect);
        dialog->ScreenToClient(&okRect);
        dialog->GetClientRect(&dialogClient);
        EXPECT_GT(okRect.left, listRect.right);
        EXPECT_LE(okRect.right, dialogClient.right);
        GrabPicture(*dialog, "organise_forms_whole_names");
        return IDCANCEL;
    });
    m_frame->SendMessage(WM_COMMAND, ID_FORM_ORGANISE);
    AfxPumpUntilIdle();
    EXPECT_GT(names, 10);
    EXPECT_GT(longest, 200) << "some names are long";
    for (const std::string& name : cut)
        ADD_FAILURE() << "cut: " << name;
}

// The watermark page's picture area shows no text of its own, and its "..." button browses
// for the picture file, which lands in the file name beside it.
TEST_F(WordsAndPlaces, TheWatermarkPagesButtonBrowsesAndItsPictureAreaHasNoText)
{
    const char* temp = std::getenv("TMPDIR");
    const std::string picture =
        std::string(temp != nullptr ? temp : "/tmp") + "/stirpex-words-watermark-" + std::to_string(getpid()) + ".png";
    QImage paper(40, 30, QImage::Format_RGB32);
    paper.fill(Qt::darkGreen);
    ASSERT_TRUE(paper.save(QString::fromStdString(picture)));
    CString previewText = "unread", fileName, browseText;
    AfxPushModalAnswer("Configure Watermark", [&](CWnd* sheetWnd) {
        auto* sheet = static_cast<CPropertySheet*>(sheetWnd);
        CWnd* page = sheet->GetActivePage();
        PumpEventsFor(20);
        page->CheckRadioButton(IDC_WATERMARK_BY_FIELD, IDC_WATERMARK_BY_FILE, IDC_WATERMARK_BY_FILE);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WATERMARK_BY_FILE, BN_CLICKED),
                          LPARAM(page->GetDlgItem(IDC_WATERMARK_BY_FILE)->GetSafeHwnd()));
        page->GetDlgItemText(IDC_WATERMARK_PREVIEW, previewText);
        page->GetDlgItemText(IDC_WATERMARK_BROWSE, browseText);
        EXPECT_TRUE(ButtonShowsCommandImage(*page, IDC_WATERMARK_BROWSE, 120, "watermark_page_browse"))
            << "a picture for the watermark's picture file";
        AfxPushFileDialogAnswer(picture.c_str());
        CWnd* browse = page->GetDlgItem(IDC_WATERMARK_BROWSE);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WATERMARK_BROWSE, BN_CLICKED), LPARAM(browse->GetSafeHwnd()));
        AfxPumpUntilIdle();
        page->GetDlgItemText(IDC_WATERMARK_FILE, fileName);
        GrabPicture(*sheet, "watermark_page_browsed");
        return IDCANCEL;
    });
    m_frame->SendMessage(WM_COMMAND, ID_FORM_WATERMARK);
    AfxPumpUntilIdle();
    EXPECT_STREQ(previewText, "") << "the picture area shows no text";
    EXPECT_STREQ(browseText, "") << "the button shows a picture, not a text";
    EXPECT_FALSE(fileName.IsEmpty()) << "the button browsed";
    EXPECT_NE(std::string(static_cast<LPCTSTR>(fileName)).find("stirpex-words-watermark-"), std::string::npos)
        << static_cast<LPCTSTR>(fileName);
    ::unlink(picture.c_str());
}

} // namespace
