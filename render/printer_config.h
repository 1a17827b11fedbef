// CPrinterConfig: a printer/paper configuration - which printer (empty names
// for the system default printer) with the driver's settings record, the
// orientation, the print margins, colour, an optional label paper name and
// the calibrated unprintable edges of the paper. Databases keep these as
// text in their printer/paper configuration collection.
//
// Text form: a string list (foundation/string_array_codec.h) of 18 items:
//   "b", driver, printer, port, settings ("<bytes>:<hex>" or empty),
//   top, left, bottom, right margin (measurements with their unit suffix),
//   orientation ("f" portrait, "t" landscape), label paper name,
//   calibrated ("t"/"f"), top, left, bottom, right gap, colour ("t"/"f"),
//   orientation selectable ("t"/"f").
// The older form "a" has the first 17 items; it reads with the orientation
// selectable. A settings record is kept exactly when all three names are set.
#pragma once

#include "document/config_object.h"
#include "foundation/decimal.h"
#include "platform/core/global_memory.h"

// The object value of printer/paper configurations.
constexpr int PRINTER_CONFIG_OBJECT_VALUE = 53;

// Edit modes: margins only (template 621), or the whole configuration.
constexpr int PRINTER_CONFIG_EDIT_MARGINS = 1;

class CPrinterConfig : public CConfigObject {
    DECLARE_DYNCREATE(CPrinterConfig)
public:
    CPrinterConfig();
    CPrinterConfig(const CPrinterConfig& other);
    CPrinterConfig& operator=(const CPrinterConfig& other);
    ~CPrinterConfig() override;

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* other) const override;
    void Reset() override;
    CString SaveToString() const override;
    // FALSE for a text that does not decode, has the wrong form or count,
    // holds an unreadable value, or a settings record without all three
    // names (or names without one); the fields read so far are kept.
    BOOL LoadFromString(const char* text) override;
    // "<printer> on <port>, portrait, plain paper"
    CString GetDescription() const override;
    BOOL Edit(CWnd* parent, const char* caption, BOOL isNew, CObject* owner, int extra) override;
    CString GetPropertiesTip(const char* kindName, int extra) const override;
    CString GetPropertiesCaption(const char* kindName, int extra) const override;

    BOOL IsLandscape() const { return m_nOrientation != 0; }
    BOOL NamesPrinter() const { return !m_strPrinterName.IsEmpty(); }
    // Takes a copy of the record (or none) as this configuration's settings.
    void SetDevMode(HGLOBAL devMode);

    CString m_strDriverName;
    CString m_strPrinterName;
    CString m_strPortName;
    HGLOBAL m_hDevMode = nullptr; // owned
    int m_nOrientation = 0;
    CString m_strLabelPaperName;
    BOOL m_bColour = TRUE;
    CDecimal m_decTopMargin, m_decLeftMargin, m_decBottomMargin, m_decRightMargin;
    BOOL m_bCalibrated = FALSE;
    CDecimal m_decTopGap, m_decLeftGap, m_decBottomGap, m_decRightGap;
    BOOL m_bOrientationSelectable = TRUE;
};
