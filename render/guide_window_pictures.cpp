#include "render/guide_window_pictures.h"

#include "platform/gui/dc.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/gdi_object.h"
#include "render/guide_figures.h"
#include "render/image.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// The frame as a desktop draws it around a dialog, in screen pixels: the title bar
// and its caption's letters, and the border.
constexpr int kScreenDpi = 96;
constexpr int kTitleBar = 24;
constexpr int kCaptionLetters = 12;
constexpr int kBorder = 1;

std::string KeyOf(const char* name, BOOL american)
{
    return std::string(american ? "American " : "British ") + (name != nullptr ? name : "");
}

int Scaled(int pixels, double scale) { return std::max(1, static_cast<int>(std::lround(pixels * scale))); }

} // namespace

CGuideWindowPictures::CGuideWindowPictures() = default;
CGuideWindowPictures::~CGuideWindowPictures() = default;

void CGuideWindowPictures::SetPrivateFolders(const std::vector<CString>& folders)
{
    m_privateFolders.clear();
    for (CString folder : folders) {
        // "/build/" and "/build" alike; never "/", which every path starts with.
        while (folder.GetLength() > 1 && folder.Right(1) == "/")
            folder = folder.Left(folder.GetLength() - 1);
        if (folder.GetLength() > 1)
            m_privateFolders.push_back(folder);
    }
}

BOOL CGuideWindowPictures::Add(const char* name, BOOL american, const char* caption, const std::vector<CString>& texts,
                               const char* pngPath, CString& error)
{
    std::vector<CString> shown = texts;
    shown.emplace_back(caption);
    // A folder named whole: "/work/build" is in "/work/build/x", not in "/work/buildings".
    auto names = [](const CString& text, const CString& folder) {
        for (int at = text.Find(folder); at >= 0; at = text.Find(folder, at + 1)) {
            const int after = at + folder.GetLength();
            const char next = after < text.GetLength() ? text[after] : '\0';
            if (next == '\0' || next == '/' ||
                !(std::isalnum(static_cast<unsigned char>(next)) || next == '.' || next == '-' || next == '_'))
                return TRUE;
        }
        return FALSE;
    };
    for (const CString& text : shown)
        for (const CString& folder : m_privateFolders)
            if (names(text, folder)) {
                error.Format("the window \"%s\" shows the folder %s, which is the build's, not a user's: \"%s\"", name,
                             folder.GetString(), text.GetString());
                return FALSE;
            }
    WINDOW window;
    window.strCaption = caption;
    window.picture = std::make_unique<CImage>();
    // At its own pixels, neither recoloured nor faded (a fade of 1 is none).
    if (!window.picture->Load(pngPath, 0, 0, 1.0, 0, FALSE, 0, static_cast<COLORREF>(-1), 1.0, FALSE) ||
        !window.picture->IsBitmap()) {
        error.Format("the picture of the window \"%s\" cannot be read from %s", name, pngPath);
        return FALSE;
    }
    window.pixels = window.picture->GetScaledSize(1.0, 1.0);
    m_windows[KeyOf(name, american)] = std::move(window);
    return TRUE;
}

const CGuideWindowPictures::WINDOW* CGuideWindowPictures::Find(const char* name, BOOL american) const
{
    const auto found = m_windows.find(KeyOf(name, american));
    return found != m_windows.end() ? &found->second : nullptr;
}

BOOL CGuideWindowPictures::Has(const char* name, BOOL american) const { return Find(name, american) != nullptr; }

CString CGuideWindowPictures::GetCaption(const char* name, BOOL american) const
{
    const WINDOW* window = Find(name, american);
    return window != nullptr ? window->strCaption : CString();
}

CGuideWindowPictures::LAYOUT CGuideWindowPictures::Lay(const WINDOW& window, int dpi, int maxWidth, int maxHeight)
{
    // The frame at the size a screen shows it; the window's inside made smaller where
    // the room asks for it, so that its caption stays as readable as the text.
    LAYOUT layout;
    const double screen = static_cast<double>(std::max(1, dpi)) / kScreenDpi;
    layout.nBorder = Scaled(kBorder, screen);
    layout.nTitleBar = Scaled(kTitleBar, screen);
    layout.nLetters = Scaled(kCaptionLetters, screen);
    double scale = screen;
    if (maxWidth > 0)
        scale =
            std::min(scale, static_cast<double>(maxWidth - 2 * layout.nBorder) / std::max<LONG>(1, window.pixels.cx));
    if (maxHeight > 0)
        scale = std::min(scale, static_cast<double>(maxHeight - layout.nTitleBar - 2 * layout.nBorder) /
                                    std::max<LONG>(1, window.pixels.cy));
    layout.inside = CSize(Scaled(window.pixels.cx, scale), Scaled(window.pixels.cy, scale));
    layout.size =
        CSize(layout.inside.cx + 2 * layout.nBorder, layout.inside.cy + layout.nTitleBar + 2 * layout.nBorder);
    return layout;
}

CSize CGuideWindowPictures::Measure(const char* name, BOOL american, int dpi, int maxWidth, int maxHeight) const
{
    const WINDOW* window = Find(name, american);
    return window != nullptr ? Lay(*window, dpi, maxWidth, maxHeight).size : CSize(0, 0);
}

BOOL CGuideWindowPictures::Draw(CDC* dc, const char* name, BOOL american, int left, int top, int dpi, int maxWidth,
                                int maxHeight) const
{
    const WINDOW* window = Find(name, american);
    if (window == nullptr)
        return FALSE;
    const LAYOUT layout = Lay(*window, dpi, maxWidth, maxHeight);
    const CRect frame(left, top, left + layout.size.cx, top + layout.size.cy);

    // The frame and its title bar in the guides' ink, the caption in white on it, in
    // smaller letters (down to half their size) when the whole caption would not fit.
    CBrush ink(GUIDE_INK);
    dc->FillRect(&frame, &ink);
    const int margin = layout.nTitleBar / 3;
    CRect bar(frame.left + margin, frame.top, frame.right - margin, frame.top + layout.nTitleBar);
    CFont font;
    for (int letters = layout.nLetters;;) {
        font.DeleteObject();
        font.CreateFont(-letters, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
        CFont* measured = dc->SelectObject(&font);
        const int width = dc->GetTextExtent(window->strCaption).cx;
        dc->SelectObject(measured);
        if (width <= bar.Width() || letters <= layout.nLetters / 2)
            break;
        letters = std::max(layout.nLetters / 2, std::min(letters - 1, MulDiv(letters, bar.Width(), width)));
    }
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 255));
    dc->DrawText(window->strCaption, &bar, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SelectObject(oldFont);

    // The window's inside below it, pixel for pixel: the edges of its letters and lines
    // blur in a picture kept with loss.
    const CRect inside(frame.left + layout.nBorder, frame.top + layout.nTitleBar, frame.right - layout.nBorder,
                       frame.bottom - layout.nBorder);
    const BOOL exact = AfxSetExactPictures(dc->GetSafeHdc(), TRUE);
    const BOOL drawn = window->picture->Draw(dc, inside);
    AfxSetExactPictures(dc->GetSafeHdc(), exact);
    return drawn;
}
