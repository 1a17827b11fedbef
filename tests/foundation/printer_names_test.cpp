/*
 * Checks how printer names are split, described and looked up, and how colour modes turn into
 * names and codes. A printer is given as one text of device, driver and port separated by commas;
 * the default printer comes from the "device" entry in the "windows" section of the system profile
 * and passes through the same form. One test replaces that entry and must reset the profile at its
 * end, because other tests here count on a default printer being present.
 */
#include "foundation/printer_names.h"

#include "foundation/program_globals.h"

#include "platform/core/global_memory.h"

#include <gtest/gtest.h>

namespace {

TEST(PrinterNamesTest, SplitDeviceSpec)
{
    // The preset texts show that the results are overwritten, and emptied on failure. The
    // parameters start with the driver, whereas the text starts with the device.
    CString driver("x"), device("x"), port("x");
    EXPECT_TRUE(SplitPrinterDeviceSpec("HP LaserJet,winspool,Ne01:", &driver, &device, &port));
    EXPECT_STREQ("HP LaserJet", (const char*)device);
    EXPECT_STREQ("winspool", (const char*)driver);
    EXPECT_STREQ("Ne01:", (const char*)port);
    // Only the first two commas split. Blanks are kept, and the port takes the rest, so it becomes
    // "c,d".
    EXPECT_TRUE(SplitPrinterDeviceSpec(" a , b ,c,d", &driver, &device, &port));
    EXPECT_STREQ(" a ", (const char*)device);
    EXPECT_STREQ("c,d", (const char*)port);
    // Two fields are not enough; all three results are then cleared, not filled in part.
    EXPECT_FALSE(SplitPrinterDeviceSpec("HP,winspool", &driver, &device, &port));
    EXPECT_TRUE(driver.IsEmpty() && device.IsEmpty() && port.IsEmpty());
    EXPECT_FALSE(SplitPrinterDeviceSpec("", nullptr, &device, nullptr));
}

TEST(PrinterNamesTest, DefaultPrinterAlwaysExists)
{
    CString device, port;
    EXPECT_TRUE(GetDefaultPrinterSpec(nullptr, &device, &port));
    EXPECT_FALSE(device.IsEmpty());
    EXPECT_FALSE(port.IsEmpty());
}

TEST(PrinterNamesTest, Describe)
{
    EXPECT_STREQ("Office on LPT1:", (const char*)DescribePrinter("Office", "LPT1:"));
    CString device, port;
    ASSERT_TRUE(GetDefaultPrinterSpec(nullptr, &device, &port));
    CString expected = device + " on " + port + " (default)";
    // The default printer steps in as soon as either the name or the port is empty or null; the
    // part that was given is not used.
    EXPECT_STREQ((const char*)expected, (const char*)DescribePrinter("Office", ""));
    EXPECT_STREQ((const char*)expected, (const char*)DescribePrinter(nullptr, "LPT1:"));
}

TEST(PrinterNamesTest, DefaultFromTheSystemProfile)
{
    AfxSetSystemProfileValue("windows", "device", "HP LaserJet,winspool,Ne01:");
    CString driver, device, port;
    EXPECT_TRUE(GetDefaultPrinterSpec(&driver, &device, &port));
    EXPECT_STREQ("HP LaserJet", (const char*)device);
    EXPECT_STREQ("winspool", (const char*)driver);
    EXPECT_STREQ("Ne01:", (const char*)port);
    EXPECT_STREQ("HP LaserJet on Ne01: (default)", (const char*)DescribePrinter("Office", ""));

    // An incomplete entry counts as no default printer, and the results of the successful call
    // above are cleared.
    AfxSetSystemProfileValue("windows", "device", "HP LaserJet,winspool");
    EXPECT_FALSE(GetDefaultPrinterSpec(&driver, &device, &port));
    EXPECT_TRUE(device.IsEmpty());

    // A null value removes the entry, which leaves DescribePrinter with nothing but its fixed text
    // in apostrophes.
    AfxSetSystemProfileValue("windows", "device", nullptr);
    EXPECT_FALSE(GetDefaultPrinterSpec(&driver, &device, &port));
    EXPECT_STREQ("'printer not set'", (const char*)DescribePrinter(nullptr, nullptr));
    // Brings the normal default printer back for the other tests.
    AfxResetSystemProfile();
}

TEST(PrinterNamesTest, DefaultSettingsRecord)
{
    HGLOBAL block = GetPrinterDefaultDevMode("PDF file");
    ASSERT_NE(nullptr, block);
    EXPECT_GT(GlobalSize(block), 0u);
    // The caller owns the returned block and has to free it.
    GlobalFree(block);
    EXPECT_EQ(nullptr, GetPrinterDefaultDevMode("No Such Printer 7"));
    EXPECT_EQ(nullptr, GetPrinterDefaultDevMode(nullptr));
}

TEST(PrinterNamesTest, ColourModes)
{
    // The spelling depends on this global, so it is set explicitly before each check and left
    // FALSE at the end.
    g_bAmericanEnglish = FALSE;
    EXPECT_STREQ("16 Colours", (const char*)ColourModeName(1));
    EXPECT_STREQ("Auto", (const char*)ColourModeName(5));
    // Modes run from 0 to 5; a number just outside on either side gives an empty name.
    EXPECT_STREQ("", (const char*)ColourModeName(6));
    EXPECT_STREQ("", (const char*)ColourModeName(-1));
    g_bAmericanEnglish = TRUE;
    EXPECT_STREQ("Full Color", (const char*)ColourModeName(3));
    g_bAmericanEnglish = FALSE;

    for (int mode = 0; mode < 6; ++mode) {
        int back = -1;
        // Each of the six modes must survive the way to its code and back.
        ASSERT_TRUE(ParseColourModeCode(ColourModeCode(mode), &back));
        EXPECT_EQ(mode, back);
    }
    // Unlike the name, the code of an unknown mode is not empty but falls back to "1".
    EXPECT_STREQ("1", (const char*)ColourModeCode(9));
    int m = 7;
    EXPECT_TRUE(ParseColourModeCode("F", &m));
    EXPECT_EQ(3, m);
    // A failed parse leaves the variable alone, so it still holds the 3 from "F".
    EXPECT_FALSE(ParseColourModeCode("z", &m));
    EXPECT_FALSE(ParseColourModeCode("", &m));
    EXPECT_EQ(3, m);

    EXPECT_EQ(0, ColourDepthClass(1));
    EXPECT_EQ(1, ColourDepthClass(4));
    EXPECT_EQ(2, ColourDepthClass(16));
    EXPECT_EQ(3, ColourDepthClass(32));
    // Depths in between join the class below them: 8 bits counts with 16 in class 2, while 7 stays
    // with 4 in class 1.
    EXPECT_EQ(2, ColourDepthClass(8));
    EXPECT_EQ(1, ColourDepthClass(7));
}

} // namespace
