// The underlined letters of a window as the user meets it: the tabs of its tab control,
// its buttons, and the labels and buttons of the page or inner dialog it shows, read from
// the live controls once the window has filled its own texts. Alt and a letter go to one
// place only: a letter that two of them answer to is a fault, whatever their texts; and
// so is a label, button or tab without a letter while one of its letters is free in the
// window (when every letter of its text is another's, there is none left to give it).
#pragma once

#include "platform/gui/tab_ctrl.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_styles.h"
#include "platform/gui/wnd.h"

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace window_letters {

inline std::string ClassOf(HWND hwnd)
{
    char name[64] = "";
    ::GetClassName(hwnd, name, sizeof name);
    std::string kind(name);
    for (char& ch : kind)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return kind;
}

inline std::string TextOf(HWND hwnd)
{
    CString text;
    CWnd::FromHandle(hwnd)->GetWindowText(text);
    return std::string(static_cast<LPCTSTR>(text));
}

// The letter "&" marks in the text, in capitals; 0 for none ("&&" shows an ampersand).
inline char MarkedLetterOf(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

// The text as shown: without its mark, "&&" as "&"; before a tab only.
inline std::string ShownText(const std::string& text)
{
    std::string shown;
    for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// The letters and digits a mark could stand before, in capitals.
inline std::set<char> LettersOf(const std::string& text)
{
    std::set<char> letters;
    for (const char ch : ShownText(text))
        if (std::isalnum(static_cast<unsigned char>(ch)))
            letters.insert(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
    return letters;
}

// A note for the user to read, not a label: a sentence, or lines of text.
inline bool IsNote(const std::string& text)
{
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.find('\n') != std::string::npos || (last != std::string::npos && text[last] == '.');
}

inline DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(::GetWindowLong(hwnd, GWL_STYLE)); }

inline bool IsTextStatic(HWND hwnd)
{
    if (ClassOf(hwnd) != "STATIC")
        return false;
    // A sunken text shows a value, as an edit would.
    const DWORD type = StyleOf(hwnd) & SS_TYPEMASK;
    return (StyleOf(hwnd) & (SS_NOPREFIX | SS_SUNKEN)) == 0 &&
           (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP);
}

inline DWORD ButtonType(HWND hwnd) { return StyleOf(hwnd) & BS_TYPEMASK; }

// A control the user works with that shows no text of its own: its label leads to it.
inline bool TakesALabel(HWND hwnd)
{
    const std::string kind = ClassOf(hwnd);
    if (kind == "STATIC" || kind == "SCROLLBAR" || kind == "MSCTLS_UPDOWN32" || kind == "MSCTLS_PROGRESS32" ||
        kind == "#32770")
        return false;
    return kind != "BUTTON" || ButtonType(hwnd) == BS_OWNERDRAW;
}

// Of the kinds of button, those pressed by their text: push buttons, check boxes, choices.
inline bool IsTextButtonType(DWORD type)
{
    switch (type) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_AUTORADIOBUTTON: return true;
        default: return false;
    }
}

inline bool IsTextButton(HWND hwnd) { return ClassOf(hwnd) == "BUTTON" && IsTextButtonType(ButtonType(hwnd)); }

// Enter and Esc press these.
inline bool IsEnterOrEsc(const std::string& text)
{
    const std::string shown = ShownText(text);
    const size_t first = shown.find_first_not_of(" ");
    const std::string trimmed =
        first == std::string::npos ? std::string() : shown.substr(first, shown.find_last_not_of(" ") - first + 1);
    return trimmed == "OK" || trimmed == "Cancel" || trimmed == "Close";
}

// One text of the window that a letter may reach.
struct CLettered {
    std::string what;
    std::string text;
    bool needed = false;
};

// The tab control of the window (of a sheet, or of a dialog); null for none.
inline HWND TabsOf(HWND window)
{
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        if (ClassOf(child) == "SYSTABCONTROL32" && ::IsWindowVisible(child))
            return child;
    return nullptr;
}

inline std::vector<std::string> TabCaptions(HWND tabs)
{
    std::vector<std::string> captions;
    const int count = tabs != nullptr ? static_cast<int>(::SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0)) : 0;
    for (int i = 0; i < count; ++i) {
        char text[128] = "";
        TCITEM item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessage(tabs, TCM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        captions.emplace_back(text);
    }
    return captions;
}

// The texts of a window and of the visible dialogs inside it (a sheet's page shown).
inline void CollectLettered(HWND window, std::vector<CLettered>& lettered)
{
    // A list that the window starts with has no label before it, and so no letter.
    if (const HWND first = ::GetWindow(window, GW_CHILD); first != nullptr && ::IsWindowVisible(first)) {
        const std::string kind = ClassOf(first);
        if (kind == "LISTBOX" || kind == "LISTWND" || kind == "SYSLISTVIEW32" || kind == "SYSTREEVIEW32")
            lettered.push_back({"the list " + std::to_string(::GetDlgCtrlID(first)), "", true});
    }
    if (HWND tabs = TabsOf(window))
        for (const std::string& caption : TabCaptions(tabs))
            lettered.push_back({"the tab", caption, !LettersOf(caption).empty()});
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child))
            continue;
        const std::string kind = ClassOf(child);
        if (kind == "#32770") {
            CollectLettered(child, lettered);
            continue;
        }
        const std::string text = TextOf(child);
        if (text.empty())
            continue;
        if (IsTextStatic(child)) {
            const HWND next = ::GetWindow(child, GW_HWNDNEXT);
            const bool label = next != nullptr && TakesALabel(next) && !IsNote(text);
            if (label || MarkedLetterOf(text) != 0)
                lettered.push_back({label ? "the label" : "the text", text, label && !LettersOf(text).empty()});
        } else if (IsTextButton(child)) {
            lettered.push_back({"the button", text, !IsEnterOrEsc(text) && !LettersOf(text).empty()});
        } else if (kind == "BUTTON" && ButtonType(child) == BS_GROUPBOX && MarkedLetterOf(text) != 0) {
            lettered.push_back({"the frame", text, false});
        } else if (kind == "BUTTON" && ButtonType(child) == BS_OWNERDRAW && MarkedLetterOf(text) != 0) {
            // Drawn by its window, it answers the letter its text marks ("&Add >>>").
            lettered.push_back({"the button", text, false});
        }
    }
}

// What is wrong with the letters of the window as it shows them now; `where` names it.
inline std::vector<std::string> LetterFaults(CWnd* window, const std::string& where)
{
    std::vector<CLettered> lettered;
    CollectLettered(window->GetSafeHwnd(), lettered);
    std::vector<std::string> faults;
    std::map<char, const CLettered*> owners;
    for (const CLettered& item : lettered) {
        const char letter = MarkedLetterOf(item.text);
        if (letter == 0)
            continue;
        const auto [owner, added] = owners.emplace(letter, &item);
        if (!added)
            faults.push_back(where + ": " + item.what + " \"" + ShownText(item.text) + "\" and " + owner->second->what +
                             " \"" + ShownText(owner->second->text) + "\" share the letter " + std::string(1, letter));
    }
    for (const CLettered& item : lettered) {
        if (!item.needed || MarkedLetterOf(item.text) != 0)
            continue;
        if (item.text.empty()) {
            faults.push_back(where + ": " + item.what + " has no label, and so no letter");
            continue;
        }
        for (const char letter : LettersOf(item.text))
            if (owners.count(letter) == 0) {
                faults.push_back(where + ": " + item.what + " \"" + ShownText(item.text) + "\" has no letter, though " +
                                 std::string(1, letter) + " is free");
                break;
            }
    }
    return faults;
}

} // namespace window_letters
