/*
 * Builds the program's shared start-up defaults: the words and letters for yes/no, sex and neuter
 * values, the pick lists made from them, the country list, and the brushes, pens and fonts used
 * for drawing. InitAppGlobals runs the loaders in turn; FreeAppGlobals releases the drawing
 * objects, the temporary files and the picture cache. Words come from the terminology through
 * ExpandTermsText, with built-in tables behind them for undefined terms. The drawing objects
 * belong to g_pObjects and the public pointers merely refer to them, so these hold good from
 * MakeDrawingObjects until FreeAppGlobals.
 */
#include "app/app_globals.h"

#include "foundation/currency_amount.h"
#include "foundation/date_format.h"
#include "foundation/date_names.h"
#include "foundation/program_globals.h"
#include "foundation/string_splitting.h"
#include "foundation/temp_file.h"
#include "foundation/temp_folder_check.h"
#include "foundation/term_expansion.h"
#include "foundation/windows_version.h"
#include "platform/core/system_info.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "render/cached_image_ref.h"
#include "ui/msg_type.h"
#include "ui/system_colours.h"
#include "ui/ui_globals.h"

#include <memory>

CString g_astrValueWords[VW_COUNT];
char g_achValueLetters[VW_COUNT];
CStringArray g_aYesNoChoices;
CStringArray g_aYesNoInputForms;
CStringArray g_aSexChoices;
CStringArray g_aSexInputForms;
CStringArray g_aNeuterChoices;
CStringArray g_aNeuterInputForms;
CStringArray g_aCountries;

CBrush* g_pBlackBrush = nullptr;
CBrush* g_pWhiteBrush = nullptr;
CBrush* g_pHollowBrush = nullptr;
CPen* g_pBlackPen = nullptr;
CPen* g_pNullPen = nullptr;
CFont* g_pSystemFont = nullptr;
CFont* g_pFixedFont = nullptr;
CFont* g_pFixedDialogFont = nullptr;
CFont* g_pBoldDialogFont = nullptr;
CFont* g_pSmallBoldFont = nullptr;
CFont* g_pLargeFont = nullptr;
CFont* g_pLargeBoldFont = nullptr;
int g_nScreenPixelsPerInchX = 96;
int g_nScreenPixelsPerInchY = 96;

namespace {

struct VALUE_WORD {
    const char* token;
    const char* word;
    char letter;
};

// Indexed by EValueWord, so the rows must stand in the order of that enum: VW_YES is 10, and row
// 10 (counting from 0) is the "Yes" row. A row left out would shift the later ones and leave null
// pointers in the last.
const VALUE_WORD kValueWords[VW_COUNT] = {
    {"MaleAnimal", "Male", 'M'},
    {"FemaleAnimal", "Female", 'F'},
    {"MaleAnimals", "Males", 'M'},
    {"FemaleAnimals", "Females", 'F'},
    {"Entire", "Entire", 'E'},
    {"Neuter", "Neuter", 'N'},
    {"Male", "Male", 'M'},
    {"Female", "Female", 'F'},
    {"Males", "Males", 'M'},
    {"Females", "Females", 'F'},
    {"Yes", "Yes", 'Y'},
    {"No", "No", 'N'},
    {"True", "True", 'T'},
    {"False", "False", 'F'},
    {"None", "None", 'N'},
    {"DontKnow", "Don't Know", 'D'},
    {"DontCare", "Don't Care", 'D'},
    {"Unknown", "Unknown", 'U'},
    {"Undefined", "Undefined", 'U'},
};

// The pairs whose two letters must differ to be told apart when typed.
const int kLetterPairs[][2] = {
    {VW_YES, VW_NO},
    {VW_TRUE, VW_FALSE},
    {VW_MALE_ANIMAL, VW_FEMALE_ANIMAL},
    {VW_MALE_ANIMALS, VW_FEMALE_ANIMALS},
    {VW_MALE, VW_FEMALE},
    {VW_MALES, VW_FEMALES},
    {VW_ENTIRE, VW_NEUTER},
};

// The fallback for "~CountryList~": terms rather than plain names, so the countries still follow
// the terminology. LoadCountryList expands the text first and splits it at the commas afterwards.
const char* const kBuiltInCountries =
    "~Country_Mexico~,~Country_NewZealand~,~Country_Canada~,~Country_Australia~,~Country_Austria~,~Country_"
    "Belgium~,~Country_CzechRepublic~,~Country_Denmark~,~Country_Finland~,~Country_France~,~Country_Germany~,~"
    "Country_Greece~,~Country_Hungary~,~Country_Ireland~,~Country_Italy~,~Country_Luxembourg~,~Country_Malta~,~"
    "Country_Netherlands~,~Country_Norway~,~Country_Poland~,~Country_Portugal~,~Country_Romania~,~Country_Spain~,~"
    "Country_Sweden~,~Country_Switzerland~,~Country_Turkey~,~Country_UnitedKingdom~,~Country_Russia~,~Country_"
    "SouthAfrica~,~Country_UnitedStates~";

// The texts accepted for one value, as a comma-separated word and letter: VW_YES with its defaults
// gives "Yes,Y". It reads the globals, so LoadValueWords must have settled both arrays before
// calling it.
CString InputForm(int word) { return g_astrValueWords[word] + "," + CString(g_achValueLetters[word], 1); }

// Every object made here, released together at exit.
struct AppObjects {
    std::unique_ptr<CBrush> blackBrush, whiteBrush, hollowBrush;
    std::unique_ptr<CPen> blackPen, nullPen;
    std::unique_ptr<CFont> systemFont, fixedFont, fixedDialogFont, boldDialogFont, smallBoldFont, largeFont,
        largeBoldFont;
};
// The sole owner of the drawing objects. It also tells MakeDrawingObjects whether they exist
// already.
std::unique_ptr<AppObjects> g_pObjects;

std::unique_ptr<CFont> MakeFont(const LOGFONT& description)
{
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&description);
    return font;
}

void MakeDrawingObjects()
{
    // A second call keeps the existing objects; making new ones would delete those that the global
    // pointers refer to.
    if (g_pObjects != nullptr)
        return;
    auto objects = std::make_unique<AppObjects>();
    objects->blackBrush = std::make_unique<CBrush>();
    objects->blackBrush->CreateSolidBrush(RGB(0, 0, 0));
    objects->whiteBrush = std::make_unique<CBrush>();
    objects->whiteBrush->CreateSolidBrush(RGB(255, 255, 255));
    objects->hollowBrush = std::make_unique<CBrush>();
    LOGBRUSH hollow = {BS_NULL, 0, 0};
    objects->hollowBrush->CreateBrushIndirect(&hollow);
    objects->blackPen = std::make_unique<CPen>();
    objects->blackPen->CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    objects->nullPen = std::make_unique<CPen>();
    objects->nullPen->CreatePen(PS_NULL, 0, RGB(0, 0, 0));

    LOGFONT system = {};
    ::GetObject(::GetStockObject(SYSTEM_FONT), sizeof(system), &system);
    LOGFONT dialog = {};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(dialog), &dialog);
    objects->systemFont = MakeFont(system);
    // Zeroed apart from face and height, which leaves width, weight and character set to the font
    // mapper's defaults. The two fixed fonts differ in height alone: one matches the system font,
    // the other the dialog font.
    LOGFONT fixed = {};
    strcpy(fixed.lfFaceName, "Courier New");
    fixed.lfHeight = system.lfHeight;
    objects->fixedFont = MakeFont(fixed);
    fixed.lfHeight = dialog.lfHeight;
    objects->fixedDialogFont = MakeFont(fixed);
    LOGFONT derived = dialog;
    derived.lfWeight = FW_BOLD;
    objects->boldDialogFont = MakeFont(derived);
    // Multiplied before dividing, since 9 / 10 in integers is 0. The height may be negative (a
    // character height) and the sum still works: -11 gives -99 / 10 = -9 here, and -132 / 10 = -13
    // for the large fonts.
    derived.lfHeight = dialog.lfHeight * 9 / 10;
    objects->smallBoldFont = MakeFont(derived);
    // Starts again from the dialog font, so that the large font does not inherit the bold weight
    // set above.
    derived = dialog;
    derived.lfHeight = dialog.lfHeight * 12 / 10;
    objects->largeFont = MakeFont(derived);
    derived.lfWeight = FW_BOLD;
    objects->largeBoldFont = MakeFont(derived);

    g_pBlackBrush = objects->blackBrush.get();
    g_pWhiteBrush = objects->whiteBrush.get();
    g_pHollowBrush = objects->hollowBrush.get();
    g_pBlackPen = objects->blackPen.get();
    g_pNullPen = objects->nullPen.get();
    g_pSystemFont = objects->systemFont.get();
    g_pFixedFont = objects->fixedFont.get();
    g_pFixedDialogFont = objects->fixedDialogFont.get();
    g_pBoldDialogFont = objects->boldDialogFont.get();
    g_pSmallBoldFont = objects->smallBoldFont.get();
    g_pLargeFont = objects->largeFont.get();
    g_pLargeBoldFont = objects->largeBoldFont.get();
    // Moving the unique_ptr hands over ownership without moving the objects, so the pointers taken
    // above stay valid.
    g_pObjects = std::move(objects);
}

// Without a screen device context the globals keep their initial values, 96 pixels per inch both
// ways.
void ReadScreenFigures()
{
    HDC screen = ::GetDC(nullptr);
    if (screen == nullptr)
        return;
    g_nScreenPixelsPerInchX = ::GetDeviceCaps(screen, LOGPIXELSX);
    g_nScreenPixelsPerInchY = ::GetDeviceCaps(screen, LOGPIXELSY);
    // Colour depth is planes times bits per pixel, capped at 24: one plane of 32 bits is stored as
    // 24, one plane of 16 bits as 16.
    const int depth = ::GetDeviceCaps(screen, PLANES) * ::GetDeviceCaps(screen, BITSPIXEL);
    g_nScreenBitsPerPixel = depth < 24 ? depth : 24;
    ::ReleaseDC(nullptr, screen);
}

} // namespace

// Levels 0 to 4 belong to the 9x platform and 5 to 9 to the others; 1 also serves as the answer
// when no case matches. Version 4.10 on 9x gives 2, or 3 when the service-pack text holds an "A";
// 5.1 gives 7, 6.0 gives 8, and 6.1 or 10.0 gives 9. A null service pack counts as empty text.
int ClassifyWindowsVersion(DWORD major, DWORD minor, BOOL win9x, const char* servicePack)
{
    const CString pack = servicePack != nullptr ? servicePack : "";
    if (win9x && major == 4) {
        if (minor == 0)
            return pack.Find('C') >= 0 ? 1 : 0;
        if (minor == 10)
            return pack.Find('A') >= 0 ? 3 : 2;
        if (minor == 90)
            return 4;
        return 1;
    }
    if (major == 4)
        return 5;
    if (major == 5)
        return minor == 0 ? 6 : minor == 1 ? 7 : 1;
    if (major == 6 && minor == 0)
        return 8;
    if (major >= 6)
        return 9;
    return 1;
}

int GetWindowsVersionClass()
{
    OSVERSIONINFO info = {};
    // GetVersionEx requires the structure's size to be filled in beforehand and fails without it.
    // On failure the level stored earlier is left alone and returned.
    info.dwOSVersionInfoSize = sizeof(info);
    if (::GetVersionEx(&info))
        g_nWindowsVersionCode =
            ClassifyWindowsVersion(info.dwMajorVersion, info.dwMinorVersion,
                                   info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS, info.szCSDVersion);
    return g_nWindowsVersionCode;
}

// A number outside the enum gives an empty string, not null, so the result can be used as text
// directly.
const char* GetValueWordToken(int word) { return word >= 0 && word < VW_COUNT ? kValueWords[word].token : ""; }

// Works in two stages: first the words and letters are settled, including the clash check on
// pairs, then the lists are rebuilt from them. The lists copy the texts, so a change of
// terminology needs this whole function to run again; the RemoveAll calls allow for that.
void LoadValueWords()
{
    for (int i = 0; i < VW_COUNT; i++) {
        const VALUE_WORD& value = kValueWords[i];
        // An undefined term comes back as its own name: the default word then.
        const CString word = ExpandTermsText(CString("~") + value.token + "~");
        g_astrValueWords[i] = word.IsEmpty() || word == value.token ? CString(value.word) : word;
        const CString letter = ExpandTermsText(CString("~") + value.token + "Letter~");
        // An undefined letter term comes back as its own name, such as "YesLetter", and so fails
        // the one-character test just as an empty or longer text does.
        g_achValueLetters[i] = letter.GetLength() == 1 ? letter[0] : value.letter;
    }
    // Both letters go back, even when just one was changed: if the terminology gives "N" for Yes
    // while No is also "N", the pair becomes Y and N again. The defaults within each pair differ,
    // so this settles the clash. Letter case counts, so "n" and "N" pass as different.
    for (const auto& pair : kLetterPairs) {
        if (g_achValueLetters[pair[0]] == g_achValueLetters[pair[1]]) {
            g_achValueLetters[pair[0]] = kValueWords[pair[0]].letter;
            g_achValueLetters[pair[1]] = kValueWords[pair[1]].letter;
        }
    }

    g_aYesNoChoices.RemoveAll();
    g_aYesNoChoices.Add(g_astrValueWords[VW_NO]);
    g_aYesNoChoices.Add(g_astrValueWords[VW_YES]);
    g_aYesNoChoices.Add(g_astrValueWords[VW_DONT_KNOW]);
    // Input forms run parallel to the choices: entry 0 is No in both lists and entry 1 is Yes. The
    // third choice, Don't Know, has no input form. The sex and neuter lists are built the same
    // way, so an order changed in one list must be changed in its partner.
    g_aYesNoInputForms.RemoveAll();
    g_aYesNoInputForms.Add(InputForm(VW_NO));
    g_aYesNoInputForms.Add(InputForm(VW_YES));

    g_aSexChoices.RemoveAll();
    g_aSexChoices.Add(g_astrValueWords[VW_FEMALE_ANIMAL]);
    g_aSexChoices.Add(g_astrValueWords[VW_MALE_ANIMAL]);
    g_aSexChoices.Add(g_astrValueWords[VW_UNKNOWN]);
    CString female = InputForm(VW_FEMALE_ANIMAL);
    CString male = InputForm(VW_MALE_ANIMAL);
    // The generic words are offered too, unless the animal words already use one of them.
    const CString animalForms[] = {g_astrValueWords[VW_FEMALE_ANIMAL], CString(g_achValueLetters[VW_FEMALE_ANIMAL], 1),
                                   g_astrValueWords[VW_MALE_ANIMAL], CString(g_achValueLetters[VW_MALE_ANIMAL], 1)};
    const CString genericForms[] = {g_astrValueWords[VW_FEMALE], CString(g_achValueLetters[VW_FEMALE], 1),
                                    g_astrValueWords[VW_MALE], CString(g_achValueLetters[VW_MALE], 1)};
    // One shared text is enough to leave out both generic words. With the default terms "Female"
    // and "F" match, so the forms stay "Female,F" and "Male,M". With the animal words Bitch/B and
    // Dog/D nothing matches, and they become "Bitch,B,Female,F" and "Dog,D,Male,M".
    BOOL genericUsed = FALSE;
    for (const CString& generic : genericForms)
        for (const CString& animal : animalForms)
            if (generic == animal)
                genericUsed = TRUE;
    if (!genericUsed) {
        female += "," + InputForm(VW_FEMALE);
        male += "," + InputForm(VW_MALE);
    }
    g_aSexInputForms.RemoveAll();
    g_aSexInputForms.Add(female);
    g_aSexInputForms.Add(male);

    g_aNeuterChoices.RemoveAll();
    g_aNeuterChoices.Add(g_astrValueWords[VW_NEUTER]);
    g_aNeuterChoices.Add(g_astrValueWords[VW_ENTIRE]);
    g_aNeuterChoices.Add(g_astrValueWords[VW_UNKNOWN]);
    g_aNeuterInputForms.RemoveAll();
    g_aNeuterInputForms.Add(InputForm(VW_NEUTER));
    g_aNeuterInputForms.Add(InputForm(VW_ENTIRE));
}

void LoadCountryList()
{
    g_aCountries.RemoveAll();
    const CString list = ExpandTermsText("~CountryList~");
    // An undefined term comes back as its bare name, which must not be taken for a country called
    // "CountryList".
    if (list == "CountryList" || SplitString(list, &g_aCountries, ",") == 0) {
        g_aCountries.RemoveAll();
        SplitString(ExpandTermsText(kBuiltInCountries), &g_aCountries, ",");
    }
    CStringArray additional;
    SplitString(ExpandTermsText("~AdditionalCountries~"), &additional, ",");
    for (int i = 0; i < additional.GetSize(); i++) {
        const CString& country = additional[i];
        // Empty entries and a lone "-" are not countries.
        if (country.IsEmpty() || country == "-")
            continue;
        // The search covers countries added by earlier turns of this loop, so a name repeated
        // within the additional list goes in once.
        BOOL known = FALSE;
        for (int j = 0; j < g_aCountries.GetSize() && !known; j++)
            known = g_aCountries[j].CompareNoCase(country) == 0;
        if (!known)
            g_aCountries.Add(country);
    }
}

// Calling this again rebuilds the value and country lists but leaves existing drawing objects in
// place.
BOOL InitAppGlobals()
{
    LoadDateNameLists();
    LoadValueWords();
    FillContactTitles();
    LoadCountryList();
    MakeDrawingObjects();
    // A temporary folder that cannot be found is reported by the check itself.
    GetTempFolder();
    ReadScreenFigures();
    // the toolkit's fonts, command image lists and colour table
    InitUiGlobals();
    RefreshSystemColours();
    RegisterSaveSettingsPrompt();
    SetPictureCacheBudget();
    LoadCurrencyPatternLists();
    LoadDateFormatLists();
    return TRUE;
}

void FreeAppGlobals()
{
    FreeTempFileList();
    // The public pointers are cleared before the objects are deleted, so none is left pointing at
    // a freed object. With g_pObjects empty again, MakeDrawingObjects could make a fresh set.
    g_pBlackBrush = g_pWhiteBrush = g_pHollowBrush = nullptr;
    g_pBlackPen = g_pNullPen = nullptr;
    g_pSystemFont = g_pFixedFont = g_pFixedDialogFont = g_pBoldDialogFont = nullptr;
    g_pSmallBoldFont = g_pLargeFont = g_pLargeBoldFont = nullptr;
    g_pObjects.reset();
    ResetPictureCache();
}
