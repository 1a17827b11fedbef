#include "interchange/import_text_item.h"

#include "fields/ent_config.h"
#include "fields/field_array.h"
#include "fields/field_val.h"
#include "fields/ignore_field_val.h"
#include "fields/text_import_options.h"
#include "foundation/number_text.h"
#include "foundation/text_utilities.h"
#include "interchange/import_field_list.h"
#include "interchange/import_key_match.h"
#include "storage/reg.h"

#include <set>

IMPLEMENT_DYNAMIC(CImportTextItem, CCloneableObject)

namespace {

constexpr int kHighestField = 88;

// The number up to the next ";" from nStart; nStart moves past the ";".
BOOL ReadNumber(const CString& strText, int& nStart, int& nValue)
{
    const int nEnd = strText.Find(';', nStart);
    if (nEnd < 0)
        return FALSE;
    const CString strNumber = strText.Mid(nStart, nEnd - nStart);
    nStart = nEnd + 1;
    return ParseInt(strNumber, &nValue);
}

BOOL IsFieldOf(const CReg& reg, int nField)
{
    const CEntConfig* pConfig = reg.GetConfig();
    if (pConfig == nullptr || nField < 1 || nField > kHighestField)
        return FALSE;
    return pConfig->m_allFields.Contains(EField(nField)) || pConfig->m_computedFields.Contains(EField(nField));
}

BOOL IsLinkField(const CReg& reg, EField nField)
{
    const CEntConfig* pConfig = reg.GetConfig();
    return pConfig != nullptr && pConfig->GetRefFields().Contains(nField);
}

} // namespace

CImportTextItem::CImportTextItem() : m_nField(field_none), m_nLinkField(field_none), m_nWidth(1), m_nColumn(1) {}

CImportTextItem::~CImportTextItem() = default;

CImportTextItem::CImportTextItem(const CImportTextItem& other) : CCloneableObject() { *this = other; }

CImportTextItem& CImportTextItem::operator=(const CImportTextItem& other)
{
    if (this == &other)
        return *this;
    m_nField = other.m_nField;
    m_nLinkField = other.m_nLinkField;
    m_strParameters = other.m_strParameters;
    m_nWidth = other.m_nWidth;
    m_nColumn = other.m_nColumn;
    m_strTag = other.m_strTag;
    m_pPrototype.reset(other.m_pPrototype != nullptr ? static_cast<CFieldVal*>(other.m_pPrototype->Clone()) : nullptr);
    return *this;
}

CCloneableObject* CImportTextItem::Clone() const { return new CImportTextItem(*this); }

BOOL CImportTextItem::IsEqual(const CCloneableObject* pOther) const
{
    const auto* pItem = dynamic_cast<const CImportTextItem*>(pOther);
    return pItem != nullptr && m_nField == pItem->m_nField && m_nLinkField == pItem->m_nLinkField &&
           m_nWidth == pItem->m_nWidth && m_nColumn == pItem->m_nColumn && m_strParameters == pItem->m_strParameters &&
           m_strTag == pItem->m_strTag;
}

void CImportTextItem::SetPrototype(CFieldVal* pPrototype) { m_pPrototype.reset(pPrototype); }

CString CImportTextItem::SaveToString() const
{
    return "+" + m_strTag + ";" + FormatInt(int(m_nField)) + ";" + FormatInt(int(m_nLinkField)) + ";" +
           FormatInt(m_nWidth) + ";" + FormatInt(m_nColumn) + ";" + m_strParameters;
}

BOOL CImportTextItem::LoadFromString(const char* pszText, const CReg& reg)
{
    const CString strText = pszText != nullptr ? pszText : "";
    if (strText.IsEmpty())
        return FALSE;
    int nStart = 0;
    m_strTag.Empty();
    if (strText[0] == '+') {
        const int nEnd = strText.Find(';', 1);
        if (nEnd < 0)
            return FALSE;
        m_strTag = strText.Mid(1, nEnd - 1);
        nStart = nEnd + 1;
    }
    int nField = 0;
    if (!ReadNumber(strText, nStart, nField))
        return FALSE;
    if (nField != int(IMPORT_IGNORE_FIELD) && !IsFieldOf(reg, nField))
        return FALSE;
    m_nField = EField(nField);
    int nLink = 0;
    if (!ReadNumber(strText, nStart, nLink))
        return FALSE;
    if (nField != int(IMPORT_IGNORE_FIELD) && IsLinkField(reg, m_nField)) {
        const CReg* pTarget = reg.GetLinkedRegister(m_nField);
        if (pTarget == nullptr || !IsFieldOf(*pTarget, nLink))
            return FALSE;
    } else if (nLink != 0) {
        return FALSE;
    }
    m_nLinkField = EField(nLink);
    if (!ReadNumber(strText, nStart, m_nWidth) || !ReadNumber(strText, nStart, m_nColumn))
        return FALSE;
    m_strParameters = strText.Mid(nStart);
    return TRUE;
}

std::unique_ptr<CImportTextItem> CImportTextItem::FromString(const char* pszText, CReg& reg, const CFieldArray& allowed)
{
    auto pItem = std::make_unique<CImportTextItem>();
    if (!pItem->LoadFromString(pszText, reg))
        return nullptr;
    if (pItem->IsIgnore()) {
        pItem->SetPrototype(new CIgnoreFieldVal);
        return pItem;
    }
    if (!allowed.Contains(pItem->m_nField))
        return nullptr;
    if (IsLinkField(reg, pItem->m_nField)) {
        CReg* pTarget = reg.GetLinkedRegister(pItem->m_nField);
        CFieldArray targetFields;
        BuildImportFieldList(targetFields, *pTarget);
        if (!targetFields.Contains(pItem->m_nLinkField) || IsLinkField(*pTarget, pItem->m_nLinkField))
            return nullptr;
        pItem->SetPrototype(pTarget->GetConfig()->NewFieldVal(pItem->m_nLinkField));
    } else {
        pItem->SetPrototype(reg.GetConfig()->NewFieldVal(pItem->m_nField));
    }
    if (pItem->GetPrototype() == nullptr)
        return nullptr;
    return pItem;
}

CString CImportTextItem::GetDescription(int nModeFlags, CReg& reg, BOOL bNameOnly) const
{
    CString strText;
    CReg* pPrototypeReg = &reg;
    if (IsIgnore()) {
        strText = "Ignore Field";
    } else {
        strText = reg.GetFieldShortLabel(m_nField);
        if (IsLinkField(reg, m_nField)) {
            pPrototypeReg = reg.GetLinkedRegister(m_nField);
            if (pPrototypeReg != nullptr)
                strText += ": " + pPrototypeReg->GetFieldShortLabel(m_nLinkField);
            else
                pPrototypeReg = &reg;
        }
    }
    if (bNameOnly)
        return strText;
    if (nModeFlags & IMPORTITEM_FIXED_WIDTH) {
        if (m_nColumn > 0) {
            CString strPosition;
            strPosition.Format(", Column %d, Width %d", m_nColumn, m_nWidth);
            strText += strPosition;
        } else {
            strText += "*** Column/Width not set ***";
        }
    }
    if (nModeFlags & IMPORTITEM_GEDCOM)
        strText += ", tag=" + m_strTag;
    if (m_pPrototype != nullptr && !IsIgnore()) {
        const CString strOptions = m_pPrototype->GetImportOptionsText(m_strParameters);
        if (!strText.IsEmpty() && !strOptions.IsEmpty())
            strText += ", ";
        strText += strOptions;
    }
    return strText;
}

CReg* CImportTextItem::GetValueRegister(CReg& reg) const
{
    return IsLinkField(reg, m_nField) ? reg.GetLinkedRegister(m_nField) : &reg;
}

BOOL CImportTextItem::IsPositionValid() const
{
    return m_nColumn >= 1 && m_nWidth >= 1 && m_nWidth <= MAX_WIDTH &&
           static_cast<long long>(m_nColumn) + m_nWidth <= MAX_LINE_LENGTH;
}

CString CImportTextItem::FindMissingIdentity(const std::vector<const CImportTextItem*>& items, CReg& reg)
{
    CFieldArray identifying;
    GetIdentifyingFields(reg, identifying);
    for (const CImportTextItem* pItem : items) {
        // A link's field identifies the linked record, not this one.
        if (pItem->IsIgnore() || pItem->m_pPrototype == nullptr || IsLinkField(reg, pItem->m_nField))
            continue;
        CFieldArray sources;
        pItem->m_pPrototype->GetSourceFields(sources);
        for (INT_PTR i = 0; i < sources.GetSize(); ++i)
            if (identifying.Contains(sources.GetAt(i)))
                return CString();
    }
    if (identifying.GetSize() == 0)
        return CString();
    CString strFields = "the ";
    for (INT_PTR i = 0; i < identifying.GetSize(); ++i)
        strFields += (i > 0 ? " or " : "") + reg.GetFieldShortLabel(identifying.GetAt(i));
    return strFields + " field";
}

CString CImportTextItem::CheckDuplicates(const std::vector<const CImportTextItem*>& items, CReg& reg)
{
    std::set<long long> keys;
    for (const CImportTextItem* pItem : items) {
        if (pItem->IsIgnore() || pItem->m_pPrototype == nullptr)
            continue;
        CFieldArray sources;
        pItem->m_pPrototype->GetSourceFields(sources);
        const BOOL bLink = IsLinkField(reg, pItem->m_nField);
        for (INT_PTR i = 0; i < sources.GetSize(); ++i) {
            const EField nSource = sources.GetAt(i);
            const long long nKey =
                bLink ? static_cast<long long>(nSource) * 65536 + pItem->m_nField : static_cast<long long>(nSource);
            if (keys.insert(nKey).second)
                continue;
            CString strMessage;
            if (bLink) {
                CReg* pTarget = reg.GetLinkedRegister(pItem->m_nField);
                strMessage.Format("Duplicate field detected - %s:%s.", LPCTSTR(reg.GetFieldShortLabel(pItem->m_nField)),
                                  LPCTSTR(pTarget != nullptr ? pTarget->GetFieldShortLabel(nSource) : CString()));
            } else {
                strMessage.Format("Duplicate field detected - %s.", LPCTSTR(reg.GetFieldShortLabel(nSource)));
            }
            return strMessage;
        }
    }
    return items.empty() ? CString("No import fields were specified.") : CString();
}
