/*
 * Gives a contact its composed name, its texts by key, the searches for its animals and two flags
 * derived from other fields. Animals link to contacts, not the reverse, so a search goes from the
 * contact's register to its document and on to register 1, where it matches the linked contact's
 * surname, forename and title. GetFieldTextByName tries the contact's own keys first, then the
 * installed animal lists, then the base class. The insert and commit hooks refresh the flags after
 * the base class has done its part.
 */
#include "records/contact_ent.h"

#include "fields/ent_match_data.h"
#include "fields/field_array.h"
#include "fields/ref_field_match_data.h"
#include "fields/text_field_match_data.h"
#include "foundation/term_expansion.h"
#include "foundation/text_utilities.h"
#include "records/contact_animal_lists.h"
#include "records/contact_reg_transient_state.h"
#include "records/ent_configs.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"

#include <iterator>
#include <memory>
#include <strings.h>

IMPLEMENT_DYNCREATE(CContactEnt, CEnt)

CString CContactEnt::s_strDefaultCountry;

namespace {

// The contact's own interchange field numbers, after the common ones.
struct InterchangeEntry {
    // Pairs a field's number in the interchange table with the contact field it stands for.
    DWORD nNumber;
    EField nField;
};

// The numbers are neither consecutive nor sorted (216 stands before 215), and GetUserFieldTable
// hands the rows on in this order.
const InterchangeEntry kInterchangeFields[] = {
    {202, c_str_title},      {203, c_str_forename},       {204, c_str_surname}, {205, c_strmulti_addr},
    {211, c_str_country},    {213, c_strtel_phone},       {216, c_strtel_fax},  {215, c_strtel_mobile},
    {217, c_stremail_email}, {218, c_strwebsite_website},
};

// A whole-text match without regard to case, or "not set" for an empty text.
CTextFieldMatchData* NewNameCondition(EField nField, LPCTSTR pszText)
{
    // An empty part has to be unset in the match too, so a contact with only the surname Smith is
    // not taken for Ann Smith. The caller owns the new condition.
    if (pszText == nullptr || *pszText == '\0')
        return new CTextFieldMatchData(nField, MATCH_MODE_NOT_SET);
    return new CTextFieldMatchData(nField, MATCH_MODE_VALUE, TEXT_MATCH_EXACT | TEXT_MATCH_IGNORE_CASE, pszText);
}

} // namespace

// IMPLEMENT_DYNCREATE makes contacts through this constructor, which takes no arguments, so the
// dictionary has to be set here.
CContactEnt::CContactEnt() { SetConfig(&GetEntConfig(FALSE)); }

CEnt* CContactEnt::Clone() const
{
    // The source's dictionary replaces the one set by the constructor before values are reset and
    // copied, since the fields are described by it. The caller owns the copy.
    CContactEnt* pCopy = new CContactEnt;
    pCopy->SetConfig(GetConfig());
    pCopy->ResetValues();
    pCopy->CopyFrom(*this);
    return pCopy;
}

CString CContactEnt::GetFullName() const
{
    // The surname is required: a contact with just a title and forename has an empty full name.
    // MakeLinkedByNameCondition keeps the same rule.
    if (IsFieldMissing(c_str_surname))
        return CString();
    return JoinWithSpaces(GetFieldText(c_str_title), GetFieldText(c_str_forename), GetTextField(c_str_surname));
}

void CContactEnt::LoadFromAdapter(const CFieldValArray& values, DWORD dwInitFlags)
{
    // The base class loads first, so that the test for a missing country sees the incoming values.
    // An empty default country turns the step off.
    CEnt::LoadFromAdapter(values, dwInitFlags);
    // A country that came with the values (an importer's) is kept.
    if (!s_strDefaultCountry.IsEmpty() && IsFieldMissing(c_str_country))
        SetTextField(c_str_country, s_strDefaultCountry);
}

void CContactEnt::GetInitialFields(DWORD dwInitFlags, CFieldArray& fields) const
{
    CEnt::GetInitialFields(dwInitFlags, fields);
    // The default country that LoadFromAdapter may fill in is listed as an initial field, once
    // even if the base class has listed it.
    if (!s_strDefaultCountry.IsEmpty() && !fields.Contains(c_str_country))
        fields.Add(c_str_country);
}

// Keys are compared without regard to case, and a null key gives an empty text.
CString CContactEnt::GetFieldTextByName(LPCTSTR pszKey) const
{
    if (pszKey == nullptr)
        return CString();
    if (strcasecmp(pszKey, "FullName") == 0)
        return GetFullName();
    // No flag field is a contact attribute: the column exists and stays empty.
    if (strcasecmp(pszKey, "Attributes") == 0)
        return CString();
    if (strcasecmp(pszKey, "OwnedCount") == 0)
        return GetBackrefCountText(c_brc_owned);
    // The bred count answers to its own key as the owned count does (a field code
    // "<BredCount>" would otherwise show the unknown-name mark).
    if (strcasecmp(pszKey, "BredCount") == 0)
        return GetBackrefCountText(c_brc_bred);
    CString strList;
    // The return value decides, not the text: a known list that is empty is returned as it is and
    // does not fall through to the base class.
    if (GetContactAnimalLists().AssociatedAnimalsText(*this, pszKey, strList))
        return strList;
    return CEnt::GetFieldTextByName(pszKey);
}

CString CContactEnt::GetFieldTextWithParams(LPCTSTR pszKey, const CStringArray& params) const
{
    CString strList;
    // The key OwnedBy with the parameter Name is asked for as "OwnedBy,Name". Only the first
    // parameter counts, and when no list answers, the plain key is tried without parameters.
    if (pszKey != nullptr && params.GetSize() > 0 &&
        GetContactAnimalLists().AssociatedAnimalsText(*this, CString(pszKey) + "," + params.GetAt(0), strList))
        return strList;
    return GetFieldTextByName(pszKey);
}


CString CContactEnt::GetAssociatedAnimalsTitle(int nTemplateKind, int nStyle, LPCTSTR) const
{
    if (nTemplateKind != 0)
        return CString();
    return GetContactAnimalLists().AssociatedAnimalsTitle("<FullName>", nStyle);
}

// Appends one condition for each of the three name parts and leaves those already present in
// place. Without a surname it adds nothing and returns FALSE.
BOOL CContactEnt::MakeLinkedByNameCondition(CEntMatchData& condition, EField nLinkField) const
{
    if (IsFieldMissing(c_str_surname))
        return FALSE;
    const EField parts[] = {c_str_surname, c_str_forename, c_str_title};
    for (EField nPart : parts) {
        // The inner condition is deleted at the end of each pass, while the link condition made
        // from it goes into the list.
        const std::unique_ptr<CTextFieldMatchData> pInner(NewNameCondition(nPart, GetFieldText(nPart)));
        condition.m_conditions.Add(new CRefFieldMatchData(nLinkField, MATCH_MODE_VALUE, pInner.get()));
    }
    condition.m_bRelaxed = FALSE;
    return TRUE;
}

BOOL CContactEnt::GetRelatedSearch(int nRelation, CEntMatchData& condition, CString* pTitle, CRegIndex** ppIndex) const
{
    if (pTitle != nullptr)
        pTitle->Empty();
    if (ppIndex != nullptr)
        *ppIndex = nullptr;
    struct Relation {
        EField nLink;
        const char* pszIndex;
        const char* pszTitle;
    };
    // The row position is the relation number, 0 for owned and 1 for bred, so the rows must keep
    // their order.
    static const Relation kRelations[] = {
        {a_refcontact_owner, "s-a-all-byowner", "~Animals~ owned by %s"},
        {a_refcontact_breeder, "s-a-all-bybreeder", "~Animals~ bred by %s"},
    };
    if (nRelation < 0 || nRelation >= int(std::size(kRelations)))
        return FALSE;
    CReg* pContacts = dynamic_cast<CReg*>(GetOwnerRegister());
    CRegDocBase* pDoc = pContacts != nullptr ? pContacts->GetDocument() : nullptr;
    // Register 1 holds the animals, so the document needs at least two registers. A contact
    // outside a register or document finds none and the search fails.
    CReg* pAnimals = pDoc != nullptr && pDoc->GetRegCount() > 1 ? pDoc->GetReg(1) : nullptr;
    if (pAnimals == nullptr)
        return FALSE;
    const Relation& relation = kRelations[nRelation];
    if (!MakeLinkedByNameCondition(condition, relation.nLink))
        return FALSE;
    // The index belongs to the animal register, as the condition does. It is looked up before the
    // title is set, so a failure leaves the title empty.
    CRegIndex* pIndex = pAnimals->FindIndexByName(relation.pszIndex);
    if (pIndex == nullptr)
        return FALSE;
    if (pTitle != nullptr) {
        const DWORD nRecord = DWORD(GetRecordNumber());
        // A contact whose number is not in use in the register gives its own full name.
        const CString strName =
            pContacts->GetAllocationMap().Contains(nRecord) ? pContacts->GetRecordName(nRecord) : GetFullName();
        // The terms are the user's: put the name in by replacing, not as a format.
        *pTitle = ExpandTermsText(relation.pszTitle);
        pTitle->Replace("%s", strName);
    }
    if (ppIndex != nullptr)
        *ppIndex = pIndex;
    return TRUE;
}

// The array is cleared first, so a field other than the two counts yields no slots.
void CContactEnt::GetBackrefSources(EField nBackrefField, CDWordArray& slots) const
{
    slots.RemoveAll();
    if (nBackrefField == c_brc_owned)
        slots.Add(3);
    else if (nBackrefField == c_brc_bred)
        slots.Add(4);
}

// The five arrays run in parallel, so each row must add one value to every one of them. The
// title's row adds 202, c_str_title, 0, 1 and 0.
void CContactEnt::GetUserFieldTable(CDWordArray& numbers, CFieldArray& fields, CDWordArray& linkedFields,
                                    CDWordArray& titleFlags, CDWordArray& surnameFlags, BOOL bWithUserFields) const
{
    CEnt::GetUserFieldTable(numbers, fields, linkedFields, titleFlags, surnameFlags, bWithUserFields);
    for (const InterchangeEntry& entry : kInterchangeFields) {
        numbers.Add(entry.nNumber);
        fields.Add(entry.nField);
        linkedFields.Add(0);
        titleFlags.Add(entry.nField == c_str_title ? 1 : 0);
        surnameFlags.Add(entry.nField == c_str_surname ? 1 : 0);
    }
}

// Both flags are worked out afresh from the email and web site fields, so a value set by hand
// lasts only until the next insert or commit.
void CContactEnt::UpdateHiddenFlags()
{
    SetBOOLField(c_flag_hasemailaddress, !IsFieldMissing(c_stremail_email));
    SetBOOLField(c_flag_haswebsite, !IsFieldMissing(c_strwebsite_website));
}

// The flags come after the base class's step, so they also reflect what it may change in the
// record.
void CContactEnt::OnBeforeInsert(int nChangeKind)
{
    CEnt::OnBeforeInsert(nChangeKind);
    UpdateHiddenFlags();
}

// Without this, an edit that empties the email address would be committed with its flag still set.
void CContactEnt::OnBeforeCommit(int nChangeKind)
{
    CEnt::OnBeforeCommit(nChangeKind);
    UpdateHiddenFlags();
}

CRegTransientState* CContactEnt::CreateTransientState(CReg* pRegister) const
{
    return new CContactRegTransientState(pRegister);
}

// Matches a contact's own fields, not a link to it, and replaces what the condition held. A
// missing surname is allowed here: null, "Ann" and "Smith" ask for no title, and for Ann and Smith
// in upper or lower case.
void MakeContactNameMatch(CEntMatchData& condition, LPCTSTR pszTitle, LPCTSTR pszForenames, LPCTSTR pszSurname)
{
    condition.RemoveAll();
    condition.m_bRelaxed = FALSE;
    condition.m_conditions.Add(NewNameCondition(c_str_title, pszTitle));
    condition.m_conditions.Add(NewNameCondition(c_str_forename, pszForenames));
    condition.m_conditions.Add(NewNameCondition(c_str_surname, pszSurname));
}
