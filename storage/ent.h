// One record in memory: one value object per field of its record type, the back
// references of the records that link to it, and its place in its register.
//
// A back-reference entry (32 bits): bits 0-19 the linking record's number, bits 20-23
// the position of its register in the document, bits 24-29 the link slot through
// which it links here. An entry of 0 is a free slot.
//
// Field access takes a value-set selector: 0 current value; 1 the before-edit copy
// when one exists, else the current value; 2 the alternate value when the alternate
// set is not empty, else the current value.
//
// The alternate set holds a record's values as they were when a change period began.
// An edit copy that took over its original's value objects keeps it sparse: a short
// list of only the values of the fields changed since, each set aside before its first
// change, in the order they were changed; any other field reads its current value.
#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/currency_amount.h"
#include "foundation/date.h"
#include "foundation/time_of_day.h"
#include "platform/core/small_object_pool.h"
#include "storage/ent_owner.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class CEntConfig;
class CReg;
class CRegTransientState;
class CFieldArray;
class CFieldCompareDataArray;
class CFieldMatchDataArray;
class CFieldVal;
class CFieldValArray;
class CEntMatchData;
class CRegIndex;
class CRegDocBase;
class CNamedStringMap;
class COpsxWriter;
class COpsxImporter;
class CImportOPSXCachedRecord;
struct COpsxImportRow;
enum EField : int;

// Which value set a field access reads.
enum : int {
    VALUES_CURRENT = 0,
    VALUES_BEFORE_EDIT = 1,
    VALUES_ALTERNATE = 2,
};

constexpr DWORD MakeBackrefEntry(DWORD nRecord, int nRegisterPosition, int nSlot)
{
    return (nRecord & 0xFFFFF) | (DWORD(nRegisterPosition & 0xF) << 20) | (DWORD(nSlot & 0x3F) << 24);
}
constexpr DWORD BackrefRecord(DWORD nEntry) { return nEntry & 0xFFFFF; }
constexpr int BackrefRegister(DWORD nEntry) { return int((nEntry >> 20) & 0xF); }
constexpr int BackrefSlot(DWORD nEntry) { return int((nEntry >> 24) & 0x3F); }

// Occasions on which a text field receives its configured initial text.
enum : int {
    TEXT_OCCASION_INSERT = 0,
    TEXT_OCCASION_UPDATE = 1,
    TEXT_OCCASION_IMPORT = 2,
};

class CEnt : public CObject {
    DECLARE_DYNAMIC(CEnt)
public:
    CEnt();
    ~CEnt() override;
    CEnt(const CEnt&) = delete;
    CEnt& operator=(const CEnt&) = delete;

    // Records are unpacked, copied for edits and dropped from the cache by the hundred
    // thousand: they come from the small-object pool.
    static void* operator new(size_t nBytes) { return CSmallObjectPool::Allocate(nBytes); }
    static void operator delete(void* pMemory, size_t nBytes) { CSmallObjectPool::Free(pMemory, nBytes); }

    // ---- overridable operations (the record classes fill them in)
    virtual CEnt* Clone() const = 0;
    // Sets each given value (a link field through its link, an integer unchecked); the
    // initialisation flags of a record made through a link (1: as a father, 2: as a
    // mother) are the record type's.
    virtual void LoadFromAdapter(const CFieldValArray& values, DWORD dwInitFlags = 0);
    // The fields a new record made with the initialisation flags receives: the text
    // fields with a fixed default text and the flag fields set or cleared when a record
    // is made; the record types add their own.
    virtual void GetInitialFields(DWORD dwInitFlags, CFieldArray& fields) const;
    // Appends to the condition a search for the records whose link field points at a
    // record with this record's name, and clears its match-all switch; FALSE (nothing
    // added) when this record has no name. None in the base.
    virtual BOOL MakeLinkedByNameCondition(CEntMatchData& condition, EField nLinkField) const;
    // Adds the record type's first-use sample records to its register of the document,
    // their ~Term~ tokens expanded through the sample data's terms, then the
    // terminology. None in the base.
    virtual void AddSampleRecords(CRegDocBase* pDoc, const CNamedStringMap* pTerms);
    virtual void GetDisplayFields(CFieldArray& fields) const;
    virtual void CopyFrom(const CEnt& other);
    virtual CString GetFieldTextByName(LPCTSTR pszKey) const;
    // The same with the parameters of the field code after the name (the texts between
    // its commas); the base ignores them.
    virtual CString GetFieldTextWithParams(LPCTSTR pszKey, const CStringArray& params) const;
    // The search for the records related to this one (the relation numbers are the
    // record type's): fills the condition and answers the index to search it in and the
    // list's title; FALSE when the relation is unavailable. None in the base.
    virtual BOOL GetRelatedSearch(int nRelation, CEntMatchData& condition, CString* pTitle, CRegIndex** ppIndex) const;
    // The columns a list of related records shows besides the register's usual ones: the
    // record type's index columns and the relation's own (GetIndexColumns in the base).
    virtual CFieldArray& GetRelationColumns(CFieldArray& columns, int nRelation) const;
    // The mark-up of one of the record type's built-in record-details texts (kinds 0 to
    // 4 for animals), terms expanded; empty when bEmpty is set, for an unknown kind and
    // in the base.
    virtual CString GetDetailsMarkup(BOOL bEmpty, int nKind) const;
    // The text of an associated-animals form of the record type - the heading naming the
    // record and the field code of the list - for the form's template kind, the style
    // and the template's extra text; empty in the base.
    virtual CString GetAssociatedAnimalsTitle(int nTemplateKind, int nStyle, LPCTSTR pszExtra) const;
    virtual CFieldArray& GetIndexColumns(CFieldArray& columns) const;
    virtual void GetBackrefSources(EField nBackrefField, CDWordArray& slots) const;
    virtual void GetUserFieldTable(CDWordArray& numbers, CFieldArray& fields, CDWordArray& list1, CDWordArray& list2,
                                   CDWordArray& list3, BOOL bWithUserFields) const;
    virtual CString GetFieldTypeName(EField nField) const;
    virtual CString GetFieldXmlValue(EField nField) const;
    // ---- the record type's own part of the interchange (OPSX) files
    // Its field declarations after those of its field table; FALSE when a line could
    // not be written. None in the base.
    virtual BOOL WriteOpsxFields(COpsxWriter& writer) const;
    // Its values after those of its field table; FALSE when a line could not be
    // written. None in the base.
    virtual BOOL WriteOpsxRecord(COpsxWriter& writer) const;
    // Completes an imported record's values from the rows read (the values the rows
    // give through the field table are already in `values`); FALSE drops the record.
    // The base keeps every record.
    virtual BOOL MergeImportedValues(const COpsxImporter* pImporter, CImportOPSXCachedRecord& values,
                                     const std::vector<COpsxImportRow>& rows) const;
    virtual void OnBeforeInsert(int nChangeKind);
    virtual void OnBeforeCommit(int nChangeKind);
    // Field ids of a packed-record group (0 flags .. 6 counts) in an older layout.
    virtual void GetOldLayoutFields(int nGroup, int nLayoutVersion, CFieldArray& fields) const;
    virtual BOOL ResolveFieldPath(DWORD nRecord, CString& strPath, DWORD& nOutRecord, CEntOwner*& pOutRegister) const;
    virtual void OnRegisterLoaded(CEntOwner* pRegister);
    virtual const CEntConfig* GetConfig() const { return m_pConfig; }
    // The register's transient state for this record type.
    virtual CRegTransientState* CreateTransientState(CReg* pRegister) const;
    // The record type sets up its register: default indexes, columns, field lists.
    virtual void SetUpRegister(CReg* pRegister) = 0;
    // Why the record may not be stored as it is (field formats, required and unique
    // fields; the record classes add their own checks), or the empty text.
    virtual CString ValidateBeforeInsert();

    // ---- binding
    void SetConfig(const CEntConfig* pConfig) { m_pConfig = pConfig; }
    void SetOwner(CEntOwner* pRegister, void* pCluster)
    {
        m_pOwnerReg = pRegister;
        m_pOwnerCluster = pCluster;
    }
    CEntOwner* GetOwnerRegister() const { return m_pOwnerReg; }
    void* GetOwnerCluster() const { return m_pOwnerCluster; }
    int GetRecordNumber() const { return m_nRecordNumber; }
    void SetRecordNumber(int nRecord) { m_nRecordNumber = nRecord; }
    void SetTrackChanges(BOOL bTrack) { m_bTrackChanges = bTrack; }
    BOOL IsTrackingChanges() const { return m_bTrackChanges; }
    // The edit is over: changes are no longer tracked and the before-edit copies go.
    void EndTrackingChanges();

    // ---- field values
    CFieldVal* GetFieldVal(EField nField, int nWhich = VALUES_CURRENT);
    CFieldVal* FindFieldVal(EField nField, int nWhich = VALUES_CURRENT) const;
    BOOL IsFieldMissing(EField nField, int nWhich = VALUES_CURRENT) const;
    BOOL GetBOOLField(EField nField, int nWhich = VALUES_CURRENT) const;
    CDate GetDateField(EField nField, int nWhich = VALUES_CURRENT) const;
    DWORD GetRefField(EField nField, int nWhich = VALUES_CURRENT) const;
    CString GetTextField(EField nField, int nWhich = VALUES_CURRENT) const;
    int GetRawFieldValue(EField nField, int nWhich = VALUES_CURRENT) const;
    BOOL GetBoolFieldOr(EField nField, BOOL bDefault, int nWhich = VALUES_CURRENT) const;
    int GetIntFieldOr(EField nField, int nDefault, int nWhich = VALUES_CURRENT) const;
    CDate GetDateFieldOr(EField nField, const CDate& dDefault, int nWhich = VALUES_CURRENT) const;
    CString GetFieldText(EField nField, LPCTSTR pszDefault = nullptr, int nWhich = VALUES_CURRENT) const;
    CTimeOfDay GetTimeFieldOr(EField nField, const CTimeOfDay& tDefault, int nWhich = VALUES_CURRENT) const;

    void SetBOOLField(EField nField, BOOL bValue);
    void SetTextField(EField nField, LPCTSTR pszText);
    void SetDateField(EField nField, const CDate& date);
    void SetTimeField(EField nField, const CTimeOfDay& time);
    void SetCurrencyField(EField nField, const CCurrencyAmount& amount);
    void SetRefField(EField nField, DWORD nRecord);
    void SetIntField(EField nField, int nValue);
    void SetFieldMissing(EField nField);
    // Gives the field the other value's content (set or not), keeping a before-edit copy
    // first when changes are tracked; FALSE when the record has no value of that field
    // of the other value's kind.
    BOOL SetFieldFromValue(const CFieldVal& value);

    // Gives a text field a new text from a buffer, keeping a before-edit copy first when
    // changes are tracked.
    void SetTextFieldValue(EField nField, const char* pszText);
    // Whether the record type's dictionary lists the field.
    BOOL HasField(EField nField) const;

    void ResetValues();
    // Drops the before-edit copies and the alternate values.
    void ClearEditCopies();
    CFieldValArray& GetValues() { return *m_pValues; }
    const CFieldValArray& GetValues() const { return *m_pValues; }
    CFieldValArray& GetBeforeEditValues();
    INT_PTR GetAlternateValueCount() const;
    // The copy for the first edit of a change period: it takes this record's value
    // objects over instead of cloning them, and keeps a sparse alternate set, so that
    // only the fields it changes are copied. This record is left without values until
    // it takes them back or is given them whole (CopyAlternateValuesTo).
    CEnt* CloneForFirstEdit();
    // Takes back the value objects handed to the edit copy, each field the copy changed
    // as it was before.
    void TakeBackValuesFrom(CEnt& copy);
    // The value of the slot in the alternate set (an empty slot of a sparse set read as
    // the current value); null past the end of the set.
    CFieldVal* GetAlternateValueAt(int nSlot) const;
    // Makes the values a whole clone of the alternate set, slot by slot.
    void CopyAlternateValuesTo(CFieldValArray& values) const;
    void DropAlternateValues();
    // Whether the record holds values from the start of a change period and every link
    // still points where it pointed then.
    BOOL KeepsLinksOfPeriodStart() const;

    void StampCreated();
    void StampUpdated();
    void MarkModified();

    // ---- back references
    int GetBackrefEntryCount() const { return m_backrefs.GetLength() / int(sizeof(DWORD)); }
    DWORD GetBackrefEntry(int i) const;
    int GetBackrefCount() const { return m_nBackrefCount; }
    // Replaces the list (as read from the record's packed head).
    void SetBackrefs(const DWORD* pEntries, int nEntries);
    // On the linking record: adds (op 1) or frees (op 2) this record's entry in the
    // linked record; any other op answers the linked record's number of entries.
    // The linking record itself is only read (it may be a copy read from its bytes).
    int ChangeBackrefCount(int nLinkedRegister, DWORD nLinkedRecord, int nSlot, int nOp) const;
    // On the linked record itself.
    void AddBackrefEntry(DWORD nEntry);
    BOOL RemoveBackrefEntry(DWORD nEntry);
    void GetBackrefsByField(int nSlot, CDWordArray& records) const;
    void GetBackrefsByField(int nSlot1, int nSlot2, CDWordArray& records) const;
    int CountBackrefsFromFields(const CDWordArray& slots) const;
    CString GetBackrefCountText(EField nBackrefField) const;
    void CountBackrefsBySource(std::map<DWORD, int>& counts) const;
    void UpdateLinkedBackrefs(int nOp) const;
    // Calls pfnVisit with the register position and number of each record this one links
    // to, and the link's slot: the records UpdateLinkedBackrefs changes.
    void VisitLinkedRecords(void (*pfnVisit)(void* pContext, int nRegister, DWORD nRecord, int nSlot),
                            void* pContext) const;
    void MarkLinkingRecordsChanged();
    void ReplaceLinksTo(DWORD nReplacement);

    // ---- comparing and matching
    // Field by field under the sort keys (all, or the first nKeys when not negative);
    // a missing value sorts after a present one in both directions.
    int Compare(const CEnt& other, const CFieldCompareDataArray& keys, int nKeys = -1,
                int nWhich = VALUES_CURRENT) const;
    // All-of (restrictive) or any-of (relaxed) list of conditions.
    BOOL Matches(const CFieldMatchDataArray& conditions, BOOL bAllOf, int nWhich = VALUES_CURRENT) const;

    CString GetFlagFieldLabels(const CFieldArray& fields) const;

    // ---- checks before a record is stored
    // "The ... field(s) must be specified." naming the missing required fields, or empty.
    void CheckRequiredFields(CString& strMessage, CFieldArray* pMissing = nullptr) const;
    // "The ... must be unique ..." naming the record that has the same unique values, or
    // empty; *pnOther receives that record's number or NO_RECORD.
    void CheckUniqueFields(CString& strMessage, DWORD* pnOther = nullptr) const;
    // The condition CheckUniqueFields searches the unique index ("d-uniq") with: each
    // unique field's value equal to the record's.
    void AppendUniqueCondition(CEntMatchData& condition) const;
    // Sets missing every text field that receives its initial text on the occasion,
    // except those in the keep list.
    void ClearOccasionFields(const CFieldArray& keep, int nOccasion);
    // Gives every text field that receives its initial text on the occasion and has no
    // value that text; TRUE when any field was set.
    BOOL ApplyTextFieldSettings(int nOccasion);

    // One field read straight from packed bytes of this record type (a new value the
    // caller owns), or null.
    CFieldVal* ReadPackedField(const CReg* pRegister, const BYTE* pData, int nLength, EField nField) const;

protected:
    CFieldVal* PrepareForSet(EField nField);
    CFieldValArray* SelectSet(int nWhich) const;
    // Gives every empty slot of a sparse alternate set a clone of the current value.
    void MakeAlternatesWhole();
    CFieldValArray& GetAlternateSet();
    // The value of the slot set aside in a sparse alternate set (its place in the list in
    // *pnAt), or null.
    CFieldVal* FindSetAsideValue(int nSlot, INT_PTR* pnAt = nullptr) const;
    // The value in its set (null when the slot is empty), with the set and slot; a
    // before-edit copy comes back without them.
    CFieldVal* LocateFieldVal(EField nField, int nWhich, CFieldValArray*& pSet, int& nSlot) const;

    void* m_pOwnerCluster;
    CEntOwner* m_pOwnerReg;
    CByteBuffer m_backrefs;
    int m_nBackrefCount;
    // No free back-reference entry lies before this one: a parent of many records gets
    // its entries back one after another without scanning the filled ones again.
    int m_nFreeFrom;
    // Every back-reference entry before this one is free: the records of a parent leave
    // its list one after another without scanning the emptied start again.
    int m_nUsedFrom;
    int m_nRecordNumber;
    const CEntConfig* m_pConfig;
    std::unique_ptr<CFieldValArray> m_pValues;
    BOOL m_bTrackChanges;
    // Made when first needed: most records never have an edit copy's sets.
    std::unique_ptr<CFieldValArray> m_pBeforeEdit;
    std::unique_ptr<CFieldValArray> m_pAlternate;
    BOOL m_bSparseAlternates;
    // The slots a sparse alternate set stands for (the value set's size when it began).
    int m_nAlternateSlots;
    // The copy for a first edit sets aside the old value of each field before its first
    // change once, in its sparse alternate set: until the edit ends, that value is also
    // its before-edit copy, and the before-edit set stays empty.
    BOOL m_bBeforeEditSetAside;
};

// Appends to the list a clone of each value of the other list whose field the list
// does not hold yet.
void MergeMissingFieldVals(CFieldValArray& list, const CFieldValArray& other);

// Title, forename and surname of a "title^forename^surname" text.
void SplitFullName(LPCTSTR pszText, CString& strTitle, CString& strForename, CString& strSurname);
