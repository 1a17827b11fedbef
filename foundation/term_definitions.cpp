#include "foundation/term_definitions.h"

#include "foundation/registry_key.h"
#include "foundation/term_expansion.h"
#include "platform/core/file_system.h"
#include "ui/message_box.h"

#include <cctype>
#include <cstring>

CStringArray g_aTermTokens;
CStringArray g_aTermValues;
CStringArray g_aTermDescriptions;
CStringArray g_aTermHelpTexts;
CUIntArray g_aTermVariantFlags;

const char* const g_szMakerName = "Dralec Technologies Ltd";

namespace {

CNamedStringMap* s_pDefaultTerminologyMap = NULL;

// Terms whose value is the token itself with a blank before each inner word
// ("AscendingOrder" is "Ascending Order", "DNAProfile" is "DNA Profile").
const char* const s_aszSpelledTokens[] = {
    "Litter", "Variety", "DateOfBirth", "DOB", "Birth", "Born", "Breed", "Breeds", "Done", "Entire",
    "Neuter", "Height", "Weight", "Length", "Cage", "Animal", "Animals", "Active", "Actual", "Address",
    "All", "Alternative", "Ancestor", "Ancestors", "AscendingOrder", "Attributes", "Autodelete",
    "Average", "Away", "Background", "Balance", "BasedOn", "Body", "Both", "Bred", "BredBy", "Breeder",
    "Breeders", "Category", "Certificate", "Code", "Common", "CommonAncestors", "Compact", "Contact",
    "Count", "Country", "Created", "CreatedAt", "CreatedOn", "Date", "Deduplicated", "Default",
    "DescendingOrder", "Descendant", "Descendants", "Description", "Division", "DNAProfile", "Either",
    "Email", "Expected", "Fax", "Fee", "Female", "Females", "Filename", "First", "For", "ForBreeding",
    "Format", "Found", "Full", "FullName", "TitledName", "TitledNames", "GenderAsAnAncestor", "Gene",
    "Genes", "Generation", "Generations", "Group", "Half", "HighlightStyle", "History", "Homozygosity",
    "InRespectOf", "Inbreeding", "InbreedingCoefficient", "InbreedingLock", "Initials", "Interval",
    "Location", "Male", "Males", "Miscellaneous", "Name", "None", "Notes", "Num", "Number", "Occurrence",
    "Occurrences", "Of", "Offspring", "Other", "Owned", "OwnedBy", "Owner", "Owners", "Pedigree",
    "Permutations", "Phone", "Picture", "Present", "Probability", "Range", "Record", "Repeat",
    "RepeatPeriod", "Registration", "Result", "Sex", "Sibling", "Siblings", "Side",
    "ShowMissingAncestorsAs", "Signed", "SortedBy", "Source", "Status", "Standard", "StudBook",
    "Summary", "Temperament", "TheoreticalMaximum", "Time", "TimeEntered", "To", "Type", "Unique",
    "Unknown", "Updated", "User", "UserDefined", "Web", "Where", "Wins",
};

const char* const s_aszCountryTokens[] = {
    "Country_Israel", "Country_Japan", "Country_Mexico", "Country_NewZealand", "Country_Canada",
    "Country_Australia", "Country_Austria", "Country_Belgium", "Country_CzechRepublic",
    "Country_Denmark", "Country_Finland", "Country_France", "Country_Germany", "Country_Greece",
    "Country_Hungary", "Country_Ireland", "Country_Italy", "Country_Luxembourg", "Country_Malta",
    "Country_Netherlands", "Country_Norway", "Country_Poland", "Country_Portugal", "Country_Romania",
    "Country_Spain", "Country_Sweden", "Country_Switzerland", "Country_Turkey",
    "Country_UnitedKingdom", "Country_Russia", "Country_SouthAfrica", "Country_UnitedStates",
};

struct TERM_ROW
{
    const char* pszToken;
    const char* pszValue;
};

// Rows applied in order; where a token appears twice the later row wins
// ("~AnimalTitle~" keeps the value of the earlier row).
const TERM_ROW s_aBuiltInTerms[] = {
    { "Father", "Sire" }, { "Fathers", "Sires" }, { "OfTheFather", "Sire's" },
    { "Mother", "Dam" }, { "Mothers", "Dams" }, { "OfTheMother", "Dam's" },
    { "Aanimal", "An animal" }, { "Child", "Pup" }, { "Children", "Pups" }, { "Achild", "A pup" },
    { "Tattoo", "Tattoo/Tag" }, { "Tattoo", "Microchip" },
    { "MaleAnimal", "Male" }, { "MaleAnimalLetter", "M" }, { "MaleAnimals", "Males" },
    { "MaleAnimalsLetter", "M" }, { "FemaleAnimal", "Female" }, { "FemaleAnimalLetter", "F" },
    { "FemaleAnimals", "Females" }, { "FemaleAnimalsLetter", "F" }, { "EntireLetter", "E" },
    { "NeuterLetter", "N" }, { "Neuteredorspayed", "Neutered/Spayed" },
    { "Neuteringorspaying", "Neutering/Spaying" }, { "ext", "gzk" },
    { "AnimalTitle", "Title" }, { "AnimalTitle", "~AnimalTitle~" }, { "AnimalTitles", "Titles" },
    { "AnimalTitleCompact", "Title" }, { "AnimalTitlesCompact", "Titles" },
    { "Alternate", "Alternative" }, { "ShortAlternate", "Alt." }, { "ShortAlternative", "Alt." },
    { "ancestorsfound", "ancestors found" }, { "BreederOrBreeders", "Breeder(s)" },
    { "AdditionalCountries", "-" }, { "FemaleLetter", "F" }, { "FemalesLetter", "F" },
    { "ShortGeneration", "Gen" }, { "VeryShortGeneration", "G" }, { "ShortGenerations", "Gens" },
    { "VeryShortGenerations", "G's" }, { "generationswerefull", "generations were full" },
    { "HighlightStyle_Concise", "Style" }, { "HomPercent", "Hom" },
    { "ShortInbreedingCoefficient", "Inbreeding" }, { "InbreedPercent", "Inbreed" },
    { "LastUpdated", "Record Last Updated" }, { "LastUpdatedAt", "Record Last Updated At" },
    { "LastUpdatedOn", "Record Last Updated On" }, { "MaleLetter", "M" }, { "MalesLetter", "M" },
    { "ShortMiscellaneous", "Misc." }, { "mostdistantancestorfoundat", "most distant ancestor found at" },
    { "ShortNumber", "No." }, { "NonStandard", "Non-Standard" }, { "notgiven", "not given" },
    { "OwnerOrOwners", "Owner(s)" }, { "ShortRegistration", "Reg." },
    { "RegistrationNo", "Registration No." }, { "ShortRegistrationNo", "Reg. No." },
    { "SexLinkPercent", "Sex Link" }, { "ContactTitle", "Title" }, { "ContactTitles", "Titles" },
    { "WebSite", "Website" },
    { "Months", "January,February,March,April,May,June,July,August,September,October,November,December" },
    { "MonthsAbbrev", "Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec" },
    { "Weekdays", "Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday" },
    { "WeekdaysAbbrev", "Sun,Mon,Tue,Wed,Thu,Fri,Sat" },
    { "PedigreeCertification", "I certify that this pedigree is correct to the best of my knowledge" },
};

// The user-definable terms in definition order. Flag 0: no case variants.
struct TERM_DEFINITION
{
    const char* pszToken;
    UINT nFlags;
    const char* pszDescription;
    const char* pszHelp;
};

const TERM_DEFINITION s_aTermDefinitions[] = {
    { "Animal", 1, NULL, NULL }, { "Animals", 1, NULL, NULL }, { "Aanimal", 1, NULL, NULL },
    { "Child", 1, NULL, NULL }, { "Children", 1, NULL, NULL }, { "Achild", 1, NULL, NULL },
    { "Father", 1, NULL, NULL }, { "Fathers", 1, NULL, NULL }, { "OfTheFather", 1, NULL, NULL },
    { "Mother", 1, NULL, NULL }, { "Mothers", 1, NULL, NULL }, { "OfTheMother", 1, NULL, NULL },
    { "MaleAnimal", 1, "Male ~animal~", NULL },
    { "MaleAnimalLetter", 1, "Male ~animal~ (single letter)", NULL },
    { "MaleAnimals", 1, "Male ~animals~", NULL },
    { "MaleAnimalsLetter", 1, "~MaleAnimals~ (single letter)", NULL },
    { "FemaleAnimal", 1, "Female ~animal~", NULL },
    { "FemaleAnimalLetter", 1, "Female ~animal~ (single letter)", NULL },
    { "FemaleAnimals", 1, "Female ~animals~", NULL },
    { "FemaleAnimalsLetter", 1, "~FemaleAnimals~ (single letter)", NULL },
    { "Neuter", 1, NULL, NULL }, { "NeuterLetter", 1, "~Neuter~ (single letter)", NULL },
    { "Entire", 1, NULL, NULL }, { "EntireLetter", 1, "~Entire~ (single letter)", NULL },
    { "Litter", 1, NULL, NULL }, { "Birth", 1, NULL, NULL },
    { "DateOfBirth", 1, "~DateOfBirth~ (long form)", NULL },
    { "DOB", 1, "~DateOfBirth~ (concise form)", NULL },
    { "Born", 1, NULL, NULL }, { "Breed", 1, NULL, NULL }, { "Breeds", 1, NULL, NULL },
    { "Tattoo", 1, NULL, NULL }, { "Height", 1, NULL, NULL }, { "Weight", 1, NULL, NULL },
    { "Length", 1, NULL, NULL }, { "Points", 1, NULL, NULL }, { "Cattery", 1, NULL, NULL },
    { "Catteries", 1, NULL, NULL },
    // The country entries get their help text from the country's name.
    { "Country_Mexico", 0, NULL, NULL }, { "Country_NewZealand", 0, NULL, NULL },
    { "Country_Canada", 0, NULL, NULL }, { "Country_Australia", 0, NULL, NULL },
    { "Country_Austria", 0, NULL, NULL }, { "Country_Belgium", 0, NULL, NULL },
    { "Country_CzechRepublic", 0, NULL, NULL }, { "Country_Denmark", 0, NULL, NULL },
    { "Country_Finland", 0, NULL, NULL }, { "Country_France", 0, NULL, NULL },
    { "Country_Germany", 0, NULL, NULL }, { "Country_Greece", 0, NULL, NULL },
    { "Country_Hungary", 0, NULL, NULL }, { "Country_Ireland", 0, NULL, NULL },
    { "Country_Italy", 0, NULL, NULL }, { "Country_Luxembourg", 0, NULL, NULL },
    { "Country_Malta", 0, NULL, NULL }, { "Country_Netherlands", 0, NULL, NULL },
    { "Country_Norway", 0, NULL, NULL }, { "Country_Poland", 0, NULL, NULL },
    { "Country_Portugal", 0, NULL, NULL }, { "Country_Romania", 0, NULL, NULL },
    { "Country_Spain", 0, NULL, NULL }, { "Country_Sweden", 0, NULL, NULL },
    { "Country_Switzerland", 0, NULL, NULL }, { "Country_Turkey", 0, NULL, NULL },
    { "Country_UnitedKingdom", 0, NULL, NULL }, { "Country_Russia", 0, NULL, NULL },
    { "Country_SouthAfrica", 0, NULL, NULL }, { "Country_UnitedStates", 0, NULL, NULL },
    { "AdditionalCountries", 0, "Additional Countries", "Additional country names" },
    { "Active", 1, NULL, NULL }, { "Actual", 1, NULL, NULL }, { "Address", 1, NULL, NULL },
    { "All", 1, NULL, NULL }, { "AllAncestors", 1, NULL, NULL }, { "Alternative", 1, NULL, NULL },
    { "ShortAlternative", 1, NULL, NULL }, { "Amount", 1, NULL, NULL }, { "Ancestor", 1, NULL, NULL },
    { "Ancestors", 1, NULL, NULL }, { "AncestorsAnalysis", 1, NULL, NULL },
    { "ancestorsfound", 0, NULL, "As in '4 ancestors found'" },
    { "AscendingOrder", 1, NULL, NULL }, { "DescendingOrder", 1, NULL, NULL },
    { "Assumed", 1, NULL, NULL }, { "Attributes", 1, NULL, NULL }, { "Autodelete", 1, NULL, NULL },
    { "Average", 1, NULL, NULL }, { "Away", 1, NULL, "As in '5 generations away'" },
    { "Background", 1, NULL, NULL }, { "BasedOn", 1, NULL, NULL },
    { "BloodPercent", 1, NULL, "As in Blood%" }, { "BloodType", 1, NULL, NULL },
    { "Both", 1, NULL, NULL }, { "Bred", 1, NULL, NULL }, { "BredBy", 1, NULL, NULL },
    { "Breeder", 1, NULL, NULL }, { "Breeders", 1, NULL, NULL }, { "BreederOrBreeders", 1, NULL, NULL },
    { "Category", 1, NULL, NULL }, { "Certificate", 1, NULL, "As in pedigree" },
    { "closestas", 0, NULL, "As in closest generation" }, { "ClosestAncestor", 1, NULL, NULL },
    { "ClosestDescendant", 1, NULL, NULL }, { "ClosestGeneration", 1, NULL, NULL },
    { "Colour", 1, NULL, NULL }, { "Colours", 1, NULL, NULL }, { "Code", 1, NULL, NULL },
    { "Common", 1, NULL, NULL }, { "CommonAncestors", 1, NULL, NULL }, { "Compact", 1, NULL, NULL },
    { "Computed", 1, NULL, NULL }, { "Contact", 1, NULL, NULL }, { "Count", 1, NULL, NULL },
    { "Country", 1, NULL, NULL }, { "Created", 1, NULL, NULL }, { "CreatedAt", 1, NULL, NULL },
    { "CreatedOn", 1, NULL, NULL }, { "Date", 1, NULL, NULL }, { "Deduplicated", 1, NULL, NULL },
    { "Done", 1, NULL, NULL }, { "Default", 1, NULL, NULL }, { "Descendant", 1, NULL, NULL },
    { "Descendants", 1, NULL, NULL }, { "DescendantsAnalysis", 1, NULL, NULL },
    { "DescendantsListing", 1, NULL, NULL }, { "Description", 1, NULL, NULL },
    { "DNAProfile", 1, NULL, NULL }, { "Either", 1, NULL, NULL }, { "Email", 1, NULL, NULL },
    { "Estimate", 1, NULL, NULL }, { "Estimated", 1, NULL, NULL }, { "Expected", 1, NULL, NULL },
    { "Fax", 1, NULL, NULL },
    { "Female", 1, "Female sex", NULL }, { "Females", 1, "Female sex (plural)", NULL },
    { "FemaleLetter", 1, "Female sex (single letter)", NULL },
    { "FemalesLetter", 1, "Female sex (single letter) (plural)", NULL },
    { "Filename", 1, NULL, NULL }, { "First", 1, NULL, NULL }, { "For", 1, NULL, NULL },
    { "ForBreeding", 1, NULL, NULL }, { "Forename", 1, NULL, NULL }, { "Forenames", 1, NULL, NULL },
    { "Found", 1, NULL, NULL }, { "Frequency", 1, NULL, NULL }, { "Frequencies", 1, NULL, NULL },
    { "Full", 1, NULL, NULL }, { "FullName", 1, NULL, NULL }, { "AnimalTitle", 1, NULL, NULL },
    { "AnimalTitles", 1, NULL, NULL }, { "TitledName", 1, NULL, NULL }, { "TitledNames", 1, NULL, NULL },
    { "GenderAsAnAncestor", 1, NULL, NULL }, { "Generation", 1, NULL, NULL },
    { "ShortGeneration", 1, NULL, NULL }, { "VeryShortGeneration", 1, NULL, NULL },
    { "Generations", 1, NULL, NULL }, { "ShortGenerations", 1, NULL, NULL },
    { "VeryShortGenerations", 1, NULL, NULL },
    { "generationswerefull", 0, NULL, "As in '10 generations were full'" },
    { "Half", 1, NULL, "As in 'half sibling'" }, { "History", 1, NULL, NULL },
    { "Homozygous", 1, NULL, NULL }, { "HomPercent", 1, NULL, "As in Hom%" },
    { "Homozygosity", 1, NULL, NULL }, { "InRespectOf", 1, NULL, NULL }, { "Inbreeding", 1, NULL, NULL },
    { "InbreedingCoefficient", 1, NULL, NULL }, { "ShortInbreedingCoefficient", 1, NULL, NULL },
    { "InbreedPercent", 1, NULL, "As in Inbreed%" },
    { "Initials", 1, NULL, "As in ~Forenames~/Initials" }, { "Intermediate", 1, NULL, NULL },
    { "Interval", 1, NULL, NULL }, { "LastUpdated", 1, NULL, NULL }, { "LastUpdatedOn", 1, NULL, NULL },
    { "LastUpdatedAt", 1, NULL, NULL },
    { "Male", 1, "Male sex", NULL }, { "Males", 1, "Male sex (plural)", NULL },
    { "MaleLetter", 1, "Male sex (single letter)", NULL },
    { "MalesLetter", 1, "Male sex (single letter) (plural)", NULL },
    { "Miscellaneous", 1, NULL, NULL }, { "ShortMiscellaneous", 1, NULL, NULL },
    { "Mobile", 1, NULL, "As in mobile/cell phone" },
    { "Months", 1, "Month names", "The full names of the 12 months, separated by commas" },
    { "MonthsAbbrev", 1, "Month names (concise form)", "Abbreviated names of the 12 months, separated by commas" },
    { "mostdistantancestorfoundat", 0, NULL, "As in 'most distant ancestor found at 6 generations'" },
    { "Name", 1, NULL, NULL }, { "ShortNumber", 1, NULL, NULL }, { "None", 1, NULL, NULL },
    { "Notes", 1, NULL, NULL }, { "notgiven", 0, NULL, "As in 'Picture 1 not given'" },
    { "Number", 1, NULL, NULL }, { "Occurrence", 1, NULL, NULL }, { "Occurrences", 1, NULL, NULL },
    { "Of", 1, NULL, NULL }, { "Offspring", 1, NULL, NULL }, { "Organisation", 1, NULL, NULL },
    { "Organisations", 1, NULL, NULL }, { "Other", 1, NULL, NULL }, { "Owned", 1, NULL, NULL },
    { "OwnedBy", 1, NULL, NULL }, { "Owner", 1, NULL, NULL }, { "Owners", 1, NULL, NULL },
    { "OwnerOrOwners", 1, NULL, NULL }, { "Pedigree", 1, NULL, NULL },
    { "PedigreeCertification", 0, "Pedigree certification",
      "This is the text that is displayed beneath a pedigree to where the breeder signs to certify the pedigree is true." },
    { "Phone", 1, NULL, NULL }, { "Picture", 1, NULL, NULL }, { "Present", 1, NULL, NULL },
    { "Probability", 1, NULL, NULL }, { "Range", 1, NULL, NULL }, { "Record", 1, NULL, NULL },
    { "Repeat", 1, NULL, NULL }, { "RepeatPeriod", 1, NULL, NULL }, { "Registration", 1, NULL, NULL },
    { "ShortRegistration", 1, NULL, NULL }, { "RegistrationNo", 1, NULL, NULL },
    { "ShortRegistrationNo", 1, NULL, NULL }, { "Result", 1, NULL, NULL },
    { "ReversePedigree", 1, NULL, NULL }, { "Sex", 1, NULL, NULL },
    { "SexLinkPercent", 1, NULL, "As in Sex Link%" }, { "Sibling", 1, NULL, NULL },
    { "Siblings", 1, NULL, NULL }, { "Side", 1, NULL, "As in Sire Side" },
    { "ShowMissingAncestorsAs", 1, NULL, NULL }, { "Signed", 1, NULL, NULL },
    { "SortedBy", 1, NULL, NULL }, { "Source", 1, NULL, NULL }, { "Standard", 1, NULL, NULL },
    { "Status", 1, NULL, "As in ~Neuter~, ~Entire~" },
    { "StudBook", 1, NULL, "As in Stud Book Number" }, { "StudOwner", 1, NULL, NULL },
    { "Suffix", 1, NULL, NULL }, { "Summary", 1, NULL, NULL }, { "Surname", 1, NULL, NULL },
    { "Surnames", 1, NULL, NULL }, { "TheoreticalMaximum", 1, NULL, NULL }, { "Time", 1, NULL, NULL },
    { "TimeEntered", 1, NULL, NULL },
    { "ContactTitle", 1, NULL, "As in contact title e.g. Mr" },
    { "ContactTitles", 1, NULL, "Plural form of contact title" },
    { "TitledName", 1, NULL, NULL }, { "To", 1, NULL, NULL }, { "TrialMating", 1, NULL, NULL },
    { "TrialMatings", 1, NULL, NULL }, { "Unique", 1, NULL, NULL }, { "Unknown", 1, NULL, NULL },
    { "Updated", 1, NULL, NULL }, { "User", 1, NULL, "As in User Defined" },
    { "UserDefined", 1, NULL, NULL }, { "Variety", 1, NULL, NULL }, { "Vet", 1, NULL, NULL },
    { "Web", 1, NULL, NULL }, { "WebSite", 1, NULL, NULL },
    { "Weekdays", 1, "Days of the week", "The seven days of the week starting with Sunday, separated by commas." },
    { "WeekdaysAbbrev", 1, "Days of the week (concise form)",
      "Abbreviated form of the seven days of the week starting with Sunday, separated by commas." },
    { "Where", 1, NULL, NULL }, { "Wins", 1, NULL, NULL },
    // Gen0Names to Gen7Names follow, built in InitTerminology.
};

const char* const s_aszWordingPairs[][2] = {
    { "Colour", "Color" }, { "Colours", "Colors" }, { "Colouring", "Coloring" },
    { "Coloured", "Colored" }, { "Favourite", "Favorite" }, { "Favour", "Favor" },
    { "Optimise", "Optimize" }, { "Optimised", "Optimized" }, { "Optimisation", "Optimization" },
    { "Organise", "Organize" }, { "Organised", "Organized" }, { "Organising", "Organizing" },
    { "Organisations", "Organizations" }, { "Organisation", "Organization" },
    { "Prioritise", "Prioritize" }, { "Prioritised", "Prioritized" }, { "Initialise", "Initialize" },
    { "Initialises", "Initializes" }, { "Initialised", "Initialized" }, { "Initialising", "Initializing" },
    { "Customise", "Customize" }, { "Customisable", "Customizable" }, { "Customised", "Customized" },
    { "Customising", "Customizing" }, { "Customisations", "Customizations" },
    { "Customisation", "Customization" }, { "Recognise", "Recognize" }, { "Recognises", "Recognizes" },
    { "Recognised", "Recognized" }, { "Recognising", "Recognizing" }, { "Grey", "Gray" },
    { "Greyed", "Grayed" }, { "Greying", "Graying" }, { "Surname", "Last Name" },
    { "Surnames", "Last Names" }, { "Forename", "First Name" }, { "Forenames", "First Names" },
    { "Categorise", "Categorize" }, { "Categorises", "Categorizes" }, { "Categorised", "Categorized" },
    { "Categorising", "Categorizing" }, { "Cheque", "Check" }, { "Cheques", "Checks" },
    { "Catalogue", "Catalog" }, { "Catalogues", "Catalogs" }, { "Realise", "Realize" },
    { "Realised", "Realized" }, { "Advertise", "Advertize" }, { "Advertised", "Advertized" },
    { "Mobile", "Cellphone" },
};

// "AscendingOrder" -> "Ascending Order"; a run of capitals stays together
// and its last capital starts the next word ("DNAProfile" -> "DNA Profile").
CString SpellOutToken(const char* token)
{
    CString result;
    for (int i = 0; token[i] != '\0'; i++) {
        char c = token[i];
        if (i > 0 && isupper((unsigned char)c)) {
            char before = token[i - 1], after = token[i + 1];
            if (islower((unsigned char)before) || (isupper((unsigned char)before) && islower((unsigned char)after)))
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
    static const char* const words[6][2] = {
        { "Parent", "Parents" }, { "Sire", "Sires" }, { "Dam", "Dams" },
        { "Child", "Children" }, { "Son", "Sons" }, { "Daughter", "Daughters" },
    };
    CString result;
    for (int kind = 0; kind < 6; kind++)
        for (int plural = 0; plural < 2; plural++) {
            CString word = words[kind][plural];
            CString shortForm = word, longForm = word;
            if (generation > 0) {
                shortForm = CString('G', generation) + "-" + word;
                CString lower = word;
                lower.MakeLower();
                longForm.Empty();
                for (int i = 1; i < generation; i++)
                    longForm += "Great ";
                longForm += "Grand" + lower;
            }
            if (!result.IsEmpty())
                result += ",";
            result += shortForm + "," + longForm;
        }
    return result;
}

void EnterBuiltInTerm(const char* token, const char* value)
{
    CString expanded;
    ExpandTerms(value, expanded, NULL, NULL, '~', '~');
    SetTerm(token, expanded, TRUE);
}

// Enters a defined term with its value as it stands now and adds it to the
// term definition list.
void DefineCurrentTerm(const char* token, const char* description, const char* help, UINT flags)
{
    CString current = ExpandTermsText(CString("~") + token + "~");
    CString expandedDescription, expandedHelp;
    if (description != NULL)
        ExpandTerms(description, expandedDescription, NULL, NULL, '~', '~');
    if (help != NULL)
        ExpandTerms(help, expandedHelp, NULL, NULL, '~', '~');
    SetTerm(token, current, flags & 1);
    DefineTerm(token, expandedDescription, expandedHelp, flags & 1);
}

// The folder that holds the program file.
CString ProgramFolder()
{
    char path[4096];
    DWORD n = GetModuleFileName(NULL, path, sizeof path);
    CString folder(path, n < sizeof path ? (int)n : 0);
    int slash = folder.ReverseFind('/');
    return slash >= 0 ? folder.Left(slash) : folder;
}

} // namespace

const CNamedStringMap* GetDefaultTerminologyMap()
{
    return s_pDefaultTerminologyMap;
}

void SetProductTerms()
{
    SetTerm("Config", "SxRudavid", FALSE);
    SetTerm("config", "rovudored", FALSE);
    SetTerm("CONFIG", "SXRUDAVID", FALSE);
    SetTerm("FixedAnimal", "Animal", TRUE);
    SetTerm("FixedAnimals", "Animals", TRUE);
    SetTerm("AppName", "Stirpex", TRUE);
    SetTerm("FullAppName", "Stirpex Breeder Edition 1", TRUE);
    SetTerm("AppDir", "Stirpex", TRUE);
}

void SetWordingTerms(BOOL american)
{
    for (const auto& pair : s_aszWordingPairs)
        SetTerm(pair[0], american ? pair[1] : pair[0], TRUE);
}

void DefineTerm(const char* token, const char* description, const char* helpText, UINT variantFlag)
{
    CString value = ExpandTermsText(CString("~") + token + "~");
    g_aTermTokens.Add(token);
    g_aTermValues.Add(value);
    g_aTermDescriptions.Add(description != NULL && *description != '\0' ? CString(description) : value);
    g_aTermHelpTexts.Add(helpText != NULL ? helpText : "");
    g_aTermVariantFlags.Add(variantFlag);
}

void InitTerminology()
{
    SetTerm("InstDir", ProgramFolder(), FALSE);

    for (const char* token : s_aszSpelledTokens)
        EnterBuiltInTerm(token, SpellOutToken(token));
    for (const char* token : s_aszCountryTokens)
        EnterBuiltInTerm(token, SpellOutToken(token + 8));
    for (const TERM_ROW& row : s_aBuiltInTerms)
        EnterBuiltInTerm(row.pszToken, row.pszValue);
    for (int generation = 0; generation <= 7; generation++) {
        CString token;
        token.Format("Gen%dNames", generation);
        EnterBuiltInTerm(token, BuildGenerationNames(generation));
    }

    for (const TERM_DEFINITION& definition : s_aTermDefinitions) {
        CString help;
        if (definition.pszHelp != NULL)
            help = definition.pszHelp;
        else if (strncmp(definition.pszToken, "Country_", 8) == 0)
            help.Format("The name of the country that is called '%s' in English",
                        (const char*)SpellOutToken(definition.pszToken + 8));
        DefineCurrentTerm(definition.pszToken, definition.pszDescription,
                          help.IsEmpty() ? NULL : (const char*)help, definition.nFlags);
    }
    for (int generation = 0; generation <= 7; generation++) {
        CString token, description, help;
        token.Format("Gen%dNames", generation);
        description.Format("Generation %d ancestor/descendant names", generation);
        help.Format("24 names separated by commas, in six groups of four (Parent, Sire, Dam, Child, "
                    "Son, Daughter), each group giving the short singular, long singular, short "
                    "plural and long plural of generation %d",
                    generation);
        DefineCurrentTerm(token, description, help, 0);
    }

    LoadUserTerminology();
    delete s_pDefaultTerminologyMap;
    s_pDefaultTerminologyMap = new CNamedStringMap(GetTerminologyMap());
    ReapplyDefinedTerms();
}

void ReapplyDefinedTerms()
{
    for (int i = 0; i < g_aTermTokens.GetSize(); i++)
        SetTerm(g_aTermTokens[i], g_aTermValues[i], g_aTermVariantFlags[i]);
}

void LoadOrSaveUserTerminology(BOOL load)
{
    CString path;
    ExpandTerms(CString("Software\\") + g_szMakerName + "\\~AppDir~\\", path, NULL, NULL, '~', '~');
    path += "Terminology";
    CRegistryKey key;
    if (!key.Open(path, FALSE, KEY_READ | KEY_WRITE, 0, "", HKEY_CURRENT_USER))
        return;
    for (int i = 0; i < g_aTermTokens.GetSize(); i++) {
        const CString& token = g_aTermTokens[i];
        if (load) {
            CString value;
            if (key.ReadString(token, value))
                g_aTermValues[i] = value;
            continue;
        }
        CString defaultValue;
        if (s_pDefaultTerminologyMap != NULL && s_pDefaultTerminologyMap->Lookup(token, defaultValue)
            && defaultValue == g_aTermValues[i])
            key.DeleteValue(token);
        else
            key.WriteString(token, g_aTermValues[i]);
    }
    key.Close();
}

void CollectChangedTerms(CNamedStringMap& map)
{
    map.RemoveAll();
    for (int i = 0; i < g_aTermTokens.GetSize(); i++) {
        CString defaultValue;
        if (s_pDefaultTerminologyMap == NULL || !s_pDefaultTerminologyMap->Lookup(g_aTermTokens[i], defaultValue)
            || defaultValue != g_aTermValues[i])
            map.SetAt(g_aTermTokens[i], g_aTermValues[i]);
    }
}

int FindDefinedTerm(const char* token)
{
    for (int i = 0; i < g_aTermTokens.GetSize(); i++)
        if (g_aTermTokens[i] == token)
            return i;
    return -1;
}

void ApplyDatabaseTerminology(const CNamedStringMap& map)
{
    if (map.IsEmpty())
        return;
    BOOL asked = FALSE, changed = FALSE;
    POSITION pos = map.GetStartPosition();
    while (pos != NULL) {
        CString token, value;
        map.GetNextAssoc(pos, token, value);
        CString defaultValue;
        BOOL hasDefault = s_pDefaultTerminologyMap != NULL && s_pDefaultTerminologyMap->Lookup(token, defaultValue);
        if (hasDefault && defaultValue == value)
            continue;
        int index = FindDefinedTerm(token);
        if (index < 0 || g_aTermValues[index] == value)
            continue;
        if (!asked) {
            asked = TRUE;
            if (!AskYesNo(NULL, 0,
                          "This database contains updated terminology - e.g. the term '%s' is redefined as '%s'.\n\n"
                          "Do you want to accept these terminology changes ?",
                          hasDefault ? (const char*)defaultValue : "", (const char*)value))
                return;
        }
        g_aTermValues[index] = value;
        changed = TRUE;
    }
    if (!changed)
        return;
    ReapplyDefinedTerms();
    SaveUserTerminology();
    CString note = ExpandTermsText(
        "Please note that some terminology changes will not take full effect until the next time you restart ~AppName~.");
    ShowInfo(NULL, 0, "%s", (const char*)note);
}
