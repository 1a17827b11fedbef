/*
 * Carries out the edit control's messages on a Qt widget: a QLineEdit for a single line, a
 * QPlainTextEdit for ES_MULTILINE. CEdit's methods send messages, EditImpl::DefProc answers them
 * from the widget, and the widget's textChanged signal comes back through Changed, which notifies
 * the parent. The text lives in the widget with "\n" breaks, while callers see "\r\n", so text and
 * positions are converted on the way in and out. A counter, m_inSet, tells text set by the program
 * from typing, which decides the modified flag and the length limit.
 */
#include "platform/gui/controls_qt.h"
#include "platform/gui/edit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

IMPLEMENT_DYNAMIC(CEdit, CWnd)

namespace {

// QPlainTextEdit keeps its first visible block protected.
class PlainTextEdit : public QPlainTextEdit {
public:
    // A block is one paragraph of the text, so this number matches the line indexes that
    // EditImpl::Lines yields, even when long lines are wrapped on screen.
    int firstVisibleBlockPublic() const { return firstVisibleBlock().blockNumber(); }

    // As on Windows, an edit without ES_NOHIDESEL shows its selection only while it
    // has the focus (the selection itself stays).
    void SetHideSelection(bool hide)
    {
        m_hideSelection = hide;
        HideSelectionWithoutFocus();
    }

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        // The palette is worked out again at each loss of focus, so the text colour it copies is
        // the current one, and it is in place before the base class handles the event.
        HideSelectionWithoutFocus();
        QPlainTextEdit::focusOutEvent(event);
    }

private:
    // Without the focus the text control paints the selection in the inactive
    // colours: none, and the text in its own colour.
    void HideSelectionWithoutFocus()
    {
        if (!m_hideSelection)
            return;
        QPalette shown = palette();
        shown.setColor(QPalette::Inactive, QPalette::Highlight, QColor(Qt::transparent));
        shown.setColor(QPalette::Inactive, QPalette::HighlightedText, shown.color(QPalette::Active, QPalette::Text));
        // Setting an equal palette would still cost a needless update, so it is set only when it
        // differs.
        if (shown != palette())
            setPalette(shown);
    }

    bool m_hideSelection = false;
};

// Windows keeps "\r\n" line breaks in multi-line edits; Qt keeps "\n".
QString ToQtText(const CString& text)
{
    QString s = AfxToQString(text);
    s.replace("\r\n", "\n");
    return s;
}

// For multi-line text the input must hold bare "\n" breaks, as toPlainText returns them; an
// existing "\r\n" would become "\r\r\n". "a\nb", 3 characters, comes out as "a\r\nb", 4
// characters.
CString FromQtText(const QString& s, bool multiLine)
{
    QString t = s;
    if (multiLine)
        t.replace("\n", "\r\n");
    return AfxFromQString(t);
}

// Exactly one of m_line and m_text is set, chosen in the constructor and kept for the object's
// life; m_widget points to the same widget. The methods test m_line or m_text for null to pick the
// branch.
class EditImpl : public ControlImpl {
public:
    explicit EditImpl(WindowRecord& rec) : m_hWnd(rec.hwnd)
    {
        m_multi = (rec.style & ES_MULTILINE) != 0;
        if (m_multi) {
            m_text = new PlainTextEdit;
            m_text->SetHideSelection((rec.style & ES_NOHIDESEL) == 0);
            // Tab moves the focus on instead of being typed into the text.
            m_text->setTabChangesFocus(true);
            // Either horizontal scrolling style turns wrapping off; without them, lines wrap at
            // the widget's width.
            m_text->setLineWrapMode((rec.style & ES_AUTOHSCROLL) || (rec.style & WS_HSCROLL)
                                        ? QPlainTextEdit::NoWrap
                                        : QPlainTextEdit::WidgetWidth);
            m_text->setVerticalScrollBarPolicy((rec.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                        : Qt::ScrollBarAlwaysOff);
            m_text->setHorizontalScrollBarPolicy((rec.style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                          : Qt::ScrollBarAlwaysOff);
            m_widget = m_text;
            // The widget is the context of the connection, so the connection ends with the widget,
            // not with this object. This object must therefore be alive whenever the widget can
            // still change its text.
            QObject::connect(m_text, &QPlainTextEdit::textChanged, m_text, [this]() { Changed(); });
        } else {
            m_line = new QLineEdit;
            m_widget = m_line;
            QObject::connect(m_line, &QLineEdit::textChanged, m_line, [this]() { Changed(); });
        }
        // Without WS_TABSTOP the control still takes the focus by a click, but Tab passes it by.
        m_widget->setFocusPolicy((rec.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        ApplyStyle(rec);
        SetText(rec.text);
        m_modified = false;
    }

    QWidget* Widget() override { return m_widget; }

    // Runs on each textChanged signal. With m_inSet at 0 the change counts as typing; above 0 it
    // comes from SetText or RestoreText. SetText still notifies the parent, but neither marks the
    // text modified nor meets the limit.
    void Changed()
    {
        // RestoreText changes the widget and so re-enters here; without this exit, undoing a
        // refused change would send EN_UPDATE and EN_CHANGE.
        if (m_inSet > 0 && m_silent)
            return;
        if (m_inSet == 0)
            m_modified = true;
        // No notifications go out until the record is marked as created, which covers text set
        // while the window is still being built.
        WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
        if (rec == nullptr || !rec->created)
            return;
        // The limit holds for typing only; the program may set longer texts.
        if (m_inSet == 0 && m_limit > 0 && AfxFromQString(Text()).GetLength() > m_limit) {
            // Both are needed: m_silent stops the nested call at the top, and m_inSet marks the
            // change as not typed. With a limit of 3, typing "d" after "abc" gives "abcd", which
            // is put back to "abc"; the parent then gets EN_MAXTEXT and no EN_CHANGE.
            m_silent = true;
            ++m_inSet;
            RestoreText();
            --m_inSet;
            m_silent = false;
            AfxNotifyParent(*rec, EN_MAXTEXT);
            return;
        }
        // Stored before the parent is told, so that a handler which changes the text again starts
        // from an up-to-date m_lastText.
        m_lastText = Text();
        AfxNotifyParent(*rec, EN_UPDATE);
        // A handler of EN_UPDATE may destroy the window, so the handle is checked before the
        // record is used again.
        if (::IsWindow(m_hWnd))
            AfxNotifyParent(*rec, EN_CHANGE);
    }

    // Brings the widget in line with the style bits, at creation and after later style changes.
    // For multi-line edits only the read-only state is renewed; wrapping, scroll bars and
    // selection hiding are fixed in the constructor.
    void ApplyStyle(WindowRecord& rec)
    {
        bool ro = (rec.style & ES_READONLY) != 0;
        if (m_line != nullptr) {
            m_line->setReadOnly(ro);
            m_line->setEchoMode((rec.style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
            Qt::Alignment a = (rec.style & ES_RIGHT)    ? Qt::AlignRight
                              : (rec.style & ES_CENTER) ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
            m_line->setAlignment(a | Qt::AlignVCenter);
            m_line->setFrame((rec.style & WS_BORDER) || (rec.exStyle & WS_EX_CLIENTEDGE));
        } else {
            m_text->setReadOnly(ro);
        }
    }

    void StyleChanged(WindowRecord& rec) override { ApplyStyle(rec); }

    CString GetText() const
    {
        return m_line != nullptr ? AfxFromQString(m_line->text()) : FromQtText(m_text->toPlainText(), true);
    }

    // Puts in text from the program. setText and setPlainText emit textChanged before they return,
    // so raising m_inSet around them is enough for Changed to know the source. A counter rather
    // than a flag keeps this right when a parent's handler sets the text again from within.
    void SetText(const CString& text)
    {
        ++m_inSet;
        if (m_line != nullptr) {
            m_line->setText(AfxToQString(text));
        } else {
            m_text->setPlainText(ToQtText(text));
        }
        --m_inSet;
        // Needed even though Changed stores it too, because Changed returns early while the window
        // is not yet created.
        m_lastText = Text();
    }

    QString Text() const { return m_line != nullptr ? m_line->text() : m_text->toPlainText(); }

    // Puts back the text before the last typing, keeping the caret.
    void RestoreText()
    {
        if (m_line != nullptr) {
            // setText moves the caret to the end, so its place is saved first and then capped to
            // the shorter old text.
            int pos = static_cast<int>(m_line->cursorPosition());
            m_line->setText(m_lastText);
            m_line->setCursorPosition(std::min(pos, static_cast<int>(m_lastText.size())));
        } else {
            m_text->setPlainText(m_lastText);
        }
    }

    void TextChanged(WindowRecord& rec) override
    {
        SetText(rec.text);
        m_modified = false;
    }

    int Length() const { return GetText().GetLength(); }

    // Yields start and end in the caller's positions, with start never above end, whichever way
    // the user selected. With nothing selected, both are the caret.
    void GetSelection(int& start, int& end) const
    {
        if (m_line != nullptr) {
            // selectionStart gives -1 without a selection, hence the separate branch for the
            // caret.
            if (m_line->hasSelectedText()) {
                start = static_cast<int>(m_line->selectionStart());
                end = start + static_cast<int>(m_line->selectedText().size());
            } else {
                start = end = static_cast<int>(m_line->cursorPosition());
            }
            return;
        }
        QTextCursor c = m_text->textCursor();
        start = ToWinPos(c.selectionStart());
        end = ToWinPos(c.selectionEnd());
    }

    // Positions in multi-line text count "\r\n" as two characters.
    int ToWinPos(int qtPos) const
    {
        // Each break before the position adds one for its "\r". In "ab\ncd" the "c" is at 3 in Qt
        // and at 4 for the caller.
        QString t = m_text->toPlainText().left(qtPos);
        return qtPos + static_cast<int>(t.count('\n'));
    }
    // The reverse of ToWinPos, walking the text until winPos is reached. In "ab\ncd", 4 gives 3;
    // 3, which falls between "\r" and "\n", also gives 3, just after the break. A position past
    // the end gives the end of the text.
    int ToQtPos(int winPos) const
    {
        QString t = m_text->toPlainText();
        int q = 0, w = 0;
        while (q < t.size() && w < winPos) {
            w += t[q] == '\n' ? 2 : 1;
            ++q;
        }
        return q;
    }

    // Takes the caller's positions and fits them to the text: a negative or too large end means
    // the end, and a too large start is cut to it. For "hello", 0 and -1 select 0 to 5, the whole
    // text. With a negative start the given end is ignored and the caret stays where it is.
    void SetSelection(int start, int end)
    {
        int len = Length();
        if (start < 0) {
            // -1 removes the selection
            start = end = (m_line != nullptr ? static_cast<int>(m_line->cursorPosition())
                                             : ToWinPos(m_text->textCursor().position()));
        }
        if (end < 0 || end > len)
            end = len;
        if (start > len)
            start = len;
        if (m_line != nullptr) {
            // A start above the end gives a negative length, which QLineEdit takes as a selection
            // running backwards.
            m_line->setSelection(start, end - start);
            return;
        }
        QTextCursor c = m_text->textCursor();
        // The first call sets the anchor and the second drags the caret away from it; in the other
        // order the selection would be lost.
        c.setPosition(ToQtPos(start));
        c.setPosition(ToQtPos(end), QTextCursor::KeepAnchor);
        m_text->setTextCursor(c);
    }

    // Splits at the text's own breaks, not where the display wraps. Empty text gives one empty
    // line, so the line count is at least 1.
    QStringList Lines() const
    {
        if (m_line != nullptr)
            return QStringList{m_line->text()};
        return m_text->toPlainText().split('\n');
    }

    // Answers a message by filling result and returning true; false leaves it unhandled, for the
    // caller to deal with.
    bool DefProc(WindowRecord& rec, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (msg) {
            case WM_SETTEXT:
                rec.text = lParam != 0 ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
                SetText(rec.text);
                m_modified = false;
                result = TRUE;
                return true;
            // Reads the widget rather than rec.text, because typing changes only the widget here.
            case WM_GETTEXT: result = AfxCopyText(GetText(), wParam, lParam); return true;
            case WM_GETTEXTLENGTH: result = Length(); return true;
            case WM_GETDLGCODE: {
                result = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
                // A multi-line edit that takes Enter as a new line keeps Enter from the
                // dialog, and only Enter: Tab still moves on and Esc still cancels.
                const MSG* key = reinterpret_cast<const MSG*>(lParam);
                // A null lParam means the question is not about a particular key, and is answered
                // as for Enter.
                if (m_multi && (rec.style & ES_WANTRETURN) &&
                    (key == nullptr || key->message != WM_KEYDOWN || key->wParam == VK_RETURN))
                    result |= DLGC_WANTALLKEYS;
                return true;
            }
            case EM_GETSEL: {
                int s, e;
                GetSelection(s, e);
                if (wParam != 0)
                    *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s);
                if (lParam != 0)
                    *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(e);
                // The packed result keeps 16 bits of each position; the full values go out through
                // the two optional pointers.
                result = MAKELRESULT(s, e);
                return true;
            }
            case EM_SETSEL:
                SetSelection(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
                result = 0;
                return true;
            case EM_REPLACESEL: {
                CString t = lParam != 0 ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
                // m_inSet is left at 0, so the insertion counts as typing: it sets the modified
                // flag and is taken back whole if it passes the limit.
                if (m_line != nullptr)
                    m_line->insert(AfxToQString(t));
                else
                    m_text->insertPlainText(ToQtText(t));
                result = 0;
                return true;
            }
            case EM_LIMITTEXT:
                // LimitText and SetLimitText both arrive here, as EM_SETLIMITTEXT is the Win32
                // API's other name for the same message number. 0 turns the check in Changed off,
                // and EM_GETLIMITTEXT then reports 30000.
                m_limit = static_cast<int>(wParam);
                result = 0;
                return true;
            case EM_GETLIMITTEXT: result = m_limit > 0 ? m_limit : 30000; return true;
            case EM_SETREADONLY:
                // The bit is changed in the record first because ApplyStyle reads it from there; a
                // later style change then keeps the read-only state.
                if (wParam)
                    rec.style |= ES_READONLY;
                else
                    rec.style &= ~static_cast<DWORD>(ES_READONLY);
                ApplyStyle(rec);
                result = TRUE;
                return true;
            case EM_GETMODIFY: result = m_modified ? TRUE : FALSE; return true;
            case EM_SETMODIFY:
                m_modified = wParam != 0;
                result = 0;
                return true;
            case EM_GETLINECOUNT: result = Lines().size(); return true;
            case EM_LINEINDEX: {
                QStringList lines = Lines();
                int line = static_cast<int>(static_cast<INT_PTR>(wParam));
                if (line < 0) {
                    int s, e;
                    GetSelection(s, e);
                    result = 0;
                    int pos = 0;
                    for (const QString& l : lines) {
                        // The 2 stands for "\r\n". With lines "ab" and "cd" the second starts at
                        // 4, so a selection start of 3 gives 0 and one of 4 gives 4.
                        int next = pos + static_cast<int>(AfxFromQString(l).GetLength()) + 2;
                        if (s < next)
                            break;
                        pos = next;
                    }
                    result = pos;
                    return true;
                }
                if (line >= lines.size()) {
                    result = -1;
                    return true;
                }
                int pos = 0;
                for (int i = 0; i < line; ++i)
                    pos += AfxFromQString(lines[i]).GetLength() + 2;
                result = pos;
                return true;
            }
            case EM_LINEFROMCHAR: {
                int ch = static_cast<int>(static_cast<INT_PTR>(wParam));
                if (ch < 0) {
                    int e;
                    GetSelection(ch, e);
                }
                QStringList lines = Lines();
                int pos = 0;
                for (int i = 0; i < lines.size(); ++i) {
                    int next = pos + AfxFromQString(lines[i]).GetLength() + 2;
                    if (ch < next) {
                        result = i;
                        return true;
                    }
                    pos = next;
                }
                result = static_cast<LRESULT>(lines.size()) - 1;
                return true;
            }
            case EM_LINELENGTH: {
                int ch = static_cast<int>(static_cast<INT_PTR>(wParam));
                QStringList lines = Lines();
                int pos = 0;
                for (const QString& l : lines) {
                    int len = AfxFromQString(l).GetLength();
                    // The position just after a line's last character still belongs to it. With
                    // "ab" and "cd", 2 gives the length of "ab"; 7, past the end, gives 0.
                    if (ch < 0 || ch <= pos + len) {
                        result = len;
                        return true;
                    }
                    pos += len + 2;
                }
                result = 0;
                return true;
            }
            case EM_GETLINE: {
                QStringList lines = Lines();
                int line = static_cast<int>(wParam);
                if (line < 0 || line >= lines.size() || lParam == 0) {
                    result = 0;
                    return true;
                }
                CString t = AfxFromQString(lines[line]);
                auto* buf = reinterpret_cast<LPTSTR>(lParam);
                // The caller puts the buffer's size into its first two bytes, which the copy below
                // overwrites, so it must be read first. No terminating null is written: the caller
                // has to use the returned count.
                int max = *reinterpret_cast<WORD*>(buf);
                int n = std::min(max, t.GetLength());
                std::memcpy(buf, static_cast<LPCTSTR>(t), static_cast<size_t>(n));
                result = n;
                return true;
            }
            case EM_CANUNDO:
                result = m_line != nullptr ? m_line->isUndoAvailable() : m_text->document()->isUndoAvailable();
                return true;
            case EM_UNDO:
            case WM_UNDO:
                if (m_line != nullptr)
                    m_line->undo();
                else
                    m_text->undo();
                result = TRUE;
                return true;
            case EM_EMPTYUNDOBUFFER:
                if (m_text != nullptr)
                    m_text->document()->clearUndoRedoStacks();
                result = 0;
                return true;
            case EM_SETPASSWORDCHAR:
                if (m_line != nullptr)
                    m_line->setEchoMode(wParam != 0 ? QLineEdit::Password : QLineEdit::Normal);
                // The character is kept for EM_GETPASSWORDCHAR; what shows on screen is the mask
                // of Qt's Password mode.
                m_passwordChar = static_cast<TCHAR>(wParam);
                result = 0;
                return true;
            case EM_GETPASSWORDCHAR: result = static_cast<unsigned char>(m_passwordChar); return true;
            case EM_GETFIRSTVISIBLELINE:
                result = m_text != nullptr ? m_text->firstVisibleBlockPublic() : 0;
                return true;
            case EM_LINESCROLL:
                // This scroll bar counts in lines, so lParam is added as it is; a negative value
                // scrolls up, and setValue keeps the sum within the bar's range.
                if (m_text != nullptr)
                    m_text->verticalScrollBar()->setValue(m_text->verticalScrollBar()->value() +
                                                          static_cast<int>(lParam));
                result = TRUE;
                return true;
            case EM_SCROLLCARET:
                if (m_text != nullptr)
                    m_text->ensureCursorVisible();
                result = TRUE;
                return true;
            case EM_SETTABSTOPS:
            case EM_SETMARGINS: result = TRUE; return true;
            case WM_CUT:
                if (m_line != nullptr)
                    m_line->cut();
                else
                    m_text->cut();
                result = 0;
                return true;
            case WM_COPY:
                if (m_line != nullptr)
                    m_line->copy();
                else
                    m_text->copy();
                result = 0;
                return true;
            case WM_PASTE:
                if (m_line != nullptr)
                    m_line->paste();
                else
                    m_text->paste();
                result = 0;
                return true;
            case WM_CLEAR:
                if (m_line != nullptr)
                    m_line->del();
                else
                    m_text->textCursor().removeSelectedText();
                result = 0;
                return true;
            default: return false;
        }
    }

    void FocusChanged(WindowRecord& rec, bool in) override { AfxNotifyParent(rec, in ? EN_SETFOCUS : EN_KILLFOCUS); }

private:
    HWND m_hWnd;
    bool m_multi = false;
    QLineEdit* m_line = nullptr;
    QWidget* m_widget = nullptr;
    int m_limit = 0;
    int m_inSet = 0;
    QString m_lastText;
    bool m_silent = false;
    bool m_modified = false;
    TCHAR m_passwordChar = 0;

    PlainTextEdit* m_text = nullptr;
};

} // namespace

// Nothing here deletes the object; it passes to the caller.
ControlImpl* AfxCreateEditImpl(WindowRecord& rec) { return new EditImpl(rec); }

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

// Uses the pointer form of EM_GETSEL, which has no 16-bit limit. The zeros make an unanswered
// message read as a caret at 0.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    DWORD s = 0, e = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    nStartChar = static_cast<int>(s);
    nEndChar = static_cast<int>(e);
}

int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const
{
    // The size travels in the buffer's first two bytes, so a smaller buffer could not even hold
    // the request.
    if (lpszBuffer == nullptr || nMaxLength < 2)
        return 0;
    *reinterpret_cast<WORD*>(lpszBuffer) = static_cast<WORD>(nMaxLength);
    return static_cast<int>(SendMessage(EM_GETLINE, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}

void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll)
{
    SendMessage(EM_SETSEL, LOWORD(dwSelection), HIWORD(dwSelection));
    if (!bNoScroll)
        SendMessage(EM_SCROLLCARET);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    // The cast through INT_PTR keeps the sign, so -1 arrives as -1 and removes the selection.
    SendMessage(EM_SETSEL, static_cast<WPARAM>(static_cast<INT_PTR>(nStartChar)), nEndChar);
    // Sent after EM_SETSEL, since it scrolls to the caret which that message has just placed.
    if (!bNoScroll)
        SendMessage(EM_SCROLLCARET);
}
