#include "platform/gui/print_dialog.h"

#include "platform/gui/combo_box.h"
#include "platform/gui/dialog.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/printers.h"

#include "platform/core/system_profile.h"

#include <cstring>

namespace {

DWORD g_lastError = 0;

HGLOBAL MakeDevNames(const PrinterDescription& p)
{
    CString driver = p.driver, device = p.name, port = p.port;
    SIZE_T size =
        sizeof(DEVNAMES) + static_cast<SIZE_T>(driver.GetLength() + device.GetLength() + port.GetLength() + 3);
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* dn = static_cast<DEVNAMES*>(::GlobalLock(h));
    char* base = reinterpret_cast<char*>(dn);
    WORD off = sizeof(DEVNAMES);
    dn->wDriverOffset = off;
    std::strcpy(base + off, driver);
    off = static_cast<WORD>(off + driver.GetLength() + 1);
    dn->wDeviceOffset = off;
    std::strcpy(base + off, device);
    off = static_cast<WORD>(off + device.GetLength() + 1);
    dn->wOutputOffset = off;
    std::strcpy(base + off, port);
    dn->wDefault = p.isDefault ? DN_DEFAULTPRN : 0;
    ::GlobalUnlock(h);
    return h;
}

CString DevNamesPart(HGLOBAL h, int which)
{
    if (h == nullptr)
        return CString();
    auto* dn = static_cast<const DEVNAMES*>(::GlobalLock(h));
    WORD off = which == 0 ? dn->wDriverOffset : which == 1 ? dn->wDeviceOffset : dn->wOutputOffset;
    CString s = reinterpret_cast<const char*>(dn) + off;
    ::GlobalUnlock(h);
    return s;
}

// The printer's current settings in a new block, merged with `in` when given.
HGLOBAL MakeDevMode(const CString& printer, const DEVMODE* in)
{
    LPSTR name = const_cast<LPSTR>(static_cast<LPCTSTR>(printer));
    LONG size = ::DocumentProperties(nullptr, nullptr, name, nullptr, nullptr, 0);
    if (size <= 0)
        return nullptr;
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(size));
    auto* dm = static_cast<DEVMODE*>(::GlobalLock(h));
    LONG r = ::DocumentProperties(nullptr, nullptr, name, dm, const_cast<DEVMODE*>(in),
                                  DM_OUT_BUFFER | (in != nullptr ? DM_IN_BUFFER : 0));
    if (r < 0 && in != nullptr)
        r = ::DocumentProperties(nullptr, nullptr, name, dm, nullptr, DM_OUT_BUFFER);
    ::GlobalUnlock(h);
    if (r < 0) {
        ::GlobalFree(h);
        return nullptr;
    }
    return h;
}

// Margins are kept in hundredths of a millimetre or thousandths of an inch
// and shown in millimetres or inches, with the locale's decimal separator.
struct MarginUnit {
    int perUnit;  // stored units in one shown unit: 100 or 1000
    int decimals; // decimals shown: 2 or 3
    const char* name;
};

MarginUnit MarginUnitOf(DWORD flags)
{
    if (flags & PSD_INHUNDREDTHSOFMILLIMETERS)
        return {100, 2, "millimeters"};
    return {1000, 3, "inches"};
}

char DecimalSeparator()
{
    char text[8] = "";
    ::GetProfileString("intl", "sDecimal", ".", text, sizeof text);
    return text[0] != '\0' ? text[0] : '.';
}

CString MarginText(LONG value, const MarginUnit& unit)
{
    CString text;
    text.Format("%d", static_cast<int>(value / unit.perUnit));
    LONG fraction = value % unit.perUnit;
    if (fraction != 0) {
        CString digits;
        digits.Format("%0*d", unit.decimals, static_cast<int>(fraction));
        digits.TrimRight('0');
        text += DecimalSeparator();
        text += digits;
    }
    return text;
}

// Reads a margin typed in the shown unit ("25.4", "25,4" where the locale
// writes so, "1"); FALSE for anything else.
BOOL ParseMargin(const CString& typed, const MarginUnit& unit, LONG* value)
{
    CString text = typed;
    text.Trim();
    LONG whole = 0, fraction = 0;
    int digits = 0, i = 0;
    bool any = false;
    for (; i < text.GetLength() && text[i] >= '0' && text[i] <= '9'; ++i, any = true)
        if ((whole = whole * 10 + (text[i] - '0')) > 100000)
            return FALSE;
    if (i < text.GetLength() && (text[i] == DecimalSeparator() || text[i] == '.')) {
        for (++i; i < text.GetLength() && text[i] >= '0' && text[i] <= '9'; ++i, any = true)
            if (digits < unit.decimals) {
                fraction = fraction * 10 + (text[i] - '0');
                ++digits;
            }
    }
    if (!any || i != text.GetLength())
        return FALSE;
    for (; digits < unit.decimals; ++digits)
        fraction *= 10;
    *value = whole * unit.perUnit + fraction;
    return TRUE;
}

int FindPrinter(const std::vector<PrinterDescription>& list, const CString& name)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name)
            return static_cast<int>(i);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].isDefault)
            return static_cast<int>(i);
    return list.empty() ? -1 : 0;
}

// The printer list of both dialogs, with the current printer chosen.
void FillPrinters(CWnd* pDlg, const std::vector<PrinterDescription>& printers, int current)
{
    CComboBox* pCombo = static_cast<CComboBox*>(pDlg->GetDlgItem(IDC_PD_PRINTER));
    for (const PrinterDescription& p : printers)
        pCombo->AddString(p.name);
    pCombo->SetCurSel(current);
}

class CPrintDlgWnd : public CDialog {
public:
    std::vector<PrinterDescription> m_printers;
    int m_printer = 0;
    PRINTDLG* m_pd = nullptr;
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        FillPrinters(this, m_printers, m_printer);
        if (!(m_pd->Flags & PD_PRINTSETUP)) {
            CheckRadioButton(IDC_PD_ALL, IDC_PD_PAGES,
                             (m_pd->Flags & PD_PAGENUMS)    ? IDC_PD_PAGES
                             : (m_pd->Flags & PD_SELECTION) ? IDC_PD_SELECTION
                                                            : IDC_PD_ALL);
            SetDlgItemInt(IDC_PD_FROM, m_pd->nFromPage ? m_pd->nFromPage : m_pd->nMinPage);
            SetDlgItemInt(IDC_PD_TO, m_pd->nToPage ? m_pd->nToPage : m_pd->nMaxPage);
            SetDlgItemInt(IDC_PD_COPIES, m_pd->nCopies ? m_pd->nCopies : 1);
            GetDlgItem(IDC_PD_PAGES)->EnableWindow(!(m_pd->Flags & PD_NOPAGENUMS));
            GetDlgItem(IDC_PD_SELECTION)->EnableWindow(!(m_pd->Flags & PD_NOSELECTION));
        }
        CenterWindow();
        return TRUE;
    }
    void OnOK() override
    {
        m_printer = static_cast<CComboBox*>(GetDlgItem(IDC_PD_PRINTER))->GetCurSel();
        if (!(m_pd->Flags & PD_PRINTSETUP)) {
            m_pd->Flags &= ~static_cast<DWORD>(PD_PAGENUMS | PD_SELECTION);
            if (IsDlgButtonChecked(IDC_PD_PAGES)) {
                BOOL ok1 = FALSE, ok2 = FALSE;
                UINT from = GetDlgItemInt(IDC_PD_FROM, &ok1, FALSE);
                UINT to = GetDlgItemInt(IDC_PD_TO, &ok2, FALSE);
                // A page range outside the document's pages is refused here.
                if (!ok1 || !ok2 || from > to || from < m_pd->nMinPage || to > m_pd->nMaxPage) {
                    CString msg;
                    msg.Format("Enter a page range between %u and %u.", m_pd->nMinPage, m_pd->nMaxPage);
                    ::MessageBox(m_hWnd, msg, "Print", MB_OK | MB_ICONEXCLAMATION);
                    GotoDlgCtrl(GetDlgItem(IDC_PD_FROM));
                    return;
                }
                m_pd->Flags |= PD_PAGENUMS;
                m_pd->nFromPage = static_cast<WORD>(from);
                m_pd->nToPage = static_cast<WORD>(to);
            } else if (IsDlgButtonChecked(IDC_PD_SELECTION)) {
                m_pd->Flags |= PD_SELECTION;
            }
            BOOL ok = FALSE;
            UINT copies = GetDlgItemInt(IDC_PD_COPIES, &ok, FALSE);
            if (!ok || copies < 1 || copies > 9999) {
                ::MessageBox(m_hWnd, "Enter a number of copies between 1 and 9999.", "Print",
                             MB_OK | MB_ICONEXCLAMATION);
                GotoDlgCtrl(GetDlgItem(IDC_PD_COPIES));
                return;
            }
            m_pd->nCopies = static_cast<WORD>(copies);
        }
        EndDialog(IDOK);
    }
};

class CPageSetupWnd : public CDialog {
public:
    std::vector<PrinterDescription> m_printers;
    int m_printer = 0;
    PAGESETUPDLG* m_psd = nullptr;
    short m_orientation = DMORIENT_PORTRAIT;
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        FillPrinters(this, m_printers, m_printer);
        CheckRadioButton(IDC_PSD_PORTRAIT, IDC_PSD_LANDSCAPE,
                         m_orientation == DMORIENT_LANDSCAPE ? IDC_PSD_LANDSCAPE : IDC_PSD_PORTRAIT);
        MarginUnit unit = MarginUnitOf(m_psd->Flags);
        SetDlgItemText(IDC_PSD_LEFT, MarginText(m_psd->rtMargin.left, unit));
        SetDlgItemText(IDC_PSD_TOP, MarginText(m_psd->rtMargin.top, unit));
        SetDlgItemText(IDC_PSD_RIGHT, MarginText(m_psd->rtMargin.right, unit));
        SetDlgItemText(IDC_PSD_BOTTOM, MarginText(m_psd->rtMargin.bottom, unit));
        CenterWindow();
        return TRUE;
    }
    void OnOK() override
    {
        m_printer = static_cast<CComboBox*>(GetDlgItem(IDC_PD_PRINTER))->GetCurSel();
        m_orientation = IsDlgButtonChecked(IDC_PSD_LANDSCAPE) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        UINT ids[4] = {IDC_PSD_LEFT, IDC_PSD_TOP, IDC_PSD_RIGHT, IDC_PSD_BOTTOM};
        LONG* fields[4] = {&m_psd->rtMargin.left, &m_psd->rtMargin.top, &m_psd->rtMargin.right,
                           &m_psd->rtMargin.bottom};
        MarginUnit unit = MarginUnitOf(m_psd->Flags);
        LONG values[4] = {};
        for (int i = 0; i < 4; ++i) {
            CString typed;
            GetDlgItemText(static_cast<int>(ids[i]), typed);
            if (!ParseMargin(typed, unit, &values[i])) {
                CString message;
                message.Format("Enter a margin of 0 or more %s, such as %s.", unit.name,
                               static_cast<LPCTSTR>(MarginText(unit.perUnit + unit.perUnit / 2, unit)));
                ::MessageBox(m_hWnd, message, "Page Setup", MB_OK | MB_ICONEXCLAMATION);
                GotoDlgCtrl(GetDlgItem(static_cast<int>(ids[i])));
                return;
            }
        }
        for (int i = 0; i < 4; ++i)
            *fields[i] = values[i];
        EndDialog(IDOK);
    }
};

void StoreChoice(HGLOBAL& hDevMode, HGLOBAL& hDevNames, const PrinterDescription& p, short orientation, short copies)
{
    DEVMODE* old = hDevMode != nullptr ? static_cast<DEVMODE*>(::GlobalLock(hDevMode)) : nullptr;
    bool samePrinter = old != nullptr &&
                       std::strncmp(reinterpret_cast<const char*>(old->dmDeviceName), p.name, CCHDEVICENAME - 1) == 0;
    HGLOBAL h = MakeDevMode(p.name, samePrinter ? old : nullptr);
    if (old != nullptr)
        ::GlobalUnlock(hDevMode);
    if (h != nullptr) {
        auto* dm = static_cast<DEVMODE*>(::GlobalLock(h));
        if (orientation != 0) {
            dm->dmOrientation = orientation;
            dm->dmFields |= DM_ORIENTATION;
        }
        if (copies > 0) {
            dm->dmCopies = copies;
            dm->dmFields |= DM_COPIES;
        }
        SealDevMode(dm);
        ::GlobalUnlock(h);
        if (hDevMode != nullptr)
            ::GlobalFree(hDevMode);
        hDevMode = h;
    }
    if (hDevNames != nullptr)
        ::GlobalFree(hDevNames);
    hDevNames = MakeDevNames(p);
}

} // namespace

DWORD CommDlgExtendedError() { return g_lastError; }

BOOL PrintDlg(LPPRINTDLG lppd)
{
    g_lastError = 0;
    std::vector<PrinterDescription> printers = GetPrinterList();
    if (lppd == nullptr || printers.empty()) {
        g_lastError = 0x1008; // PDERR_NODEFAULTPRN
        return FALSE;
    }
    int current = FindPrinter(printers, DevNamesPart(lppd->hDevNames, 1));
    short copies = static_cast<short>(lppd->nCopies ? lppd->nCopies : 1);
    if (!(lppd->Flags & PD_RETURNDEFAULT)) {
        DialogTemplateInfo info;
        info.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        info.hasFont = true;
        info.faceName = "MS Shell Dlg";
        bool setup = (lppd->Flags & PD_PRINTSETUP) != 0;
        info.caption = setup ? "Print Setup" : "Print";
        info.cx = 220;
        info.cy = setup ? 62 : 120;
        info.items.push_back(AfxMakeDialogItem("STATIC", SS_LEFT, 7, 9, 40, 8, 0xFFFF, "&Printer:"));
        info.items.push_back(
            AfxMakeDialogItem("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 50, 7, 163, 100, IDC_PD_PRINTER));
        if (!setup) {
            info.items.push_back(AfxMakeDialogItem("BUTTON", BS_GROUPBOX, 7, 26, 148, 62, 0xFFFF, "Print range"));
            info.items.push_back(AfxMakeDialogItem("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14, 38, 60, 10,
                                                   IDC_PD_ALL, "&All"));
            info.items.push_back(
                AfxMakeDialogItem("BUTTON", BS_AUTORADIOBUTTON, 14, 52, 38, 10, IDC_PD_PAGES, "Pa&ges"));
            info.items.push_back(
                AfxMakeDialogItem("BUTTON", BS_AUTORADIOBUTTON, 14, 66, 60, 10, IDC_PD_SELECTION, "&Selection"));
            // "Pages from [ ] to [ ]": each edit with its label before it.
            info.items.push_back(AfxMakeDialogItem("STATIC", SS_RIGHT, 52, 53, 20, 8, 0xFFFF, "&from:"));
            info.items.push_back(
                AfxMakeDialogItem("EDIT", ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP, 74, 51, 28, 12, IDC_PD_FROM));
            info.items.push_back(AfxMakeDialogItem("STATIC", SS_RIGHT, 104, 53, 14, 8, 0xFFFF, "&to:"));
            info.items.push_back(
                AfxMakeDialogItem("EDIT", ES_NUMBER | WS_BORDER | WS_TABSTOP, 120, 51, 28, 12, IDC_PD_TO));
            info.items.push_back(AfxMakeDialogItem("STATIC", SS_LEFT, 162, 38, 30, 8, 0xFFFF, "&Copies:"));
            info.items.push_back(
                AfxMakeDialogItem("EDIT", ES_NUMBER | WS_BORDER | WS_TABSTOP, 162, 50, 51, 12, IDC_PD_COPIES));
        }
        int y = info.cy - 21;
        info.items.push_back(
            AfxMakeDialogItem("BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 109, y, 50, 14, IDOK, "OK"));
        info.items.push_back(
            AfxMakeDialogItem("BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 163, y, 50, 14, IDCANCEL, "Cancel"));
        std::vector<BYTE> bytes = AfxBuildDialogTemplate(info);
        CPrintDlgWnd dlg;
        dlg.m_printers = printers;
        dlg.m_printer = current;
        dlg.m_pd = lppd;
        dlg.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), CWnd::FromHandle(lppd->hwndOwner));
        if (dlg.DoModal() != IDOK)
            return FALSE;
        current = dlg.m_printer >= 0 ? dlg.m_printer : current;
        copies = static_cast<short>(lppd->nCopies ? lppd->nCopies : 1);
    }
    const PrinterDescription& p = printers[static_cast<size_t>(current)];
    StoreChoice(lppd->hDevMode, lppd->hDevNames, p, 0, copies);
    if (lppd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        auto* dm = lppd->hDevMode != nullptr ? static_cast<DEVMODE*>(::GlobalLock(lppd->hDevMode)) : nullptr;
        lppd->hDC = (lppd->Flags & PD_RETURNDC) ? ::CreateDC(p.driver, p.name, p.port, dm)
                                                : ::CreateIC(p.driver, p.name, p.port, dm);
        if (dm != nullptr)
            ::GlobalUnlock(lppd->hDevMode);
    }
    return TRUE;
}

BOOL PageSetupDlg(LPPAGESETUPDLG lppsd)
{
    g_lastError = 0;
    std::vector<PrinterDescription> printers = GetPrinterList();
    if (lppsd == nullptr || printers.empty()) {
        g_lastError = 0x1008;
        return FALSE;
    }
    int current = FindPrinter(printers, DevNamesPart(lppsd->hDevNames, 1));
    short orientation = DMORIENT_PORTRAIT;
    if (lppsd->hDevMode != nullptr) {
        auto* dm = static_cast<DEVMODE*>(::GlobalLock(lppsd->hDevMode));
        if (dm->dmFields & DM_ORIENTATION)
            orientation = dm->dmOrientation;
        ::GlobalUnlock(lppsd->hDevMode);
    }
    if (!(lppsd->Flags & PSD_MARGINS)) {
        // Default margins of one inch (25.4 mm).
        LONG m = (lppsd->Flags & PSD_INHUNDREDTHSOFMILLIMETERS) ? 2540 : 1000;
        lppsd->rtMargin = RECT{m, m, m, m};
    }
    if (!(lppsd->Flags & PSD_RETURNDEFAULT)) {
        DialogTemplateInfo info;
        info.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        info.hasFont = true;
        info.faceName = "MS Shell Dlg";
        info.caption = "Page Setup";
        info.cx = 220;
        info.cy = 112;
        info.items.push_back(AfxMakeDialogItem("STATIC", SS_LEFT, 7, 9, 40, 8, 0xFFFF, "&Printer:"));
        info.items.push_back(
            AfxMakeDialogItem("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 50, 7, 163, 100, IDC_PD_PRINTER));
        info.items.push_back(AfxMakeDialogItem("BUTTON", BS_GROUPBOX, 7, 26, 80, 50, 0xFFFF, "Orientation"));
        info.items.push_back(AfxMakeDialogItem("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14, 38, 60, 10,
                                               IDC_PSD_PORTRAIT, "P&ortrait"));
        info.items.push_back(
            AfxMakeDialogItem("BUTTON", BS_AUTORADIOBUTTON, 14, 54, 60, 10, IDC_PSD_LANDSCAPE, "L&andscape"));
        CString margins;
        margins.Format("Margins (%s)", MarginUnitOf(lppsd->Flags).name);
        info.items.push_back(AfxMakeDialogItem("BUTTON", BS_GROUPBOX, 94, 26, 119, 50, 0xFFFF, margins));
        const char* labels[4] = {"&Left:", "&Top:", "&Right:", "&Bottom:"};
        UINT ids[4] = {IDC_PSD_LEFT, IDC_PSD_TOP, IDC_PSD_RIGHT, IDC_PSD_BOTTOM};
        for (int i = 0; i < 4; ++i) {
            int x = 100 + (i % 2) * 57, y = 38 + (i / 2) * 18;
            info.items.push_back(AfxMakeDialogItem("STATIC", SS_LEFT, x, y + 2, 28, 8, 0xFFFF, labels[i]));
            info.items.push_back(
                AfxMakeDialogItem("EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, x + 28, y, 23, 12, ids[i]));
        }
        info.items.push_back(
            AfxMakeDialogItem("BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 109, 91, 50, 14, IDOK, "OK"));
        info.items.push_back(
            AfxMakeDialogItem("BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 163, 91, 50, 14, IDCANCEL, "Cancel"));
        std::vector<BYTE> bytes = AfxBuildDialogTemplate(info);
        CPageSetupWnd dlg;
        dlg.m_printers = printers;
        dlg.m_printer = current;
        dlg.m_psd = lppsd;
        dlg.m_orientation = orientation;
        dlg.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), CWnd::FromHandle(lppsd->hwndOwner));
        if (dlg.DoModal() != IDOK)
            return FALSE;
        current = dlg.m_printer >= 0 ? dlg.m_printer : current;
        orientation = dlg.m_orientation;
    }
    const PrinterDescription& p = printers[static_cast<size_t>(current)];
    StoreChoice(lppsd->hDevMode, lppsd->hDevNames, p, orientation, 0);
    if (lppsd->hDevMode != nullptr) {
        auto* dm = static_cast<DEVMODE*>(::GlobalLock(lppsd->hDevMode));
        // Paper size in the units asked for (the record keeps tenths of a millimetre).
        int pw = 0, ph = 0;
        GetDevModePaperSize(dm, &pw, &ph);
        LONG w = pw, h = ph;
        if (dm->dmOrientation == DMORIENT_LANDSCAPE)
            std::swap(w, h);
        if (lppsd->Flags & PSD_INHUNDREDTHSOFMILLIMETERS)
            lppsd->ptPaperSize = POINT{w * 10, h * 10};
        else
            lppsd->ptPaperSize = POINT{::MulDiv(w, 1000, 254), ::MulDiv(h, 1000, 254)};
        ::GlobalUnlock(lppsd->hDevMode);
    }
    return TRUE;
}

// ---------------------------------------------------------------- class wrappers
CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : m_pd{}
{
    m_pd.lStructSize = sizeof m_pd;
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : 0) | PD_RETURNDC;
    m_pd.hwndOwner = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr;
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nFromPage = 1;
    m_pd.nToPage = 0xFFFF;
    m_pd.nCopies = 1;
}

INT_PTR CPrintDialog::DoModal() { return ::PrintDlg(&m_pd) ? IDOK : IDCANCEL; }

BOOL CPrintDialog::GetDefaults()
{
    DWORD flags = m_pd.Flags;
    m_pd.Flags |= PD_RETURNDEFAULT;
    m_pd.Flags &= ~static_cast<DWORD>(PD_RETURNDC);
    BOOL ok = ::PrintDlg(&m_pd);
    m_pd.Flags = flags;
    return ok;
}

int CPrintDialog::GetCopies() const
{
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        LPDEVMODE dm = GetDevMode();
        if (dm != nullptr)
            return dm->dmCopies > 0 ? dm->dmCopies : 1;
    }
    return m_pd.nCopies;
}

LPDEVMODE CPrintDialog::GetDevMode() const
{
    // The block stays locked while the dialog object answers from it, as the
    // class library does.
    return m_pd.hDevMode != nullptr ? static_cast<LPDEVMODE>(::GlobalLock(m_pd.hDevMode)) : nullptr;
}

CString CPrintDialog::GetDriverName() const { return DevNamesPart(m_pd.hDevNames, 0); }
CString CPrintDialog::GetDeviceName() const { return DevNamesPart(m_pd.hDevNames, 1); }
CString CPrintDialog::GetPortName() const { return DevNamesPart(m_pd.hDevNames, 2); }
HDC CPrintDialog::GetPrinterDC() const { return m_pd.hDC; }

HDC CPrintDialog::CreatePrinterDC()
{
    LPDEVMODE dm = GetDevMode();
    m_pd.hDC = ::CreateDC(GetDriverName(), GetDeviceName(), GetPortName(), dm);
    if (dm != nullptr)
        ::GlobalUnlock(m_pd.hDevMode);
    return m_pd.hDC;
}

CPageSetupDialog::CPageSetupDialog(DWORD dwFlags, CWnd* pParentWnd) : m_psd{}
{
    m_psd.lStructSize = sizeof m_psd;
    m_psd.Flags = dwFlags;
    m_psd.hwndOwner = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr;
}

INT_PTR CPageSetupDialog::DoModal() { return ::PageSetupDlg(&m_psd) ? IDOK : IDCANCEL; }

void CPageSetupDialog::GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const
{
    if (lpRectMargins != nullptr)
        *lpRectMargins = m_psd.rtMargin;
    if (lpRectMinMargins != nullptr)
        *lpRectMinMargins = m_psd.rtMinMargin;
}

LPDEVMODE CPageSetupDialog::GetDevMode() const
{
    return m_psd.hDevMode != nullptr ? static_cast<LPDEVMODE>(::GlobalLock(m_psd.hDevMode)) : nullptr;
}

CString CPageSetupDialog::GetDeviceName() const { return DevNamesPart(m_psd.hDevNames, 1); }
CString CPageSetupDialog::GetDriverName() const { return DevNamesPart(m_psd.hDevNames, 0); }
CString CPageSetupDialog::GetPortName() const { return DevNamesPart(m_psd.hDevNames, 2); }
