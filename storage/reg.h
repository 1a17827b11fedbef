// The register: every record of one record type in a database (register 0 the
// contacts, 1 the animals), with its allocation map, clusters of packed records,
// indexes, token stores, saved searches, last find conditions, collections of
// configuration objects, named settings and the record type's transient state.
// Its file block is laid out in storage/file_format.h.
#pragma once

#include "foundation/named_string_map.h"
#include "foundation/owning_ob_array.h"
#include "storage/ent_owner.h"
#include "storage/packed_record.h"
#include "storage/reg_index_col_item.h"
#include "storage/reg_map.h"

#include <functional>
#include <memory>
#include <vector>

class CCluster;
class CEnt;
enum EField : int;
class CEntConfig;
class CEntMatchData;
class CFieldArray;
class CFieldCompareData;
class CFieldMatchData;
class CFieldVal;
class CRegIndex;
class CRegTransientState;
class CSavedSearch;
class CTextFieldSettings;
class CTokenStore;

// A register-scope collection of configuration objects, stored with the register.
class CRegCollection : public CObject {
public:
    virtual void RemoveAll() = 0;
    // An empty collection of the same kind (for reading collections that the register
    // does not keep).
    virtual CRegCollection* CreateEmpty() const = 0;
};

class CReg : public CObject, public CEntOwner, public CPackContext {
    DECLARE_DYNAMIC(CReg)
public:
    static constexpr WORD FILE_VERSION = 5;
    static constexpr int DEFAULT_COLLECTION_COUNT = 5;
    static constexpr int MAX_CLUSTER_INDEX = 0x7FFF;

    CReg();
    ~CReg() override;
    CReg(const CReg&) = delete;
    CReg& operator=(const CReg&) = delete;

    // Set-up: the record type's dictionary, record class and prototype record (owned),
    // and the register's position among the document's registers.
    void Init(const CEntConfig* pConfig, const CRuntimeClass* pRecordClass, CEnt* pPrototype, int nPosition);
    // The document's registers, by position (not owned); used to follow links.
    void SetRegisterList(const std::vector<CReg*>* pRegisters) { m_pRegisters = pRegisters; }
    CReg* GetRegisterAt(int nPosition) const;
    // Collections in file order (owned).
    void AddCollection(CRegCollection* pCollection);
    int GetCollectionCount() const { return int(m_collections.GetSize()); }
    CRegCollection* GetCollection(int i) const { return static_cast<CRegCollection*>(m_collections[i]); }
    // The document's option to leave the register collections out of the file.
    BOOL m_bOmitCollections;
    // Makes the record type's transient state (the base one when not set).
    std::function<CRegTransientState*(CReg*)> m_fnCreateTransientState;

    void Clear();
    void Serialize(CArchive& ar) override;
    // After the document was opened or created: the record type finishes the register's
    // set-up.
    void FinishLoading();
    // The secondary loader's read: the four named settings stay in the map, and the
    // transient state is read only from version 4 on, never rebuilt.
    void Load(CArchive& ar);

    // ---- records
    const CEntConfig* GetConfig() const { return m_pConfig; }
    const CEnt* GetPrototype() const { return m_pPrototype; }
    CEnt* CreateRecordObject() const;
    CRegMap& GetAllocationMap() { return m_map; }
    const CRegMap& GetAllocationMap() const { return m_map; }
    BOOL IsAllocated(DWORD nRecord) const { return m_map.Contains(nRecord); }
    // The record, unpacked when needed; null when the number is not allocated.
    CEnt* GetEnt(DWORD nRecord);
    // The record when it is unpacked, else null.
    CEnt* PeekEnt(DWORD nRecord) const;
    // Stores a new record under the next free number (the register takes it); the
    // number, or NO_RECORD when the register is full.
    DWORD AddRecord(CEnt* pEnt);
    CCluster* GetCluster(int k) const { return k >= 0 && k <= m_nHighestCluster ? m_clusters[size_t(k)] : nullptr; }
    int GetUnpackedCount() const { return m_nUnpacked; }
    void AddUnpackedCount(int nDelta) { m_nUnpacked += nDelta; }
    CCluster*& CacheHead() { return m_pCacheHead; }
    CCluster*& CacheTail() { return m_pCacheTail; }
    void SetCacheLimits(int nMax, int nTrimTo)
    {
        m_nCacheLimit = nMax;
        m_nTrimTarget = nTrimTo;
    }
    // Releases unchanged unpacked records, least recently used clusters first, while
    // more than the cache limit are unpacked.
    void TrimRecordCache();
    // One field of a record read from its packed bytes (a new value the caller owns);
    // null when the record does not exist or its bytes are damaged.
    CFieldVal* ReadPackedFieldVal(DWORD nRecord, EField nField) const;
    // Back references of a packed record through the given link slots.
    int CountPackedBackrefs(DWORD nRecord, const CDWordArray& slots) const;
    BOOL IsModified() const { return m_bModified; }
    void SetModified(BOOL bModified = TRUE) { m_bModified = bModified; }

    // ---- CPackContext / CEntOwner
    CTokenStore* GetFieldTokenStore(EField nField) const override;
    int GetRegisterPosition() const override { return m_nPosition; }
    CEnt* LoadRecord(int nRegisterPosition, DWORD nRecord) override;
    void DeleteRecord(int nRegisterPosition, DWORD nRecord) override;
    void NoteRecordChanged(int nRegisterPosition, DWORD nRecord) override;
    void MarkRecordModified(CEnt* pEnt) override;
    CString GetFieldSpecLine(EField nField, int nLine) const override;
    CString GetFieldShortLabel(EField nField) const { return GetFieldSpecLine(nField, 1); }

    // ---- indexes
    int GetIndexCount() const { return int(m_indexes.GetSize()); }
    CRegIndex* GetIndex(int i) const;
    // Appends the index (the register owns it from now on); answers its position.
    int AddIndex(CRegIndex* pIndex);
    void RemoveAllIndexes();
    CRegIndex* FindIndexByName(LPCTSTR pszName) const;
    CRegIndex* GetIndexByName(LPCTSTR pszName) const { return FindIndexByName(pszName); }
    // Among the indexes without a subset condition whose first sort key is on the field,
    // the one where the records matching the condition form the smallest range.
    CRegIndex* FindBestIndex(EField nSortField, const CEntMatchData& condition, int& nRangeSize,
                             const CEntMatchData* pSecondCondition = nullptr) const;

    // ---- settings
    CString GetSetting(LPCTSTR pszName, LPCTSTR pszDefault = nullptr) const;
    void SetSetting(LPCTSTR pszName, LPCTSTR pszText);
    int GetIntSetting(LPCTSTR pszName, int nDefault) const;
    void SetIntSetting(LPCTSTR pszName, int nValue);
    CNamedStringMap& GetSettings() { return m_settings; }
    // A text field's initial-value settings, read from the named settings on first use.
    const CTextFieldSettings& GetTextFieldSettings(EField nField) const;
    // Stores them among the named settings (when they differ) and in the cache.
    void SetTextFieldSettings(EField nField, const CTextFieldSettings& settings);
    CNamedStringMap& GetFieldSpecOverrides() { return m_specOverrides; }

    // ---- the rest of the register's stored parts
    COwningObArray& GetSavedSearches() { return m_savedSearches; }
    CSavedSearch* GetSavedSearch(int i) const;
    CEntMatchData& GetLastFindCondition() { return *m_pLastFindCondition; }
    CFieldMatchData* m_pLastQuickFind;
    void SetLastQuickFind(CFieldMatchData* pCondition);
    const CFieldArray& GetTokenisedFields() const { return *m_pTokenisedFields; }
    CTokenStore* GetTokenStore(int i) const { return m_tokenStores[size_t(i)]; }
    CRegTransientState* GetTransientState() const { return m_pTransientState; }
    CRegIndexColItemArray m_typicalColumns;
    CRegIndexColItemArray m_popupColumns;
    CString m_strSimpleSearchFields;
    // The effective simple-search field pairs (first field id in the high 16 bits, the
    // linked register's field id in the low ones), set by the simple search.
    CDWordArray m_simpleSearchPairs;
    CString m_strSimpleSearchQuery;

    // The sort key the record type gives a field of this register (dynamic: links by
    // record number).
    CFieldCompareData* CreateFieldCompareData(EField nField, BOOL bDynamic);

    // Keeps in the list only the field paths the register can show: field id in the high
    // 16 bits, and for a field reached through a link the linked register's field in
    // the low 16 bits.
    void FilterFieldPaths(CDWordArray& paths) const;

private:
    void ReadBlock(CArchive& ar, BOOL bSecondary);
    void EnsureClusterSlot(int k);
    void DeleteClusters();
    void ApplyNamedSettings();
    void StoreNamedSettings();
    void ResetTransientState();
    void ReleaseRecordObjects();

    const CEntConfig* m_pConfig;
    CRegTransientState* m_pTransientState;
    int m_nPosition;
    BOOL m_bModified;
    const CRuntimeClass* m_pRecordClass;
    CEnt* m_pPrototype;
    const std::vector<CReg*>* m_pRegisters;
    std::vector<CCluster*> m_clusters;
    int m_nHighestCluster;
    CRegMap m_map;
    int m_nUnpacked;
    CCluster* m_pCacheHead;
    CCluster* m_pCacheTail;
    int m_nCacheLimit;
    int m_nTrimTarget;
    COwningObArray m_indexes;
    CNamedStringMap m_specOverrides;
    COwningObArray m_savedSearches;
    std::unique_ptr<CEntMatchData> m_pLastFindCondition;
    std::unique_ptr<CFieldArray> m_pTokenisedFields;
    std::vector<CTokenStore*> m_tokenStores;
    CObArray m_collections;
    CNamedStringMap m_settings;
    // Per field id, once loaded.
    mutable std::vector<std::unique_ptr<CTextFieldSettings>> m_textFieldSettings;
};
