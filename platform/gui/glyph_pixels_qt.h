// Private: the pixels of glyph images. A page of large text makes its glyph
// images one after another, each a small image of its own; taken from the heap
// one by one, every few of them reach fresh memory and stop for the kernel to
// map a page. They are carved out of large blocks of memory instead, mapped
// whole. Included only by platform/gui .cpp files.
#pragma once

#include <QImage>

namespace gdi {

// A clear (transparent) premultiplied 32-bit image for a glyph. Small ones
// share blocks of memory that stay until the last image in them goes; larger
// ones are images of their own.
QImage ClearGlyphImage(int width, int height);

} // namespace gdi
