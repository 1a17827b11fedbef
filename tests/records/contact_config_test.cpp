// The contact field dictionary: the field table in definition (packed) order, the
// required surname, the unique key and the contact's names.
#include "fields/field_ids.h"
#include "foundation/term_expansion.h"
#include "records/contact_ent.h"
#include "tests/records/records_test_util.h"

namespace {

// The order matters at both ends: the first test below loops from T to K and sizes its lists as K
// + 1, so T must stay first and K last. KindList ties each kind to its list in the configuration.
enum EKind {
    T,
    B,
    D,
    C,
    M,
    I,
    X,
    K
};

// One expected field. An empty strSpec means that the spec is not compared; the kind, the flags
// and the place in the order still are.
struct FieldRow {
    int nId;
    EKind nKind;
    DWORD dwFlags;
    CString strSpec;
};

// The spec is five parts joined by newlines, the label standing twice. Spec("~Phone~", "~Phone~",
// "Phone", 15) gives ~Phone~ three times, then Phone, then 15.
CString Spec(const char* pszLabel, const char* pszHeading, const char* pszKey, int nWidth)
{
    CString strSpec;
    strSpec.Format("%s\n%s\n%s\n%s\n%d", pszLabel, pszLabel, pszHeading, pszKey, nWidth);
    return strSpec;
}

// The order of the rows is itself an expectation: the test derives both the list of each kind and
// the slot order by walking them from top to bottom. A row moved here changes what is expected of
// the configuration.
std::vector<FieldRow> ContactTable()
{
    std::vector<FieldRow> rows = {
        {65, T, 0x53E, Spec("~Surname~/~Organisation~", "~Surname~", "Surname", 0)},
        {64, T, 0x52E, Spec("~Forenames~/~Initials~", "~Forenames~", "Forenames", 0)},
        {63, T, 0x52E, Spec("~ContactTitle~", "~ContactTitle~", "Title", 0)},
        {68, T, 0x50E, Spec("~Phone~", "~Phone~", "Phone", 15)},
        {2, T, 0x18E, "User Field 1\nUser Field 1\nUser1\nUser1\n10"},
        {3, T, 0x18E, "User Field 2\nUser Field 2\nUser2\nUser2\n10"},
        {4, T, 0x18E, "User Field 3\nUser Field 3\nUser3\nUser3\n10"},
        {71, T, 0x50E, Spec("~Email~", "~Email~", "Email", 25)},
        {72, T, 0x1040C, Spec("~Address~", "~Address~", "Address", 0)},
        {74, T, 0x70E, Spec("~WebSite~", "~WebSite~", "Website", 25)},
        {32, T, 0x1040C, Spec("~Notes~", "~Notes~", "Notes", 0)},
        {69, T, 0x50E, Spec("~Fax~", "~Fax~", "Fax", 15)},
        {70, T, 0x50E, Spec("~Mobile~", "~Mobile~", "Mobile", 15)},
        {73, T, 0x70E, Spec("~Country~", "~Country~", "Country", 0)},
        {83, X, 0x40, Spec("~FullName~", "~FullName~", "FullName", 0)},
        {75, B, 0x20007, Spec("Hidden1", "Hidden1", "Hidden1", 4)},
        {76, B, 0x20007, Spec("Hidden2", "Hidden2", "Hidden2", 4)},
        {77, B, 0x20007, Spec("Hidden3", "Hidden3", "Hidden3", 4)},
        {5, T, 0x18E, "User Field 4\nUser Field 4\nUser4\nUser4\n10"},
        {6, T, 0x18E, "User Field 5\nUser Field 5\nUser5\nUser5\n10"},
    };
    // Four runs of five numbered fields follow, 7 to 26 without a gap, each run of one kind. Their
    // specs are left empty and so go unchecked.
    for (int n = 7; n <= 11; ++n)
        rows.push_back({n, D, 0x18E, ""});
    for (int n = 12; n <= 16; ++n)
        rows.push_back({n, B, 0x2018E, ""});
    for (int n = 17; n <= 21; ++n)
        rows.push_back({n, C, 0x18E, ""});
    for (int n = 22; n <= 26; ++n)
        rows.push_back({n, I, 0x18E, ""});
    const std::vector<FieldRow> tail = {
        {86, K, 0x200001, Spec("#~Owned~", "#~Owned~", "OwnedCount", 4)},
        {87, K, 0x200001, Spec("#~Bred~", "#~Bred~", "BredCount", 4)},
        {31, T, 0x10E, "~Source~\n~Source~\n~Source~\nSource\n20"},
        {27, D, 0x40010E, ""},
        {28, M, 0x40010E, ""},
        {29, D, 0x40010E, ""},
        {30, M, 0x40010E, ""},
        {33, T, 0xC10000, "~History~\n~History~\n~History~\nHistory\n0"},
    };
    // The tail is added after the numbered runs because its fields are defined after them;
    // together the table has 48 rows.
    rows.insert(rows.end(), tail.begin(), tail.end());
    return rows;
}

// The answer is a reference into the configuration, not a copy. K leaves the switch and takes the
// return below it, which also gives the function a result for a value outside the enum.
const CFieldArray& KindList(const CEntConfig& config, EKind nKind)
{
    switch (nKind) {
        case T: return config.m_textFields;
        case B: return config.m_boolFields;
        case D: return config.m_dateFields;
        case C: return config.m_currencyFields;
        case M: return config.m_timeFields;
        case I: return config.m_intFields;
        case X: return config.m_computedFields;
        case K: break;
    }
    return config.m_backrefFields;
}

class ContactConfigTest : public RecordsTest {};

TEST_F(ContactConfigTest, EveryFieldHasItsKindFlagsAndSpecInDefinitionOrder)
{
    // FALSE asks for the contact configuration, as the entity name checked in the last test shows.
    const CEntConfig& config = GetEntConfig(FALSE);
    // K is 7, so there are eight lists, each indexed directly by its kind.
    std::vector<std::vector<EField>> expectedByKind(K + 1);
    std::vector<EField> expectedSlots;
    for (const FieldRow& row : ContactTable()) {
        const EField nField = static_cast<EField>(row.nId);
        SCOPED_TRACE(row.nId);
        EXPECT_EQ(row.dwFlags, config.GetFieldFlags(nField));
        // Rows without a spec skip only this comparison.
        if (!row.strSpec.IsEmpty()) {
            CString strSpec;
            EXPECT_TRUE(config.GetSpec(nField, strSpec));
            EXPECT_EQ(row.strSpec, strSpec);
        }
        expectedByKind[row.nKind].push_back(nField);
        // K fields take no slot in the record, so 46 of the 48 rows are expected here. Field 31
        // thus follows 26 directly, although 86 and 87 stand between them in the table.
        if (row.nKind != K)
            expectedSlots.push_back(nField);
    }
    // Whole lists are compared, so a field that the configuration has and the table lacks fails
    // too, as does a changed order.
    for (int nKind = T; nKind <= K; ++nKind)
        EXPECT_EQ(expectedByKind[nKind], FieldList(KindList(config, static_cast<EKind>(nKind)))) << nKind;
    std::vector<EField> slots;
    for (int i = 0; i < config.GetFieldCount(); ++i)
        slots.push_back(config.GetFieldAtSlot(i));
    // Slots are read from 0 up, so this checks the packed order across all kinds, which the lists
    // by kind cannot show.
    EXPECT_EQ(expectedSlots, slots);
    EXPECT_TRUE(config.m_linkFields.GetSize() == 0);
    // Animal fields are not contact fields.
    for (int nId : {34, 39, 43, 45, 47, 84, 85})
        EXPECT_LT(config.GetFieldSlot(static_cast<EField>(nId)), 0) << nId;
}

TEST_F(ContactConfigTest, SurnameIsRequiredAndSurnameForenamesTitleAreTheUniqueKey)
{
    const CEntConfig& config = GetEntConfig(FALSE);
    EXPECT_EQ(std::vector<EField>{c_str_surname}, FieldList(config.m_requiredFields));
    // The outer parentheses keep the commas of the braced list from splitting the macro's
    // arguments. The order of the key fields counts as well: surname, forenames, title.
    EXPECT_EQ((std::vector<EField>{c_str_surname, c_str_forename, c_str_title}), FieldList(config.m_uniqueFields));
    // The hidden flags (and the counts) are offered nowhere; the flags are given No
    // when a contact is made.
    EXPECT_EQ((std::vector<EField>{c_flag_hidden1, c_flag_hasemailaddress, c_flag_haswebsite, c_brc_owned, c_brc_bred}),
              FieldList(config.m_hiddenFields));
    CFieldArray initial;
    config.GetFieldsWithDefaults(initial);
    for (EField nField : {c_flag_hidden1, c_flag_hasemailaddress, c_flag_haswebsite})
        EXPECT_TRUE(initial.Contains(nField));
    // A key that is not offered answers an empty label. Being in m_hiddenFields does not alone
    // cause that: the counts are in that list too, yet the next test finds a label for OwnedCount.
    EXPECT_TRUE(config.GetFieldLabel("Hidden2").IsEmpty());
}

TEST_F(ContactConfigTest, SettingsNamesColumnsAndLayouts)
{
    const CEntConfig& config = GetEntConfig(FALSE);
    EXPECT_EQ("Contact", config.m_strEntityName);
    EXPECT_EQ(RUNTIME_CLASS(CContactEnt), config.m_pEntClass);
    EXPECT_EQ(0x82, config.m_entityType);
    EXPECT_EQ(c_str_surname, config.m_nameField);
    EXPECT_EQ(1503u, config.m_iconId);
    EXPECT_EQ(33182u, config.m_switchCommand);
    EXPECT_EQ(0x1100, config.m_nIndexPicture1);
    EXPECT_EQ(0x1100, config.m_nIndexPicture2);
    EXPECT_EQ(60, config.m_nDefaultSplitterPercent);
    EXPECT_EQ(1, config.m_nTypeSetting);
    EXPECT_EQ("contact", config.m_strSingular);
    EXPECT_EQ("contacts", config.m_strPlural);
    EXPECT_EQ("<FullName>", config.m_strNameTemplate);
    // The label is compared after its term is expanded, so the check holds for whatever word the
    // terms give.
    EXPECT_EQ(ExpandTermsText("~FullName~"), config.m_strNameLabel);
    EXPECT_TRUE(config.GetUniqueMessage().IsEmpty());
    EXPECT_EQ((std::vector<EField>{c_str_country, g_str_u1, g_str_u2, g_str_u3, g_str_u4, g_str_u5}),
              FieldList(config.m_tokenisedFields));
    EXPECT_EQ((std::vector<EField>{g_str_u1, g_str_u2, g_str_u3, g_str_u4, g_str_u5, c_str_surname, c_str_forename,
                                   c_str_title, x_fullcontactname, c_strtel_phone, c_stremail_email}),
              FieldList(config.m_typicalFields));
    EXPECT_EQ((std::vector<EField>{g_str_u1, c_str_surname, c_str_forename, c_str_title, x_fullcontactname}),
              FieldList(config.m_importLinkTargetFields));
    EXPECT_EQ(std::vector<EField>{c_str_surname}, FieldList(config.m_linkTargetFields));
    ASSERT_EQ(1, config.m_columnCodes.GetSize());
    // The field number sits in the upper 16 bits and the lower 16 are zero: surname, field 65 in
    // the table, gives 0x410000. The cast comes first so that the shift is done on an unsigned
    // value.
    EXPECT_EQ(DWORD(c_str_surname) << 16, config.m_columnCodes[0]);

    // What is expected of one output name: bOffered is its presence in m_linkableKeys, bSecondMap
    // its presence in m_typicalFieldLabels. The two are independent: RecordID is only in the
    // second, Address only in the first.
    struct NameRow {
        const char* pszKey;
        BOOL bOffered;
        BOOL bSecondMap;
    };
    for (const NameRow& name :
         {NameRow{"FullName", TRUE, TRUE}, NameRow{"Attributes", TRUE, FALSE}, NameRow{"OwnedCount", TRUE, FALSE},
          NameRow{"RecordID", FALSE, TRUE}, NameRow{"Surname", TRUE, TRUE}, NameRow{"Phone", TRUE, TRUE},
          NameRow{"Address", TRUE, FALSE}}) {
        SCOPED_TRACE(name.pszKey);
        // Each name in the list must have a label, whichever of the two collections holds it.
        EXPECT_FALSE(config.GetFieldLabel(name.pszKey).IsEmpty());
        EXPECT_EQ(name.bOffered, config.m_linkableKeys.Find(name.pszKey) >= 0);
        CString strLabel;
        // Only the presence of the key is checked; the label that Lookup writes to strLabel is not
        // compared.
        EXPECT_EQ(name.bSecondMap, config.m_typicalFieldLabels.Lookup(name.pszKey, strLabel));
    }
    // The count of animals bred is a column, not an output name.
    EXPECT_TRUE(config.GetFieldLabel("BredCount").IsEmpty());

    CStringArray texts;
    config.GetExtraColumns(0, 0, texts);
    // The second text is parsed next, so there must be two.
    ASSERT_EQ(2, texts.GetSize());
    CRegIndexColItem item;
    ASSERT_TRUE(item.FromString(texts[1]));
    EXPECT_EQ("<Attributes>", item.m_strText);
    config.GetExtraColumns(1, 1, texts);
    // The same array is passed again, and a count of 1 after the earlier 2 shows that the call
    // replaces the contents instead of adding to them.
    EXPECT_EQ(1, texts.GetSize());

    EXPECT_EQ(0, config.m_layoutNames.GetSize());
    // The sample layout belongs to the second list of names, while the first stays empty.
    ASSERT_EQ(1, config.m_layoutNames2.GetSize());
    EXPECT_EQ("Sample", config.m_layoutNames2[0]);
    CString strLayout;
    // The layout is asked for as CustomSample, the listed name Sample with Custom in front.
    ASSERT_TRUE(config.GetLayout("CustomSample", strLayout));
    // The fields may stand anywhere in the layout text, but together and in this order.
    EXPECT_GE(strLayout.Find("<Title>,<Forenames>,<Surname>,<Phone>,<Email>,<Website>"), 0);
}

} // namespace
