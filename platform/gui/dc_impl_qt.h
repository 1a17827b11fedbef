// Private: the device object behind an HDC and its drawing state.
// Included only by platform/gui .cpp files.
#pragma once

#include "platform/gui/device_reach_qt.h"
#include "platform/gui/font_engine_qt.h"
#include "platform/gui/gdi_objects_qt.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QTransform>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef BOOL (*ABORTPROC)(HDC, int);

// The wrappers' handle maps are told when a handle goes away (dc.cpp,
// gdi_object.cpp), so that no temporary wrapper outlives its handle.
void AfxDcHandleDestroyed(HDC hdc);
void AfxGdiHandleDestroyed(HGDIOBJ obj);
// A window's device context (dc_impl.cpp).
HDC QtCreateWindowDc(HWND hWnd, bool wholeWindow);

namespace gdi {

enum class DcKind {
    Painter, // a painter handed over by the window layer (paint events, owner draw)
    Memory,  // draws into the bitmap selected into it
    Printer, // a printer, through Qt print support
    Pdf,     // the "PDF file" printer
    Metrics, // no surface: measures only, at a chosen resolution
};

// Everything SaveDC keeps.
struct DcState {
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ palette = nullptr;
    HGDIOBJ bitmap = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    bool exactPictures = false; // AfxSetExactPictures
    UINT textAlign = TA_LEFT | TA_TOP;
    int polyFillMode = ALTERNATE;
    int charExtra = 0;
    int mapMode = MM_TEXT;
    QPoint winOrg{0, 0};
    QSize winExt{1, 1};
    QPoint vpOrg{0, 0};
    QSize vpExt{1, 1};
    QPoint brushOrg{0, 0};
    QPoint curPos{0, 0};
    bool hasClip = false;
    QRegion clip; // device coordinates
    int graphicsMode = GM_COMPATIBLE;
    QTransform world; // GM_ADVANCED world transform
    QTransform outer; // device-space transform of metafile playback
};

struct PrintJob;

struct DcImpl {
    DcKind kind = DcKind::Metrics;
    DcState st;
    std::vector<DcState> saved;

    QPainter* painter = nullptr;
    bool ownsPainter = false;
    QPointer<QWidget> widget;
    HWND hwnd = nullptr;
    // A client DC gets its window's surface when it first draws (measuring needs
    // none), and shows what it drew when it goes away.
    std::function<void(DcImpl&)> attachSurface;
    std::function<void()> onRelease;
    // a borrowed painter's own transform and clip, kept under ours
    QTransform baseTransform;
    bool baseHasClip = false;
    QRegion baseClip;

    // The clip Begin gave a memory DC's own painter last, kept while nothing
    // else changes the painter's clip: setting a clip on the painter costs
    // more than drawing a short run of text.
    bool clipKept = false;
    bool keptHasClip = false;
    QRegion keptClip;

    // device description
    int dpiX = 96;
    int dpiY = 96;
    int width = 0; // printable area in pixels (HORZRES/VERTRES)
    int height = 0;
    int physWidth = 0; // whole sheet (printers)
    int physHeight = 0;
    int offsetX = 0; // printable area offset on the sheet
    int offsetY = 0;
    int bitsPixel = 32;
    bool isPrinter = false;

    // printing
    std::unique_ptr<PrintJob> job;
    ABORTPROC abortProc = nullptr;

    // the default 1x1 monochrome bitmap of a memory DC
    HGDIOBJ defaultBitmap = nullptr;

    // realised font for the selected font and the current mapping, known by
    // the font object's serial number (a deleted font's handle may come back)
    std::shared_ptr<const RealFont> realFont;
    quint64 realFontSerial = 0;
    double realFontScaleX = 0, realFontScaleY = 0;
    // The fonts realised here lately, by description and scale: text that
    // switches between a few fonts, or makes a new font object of a known
    // description for every run, finds its realised font here again.
    struct RecentFont {
        LOGFONT lf{};
        double scaleX = 0, scaleY = 0;
        int dpiY = 0;
        std::shared_ptr<const RealFont> font;
    };
    static constexpr size_t RECENT_FONTS = 16;
    RecentFont recentFonts[RECENT_FONTS];
    size_t nextRecentFont = 0;

    ~DcImpl();

    // ---- coordinates
    QTransform LogicalToDevice() const; // mapping mode, world and playback transforms
    QPointF LpToDpF(double x, double y) const;
    QPoint LpToDp(int x, int y) const;                  // held within the reach (device_reach_qt.h)
    QRect LpToDpRect(int l, int t, int r, int b) const; // normalised, half-open
    QPointF DpToLpF(double x, double y) const;
    // Whether the mapping mode alone turns logical units into device pixels
    // (no world or playback transform).
    bool OnlyMapping() const;
    double ScaleX() const; // device pixels per logical unit
    double ScaleY() const;
    void FixIsotropic();

    // ---- painting
    // The painter ready for one drawing operation (clip applied), or null
    // when this DC has no surface.
    QPainter* Begin();
    // Draws with a painter the DC does not own, over the painter's own transform and clip.
    void BorrowPainter(QPainter* borrowed);
    bool canPaint() const { return painter != nullptr && painter->isActive(); }
    // The 32-bit image under the painter, when writing straight into its
    // pixels gives what the painter would (raster, no view or borrowed
    // transform), with the clip Begin would give the painter (device pixels,
    // not cut to the image); null otherwise.
    QImage* StraightImage(QRegion& clip) const;

    // ---- fonts
    const RealFont& CurrentFont();

    // ---- helpers for the selected objects
    QPen MakePen(bool forOutline = true) const;
    bool PenIsNull() const;
    QBrush MakeBrush(HGDIOBJ brush) const;
    bool BrushIsNull(HGDIOBJ brush) const;
    QPainter::CompositionMode CompositionForRop2() const;

    // memory DC: bitmap selection
    bool AttachBitmapSurface(Bitmap* bmp);
    void DetachBitmapSurface();
};

// A character's (A, B, C) spacing in the font, in logical units of a mapping
// of scaleX device pixels per unit, as GetCharABCWidths gives it.
ABC LogicalAbc(const RealFont& font, double scaleX, unsigned char ch);

// Registration of live device contexts.
HDC RegisterDc(DcImpl* dc);
DcImpl* DcOf(HDC hdc);
void UnregisterDc(DcImpl* dc);

// Sets (or moves, with offset) and reads a point of a DC's state: origins,
// brush origin, current position.
BOOL SetPointState(HDC hdc, QPoint DcState::*field, int x, int y, bool offset, LPPOINT old);
BOOL GetPointState(HDC hdc, QPoint DcState::*field, LPPOINT out);

// Selects an object into a DC; answers the previous one of that kind.
HGDIOBJ SelectInto(DcImpl* dc, HGDIOBJ obj);
// Stock object of the given index.
HGDIOBJ Stock(int index);
// Resets a DC's state to its defaults (stock pen, brush, font).
void InitState(DcImpl* dc);

// FillRect and FrameRect take a system colour index plus one as a brush.
HGDIOBJ SysColorBrushFromHandle(HBRUSH brush);

// Draws DIB pixels of a known size (header, masks and colours in `info`,
// rows in `bits`); answers the rows drawn.
int DrawDibBits(DcImpl* dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const BITMAPINFO* info,
                size_t infoSize, const void* bits, size_t bitsSize, DWORD rop);
// Bytes of a DIB header with its masks and colour table.
size_t DibInfoSize(const BITMAPINFOHEADER& h);

// The image that is drawn when this DC is the source of a blit (the selected
// bitmap of a memory DC), or null when there is none; `scratch` holds a
// converted copy when one is needed.
const QImage* SourceImage(DcImpl* dc, QImage& scratch);

} // namespace gdi
