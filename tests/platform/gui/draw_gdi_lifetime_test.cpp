// Lifetimes of GDI handles and their wrappers: handles reused after a
// delete, temporary wrappers at exit, and pixel reads on monochrome surfaces.
#include "platform/gui/dc.h"
#include "platform/gui/dc_qt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

HFONT MakeFont(int height)
{
    LOGFONT lf{};
    lf.lfHeight = -height;
    lf.lfWeight = FW_NORMAL;
    std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

} // namespace

TEST(DrawObjects, AFontAtADeletedFontsHandleHasItsOwnMetrics)
{
    CMetricsDC dc(96, 96);
    bool reused = false;
    // The allocator decides whether an address comes back; a few tries make
    // it all but certain where it reuses freed blocks at all.
    for (int attempt = 0; attempt < 20 && !reused; ++attempt) {
        HFONT small = MakeFont(10);
        HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(small));
        TEXTMETRIC tmSmall{};
        ASSERT_TRUE(dc.GetTextMetrics(&tmSmall));
        dc.SelectObject(old);
        DeleteObject(small);

        HFONT large = MakeFont(40);
        reused = static_cast<HGDIOBJ>(large) == static_cast<HGDIOBJ>(small);
        old = dc.SelectObject(static_cast<HGDIOBJ>(large));
        TEXTMETRIC tmLarge{};
        ASSERT_TRUE(dc.GetTextMetrics(&tmLarge));
        EXPECT_EQ(tmLarge.tmHeight - tmLarge.tmInternalLeading, 40) << "attempt " << attempt;
        EXPECT_GT(dc.GetTextExtent("Sire", 4).cx, 3 * dc.GetTextExtent("Sire", 4).cy / 2);
        dc.SelectObject(old);
        DeleteObject(large);
    }
    if (!reused)
        GTEST_SKIP() << "the allocator never handed back a freed font's address";
}

TEST(DrawObjects, DeletingTheTemporaryMapLeavesTheHandlesAlive)
{
    HFONT font = MakeFont(12);
    HDC hdc = CreateMetricsDC(300, 300);
    CGdiObject* wrapper = CGdiObject::FromHandle(font);
    ASSERT_NE(wrapper, nullptr);
    CDC* dcWrapper = CDC::FromHandle(hdc);
    ASSERT_NE(dcWrapper, nullptr);
    CGdiObject::DeleteTempMap();
    CDC::DeleteTempMap();
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), 300);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_TRUE(DeleteDC(hdc));
}

namespace {
HGDIOBJ g_exitFont = nullptr;
HDC g_exitDc = nullptr;

// Runs after the wrappers' maps would have been destroyed at exit: the
// handles they only wrapped must still be alive.
void CheckHandlesAtExit()
{
    bool fontAlive = GetObjectType(g_exitFont) == static_cast<DWORD>(OBJ_FONT);
    bool dcAlive = GetDeviceCaps(g_exitDc, LOGPIXELSX) == 300;
    _exit(fontAlive && dcAlive ? 0 : 3);
}
} // namespace

TEST(DrawObjectsDeathTest, TemporaryWrappersLeaveTheirHandlesAtExit)
{
    // A fresh process, so that the handler below is registered before the
    // wrappers' maps come into being and therefore runs after their end.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            g_exitFont = MakeFont(12);
            g_exitDc = CreateMetricsDC(300, 300);
            std::atexit(CheckHandlesAtExit);
            CGdiObject::FromHandle(g_exitFont);
            CDC::FromHandle(g_exitDc);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {

// A memory DC over a monochrome bitmap (a 1-bit DIB section or a device
// bitmap), white with a black rectangle.
struct MonoCanvas {
    CDC dc;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;

    MonoCanvas(bool dib, int w, int h, const RECT& black)
    {
        dc.CreateCompatibleDC(nullptr);
        if (dib) {
            struct {
                BITMAPINFOHEADER h;
                RGBQUAD colours[2];
            } info{};
            info.h.biSize = sizeof(BITMAPINFOHEADER);
            info.h.biWidth = w;
            info.h.biHeight = h;
            info.h.biPlanes = 1;
            info.h.biBitCount = 1;
            info.colours[1] = RGBQUAD{255, 255, 255, 0};
            void* bits = nullptr;
            bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
        } else {
            bitmap = CreateBitmap(w, h, 1, 1, nullptr);
        }
        old = dc.SelectObject(static_cast<HGDIOBJ>(bitmap));
        CRect all(0, 0, w, h);
        dc.FillSolidRect(&all, RGB(255, 255, 255));
        dc.FillSolidRect(&black, RGB(0, 0, 0));
    }
    ~MonoCanvas()
    {
        dc.SelectObject(old);
        DeleteObject(bitmap);
    }
};

} // namespace

TEST(DrawPixels, EveryPixelOfAMonochromeBitmapReadsBackExactly)
{
    // Large enough that reading each pixel must not cost the whole bitmap.
    const int w = 2000, h = 200;
    const CRect black(100, 20, 1900, 180);
    for (bool dib : {true, false}) {
        MonoCanvas c(dib, w, h, black);
        ASSERT_NE(c.bitmap, nullptr) << dib;
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                COLORREF want = black.PtInRect(CPoint(x, y)) ? RGB(0, 0, 0) : RGB(255, 255, 255);
                wrong += c.dc.GetPixel(x, y) != want;
            }
        EXPECT_EQ(wrong, 0) << (dib ? "DIB section" : "device bitmap");
        EXPECT_EQ(c.dc.GetPixel(w, 0), CLR_INVALID);
        // drawing between reads is seen by the next read
        c.dc.SetPixel(0, 0, RGB(0, 0, 0));
        EXPECT_EQ(c.dc.GetPixel(0, 0), RGB(0, 0, 0));
        c.dc.SetPixel(0, 0, RGB(255, 255, 255));
        EXPECT_EQ(c.dc.GetPixel(0, 0), RGB(255, 255, 255));
    }
}
