/*
 * Keeps one printer setup, turns it into text and back, compares it and lets the user edit it.
 * Reset gives the defaults from which both construction and LoadFromString start, and SaveToString
 * writes the list that LoadFromString reads by position. Each object owns its device mode block:
 * copying duplicates it through SetDevMode and the destructor frees it.
 */
#include "render/printer_config.h"

#include "document/reg_doc.h"
#include "render/printer_config_dlg.h"

#include "foundation/colour_codes.h"
#include "foundation/printer_names.h"
#include "foundation/string_array_codec.h"
#include "ui/clipboard_text.h"
#include "ui/global_memory_text.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CPrinterConfig, CConfigObject)

namespace {

const int MARGIN_PLACES = 8;
const char SETTINGS_SEPARATOR = ':';

// The places are set before the value, so defaults and parsed measurements share the same
// precision of 8 places.
CDecimal Inches(double value)
{
    CDecimal decimal;
    decimal.SetPlaces(MARGIN_PLACES);
    decimal.SetFromDouble(value);
    return decimal;
}

CString BoolLetter(BOOL value) { return TriStateToLetter(value ? 1 : 0); }

// Any non-zero state counts as TRUE. The target is left alone when the text cannot be parsed.
BOOL ParseFlag(const char* text, BOOL* flag)
{
    int value = 0;
    if (!ParseTriState(text, &value))
        return FALSE;
    *flag = value != 0;
    return TRUE;
}

// Parses into a temporary, so a bad text leaves the target as it was.
BOOL ParseInches(const char* text, CDecimal* value)
{
    CDecimal read = Inches(0);
    if (!read.ParseMeasurement(text))
        return FALSE;
    *value = read;
    return TRUE;
}

// A BOOL is an int, so two true values such as 1 and 2 would differ under a plain comparison.
bool SameBool(BOOL first, BOOL second) { return (first != 0) == (second != 0); }

} // namespace

// m_hDevMode must be null by its declaration, because Reset and assignment both free it before
// giving it a value.
CPrinterConfig::CPrinterConfig() { Reset(); }

CPrinterConfig::CPrinterConfig(const CPrinterConfig& other) : CConfigObject(other) { *this = other; }

// A new field has to be added here and in IsEqual, Reset, SaveToString and LoadFromString, or it
// gets lost on copying, comparing or saving.
CPrinterConfig& CPrinterConfig::operator=(const CPrinterConfig& other)
{
    // Needed for more than speed: SetDevMode frees the old block first, so assigning an object to
    // itself would duplicate freed memory.
    if (this == &other)
        return *this;
    CConfigObject::operator=(other);
    m_strDriverName = other.m_strDriverName;
    m_strPrinterName = other.m_strPrinterName;
    m_strPortName = other.m_strPortName;
    SetDevMode(other.m_hDevMode);
    m_nOrientation = other.m_nOrientation;
    m_strLabelPaperName = other.m_strLabelPaperName;
    m_bColour = other.m_bColour;
    m_decTopMargin = other.m_decTopMargin;
    m_decLeftMargin = other.m_decLeftMargin;
    m_decBottomMargin = other.m_decBottomMargin;
    m_decRightMargin = other.m_decRightMargin;
    m_bCalibrated = other.m_bCalibrated;
    m_decTopGap = other.m_decTopGap;
    m_decLeftGap = other.m_decLeftGap;
    m_decBottomGap = other.m_decBottomGap;
    m_decRightGap = other.m_decRightGap;
    m_bOrientationSelectable = other.m_bOrientationSelectable;
    return *this;
}

CPrinterConfig::~CPrinterConfig() { FreeGlobalHandle(m_hDevMode); }

// Stores a duplicate, so the caller keeps its own handle. The argument must not be this object's
// m_hDevMode, which is freed before the copy is made.
void CPrinterConfig::SetDevMode(HGLOBAL devMode)
{
    FreeGlobalHandle(m_hDevMode);
    if (devMode != nullptr)
        m_hDevMode = DuplicateGlobalMemory(devMode);
}

CCloneableObject* CPrinterConfig::Clone() const { return new CPrinterConfig(*this); }

BOOL CPrinterConfig::IsEqual(const CCloneableObject* other) const
{
    // The cast gives null for a null pointer as well as for an object of another class, and both
    // compare unequal.
    const CPrinterConfig* config = dynamic_cast<const CPrinterConfig*>(other);
    if (config == nullptr || config->m_nObjectValue != m_nObjectValue)
        return FALSE;
    if (config->m_strDriverName != m_strDriverName || config->m_strPrinterName != m_strPrinterName ||
        config->m_strPortName != m_strPortName)
        return FALSE;
    if (!SameBool(config->m_nOrientation, m_nOrientation))
        return FALSE;
    if (!(config->m_decTopMargin == m_decTopMargin && config->m_decLeftMargin == m_decLeftMargin &&
          config->m_decBottomMargin == m_decBottomMargin && config->m_decRightMargin == m_decRightMargin))
        return FALSE;
    if (!SameBool(config->m_bColour, m_bColour) || !SameBool(config->m_bCalibrated, m_bCalibrated))
        return FALSE;
    // The gaps matter only when calibrated; by this point both sides agree on that flag, so
    // testing one is enough.
    if (m_bCalibrated && !(config->m_decTopGap == m_decTopGap && config->m_decLeftGap == m_decLeftGap &&
                           config->m_decBottomGap == m_decBottomGap && config->m_decRightGap == m_decRightGap))
        return FALSE;
    return config->m_strLabelPaperName == m_strLabelPaperName && GlobalMemoryEqual(config->m_hDevMode, m_hDevMode) &&
           SameBool(config->m_bOrientationSelectable, m_bOrientationSelectable);
}

void CPrinterConfig::Reset()
{
    m_nObjectValue = PRINTER_CONFIG_OBJECT_VALUE;
    m_strDriverName.Empty();
    m_strPrinterName.Empty();
    m_strPortName.Empty();
    FreeGlobalHandle(m_hDevMode);
    m_nOrientation = 0;
    m_strLabelPaperName.Empty();
    m_bColour = TRUE;
    m_decTopMargin = m_decLeftMargin = m_decBottomMargin = m_decRightMargin = Inches(0.5);
    m_bCalibrated = FALSE;
    m_decTopGap = m_decLeftGap = m_decBottomGap = m_decRightGap = Inches(0);
    m_bOrientationSelectable = TRUE;
}

// The position of an item is its meaning, and the leading "b" names this layout of 18 items. A
// changed order or count needs a new letter and a matching case in LoadFromString, or stored texts
// are refused or misread.
CString CPrinterConfig::SaveToString() const
{
    CStringArray items;
    items.Add("b");
    items.Add(m_strDriverName);
    items.Add(m_strPrinterName);
    items.Add(m_strPortName);
    items.Add(m_hDevMode != nullptr ? GlobalMemoryToHexText(m_hDevMode, SETTINGS_SEPARATOR) : CString());
    items.Add(m_decTopMargin.FormatMeasurement());
    items.Add(m_decLeftMargin.FormatMeasurement());
    items.Add(m_decBottomMargin.FormatMeasurement());
    items.Add(m_decRightMargin.FormatMeasurement());
    items.Add(BoolLetter(m_nOrientation != 0));
    items.Add(m_strLabelPaperName);
    items.Add(BoolLetter(m_bCalibrated));
    items.Add(m_decTopGap.FormatMeasurement());
    items.Add(m_decLeftGap.FormatMeasurement());
    items.Add(m_decBottomGap.FormatMeasurement());
    items.Add(m_decRightGap.FormatMeasurement());
    items.Add(BoolLetter(m_bColour));
    items.Add(BoolLetter(m_bOrientationSelectable));
    return EncodeStringArray(items);
}

// Starts from the defaults and fills the fields in order, stopping at the first item that does not
// parse. After FALSE the fields read up to then stay set, so the object should not be used without
// a Reset.
BOOL CPrinterConfig::LoadFromString(const char* text)
{
    Reset();
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items))
        return FALSE;
    // The "a" layout has 17 items and lacks only the final flag, so items 1 to 16 are read alike
    // for both.
    const bool older = items.GetSize() == 17 && items[0] == "a";
    const bool current = items.GetSize() == 18 && items[0] == "b";
    if (!older && !current)
        return FALSE;
    m_strDriverName = items[1];
    m_strPrinterName = items[2];
    m_strPortName = items[3];
    FreeGlobalHandle(m_hDevMode);
    // The block made here is kept directly, without a duplicate, and is freed with the object.
    m_hDevMode = HexTextToGlobalMemory(items[4], GMEM_MOVEABLE | GMEM_ZEROINIT, SETTINGS_SEPARATOR);
    if (!ParseInches(items[5], &m_decTopMargin) || !ParseInches(items[6], &m_decLeftMargin) ||
        !ParseInches(items[7], &m_decBottomMargin) || !ParseInches(items[8], &m_decRightMargin))
        return FALSE;
    int orientation = 0;
    if (!ParseTriState(items[9], &orientation))
        return FALSE;
    m_nOrientation = orientation;
    m_strLabelPaperName = items[10];
    if (!ParseFlag(items[11], &m_bCalibrated))
        return FALSE;
    if (!ParseInches(items[12], &m_decTopGap) || !ParseInches(items[13], &m_decLeftGap) ||
        !ParseInches(items[14], &m_decBottomGap) || !ParseInches(items[15], &m_decRightGap))
        return FALSE;
    // Names and device mode go together: without a device mode all three names must be empty, and
    // with one all three must be filled. A port name alone is refused either way.
    const bool anyName = !m_strDriverName.IsEmpty() || !m_strPrinterName.IsEmpty() || !m_strPortName.IsEmpty();
    const bool allNames = !m_strDriverName.IsEmpty() && !m_strPrinterName.IsEmpty() && !m_strPortName.IsEmpty();
    if (m_hDevMode == nullptr ? anyName : !allNames)
        return FALSE;
    if (!ParseFlag(items[16], &m_bColour))
        return FALSE;
    // An "a" text says nothing about this flag, so it gets the same value as in Reset.
    if (older) {
        m_bOrientationSelectable = TRUE;
        return TRUE;
    }
    return ParseFlag(items[17], &m_bOrientationSelectable);
}

CString CPrinterConfig::GetDescription() const
{
    CString description = DescribePrinter(m_strPrinterName, m_strPortName);
    description += m_nOrientation != 0 ? ", landscape" : ", portrait";
    if (m_strLabelPaperName.IsEmpty())
        description += ", plain paper";
    else
        description += ", label paper - " + m_strLabelPaperName;
    return description;
}

// The dialog works on a copy, and this object changes only on OK. An owner that is not a CRegDoc
// reaches the dialog as a null document; `extra` chooses between the margins template and the full
// one.
BOOL CPrinterConfig::Edit(CWnd* parent, const char* caption, BOOL, CObject* owner, int extra)
{
    CPrinterConfigDlg dialog(dynamic_cast<CRegDoc*>(owner),
                             extra == PRINTER_CONFIG_EDIT_MARGINS ? IDD_PRINTER_CONFIG_MARGINS : IDD_PRINTER_CONFIG,
                             parent);
    dialog.m_config = *this;
    // The caption holds the configuration's name: it is shown as it is,
    // never used as a format.
    if (caption != nullptr)
        dialog.m_strCaption = caption;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    *this = dialog.m_config;
    return TRUE;
}

// Only margin editing has its own wording; other values of `extra` go to the base class, as in
// GetPropertiesCaption.
CString CPrinterConfig::GetPropertiesTip(const char* kindName, int extra) const
{
    if (extra == PRINTER_CONFIG_EDIT_MARGINS)
        return "Click here to alter the print margins.";
    return CConfigObject::GetPropertiesTip(kindName, extra);
}

CString CPrinterConfig::GetPropertiesCaption(const char* kindName, int extra) const
{
    if (extra == PRINTER_CONFIG_EDIT_MARGINS)
        return "Print Margins";
    return CConfigObject::GetPropertiesCaption(kindName, extra);
}
