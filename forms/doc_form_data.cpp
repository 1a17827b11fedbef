#include "forms/doc_form_data.h"

#include "foundation/colour_codes.h"
#include "foundation/printer_names.h"
#include "foundation/string_array_codec.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int PERCENT_PLACES = 5;
constexpr int MEASUREMENT_PLACES = 8;
constexpr int DEFAULT_RESOLUTION = 72;
constexpr int COLOUR_MODE_AUTOMATIC = 5;

const char* const kTilingCodes[3] = {"n", "w", "t"};

// The versions a reader knows, each with its exact item count.
struct FormDataVersion {
    char letter;
    int count;
};
const FormDataVersion kVersions[] = {{'a', 2},  {'b', 5},  {'c', 6},  {'d', 23},
                                     {'e', 24}, {'f', 25}, {'g', 27}, {'h', 28}};

CDecimal Percentage(int value)
{
    CDecimal decimal = CDecimal::FromInt(value);
    decimal.SetPlaces(PERCENT_PLACES);
    return decimal;
}

CDecimal Inches()
{
    CDecimal decimal;
    decimal.SetPlaces(MEASUREMENT_PLACES);
    return decimal;
}

BOOL ReadTriState(const CString& strText, int& nValue) { return ParseTriState(strText, &nValue); }

BOOL ReadUnsigned(const CString& strText, DWORD& dwValue)
{
    if (strText.IsEmpty() || strText.GetLength() > 10)
        return FALSE;
    for (int i = 0; i < strText.GetLength(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(strText[i])))
            return FALSE;
    const unsigned long long value = std::strtoull(strText, nullptr, 10);
    if (value > 0xFFFFFFFFull)
        return FALSE;
    dwValue = DWORD(value);
    return TRUE;
}

BOOL ReadInteger(const CString& strText, int& nValue)
{
    const char* pszText = strText;
    if (*pszText == '\0')
        return FALSE;
    char* pEnd = nullptr;
    const long value = std::strtol(pszText, &pEnd, 10);
    if (*pEnd != '\0' || value < INT_MIN || value > INT_MAX)
        return FALSE;
    nValue = int(value);
    return TRUE;
}

BOOL ReadTiling(const CString& strText, int& nTiling)
{
    for (int i = 0; i < 3; ++i)
        if (strText.CompareNoCase(kTilingCodes[i]) == 0) {
            nTiling = i;
            return TRUE;
        }
    return FALSE;
}

BOOL ReadDecimal(const CString& strText, CDecimal& decimal, BOOL bMeasurement)
{
    CDecimal read = decimal;
    if (!(bMeasurement ? read.ParseMeasurement(strText) : read.Parse(strText)))
        return FALSE;
    decimal = read;
    return TRUE;
}

// "Default", or "#" and exactly six hexadecimal digits.
BOOL ReadColour(const CString& strText, COLORREF& crColour)
{
    if (strText.CompareNoCase("Default") != 0) {
        if (strText.GetLength() != 7 || strText[0] != '#')
            return FALSE;
        for (int i = 1; i < 7; ++i)
            if (!std::isxdigit(static_cast<unsigned char>(strText[i])))
                return FALSE;
    }
    return ParseColourText(strText, &crColour);
}

bool SameTruth(int a, int b) { return (a != 0) == (b != 0); }

} // namespace

CDocFormData::CDocFormData() { Reset(); }

CDocFormData::CDocFormData(const CDocFormData& other) { CopyFrom(other); }

CDocFormData& CDocFormData::operator=(const CDocFormData& other)
{
    CopyFrom(other);
    return *this;
}

void CDocFormData::CopyFrom(const CDocFormData& other)
{
    if (this == &other)
        return;
    m_strPrinterConfigName = other.m_strPrinterConfigName;
    m_nWatermarkSource = other.m_nWatermarkSource;
    m_strWatermarkFile = other.m_strWatermarkFile;
    m_strWatermarkField = other.m_strWatermarkField;
    m_dwPrinterDataKey = other.m_dwPrinterDataKey;
    m_nWatermarkAlignment = other.m_nWatermarkAlignment;
    m_nWatermarkTiling = other.m_nWatermarkTiling;
    m_nWatermarkStretch = other.m_nWatermarkStretch;
    m_nPrinterColourMode = other.m_nPrinterColourMode;
    m_nPrinterPalette = other.m_nPrinterPalette;
    m_nDisplayColourMode = other.m_nDisplayColourMode;
    m_nDisplayPalette = other.m_nDisplayPalette;
    m_nDisplayAsPrinter = other.m_nDisplayAsPrinter;
    m_decWatermarkMagnification = other.m_decWatermarkMagnification;
    m_strPageRange = other.m_strPageRange;
    m_decWatermarkShiftX = other.m_decWatermarkShiftX;
    m_decWatermarkShiftY = other.m_decWatermarkShiftY;
    m_nWatermarkBleed = other.m_nWatermarkBleed;
    m_strFirstShowMessage = other.m_strFirstShowMessage;
    m_strFirstShowTitle = other.m_strFirstShowTitle;
    m_pageBorder = other.m_pageBorder;
    m_nWatermarkResolution = other.m_nWatermarkResolution;
    m_decWatermarkFade = other.m_decWatermarkFade;
    m_crWatermarkColour = other.m_crWatermarkColour;
    m_nWatermarkTransparent = other.m_nWatermarkTransparent;
}

BOOL CDocFormData::IsEqual(const CDocFormData& other) const
{
    return m_strPrinterConfigName == other.m_strPrinterConfigName &&
           SameTruth(m_nWatermarkSource, other.m_nWatermarkSource) && m_strWatermarkFile == other.m_strWatermarkFile &&
           m_strWatermarkField == other.m_strWatermarkField && m_dwPrinterDataKey == other.m_dwPrinterDataKey &&
           m_nWatermarkAlignment == other.m_nWatermarkAlignment && m_nWatermarkTiling == other.m_nWatermarkTiling &&
           m_nWatermarkStretch == other.m_nWatermarkStretch && m_nPrinterColourMode == other.m_nPrinterColourMode &&
           m_nPrinterPalette == other.m_nPrinterPalette && m_nDisplayColourMode == other.m_nDisplayColourMode &&
           m_nDisplayPalette == other.m_nDisplayPalette && m_nDisplayAsPrinter == other.m_nDisplayAsPrinter &&
           m_decWatermarkMagnification == other.m_decWatermarkMagnification && m_strPageRange == other.m_strPageRange &&
           m_decWatermarkShiftX == other.m_decWatermarkShiftX && m_decWatermarkShiftY == other.m_decWatermarkShiftY &&
           m_nWatermarkBleed == other.m_nWatermarkBleed && m_strFirstShowMessage == other.m_strFirstShowMessage &&
           m_strFirstShowTitle == other.m_strFirstShowTitle && m_pageBorder.IsEqual(other.m_pageBorder) &&
           m_nWatermarkResolution == other.m_nWatermarkResolution && m_decWatermarkFade == other.m_decWatermarkFade &&
           m_crWatermarkColour == other.m_crWatermarkColour && m_nWatermarkTransparent == other.m_nWatermarkTransparent;
}

void CDocFormData::Reset()
{
    m_strPrinterConfigName = "Default-Portrait";
    m_nWatermarkSource = 1;
    m_strWatermarkFile.Empty();
    m_strWatermarkField.Empty();
    m_dwPrinterDataKey = 0;
    m_nWatermarkAlignment = 0;
    m_nWatermarkTiling = 0;
    m_nWatermarkStretch = 1;
    m_nPrinterColourMode = COLOUR_MODE_AUTOMATIC;
    m_nPrinterPalette = 0;
    m_nDisplayColourMode = COLOUR_MODE_AUTOMATIC;
    m_nDisplayPalette = 1;
    m_nDisplayAsPrinter = 0;
    m_decWatermarkMagnification = Percentage(100);
    m_strPageRange = "1-";
    m_decWatermarkShiftX = Inches();
    m_decWatermarkShiftY = Inches();
    m_nWatermarkBleed = 0;
    m_strFirstShowMessage.Empty();
    m_strFirstShowTitle.Empty();
    m_pageBorder.Reset();
    m_nWatermarkResolution = DEFAULT_RESOLUTION;
    m_decWatermarkFade = Percentage(0);
    m_crWatermarkColour = DEFAULT_COLOUR;
    m_nWatermarkTransparent = 0;
}

CString CDocFormData::SaveToString() const
{
    CString strKey, strResolution;
    strKey.Format("%lu", static_cast<unsigned long>(m_dwPrinterDataKey));
    strResolution.Format("%d", m_nWatermarkResolution);
    const int nTiling = m_nWatermarkTiling >= 0 && m_nWatermarkTiling <= 2 ? m_nWatermarkTiling : 0;
    CStringArray items;
    items.Add("h");
    items.Add(m_strPrinterConfigName);
    items.Add(TriStateToLetter(m_nWatermarkSource));
    items.Add(m_strWatermarkFile);
    items.Add(m_strWatermarkField);
    items.Add(strKey);
    items.Add(AnchorCodeToText(m_nWatermarkAlignment));
    items.Add(kTilingCodes[nTiling]);
    items.Add(TriStateToLetter(m_nWatermarkStretch));
    items.Add("");
    items.Add(ColourModeCode(m_nPrinterColourMode));
    items.Add(TriStateToLetter(m_nPrinterPalette));
    items.Add("");
    items.Add(ColourModeCode(m_nDisplayColourMode));
    items.Add(TriStateToLetter(m_nDisplayPalette));
    items.Add(TriStateToLetter(m_nDisplayAsPrinter));
    items.Add(FormatPercent(m_decWatermarkMagnification));
    items.Add(m_strPageRange);
    items.Add(m_decWatermarkShiftX.FormatMeasurement());
    items.Add(m_decWatermarkShiftY.FormatMeasurement());
    items.Add(TriStateToLetter(m_nWatermarkBleed));
    items.Add(m_strFirstShowMessage);
    items.Add(m_strFirstShowTitle);
    items.Add(m_pageBorder.SaveToString());
    items.Add(strResolution);
    items.Add(FormatPercent(m_decWatermarkFade));
    items.Add(FormatColourText(m_crWatermarkColour));
    items.Add(TriStateToLetter(m_nWatermarkTransparent));
    return EncodeStringArray(items);
}

BOOL CDocFormData::LoadFromString(const char* pszText)
{
    Reset();
    CStringArray items;
    if (pszText == nullptr || !DecodeStringArray(pszText, items) || items.GetSize() == 0)
        return FALSE;
    const CString& strVersion = items[0];
    char cVersion = 0;
    for (const FormDataVersion& version : kVersions)
        if (strVersion.GetLength() == 1 && strVersion[0] == version.letter && items.GetSize() == version.count)
            cVersion = version.letter;
    if (cVersion == 0)
        return FALSE;

    m_strPrinterConfigName = items[1];
    if (cVersion >= 'b') {
        if (!ReadTriState(items[2], m_nWatermarkSource))
            return FALSE;
        m_strWatermarkFile = items[3];
        m_strWatermarkField = items[4];
    }
    if (cVersion >= 'c' && !ReadUnsigned(items[5], m_dwPrinterDataKey))
        return FALSE;
    if (cVersion >= 'd') {
        // items 9 and 12 are reserved and never read
        if (!ParseAnchorCode(items[6], &m_nWatermarkAlignment) || !ReadTiling(items[7], m_nWatermarkTiling) ||
            !ReadTriState(items[8], m_nWatermarkStretch) || !ParseColourModeCode(items[10], &m_nPrinterColourMode) ||
            !ReadTriState(items[11], m_nPrinterPalette) || !ParseColourModeCode(items[13], &m_nDisplayColourMode) ||
            !ReadTriState(items[14], m_nDisplayPalette) || !ReadTriState(items[15], m_nDisplayAsPrinter) ||
            !ReadDecimal(items[16], m_decWatermarkMagnification, FALSE))
            return FALSE;
        m_strPageRange = items[17];
        if (!ReadDecimal(items[18], m_decWatermarkShiftX, TRUE) ||
            !ReadDecimal(items[19], m_decWatermarkShiftY, TRUE) || !ReadTriState(items[20], m_nWatermarkBleed))
            return FALSE;
        m_strFirstShowMessage = items[21];
        m_strFirstShowTitle = items[22];
    }
    if (cVersion >= 'e' && !m_pageBorder.LoadFromString(items[23]))
        return FALSE;
    if (cVersion >= 'f' && !ReadInteger(items[24], m_nWatermarkResolution))
        return FALSE;
    if (cVersion >= 'g' &&
        (!ReadDecimal(items[25], m_decWatermarkFade, FALSE) || !ReadColour(items[26], m_crWatermarkColour)))
        return FALSE;
    if (cVersion >= 'h' && !ReadTriState(items[27], m_nWatermarkTransparent))
        return FALSE;
    return TRUE;
}
