// The record step of an import: which existing record an import record updates, how a
// clash is resolved, which record each link points to, the required fields, and the
// writing of the record (with the targets it needs made in the same step, so that a
// record that is refused leaves nothing behind).
#include "fields/ent_config.h"
#include "fields/ent_match_data.h"
#include "foundation/message_answers.h"
#include "interchange/import_key_match.h"
#include "interchange/import_link_memo.h"
#include "interchange/import_options.h"
#include "interchange/import_pass.h"
#include "interchange/import_run.h"
#include "records/animal_parents.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_field_val_getter.h"
#include "storage/reg_index.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Carries one import record through a fixed chain of phases that share a single CRecordStep: find
// the existing record, settle the clash, decide each link, open the record, write its values and
// links, store it. The user's choices are asked for in the first three phases, before a record is
// opened, so a cancel there has nothing to undo. New link targets are made while the links are
// written, but wait in the step's pending list until StoreRecord inserts them just ahead of the
// record itself. Once the record is open, a refusal goes through AbandonRecord, which drops the
// queued entries and the unsaved records. A failure while storing ends the whole pass instead.
const char kAmbiguousRecord[] =
    "There is an existing %s - '%s' - that is similar, but not identical, to the current import record. Do you want "
    "to:\n\n1. Update the existing %s '%s'. If so click 'Yes'.\n2. Insert a new %s. If so click 'No'.\n\n(to do "
    "neither of these, click 'Cancel' and then you can examine the import record to decide what to do).";

const char kSeveralRecords[] =
    "There is more than one %s that matches the import record. Please select the %s that you wish to update.\n\n"
    "NOTE: If, instead, this to be a new %s, click Cancel to close this window and then use the Edit Field... button "
    "to amend the data so it does not match any existing record.";

// Filled by AskAboutLink with five strings: target noun, record name, link label, record name,
// link label. The number and order of the %s marks must stay in step with that Format call.
const char kAmbiguousLink[] =
    "There is an existing %s - '%s' - that is similar, but not identical, to the %s data in this import record. Do "
    "you want to:\n\n1. Link to the existing record '%s'. If so click 'Yes'.\n2. Create a new %s for this link. If "
    "so click 'No'.\n\n\nNOTE: to do neither of these, click 'Cancel' and then you can examine the import record to "
    "decide what to do.";

// Takes four strings in the order AskAboutLink passes them: target noun, link label, target noun,
// target noun.
const char kSeveralLinks[] =
    "There is more than one %s that matches the %s data in the import record. Please select the %s that you wish to "
    "use for this link.\n\nNOTE: If, instead, this a reference to a new record, click Cancel to close this window "
    "and then use the Edit Field... button to amend the %s data so it does not match any known record.";

const char kSameWay[] =
    "If the same ambiguous reference occurs again, do you want to resolve it in the same way (so you don't get asked "
    "repeatedly)?";

// A target record made by the step in another register, stored with the record.
struct CPendingTarget {
    // The register that must either insert pEnt (StoreRecord) or discard it (AbandonRecord).
    CReg* pRegister = nullptr;
    CEnt* pEnt = nullptr;
    // The link whose values filled the target. StoreRecord uses it to count the target's fields.
    // When a second link of the row shares the target, the entry keeps the first link only.
    EField nLink = field_none;
};

// Every record that satisfies the condition satisfies the other one too: both ask for all
// their field conditions, and each of the other's is among the condition's.
bool Implies(const CEntMatchData& condition, const CEntMatchData& other)
{
    // Answers false whenever the comparison proves nothing, which costs the caller only an extra
    // check. An empty 'other' must be caught here, because the loop below would run zero times and
    // report true.
    if (condition.m_bRelaxed || other.m_bRelaxed || other.GetCount() == 0)
        return false;
    // For example, A=1 and B=2 implies A=1 alone, but not A=1 and C=3, since no condition on C is
    // found.
    for (INT_PTR i = 0; i < other.m_conditions.GetSize(); ++i) {
        const CFieldMatchData* pOther = other.m_conditions[i];
        bool bFound = false;
        for (INT_PTR j = 0; j < condition.m_conditions.GetSize() && !bFound; ++j) {
            const CFieldMatchData* pCondition = condition.m_conditions[j];
            // The class is compared first, so that two conditions of different kinds on the same
            // field are not taken as equal.
            bFound = pCondition->GetRuntimeClass() == pOther->GetRuntimeClass() && pCondition->IsEqual(pOther);
        }
        if (!bFound)
            return false;
    }
    return true;
}

BOOL IsComputedField(const CReg& reg, EField nField)
{
    return reg.GetConfig() != nullptr && reg.GetConfig()->m_computedFields.Contains(nField);
}

} // namespace

// Checks the import record's data against the required fields of the record's own register (nLink
// is field_none) or of the register nLink points to. Fields in 'excluded' are passed over. Returns
// TRUE when there is nothing to report, which includes a link without a register or configuration;
// otherwise it warns the user and returns FALSE.
BOOL CImportPass::CheckRequiredFields(EField nLink, const CFieldArray& excluded)
{
    CReg* pRecordReg = GetRecordRegister();
    CReg* pReg = nLink != field_none ? pRecordReg->GetLinkedRegister(nLink) : pRecordReg;
    if (pReg == nullptr || pReg->GetConfig() == nullptr)
        return TRUE;
    const DWORD nKind = nLink != field_none ? GetLinkRecordKind(*pRecordReg, nLink) : 0;
    // Fields a record of that kind receives when it is made need not be given.
    CFieldArray exempt;
    if (const CEnt* pPrototype = pReg->GetPrototype())
        pPrototype->GetInitialFields(nKind, exempt);
    CFieldArray missing;
    CFieldArray notGiven;
    const CFieldArray& required = pReg->GetConfig()->m_requiredFields;
    for (INT_PTR r = 0; r < required.GetSize(); ++r) {
        const EField nField = required.GetAt(r);
        if (exempt.Contains(nField) || excluded.Contains(nField))
            continue;
        const CFieldVal* pFound = nullptr;
        // The link must match as well as the field, since the same field can appear for the record
        // and for several links. The first such value decides.
        for (INT_PTR i = 0; i < m_record.GetCount() && pFound == nullptr; ++i)
            if (m_record.GetLink(i) == nLink && m_record.GetValue(i)->m_nField == nField)
                pFound = m_record.GetValue(i);
        if (pFound == nullptr)
            missing.Add(nField);
        else if (pFound->IsNotSet())
            notGiven.Add(nField);
    }
    // Missing columns are reported ahead of empty ones, and the two are never mixed: with one
    // field missing and two empty, the message names just the one and uses 'is'. The empty ones
    // come up on a later try.
    const CFieldArray& reported = missing.GetSize() > 0 ? missing : notGiven;
    if (reported.GetSize() == 0)
        return TRUE;
    const CString strVerb = reported.GetSize() == 1 ? " is" : " are";
    const CString strLinkPart =
        nLink != field_none ? " for the '" + pRecordReg->GetFieldShortLabel(nLink) + "' field" : CString();
    CString strText = "The " + pReg->JoinFieldLabels(reported) + strVerb;
    if (missing.GetSize() > 0)
        strText += " missing from the import data" + strLinkPart +
                   ". The record cannot be imported.\n\nYou can:\n- skip this record, or\n- edit the missing fields "
                   "by hand (use the Edit Field... button), or\n- you may need to adjust the import parameters and "
                   "then retry.";
    else
        strText += " not given" + strLinkPart + ".\n\nYou need to give data for " +
                   (reported.GetSize() == 1 ? "this field" : "these fields") + " in order for the record to be added.";
    m_run.GetDecisions().Warn(nullptr, strText);
    return FALSE;
}

// Cuts both queues back to the lengths noted by OpenRecord. The second queue holds owned pointers,
// so each item is deleted before its slot is removed, working from the end.
void CImportPass::DropQueuedSince(INT_PTR nQueued, INT_PTR nQueued2)
{
    m_queue.TruncateTo(nQueued);
    while (m_queue2.GetSize() > nQueued2) {
        delete m_queue2.GetAt(m_queue2.GetSize() - 1);
        m_queue2.RemoveAt(m_queue2.GetSize() - 1);
    }
}


// What ResolveLink decides for one link and WriteLinks later carries out. nResolve ends as one of
// three values: no data (the default, nothing to match on), insert (find or make a target), or
// overwrite (link to nTarget, which has a meaning only in this case).
struct CImportPass::CLinkDecision {
    EField nLink = field_none;
    CReg* pTarget = nullptr;
    int nResolve = IMPORT_RESOLVE_NO_DATA;
    DWORD nTarget = NO_RECORD;
    // The index was searched with the link's own values alone and held no match: nothing
    // is stored before the links are written, so searching again would find none either.
    bool bFoundNone = false;
};

// The state of one record's import, made afresh for each record. The first half is filled while
// matching and resolving, when nothing is open yet; the second half holds from OpenRecord onwards.
struct CImportPass::CRecordStep {
    CReg* pReg = nullptr;
    const CEntConfig* pConfig = nullptr;
    int nReg = -1;
    BOOL bPrompt = FALSE;

    // ---- match and resolve
    DWORD nExisting = NO_RECORD;
    // Stays at insert when no existing record was matched. The write phase then follows the same
    // branches as a full overwrite, with bNew making the difference.
    int nResolve = IMPORT_RESOLVE_INSERT;
    // The record's own values searched the unique index and found one record at most
    // (NO_RECORD: none), with the index's size and the count of records open for editing
    // then.
    std::unique_ptr<CImportKeyMatch> pSearched;
    DWORD nSearchedFound = NO_RECORD;
    int nSearchedIndexCount = 0;
    INT_PTR nSearchedEdits = 0;
    std::vector<CLinkDecision> links;
    // Without questions only a link's first match counts; nothing is stored before the
    // links are decided, so a second link with the same values (the breeder who is also
    // the owner) has the same first match.
    struct CFirstMatch {
        const CRegIndex* pIndex;
        const std::string* pKey;
        DWORD nRecord;
    };
    // Each entry points to a key text owned by an element of 'matches', so it must not be used
    // after that element is gone.
    std::vector<CFirstMatch> firstMatches;
    // The links' matches, which the first matches' keys belong to.
    std::vector<std::unique_ptr<CImportKeyMatch>> matches;

    // ---- write
    BOOL bNew = TRUE;
    // Belongs to the step between OpenRecord and the end of the step: it must be inserted,
    // committed, released or discarded exactly once.
    CEnt* pEnt = nullptr;
    DWORD nRecord = NO_RECORD;
    // The lengths of the two queues when the record was opened; AbandonRecord cuts back to them.
    INT_PTR nQueued = 0;
    INT_PTR nQueued2 = 0;
    std::vector<CPendingTarget> pending;
    BOOL bModified = FALSE;
    // Links within the register (sire and dam) are told to the pedigree check once the
    // record is stored.
    BOOL bOwnRegisterLinked = FALSE;
    std::vector<EField> ownLinks;

    // The record's own values searched the index and found no record but this one (a new
    // record: none), and every record with the record's unique values has those values
    // too. With the index as it was (nothing in the step stores a record of the register
    // or renames one; the record updated is the one open for editing since) the check
    // before storing would find no other record either.
    bool IsKnownUnique() const
    {
        // If the search found record 7 but the user asked for a new record, 7 differs from
        // NO_RECORD and the full check is made. An update of record 7 itself passes this test.
        if (pSearched == nullptr || nSearchedFound != (bNew ? NO_RECORD : nRecord))
            return false;
        const CRegIndex* pIndex = pSearched->GetIndex();
        // An update has added the record itself to the list of open records: with 2 open at the
        // search, 3 are expected now for an update and 2 for a new record. Another count means
        // something else changed, so the search result is not relied on.
        if (pIndex != pReg->FindIndexByName("d-uniq") || pIndex->GetCount() != nSearchedIndexCount ||
            pReg->GetUnderEditList().GetCount() != nSearchedEdits + (bNew ? 0 : 1))
            return false;
        CEntMatchData condition;
        pEnt->AppendUniqueCondition(condition);
        // The record's final unique values must include the ones searched for. If writing left a
        // different value in one of those fields, the old search says nothing about the new one.
        return Implies(condition, pSearched->GetCondition());
    }

    // The link's first match, searched once for the same values (and, for values that
    // recent records named, answered by the pass's memo).
    DWORD FindFirst(const CImportKeyMatch& match, CImportLinkMemo& memo)
    {
        // Without a key text the match cannot be compared with earlier ones: it goes straight to
        // the memo and is not noted in firstMatches.
        const std::string* pKey = match.GetTextValuesKey();
        for (const CFirstMatch& found : firstMatches)
            if (pKey != nullptr && found.pIndex == match.GetIndex() && *found.pKey == *pKey)
                return found.nRecord;
        const DWORD nRecord = memo.FindFirstRecord(match);
        // NO_RECORD is noted as well, so a second link with the same values does not repeat a
        // search that found nothing.
        if (pKey != nullptr)
            firstMatches.push_back({match.GetIndex(), pKey, nRecord});
        return nRecord;
    }
};

// The common way out when a record is not imported. Switching automatic mode off means
// ResolveClash no longer merges into an existing record on that ground alone. The FALSE is passed
// on as ImportCurrentRecord's result.
BOOL CImportPass::StopAtRecord()
{
    m_run.m_bAutomatic = FALSE;
    return FALSE;
}

// Returns TRUE when the record was stored, found unchanged or ignored, and FALSE when the import
// has to halt at it. The phases depend on each other's results in the step, so their order is
// fixed.
BOOL CImportPass::ImportCurrentRecord()
{
    CRecordStep step;
    step.pReg = GetRecordRegister();
    step.pConfig = step.pReg->GetConfig();
    step.nReg = RegisterIndex(step.pReg);
    step.bPrompt = m_run.m_pOptions != nullptr && m_run.m_pOptions->m_bPromptToResolveAmbiguities;

    // Match, then resolve.
    if (MatchExistingRecord(step) == STEP_STOP)
        return StopAtRecord();
    const EStepResult nClash = ResolveClash(step);
    // STEP_DONE means the user chose to ignore the record: it counts as dealt with, although
    // nothing is opened or written.
    if (nClash != STEP_GO_ON)
        return nClash == STEP_DONE ? TRUE : StopAtRecord();
    if (ResolveLinks(step) == STEP_STOP)
        return StopAtRecord();

    // Write.
    if (OpenRecord(step) == STEP_STOP)
        return StopAtRecord();
    WriteOwnValues(step);
    // From here on a record is open, so a stop must go through AbandonRecord. OpenRecord's own
    // failures leave none open, which is why the plain stop is enough above.
    if (WriteLinks(step) == STEP_STOP)
        return AbandonRecord(step);
    return StoreRecord(step);
}

// Searches with the record's own values, leaving out those given for links. No match means a new
// record. Without prompting the first match is taken. With prompting an exact match is taken
// silently, a single similar one is put as a yes/no question, and several are offered as a choice.
// A cancelled question gives STEP_STOP.
CImportPass::EStepResult CImportPass::MatchExistingRecord(CRecordStep& step)
{
    CReg* pReg = step.pReg;
    // Reset first, so that a stop part way through does not leave a match from an earlier attempt.
    m_record.m_nExisting = NO_RECORD;
    auto pOwn = std::make_unique<CImportKeyMatch>(pReg);
    CImportKeyMatch& own = *pOwn;
    for (INT_PTR i = 0; i < m_record.GetCount(); ++i)
        if (m_record.GetLink(i) == field_none)
            own.AddValue(*m_record.GetValue(i));
    DWORD nExisting = NO_RECORD;
    const int nFirstPos = own.FindFirst();
    // Whether the search found one record at most: the check before storing may rely on it.
    bool bOneAtMost = nFirstPos < 0;
    if (nFirstPos >= 0) {
        const DWORD nFirst = own.RecordAt(nFirstPos);
        bOneAtMost = own.FindNext(nFirstPos) < 0;
        if (bOneAtMost) {
            if (!step.bPrompt || own.IsExact(nFirst))
                nExisting = nFirst;
            else {
                // Zero means no standing answer. 'Yes to all' and 'No to all' are kept in the
                // member and settle later records without a question; a plain yes or no holds for
                // this record alone.
                int nAnswer = m_nAmbiguityAnswer;
                if (nAnswer == 0) {
                    const CString strNoun = step.pConfig->m_strSingular;
                    const CString strName = pReg->GetRecordName(nFirst);
                    CString strText;
                    strText.Format(kAmbiguousRecord, strNoun.GetString(), strName.GetString(), strNoun.GetString(),
                                   strName.GetString(), strNoun.GetString());
                    nAnswer = m_run.GetDecisions().ResolveAmbiguousRecord(strText);
                    if (nAnswer == IDYESTOALL || nAnswer == IDNOTOALL)
                        m_nAmbiguityAnswer = nAnswer;
                }
                // On a plain 'No' or 'No to all' nExisting stays NO_RECORD, which leads to a new
                // record. An answer outside the four known ones, such as Cancel, stops.
                if (nAnswer == IDYES || nAnswer == IDYESTOALL)
                    nExisting = nFirst;
                else if (nAnswer != IDNO && nAnswer != IDNOTOALL)
                    return STEP_STOP;
            }
        } else if (!step.bPrompt)
            nExisting = nFirst;
        else {
            // One of several matches may still agree exactly, and then there is nothing to ask.
            nExisting = own.FindFirstExact(nFirstPos);
            if (nExisting == NO_RECORD) {
                const CString strNoun = step.pConfig->m_strSingular;
                CImportRecordChoice choice;
                choice.pIndex = own.GetIndex();
                choice.nInitialRecord = nFirst;
                choice.strTitle = "Resolve Ambiguity";
                choice.strPrompt.Format(kSeveralRecords, strNoun.GetString(), strNoun.GetString(), strNoun.GetString());
                nExisting = m_run.GetDecisions().ChooseRecord(choice);
                if (nExisting == NO_RECORD)
                    return STEP_STOP;
            }
        }
    }
    // Keeps the search and the state of the register at that moment, for IsKnownUnique to judge
    // before storing. A search with several hits, or one whose values cannot identify a record, is
    // not kept.
    if (bOneAtMost && own.GetIndex() != nullptr && own.CanIdentify()) {
        step.nSearchedFound = own.RecordAt(nFirstPos);
        step.nSearchedIndexCount = own.GetIndex()->GetCount();
        step.nSearchedEdits = pReg->GetUnderEditList().GetCount();
        // Only the pointer moves; the match object stays where it is and now lives as long as the
        // step.
        step.pSearched = std::move(pOwn);
    }
    m_record.m_nExisting = nExisting;
    step.nExisting = nExisting;
    return STEP_GO_ON;
}

// Decides how the row's data is combined with the matched record. A target made earlier by this
// import comes first, then automatic mode, then the choice already given for all, and last a
// question to the user.
CImportPass::EStepResult CImportPass::ResolveClash(CRecordStep& step)
{
    const DWORD nExisting = step.nExisting;
    if (nExisting == NO_RECORD)
        return STEP_GO_ON;
    const int nReg = step.nReg;
    int nResolve = IMPORT_RESOLVE_INSERT;
    // The record was made by StoreRecord as another row's link target, so it holds little more
    // than that link's data. The row's set values therefore replace what is there, and its empty
    // ones leave it alone.
    if (nReg >= 0 && size_t(nReg) < m_createdTargets.size() && m_createdTargets[size_t(nReg)].count(nExisting))
        nResolve = IMPORT_RESOLVE_MERGE_IMPORTED;
    else if (m_run.m_bAutomatic)
        nResolve = IMPORT_RESOLVE_MERGE_EXISTING;
    else {
        nResolve = m_nClashChoice;
        if (!m_bSameForAll) {
            CString strPrompt;
            strPrompt.Format("The import record matches the existing %s '%s'.", step.pConfig->m_strSingular.GetString(),
                             step.pReg->GetRecordName(nExisting).GetString());
            int nChoice = m_nClashChoice;
            BOOL bSameForAll = FALSE;
            if (m_run.GetDecisions().ResolveClash(strPrompt, nChoice, bSameForAll)) {
                nResolve = nChoice;
                m_nClashChoice = nChoice;
                // 'Examine' is not made the standing choice, because it would then halt at each
                // later clash without asking.
                if (nChoice != IMPORT_RESOLVE_EXAMINE)
                    m_bSameForAll = bSameForAll;
            } else
                nResolve = IMPORT_RESOLVE_EXAMINE;
        }
    }
    step.nResolve = nResolve;
    // Ignoring counts as finished, whereas examining halts the import at this record.
    if (nResolve == IMPORT_RESOLVE_IGNORE)
        return STEP_DONE;
    if (nResolve == IMPORT_RESOLVE_EXAMINE)
        return STEP_STOP;
    return STEP_GO_ON;
}

// Decides each link of the row without writing anything. Fields that lead to no register are
// passed over. The required fields are checked only after this, because a link about to be filled
// satisfies its own requirement.
CImportPass::EStepResult CImportPass::ResolveLinks(CRecordStep& step)
{
    for (EField nLink : m_record.GetLinkFields()) {
        CLinkDecision decision;
        decision.nLink = nLink;
        decision.pTarget = step.pReg->GetLinkedRegister(nLink);
        if (decision.pTarget == nullptr)
            continue;
        if (ResolveLink(step, decision) == STEP_STOP)
            return STEP_STOP;
        step.links.push_back(decision);
    }

    // The required fields of a new record (a link that will be filled counts).
    if (step.nExisting == NO_RECORD) {
        CFieldArray filled;
        // Links left without data are not added, so a required link with nothing in it is still
        // reported.
        for (const CLinkDecision& decision : step.links)
            if (decision.nResolve == IMPORT_RESOLVE_INSERT || decision.nResolve == IMPORT_RESOLVE_OVERWRITE)
                filled.Add(decision.nLink);
        if (!CheckRequiredFields(field_none, filled))
            return STEP_STOP;
    }
    return STEP_GO_ON;
}

// Collects the values that identify a link's target and chooses between no data, an existing
// target and a new one. When prompting, the choice is handed to AskAboutLink.
CImportPass::EStepResult CImportPass::ResolveLink(CRecordStep& step, CLinkDecision& decision)
{
    CReg* pReg = step.pReg;
    const EField nLink = decision.nLink;
    const BOOL bPrompt = step.bPrompt;
    const CEntConfig* pTargetConfig = decision.pTarget->GetConfig();
    // Answers are asked for, and remembered by the key text, only when prompting.
    CImportKeyMatch& match =
        *step.matches.emplace_back(std::make_unique<CImportKeyMatch>(decision.pTarget, nullptr, bPrompt));
    for (INT_PTR i = 0; i < m_record.GetCount(); ++i)
        if (m_record.GetLink(i) == nLink)
            match.AddValue(*m_record.GetValue(i));
    // The record being updated names its target by what that target holds.
    bool bOwnValuesOnly = true;
    if (step.nExisting != NO_RECORD) {
        const DWORD nCurrent = pReg->ReadLinkField(step.nExisting, nLink);
        // Completes a partial key from the present target. If the unique fields are A and B, the
        // row gives only A=5, and the linked record holds B=2, the search is for A=5 with B=2.
        // Fields the row covers are skipped, so its values win.
        for (INT_PTR k = 0; nCurrent != NO_RECORD && k < pTargetConfig->m_uniqueFields.GetSize(); ++k) {
            const EField nKey = pTargetConfig->m_uniqueFields.GetAt(k);
            if (match.Covers(nKey))
                continue;
            CRegFieldValGetter getter;
            // AddValue must stay on the left of the &&, or later values would no longer be added
            // once the flag is false. The flag drops when a borrowed value was accepted, since an
            // empty result then says nothing about the row's values alone.
            if (const CFieldVal* pValue = getter.Fetch(decision.pTarget, nCurrent, nKey))
                bOwnValuesOnly = !match.AddValue(*pValue) && bOwnValuesOnly;
        }
    }
    // nResolve keeps its 'no data' default, and WriteLinks decides from the clash choice whether
    // the present link is cleared.
    if (match.IsEmpty())
        return STEP_GO_ON;
    if (bPrompt)
        return AskAboutLink(step, decision, match, bOwnValuesOnly);
    // Without questions only a link's first match counts.
    const DWORD nFirstTarget = step.FindFirst(match, *m_pLinkMemo);
    if (nFirstTarget == NO_RECORD)
        return LinkToNewRecord(decision, bOwnValuesOnly);
    decision.nResolve = IMPORT_RESOLVE_OVERWRITE;
    decision.nTarget = nFirstTarget;
    return STEP_GO_ON;
}

// Marks the link for a target to be found or made later; nothing is created here. The target's
// required fields are checked now, before the record is opened. bFoundNone tells FindOrMakeTarget
// that it may skip its index search.
CImportPass::EStepResult CImportPass::LinkToNewRecord(CLinkDecision& decision, bool bFoundNone)
{
    if (!CheckRequiredFields(decision.nLink, CFieldArray()))
        return STEP_STOP;
    decision.nResolve = IMPORT_RESOLVE_INSERT;
    decision.bFoundNone = bFoundNone;
    return STEP_GO_ON;
}

// Settles a link when prompting is on. An exact match wins over a remembered answer, and a
// remembered answer over a new question, so an old answer cannot override a target that fits
// exactly.
CImportPass::EStepResult CImportPass::AskAboutLink(CRecordStep& step, CLinkDecision& decision, CImportKeyMatch& match,
                                                   bool bOwnValuesOnly)
{
    CReg* pReg = step.pReg;
    const EField nLink = decision.nLink;
    const int nPos = match.FindFirst();
    if (nPos < 0)
        return LinkToNewRecord(decision, bOwnValuesOnly);
    auto linkTo = [&](DWORD nTarget) {
        decision.nResolve = IMPORT_RESOLVE_OVERWRITE;
        decision.nTarget = nTarget;
    };
    // Remembers the target under the link's key text, if the user agrees. It is offered after a
    // 'Yes' or a pick from the list, where there is a record to remember.
    auto askSameWay = [&](DWORD nTarget) {
        if (m_run.GetDecisions().ResolveSameWayAgain(kSameWay))
            m_linkAnswers[match.GetKeyText()] = nTarget;
    };
    const auto remembered = m_linkAnswers.find(match.GetKeyText());
    // The label is read, and its terms expanded, only for a question to the user.
    const CString strTargetNoun = decision.pTarget->GetConfig()->m_strSingular;
    if (match.FindNext(nPos) < 0) {
        const DWORD nMatch = match.RecordAt(nPos);
        if (match.IsExact(nMatch))
            linkTo(nMatch);
        else if (remembered != m_linkAnswers.end())
            linkTo(remembered->second);
        else {
            const CString strName = decision.pTarget->GetRecordName(nMatch);
            const CString strLinkLabel = pReg->GetFieldShortLabel(nLink);
            CString strText;
            strText.Format(kAmbiguousLink, strTargetNoun.GetString(), strName.GetString(), strLinkLabel.GetString(),
                           strName.GetString(), strLinkLabel.GetString());
            const int nAnswer = m_run.GetDecisions().ResolveAmbiguousLink(strText);
            if (nAnswer == IDYES) {
                linkTo(nMatch);
                askSameWay(nMatch);
            } else if (nAnswer == IDNO)
                return LinkToNewRecord(decision, false);
            else
                return STEP_STOP;
        }
    } else {
        const DWORD nExact = match.FindFirstExact(nPos);
        if (nExact != NO_RECORD)
            linkTo(nExact);
        else if (remembered != m_linkAnswers.end())
            linkTo(remembered->second);
        else {
            CImportRecordChoice choice;
            choice.pIndex = match.GetIndex();
            choice.nInitialRecord = match.RecordAt(nPos);
            choice.strTitle = "Resolve Ambiguous Link";
            // For a link within the same register, the record being updated is left out of the
            // list, so it cannot be picked as its own target.
            if (decision.pTarget == pReg && step.nExisting != NO_RECORD)
                choice.excluded.push_back(step.nExisting);
            choice.strPrompt.Format(kSeveralLinks, strTargetNoun.GetString(),
                                    pReg->GetFieldShortLabel(nLink).GetString(), strTargetNoun.GetString(),
                                    strTargetNoun.GetString());
            const DWORD nChosen = m_run.GetDecisions().ChooseRecord(choice);
            if (nChosen == NO_RECORD)
                return STEP_STOP;
            linkTo(nChosen);
            askSameWay(nChosen);
        }
    }
    return STEP_GO_ON;
}

// Loads the existing record for editing or makes a new one that is not yet in the register. On
// failure it warns and stops with nothing open. Creation stamps and import text settings apply to
// new records only.
CImportPass::EStepResult CImportPass::OpenRecord(CRecordStep& step)
{
    CReg* pReg = step.pReg;
    step.bNew = step.nExisting == NO_RECORD;
    if (!step.bNew) {
        step.pEnt = pReg->LoadEntForEdit(step.nExisting);
        if (step.pEnt == nullptr) {
            m_run.GetDecisions().Warn(nullptr, "Unable to import record: ");
            return STEP_STOP;
        }
        step.pEnt->StampUpdated();
    } else {
        CString strError;
        step.pEnt = pReg->AddNewEnt(nullptr, nullptr, &strError, 0);
        if (step.pEnt == nullptr) {
            m_run.GetDecisions().Warn(nullptr, "Unable to import record: " + strError);
            return STEP_STOP;
        }
        step.pEnt->StampCreated();
        step.pEnt->ApplyTextFieldSettings(TEXT_OCCASION_IMPORT);
    }
    // A new record has its number before it is stored. The queue entries and the test for a link
    // to itself both use it.
    step.nRecord = DWORD(step.pEnt->GetRecordNumber());
    step.nQueued = m_queue.GetSize();
    step.nQueued2 = m_queue2.GetSize();
    return STEP_GO_ON;
}

// Undoes the step before anything was inserted: both callers reach it ahead of StoreRecord's
// insertion loop. A new record is discarded, while an existing one is only released from editing.
BOOL CImportPass::AbandonRecord(CRecordStep& step)
{
    DropQueuedSince(step.nQueued, step.nQueued2);
    for (const CPendingTarget& target : step.pending)
        target.pRegister->DiscardEnt(target.pEnt);
    if (step.bNew)
        step.pReg->DiscardEnt(step.pEnt);
    else
        step.pReg->ReleaseEditedEnt(step.pEnt);
    return StopAtRecord();
}

// Writes the row's own values according to the clash choice. If the record holds 'red' and the row
// 'blue', merge-imported writes 'blue', merge-existing keeps 'red', and the remaining choices
// write 'blue'. If the row's value is empty, both merges keep 'red', and the remaining choices
// clear it on an update.
void CImportPass::WriteOwnValues(CRecordStep& step)
{
    CReg* pReg = step.pReg;
    const CEntConfig* pConfig = step.pConfig;
    CEnt* pEnt = step.pEnt;
    const int nResolve = step.nResolve;
    for (INT_PTR i = 0; i < m_record.GetCount(); ++i) {
        const CFieldVal& value = *m_record.GetValue(i);
        // Skips values given for links, computed fields, fields the register does not have, and
        // link fields, which WriteLinks handles.
        if (m_record.GetLink(i) != field_none || IsComputedField(*pReg, value.m_nField) ||
            !pConfig->m_allFields.Contains(value.m_nField) || pConfig->m_linkFields.Contains(value.m_nField))
            continue;
        const CFieldVal* pCurrent = pEnt->FindFieldVal(value.m_nField);
        const BOOL bCurrentSet = pCurrent != nullptr && pCurrent->IsSet();
        BOOL bWrite = FALSE;
        BOOL bClear = FALSE;
        if (nResolve == IMPORT_RESOLVE_MERGE_IMPORTED)
            bWrite = value.IsSet();
        else if (nResolve == IMPORT_RESOLVE_MERGE_EXISTING)
            bWrite = value.IsSet() && !bCurrentSet;
        else if (value.IsSet())
            bWrite = TRUE;
        else
            // A new record holds only the values it is made with: an empty column
            // leaves them.
            bClear = bCurrentSet && !step.bNew;
        // An equal value is neither written nor counted. If nothing differs in the whole record,
        // bModified stays false and StoreRecord reports it as unchanged.
        if (bWrite && (pCurrent == nullptr || !pCurrent->IsEqual(&value)) && pEnt->SetFieldFromValue(value)) {
            m_run.CountField(step.nReg, value.m_nField);
            step.bModified = TRUE;
        } else if (bClear) {
            pEnt->SetFieldMissing(value.m_nField);
            m_run.CountField(step.nReg, value.m_nField);
            step.bModified = TRUE;
        }
    }
}

// Carries out the link decisions on the open record. The order of the tests matters: a link that
// is to be kept is passed over before a target is looked for, so no target is created for a link
// that would not be set.
CImportPass::EStepResult CImportPass::WriteLinks(CRecordStep& step)
{
    CEnt* pEnt = step.pEnt;
    const int nResolve = step.nResolve;
    for (const CLinkDecision& decision : step.links) {
        const EField nLink = decision.nLink;
        // A link the row gives to the record itself is never made, whatever the clash
        // choice: the record keeps the link it has, and the run lists the one left out.
        if (decision.pTarget == step.pReg && decision.nResolve == IMPORT_RESOLVE_OVERWRITE &&
            decision.nTarget == step.nRecord) {
            step.ownLinks.push_back(nLink);
            continue;
        }
        const DWORD nCurrent = pEnt->GetRefField(nLink);
        const BOOL bCurrentSet = nCurrent != NO_RECORD;
        // Merging into existing data keeps a link that is already set, even when the row names
        // another target.
        if (bCurrentSet && nResolve == IMPORT_RESOLVE_MERGE_EXISTING)
            continue;
        // Sets or, with NO_RECORD, clears the link. Links within the register go through the
        // parent routine, others are set directly. An unchanged link returns early, so it is not
        // counted and does not mark the record as modified.
        auto setLink = [&](DWORD nTarget) {
            if (decision.pTarget == step.pReg) {
                BOOL bOwn = FALSE;
                const BOOL bChanged = WriteParentLink(*step.pReg, *pEnt, nLink, nTarget, bOwn);
                if (bOwn)
                    step.ownLinks.push_back(nLink);
                if (!bChanged)
                    return;
                step.bOwnRegisterLinked = step.bOwnRegisterLinked || (nTarget != NO_RECORD && !bOwn);
            } else if (nTarget == NO_RECORD) {
                if (!bCurrentSet)
                    return;
                pEnt->SetFieldMissing(nLink);
            } else if (nCurrent != nTarget)
                pEnt->SetRefField(nLink, nTarget);
            else
                return;
            m_run.CountField(step.nReg, nLink);
            step.bModified = TRUE;
        };
        if (decision.nResolve == IMPORT_RESOLVE_NO_DATA) {
            // Only a choice other than the two merges lets an absent target clear the present
            // link.
            if (nResolve != IMPORT_RESOLVE_MERGE_IMPORTED && nResolve != IMPORT_RESOLVE_MERGE_EXISTING)
                setLink(NO_RECORD);
            continue;
        }
        if (decision.nResolve == IMPORT_RESOLVE_OVERWRITE) {
            setLink(decision.nTarget);
            continue;
        }
        DWORD nTarget = NO_RECORD;
        const EStepResult nFound = FindOrMakeTarget(step, decision, nTarget);
        if (nFound == STEP_STOP)
            return STEP_STOP;
        // STEP_DONE means the link was queued for later, so there is no target to set yet.
        if (nFound == STEP_GO_ON)
            setLink(nTarget);
    }
    return STEP_GO_ON;
}

// Changes one parent of the animal. a_refanimal_father selects the father and any other link the
// mother, so it must be given parent links only. The result tells whether the record changed; bOwn
// tells whether the target was refused for being the record itself.
BOOL CImportPass::WriteParentLink(CReg& reg, CEnt& ent, EField nLink, DWORD nTarget, BOOL& bOwn)
{
    CAnimalParentsChange change;
    change.bAsGiven = TRUE;
    (nLink == a_refanimal_father ? change.father : change.mother) = nTarget;
    BOOL bChanged = FALSE;
    bOwn = SetAnimalParents(reg, ent, change, &bChanged) == ANIMAL_PARENTS_OWN_PARENT;
    return bChanged;
}

// Gives an 'insert' link its target, trying the index first, then the targets made for this row,
// then the queue or a new record. STEP_GO_ON returns the target in nTarget, STEP_DONE means the
// link was queued, and STEP_STOP that no target could be made.
CImportPass::EStepResult CImportPass::FindOrMakeTarget(CRecordStep& step, const CLinkDecision& decision, DWORD& nTarget)
{
    CReg* pReg = step.pReg;
    const EField nLink = decision.nLink;
    CImportKeyMatch match(decision.pTarget);
    for (INT_PTR i = 0; i < m_record.GetCount(); ++i)
        if (m_record.GetLink(i) == nLink)
            match.AddValue(*m_record.GetValue(i));
    nTarget = decision.bFoundNone ? NO_RECORD : match.FindFirstRecord();
    // Two links of the row may name the same new record (the breeder is the owner).
    for (size_t p = 0; nTarget == NO_RECORD && p < step.pending.size(); ++p)
        if (step.pending[p].pRegister == decision.pTarget && match.Matches(*step.pending[p].pEnt))
            nTarget = DWORD(step.pending[p].pEnt->GetRecordNumber());
    if (nTarget != NO_RECORD)
        return STEP_GO_ON;
    const CEntConfig* pTargetConfig = decision.pTarget->GetConfig();
    // No record is made for a link within the same register. The link is queued with the set
    // values of unique or computed fields.
    if (decision.pTarget == pReg) {
        // A record of the same register that may come later in the source.
        std::vector<const CFieldVal*> identifying;
        for (INT_PTR i = 0; i < m_record.GetCount(); ++i) {
            const CFieldVal* pValue = m_record.GetValue(i);
            if (m_record.GetLink(i) == nLink && pValue->IsSet() &&
                (pTargetConfig->m_uniqueFields.Contains(pValue->m_nField) ||
                 pTargetConfig->m_computedFields.Contains(pValue->m_nField)))
                identifying.push_back(pValue);
        }
        m_queue.Add(step.nReg, step.nRecord, nLink, identifying);
        return STEP_DONE;
    }
    CString strError;
    CEnt* pTarget = decision.pTarget->AddNewEnt(nullptr, nullptr, &strError, GetLinkRecordKind(*pReg, nLink));
    if (pTarget == nullptr) {
        m_run.GetDecisions().Warn(nullptr, "Unable to import record: " + strError);
        return STEP_STOP;
    }
    pTarget->StampCreated();
    pTarget->ApplyTextFieldSettings(TEXT_OCCASION_IMPORT);
    for (INT_PTR i = 0; i < m_record.GetCount(); ++i) {
        const CFieldVal* pValue = m_record.GetValue(i);
        // Computed fields are not set from the row, the same as for the record's own values.
        if (m_record.GetLink(i) == nLink && pValue->IsSet() && !IsComputedField(*decision.pTarget, pValue->m_nField))
            pTarget->SetFieldFromValue(*pValue);
    }
    // Once listed here, the target is discarded by AbandonRecord if the step is refused. Its
    // number is already usable for the link.
    step.pending.push_back({decision.pTarget, pTarget, nLink});
    nTarget = DWORD(pTarget->GetRecordNumber());
    return STEP_GO_ON;
}

// Checks the finished record, then stores the targets and the record. A failed check warns and
// abandons the step with nothing stored.
BOOL CImportPass::StoreRecord(CRecordStep& step)
{
    CReg* pReg = step.pReg;
    CEnt* pEnt = step.pEnt;
    const int nReg = step.nReg;
    CString strError;
    pEnt->CheckRequiredFields(strError);
    // The unique check runs only if the required fields passed, and is skipped when the earlier
    // search already answers it.
    if (strError.IsEmpty() && !step.IsKnownUnique())
        pEnt->CheckUniqueFields(strError);
    if (!strError.IsEmpty()) {
        m_run.GetDecisions().Warn(nullptr, strError);
        return AbandonRecord(step);
    }
    // Collects the link values that do not identify the target, that is, those in neither unique
    // nor computed fields, for the second queue.
    std::unique_ptr<CImportQueueItem2> pExtra(new CImportQueueItem2);
    pExtra->m_nRegister = nReg;
    pExtra->m_nRecord = step.nRecord;
    for (INT_PTR i = 0; i < m_record.GetCount(); ++i) {
        const EField nLink = m_record.GetLink(i);
        const CFieldVal* pValue = m_record.GetValue(i);
        CReg* pTarget = nLink != field_none ? pReg->GetLinkedRegister(nLink) : nullptr;
        if (pTarget == nullptr || pValue->IsNotSet() ||
            pTarget->GetConfig()->m_uniqueFields.Contains(pValue->m_nField) ||
            IsComputedField(*pTarget, pValue->m_nField))
            continue;
        // The two arrays run in parallel: the link at a position belongs to the value at the same
        // position. The value is cloned, because the queue item outlives this record's data.
        pExtra->m_linkFields.Add(nLink);
        pExtra->m_values.Add(static_cast<CFieldVal*>(pValue->Clone()));
    }
    // The queue takes over ownership here. An item without values is freed by the unique_ptr
    // instead.
    if (pExtra->m_values.GetSize() > 0)
        m_queue2.Add(pExtra.release());
    try {
        // Targets go in ahead of the record, so that the record's links lead to records that are
        // already in their registers.
        for (const CPendingTarget& target : step.pending) {
            const int nTargetReg = RegisterIndex(target.pRegister);
            target.pRegister->InsertEnt(target.pEnt);
            // Lets ResolveClash recognise the target if a later row matches it, and merge that
            // row's data into it without asking.
            if (nTargetReg >= 0 && size_t(nTargetReg) < m_createdTargets.size())
                m_createdTargets[size_t(nTargetReg)].insert(DWORD(target.pEnt->GetRecordNumber()));
            for (INT_PTR i = 0; i < m_record.GetCount(); ++i)
                if (m_record.GetLink(i) == target.nLink && m_record.GetValue(i)->IsSet())
                    m_run.CountField(nTargetReg, m_record.GetValue(i)->m_nField);
            CountAdded(nTargetReg);
        }
        // The targets now belong to their registers and must no longer be discarded as pending.
        step.pending.clear();
        if (step.bNew) {
            pReg->InsertEnt(pEnt);
            CountAdded(nReg);
        } else if (step.bModified) {
            pReg->CommitEditedEnt(pEnt);
            CountUpdated(nReg);
        } else {
            // The update stamp set by OpenRecord does not count as a change, so a row that alters
            // nothing is released without a commit.
            pReg->ReleaseEditedEnt(pEnt);
            ++m_nUnchanged;
        }
        CImportPedigreeCheck& pedigree = m_run.GetPedigreeCheck();
        if (step.bOwnRegisterLinked)
            pedigree.NoteLinked(nReg, step.nRecord);
        for (const EField nLink : step.ownLinks)
            pedigree.NoteOwnLink(nReg, step.nRecord, nLink);
    } catch (CException* pException) {
        // The change period cannot be relied on any more: the pass ends, and the run
        // takes every change back.
        AfxCatchGuard caught(pException);
        m_run.GetDecisions().ReportFailure(*pException);
        // Part of the step may already be stored, so AbandonRecord is not enough here; the pass is
        // ended as failed.
        EndPass(FALSE);
        return FALSE;
    }
    // Reached for records that were added, updated or left unchanged, but not for ignored or
    // refused ones.
    m_run.GetSource().OnRecordImported();
    return TRUE;
}
