// The ten sample contacts of a new database: five breeders at home, two abroad, two
// vets and a stud owner, all from the sample data's terms.
#include "records/contact_ent.h"
#include "storage/records_from_texts.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"

#include <string>
#include <vector>

namespace {

// The second column belongs to no field: the kennel prefix of the sample is not stored.
const EField kFields[] = {x_fullcontactname, field_none,       c_strmulti_addr,     c_str_country,
                          c_strtel_phone,    c_stremail_email, c_strwebsite_website};

struct CSampleContactRow {
    const char* pszPerson; // the token stem: "DomesticBreeder1", "Vet2"
    const char* pszPrefix;
    const char* pszCountry;
};

const CSampleContactRow kRows[] = {
    {"DomesticBreeder1", "~myprefix~", "~DomesticCountry~"},
    {"DomesticBreeder2", "~blankprefix~", "~DomesticCountry~"},
    {"DomesticBreeder3", "~DomesticBreeder3Prefix~", "~DomesticCountry~"},
    {"DomesticBreeder4", "~blankprefix~", "~DomesticCountry~"},
    {"DomesticBreeder5", "~blankprefix~", "~DomesticCountry~"},
    {"ForeignBreeder1", "~blankprefix~", "~ForeignBreeder1Country~"},
    {"ForeignBreeder2", "~blankprefix~", "~ForeignBreeder2Country~"},
    {"Vet1", "~blankprefix~", "~DomesticCountry~"},
    {"Vet2", "~blankprefix~", "~DomesticCountry~"},
    {"StudOwner1", "~blankprefix~", "~DomesticCountry~"},
};

std::string PersonToken(const char* pszPerson, const char* pszSuffix)
{
    std::string strToken("~");
    strToken += pszPerson;
    strToken += pszSuffix;
    strToken += "~";
    return strToken;
}

} // namespace

void CContactEnt::AddSampleRecords(CRegDocBase* pDoc, const CNamedStringMap* pTerms)
{
    CReg* pContacts = pDoc != nullptr && pDoc->GetRegCount() > 0 ? pDoc->GetReg(0) : nullptr;
    if (pContacts == nullptr)
        return;
    std::vector<std::string> texts;
    for (const CSampleContactRow& row : kRows) {
        texts.push_back(PersonToken(row.pszPerson, "Name"));
        texts.push_back(row.pszPrefix);
        texts.push_back(PersonToken(row.pszPerson, "Address"));
        texts.push_back(row.pszCountry);
        texts.push_back(PersonToken(row.pszPerson, "Phone"));
        texts.push_back(PersonToken(row.pszPerson, "Email"));
        texts.push_back(PersonToken(row.pszPerson, "WebSite"));
    }
    std::vector<const char*> pointers;
    for (const std::string& strText : texts)
        pointers.push_back(strText.c_str());
    AddRecordsFromFieldTexts(pContacts, kFields, int(std::size(kFields)), pointers.data(), int(std::size(kRows)),
                             nullptr, pTerms);
}
