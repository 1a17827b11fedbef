// CDocFormData: the page settings of a document form - its printer/paper configuration,
// its watermark (a fixed picture file or one named by a field code of the record, with
// its placement, tiling, colour handling, magnification, shift, fade and colour), the
// message shown the first time the form is shown, and the page border, whose insets
// shrink the area left to the boxes.
//
// Text form: a string list (foundation/string_array_codec.h), written at version "h":
//   0 "h"  1 printer configuration name  2 watermark source (tri-state letter)
//   3 watermark file  4 watermark field code  5 printer data key (unsigned decimal)
//   6 alignment (c n s e w ne nw se sw)  7 tiling (n not tiled, w whole pictures, t tiled)
//   8 stretch  9 reserved ""  10 printer colour mode (1 4 8 f d a)  11 printer palette
//   12 reserved ""  13 display colour mode  14 display palette  15 display as printer
//   16 magnification ("100%")  17 page range  18, 19 shift x and y (measurements in the
//   user's unit with its suffix)  20 bleed  21 first-show message  22 its title
//   23 page border (the frame's text form)  24 watermark resolution (decimal)
//   25 fade ("0%")  26 colour ("#rrggbb" or "Default")  27 transparent.
// A reader knows a version by its letter together with its exact item count: "a" 2,
// "b" 5, "c" 6, "d" 23, "e" 24, "f" 25, "g" 27, "h" 28; each later version adds items at
// the end, and items an older text lacks keep their defaults.
#pragma once

#include "boxes/frame.h"
#include "foundation/decimal.h"
#include "platform/core/core.h"

class CDocFormData {
public:
    CDocFormData();
    CDocFormData(const CDocFormData& other);
    CDocFormData& operator=(const CDocFormData& other);
    virtual ~CDocFormData() = default;

    void CopyFrom(const CDocFormData& other);
    // Every field equal: texts byte for byte, the watermark source as a truth value,
    // decimals by value, the page border by the frame's equality.
    BOOL IsEqual(const CDocFormData& other) const;
    void Reset();
    CString SaveToString() const;
    // FALSE for a text that does not decode, a version letter with another item count,
    // or an item that does not read; the data is then partly read from its defaults.
    BOOL LoadFromString(const char* pszText);

    CString m_strPrinterConfigName;
    int m_nWatermarkSource;      // 0 by field code, 1 fixed file (tri-state)
    CString m_strWatermarkFile;  // the fixed file
    CString m_strWatermarkField; // the field code naming the file for a record
    DWORD m_dwPrinterDataKey;
    int m_nWatermarkAlignment; // anchor 0..8
    int m_nWatermarkTiling;    // 0 not tiled, 1 tiled (whole pictures), 2 tiled
    int m_nWatermarkStretch;
    int m_nPrinterColourMode; // 0..5: 1 bit, 4 bits, 8 bits, full colour, device, automatic
    int m_nPrinterPalette;
    int m_nDisplayColourMode;
    int m_nDisplayPalette;
    int m_nDisplayAsPrinter;
    CDecimal m_decWatermarkMagnification; // percentage
    CString m_strPageRange;
    CDecimal m_decWatermarkShiftX; // inches
    CDecimal m_decWatermarkShiftY;
    int m_nWatermarkBleed;
    CString m_strFirstShowMessage;
    CString m_strFirstShowTitle;
    CFrame m_pageBorder;
    int m_nWatermarkResolution;  // dots per inch
    CDecimal m_decWatermarkFade; // percentage
    COLORREF m_crWatermarkColour;
    int m_nWatermarkTransparent;
};
