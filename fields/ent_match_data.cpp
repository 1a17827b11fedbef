/*
 * Tests a record against an ordered list of field conditions, stores that list in an archive and
 * describes it in one line. Matches fetches the record's value for each condition's field and
 * passes both to FieldValueMatches, while m_bRelaxed decides whether one hit is enough or one miss
 * is fatal. Copies clone the conditions, because each object deletes its own. GetDescription can
 * try the quoted search form of DescribeSimpleSearch first and otherwise describes the first
 * condition and counts the rest.
 */
#include "fields/ent_match_data.h"

#include "fields/field_val.h"
#include "fields/ref_field_link.h"
#include "fields/ref_field_match_data.h"
#include "fields/text_field_match_data.h"
#include "foundation/prompt_exception.h"
#include "platform/core/scope_exit.h"
#include "storage/archive_checksum.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_errors.h"

IMPLEMENT_DYNAMIC(CEntMatchData, CObject)

namespace {

constexpr WORD kMatchMagic = 0xFD12;

// The target is emptied before the source is read, so the two must be different arrays. The clones
// then belong to the target.
void CloneConditions(CFieldMatchDataArray& target, const CFieldMatchDataArray& source)
{
    target.DeleteAll();
    for (INT_PTR i = 0; i < source.GetSize(); ++i)
        target.Add(static_cast<CFieldMatchData*>(source[i]->Clone()));
}

} // namespace

CEntMatchData::CEntMatchData() : m_bRelaxed(FALSE) {}

CEntMatchData::CEntMatchData(const CEntMatchData& other) : CObject(), m_bRelaxed(other.m_bRelaxed)
{
    CloneConditions(m_conditions, other.m_conditions);
}

CEntMatchData& CEntMatchData::operator=(const CEntMatchData& other)
{
    // Without this test a self-assignment would delete the conditions before cloning them.
    if (&other != this) {
        CloneConditions(m_conditions, other.m_conditions);
        m_bRelaxed = other.m_bRelaxed;
    }
    return *this;
}

CEntMatchData::~CEntMatchData() = default;

BOOL CEntMatchData::operator!=(const CEntMatchData& other) const
{
    // The negations reduce both flags to true or false, so two different non-zero values count as
    // equal.
    return !ObjectArraysEqual(m_conditions, other.m_conditions) || (!m_bRelaxed) != (!other.m_bRelaxed);
}

void CEntMatchData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ArWriteWord(ar, kMatchMagic);
        ArWriteWord(ar, 0);
        m_conditions.Serialize(ar);
        ArWriteDWord(ar, m_bRelaxed ? 1 : 0);
        return;
    }
    // Marker and version are checked before anything is changed, so data of another kind leaves
    // the present conditions and the flag as they were.
    if (ArReadWord(ar) != kMatchMagic)
        ThrowPromptException(IDS_ENTRY_MATCH_DATA_EXPECTED, 1);
    if (ArReadWord(ar) != 0)
        ThrowPromptException(IDS_UNSUPPORTED_ENTRY_MATCH_DATA, 2);
    // Conditions read before a failure go.
    ScopeExit deleteConditionsOnFailure([this] { m_conditions.DeleteAll(); });
    m_conditions.Serialize(ar);
    // The flag is taken over after the whole read has succeeded. Any non-zero value loads as
    // relaxed, while storing writes 0 or 1.
    const DWORD nRelaxed = ArReadDWord(ar);
    m_bRelaxed = nRelaxed != 0;
    deleteConditionsOnFailure.Dismiss();
}

// The conditions must form equal groups, one group per search term with one condition for each
// pair. Two pairs and four conditions give two terms: conditions 0 and 1 make the first, 2 and 3
// the second. A left match on "ab" followed by a term "cd" of neither left nor right kind reads
// 'ab* cd'. Any departure from this shape answers FALSE and leaves strText alone.
BOOL CEntMatchData::DescribeSimpleSearch(const CDWordArray& pairs, CString& strText) const
{
    const int nPairs = int(pairs.GetSize());
    const int nConditions = int(m_conditions.GetSize());
    // The test for no pairs has to come first, since the remainder would otherwise divide by zero.
    if (nPairs == 0 || nConditions == 0 || nConditions % nPairs != 0)
        return FALSE;
    CStringArray terms;
    for (int t = 0; t < nConditions / nPairs; ++t) {
        const CTextFieldMatchData* pFirst = nullptr;
        for (int j = 0; j < nPairs; ++j) {
            const CFieldMatchData* pCondition = m_conditions[t * nPairs + j];
            const EField nFirst = static_cast<EField>(pairs[j] >> 16);
            const EField nSecond = static_cast<EField>(pairs[j] & 0xFFFF);
            if (pCondition->m_nField != nFirst)
                return FALSE;
            // A pair with a second field describes a search through a link. The condition on the
            // first field must then be a link condition whose inner condition tests the second
            // field, and the inner one is examined from here on.
            if (nSecond != field_none) {
                const CRefFieldMatchData* pRef = dynamic_cast<const CRefFieldMatchData*>(pCondition);
                pCondition = pRef != nullptr ? pRef->GetSubCondition() : nullptr;
                if (pCondition == nullptr || pCondition->m_nField != nSecond)
                    return FALSE;
            }
            const CTextFieldMatchData* pText = dynamic_cast<const CTextFieldMatchData*>(pCondition);
            if (pText == nullptr || pText->m_strPattern.IsEmpty() ||
                (pText->m_nFlags & TEXT_MATCH_KIND_MASK) == TEXT_MATCH_EXACT)
                return FALSE;
            // The first condition of a group sets pattern, flags and mode. The others must agree
            // with it, or one term could not stand for the whole group.
            if (pFirst == nullptr)
                pFirst = pText;
            else if (pText->m_strPattern != pFirst->m_strPattern || pText->m_nFlags != pFirst->m_nFlags ||
                     pText->m_nMode != pFirst->m_nMode)
                return FALSE;
        }
        const int nKind = pFirst->m_nFlags & TEXT_MATCH_KIND_MASK;
        terms.Add(nKind == TEXT_MATCH_LEFT    ? pFirst->m_strPattern + "*"
                  : nKind == TEXT_MATCH_RIGHT ? "*" + pFirst->m_strPattern
                                              : pFirst->m_strPattern);
    }
    strText = "'";
    for (INT_PTR i = 0; i < terms.GetSize(); ++i) {
        if (i > 0)
            strText += " ";
        strText += terms[i];
    }
    strText += "'";
    return TRUE;
}

// A record without a value satisfies just the "not set" mode. The condition is tested for null
// first because that answer reads its mode.
BOOL FieldValueMatches(const CFieldVal* pValue, const CFieldMatchData* pCondition, CReg* pRegister, int nWhich)
{
    if (pCondition == nullptr)
        return FALSE;
    if (pValue == nullptr)
        return pCondition->m_nMode == MATCH_MODE_NOT_SET;
    return pValue->Matches(pCondition, pRegister, nWhich);
}

BOOL CEntMatchData::Matches(const CEnt& ent, CReg* pRegister, int nWhich) const
{
    // With no conditions the flag itself is the answer: a relaxed set accepts the record and a
    // restrictive one does not.
    if (m_conditions.GetSize() == 0)
        return m_bRelaxed;
    for (INT_PTR i = 0; i < m_conditions.GetSize(); ++i) {
        const CFieldMatchData* pCondition = m_conditions[i];
        const BOOL bHit =
            FieldValueMatches(ent.FindFieldVal(pCondition->m_nField, nWhich), pCondition, pRegister, nWhich);
        if (m_bRelaxed && bHit)
            return TRUE;
        if (!m_bRelaxed && !bHit)
            return FALSE;
    }
    // Reaching this point means a restrictive set met no miss, or a relaxed set met no hit.
    return !m_bRelaxed;
}

CString CEntMatchData::GetDescription(CReg* pRegister) const
{
    return GetDescription(pRegister, "No search data set", FALSE);
}

CString CEntMatchData::GetDescription(CReg* pRegister, LPCTSTR pszEmptyText, BOOL bRecogniseSimpleSearch) const
{
    if (m_conditions.GetSize() == 0)
        return pszEmptyText != nullptr ? CString(pszEmptyText) : CString();
    // The register supplies the field pairs, so without one the simple form cannot be recognised
    // and the general description is used.
    if (bRecogniseSimpleSearch && pRegister != nullptr) {
        CString strSimple;
        CDWordArray pairs;
        pRegister->GetSimpleSearchFields(pairs);
        if (DescribeSimpleSearch(pairs, strSimple))
            return strSimple;
    }
    const CFieldMatchData* pFirst = m_conditions[0];
    CString strText;
    if (pRegister != nullptr)
        strText = pRegister->GetFieldShortLabel(pFirst->m_nField);
    strText += " ";
    strText += DescribeCondition(pFirst, pRegister);
    // Three conditions end in " +2 more", as the first is already described in full.
    if (m_conditions.GetSize() > 1) {
        CString strMore;
        strMore.Format(" +%d more", int(m_conditions.GetSize() - 1));
        strText += strMore;
    }
    return strText;
}
