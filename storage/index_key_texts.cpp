/*
 * Keeps folded copies of records' texts in a form that can be ordered byte by byte. Set folds a
 * value, puts its first characters in the record's slot as a CPrefix and appends the rest to the
 * shared m_texts; the slot's nOffset holds either a position there or a marker. Start must come
 * before Set, which otherwise does nothing. Forget only tallies the bytes given up, and Set starts
 * afresh when they pile up.
 */
#include "storage/index_key_texts.h"

#include "fields/text_field_val.h"
#include "foundation/string_utils.h"
#include "platform/core/process_heap.h"

#include <cstring>
#include <memory>
#include <typeinfo>

namespace {

// Texts of records taken out stay in the store until they pass this size and the
// texts still in use; then every record is read again.
constexpr size_t kSpareTextBytes = size_t(8) << 20;

} // namespace

CIndexKeyTexts::CIndexKeyTexts() : m_nForgottenBytes(0), m_bActive(false) {}

void CIndexKeyTexts::CFreeBlock::operator()(CSlot* pSlots) const
{
    // Frees the pages without running slot destructors, so CSlot must not own anything. The size
    // must match the one in NewBlock.
    FreeOwnPages(pSlots, sizeof(CSlot) * SLOTS_PER_BLOCK);
}

CIndexKeyTexts::CBlock CIndexKeyTexts::NewBlock()
{
    auto* pSlots = static_cast<CSlot*>(AllocateOwnPages(sizeof(CSlot) * SLOTS_PER_BLOCK));
    std::uninitialized_default_construct_n(pSlots, SLOTS_PER_BLOCK);
    return CBlock(pSlots);
}

void CIndexKeyTexts::Start()
{
    m_blocks.clear();
    m_nSlots = 0;
    m_texts.clear();
    m_nForgottenBytes = 0;
    m_bActive = true;
}

void CIndexKeyTexts::Drop()
{
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_nSlots = 0;
    m_texts.clear();
    m_texts.shrink_to_fit();
    m_nForgottenBytes = 0;
    m_bActive = false;
}

const char* CIndexKeyTexts::PlainText(const CFieldVal* pValue)
{
    // Only the plain text value compares by folded characters alone.
    if (pValue == nullptr || pValue->m_bNotSet || typeid(*pValue) != typeid(CTextFieldVal))
        return nullptr;
    return static_cast<const CTextFieldVal*>(pValue)->m_value.GetString();
}

BOOL CIndexKeyTexts::Fold(const CFieldVal* pValue, std::vector<char>& folded)
{
    return FoldText(PlainText(pValue), folded);
}

BOOL CIndexKeyTexts::FoldText(const char* pszText, std::vector<char>& folded)
{
    if (pszText == nullptr || *pszText == '\0')
        return FALSE;
    const size_t nLength = std::strlen(pszText);
    folded.resize(nLength + 1);
    return FoldChars(pszText, nLength, folded.data());
}

BOOL CIndexKeyTexts::FoldChars(const char* pszText, size_t nLength, char* pFolded)
{
    const BYTE* pTable = GetCompareFoldTable(TRUE);
    for (size_t i = 0; i < nLength; ++i) {
        const BYTE nFolded = pTable[BYTE(pszText[i])];
        // A character folding to nothing would end the copy early.
        if (nFolded == 0)
            return FALSE;
        pFolded[i] = char(nFolded);
    }
    pFolded[nLength] = '\0';
    return TRUE;
}

uint64_t CIndexKeyTexts::HashFoldedText(const char* pszText)
{
    const BYTE* pTable = GetCompareFoldTable(TRUE);
    uint64_t nHash = 14695981039346656037ULL;
    for (const char* p = pszText; *p != '\0'; ++p) {
        const BYTE nFolded = pTable[BYTE(*p)];
        if (nFolded == 0)
            return 0;
        nHash = (nHash ^ nFolded) * 1099511628211ULL;
    }
    // 0 is kept for a text that cannot be folded, so a real hash of 0 becomes 1.
    return nHash != 0 ? nHash : 1;
}

CIndexKeyTexts::CPrefix CIndexKeyTexts::PrefixOf(const char* pszFolded)
{
    CPrefix prefix;
    // Shifting goes on after the text ends, so "AB" gives nHigh 0x4142000000000000 and nLow 0.
    // Comparing nHigh, then nLow, as numbers therefore orders texts by their first 16 bytes.
    for (uint64_t* pPart : {&prefix.nHigh, &prefix.nLow}) {
        for (size_t i = 0; i < sizeof(uint64_t); ++i) {
            *pPart <<= 8;
            if (*pszFolded != '\0')
                *pPart |= BYTE(*pszFolded++);
        }
    }
    return prefix;
}

BOOL CIndexKeyTexts::CProbe::Fold(const CFieldVal* pValue) { return FoldText(PlainText(pValue)); }

BOOL CIndexKeyTexts::CProbe::FoldText(const char* pszText)
{
    if (pszText == nullptr || *pszText == '\0')
        return FALSE;
    const size_t nLength = std::strlen(pszText);
    char* pFolded = m_inline;
    if (nLength + 1 > sizeof m_inline) {
        m_long.resize(nLength + 1);
        pFolded = m_long.data();
    }
    // Points into the probe's own buffers, so it holds only until the next call. It is set even
    // when folding then fails, so it counts only after TRUE.
    m_pText = pFolded;
    if (!FoldChars(pszText, nLength, pFolded))
        return FALSE;
    prefix = PrefixOf(pFolded);
    return TRUE;
}

void CIndexKeyTexts::Set(DWORD nRecord, const CFieldVal* pValue)
{
    if (!m_bActive || nRecord > 0xFFFFF)
        return;
    // With 9 MiB forgotten, 20 MiB of texts stay, but 16 MiB are cleared, because 9 is over half
    // of 16. Clearing drops the other records' keys too.
    if (m_nForgottenBytes > kSpareTextBytes && m_nForgottenBytes > m_texts.size() / 2)
        Start();
    while (nRecord >= m_nSlots) {
        m_blocks.push_back(NewBlock());
        m_nSlots += SLOTS_PER_BLOCK;
    }
    // Comes before nOffset is overwritten, as the old offset is needed to count the old text's
    // bytes.
    Forget(nRecord);
    CSlot& slot = SlotAt(nRecord);
    // Real offsets must stay below OFFSET_IN_PREFIX, because Forget tells them from the markers by
    // that limit.
    if (!Fold(pValue, m_scratch) || m_texts.size() + m_scratch.size() >= OFFSET_IN_PREFIX) {
        slot.nOffset = OFFSET_FULL_COMPARE;
        return;
    }
    slot.prefix = PrefixOf(m_scratch.data());
    // Only what the prefix does not hold is stored: most names need nothing more.
    const size_t nLength = m_scratch.size() - 1;
    // A text of exactly PREFIX_CHARS characters is still stored, as a lone terminator; one four
    // longer adds five bytes.
    if (nLength < PREFIX_CHARS) {
        slot.nOffset = OFFSET_IN_PREFIX;
        return;
    }
    slot.nOffset = DWORD(m_texts.size());
    m_texts.insert(m_texts.end(), m_scratch.begin() + PREFIX_CHARS, m_scratch.end());
}

void CIndexKeyTexts::Forget(DWORD nRecord)
{
    if (nRecord >= m_nSlots)
        return;
    CSlot& slot = SlotAt(nRecord);
    if (slot.nOffset < OFFSET_IN_PREFIX)
        m_nForgottenBytes += std::strlen(m_texts.data() + slot.nOffset) + 1;
    slot.nOffset = OFFSET_UNREAD;
}
