/*
 * Follows a chain of link-field names from one record to another, possibly in another register.
 * FollowLinkPath repeats FollowLinkText, feeding each step's register and record into the next,
 * and sets its outputs only when the whole chain succeeds.
 */
#include "storage/follow_link_text.h"

#include "fields/ent_config.h"
#include "storage/reg.h"

BOOL FollowLinkText(CReg* pReg, DWORD nRecord, CString& strText, CReg*& pOutReg, DWORD& nOutRecord)
{
    const CEntConfig* pConfig = pReg != nullptr ? pReg->GetConfig() : nullptr;
    if (pConfig == nullptr || nRecord == NO_RECORD)
        return FALSE;
    // Resolved on a copy, so strText keeps its value when a later check fails.
    CString strRest = strText;
    CFieldPathContext* pTarget = nullptr;
    DWORD nLinked = NO_RECORD;
    if (!pConfig->ResolveLinkPrefix(pReg, nRecord, strRest, pTarget, nLinked))
        return FALSE;
    auto* pTargetReg = dynamic_cast<CReg*>(pTarget);
    // a link that names a record the register no longer holds leads nowhere
    if (pTargetReg == nullptr || nLinked == NO_RECORD || !pTargetReg->IsAllocated(nLinked))
        return FALSE;
    strText = strRest;
    pOutReg = pTargetReg;
    nOutRecord = nLinked;
    return TRUE;
}

BOOL FollowLinkPath(CReg* pReg, DWORD nRecord, const CString& strText, CReg*& pOutReg, DWORD& nOutRecord)
{
    if (pReg == nullptr || nRecord == NO_RECORD || strText.IsEmpty())
        return FALSE;
    CString strRest = strText;
    CReg* pCurrent = pReg;
    DWORD nCurrent = nRecord;
    // every step consumes a link name, so the text runs out
    while (!strRest.IsEmpty()) {
        const int nLength = strRest.GetLength();
        // "FatherMother" shrinks from 12 characters to 6 to 0. A step that does not shorten the
        // text fails, which keeps the loop finite.
        if (!FollowLinkText(pCurrent, nCurrent, strRest, pCurrent, nCurrent) || strRest.GetLength() >= nLength)
            return FALSE;
    }
    pOutReg = pCurrent;
    nOutRecord = nCurrent;
    return TRUE;
}
