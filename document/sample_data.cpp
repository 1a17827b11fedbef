/*
 * Builds the key and value pairs that describe a sample herd of thirty goats and the people around
 * it. Three builders return separate lists for animals, titles and contacts, and BuildSampleTerms
 * empties the caller's map and fills it with them, along with the recent years and InstDir. Only
 * the contacts depend on the country code, and only the years on today's date. Values may name
 * other keys between tildes, as ~breed2~ does, so a key that is renamed here must be renamed in
 * those values as well.
 */
#include "document/sample_data.h"

#include "foundation/date.h"
#include "foundation/date_format.h"
#include "foundation/named_string_map.h"
#include "foundation/term_expansion.h"

#include <algorithm>
#include <ctime>
#include <iterator>

namespace {

// The per-animal arrays are sized by this and indexed by animal number less one, so entry 0
// belongs to animal 1.
constexpr int kAnimals = 30;

// Entry 0 becomes the key breed1, so the numbers in the next table count from 1.
const char* const kBreeds[] = {"Guernsey", "Boer", "Black Bengal", "Chengdu Brown", "Sahelian", "Qinshan"};
const int kBreedOfAnimal[kAnimals] = {2, 1, 1, 1, 1, 4, 4, 1, 1, 3, 1, 2, 2, 3, 5,
                                      5, 4, 2, 2, 2, 3, 5, 4, 4, 4, 4, 2, 2, 2, 2};
// The same sequence as the breeds, shifted by fifteen animals: animal 1 has variety 5, the breed
// number of animal 16.
const int kVarietyOfAnimal[kAnimals] = {5, 4, 2, 2, 2, 3, 5, 4, 4, 4, 4, 2, 2, 2, 2,
                                        2, 1, 1, 1, 1, 4, 4, 1, 1, 3, 1, 2, 2, 3, 5};

// Each date of birth is the date of another animal, less 1000 days and the step's
// number: a kid is born roughly three years before the animal it is dated from.
struct CDateStep {
    // Both are animal numbers from 1 to 30. nFrom must already have a date when the step runs,
    // either as animal 11, the starting point, or from an earlier step.
    int nFrom;
    int nTo;
};
// The order matters twice over: a step relies on dates set before it, and its own number is part
// of the days subtracted, so inserting a row shifts the dates of the rows after it. When an animal
// is reached twice the later step wins. Animal 23 is first placed 3006 days before animal 11 by
// way of 6 and 5, then 3051 days before it by way of 1 and 2.
const CDateStep kDateSteps[] = {{11, 6}, {6, 5},  {5, 15}, {15, 22}, {15, 13}, {5, 23},  {23, 25}, {23, 18},
                                {6, 30}, {30, 9}, {9, 4},  {9, 27},  {30, 12}, {12, 14}, {12, 27}, {11, 1},
                                {1, 2},  {2, 28}, {28, 7}, {28, 10}, {2, 23},  {23, 25}, {23, 18}, {1, 30},
                                {30, 9}, {9, 4},  {9, 27}, {30, 12}, {12, 14}, {12, 27}};
// No step leads to these ten; together with animal 11 and the nineteen the steps reach, they make
// up the thirty. Having no date, they get no registration number either.
const int kUndated[] = {3, 8, 16, 17, 19, 20, 21, 24, 26, 29};
// Chosen by animal number modulo 6, so animal 6 takes the first entry and animal 11 the last.
const char* const kRegNoPrefixes[] = {"AB", "XY", "QV", "BD", "DA", "BW"};

// The animals' names after their kennel prefix.
const char* const kAnimalNames[kAnimals] = {
    "~myprefix~ Bramble",  "~myprefix~ Juniper", "~myprefix~ Hawthorn",
    "~myprefix~ Rowan",    "~myprefix~ Sorrel",  "~myprefix~ Yarrow",
    "~myprefix~ Fennel",   "~myprefix~ Clover",  "~myprefix~ Thistle",
    "~myprefix~ Heather",  "~myprefix~ Bracken", "~DomesticBreeder3Prefix~ Willow",
    "~myprefix~ Tansy",    "~myprefix~ Burdock", "~myprefix~ Saffron",
    "~myprefix~ Marigold", "~myprefix~ Teasel",  "~myprefix~ Poppy",
    "~myprefix~ Comfrey",  "~myprefix~ Campion", "~DomesticBreeder3Prefix~ Mallow",
    "Yarrabee Vetch",      "~myprefix~ Sedge",   "~myprefix~ Alder",
    "~myprefix~ Linden",   "~myprefix~ Quince",  "~myprefix~ Damson",
    "~myprefix~ Hazel",    "~myprefix~ Nettle",  "~myprefix~ Primrose",
};

// Animal numbers counting from 1; BuildSampleTitleTable gives these four the title CH.
const int kChampions[] = {5, 8, 11, 13};

// One person or organisation of the sample.
struct CSamplePerson {
    // The stem of the person's keys: Vet1 yields Vet1Name, Vet1Address, Vet1Phone, Vet1Email and
    // Vet1WebSite.
    const char* pszKey;
    const char* pszName; // title^forenames^surname
    // Holds no country name, since BuildSampleContactTable appends one for readers elsewhere in
    // Europe.
    const char* pszAddressUk;
    const char* pszPhoneUk; // the national number without its leading 0
    const char* pszAddressUs;
    // Complete as it stands, unlike the British number, which gets its prefix later.
    const char* pszPhoneUs;
    const char* pszEmail;
    const char* pszWebSite;
};

// An organisation leaves title and forenames empty, so its name starts with two carets and stands
// wholly in the surname part. A missing web site is an empty string, which still produces its key.
const CSamplePerson kPeople[] = {
    {"DomesticBreeder1", "Mrs^Hester^Quillfeather", "Larkspur Farm, Brindle Lane, Little Oxcombe, Wexbury, WX9 4QZ",
     "1632 960101", "Larkspur Farm, 4120 Brindle Lane, Oxcombe Falls, VT 05999", "(802) 555-0101",
     "hester@larkspur.example", "www.larkspur.example"},
    {"DomesticBreeder2", "Mr^Tobias^Fenwright", "2 Orchard Cottages, Hollin Green, Wexbury, WX3 8LT", "1632 960102",
     "18 Orchard Row, Hollin Green, VT 05998", "(802) 555-0102", "tobias@fenwright.example", ""},
    {"DomesticBreeder3", "Ms^Orla^Brackenbury", "Thornbury ~Animal~ Stud, Mill Road, Sallowford, Wexbury, WX7 2DN",
     "1632 960103", "Thornbury ~Animal~ Ranch, 77 Mill Road, Sallowford, NH 03999", "(603) 555-0103",
     "orla@thornbury.example", "www.thornbury.example"},
    {"DomesticBreeder4", "Mr^Ellis^Harrowgate", "Fold Farm, Upper Dimmock, Calderwick, CW4 6RR", "1632 960104",
     "Fold Farm, 900 Dimmock Road, Calderwick, NY 12999", "(518) 555-0104", "ellis@foldfarm.example", ""},
    {"DomesticBreeder5", "Dr^Priya^Winterbourne", "The Old Dairy, Kestle Street, Penhallow, PH2 9AW", "1632 960105",
     "The Old Dairy, 35 Kestle Street, Penhallow, ME 04999", "(207) 555-0105", "priya@olddairy.example",
     "www.olddairy.example"},
    {"Vet1", "^^Oxcombe Veterinary Practice", "14 Market Square, Little Oxcombe, Wexbury, WX9 1AB", "1632 960106",
     "14 Market Square, Oxcombe Falls, VT 05999", "(802) 555-0106", "surgery@oxcombevets.example",
     "www.oxcombevets.example"},
    {"Vet2", "Mr^Declan^Ashworth-Pryce", "Riverside Surgery, Sallowford, Wexbury, WX7 5JJ", "1632 960107",
     "Riverside Clinic, 5 River Street, Sallowford, NH 03999", "(603) 555-0107", "declan@riversidevet.example", ""},
    {"StudOwner1", "Mrs^Marguerite^Dunstable", "Greystone Barns, Cold Ashby Road, Calderwick, CW1 3PX", "1632 960108",
     "Greystone Barns, 210 Cold Ashby Road, Calderwick, NY 12999", "(518) 555-0108", "marguerite@greystone.example",
     "www.greystone.example"},
    {"Judge1", "Mr^Rupert^Ellingham", "9 Cloister Walk, Penhallow, PH1 4EE", "1632 960109",
     "9 Cloister Walk, Penhallow, ME 04999", "(207) 555-0109", "rupert@ellingham.example", ""},
    {"Club1", "^^Wexbury ~Animal~ Breeders' Club", "c/o 3 Church Row, Wexbury, WX1 1CC", "1632 960110",
     "c/o 3 Church Row, Wexbury, VT 05997", "(802) 555-0110", "secretary@wexburyclub.example",
     "www.wexburyclub.example"},
    {"Club2", "^^Northern Dairy ~Animal~ Society", "The Showground Office, Calderwick, CW2 7SS", "1632 960111",
     "The Showground Office, Calderwick, NY 12999", "(518) 555-0111", "info@northerndairy.example",
     "www.northerndairy.example"},
    {"Club3", "^^Pygmy and Miniature ~Animal~ Circle", "12 Quarry Hill, Penhallow, PH3 8QQ", "1632 960112",
     "12 Quarry Hill, Penhallow, ME 04999", "(207) 555-0112", "circle@miniatures.example", ""},
    {"ShowManager1", "Mrs^Winifred^Calloway", "Meadow View, Show Lane, Wexbury, WX5 6MV", "1632 960113",
     "Meadow View, 61 Show Lane, Wexbury, VT 05997", "(802) 555-0113", "winifred@countyshow.example",
     "www.countyshow.example"},
    {"ShowManager2", "Mr^Ambrose^Kittering", "Flat 4, 20 Parade Street, Calderwick, CW3 2PP", "1632 960114",
     "Apt 4, 20 Parade Street, Calderwick, NY 12999", "(518) 555-0114", "ambrose@kittering.example", ""},
    {"Supplier1", "^^Oxcombe Feeds and Fencing", "Unit 6, Tannery Yard, Little Oxcombe, Wexbury, WX9 7TY",
     "1632 960115", "6 Tannery Yard, Oxcombe Falls, VT 05999", "(802) 555-0115", "orders@oxcombefeeds.example",
     "www.oxcombefeeds.example"},
};

// Abroad for every user, so there is a single address and a phone number already in international
// form, and the country has a field of its own.
struct CForeignBreeder {
    const char* pszKey;
    const char* pszName;
    const char* pszAddress;
    const char* pszCountry;
    const char* pszPhone;
    const char* pszEmail;
    const char* pszWebSite;
};

const CForeignBreeder kForeignBreeders[] = {
    {"ForeignBreeder1", "Mme^Solange^Brumeval", "La Chevrerie de Brumeval, 3 chemin des Saules, 99990 Val-Ombreux",
     "France", "+33 1 99 00 12 34", "solange@brumeval.example", "www.brumeval.example"},
    {"ForeignBreeder2", "Mr^Callum^Yarrabee", "Yarrabee Downs, 40 Bottlebrush Road, Wombat Flat NSW 2999", "Australia",
     "+61 491 570 156", "callum@yarrabee.example", "www.yarrabee.example"},
};

// The telephone codes taken for Europe; the United Kingdom (44) has values of its own.
const int kEuropeanCountries[] = {43, 32, 420, 45,  358, 33,  49,  30, 36, 353, 39, 352, 389, 356,
                                  31, 47, 48,  351, 40,  421, 386, 34, 46, 41,  90, 44,  351};

// Joins number and suffix without padding: 11 and "name" give animal11name. The title table uses
// it too, which keeps the keys of both tables in one pattern.
CString AnimalKey(int nAnimal, const char* pszSuffix)
{
    CString strKey;
    strKey.Format("animal%d%s", nAnimal, pszSuffix);
    return strKey;
}

} // namespace

// Adds the general terms first, then works out all the dates, and last writes six entries for each
// animal, empty values included, so that each of those keys exists for all thirty.
CSampleEntries BuildSampleAnimalTable()
{
    CSampleEntries entries;
    for (int n = 0; n < 6; ++n) {
        CString strKey;
        strKey.Format("breed%d", n + 1);
        entries.emplace_back(strKey, kBreeds[n]);
    }
    // The animals' variety values refer to these keys, as ~variety5~ does for animal 1.
    for (int n = 1; n <= 6; ++n) {
        CString strKey;
        strKey.Format("variety%d", n);
        entries.emplace_back(strKey, "");
    }
    // The species word in singular and plural, each with a small and a capital initial, because
    // the sample texts pick the form by the spelling of the key, as ~Animal~ does in some
    // addresses.
    const char* const kSpecies[][2] = {{"animal", "goat"}, {"Animal", "Goat"},   {"child", "kid"},
                                       {"Child", "Kid"},   {"children", "kids"}, {"Children", "Kids"}};
    for (const auto& species : kSpecies)
        entries.emplace_back(species[0], species[1]);
    entries.emplace_back("myprefix", "Larkspur");
    entries.emplace_back("blankprefix", "");
    entries.emplace_back("DomesticBreeder3Prefix", "Thornbury");
    entries.emplace_back("animal11picture", "SamplePictures/SampleGoat.qgf");

    // One element more than there are animals, so that the animal number is the index directly.
    CDate dates[kAnimals + 1];
    // The only date given outright; every other one is counted back from it, so the births do not
    // move with today's date.
    dates[11] = CDate(2012, 4, 11);
    for (int i = 0; i < int(std::size(kDateSteps)); ++i) {
        CDate date = dates[kDateSteps[i].nFrom];
        // Step 0 puts animal 6 1000 days before animal 11, and step 1 puts animal 5 1001 days
        // before animal 6, so 2001 before animal 11. Subtracting from a copy leaves the source
        // animal's date as it was for later steps.
        dates[kDateSteps[i].nTo] = date.SubtractDays(1000 + i);
    }
    for (int nUndated : kUndated)
        dates[nUndated] = CDate();

    for (int nAnimal = 1; nAnimal <= kAnimals; ++nAnimal) {
        const CDate& date = dates[nAnimal];
        CString strBreed, strVariety, strRegNo, strTattoo;
        strBreed.Format("~breed%d~", kBreedOfAnimal[nAnimal - 1]);
        strVariety.Format("~variety%d~", kVarietyOfAnimal[nAnimal - 1]);
        // The number is padded to six digits after the prefix: animal 11 gets BW 000011. Undated
        // animals keep an empty string.
        if (!date.IsEmpty())
            strRegNo.Format("%s %06d", kRegNoPrefixes[nAnimal % 6], nAnimal);
        if (nAnimal == 8)
            strTattoo = "LKS 0812";
        else if (nAnimal == 11)
            strTattoo = "LKS 1104";
        entries.emplace_back(AnimalKey(nAnimal, "name"), kAnimalNames[nAnimal - 1]);
        entries.emplace_back(AnimalKey(nAnimal, "breed"), strBreed);
        entries.emplace_back(AnimalKey(nAnimal, "variety"), strVariety);
        entries.emplace_back(AnimalKey(nAnimal, "tattoo"), strTattoo);
        entries.emplace_back(AnimalKey(nAnimal, "regno"), strRegNo);
        entries.emplace_back(AnimalKey(nAnimal, "dob"), date.IsEmpty() ? CString() : FormatDate(date, "dd/mm/yyyy"));
    }
    return entries;
}

// Every animal gets a title key, so a text that uses one finds it for animals without a title too.
CSampleEntries BuildSampleTitleTable()
{
    CSampleEntries entries;
    for (int nAnimal = 1; nAnimal <= kAnimals; ++nAnimal) {
        const BOOL bChampion = std::find(std::begin(kChampions), std::end(kChampions), nAnimal) != std::end(kChampions);
        entries.emplace_back(AnimalKey(nAnimal, "title"), bChampion ? "CH" : "");
    }
    return entries;
}

// Picks one of three forms for each person from the telephone country code: British for 44,
// British with international details for the listed European codes, American for everything else.
// Code 61, for example, gets the American form.
CSampleEntries BuildSampleContactTable(int nCountry)
{
    const BOOL bBritish = nCountry == 44;
    // 44 is in the list as well, so it has to be ruled out first to keep its national form.
    const BOOL bEuropean = !bBritish && std::find(std::begin(kEuropeanCountries), std::end(kEuropeanCountries),
                                                  nCountry) != std::end(kEuropeanCountries);
    const BOOL bAmerican = !bBritish && !bEuropean;
    CSampleEntries entries;
    // Follows the addresses and not the user: European readers see British contacts, so their
    // domestic country is the United Kingdom.
    entries.emplace_back("DomesticCountry", bAmerican ? "United States" : "United Kingdom");
    // These entries are the same for every country code.
    for (const CForeignBreeder& breeder : kForeignBreeders) {
        const CString strKey = breeder.pszKey;
        entries.emplace_back(strKey + "Name", breeder.pszName);
        entries.emplace_back(strKey + "Address", breeder.pszAddress);
        entries.emplace_back(strKey + "Country", breeder.pszCountry);
        entries.emplace_back(strKey + "Phone", breeder.pszPhone);
        entries.emplace_back(strKey + "Email", breeder.pszEmail);
        entries.emplace_back(strKey + "WebSite", breeder.pszWebSite);
    }
    for (const CSamplePerson& person : kPeople) {
        const CString strKey = person.pszKey;
        CString strAddress = bAmerican ? person.pszAddressUs : person.pszAddressUk;
        CString strPhone;
        if (bAmerican)
            strPhone = person.pszPhoneUs;
        else if (bEuropean) {
            // A British number starting 1632 becomes +44 1632 here and 01632 in the national form
            // below, which is why the table stores it without either prefix.
            strAddress += ", United Kingdom";
            strPhone = CString("+44 ") + person.pszPhoneUk;
        } else
            strPhone = CString("0") + person.pszPhoneUk;
        entries.emplace_back(strKey + "Name", person.pszName);
        entries.emplace_back(strKey + "Address", strAddress);
        entries.emplace_back(strKey + "Phone", strPhone);
        entries.emplace_back(strKey + "Email", person.pszEmail);
        entries.emplace_back(strKey + "WebSite", person.pszWebSite);
    }
    return entries;
}

// Replaces whatever the map held. Each list goes through the same lambda, which passes every value
// through ExpandTerms before storing it.
void BuildSampleTerms(CNamedStringMap& terms, int nCountry)
{
    terms.RemoveAll();
    // The table is sized while the map is still empty, as an MFC map requires. About 325 entries
    // follow, so 1009 slots keep the chains short.
    terms.InitHashTable(1009);
    const auto add = [&](const CSampleEntries& entries) {
        for (const auto& [strKey, strValue] : entries) {
            CString strExpanded;
            // This pass is given '!' for both of its last arguments, whereas the tables write
            // their references with tildes.
            ExpandTerms(strValue, strExpanded, nullptr, nullptr, '!', '!');
            terms.SetAt(strKey, strExpanded);
        }
    };
    CDate today;
    today.SetToday();
    CSampleEntries years;
    // Y1 is last year and Y4 four years back, so texts that use them stay recent whenever the
    // sample is built.
    for (int n = 1; n <= 4; ++n) {
        CString strKey, strYear;
        strKey.Format("Y%d", n);
        strYear.Format("%04d", today.m_nYear - n);
        years.emplace_back(strKey, strYear);
    }
    add(years);
    add(BuildSampleContactTable(nCountry));
    add(BuildSampleAnimalTable());
    add(BuildSampleTitleTable());
    // The value is fetched by expanding the term of the same name, then added as a list of one so
    // that it takes the same route as the rest.
    add({{"InstDir", ExpandTermsText("~InstDir~")}});
}
