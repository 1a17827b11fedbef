/*
 * Keeps each queued link as an entry that covers a run of values, which in turn point into the
 * text buffer or the copies. Add only appends, so what a later link uses lies behind what earlier
 * links use, and TruncateTo can drop the newest links by cutting the tails. Get builds new value
 * objects on each call and leaves the queue unchanged.
 */
#include "interchange/import_queued_links.h"

#include "fields/field_val.h"
#include "fields/text_field_val.h"

#include <algorithm>
#include <typeinfo>

CImportQueuedLinks::CImportQueuedLinks() = default;

CImportQueuedLinks::~CImportQueuedLinks() = default;

void CImportQueuedLinks::Add(int nRegister, DWORD nRecord, EField nLinkField,
                             const std::vector<const CFieldVal*>& values)
{
    m_links.push_back({{nRegister, nRecord, nLinkField}, DWORD(m_values.size()), DWORD(values.size())});
    for (const CFieldVal* pValue : values) {
        // A plain text value is its field and its text; a set one comes back as it was.
        if (typeid(*pValue) == typeid(CTextFieldVal) && !pValue->m_bNotSet) {
            const CString& strText = static_cast<const CTextFieldVal*>(pValue)->m_value;
            // The offset is read before the text is appended: "AB" then "CDE" added to an empty
            // queue get 0 and 2, with "ABCDE" in the buffer. Offsets stay right when the buffer
            // reallocates; pointers would not.
            m_values.push_back({pValue->m_nField, TRUE, DWORD(m_texts.size()), DWORD(strText.GetLength())});
            m_texts.append(strText.GetString(), size_t(strText.GetLength()));
        } else {
            m_values.push_back({pValue->m_nField, FALSE, DWORD(m_others.size()), 0});
            m_others.emplace_back(static_cast<CFieldVal*>(pValue->Clone()));
        }
    }
}

CImportQueuedLinks::CLink CImportQueuedLinks::Get(INT_PTR i, CFieldValArray& values) const
{
    values.DeleteAll();
    const CEntry& entry = m_links[size_t(i)];
    for (DWORD v = entry.nFirstValue; v < entry.nFirstValue + entry.nValueCount; ++v) {
        const CValue& value = m_values[v];
        if (value.bText) {
            auto* pText = new CTextFieldVal(value.nField);
            pText->SetValue(CString(m_texts.data() + value.nAt, int(value.nLength)));
            values.Add(pText);
        } else
            values.Add(static_cast<CFieldVal*>(m_others[value.nAt]->Clone()));
    }
    return entry.link;
}

void CImportQueuedLinks::TruncateTo(INT_PTR nSize)
{
    if (nSize >= GetSize())
        return;
    const CEntry& first = m_links[size_t(nSize)];
    // Starting from the ends leaves a store whole when no dropped value uses it; otherwise the
    // lowest dropped offset becomes its new length.
    DWORD nTexts = DWORD(m_texts.size());
    DWORD nOthers = DWORD(m_others.size());
    for (DWORD v = first.nFirstValue; v < m_values.size(); ++v) {
        const CValue& value = m_values[v];
        if (value.bText)
            nTexts = std::min(nTexts, value.nAt);
        else
            nOthers = std::min(nOthers, value.nAt);
    }
    m_values.resize(first.nFirstValue);
    m_texts.resize(nTexts);
    m_others.resize(nOthers);
    // Cut last, because first refers to an entry that goes away here.
    m_links.resize(size_t(nSize));
}

void CImportQueuedLinks::Clear()
{
    // Swapping with empty temporaries gives the memory back, where clear() may keep the capacity.
    std::vector<CEntry>().swap(m_links);
    std::vector<CValue>().swap(m_values);
    std::string().swap(m_texts);
    std::vector<std::unique_ptr<CFieldVal>>().swap(m_others);
}
