// The register: every record of one record type in a database (register 0 the
// contacts, 1 the animals), with its allocation map, clusters of packed records,
// indexes, token stores, saved searches, last find conditions, collections of
// configuration objects, named settings and the record type's transient state.
// Its file block is laid out in storage/file_format.h.
#pragma once

#include "fields/ent_config.h"
#include "foundation/named_string_map.h"
#include "foundation/owning_ob_array.h"
#include "storage/ent_owner.h"
#include "storage/packed_record.h"
#include "storage/reg_index_col_item.h"
#include "storage/reg_index_set.h"
#include "storage/reg_map.h"
#include "storage/smart_ent_no_array.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

class CCluster;
class CEnt;
class CEntScope;
class CProgressReport;
class CRegChangePeriod;
class CRegDocBase;
enum EField : int;
class CEntCompareData;
class CEntMatchData;
class CFieldArray;
class CFieldCompareData;
class CFieldMatchData;
class CFieldVal;
class CFieldValArray;
class CRegIndex;
class CRecordReadScope;
class CRegTransientState;
class CSavedSearch;
struct CSimilarityResults;
struct CSimilaritySearchParams;
struct CSimilaritySignature;
class CTextFieldSettings;
class CTokenStore;
struct CRegEditObject;

// A register-scope collection of configuration objects, stored with the register.
class CRegCollection : public CObject {
public:
    virtual void RemoveAll() = 0;
    // An empty collection of the same kind (for reading collections that the register
    // does not keep).
    virtual CRegCollection* CreateEmpty() const = 0;
    // Exchanges what the collection holds with another of the same kind; what the kind
    // sets up stays with each.
    virtual void SwapContents(CRegCollection& other) = 0;
};

class CReg : public CObject, public CEntOwner, public CPackContext, public CFieldPathContext {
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
    const std::vector<CReg*>* GetRegisterList() const { return m_pRegisters; }
    // Collections in file order (owned).
    void AddCollection(CRegCollection* pCollection);
    int GetCollectionCount() const { return int(m_collections.GetSize()); }
    CRegCollection* GetCollection(int i) const { return static_cast<CRegCollection*>(m_collections[i]); }
    // The document's option to leave the register collections out of the file.
    BOOL m_bOmitCollections;

    void Clear();
    // Exchanges everything the register holds from its file with a register of the same
    // record type: the records and their allocation map, the indexes, the searches, the
    // token stores, the collections' contents, the named settings and what they set, the
    // transient state and the damage marks. Every cluster, record, index and transient
    // state then points at the register that holds it. The set-up stays with each: the
    // record type and its columns and orders, the document and position, the cache
    // limits. Neither register may be inside a change or have records under edit.
    void SwapContents(CReg& other);
    void Serialize(CArchive& ar) override;
    // After the document was opened or created: the record type finishes the register's
    // set-up.
    void FinishLoading();
    // The secondary loader's read: the four named settings stay in the map, and the
    // transient state is read only from version 4 on, never rebuilt.
    void Load(CArchive& ar);

    // ---- the document (set by CRegDocBase::AddReg; null for a register on its own)
    CRegDocBase* GetDocument() const { return m_pDoc; }
    void SetDocument(CRegDocBase* pDoc, int nPosition);

    // ---- records
    const CEntConfig* GetConfig() const { return m_pConfig; }
    const CEnt* GetPrototype() const { return m_pPrototype; }
    CEnt* GetPrototype() { return m_pPrototype; }
    CEnt* CreateRecordObject() const;
    CRegMap& GetAllocationMap() { return m_map; }
    const CRegMap& GetAllocationMap() const { return m_map; }
    BOOL IsAllocated(DWORD nRecord) const { return m_map.Contains(nRecord); }
    // The record, unpacked when needed; null when the number is not allocated.
    CEnt* GetEnt(DWORD nRecord);
    // The record when it is unpacked, else null.
    CEnt* PeekEnt(DWORD nRecord) const;
    // Stores a record outside the edit cycle under the next free number (the register
    // takes it; record generators and sample data use it); the number, or NO_RECORD when
    // the register is full.
    DWORD AddRecord(CEnt* pEnt);
    CCluster* GetCluster(int k) const { return k >= 0 && k <= m_nHighestCluster ? m_clusters[size_t(k)] : nullptr; }
    // One field of a record read from its packed bytes by the prototype record (a new
    // value the caller owns); null when the record does not exist or its bytes are
    // damaged.
    CFieldVal* ReadPackedField(DWORD nRecord, EField nField) const;
    // The open read scope whose decoded records serve fetches of packed values (null when
    // none is open; CRecordReadScope sets it).
    CRecordReadScope* GetReadScope() const { return m_pReadScope; }
    void SetReadScope(CRecordReadScope* pScope) { m_pReadScope = pScope; }
    // Back references in the record's packed head through the given link slots.
    int CountBackrefs(DWORD nRecord, const CDWordArray& slots) const;

    // ---- damaged records: those whose stored bytes failed to read (reg_damaged.cpp)
    // A record met damaged is reported once, with the text of its first failure, and read
    // quietly from then on (what it holds before the damage); it is not edited, and only
    // the check and repair or a deletion of the record takes the mark away.
    BOOL IsDamaged(DWORD nRecord) const { return m_damaged.count(nRecord) != 0; }
    int GetDamagedCount() const { return int(m_damaged.size()); }
    // Marks the record and reports it the first time (ReportDamagedRecord).
    void NoteDamaged(DWORD nRecord, const char* pszText);
    // The records marked and not yet taken, each with the text of its failure, in the
    // order they were met; the list is emptied.
    std::vector<std::pair<DWORD, CString>> TakeDamageToShow();
    BOOL IsModified() const { return m_bModified; }
    void SetModified(BOOL bModified = TRUE) { m_bModified = bModified; }
    // Settings stored with the register changed (its field names, its text field
    // settings): the register and its database are modified, even when a record's sheet
    // open meanwhile is cancelled.
    void MarkSettingsModified();

    // ---- record cache (reg_cache.cpp)
    int GetUnpackedCount() const { return m_nUnpacked; }
    void AddUnpackedCount(int nDelta) { m_nUnpacked += nDelta; }
    CCluster*& CacheHead() { return m_pCacheHead; }
    CCluster*& CacheTail() { return m_pCacheTail; }
    // The limit above which the cache is trimmed and the number it is trimmed to, from
    // the "MaxCacheSize" preference or else the machine's power level.
    static void GetCacheLimits(int& nLimit, int& nTarget);
    void SetCacheLimits(int nLimit, int nTarget)
    {
        m_nCacheLimit = nLimit;
        m_nTrimTarget = nTarget;
    }
    int GetCacheLimit() const { return m_nCacheLimit; }
    int GetTrimTarget() const { return m_nTrimTarget; }
    // While more than the limit are unpacked, releases unchanged records and then
    // repacks changed clusters, least recently used first, down to the target. Skipped
    // while a change period is open unless forced.
    void TrimRecordCache(BOOL bForce = FALSE);
    // Counts one record of a long walk over records (the end of a change period, the
    // check and repair): after every hundredth the progress (optional) advances by 100,
    // and now and then the record caches are trimmed (the document's, or the register's
    // own without one).
    void TrimEvery100(int& nDone, BOOL bTrim, CProgressReport* pProgress = nullptr);

    // ---- new records and the edit cycle (reg_edit_cycle.cpp)
    // A new record (blank, filled from the values with the record type's initialisation
    // flags, or a copy of the template without its incoming links) with a fresh number,
    // placed in its cluster but not stored; null when no number is free.
    CEnt* AddNewEnt(const CEnt* pTemplate, const CFieldValArray* pValues, CString* pError = nullptr,
                    DWORD dwInitFlags = 0);
    void InsertEnt(CEnt* pEnt);
    // Abandons a new record: its number is free again and the next one handed out.
    void DiscardEnt(CEnt* pEnt);
    void StoreOrDiscardNewEnt(CEnt* pEnt, BOOL bStore);
    // An editable copy, in the record's place in its cluster; the record object it
    // replaced is kept until the edit ends. Null for a record that does not exist or is
    // damaged.
    CEnt* LoadEntForEdit(DWORD nRecord);
    // Makes the edit permanent and keeps the record's pre-change version for the change
    // period. Throws a CPromptException when the version could not be paged out (it is
    // then kept in memory): the caller ends the change period by reverting it.
    void CommitEditedEnt(CEnt* pCopy);
    void ReleaseEditedEnt(CEnt* pCopy);
    void StoreOrReleaseEditedEnt(CEnt* pCopy, BOOL bStore);
    CSmartEntNoArray& GetNewNumbersList() { return m_newNumbers; }
    CSmartEntNoArray& GetUnderEditList() { return m_underEdit; }
    // The "MaintainHistoryField" preference (the application's preferences load it):
    // committed changes append lines to the records' history field.
    static BOOL s_bMaintainHistoryField;

    // ---- the change period (storage/reg_change_period.h): the records stored and
    // committed in it, their pre-change versions, its commit and revert
    CRegChangePeriod& GetChangePeriod() { return *m_pPeriod; }
    const CRegChangePeriod& GetChangePeriod() const { return *m_pPeriod; }
    // The register's part of the document's begin-change and end-change steps, passed on
    // to the period.
    void BeginChange(int nChangeKind);
    BOOL IsChangeOpen() const;
    void EndChangeStep(BOOL bCommit, int nStep, CProgressReport* pProgress);
    // What a deletion leaves for the deferred indexes, out before it and in after it.
    void UnindexChangedRecords(BOOL bTrim);
    void ReindexChangedRecords(BOOL bTrim);

    // ---- CPackContext / CEntOwner
    CTokenStore* GetFieldTokenStore(EField nField) const override;
    int GetRegisterPosition() const override { return m_nPosition; }
    CEnt* LoadRecord(int nRegisterPosition, DWORD nRecord) override;
    void DeleteRecord(int nRegisterPosition, DWORD nRecord) override;
    void NoteRecordChanged(int nRegisterPosition, DWORD nRecord) override;
    void MarkRecordModified(CEnt* pEnt) override;
    // Line nLine (0 label .. 4 width) of the field's spec, the register's override first.
    CString GetFieldSpecLine(EField nField, int nLine) const override;

    // ---- field specs and record texts (reg_field_texts.cpp)
    // The template with each "(key,line)" token taken from the register's spec overrides,
    // else the dictionary's specs ("@" standing for the field's key name), then with its
    // ~Term~ tokens expanded.
    CString GetFieldSpecLine(EField nField, LPCTSTR pszTemplate) const;
    CString GetFieldLabel(EField nField) const { return GetFieldSpecLine(nField, "(@,0)"); }
    CString GetFieldShortLabel(EField nField) const { return GetFieldSpecLine(nField, "(@,1)"); }
    CString GetFieldColumnHeading(EField nField) const { return GetFieldSpecLine(nField, "(@,2)"); }
    // The default column width; 0 when the field's width line holds no number.
    int GetFieldWidth(EField nField) const;
    // The short labels joined by ", " and " and ", then " field" or " fields".
    CString JoinFieldLabels(const CFieldArray& fields) const;
    // The text of a field code for a record (NO_RECORD: the prototype record).
    CString FormatFieldBySpec(DWORD nRecord, LPCTSTR pszCode, int nOption = 0);
    // The template with every field code in angle brackets replaced; codes nest, and a
    // "<" after "\" is a literal "<".
    CString ExpandFieldTemplate(DWORD nRecord, LPCTSTR pszTemplate, LPCTSTR pszPrefix = nullptr,
                                LPCTSTR pszAltPrefix = nullptr, int nOption = 0);
    // The record's display name and short name: the dictionary's two name templates
    // expanded for it, with their bracket functions evaluated.
    CString GetRecordName(DWORD nRecord);
    CString GetRecordShortName(DWORD nRecord);
    // The field whose key (the fourth spec line) is the text, whatever its case; none
    // for an empty text and for computed and hidden fields.
    EField FindFieldByKey(LPCTSTR pszKey) const;
    // The output layer's evaluation of bracket functions (installed at its start-up);
    // without it the text stays as it is.
    static CString (*s_pfnExpandBracketFunctions)(const char* pszText);

    // ---- CFieldPathContext
    const CEntConfig* GetPathConfig() const override { return m_pConfig; }
    BOOL IsRecordInUse(DWORD nRecord) const override { return IsAllocated(nRecord); }
    DWORD ReadLinkField(DWORD nRecord, EField nLinkField) const override;
    CFieldPathContext* GetLinkTargetContext(EField nLinkField) const override;
    BOOL ResolveFieldPath(DWORD nRecord, CString& strPath, DWORD& nOutRecord,
                          CFieldPathContext*& pOutContext) const override;
    CString FormatFieldByName(DWORD nRecord, const CString& strPath, int nOption) const override;

    // ---- indexes (the set, storage/reg_index_set.h, through the register)
    CRegIndexSet& GetIndexSet() { return m_indexes; }
    const CRegIndexSet& GetIndexSet() const { return m_indexes; }
    int GetIndexCount() const { return m_indexes.GetCount(); }
    CRegIndex* GetIndex(int i) const { return m_indexes.GetAt(i); }
    // Option bits of AddIndex.
    enum : int {
        ADDINDEX_DONT_BUILD = 1,
        ADDINDEX_KEEP_UNMODIFIED = 2,
    };
    // Appends the index (the register owns it from now on) and answers its position.
    // Unless told otherwise the index is built at once from every record, and the
    // register and its document are marked modified.
    int AddIndex(CRegIndex* pIndex, int nOptions = ADDINDEX_DONT_BUILD);
    // Creates the uniqueness index "d-uniq" (the dictionary's unique fields ascending,
    // every record, for choosing records in dialogs) and adds it built; its columns are
    // the given ones followed by each unique field they lack.
    CRegIndex* ApplyDefaultIndexes(const CRegIndexColItemArray& columns);
    void RemoveAllIndexes();
    // Removes and deletes the index of that name (compared without regard to case),
    // marking the register and its document modified when asked. The empty name (the
    // record type's first index) is refused unless allowed. FALSE when none was removed.
    BOOL RemoveIndexByName(LPCTSTR pszName, BOOL bMarkModified, BOOL bAllowEmpty);
    CRegIndex* FindIndexByName(LPCTSTR pszName) const { return m_indexes.FindByName(pszName); }
    CRegIndex* GetIndexByName(LPCTSTR pszName) const { return FindIndexByName(pszName); }
    // Among the indexes without a subset condition whose first sort key is on the field,
    // the one where the records matching the condition form the smallest range.
    CRegIndex* FindBestIndex(EField nSortField, const CEntMatchData& condition, int& nRangeSize,
                             const CEntMatchData* pSecondCondition = nullptr) const
    {
        return m_indexes.FindBest(nSortField, condition, nRangeSize, pSecondCondition);
    }

    // ---- the similarity search (reg_similarity.cpp)
    static constexpr int MAX_SIMILARITY_MATCHES = 1000;
    // Scopes larger than this show a progress window with Cancel.
    static constexpr int SIMILARITY_PROGRESS_RECORDS = 1000;
    // The record's text in a field, read without unpacking the record when it is packed;
    // empty when the record or the value does not exist.
    CString GetFieldText(DWORD nRecord, EField nField) const;
    // Scores each record of the scope, in scope order, against the search text: records
    // whose text is exactly the search text are skipped when asked, the others are kept
    // when their score is above the threshold. The scan stops after 1,000 matches (cut
    // short) or when the progress window, if any, is cancelled. Nothing is scored for a
    // text without a signature.
    void FindSimilarRecords(const CSimilaritySearchParams& params, EField nField, CEntScope& scope,
                            CProgressReport* pProgress, CSimilarityResults& results);
    // Sorts the matches by percentage, highest first, then by the record's unique fields
    // (joined by ",", or its name when the type has none) without regard to case, and
    // answers the report: the heading, then "<percent>% - <name>", with ": " and the
    // searched text when the field is not one of the unique fields; lines end in CRLF.
    CString FormatSimilarityReport(CSimilarityResults& results, EField nField);

    // ---- the register's name; background index verification
    // The register's name in messages: the record type's plural name in title case.
    CString GetName() const;
    // One idle step of the walk over the register's indexes; TRUE while indexes remain.
    // bRebuild asks for a check and repair (an entry names no record, or a record is
    // listed twice and the user chose to rebuild).
    BOOL VerifyIndexesStep(BOOL& bRebuild) { return m_indexes.VerifyStep(bRebuild); }
    // The walk starts again before the first index.
    BOOL ResetVerify()
    {
        m_indexes.ResetVerify();
        return TRUE;
    }

    // ---- deleting records and their low-level steps (reg_record_ops.cpp)
    // Deletes the record; its incoming links move to the replacement or are cleared
    // (records linking through an associated link go with it when there is none). A
    // damaged record is not deleted by its number (FALSE): it may stand in the indexes
    // under values it no longer shows, and the check and repair removes it.
    BOOL DeleteEnt(DWORD nRecord, DWORD nReplacement);
    BOOL DeleteEnt(CEnt* pEnt, DWORD nReplacement);
    // 0 places a loaded record object in its cluster slot; 1 inserts a record, creating
    // its cluster when needed; 2 takes the record out of its cluster and answers it.
    CEnt* AccessClusterEntry(int nOp, DWORD nRecord, CEnt* pEnt);
    // Passes a record change to the indexes: kind 2 all, 3 the immediate ones (internal
    // flag set), 4 the deferred ones; op 0 adds, 1 removes; nWhich selects the values
    // the indexes compare. The last index's answer.
    BOOL NotifyIndexesOfChange(DWORD nRecord, int nKind, int nOp, int nWhich)
    {
        return m_indexes.NotifyOfChange(nRecord, nKind, nOp, nWhich);
    }
    // Brings the display columns of the saved searches and the search-result indexes up
    // to date with the register's columns (after an import, or the default columns
    // changed): a saved search gains the columns its order and conditions call for; a
    // result index of a saved search takes that search's columns, another builds its
    // own; the other listed indexes rebuild theirs.
    void RefreshSearchColumns();
    // The sort order for the results of a search (reg_settings.cpp): the searched
    // fields whose conditions can match varying values, in condition order, then the
    // register's usual order, each field once.
    void GetEntCompareData(CEntCompareData& order, const CEntMatchData& condition) const;

    // ---- what the record type's set-up gives the register (reg_index_management.cpp)
    // The dictionary's extra index columns whose group bits masked by dwMask equal
    // dwValue (mask 0, value 0: all), with their headings term-expanded.
    void BuildIndexColItems(DWORD dwMask, DWORD dwValue, CRegIndexColItemArray& items) const;
    // Replace the current typical or popup columns (stored with the register) and mark
    // the document modified; FALSE when they were the same already.
    BOOL SetDefaultIndexColumns(const CRegIndexColItemArray& columns);
    BOOL SetPopupColumnItems(const CRegIndexColItemArray& columns);
    // The order in which the record type lists its fields.
    CFieldArray& GetFieldOrder() { return *m_pFieldOrder; }
    // The register's usual sort order (the record type's; empty when it gives none).
    CEntCompareData& GetDefaultSortOrder() { return *m_pDefaultSortOrder; }
    // The picture codes of an index without a pair of its own (from the dictionary).
    int GetIndexPicture1() const { return m_nIndexPicture1; }
    int GetIndexPicture2() const { return m_nIndexPicture2; }
    // The record type's standard typical and popup columns (the current ones are
    // m_typicalColumns and m_popupColumns).
    CRegIndexColItemArray m_builtInTypicalColumns;
    CRegIndexColItemArray m_builtInPopupColumns;
    // The indexes whose record lists show the popup columns before their own typical
    // columns.
    CStringArray m_popupIndexNames;

    // ---- register settings (reg_settings.cpp)
    // The register's current index name, kept in the document's settings (empty
    // without a document).
    CString GetCurrentIndexName() const;
    void SetCurrentIndexName(LPCTSTR pszName);
    // Replaces the simple-search query; the document is marked modified when it changed.
    void SetSimpleSearchQuery(LPCTSTR pszQuery);

    // ---- the simple search's field pairs and search results' columns (reg_search.cpp)
    // The text fields the simple search may look in: the dictionary's text fields less
    // the hidden ones and the administrative fields (created, updated, history).
    void GetSimpleSearchTextFields(CFieldArray& fields) const;
    // The link fields through which it may look into the linked records: every link
    // field that is not hidden.
    void GetSimpleSearchRefFields(CFieldArray& fields) const;
    // The register that a link field of this register points to; null when none.
    CReg* GetLinkedRegister(EField nLinkField) const;
    // Keeps, in order and each once, the pairs that name a searchable text field, or a
    // usable link field with a searchable text field of the linked register.
    void CleanSimpleSearchFields(CDWordArray& pairs) const;
    // The pairs searched: the configured ones cleaned, else the record type's defaults
    // cleaned.
    void GetSimpleSearchFields(CDWordArray& pairs) const;
    // Replaces the configured pairs; TRUE (and the document marked modified) when they
    // changed.
    BOOL SetSimpleSearchFields(const CDWordArray& pairs);
    // The pairs' text form among the named settings: the compact string list of their
    // decimal values. A text that does not read gives the empty list (FALSE).
    static CString SimpleSearchFieldsToText(const CDWordArray& pairs);
    static BOOL SimpleSearchFieldsFromText(const char* pszText, CDWordArray& pairs);
    // "Name", or "Owner: Surname" for a pair through a link.
    CString GetSimpleSearchPairName(DWORD nPair) const;
    // The display columns of search results: a column for each sort key, for each
    // condition that can match varying values, then the register's typical columns, each
    // once and only columns of fields the record type has.
    void BuildSearchColumns(const CEntCompareData& order, const CEntMatchData& condition,
                            CRegIndexColItemArray& columns) const;
    // Empties the history field of every record that holds text, the progress window
    // (optional) advancing by one per record; FALSE when the user cancelled it.
    BOOL ClearHistoryFields(CProgressReport* pProgress);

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
    // The text fields that take initial-value settings: added without a default text
    // and neither required, unique, computed nor multi-line.
    void GetSettableTextFields(CFieldArray& fields) const;
    // Those of them whose switch for the occasion is on and whose initial text is set.
    void GetTextFieldsWithSettingFor(int nOccasion, CFieldArray& fields) const;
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
    // The simple search's configured field pairs (first field id in the high 16 bits, the
    // linked register's field id in the low ones, 0 for a field of this register); empty
    // when the record type's defaults apply.
    CDWordArray m_simpleSearchFields;
    CString m_strSimpleSearchQuery;
    // Set when the search results index was retitled: the record view refreshes its
    // index selector on its next update and clears it.
    BOOL m_bIndexListChanged = FALSE;

    // The sort key the record type gives a field of this register (dynamic: links by
    // record number).
    CFieldCompareData* CreateFieldCompareData(EField nField, BOOL bDynamic);

    // Keeps in the list only the field paths the register can show: field id in the high
    // 16 bits, and for a field reached through a link the linked register's field in
    // the low 16 bits.
    void FilterFieldPaths(CDWordArray& paths) const;

private:
    // The check and repair works on the clusters, the allocation map and the indexes
    // (reg_integrity.h).
    friend class CRegIntegrityCheck;

    void ReadBlock(CArchive& ar, BOOL bSecondary);
    // A field by its key or its label (without regard to case); none when neither.
    EField FindFieldByName(const CString& strName) const;
    CString ExpandNameTemplate(DWORD nRecord, const CString& strTemplate);
    void EnsureClusterSlot(int k);
    void DeleteClusters();
    void ApplyNamedSettings();
    void StoreNamedSettings();
    void ResetTransientState();
    void ReleaseRecordObjects();
    void EmptyRecordLists();
    // The original of a record under edit, taken out of the edit objects.
    CRegEditObject TakeEditObject(DWORD nRecord);
    // The record's damage mark goes with it (deleted, removed by the check).
    void ForgetDamage(DWORD nRecord);

    const CEntConfig* m_pConfig;
    CRegTransientState* m_pTransientState;
    CRecordReadScope* m_pReadScope = nullptr;
    CRegDocBase* m_pDoc;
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
    // The edit cycle.
    CSmartEntNoArray m_newNumbers;
    CSmartEntNoArray m_underEdit;
    std::vector<CRegEditObject> m_editObjects;
    std::unique_ptr<CRegChangePeriod> m_pPeriod;
    std::set<DWORD> m_damaged;
    std::vector<std::pair<DWORD, CString>> m_damageToShow;
    // Nesting of deletions in a register without a document.
    int m_nDeleteDepth;
    CRegIndexSet m_indexes;
    CNamedStringMap m_specOverrides;
    COwningObArray m_savedSearches;
    std::unique_ptr<CEntMatchData> m_pLastFindCondition;
    std::unique_ptr<CFieldArray> m_pTokenisedFields;
    std::unique_ptr<CFieldArray> m_pFieldOrder;
    std::unique_ptr<CEntCompareData> m_pDefaultSortOrder;
    int m_nIndexPicture1;
    int m_nIndexPicture2;
    std::vector<CTokenStore*> m_tokenStores;
    CObArray m_collections;
    CNamedStringMap m_settings;
    // Per field id, once loaded.
    mutable std::vector<std::unique_ptr<CTextFieldSettings>> m_textFieldSettings;
    // Upper-cased field keys to field ids, made on first use.
    mutable CNamedIntMap m_keyNames;
    mutable BOOL m_bKeyNamesBuilt = FALSE;
};
