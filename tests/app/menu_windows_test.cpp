// Every window the main window's menus open, as a breeder meets them in a database
// that holds the sample kennel: each is kept as a picture, shows its texts whole with
// the terms put in, and gives each of its controls a mnemonic letter of its own.
#include "tests/app/sample_kennel.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <cctype>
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

// Letters that more than one control of the window answers to. A sheet's pages are
// chosen with Alt, Shift and their tab's letter: their captions are letters apart. Controls
// of the same text in groups alike (Edges and Corners) share theirs, a second press going
// on to the next.
std::vector<std::string> SharedMnemonics(CWnd* window)
{
    std::vector<CWnd*> controls;
    CollectControls(window, controls);
    std::map<char, std::vector<std::string>> byLetter;
    for (CWnd* control : controls) {
        if (dynamic_cast<CDialog*>(control) != nullptr)
            continue;
        CString text;
        control->GetWindowText(text);
        const std::string s(static_cast<LPCTSTR>(text));
        for (size_t i = 0; i + 1 < s.size(); ++i) {
            if (s[i] != '&')
                continue;
            if (s[i + 1] == '&') {
                ++i;
                continue;
            }
            byLetter[char(std::tolower(static_cast<unsigned char>(s[i + 1])))].push_back(s);
            break;
        }
    }
    std::vector<std::string> shared;
    for (const auto& [letter, texts] : byLetter)
        if (std::set<std::string>(texts.begin(), texts.end()).size() > 1) {
            std::string line = std::string(1, letter) + ":";
            for (const std::string& t : texts)
                line += " '" + t + "'";
            shared.push_back(line);
        }
    return shared;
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
    for (const MenuCommand& command : WindowCommands(frame)) {
        // Every window the command opens is looked at and cancelled.
        for (int n = 0; n < 4; ++n)
            AfxPushModalAnswer("", [&seen, &command, n](CWnd* window) {
                Seen s;
                CString caption;
                window->GetWindowText(caption);
                s.caption = static_cast<LPCTSTR>(caption);
                s.picture =
                    !GrabPicture(*window, "menu_" + std::to_string(command.id) + "_" + std::to_string(n)).isNull();
                s.clipped = ClippedTexts(window);
                s.shared = SharedMnemonics(window);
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
        EXPECT_TRUE(s.shared.empty()) << s.caption << ": " << (s.shared.empty() ? "" : s.shared.front());
    }
    EXPECT_GT(windows, 30) << "the menus' windows were opened";
    frame->GetActiveDocument()->SetModifiedFlag(FALSE);
    AfxClearModalAnswers();
}

} // namespace
