// The settings a database keeps for itself (under its "DocSettings" key in the
// registry), here the ones kept per register: one entry per register position (0
// contacts, 1 animals) in each list, so that every register remembers its current
// index, the view and form its record pane shows, the pane's zoom and its view options.
//
// | list          | registry name     | an entry missing reads as |
// | index names   | "Indexes"         | the empty name            |
// | data views    | "DataViews"       | 0 (the form view)         |
// | form names    | "Form_0"          | the empty name            |
// | saved-as names| "FormSavedAs_0"   | the empty name            |
// | zooms         | "Zooms"           | 20                        |
// | view options  | "DocViewOptions"  | every key its default     |
//
// A view-option entry is a string list in the compact form ("key.number" each).
// Writing an entry beyond a list's end first grows the list with empty names or 0;
// the zoom list grows with the code 18.
//
// Besides the per-register lists the settings keep the record last shown in each
// index ("IndexPositions", keyed "<register>_<index name>"), the recently used
// choices of the form print dialogs ("MRUDocFormPrint_<n>", "MRUTextFormPrint_<n>"),
// the last inconsistency checks, the similarity-search texts of registers 0 to 15
// and named texts of any kind ("MiscSettings"). "Schema" 1 marks the zoom codes of
// this build; older zoom codes are renumbered on loading.
#pragma once

#include "foundation/named_string_map.h"
#include "platform/core/afx.h"

#include <memory>
#include <vector>

class CRecentlyUsedItems;
class CRegistryKey;

class CRegDocSettings {
public:
    // The zoom code of a pane that has none of its own.
    static constexpr DWORD DEFAULT_ZOOM = 20;

    CString GetIndexName(int nRegister) const;
    void SetIndexName(int nRegister, LPCTSTR pszName);
    // Forms of kind 0 only are remembered: other kinds read the empty name and are not
    // written.
    CString GetFormName(int nRegister, int nFormKind) const;
    void SetFormName(int nRegister, int nFormKind, LPCTSTR pszName);
    DWORD GetDataView(int nRegister) const;
    void SetDataView(int nRegister, DWORD nView);
    DWORD GetZoom(int nRegister) const;
    void SetZoom(int nRegister, DWORD nZoom);
    // The number stored for the key (compared byte for byte) in the register's view
    // options; the default when none reads.
    DWORD GetViewOption(int nRegister, LPCTSTR pszKey, DWORD nDefault) const;
    // Replaces the key's first item in the register's view options, else appends it.
    void SetDocViewOption(int nRegister, LPCTSTR pszKey, DWORD nValue);

    CString GetExportData(int nRegister) const;
    void SetExportData(int nRegister, LPCTSTR pszText);
    CString GetImportTextData(int nRegister) const;
    void SetImportTextData(int nRegister, LPCTSTR pszText);

    // The record last shown in the register's index; NO_POSITION when none is kept.
    static constexpr int NO_POSITION = 0x100000;
    int GetIndexPosition(int nRegister, LPCTSTR pszIndexName) const;
    void SetIndexPosition(int nRegister, LPCTSTR pszIndexName, int nRecord);

    // Registers outside 0..15 read the empty text and keep nothing.
    static constexpr int SIMILARITY_SEARCH_SLOTS = 16;
    CString GetSimilaritySearchData(int nRegister) const;
    void SetSimilaritySearchData(int nRegister, LPCTSTR pszText);

    // The i-th form print list, the lists growing to reach it.
    CRecentlyUsedItems& GetRecentItemsList(int nList);
    void SetRecentItemsList(int nList, const CRecentlyUsedItems& list);

    CRegDocSettings();
    virtual ~CRegDocSettings();
    CRegDocSettings(const CRegDocSettings&) = delete;
    CRegDocSettings& operator=(const CRegDocSettings&) = delete;

    // Loads or stores every setting under "DocSettings\<file name in lower case>" of the
    // application's key; an empty path or file name does nothing. FALSE when the key
    // cannot be opened or a value cannot be written.
    BOOL TransferWithRegistry(LPCTSTR pszDatabasePath, BOOL bLoad);
    // The key's name below the application's key, empty for an untitled database.
    static CString GetRegistryKeyName(LPCTSTR pszDatabasePath);
    // Loading replaces every setting: nothing kept in memory before survives.
    virtual BOOL LoadOrStore(CRegistryKey& key, BOOL bLoad);
    virtual void Reset();

    CStringArray m_indexNames;
    CDWordArray m_dataViews;
    CStringArray m_formNames;
    CStringArray m_formSavedAsNames;
    CDWordArray m_zooms;
    CStringArray m_viewOptions;
    CStringArray m_exportData;
    CStringArray m_textFormPrintData;
    CStringArray m_importTextData;
    CNamedIntMap m_indexPositions;
    std::vector<std::unique_ptr<CRecentlyUsedItems>> m_formPrintLists;
    std::vector<std::unique_ptr<CRecentlyUsedItems>> m_textFormPrintLists;
    DWORD m_nInconsistencyChecks = 0;
    CString m_similaritySearchData[SIMILARITY_SEARCH_SLOTS];
    CNamedStringMap m_miscSettings;
};
