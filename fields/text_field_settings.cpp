/*
 * Reads and writes one field's initial-value settings as named strings in the register, with
 * GetSettingName as the one source of the names for both directions.
 */
#include "fields/text_field_settings.h"

#include "foundation/colour_codes.h"
#include "storage/reg.h"

namespace {

BOOL ReadSwitch(const CReg& reg, EField nField, LPCTSTR pszSuffix)
{
    // A missing setting reads as "f". A text that cannot be parsed, or parses to anything but 1,
    // also counts as off.
    int nValue = 0;
    return ParseTriState(reg.GetSetting(CTextFieldSettings::GetSettingName(nField, pszSuffix), "f"), &nValue) &&
           nValue == 1;
}

} // namespace

CString CTextFieldSettings::GetSettingName(EField nField, LPCTSTR pszSuffix)
{
    CString strName;
    // The suffix comes without its underscore: field 12 with "value" gives
    // "txtfldsetting_12_value".
    strName.Format("txtfldsetting_%d_%s", int(nField), pszSuffix);
    return strName;
}

BOOL CTextFieldSettings::IsEqual(const CTextFieldSettings& other) const
{
    return m_strText == other.m_strText && !m_bSetOnUpdate == !other.m_bSetOnUpdate &&
           !m_bSetOnImport == !other.m_bSetOnImport && !m_bSetOnInsert == !other.m_bSetOnInsert;
}

void CTextFieldSettings::Load(const CReg& reg, EField nField)
{
    m_strText = reg.GetSetting(GetSettingName(nField, "value"), "");
    m_bSetOnUpdate = ReadSwitch(reg, nField, "setvalueonupdate");
    m_bSetOnImport = ReadSwitch(reg, nField, "setvalueonimport");
    m_bSetOnInsert = ReadSwitch(reg, nField, "setvalueoninsert");
}

BOOL CTextFieldSettings::Store(CReg& reg, EField nField) const
{
    // Comparing with what Load returns means that default settings are not written where the
    // register holds none.
    CTextFieldSettings current;
    current.Load(reg, nField);
    if (IsEqual(current))
        return FALSE;
    reg.SetSetting(GetSettingName(nField, "value"), m_strText);
    reg.SetSetting(GetSettingName(nField, "setvalueonupdate"), m_bSetOnUpdate ? "t" : "f");
    reg.SetSetting(GetSettingName(nField, "setvalueonimport"), m_bSetOnImport ? "t" : "f");
    reg.SetSetting(GetSettingName(nField, "setvalueoninsert"), m_bSetOnInsert ? "t" : "f");
    return TRUE;
}
