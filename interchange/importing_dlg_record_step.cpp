// The record step of an import: which existing record an import record updates, how a
// clash is resolved, which record each link points to, the required fields, and the
// writing of the record (with the targets it needs made in the same step, so that a
// record that is refused leaves nothing behind).
#include "document/reg_doc.h"
#include "fields/ent_config.h"
#include "interchange/import_clash_dlg.h"
#include "interchange/import_dlg.h"
#include "interchange/import_key_match.h"
#include "interchange/importing_dlg.h"
#include "record_ui/ent_no_select_dlg.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_field_val_getter.h"
#include "ui/message_box.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const char kAmbiguousRecord[] =
    "There is an existing %s - '%s' - that is similar, but not identical, to the current import record. Do you want "
    "to:\n\n1. Update the existing %s '%s'. If so click 'Yes'.\n2. Insert a new %s. If so click 'No'.\n\n(to do "
    "neither of these, click 'Cancel' and then you can examine the import record to decide what to do).";

const char kSeveralRecords[] =
    "There is more than one %s that matches the import record. Please select the %s that you wish to update.\n\n"
    "NOTE: If, instead, this to be a new %s, click Cancel to close this window and then use the Edit Field... button "
    "to amend the data so it does not match any existing record.";

const char kAmbiguousLink[] =
    "There is an existing %s - '%s' - that is similar, but not identical, to the %s data in this import record. Do "
    "you want to:\n\n1. Link to the existing record '%s'. If so click 'Yes'.\n2. Create a new %s for this link. If "
    "so click 'No'.\n\n\nNOTE: to do neither of these, click 'Cancel' and then you can examine the import record to "
    "decide what to do.";

const char kSeveralLinks[] =
    "There is more than one %s that matches the %s data in the import record. Please select the %s that you wish to "
    "use for this link.\n\nNOTE: If, instead, this a reference to a new record, click Cancel to close this window "
    "and then use the Edit Field... button to amend the %s data so it does not match any known record.";

const char kSameWay[] =
    "If the same ambiguous reference occurs again, do you want to resolve it in the same way (so you don't get asked "
    "repeatedly)?";

// What the step decided for one link of the record.
struct CLinkDecision {
    EField nLink = field_none;
    CReg* pTarget = nullptr;
    int nResolve = IMPORT_RESOLVE_NO_DATA;
    DWORD nTarget = NO_RECORD;
    // The index was searched with the link's own values alone and held no match: nothing
    // is stored before the links are written, so searching again would find none either.
    bool bFoundNone = false;
};

// A target record made by the step in another register, stored with the record.
struct CPendingTarget {
    CReg* pRegister = nullptr;
    CEnt* pEnt = nullptr;
    EField nLink = field_none;
};

BOOL IsComputedField(const CReg& reg, EField nField)
{
    return reg.GetConfig() != nullptr && reg.GetConfig()->m_computedFields.Contains(nField);
}

} // namespace

BOOL CImportingDlg::CheckRequiredFields(EField nLink, const CFieldArray& excluded)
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
        for (INT_PTR i = 0; i < m_record.GetCount() && pFound == nullptr; ++i)
            if (m_record.GetLink(i) == nLink && m_record.GetValue(i)->m_nField == nField)
                pFound = m_record.GetValue(i);
        if (pFound == nullptr)
            missing.Add(nField);
        else if (pFound->IsNotSet())
            notGiven.Add(nField);
    }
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
    ShowWarning(nullptr, 0, "%s", strText.GetString());
    return FALSE;
}

void CImportingDlg::DropQueuedSince(INT_PTR nQueued, INT_PTR nQueued2)
{
    m_queue.TruncateTo(nQueued);
    while (m_queue2.GetSize() > nQueued2) {
        delete m_queue2.GetAt(m_queue2.GetSize() - 1);
        m_queue2.RemoveAt(m_queue2.GetSize() - 1);
    }
}

BOOL CImportingDlg::ImportCurrentRecord()
{
    CImportDlg& importDlg = *m_pImportDlg;
    CReg* pReg = GetRecordRegister();
    const CEntConfig* pConfig = pReg->GetConfig();
    const int nReg = RegisterIndex(pReg);
    const BOOL bPrompt = importDlg.m_pOptions != nullptr && importDlg.m_pOptions->m_bPromptToResolveAmbiguities;
    const CString strNoun = pConfig->m_strSingular;
    auto stop = [&]() {
        importDlg.m_bAutomatic = FALSE;
        return FALSE;
    };

    // 1. The existing record the import record updates.
    DWORD nExisting = NO_RECORD;
    m_record.m_nExisting = NO_RECORD;
    CImportKeyMatch own(pReg);
    for (INT_PTR i = 0; i < m_record.GetCount(); ++i)
        if (m_record.GetLink(i) == field_none)
            own.AddValue(*m_record.GetValue(i));
    const int nFirstPos = own.FindFirst();
    if (nFirstPos >= 0) {
        const DWORD nFirst = own.RecordAt(nFirstPos);
        if (own.FindNext(nFirstPos) < 0) {
            if (!bPrompt || own.IsExact(nFirst))
                nExisting = nFirst;
            else {
                int nAnswer = m_nAmbiguityAnswer;
                if (nAnswer == 0) {
                    const CString strName = pReg->GetRecordName(nFirst);
                    CString strText;
                    strText.Format(kAmbiguousRecord, strNoun.GetString(), strName.GetString(), strNoun.GetString(),
                                   strName.GetString(), strNoun.GetString());
                    nAnswer = AskQuestionWithCaptionEx(nullptr, "Resolve Ambiguity", "%s", strText.GetString());
                    if (nAnswer == IDYESTOALL || nAnswer == IDNOTOALL)
                        m_nAmbiguityAnswer = nAnswer;
                }
                if (nAnswer == IDYES || nAnswer == IDYESTOALL)
                    nExisting = nFirst;
                else if (nAnswer != IDNO && nAnswer != IDNOTOALL)
                    return stop();
            }
        } else if (!bPrompt)
            nExisting = nFirst;
        else {
            nExisting = own.FindFirstExact(nFirstPos);
            if (nExisting == NO_RECORD) {
                CEntNoSelectDlg select(IDD_ENT_NO_SELECT_HELP, this);
                select.m_pIndex = own.GetIndex();
                select.m_nInitialRecord = nFirst;
                select.m_strTitle = "Resolve Ambiguity";
                select.m_strPrompt.Format(kSeveralRecords, strNoun.GetString(), strNoun.GetString(),
                                          strNoun.GetString());
                if (select.DoModal() != IDOK)
                    return stop();
                nExisting = select.m_nSelectedRecord;
            }
        }
    }
    m_record.m_nExisting = nExisting;

    // 2. A clash with an existing record.
    int nResolve = IMPORT_RESOLVE_INSERT;
    if (nExisting != NO_RECORD) {
        if (nReg >= 0 && size_t(nReg) < m_createdTargets.size() && m_createdTargets[size_t(nReg)].count(nExisting))
            nResolve = IMPORT_RESOLVE_MERGE_IMPORTED;
        else if (importDlg.m_bAutomatic)
            nResolve = IMPORT_RESOLVE_MERGE_EXISTING;
        else {
            nResolve = m_nClashChoice;
            if (!m_bSameForAll) {
                CImportClashDlg clash(this);
                clash.m_strPrompt.Format("The import record matches the existing %s '%s'.", strNoun.GetString(),
                                         pReg->GetRecordName(nExisting).GetString());
                clash.m_nChoice = m_nClashChoice;
                if (clash.DoModal() == IDOK) {
                    nResolve = clash.m_nChoice;
                    m_nClashChoice = clash.m_nChoice;
                    if (clash.m_nChoice != IMPORT_RESOLVE_EXAMINE)
                        m_bSameForAll = clash.m_bSameForAll;
                } else
                    nResolve = IMPORT_RESOLVE_EXAMINE;
            }
        }
        if (nResolve == IMPORT_RESOLVE_IGNORE)
            return TRUE;
        if (nResolve == IMPORT_RESOLVE_EXAMINE)
            return stop();
    }

    // 3. The record each link points to.
    std::vector<CLinkDecision> links;
    // Without questions only a link's first match counts; nothing is stored before the
    // links are decided, so a second link with the same values (the breeder who is also
    // the owner) has the same first match.
    struct CFirstMatch {
        const CRegIndex* pIndex;
        const std::string* pKey;
        DWORD nRecord;
    };
    std::vector<CFirstMatch> firstMatches;
    std::vector<std::unique_ptr<CImportKeyMatch>> matches;
    auto findFirst = [&firstMatches](const CImportKeyMatch& match) {
        const std::string* pKey = match.GetTextValuesKey();
        for (const CFirstMatch& found : firstMatches)
            if (pKey != nullptr && found.pIndex == match.GetIndex() && *found.pKey == *pKey)
                return found.nRecord;
        const DWORD nRecord = match.FindFirstRecord();
        if (pKey != nullptr)
            firstMatches.push_back({match.GetIndex(), pKey, nRecord});
        return nRecord;
    };
    for (EField nLink : m_record.GetLinkFields()) {
        CLinkDecision decision;
        decision.nLink = nLink;
        decision.pTarget = pReg->GetLinkedRegister(nLink);
        if (decision.pTarget == nullptr)
            continue;
        const CEntConfig* pTargetConfig = decision.pTarget->GetConfig();
        const CString strTargetNoun = pTargetConfig->m_strSingular;
        // The label is read, and its terms expanded, only for a question to the user.
        auto linkLabel = [&]() { return pReg->GetFieldShortLabel(nLink); };
        // Answers are asked for, and remembered by the key text, only when prompting.
        CImportKeyMatch& match =
            *matches.emplace_back(std::make_unique<CImportKeyMatch>(decision.pTarget, nullptr, bPrompt));
        for (INT_PTR i = 0; i < m_record.GetCount(); ++i)
            if (m_record.GetLink(i) == nLink)
                match.AddValue(*m_record.GetValue(i));
        // The record being updated names its target by what that target holds.
        bool bOwnValuesOnly = true;
        if (nExisting != NO_RECORD) {
            const DWORD nCurrent = pReg->ReadLinkField(nExisting, nLink);
            for (INT_PTR k = 0; nCurrent != NO_RECORD && k < pTargetConfig->m_uniqueFields.GetSize(); ++k) {
                const EField nKey = pTargetConfig->m_uniqueFields.GetAt(k);
                if (match.Covers(nKey))
                    continue;
                CRegFieldValGetter getter;
                if (const CFieldVal* pValue = getter.Fetch(decision.pTarget, nCurrent, nKey))
                    bOwnValuesOnly = !match.AddValue(*pValue) && bOwnValuesOnly;
            }
        }
        if (match.IsEmpty()) {
            links.push_back(decision);
            continue;
        }
        auto linkTo = [&](DWORD nTarget) {
            decision.nResolve = IMPORT_RESOLVE_OVERWRITE;
            decision.nTarget = nTarget;
        };
        auto askSameWay = [&](DWORD nTarget) {
            if (AskYesNo(nullptr, 0, "%s", kSameWay))
                m_linkAnswers[match.GetKeyText()] = nTarget;
        };
        const auto remembered = bPrompt ? m_linkAnswers.find(match.GetKeyText()) : m_linkAnswers.end();
        const DWORD nFirstTarget = bPrompt ? NO_RECORD : findFirst(match);
        const int nPos = bPrompt ? match.FindFirst() : -1;
        if (bPrompt ? nPos < 0 : nFirstTarget == NO_RECORD) {
            if (!CheckRequiredFields(nLink, CFieldArray()))
                return stop();
            decision.nResolve = IMPORT_RESOLVE_INSERT;
            decision.bFoundNone = bOwnValuesOnly;
        } else if (!bPrompt)
            linkTo(nFirstTarget);
        else if (match.FindNext(nPos) < 0) {
            const DWORD nMatch = match.RecordAt(nPos);
            if (match.IsExact(nMatch))
                linkTo(nMatch);
            else if (remembered != m_linkAnswers.end())
                linkTo(remembered->second);
            else {
                const CString strName = decision.pTarget->GetRecordName(nMatch);
                CString strText;
                const CString strLinkLabel = linkLabel();
                strText.Format(kAmbiguousLink, strTargetNoun.GetString(), strName.GetString(), strLinkLabel.GetString(),
                               strName.GetString(), strLinkLabel.GetString());
                const int nAnswer = AskYesNoCancelDefaultCancelWithCaption(nullptr, "Resolve Ambiguous Link", "%s",
                                                                           strText.GetString());
                if (nAnswer == IDYES) {
                    linkTo(nMatch);
                    askSameWay(nMatch);
                } else if (nAnswer == IDNO) {
                    if (!CheckRequiredFields(nLink, CFieldArray()))
                        return stop();
                    decision.nResolve = IMPORT_RESOLVE_INSERT;
                } else
                    return stop();
            }
        } else {
            const DWORD nExact = match.FindFirstExact(nPos);
            if (nExact != NO_RECORD)
                linkTo(nExact);
            else if (remembered != m_linkAnswers.end())
                linkTo(remembered->second);
            else {
                CEntNoSelectDlg select(IDD_ENT_NO_SELECT_HELP, this);
                select.m_pIndex = match.GetIndex();
                select.m_nInitialRecord = match.RecordAt(nPos);
                select.m_strTitle = "Resolve Ambiguous Link";
                if (decision.pTarget == pReg && nExisting != NO_RECORD)
                    select.m_excluded.push_back(nExisting);
                select.m_strPrompt.Format(kSeveralLinks, strTargetNoun.GetString(), linkLabel().GetString(),
                                          strTargetNoun.GetString(), strTargetNoun.GetString());
                if (select.DoModal() != IDOK)
                    return stop();
                linkTo(select.m_nSelectedRecord);
                askSameWay(select.m_nSelectedRecord);
            }
        }
        links.push_back(decision);
    }

    // 4. The required fields of a new record (a link that will be filled counts).
    if (nExisting == NO_RECORD) {
        CFieldArray filled;
        for (const CLinkDecision& decision : links)
            if (decision.nResolve == IMPORT_RESOLVE_INSERT || decision.nResolve == IMPORT_RESOLVE_OVERWRITE)
                filled.Add(decision.nLink);
        if (!CheckRequiredFields(field_none, filled))
            return stop();
    }

    // 5. The record object.
    const BOOL bNew = nExisting == NO_RECORD;
    CEnt* pEnt = nullptr;
    if (!bNew) {
        pEnt = pReg->LoadEntForEdit(nExisting);
        if (pEnt == nullptr) {
            ShowWarning(nullptr, 0, "Unable to import record: %s", "");
            return stop();
        }
        pEnt->StampUpdated();
    } else {
        CString strError;
        pEnt = pReg->AddNewEnt(nullptr, nullptr, &strError, 0);
        if (pEnt == nullptr) {
            ShowWarning(nullptr, 0, "Unable to import record: %s", strError.GetString());
            return stop();
        }
        pEnt->StampCreated();
        pEnt->ApplyTextFieldSettings(TEXT_OCCASION_IMPORT);
    }
    const DWORD nRecord = DWORD(pEnt->GetRecordNumber());
    const INT_PTR nQueued = m_queue.GetSize();
    const INT_PTR nQueued2 = m_queue2.GetSize();
    std::vector<CPendingTarget> pending;
    // Nothing of a refused record stays: its queued items, the targets made for it and
    // the record itself go.
    auto abandon = [&]() {
        DropQueuedSince(nQueued, nQueued2);
        for (const CPendingTarget& target : pending)
            target.pRegister->DiscardEnt(target.pEnt);
        if (bNew)
            pReg->DiscardEnt(pEnt);
        else
            pReg->ReleaseEditedEnt(pEnt);
        return stop();
    };
    BOOL bModified = FALSE;

    // 6. The record's own values, by the resolution.
    for (INT_PTR i = 0; i < m_record.GetCount(); ++i) {
        const CFieldVal& value = *m_record.GetValue(i);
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
            bClear = bCurrentSet && !bNew;
        if (bWrite && (pCurrent == nullptr || !pCurrent->IsEqual(&value)) && pEnt->SetFieldFromValue(value)) {
            importDlg.CountField(nReg, value.m_nField);
            bModified = TRUE;
        } else if (bClear) {
            pEnt->SetFieldMissing(value.m_nField);
            importDlg.CountField(nReg, value.m_nField);
            bModified = TRUE;
        }
    }

    // 7. The record's links. Those within the register (sire and dam) are told to the
    // pedigree check once the record is stored.
    BOOL bOwnRegisterLinked = FALSE;
    std::vector<EField> ownLinks;
    for (const CLinkDecision& decision : links) {
        const EField nLink = decision.nLink;
        const DWORD nCurrent = pEnt->GetRefField(nLink);
        const BOOL bCurrentSet = nCurrent != NO_RECORD;
        if (bCurrentSet && nResolve == IMPORT_RESOLVE_MERGE_EXISTING)
            continue;
        auto setLink = [&](DWORD nTarget) {
            if (nTarget == NO_RECORD || (decision.pTarget == pReg && nTarget == nRecord)) {
                // A record never links to itself.
                if (nTarget != NO_RECORD)
                    ownLinks.push_back(nLink);
                if (!bCurrentSet)
                    return;
                pEnt->SetFieldMissing(nLink);
            } else if (nCurrent != nTarget) {
                pEnt->SetRefField(nLink, nTarget);
                bOwnRegisterLinked = bOwnRegisterLinked || decision.pTarget == pReg;
            } else
                return;
            importDlg.CountField(nReg, nLink);
            bModified = TRUE;
        };
        if (decision.nResolve == IMPORT_RESOLVE_NO_DATA) {
            if (nResolve != IMPORT_RESOLVE_MERGE_IMPORTED && nResolve != IMPORT_RESOLVE_MERGE_EXISTING)
                setLink(NO_RECORD);
            continue;
        }
        if (decision.nResolve == IMPORT_RESOLVE_OVERWRITE) {
            setLink(decision.nTarget);
            continue;
        }
        CImportKeyMatch match(decision.pTarget);
        for (INT_PTR i = 0; i < m_record.GetCount(); ++i)
            if (m_record.GetLink(i) == nLink)
                match.AddValue(*m_record.GetValue(i));
        DWORD nMatch = decision.bFoundNone ? NO_RECORD : match.FindFirstRecord();
        // Two links of the row may name the same new record (the breeder is the owner).
        for (size_t p = 0; nMatch == NO_RECORD && p < pending.size(); ++p)
            if (pending[p].pRegister == decision.pTarget && match.Matches(*pending[p].pEnt))
                nMatch = DWORD(pending[p].pEnt->GetRecordNumber());
        if (nMatch != NO_RECORD) {
            setLink(nMatch);
            continue;
        }
        const CEntConfig* pTargetConfig = decision.pTarget->GetConfig();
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
            m_queue.Add(nReg, nRecord, nLink, identifying);
            continue;
        }
        CString strError;
        CEnt* pTarget = decision.pTarget->AddNewEnt(nullptr, nullptr, &strError, GetLinkRecordKind(*pReg, nLink));
        if (pTarget == nullptr) {
            ShowWarning(nullptr, 0, "Unable to import record: %s", strError.GetString());
            return abandon();
        }
        pTarget->StampCreated();
        pTarget->ApplyTextFieldSettings(TEXT_OCCASION_IMPORT);
        for (INT_PTR i = 0; i < m_record.GetCount(); ++i) {
            const CFieldVal* pValue = m_record.GetValue(i);
            if (m_record.GetLink(i) == nLink && pValue->IsSet() &&
                !IsComputedField(*decision.pTarget, pValue->m_nField))
                pTarget->SetFieldFromValue(*pValue);
        }
        pending.push_back({decision.pTarget, pTarget, nLink});
        setLink(DWORD(pTarget->GetRecordNumber()));
    }

    // 8. Validation, then the record is stored.
    CString strError;
    pEnt->CheckRequiredFields(strError);
    if (strError.IsEmpty())
        pEnt->CheckUniqueFields(strError);
    if (!strError.IsEmpty()) {
        ShowWarning(nullptr, 0, "%s", strError.GetString());
        return abandon();
    }
    std::unique_ptr<CImportQueueItem2> pExtra(new CImportQueueItem2);
    pExtra->m_nRegister = nReg;
    pExtra->m_nRecord = nRecord;
    for (INT_PTR i = 0; i < m_record.GetCount(); ++i) {
        const EField nLink = m_record.GetLink(i);
        const CFieldVal* pValue = m_record.GetValue(i);
        CReg* pTarget = nLink != field_none ? pReg->GetLinkedRegister(nLink) : nullptr;
        if (pTarget == nullptr || pValue->IsNotSet() ||
            pTarget->GetConfig()->m_uniqueFields.Contains(pValue->m_nField) ||
            IsComputedField(*pTarget, pValue->m_nField))
            continue;
        pExtra->m_linkFields.Add(nLink);
        pExtra->m_values.Add(static_cast<CFieldVal*>(pValue->Clone()));
    }
    if (pExtra->m_values.GetSize() > 0)
        m_queue2.Add(pExtra.release());
    try {
        for (const CPendingTarget& target : pending) {
            const int nTargetReg = RegisterIndex(target.pRegister);
            target.pRegister->InsertEnt(target.pEnt);
            if (nTargetReg >= 0 && size_t(nTargetReg) < m_createdTargets.size())
                m_createdTargets[size_t(nTargetReg)].insert(DWORD(target.pEnt->GetRecordNumber()));
            for (INT_PTR i = 0; i < m_record.GetCount(); ++i)
                if (m_record.GetLink(i) == target.nLink && m_record.GetValue(i)->IsSet())
                    importDlg.CountField(nTargetReg, m_record.GetValue(i)->m_nField);
            CountAdded(nTargetReg);
        }
        pending.clear();
        if (bNew) {
            pReg->InsertEnt(pEnt);
            CountAdded(nReg);
        } else if (bModified) {
            pReg->CommitEditedEnt(pEnt);
            CountUpdated(nReg);
        } else
            pReg->ReleaseEditedEnt(pEnt);
        CImportPedigreeCheck& pedigree = importDlg.GetPedigreeCheck();
        if (bOwnRegisterLinked)
            pedigree.NoteLinked(nReg, nRecord);
        for (const EField nLink : ownLinks)
            pedigree.NoteOwnLink(nReg, nRecord, nLink);
    } catch (CException* pException) {
        // The change period cannot be relied on any more: the pass ends, and the run
        // takes every change back.
        AfxCatchGuard caught(pException);
        pException->ReportError();
        EndPass(FALSE);
        return FALSE;
    }
    return TRUE;
}
