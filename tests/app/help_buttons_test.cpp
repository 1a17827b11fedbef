// Every Help button opens the user guide at the chapter or section about its window: the
// place the desktop's viewer is told is one the built guide names. Each window the menus
// open is taken as it is shown, a sheet on each of its pages, and its Help button
// pressed; every dialog template with a Help button, and each help the program gives
// the windows it fills as it runs (the lists of findings, the reports), names such a
// place too.
#include "app/help_files.h"
#include "app/shell_globals.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/property_sheet.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_styles.h"
#include "tests/app/found_help_files.h"
#include "tests/app/guide_in_evince.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/pdf_words.h"
#include "tests/support/resource_ids.h"
#include "tests/support/window_keys.h"
#include "ui/dyn_data_page.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::string UserGuide() { return TestProgramFolder() + "/User-Guide-BritishEnglish.pdf"; }

// The place the help just told the viewer ("evince|--named-dest=PLACE|guide"); empty
// when it opened the guide at its first page.
std::string PlaceOpened()
{
    const std::string option = "|--named-dest=";
    const std::vector<std::string>& started = CGuideInEvince::s_started;
    if (started.size() != 1 || !CGuideInEvince::s_opened.empty())
        return std::string();
    const size_t at = started[0].find(option);
    if (at == std::string::npos)
        return std::string();
    const size_t from = at + option.size();
    return started[0].substr(from, started[0].find('|', from) - from);
}

// The Help button a window shows (a sheet's, or a dialog's own), null when it shows none.
CWnd* HelpButtonOf(CWnd* window)
{
    for (const int id : {IDHELP, ID_HELP}) {
        CWnd* button = window->GetDlgItem(id);
        if (button != nullptr && button->IsWindowVisible())
            return button;
    }
    return nullptr;
}

struct HelpAsked {
    std::string window; // its caption, and a sheet's page
    std::string place;  // where the guide was opened
    bool enabled = false;
};

void PressHelp(CWnd* button, const std::string& window, std::vector<HelpAsked>& asked)
{
    CGuideInEvince::Clear();
    const bool enabled = button->IsWindowEnabled() != FALSE;
    if (enabled)
        button->SendMessage(BM_CLICK, 0, 0);
    AfxPumpUntilIdle();
    asked.push_back(HelpAsked{window, PlaceOpened(), enabled});
}

// The window's Help pressed as it is shown; a sheet's on each of its pages in turn.
void AskHelpOf(CWnd* window, std::vector<HelpAsked>& asked)
{
    CString caption;
    window->GetWindowText(caption);
    CWnd* button = HelpButtonOf(window);
    if (button == nullptr)
        return;
    auto* sheet = dynamic_cast<CPropertySheet*>(window);
    if (sheet == nullptr) {
        PressHelp(button, caption.GetString(), asked);
        return;
    }
    for (int page = 0; page < sheet->GetPageCount(); ++page) {
        sheet->SetActivePage(page);
        AfxPumpUntilIdle();
        CString tab = sheet->GetPage(page)->GetTabText();
        tab.Remove('&');
        PressHelp(button, std::string(caption.GetString()) + " / " + tab.GetString(), asked);
    }
}

// Whether the window of a template shows a Help button: a dialog with one of its own,
// or a sheet's page (a child window with a caption, its tab's), whose sheet shows Help.
bool HasHelpButton(UINT id, CString& caption)
{
    HRSRC found = ::FindResource(nullptr, MAKEINTRESOURCE(id), RT_DIALOG);
    HGLOBAL loaded = found != nullptr ? ::LoadResource(nullptr, found) : nullptr;
    DialogTemplateInfo info;
    if (loaded == nullptr || !AfxParseDialogTemplate(::LockResource(loaded), ::SizeofResource(nullptr, found), info))
        return false;
    caption = info.caption;
    if ((info.style & WS_CHILD) != 0 && (info.style & WS_CAPTION) == WS_CAPTION)
        return true;
    for (const DialogItemInfo& item : info.items)
        if (item.id == IDHELP || item.id == ID_HELP)
            return true;
    return false;
}

class HelpButtons : public SampleKennelWindow {
protected:
    void SetUp() override
    {
        SampleKennelWindow::SetUp();
        m_places = ReadPdfDestinations(UserGuide());
        ASSERT_GT(m_places.size(), 20u) << "the guide built beside the program names its places: " << UserGuide();
    }
    std::map<std::string, CPdfDestination> m_places;
};

// The windows of the menus, as the user opens them: each shows its Help, and Help opens
// the guide at a place it names; the preferences each page at its own section.
TEST_F(HelpButtons, EveryWindowOfTheMenusOpensTheGuideAtItsPlace)
{
    CGuideInEvince evince(UserGuide());
    std::vector<HelpAsked> asked;
    for (const MenuCommand& command : WindowCommands(m_frame)) {
        for (int n = 0; n < 4; ++n)
            AfxPushModalAnswer("", [&asked](CWnd* window) {
                AskHelpOf(window, asked);
                return IDCANCEL;
            });
        m_frame->SendMessage(WM_COMMAND, command.id);
        AfxPumpUntilIdle();
        AfxClearModalAnswers();
    }
    std::map<std::string, std::string> placeOf;
    for (const HelpAsked& help : asked) {
        SCOPED_TRACE(help.window);
        placeOf[help.window] = help.place;
        EXPECT_TRUE(help.enabled);
        EXPECT_FALSE(help.place.empty()) << "the guide opened at its first page";
        if (!help.place.empty()) {
            EXPECT_EQ(m_places.count(help.place), 1u) << help.place << " is no place of the guide";
        }
    }
    EXPECT_GT(asked.size(), 30u) << "the menus' windows were opened and their Help pressed";
    // Each of these at the section about it.
    for (const auto& [window, place] :
         std::vector<std::pair<std::string, std::string>>{{"Preferences / Default Logo", "preferences-default-logo"},
                                                          {"Preferences / Date", "preferences-date"},
                                                          {"Terminology", "terminology"},
                                                          {"Configure Text Styles", "configure-text-styles"},
                                                          {"Detect Database Inconsistencies", "check-database"}}) {
        SCOPED_TRACE(window);
        ASSERT_EQ(placeOf.count(window), 1u) << "its Help was pressed";
        EXPECT_EQ(placeOf[window], place);
    }
    EXPECT_TRUE(CGuideInEvince::s_opened.empty());
}

// F1 in a sheet is its page's help wherever the focus is, also on the tabs after
// Ctrl+Tab has chosen a page: Preferences' Date page opens the guide at the date
// preferences, not at the index.
TEST_F(HelpButtons, F1OnASheetsTabsOpensTheGuideAtItsPagesSection)
{
    CGuideInEvince evince(UserGuide());
    std::vector<std::string> places;
    AfxPushModalAnswer("Preferences", [&places](CWnd* window) {
        auto* sheet = dynamic_cast<CPropertySheet*>(window);
        EXPECT_NE(sheet, nullptr);
        if (sheet == nullptr)
            return IDCANCEL;
        CString caption;
        window->GetWindowText(caption);
        for (const bool onTabs : {false, true}) {
            sheet->SetActivePage(1);
            AfxPumpUntilIdle();
            CWnd* tabs = CWnd::FromHandle(reinterpret_cast<HWND>(sheet->SendMessage(PSM_GETTABCONTROL, 0, 0)));
            if (onTabs && tabs != nullptr)
                tabs->SetFocus();
            else
                sheet->GetActivePage()->GetNextDlgTabItem(nullptr)->SetFocus();
            AfxPumpUntilIdle();
            CGuideInEvince::Clear();
            EXPECT_TRUE(PressKeyIn(caption, Qt::Key_F1));
            AfxPumpUntilIdle();
            places.push_back(PlaceOpened());
        }
        return IDCANCEL;
    });
    m_frame->SendMessage(WM_COMMAND, ID_CONFIGURE_PREFERENCES);
    AfxPumpUntilIdle();
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    EXPECT_EQ(places, (std::vector<std::string>{"preferences-date", "preferences-date"}));
}

// Every dialog with a Help button and every page of a sheet, as its template gives its
// help, and each help the program gives the windows it fills as it runs (the lists of
// findings and reports, the lists the user names), names a place of the guide.
TEST_F(HelpButtons, EveryDialogWithAHelpButtonNamesAPlaceOfTheGuide)
{
    int dialogs = 0;
    for (const UINT id : ResourceIds(RT_DIALOG)) {
        CString caption;
        if (!HasHelpButton(id, caption))
            continue;
        // The pages of the toolkit's sheet that lays out options at run time: no window
        // of the program is one.
        if (id >= IDD_DYN_DATA_PAGE_FIRST && id < IDD_DYN_DATA_PAGE_FIRST + DYN_DATA_MAX_PAGES)
            continue;
        ++dialogs;
        SCOPED_TRACE(std::to_string(id) + " " + caption.GetString());
        const char* place = GetGuideSectionOfHelpContext(MapHelpContext(0x20000 + id));
        EXPECT_NE(place, nullptr) << "the guide tells of no window of that template";
        if (place != nullptr) {
            EXPECT_EQ(m_places.count(place), 1u) << place << " is no place of the guide";
        }
    }
    EXPECT_GT(dialogs, 40);
    // The help the program gives a window itself: the contact titles, the saved searches,
    // the repair's and the inconsistency check's findings, an import's, and the similarity
    // reports.
    for (const DWORD context : {711u, 716u, 717u, 718u, 719u, 721u}) {
        SCOPED_TRACE(context);
        const char* place = GetGuideSectionOfHelpContext(MapHelpContext(context));
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(m_places.count(place), 1u) << place << " is no place of the guide";
    }
}

} // namespace
