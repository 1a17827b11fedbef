// The shared command images as the tests read them: a pixel of a cell of the packed
// strip, and whether a picture of a window, or a button of a dialog, shows a cell.
#pragma once

#include "platform/gui/gdi_api.h"
#include "tests/support/window_pictures.h"
#include "ui/command_images.h"

#include <QApplication>
#include <QImage>

#include <cstddef>
#include <string>
#include <vector>

// The pixel (x, y) of cell `index` in `row` (0 normal, 1 disabled) of the packed command
// bitmap, read straight from its bottom-up 24-bit rows.
inline COLORREF CommandImagePixel(int index, int row, int x, int y)
{
    const std::vector<BYTE>& dib = GetCommandImagesBitmap();
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
    const int width = header->biWidth;
    const int height = header->biHeight;
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
    const int line = height - 1 - (row * COMMAND_IMAGE_HEIGHT + y);
    const BYTE* p = dib.data() + header->biSize + static_cast<size_t>(line) * stride +
                    static_cast<size_t>(index * COMMAND_IMAGE_WIDTH + x) * 3;
    return RGB(p[2], p[1], p[0]);
}

// Whether the opaque (not magenta) pixels of image `index` of `row` stand somewhere in
// the picture.
inline bool ShowsCommandImage(const QImage& img, int index, int row = 0)
{
    const COLORREF magenta = RGB(255, 0, 255);
    for (int top = 0; top + COMMAND_IMAGE_HEIGHT <= img.height(); ++top) {
        for (int left = 0; left + COMMAND_IMAGE_WIDTH <= img.width(); ++left) {
            bool match = true;
            for (int y = 0; y < COMMAND_IMAGE_HEIGHT && match; ++y) {
                for (int x = 0; x < COMMAND_IMAGE_WIDTH && match; ++x) {
                    const COLORREF source = CommandImagePixel(index, row, x, y);
                    if (source == magenta)
                        continue;
                    const QRgb p = img.pixel(left + x, top + y);
                    match = RGB(qRed(p), qGreen(p), qBlue(p)) == source;
                }
            }
            if (match)
                return true;
        }
    }
    return false;
}

// Whether the dialog's button `id` shows image `index` of `row` whole inside its frame
// (two pixels on each side), the dialog kept as a picture under the name.
inline bool ButtonShowsCommandImage(CWnd& dialog, int id, int index, const std::string& name, int row = 0)
{
    CWnd* button = dialog.GetDlgItem(id);
    if (button == nullptr)
        return false;
    QApplication::processEvents();
    const QImage shown = GrabPicture(dialog, name);
    CRect rect;
    button->GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    return ShowsCommandImage(shown.copy(QRect(rect.left + 2, rect.top + 2, rect.Width() - 4, rect.Height() - 4)), index,
                             row);
}
