// Shared by the metafile fuzz targets: one offscreen Qt application, made
// before the first input together with a first font, so that the font
// library's own start-up allocations are not taken for leaks of an input.
#pragma once

#include "platform/gui/gdi_api.h"

#include <QGuiApplication>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    HDC dc = CreateMetricsDC(96, 96);
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "Symbol"}) {
        HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, face);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        SelectObject(dc, old);
        DeleteObject(font);
    }
    DeleteDC(dc);
    return 0;
}

// The font library keeps a few blocks from its start-up for the life of the
// process without a pointer the leak checker can see; they are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
