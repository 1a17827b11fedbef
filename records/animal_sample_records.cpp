// The 30 sample animals of a new database: a small kennel with pedigree links, bred and
// owned by the sample contacts. Every text is a ~Term~ token that the sample data's
// terms fill in (names, breeds, dates) or a fixed value.
#include "fields/ent_config.h"
#include "fields/field_array.h"
#include "records/animal_ent.h"
#include "storage/ent.h"
#include "storage/records_from_texts.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kSampleAnimals = 30;

// Sex, breeder, owner and parents of sample animal N (row N - 1); parents are row
// numbers, 0 for none.
struct CSampleAnimalRow {
    const char* pszSex;
    const char* pszBreeder;
    const char* pszOwner;
    int nFather;
    int nMother;
};

constexpr const char* kMain = "~DomesticBreeder1Name~";
constexpr const char* kSecond = "~DomesticBreeder2Name~";
constexpr const char* kThird = "~DomesticBreeder3Name~";

const CSampleAnimalRow kRows[kSampleAnimals] = {
    {"f", kMain, kSecond, 2, 30}, {"t", kMain, kMain, 28, 23},
    {"t", kMain, kMain, 19, 16},  {"t", kMain, kMain, 0, 0},
    {"t", kMain, kMain, 15, 23},  {"t", kMain, kMain, 5, 30},
    {"t", kMain, kMain, 0, 0},    {"f", kMain, kMain, 11, 17},
    {"t", kMain, kMain, 4, 27},   {"f", kMain, kMain, 0, 0},
    {"t", kMain, kMain, 6, 1},    {"f", kMain, kThird, 14, 27},
    {"f", kMain, kMain, 0, 0},    {"t", kMain, kMain, 0, 0},
    {"t", kMain, kMain, 22, 13},  {"f", kMain, kMain, 0, 0},
    {"f", kMain, kMain, 26, 24},  {"f", kMain, kMain, 0, 0},
    {"t", kMain, kMain, 0, 0},    {"f", kMain, kMain, 15, 16},
    {"f", kMain, kThird, 0, 0},   {"t", "~ForeignBreeder2Name~", kMain, 0, 0},
    {"f", kMain, kMain, 25, 18},  {"f", kMain, kMain, 3, 29},
    {"t", kMain, kMain, 0, 0},    {"t", kMain, kMain, 3, 20},
    {"f", kMain, kMain, 0, 0},    {"t", kMain, kMain, 7, 10},
    {"f", kMain, kMain, 15, 21},  {"f", kMain, "~ForeignBreeder1Name~", 9, 12},
};

const EField kFields[] = {a_str_title,          a_str_name,         a_flag_male,        a_str_tattoo,
                          a_str_regno,          a_str_breed,        a_str_variety,      a_date_birth,
                          a_refcontact_breeder, a_refcontact_owner, a_refanimal_father, a_refanimal_mother,
                          a_strpath_picture};
constexpr int kColumns = int(std::size(kFields));

std::string Token(int nAnimal, const char* pszSuffix)
{
    std::string strToken("~animal");
    strToken += std::to_string(nAnimal);
    strToken += pszSuffix;
    strToken += "~";
    return strToken;
}

// The rows with each animal's parents before it. A parent named by a link before its own
// row would be made as a bare record by the link, and its row would then clash with it
// on the unique name and be lost.
std::vector<int> ParentsFirst()
{
    std::vector<int> order;
    std::vector<bool> placed(kSampleAnimals + 1, false), visiting(kSampleAnimals + 1, false);
    std::function<void(int)> place = [&](int nAnimal) {
        if (nAnimal == 0 || placed[size_t(nAnimal)] || visiting[size_t(nAnimal)])
            return;
        visiting[size_t(nAnimal)] = true;
        place(kRows[nAnimal - 1].nFather);
        place(kRows[nAnimal - 1].nMother);
        placed[size_t(nAnimal)] = true;
        order.push_back(nAnimal);
    };
    for (int nAnimal = 1; nAnimal <= kSampleAnimals; ++nAnimal)
        place(nAnimal);
    return order;
}

} // namespace

void CAnimalEnt::AddSampleRecords(CRegDocBase* pDoc, const CNamedStringMap* pTerms)
{
    CReg* pAnimals = pDoc != nullptr && pDoc->GetRegCount() > 1 ? pDoc->GetReg(1) : nullptr;
    if (pAnimals == nullptr)
        return;
    std::vector<std::string> texts;
    texts.reserve(size_t(kSampleAnimals * kColumns));
    for (int nAnimal : ParentsFirst()) {
        const CSampleAnimalRow& row = kRows[nAnimal - 1];
        texts.push_back(Token(nAnimal, "title"));
        texts.push_back(Token(nAnimal, "name"));
        texts.push_back(row.pszSex);
        texts.push_back(Token(nAnimal, "tattoo"));
        texts.push_back(Token(nAnimal, "regno"));
        texts.push_back(Token(nAnimal, "breed"));
        texts.push_back(Token(nAnimal, "variety"));
        texts.push_back(Token(nAnimal, "dob"));
        texts.push_back(row.pszBreeder);
        texts.push_back(row.pszOwner);
        texts.push_back(row.nFather > 0 ? Token(row.nFather, "name") : std::string());
        texts.push_back(row.nMother > 0 ? Token(row.nMother, "name") : std::string());
        // The sample picture lies in the program's folder.
        texts.push_back(nAnimal == 11 ? "~InstDir~/~animal11picture~" : "");
    }
    std::vector<const char*> pointers;
    for (const std::string& strText : texts)
        pointers.push_back(strText.c_str());
    AddRecordsFromFieldTexts(pAnimals, kFields, kColumns, pointers.data(), kSampleAnimals, nullptr, pTerms);

    // The popup columns keep the fields that some record has a value for.
    const CEntConfig* pConfig = pAnimals->GetConfig();
    CFieldArray used;
    const CRegMap& records = pAnimals->GetAllocationMap();
    for (DWORD n = records.FindNextSet(0); n < NO_RECORD; n = records.FindNextSet(n + 1)) {
        CEnt* pEnt = pAnimals->GetEnt(n);
        for (INT_PTR i = 0; pEnt != nullptr && i < pConfig->m_indexableFields.GetSize(); ++i) {
            const EField nField = pConfig->m_indexableFields.GetAt(i);
            if (!used.Contains(nField) && !pEnt->IsFieldMissing(nField))
                used.Add(nField);
        }
    }
    CRegIndexColItemArray columns;
    for (INT_PTR i = 0; i < pAnimals->m_builtInPopupColumns.GetSize(); ++i) {
        const CRegIndexColItem& column = pAnimals->m_builtInPopupColumns[i];
        if (column.m_nField == field_none || used.Contains(column.m_nField))
            columns.Add(column);
    }
    pAnimals->SetPopupColumnItems(columns);
}
