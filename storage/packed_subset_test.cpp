/*
 * Tests text conditions against packed field parts by looking up token numbers. The constructor
 * turns each condition into a locator and a table of hits per token, and returns at the first
 * condition it cannot handle, which leaves m_bUsable FALSE. Test must therefore be called only
 * when IsUsable holds, as m_tests may otherwise cover just some of the conditions. For each record
 * TestOne answers 1, 0 or -1 per condition, and Test joins these answers.
 */
#include "storage/packed_subset_test.h"

#include "fields/ent_config.h"
#include "fields/ent_match_data.h"
#include "fields/text_field_match_data.h"
#include "foundation/string_utils.h"
#include "storage/reg.h"
#include "storage/token_store.h"

#include <typeinfo>

struct CPackedSubsetTest::CTextTest {
    CTextTest(const CEntConfig& config, const CPackContext* pContext, EField nField) : locator(config, pContext, nField)
    {}

    CPackedTextLocator locator;
    int nKind = TEXT_MATCH_CONTAINS;
    UINT nAffixMode = 0;
    CString strPattern;
    // Per token number: whether the word matches the pattern as the kind asks of the
    // word it falls on (all of it, its start, its end, anywhere in it).
    std::vector<BYTE> tokenHits;
};

CPackedSubsetTest::CPackedSubsetTest(const CEntMatchData& subset, CReg& reg) : m_bRelaxed(subset.m_bRelaxed)
{
    const CEntConfig* pConfig = reg.GetConfig();
    if (pConfig == nullptr || subset.GetCount() == 0)
        return;
    for (INT_PTR i = 0; i < subset.m_conditions.GetSize(); ++i) {
        const auto* pText = dynamic_cast<const CTextFieldMatchData*>(subset.m_conditions[i]);
        // The cast also accepts derived classes, which could match in another way, so the exact
        // type is required as well.
        if (pText == nullptr || typeid(*pText) != typeid(CTextFieldMatchData))
            return;
        const CTokenStore* pStore = reg.GetFieldTokenStore(pText->m_nField);
        if (pStore == nullptr || (pConfig->GetFieldFlags(pText->m_nField) & FIELDFLAG_BACKREF) != 0)
            return;
        auto pTest = std::make_unique<CTextTest>(*pConfig, &reg, pText->m_nField);
        if (!pTest->locator.IsUsable())
            return;
        // A blank in the pattern could match across words, and an empty pattern
        // matches only empty texts: such conditions, and those asking whether a
        // value is set at all, are tested on the records.
        if (pText->m_nMode != MATCH_MODE_VALUE || pText->m_strPattern.IsEmpty() || pText->m_strPattern.Find(' ') >= 0)
            return;
        pTest->nKind = pText->m_nFlags & TEXT_MATCH_KIND_MASK;
        pTest->nAffixMode = UINT(pText->m_nFlags) & 7u;
        pTest->strPattern = pText->m_strPattern;
        // The table covers the tokens the store has now. A number beyond it makes TestOne answer
        // -1, so that the caller tests the record itself.
        pTest->tokenHits.resize(size_t(pStore->GetCount()));
        for (int t = 0; t < pStore->GetCount(); ++t) {
            int nLength = 0;
            LPCTSTR pszToken = pStore->GetTokenText(t, &nLength);
            pTest->tokenHits[size_t(t)] =
                pszToken != nullptr &&
                TextHasAffix(pszToken, pTest->strPattern, pTest->nAffixMode, nLength, pTest->strPattern.GetLength());
        }
        m_tests.push_back(std::move(pTest));
    }
    m_bUsable = TRUE;
}

CPackedSubsetTest::~CPackedSubsetTest() = default;

int CPackedSubsetTest::TestOne(const CTextTest& test, const BYTE* pData, int nLength) const
{
    const BYTE* pValue = nullptr;
    const int nValue = test.locator.Locate(pData, nLength, &pValue);
    if (nValue <= 0)
        return nValue; // not set: no value matches
    int tokens[CTokenStore::MAX_WORDS];
    const char* pszText = nullptr;
    int nText = 0;
    const int nCount = ReadPackedTokens(pValue, tokens, &pszText, &nText);
    // A negative count means that the value came back as characters, not token numbers, so the
    // pattern is applied to the whole text.
    if (nCount < 0)
        return TextHasAffix(pszText, test.strPattern, test.nAffixMode, nText, test.strPattern.GetLength()) ? 1 : 0;
    // All numbers are checked before the first lookup, because hit indexes the table without a
    // check of its own.
    for (int i = 0; i < nCount; ++i) {
        if (size_t(tokens[i]) >= test.tokenHits.size())
            return -1;
    }
    if (nCount == 0)
        return 0;
    auto hit = [&](int i) { return test.tokenHits[size_t(tokens[i])] != 0; };
    // For a value of tokens 4, 9, 2 the left kind looks at 4, the right kind at 2 and the default
    // at each until one hits. The exact kind fails whatever the table says, since there are three
    // words.
    switch (test.nKind) {
        case TEXT_MATCH_EXACT: return nCount == 1 && hit(0);
        case TEXT_MATCH_LEFT: return hit(0);
        case TEXT_MATCH_RIGHT: return hit(nCount - 1);
        default:
            for (int i = 0; i < nCount; ++i) {
                if (hit(i))
                    return 1;
            }
            return 0;
    }
}

int CPackedSubsetTest::Test(const BYTE* pData, int nLength) const
{
    BOOL bUnknown = FALSE;
    for (const auto& pTest : m_tests) {
        const int nHit = TestOne(*pTest, pData, nLength);
        // An unknown answer does not end the loop, as a later condition may still decide. With all
        // required, -1 then 0 gives 0, while -1 then 1 gives -1; when relaxed, -1 then 1 gives 1.
        if (nHit < 0) {
            bUnknown = TRUE;
            continue;
        }
        if (m_bRelaxed && nHit == 1)
            return 1;
        if (!m_bRelaxed && nHit == 0)
            return 0;
    }
    return bUnknown ? -1 : (m_bRelaxed ? 0 : 1);
}
