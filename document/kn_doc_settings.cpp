/*
 * Moves the document's settings to and from its registry key along one path: the same list of
 * transfers loads or stores depending on bLoad, so both directions share names and defaults. Reset
 * has to cover the same members.
 */
#include "document/kn_doc_settings.h"

#include "document/doc_settings_transfer.h"
#include "foundation/date.h"

namespace {

// Position i names m_optionTexts[i]; reordering would read a stored text back as another option.
const char* const kOptionTextNames[CKnDocSettings::OPTION_TEXT_COUNT] = {"MRUImportKNOptions", "MRUExportOPSXData",
                                                                         "MRUImportOPSXData", "MRUImportGedcomOptions"};

void TransferList(CSettingsTransfer& transfer, LPCTSTR pszName, CRecentlyUsedItems& list)
{
    CString strText = transfer.bLoad ? CString() : list.SaveToText();
    transfer.Text(pszName, strText);
    // A list text that does not parse is dropped, and the remaining settings still load.
    if (transfer.bLoad && !list.LoadFromText(strText))
        list.m_aItems.RemoveAll();
}

} // namespace

CKnDocSettings::CKnDocSettings() : m_nRecentRegister(DEFAULT_RECENT_REGISTER), m_nDateLastBackup(0) {}

BOOL CKnDocSettings::LoadOrStore(CRegistryKey& key, BOOL bLoad)
{
    BOOL bOk = CRegDocSettings::LoadOrStore(key, bLoad);
    CSettingsTransfer transfer{key, bLoad};
    transfer.DWord("MRU_Reg", m_nRecentRegister, DEFAULT_RECENT_REGISTER);
    TransferList(transfer, "MRUEmailAddressesNew", m_emailAddresses);
    TransferList(transfer, "MRUWebSitesNew", m_webSites);
    transfer.DWord("DateLastBackup", m_nDateLastBackup, 0);
    for (int i = 0; i < OPTION_TEXT_COUNT; ++i)
        transfer.Text(kOptionTextNames[i], m_optionTexts[i]);
    // A failure in the base part does not stop the rest.
    return bOk && transfer.bOk;
}

void CKnDocSettings::SetLastBackupToday()
{
    CDate today;
    today.SetToday();
    // With the year first, a later day gives a larger number.
    m_nDateLastBackup = DWORD(today.m_nYear * 10000 + today.m_nMonth * 100 + today.m_nDay);
}

void CKnDocSettings::Reset()
{
    CRegDocSettings::Reset();
    m_nRecentRegister = DEFAULT_RECENT_REGISTER;
    m_emailAddresses.m_aItems.RemoveAll();
    m_emailAddresses.m_nMax = 9;
    m_webSites.m_aItems.RemoveAll();
    m_webSites.m_nMax = 9;
    m_nDateLastBackup = 0;
    for (CString& strText : m_optionTexts)
        strText.Empty();
}
