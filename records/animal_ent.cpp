#include "records/animal_ent.h"

#include "fields/ent_match_data.h"
#include "fields/field_array.h"
#include "fields/ref_field_match_data.h"
#include "fields/text_field_match_data.h"
#include "foundation/term_expansion.h"
#include "records/animal_reg_transient_state.h"
#include "records/ent_configs.h"
#include "records/inbreeding_text.h"
#include "storage/reg.h"

#include <strings.h>

IMPLEMENT_DYNCREATE(CAnimalEnt, CEnt)

namespace {

// The animal's own interchange field numbers; a parent link is written as the parent's
// name.
struct InterchangeEntry {
    DWORD nNumber;
    EField nField;
    EField nLinkedField;
};

const InterchangeEntry kInterchangeFields[] = {
    {500, a_str_name, field_none},
    {520, a_str_title, field_none},
    {708, a_str_breed, field_none},
    {706, a_str_variety, field_none},
    {502, a_flag_male, field_none},
    {505, a_flag_entire, field_none},
    {DWORD(-101), a_str_missingancestor, field_none},
    {802, a_strpath_picture, field_none},
    {506, a_refanimal_father, a_str_name},
    {507, a_refanimal_mother, a_str_name},
    {509, a_date_birth, field_none},
    {544, a_str_tattoo, field_none},
    {562, a_str_weight, field_none},
    {563, a_str_height, field_none},
    {564, a_str_length, field_none},
    {530, a_str_regno, field_none},
    {540, a_str_studbookno, field_none},
    {DWORD(-102), a_str_dnaprofile, field_none},
    {546, a_str_cage, field_none},
};

} // namespace

CAnimalEnt::CAnimalEnt() { SetConfig(&GetEntConfig(TRUE)); }

CEnt* CAnimalEnt::Clone() const
{
    CAnimalEnt* pCopy = new CAnimalEnt;
    pCopy->SetConfig(GetConfig());
    pCopy->ResetValues();
    pCopy->CopyFrom(*this);
    return pCopy;
}

CString CAnimalEnt::GetTitledName() const
{
    if (IsFieldMissing(a_str_name))
        return CString();
    if (IsFieldMissing(a_str_title))
        return GetTextField(a_str_name);
    return GetTextField(a_str_title) + " " + GetTextField(a_str_name);
}

void CAnimalEnt::LoadFromAdapter(const CFieldValArray& values, DWORD dwInitFlags)
{
    CEnt::LoadFromAdapter(values, dwInitFlags);
    if (dwInitFlags & 1)
        SetBOOLField(a_flag_male, TRUE);
    else if (dwInitFlags & 2)
        SetBOOLField(a_flag_male, FALSE);
}

void CAnimalEnt::GetInitialFields(DWORD dwInitFlags, CFieldArray& fields) const
{
    CEnt::GetInitialFields(dwInitFlags, fields);
    if ((dwInitFlags & 3) != 0 && !fields.Contains(a_flag_male))
        fields.Add(a_flag_male);
}

CString CAnimalEnt::GetFieldTextByName(LPCTSTR pszKey) const
{
    if (pszKey == nullptr)
        return CString();
    if (strcasecmp(pszKey, "AncestorBkHTMLOn") == 0 || strcasecmp(pszKey, "AncestorBkHTMLOff") == 0 ||
        strcasecmp(pszKey, "AncestorBkEscape") == 0)
        return CString();
    if (strcasecmp(pszKey, "TitledName") == 0)
        return GetTitledName();
    if (strcasecmp(pszKey, "GenderAsAncestor") == 0) {
        if (IsFieldMissing(a_flag_male))
            return CString();
        return ExpandTermsText(GetBOOLField(a_flag_male) ? "~Father~" : "~Mother~");
    }
    if (strcasecmp(pszKey, "OffspringCount") == 0)
        return GetBackrefCountText(a_brc_offspring);
    if (strcasecmp(pszKey, "SexAndStatus") == 0 || strcasecmp(pszKey, "InbreedingCoefficient") == 0)
        return GetFieldTextWithParams(pszKey, CStringArray());
    return CEnt::GetFieldTextByName(pszKey);
}

CString CAnimalEnt::GetFieldTextWithParams(LPCTSTR pszKey, const CStringArray& params) const
{
    if (pszKey != nullptr && strcasecmp(pszKey, "SexAndStatus") == 0)
        return GetSexAndStatus(params);
    if (pszKey != nullptr && strcasecmp(pszKey, "InbreedingCoefficient") == 0) {
        const int nRecord = GetRecordNumber();
        return GetInbreedingText(dynamic_cast<CReg*>(GetOwnerRegister()),
                                 nRecord >= 0 && DWORD(nRecord) < NO_RECORD ? DWORD(nRecord) : NO_RECORD, params);
    }
    return GetFieldTextByName(pszKey);
}

CString CAnimalEnt::GetSexAndStatus(const CStringArray& params) const
{
    if (IsFieldMissing(a_flag_male))
        return CString();
    const BOOL bMale = GetBOOLField(a_flag_male);
    const BOOL bEntire = IsFieldMissing(a_flag_entire) || GetBOOLField(a_flag_entire);
    static const char* const kDefaults[] = {"M", "MN", "F", "FN"};
    const int nCode = (bMale ? 0 : 2) + (bEntire ? 0 : 1);
    return params.GetSize() > nCode ? params[nCode] : CString(kDefaults[nCode]);
}

CString CAnimalEnt::GetSexLetter() const
{
    if (IsFieldMissing(a_flag_male))
        return "?";
    return ExpandTermsText(GetBOOLField(a_flag_male) ? "~MaleLetter~" : "~FemaleLetter~");
}

BOOL CAnimalEnt::MakeLinkedByNameCondition(CEntMatchData& condition, EField nLinkField) const
{
    if (IsFieldMissing(a_str_name))
        return FALSE;
    const CTextFieldMatchData name(a_str_name, MATCH_MODE_VALUE, TEXT_MATCH_EXACT | TEXT_MATCH_IGNORE_CASE,
                                   GetTextField(a_str_name));
    condition.m_conditions.Add(new CRefFieldMatchData(nLinkField, MATCH_MODE_VALUE, &name));
    condition.m_bRelaxed = FALSE;
    return TRUE;
}

void CAnimalEnt::GetBackrefSources(EField nBackrefField, CDWordArray& slots) const
{
    slots.RemoveAll();
    if (nBackrefField == a_brc_offspring) {
        slots.Add(1);
        slots.Add(2);
    }
}

void CAnimalEnt::GetUserFieldTable(CDWordArray& numbers, CFieldArray& fields, CDWordArray& linkedFields,
                                   CDWordArray& list2, CDWordArray& list3, BOOL bWithUserFields) const
{
    CEnt::GetUserFieldTable(numbers, fields, linkedFields, list2, list3, bWithUserFields);
    for (const InterchangeEntry& entry : kInterchangeFields) {
        numbers.Add(entry.nNumber);
        fields.Add(entry.nField);
        linkedFields.Add(DWORD(entry.nLinkedField));
        list2.Add(0);
        list3.Add(0);
    }
}

CRegTransientState* CAnimalEnt::CreateTransientState(CReg* pRegister) const
{
    return new CAnimalRegTransientState(pRegister);
}
