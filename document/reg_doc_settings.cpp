/*
 * Keeps a database's settings in memory and moves them to and from the registry. The accessors
 * share a few helpers that make a read past a list's end harmless and let a write grow the list.
 * TransferWithRegistry derives the key from the database's path and opens it, then LoadOrStore
 * runs one sequence of named transfers for both directions. Loading also converts old zoom codes,
 * and when the key cannot be opened for loading, Reset clears what an earlier database left.
 */
#include "document/reg_doc_settings.h"

#include "document/doc_settings_transfer.h"

#include "foundation/number_text.h"
#include "foundation/profile_storage.h"
#include "foundation/registry_key.h"
#include "foundation/string_array_codec.h"
#include "platform/core/registry.h"
#include "ui/recently_used_items.h"

#include <cstring>

namespace {

CString GetName(const CStringArray& names, int nRegister)
{
    return nRegister >= 0 && nRegister < names.GetSize() ? names[nRegister] : CString();
}

// A negative register is ignored, and a null name is stored as an empty one. Writing register 3
// into a list of one entry makes it four long, with 1 and 2 empty.
void SetName(CStringArray& names, int nRegister, LPCTSTR pszName)
{
    if (nRegister < 0)
        return;
    if (nRegister >= names.GetSize())
        names.SetSize(nRegister + 1);
    names[nRegister] = pszName != nullptr ? pszName : "";
}

// Zoom codes of settings written before "Schema" 1, by their old code.
constexpr DWORD OLD_ZOOM_CODES[] = {0, 1, 5, 6, 8, 10, 12, 14, 15, 16, 17, 18, 19, 20};
// Serves both as the filler for new places in the zoom list and as the result for old codes beyond
// the table.
constexpr DWORD ZOOM_CODE_ADDED = 18;
constexpr DWORD SETTINGS_SCHEMA = 1;

// The old code is the place in the table: 4 becomes 8 and 13 becomes 20, while 14 and above become
// 18.
DWORD RenumberOldZoom(DWORD nOld) { return nOld < std::size(OLD_ZOOM_CODES) ? OLD_ZOOM_CODES[nOld] : ZOOM_CODE_ADDED; }

// The caller chooses what a missing entry reads as, since 0 suits the data views but not the
// zooms.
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

void CRegDocSettings::SetZoom(int nRegister, DWORD nZoom)
{
    if (nRegister < 0)
        return;
    // SetNumber would fill the gap with 0, itself a zoom code. Setting register 2 to 5 in an empty
    // list gives 18, 18, 5, after which register 0 reads 18 and no longer DEFAULT_ZOOM.
    while (m_zooms.GetSize() <= nRegister)
        m_zooms.Add(ZOOM_CODE_ADDED);
    m_zooms[nRegister] = nZoom;
}

// Each item is split at its first full stop, so for "Width.12" the key "Width" reads 12. A key
// must not be null or hold a full stop itself, because it would then match no item.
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
        // A position below 1 means no full stop or an empty key. Comparing the lengths first keeps
        // "Wid" from matching "Width.12".
        if (nStop < 1 || size_t(nStop) != nKeyLength || std::strncmp(strOption, pszKey, nKeyLength) != 0)
            continue;
        UINT nValue = 0;
        // An item whose number does not parse is passed over, and a later item with the same key
        // can still answer.
        if (TryParseUInt(LPCTSTR(strOption) + nStop + 1, &nValue))
            return nValue;
    }
    return nDefault;
}

void CRegDocSettings::SetDocViewOption(int nRegister, LPCTSTR pszKey, DWORD nValue)
{
    if (nRegister < 0)
        return;
    CStringArray options;
    if (!DecodeStringArray(GetName(m_viewOptions, nRegister), options))
        options.RemoveAll();
    CString strItem;
    strItem.Format("%s.%u", pszKey, unsigned(nValue));
    const size_t nKeyLength = std::strlen(pszKey);
    INT_PTR nFound = -1;
    for (INT_PTR i = 0; i < options.GetSize() && nFound < 0; ++i) {
        const int nStop = options[i].Find('.');
        if (nStop >= 1 && size_t(nStop) == nKeyLength && std::strncmp(options[i], pszKey, nKeyLength) == 0)
            nFound = i;
    }
    if (nFound >= 0)
        options[nFound] = strItem;
    else
        options.Add(strItem);
    SetName(m_viewOptions, nRegister, EncodeStringArray(options));
}

CString CRegDocSettings::GetExportData(int nRegister) const { return GetName(m_exportData, nRegister); }

void CRegDocSettings::SetExportData(int nRegister, LPCTSTR pszText) { SetName(m_exportData, nRegister, pszText); }

CString CRegDocSettings::GetImportTextData(int nRegister) const { return GetName(m_importTextData, nRegister); }

void CRegDocSettings::SetImportTextData(int nRegister, LPCTSTR pszText)
{
    SetName(m_importTextData, nRegister, pszText);
}

namespace {

// The number holds no underscore, so the first one ends it and two different pairs cannot form the
// same key: register 1 with index "2_x" gives "1_2_x". A null name counts as the empty one.
CString IndexPositionKey(int nRegister, LPCTSTR pszIndexName)
{
    CString strKey;
    strKey.Format("%d_%s", nRegister, pszIndexName != nullptr ? pszIndexName : "");
    return strKey;
}

} // namespace

int CRegDocSettings::GetIndexPosition(int nRegister, LPCTSTR pszIndexName) const
{
    int nRecord = NO_POSITION;
    return m_indexPositions.Lookup(IndexPositionKey(nRegister, pszIndexName), nRecord) ? nRecord : NO_POSITION;
}

void CRegDocSettings::SetIndexPosition(int nRegister, LPCTSTR pszIndexName, int nRecord)
{
    m_indexPositions.SetAt(IndexPositionKey(nRegister, pszIndexName), nRecord);
}

CString CRegDocSettings::GetSimilaritySearchData(int nRegister) const
{
    return nRegister >= 0 && nRegister < SIMILARITY_SEARCH_SLOTS ? m_similaritySearchData[nRegister] : CString();
}

void CRegDocSettings::SetSimilaritySearchData(int nRegister, LPCTSTR pszText)
{
    if (nRegister >= 0 && nRegister < SIMILARITY_SEARCH_SLOTS)
        m_similaritySearchData[nRegister] = pszText != nullptr ? pszText : "";
}

// The constructor and destructor are defined here because the header only declares
// CRecentlyUsedItems, and destroying the unique_ptr lists needs the full type.
CRegDocSettings::CRegDocSettings() = default;

CRegDocSettings::~CRegDocSettings() = default;

// A negative number means list 0. Asking for list 2 when there are none creates three. Each list
// has its own heap object, so a returned reference stays good while the vector grows, but not
// after Reset.
CRecentlyUsedItems& CRegDocSettings::GetRecentItemsList(int nList)
{
    const size_t nWanted = size_t(nList < 0 ? 0 : nList);
    while (m_formPrintLists.size() <= nWanted)
        m_formPrintLists.push_back(std::make_unique<CRecentlyUsedItems>());
    return *m_formPrintLists[nWanted];
}

void CRegDocSettings::SetRecentItemsList(int nList, const CRecentlyUsedItems& list)
{
    // The list is filled in place and not replaced, so references handed out earlier see the new
    // items.
    CRecentlyUsedItems& target = GetRecentItemsList(nList);
    target.m_nMode = list.m_nMode;
    CopyStringArray(target.m_aItems, list.m_aItems);
    target.m_nMax = list.m_nMax;
}

// Keeps what follows the last separator: "C:\Data\Herd.abc" gives "DocSettings\herd.abc". The
// folder plays no part, so a moved file keeps its settings and files of the same name share them.
CString CRegDocSettings::GetRegistryKeyName(LPCTSTR pszDatabasePath)
{
    const CString strPath = pszDatabasePath != nullptr ? pszDatabasePath : "";
    int nStart = 0;
    for (int i = 0; i < strPath.GetLength(); ++i) {
        if (strPath[i] == '\\' || strPath[i] == '/' || strPath[i] == ':')
            nStart = i + 1;
    }
    CString strName = strPath.Mid(nStart);
    // The bare empty name, without the prefix, is what tells TransferWithRegistry that there is
    // nothing to load or store.
    if (strName.IsEmpty())
        return strName;
    strName.MakeLower();
    return "DocSettings\\" + strName;
}

BOOL CRegDocSettings::TransferWithRegistry(LPCTSTR pszDatabasePath, BOOL bLoad)
{
    const CString strKeyName = GetRegistryKeyName(pszDatabasePath);
    if (strKeyName.IsEmpty())
        return TRUE;
    // What is stored reaches the settings file in one write.
    const CRegistryBatch batch;
    // Declared after the batch, so the key is destroyed before the batch ends.
    CRegistryKey key;
    // Loading a database that never kept settings creates nothing.
    if (!key.Open(strKeyName, bLoad)) {
        // Settings of a database loaded before must not carry over to this one. The caller still
        // gets FALSE, although the object is ready for use with its defaults. A failed store
        // leaves the memory as it is.
        if (bLoad)
            Reset();
        return FALSE;
    }
    return LoadOrStore(key, bLoad);
}


// The value names are the stored format, so renaming one would lose what is already saved under
// it. A new setting needs a line here and one in Reset.
BOOL CRegDocSettings::LoadOrStore(CRegistryKey& key, BOOL bLoad)
{
    CSettingsTransfer transfer{key, bLoad};
    // Storing writes this current number, so codes renumbered on loading are not renumbered again
    // after the next save.
    DWORD nSchema = SETTINGS_SCHEMA;
    transfer.DWord("Schema", nSchema, 0);
    transfer.Strings("Indexes", m_indexNames);
    transfer.Numbers("DataViews", m_dataViews);
    transfer.Strings("Form_0", m_formNames);
    transfer.Strings("FormSavedAs_0", m_formSavedAsNames);
    transfer.Strings("ExportData", m_exportData);
    transfer.Strings("TextFormPrintData", m_textFormPrintData);
    transfer.Strings("ImportTextData", m_importTextData);
    transfer.Numbers("Zooms", m_zooms);
    transfer.Strings("DocViewOptions", m_viewOptions);
    // This has to follow the transfer of both "Schema" and "Zooms", as it changes the codes just
    // read.
    if (bLoad && nSchema < SETTINGS_SCHEMA) {
        for (INT_PTR i = 0; i < m_zooms.GetSize(); ++i)
            m_zooms[i] = RenumberOldZoom(m_zooms[i]);
    }
    transfer.Lists("MRUDocFormPrint_%d", m_formPrintLists);
    transfer.Lists("MRUTextFormPrint_%d", m_textFormPrintLists);
    transfer.Map<int>(
        "IndexPositions", m_indexPositions,
        [](const CString& strText, int& nValue) { return ParseProfileInt(strText, &nValue) != FALSE; },
        [](int nValue) { return FormatProfileInt(nValue); });
    // From here the slots are single texts named by number, 0 to 15, and the last map keeps its
    // texts unconverted.
    transfer.DWord("InconsistencyChecks", m_nInconsistencyChecks, 0);
    for (int i = 0; i < SIMILARITY_SEARCH_SLOTS; ++i) {
        CString strName;
        strName.Format("SimilaritySearchData_%d", i);
        transfer.Text(strName, m_similaritySearchData[i]);
    }
    transfer.Map<CString>(
        "MiscSettings", m_miscSettings,
        [](const CString& strText, CString& strValue) {
            strValue = strText;
            return true;
        },
        [](const CString& strValue) { return strValue; });
    return transfer.bOk;
}

// Clears each member that LoadOrStore transfers. It also destroys the recently used lists, so
// references to them end here.
void CRegDocSettings::Reset()
{
    m_indexNames.RemoveAll();
    m_dataViews.RemoveAll();
    m_formNames.RemoveAll();
    m_formSavedAsNames.RemoveAll();
    m_zooms.RemoveAll();
    m_viewOptions.RemoveAll();
    m_exportData.RemoveAll();
    m_textFormPrintData.RemoveAll();
    m_importTextData.RemoveAll();
    m_indexPositions.RemoveAll();
    m_formPrintLists.clear();
    m_textFormPrintLists.clear();
    m_nInconsistencyChecks = 0;
    for (CString& strText : m_similaritySearchData)
        strText.Empty();
    m_miscSettings.RemoveAll();
}
