/*
 * Ends modal windows and answers popup menus from two separate queues, so that no user is needed.
 * The push functions fill the queues. AfxOfferModalAnswer collects a window's texts, removes the
 * first answer that fits and applies it from a zero timer, while AfxTakeScriptedMenuChoice takes
 * the front menu choice and answers within the call. When nothing fits, the unanswered setting
 * decides whether the window or menu is ended anyway and counted, or left to the user.
 */
#include "platform/gui/modal_answers.h"
#include "platform/gui/menu_chooser.h"

#include "platform/gui/window_table_qt.h"

#include <QTimer>

#include <deque>

namespace {

struct Answer {
    CString text;
    int result = IDCANCEL;
    std::function<int(CWnd*)> action;
};

// Kept inside the function so that the queue is built at its first use, whatever the order of
// static initialization.
std::deque<Answer>& Answers()
{
    static std::deque<Answer> answers;
    return answers;
}
std::deque<std::function<UINT(HMENU)>>& MenuChoices()
{
    static std::deque<std::function<UINT(HMENU)>> choices;
    return choices;
}
bool g_unansweredEnabled = false;
int g_unansweredResult = IDCANCEL;
int g_unansweredCount = 0;

// Depth 0 is the window itself, so three levels of descendants are read below it. The newline
// after each text keeps neighbours apart: "Save" and "As" do not match "SaveAs".
void CollectTexts(HWND h, CString& out, int depth)
{
    WindowRecord* rec = AfxFindWindowRecord(h);
    if (rec == nullptr)
        return;
    CString t;
    CWnd::FromHandle(h)->GetWindowText(t);
    out += t;
    out += "\n";
    if (depth < 3)
        for (HWND c : rec->children)
            CollectTexts(c, out, depth + 1);
}

void EndWith(HWND h, int nResult)
{
    if (!::IsWindow(h))
        return;
    ::EndDialog(h, nResult);
}

} // namespace

void AfxPushModalAnswer(LPCTSTR lpszTextContains, int nResult)
{
    Answer a;
    a.text = lpszTextContains != nullptr ? lpszTextContains : "";
    a.result = nResult;
    Answers().push_back(a);
}

// An empty function leaves the entry without an action, and the window then ends with the default
// IDCANCEL.
void AfxPushModalAnswer(LPCTSTR lpszTextContains, std::function<int(CWnd*)> action)
{
    Answer a;
    a.text = lpszTextContains != nullptr ? lpszTextContains : "";
    a.action = std::move(action);
    Answers().push_back(a);
}

void AfxPushMenuChoice(UINT nID)
{
    MenuChoices().push_back([nID](HMENU) { return nID; });
}

void AfxPushMenuChooser(std::function<UINT(HMENU)> choose) { MenuChoices().push_back(std::move(choose)); }

// Drops what is still queued; the unanswered setting, its counter and the collected texts stay as
// they are.
void AfxClearModalAnswers()
{
    Answers().clear();
    MenuChoices().clear();
}

int AfxGetModalAnswerCount() { return static_cast<int>(Answers().size() + MenuChoices().size()); }

void AfxSetUnansweredModalResult(BOOL bEnable, int nResult)
{
    g_unansweredEnabled = bEnable != 0;
    g_unansweredResult = nResult;
}

BOOL AfxGetUnansweredModalResult(int* pnResult)
{
    if (pnResult != nullptr)
        *pnResult = g_unansweredResult;
    return g_unansweredEnabled;
}

int AfxGetUnansweredModalCount() { return g_unansweredCount; }

CStringArray& AfxGetAnsweredModalTexts()
{
    static CStringArray texts;
    return texts;
}

void AfxOfferModalAnswer(CWnd* pWnd)
{
    if (pWnd == nullptr || pWnd->m_hWnd == nullptr)
        return;
    HWND h = pWnd->m_hWnd;
    CString all;
    CollectTexts(h, all, 0);
    // A text is found as written or as shown: a label's "&" marks its letter.
    CString shown;
    for (int i = 0; i < all.GetLength(); ++i) {
        // "&Yes" becomes "Yes" and "A&&B" becomes "A&B"; an "&" at the very end has no letter to
        // mark and is kept.
        if (all[i] == '&' && i + 1 < all.GetLength())
            ++i;
        shown += all[i];
    }
    auto& answers = Answers();
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        if (!it->text.IsEmpty() && all.Find(it->text) < 0 && shown.Find(it->text) < 0)
            continue;
        // Copied first, since erasing invalidates the iterator. As the entry leaves the queue
        // before its action runs, a nested window cannot take it again.
        Answer a = *it;
        answers.erase(it);
        AfxGetAnsweredModalTexts().Add(all);
        // Runs once the loop is running, so that nested dialogs nest for real.
        QTimer::singleShot(0, [h, a]() {
            if (!::IsWindow(h))
                return;
            int r = a.result;
            if (a.action)
                r = a.action(CWnd::FromHandle(h));
            if (r != AFX_MODAL_KEEP_OPEN)
                EndWith(h, r);
        });
        return;
    }
    if (g_unansweredEnabled) {
        ++g_unansweredCount;
        AfxGetAnsweredModalTexts().Add(all);
        int r = g_unansweredResult;
        QTimer::singleShot(0, [h, r]() { EndWith(h, r); });
    }
}

namespace {
POINT g_lastScriptedMenuPoint = {0, 0};
} // namespace

POINT AfxGetLastScriptedMenuPoint() { return g_lastScriptedMenuPoint; }

BOOL AfxTakeScriptedMenuChoice(HMENU hMenu, POINT where, int* pnID)
{
    // Stored before the queue is looked at, so the point changes even when FALSE is returned.
    g_lastScriptedMenuPoint = where;
    if (MenuChoices().empty()) {
        if (g_unansweredEnabled) {
            ++g_unansweredCount;
            *pnID = 0;
            return TRUE;
        }
        return FALSE;
    }
    // Taken off the queue first: the choice may script further windows.
    const std::function<UINT(HMENU)> choose = std::move(MenuChoices().front());
    MenuChoices().pop_front();
    *pnID = static_cast<int>(choose(hMenu));
    return TRUE;
}
