/*
 * Fills a document with invented contacts and a pedigree of up to ten generations, and separately
 * prepares an empty document ready for use. Contacts are stored first, because animals refer to
 * breeders and owners by record number. Founders without parents come next, and each later
 * generation draws its dams and sires from the animals already stored. All chance comes from one
 * seeded generator, so the order of the draws is part of the result: a draw added or moved changes
 * everything after it. A summary of what was made is counted along the way and returned.
 */
#include "tests/records/breeding_database.h"

#include "document/kn_doc.h"
#include "fields/field_ids.h"
#include "foundation/date.h"
#include "foundation/term_definitions.h"
#include "foundation/time_of_day.h"
#include "records/record_types.h"
#include "storage/ent.h"
#include "storage/reg.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// A small generator of our own (xorshift64*), so that a seed makes the same database
// with every standard library.
class CBreedingRandom {
public:
    // The state must not be zero, or the shifts in Next would give zero for ever. The constant has
    // bits set far above those that a 32-bit seed plus one can reach, so the exclusive or cannot
    // cancel it.
    explicit CBreedingRandom(unsigned nSeed) : m_nState(0x9E3779B97F4A7C15ULL ^ (std::uint64_t(nSeed) + 1)) {}

    std::uint64_t Next()
    {
        m_nState ^= m_nState >> 12;
        m_nState ^= m_nState << 25;
        m_nState ^= m_nState >> 27;
        // Only the returned value is multiplied; the state keeps the shifted bits. The product
        // wraps at 64 bits, as unsigned arithmetic does.
        return m_nState * 0x2545F4914F6CDD1DULL;
    }
    // 0 .. n-1
    int Below(int n) { return n <= 0 ? 0 : int(Next() % std::uint64_t(n)); }
    // TRUE in about nPercent cases of a hundred.
    bool Percent(int nPercent) { return Below(100) < nPercent; }
    // An index below n that favours the first ones (popular sires, busy kennels).
    int Skewed(int n)
    {
        // The top 53 bits fill a double exactly and give a value from 0 up to but not including 1.
        // Squaring pulls it towards 0: with n = 40, half of the draws have u below 0.5 and land
        // below index 10. Needs n of at least 1, since an empty range would give -1.
        const double u = double(Next() >> 11) / double(1ULL << 53);
        return std::min(n - 1, int(u * u * n));
    }
    // The array's size is taken from its type, so a table can grow or shrink without a count to
    // keep in step. Any such change alters what a given seed produces.
    template <size_t N>
    const char* Pick(const char* const (&words)[N])
    {
        return words[Below(int(N))];
    }

private:
    std::uint64_t m_nState;
};

// Repeated entries weight the draw: Mr comes up three times in eleven, and so does no title at
// all.
const char* const kTitles[] = {"Mr", "Mr", "Mr", "Mrs", "Mrs", "Ms", "Dr", "Miss", "", "", ""};
const char* const kForenames[] = {
    "John",   "Mary",   "Peter",  "Susan",  "David", "Anne",   "James",  "Helen",   "Robert", "Linda",
    "Paul",   "Carol",  "Mark",   "Ruth",   "Alan",  "Janet",  "Brian",  "Gillian", "Keith",  "Pauline",
    "Ian",    "Wendy",  "Colin",  "Sheila", "Neil",  "Alison", "Graham", "Diane",   "Trevor", "Moira",
    "Simon",  "Fiona",  "Gareth", "Brenda", "Derek", "Elaine", "Martin", "Joan",    "Roger",  "Lesley",
    "Stuart", "Yvonne", "Gordon", "Hazel",  "Clive", "Irene",  "Nigel",  "Maureen", "Barry",  "Rosemary"};
// With the ends below, 30 starts times 10 ends make 300 different surnames.
const char* const kSurnameStarts[] = {"Ash",  "Black", "Brad", "Church", "Fair",  "Green", "Hart", "Kings",
                                      "Lang", "Mill",  "Moor", "North",  "Oak",   "Pen",   "Red",  "Rush",
                                      "Shaw", "South", "Stan", "Thorn",  "Under", "Wain",  "West", "White",
                                      "Wood", "Bar",   "Cald", "Dun",    "Hol",   "Mar"};
const char* const kSurnameEnds[] = {"ford", "ley", "ton", "wood", "field", "worth", "by", "ham", "well", "more"};
// 40 starts times 20 ends make 800 different affixes before a number is needed.
const char* const kAffixStarts[] = {
    "Bracken", "Heather", "Willow", "Silver",  "Golden", "Amber",  "Raven",  "Rowan",     "Thistle", "Meadow",
    "Briar",   "Hazel",   "Cedar",  "Maple",   "Fern",   "Moss",   "Storm",  "Frost",     "Summer",  "Winter",
    "Autumn",  "Bramble", "Clover", "Juniper", "Copper", "Misty",  "Shadow", "Starlight", "Sable",   "Ivory",
    "Jasper",  "Linden",  "Marsh",  "Orchard", "Pebble", "Quarry", "Ridge",  "Saffron",   "Tansy",   "Velvet"};
const char* const kAffixEnds[] = {"field", "dale", "brook", "hill", "wood",  "croft", "mead", "lea",  "vale",  "gate",
                                  "holme", "bank", "moor",  "cote", "ridge", "haven", "glen", "well", "stone", "down"};
// Together with the second words there are 40 times 50, or 2000, names for each affix.
const char* const kGivenFirst[] = {"Amber",    "Bold",  "Bright", "Brave", "Dancing", "Dark",    "Dream",  "Early",
                                   "Fancy",    "Fire",  "Gentle", "Happy", "High",    "Lucky",   "Magic",  "Merry",
                                   "Midnight", "Misty", "Noble",  "Proud", "Quiet",   "Royal",   "Secret", "Silent",
                                   "Silver",   "Sunny", "Sweet",  "Swift", "True",    "Wild",    "Winter", "Golden",
                                   "Little",   "Lady",  "Sir",    "Star",  "Velvet",  "Crystal", "Rising", "Lone"};
const char* const kGivenSecond[] = {
    "Arrow",   "Blaze",   "Breeze", "Charm",    "Comet",   "Dancer",   "Echo",    "Fable",  "Flame",  "Glory",
    "Harmony", "Hero",    "Jewel",  "Legend",   "Melody",  "Meteor",   "Mist",    "Nova",   "Pearl",  "Phoenix",
    "Promise", "Quest",   "Rebel",  "Rhapsody", "Rose",    "Sapphire", "Shadow",  "Song",   "Spirit", "Storm",
    "Story",   "Thunder", "Tiger",  "Treasure", "Venture", "Whisper",  "Wish",    "Wonder", "Zephyr", "Dawn",
    "Diamond", "Emblem",  "Folly",  "Gambit",   "Image",   "Jester",   "Kestrel", "Lark",   "Magnet", "Nomad"};
const char* const kBreeds[] = {"Labrador Retriever", "Border Collie", "Cocker Spaniel", "Whippet",
                               "Golden Retriever",   "Beagle",        "Dachshund",      "Boxer",
                               "Shetland Sheepdog",  "Irish Setter"};
const char* const kColours[] = {"Black",     "Yellow",  "Chocolate", "Red",   "Sable",         "Blue Merle",
                                "Tricolour", "Brindle", "Fawn",      "Liver", "Black and Tan", "White"};
const char* const kCountries[] = {"United Kingdom", "United Kingdom", "United Kingdom", "Ireland",      "France",
                                  "Germany",        "Netherlands",    "Sweden",         "United States"};
const char* const kStreets[] = {"Church", "Mill", "Station", "Manor", "Park", "Victoria", "Green", "School"};
const char* const kTowns[] = {"Ashby",   "Bakewell", "Corbridge", "Dorking", "Ely",    "Frome",
                              "Glossop", "Hexham",   "Ilkley",    "Keswick", "Ludlow", "Malton"};

// What the animals need to know of a contact once its record is in the register. Its position in
// m_contacts, not its record number, is how the generator refers to it.
struct CContactMade {
    DWORD nRecord;
    std::string strAffix; // a breeder's kennel affix; empty for other contacts
    int nBreed;           // the breed a kennel keeps
};

struct CAnimalMade {
    DWORD nRecord;
    BOOL bMale;
    // The year used for reckoning, kept even when the record itself has no birth date or a partial
    // one.
    int nYear;
    // Works as a position in m_contacts too, because the breeders are the first contacts made.
    int nBreeder; // position among the breeders, -1: none
    int nBreed;
};

// A prefix and a number (built by appending: the optimiser warns wrongly about a
// literal added to a temporary string).
std::string WithNumber(const char* pszPrefix, long nNumber)
{
    std::string strText(pszPrefix);
    strText += std::to_string(nNumber);
    return strText;
}

// Makes a name fit for an address: besides lowering the case it drops the spaces, so "Silverdale
// 21" becomes "silverdale21".
std::string Lower(std::string strText)
{
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char may hold.
    std::transform(strText.begin(), strText.end(), strText.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    strText.erase(std::remove(strText.begin(), strText.end(), ' '), strText.end());
    return strText;
}

class CBreedingDatabaseGenerator {
public:
    CBreedingDatabaseGenerator(CKnDoc& doc, const CBreedingDatabaseSize& size)
        : m_doc(doc), m_size(size), m_random(size.nSeed)
    {}

    // The contacts' transaction is closed before the animals' one opens, and MakeAnimals depends
    // on the contact list and breeder count left by MakeContacts. The lists and the summary are
    // never reset, so one generator object is meant for one run.
    CBreedingDatabaseSummary Run()
    {
        m_doc.BeginTransaction(1);
        MakeContacts();
        m_doc.EndTransaction(TRUE);
        m_doc.BeginTransaction(1);
        MakeAnimals();
        m_doc.EndTransaction(TRUE);
        return m_summary;
    }

private:
    void MakeContacts()
    {
        CReg& contacts = m_doc.GetContacts();
        // Whole-number arithmetic: 200 contacts give 30 breeders, while 5 would give 0 and are
        // raised to 1.
        const int nBreeders = std::max(1, m_size.nContacts * 15 / 100);
        std::unordered_set<std::string> keys;
        std::unordered_set<std::string> affixes;
        for (int i = 0; i < m_size.nContacts; ++i) {
            std::string strTitle, strForenames, strSurname;
            // Draws again until the combination of title, forenames and surname is new. From the
            // 22nd try on, the contact's own position is added, as in "Ashford-17"; no other
            // contact can have made that surname, so the loop ends.
            for (int nTry = 0;; ++nTry) {
                strTitle = m_random.Pick(kTitles);
                strForenames = m_random.Percent(92) ? m_random.Pick(kForenames) : "";
                strSurname = std::string(m_random.Pick(kSurnameStarts)) + m_random.Pick(kSurnameEnds);
                if (nTry > 20)
                    strSurname += WithNumber("-", i);
                // The line breaks keep the three parts apart in the key. insert reports in second
                // whether the key was new.
                if (keys.insert(strSurname + "\n" + strForenames + "\n" + strTitle).second)
                    break;
            }
            // A breed is drawn for each contact, breeder or not, so the number of draws here does
            // not depend on the position.
            CContactMade made{0, "", m_random.Below(int(std::size(kBreeds)))};
            // Only the first nBreeders contacts get an affix. This is what lets a breeder's number
            // serve as an index into m_contacts.
            if (i < nBreeders) {
                for (int nTry = 0;; ++nTry) {
                    made.strAffix = std::string(m_random.Pick(kAffixStarts)) + m_random.Pick(kAffixEnds);
                    if (nTry > 20)
                        made.strAffix += WithNumber(" ", i);
                    if (affixes.insert(made.strAffix).second)
                        break;
                }
            }
            // The new record is filled in first and handed to the register by InsertEnt only when
            // its fields are complete.
            CEnt* pContact = contacts.AddNewEnt(nullptr, nullptr);
            pContact->SetTextField(c_str_title, strTitle.c_str());
            pContact->SetTextField(c_str_forename, strForenames.c_str());
            pContact->SetTextField(c_str_surname, strSurname.c_str());
            const std::string strAddress = std::to_string(1 + m_random.Below(200)) + " " + m_random.Pick(kStreets) +
                                           " Road\r\n" + m_random.Pick(kTowns);
            pContact->SetTextField(c_strmulti_addr, strAddress.c_str());
            if (m_random.Percent(75))
                pContact->SetTextField(c_str_country, m_random.Pick(kCountries));
            // The remainder is taken before the addition, so contact 3 gets 100000000 + 23757 and
            // the text 01100023757.
            if (m_random.Percent(80))
                pContact->SetTextField(c_strtel_phone, WithNumber("01", 100000000 + i * 7919 % 90000000).c_str());
            // Forename and surname are joined with a dot, as in gillian.ashford; a contact without
            // a forename uses the surname alone.
            if (m_random.Percent(55)) {
                const std::string strEmail =
                    Lower(strForenames.empty() ? strSurname : strForenames + "." + strSurname) + "@example.com";
                pContact->SetTextField(c_stremail_email, strEmail.c_str());
            }
            if (!made.strAffix.empty() && m_random.Percent(30))
                pContact->SetTextField(c_strwebsite_website,
                                       (std::string("www.") += Lower(made.strAffix) += ".example").c_str());
            // Read before InsertEnt, so that the pointer is not needed again after the record has
            // been handed over.
            made.nRecord = DWORD(pContact->GetRecordNumber());
            // Spreads the creation years evenly by position: of 100 contacts the first is stamped
            // 1990, number 50 gets 2005 and number 99 gets 2019.
            StampCreated(*pContact, 1990 + i * 30 / std::max(1, m_size.nContacts));
            contacts.InsertEnt(pContact);
            m_contacts.push_back(made);
        }
        // MakeAnimals reads the count from here to limit its choice of breeders.
        m_summary.nBreeders = nBreeders;
    }

    // Gives the update stamp the same moment as the creation stamp, so a record looks untouched
    // since it was made. Days stop at 28 to be valid in every month, and the time is a minute of
    // the day from 0 to 1439.
    void StampCreated(CEnt& ent, int nYear)
    {
        const CDate created(nYear, 1 + m_random.Below(12), 1 + m_random.Below(28));
        const CTimeOfDay time(m_random.Below(1440));
        ent.SetDateField(g_date_created, created);
        ent.SetTimeField(g_tod_created, time);
        ent.SetDateField(g_date_updated, created);
        ent.SetTimeField(g_tod_updated, time);
    }

    // A name not given yet: the breeder's affix, then two words (with a number when the
    // words are used up).
    std::string NewName(int nBreeder)
    {
        const std::string strAffix = nBreeder >= 0 ? m_contacts[size_t(nBreeder)].strAffix + " " : "";
        // The set covers the whole database, not one kennel. After eleven plain tries a random
        // number is added, which keeps the search short when a busy kennel has used up many of its
        // word pairs.
        for (int nTry = 0;; ++nTry) {
            std::string strName = strAffix + m_random.Pick(kGivenFirst) + " " + m_random.Pick(kGivenSecond);
            if (nTry > 10)
                strName += WithNumber(" ", m_random.Below(100000));
            if (m_names.insert(strName).second)
                return strName;
        }
    }

    // Writes one animal to the register and appends it to m_records. The caller can therefore take
    // the last position in m_records as the new animal's, and animal.nRecord is filled in on
    // return.
    DWORD StoreAnimal(CAnimalMade& animal, DWORD nFather, DWORD nMother, const CDate& born, int nOwner)
    {
        CReg& animals = m_doc.GetAnimals();
        CEnt* pAnimal = animals.AddNewEnt(nullptr, nullptr);
        pAnimal->SetTextField(a_str_name, NewName(animal.nBreeder).c_str());
        pAnimal->SetBOOLField(a_flag_male, animal.bMale);
        pAnimal->SetTextField(a_str_breed, kBreeds[animal.nBreed]);
        pAnimal->SetTextField(a_str_variety, m_random.Pick(kColours));
        if (m_random.Percent(3))
            pAnimal->SetTextField(a_str_title, m_random.Percent(70) ? "Ch." : "Int. Ch.");
        // The number follows the animal's position: the first is R1000000, the next R1000001.
        // Animals without one leave a gap, so no two share a number.
        if (m_random.Percent(80))
            pAnimal->SetTextField(a_str_regno, WithNumber("R", 1000000 + long(m_records.size())).c_str());
        if (!born.IsEmpty())
            pAnimal->SetDateField(a_date_birth, born);
        // An unknown parent leaves the field unset; NO_RECORD itself is not stored as a reference.
        if (nFather != NO_RECORD)
            pAnimal->SetRefField(a_refanimal_father, nFather);
        if (nMother != NO_RECORD)
            pAnimal->SetRefField(a_refanimal_mother, nMother);
        if (animal.nBreeder >= 0)
            pAnimal->SetRefField(a_refcontact_breeder, m_contacts[size_t(animal.nBreeder)].nRecord);
        if (nOwner >= 0)
            pAnimal->SetRefField(a_refcontact_owner, m_contacts[size_t(nOwner)].nRecord);
        if (m_random.Percent(5))
            pAnimal->SetTextField(g_strmulti_notes, "Hips scored.\r\nEyes clear.");
        // Founders are born before 1990 but stamped 1990, the year in which the contacts' stamps
        // begin.
        StampCreated(*pAnimal, std::max(animal.nYear, 1990));
        animal.nRecord = DWORD(pAnimal->GetRecordNumber());
        animals.InsertEnt(pAnimal);
        // Stored after nRecord has been set, because later litters copy the parents' record
        // numbers from this list.
        m_records.push_back(animal);
        return animal.nRecord;
    }

    // One roll of a hundred decides the form: 0 gives no date, 1 the year alone, 2 and 3 year and
    // month, and the rest a full date. It is called once for a founder and once for a whole
    // litter, and the counts go up per call.
    CDate BirthDate(int nYear)
    {
        const int nRoll = m_random.Below(100);
        if (nRoll < 1) {
            ++m_summary.nWithoutBirthDate;
            return CDate();
        }
        const int nMonth = 1 + m_random.Below(12);
        if (nRoll < 4) {
            ++m_summary.nPartialBirthDates;
            return nRoll < 2 ? CDate(nYear, 0, 0) : CDate(nYear, nMonth, 0);
        }
        return CDate(nYear, nMonth, 1 + m_random.Below(28));
    }

    // Builds the generations in order, each from parents in the one or two before it, so a parent
    // always has a record number before its young refer to it.
    void MakeAnimals()
    {
        constexpr int kGenerations = 10;
        const int nBreeders = m_summary.nBreeders;
        // One animal in fifty is a founder, but at least ten: 5000 animals start from 100.
        const int nFounders = std::max(10, m_size.nAnimals / 50);
        // The generations' males and females, as positions in m_records.
        std::vector<std::vector<size_t>> males(kGenerations), females(kGenerations);
        // The second condition keeps a very small database from exceeding the requested size with
        // founders alone.
        for (int i = 0; i < nFounders && int(m_records.size()) < m_size.nAnimals; ++i) {
            const int nBreeder = m_random.Skewed(nBreeders);
            CAnimalMade founder{0, m_random.Below(2) == 0, 1985 + m_random.Below(5), nBreeder,
                                m_contacts[size_t(nBreeder)].nBreed};
            StoreAnimal(founder, NO_RECORD, NO_RECORD, BirthDate(founder.nYear), nBreeder);
            (founder.bMale ? males : females)[0].push_back(m_records.size() - 1);
            ++m_summary.nWithoutFather;
            ++m_summary.nWithoutMother;
        }
        m_summary.nGenerations = 1;
        for (int nGeneration = 1; nGeneration < kGenerations && int(m_records.size()) < m_size.nAnimals;
             ++nGeneration) {
            // Shares the animals still to be made evenly among the generations left. With 5000
            // wanted and 100 founders, generation 1 runs to 100 + 4900 / 9 = 644. The last
            // generation divides by 1 and so aims at the full size.
            const int nTarget =
                int(m_records.size()) + (m_size.nAnimals - int(m_records.size())) / (kGenerations - nGeneration);
            // A reference is enough here: new pups go into the lists of the current generation, so
            // this one does not change in the loop.
            const std::vector<size_t>& dams = females[size_t(nGeneration - 1)];
            // A copy, because the males of the generation before are added to it below. Dams come
            // from the previous generation only.
            std::vector<size_t> sires = males[size_t(nGeneration - 1)];
            if (nGeneration >= 2)
                sires.insert(sires.end(), males[size_t(nGeneration - 2)].begin(), males[size_t(nGeneration - 2)].end());
            // With one sex absent nothing more can be bred, so the work ends early with fewer
            // animals than requested.
            if (dams.empty() || sires.empty())
                break;
            ++m_summary.nGenerations;
            // The target is checked between litters, so the last litter may carry a generation a
            // few animals past it; only the total size cuts a litter short.
            while (int(m_records.size()) < nTarget) {
                // Both parents are copied, not referenced: StoreAnimal appends to m_records, which
                // may move its elements while the litter is being stored.
                const CAnimalMade dam = m_records[dams[size_t(m_random.Below(int(dams.size())))]];
                const CAnimalMade sire = m_records[sires[size_t(m_random.Skewed(int(sires.size())))]];
                // The litter comes two to four years after the younger parent's birth year:
                // parents of 1987 and 1989 give 1991 to 1993.
                const int nYear = std::max(dam.nYear, sire.nYear) + 2 + m_random.Below(3);
                // Drawn once, so that the whole litter shares the same birth date, including a
                // partial or missing one.
                const CDate born = BirthDate(nYear);
                // Most litters are bred by the dam's kennel; a few by another breeder or
                // by nobody recorded.
                int nBreeder = dam.nBreeder;
                // A dam without a breeder draws anew each time, so the missing breeder is not
                // simply passed down her line.
                if (nBreeder < 0 || m_random.Percent(15))
                    nBreeder = m_random.Percent(95) ? m_random.Skewed(nBreeders) : -1;
                // A few litters have an unknown sire, fewer an unknown dam.
                const DWORD nFather = m_random.Percent(2) ? NO_RECORD : sire.nRecord;
                // Only the reference is left out. Year, breed and breeder still come from the dam
                // that was drawn.
                const DWORD nMother = m_random.Percent(1) ? NO_RECORD : dam.nRecord;
                const int nPups = 1 + m_random.Below(7);
                ++m_summary.nLitters;
                for (int nPup = 0; nPup < nPups && int(m_records.size()) < m_size.nAnimals; ++nPup) {
                    // The breeder keeps the first pup; the others go to owners, a few
                    // unrecorded.
                    int nOwner = nBreeder;
                    // Without a breeder there is nobody to keep the first pup, so it is given an
                    // owner like the others. An owner may be any contact, breeders included.
                    if (nPup > 0 || nBreeder < 0)
                        nOwner = m_random.Percent(90) ? m_random.Below(m_size.nContacts) : -1;
                    // The sire's breed is not consulted: sires are drawn from all breeds, and the
                    // pups take the dam's.
                    CAnimalMade pup{0, m_random.Below(2) == 0, nYear, nBreeder, dam.nBreed};
                    StoreAnimal(pup, nFather, nMother, born, nOwner);
                    (pup.bMale ? males : females)[size_t(nGeneration)].push_back(m_records.size() - 1);
                    // Counted for each pup, not once for the litter.
                    m_summary.nWithoutFather += nFather == NO_RECORD ? 1 : 0;
                    m_summary.nWithoutMother += nMother == NO_RECORD ? 1 : 0;
                }
            }
        }
    }

    // Held by reference, so the document must outlive the generator.
    CKnDoc& m_doc;
    CBreedingDatabaseSize m_size;
    CBreedingRandom m_random;
    CBreedingDatabaseSummary m_summary;
    std::vector<CContactMade> m_contacts;
    // Only ever appended to, which keeps the positions in the lists of males and females valid.
    std::vector<CAnimalMade> m_records;
    std::unordered_set<std::string> m_names;
};

} // namespace

CBreedingDatabaseSummary GenerateBreedingDatabase(CKnDoc& doc, const CBreedingDatabaseSize& size)
{
    // The temporary generator lives until Run has returned its summary by value; the records stay
    // behind in the document.
    return CBreedingDatabaseGenerator(doc, size).Run();
}

std::unique_ptr<CKnDoc> NewEmptyDatabase()
{
    // The terminology is shared by the whole process, so it is set up only when no map exists yet;
    // later calls go straight on.
    if (GetDefaultTerminologyMap() == nullptr) {
        InitTerminology();
        SetProductTerms();
    }
    DefineRecordTypes();
    auto pDoc = std::make_unique<CKnDoc>();
    pDoc->NotifyLoaded();
    pDoc->InitRegistersByEntityType();
    // Cleared as the last step, so that the document starts out unmodified whatever the set-up
    // before it did to the flag.
    pDoc->SetModifiedFlag(FALSE);
    return pDoc;
}
