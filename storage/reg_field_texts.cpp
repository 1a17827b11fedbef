// Everything that shows a field or a record as text goes through the register, so that
// its overrides of the field specs apply: labels and headings, field codes with their
// parameters, field templates and record names.
//
// A field code is a field part, optionally followed by "," and parameters separated by
// ",": the field part is a field's key or label, "RecordID", a name the record class
// answers, any of these after "@" (the prototype record when there is no record), or
// "$" and the name of a document value. Inside parameters "(" and ")" stand for "<" and
// ">", and commas between parentheses do not separate; a first parameter "name" asks for
// the field's short label, a parameter "cnv=..." for a conversion of the result.
#include "fields/ent_config.h"
#include "fields/field_array.h"
#include "fields/field_code_conversion.h"
#include "fields/field_ids.h"
#include "fields/field_val.h"
#include "fields/ref_field_val.h"
#include "foundation/term_expansion.h"
#include "foundation/text_utilities.h"
#include "storage/ent.h"
#include "storage/field_link_read_scope.h"
#include "storage/field_name_lookup_scope.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_field_val_getter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <unordered_map>
#include <vector>

CString (*CReg::s_pfnExpandBracketFunctions)(const char* pszText) = nullptr;

namespace {

// The parameters after the field part: split at commas outside parentheses, each with
// "(" and ")" turned into "<" and ">".
void SplitParameters(const CString& strText, CStringArray& params)
{
    CString strParam;
    int nDepth = 0;
    auto finish = [&]() {
        strParam.Replace('(', '<');
        strParam.Replace(')', '>');
        params.Add(strParam);
        strParam.Empty();
    };
    for (int i = 0; i < strText.GetLength(); ++i) {
        const char ch = strText[i];
        if (ch == '(')
            ++nDepth;
        else if (ch == ')' && nDepth > 0)
            --nDepth;
        if (ch == ',' && nDepth == 0)
            finish();
        else
            strParam += ch;
    }
    finish();
}

} // namespace

CString CReg::GetFieldSpecLine(EField nField, LPCTSTR pszTemplate) const
{
    if (pszTemplate == nullptr || !IsValidFieldId(nField))
        return CString();
    // Every "@" of the template stands for the key: the expander takes one argument each.
    const std::vector<LPCTSTR> keys(size_t(std::count(pszTemplate, pszTemplate + std::strlen(pszTemplate), '@')) + 1,
                                    GetFieldKeyName(nField));
    CString strLines;
    ExpandTermsV(pszTemplate, strLines, &m_specOverrides, m_pConfig != nullptr ? &m_pConfig->m_specs : nullptr, '(',
                 ')', keys.data(), int(keys.size()) - 1);
    return ExpandTermsText(strLines);
}

CString CReg::GetFieldSpecLine(EField nField, int nLine) const
{
    CString strTemplate;
    strTemplate.Format("(@,%d)", nLine);
    return GetFieldSpecLine(nField, strTemplate);
}

int CReg::GetFieldWidth(EField nField) const
{
    const CString strWidth = GetFieldSpecLine(nField, "(@,4)");
    char* pEnd = nullptr;
    const long n = std::strtol(strWidth, &pEnd, 10);
    return pEnd != LPCTSTR(strWidth) ? int(n) : 0;
}

CString CReg::JoinFieldLabels(const CFieldArray& fields) const
{
    const int nCount = int(fields.GetSize());
    CString strText;
    for (int i = 0; i < nCount; ++i) {
        if (i > 0)
            strText += i == nCount - 1 ? " and " : ", ";
        strText += GetFieldShortLabel(fields[i]);
    }
    return strText + (nCount > 1 ? " fields" : " field");
}

EField CReg::FindFieldByKey(LPCTSTR pszKey) const
{
    if (pszKey == nullptr || *pszKey == '\0' || m_pConfig == nullptr)
        return field_none;
    if (!m_bKeyNamesBuilt) {
        // The keys come from the dictionary alone: the user renames labels, not keys.
        for (int n = 1; n < dummy_end_marker; ++n) {
            const EField nField = static_cast<EField>(n);
            CString strSpec;
            if (!m_pConfig->GetSpec(nField, strSpec) || m_pConfig->m_computedFields.Contains(nField) ||
                m_pConfig->m_hiddenFields.Contains(nField))
                continue;
            CString strKey = m_pConfig->GetSpecLine(nField, 3);
            if (strKey.IsEmpty())
                continue;
            strKey.MakeUpper();
            m_keyNames.SetAt(strKey, nField);
        }
        m_bKeyNamesBuilt = TRUE;
    }
    CString strKey(pszKey);
    strKey.MakeUpper();
    int nField = 0;
    return m_keyNames.Lookup(strKey, nField) ? static_cast<EField>(nField) : field_none;
}

CString CReg::FormatFieldBySpec(DWORD nRecord, LPCTSTR pszCode, int nOption)
{
    CString strCode(pszCode != nullptr ? pszCode : "");
    if (strCode.IsEmpty())
        return CString();
    const int nComma = strCode.Find(',');
    CString strName = nComma >= 0 ? strCode.Left(nComma) : strCode;
    strName.Trim();
    CStringArray params;
    if (nComma >= 0)
        SplitParameters(strCode.Mid(nComma + 1), params);
    if (strName.Left(1) == "$")
        return m_pDoc != nullptr ? m_pDoc->GetNamedValueText(strName.Mid(1), params, nOption) : CString();
    CFieldCodeConversion conversion;
    BOOL bConvert = FALSE;
    for (INT_PTR i = 0; i < params.GetSize(); ++i) {
        if (strncasecmp(params[i], "cnv=", 4) == 0) {
            bConvert = conversion.Parse(LPCTSTR(params[i]) + 4);
            params.RemoveAt(i);
            break;
        }
    }
    BOOL bPrototype = FALSE;
    if (strName.GetLength() >= 2 && strName[0] == '@') {
        strName = strName.Mid(1);
        bPrototype = nRecord == NO_RECORD;
    }
    const BOOL bRecord = nRecord <= 0xFFFFF && IsAllocated(nRecord);
    CString strText;
    const EField nField = FindFieldByName(strName);
    if (nField != field_none && params.GetSize() > 0 && params[0] == "name")
        strText = GetFieldShortLabel(nField);
    else if (nField != field_none) {
        if (bPrototype && m_pPrototype != nullptr) {
            const CFieldVal* pValue = m_pPrototype->FindFieldVal(nField);
            if (pValue != nullptr && pValue->IsSet())
                strText = pValue->FormatWithParams(params, this, nOption);
        } else if (bRecord) {
            CRegFieldValGetter getter;
            const CFieldVal* pValue = getter.Fetch(this, nRecord, nField);
            if (pValue != nullptr && pValue->IsSet())
                strText = pValue->FormatWithParams(params, this, nOption);
        }
    } else if (strName.CompareNoCase("RecordID") == 0) {
        strText.Format("%u", unsigned(nRecord));
    } else if (bPrototype && m_pPrototype != nullptr)
        strText = m_pPrototype->GetFieldTextWithParams(strName, params);
    else if (bRecord) {
        const CEnt* pEnt = GetEnt(nRecord);
        strText = pEnt != nullptr ? pEnt->GetFieldTextWithParams(strName, params) : CString();
    }
    return bConvert ? conversion.Apply(strText) : strText;
}

namespace {

// A register and a name looked up in it.
using CNameLookupKey = std::pair<const CReg*, std::string>;

struct CNameLookupKeyHash {
    size_t operator()(const CNameLookupKey& key) const
    {
        return std::hash<const CReg*>()(key.first) * 31 + std::hash<std::string>()(key.second);
    }
};

// Open lookup scopes, and what the registers found inside the outermost one (a chart
// looks up each of its names hundreds of times: hashed, not sorted).
int s_nOpenNameScopes = 0;
std::unordered_map<CNameLookupKey, EField, CNameLookupKeyHash> s_namesInScope;

EField LookUpFieldByName(const CReg& reg, const CString& strName)
{
    const EField nField = reg.FindFieldByKey(strName);
    const CEntConfig* pConfig = reg.GetConfig();
    if (nField != field_none || pConfig == nullptr)
        return nField;
    // Labels as the user sees them, the register's renamings included.
    auto byLabel = [&](const CFieldArray& fields) {
        for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
            if (reg.GetFieldLabel(fields[i]).CompareNoCase(strName) == 0)
                return fields[i];
        }
        return field_none;
    };
    const EField nStored = byLabel(pConfig->m_allFields);
    return nStored != field_none ? nStored : byLabel(pConfig->m_backrefFields);
}

} // namespace

CFieldNameLookupScope::CFieldNameLookupScope()
{
    if (s_nOpenNameScopes++ == 0)
        s_namesInScope.clear();
}

CFieldNameLookupScope::~CFieldNameLookupScope()
{
    if (--s_nOpenNameScopes == 0)
        s_namesInScope.clear();
}

EField CReg::FindFieldByName(const CString& strName) const
{
    if (s_nOpenNameScopes == 0)
        return LookUpFieldByName(*this, strName);
    const auto key = std::make_pair(this, std::string(LPCTSTR(strName)));
    const auto found = s_namesInScope.find(key);
    if (found != s_namesInScope.end())
        return found->second;
    const EField nField = LookUpFieldByName(*this, strName);
    s_namesInScope.emplace(key, nField);
    return nField;
}

CString CReg::ExpandFieldTemplate(DWORD nRecord, LPCTSTR pszTemplate, LPCTSTR pszPrefix, LPCTSTR pszAltPrefix,
                                  int nOption)
{
    if (pszTemplate == nullptr || *pszTemplate == '\0')
        return CString();
    if (std::strchr(pszTemplate, '<') == nullptr)
        return CString(pszTemplate);
    const CString strPrefix(pszPrefix != nullptr ? pszPrefix : "");
    const CString strAltPrefix(pszAltPrefix != nullptr ? pszAltPrefix : "");
    CString strOut;
    CString strCode;
    int nDepth = 0;
    char chPrevious = '\0';
    for (const char* p = pszTemplate; *p != '\0'; chPrevious = *p, ++p) {
        const char ch = *p;
        if (ch == '<' && chPrevious == '\\') {
            // The backslash written just before becomes the literal "<".
            CString& strTarget = nDepth > 0 ? strCode : strOut;
            strTarget.SetAt(strTarget.GetLength() - 1, '<');
            continue;
        }
        if (ch == '<' && nDepth == 0) {
            if (p[1] == '^') {
                strCode = strAltPrefix;
                ++p;
            } else if (p[1] == '$') {
                strCode = "$";
                ++p;
            } else
                strCode = strPrefix;
            nDepth = 1;
            continue;
        }
        if (ch == '<') {
            strCode += ch;
            ++nDepth;
            continue;
        }
        if (ch == '>' && nDepth > 1) {
            strCode += ch;
            --nDepth;
            continue;
        }
        if (ch == '>' && nDepth == 1) {
            nDepth = 0;
            if (!strCode.IsEmpty()) {
                const CString strPath = ExpandFieldTemplate(nRecord, strCode, pszPrefix, pszAltPrefix, nOption);
                strOut += m_pConfig != nullptr ? m_pConfig->GetFieldTextByPath(this, nRecord, strPath, nOption)
                                               : FormatFieldBySpec(nRecord, strPath, nOption);
            }
            continue;
        }
        if (nDepth > 0)
            strCode += ch;
        else
            strOut += ch;
    }
    // A code left open at the end is dropped.
    return strOut;
}

CString CReg::ExpandNameTemplate(DWORD nRecord, const CString& strTemplate)
{
    if (m_pConfig == nullptr)
        return CString();
    // A record type without a name template is named by its name field.
    if (strTemplate.IsEmpty()) {
        const CString strKey = m_pConfig->GetSpecLine(m_pConfig->m_nameField, 3);
        return m_pConfig->m_nameField != field_none ? FormatFieldBySpec(nRecord, strKey) : CString();
    }
    const CString strName = ExpandFieldTemplate(nRecord, strTemplate);
    return s_pfnExpandBracketFunctions != nullptr ? s_pfnExpandBracketFunctions(strName) : strName;
}

CString CReg::GetName() const
{
    CString strName = m_pConfig != nullptr ? m_pConfig->m_strPlural : CString();
    MakeTitleCase(strName);
    return strName;
}

CString CReg::GetRecordName(DWORD nRecord)
{
    return m_pConfig != nullptr ? ExpandNameTemplate(nRecord, m_pConfig->m_strNameTemplate) : CString();
}

CString CReg::GetRecordShortName(DWORD nRecord)
{
    return m_pConfig != nullptr ? ExpandNameTemplate(nRecord, m_pConfig->GetLongNameTemplate()) : CString();
}

// ---- CFieldPathContext

namespace {

// A link read: the register, the record and the link field.
struct CLinkReadKey {
    const CReg* pReg;
    DWORD nRecord;
    EField nLinkField;
    bool operator==(const CLinkReadKey&) const = default;
};

struct CLinkReadKeyHash {
    size_t operator()(const CLinkReadKey& key) const
    {
        const size_t nHash = std::hash<const CReg*>()(key.pReg);
        return (nHash * 31 + key.nRecord) * 31 + size_t(key.nLinkField);
    }
};

// Open link read scopes, and the links the registers read inside the outermost one (a
// chart reads thousands: hashed, not sorted).
int s_nOpenLinkScopes = 0;
std::unordered_map<CLinkReadKey, DWORD, CLinkReadKeyHash> s_linksInScope;

DWORD ReadLinkFieldNow(const CReg& reg, DWORD nRecord, EField nLinkField)
{
    if (!reg.IsRecordInUse(nRecord))
        return NO_RECORD;
    CRegFieldValGetter getter;
    const CRefFieldVal* pLink =
        dynamic_cast<const CRefFieldVal*>(getter.Fetch(const_cast<CReg*>(&reg), nRecord, nLinkField));
    return pLink != nullptr && pLink->IsSet() && pLink->m_value <= 0xFFFFF ? pLink->m_value : NO_RECORD;
}

} // namespace

CFieldLinkReadScope::CFieldLinkReadScope()
{
    if (s_nOpenLinkScopes++ == 0)
        s_linksInScope.clear();
}

CFieldLinkReadScope::~CFieldLinkReadScope()
{
    if (--s_nOpenLinkScopes == 0)
        s_linksInScope.clear();
}

DWORD CReg::ReadLinkField(DWORD nRecord, EField nLinkField) const
{
    if (s_nOpenLinkScopes == 0)
        return ReadLinkFieldNow(*this, nRecord, nLinkField);
    const CLinkReadKey key{this, nRecord, nLinkField};
    const auto found = s_linksInScope.find(key);
    if (found != s_linksInScope.end())
        return found->second;
    const DWORD nLinked = ReadLinkFieldNow(*this, nRecord, nLinkField);
    s_linksInScope.emplace(key, nLinked);
    return nLinked;
}


CFieldPathContext* CReg::GetLinkTargetContext(EField nLinkField) const
{
    const int nSlot = m_pConfig != nullptr ? m_pConfig->GetLinkSlotOfField(nLinkField) : -1;
    return nSlot >= 0 ? GetRegisterAt(m_pConfig->GetLinkTargetReg(nSlot)) : nullptr;
}

BOOL CReg::ResolveFieldPath(DWORD nRecord, CString& strPath, DWORD& nOutRecord, CFieldPathContext*& pOutContext) const
{
    if (m_pPrototype == nullptr)
        return FALSE;
    CEntOwner* pOwner = nullptr;
    if (!m_pPrototype->ResolveFieldPath(nRecord, strPath, nOutRecord, pOwner))
        return FALSE;
    pOutContext = dynamic_cast<CReg*>(pOwner);
    return TRUE;
}

CString CReg::FormatFieldByName(DWORD nRecord, const CString& strPath, int nOption) const
{
    return const_cast<CReg*>(this)->FormatFieldBySpec(nRecord, strPath, nOption);
}
