#include "ui/keyboard_letters.h"

#include "platform/gui/command_ids.h"
#include "platform/gui/tab_ctrl.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_styles.h"
#include "platform/gui/wnd.h"
#include "ui/my_menu.h"

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

namespace {

BOOL IsAsciiLetterOrDigit(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}

char Upper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

// The places of the letters and digits a mark may stand before, "&&" (an ampersand
// shown) passed over; with each, whether a word starts there.
struct CLetterPlace {
    int nPos;
    BOOL bWordStart;
};

std::vector<CLetterPlace> LetterPlaces(const CString& text)
{
    std::vector<CLetterPlace> places;
    BOOL bAfterLetter = FALSE;
    for (int i = 0; i < text.GetLength() && text[i] != '\t'; ++i) {
        const char ch = text[i];
        if (ch == '&') {
            i += i + 1 < text.GetLength() && text[i + 1] == '&' ? 1 : 0;
            bAfterLetter = FALSE;
            continue;
        }
        const BOOL bLetter = IsAsciiLetterOrDigit(ch);
        if (bLetter)
            places.push_back({i, !bAfterLetter});
        bAfterLetter = bLetter;
    }
    return places;
}

CString WithMarkAt(const CString& text, int nPos) { return text.Left(nPos) + "&" + text.Mid(nPos); }

// Where the "&" that marks the text's letter stands ("&&" is an ampersand shown); -1
// for none.
int MarkPosition(const CString& text)
{
    for (int i = 0; i + 1 < text.GetLength(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return i;
        ++i;
    }
    return -1;
}

// The text without the "&" that marks its letter.
CString WithoutMark(const CString& text)
{
    const int nMark = MarkPosition(text);
    return nMark >= 0 ? text.Left(nMark) + text.Mid(nMark + 1) : text;
}

// How much a place is wanted for the mark, least first: the first word's letter, another
// word's first, a consonant, a vowel, a digit.
int PlaceRank(const CString& text, const CLetterPlace& place, size_t nIndex)
{
    const char ch = Upper(text[place.nPos]);
    if (ch >= '0' && ch <= '9')
        return 4;
    if (place.bWordStart)
        return nIndex == 0 ? 0 : 1;
    return ch == 'A' || ch == 'E' || ch == 'I' || ch == 'O' || ch == 'U' ? 3 : 2;
}

// The places of the text's letters in the order they are wanted (as PlaceRank ranks them,
// earlier places first between equals).
std::vector<CLetterPlace> PlacesByRank(const CString& text)
{
    const std::vector<CLetterPlace> places = LetterPlaces(text);
    std::vector<std::pair<int, size_t>> ranked;
    for (size_t i = 0; i < places.size(); ++i)
        ranked.emplace_back(PlaceRank(text, places[i], i), i);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CLetterPlace> ordered;
    for (const auto& [nRank, nIndex] : ranked)
        ordered.push_back(places[nIndex]);
    return ordered;
}

// The first free letter: the first word's, another word's, a consonant, a vowel or a
// digit, in that order.
int FreePlace(const CString& text, const std::set<char>& taken)
{
    for (const CLetterPlace& place : PlacesByRank(text))
        if (taken.count(Upper(text[place.nPos])) == 0)
            return place.nPos;
    return -1;
}

// `text` with the first free letter marked and taken; as it is when none is free.
CString WithFreeLetter(const CString& text, std::set<char>& taken)
{
    const int nPos = FreePlace(text, taken);
    if (nPos < 0)
        return text;
    taken.insert(Upper(text[nPos]));
    return WithMarkAt(text, nPos);
}

// A letter for each control from its choices, each letter for one control at most: as
// many controls as the letters allow get one, and among those ways the one whose
// choices were the most wanted (each control's earlier choices first), found as the
// assignment of least cost (the Hungarian method; a row per control, a column per
// letter and one "no letter" per control). Where some must go without, those later in the
// window do (New Animal's Name keeps N before Unknown takes it). Between ways that want as
// much, the controls earlier in the window keep their earlier choices ("Date Of Birth"
// keeps D, "Dam" takes A). 0 for a control left without.
std::vector<char> BestLetters(const std::vector<std::vector<char>>& choices)
{
    // Most windows: each control's first choice is no other's, and that is the best way.
    std::vector<char> first;
    for (const std::vector<char>& wanted : choices)
        if (!wanted.empty()) {
            if (std::find(first.begin(), first.end(), wanted.front()) != first.end())
                break;
            first.push_back(wanted.front());
        } else {
            first.push_back(0);
        }
    if (first.size() == choices.size())
        return first;

    // A choice's place costs kPlace, and a little more the earlier its control is, so
    // that the sum of the places decides first and the controls' order only between equals.
    // A control left without costs kNone, which outweighs every sum of places, and kLeft
    // more the earlier it is, which outweighs every sum of places too; a letter a control
    // has not got costs more than going without. (A window's controls are far fewer than
    // the hundred for which these stay within range.)
    const long long nControls = static_cast<long long>(choices.size());
    const long long kPlace = 64 * (nControls + 1) * (nControls + 1);
    const long long kLeft = nControls <= 100 ? kPlace * 64 * (nControls + 1) : 0;
    const long long kNone = std::max(kLeft, kPlace) * 64 * (nControls + 1) * (nControls + 1);
    const long long kForbidden = 4 * kNone;
    std::vector<char> columns;
    for (const std::vector<char>& wanted : choices)
        for (const char letter : wanted)
            if (std::find(columns.begin(), columns.end(), letter) == columns.end())
                columns.push_back(letter);
    const size_t nRows = choices.size();
    const size_t nLetters = columns.size();
    const size_t nColumns = nLetters + nRows;
    // Each control's cost of each letter and of going without, worked out once.
    std::vector<long long> costs(nRows * nColumns, kForbidden);
    for (size_t nRow = 0; nRow < nRows; ++nRow) {
        const long long nLater = nControls - static_cast<long long>(nRow);
        for (size_t nPlace = 0; nPlace < choices[nRow].size(); ++nPlace) {
            const size_t nColumn =
                static_cast<size_t>(std::find(columns.begin(), columns.end(), choices[nRow][nPlace]) - columns.begin());
            costs[nRow * nColumns + nColumn] = static_cast<long long>(nPlace) * (kPlace + nLater);
        }
        for (size_t nColumn = nLetters; nColumn < nColumns; ++nColumn)
            costs[nRow * nColumns + nColumn] = kNone + nLater * kLeft;
    }
    const auto cost = [&](size_t nRow, size_t nColumn) { return costs[nRow * nColumns + nColumn]; };
    // The method's potentials and the row each column is given to, numbered from 1.
    std::vector<long long> u(nRows + 1, 0), v(nColumns + 1, 0);
    std::vector<size_t> owner(nColumns + 1, 0), way(nColumns + 1, 0);
    for (size_t nRow = 1; nRow <= nRows; ++nRow) {
        owner[0] = nRow;
        size_t j0 = 0;
        std::vector<long long> least(nColumns + 1, std::numeric_limits<long long>::max());
        std::vector<bool> used(nColumns + 1, false);
        do {
            used[j0] = true;
            const size_t i0 = owner[j0];
            long long delta = std::numeric_limits<long long>::max();
            size_t j1 = 0;
            for (size_t j = 1; j <= nColumns; ++j) {
                if (used[j])
                    continue;
                const long long reduced = cost(i0 - 1, j - 1) - u[i0] - v[j];
                if (reduced < least[j]) {
                    least[j] = reduced;
                    way[j] = j0;
                }
                if (least[j] < delta) {
                    delta = least[j];
                    j1 = j;
                }
            }
            for (size_t j = 0; j <= nColumns; ++j)
                if (used[j]) {
                    u[owner[j]] += delta;
                    v[j] -= delta;
                } else {
                    least[j] -= delta;
                }
            j0 = j1;
        } while (owner[j0] != 0);
        do {
            const size_t j1 = way[j0];
            owner[j0] = owner[j1];
            j0 = j1;
        } while (j0 != 0);
    }
    std::vector<char> letters(nRows, 0);
    for (size_t j = 1; j <= nLetters; ++j)
        if (owner[j] != 0 && cost(owner[j] - 1, j - 1) < kNone)
            letters[owner[j] - 1] = columns[j - 1];
    return letters;
}

CString ClassOf(const CWnd& control)
{
    char name[64] = "";
    ::GetClassName(control.GetSafeHwnd(), name, sizeof name);
    return name;
}

CString TextOf(const CWnd& control)
{
    CString text;
    control.GetWindowText(text);
    return text;
}

// A note for the user to read, not a label: a sentence, or lines of text.
BOOL IsNote(const CString& text)
{
    CString trimmed = text;
    trimmed.TrimRight();
    return trimmed.Find('\n') >= 0 || (!trimmed.IsEmpty() && trimmed[trimmed.GetLength() - 1] == '.');
}

// A control of the window as its letters need it: read once.
struct CControl {
    enum EKind {
        OTHER,
        STATIC,
        BUTTON,
        NO_LABEL
    };
    explicit CControl(CWnd& control) : pWnd(&control), strText(TextOf(control)), dwStyle(control.GetStyle())
    {
        const CString strClass = ClassOf(control);
        if (strClass.CompareNoCase("Static") == 0)
            eKind = STATIC;
        else if (strClass.CompareNoCase("Button") == 0)
            eKind = BUTTON;
        else if (strClass.CompareNoCase("ScrollBar") == 0 || strClass.CompareNoCase("msctls_updown32") == 0 ||
                 strClass.CompareNoCase("msctls_progress32") == 0)
            eKind = NO_LABEL;
    }
    CWnd* pWnd;
    CString strText;
    DWORD dwStyle;
    EKind eKind = OTHER;
};

BOOL IsTextStatic(const CControl& control)
{
    // A sunken text shows a value (a style's name), as an edit would, and labels nothing.
    const DWORD dwType = control.dwStyle & SS_TYPEMASK;
    return control.eKind == CControl::STATIC && (control.dwStyle & (SS_NOPREFIX | SS_SUNKEN)) == 0 &&
           (dwType == SS_LEFT || dwType == SS_CENTER || dwType == SS_RIGHT || dwType == SS_SIMPLE ||
            dwType == SS_LEFTNOWORDWRAP);
}

BOOL IsButtonOfType(const CControl& control, std::initializer_list<DWORD> types)
{
    if (control.eKind != CControl::BUTTON)
        return FALSE;
    const DWORD dwType = control.dwStyle & BS_TYPEMASK;
    for (DWORD dwWanted : types)
        if (dwType == dwWanted)
            return TRUE;
    return FALSE;
}

// A button pressed by its text; OK, Cancel and Close answer Enter and Esc.
BOOL IsTextButton(const CControl& control)
{
    return IsButtonOfType(control, {BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_CHECKBOX, BS_AUTOCHECKBOX, BS_RADIOBUTTON,
                                    BS_3STATE, BS_AUTO3STATE, BS_AUTORADIOBUTTON}) &&
           control.strText != "OK" && control.strText != "Cancel" && control.strText != "Close";
}

// A control the user works with that shows no text of its own: its label leads to it. An
// owner-drawn button shows what its window draws (the animal chosen, "Dam unknown."), never
// a letter, whatever text it holds.
BOOL TakesALabel(const CControl& control)
{
    if (control.eKind == CControl::STATIC || control.eKind == CControl::NO_LABEL)
        return FALSE;
    return control.eKind != CControl::BUTTON || IsButtonOfType(control, {BS_OWNERDRAW});
}

BOOL HasLetterOrDigit(const CString& text) { return !LetterPlaces(text).empty(); }

// A text that may be given a letter, as shown, with the letters it could have in the
// order it would rather have them: the one it marks first, then the free places' order.
struct CLettered {
    CString strText;
    std::vector<char> choices;
};

CLettered Lettered(const CString& text)
{
    CLettered item{WithoutMark(text), {}};
    if (const char letter = MarkedLetter(text); letter != 0)
        item.choices.push_back(letter);
    for (const CLetterPlace& place : PlacesByRank(item.strText)) {
        const char letter = Upper(item.strText[place.nPos]);
        if (std::find(item.choices.begin(), item.choices.end(), letter) == item.choices.end())
            item.choices.push_back(letter);
    }
    return item;
}

// Each text's choices without the letters that are not to be had.
std::vector<std::vector<char>> ChoicesLeft(const std::vector<CLettered>& lettered, const std::set<char>& fixed)
{
    std::vector<std::vector<char>> choices;
    for (const CLettered& item : lettered) {
        choices.emplace_back();
        for (const char letter : item.choices)
            if (fixed.count(letter) == 0)
                choices.back().push_back(letter);
    }
    return choices;
}

// The text to show with the letter given it: as it is when it marks that letter already
// (where it marks it), without a mark when it is given none rather than another's.
CString WithLetter(const CString& strPlain, const CString& strCurrent, char letter)
{
    if (letter == 0)
        return strPlain;
    return MarkedLetter(strCurrent) == letter ? strCurrent : MarkLetter(strPlain, letter);
}

const char kTabsClass[] = "SysTabControl32";

// The row of tabs among the window's own controls (a sheet's); null for none.
CWnd* TabsOf(CWnd& window)
{
    for (CWnd* pChild = window.GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT))
        if (ClassOf(*pChild).CompareNoCase(kTabsClass) == 0)
            return pChild;
    return nullptr;
}

std::vector<CString> TabCaptions(CWnd& tabs)
{
    std::vector<CString> captions;
    const int nCount = static_cast<int>(tabs.SendMessage(TCM_GETITEMCOUNT));
    for (int i = 0; i < nCount; ++i) {
        char text[256] = "";
        TCITEM item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        tabs.SendMessage(TCM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        captions.emplace_back(text);
    }
    return captions;
}

void SetTabCaption(CWnd& tabs, int nTab, const CString& caption)
{
    TCITEM item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(static_cast<const char*>(caption));
    tabs.SendMessage(TCM_SETITEM, static_cast<WPARAM>(nTab), reinterpret_cast<LPARAM>(&item));
}

} // namespace

CString EscapeLetterMarks(const CString& text)
{
    CString escaped = text;
    escaped.Replace("&", "&&");
    return escaped;
}

CString TextAsShown(const CString& text)
{
    CString shown;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '&' && i + 1 < text.GetLength())
            ++i;
        shown += text[i];
    }
    return shown;
}

char MarkedLetter(const CString& text)
{
    const int nMark = MarkPosition(text);
    return nMark >= 0 ? Upper(text[nMark + 1]) : static_cast<char>(0);
}

CString MarkLetter(const CString& text, char letter)
{
    const char wanted = Upper(letter);
    int nFirst = -1;
    for (const CLetterPlace& place : LetterPlaces(text)) {
        if (Upper(text[place.nPos]) != wanted)
            continue;
        if (place.bWordStart)
            return WithMarkAt(text, place.nPos);
        if (nFirst < 0)
            nFirst = place.nPos;
    }
    return nFirst >= 0 ? WithMarkAt(text, nFirst) : text;
}

void GiveTabsLetters(CWnd* pWindow)
{
    CWnd* pTabs = pWindow != nullptr && pWindow->GetSafeHwnd() != nullptr ? TabsOf(*pWindow) : nullptr;
    if (pTabs == nullptr)
        return;
    std::set<char> fixed;
    for (CWnd* pChild = pWindow->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT))
        if (ClassOf(*pChild).CompareNoCase("Button") == 0)
            if (const char letter = MarkedLetter(TextOf(*pChild)); letter != 0)
                fixed.insert(letter);
    const std::vector<CString> captions = TabCaptions(*pTabs);
    std::vector<CLettered> lettered;
    for (const CString& caption : captions)
        lettered.push_back(Lettered(caption));
    const std::vector<char> letters = BestLetters(ChoicesLeft(lettered, fixed));
    for (size_t i = 0; i < captions.size(); ++i) {
        const CString wanted = WithLetter(lettered[i].strText, captions[i], letters[i]);
        if (wanted != captions[i])
            SetTabCaption(*pTabs, static_cast<int>(i), wanted);
    }
}

void GiveControlsLetters(CWnd* pWindow, CWnd* pOuter)
{
    if (pWindow == nullptr || pWindow->GetSafeHwnd() == nullptr)
        return;
    // The letters no control here may have: those of the buttons and the tabs around the
    // window (a sheet's), and those of the buttons here drawn by their window.
    std::set<char> fixed;
    if (pOuter != nullptr && pOuter->GetSafeHwnd() != nullptr) {
        GiveTabsLetters(pOuter);
        for (CWnd* pChild = pOuter->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
            if (pChild == pWindow)
                continue;
            if (ClassOf(*pChild).CompareNoCase("Button") == 0) {
                if (const char letter = MarkedLetter(TextOf(*pChild)); letter != 0)
                    fixed.insert(letter);
            } else if (ClassOf(*pChild).CompareNoCase(kTabsClass) == 0) {
                for (const CString& caption : TabCaptions(*pChild))
                    if (const char letter = MarkedLetter(caption); letter != 0)
                        fixed.insert(letter);
            }
        }
    }
    std::vector<CControl> controls;
    for (CWnd* pChild = pWindow->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT))
        controls.emplace_back(*pChild);
    // Each label and text button (a choice too: it is chosen by its own letter), and each
    // text or frame whose template marks a letter (a heading that leads to the row below
    // it), with the letters it could have in the order it would rather have them: the one
    // it has first.
    std::vector<const CControl*> owners;
    std::vector<CLettered> lettered;
    for (size_t i = 0; i < controls.size(); ++i) {
        const CControl& control = controls[i];
        const CString& text = control.strText;
        const BOOL bLabel =
            IsTextStatic(control) && !IsNote(text) && i + 1 < controls.size() && TakesALabel(controls[i + 1]);
        const BOOL bMarkedText =
            (IsTextStatic(control) || IsButtonOfType(control, {BS_GROUPBOX})) && MarkedLetter(text) != 0;
        if ((bLabel || bMarkedText || IsTextButton(control)) && HasLetterOrDigit(text)) {
            owners.push_back(&control);
            lettered.push_back(Lettered(text));
        } else if (IsButtonOfType(control, {BS_OWNERDRAW}) && MarkedLetter(text) != 0) {
            // A button drawn by its window keeps the letter its text marks ("&Add >>>").
            fixed.insert(MarkedLetter(text));
        }
    }
    const std::vector<char> letters = BestLetters(ChoicesLeft(lettered, fixed));
    for (size_t nItem = 0; nItem < lettered.size(); ++nItem) {
        const CString& current = owners[nItem]->strText;
        const CString wanted = WithLetter(lettered[nItem].strText, current, letters[nItem]);
        if (wanted != current)
            owners[nItem]->pWnd->SetWindowText(wanted);
    }
}

void GiveMenuLetters(CMyMenu* pMenu)
{
    if (pMenu == nullptr)
        return;
    std::set<char> taken;
    std::vector<CMyMenuItem*> waiting;
    for (int i = 0; i < pMenu->GetItemCount(); ++i) {
        CMyMenuItem* pItem = pMenu->GetItem(i);
        if (pItem == nullptr || (pItem->m_nFlags & MF_SEPARATOR) != 0)
            continue;
        const BOOL bPopup = (pItem->m_nFlags & MF_POPUP) != 0;
        if (bPopup)
            GiveMenuLetters(pMenu->GetSubMenu(i));
        else if (pItem->m_nID >= ID_FILE_MRU_FIRST && pItem->m_nID <= ID_FILE_MRU_LAST)
            continue;
        const char letter = MarkedLetter(pItem->m_strText);
        if (letter != 0 && taken.insert(letter).second)
            continue;
        if (HasLetterOrDigit(pItem->m_strText))
            waiting.push_back(pItem);
    }
    for (CMyMenuItem* pItem : waiting)
        pItem->m_strText = WithFreeLetter(WithoutMark(pItem->m_strText), taken);
}
