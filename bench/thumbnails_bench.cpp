// The picture thumbnails window over a folder of 500 photographs (JPEG,
// 1600 by 1200, drawn here): the time until the window is first painted (the
// cells with their names, which is when it answers the user) and the time
// until every cell on the first screen shows its picture. Each run starts
// with an empty picture cache, as when the folder is first opened.
#include "boxes/image_thumbnails_wnd.h"
#include "ui/ui_globals.h"

#include "platform/gui/dc.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/picture_file.h"
#include "platform/gui/win_app.h"
#include "render/cached_image_ref.h"
#include "tests/support/benchmark_application.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

const int PICTURE_COUNT = 500;

// A folder of photographs, made once and removed at the end.
class PhotoFolder {
public:
    PhotoFolder()
    {
        char pattern[] = "/tmp/stirpex-thumbnails-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            return;
        m_path = pattern;
        CDC screen;
        screen.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateBitmap(1600, 1200, 1, 32, nullptr);
        CBitmap* old = screen.SelectObject(&bitmap);
        for (int i = 0; i < PICTURE_COUNT; i++) {
            screen.FillSolidRect(0, 0, 1600, 700, RGB(150 + i % 100, 190, 230));
            screen.FillSolidRect(0, 700, 1600, 500, RGB(90, 140 + i % 60, 70));
            screen.FillSolidRect(300 + i, 400, 900, 450, RGB(235, 225, 205));
            screen.SelectObject(old);
            char name[64];
            std::snprintf(name, sizeof name, "Photo %03d.jpg", i);
            SavePictureFile(static_cast<HBITMAP>(bitmap.GetSafeHandle()), (m_path + "/" + name).c_str(),
                            PictureFormat::Jpeg, 85);
            m_names.Add(name);
            old = screen.SelectObject(&bitmap);
        }
        screen.SelectObject(old);
    }
    ~PhotoFolder()
    {
        if (!m_path.empty())
            std::system(("rm -rf '" + m_path + "'").c_str());
    }
    std::string m_path;
    CStringArray m_names;
};

PhotoFolder* g_photos = nullptr;

struct ThumbnailsWindow {
    ThumbnailsWindow()
    {
        host = new CFrameWnd;
        host->Create(nullptr, "Thumbnails");
        host->MoveWindow(0, 0, 700, 560);
        host->ShowWindow(SW_SHOW);
        window.CreateChild(CRect(0, 0, 640, 480), host, 40639);
        QApplication::processEvents();
    }
    ~ThumbnailsWindow()
    {
        window.DestroyWindow();
        host->DestroyWindow();
    }
    CFrameWnd* host;
    CImageThumbnailsWnd window;
};

} // namespace

static void BM_ThumbnailsFirstPaintOf500Photos(benchmark::State& state)
{
    ThumbnailsWindow shown;
    for (auto _ : state) {
        state.PauseTiming();
        ResetPictureCache();
        shown.window.SetContents("", CStringArray(), "", 0, 1.0);
        state.ResumeTiming();
        shown.window.SetContents(g_photos->m_path.c_str(), g_photos->m_names, "", 4, 1.33);
        shown.window.UpdateWindow();
    }
    state.counters["cells_on_screen"] = shown.window.m_nColumns * shown.window.m_nRowsTouched;
}
BENCHMARK(BM_ThumbnailsFirstPaintOf500Photos)->Unit(benchmark::kMillisecond);

static void BM_ThumbnailsFirstScreenfulOf500Photos(benchmark::State& state)
{
    ThumbnailsWindow shown;
    int slices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetPictureCache();
        shown.window.SetContents("", CStringArray(), "", 0, 1.0);
        state.ResumeTiming();
        shown.window.SetContents(g_photos->m_path.c_str(), g_photos->m_names, "", 4, 1.33);
        shown.window.UpdateWindow();
        // As the window's timer does: one slice at a time, the window
        // repainted and input answered in between.
        while (shown.window.LoadPendingPictures(30) > 0) {
            ++slices;
            QApplication::processEvents();
        }
        shown.window.UpdateWindow();
    }
    state.counters["cells_on_screen"] = shown.window.m_nColumns * shown.window.m_nRowsTouched;
    state.counters["slices"] = benchmark::Counter(slices + state.iterations(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ThumbnailsFirstScreenfulOf500Photos)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CWinApp program("Stirpex");
    InitUiGlobals();
    PhotoFolder photos;
    g_photos = &photos;
    return bench.Run();
}
