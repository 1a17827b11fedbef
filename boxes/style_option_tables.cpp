// The two option tables: the details text of details boxes and the ancestor
// cells of pedigree charts. Keys are stored in users' files, so a key never
// changes its meaning.
#include "boxes/style_config_info.h"

namespace {

SStyleTableRow TabRow(const char* name)
{
    SStyleTableRow row;
    row.flags = STYLE_OPT_STARTS_TAB;
    row.label = name;
    return row;
}

SStyleTableRow SeparatorRow()
{
    SStyleTableRow row;
    row.flags = STYLE_OPT_SEPARATOR;
    return row;
}

SStyleTableRow OptionRow(int key, const char* label, const char* shortLabel, const char* markup,
                         const std::string& help)
{
    SStyleTableRow row;
    row.key = key;
    row.label = label;
    row.shortLabel = shortLabel;
    row.markup = markup;
    row.help = help;
    return row;
}

// Searching resumes after the inserted text, so a replacement that contains the searched text, as
// in "<" to "<%s", does not loop. The searched text must not be empty, because that would match at
// each step.
std::string ReplaceEvery(std::string text, const std::string& find, const std::string& replacement)
{
    for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + replacement.size()))
        text.replace(at, find.size(), replacement);
    return text;
}

// The eight contact variants: the name, the address line, the phone entry
// and the net entries in the combinations below.
struct SContactVariant {
    bool address;
    bool phone;
    bool net;
    const char* labelEnding;
    const char* helpEnding;
};

// The position in this table is part of the stored key: AddContactGroup adds it to the first key,
// so breeder key 24 is 20 + 4, address and phone. Reordering or inserting a row would change what
// keys in users' files mean. GroupFlags and the loops below also count on eight rows.
const SContactVariant s_aContactVariants[8] = {
    {false, false, false, "", ""},
    {false, true, false, " & ~Phone~", " + ~phone~"},
    {true, false, false, " & ~Address~", " + ~address~"},
    {false, false, true, " & Net", " + ~email~/~website~"},
    {true, true, false, " & ~Address~ & ~Phone~", " + ~address~ & ~phone~"},
    {true, false, true, " & ~Address~ & Net", " + ~address~ & ~email~/~website~"},
    {false, true, true, " & ~Phone~ & Net", " + ~phone~ & ~email~/~website~"},
    {true, true, true, " - Full Details", " + ~address~, ~phone~ & ~email~/~website~"},
};

std::string BreederVariantMarkup(const SContactVariant& variant)
{
    std::string markup = "<BreederFullName>";
    if (variant.address)
        markup += "\r\n<BreederAddress>";
    // The line break sits inside the "[e" group with the label, so an entry that is left out takes
    // its line with it.
    if (variant.phone)
        markup += "[e,\r\n[m~Phone~]: ,[m<BreederPhone>]]";
    if (variant.net)
        markup += "[e,\r\n[m~Email~]: ,[u<BreederEmail>]][e,\r\n[m~Web~]: ,[u<BreederWebsite>]]";
    // A lone name needs no wrapper. Phone only gives "[j<BreederFullName>[e,\r\n[m~Phone~]:
    // ,[m<BreederPhone>]]]".
    if (variant.address || variant.phone || variant.net)
        markup = "[j" + markup + "]";
    return markup;
}

// Renames terms, field names and prose alike, such as "<BreederPhone>" to "<OwnerPhone>". Two
// passes are needed because the search is case-sensitive.
std::string ToOwner(const std::string& text)
{
    return ReplaceEvery(ReplaceEvery(text, "Breeder", "Owner"), "breeder", "owner");
}

UINT GroupFlags(int variant)
{
    if (variant == 0)
        return STYLE_OPT_GROUP_FIRST;
    if (variant == 7)
        return STYLE_OPT_GROUP_LAST;
    return 0;
}

void AddContactGroup(std::vector<SStyleTableRow>& rows, int firstKey, bool owner)
{
    for (int v = 0; v < 8; ++v) {
        const SContactVariant& variant = s_aContactVariants[v];
        SStyleTableRow row;
        row.flags = GroupFlags(v);
        // Breeder rows start at key 20 and owner rows at 12, so the groups take the ranges 20 to
        // 27 and 12 to 19.
        row.key = firstKey + v;
        row.label = std::string("~Breeder~") + variant.labelEnding;
        row.shortLabel = "~Breeder~";
        row.markup = BreederVariantMarkup(variant);
        row.help = std::string("the ~animal~'s ~breeder~") + variant.helpEnding;
        // The owner row is derived from the finished breeder row, which keeps the two groups
        // alike.
        if (owner) {
            row.label = ToOwner(row.label);
            row.shortLabel = ToOwner(row.shortLabel);
            row.markup = ToOwner(row.markup);
            row.help = ToOwner(row.help);
        }
        rows.push_back(row);
    }
}

void AddBreederOwnerGroup(std::vector<SStyleTableRow>& rows)
{
    // Keys by variant. They do not run in sequence, so they are looked up instead of computed:
    // variant 2, the address alone, has key 30 and variant 4, address and phone, has 38.
    static const int s_aKeys[8] = {36, 37, 30, 32, 38, 33, 34, 35};
    for (int v = 0; v < 8; ++v) {
        const SContactVariant& variant = s_aContactVariants[v];
        SStyleTableRow row;
        row.flags = GroupFlags(v);
        row.key = s_aKeys[v];
        row.label = std::string("~Breeder~/~Owner~") + variant.labelEnding;
        row.shortLabel = "~Breeder~";
        row.markup = BreederVariantMarkup(variant);
        // The details builder compares the two names. If they match it prints the first mark-up
        // once under the combined label, otherwise both mark-ups with their own labels. Filling
        // both tests and the second mark-up is what makes the row two-part.
        row.test1 = "<BreederFullName>";
        row.shortLabel2 = "~Owner~";
        row.markup2 = ToOwner(row.markup);
        row.test2 = "<OwnerFullName>";
        row.help = std::string("the ~animal~'s ~breeder~/~owner~") + variant.helpEnding +
                   " (output as 2 lines if they are different, or one line if the breeder is also the owner)";
        rows.push_back(row);
    }
}

void AddUserFields(std::vector<SStyleTableRow>& rows)
{
    struct SUserGroup {
        const char* term;
        const char* field;
        const char* kind;
    };
    static const SUserGroup s_aGroups[5] = {
        {"User", "User", "text"},
        {"UserDate", "UserDate", "date"},
        {"UserFlag", "UserFlag", "flag"},
        {"UserCurrency", "UserCurrency", "currency"},
        {"UserCount", "UserCount", "count"},
    };
    for (int g = 0; g < 5; ++g) {
        if (g > 0)
            rows.push_back(SeparatorRow());
        for (int n = 1; n <= 5; ++n) {
            CString strLabel, strMarkup, strHelp;
            strLabel.Format("~Animal%s%dName~", s_aGroups[g].term, n);
            strMarkup.Format("<%s%d>", s_aGroups[g].field, n);
            strHelp.Format("user defined %s field #%d", s_aGroups[g].kind, n);
            // Five groups of five fields fill keys 231 to 255. The third date field (g = 1, n = 3)
            // gets 231 + 5 + 3 - 1 = 238. The last is 255, the highest key a field setting accepts
            // on loading, so no further group fits after it.
            rows.push_back(OptionRow(231 + 5 * g + n - 1, strLabel, strLabel, strMarkup, strHelp.GetString()));
        }
    }
}

const char* const s_pszFieldLabelsHelp =
    "!Select this option to include field labels. These are normally displayed to the left of the field, e.g. "
    "'~Breeder~: John Smith'.\n\nNormally ~AppName~ automatically selects the label for each field. Use the "
    "Advanced tab to ~customise~ the labels.";

// The rows both tables share after their first tab's leading options.
void AddGeneralFields(std::vector<SStyleTableRow>& rows)
{
    // The order of the rows, not of the keys, is the order in which fields without stored settings
    // are output.
    rows.push_back(OptionRow(28, "~Sex~", "~Sex~", "<Sex>", "the ~animal~'s sex"));
    rows.push_back(OptionRow(29, "~Status~", "~Status~", "<Status>", "the ~animal~'s status (~entire~/~neuter~)"));
    rows.push_back(SeparatorRow());
    rows.push_back(SeparatorRow());
    rows.push_back(
        OptionRow(0, "~AnimalTitle~", "~AnimalTitle~", "<Title>", "the ~animal~'s title (separate to the name)"));
    rows.push_back(OptionRow(1, "~Breed~", "~Breed~", "<Breed>", "the ~animal~'s ~breed~"));
    // A variety of "Standard" prints nothing; any other prints as it is. The commas split the
    // group into the value, the text to compare, the result on a match and the result otherwise.
    rows.push_back(OptionRow(2, "~Colour~", "~Colour~", "[s<Variety>,Standard,,<Variety>]", "the ~animal~'s ~colour~"));
    rows.push_back(SeparatorRow());
    rows.push_back(OptionRow(3, "~DateOfBirth~", "~DOB~", "<DateOfBirth>", "the ~animal~'s ~dateofbirth~"));
    rows.push_back(SeparatorRow());
    rows.push_back(OptionRow(4, "~RegistrationNo~", "~RegistrationNo~", "<RegNo>", "the ~animal~'s ~registrationno~"));
    rows.push_back(SeparatorRow());
    rows.push_back(OptionRow(6, "~StudBook~ ~ShortNumber~", "~StudBook~", "<StudBook>",
                             "the ~animal~'s ~studbook~ ~shortnumber~"));
    rows.push_back(OptionRow(5, "~Tattoo~", "~Tattoo~", "<Tattoo>", "the ~animal~'s ~tattoo~"));
    rows.push_back(SeparatorRow());
    rows.push_back(OptionRow(
        11, "~InbreedingCoefficient~", "~ShortInbreedingCoefficient~", "<InbreedingCoefficient>",
        "the ~animal~'s ~inbreedingcoefficient~ (computed to the #generations set in the Preferences window)"));
    rows.push_back(SeparatorRow());
    rows.push_back(OptionRow(7, "~DNAProfile~", "~DNAProfile~", "<DNAProfile>", "the ~animal~'s ~DNAProfile~"));
    rows.push_back(OptionRow(9, "~Height~", "~Height~", "<Height>", "the ~animal~'s ~height~"));
    rows.push_back(OptionRow(8, "~Weight~", "~Weight~", "<Weight>", "the ~animal~'s ~weight~"));
    rows.push_back(OptionRow(10, "~Length~", "~Length~", "<Length>", "the ~animal~'s ~length~"));
}

// Ancestor cells name the ancestor through a field prefix after each "<",
// and their tips speak of the ancestor.
void AdaptRowForAncestors(SStyleTableRow& row)
{
    // "[s<Variety>,Standard,,<Variety>]" becomes "[s<%sVariety>,Standard,,<%sVariety>]", and
    // FillPrefix later puts the ancestor's prefix in place of each "%s".
    row.markup = ReplaceEvery(row.markup, "<", "<%s");
    row.markup2 = ReplaceEvery(row.markup2, "<", "<%s");
    // A help text is changed only if it starts with this phrase: "the ~animal~'s ~breed~" becomes
    // "the ancestor's ~breed~", while the texts of the switches and user fields stay as they are.
    const std::string animalPhrase = "the ~animal~'s";
    if (row.help.compare(0, animalPhrase.size(), animalPhrase) == 0)
        row.help = "the ancestor's" + row.help.substr(animalPhrase.size());
}

} // namespace

std::vector<SStyleTableRow> MakeDetailsStyleTable()
{
    std::vector<SStyleTableRow> rows;
    rows.push_back(TabRow("General"));
    // The empty short label keeps this switch out of the field lists, so its "!" mark-up is not
    // output as a field. The builders read the switch by its key instead.
    rows.push_back(OptionRow(STYLE_KEY_FIELD_LABELS, "Include Field Labels", "", "!", s_pszFieldLabelsHelp));
    rows.push_back(OptionRow(STYLE_KEY_PEDIGREE_OF, "Include '~Pedigree~ ~Of~' Before Name", "", "!",
                             "!Causes the text '~Pedigree~ ~Of~' to be included before the ~animal~'s name. This "
                             "style is used on most pedigree layouts."));
    rows.push_back(SeparatorRow());
    AddGeneralFields(rows);
    rows.push_back(TabRow("Br/Own"));
    rows.push_back(SeparatorRow());
    AddContactGroup(rows, 20, false);
    rows.push_back(SeparatorRow());
    AddContactGroup(rows, 12, true);
    rows.push_back(SeparatorRow());
    // This group is in the details table only: the ancestor builder reads just the first mark-up
    // of a row and would drop the owner part.
    AddBreederOwnerGroup(rows);
    rows.push_back(TabRow("User"));
    AddUserFields(rows);
    return rows;
}

std::vector<SStyleTableRow> MakeAncestorStyleTable()
{
    std::vector<SStyleTableRow> rows;
    rows.push_back(TabRow("General"));
    rows.push_back(OptionRow(STYLE_KEY_FIELD_LABELS, "Include Field Labels", "", "!", s_pszFieldLabelsHelp));
    rows.push_back(OptionRow(STYLE_KEY_EXCLUDE_PARENT_LABEL, "Exclude '~Father~'/'~Mother~' Label", "", "!",
                             "!This option prevents the '~Father~'/'~Mother~' labels from appearing in the upper "
                             "left ancestor cell corner."));
    rows.push_back(SeparatorRow());
    rows.push_back(OptionRow(STYLE_KEY_PICTURE_ABOVE_NAME, "Picture Above Name", "", "!",
                             "!Causes the ancestor's picture to be displayed above its name. Typically used in "
                             "'pictorial' pedigrees where photos are embedded in the ancestors table."));
    rows.push_back(SeparatorRow());
    AddGeneralFields(rows);
    rows.push_back(TabRow("Br/Own"));
    rows.push_back(SeparatorRow());
    AddContactGroup(rows, 20, false);
    rows.push_back(SeparatorRow());
    AddContactGroup(rows, 12, true);
    rows.push_back(TabRow("User"));
    AddUserFields(rows);
    // Runs after the last row is added so that it reaches the shared ones too, and once only: a
    // second pass would turn "<%s" into "<%s%s".
    for (SStyleTableRow& row : rows)
        AdaptRowForAncestors(row);
    return rows;
}
