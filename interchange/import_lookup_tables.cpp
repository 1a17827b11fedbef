#include "interchange/import_lookup_tables.h"

#include "foundation/lookup_table.h"

#include <memory>
#include <vector>

namespace {

struct CLookupTableCache {
    CStringArray names;
    std::vector<std::unique_ptr<CLookupTable>> tables;
};

CLookupTableCache& GetCache()
{
    static CLookupTableCache cache;
    return cache;
}

} // namespace

CLookupTable& GetImportLookupTable(LPCTSTR pszFileName)
{
    CLookupTableCache& cache = GetCache();
    const CString strName = pszFileName != nullptr ? pszFileName : "";
    for (INT_PTR i = 0; i < cache.names.GetSize(); ++i)
        if (cache.names[i].CompareNoCase(strName) == 0)
            return *cache.tables[size_t(i)];
    auto pTable = std::make_unique<CLookupTable>();
    pTable->Load(strName, ',');
    cache.names.Add(strName);
    cache.tables.push_back(std::move(pTable));
    return *cache.tables.back();
}

void ClearImportLookupTables()
{
    CLookupTableCache& cache = GetCache();
    cache.names.RemoveAll();
    cache.tables.clear();
}

int GetImportLookupTableCount() { return int(GetCache().tables.size()); }

BOOL LookupImportText(LPCTSTR pszTable, LPCTSTR pszKey, CString& strValue)
{
    const char* pszValue = GetImportLookupTable(pszTable).Lookup(pszKey != nullptr ? pszKey : "", nullptr);
    if (pszValue == nullptr)
        return FALSE;
    strValue = pszValue;
    return TRUE;
}
