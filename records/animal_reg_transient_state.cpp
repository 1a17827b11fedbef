/*
 * Keeps the mother and father of each animal in two parallel vectors indexed by record number, so
 * that ancestry can be followed without building records. While a change period is open, lookups
 * and record changes go to a working copy, which replaces the committed vectors when the period
 * closes. The record hooks also drop the changed animal's name signature and add its texts to the
 * sorted suggestion lists. Record changes that reach the committed links empty the cache of
 * results drawn from them. A stored table is checked on loading and built again from the records
 * if its contents are wrong.
 */
#include "records/animal_reg_transient_state.h"

#include "fields/field_ids.h"
#include "fields/similarity_signature.h"
#include "foundation/prompt_exception.h"
#include "foundation/string_lists.h"
#include "foundation/string_splitting.h"
#include "foundation/string_utils.h"
#include "foundation/text_utilities.h"
#include "storage/archive_checksum.h"
#include "storage/ent.h"
#include "storage/record_engine_ui.h"
#include "storage/reg.h"
#include "storage/reg_errors.h"
#include "storage/reg_field_val_getter.h"
#include "storage/reg_text_reader.h"
#include "storage/storage_errors.h"

#include <optional>

IMPLEMENT_DYNAMIC(CAnimalRegTransientState, CRegTransientState)

BOOL CAnimalRegTransientState::s_bTitleCaseBreeds = FALSE;

namespace {

// 4,096 links per page.
constexpr DWORD kLinkPageBytes = 4096 * 4;
// Registers of more records than these show a progress window or the wait cursor while
// the slow first-time work runs.
constexpr int kProgressRecords = 1000;
constexpr int kWaitCursorRecords = 100;

// Link kinds of the animal record's back references.
constexpr int kFatherLink = 1;
constexpr int kMotherLink = 2;

AfxStringRegistrar s_messages[] = {
    {IDS_ANIMAL_STATE_EXPECTED, "Corrupt file (animal reg. transient state expected)"},
    {IDS_UNSUPPORTED_ANIMAL_STATE, "Corrupt file (unsupported animal reg. transient state format)"},
};

// A link is stored as the parent's number plus one, so that 0 can mean no parent: a stored 8 is
// record 7. Records past the end of the vector and values above NO_RECORD read as no parent too.
DWORD ReadLink(const CItemVector& links, DWORD nRecord)
{
    if (nRecord >= links.GetCount())
        return NO_RECORD;
    const DWORD nStored = links.GetDWordAt(nRecord);
    return nStored == 0 || nStored > NO_RECORD ? NO_RECORD : nStored - 1;
}

// The reverse of ReadLink: 7 is stored as 8, and NO_RECORD or anything above it as 0.
DWORD EncodeLink(DWORD nParent) { return nParent < NO_RECORD ? nParent + 1 : 0; }

// Each link takes 4 bytes, the same size that kLinkPageBytes is worked out from.
void ResizeLinks(CItemVector& links, DWORD nCount) { links.Resize(4, nCount, kLinkPageBytes, TRUE); }

// Never shortens the vector, so links of higher-numbered records are kept.
void GrowLinks(CItemVector& links, DWORD nRecord)
{
    if (nRecord >= links.GetCount())
        ResizeLinks(links, nRecord + 1);
}

// The record's parent as stored, read without building the record.
DWORD FetchParent(CReg* pRegister, DWORD nRecord, EField nField)
{
    CRegFieldValGetter getter;
    getter.Fetch(pRegister, nRecord, nField);
    // A missing value falls back to NO_RECORD, and the range test below turns this and negative or
    // too large values into NO_RECORD.
    const int nValue = getter.GetValueOr(int(NO_RECORD));
    return nValue >= 0 && DWORD(nValue) < NO_RECORD ? DWORD(nValue) : NO_RECORD;
}

// Inserts the text into the sorted list unless it is there under the folded compare, as
// the text itself or, with bTitleCase, in title case. The list only grows, so the text
// last looked up (strLast) is in it still: records sharing a text skip the search.
void InsertSuggestion(CStringArray& list, const CString& strText, BOOL bTitleCase, CString& strLast)
{
    // The comparison with strLast is exact, so the same word in other letter case still goes
    // through the search.
    if (strText.IsEmpty() || strText == strLast)
        return;
    const int nFound = SearchSortedStringArray(list, strText, FALSE);
    if (nFound < 0) {
        CString strShown = strText;
        if (bTitleCase)
            MakeTitleCase(strShown);
        // A negative search result holds the insert position: -1 stands for position 0 and -4 for
        // position 3. Inserting there keeps the list sorted, which the next search depends on.
        list.InsertAt(-nFound - 1, strShown);
    }
    // Remembers the text as it was passed in, not in title case, because the next call compares
    // its own unchanged text with it.
    strLast = strText;
}

} // namespace

// Resizing to zero gives each vector its entry and page size before anything is put in it.
CAnimalRegTransientState::CAnimalRegTransientState(CReg* pRegister) : CRegTransientState(pRegister)
{
    ResizeLinks(m_committedMothers, 0);
    ResizeLinks(m_committedFathers, 0);
    ResizeLinks(m_workingMothers, 0);
    ResizeLinks(m_workingFathers, 0);
}

CAnimalRegTransientState::~CAnimalRegTransientState() = default;

// ---- the table

DWORD CAnimalRegTransientState::GetMother(DWORD nRecord) const
{
    // While a change period is open the answer includes the edits made so far; otherwise it comes
    // from the committed links.
    return ReadLink(m_bModified ? m_workingMothers : m_committedMothers, nRecord);
}

DWORD CAnimalRegTransientState::GetFather(DWORD nRecord) const
{
    return ReadLink(m_bModified ? m_workingFathers : m_committedFathers, nRecord);
}

// Discards the committed links and reads both parents of each record in use again. The working
// copies are not touched, and anything derived from the old links or names is dropped at the end.
void CAnimalRegTransientState::RebuildLinks()
{
    ResizeLinks(m_committedMothers, 0);
    ResizeLinks(m_committedFathers, 0);
    if (m_pRegister != nullptr) {
        CRegMap& map = m_pRegister->GetAllocationMap();
        const int nHighest = map.GetHighestNumber();
        if (nHighest >= 0) {
            // Sized once for the highest number in use, so the vectors need not grow record by
            // record: a highest number of 41 gives 42 entries.
            ResizeLinks(m_committedMothers, DWORD(nHighest) + 1);
            ResizeLinks(m_committedFathers, DWORD(nHighest) + 1);
        }
        for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1)) {
            GrowLinks(m_committedMothers, n);
            GrowLinks(m_committedFathers, n);
            m_committedMothers.SetDWordAt(n, EncodeLink(FetchParent(m_pRegister, n, a_refanimal_mother)));
            m_committedFathers.SetDWordAt(n, EncodeLink(FetchParent(m_pRegister, n, a_refanimal_father)));
        }
    }
    EmptyCache();
    FreeAllSignatures();
}

// Leaves the working links and the suggestion lists as they are.
void CAnimalRegTransientState::Clear()
{
    ResizeLinks(m_committedMothers, 0);
    ResizeLinks(m_committedFathers, 0);
    EmptyCache();
    FreeAllSignatures();
}

void CAnimalRegTransientState::RebuildDerivedData() { RebuildLinks(); }

// Does nothing when the register is empty or the table already has entries. The mothers' count
// stands for both vectors, as RebuildLinks sizes them alike.
void CAnimalRegTransientState::BuildLinkageTable()
{
    if (m_pRegister == nullptr || m_pRegister->GetAllocationMap().GetCount() <= 0 || m_committedMothers.GetCount() != 0)
        return;
    // Exactly 1000 records run without the message; 1001 show it.
    const BOOL bTold = m_pRegister->GetAllocationMap().GetCount() > kProgressRecords;
    if (bTold)
        GetRecordEngineUi().BeginLongJob("Building sire/dam linkage table. This is a one-time only operation that is "
                                         "required after opening an old database.\n... please wait");
    RebuildLinks();
    if (bTold)
        GetRecordEngineUi().EndLongJob();
}

// ---- storing and loading

void CAnimalRegTransientState::Serialize(CArchive& ar)
{
    CRegTransientState::Serialize(ar);
    if (ar.IsStoring()) {
        // A marker byte and a format byte come first, outside the checksum; loading tests them in
        // the same order before it reads the links.
        ArWriteByte(ar, 0xA5);
        ArWriteByte(ar, 0);
        CChecksumScopeGuard scope(ar);
        m_committedMothers.SerializeBlock(ar);
        m_committedFathers.SerializeBlock(ar);
        scope.Close();
        return;
    }
    // A table that fails to load is never kept half read.
    struct CEmptyOnFailure {
        CAnimalRegTransientState* pState;
        ~CEmptyOnFailure()
        {
            if (pState != nullptr) {
                ResizeLinks(pState->m_committedMothers, 0);
                ResizeLinks(pState->m_committedFathers, 0);
            }
        }
    } guard{this};
    // The two failures carry different codes, 1 for a wrong marker and 2 for an unknown format,
    // and both leave the guard armed, so the table ends up empty.
    if (ArReadByte(ar) != 0xA5)
        ThrowPromptException(IDS_ANIMAL_STATE_EXPECTED, 1);
    if (ArReadByte(ar) != 0)
        ThrowPromptException(IDS_UNSUPPORTED_ANIMAL_STATE, 2);
    CChecksumScopeGuard scope(ar);
    BOOL bSound = ReadLinksBlock(ar, m_committedMothers);
    // The read stands before && so that the second block is taken from the archive even when the
    // first was bad. With the operands swapped, a bad first block would leave the archive at the
    // wrong position.
    bSound = ReadLinksBlock(ar, m_committedFathers) && bSound;
    // Closed before the stored checksum is read, so that word does not enter the sum it is
    // compared with.
    const WORD nComputed = scope.Close();
    // The word is read first in the expression, so it is consumed whatever bSound holds. The check
    // of the links runs only if all before it was right.
    bSound = ArReadWord(ar) == nComputed && bSound && IsTableSound();
    // The whole block has been read, so the guard must no longer empty the table; from here wrong
    // contents are dealt with by rebuilding.
    guard.pState = nullptr;
    EmptyCache();
    FreeAllSignatures();
    // The table is derived from the records: a damaged one is built again from them.
    if (!bSound)
        RebuildLinks();
}

// One stored vector of links; FALSE when it was read whole but its own checksum or a
// record number in it was wrong (the file goes on after it). Damage to its form still
// fails the load.
BOOL CAnimalRegTransientState::ReadLinksBlock(CArchive& ar, CEntNoArray& links)
{
    try {
        links.SerializeBlock(ar);
        return TRUE;
    } catch (CPromptException* e) {
        AfxCatchGuard caught(e);
        // These two pairs of message and code are the failures after which the archive stands at
        // the end of the block, so reading can go on.
        const bool bReadWhole = (e->m_nMessageId == IDS_CORRUPT_ITEM_VECTOR_DATA && e->m_nCode == 5) ||
                                (e->m_nMessageId == IDS_ENTRY_NO_ARRAY_RANGE && e->m_nCode == 3);
        if (!bReadWhole) {
            // The guard gives up the exception first, because the rethrow passes the same object
            // on to the caller.
            caught.Release();
            throw;
        }
    }
    ResizeLinks(links, 0);
    return FALSE;
}

// Every link of the stored table joins two records in use.
BOOL CAnimalRegTransientState::IsTableSound() const
{
    if (m_pRegister == nullptr)
        return FALSE;
    CRegMap& map = m_pRegister->GetAllocationMap();
    for (const CEntNoArray* pLinks : {&m_committedMothers, &m_committedFathers}) {
        for (DWORD n = 0; n < pLinks->GetCount(); ++n) {
            const DWORD nParent = ReadLink(*pLinks, n);
            // The child's number must be in use as well as the parent's: a stored 10 at entry 4
            // needs both record 4 and record 9. Entries without a parent are passed over, so gaps
            // in the numbering do no harm.
            if (nParent != NO_RECORD && (!map.Contains(n) || !map.Contains(nParent)))
                return FALSE;
        }
    }
    return TRUE;
}

// ---- change periods and record changes

void CAnimalRegTransientState::OnChangeBegin(int nChangeKind)
{
    CRegTransientState::OnChangeBegin(nChangeKind);
    // The working vectors start as full copies, so records not edited in this period read the same
    // as before.
    m_workingMothers.CopyFrom(m_committedMothers);
    m_workingFathers.CopyFrom(m_committedFathers);
    // The lists are filled only if all three are empty; after that AddSuggestions keeps them up to
    // date record by record.
    if (m_titles.GetSize() == 0 && m_breeds.GetSize() == 0 && m_varieties.GetSize() == 0)
        FillSuggestionLists();
}

void CAnimalRegTransientState::ClearModified()
{
    // Taken before the base class call, after which m_bModified can no longer be relied on to tell
    // whether a period was open.
    const BOOL bWasOpen = m_bModified;
    CRegTransientState::ClearModified();
    // With no period open the working vectors may be out of date, and copying them would overwrite
    // newer committed links.
    if (!bWasOpen)
        return;
    m_committedMothers.CopyFrom(m_workingMothers);
    m_committedFathers.CopyFrom(m_workingFathers);
    EmptyCache();
}

void CAnimalRegTransientState::UpdateWorkingLinks(DWORD nRecord)
{
    if (m_pRegister == nullptr || nRecord >= NO_RECORD)
        return;
    // A record that cannot be fetched is given no parents, so its old links do not stay behind.
    const CEnt* pEnt = m_pRegister->GetEnt(nRecord);
    const DWORD nMother = pEnt != nullptr ? pEnt->GetRefField(a_refanimal_mother) : NO_RECORD;
    const DWORD nFather = pEnt != nullptr ? pEnt->GetRefField(a_refanimal_father) : NO_RECORD;
    // Outside a change period (a record added directly) the committed vectors take it.
    CItemVector& mothers = m_bModified ? static_cast<CItemVector&>(m_workingMothers) : m_committedMothers;
    CItemVector& fathers = m_bModified ? static_cast<CItemVector&>(m_workingFathers) : m_committedFathers;
    if (nRecord >= mothers.GetCount() || nRecord >= fathers.GetCount()) {
        // Both vectors are brought to cover the record, and neither is shortened: for record 5,
        // lengths of 10 and 4 become 10 and 6.
        ResizeLinks(mothers, std::max(nRecord + 1, mothers.GetCount()));
        ResizeLinks(fathers, std::max(nRecord + 1, fathers.GetCount()));
    }
    mothers.SetDWordAt(nRecord, EncodeLink(nMother));
    fathers.SetDWordAt(nRecord, EncodeLink(nFather));
    // During a period the cached results still fit the committed links, so they are kept until
    // ClearModified replaces those links.
    if (!m_bModified)
        EmptyCache();
}

void CAnimalRegTransientState::OnRecordAdded(DWORD nRecord)
{
    CRegTransientState::OnRecordAdded(nRecord);
    UpdateWorkingLinks(nRecord);
    FreeSignature(nRecord);
    AddSuggestions(nRecord);
}

void CAnimalRegTransientState::OnRecordUpdated(DWORD nRecord)
{
    CRegTransientState::OnRecordUpdated(nRecord);
    UpdateWorkingLinks(nRecord);
    FreeSignature(nRecord);
    AddSuggestions(nRecord);
}

void CAnimalRegTransientState::OnBeforeDelete(DWORD nRecord)
{
    CRegTransientState::OnBeforeDelete(nRecord);
    // Offspring left from an earlier deletion must not be carried into this one.
    m_offspringOfDeleted.clear();
    const CEnt* pEnt = m_pRegister != nullptr ? m_pRegister->GetEnt(nRecord) : nullptr;
    if (pEnt == nullptr)
        return;
    CDWordArray offspring;
    // Gathered before the deletion, while the record and its back references can still be read;
    // OnAfterDelete uses the list.
    pEnt->GetBackrefsByField(kFatherLink, kMotherLink, offspring);
    for (INT_PTR i = 0; i < offspring.GetSize(); ++i)
        m_offspringOfDeleted.push_back(offspring[i]);
}

// The record's own links go; its offspring's links are read again, since the deletion
// either cleared them or moved them to the replacement record.
void CAnimalRegTransientState::OnAfterDelete(DWORD nRecord)
{
    CRegTransientState::OnAfterDelete(nRecord);
    auto relink = [&](CItemVector& mothers, CItemVector& fathers) {
        GrowLinks(mothers, nRecord);
        GrowLinks(fathers, nRecord);
        mothers.SetDWordAt(nRecord, 0);
        fathers.SetDWordAt(nRecord, 0);
        for (const DWORD nChild : m_offspringOfDeleted) {
            // Offspring no longer in use are passed over, as there is no stored record to read
            // their parents from.
            if (nChild >= NO_RECORD || m_pRegister == nullptr || !m_pRegister->IsAllocated(nChild))
                continue;
            GrowLinks(mothers, nChild);
            GrowLinks(fathers, nChild);
            mothers.SetDWordAt(nChild, EncodeLink(FetchParent(m_pRegister, nChild, a_refanimal_mother)));
            fathers.SetDWordAt(nChild, EncodeLink(FetchParent(m_pRegister, nChild, a_refanimal_father)));
        }
    };
    // The committed links are corrected even while changes are open. The working copy needs the
    // same correction, or ClearModified would bring the deleted parent back into the committed
    // links.
    relink(m_committedMothers, m_committedFathers);
    if (m_bModified)
        relink(m_workingMothers, m_workingFathers);
    m_offspringOfDeleted.clear();
    EmptyCache();
    FreeSignature(nRecord);
}

// ---- suggestion lists

void CAnimalRegTransientState::FillSuggestionLists()
{
    m_titles.RemoveAll();
    m_breeds.RemoveAll();
    m_varieties.RemoveAll();
    // The remembered texts have to go together with the lists: InsertSuggestion takes a match with
    // them as proof that the text is still listed.
    m_lastTitle.Empty();
    m_lastBreed.Empty();
    m_lastVariety.Empty();
    if (m_pRegister == nullptr)
        return;
    const BOOL bWait = m_pRegister->GetAllocationMap().GetCount() > kWaitCursorRecords;
    // Held in an optional so that the indicator, once made, lasts until the method returns; 100
    // records do without it and 101 show it.
    std::optional<CBusyIndicator> busy;
    if (bWait)
        busy.emplace();
    const struct {
        EField nField;
        CStringArray* pList;
        BOOL bTitleCase;
    } lists[] = {{a_str_title, &m_titles, FALSE},
                 {a_str_breed, &m_breeds, s_bTitleCaseBreeds},
                 {a_str_variety, &m_varieties, s_bTitleCaseBreeds}};
    // Each text read once however many animals share it, in record order of first use.
    CStringArray texts[3];
    // The fields and target arrays must be in the same order as the lists above, because the loop
    // pairs them by index.
    CollectDistinctTexts(*m_pRegister, {a_str_title, a_str_breed, a_str_variety}, {&texts[0], &texts[1], &texts[2]});
    for (size_t i = 0; i < std::size(lists); ++i) {
        for (CString& strText : texts[i]) {
            // Trimming can make distinct texts equal, or empty. Empty ones are skipped, and equal
            // ones are merged by the sort after the inner loop.
            TrimString(strText);
            if (strText.IsEmpty())
                continue;
            if (lists[i].bTitleCase)
                MakeTitleCase(strText);
            lists[i].pList->Add(strText);
        }
        // Sorted, the first of the texts the folded compare finds equal stays.
        SortUniqueStringsFolded(*lists[i].pList, FALSE);
    }
}

// Adds the record's present title, breed and variety. Texts it had before an update stay listed,
// since nothing is removed here.
void CAnimalRegTransientState::AddSuggestions(DWORD nRecord)
{
    const CEnt* pEnt = m_pRegister != nullptr ? m_pRegister->GetEnt(nRecord) : nullptr;
    if (pEnt == nullptr)
        return;
    CString strTitle = pEnt->GetFieldText(a_str_title);
    TrimString(strTitle);
    InsertSuggestion(m_titles, strTitle, FALSE, m_lastTitle);
    CString strBreed = pEnt->GetFieldText(a_str_breed);
    TrimString(strBreed);
    InsertSuggestion(m_breeds, strBreed, TRUE, m_lastBreed);
    CString strVariety = pEnt->GetFieldText(a_str_variety);
    TrimString(strVariety);
    InsertSuggestion(m_varieties, strVariety, FALSE, m_lastVariety);
}
