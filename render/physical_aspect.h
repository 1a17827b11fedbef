// Fitting a picture into a box of a device so that it keeps its physical
// proportions: on a device whose pixels are not square a picture keeps its
// shape on paper, not in pixels.
#pragma once

#include "platform/core/core.h"

class CDC;

// The largest size with the content's physical proportions that fits the
// box (both in the device's units): m is the smaller of box width x mm per
// pixel x / content width and box height x mm per pixel y / content height,
// and the answer is content width x m / mm per pixel x by content height x m
// / mm per pixel y, each rounded. The box size comes back unchanged when a
// content dimension is below 1 (below 0.005 for real numbers).
CSize FitSizeToPhysicalAspect(CDC* dc, SIZE box, SIZE content);
CSize FitSizeToPhysicalAspect(CDC* dc, SIZE box, double contentWidth, double contentHeight);
