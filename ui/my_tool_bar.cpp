/*
 * Runs a toolbar that the user can rearrange. SetButtons fills m_buttonTable, the stock of buttons
 * the bar may hold; SetButtonsFromIds and OnReset build the visible bar from it, and the customise
 * dialog reads it through OnGetButtonInfo. The arrangement goes to and from the registry as
 * command ids, so SetStateKey and SetButtons must both be called before RestoreButtonState, while
 * OnDestroy saves without being asked. Resetting or changing the bar in the dialog ends in
 * Relayout, which makes the frame fit the bar again.
 */
#include "ui/my_tool_bar.h"

#include "ui/my_menu.h"

#include "foundation/term_expansion.h"
#include "platform/core/registry.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CMyToolBar, CToolBar)

BEGIN_MESSAGE_MAP(CMyToolBar, CToolBar)
    ON_WM_DESTROY()
    ON_WM_CONTEXTMENU()
    ON_NOTIFY_REFLECT_EX(TBN_GETBUTTONINFO, &CMyToolBar::OnGetButtonInfo)
    ON_NOTIFY_REFLECT_EX(TBN_QUERYINSERT, &CMyToolBar::OnQueryInsertOrDelete)
    ON_NOTIFY_REFLECT_EX(TBN_QUERYDELETE, &CMyToolBar::OnQueryInsertOrDelete)
    ON_NOTIFY_REFLECT_EX(TBN_RESET, &CMyToolBar::OnReset)
    ON_NOTIFY_REFLECT_EX(TBN_ENDADJUST, &CMyToolBar::OnEndAdjust)
    ON_NOTIFY_REFLECT_EX(TBN_TOOLBARCHANGE, &CMyToolBar::OnToolBarChange)
    ON_NOTIFY_REFLECT_EX(TBN_BEGINADJUST, &CMyToolBar::OnNoAction)
END_MESSAGE_MAP()

CMyToolBar::CMyToolBar() : m_hStateRoot(nullptr) {}

CMyToolBar::~CMyToolBar() = default;

void CMyToolBar::SetButtons(const MYTBBUTTON* entries, int count)
{
    m_buttonTable.clear();
    // Pictures are counted over commands alone: for the entries command, separator, command the
    // two buttons get images 0 and 1. The bar's pictures must follow table order, with no gap for
    // a separator.
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON button = {};
        button.idCommand = static_cast<int>(entries[i].idCommand);
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = entries[i].fsStyle;
        // -1 means no label; 0 would name the first string of the bar's own list.
        button.iString = -1;
        if (entries[i].idCommand != 0)
            button.iBitmap = image++;
        else
            button.fsStyle |= TBSTYLE_SEP;
        if (entries[i].fsStyle & TBSTYLE_DROPDOWN) {
            button.dwData = entries[i].dwValue;
            // The table affects buttons added later, so one already on the bar gets its drop-down
            // style here.
            if (GetSafeHwnd() != nullptr) {
                int index = CommandToIndex(entries[i].idCommand);
                if (index >= 0)
                    SetButtonStyle(index, GetButtonStyle(index) | TBSTYLE_DROPDOWN);
            }
        }
        m_buttonTable.push_back(button);
    }
}

void CMyToolBar::SetStateKey(HKEY root, const char* keyPath, const char* valueName)
{
    m_hStateRoot = root;
    m_strStateKey = keyPath != nullptr ? keyPath : "";
    m_strStateValue = valueName != nullptr ? valueName : "";
}

BOOL CMyToolBar::SaveButtonState()
{
    // The key path is empty until SetStateKey is called, which turns saving off.
    if (m_strStateKey.IsEmpty() || GetSafeHwnd() == nullptr)
        return FALSE;
    std::vector<DWORD> ids;
    CToolBarCtrl& bar = GetToolBarCtrl();
    for (int i = 0; i < bar.GetButtonCount(); ++i) {
        TBBUTTON button = {};
        bar.GetButton(i, &button);
        // 0 stands for a separator here as in the table, so SetButtonsFromIds can rebuild both
        // kinds. A button, a separator and a button are stored as three DWORDs, 12 bytes.
        ids.push_back((button.fsStyle & TBSTYLE_SEP) ? 0 : static_cast<DWORD>(button.idCommand));
    }
    HKEY key = nullptr;
    if (::RegCreateKeyEx(m_hStateRoot, m_strStateKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return FALSE;
    LONG result = ::RegSetValueEx(key, m_strStateValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(ids.data()),
                                  static_cast<DWORD>(ids.size() * sizeof(DWORD)));
    ::RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

BOOL CMyToolBar::RestoreButtonState()
{
    if (m_strStateKey.IsEmpty() || GetSafeHwnd() == nullptr)
        return FALSE;
    HKEY key = nullptr;
    if (::RegOpenKeyEx(m_hStateRoot, m_strStateKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return FALSE;
    DWORD type = 0, size = 0;
    LONG result = ::RegQueryValueEx(key, m_strStateValue, nullptr, &type, nullptr, &size);
    std::vector<DWORD> stored;
    // The stored value is checked before it is used: binary, whole DWORDs, and at most 4096 bytes,
    // which is 1024 ids. A 10-byte value is refused because 10 % 4 is 2, and stored then stays
    // empty.
    if (result == ERROR_SUCCESS && type == REG_BINARY && size % sizeof(DWORD) == 0 && size > 0 && size <= 4096) {
        stored.resize(size / sizeof(DWORD));
        result =
            ::RegQueryValueEx(key, m_strStateValue, nullptr, &type, reinterpret_cast<LPBYTE>(stored.data()), &size);
    }
    ::RegCloseKey(key);
    // The bar is emptied only after a good read, so on failure it keeps the buttons it has and the
    // caller gets FALSE.
    if (result != ERROR_SUCCESS || stored.empty())
        return FALSE;
    std::vector<UINT> ids(stored.begin(), stored.end());
    SetButtonsFromIds(ids);
    return TRUE;
}

void CMyToolBar::SetButtonsFromIds(const std::vector<UINT>& ids)
{
    CToolBarCtrl& bar = GetToolBarCtrl();
    // The remaining buttons move down after a deletion, so index 0 is always the next one to go.
    while (bar.GetButtonCount() > 0)
        bar.DeleteButton(0);
    for (UINT id : ids) {
        TBBUTTON separator = {};
        separator.fsStyle = TBSTYLE_SEP;
        if (id == 0) {
            bar.AddButtons(1, &separator);
            continue;
        }
        // Only commands of the table come back; a stored unknown id is dropped.
        for (TBBUTTON& button : m_buttonTable) {
            if (static_cast<UINT>(button.idCommand) == id && !(button.fsStyle & TBSTYLE_SEP)) {
                bar.AddButtons(1, &button);
                // The first table entry with the id is taken. An id that occurs twice in ids adds
                // its button twice.
                break;
            }
        }
    }
}

void CMyToolBar::RemoveRedundantSeparators()
{
    CToolBarCtrl& bar = GetToolBarCtrl();
    int count = bar.GetButtonCount();
    int i = 0;
    // The last button is never examined, as it has no neighbour to compare, so a single separator
    // at the end stays.
    while (i < count - 1) {
        TBBUTTON button = {}, next = {};
        bar.GetButton(i, &button);
        bar.GetButton(i + 1, &next);
        BOOL separator = (button.fsStyle & TBSTYLE_SEP) != 0;
        // Of two neighbouring separators the left one goes, and i stays put to look at the button
        // that moved into its place. With S for a separator, S A S S B becomes A S S B, then A S
        // B.
        if (separator && (i == 0 || (next.fsStyle & TBSTYLE_SEP))) {
            bar.DeleteButton(i);
            --count;
        } else {
            ++i;
        }
    }
}

void CMyToolBar::Relayout()
{
    CFrameWnd* frame = GetParentFrame();
    // The frame recalculates first, since a changed set of buttons can change the room the bar
    // needs; the control then sizes itself and repaints.
    if (frame != nullptr)
        frame->RecalcLayout();
    SendMessage(TB_AUTOSIZE);
    Invalidate();
}

void CMyToolBar::OnDestroy()
{
    // Must run before the base handler, while the control still exists and can be asked for its
    // buttons.
    if (!m_strStateKey.IsEmpty())
        SaveButtonState();
    CToolBar::OnDestroy();
}

void CMyToolBar::OnContextMenu(CWnd*, CPoint pos)
{
    // The bar's control has no menu of its own: the owner is asked, as Windows passes
    // the message up from a child window.
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetSafeHwnd()), MAKELPARAM(pos.x, pos.y));
}

BOOL CMyToolBar::OnGetButtonInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMTOOLBAR* info = reinterpret_cast<NMTOOLBAR*>(pNMHDR);
    // The customise dialog asks for items 0, 1, 2 and so on; FALSE in *pResult tells it the table
    // has ended. The TRUE returned here just means the notification was handled and need not go to
    // the parent.
    if (info->iItem < 0 || info->iItem >= static_cast<int>(m_buttonTable.size())) {
        *pResult = FALSE;
        return TRUE;
    }
    info->tbButton = m_buttonTable[static_cast<size_t>(info->iItem)];
    // The button's name as its tooltip gives it (the command's prompt after its line
    // break), else the command's menu text: a button whose command is in no menu (Go
    // Back) has a name all the same.
    CString text;
    CString prompt;
    const int lineBreak = prompt.LoadString(static_cast<UINT>(info->tbButton.idCommand)) ? prompt.Find('\n') : -1;
    // A prompt "Opens a file\nOpen" gives "Open". A prompt without a line break, or with nothing
    // after it, falls back to the menu text.
    if (lineBreak >= 0 && lineBreak + 1 < prompt.GetLength())
        text = ExpandTermsText(prompt.Mid(lineBreak + 1));
    else
        GetCommandText(static_cast<UINT>(info->tbButton.idCommand), text);
    // Menu text carries a shortcut after a tab and an ampersand before the access key:
    // "&Open\tCtrl+O" becomes "Open".
    int tab = text.Find('\t');
    if (tab >= 0)
        text = text.Left(tab);
    text.Remove('&');
    if (info->pszText != nullptr && info->cchText > 0) {
        // One place is kept for the terminating zero: with cchText 5, "Open file" is cut to
        // "Open".
        int length = min(text.GetLength(), info->cchText - 1);
        memcpy(info->pszText, text.GetString(), static_cast<size_t>(length));
        info->pszText[length] = '\0';
    }
    *pResult = TRUE;
    return TRUE;
}

// Serves both the insert and the delete query. TRUE in *pResult permits the change, so a docked
// bar can be customised and a floating one can't.
BOOL CMyToolBar::OnQueryInsertOrDelete(NMHDR*, LRESULT* pResult)
{
    *pResult = !IsFloating();
    return TRUE;
}

BOOL CMyToolBar::OnReset(NMHDR*, LRESULT* pResult)
{
    CToolBarCtrl& bar = GetToolBarCtrl();
    while (bar.GetButtonCount() > 0)
        bar.DeleteButton(0);
    // The whole table goes back in table order, separators included, whatever arrangement the user
    // had.
    if (!m_buttonTable.empty())
        bar.AddButtons(static_cast<int>(m_buttonTable.size()), m_buttonTable.data());
    RemoveRedundantSeparators();
    Relayout();
    *pResult = 0;
    return TRUE;
}

BOOL CMyToolBar::OnEndAdjust(NMHDR*, LRESULT* pResult)
{
    // Moving or removing buttons in the dialog can leave separators side by side or at the start,
    // so they are tidied before the layout is worked out.
    RemoveRedundantSeparators();
    Relayout();
    *pResult = 0;
    return TRUE;
}

BOOL CMyToolBar::OnToolBarChange(NMHDR*, LRESULT* pResult)
{
    Relayout();
    *pResult = 0;
    return TRUE;
}

// Handles the start of customising with a result of 0 and keeps the notification from the parent.
BOOL CMyToolBar::OnNoAction(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    return TRUE;
}
