/*
 * Turns a contact's back-references into a plain-text table of the animals it owns or has bred.
 * One path writes a form's heading and field code from a packed style id; the other parses such a
 * field code into a query and builds the table from it. Both read the same two small tables of
 * associations and sorts, so the code that is written can be parsed back. Reading, sorting and
 * layout are separate passes because column widths depend on all rows.
 */
#include "forms/associated_animals.h"

#include "fields/field_ids.h"
#include "foundation/date_format.h"
#include "foundation/number_text.h"
#include "foundation/string_utils.h"
#include "foundation/term_expansion.h"
#include "foundation/text_operations.h"
#include "records/animal_ent.h"
#include "records/contact_ent.h"
#include "render/typeset_codes.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Record numbers from this value up count as no record, for the contact and for parent links
// alike.
constexpr DWORD kNoRecord = 0x100000;

struct Association {
    const char* pszCodeName;
    const char* pszStyleName;
    const char* pszHeading;
    int nLinkKind;
};
// Indexed by association, so the order must stay that of ASSOCIATED_OWNED_BY (0) and
// ASSOCIATED_BRED_BY (1). The last number is what GetBackrefsByField receives through the query.
const Association kAssociations[] = {
    {"OwnedBy", "Owned By", "~OwnedBy~", 3},
    {"BredBy", "Bred By", "~BredBy~", 4},
};

struct Sort {
    const char* pszArgument; // null: the expanded "~Breed~" term
    const char* pszHeadingTerm;
};
// Indexed by the ASSOCIATED_SORT_ values. A new sort needs its row here at the same position, an
// entry in kSortColumn and a case in CompareBy.
const Sort kSorts[] = {
    {"Name", "~Name~"},   {"DateOfBirth", "~DateOfBirth~"}, {"Father", "~Father~"}, {"Mother", "~Mother~"},
    {nullptr, "~Breed~"},
};

CString SortArgument(int nSort)
{
    return kSorts[nSort].pszArgument != nullptr ? CString(kSorts[nSort].pszArgument) : ExpandTermsText("~Breed~");
}

// One animal's data, copied out before sorting. Names are kept twice: the bare name is the sort
// key, so that a title does not affect the order, and the titled name is what the table shows.
struct AssociatedAnimal {
    CString strName;
    CDate birth;
    CString strSex;
    CString strTitledName;
    CString strSire, strSireTitled;
    CString strDam, strDamTitled;
    CString strBreed;
};

CString TitledName(const CEnt& animal)
{
    const CString strName = animal.GetTextField(a_str_name);
    if (strName.IsEmpty())
        return CString();
    const CString strTitle = animal.GetTextField(a_str_title);
    return strTitle.IsEmpty() ? strName : strTitle + " " + strName;
}

CString SexLetter(const CEnt& animal)
{
    const auto* pAnimal = dynamic_cast<const CAnimalEnt*>(&animal);
    return pAnimal != nullptr ? pAnimal->GetSexLetter() : CString("?");
}

// Parents are looked up in the same register as the animal. A missing parent, or one whose record
// cannot be fetched, leaves its strings empty and so gives an empty cell.
AssociatedAnimal ReadAnimal(CReg& animals, CEnt& animal)
{
    AssociatedAnimal item;
    item.strName = animal.GetTextField(a_str_name);
    item.birth = animal.GetDateField(a_date_birth);
    item.strSex = SexLetter(animal);
    item.strTitledName = TitledName(animal);
    item.strBreed = animal.GetTextField(a_str_breed);
    const struct {
        EField nLink;
        CString* pName;
        CString* pTitled;
    } parents[] = {{a_refanimal_father, &item.strSire, &item.strSireTitled},
                   {a_refanimal_mother, &item.strDam, &item.strDamTitled}};
    for (const auto& parent : parents) {
        const DWORD nParent = animal.GetRefField(parent.nLink);
        if (nParent >= kNoRecord || animal.IsFieldMissing(parent.nLink))
            continue;
        if (CEnt* pParent = animals.GetEnt(nParent)) {
            *parent.pName = pParent->GetTextField(a_str_name);
            *parent.pTitled = TitledName(*pParent);
        }
    }
    return item;
}

int CompareNames(const CString& a, const CString& b) { return CompareText(a, b, CT_EMPTYLAST); }

// Latest first: a missing year (or month, day) ends the comparison of that part.
int CompareBirth(const AssociatedAnimal& a, const AssociatedAnimal& b)
{
    if (a.birth.m_nYear != b.birth.m_nYear) {
        if (a.birth.m_nYear == 0 || b.birth.m_nYear == 0)
            return a.birth.m_nYear == 0 ? 1 : -1;
        return a.birth.m_nYear > b.birth.m_nYear ? -1 : 1;
    }
    if (a.birth.m_nMonth != 0 && b.birth.m_nMonth != 0) {
        if (a.birth.m_nMonth != b.birth.m_nMonth)
            return a.birth.m_nMonth > b.birth.m_nMonth ? -1 : 1;
        if (a.birth.m_nDay != 0 && b.birth.m_nDay != 0 && a.birth.m_nDay != b.birth.m_nDay)
            return a.birth.m_nDay > b.birth.m_nDay ? -1 : 1;
    }
    return CompareNames(a.strName, b.strName);
}

int CompareBy(int nSort, const AssociatedAnimal& a, const AssociatedAnimal& b)
{
    switch (nSort) {
        case ASSOCIATED_SORT_BIRTH: return CompareBirth(a, b);
        case ASSOCIATED_SORT_SIRE: return CompareNames(a.strSire, b.strSire);
        case ASSOCIATED_SORT_DAM: return CompareNames(a.strDam, b.strDam);
        case ASSOCIATED_SORT_BREED: return CompareNames(a.strBreed, b.strBreed);
        default: return CompareNames(a.strName, b.strName);
    }
}

} // namespace

// Style 7 gives 7 % 2 = 1, bred by, and 7 / 2 = 3, sorted by dam; valid ids run from 0 to 9.
// Negative ids need their own test, since -1 / 2 is 0 in C++ and would pass the upper limit.
void DecodeAssociatedAnimalsStyle(int nStyle, int& nAssociation, int& nSort)
{
    if (nStyle < 0 || nStyle / 2 > ASSOCIATED_SORT_BREED) {
        nAssociation = ASSOCIATED_BRED_BY;
        nSort = ASSOCIATED_SORT_NAME;
        return;
    }
    nAssociation = nStyle % 2;
    nSort = nStyle / 2;
}

CString MakeAssociatedAnimalsText(LPCTSTR pszNameFieldCode, int nStyle)
{
    int nAssociation = 0, nSort = 0;
    DecodeAssociatedAnimalsStyle(nStyle, nAssociation, nSort);
    // The sort term is expanded and lowercased on its own, before it joins the sentence; the other
    // terms are expanded by the last line. Style 2, for example, ends in <OwnedBy,DateOfBirth>.
    CString strSortWord = ExpandTermsText(kSorts[nSort].pszHeadingTerm);
    strSortWord.MakeLower();
    CString strText;
    strText.Format("%s %s %s, ~sortedby~ %s\r\n\r\n%s<%s,%s>", LPCTSTR(ExpandTermsText("~Animals~")),
                   kAssociations[nAssociation].pszHeading, pszNameFieldCode != nullptr ? pszNameFieldCode : "",
                   LPCTSTR(strSortWord), "{fDocument Table}", kAssociations[nAssociation].pszCodeName,
                   LPCTSTR(SortArgument(nSort)));
    return ExpandTermsText(strText);
}

BOOL ParseAssociatedAnimalsCode(CAssociatedAnimalsQuery& query, LPCTSTR pszCodeName, LPCTSTR pszArguments)
{
    // The query is reset first, so a FALSE return leaves the defaults and not an earlier result.
    // An unknown or empty sort word is no failure: the sort stays by name.
    query = CAssociatedAnimalsQuery();
    if (pszCodeName == nullptr)
        return FALSE;
    int nAssociation = -1;
    for (int i = 0; i < 2; ++i)
        if (strcasecmp(pszCodeName, kAssociations[i].pszCodeName) == 0)
            nAssociation = i;
    if (nAssociation < 0)
        return FALSE;
    query.m_nAssociation = nAssociation;
    query.m_nLinkKind = kAssociations[nAssociation].nLinkKind;
    CString strArgument(pszArguments != nullptr ? pszArguments : "");
    const int nComma = strArgument.Find(',');
    if (nComma >= 0)
        strArgument = strArgument.Left(nComma);
    strArgument.Trim();
    // Breed is accepted in two spellings, the expanded term and the raw ~Breed~, so a code whose
    // term was not expanded still sorts by breed.
    for (int nSort = 0; nSort <= ASSOCIATED_SORT_BREED; ++nSort)
        if (strArgument.CompareNoCase(SortArgument(nSort)) == 0 ||
            (nSort == ASSOCIATED_SORT_BREED && strArgument.CompareNoCase("~Breed~") == 0))
            query.m_nSort = nSort;
    return TRUE;
}

CString BuildAssociatedAnimalsTable(const CAssociatedAnimalsQuery& query, CReg* pContacts, DWORD nContact)
{
    if (nContact >= kNoRecord || pContacts == nullptr)
        return CString();
    // A bad contact number or a null register has already returned empty text. A document without
    // a second register throws instead, because the animals are read from register 1.
    CRegDocBase* pDoc = pContacts->GetDocument();
    if (pDoc == nullptr || pDoc->GetRegCount() < 2)
        AfxThrowInvalidArgException();
    CReg& animals = *pDoc->GetReg(1);
    CEnt* pContact = pContacts->GetEnt(nContact);
    if (pContact == nullptr)
        return CString();
    CDWordArray records;
    pContact->GetBackrefsByField(query.m_nLinkKind, records);
    std::vector<AssociatedAnimal> list;
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        if (CEnt* pAnimal = animals.GetEnt(records[i]))
            list.push_back(ReadAnimal(animals, *pAnimal));
    // The sort indexes kSortColumn below, so an out-of-range value set directly in the query is
    // pulled into 0 to 4.
    const int nSort = std::clamp(query.m_nSort, 0, int(ASSOCIATED_SORT_BREED));
    std::sort(list.begin(), list.end(),
              [nSort](const AssociatedAnimal& a, const AssociatedAnimal& b) { return CompareBy(nSort, a, b) < 0; });

    // Columns: the sort column first, then the others in their usual order.
    enum {
        NAME,
        SEX,
        BIRTH,
        BREED,
        SIRE,
        DAM
    };
    // Maps a sort to its column, as the two numberings differ: sort 1 (birth) is column 2. That
    // sort gives the order BIRTH, NAME, SEX, BREED, SIRE, DAM.
    const int kSortColumn[] = {NAME, BIRTH, SIRE, DAM, BREED};
    std::vector<int> columns{kSortColumn[nSort]};
    for (int nColumn : {NAME, SEX, BIRTH, BREED, SIRE, DAM})
        if (nColumn != columns.front())
            columns.push_back(nColumn);
    const char* const kHeadings[] = {"~Name~", "~Sex~", "~DOB~", "~Breed~", "~Father~", "~Mother~"};
    auto cell = [](const AssociatedAnimal& item, int nColumn) -> CString {
        switch (nColumn) {
            case NAME: return item.strTitledName;
            case SEX: return item.strSex;
            case BIRTH: return item.birth.IsEmpty() ? CString() : FormatDate(item.birth, g_strOutputDateFormat);
            case BREED: return item.strBreed;
            case SIRE: return item.strSireTitled;
            default: return item.strDamTitled;
        }
    };
    // Markup is removed before anything is measured, because its codes would add width without
    // showing. The headings are row 0, so they widen a column just as the data does.
    std::vector<std::vector<std::string>> rows;
    rows.emplace_back();
    for (int nColumn : columns)
        rows.back().push_back(std::string(PlainTextFromMarkup(ExpandTermsText(kHeadings[nColumn]))));
    for (const AssociatedAnimal& item : list) {
        rows.emplace_back();
        for (int nColumn : columns)
            rows.back().push_back(std::string(PlainTextFromMarkup(cell(item, nColumn))));
    }
    // A column is as wide as its longest cell plus two: with a longest text of 10 the width is 12,
    // and a 3-character cell is padded with 9 spaces.
    std::vector<size_t> widths(columns.size(), 0);
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size() + 2);

    // With no animals the text still has its count line and heading row. Lines end in a bare LF
    // here; GetAssociatedAnimalsFieldText converts them.
    CString strText = ExpandTermsText(FormatCountWithNoun(0, "~animal~", "~animals~", int(list.size())) + " found");
    strText += "\n\n";
    for (const auto& row : rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i)
            line += row[i] + std::string(widths[i] - row[i].size(), ' ');
        strText += line.c_str();
        strText += "\n";
    }
    return strText;
}

// Splits the key at its first comma, so "BredBy,Name" asks for the bred-by list sorted by name. On
// FALSE strText is left untouched; on TRUE there may be no table in it, for instance when the
// owner register is not a CReg.
BOOL GetAssociatedAnimalsFieldText(const CContactEnt& contact, LPCTSTR pszKey, CString& strText)
{
    if (pszKey == nullptr)
        return FALSE;
    CString strName(pszKey), strArguments;
    const int nComma = strName.Find(',');
    if (nComma >= 0) {
        strArguments = strName.Mid(nComma + 1);
        strName = strName.Left(nComma);
    }
    strName.Trim();
    CAssociatedAnimalsQuery query;
    if (!ParseAssociatedAnimalsCode(query, strName, strArguments))
        return FALSE;
    auto* pContacts = dynamic_cast<CReg*>(contact.GetOwnerRegister());
    ConvertLfToCrLf(strText, BuildAssociatedAnimalsTable(query, pContacts, DWORD(contact.GetRecordNumber())));
    return TRUE;
}
