// Private to platform/gui: the cells of an image list as Qt images, for the
// controls that show them (tree items).
#pragma once

#include "platform/gui/image_list.h"

#include <QImage>

// Cell `i` of the list, transparent where the mask was; a null image when
// the list or the index is not valid.
QImage AfxImageListCell(HIMAGELIST himl, int i);
