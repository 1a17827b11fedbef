// The animal register's part of the database inconsistency check: parents whose sex
// contradicts the link that names them, animals of unknown sex, and circular ancestry
// searched to 8, 16 or 32 generations.
#include "fields/ent_config.h"
#include "fields/field_ids.h"
#include "foundation/progress_report.h"
#include "foundation/term_expansion.h"
#include "records/animal_reg_transient_state.h"
#include "storage/consistency_check_list.h"
#include "storage/ent.h"
#include "storage/inconsistency_report.h"
#include "storage/packed_record_reader.h"
#include "storage/reg.h"

namespace {

// Link kinds of the animal record's back references.
constexpr int kFatherLink = 1;
// Both numbers serve twice: they select the back references to read and the link slot whose word
// goes into the report, so they must match the register's configuration.
constexpr int kMotherLink = 2;

// The deepest circularity option chosen (0x10 over 0x8 over 0x4): its generations and
// its cost per record; 0 and 0 when none is chosen.
void ChosenCircularity(DWORD dwFlags, int& nGenerations, int& nCost)
{
    // Both outputs are set first, so callers can take 0 generations as "no circularity search".
    nGenerations = 0;
    nCost = 0;
    if (dwFlags & ANIMAL_CHECK_CIRCULARITY_32) {
        nGenerations = 32;
        nCost = 100;
    } else if (dwFlags & ANIMAL_CHECK_CIRCULARITY_16) {
        nGenerations = 16;
        nCost = 20;
    } else if (dwFlags & ANIMAL_CHECK_CIRCULARITY_8) {
        nGenerations = 8;
        nCost = 5;
    }
}

// The progress units one record takes. Example: both sex checks with the 16-generation search cost
// 1 + 1 + 20 = 22. CountCheckSteps and ValidateLinks both rely on this sum, so a new check must be
// added here as well as in the loop that runs it.
int CostPerRecord(DWORD dwFlags)
{
    int nGenerations = 0;
    int nCost = 0;
    ChosenCircularity(dwFlags, nGenerations, nCost);
    if (dwFlags & ANIMAL_CHECK_PARENT_SEX)
        ++nCost;
    if (dwFlags & ANIMAL_CHECK_UNKNOWN_SEX)
        ++nCost;
    return nCost;
}

// One step of the run: waiting messages are handled and the progress moves on. FALSE
// when the user cancelled.
BOOL Step(CProgressReport* pProgress, int nCost)
{
    // Without a progress report the run cannot be cancelled and goes on silently.
    if (pProgress == nullptr)
        return TRUE;
    // Messages are pumped before the flag is read, so that a click on Cancel still waiting in the
    // queue takes effect at this step.
    pProgress->PumpMessages();
    if (pProgress->IsCancelled())
        return FALSE;
    pProgress->SetPos(pProgress->GetPos() + nCost);
    return TRUE;
}

} // namespace

void CAnimalRegTransientState::AddConsistencyChecks(CConsistencyCheckList& checks)
{
    checks.AddOption(ANIMAL_CHECK_PARENT_SEX,
                     ExpandTermsText("~Father~/~mother~ links with inconsistent sex in ~animal~ records"));
    checks.AddOption(ANIMAL_CHECK_UNKNOWN_SEX, ExpandTermsText("~Animals~ with unknown sex"));
    checks.AddOption(ANIMAL_CHECK_CIRCULARITY_8, ExpandTermsText("Ancestor circularity detection, 8 generations"));
    checks.AddOption(ANIMAL_CHECK_CIRCULARITY_16, ExpandTermsText("Ancestor circularity detection, 16 generations"));
    checks.AddOption(ANIMAL_CHECK_CIRCULARITY_32, ExpandTermsText("Ancestor circularity detection, 32 generations"));
    // The three depths form one exclusion group; should several flags arrive together all the
    // same, ChosenCircularity takes the deepest.
    checks.AddExclusionGroup(ANIMAL_CHECK_CIRCULARITY_GROUP);
}

// Gives the total for the progress range: at 22 units a record, 500 allocated records make 11000.
int CAnimalRegTransientState::CountCheckSteps(DWORD dwCheckFlags)
{
    if (m_pRegister == nullptr)
        return 0;
    return CostPerRecord(dwCheckFlags) * m_pRegister->GetAllocationMap().GetCount();
}

// Walks the allocated records in number order and runs the chosen checks on each, adding findings
// to the report. FALSE means only that the user cancelled; errors found do not change the result,
// and findings made before a cancel stay in the report.
BOOL CAnimalRegTransientState::ValidateLinks(CProgressReport* pProgress, DWORD dwCheckFlags,
                                             CInconsistencyReport& report)
{
    if (m_pRegister == nullptr)
        return TRUE;
    const int nCostPerRecord = CostPerRecord(dwCheckFlags);
    int nGenerations = 0;
    int nCircularityCost = 0;
    ChosenCircularity(dwCheckFlags, nGenerations, nCircularityCost);
    const CEntConfig* pConfig = m_pRegister->GetConfig();
    CRegMap& map = m_pRegister->GetAllocationMap();
    const int nRegister = m_pRegister->GetRegisterPosition();
    int nDone = 0;
    for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1)) {
        const CEnt* pEnt = m_pRegister->GetEnt(n);
        if (pEnt == nullptr)
            continue;
        // What is left of this record's share of the progress; each check takes off the same
        // amount that it passes to Step.
        int nLeft = nCostPerRecord;
        const CString strName = m_pRegister->GetRecordName(n);
        const BOOL bSexKnown = !pEnt->IsFieldMissing(a_flag_male);
        const BOOL bMale = bSexKnown && pEnt->GetBOOLField(a_flag_male);
        if (dwCheckFlags & ANIMAL_CHECK_PARENT_SEX) {
            std::vector<int> kinds;
            // Gathers the links that contradict the sex: a male must not be named as mother, nor a
            // female as father. With the sex unknown both kinds are gathered, so every animal
            // naming this one as a parent is reported.
            if (bMale || !bSexKnown)
                kinds.push_back(kMotherLink);
            if (!bMale || !bSexKnown)
                kinds.push_back(kFatherLink);
            if (!Step(pProgress, 1))
                return FALSE;
            --nLeft;
            for (const int nKind : kinds) {
                // The check runs from parent to offspring: the back references list the animals
                // that name this record as father or mother.
                CDWordArray linking;
                pEnt->GetBackrefsByField(nKind, linking);
                if (linking.GetSize() == 0)
                    continue;
                const CString strKindName = pConfig != nullptr ? pConfig->GetLinkWordBySlot(nKind) : CString();
                for (INT_PTR i = 0; i < linking.GetSize(); ++i) {
                    // One error for each offspring, with both records marked, since either the
                    // parent's sex or the offspring's link may be the wrong entry.
                    report.AddError("%s", LPCTSTR(DescribeParentSexConflict(n, linking[i], strKindName)));
                    report.MarkRecord(nRegister, n);
                    report.MarkRecord(nRegister, linking[i]);
                }
            }
        }
        if (nGenerations > 0) {
            // The step comes before the search, so a cancel is noticed before the costliest check
            // of the record starts.
            if (!Step(pProgress, nCircularityCost))
                return FALSE;
            nLeft -= nCircularityCost;
            const CString strReport = GetCircularityReport(n, nGenerations);
            if (!strReport.IsEmpty()) {
                report.MarkRecord(nRegister, n);
                report.AddError("'%s' %s", LPCTSTR(strName), LPCTSTR(strReport));
            }
        }
        if (dwCheckFlags & ANIMAL_CHECK_UNKNOWN_SEX) {
            if (!Step(pProgress, 1))
                return FALSE;
            --nLeft;
            if (!bSexKnown) {
                report.MarkRecord(nRegister, n);
                report.AddError("'%s' sex unknown", LPCTSTR(strName));
            }
        }
        // Trimmed every 100 records to bound the memory of a long run, and only here, after the
        // last use of pEnt for this record.
        if (++nDone % 100 == 0)
            m_pRegister->TrimRecordCache();
        if (nLeft > 0 && pProgress != nullptr)
            pProgress->SetPos(pProgress->GetPos() + nLeft);
    }
    // Catches a cancel noted after the last step had already been passed.
    return pProgress == nullptr || !pProgress->IsCancelled();
}

// Fills in only the entries the caller marked SEX_WANTED, the index being the record number; all
// others keep their value. The answer is one of four: no record, unknown, male or female.
void CAnimalRegTransientState::ReadSexes(std::vector<BYTE>& sexes)
{
    if (m_pRegister == nullptr)
        return;
    CFieldArray wanted;
    wanted.Add(a_flag_male);
    // Only the sex field is asked for, which spares unpacking the rest of each record.
    CPackedRecordReader reader(m_pRegister, wanted);
    for (size_t n = 0; n < sexes.size(); ++n) {
        if (sexes[n] != SEX_WANTED)
            continue;
        BOOL bLoaded = FALSE;
        const CEnt* pEnt = m_pRegister->IsAllocated(DWORD(n)) ? reader.Read(DWORD(n), &bLoaded) : nullptr;
        if (pEnt == nullptr)
            sexes[n] = SEX_NO_RECORD;
        else if (pEnt->IsFieldMissing(a_flag_male))
            sexes[n] = SEX_UNKNOWN;
        else
            sexes[n] = pEnt->GetBOOLField(a_flag_male) ? SEX_MALE : SEX_FEMALE;
    }
}

// Returns an empty string when there is nothing to report: no such link, no parent, or a sex that
// does not contradict the link. The optional table, as filled by ReadSexes, saves loading the
// parent.
CString CAnimalRegTransientState::DescribeParentOfWrongSex(DWORD nOffspring, EField nLink,
                                                           const std::vector<BYTE>* pSexes)
{
    if (m_pRegister == nullptr || (nLink != a_refanimal_father && nLink != a_refanimal_mother))
        return CString();
    const DWORD nParent = nLink == a_refanimal_father ? GetFather(nOffspring) : GetMother(nOffspring);
    if (nParent == NO_RECORD)
        return CString();
    // A parent beyond the end of the table counts as not read and is looked up in the register
    // below.
    BYTE nSex = pSexes != nullptr && nParent < pSexes->size() ? (*pSexes)[nParent] : BYTE(SEX_NOT_READ);
    if (nSex == SEX_NOT_READ || nSex == SEX_WANTED) {
        const CEnt* pParent = m_pRegister->GetEnt(nParent);
        if (pParent == nullptr)
            nSex = SEX_NO_RECORD;
        else if (pParent->IsFieldMissing(a_flag_male))
            nSex = SEX_UNKNOWN;
        else
            nSex = pParent->GetBOOLField(a_flag_male) ? SEX_MALE : SEX_FEMALE;
    }
    // Only the opposite sex is a conflict here. An unknown sex or a missing record passes, unlike
    // in ValidateLinks, which also reports parents of unknown sex.
    if (nSex != (nLink == a_refanimal_father ? SEX_FEMALE : SEX_MALE))
        return CString();
    const CEntConfig* pConfig = m_pRegister->GetConfig();
    return DescribeParentSexConflict(nParent, nOffspring, pConfig != nullptr ? pConfig->GetLinkWord(nLink) : CString());
}

// Only words the message; the caller has already decided that there is a conflict. It reads the
// parent's sex afresh, and a parent that cannot be loaded is described as of unknown sex.
CString CAnimalRegTransientState::DescribeParentSexConflict(DWORD nParent, DWORD nOffspring,
                                                            const CString& strLinkWords)
{
    if (m_pRegister == nullptr)
        return CString();
    const CEnt* pParent = m_pRegister->GetEnt(nParent);
    const BOOL bSexKnown = pParent != nullptr && !pParent->IsFieldMissing(a_flag_male);
    const BOOL bMale = bSexKnown && pParent->GetBOOLField(a_flag_male);
    const CString strPhrase =
        bSexKnown ? "is " + ExpandTermsText(bMale ? "~male~" : "~female~") : CString("is of unknown sex");
    const CEntConfig* pConfig = m_pRegister->GetConfig();
    // Falls back to a plain word without a configuration. The lower case suits its place in the
    // middle of the sentence.
    CString strRecordKind = pConfig != nullptr ? pConfig->m_strSingular : CString("animal");
    strRecordKind.MakeLower();
    CString strLine;
    // For a male Rex named by Bella, the line runs: 'Rex' is male, but animal 'Bella' refers to it
    // as, followed by the link's word.
    strLine.Format("'%s' %s, but %s '%s' refers to it as %s", LPCTSTR(m_pRegister->GetRecordName(nParent)),
                   LPCTSTR(strPhrase), LPCTSTR(strRecordKind), LPCTSTR(m_pRegister->GetRecordName(nOffspring)),
                   LPCTSTR(strLinkWords));
    return strLine;
}
