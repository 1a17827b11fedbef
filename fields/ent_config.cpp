#include "fields/ent_config.h"

#include "fields/field_val.h"
#include "foundation/machine_power.h"
#include "foundation/number_text.h"
#include "foundation/string_splitting.h"
#include "foundation/term_expansion.h"
#include "storage/ent.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdarg>
#include <iterator>
#include <numeric>
#include <strings.h>
#include <vector>

IMPLEMENT_DYNAMIC(CEntConfig, CObject)

int CEntConfig::s_nMaxCacheSizePreference = 0;
int CEntConfig::s_nMachinePowerLevel = -1;

namespace {

CStringArray MakeWords(std::initializer_list<const char*> words)
{
    CStringArray list;
    for (const char* w : words)
        list.Add(w);
    return list;
}

// The value class of each kind list, in the order NewFieldVal tests them.
struct ValueKind {
    const CFieldArray CEntConfig::*pList;
    const char* pszClass;
};

const ValueKind kValueKinds[] = {
    {&CEntConfig::m_textFields, "CTextFieldVal"},         {&CEntConfig::m_boolFields, "CBOOLFieldVal"},
    {&CEntConfig::m_dateFields, "CDateFieldVal"},         {&CEntConfig::m_linkFields, "CRefFieldVal"},
    {&CEntConfig::m_currencyFields, "CCurrencyFieldVal"}, {&CEntConfig::m_timeFields, "CTimeOfDayFieldVal"},
    {&CEntConfig::m_intFields, "CIntFieldVal"},           {&CEntConfig::m_computedFields, "CImportAmalgamFieldVal"},
};

} // namespace

const CStringArray& GetUserFlagWords()
{
    static const CStringArray words = MakeWords({"&No", "&Yes", ""});
    return words;
}

const CStringArray& GetUserFlagAltWords()
{
    static const CStringArray words = MakeWords({"No,N", "Yes,Y"});
    return words;
}

CEntConfig::CEntConfig()
    : m_pEntClass(nullptr), m_pRefCtrlsClass(nullptr), m_nMaxCachedEnts(0), m_nTrimCachedEntsTo(0),
      m_nDefaultSplitterPercent(50), m_nTypeSetting(0), m_nameField(field_none), m_iconId(0), m_switchCommand(0),
      m_nIndexPicture1(-1), m_nIndexPicture2(-1), m_entityType(0), m_bFinished(FALSE), m_nCachedTemplateKind(-1),
      m_pCachedTemplate(nullptr)
{
    ComputeCacheLimits(s_nMaxCacheSizePreference, s_nMachinePowerLevel, m_nMaxCachedEnts, m_nTrimCachedEntsTo);
    for (int i = 0; i < FIELD_ID_TABLE_SIZE; ++i) {
        m_linkSlotOfField[i] = -1;
        m_linkCommand[i] = 0;
        m_fieldFlags[i] = 0;
        m_fieldParamA[i] = nullptr;
        m_fieldParamB[i] = nullptr;
        m_flagImages[0][i] = m_flagImages[1][i] = m_flagImages[2][i] = -1;
        m_valueSlotOfField[i] = -1;
    }
    for (int s = 0; s < MAX_LINK_SLOTS; ++s) {
        m_linkField[s] = field_none;
        m_linkTargetReg[s] = -1;
        m_linkParam[s] = 0;
        m_linkParentRole[s] = 0;
    }
}

CEntConfig::~CEntConfig()
{
    for (INT_PTR i = 0; i < m_templates.GetSize(); ++i)
        delete m_templates.GetAt(i);
    m_templates.RemoveAll();
}

void CEntConfig::ComputeCacheLimits(int nPref, int nLevel, int& nMax, int& nTrimTo)
{
    if (nPref > 0) {
        nMax = nPref * 1000;
        nTrimTo = nMax / 2;
        return;
    }
    if (nLevel < 0)
        nLevel = GetMachinePowerLevel();
    switch (nLevel) {
        case 2: nMax = 5000; break;
        case 3: nMax = 10000; break;
        case 4: nMax = 20000; break;
        default: nMax = 1000; break;
    }
    nTrimTo = nMax / 2;
}

void CEntConfig::AddValueField(EField nField)
{
    if (nField <= field_none || nField >= FIELD_ID_TABLE_SIZE || m_valueSlotOfField[nField] >= 0)
        return;
    m_valueSlotOfField[nField] = int(m_valueFields.GetSize());
    m_valueFields.Add(nField);
}

void CEntConfig::AddField(EField nField, DWORD dwFlags, LPCTSTR pszSpec, const void* pParamA, const void* pParamB)
{
    if (nField <= field_none || nField >= FIELD_ID_TABLE_SIZE)
        AfxThrowInvalidArgException();
    const BOOL bLink = m_linkFields.Contains(nField);
    if (dwFlags & FIELDFLAG_BACKREF)
        m_backrefFields.Add(nField);
    else {
        if (dwFlags & FIELDFLAG_COMPUTED)
            m_computedFields.Add(nField);
        else {
            m_allFields.Add(nField);
            if (!(dwFlags & FIELDFLAG_HIDDEN) && !bLink) {
                CStringArray lines;
                SplitString(pszSpec != nullptr ? pszSpec : "", &lines, "\n", SPLIT_KEEPEMPTY);
                if (lines.GetSize() >= 4)
                    RegisterFieldNames(lines.GetAt(0), lines.GetAt(3), (dwFlags & FIELDFLAG_LINKABLE) != 0,
                                       m_typicalFields.Contains(nField));
            }
        }
        AddValueField(nField);
    }
    if (dwFlags & FIELDFLAG_HIDDEN)
        m_hiddenFields.Add(nField);
    if (pszSpec != nullptr && *pszSpec != '\0')
        m_specs.SetAt(GetFieldKeyName(nField), pszSpec);

    const BOOL bHidden = (dwFlags & FIELDFLAG_HIDDEN) != 0;
    if (dwFlags & FIELDFLAG_USER)
        m_userFields.Add(nField);
    if (dwFlags & FIELDFLAG_SORTABLE) {
        m_sortableFields.Add(nField);
        if (!bHidden)
            m_sortableVisibleFields.Add(nField);
    }
    if (dwFlags & FIELDFLAG_SEARCHABLE) {
        m_searchableFields.Add(nField);
        if (!bHidden)
            m_searchableVisibleFields.Add(nField);
        if (!bHidden && !(dwFlags & FIELDFLAG_NOT_PLAIN) && !bLink)
            m_searchablePlainFields.Add(nField);
    }
    if (dwFlags & FIELDFLAG_INDEXABLE)
        m_indexableFields.Add(nField);
    if (dwFlags & FIELDFLAG_REQUIRED)
        m_requiredFields.Add(nField);
    if (dwFlags & FIELDFLAG_UNIQUE)
        m_uniqueFields.Add(nField);
    if (dwFlags & FIELDFLAG_LINK_MATCH)
        m_linkMatchFields.Add(nField);
    if (dwFlags & FIELDFLAG_200)
        m_flag200Fields.Add(nField);
    m_fieldFlags[nField] = dwFlags;
    m_fieldParamA[nField] = pParamA;
    m_fieldParamB[nField] = pParamB;
}

void CEntConfig::AddPlainField(EField nField, DWORD dwFlags, LPCTSTR pszSpec)
{
    AddField(nField, dwFlags, pszSpec, nullptr, nullptr);
}

void CEntConfig::AddTextField(EField nField, DWORD dwFlags, LPCTSTR pszSpec, LPCTSTR pszDefault)
{
    const BOOL bDefault = pszDefault != nullptr && *pszDefault != '\0';
    m_defaultTexts[nField] = bDefault ? CString(pszDefault) : CString();
    m_textFields.Add(nField);
    AddField(nField, dwFlags, pszSpec, bDefault ? static_cast<LPCTSTR>(m_defaultTexts[nField]) : nullptr, nullptr);
}

void CEntConfig::AddLongTextField(EField nField, DWORD dwFlags, LPCTSTR pszSpec, LPCTSTR pszLongName)
{
    m_textFields.Add(nField);
    m_longTextFields.Add(nField);
    AddField(nField, dwFlags, pszSpec, nullptr, pszLongName);
}

void CEntConfig::AddBoolField(EField nField, DWORD dwFlags, LPCTSTR pszSpec, const CStringArray* pWords,
                              const CStringArray* pAltWords, int nImageNo, int nImageYes, int nImageNotSet)
{
    m_boolFields.Add(nField);
    AddField(nField, dwFlags, pszSpec, pWords, pAltWords);
    m_flagImages[0][nField] = nImageNo;
    m_flagImages[1][nField] = nImageYes;
    m_flagImages[2][nField] = nImageNotSet;
    if (dwFlags & FIELDFLAG_TRISTATE)
        m_triStateFlagFields.Add(nField);
}

void CEntConfig::AddDateField(EField nField, DWORD dwFlags, LPCTSTR pszSpec)
{
    m_dateFields.Add(nField);
    AddPlainField(nField, dwFlags, pszSpec);
}

void CEntConfig::AddTimeField(EField nField, DWORD dwFlags, LPCTSTR pszSpec)
{
    m_timeFields.Add(nField);
    AddPlainField(nField, dwFlags, pszSpec);
}

void CEntConfig::AddCurrencyField(EField nField, DWORD dwFlags, LPCTSTR pszSpec)
{
    m_currencyFields.Add(nField);
    AddPlainField(nField, dwFlags, pszSpec);
}

void CEntConfig::AddIntField(EField nField, DWORD dwFlags, LPCTSTR pszSpec)
{
    m_intFields.Add(nField);
    AddPlainField(nField, dwFlags, pszSpec);
}

void CEntConfig::AddLinkField(EField nField, DWORD dwFlags, LPCTSTR pszSpec, int nTargetReg, int nSlot, LPCTSTR pszWord,
                              int nParam, int nParentRole, UINT nCommand)
{
    if (nSlot < 0 || nSlot >= MAX_LINK_SLOTS)
        AfxThrowInvalidArgException();
    m_linkFields.Add(nField);
    AddPlainField(nField, dwFlags, pszSpec);
    m_linkSlots.Add(DWORD(nSlot));
    m_linkSlotOfField[nField] = nSlot;
    m_linkField[nSlot] = nField;
    m_linkTargetReg[nSlot] = nTargetReg;
    m_linkWord[nSlot] = pszWord != nullptr ? pszWord : "";
    m_linkParam[nSlot] = nParam;
    m_linkParentRole[nSlot] = nParentRole;
    m_linkCommand[nField] = nCommand;
    m_linkPrefixes.Add(GetSpecLine(nField, 3));
    m_linkPrefixFields.Add(nField);
}

CString CEntConfig::FormatRecordCount(int nCount) const
{
    if (m_strSingular.IsEmpty() || m_strPlural.IsEmpty())
        return FormatCountWithNoun(0, "record", "records", nCount);
    return FormatCountWithNoun(0, m_strSingular, m_strPlural, nCount);
}

CString CEntConfig::GetSpecLine(EField nField, int nLine) const
{
    CString strSpec;
    if (!GetSpec(nField, strSpec))
        return CString();
    CStringArray lines;
    SplitString(strSpec, &lines, "\n", SPLIT_KEEPEMPTY);
    if (nLine >= lines.GetSize())
        return CString();
    return ExpandTermsText(lines.GetAt(nLine));
}

void CEntConfig::AddAdminFields()
{
    AddTextField(g_str_source, 0x10E, "~Source~\n~Source~\n~Source~\nSource\n20");
    AddDateField(g_date_created, 0x40010E,
                 "~Date~ ~Record~ ~Created~\n~Date~ ~Record~ ~Created~\n~Date~ ~Created~\n"
                 "DateCreated\n10");
    AddTimeField(g_tod_created, 0x40010E,
                 "~Time~ ~Record~ ~Created~\n~Time~ ~Record~ ~Created~\n~Time~ ~Created~\n"
                 "TimeCreated\n8");
    AddDateField(g_date_updated, 0x40010E,
                 "~Date~ ~Record~ ~Updated~\n~Date~ ~Record~ ~Updated~\n~Date~ ~Updated~\n"
                 "DateUpdated\n10");
    AddTimeField(g_tod_updated, 0x40010E,
                 "~Time~ ~Record~ ~Updated~\n~Time~ ~Record~ ~Updated~\n~Time~ ~Updated~\n"
                 "TimeUpdated\n8");
    AddTextField(g_strmulti_history, 0xC10000, "~History~\n~History~\n~History~\nHistory\n0");
}

namespace {

CString NumberedSpec(const char* pszPattern, int n)
{
    CString strSpec;
    strSpec.Format(pszPattern, n, n, n, n);
    return strSpec;
}

} // namespace

void CEntConfig::AddUserTextFields1To3()
{
    for (int n = 1; n <= 3; ++n)
        AddTextField(static_cast<EField>(g_str_u1 + n - 1), 0x18E,
                     NumberedSpec("User Field %d\nUser Field %d\nUser%d\nUser%d\n10", n));
}

void CEntConfig::AddUserTextFields4To5()
{
    for (int n = 4; n <= 5; ++n)
        AddTextField(static_cast<EField>(g_str_u1 + n - 1), 0x18E,
                     NumberedSpec("User Field %d\nUser Field %d\nUser%d\nUser%d\n10", n));
}

void CEntConfig::AddUserDateFields()
{
    for (int n = 1; n <= 5; ++n)
        AddDateField(static_cast<EField>(g_date_u1 + n - 1), 0x18E,
                     NumberedSpec("User Date %d\nUser Date %d\nUser Date %d\nUserDate%d\n10", n));
}

void CEntConfig::AddUserFlagFields()
{
    for (int n = 1; n <= 5; ++n)
        AddBoolField(static_cast<EField>(g_flag_u1 + n - 1), 0x2018E,
                     NumberedSpec("User Flag %d\nUser Flag %d\nUser Flag %d\nUserFlag%d\n4", n), &GetUserFlagWords(),
                     &GetUserFlagAltWords(), -1, -1, -1);
}

void CEntConfig::AddUserCurrencyFields()
{
    for (int n = 1; n <= 5; ++n)
        AddCurrencyField(static_cast<EField>(g_currency_u1 + n - 1), 0x18E,
                         NumberedSpec("User Currency %d\nUser Currency %d\nUser Currency %d\nUserCurrency%d\n8", n));
}

void CEntConfig::AddUserCountFields()
{
    for (int n = 1; n <= 5; ++n)
        AddIntField(static_cast<EField>(g_int_u1 + n - 1), 0x18E,
                    NumberedSpec("User Count %d\nUser Count %d\nUser Count %d\nUserCount%d\n8", n));
}

namespace {

void AppendVaList(CFieldArray& list, int nFirst, va_list args)
{
    for (int nField = nFirst; nField != 0; nField = va_arg(args, int))
        list.Add(static_cast<EField>(nField));
}

} // namespace

void CEntConfig::BuildFieldList(CFieldArray& list, int nFirst, ...)
{
    va_list args;
    va_start(args, nFirst);
    AppendVaList(list, nFirst, args);
    va_end(args);
    list.BuildLookup();
}

void CEntConfig::BuildFieldListWithUserText(CFieldArray& list, BOOL bWithUser, int nFirst, ...)
{
    if (bWithUser) {
        for (int f = g_str_u1; f <= g_str_u5; ++f)
            list.Add(static_cast<EField>(f));
    }
    va_list args;
    va_start(args, nFirst);
    AppendVaList(list, nFirst, args);
    va_end(args);
    list.BuildLookup();
}

void CEntConfig::BuildFieldListWithFirstUserText(CFieldArray& list, BOOL bWithUser, int nFirst, ...)
{
    if (bWithUser)
        list.Add(g_str_u1);
    va_list args;
    va_start(args, nFirst);
    AppendVaList(list, nFirst, args);
    va_end(args);
    list.BuildLookup();
}

void CEntConfig::AddColumnCode(EField nField, WORD nOption) { m_columnCodes.Add(DWORD(nField) * 65536u + nOption); }

void CEntConfig::AddExtraColumn(DWORD dwCategory, LPCTSTR pszText)
{
    m_extraColumnTexts.Add(pszText);
    m_extraColumnCategories.Add(dwCategory);
}

void CEntConfig::AddLinkedFieldNames(CEntConfig& source, LPCTSTR pszLabelPrefix, LPCTSTR pszKeyPrefix,
                                     BOOL bWithTypical) const
{
    for (INT_PTR i = 0; i < m_linkableKeys.GetSize(); ++i) {
        const CString& strKey = m_linkableKeys.GetAt(i);
        CString strLabel;
        m_fieldLabels.Lookup(strKey, strLabel);
        source.RegisterFieldNames(CString(pszLabelPrefix) + ", " + strLabel, CString(pszKeyPrefix) + strKey, FALSE,
                                  FALSE);
    }
    if (!bWithTypical)
        return;
    for (INT_PTR i = 0; i < m_typicalLinkableKeys.GetSize(); ++i) {
        const CString& strKey = m_typicalLinkableKeys.GetAt(i);
        CString strLabel;
        m_typicalFieldLabels.Lookup(strKey, strLabel);
        const CString strFullKey = ExpandTermsText(CString(pszKeyPrefix) + strKey);
        source.m_typicalFieldLabels.SetAt(strFullKey, ExpandTermsText(CString(pszLabelPrefix) + ", " + strLabel));
    }
}

void CEntConfig::RegisterFieldNames(LPCTSTR pszLabel, LPCTSTR pszKey, BOOL bLinkable, BOOL bTypical)
{
    const CString strLabel = ExpandTermsText(pszLabel);
    const CString strKey = ExpandTermsText(pszKey);
    m_fieldLabels.SetAt(strKey, strLabel);
    if (bLinkable)
        m_linkableKeys.Add(strKey);
    if (bTypical) {
        m_typicalFieldLabels.SetAt(strKey, strLabel);
        if (bLinkable)
            m_typicalLinkableKeys.Add(strKey);
    }
}

void CEntConfig::SetNameTemplate(LPCTSTR pszTemplate) { m_strNameTemplate = ExpandTermsText(pszTemplate); }

void CEntConfig::SetLongNameTemplate(LPCTSTR pszTemplate) { m_strLongNameTemplate = ExpandTermsText(pszTemplate); }

const CString& CEntConfig::GetLongNameTemplate() const
{
    return m_strLongNameTemplate.IsEmpty() ? m_strNameTemplate : m_strLongNameTemplate;
}

void CEntConfig::FinishFieldLists()
{
    CFieldArray* lists[] = {
        &m_tokenisedFields,
        &m_allFields,
        &m_userFields,
        &m_sortableFields,
        &m_sortableVisibleFields,
        &m_searchableFields,
        &m_searchableVisibleFields,
        &m_searchablePlainFields,
        &m_indexableFields,
        &m_requiredFields,
        &m_uniqueFields,
        &m_hiddenFields,
        &m_computedFields,
        &m_linkMatchFields,
        &m_linkFields,
        &m_flag200Fields,
        &m_triStateFlagFields,
        &m_backrefFields,
        &m_boolFields,
        &m_currencyFields,
        &m_dateFields,
        &m_timeFields,
        &m_textFields,
        &m_intFields,
        &m_longTextFields,
        &m_valueFields,
    };
    for (CFieldArray* pList : lists)
        pList->BuildLookup();

    // Longest prefixes are tried first from the end; keep each prefix with its field.
    std::vector<int> order(size_t(m_linkPrefixes.GetSize()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return m_linkPrefixes.GetAt(a).GetLength() < m_linkPrefixes.GetAt(b).GetLength();
    });
    CStringArray prefixes;
    CFieldArray fields;
    for (int i : order) {
        prefixes.Add(m_linkPrefixes.GetAt(i));
        fields.Add(m_linkPrefixFields.GetAt(i));
    }
    m_linkPrefixes.RemoveAll();
    m_linkPrefixes.Append(prefixes);
    m_linkPrefixFields = fields;
    m_bFinished = TRUE;
}

CFieldVal* CEntConfig::NewFieldVal(EField nField) const
{
    // Records unpack thousands of values at a time: each class is looked up by name, and
    // known to make values, once. Several threads may unpack records at once (the index
    // rebuild reads ahead).
    static std::atomic<const CRuntimeClass*> s_classes[std::size(kValueKinds)] = {};
    static std::atomic<bool> s_bMakesValues[std::size(kValueKinds)] = {};
    for (size_t k = 0; k < std::size(kValueKinds); ++k) {
        const ValueKind& kind = kValueKinds[k];
        if (!(this->*kind.pList).Contains(nField))
            continue;
        const CRuntimeClass* pClass = s_classes[k].load(std::memory_order_relaxed);
        if (pClass == nullptr) {
            pClass = CRuntimeClass::FromName(kind.pszClass);
            s_classes[k].store(pClass, std::memory_order_relaxed);
        }
        CObject* pObject = pClass != nullptr ? pClass->CreateObject() : nullptr;
        if (pObject != nullptr && !s_bMakesValues[k].load(std::memory_order_relaxed))
            s_bMakesValues[k].store(dynamic_cast<CFieldVal*>(pObject) != nullptr, std::memory_order_relaxed);
        CFieldVal* pValue =
            s_bMakesValues[k].load(std::memory_order_relaxed) ? static_cast<CFieldVal*>(pObject) : nullptr;
        if (pValue == nullptr) {
            delete pObject;
            return nullptr;
        }
        pValue->m_nField = nField;
        pValue->m_bNotSet = TRUE;
        return pValue;
    }
    return nullptr;
}

DWORD CEntConfig::GetFieldFlags(EField nField) const
{
    return nField >= 0 && nField < FIELD_ID_TABLE_SIZE ? m_fieldFlags[nField] : 0;
}

void CEntConfig::GetFieldParams(EField nField, const void** ppParamA, const void** ppParamB) const
{
    const bool bValid = nField >= 0 && nField < FIELD_ID_TABLE_SIZE;
    if (ppParamA != nullptr)
        *ppParamA = bValid ? m_fieldParamA[nField] : nullptr;
    if (ppParamB != nullptr)
        *ppParamB = bValid ? m_fieldParamB[nField] : nullptr;
}

void CEntConfig::GetFlagImages(EField nField, int* pnNo, int* pnYes, int* pnNotSet) const
{
    const bool bValid = nField >= 0 && nField < FIELD_ID_TABLE_SIZE;
    if (pnNo != nullptr)
        *pnNo = bValid ? m_flagImages[0][nField] : -1;
    if (pnYes != nullptr)
        *pnYes = bValid ? m_flagImages[1][nField] : -1;
    if (pnNotSet != nullptr)
        *pnNotSet = bValid ? m_flagImages[2][nField] : -1;
}

int CEntConfig::GetLinkSlotOfField(EField nField) const
{
    return nField >= 0 && nField < FIELD_ID_TABLE_SIZE ? m_linkSlotOfField[nField] : -1;
}

EField CEntConfig::GetLinkFieldOfSlot(int nSlot) const
{
    return nSlot >= 0 && nSlot < MAX_LINK_SLOTS ? m_linkField[nSlot] : field_none;
}

int CEntConfig::GetLinkTargetReg(int nSlot) const
{
    return nSlot >= 0 && nSlot < MAX_LINK_SLOTS ? m_linkTargetReg[nSlot] : -1;
}

int CEntConfig::GetLinkParentRole(int nSlot) const
{
    return nSlot >= 0 && nSlot < MAX_LINK_SLOTS ? m_linkParentRole[nSlot] : 0;
}

int CEntConfig::GetLinkParam(int nSlot) const { return nSlot >= 0 && nSlot < MAX_LINK_SLOTS ? m_linkParam[nSlot] : 0; }

UINT CEntConfig::GetLinkCommand(EField nField) const
{
    return nField >= 0 && nField < FIELD_ID_TABLE_SIZE ? m_linkCommand[nField] : 0;
}

CString CEntConfig::GetLinkWordBySlot(int nSlot) const
{
    if (nSlot < 0 || nSlot >= MAX_LINK_SLOTS)
        return CString();
    return ExpandTermsText(m_linkWord[nSlot]);
}

CString CEntConfig::GetLinkWord(EField nField) const { return GetLinkWordBySlot(GetLinkSlotOfField(nField)); }

void CEntConfig::GetExtraColumns(DWORD dwMask, DWORD dwValue, CStringArray& texts) const
{
    texts.RemoveAll();
    for (INT_PTR i = 0; i < m_extraColumnTexts.GetSize(); ++i) {
        if ((m_extraColumnCategories.GetAt(i) & dwMask) == dwValue)
            texts.Add(m_extraColumnTexts.GetAt(i));
    }
}

void CEntConfig::GetFieldsWithDefaults(CFieldArray& fields) const
{
    fields.RemoveAll();
    for (INT_PTR i = 0; i < m_allFields.GetSize(); ++i) {
        const EField nField = m_allFields.GetAt(i);
        const DWORD dwFlags = m_fieldFlags[nField];
        if ((m_textFields.Contains(nField) && !m_defaultTexts[nField].IsEmpty()) ||
            (m_boolFields.Contains(nField) && (dwFlags & (FIELDFLAG_NEW_NO | FIELDFLAG_NEW_YES))))
            fields.Add(nField);
    }
}

CString CEntConfig::GetDefaultText(EField nField) const
{
    return nField >= 0 && nField < FIELD_ID_TABLE_SIZE ? m_defaultTexts[nField] : CString();
}

BOOL CEntConfig::ApplyDefaults(CEnt* pEnt) const
{
    BOOL bAny = FALSE;
    for (INT_PTR i = 0; i < m_allFields.GetSize(); ++i) {
        const EField nField = m_allFields.GetAt(i);
        if (!pEnt->IsFieldMissing(nField, 0))
            continue;
        const DWORD dwFlags = m_fieldFlags[nField];
        if (m_textFields.Contains(nField) && !m_defaultTexts[nField].IsEmpty()) {
            pEnt->SetTextField(nField, m_defaultTexts[nField]);
            bAny = TRUE;
        } else if (m_boolFields.Contains(nField) && (dwFlags & FIELDFLAG_NEW_NO)) {
            pEnt->SetBOOLField(nField, FALSE);
            bAny = TRUE;
        } else if (m_boolFields.Contains(nField) && (dwFlags & FIELDFLAG_NEW_YES)) {
            pEnt->SetBOOLField(nField, TRUE);
            bAny = TRUE;
        }
    }
    return bAny;
}

BOOL CEntConfig::GetSpec(EField nField, CString& strSpec) const
{
    if (nField <= field_none || nField >= FIELD_ID_TABLE_SIZE)
        return FALSE;
    return m_specs.Lookup(GetFieldKeyName(nField), strSpec);
}

CString CEntConfig::GetFieldLabel(LPCTSTR pszKey) const
{
    CString strLabel;
    m_fieldLabels.Lookup(pszKey, strLabel);
    return strLabel;
}

namespace {

// The position of the longest link prefix that begins the path (`nLength` characters
// at `pszPath`), or -1.
int FindLinkPrefix(const CStringArray& prefixes, const char* pszPath, int nLength)
{
    if (nLength == 0)
        return -1;
    // Most prefixes differ in their first letter: the full comparison only for those that share it.
    const int nFirst = std::tolower(static_cast<unsigned char>(pszPath[0]));
    for (INT_PTR i = prefixes.GetSize(); i-- > 0;) {
        const CString& strPrefix = prefixes.GetAt(i);
        if (!strPrefix.IsEmpty() && nLength >= strPrefix.GetLength() &&
            std::tolower(static_cast<unsigned char>(strPrefix[0])) == nFirst &&
            strncasecmp(pszPath, strPrefix, size_t(strPrefix.GetLength())) == 0)
            return int(i);
    }
    return -1;
}

int FindLinkPrefix(const CStringArray& prefixes, const CString& strPath)
{
    return FindLinkPrefix(prefixes, strPath, strPath.GetLength());
}

} // namespace

CString CEntConfig::GetFieldTextByPath(const CFieldPathContext* pReg, DWORD nRecord, LPCTSTR pszPath, int nOption) const
{
    // The path is walked by a position in it: a chart asks for thousands of paths, and a
    // copy of the rest at each link would cost more than the walk.
    CString strPath(pszPath);
    const char* pszRest = strPath;
    int nRestLength = strPath.GetLength();
    const CFieldPathContext* pContext = pReg;
    // Each step either consumes a prefix or ends; a bound keeps damaged paths finite.
    for (int nStep = 0; nStep < 64 && pContext != nullptr; ++nStep) {
        if (nRestLength == 0)
            return CString();
        const CEntConfig* pConfig = pContext->GetPathConfig();
        if (pConfig == nullptr)
            return CString();
        const int nPrefix = FindLinkPrefix(pConfig->m_linkPrefixes, pszRest, nRestLength);
        const int nPrefixLength = nPrefix >= 0 ? pConfig->m_linkPrefixes.GetAt(nPrefix).GetLength() : 0;
        // A path that is the link's key alone names the link field itself.
        if (nPrefix >= 0 && nRestLength > nPrefixLength) {
            pszRest += nPrefixLength;
            nRestLength -= nPrefixLength;
            if (nRestLength >= 2 && pszRest[0] == '.' && pszRest[1] == '.') {
                pszRest += 2;
                nRestLength -= 2;
                continue;
            }
            const EField nLink = pConfig->m_linkPrefixFields.GetAt(nPrefix);
            DWORD nLinked = NO_RECORD;
            if (nRecord != NO_RECORD) {
                if (!pContext->IsRecordInUse(nRecord))
                    return CString();
                nLinked = pContext->ReadLinkField(nRecord, nLink);
                if (nLinked == NO_RECORD)
                    return CString();
            }
            pContext = pContext->GetLinkTargetContext(nLink);
            nRecord = nLinked;
            continue;
        }
        const CString strRest(pszRest, nRestLength);
        CString strResolved = strRest;
        DWORD nOutRecord = NO_RECORD;
        CFieldPathContext* pOut = nullptr;
        if (!pContext->ResolveFieldPath(nRecord, strResolved, nOutRecord, pOut))
            return pContext->FormatFieldByName(nRecord, strRest, nOption);
        if (nOutRecord == NO_RECORD || pOut == nullptr)
            return CString();
        pContext = pOut;
        nRecord = nOutRecord;
        strPath = strResolved;
        pszRest = strPath;
        nRestLength = strPath.GetLength();
    }
    return CString();
}

BOOL CEntConfig::ResolveLinkPrefix(const CFieldPathContext* pReg, DWORD nRecord, CString& strPath,
                                   CFieldPathContext*& pOutReg, DWORD& nOutRecord) const
{
    const int nPrefix = FindLinkPrefix(m_linkPrefixes, strPath);
    if (nPrefix < 0 || pReg == nullptr)
        return FALSE;
    const CString strRest = strPath.Mid(m_linkPrefixes.GetAt(nPrefix).GetLength());
    if (strRest.Left(2) == "..") {
        pOutReg = const_cast<CFieldPathContext*>(pReg);
        nOutRecord = nRecord;
        strPath = strRest.Mid(2);
        return TRUE;
    }
    const EField nLink = m_linkPrefixFields.GetAt(nPrefix);
    if (nRecord == NO_RECORD || !pReg->IsRecordInUse(nRecord))
        return FALSE;
    const DWORD nLinked = pReg->ReadLinkField(nRecord, nLink);
    if (nLinked == NO_RECORD)
        return FALSE;
    pOutReg = pReg->GetLinkTargetContext(nLink);
    if (pOutReg == nullptr)
        return FALSE;
    nOutRecord = nLinked;
    strPath = strRest;
    return TRUE;
}
