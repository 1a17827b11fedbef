#include "storage/index_key_texts.h"

#include "fields/text_field_val.h"
#include "foundation/string_utils.h"

#include <cstring>
#include <typeinfo>

namespace {

// Texts dropped by removals stay in the store until it outgrows the live ones by this
// much; then every position is read again.
constexpr size_t kSpareTextBytes = size_t(8) << 20;

} // namespace

CIndexKeyTexts::CIndexKeyTexts() : m_bActive(false)
{
    m_items.Resize(sizeof(CItem), 0, CItemVector::DEFAULT_PAGE_SIZE, FALSE);
}

void CIndexKeyTexts::Reset(DWORD nCount)
{
    m_texts.clear();
    m_items.Resize(sizeof(CItem), nCount, CItemVector::DEFAULT_PAGE_SIZE, FALSE);
    const CItem unread{0, OFFSET_UNREAD};
    for (DWORD i = 0; i < nCount; ++i)
        std::memcpy(m_items.GetAt(i), &unread, sizeof(CItem));
    m_bActive = true;
}

void CIndexKeyTexts::Drop()
{
    m_items.Resize(sizeof(CItem), 0, CItemVector::DEFAULT_PAGE_SIZE, FALSE);
    m_texts.clear();
    m_texts.shrink_to_fit();
    m_bActive = false;
}

CIndexKeyTexts::EState CIndexKeyTexts::Lookup(DWORD nPosition, DWORD nRecord, const char*& pszText) const
{
    if (!m_bActive || nPosition >= m_items.GetCount())
        return KEY_OUT_OF_STEP;
    CItem item;
    std::memcpy(&item, m_items.GetAt(nPosition), sizeof(CItem));
    if (item.nOffset == OFFSET_UNREAD)
        return KEY_UNREAD;
    if (item.nRecord != nRecord)
        return KEY_OUT_OF_STEP;
    if (item.nOffset == OFFSET_FULL_COMPARE)
        return KEY_FULL_COMPARE;
    pszText = m_texts.data() + item.nOffset;
    return KEY_TEXT;
}

BOOL CIndexKeyTexts::Fold(const CFieldVal* pValue, std::vector<char>& folded)
{
    // Only the plain text value compares by folded characters alone.
    if (pValue == nullptr || pValue->m_bNotSet || typeid(*pValue) != typeid(CTextFieldVal))
        return FALSE;
    const char* pszText = static_cast<const CTextFieldVal*>(pValue)->m_value.GetString();
    if (pszText == nullptr || *pszText == '\0')
        return FALSE;
    const BYTE* pTable = GetCompareFoldTable(TRUE);
    const size_t nLength = std::strlen(pszText);
    folded.resize(nLength + 1);
    for (size_t i = 0; i < nLength; ++i) {
        const BYTE nFolded = pTable[BYTE(pszText[i])];
        // A character folding to nothing would end the copy early.
        if (nFolded == 0)
            return FALSE;
        folded[i] = char(nFolded);
    }
    folded[nLength] = '\0';
    return TRUE;
}

DWORD CIndexKeyTexts::Store(const CFieldVal* pValue)
{
    if (!Fold(pValue, m_scratch) || m_texts.size() + m_scratch.size() >= OFFSET_FULL_COMPARE)
        return OFFSET_FULL_COMPARE;
    const DWORD nOffset = DWORD(m_texts.size());
    m_texts.insert(m_texts.end(), m_scratch.begin(), m_scratch.end());
    return nOffset;
}

void CIndexKeyTexts::Set(DWORD nPosition, DWORD nRecord, const CFieldVal* pValue)
{
    if (!m_bActive || nPosition >= m_items.GetCount())
        return;
    const CItem item{nRecord, Store(pValue)};
    std::memcpy(m_items.GetAt(nPosition), &item, sizeof(CItem));
}

void CIndexKeyTexts::Insert(DWORD nPosition, DWORD nRecord, const CFieldVal* pValue)
{
    if (!m_bActive || nPosition > m_items.GetCount())
        return;
    if (m_texts.size() > kSpareTextBytes && m_texts.size() / 2 > size_t(m_items.GetCount()) * 16) {
        Reset(m_items.GetCount() + 1);
        return;
    }
    const CItem item{nRecord, Store(pValue)};
    m_items.InsertAt(nPosition, &item);
}

void CIndexKeyTexts::Remove(DWORD nPosition)
{
    if (m_bActive && nPosition < m_items.GetCount())
        m_items.RemoveAt(nPosition);
}
