// Helpers of the field dialog tests: pressing buttons as a user would, reading what a
// dialog shows, and keeping a picture of it.
#pragma once

#include "platform/gui/dc.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/wnd.h"
#include "tests/support/window_pictures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A button pressed as with the mouse (a radio button gets checked too).
inline void Press(CWnd* pDialog, UINT nId)
{
    HWND hButton = ::GetDlgItem(pDialog->GetSafeHwnd(), int(nId));
    ASSERT_NE(hButton, nullptr) << nId;
    ::SendMessage(hButton, BM_CLICK, 0, 0);
}

// OK pressed as the user would (the dialog exchanges and checks its data); the answer
// that keeps a scripted dialog to its own ending.
inline int PressOk(CWnd* pDialog)
{
    HWND hOk = ::GetDlgItem(pDialog->GetSafeHwnd(), IDOK);
    const int nUnanswered = AfxGetUnansweredModalCount();
    pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(hOk));
    if (AfxGetUnansweredModalCount() != nUnanswered) {
        const CStringArray& texts = AfxGetAnsweredModalTexts();
        ADD_FAILURE() << "OK was refused: " << (texts.GetSize() > 0 ? LPCTSTR(texts[texts.GetSize() - 1]) : "");
        return IDCANCEL;
    }
    return AFX_MODAL_KEEP_OPEN;
}

// A key pressed where the focus is, as the window system delivers it.
inline void PressKey(int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const char* pszText = "")
{
    QWidget* pFocus = QApplication::focusWidget();
    ASSERT_NE(pFocus, nullptr);
    QKeyEvent press(QEvent::KeyPress, nKey, modifiers, QString::fromLatin1(pszText));
    QCoreApplication::sendEvent(pFocus, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, modifiers, QString::fromLatin1(pszText));
    QCoreApplication::sendEvent(pFocus, &release);
}

inline CString ItemText(CWnd* pDialog, UINT nId)
{
    CString strText;
    pDialog->GetDlgItemText(int(nId), strText);
    return strText;
}

inline BOOL ItemEnabled(CWnd* pDialog, UINT nId)
{
    CWnd* pItem = pDialog->GetDlgItem(int(nId));
    return pItem != nullptr && pItem->IsWindowEnabled();
}

inline UINT FocusId()
{
    HWND hFocus = ::GetFocus();
    return hFocus != nullptr ? UINT(::GetDlgCtrlID(hFocus)) : 0;
}

// Presses OK expecting a message box whose text contains pszMessage; answers it with OK
// and reports the box's text, whether the dialog stayed open and where the focus went.
struct CRefusal {
    CString strBox;
    BOOL bStillOpen = FALSE;
    UINT nFocus = 0;
};

inline CRefusal PressOkExpectingRefusal(CWnd* pDialog, const char* pszMessage)
{
    CRefusal refusal;
    AfxPushModalAnswer(pszMessage, [&](CWnd* pBox) {
        pBox->GetWindowText(refusal.strBox);
        return IDOK;
    });
    const int nBefore = AfxGetModalAnswerCount();
    HWND hOk = ::GetDlgItem(pDialog->GetSafeHwnd(), IDOK);
    pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(hOk));
    refusal.bStillOpen = ::IsWindow(pDialog->GetSafeHwnd()) && ::IsWindowVisible(pDialog->GetSafeHwnd());
    refusal.nFocus = FocusId();
    if (AfxGetModalAnswerCount() == nBefore) {
        // The box never came: take the answer back.
        AfxClearModalAnswers();
        refusal.strBox = "(no message)";
    }
    return refusal;
}

// Every visible text control of the dialog shows its whole text: a static, button or
// check box is wide and high enough for its text in the dialog's font.
inline std::vector<std::string> ClippedTexts(CWnd* pDialog)
{
    std::vector<std::string> clipped;
    CDC* pDC = pDialog->GetDC();
    CFont* pOld = pDC->SelectObject(pDialog->GetFont());
    for (CWnd* pChild = pDialog->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        if (!pChild->IsWindowVisible())
            continue;
        char szClass[32] = "";
        ::GetClassName(pChild->GetSafeHwnd(), szClass, sizeof(szClass));
        CString strClass(szClass);
        if (strClass.CompareNoCase("STATIC") != 0 && strClass.CompareNoCase("BUTTON") != 0)
            continue;
        const DWORD dwStyle = pChild->GetStyle();
        const DWORD dwType = dwStyle & 0x0F;
        if (strClass.CompareNoCase("BUTTON") == 0 && (dwType == BS_GROUPBOX || dwType == BS_OWNERDRAW))
            continue;
        CString strText;
        pChild->GetWindowText(strText);
        strText.Replace("&", "");
        if (strText.IsEmpty())
            continue;
        CRect rc;
        pChild->GetClientRect(&rc);
        const BOOL bBoxOrRadio =
            strClass.CompareNoCase("BUTTON") == 0 && dwType != BS_PUSHBUTTON && dwType != BS_DEFPUSHBUTTON;
        // The check mark of a check box or radio button takes about a line's height.
        const int nMark = bBoxOrRadio ? rc.Height() + 4 : 0;
        CRect rcText(0, 0, rc.Width() - nMark, 0);
        const UINT nLines = strClass.CompareNoCase("STATIC") == 0 ? DT_WORDBREAK : DT_SINGLELINE;
        pDC->DrawText(strText, &rcText, DT_CALCRECT | nLines | DT_NOPREFIX);
        if (rcText.Width() > rc.Width() - nMark || rcText.Height() > rc.Height() + 1)
            clipped.push_back(std::string(strText) + " (" + std::to_string(pChild->GetDlgCtrlID()) + ")");
    }
    pDC->SelectObject(pOld);
    pDialog->ReleaseDC(pDC);
    return clipped;
}

// Keeps the dialog's picture under the name and checks it shows something and that no
// text is clipped.
inline void KeepPicture(CWnd* pDialog, const std::string& strName)
{
    QImage picture = GrabPicture(*pDialog, strName);
    EXPECT_FALSE(picture.isNull()) << strName;
    if (!picture.isNull()) {
        EXPECT_GT(InkPixels(picture, picture.rect()), 200) << strName;
    }
    const std::vector<std::string> clipped = ClippedTexts(pDialog);
    EXPECT_TRUE(clipped.empty()) << strName << ": " << (clipped.empty() ? "" : clipped.front());
}
