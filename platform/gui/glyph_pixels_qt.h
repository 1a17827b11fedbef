// Private: the pixels of glyph images. A page of large text makes its glyph
// images one after another, each a small image of its own; taken from the heap
// one by one, every few of them reach fresh memory and stop for the kernel to
// map a page. They are carved out of blocks of memory instead, mapped whole.
// Included only by platform/gui .cpp files.
#pragma once

#include <QImage>

namespace gdi {

// A clear 8-bit coverage image (QImage::Format_Alpha8) for a glyph: a quarter
// of the memory of its coloured pixels, and one image serves every colour.
// Small ones share blocks of memory that stay until the last image in them
// goes; larger ones are images of their own. Eight bytes past the last pixel
// stay readable, so that a row's coverage can be read eight pixels at a time
// to its end.
QImage ClearGlyphImage(int width, int height);

} // namespace gdi
