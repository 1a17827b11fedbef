// Pictures on a printed page: a 2,000 x 3,000 JPEG photograph fitted into
// the page area of an A4 page at 600 dpi, loaded and drawn, and drawn again
// from the picture cache as every further page or record does.
#include "platform/gui/dc.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/picture_jpeg.h"
#include "render/cached_image_ref.h"
#include "render/image.h"
#include "render/picture_settings.h"
#include "tests/support/benchmark_application.h"

#include <benchmark/benchmark.h>


#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const int PAGE_WIDTH = 4961, PAGE_HEIGHT = 7016; // A4 at 600 dpi
const int MARGIN = 600;                          // one inch

// A photograph-like JPEG file of 2,000 x 3,000 pixels (smooth gradients with
// some detail), written once per process.
const std::string& PhotoPath()
{
    static const std::string path = [] {
        std::string file = "/tmp/stirpex-picture-bench-" + std::to_string(getpid()) + ".jpg";
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 2000;
        info.bmiHeader.biHeight = 3000;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const int stride = (2000 * 3 + 3) / 4 * 4;
        for (int y = 0; y < 3000; ++y) {
            BYTE* row = static_cast<BYTE*>(bits) + static_cast<size_t>(y) * stride;
            for (int x = 0; x < 2000; ++x) {
                row[3 * x] = static_cast<BYTE>(x / 8);
                row[3 * x + 1] = static_cast<BYTE>(y / 12);
                row[3 * x + 2] = static_cast<BYTE>((x ^ y) & 0xFF);
            }
        }
        std::vector<BYTE> jpeg;
        EncodeJpeg(dib, 85, jpeg);
        DeleteObject(dib);
        if (FILE* out = std::fopen(file.c_str(), "wb")) {
            std::fwrite(jpeg.data(), 1, jpeg.size(), out);
            std::fclose(out);
        }
        return file;
    }();
    return path;
}

// A white A4 page at 600 dpi to draw on.
class Page {
public:
    Page()
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateBitmap(PAGE_WIDTH, PAGE_HEIGHT, 1, 32, nullptr);
        m_old = m_dc.SelectObject(&m_bitmap);
        m_dc.PatBlt(0, 0, PAGE_WIDTH, PAGE_HEIGHT, WHITENESS);
    }
    ~Page() { m_dc.SelectObject(m_old); }
    CDC* DC() { return &m_dc; }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

void DrawFitted(CImage* image, CDC* dc)
{
    CRect area(MARGIN, MARGIN, PAGE_WIDTH - MARGIN, PAGE_HEIGHT - MARGIN);
    image->DrawAligned(dc, area, area, CPoint(0, 0), area.Size(), 0, 0, TRUE, CPoint(0, 0));
}

} // namespace

// Loading the JPEG from its file and drawing it: the first page that shows it.
static void BM_LoadAndDrawJpegFittedOnA4At600Dpi(benchmark::State& state)
{
    Page page;
    for (auto _ : state) {
        CImage image;
        image.Load(PhotoPath().c_str(), 300, 300, 1.0, 0, FALSE, 0, 0xFF000000, 0.0, FALSE);
        DrawFitted(&image, page.DC());
        benchmark::DoNotOptimize(page.DC()->GetPixel(PAGE_WIDTH / 2, PAGE_HEIGHT / 2));
    }
}
BENCHMARK(BM_LoadAndDrawJpegFittedOnA4At600Dpi)->Unit(benchmark::kMillisecond);

// Every later page: the picture comes from the cache and is drawn again.
static void BM_CachedRedrawJpegFittedOnA4At600Dpi(benchmark::State& state)
{
    Page page;
    CCachedImageRef held;
    held.Acquire(PhotoPath().c_str(), 300, 300, 1.0, 0, FALSE, 0, 0xFF000000, 0.0, FALSE);
    for (auto _ : state) {
        CCachedImageRef handle;
        handle.Acquire(PhotoPath().c_str(), 300, 300, 1.0, 0, FALSE, 0, 0xFF000000, 0.0, FALSE);
        DrawFitted(handle.GetImage(), page.DC());
        benchmark::DoNotOptimize(page.DC()->GetPixel(PAGE_WIDTH / 2, PAGE_HEIGHT / 2));
    }
}
BENCHMARK(BM_CachedRedrawJpegFittedOnA4At600Dpi)->Unit(benchmark::kMillisecond);

// The same with the preference "UseAlternativePictureRendering" (the bitmap
// copied with StretchBlt in colour-on-colour mode instead of DrawDib).
static void BM_CachedRedrawAlternativeRendering(benchmark::State& state)
{
    g_bUseAlternativePictureRendering = TRUE;
    BM_CachedRedrawJpegFittedOnA4At600Dpi(state);
    g_bUseAlternativePictureRendering = FALSE;
}
BENCHMARK(BM_CachedRedrawAlternativeRendering)->Unit(benchmark::kMillisecond);

// The cache's part alone: finding the picture again for a request.
static void BM_CachedAcquire(benchmark::State& state)
{
    CCachedImageRef held;
    held.Acquire(PhotoPath().c_str(), 300, 300, 1.0, 0, FALSE, 0, 0xFF000000, 0.0, FALSE);
    for (auto _ : state) {
        CCachedImageRef handle;
        handle.Acquire(PhotoPath().c_str(), 300, 300, 1.0, 0, FALSE, 0, 0xFF000000, 0.0, FALSE);
        benchmark::DoNotOptimize(handle.GetImage());
    }
}
BENCHMARK(BM_CachedAcquire)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    SetPictureCacheBudget();
    const int result = bench.Run();
    ResetPictureCache();
    std::remove(PhotoPath().c_str());
    return result;
}
