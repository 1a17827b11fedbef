// The similarity search over a register: each record's text in the searched field is
// reduced to its signature (names through the register's name cache) and scored against
// the search text's signature.
#include "fields/ent_config.h"
#include "fields/field_array.h"
#include "fields/field_ids.h"
#include "fields/field_val.h"
#include "fields/similarity_search_params.h"
#include "fields/similarity_signature.h"
#include "foundation/number_text.h"
#include "foundation/progress_report.h"
#include "storage/ent.h"
#include "storage/ent_scope.h"
#include "storage/reg.h"
#include "storage/reg_transient_state.h"
#include "storage/similarity_results.h"

#include <algorithm>
#include <memory>

namespace {

// How often the scan moves the progress bar and lets the user cancel.
constexpr int kProgressStep = 500;

} // namespace

// Gives an empty text both for a field that is not set and for one whose text is empty, so callers
// cannot tell the two apart.
CString CReg::GetFieldText(DWORD nRecord, EField nField) const
{
    // A record in memory may hold changes its packed bytes do not have yet.
    if (const CEnt* pEnt = PeekEnt(nRecord)) {
        const CFieldVal* pValue = pEnt->FindFieldVal(nField);
        return pValue != nullptr ? pValue->GetText() : CString();
    }
    // The value read from the packed bytes belongs to this function; the unique_ptr frees it once
    // its text has been taken.
    std::unique_ptr<CFieldVal> pValue(ReadPackedField(nRecord, nField));
    return pValue ? pValue->GetText() : CString();
}

// Appends the matches in the order the scope yields them and leaves their sort texts empty;
// FormatSimilarityReport fills those in and sorts.
void CReg::FindSimilarRecords(const CSimilaritySearchParams& params, EField nField, CEntScope& scope,
                              CProgressReport* pProgress, CSimilarityResults& results)
{
    // Clearing comes before the signature test, so a search text that gives no signature leaves an
    // empty result and not that of an earlier search.
    results = CSimilarityResults();
    CSimilaritySignature searched;
    if (!ComputeSimilaritySignature(searched, params.m_strText))
        return;
    // The threshold is a percentage and the scores are fractions: 60 becomes 0.6.
    const double dThreshold = params.m_threshold.ToDouble() / 100.0;
    const int nTotal = scope.GetCount();
    if (pProgress != nullptr)
        pProgress->SetRange(0, nTotal);
    // Names come through the record type, which may keep their signatures.
    const BOOL bName = nField == a_str_name && m_pTransientState != nullptr;
    int nDone = 0;
    CSimilaritySignature buffer;
    for (DWORD nRecord = scope.First(); nRecord != NO_RECORD; nRecord = scope.Next()) {
        // The count moves only when there is a progress window; the bar first moves at record 500,
        // then at 1000 and so on.
        if (pProgress != nullptr && ++nDone % kProgressStep == 0) {
            pProgress->SetPos(nDone);
            // Waiting messages must run before the question below, or a click on Cancel would not
            // be seen yet.
            pProgress->PumpMessages();
            if (pProgress->IsCancelled()) {
                results.m_bCancelled = TRUE;
                break;
            }
        }
        CString strText;
        BOOL bHaveText = FALSE;
        const CSimilaritySignature* pSignature = nullptr;
        if (bName) {
            // The result may be the buffer or a signature the record type keeps, so it is only
            // read, and only before the buffer is filled for the next record.
            pSignature = m_pTransientState->GetNameSignature(nRecord, &buffer);
        } else {
            strText = GetFieldText(nRecord, nField);
            bHaveText = TRUE;
            pSignature = ComputeSimilaritySignature(buffer, strText) ? &buffer : nullptr;
        }
        // A text that gives no signature cannot be scored, so the record is passed over whatever
        // the threshold.
        if (pSignature == nullptr)
            continue;
        const double dScore = SimilarityScore(searched, *pSignature);
        // A score equal to the threshold is no match.
        if (dScore <= dThreshold)
            continue;
        // Only a record scoring 1 can hold the search text itself, so a kept signature
        // spares reading the text of every other record.
        if (params.m_bIgnoreExactMatches && dScore >= 1.0) {
            if (!bHaveText)
                strText = GetFieldText(nRecord, nField);
            // The comparison is exact, case included: a text that scores 1 but is written
            // differently stays a match.
            if (strText == params.m_strText)
                continue;
        }
        // Tested before the append, so the flag is set only when one more match turns up than the
        // list may hold; a list that is exactly full is not marked as cut short.
        if (int(results.m_matches.size()) >= MAX_SIMILARITY_MATCHES) {
            results.m_bCutShort = TRUE;
            break;
        }
        CSimilarityMatch match;
        match.m_nRecord = nRecord;
        // Cut, not rounded: 0.679 gives 67.
        match.m_nPercent = int(dScore * 100.0);
        results.m_matches.push_back(match);
    }
}

// Sorts the caller's results in place, so afterwards match i in the results is line i under the
// report's heading.
CString CReg::FormatSimilarityReport(CSimilarityResults& results, EField nField)
{
    const CFieldArray* pUnique = m_pConfig != nullptr ? &m_pConfig->m_uniqueFields : nullptr;
    for (CSimilarityMatch& match : results.m_matches) {
        // Without unique fields the record's name serves as the sort text.
        if (pUnique == nullptr || pUnique->GetSize() == 0) {
            match.m_strSortText = GetRecordName(match.m_nRecord);
            continue;
        }
        CString strSort;
        for (INT_PTR i = 0; i < pUnique->GetSize(); ++i) {
            // The comma goes between values only, and an unset field still keeps its place: "a",
            // nothing and "c" give "a,,c".
            if (i > 0)
                strSort += ",";
            strSort += GetFieldText(match.m_nRecord, pUnique->GetAt(i));
        }
        match.m_strSortText = strSort;
    }
    // Higher percentages come first, then sort texts regardless of case; matches equal in both
    // keep the order of the scan because the sort is stable.
    std::stable_sort(results.m_matches.begin(), results.m_matches.end(),
                     [](const CSimilarityMatch& a, const CSimilarityMatch& b) {
                         if (a.m_nPercent != b.m_nPercent)
                             return a.m_nPercent > b.m_nPercent;
                         return a.m_strSortText.CompareNoCase(b.m_strSortText) < 0;
                     });
    const int nCount = int(results.m_matches.size());
    CString strReport;
    if (results.m_bCutShort) {
        const CString strLimit = FormatCountNumber(0, MAX_SIMILARITY_MATCHES);
        strReport.Format("More than %s matches were found (only showing the first %s):", LPCTSTR(strLimit),
                         LPCTSTR(strLimit));
    } else if (nCount == 1) {
        strReport = "1 match found:";
    } else {
        // The temporary text lives until the end of this statement, so the pointer passed to
        // Format stays valid during the call.
        strReport.Format("%s matches found:", LPCTSTR(FormatCountNumber(0, nCount)));
    }
    // The searched field's text is left out when that field is one of the unique fields; without a
    // configuration it is shown.
    const BOOL bShowText = pUnique == nullptr || !pUnique->Contains(nField);
    for (const CSimilarityMatch& match : results.m_matches) {
        CString strLine;
        strLine.Format("%d%% - %s", match.m_nPercent, LPCTSTR(GetRecordName(match.m_nRecord)));
        if (bShowText)
            strLine += ": " + GetFieldText(match.m_nRecord, nField);
        // The line break goes in front of each match, so the report does not end with an empty
        // line.
        strReport += "\r\n" + strLine;
    }
    return strReport;
}
