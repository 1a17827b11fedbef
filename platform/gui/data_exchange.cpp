#include "platform/gui/data_exchange.h"

#include "platform/core/c_locale.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_idLastControl(0), m_bEditLastControl(FALSE)
{}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND h = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
    m_idLastControl = static_cast<UINT>(nIDC);
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND h = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail()
{
    if (!m_bSaveAndValidate) {
        // Loading failed: nothing to point at.
        AfxThrowUserException();
    }
    HWND h = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), static_cast<int>(m_idLastControl));
    if (h != nullptr) {
        ::SetFocus(h);
        if (m_bEditLastControl)
            ::SendMessage(h, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

namespace {

CString GetText(HWND h)
{
    CString s;
    if (h != nullptr)
        CWnd::FromHandle(h)->GetWindowText(s);
    return s;
}

void FailWith(CDataExchange* pDX, LPCTSTR text)
{
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    pDX->Fail();
}

bool ParseLong(const CString& text, long long& out, bool allowSign)
{
    CString t = text;
    t.Trim();
    if (t.IsEmpty())
        return false;
    const char* p = t;
    if (!allowSign && *p == '-')
        return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(p, &end, 10);
    return errno == 0 && end != nullptr && *end == '\0';
}

template <typename T>
void TextInteger(CDataExchange* pDX, int nIDC, T& value, long long minV, long long maxV, bool isSigned)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseLong(GetText(h), v, isSigned) || v < minV || v > maxV)
            FailWith(pDX, "Enter an integer.");
        value = static_cast<T>(v);
    } else {
        CString s;
        if (isSigned)
            s.Format("%lld", static_cast<long long>(value));
        else
            s.Format("%llu", static_cast<unsigned long long>(value));
        ::SetWindowText(h, s);
    }
}

template <typename T>
void TextFloat(CDataExchange* pDX, int nIDC, T& value, int digits)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        CString t = GetText(h);
        t.Trim();
        char* end = nullptr;
        errno = 0;
        double d = t.IsEmpty() ? 0 : AfxStrToD(t, &end);
        if (t.IsEmpty() || errno != 0 || end == nullptr || *end != '\0' || !std::isfinite(d))
            FailWith(pDX, "Please enter a number.");
        value = static_cast<T>(d);
    } else {
        CString s;
        s.Format("%.*g", digits, static_cast<double>(value));
        ::SetWindowText(h, s);
    }
}

} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = GetText(h);
    else
        ::SetWindowText(h, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { TextInteger(pDX, nIDC, value, INT32_MIN, INT32_MAX, true); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { TextInteger(pDX, nIDC, value, 0, UINT32_MAX, false); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { TextInteger(pDX, nIDC, value, INT32_MIN, INT32_MAX, true); }
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) { TextInteger(pDX, nIDC, value, INT16_MIN, INT16_MAX, true); }
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { TextInteger(pDX, nIDC, value, 0, 255, false); }
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { TextFloat(pDX, nIDC, value, 15); }
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { TextFloat(pDX, nIDC, value, 6); }

void DDX_Text(CDataExchange* pDX, int nIDC, LPTSTR value, int nMaxLen)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        ::GetWindowText(h, value, nMaxLen);
    } else {
        ::SetWindowText(h, value);
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(h, BM_GETCHECK, 0, 0));
    else
        ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (h == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        value = -1;
    // The group runs from this button to the next control with WS_GROUP.
    int index = 0;
    HWND c = h;
    do {
        if (::SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessage(c, BM_GETCHECK, 0, 0) != 0)
                    value = index;
            } else {
                ::SendMessage(c, BM_SETCHECK, index == value ? 1 : 0, 0);
            }
            ++index;
        }
        c = ::GetWindow(c, GW_HWNDNEXT);
    } while (c != nullptr && !(::GetWindowLong(c, GWL_STYLE) & WS_GROUP));
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        int i = static_cast<int>(::SendMessage(h, LB_GETCURSEL, 0, 0));
        value.Empty();
        if (i != LB_ERR) {
            int n = static_cast<int>(::SendMessage(h, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
            std::vector<char> buf(static_cast<size_t>(n) + 1, '\0');
            ::SendMessage(h, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
            value = buf.data();
        }
    } else {
        if (::SendMessage(h, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value))) == LB_ERR)
            ::SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
}

void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        DDX_LBString(pDX, nIDC, value);
    } else {
        int i = static_cast<int>(::SendMessage(h, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value))));
        ::SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(h, LB_GETCURSEL, 0, 0));
    else
        ::SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = GetText(h);
    } else {
        if (::SendMessage(h, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value))) == CB_ERR)
            ::SetWindowText(h, value);
    }
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = GetText(h);
    } else {
        int i = static_cast<int>(::SendMessage(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value))));
        if (i == CB_ERR)
            ::SetWindowText(h, value);
        else
            ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0));
    else
        ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(h, SBM_GETPOS, 0, 0));
    else
        ::SendMessage(h, SBM_SETPOS, static_cast<WPARAM>(value), TRUE);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd != nullptr)
        return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (h == nullptr || !rControl.SubclassWindow(h))
        AfxThrowNotSupportedException();
}

// ---------------------------------------------------------------- validation
namespace {
template <typename T>
void MinMax(CDataExchange* pDX, T value, T minVal, T maxVal, const char* fmt)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString msg;
    msg.Format(fmt, minVal, maxVal);
    FailWith(pDX, msg);
}
} // namespace

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        CString msg;
        msg.Format("Please enter no more than %d characters.", nChars);
        FailWith(pDX, msg);
    } else if (!pDX->m_bSaveAndValidate && pDX->m_idLastControl != 0 && pDX->m_bEditLastControl) {
        ::SendMessage(::GetDlgItem(pDX->m_pDlgWnd->GetSafeHwnd(), static_cast<int>(pDX->m_idLastControl)), EM_LIMITTEXT,
                      static_cast<WPARAM>(nChars), 0);
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int v, int a, int b)
{
    MinMax(pDX, v, a, b, "Enter an integer between %d and %d.");
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT v, UINT a, UINT b)
{
    MinMax(pDX, v, a, b, "Enter an integer between %u and %u.");
}
void DDV_MinMaxLong(CDataExchange* pDX, long v, long a, long b)
{
    MinMax(pDX, v, a, b, "Enter an integer between %ld and %ld.");
}
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD v, DWORD a, DWORD b)
{
    MinMax(pDX, v, a, b, "Enter an integer between %u and %u.");
}
void DDV_MinMaxShort(CDataExchange* pDX, short v, short a, short b)
{
    MinMax(pDX, static_cast<int>(v), static_cast<int>(a), static_cast<int>(b), "Enter an integer between %d and %d.");
}
void DDV_MinMaxByte(CDataExchange* pDX, BYTE v, BYTE a, BYTE b)
{
    MinMax(pDX, static_cast<int>(v), static_cast<int>(a), static_cast<int>(b), "Enter an integer between %d and %d.");
}
void DDV_MinMaxDouble(CDataExchange* pDX, const double& v, double a, double b)
{
    MinMax(pDX, v, a, b, "Please enter a number between %g and %g.");
}
void DDV_MinMaxFloat(CDataExchange* pDX, const float& v, float a, float b)
{
    MinMax(pDX, static_cast<double>(v), static_cast<double>(a), static_cast<double>(b),
           "Please enter a number between %g and %g.");
}
