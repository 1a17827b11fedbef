// Every window the main window's menus open, worked from the keyboard as a Windows user
// works it, on the sample kennel: Tab goes round every input control of every page and
// comes back to where it started (Shift+Tab the other way), the focus never leaving the
// window; Ctrl+Tab turns a sheet's pages; each mnemonic letter takes the focus to its
// control or presses its button, and a window that button opens hands the focus back
// when it closes; Esc closes the window as Cancel does and changes nothing; Enter presses
// the default button. The windows the buttons open are tried with Tab and Esc too.
#include "platform/gui/tab_ctrl.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_letters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

namespace {

struct Control {
    HWND hwnd = nullptr;
    std::string kind;
    std::string text;
    UINT code = 0;
    DWORD style = 0;
    CRect rect;
};

std::string Describe(const Control& control)
{
    return control.kind + " " + std::to_string(::GetDlgCtrlID(control.hwnd)) + " '" + control.text + "'";
}

// The visible controls of a window and of the windows inside it (a sheet's page), in
// their order.
void CollectControls(HWND parent, std::vector<Control>& controls)
{
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child))
            continue;
        Control control;
        control.hwnd = child;
        char kind[64] = {0};
        ::GetClassName(child, kind, sizeof(kind));
        control.kind = kind;
        CString text;
        CWnd::FromHandle(child)->GetWindowText(text);
        control.text = static_cast<LPCTSTR>(text);
        control.code = static_cast<UINT>(::SendMessage(child, WM_GETDLGCODE, 0, 0));
        control.style = static_cast<DWORD>(::GetWindowLong(child, GWL_STYLE));
        ::GetWindowRect(child, &control.rect);
        controls.push_back(control);
        if (control.kind != "COMBOBOX")
            CollectControls(child, controls);
    }
}

bool Usable(HWND hwnd)
{
    for (HWND h = hwnd; h != nullptr && (::GetWindowLong(h, GWL_STYLE) & WS_CHILD); h = ::GetParent(h))
        if (!::IsWindowEnabled(h) || !::IsWindowVisible(h))
            return false;
    return true;
}

bool IsRadio(const Control& control) { return (control.code & DLGC_RADIOBUTTON) != 0; }

// A control the user types into, chooses in or presses: not a label, a frame or a page.
bool IsInput(const Control& control)
{
    if (!Usable(control.hwnd) || (control.code & DLGC_STATIC) || control.kind == "#32770" ||
        strcasecmp(control.kind.c_str(), "SCROLLBAR") == 0 ||
        strcasecmp(control.kind.c_str(), "msctls_progress32") == 0 ||
        strcasecmp(control.kind.c_str(), "msctls_updown32") == 0)
        return false;
    return ::GetWindow(control.hwnd, GW_CHILD) == nullptr || control.kind == "COMBOBOX";
}

// The control of the list that is or holds a window (the edit line inside a combo box).
int OwnerIndex(const std::vector<Control>& controls, HWND hwnd)
{
    for (HWND h = hwnd; h != nullptr; h = ::GetParent(h))
        for (size_t i = 0; i < controls.size(); ++i)
            if (controls[i].hwnd == h)
                return static_cast<int>(i);
    return -1;
}

class CKeyboardWalk {
public:
    CKeyboardWalk(CWnd* window, std::vector<std::string>& faults) : m_window(window), m_faults(faults)
    {
        CString caption;
        window->GetWindowText(caption);
        m_caption = static_cast<LPCTSTR>(caption);
        CollectControls(window->GetSafeHwnd(), m_controls);
    }

    void Press(int qtKey, int qtModifiers = 0)
    {
        PressKeyIn(m_caption.c_str(), qtKey, qtModifiers);
        PumpEventsFor(5);
    }

    void Fault(const std::string& what) { m_faults.push_back(m_caption + m_where + ": " + what); }

    // The control that has the focus; a fault when the focus is not on a control of the window.
    int Focused(const std::string& after)
    {
        HWND focus = ::GetFocus();
        const int index = OwnerIndex(m_controls, focus);
        if (focus == nullptr || index < 0 || !::IsChild(m_window->GetSafeHwnd(), focus))
            Fault("the focus left the window's controls after " + after + " (it is on " + FocusName() + ")");
        return index;
    }

    static std::string FocusName()
    {
        HWND focus = ::GetFocus();
        if (focus == nullptr)
            return "nothing";
        char kind[64] = {0};
        ::GetClassName(focus, kind, sizeof(kind));
        CString text;
        CWnd::FromHandle(focus)->GetWindowText(text);
        return std::string(kind) + " " + std::to_string(::GetDlgCtrlID(focus)) + " '" + text.GetString() + "'";
    }

    // A plain window (not a dialog) takes the keys itself and has no Tab round.
    bool IsDialog() const
    {
        char kind[64] = {0};
        ::GetClassName(m_window->GetSafeHwnd(), kind, sizeof(kind));
        return std::string(kind) == "#32770";
    }

    HWND Find(int id) const
    {
        for (const Control& control : m_controls)
            if (::GetDlgCtrlID(control.hwnd) == id && Usable(control.hwnd))
                return control.hwnd;
        return nullptr;
    }

    // Tab round the window and back; Shift+Tab the same round backwards.
    void CheckTabRound()
    {
        if (!IsDialog()) {
            if (::GetFocus() != m_window->GetSafeHwnd())
                Focused("opening");
            return;
        }
        const int start = Focused("opening");
        if (start < 0)
            return;
        std::vector<int> round{start};
        for (size_t n = 0; n < m_controls.size() + 2; ++n) {
            Press(Qt::Key_Tab);
            const int at = Focused("Tab");
            if (at < 0)
                return;
            if (at == start)
                break;
            if (std::find(round.begin(), round.end(), at) != round.end()) {
                Fault("Tab came back to " + Describe(m_controls[at]) + " before it came round");
                return;
            }
            round.push_back(at);
        }
        if (Focused("Tab") != start) {
            Fault("Tab did not come back round");
            return;
        }
        std::set<int> visited(round.begin(), round.end());
        std::map<HWND, int> radioGroups;
        HWND group = nullptr;
        for (size_t i = 0; i < m_controls.size(); ++i) {
            const Control& control = m_controls[i];
            if (IsRadio(control)) {
                if (group == nullptr || (control.style & WS_GROUP))
                    group = control.hwnd;
                if (Usable(control.hwnd))
                    radioGroups[group] += visited.count(static_cast<int>(i)) > 0 ? 1 : 0;
                continue;
            }
            group = nullptr;
            if (IsInput(control) && visited.count(static_cast<int>(i)) == 0)
                Fault("Tab never reaches " + Describe(control));
        }
        for (const auto& [first, count] : radioGroups)
            if (count != 1)
                Fault("Tab stops " + std::to_string(count) + " times in the radio group of " +
                      Describe(m_controls[OwnerIndex(m_controls, first)]));
        std::vector<int> back{start};
        for (size_t n = 1; n < round.size(); ++n) {
            Press(Qt::Key_Backtab, Qt::ShiftModifier);
            back.push_back(Focused("Shift+Tab"));
        }
        std::reverse(back.begin() + 1, back.end());
        if (back != round)
            Fault("Shift+Tab does not go the same round backwards");
        // Back where the window started, for the checks that follow.
        ::SetFocus(m_controls[start].hwnd);
        PumpEventsFor(10);
    }

    // Each mnemonic letter: a label's takes the focus to the control beside or below it,
    // a check box's or radio button's takes the focus and chooses it, a button's that
    // opens a window ("...") opens it.
    void CheckMnemonics(const std::function<int()>& openedSoFar)
    {
        for (const Control& control : m_controls) {
            const char letter = window_letters::MarkedLetterOf(control.text);
            if (letter == 0 || !Usable(control.hwnd) || !(letter >= 'A' && letter <= 'Z'))
                continue;
            const int qtKey = Qt::Key_A + (letter - 'A');
            const UINT kind = control.code;
            const bool push = (kind & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
            if (kind & DLGC_STATIC) {
                Press(qtKey, Qt::AltModifier);
                const int at = Focused("Alt+" + std::string(1, letter));
                if (at < 0)
                    continue;
                const Control& target = m_controls[at];
                const bool inside = (control.style & BS_TYPEMASK) == BS_GROUPBOX && control.kind == "BUTTON";
                const bool beside = target.rect.left >= control.rect.right - 4 &&
                                    target.rect.top < control.rect.bottom + 4 &&
                                    target.rect.bottom > control.rect.top - 4;
                const bool below = target.rect.top >= control.rect.top && target.rect.top <= control.rect.bottom + 24 &&
                                   target.rect.left < control.rect.right && target.rect.right > control.rect.left - 4;
                const bool within = control.rect.PtInRect(target.rect.TopLeft()) != FALSE;
                if (!(inside ? within : (beside || below)))
                    Fault("Alt+" + std::string(1, letter) + " of " + Describe(control) + " goes to " +
                          Describe(target));
            } else if (push) {
                // OK ends the window whatever it says ("&Print...": the job runs after
                // it); Enter's test presses it.
                const std::string& text = control.text;
                if (text.size() < 3 || text.compare(text.size() - 3, 3, "...") != 0 ||
                    ::GetDlgCtrlID(control.hwnd) == IDOK)
                    continue;
                const int before = openedSoFar();
                Press(qtKey, Qt::AltModifier);
                PumpEventsFor(50);
                if (openedSoFar() == before)
                    Fault("Alt+" + std::string(1, letter) + " does not open " + Describe(control));
                else
                    Focused("the window of Alt+" + std::string(1, letter) + " closed");
            } else if (kind & DLGC_BUTTON) {
                // The choices as they were, to be put back after the letter chose.
                std::vector<HWND> chosen;
                for (const Control& other : m_controls)
                    if (IsRadio(other) && ::SendMessage(other.hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED)
                        chosen.push_back(other.hwnd);
                const LRESULT before = ::SendMessage(control.hwnd, BM_GETCHECK, 0, 0);
                Press(qtKey, Qt::AltModifier);
                if (::GetFocus() != control.hwnd)
                    Fault("Alt+" + std::string(1, letter) + " does not move to " + Describe(control));
                const LRESULT after = ::SendMessage(control.hwnd, BM_GETCHECK, 0, 0);
                if (IsRadio(control) ? after != BST_CHECKED : after == before)
                    Fault("Alt+" + std::string(1, letter) + " does not choose " + Describe(control));
                if (!IsRadio(control) && after != before)
                    ::SendMessage(control.hwnd, BM_CLICK, 0, 0);
                for (HWND radio : chosen)
                    if (::SendMessage(radio, BM_GETCHECK, 0, 0) != BST_CHECKED)
                        ::SendMessage(radio, BM_CLICK, 0, 0);
                PumpEventsFor(10);
            }
        }
    }

    // The default button's id, 0 when the window has none.
    UINT DefaultButton() const
    {
        const LRESULT def = m_window->SendMessage(DM_GETDEFID, 0, 0);
        if (HIWORD(def) == DC_HASDEFID)
            return LOWORD(def);
        for (const Control& control : m_controls)
            if ((control.code & DLGC_DEFPUSHBUTTON) && Usable(control.hwnd))
                return static_cast<UINT>(::GetDlgCtrlID(control.hwnd));
        return 0;
    }

    // Where Enter should go to the default button: the first input control that is not a
    // push button (a push button with the focus takes Enter itself).
    void FocusAnInput()
    {
        for (const Control& control : m_controls)
            if (IsInput(control) && !(control.code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) &&
                !(control.code & DLGC_WANTALLKEYS)) {
                ::SetFocus(control.hwnd);
                PumpEventsFor(10);
                return;
            }
    }

    std::vector<Control> m_controls;
    std::string m_caption;
    // Which page of a sheet, for the faults.
    std::string m_where;
    CWnd* m_window;
    std::vector<std::string>& m_faults;
};

// Runs a check in the first window of each command; windows it opens are cancelled and
// counted.
struct CWindowRun {
    int depth = 0;
    int opened = 0;
    std::vector<std::string> captions;
};

template <typename Check, typename Nested>
void RunEachWindow(CMainFrame* frame, Check check, Nested nested)
{
    for (const MenuCommand& command : WindowCommands(frame)) {
        CWindowRun run;
        for (int n = 0; n < 12; ++n)
            AfxPushModalAnswer("", [&run, &check, &nested](CWnd* window) {
                CString caption;
                window->GetWindowText(caption);
                if (run.depth > 0) {
                    ++run.opened;
                    if (run.depth > 1)
                        return IDCANCEL;
                    ++run.depth;
                    const int answer = nested(window, run);
                    --run.depth;
                    return answer;
                }
                run.captions.push_back(static_cast<LPCTSTR>(caption));
                ++run.depth;
                const int answer = check(window, run);
                --run.depth;
                return answer;
            });
        frame->SendMessage(WM_COMMAND, command.id);
        AfxPumpUntilIdle();
        AfxClearModalAnswers();
    }
}

// The tabs of a sheet's page selector, 0 for a window without one.
HWND PageTabs(CWnd* window)
{
    std::vector<Control> controls;
    CollectControls(window->GetSafeHwnd(), controls);
    for (const Control& control : controls)
        if (strcasecmp(control.kind.c_str(), "SysTabControl32") == 0)
            return control.hwnd;
    return nullptr;
}

// Esc, from a multi-line edit where there is one (the hardest place), else from where
// the focus is: the window closes as Cancel and nothing changed; a question of Yes and
// No must be answered, so Esc does nothing there. The answer for the window's loop.
int CheckEsc(CWnd* window, CDocument* doc, std::vector<std::string>& faults)
{
    CKeyboardWalk walk(window, faults);
    for (const Control& control : walk.m_controls)
        if (control.kind == "EDIT" && (control.style & ES_MULTILINE) && Usable(control.hwnd)) {
            ::SetFocus(control.hwnd);
            break;
        }
    const HWND hwnd = window->GetSafeHwnd();
    walk.Press(Qt::Key_Escape);
    // A plain window that closes goes away; a dialog ends its loop.
    const auto open = [&]() { return ::IsWindow(hwnd) && ::IsWindowVisible(hwnd) && window->ContinueModal(); };
    const bool question = walk.Find(IDYES) != nullptr && walk.Find(IDNO) != nullptr && walk.Find(IDCANCEL) == nullptr;
    if (question) {
        if (!open())
            walk.Fault("Esc answers a question of Yes and No");
        return open() ? IDNO : AFX_MODAL_KEEP_OPEN;
    }
    if (open()) {
        walk.Fault("Esc does not close the window");
        return IDCANCEL;
    }
    if (walk.Find(IDCANCEL) != nullptr && window->m_nModalResult != IDCANCEL)
        walk.Fault("Esc ends the window with " + std::to_string(window->m_nModalResult));
    if (doc->IsModified()) {
        walk.Fault("Esc kept changes");
        doc->SetModifiedFlag(FALSE);
    }
    return AFX_MODAL_KEEP_OPEN;
}

// Tab round every page of the window (Ctrl+Tab turns the pages of a sheet) and, when
// asked, each page's mnemonics.
void CheckPages(CWnd* window, CWindowRun& run, bool mnemonics, std::vector<std::string>& faults)
{
    // The window as the user meets it, once it is shown and active.
    PumpEventsFor(50);
    const HWND tabs = PageTabs(window);
    const int pages = tabs != nullptr ? static_cast<int>(::SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0)) : 1;
    for (int page = 0; page < pages; ++page) {
        CKeyboardWalk walk(window, faults);
        if (tabs != nullptr)
            walk.m_where = " page " + std::to_string(page + 1);
        if (page > 0) {
            const int before = run.opened;
            walk.Press(Qt::Key_Tab, Qt::ControlModifier);
            if (::SendMessage(tabs, TCM_GETCURSEL, 0, 0) != page) {
                // A page may keep the user until what it holds is right, and says why.
                if (run.opened == before)
                    walk.Fault("Ctrl+Tab does not turn to the page from " + CKeyboardWalk::FocusName());
                PumpEventsFor(50);
                walk.Focused("the page refused to be left");
                return;
            }
        }
        CKeyboardWalk onPage(window, faults);
        onPage.m_where = walk.m_where;
        onPage.CheckTabRound();
        if (mnemonics)
            onPage.CheckMnemonics([&run]() { return run.opened; });
    }
}

TEST(MenuWindowsKeys, TabMnemonicsAndEscWorkInEveryWindow)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    CDocument* doc = frame->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(FALSE);
    std::vector<std::string> faults;
    int windows = 0, inner = 0;
    RunEachWindow(
        frame,
        [&](CWnd* window, CWindowRun& run) {
            ++windows;
            CheckPages(window, run, true, faults);
            return CheckEsc(window, doc, faults);
        },
        // The windows their buttons open ("New...", "Configure..."): Tab and Esc there too.
        [&](CWnd* window, CWindowRun& run) {
            ++inner;
            CheckPages(window, run, false, faults);
            return CheckEsc(window, doc, faults);
        });
    EXPECT_GT(windows, 30) << "the menus' windows were opened";
    EXPECT_GT(inner, 10) << "the windows their buttons open were opened";
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
    doc->SetModifiedFlag(FALSE);
}

TEST(MenuWindowsKeys, EnterPressesTheDefaultButton)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    CDocument* doc = frame->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    std::vector<std::string> faults;
    int pressed = 0;
    RunEachWindow(
        frame,
        [&](CWnd* window, CWindowRun& run) {
            CKeyboardWalk walk(window, faults);
            const UINT id = walk.DefaultButton();
            CString text;
            if (id != 0)
                window->GetDlgItemText(static_cast<int>(id), text);
            // Not tried: windows without a default button (or a plain window, where Enter
            // means nothing), and the Database Locator, whose OK opens another database.
            if (id == 0 || walk.Find(static_cast<int>(id)) == nullptr || !walk.IsDialog() ||
                walk.m_caption == "Database Locator")
                return IDCANCEL;
            walk.FocusAnInput();
            ++pressed;
            const int before = run.opened;
            walk.Press(Qt::Key_Return);
            PumpEventsFor(50);
            if (window->ContinueModal()) {
                if (run.opened == before)
                    walk.Fault("Enter does not press '" + std::string(text.GetString()) + "'");
                return IDCANCEL;
            }
            if (window->m_nModalResult != static_cast<int>(id))
                walk.Fault("Enter ends the window with " + std::to_string(window->m_nModalResult));
            doc->SetModifiedFlag(FALSE);
            return AFX_MODAL_KEEP_OPEN;
        },
        [](CWnd*, CWindowRun&) { return IDCANCEL; });
    EXPECT_GT(pressed, 10) << "the windows with a default button were tried";
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
    doc->SetModifiedFlag(FALSE);
}

} // namespace
