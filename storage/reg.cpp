/*
 * Holds the records of one register with all that is saved beside them: indexes, searches, token
 * stores, collections and settings. A record number splits into a cluster (number >> 5) and one of
 * its 32 slots (number & 31); the number map says which are in use, and GetEnt unpacks a slot on
 * demand. Init supplies the configuration and prototype that the other methods work with, and
 * SetDocument gives access to the sibling registers. Serialize writes the parts in the order in
 * which ReadBlock reads them, so the two must change together.
 */
#include "storage/reg.h"

#include "fields/ent_compare_data.h"
#include "fields/ent_config.h"
#include "fields/ent_match_data.h"
#include "fields/field_array.h"
#include "fields/field_family_support.h"
#include "fields/field_match_data.h"
#include "fields/field_val.h"
#include "fields/saved_search.h"
#include "fields/text_field_settings.h"
#include "foundation/prompt_exception.h"
#include "platform/core/scope_exit.h"
#include "storage/archive_checksum.h"
#include "storage/cluster.h"
#include "storage/ent.h"
#include "storage/reg_change_period.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_errors.h"
#include "storage/reg_index.h"
#include "storage/reg_transient_state.h"
#include "storage/token_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

IMPLEMENT_DYNAMIC(CReg, CObject)

BOOL CReg::s_bMaintainHistoryField = FALSE;

namespace {

constexpr WORD kRegisterMagic = 0xFD05;

const char kTypicalColumnsSetting[] = "typicallydisplayedcolumns";
const char kPopupColumnsSetting[] = "popupcolumns";
const char kSimpleSearchFieldsSetting[] = "simplesearchfields";
const char kSimpleSearchQuerySetting[] = "simplesearchquery";

// The field dictionary of a value's register, for the field families.
const CEntConfig* ConfigOfRegister(CReg* pRegister, EField)
{
    return pRegister != nullptr ? pRegister->GetConfig() : nullptr;
}

// Installs the hook as a side effect of static initialisation; the constructor mentions the
// variable so that it counts as used.
const bool s_bHooked = (g_pfnFieldConfigOf = ConfigOfRegister, true);

} // namespace

CReg::CReg()
    : m_bOmitCollections(FALSE), m_pLastQuickFind(nullptr), m_pConfig(nullptr), m_pTransientState(nullptr),
      m_pDoc(nullptr), m_nPosition(-1), m_bModified(FALSE), m_pRecordClass(nullptr), m_pPrototype(nullptr),
      m_pRegisters(nullptr), m_nHighestCluster(-1), m_nUnpacked(0), m_pCacheHead(nullptr), m_pCacheTail(nullptr),
      m_nCacheLimit(0), m_nTrimTarget(0), m_pPeriod(std::make_unique<CRegChangePeriod>(*this)), m_nDeleteDepth(0),
      m_pLastFindCondition(std::make_unique<CEntMatchData>()), m_pTokenisedFields(std::make_unique<CFieldArray>()),
      m_pFieldOrder(std::make_unique<CFieldArray>()), m_pDefaultSortOrder(std::make_unique<CEntCompareData>()),
      m_nIndexPicture1(-1), m_nIndexPicture2(-1)
{
    (void)s_bHooked;
    GetCacheLimits(m_nCacheLimit, m_nTrimTarget);
}

CReg::~CReg()
{
    // Clear comes first because it still works on the token stores, collections and prototype
    // deleted below. After Init it also builds a fresh transient state, which is why that one is
    // deleted here as well.
    Clear();
    delete m_pPrototype;
    for (CTokenStore* p : m_tokenStores)
        delete p;
    delete m_pTransientState;
    for (INT_PTR i = 0; i < m_collections.GetSize(); ++i)
        delete m_collections[i];
}

// Binds the register to its record type. It takes ownership of the prototype and deletes the
// earlier one, so the prototype passed must not be the one already held.
void CReg::Init(const CEntConfig* pConfig, const CRuntimeClass* pRecordClass, CEnt* pPrototype, int nPosition)
{
    m_pConfig = pConfig;
    m_pRecordClass = pRecordClass;
    delete m_pPrototype;
    m_pPrototype = pPrototype;
    if (m_pPrototype != nullptr) {
        m_pPrototype->SetConfig(pConfig);
        m_pPrototype->SetOwner(this, nullptr);
        m_pPrototype->ResetValues();
    }
    m_nPosition = nPosition;
    m_nIndexPicture1 = pConfig != nullptr ? pConfig->m_nIndexPicture1 : -1;
    m_nIndexPicture2 = pConfig != nullptr ? pConfig->m_nIndexPicture2 : -1;
    for (CTokenStore* p : m_tokenStores)
        delete p;
    m_tokenStores.clear();
    m_pTokenisedFields->RemoveAll();
    if (pConfig != nullptr)
        *m_pTokenisedFields = pConfig->m_tokenisedFields;
    // One store per tokenised field, in the order of the field list: GetFieldTokenStore uses a
    // field's position in that list as the index of its store.
    for (INT_PTR i = 0; i < m_pTokenisedFields->GetSize(); ++i)
        m_tokenStores.push_back(new CTokenStore);
    // Comes last, since the prototype that creates the state must be in place by now.
    ResetTransientState();
}

void CReg::SetDocument(CRegDocBase* pDoc, int nPosition)
{
    m_pDoc = pDoc;
    m_nPosition = nPosition;
    SetRegisterList(pDoc != nullptr ? &pDoc->GetRegisters() : nullptr);
}

void CReg::AddCollection(CRegCollection* pCollection) { m_collections.Add(pCollection); }

// Answers a sibling register by its position in the document. Without a list, or with one too
// short to reach its own position, the register still finds itself: at position 3 with a list of
// 2, it answers itself for 3 and null for 2.
CReg* CReg::GetRegisterAt(int nPosition) const
{
    if (nPosition == m_nPosition && (m_pRegisters == nullptr || nPosition >= int(m_pRegisters->size())))
        return const_cast<CReg*>(this);
    if (m_pRegisters == nullptr || nPosition < 0 || nPosition >= int(m_pRegisters->size()))
        return nullptr;
    return (*m_pRegisters)[size_t(nPosition)];
}

void CReg::ResetTransientState()
{
    delete m_pTransientState;
    // Reset to null before the new state is made, so that nothing reached during its creation, nor
    // an exception from it, leaves a pointer to the deleted one.
    m_pTransientState = nullptr;
    m_pTransientState =
        m_pPrototype != nullptr ? m_pPrototype->CreateTransientState(this) : new CRegTransientState(this);
}

// Makes an empty record object, which the caller owns. The runtime class is tried first and the
// prototype is cloned only when that gives nothing, so Init must have supplied at least one that
// works.
CEnt* CReg::CreateRecordObject() const
{
    CEnt* pEnt = nullptr;
    if (m_pRecordClass != nullptr)
        pEnt = static_cast<CEnt*>(m_pRecordClass->CreateObject());
    if (pEnt == nullptr && m_pPrototype != nullptr) {
        // A clone carries the prototype's state along; its edit copies are dropped here and its
        // values are reset below.
        pEnt = m_pPrototype->Clone();
        pEnt->ClearEditCopies();
    }
    pEnt->SetConfig(m_pConfig);
    pEnt->ResetValues();
    return pEnt;
}

void CReg::EmptyRecordLists()
{
    m_newNumbers.RemoveAll();
    m_underEdit.RemoveAll();
    // The objects under edit were replaced in their slots by their copies, which the
    // clusters delete; the originals are the register's to delete.
    for (const CRegEditObject& edit : m_editObjects)
        delete edit.pOriginal;
    m_editObjects.clear();
    m_pPeriod->Clear();
}

void CReg::DeleteClusters()
{
    for (CCluster*& p : m_clusters) {
        delete p;
        p = nullptr;
    }
    m_clusters.clear();
    m_clusters.shrink_to_fit();
    // The counters and the ends of the cache list describe the clusters just deleted, so they are
    // reset with them.
    m_nHighestCluster = -1;
    m_nUnpacked = 0;
    m_pCacheHead = nullptr;
    m_pCacheTail = nullptr;
}

// Empties the register but keeps what Init and SetDocument gave it: configuration, record class,
// prototype, position and document. The token stores and collections are emptied and not deleted,
// as their number belongs to the record type.
void CReg::Clear()
{
    RemoveAllIndexes();
    m_typicalColumns.RemoveAll();
    m_popupColumns.RemoveAll();
    m_builtInTypicalColumns.RemoveAll();
    m_builtInPopupColumns.RemoveAll();
    m_popupIndexNames.RemoveAll();
    m_pFieldOrder->RemoveAll();
    m_pDefaultSortOrder->RemoveAll();
    m_simpleSearchFields.RemoveAll();
    m_strSimpleSearchQuery.Empty();
    m_map.Reset(TRUE);
    EmptyRecordLists();
    DeleteClusters();
    m_damaged.clear();
    m_damageToShow.clear();
    m_specOverrides.RemoveAll();
    m_settings.RemoveAll();
    m_textFieldSettings.clear();
    m_pLastFindCondition->RemoveAll();
    m_pLastFindCondition->m_bRelaxed = FALSE;
    SetLastQuickFind(nullptr);
    m_savedSearches.DeleteAll();
    for (CTokenStore* p : m_tokenStores)
        p->RemoveAll();
    // Before Init there is no record type to make a transient state for.
    if (m_pConfig != nullptr)
        ResetTransientState();
    for (INT_PTR i = 0; i < m_collections.GetSize(); ++i)
        GetCollection(int(i))->RemoveAll();
    // Must stay last: RemoveAllIndexes above sets the flag when it removes an index.
    m_bModified = FALSE;
}

namespace {

// The class library's arrays offer only copying. The copy kept between may be of the
// array's base class: an owning array's copy would delete what it holds.
template <class TArray, class TKept = TArray>
void SwapArrays(TArray& a, TArray& b)
{
    TKept kept;
    kept.Copy(a);
    a.Copy(b);
    b.Copy(kept);
}

} // namespace

// Exchanges the contents of two registers without copying their records, while each keeps its
// document, position and prototype. The built-in columns, field order and default sort order are
// not exchanged either. All conditions are tested before the first swap, so a refusal leaves both
// registers as they were.
void CReg::SwapContents(CReg& other)
{
    if (&other == this)
        return;
    // Only registers of one record type, between changes, can exchange what they hold.
    if (m_pConfig != other.m_pConfig || m_collections.GetSize() != other.m_collections.GetSize() ||
        !m_editObjects.empty() || !other.m_editObjects.empty() || m_pPeriod->IsOpen() || other.m_pPeriod->IsOpen())
        AfxThrowInvalidArgException();
    m_map.Swap(other.m_map);
    std::swap(m_clusters, other.m_clusters);
    std::swap(m_nHighestCluster, other.m_nHighestCluster);
    std::swap(m_nUnpacked, other.m_nUnpacked);
    std::swap(m_pCacheHead, other.m_pCacheHead);
    std::swap(m_pCacheTail, other.m_pCacheTail);
    std::swap(m_damaged, other.m_damaged);
    std::swap(m_damageToShow, other.m_damageToShow);
    m_indexes.Swap(other.m_indexes);
    m_specOverrides.Swap(other.m_specOverrides);
    std::swap(m_pLastFindCondition, other.m_pLastFindCondition);
    std::swap(m_pLastQuickFind, other.m_pLastQuickFind);
    SwapArrays<COwningObArray, CObArray>(m_savedSearches, other.m_savedSearches);
    // The stores match position by position, because both registers took their tokenised fields
    // from the same configuration.
    std::swap(m_tokenStores, other.m_tokenStores);
    // Collections exchange their contents pairwise, so their objects stay with their registers;
    // this is why the counts had to be equal.
    for (INT_PTR i = 0; i < m_collections.GetSize(); ++i)
        GetCollection(int(i))->SwapContents(*other.GetCollection(int(i)));
    m_settings.Swap(other.m_settings);
    std::swap(m_textFieldSettings, other.m_textFieldSettings);
    SwapArrays(m_typicalColumns, other.m_typicalColumns);
    SwapArrays(m_popupColumns, other.m_popupColumns);
    SwapArrays(m_simpleSearchFields, other.m_simpleSearchFields);
    std::swap(m_strSimpleSearchQuery, other.m_strSimpleSearchQuery);
    std::swap(m_pTransientState, other.m_pTransientState);
    std::swap(m_bModified, other.m_bModified);
    // Everything exchanged that points back at its register points at its new one.
    for (CReg* pReg : {this, &other}) {
        for (CCluster* pCluster : pReg->m_clusters) {
            // Without this the clusters would go on working with the register they came from.
            // Entries for clusters that do not exist are null and are skipped.
            if (pCluster != nullptr)
                pCluster->SetRegister(pReg);
        }
        for (int i = 0; i < pReg->m_indexes.GetCount(); ++i)
            pReg->m_indexes.GetAt(i)->SetRegister(pReg);
        if (pReg->m_pTransientState != nullptr)
            pReg->m_pTransientState->SetRegister(pReg);
    }
}

// Takes ownership of the condition and deletes the one held before. Passing the one already held
// changes nothing; without the test it would be deleted and then kept.
void CReg::SetLastQuickFind(CFieldMatchData* pCondition)
{
    if (pCondition == m_pLastQuickFind)
        return;
    delete m_pLastQuickFind;
    m_pLastQuickFind = pCondition;
}

// ---- records

void CReg::EnsureClusterSlot(int k)
{
    if (k <= m_nHighestCluster)
        return;
    // Grows by at least 512 entries to avoid a resize for each new cluster. From -1, k = 0 gives a
    // highest index of 511; from there, k = 600 gives 1023, as 512 is more than the 89 needed. The
    // cap means that k itself must not exceed MAX_CLUSTER_INDEX.
    int nNew = m_nHighestCluster + std::max(512, k - m_nHighestCluster);
    nNew = std::min(nNew, MAX_CLUSTER_INDEX);
    m_clusters.resize(size_t(nNew + 1), nullptr);
    m_nHighestCluster = nNew;
}

// Answers a record object only if it is already unpacked, and null for a packed record as well as
// for an unused number. Record 70, for example, is slot 6 of cluster 2. Unlike GetEnt it unpacks
// nothing.
CEnt* CReg::PeekEnt(DWORD nRecord) const
{
    if (!m_map.Contains(nRecord))
        return nullptr;
    const CCluster* pCluster = GetCluster(int(nRecord >> 5));
    return pCluster != nullptr ? pCluster->GetSlot(int(nRecord & 31)) : nullptr;
}

CEnt* CReg::GetEnt(DWORD nRecord)
{
    if (!m_map.Contains(nRecord))
        return nullptr;
    CCluster* pCluster = GetCluster(int(nRecord >> 5));
    if (pCluster == nullptr)
        return nullptr;
    // Unpacking brings the cluster to the front of the cache; a use of an unpacked
    // record does not.
    const int i = int(nRecord & 31);
    if (!pCluster->IsUnpacked(i))
        pCluster->UnpackEntry(i, TRUE);
    return pCluster->GetSlot(i);
}

// Takes ownership of the record in either case: when no number is free the object is deleted, so
// the caller must not touch it after NO_RECORD.
DWORD CReg::AddRecord(CEnt* pEnt)
{
    const int n = m_map.AllocateNumber();
    if (n < 0) {
        delete pEnt;
        return NO_RECORD;
    }
    pEnt->SetConfig(m_pConfig);
    AccessClusterEntry(1, DWORD(n), pEnt);
    m_bModified = TRUE;
    // Told only now, when the record can already be found under its number.
    if (m_pTransientState != nullptr)
        m_pTransientState->OnRecordAdded(DWORD(n));
    return DWORD(n);
}

// Reads one field straight from the packed bytes, without unpacking the record into its cluster.
// The prototype only lends the decoding of its record type. Null when the number is unused or
// there is no packed field part to read.
CFieldVal* CReg::ReadPackedField(DWORD nRecord, EField nField) const
{
    if (!m_map.Contains(nRecord) || m_pPrototype == nullptr)
        return nullptr;
    const CCluster* pCluster = GetCluster(int(nRecord >> 5));
    const BYTE* pData = nullptr;
    int nLength = 0;
    if (pCluster == nullptr || !pCluster->GetFieldPart(int(nRecord & 31), pData, nLength))
        return nullptr;
    return m_pPrototype->ReadPackedField(this, pData, nLength, nField);
}

// Answers 0, not an error, for an unused number or one without a cluster.
int CReg::CountBackrefs(DWORD nRecord, const CDWordArray& slots) const
{
    const CCluster* pCluster = GetCluster(int(nRecord >> 5));
    return pCluster != nullptr && m_map.Contains(nRecord) ? pCluster->CountBackrefs(int(nRecord & 31), slots) : 0;
}

// Null for a field that is not tokenised.
CTokenStore* CReg::GetFieldTokenStore(EField nField) const
{
    const int i = m_pTokenisedFields->Find(nField);
    return i >= 0 && size_t(i) < m_tokenStores.size() ? m_tokenStores[size_t(i)] : nullptr;
}

CEnt* CReg::LoadRecord(int nRegisterPosition, DWORD nRecord)
{
    CReg* pReg = GetRegisterAt(nRegisterPosition);
    return pReg != nullptr ? pReg->GetEnt(nRecord) : nullptr;
}

void CReg::DeleteRecord(int nRegisterPosition, DWORD nRecord)
{
    CReg* pReg = GetRegisterAt(nRegisterPosition);
    // A number no longer allocated is passed over, so asking twice for the same record does
    // nothing the second time.
    if (pReg != nullptr && pReg->IsAllocated(nRecord))
        pReg->DeleteEnt(nRecord, NO_RECORD);
}

void CReg::NoteRecordChanged(int nRegisterPosition, DWORD nRecord)
{
    CReg* pReg = GetRegisterAt(nRegisterPosition);
    // Only the range of the number is checked here, not whether it is allocated.
    if (pReg != nullptr && nRecord < REG_MAP_NUMBERS)
        pReg->GetChangePeriod().NoteLinksChanged(nRecord);
}

void CReg::MarkSettingsModified()
{
    m_bModified = TRUE;
    if (m_pDoc != nullptr)
        m_pDoc->SetModifiedBeyondChange();
}

void CReg::MarkRecordModified(CEnt* pEnt)
{
    if (pEnt == nullptr)
        return;
    // A record outside any cluster, such as the prototype, has no owner cluster; then only the
    // register is marked. For the others the cluster's mark matters on saving, because Serialize
    // repacks only clusters that have changes.
    CCluster* pCluster = static_cast<CCluster*>(pEnt->GetOwnerCluster());
    if (pCluster != nullptr)
        pCluster->MarkChanged(pEnt->GetRecordNumber() & 31);
    m_bModified = TRUE;
}

// ---- indexes

int CReg::AddIndex(CRegIndex* pIndex, int nOptions)
{
    const int nPosition = m_indexes.Add(pIndex);
    if (!(nOptions & ADDINDEX_KEEP_UNMODIFIED)) {
        m_bModified = TRUE;
        if (m_pDoc != nullptr)
            m_pDoc->SetModifiedFlag();
    }
    // The index is in the list before it is built. With ADDINDEX_DONT_BUILD it stays as the caller
    // made it.
    if (!(nOptions & ADDINDEX_DONT_BUILD)) {
        CRegDocBatchUpdate batch(m_pDoc);
        pIndex->BuildFrom(nullptr);
    }
    return nPosition;
}

BOOL CReg::RemoveIndexByName(LPCTSTR pszName, BOOL bMarkModified, BOOL bAllowEmpty)
{
    if (!m_indexes.RemoveByName(pszName, bAllowEmpty))
        return FALSE;
    if (bMarkModified) {
        m_bModified = TRUE;
        if (m_pDoc != nullptr)
            m_pDoc->SetModifiedFlag();
    }
    return TRUE;
}

void CReg::RemoveAllIndexes()
{
    // Marks the register only when there was an index to remove; the document is not told.
    if (m_indexes.RemoveAll())
        m_bModified = TRUE;
}

// ---- settings

CString CReg::GetSetting(LPCTSTR pszName, LPCTSTR pszDefault) const
{
    // The default is for a name that is not stored; one stored with an empty text answers that
    // empty text.
    CString strValue;
    if (m_settings.Lookup(pszName, strValue))
        return strValue;
    return pszDefault != nullptr ? CString(pszDefault) : CString();
}

// Null is stored as an empty text and does not remove the entry. The modified flag is left alone,
// so a caller whose change must be saved has to set it.
void CReg::SetSetting(LPCTSTR pszName, LPCTSTR pszText)
{
    m_settings.SetAt(pszName, pszText != nullptr ? pszText : "");
}

int CReg::GetIntSetting(LPCTSTR pszName, int nDefault) const
{
    const CString strValue = GetSetting(pszName);
    if (strValue.IsEmpty())
        return nDefault;
    char* pEnd = nullptr;
    const long n = std::strtol(strValue, &pEnd, 10);
    // The whole text must be a number: "12" gives 12, while "12px" gives the default.
    return pEnd != nullptr && *pEnd == '\0' ? int(n) : nDefault;
}

void CReg::SetIntSetting(LPCTSTR pszName, int nValue)
{
    CString strValue;
    strValue.Format("%d", nValue);
    SetSetting(pszName, strValue);
}

// Loads a field's settings from the settings map at the first request and keeps them. The
// reference holds until SetTextFieldSettings replaces that field's settings, or until Clear or
// ApplyNamedSettings drops them all.
const CTextFieldSettings& CReg::GetTextFieldSettings(EField nField) const
{
    if (!IsValidFieldId(nField))
        AfxThrowInvalidArgException();
    if (m_textFieldSettings.empty())
        m_textFieldSettings.resize(FIELD_ID_TABLE_SIZE);
    std::unique_ptr<CTextFieldSettings>& p = m_textFieldSettings[size_t(nField)];
    if (!p) {
        p = std::make_unique<CTextFieldSettings>();
        p->Load(*this, nField);
    }
    return *p;
}

void CReg::SetTextFieldSettings(EField nField, const CTextFieldSettings& settings)
{
    if (!IsValidFieldId(nField))
        AfxThrowInvalidArgException();
    if (settings.Store(*this, nField))
        m_bModified = TRUE;
    if (m_textFieldSettings.empty())
        m_textFieldSettings.resize(FIELD_ID_TABLE_SIZE);
    // The copy is made before the old object is deleted, so the argument may be the very reference
    // that GetTextFieldSettings gave.
    m_textFieldSettings[size_t(nField)] = std::make_unique<CTextFieldSettings>(settings);
}

void CReg::GetSettableTextFields(CFieldArray& fields) const
{
    fields.RemoveAll();
    if (m_pConfig == nullptr)
        return;
    const CFieldArray& texts = m_pConfig->GetTextFields();
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        const EField nField = texts.GetAt(i);
        // One of these flags is enough to refuse a field, and so is a default text in the
        // configuration.
        const DWORD dwRefused = FIELDFLAG_REQUIRED | FIELDFLAG_UNIQUE | FIELDFLAG_COMPUTED | FIELDFLAG_MULTILINE;
        if (m_pConfig->GetDefaultText(nField).IsEmpty() && (m_pConfig->GetFieldFlags(nField) & dwRefused) == 0)
            fields.Add(nField);
    }
}

void CReg::GetTextFieldsWithSettingFor(int nOccasion, CFieldArray& fields) const
{
    CFieldArray settable;
    GetSettableTextFields(settable);
    fields.RemoveAll();
    for (INT_PTR i = 0; i < settable.GetSize(); ++i) {
        const CTextFieldSettings& settings = GetTextFieldSettings(settable.GetAt(i));
        // Occasion 0 is an insert and 1 an update; any other value counts as an import.
        const BOOL bOn = nOccasion == 0   ? settings.m_bSetOnInsert
                         : nOccasion == 1 ? settings.m_bSetOnUpdate
                                          : settings.m_bSetOnImport;
        // A setting that is switched on but has no text would fill in nothing, so it is left out.
        if (bOn && !settings.m_strText.IsEmpty())
            fields.Add(settable.GetAt(i));
    }
}

CSavedSearch* CReg::GetSavedSearch(int i) const { return static_cast<CSavedSearch*>(m_savedSearches[i]); }

void CReg::StoreNamedSettings()
{
    // An empty column list is stored as an empty text, which overwrites any list stored earlier.
    SetSetting(kTypicalColumnsSetting, m_typicalColumns.GetSize() > 0 ? m_typicalColumns.ToString() : CString());
    SetSetting(kPopupColumnsSetting, m_popupColumns.GetSize() > 0 ? m_popupColumns.ToString() : CString());
    SetSetting(kSimpleSearchFieldsSetting, SimpleSearchFieldsToText(m_simpleSearchFields));
    SetSetting(kSimpleSearchQuerySetting, m_strSimpleSearchQuery);
}

void CReg::ApplyNamedSettings()
{
    // The kept text field settings came from the earlier map; dropping them makes the next request
    // load from the current one.
    m_textFieldSettings.clear();
    m_typicalColumns.FromString(GetSetting(kTypicalColumnsSetting));
    m_popupColumns.FromString(GetSetting(kPopupColumnsSetting));
    SimpleSearchFieldsFromText(GetSetting(kSimpleSearchFieldsSetting), m_simpleSearchFields);
    m_strSimpleSearchQuery = GetSetting(kSimpleSearchQuerySetting);
}

// Makes the sort key for a field. A temporary value object is created because its class decides
// the kind of key; it is deleted again before returning. Null without a configuration or when the
// field has no value class.
CFieldCompareData* CReg::CreateFieldCompareData(EField nField, BOOL bDynamic)
{
    CFieldVal* pValue = m_pConfig != nullptr ? m_pConfig->NewFieldVal(nField) : nullptr;
    CFieldCompareData* pKey = pValue != nullptr ? pValue->CreateCompareData(nField, this, bDynamic) : nullptr;
    delete pValue;
    return pKey;
}

// Drops the paths this register cannot follow and repeated ones, keeping the order of first
// appearance. The high word of a path is a field of this register and the low word a field of the
// record it links to: 0x00120034 means field 0x34 reached through field 0x12.
void CReg::FilterFieldPaths(CDWordArray& paths) const
{
    CDWordArray kept;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        const DWORD nPath = paths[i];
        const EField nField = static_cast<EField>(nPath >> 16);
        const EField nLinked = static_cast<EField>(nPath & 0xFFFF);
        BOOL bKeep = FALSE;
        if (m_pConfig != nullptr && m_pConfig->GetFieldSlot(nField) >= 0) {
            // No linked field: the path names a field of the register itself.
            if (nLinked == field_none)
                bKeep = TRUE;
            else if (m_pConfig->GetRefFields().Find(nField) >= 0) {
                const int nSlot = m_pConfig->GetLinkSlotOfField(nField);
                const CReg* pTarget = nSlot >= 0 ? GetRegisterAt(m_pConfig->GetLinkTargetReg(nSlot)) : nullptr;
                // The linked field must exist in the target register's own configuration, so
                // without access to the sibling registers such paths are dropped.
                bKeep = pTarget != nullptr && pTarget->m_pConfig != nullptr &&
                        pTarget->m_pConfig->GetFieldSlot(nLinked) >= 0;
            }
        }
        BOOL bSeen = FALSE;
        for (INT_PTR k = 0; k < kept.GetSize() && !bSeen; ++k)
            bSeen = kept[k] == nPath;
        if (bKeep && !bSeen)
            kept.Add(nPath);
    }
    paths.Copy(kept);
}

// ---- the file block

void CReg::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        ReadBlock(ar, FALSE);
        return;
    }
    ArWriteWord(ar, kRegisterMagic);
    ArWriteWord(ar, FILE_VERSION);
    // ReadBlock reads this word and ignores its value.
    ArWriteDWord(ar, 0);
    m_map.Serialize(ar);
    // No cluster count is written: the reader finds from the map, already read by then, which
    // clusters follow.
    for (int k = 0; k <= m_map.GetHighestWord(); ++k) {
        const DWORD w = m_map.GetWord(k);
        if (w == 0)
            continue;
        ArWriteDWord(ar, DWORD(k));
        CCluster* pCluster = GetCluster(k);
        if (pCluster == nullptr) {
            // A word without its cluster cannot come from a sound register; an empty
            // cluster keeps the file readable.
            CCluster empty(this, DWORD(k) * 32);
            empty.Serialize(ar);
            continue;
        }
        // What is written must read back: a record that does not stays as it is in
        // memory, and the report makes the save fail.
        if (pCluster->GetChangedMask() != 0)
            pCluster->Repack(w, TRUE);
        pCluster->Serialize(ar);
    }
    ArWriteWord(ar, WORD(m_indexes.GetCount()));
    for (int i = 0; i < m_indexes.GetCount(); ++i)
        GetIndex(i)->Serialize(ar);
    SerializeStringMap(m_specOverrides, ar);
    m_pLastFindCondition->Serialize(ar);
    SerializeFieldMatchDataPtr(ar, m_pLastQuickFind, TRUE);
    ArWriteDWord(ar, DWORD(m_savedSearches.GetSize()));
    for (INT_PTR i = 0; i < m_savedSearches.GetSize(); ++i)
        GetSavedSearch(int(i))->Serialize(ar);
    // The field list precedes the stores so that the reader can match each store by its field and
    // not by its position.
    m_pTokenisedFields->Serialize(ar);
    for (CTokenStore* p : m_tokenStores)
        p->Serialize(ar);
    if (m_bOmitCollections)
        ArWriteByte(ar, 0);
    else {
        ArWriteByte(ar, 1);
        ArWriteWord(ar, WORD(m_collections.GetSize()));
        for (INT_PTR i = 0; i < m_collections.GetSize(); ++i)
            m_collections[i]->Serialize(ar);
    }
    // The columns and the simple search are kept in members of their own; unless they are copied
    // into the map first, their earlier values would be written.
    StoreNamedSettings();
    SerializeStringMap(m_settings, ar);
    m_pTransientState->Serialize(ar);
}

void CReg::FinishLoading()
{
    if (m_pPrototype != nullptr)
        m_pPrototype->OnRegisterLoaded(this);
}

void CReg::Load(CArchive& ar) { ReadBlock(ar, TRUE); }

// Reads a register written by Serialize, replacing all contents. Older versions lack parts: the
// collection count came with 1, the settings with 2, the saved searches with 3, the transient
// state with 4 and the collections flag with 5. A secondary read leaves the named settings
// unapplied and builds no linkage table. The second number of each exception, 1 to 5, tells which
// check failed.
void CReg::ReadBlock(CArchive& ar, BOOL bSecondary)
{
    Clear();
    // A register that fails to load is left empty.
    ScopeExit clearOnFailure([this] { Clear(); });
    if (ArReadWord(ar) != kRegisterMagic)
        ThrowPromptException(IDS_REGISTER_EXPECTED, 1);
    const WORD nVersion = ArReadWord(ar);
    if (nVersion > FILE_VERSION)
        ThrowPromptException(IDS_UNSUPPORTED_REGISTER, 2);
    ArReadDWord(ar);
    m_map.Serialize(ar);
    if (m_map.GetHighestWord() >= 0) {
        // Sized exactly to the map; EnsureClusterSlot enlarges the table when later records need
        // it.
        m_clusters.assign(size_t(m_map.GetHighestWord() + 1), nullptr);
        m_nHighestCluster = m_map.GetHighestWord();
    }
    for (int k = 0; k <= m_map.GetHighestWord(); ++k) {
        if (m_map.GetWord(k) == 0)
            continue;
        // A different word number means that the data is out of step with the map, and everything
        // after it would be misread.
        if (ArReadDWord(ar) != DWORD(k))
            ThrowPromptException(IDS_INVALID_REGISTER_PARAMS, 3);
        // The second argument is the cluster's first record number: cluster 2 begins at 64.
        m_clusters[size_t(k)] = new CCluster(this, DWORD(k) * 32);
        m_clusters[size_t(k)]->Serialize(ar);
    }
    const WORD nIndexes = ArReadWord(ar);
    for (WORD i = 0; i < nIndexes; ++i) {
        // Owned here until it has been read, so an exception while reading does not leak it.
        std::unique_ptr<CRegIndex> pIndex(new CRegIndex(this));
        pIndex->Serialize(ar);
        // Added directly and not through AddIndex, which would by default mark the register
        // modified and build the index again.
        m_indexes.Add(pIndex.release());
    }
    SerializeStringMap(m_specOverrides, ar);
    m_pLastFindCondition->Serialize(ar);
    CFieldMatchData* pQuickFind = nullptr;
    SerializeFieldMatchDataPtr(ar, pQuickFind, TRUE);
    SetLastQuickFind(pQuickFind);
    if (nVersion >= 3) {
        const DWORD nSearches = ArReadDWord(ar);
        for (DWORD i = 0; i < nSearches; ++i) {
            // Read into a local object first; the heap copy is made only once the whole search has
            // been read.
            CSavedSearch loaded;
            loaded.Serialize(ar);
            m_savedSearches.Add(new CSavedSearch(loaded));
        }
    }
    CFieldArray listed;
    listed.Serialize(ar);
    for (INT_PTR i = 0; i < listed.GetSize(); ++i) {
        // All fields are checked before the first store is read. The list may be shorter than the
        // register's own or in another order, but a field without a store here would leave its
        // data with no reader.
        if (m_pTokenisedFields->Find(listed[i]) < 0)
            ThrowPromptException(IDS_INVALID_REGISTER_PARAMS, 4);
    }
    for (INT_PTR i = 0; i < listed.GetSize(); ++i)
        GetFieldTokenStore(listed[i])->Serialize(ar);
    BOOL bCollections = TRUE;
    if (nVersion >= 5)
        bCollections = ArReadByte(ar) != 0;
    if (bCollections) {
        // Before version 1 no count was written, and a fixed number of collections follows.
        const int nCount = nVersion >= 1 ? int(ArReadWord(ar)) : DEFAULT_COLLECTION_COUNT;
        for (int i = 0; i < nCount; ++i) {
            if (i < m_collections.GetSize()) {
                m_collections[i]->Serialize(ar);
                continue;
            }
            // Collections this register does not keep are read and dropped.
            if (m_collections.GetSize() == 0)
                ThrowPromptException(IDS_INVALID_REGISTER_PARAMS, 5);
            // The first collection serves as the pattern for reading an extra one. If the file has
            // 3 and the register 2, the third is read into this object only to bring the archive
            // to the next part.
            const std::unique_ptr<CRegCollection> pTemporary(GetCollection(0)->CreateEmpty());
            pTemporary->Serialize(ar);
        }
    }
    if (nVersion >= 2)
        SerializeStringMap(m_settings, ar);
    if (!bSecondary)
        ApplyNamedSettings();
    if (nVersion >= 4)
        m_pTransientState->Serialize(ar);
    else if (!bSecondary)
        m_pTransientState->BuildLinkageTable();
    // Reached only when every part was read; an exception before this line empties the register.
    clearOnFailure.Dismiss();
}
