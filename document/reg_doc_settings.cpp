#include "document/reg_doc_settings.h"

#include "foundation/number_text.h"
#include "foundation/string_array_codec.h"

#include <cstring>

namespace {

CString GetName(const CStringArray& names, int nRegister)
{
    return nRegister >= 0 && nRegister < names.GetSize() ? names[nRegister] : CString();
}

void SetName(CStringArray& names, int nRegister, LPCTSTR pszName)
{
    if (nRegister < 0)
        return;
    if (nRegister >= names.GetSize())
        names.SetSize(nRegister + 1);
    names[nRegister] = pszName != nullptr ? pszName : "";
}

DWORD GetNumber(const CDWordArray& numbers, int nRegister, DWORD nMissing)
{
    return nRegister >= 0 && nRegister < numbers.GetSize() ? numbers[nRegister] : nMissing;
}

void SetNumber(CDWordArray& numbers, int nRegister, DWORD nValue)
{
    if (nRegister < 0)
        return;
    // New places hold 0, as the lists' own growth gives them.
    if (nRegister >= numbers.GetSize())
        numbers.SetSize(nRegister + 1);
    numbers[nRegister] = nValue;
}

} // namespace

CString CRegDocSettings::GetIndexName(int nRegister) const { return GetName(m_indexNames, nRegister); }

void CRegDocSettings::SetIndexName(int nRegister, LPCTSTR pszName) { SetName(m_indexNames, nRegister, pszName); }

CString CRegDocSettings::GetFormName(int nRegister, int nFormKind) const
{
    return nFormKind == 0 ? GetName(m_formNames, nRegister) : CString();
}

void CRegDocSettings::SetFormName(int nRegister, int nFormKind, LPCTSTR pszName)
{
    if (nFormKind == 0)
        SetName(m_formNames, nRegister, pszName);
}

DWORD CRegDocSettings::GetDataView(int nRegister) const { return GetNumber(m_dataViews, nRegister, 0); }

void CRegDocSettings::SetDataView(int nRegister, DWORD nView) { SetNumber(m_dataViews, nRegister, nView); }

DWORD CRegDocSettings::GetZoom(int nRegister) const { return GetNumber(m_zooms, nRegister, DEFAULT_ZOOM); }

void CRegDocSettings::SetZoom(int nRegister, DWORD nZoom) { SetNumber(m_zooms, nRegister, nZoom); }

DWORD CRegDocSettings::GetViewOption(int nRegister, LPCTSTR pszKey, DWORD nDefault) const
{
    const CString strEntry = GetName(m_viewOptions, nRegister);
    CStringArray options;
    if (strEntry.IsEmpty() || !DecodeStringArray(strEntry, options))
        return nDefault;
    const size_t nKeyLength = std::strlen(pszKey);
    for (INT_PTR i = 0; i < options.GetSize(); ++i) {
        const CString& strOption = options[i];
        const int nStop = strOption.Find('.');
        if (nStop < 1 || size_t(nStop) != nKeyLength || std::strncmp(strOption, pszKey, nKeyLength) != 0)
            continue;
        UINT nValue = 0;
        if (TryParseUInt(LPCTSTR(strOption) + nStop + 1, &nValue))
            return nValue;
    }
    return nDefault;
}
