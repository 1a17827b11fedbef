// The animal register's transient state. Its heart is the sire and dam linkage table:
// for every record number, the record number of the animal's mother and father, so that
// pedigrees are walked without unpacking records. It also keeps the title, breed and
// variety lists in use, the pedigree walk with its result cache and the name signatures
// of the similarity search.
//
// Link encoding: an entry holds the parent's record number + 1, or 0 for no parent (or a
// record that is not an animal in use); an index at or past a vector's count reads as no
// parent. Outside a change period the committed vectors are the truth; inside one the
// working vectors are, and the committed ones keep the state before it.
//
// Stored form, after the base part (BYTE 0xA4, BYTE 0, WORD 0): BYTE 0xA5, BYTE version
// 0, then a checksum scope holding the committed mother and then father vectors as entry
// number arrays (storage/ent_no_array.h), then the scope's WORD checksum. The working
// vectors are never stored. A table of the wrong form fails the load and is never kept
// half read; one whose checksums differ, that holds numbers past the last record number
// or that links records not in use is built again from the records.
#pragma once

#include "fields/field_ids.h"
#include "fields/similarity_signature.h"
#include "records/inbreeding_cache.h"
#include "records/pedigree_walk.h"
#include "storage/ent_no_array.h"
#include "storage/reg_transient_state.h"

#include <memory>
#include <vector>

class CSignedByteVector;

// Message ids of the stored table's errors.
#define IDS_ANIMAL_STATE_EXPECTED 8170
#define IDS_UNSUPPORTED_ANIMAL_STATE 8171

// Consistency check flags (stored by the document as the last selection).
enum : DWORD {
    ANIMAL_CHECK_PARENT_SEX = 0x0001,
    ANIMAL_CHECK_CIRCULARITY_8 = 0x0004,
    ANIMAL_CHECK_CIRCULARITY_16 = 0x0008,
    ANIMAL_CHECK_CIRCULARITY_32 = 0x0010,
    ANIMAL_CHECK_UNKNOWN_SEX = 0x2000,
    ANIMAL_CHECK_CIRCULARITY_GROUP = 28,
};

class CAnimalRegTransientState : public CRegTransientState {
    DECLARE_DYNAMIC(CAnimalRegTransientState)
public:
    explicit CAnimalRegTransientState(CReg* pRegister);
    ~CAnimalRegTransientState() override;

    // With the "sx421breeds" switch, breeds and varieties read from the records for the
    // first time are listed in title case.
    static BOOL s_bTitleCaseBreeds;

    // ---- the linkage table
    DWORD GetMother(DWORD nRecord) const;
    DWORD GetFather(DWORD nRecord) const;
    // Both committed vectors from the stored records.
    void RebuildLinks();
    // Empties the committed vectors, the result cache and the cached signatures.
    void Clear();
    const CEntNoArray& GetCommittedMothers() const { return m_committedMothers; }
    const CEntNoArray& GetCommittedFathers() const { return m_committedFathers; }

    const CStringArray& GetTitles() const { return m_titles; }
    const CStringArray& GetBreeds() const { return m_breeds; }
    const CStringArray& GetVarieties() const { return m_varieties; }

    // ---- pedigree queries (animal_reg_pedigree.cpp)
    // Empty when the walk found no circularity within the generations; the description
    // on one line otherwise, with the animals of the loop in pLoop when given (from the
    // one it starts at; the record itself first when it is on the loop). Not cached.
    CString GetCircularityReport(DWORD nRecord, int nGenerations, std::vector<DWORD>* pLoop = nullptr);
    // The record is neither its own ancestor nor descended from one in the committed
    // links, which the circularity walk reads: no walk from it meets a loop.
    BOOL IsKnownLoopFree(DWORD nRecord);
    // All zero inside a change period and for NO_RECORD; else cached per key.
    CICData GetInbreeding(DWORD nRecord, int nGenerations);
    int GetCachedResultCount() const { return m_inbreedingCache.GetCount(); }
    int GetLastMethod() const { return m_walk.GetLastMethod(); }

    // ---- similarity (animal_reg_similarity.cpp)
    void SimilaritySearch(DWORD nRecord, CSignedDWordVector& records, CSignedByteVector& scores,
                          int& nStoppedAtLimit) override;
    // The cached signature, or pBuffer filled with a new one, or null when the name
    // gives none.
    const CSimilaritySignature* GetNameSignature(DWORD nRecord, CSimilaritySignature* pBuffer) override;
    int GetCachedSignatureCount() const;

    // ---- CRegTransientState
    void Serialize(CArchive& ar) override;
    void OnChangeBegin(int nChangeKind) override;
    void ClearModified() override;
    void OnRecordAdded(DWORD nRecord) override;
    void OnRecordUpdated(DWORD nRecord) override;
    void OnBeforeDelete(DWORD nRecord) override;
    void OnAfterDelete(DWORD nRecord) override;
    void RebuildDerivedData() override;
    void BuildLinkageTable() override;
    // ---- consistency checks (animal_reg_checks.cpp)
    void AddConsistencyChecks(CConsistencyCheckList& checks) override;
    int CountCheckSteps(DWORD dwCheckFlags) override;
    BOOL ValidateLinks(CProgressReport* pProgress, DWORD dwCheckFlags, CInconsistencyReport& report) override;
    // The parent sex check's finding for an animal that another names by the link words
    // ("'Ann' is female, but animal 'Cub' refers to it as sire").
    CString DescribeParentSexConflict(DWORD nParent, DWORD nOffspring, const CString& strLinkWords);
    // What ReadSexes found of a record (SEX_WANTED: asked for, not read yet).
    enum ESexRead : BYTE {
        SEX_NOT_READ,
        SEX_WANTED,
        SEX_NO_RECORD,
        SEX_UNKNOWN,
        SEX_MALE,
        SEX_FEMALE
    };
    // Fills in the sex of each record marked SEX_WANTED (the table is indexed by record
    // number), reading them in record-number order from their bytes: a record that is
    // not unpacked stays so.
    void ReadSexes(std::vector<BYTE>& sexes);
    // The same finding for the animal's sire (a_refanimal_father) or dam (a_refanimal_mother)
    // when that parent is known to be of the other sex; empty when it is not. The parent's
    // sex comes from the table when ReadSexes read it there.
    CString DescribeParentOfWrongSex(DWORD nOffspring, EField nLink, const std::vector<BYTE>* pSexes = nullptr);

private:
    static BOOL ReadLinksBlock(CArchive& ar, CEntNoArray& links);
    BOOL IsTableSound() const;
    void UpdateWorkingLinks(DWORD nRecord);
    void FillSuggestionLists();
    void AddSuggestions(DWORD nRecord);
    void FreeSignature(DWORD nRecord);
    void FreeAllSignatures();
    void KeepSignature(DWORD nRecord, const CSimilaritySignature* pSignature);
    void MakeAllSignatures();
    void EmptyCache()
    {
        m_inbreedingCache.Clear();
        m_bCommittedDepthsKnown = FALSE;
        m_walk.SetLinksMayHoldLoops();
    }
    // Tells the walk the depths of the committed links, which animals' ancestry reaches a
    // loop among them, worked out once until they change.
    void PrepareWalk();

    // Per record number, the name's signature and whether it is made (or the name gives
    // none); both empty until a search first asks for one.
    enum : BYTE {
        SIGNATURE_NOT_MADE,
        SIGNATURE_MADE,
        SIGNATURE_NONE
    };
    std::vector<CSimilaritySignature> m_signatures;
    std::vector<BYTE> m_signatureStates;
    CEntNoArray m_committedMothers;
    CSignedDWordVector m_workingMothers;
    CEntNoArray m_committedFathers;
    CSignedDWordVector m_workingFathers;
    CPedigreeWalk m_walk;
    CInbreedingCache m_inbreedingCache;
    BOOL m_bCommittedDepthsKnown = FALSE;
    CStringArray m_titles;
    CStringArray m_breeds;
    CStringArray m_varieties;
    // The text each list was last asked to take: in the list already.
    CString m_lastTitle;
    CString m_lastBreed;
    CString m_lastVariety;
    // Offspring of the record being deleted, read again once it is gone.
    std::vector<DWORD> m_offspringOfDeleted;
};
