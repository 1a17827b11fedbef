// A named, ordered view of a register: the records that satisfy a subset condition,
// kept as a vector of record numbers sorted by a sort order. Positions are found by
// binary search; runs of equal keys are scanned.
//
// Stored block: BYTE 0x8D, BYTE version 3 (0 to 3 read), the entry-number block
// (WORD 0xFD09, WORD 0, the item vector block of the numbers), then a checksum scope {
// WORD internal flag, the sort order, the subset condition, the name, title and (from
// version 1) description strings, the display columns (version 3: DWORD count and the
// column blocks; before: a field-id array), DWORD display setting 1 and 2, WORD
// annotation kind, WORD annotation item size (when not 0 an item vector block follows),
// DWORD annotation position, WORD listed flag, DWORD kind code (from version 2) },
// WORD checksum.
#pragma once

#include "storage/ent_no_array.h"
#include "storage/index_key_texts.h"
#include "storage/reg_index_col_item.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CEnt;
class CEntCompareData;
class CEntMatchData;
class CFieldCompareData;
class CFieldVal;
class CReg;
enum EField : int;

// Flags of FindFirstMatch.
enum : int {
    FINDMATCH_WARN_LENGTHY = 2,
};

class CRegIndex : public CObject {
    DECLARE_DYNAMIC(CRegIndex)
public:
    static constexpr int KIND_BUILT_IN = 35;
    static constexpr int KIND_SEARCH_RESULTS = 37;
    static constexpr int LENGTHY_SEARCH_RECORDS = 2000;

    explicit CRegIndex(CReg* pRegister);
    CRegIndex(LPCTSTR pszName, LPCTSTR pszTitleTemplate, CReg* pRegister, const CEntCompareData& order,
              const CEntMatchData& subset, WORD nInternal = 0, const CRegIndexColItemArray* pColumns = nullptr,
              DWORD dwStandardFlags = 0, int nKindCode = KIND_BUILT_IN);
    ~CRegIndex() override;

    int GetCount() const { return int(m_entries.GetCount()); }
    DWORD GetEntNo(int nPosition) const { return m_entries.GetDWordAt(DWORD(nPosition)); }
    int FindPosition(DWORD nRecord, int nWhich = 0) const;
    int FindFirstMatch(const CEntMatchData& condition, int nStart, DWORD nSkip, int nFlags,
                       const CRegIndex* pSource = nullptr) const;
    // Narrows lo..hi (inclusive) by the conditions on the index's first sort field.
    void FindRange(const CEntMatchData& condition, int& nLo, int& nHi, const CRegIndex* pSource = nullptr) const;
    int InsertRecord(DWORD nRecord, int nWhich = 0);
    // Whether two value sets agree in every field the index sorts and selects by: a record
    // that changes only elsewhere keeps its place.
    BOOL HasSameKeys(const CEnt& first, int nFirstWhich, const CEnt& second, int nSecondWhich) const;
    // Whether a record inserted since the index was last filled went after records with
    // equal keys and higher numbers, where filling it anew puts it before them (not
    // stored: an index read from a file counts as filled).
    BOOL HasTiesOutOfNumberOrder() const { return m_bTiesOutOfNumberOrder; }
    BOOL RemoveRecord(DWORD nRecord, int nWhich = 0);
    // Fills and sorts the index: from a source index's range, or from every record.
    // Records equal in every key keep the order of their numbers.
    void BuildFrom(const CRegIndex* pSource, int nWhich = 0);
    // Takes a new sort order and condition and fills the index with the matching
    // records: read from the full index of the same kind (internal or not) whose narrowed
    // range is smallest (the first on a tie) when one narrows it, else from every record.
    // Answers the source used, null for every record.
    const CRegIndex* Redefine(const CEntCompareData& order, const CEntMatchData& condition);
    void Clear();
    void Reset();
    void SetTitle(LPCTSTR pszTitle);
    // Replaces the display columns.
    void SetColumns(const CRegIndexColItemArray& columns)
    {
        if (&columns != &m_columns)
            m_columns.Copy(columns);
    }
    // A built-in index (standard flag bit 0) takes as its display columns one column per
    // field of its sort keys, of its subset condition and of its extra columns, then its
    // extra template columns, each once and only fields its record type has; the columns
    // become its default columns too. Other indexes keep theirs.
    void ApplyDisplayColumns();
    // The record the document's settings remember for this index (by the register's
    // position and the index name), or 0x100000 (also without a document).
    DWORD GetRememberedRecord() const;
    // Remembers the record as this index's current record in the document's settings.
    void RememberPosition(DWORD nRecord) const;
    void Serialize(CArchive& ar) override;

    // ---- background verification (reg_index_verify.cpp)
    static constexpr int VERIFY_ENTRIES_PER_STEP = 500;
    // Checks up to 500 further entries against the allocation map and for records
    // listed twice; TRUE while entries remain. bRebuild asks for a check and repair: an
    // entry names no record, or a record is listed twice and the user chose to rebuild.
    BOOL VerifyStep(BOOL& bRebuild);
    // The next step starts at the first entry.
    BOOL ResetVerify();

    CReg* GetRegister() const { return m_pRegister; }
    // The index now belongs to this register (a register's contents exchanged).
    void SetRegister(CReg* pRegister)
    {
        m_pRegister = pRegister;
        NoteEntriesReplaced();
    }

    // ---- what changed since a search (for callers that keep its answer)
    // A kept answer (the import's link memo, CImportLinkMemo) is right only while this
    // holds, for every writer of the entries: a record put in or taken out is logged in
    // the ring under its change key (InsertRecord, RemoveRecord), and every other write
    // renews the generation before it (Clear, BuildFrom, Redefine, a read from the file,
    // another register, ReplaceEntries). The entries, the ring and the generation are
    // private, so the index's own members are the only writers.
    //
    // A point in the index's history: its generation, new whenever the entries change by
    // more than a record put in or taken out (unique over every index made), and the
    // records put in or taken out since.
    struct CChangeMark {
        uint64_t nGeneration = 0;
        uint64_t nChanges = 0;
    };
    CChangeMark GetChangeMark() const { return {m_nGeneration, m_nChanges}; }
    // The key under which every change that could alter FindFirstMatch's answer for the
    // condition is logged: the hash of the folded text the condition asks for in the
    // first sort key. Only for an immediate index (it moves a record whenever its keys
    // change), no record of the register open for editing, and a condition that asks for
    // every one of its plain text conditions, each on a sort key, one of them a whole
    // non-empty text of the first key with case and accents ignored: every record that
    // matches then holds that folded text, and an edit that changes none of its keys
    // cannot make it match or stop matching. FALSE otherwise.
    BOOL GetChangeKey(const CEntMatchData& condition, uint64_t& nKey) const;
    // Whether FindFirstMatch for a condition of that key (as given at the mark) answers as
    // it did then: the log still reaches back to the mark, no record whose first key
    // folds to the key's text (or whose key has no such text) went in or out since, and
    // no record is open for editing.
    BOOL IsUnchangedFor(const CChangeMark& mark, uint64_t nKey) const;
    // Writes the entries wholesale (the rebuild's sorted numbers; a test's damage): every
    // mark taken before is stale. Answers what the writer answers.
    template <class TWrite>
    auto ReplaceEntries(TWrite write)
    {
        NoteEntriesReplaced();
        return write(m_entries);
    }
    // The changes logged, oldest first dropped.
    static constexpr int CHANGE_LOG_SIZE = 64;
    const CString& GetName() const { return m_strName; }
    const CString& GetTitle() const { return m_strTitle; }
    // The title as the user reads it: a title kept with its terms ("By ~breed~")
    // follows the terminology.
    CString GetShownTitle() const;
    const CEntCompareData& GetSortOrder() const { return *m_pSortOrder; }
    const CEntMatchData& GetSubset() const { return *m_pSubset; }
    BOOL HasSubsetCondition() const;

    // The question before a lengthy search and the report of an index listing a record
    // twice are the user interface's (record_engine_ui.h). The question's text for a
    // number of records:
    static CString FormatLengthySearchQuestion(int nRecords);
    // Positions visited by the last FindFirstMatch (for checking range narrowing).
    mutable int m_nLastVisited;
    // Whether searches of the immediate indexes compare probes with the folded copies of
    // the first key's texts (tests turn it off to compare with the full comparison).
    static BOOL s_bUseKeyTexts;
    // Whether a search whose exact texts pin the leading keys narrows its range by the
    // next key too (tests turn it off to compare with reading every record of the run).
    static BOOL s_bNarrowByFollowingKeys;
    // Whether the folded copies follow the index now.
    BOOL HasKeyTexts() const { return m_keyTexts.IsActive(); }
    // Lets the folded copies go; the next search takes them again as it probes.
    void DropKeyTexts();

    int m_nKindCode;
    CString m_strName;
    CReg* m_pRegister;
    std::unique_ptr<CEntCompareData> m_pSortOrder;
    std::unique_ptr<CEntMatchData> m_pSubset;
    WORD m_nInternal;
    CString m_strTitle;
    CString m_strDescription;
    CRegIndexColItemArray m_columns;
    CRegIndexColItemArray m_defaultColumns;
    BOOL m_bListed;
    int m_nDisplaySetting1;
    int m_nDisplaySetting2;
    int m_nAnnotationKind;
    int m_nAnnotationItemSize;
    CSignedItemVector m_annotation;
    int m_nAnnotationPosition;
    // Bit 0: a built-in index of the record type (set by the record type's set-up on
    // every open; not stored).
    DWORD m_dwStandardFlags;
    // Set by the record type's set-up, not stored: the columns a built-in index shows
    // besides its keys, and the index's own typical columns, which its record lists show
    // after the register's popup columns.
    CRegIndexColItemArray m_extraColumns;
    CRegIndexColItemArray m_typicalColumns;
    int m_nVerifiedPosition;
    // The records met so far by the verification walk, one bit each.
    std::vector<uint64_t> m_verifiedRecords;

private:
    // The record against the record at a position, by the sort order.
    int CompareWithEntry(const CEnt& ent, int nPosition, int nWhich) const;
    // Binary search by the sort order: a position with an equal key, or -1 with the
    // insertion position.
    int SearchKey(const CEnt& ent, int nWhich, int& nInsertAt) const;
    // Whether a packed record satisfies the condition, from the values read from its
    // bytes: 1 or 0; -1 when a value is not set or does not read (the record then answers).
    int MatchesPacked(const CEntMatchData& condition, DWORD nRecord) const;
    // A record's value of the key's field, read without unpacking when packed (owned
    // when *pbOwned).
    const CFieldVal* FetchFieldAt(int nPosition, EField nField, BOOL* pbOwned) const;
    void SetListedFlag();
    // Whether FindRange may compare a probe with the folded copy of its key: an
    // immediate index (every change of a record's keys moves it) of a register with few
    // records open for editing, a first key of plain text, ascending.
    BOOL CanUseKeyTexts(const CFieldCompareData* pKey) const;
    // Within lo..hi, a run of records equal in the sort keys that the condition gives
    // exact texts for, narrows by the condition on the next key, key after key.
    void NarrowByFollowingKeys(const CEntMatchData& condition, int& nLo, int& nHi) const;
    static constexpr int MAX_EDITS_BESIDE_KEY_TEXTS = 8;

    // The folded first-key texts of the records (see CIndexKeyTexts).
    mutable CIndexKeyTexts m_keyTexts;
    // The folded texts of the second and later keys, by key, taken once a search narrows
    // a run by them; each knows the field it copies.
    struct CFollowingKeyTexts {
        EField nField;
        CIndexKeyTexts texts;
    };
    mutable std::vector<CFollowingKeyTexts> m_followingKeyTexts;
    // The copies of a following key's texts, started when not yet following the index.
    CIndexKeyTexts& FollowingKeyTexts(INT_PTR nKey, EField nField) const;
    BOOL m_bTiesOutOfNumberOrder = FALSE;

    // The records in the index's order. Written only as the rule above says.
    CEntNoArray m_entries;
    // The entries are about to be written wholesale: every mark is stale.
    void NoteEntriesReplaced();
    // Logs a record put in or taken out by the hash of its first key's folded text (by
    // the values it was placed by, and its current ones).
    void LogChange(const CEnt& ent, int nWhich);
    void LogChangeKey(uint64_t nKey);
    uint64_t m_nGeneration = 0;
    uint64_t m_nChanges = 0;
    // The key of change n at n % CHANGE_LOG_SIZE.
    std::array<uint64_t, CHANGE_LOG_SIZE> m_changeLog{};
};
