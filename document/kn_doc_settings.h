// CKnDocSettings: the program document's settings, those of every registers document and
// these of its own, stored after them under the database's key:
//
// | setting                | registry name            | missing reads as       |
// | register shown last    | "MRU_Reg"                | 1 (the animals)        |
// | contacts e-mailed      | "MRUEmailAddressesNew"   | an empty list          |
// | web sites visited      | "MRUWebSitesNew"         | an empty list          |
// | date of the last backup| "DateLastBackup"         | none (0)               |
// | last import and export | "MRUImportKNOptions", "MRUExportOPSXData",         |
// |   choices (texts)      | "MRUImportOPSXData", "MRUImportGedcomOptions": empty|
//
// The date is stored as year·10000 + month·100 + day.
#pragma once

#include "document/reg_doc_settings.h"
#include "ui/recently_used_items.h"

class CKnDocSettings : public CRegDocSettings {
public:
    static constexpr DWORD DEFAULT_RECENT_REGISTER = 1;
    static constexpr int OPTION_TEXT_COUNT = 4;

    CKnDocSettings();

    BOOL LoadOrStore(CRegistryKey& key, BOOL bLoad) override;
    void Reset() override;

    // The date of the last backup as year·10000 + month·100 + day; 0 when none.
    DWORD GetLastBackupDate() const { return m_nDateLastBackup; }
    void SetLastBackupDate(DWORD nDate) { m_nDateLastBackup = nDate; }
    // A backup was made today.
    void SetLastBackupToday();

    DWORD m_nRecentRegister;
    CRecentlyUsedItems m_emailAddresses;
    CRecentlyUsedItems m_webSites;
    DWORD m_nDateLastBackup;
    CString m_optionTexts[OPTION_TEXT_COUNT];
};
