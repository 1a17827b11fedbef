/*
 * Supplies the program's wording for its terms (a Father is a "Sire", a Child a "Pup") and keeps
 * the list of terms the user may reword. InitTerminology enters the built-in values into the live
 * term map, records the definable ones in parallel arrays, lays the user's stored values over them
 * and keeps a copy of the defaults to compare with. SetProductTerms and SetWordingTerms have to
 * run before it, because it records values as they stand and the registry path contains ~AppDir~.
 * Afterwards a change in g_aTermValues takes effect through ReapplyDefinedTerms and is stored by
 * LoadOrSaveUserTerminology(FALSE).
 */
#include "foundation/term_definitions.h"

#include "foundation/registry_key.h"
#include "foundation/term_expansion.h"
#include "platform/core/file_system.h"

#include <cctype>
#include <cstring>

// These five arrays are parallel: index i describes one definable term in all of them. DefineTerm
// adds one element to each, and anything that inserts, removes or sorts entries has to treat all
// five alike.
CStringArray g_aTermTokens;
// The value in force for each term, the user's or the default. Changing an element does not alter
// the live term map; ReapplyDefinedTerms carries it over.
CStringArray g_aTermValues;
CStringArray g_aTermDescriptions;
CStringArray g_aTermHelpTexts;
// Passed back to SetTerm whenever the term is entered again, so that it keeps the same choice
// about case variants.
CUIntArray g_aTermVariantFlags;

// Part of the registry path in LoadOrSaveUserTerminology. With another name here, terms that users
// have already stored would no longer be found.
const char* const g_szMakerName = "Dralec Technologies Ltd";

namespace {

// The defaults that the user's values are compared with, owned here. It is null until
// InitTerminology has copied the live map, so code that reads it has to test for null.
CNamedStringMap* s_pDefaultTerminologyMap = nullptr;

// Terms whose value is the token itself with a blank before each inner word
// ("AscendingOrder" is "Ascending Order", "DNAProfile" is "DNA Profile").
const char* const s_aszSpelledTokens[] = {
    "Litter",
    "Variety",
    "DateOfBirth",
    "DOB",
    "Birth",
    "Born",
    "Breed",
    "Breeds",
    "Done",
    "Entire",
    "Neuter",
    "Height",
    "Weight",
    "Length",
    "Cage",
    "Animal",
    "Animals",
    "Active",
    "Actual",
    "Address",
    "All",
    "Alternative",
    "Ancestor",
    "Ancestors",
    "AscendingOrder",
    "Attributes",
    "Autodelete",
    "Average",
    "Away",
    "Background",
    "Balance",
    "BasedOn",
    "Body",
    "Both",
    "Bred",
    "BredBy",
    "Breeder",
    "Breeders",
    "Category",
    "Certificate",
    "Code",
    "Common",
    "CommonAncestors",
    "Compact",
    "Contact",
    "Count",
    "Country",
    "Created",
    "CreatedAt",
    "CreatedOn",
    "Date",
    "Deduplicated",
    "Default",
    "DescendingOrder",
    "Descendant",
    "Descendants",
    "Description",
    "Division",
    "DNAProfile",
    "Either",
    "Email",
    "Expected",
    "Fax",
    "Fee",
    "Female",
    "Females",
    "Filename",
    "First",
    "For",
    "ForBreeding",
    "Format",
    "Found",
    "Full",
    "FullName",
    "TitledName",
    "TitledNames",
    "GenderAsAnAncestor",
    "Gene",
    "Genes",
    "Generation",
    "Generations",
    "Group",
    "Half",
    "HighlightStyle",
    "History",
    "Homozygosity",
    "InRespectOf",
    "Inbreeding",
    "InbreedingCoefficient",
    "InbreedingLock",
    "Initials",
    "Interval",
    "Location",
    "Male",
    "Males",
    "Miscellaneous",
    "Name",
    "None",
    "Notes",
    "Num",
    "Number",
    "Occurrence",
    "Occurrences",
    "Of",
    "Offspring",
    "Other",
    "Owned",
    "OwnedBy",
    "Owner",
    "Owners",
    "Pedigree",
    "Permutations",
    "Phone",
    "Picture",
    "Present",
    "Probability",
    "Range",
    "Record",
    "Repeat",
    "RepeatPeriod",
    "Registration",
    "Result",
    "Sex",
    "Sibling",
    "Siblings",
    "Side",
    "ShowMissingAncestorsAs",
    "Signed",
    "SortedBy",
    "Source",
    "Status",
    "Standard",
    "StudBook",
    "Summary",
    "Temperament",
    "TheoreticalMaximum",
    "Time",
    "TimeEntered",
    "To",
    "Type",
    "Unique",
    "Unknown",
    "Updated",
    "User",
    "UserDefined",
    "Web",
    "Where",
    "Wins",
};

// Every entry must begin with "Country_", because InitTerminology skips exactly 8 characters
// before spelling out the rest: "Country_NewZealand" gives "New Zealand". The full token, prefix
// included, remains the term's name.
const char* const s_aszCountryTokens[] = {
    "Country_Israel",      "Country_Japan",        "Country_Mexico",     "Country_NewZealand",    "Country_Canada",
    "Country_Australia",   "Country_Austria",      "Country_Belgium",    "Country_CzechRepublic", "Country_Denmark",
    "Country_Finland",     "Country_France",       "Country_Germany",    "Country_Greece",        "Country_Hungary",
    "Country_Ireland",     "Country_Italy",        "Country_Luxembourg", "Country_Malta",         "Country_Netherlands",
    "Country_Norway",      "Country_Poland",       "Country_Portugal",   "Country_Romania",       "Country_Spain",
    "Country_Sweden",      "Country_Switzerland",  "Country_Turkey",     "Country_UnitedKingdom", "Country_Russia",
    "Country_SouthAfrica", "Country_UnitedStates",
};

// A built-in term whose value cannot be derived from its token. The value may contain ~token~
// references; they are expanded when the row is entered, so they see only what has been set by
// then.
struct TERM_ROW {
    const char* pszToken;
    const char* pszValue;
};

// Rows applied in order; where a token appears twice the later row wins
// ("~AnimalTitle~" keeps the value of the earlier row).
const TERM_ROW s_aBuiltInTerms[] = {
    {"Father", "Sire"},
    {"Fathers", "Sires"},
    {"OfTheFather", "Sire's"},
    {"Mother", "Dam"},
    {"Mothers", "Dams"},
    {"OfTheMother", "Dam's"},
    {"Aanimal", "An animal"},
    // The generic breeder's words for the young; a breeder of other kinds names them in
    // the terminology ("Kid", "Foal", "Puppy").
    {"Child", "Pup"},
    {"Children", "Pups"},
    {"Achild", "A pup"},
    {"Tattoo", "Tattoo/Tag"},
    {"Tattoo", "Microchip"},
    {"MaleAnimal", "Male"},
    {"MaleAnimalLetter", "M"},
    {"MaleAnimals", "Males"},
    {"MaleAnimalsLetter", "M"},
    {"FemaleAnimal", "Female"},
    {"FemaleAnimalLetter", "F"},
    {"FemaleAnimals", "Females"},
    {"FemaleAnimalsLetter", "F"},
    {"EntireLetter", "E"},
    {"NeuterLetter", "N"},
    {"Neuteredorspayed", "Neutered/Spayed"},
    {"Neuteringorspaying", "Neutering/Spaying"},
    {"ext", "gzk"},
    {"AnimalTitle", "Title"},
    {"AnimalTitle", "~AnimalTitle~"},
    {"AnimalTitles", "Titles"},
    {"AnimalTitleCompact", "Title"},
    {"AnimalTitlesCompact", "Titles"},
    {"Alternate", "Alternative"},
    {"ShortAlternate", "Alt."},
    {"ShortAlternative", "Alt."},
    {"ancestorsfound", "ancestors found"},
    {"BreederOrBreeders", "Breeder(s)"},
    {"AdditionalCountries", "-"},
    {"FemaleLetter", "F"},
    {"FemalesLetter", "F"},
    {"ShortGeneration", "Gen"},
    {"VeryShortGeneration", "G"},
    {"ShortGenerations", "Gens"},
    {"VeryShortGenerations", "G's"},
    {"generationswerefull", "generations were full"},
    {"HighlightStyle_Concise", "Style"},
    {"HomPercent", "Hom"},
    {"ShortInbreedingCoefficient", "Inbreeding"},
    {"InbreedPercent", "Inbreed"},
    {"LastUpdated", "Record Last Updated"},
    {"LastUpdatedAt", "Record Last Updated At"},
    {"LastUpdatedOn", "Record Last Updated On"},
    {"MaleLetter", "M"},
    {"MalesLetter", "M"},
    {"ShortMiscellaneous", "Misc."},
    {"mostdistantancestorfoundat", "most distant ancestor found at"},
    {"ShortNumber", "No."},
    {"NonStandard", "Non-Standard"},
    {"notgiven", "not given"},
    {"OwnerOrOwners", "Owner(s)"},
    {"ShortRegistration", "Reg."},
    {"RegistrationNo", "Registration No."},
    {"ShortRegistrationNo", "Reg. No."},
    {"SexLinkPercent", "Sex Link"},
    {"ContactTitle", "Title"},
    {"ContactTitles", "Titles"},
    {"WebSite", "Website"},
    {"Months", "January,February,March,April,May,June,July,August,September,October,November,December"},
    {"MonthsAbbrev", "Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec"},
    {"Weekdays", "Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday"},
    {"WeekdaysAbbrev", "Sun,Mon,Tue,Wed,Thu,Fri,Sat"},
    {"PedigreeCertification", "I certify that this pedigree is correct to the best of my knowledge"},
};

// The user-definable terms in definition order. Flag 0: no case variants.
struct TERM_DEFINITION {
    // Should have a value in the live map before the entry is processed, because the row itself
    // carries none: DefineCurrentTerm reads the value by expanding ~token~.
    const char* pszToken;
    // Only bit 0 is used. It goes to SetTerm and is then kept in g_aTermVariantFlags.
    UINT nFlags;
    // Text for the user, which may contain ~token~ references. When null, the term's own value
    // serves as its description.
    const char* pszDescription;
    // When null, a token that begins with "Country_" gets a generated sentence and any other token
    // gets an empty help text.
    const char* pszHelp;
};

// The order here becomes the order of the parallel arrays, and so decides the index that
// FindDefinedTerm returns. A new row also needs a value from one of the tables above, from
// SetWordingTerms or from SetProductTerms: "Colour", for instance, has no built-in row and gets
// its value from the wording pairs.
const TERM_DEFINITION s_aTermDefinitions[] = {
    {"Animal", 1, nullptr, nullptr},
    {"Animals", 1, nullptr, nullptr},
    {"Aanimal", 1, nullptr, nullptr},
    {"Child", 1, nullptr, nullptr},
    {"Children", 1, nullptr, nullptr},
    {"Achild", 1, nullptr, nullptr},
    {"Father", 1, nullptr, nullptr},
    {"Fathers", 1, nullptr, nullptr},
    {"OfTheFather", 1, nullptr, nullptr},
    {"Mother", 1, nullptr, nullptr},
    {"Mothers", 1, nullptr, nullptr},
    {"OfTheMother", 1, nullptr, nullptr},
    {"MaleAnimal", 1, "Male ~animal~", nullptr},
    {"MaleAnimalLetter", 1, "Male ~animal~ (single letter)", nullptr},
    {"MaleAnimals", 1, "Male ~animals~", nullptr},
    {"MaleAnimalsLetter", 1, "~MaleAnimals~ (single letter)", nullptr},
    {"FemaleAnimal", 1, "Female ~animal~", nullptr},
    {"FemaleAnimalLetter", 1, "Female ~animal~ (single letter)", nullptr},
    {"FemaleAnimals", 1, "Female ~animals~", nullptr},
    {"FemaleAnimalsLetter", 1, "~FemaleAnimals~ (single letter)", nullptr},
    {"Neuter", 1, nullptr, nullptr},
    {"NeuterLetter", 1, "~Neuter~ (single letter)", nullptr},
    {"Entire", 1, nullptr, nullptr},
    {"EntireLetter", 1, "~Entire~ (single letter)", nullptr},
    {"Litter", 1, nullptr, nullptr},
    {"Birth", 1, nullptr, nullptr},
    {"DateOfBirth", 1, "~DateOfBirth~ (long form)", nullptr},
    {"DOB", 1, "~DateOfBirth~ (concise form)", nullptr},
    {"Born", 1, nullptr, nullptr},
    {"Breed", 1, nullptr, nullptr},
    {"Breeds", 1, nullptr, nullptr},
    {"Tattoo", 1, nullptr, nullptr},
    {"Height", 1, nullptr, nullptr},
    {"Weight", 1, nullptr, nullptr},
    {"Length", 1, nullptr, nullptr},
    {"Points", 1, nullptr, nullptr},
    {"Cattery", 1, nullptr, nullptr},
    {"Catteries", 1, nullptr, nullptr},
    // The country entries get their help text from the country's name.
    {"Country_Mexico", 0, nullptr, nullptr},
    {"Country_NewZealand", 0, nullptr, nullptr},
    {"Country_Canada", 0, nullptr, nullptr},
    {"Country_Australia", 0, nullptr, nullptr},
    {"Country_Austria", 0, nullptr, nullptr},
    {"Country_Belgium", 0, nullptr, nullptr},
    {"Country_CzechRepublic", 0, nullptr, nullptr},
    {"Country_Denmark", 0, nullptr, nullptr},
    {"Country_Finland", 0, nullptr, nullptr},
    {"Country_France", 0, nullptr, nullptr},
    {"Country_Germany", 0, nullptr, nullptr},
    {"Country_Greece", 0, nullptr, nullptr},
    {"Country_Hungary", 0, nullptr, nullptr},
    {"Country_Ireland", 0, nullptr, nullptr},
    {"Country_Italy", 0, nullptr, nullptr},
    {"Country_Luxembourg", 0, nullptr, nullptr},
    {"Country_Malta", 0, nullptr, nullptr},
    {"Country_Netherlands", 0, nullptr, nullptr},
    {"Country_Norway", 0, nullptr, nullptr},
    {"Country_Poland", 0, nullptr, nullptr},
    {"Country_Portugal", 0, nullptr, nullptr},
    {"Country_Romania", 0, nullptr, nullptr},
    {"Country_Spain", 0, nullptr, nullptr},
    {"Country_Sweden", 0, nullptr, nullptr},
    {"Country_Switzerland", 0, nullptr, nullptr},
    {"Country_Turkey", 0, nullptr, nullptr},
    {"Country_UnitedKingdom", 0, nullptr, nullptr},
    {"Country_Russia", 0, nullptr, nullptr},
    {"Country_SouthAfrica", 0, nullptr, nullptr},
    {"Country_UnitedStates", 0, nullptr, nullptr},
    {"AdditionalCountries", 0, "Additional Countries", "Additional country names"},
    {"Active", 1, nullptr, nullptr},
    {"Actual", 1, nullptr, nullptr},
    {"Address", 1, nullptr, nullptr},
    {"All", 1, nullptr, nullptr},
    {"AllAncestors", 1, nullptr, nullptr},
    {"Alternative", 1, nullptr, nullptr},
    {"ShortAlternative", 1, nullptr, nullptr},
    {"Amount", 1, nullptr, nullptr},
    {"Ancestor", 1, nullptr, nullptr},
    {"Ancestors", 1, nullptr, nullptr},
    {"AncestorsAnalysis", 1, nullptr, nullptr},
    {"ancestorsfound", 0, nullptr, "As in '4 ancestors found'"},
    {"AscendingOrder", 1, nullptr, nullptr},
    {"DescendingOrder", 1, nullptr, nullptr},
    {"Assumed", 1, nullptr, nullptr},
    {"Attributes", 1, nullptr, nullptr},
    {"Autodelete", 1, nullptr, nullptr},
    {"Average", 1, nullptr, nullptr},
    {"Away", 1, nullptr, "As in '5 generations away'"},
    {"Background", 1, nullptr, nullptr},
    {"BasedOn", 1, nullptr, nullptr},
    {"BloodPercent", 1, nullptr, "As in Blood%"},
    {"BloodType", 1, nullptr, nullptr},
    {"Both", 1, nullptr, nullptr},
    {"Bred", 1, nullptr, nullptr},
    {"BredBy", 1, nullptr, nullptr},
    {"Breeder", 1, nullptr, nullptr},
    {"Breeders", 1, nullptr, nullptr},
    {"BreederOrBreeders", 1, nullptr, nullptr},
    {"Category", 1, nullptr, nullptr},
    {"Certificate", 1, nullptr, "As in pedigree"},
    {"closestas", 0, nullptr, "As in closest generation"},
    {"ClosestAncestor", 1, nullptr, nullptr},
    {"ClosestDescendant", 1, nullptr, nullptr},
    {"ClosestGeneration", 1, nullptr, nullptr},
    {"Colour", 1, nullptr, nullptr},
    {"Colours", 1, nullptr, nullptr},
    {"Code", 1, nullptr, nullptr},
    {"Common", 1, nullptr, nullptr},
    {"CommonAncestors", 1, nullptr, nullptr},
    {"Compact", 1, nullptr, nullptr},
    {"Computed", 1, nullptr, nullptr},
    {"Contact", 1, nullptr, nullptr},
    {"Count", 1, nullptr, nullptr},
    {"Country", 1, nullptr, nullptr},
    {"Created", 1, nullptr, nullptr},
    {"CreatedAt", 1, nullptr, nullptr},
    {"CreatedOn", 1, nullptr, nullptr},
    {"Date", 1, nullptr, nullptr},
    {"Deduplicated", 1, nullptr, nullptr},
    {"Done", 1, nullptr, nullptr},
    {"Default", 1, nullptr, nullptr},
    {"Descendant", 1, nullptr, nullptr},
    {"Descendants", 1, nullptr, nullptr},
    {"DescendantsAnalysis", 1, nullptr, nullptr},
    {"DescendantsListing", 1, nullptr, nullptr},
    {"Description", 1, nullptr, nullptr},
    {"DNAProfile", 1, nullptr, nullptr},
    {"Either", 1, nullptr, nullptr},
    {"Email", 1, nullptr, nullptr},
    {"Estimate", 1, nullptr, nullptr},
    {"Estimated", 1, nullptr, nullptr},
    {"Expected", 1, nullptr, nullptr},
    {"Fax", 1, nullptr, nullptr},
    {"Female", 1, "Female sex", nullptr},
    {"Females", 1, "Female sex (plural)", nullptr},
    {"FemaleLetter", 1, "Female sex (single letter)", nullptr},
    {"FemalesLetter", 1, "Female sex (single letter) (plural)", nullptr},
    {"Filename", 1, nullptr, nullptr},
    {"First", 1, nullptr, nullptr},
    {"For", 1, nullptr, nullptr},
    {"ForBreeding", 1, nullptr, nullptr},
    {"Forename", 1, nullptr, nullptr},
    {"Forenames", 1, nullptr, nullptr},
    {"Found", 1, nullptr, nullptr},
    {"Frequency", 1, nullptr, nullptr},
    {"Frequencies", 1, nullptr, nullptr},
    {"Full", 1, nullptr, nullptr},
    {"FullName", 1, nullptr, nullptr},
    {"AnimalTitle", 1, nullptr, nullptr},
    {"AnimalTitles", 1, nullptr, nullptr},
    {"TitledName", 1, nullptr, nullptr},
    {"TitledNames", 1, nullptr, nullptr},
    {"GenderAsAnAncestor", 1, nullptr, nullptr},
    {"Generation", 1, nullptr, nullptr},
    {"ShortGeneration", 1, nullptr, nullptr},
    {"VeryShortGeneration", 1, nullptr, nullptr},
    {"Generations", 1, nullptr, nullptr},
    {"ShortGenerations", 1, nullptr, nullptr},
    {"VeryShortGenerations", 1, nullptr, nullptr},
    {"generationswerefull", 0, nullptr, "As in '10 generations were full'"},
    {"Half", 1, nullptr, "As in 'half sibling'"},
    {"History", 1, nullptr, nullptr},
    {"Homozygous", 1, nullptr, nullptr},
    {"HomPercent", 1, nullptr, "As in Hom%"},
    {"Homozygosity", 1, nullptr, nullptr},
    {"InRespectOf", 1, nullptr, nullptr},
    {"Inbreeding", 1, nullptr, nullptr},
    {"InbreedingCoefficient", 1, nullptr, nullptr},
    {"ShortInbreedingCoefficient", 1, nullptr, nullptr},
    {"InbreedPercent", 1, nullptr, "As in Inbreed%"},
    {"Initials", 1, nullptr, "As in ~Forenames~/Initials"},
    {"Intermediate", 1, nullptr, nullptr},
    {"Interval", 1, nullptr, nullptr},
    {"LastUpdated", 1, nullptr, nullptr},
    {"LastUpdatedOn", 1, nullptr, nullptr},
    {"LastUpdatedAt", 1, nullptr, nullptr},
    {"Male", 1, "Male sex", nullptr},
    {"Males", 1, "Male sex (plural)", nullptr},
    {"MaleLetter", 1, "Male sex (single letter)", nullptr},
    {"MalesLetter", 1, "Male sex (single letter) (plural)", nullptr},
    {"Miscellaneous", 1, nullptr, nullptr},
    {"ShortMiscellaneous", 1, nullptr, nullptr},
    {"Mobile", 1, nullptr, "As in mobile/cell phone"},
    {"Months", 1, "Month names", "The full names of the 12 months, separated by commas"},
    {"MonthsAbbrev", 1, "Month names (concise form)", "Abbreviated names of the 12 months, separated by commas"},
    {"mostdistantancestorfoundat", 0, nullptr, "As in 'most distant ancestor found at 6 generations'"},
    {"Name", 1, nullptr, nullptr},
    {"ShortNumber", 1, nullptr, nullptr},
    {"None", 1, nullptr, nullptr},
    {"Notes", 1, nullptr, nullptr},
    {"notgiven", 0, nullptr, "As in 'Picture 1 not given'"},
    {"Number", 1, nullptr, nullptr},
    {"Occurrence", 1, nullptr, nullptr},
    {"Occurrences", 1, nullptr, nullptr},
    {"Of", 1, nullptr, nullptr},
    {"Offspring", 1, nullptr, nullptr},
    {"Organisation", 1, nullptr, nullptr},
    {"Organisations", 1, nullptr, nullptr},
    {"Other", 1, nullptr, nullptr},
    {"Owned", 1, nullptr, nullptr},
    {"OwnedBy", 1, nullptr, nullptr},
    {"Owner", 1, nullptr, nullptr},
    {"Owners", 1, nullptr, nullptr},
    {"OwnerOrOwners", 1, nullptr, nullptr},
    {"Pedigree", 1, nullptr, nullptr},
    {"PedigreeCertification", 0, "Pedigree certification",
     "This is the text that is displayed beneath a pedigree to where the breeder signs to certify the pedigree is "
     "true."},
    {"Phone", 1, nullptr, nullptr},
    {"Picture", 1, nullptr, nullptr},
    {"Present", 1, nullptr, nullptr},
    {"Probability", 1, nullptr, nullptr},
    {"Range", 1, nullptr, nullptr},
    {"Record", 1, nullptr, nullptr},
    {"Repeat", 1, nullptr, nullptr},
    {"RepeatPeriod", 1, nullptr, nullptr},
    {"Registration", 1, nullptr, nullptr},
    {"ShortRegistration", 1, nullptr, nullptr},
    {"RegistrationNo", 1, nullptr, nullptr},
    {"ShortRegistrationNo", 1, nullptr, nullptr},
    {"Result", 1, nullptr, nullptr},
    {"ReversePedigree", 1, nullptr, nullptr},
    {"Sex", 1, nullptr, nullptr},
    {"SexLinkPercent", 1, nullptr, "As in Sex Link%"},
    {"Sibling", 1, nullptr, nullptr},
    {"Siblings", 1, nullptr, nullptr},
    {"Side", 1, nullptr, "As in Sire Side"},
    {"ShowMissingAncestorsAs", 1, nullptr, nullptr},
    {"Signed", 1, nullptr, nullptr},
    {"SortedBy", 1, nullptr, nullptr},
    {"Source", 1, nullptr, nullptr},
    {"Standard", 1, nullptr, nullptr},
    {"Status", 1, nullptr, "As in ~Neuter~, ~Entire~"},
    {"StudBook", 1, nullptr, "As in Stud Book Number"},
    {"StudOwner", 1, nullptr, nullptr},
    {"Suffix", 1, nullptr, nullptr},
    {"Summary", 1, nullptr, nullptr},
    {"Surname", 1, nullptr, nullptr},
    {"Surnames", 1, nullptr, nullptr},
    {"TheoreticalMaximum", 1, nullptr, nullptr},
    {"Time", 1, nullptr, nullptr},
    {"TimeEntered", 1, nullptr, nullptr},
    {"ContactTitle", 1, nullptr, "As in contact title e.g. Mr"},
    {"ContactTitles", 1, nullptr, "Plural form of contact title"},
    {"TitledName", 1, nullptr, nullptr},
    {"To", 1, nullptr, nullptr},
    {"TrialMating", 1, nullptr, nullptr},
    {"TrialMatings", 1, nullptr, nullptr},
    {"Unique", 1, nullptr, nullptr},
    {"Unknown", 1, nullptr, nullptr},
    {"Updated", 1, nullptr, nullptr},
    {"User", 1, nullptr, "As in User Defined"},
    {"UserDefined", 1, nullptr, nullptr},
    {"Variety", 1, nullptr, nullptr},
    {"Vet", 1, nullptr, nullptr},
    {"Web", 1, nullptr, nullptr},
    {"WebSite", 1, nullptr, nullptr},
    {"Weekdays", 1, "Days of the week", "The seven days of the week starting with Sunday, separated by commas."},
    {"WeekdaysAbbrev", 1, "Days of the week (concise form)",
     "Abbreviated form of the seven days of the week starting with Sunday, separated by commas."},
    {"Where", 1, nullptr, nullptr},
    {"Wins", 1, nullptr, nullptr},
    // Gen0Names to Gen7Names follow, built in InitTerminology.
};

// The first column is both the token and the British wording, the second is the American wording.
// Each inflected form needs its own row, since nothing derives "Colours" from "Colour". Some pairs
// are different words and not just spellings, such as "Surname" and "Last Name".
const char* const s_aszWordingPairs[][2] = {
    {"Colour", "Color"},
    {"Colours", "Colors"},
    {"Colouring", "Coloring"},
    {"Coloured", "Colored"},
    {"Favourite", "Favorite"},
    {"Favour", "Favor"},
    {"Optimise", "Optimize"},
    {"Optimised", "Optimized"},
    {"Optimisation", "Optimization"},
    {"Organise", "Organize"},
    {"Organised", "Organized"},
    {"Organising", "Organizing"},
    {"Organisations", "Organizations"},
    {"Organisation", "Organization"},
    {"Prioritise", "Prioritize"},
    {"Prioritised", "Prioritized"},
    {"Initialise", "Initialize"},
    {"Initialises", "Initializes"},
    {"Initialised", "Initialized"},
    {"Initialising", "Initializing"},
    {"Customise", "Customize"},
    {"Customisable", "Customizable"},
    {"Customised", "Customized"},
    {"Customising", "Customizing"},
    {"Customisations", "Customizations"},
    {"Customisation", "Customization"},
    {"Recognise", "Recognize"},
    {"Recognises", "Recognizes"},
    {"Recognised", "Recognized"},
    {"Recognising", "Recognizing"},
    {"Grey", "Gray"},
    {"Greyed", "Grayed"},
    {"Greying", "Graying"},
    {"Surname", "Last Name"},
    {"Surnames", "Last Names"},
    {"Forename", "First Name"},
    {"Forenames", "First Names"},
    {"Categorise", "Categorize"},
    {"Categorises", "Categorizes"},
    {"Categorised", "Categorized"},
    {"Categorising", "Categorizing"},
    {"Cheque", "Check"},
    {"Cheques", "Checks"},
    {"Catalogue", "Catalog"},
    {"Catalogues", "Catalogs"},
    {"Realise", "Realize"},
    {"Realised", "Realized"},
    {"Advertise", "Advertize"},
    {"Advertised", "Advertized"},
    {"Mobile", "Cellphone"},
};

// "AscendingOrder" -> "Ascending Order"; a run of capitals stays together
// and its last capital starts the next word ("DNAProfile" -> "DNA Profile").
CString SpellOutToken(const char* token)
{
    CString result;
    for (int i = 0; token[i] != '\0'; i++) {
        // The casts to unsigned char below are needed because isupper and islower are undefined
        // for negative values, which a plain char can hold.
        char c = token[i];
        // The first character never gets a blank before it, which also makes reading token[i - 1]
        // valid.
        if (i > 0 && isupper(static_cast<unsigned char>(c))) {
            // At the last character, after is the terminating zero. That is not a lower-case
            // letter, so the final capital of a run stays attached: "DOB" remains "DOB".
            char before = token[i - 1], after = token[i + 1];
            // In "DNAProfile" the N and the A each follow a capital and precede a capital, so they
            // get no blank. The P follows a capital but precedes "r", so the blank goes before it.
            // In "BredBy" the second B follows a lower-case letter, which is enough by itself.
            if (islower(static_cast<unsigned char>(before)) ||
                (isupper(static_cast<unsigned char>(before)) && islower(static_cast<unsigned char>(after))))
                result += ' ';
        }
        result += c;
    }
    return result;
}

// The 24 generation words of one generation: for Parent, Sire, Dam, Child,
// Son and Daughter the short singular, long singular, short plural and long
// plural.
CString BuildGenerationNames(int generation)
{
    // These are plain words and not ~token~ references, so rewording Father, Mother or Child does
    // not change the generation names. The order of rows and columns fixes each name's place in
    // the list: counted from 0 it is 4 * kind + 2 * plural, plus 1 for the long form. "Great
    // Granddams" in generation 2 is therefore at 4 * 2 + 2 + 1 = 11.
    static const char* const words[6][2] = {
        {"Parent", "Parents"}, {"Sire", "Sires"}, {"Dam", "Dams"},
        {"Child", "Children"}, {"Son", "Sons"},   {"Daughter", "Daughters"},
    };
    CString result;
    for (int kind = 0; kind < 6; kind++)
        for (int plural = 0; plural < 2; plural++) {
            CString word = words[kind][plural];
            // Generation 0 keeps both forms equal to the plain word, so its list starts
            // "Parent,Parent,Parents,Parents" and still has 24 entries.
            CString shortForm = word, longForm = word;
            if (generation > 0) {
                // The constructor repeats the letter, one G for each generation: generation 3
                // gives "GGG-Sire".
                shortForm = CString('G', generation) + "-" + word;
                // The word follows "Grand" without a blank, so its capital has to go: "Grandsire".
                CString lower = word;
                lower.MakeLower();
                longForm.Empty();
                // Starts at 1 because "Grand" already stands for the first generation. Generation
                // 1 adds no "Great ", and generation 3 adds two, giving "Great Great Grandsire".
                for (int i = 1; i < generation; i++)
                    longForm += "Great ";
                longForm += "Grand" + lower;
            }
            // The comma goes before each pair except the first, so the list has no empty entry at
            // either end.
            if (!result.IsEmpty())
                result += ",";
            result += shortForm + "," + longForm;
        }
    return result;
}

// Expands the references in the value before storing it, so the term holds finished text and does
// not follow later changes to the terms it mentions. This also lets a row refer to its own token:
// "~AnimalTitle~" is expanded to "Title", the value of the row before it, and then stored as that
// text. Built-in terms are all entered with case variants; DefineCurrentTerm enters the definable
// ones again under their own flag.
void EnterBuiltInTerm(const char* token, const char* value)
{
    CString expanded;
    ExpandTerms(value, expanded, nullptr, nullptr, '~', '~');
    SetTerm(token, expanded, TRUE);
}

// Enters a defined term with its value as it stands now and adds it to the
// term definition list.
void DefineCurrentTerm(const char* token, const char* description, const char* help, UINT flags)
{
    // Reads the value back through the expansion, so it does not matter whether a built-in table,
    // SetWordingTerms or SetProductTerms supplied it.
    CString current = ExpandTermsText(CString("~") + token + "~");
    // A null description or help text stays an empty string here, and for an empty description
    // DefineTerm substitutes the value. References are resolved now, before the user's values are
    // applied, so "Male ~animal~" is recorded with the default word and stays that way when the
    // user rewords Animal.
    CString expandedDescription, expandedHelp;
    if (description != nullptr)
        ExpandTerms(description, expandedDescription, nullptr, nullptr, '~', '~');
    if (help != nullptr)
        ExpandTerms(help, expandedHelp, nullptr, nullptr, '~', '~');
    // SetTerm has to come before DefineTerm, which takes the value it records from the live map
    // and not from an argument.
    SetTerm(token, current, flags & 1);
    DefineTerm(token, expandedDescription, expandedHelp, flags & 1);
}

// The folder that holds the program file.
CString ProgramFolder()
{
    char path[4096];
    DWORD n = GetModuleFileName(nullptr, path, sizeof path);
    // GetModuleFileName returns 0 on failure and the buffer size when the path was cut short. Both
    // cases give an empty string, so a truncated path is never taken for the real folder.
    CString folder(path, n < sizeof path ? static_cast<int>(n) : 0);
    int slash = folder.ReverseFind('/');
    // Drops the slash as well: "/opt/app/program" gives "/opt/app". The empty string from a failed
    // call has no slash and is returned as it is.
    return slash >= 0 ? folder.Left(slash) : folder;
}

} // namespace

// Null until InitTerminology has made the copy. The map stays owned here, so callers must not
// delete it.
const CNamedStringMap* GetDefaultTerminologyMap() { return s_pDefaultTerminologyMap; }

// Has to run before InitTerminology, whose loading step needs ~AppDir~ for the registry path. The
// three casings of Config are entered separately and without variants because the lower-case value
// is a different word, which changing the case of the first could not produce. Changing AppDir
// also changes where the user's terms are looked for.
void SetProductTerms()
{
    SetTerm("Config", "SxRudavid", FALSE);
    SetTerm("config", "rovudored", FALSE);
    SetTerm("CONFIG", "SXRUDAVID", FALSE);
    SetTerm("FixedAnimal", "Animal", TRUE);
    SetTerm("FixedAnimals", "Animals", TRUE);
    SetTerm("AppName", "Stirpex", TRUE);
    SetTerm("FullAppName", "Stirpex Breeder Edition 1", TRUE);
    SetTerm("AppDir", "Stirpex Breeder Edition 1", TRUE);
}

// Sets each wording token to its American or its British text. Call it before InitTerminology,
// which records the values of definable terms such as "Colour" and "Surname". If it is called
// later, the next ReapplyDefinedTerms puts the recorded wording back for those terms, while pairs
// that are not definable, such as "Grey", keep the new one.
void SetWordingTerms(BOOL american)
{
    for (const auto& pair : s_aszWordingPairs)
        SetTerm(pair[0], american ? pair[1] : pair[0], TRUE);
}

// Adds one term to the end of the parallel arrays. The term must already be set in the live map,
// because its value is read from there. Tokens are not checked for duplicates: defining one twice
// makes two entries, of which FindDefinedTerm returns the first.
void DefineTerm(const char* token, const char* description, const char* helpText, UINT variantFlag)
{
    CString value = ExpandTermsText(CString("~") + token + "~");
    g_aTermTokens.Add(token);
    g_aTermValues.Add(value);
    // A null or empty description falls back to the value, so the user always has some text to
    // recognise the term by unless the value is empty too.
    g_aTermDescriptions.Add(description != nullptr && *description != '\0' ? CString(description) : value);
    g_aTermHelpTexts.Add(helpText != nullptr ? helpText : "");
    g_aTermVariantFlags.Add(variantFlag);
}

// Works in a fixed order: enter all built-in values, record the definable terms, load the user's
// values, copy the defaults, then apply the user's values. It is meant to run once, since it does
// not empty the arrays and a second run would add every definition again.
void InitTerminology()
{
    // Entered without case variants, because a folder path must keep its exact letters.
    SetTerm("InstDir", ProgramFolder(), FALSE);

    for (const char* token : s_aszSpelledTokens)
        EnterBuiltInTerm(token, SpellOutToken(token));
    // Skips the 8 characters of "Country_", so that only the country's name is spelled out:
    // "Country_CzechRepublic" becomes "Czech Republic".
    for (const char* token : s_aszCountryTokens)
        EnterBuiltInTerm(token, SpellOutToken(token + 8));
    // Comes after the spelled-out tokens, so a row here may refer to one of them or replace its
    // value.
    for (const TERM_ROW& row : s_aBuiltInTerms)
        EnterBuiltInTerm(row.pszToken, row.pszValue);
    // The range 0 to 7 has to match the loop further down, which reads these values back by the
    // same token names.
    for (int generation = 0; generation <= 7; generation++) {
        CString token;
        token.Format("Gen%dNames", generation);
        EnterBuiltInTerm(token, BuildGenerationNames(generation));
    }

    // Starts only when all built-in values are in place, because DefineCurrentTerm records each
    // value and expands the references in descriptions at once. A row may therefore mention a term
    // that stands later in the table.
    for (const TERM_DEFINITION& definition : s_aTermDefinitions) {
        CString help;
        // A help text in the table takes precedence. The generated one for countries is built from
        // the token and not from the value, so it still gives the English name after the user has
        // reworded the country: 'New Zealand' for "Country_NewZealand".
        if (definition.pszHelp != nullptr)
            help = definition.pszHelp;
        else if (strncmp(definition.pszToken, "Country_", 8) == 0)
            help.Format("The name of the country that is called '%s' in English",
                        static_cast<const char*>(SpellOutToken(definition.pszToken + 8)));
        DefineCurrentTerm(definition.pszToken, definition.pszDescription,
                          help.IsEmpty() ? nullptr : static_cast<const char*>(help), definition.nFlags);
    }
    // Defined after the table, so these eight terms come last in the arrays. Flag 0 keeps case
    // variants off for the lists.
    for (int generation = 0; generation <= 7; generation++) {
        CString token, description, help;
        token.Format("Gen%dNames", generation);
        description.Format("Generation %d ancestor/descendant names", generation);
        // Describes the layout that BuildGenerationNames produces, so a change to the order or
        // number of words there has to be made here as well.
        help.Format("24 names separated by commas, in six groups of four (Parent, Sire, Dam, Child, "
                    "Son, Daughter), each group giving the short singular, long singular, short "
                    "plural and long plural of generation %d",
                    generation);
        DefineCurrentTerm(token, description, help, 0);
    }

    LoadUserTerminology();
    delete s_pDefaultTerminologyMap;
    // The copy has to be taken before ReapplyDefinedTerms moves the user's values into the live
    // map. Taken afterwards, it would hold those values as defaults, and the next save would find
    // them unchanged and delete them from the registry.
    s_pDefaultTerminologyMap = new CNamedStringMap(GetTerminologyMap());
    ReapplyDefinedTerms();
    // From here on the class library's texts (string resources, dialog and menu
    // texts, page captions) follow the terminology too.
    AfxSetResourceTextHook([](const CString& text) { return ExpandTermsText(text); });
}

// Copies the recorded values into the live map, which is what makes loaded or edited values show
// up in expanded texts. Entries are applied in array order, so if a token was defined twice the
// later entry decides.
void ReapplyDefinedTerms()
{
    for (int i = 0; i < g_aTermTokens.GetSize(); i++)
        SetTerm(g_aTermTokens[i], g_aTermValues[i], g_aTermVariantFlags[i]);
}

// Reads or writes one registry value per definable term, named after its token. Loading changes
// only g_aTermValues, so ReapplyDefinedTerms has to follow before the loaded values are used.
void LoadOrSaveUserTerminology(BOOL load)
{
    CString path;
    // The path depends on ~AppDir~, so SetProductTerms must have run, and loading and saving must
    // see the same value of it.
    ExpandTerms(CString("Software\\") + g_szMakerName + "\\~AppDir~\\", path, nullptr, nullptr, '~', '~');
    path += "Terminology";
    CRegistryKey key;
    // If the key cannot be opened, the function returns without a message: a load leaves the
    // values as they were and a save stores nothing.
    if (!key.Open(path, FALSE, KEY_READ | KEY_WRITE, 0, "", HKEY_CURRENT_USER))
        return;
    for (int i = 0; i < g_aTermTokens.GetSize(); i++) {
        const CString& token = g_aTermTokens[i];
        if (load) {
            CString value;
            // A term that has no stored value fails to read and keeps its current value, which
            // during start-up is the default.
            if (key.ReadString(token, value))
                g_aTermValues[i] = value;
            continue;
        }
        CString defaultValue;
        // A value equal to its default is removed instead of stored, so the registry holds only
        // real changes and a new built-in default reaches users who never reworded the term. With
        // the default "Pup" for Child, "Kid" is written, and changing it back to "Pup" deletes the
        // entry. Without a default map every term is written.
        if (s_pDefaultTerminologyMap != nullptr && s_pDefaultTerminologyMap->Lookup(token, defaultValue) &&
            defaultValue == g_aTermValues[i])
            key.DeleteValue(token);
        else
            key.WriteString(token, g_aTermValues[i]);
    }
    key.Close();
}

// Fills the map with the definable terms that differ from their defaults, using the opposite of
// the test made when saving. It compares g_aTermValues and not the live map, so edits that have
// not been reapplied are included.
void CollectChangedTerms(CNamedStringMap& map)
{
    // Whatever the caller had in the map is discarded, so an empty map afterwards means that
    // nothing differs.
    map.RemoveAll();
    for (int i = 0; i < g_aTermTokens.GetSize(); i++) {
        CString defaultValue;
        // Before the defaults have been copied there is nothing to compare with, and every term
        // counts as changed.
        if (s_pDefaultTerminologyMap == nullptr || !s_pDefaultTerminologyMap->Lookup(g_aTermTokens[i], defaultValue) ||
            defaultValue != g_aTermValues[i])
            map.SetAt(g_aTermTokens[i], g_aTermValues[i]);
    }
}

// Returns the term's index in the parallel arrays, or -1 when the token is not definable; callers
// must test for that before indexing. The comparison is case-sensitive, so "animal" does not find
// "Animal" even where the term has case variants.
int FindDefinedTerm(const char* token)
{
    for (int i = 0; i < g_aTermTokens.GetSize(); i++)
        if (g_aTermTokens[i] == token)
            return i;
    return -1;
}
