// Printer/paper configurations: their text form in both versions with every
// rule of the reader, every value written and read back equal under any
// measurement unit, equality, descriptions, and the two standard
// configurations that every database keeps.
#include "render/printer_config.h"
#include "render/printer_config_map_mgr.h"

#include "document/kn_doc.h"
#include "foundation/string_array_codec.h"
#include "platform/gui/printers.h"
#include "tests/document/doc_test_util.h"
#include "tests/render/render_test_support.h"
#include "ui/clipboard_text.h"
#include "ui/global_memory_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The measurement unit preference for the length of one test.
class UnitScope {
public:
    // The destructor puts the old unit back, also when a failed ASSERT leaves the test early, so
    // one test's preference cannot leak into the next.
    explicit UnitScope(int unit) : m_saved(g_nMeasurementUnits) { g_nMeasurementUnits = unit; }
    ~UnitScope() { g_nMeasurementUnits = m_saved; }
    // Copying is ruled out because the copy's destructor would restore the preference while the
    // original scope is still in force.
    UnitScope(const UnitScope&) = delete;
    UnitScope& operator=(const UnitScope&) = delete;

private:
    int m_saved;
};

// Eight places hold values such as 1.33333333 and 0.16666667 exactly as written, so the tests can
// compare for equality without a tolerance.
CDecimal Inches(double value)
{
    CDecimal decimal;
    decimal.SetPlaces(8);
    decimal.SetFromDouble(value);
    return decimal;
}

// The length is passed in because the bytes may include zeros, at which a string function would
// stop. The caller frees the block.
HGLOBAL Block(const char* bytes, int count)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(count));
    memcpy(GlobalLock(block), bytes, static_cast<size_t>(count));
    GlobalUnlock(block);
    return block;
}

// A configuration with every field away from its default.
CPrinterConfig NamedConfig()
{
    CPrinterConfig config;
    config.m_strDriverName = "CUPS";
    config.m_strPrinterName = "Office Laser";
    config.m_strPortName = "CUPS:";
    // The bytes include a zero and two values above 127, the ones a careless conversion would lose
    // or sign-extend. In the text form they appear as 4:01abff00, the byte count followed by two
    // hexadecimal digits for each byte.
    HGLOBAL block = Block("\x01\xab\xff\x00", 4);
    config.SetDevMode(block);
    // The configuration made its own copy in SetDevMode, so the original is released here.
    GlobalFree(block);
    config.m_nOrientation = 1;
    config.m_strLabelPaperName = "Avery 5160";
    config.m_bColour = FALSE;
    config.m_decTopMargin = Inches(0.25);
    config.m_decLeftMargin = Inches(1.33333333);
    config.m_decBottomMargin = Inches(10);
    config.m_decRightMargin = Inches(0);
    config.m_bCalibrated = TRUE;
    config.m_decTopGap = Inches(0.125);
    config.m_decLeftGap = Inches(0.16666667);
    config.m_decBottomGap = Inches(0.2);
    config.m_decRightGap = Inches(0.01);
    config.m_bOrientationSelectable = FALSE;
    return config;
}

// Splits the saved text into its items so that a test can inspect or alter a single one and encode
// the array again.
CStringArray Items(const CPrinterConfig& config)
{
    CStringArray items;
    EXPECT_TRUE(DecodeStringArray(config.SaveToString(), items));
    return items;
}

CString Encode(const CStringArray& items) { return EncodeStringArray(items); }

// Compares field by field instead of through IsEqual, so a failure names the field and a mistake
// in IsEqual cannot hide a lost value.
void ExpectSameFields(const CPrinterConfig& expected, const CPrinterConfig& actual)
{
    EXPECT_EQ(expected.m_nObjectValue, actual.m_nObjectValue);
    EXPECT_STREQ(expected.m_strDriverName, actual.m_strDriverName);
    EXPECT_STREQ(expected.m_strPrinterName, actual.m_strPrinterName);
    EXPECT_STREQ(expected.m_strPortName, actual.m_strPortName);
    // Two configurations hold different handles even when equal, so the contents of the blocks are
    // compared.
    EXPECT_TRUE(GlobalMemoryEqual(expected.m_hDevMode, actual.m_hDevMode));
    // Any number other than 0 means landscape, and the text keeps only yes or no. A stored 2 would
    // therefore come back as 1.
    EXPECT_EQ(expected.m_nOrientation != 0, actual.m_nOrientation != 0);
    EXPECT_STREQ(expected.m_strLabelPaperName, actual.m_strLabelPaperName);
    EXPECT_EQ(expected.m_bColour, actual.m_bColour);
    // Both arrays must list the values in the same order, because the loop pairs them by index. In
    // a failure message 0 to 3 are the margins and 4 to 7 the gaps.
    const CDecimal* expectedValues[] = {
        &expected.m_decTopMargin, &expected.m_decLeftMargin, &expected.m_decBottomMargin, &expected.m_decRightMargin,
        &expected.m_decTopGap,    &expected.m_decLeftGap,    &expected.m_decBottomGap,    &expected.m_decRightGap};
    const CDecimal* actualValues[] = {&actual.m_decTopMargin,   &actual.m_decLeftMargin, &actual.m_decBottomMargin,
                                      &actual.m_decRightMargin, &actual.m_decTopGap,     &actual.m_decLeftGap,
                                      &actual.m_decBottomGap,   &actual.m_decRightGap};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(0, expectedValues[i]->Compare(*actualValues[i]))
            << i << ": " << expectedValues[i]->Format() << " read as " << actualValues[i]->Format();
    EXPECT_EQ(expected.m_bCalibrated, actual.m_bCalibrated);
    EXPECT_EQ(expected.m_bOrientationSelectable, actual.m_bOrientationSelectable);
}

TEST(PrinterConfig, DefaultsAfterReset)
{
    // Starting from a configuration with every field changed means that a field Reset forgets
    // keeps its old value and is caught, which a new object could not show.
    CPrinterConfig config = NamedConfig();
    config.Reset();
    EXPECT_EQ(PRINTER_CONFIG_OBJECT_VALUE, config.m_nObjectValue);
    EXPECT_TRUE(config.m_strDriverName.IsEmpty());
    EXPECT_TRUE(config.m_strPrinterName.IsEmpty());
    EXPECT_TRUE(config.m_strPortName.IsEmpty());
    EXPECT_EQ(nullptr, config.m_hDevMode);
    EXPECT_EQ(0, config.m_nOrientation);
    EXPECT_TRUE(config.m_strLabelPaperName.IsEmpty());
    EXPECT_TRUE(config.m_bColour);
    EXPECT_EQ(0, config.m_decTopMargin.Compare(Inches(0.5)));
    EXPECT_EQ(0, config.m_decRightMargin.Compare(Inches(0.5)));
    EXPECT_FALSE(config.m_bCalibrated);
    EXPECT_EQ(0, config.m_decBottomGap.Compare(Inches(0)));
    EXPECT_TRUE(config.m_bOrientationSelectable);
}

TEST(PrinterConfig, ANoPrinterConfigurationWritesEmptyNamesAndSettings)
{
    UnitScope inches(0);
    CPrinterConfig config;
    // The other tests address items by position: 0 is the form letter, 1 to 4 are driver, printer,
    // port and settings, 5 to 8 the margins, 9 the orientation, 11 the calibrated flag, 12 to 15
    // the gaps, 16 the colour and 17 whether the orientation can be chosen.
    CStringArray items = Items(config);
    ASSERT_EQ(18, items.GetSize());
    EXPECT_STREQ("b", items[0]);
    for (int i = 1; i <= 4; i++)
        EXPECT_TRUE(items[i].IsEmpty()) << i;
    EXPECT_STREQ("f", items[9]);
    EXPECT_STREQ("f", items[11]);
    EXPECT_STREQ("t", items[16]);
    EXPECT_STREQ("t", items[17]);
    CPrinterConfig back;
    ASSERT_TRUE(back.LoadFromString(config.SaveToString()));
    EXPECT_TRUE(back.IsEqual(&config));
}

TEST(PrinterConfig, EveryValueComesBackUnderEveryUnit)
{
    const CPrinterConfig named = NamedConfig();
    CPrinterConfig extremes = NamedConfig();
    // The smallest step that eight places can hold. It is lost if the writer rounds while
    // converting to another unit.
    extremes.m_decTopMargin = Inches(0.00000001);
    extremes.m_decLeftMargin = Inches(99999.99999999);
    extremes.m_decBottomGap = Inches(-0.5);
    // Holds a letter outside ASCII along with quotes, commas, braces, semicolons and colons, which
    // must not be taken for the separators of the encoded array.
    extremes.m_strLabelPaperName = "L\xe9pine, \"big\" {labels};:,";
    extremes.m_nOrientation = 0;
    extremes.m_bColour = TRUE;
    extremes.m_bOrientationSelectable = TRUE;
    const CPrinterConfig defaults;
    const CPrinterConfig* configs[] = {&named, &extremes, &defaults};
    // Four units for writing, four for reading and three configurations give 48 readings. The text
    // must mean the same whatever preference is in force when it is read.
    for (int writeUnit = 0; writeUnit <= 3; writeUnit++) {
        for (const CPrinterConfig* config : configs) {
            CString text;
            {
                UnitScope unit(writeUnit);
                text = config->SaveToString();
            }
            for (int readUnit = 0; readUnit <= 3; readUnit++) {
                UnitScope unit(readUnit);
                CPrinterConfig back;
                ASSERT_TRUE(back.LoadFromString(text)) << text;
                ExpectSameFields(*config, back);
                EXPECT_TRUE(back.IsEqual(config)) << text;
            }
        }
    }
}

TEST(PrinterConfig, MeasurementsCarryTheirUnit)
{
    CPrinterConfig config;
    config.m_decTopMargin = Inches(1);
    {
        UnitScope millimetres(1);
        CStringArray items = Items(config);
        // The writer uses the unit in force and names it in the text: 1 in becomes 25.4 mm.
        EXPECT_STREQ("25.4 mm", items[5]);
    }
    UnitScope inches(0);
    CStringArray items = Items(config);
    // Each item is read by the unit written in it: 2.54 cm and 72pt are both 1 in, with or without
    // a space before the unit. An empty item reads as 0, and the bare 0.5 takes the preference,
    // inches here.
    items[5] = "2.54 cm";
    items[6] = "72pt";
    items[7] = "";
    items[12] = "0.5";
    CPrinterConfig back;
    ASSERT_TRUE(back.LoadFromString(Encode(items)));
    EXPECT_EQ(0, back.m_decTopMargin.Compare(Inches(1)));
    EXPECT_EQ(0, back.m_decLeftMargin.Compare(Inches(1)));
    EXPECT_EQ(0, back.m_decBottomMargin.Compare(Inches(0)));
    EXPECT_EQ(0, back.m_decTopGap.Compare(Inches(0.5)));
}

// The cases pin down three groups of rules. The form letter fixes the item count, 17 for a and 18
// for b. The driver, printer, port and settings must be all present or all empty. A flag is
// exactly one letter from a known set in either case, so i and u are read while x, tt and an empty
// item are refused.
TEST(PrinterConfig, TheReaderKeepsEveryRule)
{
    UnitScope inches(0);
    const CStringArray named = Items(NamedConfig());
    const CStringArray plain = Items(CPrinterConfig());
    // Each case takes one of the two valid arrays, replaces at most one item and may then cut the
    // array short. For example, the older form of 17 items puts a into item 0 and drops item 17.
    struct Case {
        const char* what;
        const CStringArray* base;
        int item;            // -1: none changed
        const char* content; // the item's new text
        int keep;            // items kept (0: all)
        bool reads;
    } cases[] = {
        {"current form", &named, -1, nullptr, 0, true},
        {"older form of 17 items", &named, 0, "a", 17, true},
        {"older form of 18 items", &named, 0, "a", 0, false},
        {"current form of 17 items", &named, -1, nullptr, 17, false},
        {"unknown form", &named, 0, "c", 0, false},
        {"upper-case form", &named, 0, "B", 0, false},
        {"printer without settings", &named, 4, "", 0, false},
        {"settings without port", &named, 3, "", 0, false},
        {"settings without driver", &named, 1, "", 0, false},
        {"settings without printer", &named, 2, "", 0, false},
        {"settings one digit short", &named, 4, "4:01abff0", 0, false},
        {"settings with a wrong count", &named, 4, "5:01abff00", 0, false},
        {"settings not hexadecimal", &named, 4, "4:01abfg00", 0, false},
        {"settings with a comma", &named, 4, "4,01abff00", 0, false},
        {"names without printer", &plain, 2, "Office Laser", 0, false},
        {"settings without names", &plain, 4, "1:00", 0, false},
        {"orientation T", &named, 9, "T", 0, true},
        {"orientation y", &named, 9, "y", 0, true},
        {"orientation 1", &named, 9, "1", 0, true},
        {"orientation i", &named, 9, "i", 0, true},
        {"orientation of two letters", &named, 9, "tt", 0, false},
        {"orientation empty", &named, 9, "", 0, false},
        {"calibrated x", &named, 11, "x", 0, false},
        {"colour of two letters", &named, 16, "ff", 0, false},
        {"colour N", &named, 16, "N", 0, true},
        {"selectable empty", &named, 17, "", 0, false},
        {"selectable u", &named, 17, "u", 0, true},
        {"margin not a number", &named, 5, "-.-", 0, false},
    };
    for (const Case& c : cases) {
        CStringArray items;
        // The base arrays serve many cases, so the change is made to a copy.
        items.Copy(*c.base);
        if (c.item >= 0)
            items[c.item] = c.content;
        if (c.keep > 0)
            items.SetSize(c.keep);
        CPrinterConfig config;
        // The result is a BOOL, turned into a bool before it is compared with the expected one.
        EXPECT_EQ(c.reads, config.LoadFromString(Encode(items)) != FALSE) << c.what;
    }
    CPrinterConfig config;
    // No text, empty text and text whose body does not fit its leading count are all refused with
    // FALSE, without a crash.
    EXPECT_FALSE(config.LoadFromString(nullptr));
    EXPECT_FALSE(config.LoadFromString(""));
    EXPECT_FALSE(config.LoadFromString("b18,garbage"));
}

TEST(PrinterConfig, ReadingFlagsAndTheOlderForm)
{
    UnitScope inches(0);
    CStringArray items = Items(NamedConfig());
    for (const char* yes : {"t", "T", "y", "Y", "1"}) {
        items[16] = yes;
        CPrinterConfig config;
        ASSERT_TRUE(config.LoadFromString(Encode(items))) << yes;
        EXPECT_TRUE(config.m_bColour) << yes;
    }
    // Turns the text into the older form: its letter, and no item 17.
    items[0] = "a";
    items[9] = "t";
    items.SetSize(17);
    CPrinterConfig older;
    ASSERT_TRUE(older.LoadFromString(Encode(items)));
    // The older form has no place for this flag, so the reader supplies TRUE, although the
    // configuration that was written held FALSE.
    EXPECT_TRUE(older.m_bOrientationSelectable);
    EXPECT_EQ(1, older.m_nOrientation);
    // only the current form is written
    EXPECT_STREQ("b", Items(older)[0]);
}

TEST(PrinterConfig, AFailedReadKeepsWhatWasRead)
{
    UnitScope inches(0);
    CStringArray items = Items(NamedConfig());
    // Item 11 is the calibrated flag. The reader goes through the items in order and stops here,
    // with the names and the orientation already stored.
    items[11] = "maybe";
    CPrinterConfig config;
    EXPECT_FALSE(config.LoadFromString(Encode(items)));
    EXPECT_STREQ("Office Laser", config.m_strPrinterName);
    EXPECT_EQ(1, config.m_nOrientation);
    EXPECT_STREQ("Avery 5160", config.m_strLabelPaperName);
    // The item that failed leaves its field at the default. A caller that gets FALSE therefore
    // holds a partly filled configuration and has to reset it before using it as a fresh one.
    EXPECT_FALSE(config.m_bCalibrated);
}

TEST(PrinterConfig, Equality)
{
    const CPrinterConfig base = NamedConfig();
    // Each case alters a copy of the base through a plain function pointer, which the lambdas
    // convert to because they capture nothing. Names are compared with regard to case, so cups
    // differs from CUPS, while orientation 2 equals 1 since both mean landscape.
    struct Case {
        const char* what;
        void (*change)(CPrinterConfig&);
        bool equal;
    } cases[] = {
        {"copy", [](CPrinterConfig&) {}, true},
        {"kind", [](CPrinterConfig& c) { c.m_nObjectValue = 1; }, false},
        {"driver", [](CPrinterConfig& c) { c.m_strDriverName = "cups"; }, false},
        {"printer", [](CPrinterConfig& c) { c.m_strPrinterName = "office laser"; }, false},
        {"port", [](CPrinterConfig& c) { c.m_strPortName = "FILE:"; }, false},
        {"landscape as 2", [](CPrinterConfig& c) { c.m_nOrientation = 2; }, true},
        {"portrait", [](CPrinterConfig& c) { c.m_nOrientation = 0; }, false},
        {"margin", [](CPrinterConfig& c) { c.m_decRightMargin = Inches(0.00000001); }, false},
        {"colour", [](CPrinterConfig& c) { c.m_bColour = TRUE; }, false},
        {"gap", [](CPrinterConfig& c) { c.m_decTopGap = Inches(0); }, false},
        {"label", [](CPrinterConfig& c) { c.m_strLabelPaperName.Empty(); }, false},
        {"selectable", [](CPrinterConfig& c) { c.m_bOrientationSelectable = 7; }, false},
        {"settings",
         [](CPrinterConfig& c) {
             HGLOBAL block = Block("\x01\xab\xff\x01", 4);
             c.SetDevMode(block);
             GlobalFree(block);
         },
         false},
        {"settings absent", [](CPrinterConfig& c) { c.SetDevMode(nullptr); }, false},
    };
    for (const Case& c : cases) {
        CPrinterConfig changed(base);
        c.change(changed);
        // Asked in both directions, because equality must not depend on which of the two
        // configurations is the argument.
        EXPECT_EQ(c.equal, changed.IsEqual(&base) != FALSE) << c.what;
        EXPECT_EQ(c.equal, base.IsEqual(&changed) != FALSE) << c.what;
    }
    // gaps count only when calibrated
    CPrinterConfig first, second;
    // Neither configuration is calibrated, so a gap of 0.3 against 0 is ignored. Once both are
    // marked calibrated, the same difference makes them unequal.
    second.m_decLeftGap = Inches(0.3);
    EXPECT_TRUE(first.IsEqual(&second));
    first.m_bCalibrated = second.m_bCalibrated = TRUE;
    EXPECT_FALSE(first.IsEqual(&second));
    // a copy owns its own settings record
    std::unique_ptr<CCloneableObject> clone(base.Clone());
    ASSERT_TRUE(clone->IsEqual(&base));
    // Different handles with equal contents: freeing the settings of one must leave those of the
    // other usable.
    EXPECT_NE(base.m_hDevMode, static_cast<CPrinterConfig*>(clone.get())->m_hDevMode);
}

TEST(PrinterConfig, Descriptions)
{
    CPrinterConfig config = NamedConfig();
    EXPECT_STREQ("Office Laser on CUPS:, landscape, label paper - Avery 5160", config.GetDescription());
    // Orientation and label paper are changed together so that the other wording of each shows:
    // portrait for 0, and plain paper when the label name is empty.
    config.m_nOrientation = 0;
    config.m_strLabelPaperName.Empty();
    EXPECT_STREQ("Office Laser on CUPS:, portrait, plain paper", config.GetDescription());
    CPrinterConfig defaults;
    CString description = defaults.GetDescription();
    // the system default printer: the PDF printer at least is always there
    EXPECT_TRUE(description.Find(" (default), portrait, plain paper") > 0) << description;
    EXPECT_STREQ("Print Margins", config.GetPropertiesCaption("Printer/Paper Configuration", 1));
    EXPECT_STREQ("Click here to alter the print margins.", config.GetPropertiesTip("Printer/Paper Configuration", 1));
}

class PrinterConfigs : public ::testing::Test {
protected:
    // The output layer is installed once for all tests of this fixture. It is needed before a
    // document is created, since the test expects the document's configuration manager to be of
    // the printer kind.
    static void SetUpTestSuite() { InstallOutputLayerWithTerms(); }
};

TEST_F(PrinterConfigs, TheStandardConfigurationsAreAlwaysPresent)
{
    CKnDoc doc;
    CRegDocConfigObjectMapMgr* configs = doc.GetPrinterConfigs();
    ASSERT_NE(nullptr, configs);
    ASSERT_TRUE(configs->IsKindOf(RUNTIME_CLASS(CPrinterConfigMapMgr)));
    EXPECT_STREQ("Printer/Paper Configuration", configs->m_strKindName);
    EXPECT_STREQ("Printer/Paper Configurations", configs->m_strKindNamePlural);
    CStringArray internal;
    configs->GetInternalNames(internal);
    ASSERT_EQ(2, internal.GetSize());
    // The order of the names is part of the check, portrait before landscape.
    EXPECT_STREQ("Default-Portrait", internal[0]);
    EXPECT_STREQ("Default-Landscape", internal[1]);

    // The two configurations are expected in the map after this call, so the count and the loads
    // below come after it.
    doc.NotifyLoaded();
    ASSERT_EQ(2, configs->GetCount());
    CPrinterConfig portrait, landscape;
    ASSERT_TRUE(portrait.LoadFromMap(configs->GetTexts(), "Default-Portrait"));
    ASSERT_TRUE(landscape.LoadFromMap(configs->GetTexts(), "Default-Landscape"));
    EXPECT_EQ(0, portrait.m_nOrientation);
    EXPECT_NE(0, landscape.m_nOrientation);
    // A standard configuration stands for its orientation, so neither lets the user change it.
    EXPECT_FALSE(portrait.m_bOrientationSelectable);
    EXPECT_FALSE(landscape.m_bOrientationSelectable);
    // The map keeps the kind number beside the text, and it can be looked up without reading the
    // configuration.
    int value = 0;
    ASSERT_TRUE(configs->GetValues().Lookup("Default-Landscape", value));
    EXPECT_EQ(PRINTER_CONFIG_OBJECT_VALUE, value);

    // a changed standard configuration and the user's own survive the file;
    // a damaged standard one is written again in its default state
    CPrinterConfig wide;
    wide.m_nOrientation = 1;
    wide.m_decLeftMargin = Inches(2);
    wide.m_bOrientationSelectable = FALSE;
    configs->SetObject("Default-Landscape", wide.SaveToString(), PRINTER_CONFIG_OBJECT_VALUE);
    // This text cannot be read as a configuration, but its name is in the map. Checking for the
    // name alone would not be enough to bring the default back.
    configs->SetObject("Default-Portrait", "b3,garbage", PRINTER_CONFIG_OBJECT_VALUE);
    configs->SetObject("Mine", NamedConfig().SaveToString(), PRINTER_CONFIG_OBJECT_VALUE);
    const Bytes bytes = StoreDocument(doc);

    CBoxScript answers;
    CKnDoc loaded;
    ASSERT_EQ(0, LoadDocument(loaded, bytes).id);
    // The expectations below describe the document after both the load and this notification, the
    // same sequence the first document went through.
    loaded.NotifyLoaded();
    CRegDocConfigObjectMapMgr* read = loaded.GetPrinterConfigs();
    // The two standard names and Mine. The damaged entry is replaced under its own name, so the
    // count does not grow.
    EXPECT_EQ(3, read->GetCount());
    CPrinterConfig config;
    ASSERT_TRUE(config.LoadFromMap(read->GetTexts(), "Default-Landscape"));
    EXPECT_TRUE(config.IsEqual(&wide));
    ASSERT_TRUE(config.LoadFromMap(read->GetTexts(), "Default-Portrait"));
    // The default state of the portrait entry is a new configuration whose orientation is fixed.
    // Without clearing the flag the comparison would fail, as a new object lets the orientation be
    // chosen.
    CPrinterConfig fresh;
    fresh.m_bOrientationSelectable = FALSE;
    EXPECT_TRUE(config.IsEqual(&fresh));
    ASSERT_TRUE(config.LoadFromMap(read->GetTexts(), "Mine"));
    CPrinterConfig mine = NamedConfig();
    EXPECT_TRUE(config.IsEqual(&mine));
}

} // namespace
