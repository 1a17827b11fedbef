/*
 * Shows tips from a binary resource one at a time and keeps the number of the last one as a
 * setting. ShowTip moves that number round the tip count, reads the tip's entry and texts, and
 * leaves them in member strings. DoDataExchange puts the title, footer and counter into controls,
 * while OnPaint draws the tip's text itself, typesetting it anew only when m_bLayoutNeeded is set.
 * The constructor already picks a tip, so the strings are ready when the controls are first
 * filled.
 */
#include "app/tip_of_the_day_dlg.h"

#include "foundation/named_string_map.h"
#include "foundation/number_text.h"
#include "foundation/read_binary_resource_file.h"
#include "foundation/term_expansion.h"
#include "platform/core/byte_order.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/paint_dc.h"
#include "ui/system_colours.h"

#include <algorithm>
#include <cstring>
#include <memory>

int g_nTipShowAtStartup = 1;
int g_nTipNext = 0;

namespace {

const char* const kSection = "TipOfTheDay";
const int kShadowColour = 16;

// The tip file, opened once for the process.
struct TipFile {
    CReadBinaryResourceFile file;
    int count = 0;
};

TipFile& OpenTipFile()
{
    static std::unique_ptr<TipFile> tips;
    // A failed open is not tried again: the object stays, with a count of 0.
    if (tips == nullptr) {
        tips = std::make_unique<TipFile>();
        BYTE countBytes[4] = {};
        // The file starts with a little-endian count: bytes 05 00 00 00 give 5. The cap is applied
        // while the value is unsigned, so a huge count becomes 10000 and never a negative number.
        if (tips->file.Open(AfxGetResourceHandle(), IDR_TIP_FILE_INDEX) && tips->file.Read(countBytes, 4) == 4)
            tips->count = static_cast<int>(std::min<DWORD>(ReadLE32(countBytes), 10000));
    }
    return *tips;
}

BOOL ReadText(CFile& file, int length, CString& text)
{
    text.Empty();
    // A zero length is a valid empty text; any other length must be read in full, or the whole tip
    // counts as unavailable.
    if (length == 0)
        return TRUE;
    std::string bytes(static_cast<size_t>(length), '\0');
    if (file.Read(bytes.data(), static_cast<UINT>(length)) != static_cast<UINT>(length))
        return FALSE;
    text = CString(bytes.data(), length);
    return TRUE;
}

} // namespace

BOOL ExchangeTipOfTheDaySettings(CWnd* window, BOOL load)
{
    BOOL changed = FALSE;
    if (window != nullptr) {
        auto* dialog = dynamic_cast<CTipOfTheDayDlg*>(window);
        if (dialog == nullptr)
            return FALSE;
        // Only the check box goes through the dialog. The tip number has no field there, as
        // ShowTip changes g_nTipNext directly.
        ExchangeIntSetting(&changed, load, kSection, "ShowAtStartup", 1, &g_nTipShowAtStartup,
                           &dialog->m_nShowAtStartup);
        return changed;
    }
    ExchangeIntSetting(nullptr, load, kSection, "ShowAtStartup", 1, &g_nTipShowAtStartup, nullptr);
    ExchangeIntSetting(nullptr, load, kSection, "TipNext", 0, &g_nTipNext, nullptr);
    return FALSE;
}

CString ReflowTipText(const char* text)
{
    CString reflowed = text != nullptr ? text : "";
    // The order matters: line ends are unified first, then blank lines are hidden behind a marker
    // while single breaks become blanks. "a\r\nb\r\n\r\nc" ends as "a b", an empty line and "c".
    reflowed.Replace("\r\n", "\n");
    reflowed.Replace("\n\n", "\x01");
    reflowed.Replace("\n", " ");
    reflowed.Replace("\x01", "\n\n");
    return reflowed;
}

BEGIN_MESSAGE_MAP(CTipOfTheDayDlg, CSettingsDlg)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_TIP_NEXT, &CTipOfTheDayDlg::OnNextTip)
    ON_BN_CLICKED(IDC_TIP_PREVIOUS, &CTipOfTheDayDlg::OnPreviousTip)
END_MESSAGE_MAP()

CTipOfTheDayDlg::CTipOfTheDayDlg(CWnd* parent)
    : CSettingsDlg(IDD_TIP_OF_THE_DAY, &ExchangeTipOfTheDaySettings, parent), m_nShowAtStartup(1), m_dwReserved(0),
      m_nTextPointSize(10), m_nPictureWidth(0), m_nPictureHeight(0), m_bLayoutNeeded(TRUE)
{
    OpenTipFile();
    ShowTip(+1);
}

CTipOfTheDayDlg::~CTipOfTheDayDlg() = default;

int CTipOfTheDayDlg::GetTipCount() { return OpenTipFile().count; }

void CTipOfTheDayDlg::ShowTip(int step)
{
    m_bLayoutNeeded = TRUE;
    // The constructor calls this before there is a window to repaint.
    if (GetSafeHwnd() != nullptr)
        InvalidateRect(&m_rectTextArea);
    TipFile& tips = OpenTipFile();
    const int count = tips.count;
    BOOL ok = count > 0;
    if (ok) {
        // The next opening shows the next tip: the number is kept at exit.
        g_bSettingsChanged = TRUE;
        // The stored number may lie outside the present tip file, so it is brought into range
        // first.
        const int last = std::clamp(g_nTipNext, 0, count - 1);
        // Adding the count keeps the remainder from going negative: with 5 tips, a step back from
        // 0 gives 4, and a step on from 4 gives 0.
        const int tip = ((count + last + step) % count + count) % count;
        // Kept before the tip is read, so after an unreadable tip the next step moves on from it.
        g_nTipNext = tip;
        m_strCounter = FormatCountAndTotal(0, tip + 1, count);
        BYTE entry[16] = {};
        CString title, text, footer;
        // The 16-byte entries follow the 4-byte count: tip 3 starts at 4 + 16 * 3 = 52.
        ok =
            tips.file.Seek(4 + 16 * tip, CFile::begin) != static_cast<ULONGLONG>(-1) && tips.file.Read(entry, 16) == 16;
        if (ok) {
            m_dwReserved = ReadLE32(entry + 4);
            // The entry holds the texts' file offset at byte 0 and two-byte lengths at 8, 10 and
            // 12. Title, text and footer lie one after another, so they must be read in this
            // order.
            ok = tips.file.Seek(ReadLE32(entry), CFile::begin) != static_cast<ULONGLONG>(-1) &&
                 ReadText(tips.file, ReadLE16(entry + 8), title) && ReadText(tips.file, ReadLE16(entry + 10), text) &&
                 ReadText(tips.file, ReadLE16(entry + 12), footer);
        }
        if (ok) {
            m_strTitle = ExpandTermsText(title);
            m_strText = ExpandTermsText(ReflowTipText(text));
            m_strFooter = ExpandTermsText(footer);
            return;
        }
    }
    // Reached when there are no tips or a read failed.
    m_strTitle.Empty();
    m_strText = "Sorry, tip data is not available";
    m_strFooter.Empty();
    m_dwReserved = 0;
}

CRect CTipOfTheDayDlg::ControlRect(int id) const
{
    // A missing control gives an empty rectangle at the origin.
    CRect rect(0, 0, 0, 0);
    if (CWnd* control = GetDlgItem(id)) {
        control->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

BOOL CTipOfTheDayDlg::OnInitDialog()
{
    CSettingsDlg::OnInitDialog();
    if (m_picture.LoadBitmap(IDB_TIP_PICTURE)) {
        BITMAP info = {};
        m_picture.GetBitmap(&info);
        m_nPictureWidth = info.bmWidth;
        m_nPictureHeight = info.bmHeight;
    }
    const CRect strip = ControlRect(IDC_TIP_PICTURE);
    m_rectTextArea = ControlRect(IDC_TIP_TEXT_AREA);
    if (m_rectTextArea.left < strip.right)
        m_rectTextArea.left = strip.right;
    // The placeholder only lends its position. Its rectangle is kept in m_rectTextArea, since
    // ControlRect finds nothing once it is destroyed.
    if (CWnd* placeholder = GetDlgItem(IDC_TIP_TEXT_AREA))
        placeholder->DestroyWindow();
    if (CWnd* counter = GetDlgItem(IDC_TIP_COUNTER)) {
        CRect rect = ControlRect(IDC_TIP_COUNTER);
        rect.right = strip.left + m_nPictureWidth;
        counter->MoveWindow(&rect);
    }
    if (CWnd* title = GetDlgItem(IDC_TIP_TITLE)) {
        LOGFONT font = {};
        // A negative height asks for the height of the characters rather than of the whole line
        // cell.
        font.lfHeight = -17;
        font.lfWeight = FW_BOLD;
        strcpy(font.lfFaceName, "Arial");
        if (m_titleFont.CreateFontIndirect(&font))
            title->SetFont(&m_titleFont);
    }
    return TRUE;
}

void CTipOfTheDayDlg::DoDataExchange(CDataExchange* pDX)
{
    CSettingsDlg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_TIP_SHOW_AT_STARTUP, m_nShowAtStartup);
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(IDC_TIP_TITLE, m_strTitle);
        SetDlgItemText(IDC_TIP_FOOTER, m_strFooter);
        SetDlgItemText(IDC_TIP_COUNTER, m_strCounter);
    }
}

void CTipOfTheDayDlg::OnNextTip()
{
    ShowTip(+1);
    UpdateData(FALSE);
    Invalidate();
}

void CTipOfTheDayDlg::OnPreviousTip()
{
    ShowTip(-1);
    UpdateData(FALSE);
    Invalidate();
}

void CTipOfTheDayDlg::OnPaint()
{
    CPaintDC dc(this);
    // Painted from back to front: white panel, shaded strip, picture, then text.
    CRect panel = ControlRect(IDC_TIP_PANEL);
    panel.DeflateRect(6, 6);
    dc.FillSolidRect(&panel, RGB(255, 255, 255));

    const CRect strip = ControlRect(IDC_TIP_PICTURE);
    const int stripRight = strip.left + m_nPictureWidth;
    for (int id : {IDC_TIP_TITLE, IDC_TIP_FOOTER}) {
        CRect rect = ControlRect(id);
        // A control that has been moved starts right of the strip and no longer meets this test,
        // so later paints leave it alone.
        if (rect.left < stripRight && GetDlgItem(id) != nullptr) {
            rect.left = stripRight + 4;
            GetDlgItem(id)->MoveWindow(&rect);
        }
    }
    CRect shadow(panel.left, panel.top, stripRight, panel.bottom);
    ::FillRect(dc.GetSafeHdc(), &shadow, GetColourBrush(kShadowColour));

    if (m_picture.GetSafeHandle() != nullptr) {
        // The picture's white surround takes the strip's colour.
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* old = memory.SelectObject(&m_picture);
        // The top left pixel stands for the surround. The loop changes m_picture itself, so on
        // later paints the corner already has the shade.
        const COLORREF white = memory.GetPixel(0, 0);
        const COLORREF shade = ::GetSysColor(COLOR_BTNSHADOW);
        for (int y = 0; y < m_nPictureHeight; ++y)
            for (int x = 0; x < m_nPictureWidth; ++x)
                if (memory.GetPixel(x, y) == white)
                    memory.SetPixel(x, y, shade);
        dc.BitBlt(strip.left, strip.top, m_nPictureWidth, m_nPictureHeight, &memory, 0, 0, SRCCOPY);
        memory.SelectObject(old);
    }

    if (m_bLayoutNeeded) {
        // The largest of 10, 9 and 8 points at which the tip fits.
        for (int points : {10, 9, 8}) {
            CNamedStringMap styles;
            CString style;
            style.Format("Arial,%d", points);
            styles.SetAt("Default", style);
            // Each size starts from an empty layout, without the lines of the larger one.
            m_typesetter.Clear();
            m_typesetter.Layout(styles, &dc, m_rectTextArea.Width(), -1, 0, m_strText, "Default", -1, -1, 0);
            m_nTextPointSize = points;
            // In an area 120 high, heights of 140 at 10 points and 118 at 9 stop the loop at 9.
            // When no size fits, the 8-point layout stays.
            if (m_typesetter.m_nExtentHeight <= m_rectTextArea.Height())
                break;
        }
        m_typesetter.JustifyLines(0, FALSE);
        m_bLayoutNeeded = FALSE;
    }
    const CRect target(m_rectTextArea.left, m_rectTextArea.top, m_rectTextArea.left + m_typesetter.m_nExtentWidth,
                       m_rectTextArea.top + m_typesetter.m_nExtentHeight);
    m_typesetter.Draw(&dc, target, m_rectTextArea, 0);
}

HBRUSH CTipOfTheDayDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (pWnd != nullptr && nCtlColor == CTLCOLOR_STATIC) {
        const int id = pWnd->GetDlgCtrlID();
        // The counter stands on the shaded strip and takes its brush; the title and footer stand
        // on the white panel, so their text background and brush are white.
        if (id == IDC_TIP_COUNTER) {
            pDC->SetBkMode(TRANSPARENT);
            return GetColourBrush(kShadowColour);
        }
        if (id == IDC_TIP_TITLE || id == IDC_TIP_FOOTER) {
            pDC->SetBkColor(RGB(255, 255, 255));
            return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        }
    }
    return CSettingsDlg::OnCtlColor(pDC, pWnd, nCtlColor);
}
