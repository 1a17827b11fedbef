// Every window the main window's menus open, as a breeder meets them in a database
// that holds the sample kennel: each is kept as a picture, shows its texts whole with
// the terms put in, and gives each of its tabs, labels and buttons a letter of its own as
// far as their letters go, a sheet's tabs and each of its pages together.
#include "platform/gui/property_sheet.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_letters.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The visible controls of a window and of the windows inside it (a sheet's page).
void CollectControls(CWnd* window, std::vector<CWnd*>& controls)
{
    for (CWnd* child = window->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        if (!child->IsWindowVisible())
            continue;
        controls.push_back(child);
        CollectControls(child, controls);
    }
}

// The key of a letter or digit, for Alt and it.
int KeyOf(char letter)
{
    return letter >= '0' && letter <= '9' ? Qt::Key_0 + (letter - '0') : Qt::Key_A + (letter - 'A');
}

// The letters of the window as it shows them: a sheet's tabs with each of its pages in
// turn, each page reached as the user reaches it, with Alt and its tab's letter; and
// Ctrl+PgDn and Ctrl+PgUp turn the pages too. `opened` counts the windows opened so far: a
// page may keep the user, saying why, until what it holds is right.
std::vector<std::string> LetterFaultsOfEachPage(CWnd* window, const std::string& caption,
                                                const std::function<size_t()>& opened)
{
    using namespace window_letters;
    const HWND tabs = TabsOf(window->GetSafeHwnd());
    const std::vector<std::string> captions = TabCaptions(tabs);
    const auto current = [tabs]() { return static_cast<int>(::SendMessage(tabs, TCM_GETCURSEL, 0, 0)); };
    const auto where = [&](int page) {
        return caption + (tabs != nullptr ? " > " + ShownText(captions[size_t(page)]) : std::string());
    };
    std::vector<std::string> faults = LetterFaults(window, where(tabs != nullptr ? current() : 0));
    if (tabs == nullptr || captions.size() < 2)
        return faults;
    const int first = current();
    for (int n = 1; n <= int(captions.size()); ++n) {
        const int page = (first + n) % int(captions.size());
        const char letter = MarkedLetterOf(captions[size_t(page)]);
        if (letter == 0) {
            // Its tab's letter is missing: reported above.
            window->SendMessage(PSM_SETCURSEL, WPARAM(page));
            PumpEventsFor(20);
            if (current() == page) {
                const std::vector<std::string> onPage = LetterFaults(window, where(page));
                faults.insert(faults.end(), onPage.begin(), onPage.end());
            }
            continue;
        }
        const size_t before = opened();
        PressKeyIn(caption.c_str(), KeyOf(letter), Qt::AltModifier);
        PumpEventsFor(20);
        if (!::IsWindow(window->GetSafeHwnd()) || !window->ContinueModal())
            return faults;
        if (current() != page) {
            if (opened() != before)
                return faults;
            faults.push_back(caption + ": Alt+" + std::string(1, letter) + " does not open the page " +
                             ShownText(captions[size_t(page)]) + " from " + ShownText(captions[size_t(current())]));
            // A page may keep the user until what it holds is right.
            window->SendMessage(PSM_SETCURSEL, WPARAM(page));
            PumpEventsFor(20);
            if (current() != page)
                return faults;
        }
        const std::vector<std::string> onPage = LetterFaults(window, where(page));
        faults.insert(faults.end(), onPage.begin(), onPage.end());
    }
    const int before = current();
    const size_t windowsBefore = opened();
    PressKeyIn(caption.c_str(), Qt::Key_PageDown, Qt::ControlModifier);
    PumpEventsFor(20);
    if (!::IsWindow(window->GetSafeHwnd()) || !window->ContinueModal() || opened() != windowsBefore)
        return faults;
    if (current() != (before + 1) % int(captions.size()))
        faults.push_back(caption + ": Ctrl+PgDn does not turn to the next page");
    PressKeyIn(caption.c_str(), Qt::Key_PageUp, Qt::ControlModifier);
    PumpEventsFor(20);
    if (current() != before && opened() == windowsBefore)
        faults.push_back(caption + ": Ctrl+PgUp does not turn back to the page before");
    return faults;
}

std::vector<std::string> UnexpandedTerms(CWnd* window)
{
    std::vector<CWnd*> controls{window};
    CollectControls(window, controls);
    std::vector<std::string> found;
    for (CWnd* control : controls) {
        CString text;
        control->GetWindowText(text);
        if (text.Find('~') != -1)
            found.push_back(std::string(static_cast<LPCTSTR>(text)));
    }
    return found;
}

struct Seen {
    std::string caption;
    std::vector<std::string> clipped, shared, terms;
    bool picture = false;
};

TEST(MenuWindows, EveryWindowOfTheMenusShowsItsTextsWholeAndItsLettersOnce)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    GrabPicture(*frame, "menu_main_window");

    std::vector<Seen> seen;
    int windows = 0;
    size_t opened = 0;
    for (const MenuCommand& command : WindowCommands(frame)) {
        // Every window the command opens is looked at and cancelled.
        for (int n = 0; n < 4; ++n)
            AfxPushModalAnswer("", [&seen, &command, &opened, n](CWnd* window) {
                ++opened;
                Seen s;
                CString caption;
                window->GetWindowText(caption);
                s.caption = static_cast<LPCTSTR>(caption);
                s.picture =
                    !GrabPicture(*window, "menu_" + std::to_string(command.id) + "_" + std::to_string(n)).isNull();
                s.clipped = ClippedTexts(window);
                s.shared = LetterFaultsOfEachPage(window, s.caption, [&opened]() { return opened; });
                s.terms = UnexpandedTerms(window);
                seen.push_back(s);
                return IDCANCEL;
            });
        frame->SendMessage(WM_COMMAND, command.id);
        AfxPumpUntilIdle();
        AfxClearModalAnswers();
    }
    for (const Seen& s : seen) {
        ++windows;
        EXPECT_TRUE(s.picture) << s.caption;
        EXPECT_EQ(s.caption.find('~'), std::string::npos) << s.caption;
        EXPECT_TRUE(s.terms.empty()) << s.caption << ": " << (s.terms.empty() ? "" : s.terms.front());
        EXPECT_TRUE(s.clipped.empty()) << s.caption << ": " << (s.clipped.empty() ? "" : s.clipped.front());
        for (const std::string& fault : s.shared)
            ADD_FAILURE() << fault;
    }
    EXPECT_GT(windows, 30) << "the menus' windows were opened";
    frame->GetActiveDocument()->SetModifiedFlag(FALSE);
    AfxClearModalAnswers();
}

} // namespace
