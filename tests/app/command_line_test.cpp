// The command line: each switch, its letter case, and the order quirks of the
// check switch, as a table of command lines.
#include "app/command_line_usage.h"
#include "app/kn_command_line_info.h"
#include "app/shell_globals.h"
#include "app/version.h"
#include "fields/ent_config.h"
#include "foundation/windows_version.h"
#include "ui/system_colours.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// What the program prints, and whether it ends there, for a command line given after
// the program's name.
bool Answer(std::vector<std::string> args, std::string& printed)
{
    // The pointers lead into the strings of args, which is taken by value: the program gets
    // writable characters, as from main, and the caller's list stays as it was. The array has no
    // closing null pointer, so the count handed over with it tells where it ends.
    std::vector<char*> argv;
    // A writable array, because an element of argv is a char* and a string literal does not
    // convert to that.
    static char program[] = "stirpex";
    argv.push_back(program);
    for (std::string& arg : args)
        argv.push_back(arg.data());
    char* buffer = nullptr;
    size_t size = 0;
    // The stream allocates and grows the buffer itself. Buffer and size are sure to hold the
    // printed text only after a flush or close, so the order below matters: close, copy, free.
    FILE* out = open_memstream(&buffer, &size);
    if (out == nullptr)
        return false;
    // Nonzero means the line was answered by printing, and the program would end there. The result
    // is kept until the stream is closed and the buffer released.
    const BOOL answered = AnswerWithoutStarting(static_cast<int>(argv.size()), argv.data(), out);
    std::fclose(out);
    // Copies by length, so a line that prints nothing gives an empty string and replaces whatever
    // the caller's string held before.
    printed.assign(buffer, size);
    std::free(buffer);
    return answered != FALSE;
}

// The text "--help" prints.
std::string UsageText()
{
    std::string usage;
    // The result is dropped here. Should the call fail, the text stays empty, and the tests that
    // look for the usage line or a switch in it fail instead.
    Answer({"--help"}, usage);
    return usage;
}

// One row of the table: a command line and what must be read from it. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores and must not occur twice.
struct CommandLineCase {
    const char* name;
    // The parameters after the program's name, one string for each as the shell would hand them
    // over. "-goto Rex" is therefore a single parameter with a blank inside.
    std::vector<std::string> args;
    bool disableCheck;
    bool install;
    bool resetPrinters;
    // Expected in the program's own code page, not in UTF-8, and so is fileName.
    const char* gotoText;
    int shellCommand;
    const char* fileName;
    // The level expected in g_nWindowsVersionCode after the parse. SetUp puts 9 there, so 9 means
    // the line left the level alone.
    int windowsLevel;
};

// Starts from the program-wide values a command line sets as they are without one, and
// gives the program its own back afterwards.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With 9 as the start, a refused "winver=" shows as an unchanged 9, and an accepted one as
        // its own number, such as 7.
        g_nWindowsVersionCode = 9;
        g_bForceMainWinSize = FALSE;
        g_bBreeds = FALSE;
        g_strDataFolder.Empty();
    }
    // The tests after these find the program as it was: its data folder above all.
    void TearDown() override
    {
        g_nWindowsVersionCode = m_nWindowsVersionCode;
        // Comes after the level is put back, so that the refresh runs under the program's own
        // level and not the one the test left.
        RefreshSystemColours();
        g_bForceMainWinSize = m_bForceMainWinSize;
        g_bBreeds = m_bBreeds;
        g_strDataFolder = m_strDataFolder;
    }

private:
    // These members are filled when the fixture is constructed, before SetUp overwrites the
    // globals. The test framework makes a new fixture for each test, so each one saves and
    // restores for itself.
    const int m_nWindowsVersionCode = g_nWindowsVersionCode;
    const BOOL m_bForceMainWinSize = g_bForceMainWinSize;
    const BOOL m_bBreeds = g_bBreeds;
    const CString m_strDataFolder = g_strDataFolder;
};

// Joins the saving and restoring fixture with the table's rows, so a row that sets the level
// cannot influence the next one.
class CommandLine : public CommandLineTest, public ::testing::WithParamInterface<CommandLineCase> {};

// Reads a command line into info as the program would at its start. It does not reset info first,
// so a caller that uses one object twice calls Reset where old values would matter. Some switches
// write program-wide variables instead of info; a test outside the fixture has to put those back
// itself.
void Parse(CKnCommandLineInfo& info, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    static char program[] = "stirpex";
    argv.push_back(program);
    // The parser wants writable characters and args is const, hence the copies. They are complete
    // before their addresses are taken, as adding to the vector later could move the strings.
    std::vector<std::string> copies = args;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    ParseProgramCommandLine(info, static_cast<int>(argv.size()), argv.data());
}

// kNew is what a line without a file gives, switches or not; kOpen is what a file name gives, even
// one whose text is not taken.
const int kNew = CCommandLineInfo::FileNew;
const int kOpen = CCommandLineInfo::FileOpen;

TEST_P(CommandLine, ReadsItsSwitches)
{
    const CommandLineCase& c = GetParam();
    CKnCommandLineInfo info;
    Parse(info, c.args);
    // Comparing with FALSE first turns a BOOL into a bool, so any nonzero value counts as set.
    EXPECT_EQ(info.m_bDisableCheck != FALSE, c.disableCheck);
    EXPECT_EQ(info.m_bInstall != FALSE, c.install);
    EXPECT_EQ(info.m_bResetPrinters != FALSE, c.resetPrinters);
    EXPECT_STREQ(info.m_strGoto, c.gotoText);
    EXPECT_EQ(info.m_nShellCommand, c.shellCommand);
    EXPECT_STREQ(info.m_strFileName, c.fileName);
    EXPECT_EQ(g_nWindowsVersionCode, c.windowsLevel);
}

// The check rows turn on order. "-disablecheck kennel.sbd" ends with the check on, because the
// file comes later; the other way round it stays off. "-install" and "-goto" after the switch
// leave it off, while "-winver=" turns the check on again even with a bad value. Levels 1 to 9 are
// taken; 0 and 10 leave the 9. In the code page rows the UTF-8 bytes C3 A4 become the one byte E4,
// and E2 82 AC becomes 80. One literal is split before its "d", which would otherwise be read as a
// further digit of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLine,
    ::testing::Values(
        CommandLineCase{"Nothing", {}, false, false, false, "", kNew, "", 9},
        CommandLineCase{"AFile", {"kennel.sbd"}, false, false, false, "", kOpen, "kennel.sbd", 9},
        CommandLineCase{"AnAbsolutePathIsAFileNotASwitch",
                        {"/home/breeder/kennel.sbd"},
                        false,
                        false,
                        false,
                        "",
                        kOpen,
                        "/home/breeder/kennel.sbd",
                        9},
        CommandLineCase{"CheckThenFileSwitchesTheCheckOnAgain",
                        {"-disablecheck", "kennel.sbd"},
                        false,
                        false,
                        false,
                        "",
                        kOpen,
                        "kennel.sbd",
                        9},
        CommandLineCase{
            "CheckLastStaysOff", {"kennel.sbd", "/disablecheck"}, true, false, false, "", kOpen, "kennel.sbd", 9},
        CommandLineCase{"InstallAndGotoAfterCheckKeepItOff",
                        {"-DisableCheck", "-install", "-goto Rex"},
                        true,
                        true,
                        false,
                        "Rex",
                        kNew,
                        "",
                        9},
        CommandLineCase{
            "WinverAfterCheckSwitchesItOn", {"-disablecheck", "-winver=7"}, false, false, false, "", kNew, "", 7},
        CommandLineCase{
            "BadWinverAfterCheckSwitchesItOnToo", {"-disablecheck", "-winver=x"}, false, false, false, "", kNew, "", 9},
        CommandLineCase{"WinverZeroIsIgnoredAndNoFile", {"-winver=0"}, false, false, false, "", kNew, "", 9},
        CommandLineCase{"WinverTenIsIgnored", {"-WINVER=10"}, false, false, false, "", kNew, "", 9},
        CommandLineCase{"WinverOne", {"--winver=1"}, false, false, false, "", kNew, "", 1},
        CommandLineCase{"GotoTakesTheRestWithBlanks",
                        {"-GOTO Champion Rex of Dale"},
                        false,
                        false,
                        false,
                        "Champion Rex of Dale",
                        kNew,
                        "",
                        9},
        CommandLineCase{"GotoWithoutBlankReachesTheClassLibrary", {"-gotoRex"}, false, false, false, "", kNew, "", 9},
        CommandLineCase{"ResetPrinters", {"-ResetPrinters"}, false, false, true, "", kNew, "", 9},
        CommandLineCase{"SecondFileIsIgnored", {"one.sbd", "two.sbd"}, false, false, false, "", kOpen, "one.sbd", 9},
        // The system gives the parameters in UTF-8; the program reads them in its own text.
        CommandLineCase{"AFileNamedInTheCodePage",
                        {"/home/k\xC3\xA4the/caf\xC3\xA9 \xE2\x82\xAC.sbd"},
                        false,
                        false,
                        false,
                        "",
                        kOpen,
                        "/home/k\xE4the/caf\xE9 \x80.sbd",
                        9},
        CommandLineCase{"GotoInTheCodePage", {"-goto B\xC3\xA4rli"}, false, false, false, "B\xE4rli", kNew, "", 9},
        // A file named with characters the program cannot keep is not taken (it is refused
        // when the program opens its first database), nor is its text.
        CommandLineCase{"AFileTheProgramCannotKeep",
                        {"/home/kim/\xE7\x8A\xAC/Dogs.sbd", "-disablecheck"},
                        true,
                        false,
                        false,
                        "",
                        kOpen,
                        "",
                        9},
        CommandLineCase{"AFirstFileTheProgramCannotKeepIsTheOneNamed",
                        {"\xC5\x81\xC3\xB3"
                         "d\xC5\xBA.sbd",
                         "two.sbd"},
                        false,
                        false,
                        false,
                        "",
                        kOpen,
                        "",
                        9}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

TEST(CommandLineFlags, AFileTheProgramCannotKeepIsHeldForItsRefusal)
{
    CKnCommandLineInfo info;
    // The three bytes E7 8A AC are one character, U+72AC. It therefore leaves one "?" in the held
    // text and one element in the list of characters that could not be kept. The second file does
    // not take the place of the first, although the first gave no file name.
    Parse(info, {"-disablecheck", "/home/kim/\xE7\x8A\xAC/Dogs.sbd", "two.sbd"});
    EXPECT_STREQ(info.m_strFileName, "");
    EXPECT_STREQ(info.m_unkeptFileName.text, "/home/kim/?/Dogs.sbd");
    EXPECT_EQ(info.m_unkeptFileName.unkept, std::u32string(U"\u72AC"));
    EXPECT_FALSE(info.m_bDisableCheck) << "a file after the switch turns the check on again, as any file does";
    // Reset also forgets the held name, which lets the same object read another line.
    info.Reset();
    EXPECT_TRUE(info.m_unkeptFileName.IsWhole());
    Parse(info, {"caf\xC3\xA9.sbd"});
    EXPECT_TRUE(info.m_unkeptFileName.IsWhole());

    // A name relative to a current folder named in Chinese is that folder's.
    char pattern[] = "/tmp/stirpex-command-line-XXXXXX";
    // mkdtemp writes the folder's final name over the X's, so the pattern has to be a writable
    // array.
    const std::string root = ::mkdtemp(pattern);
    const std::string dog = root + "/\xE7\x8A\xAC";
    ASSERT_EQ(::mkdir(dog.c_str(), 0700), 0);
    // With a null buffer getcwd allocates the text itself, and it is freed below once it has
    // served for the way back.
    char* working = ::getcwd(nullptr, 0);
    // The current folder belongs to the whole process, so it is changed just for the one parse and
    // put back before the results are looked at and the folders removed.
    ASSERT_EQ(::chdir(dog.c_str()), 0);
    info.Reset();
    Parse(info, {"Dogs.sbd"});
    EXPECT_EQ(::chdir(working), 0);
    std::free(working);
    EXPECT_STREQ(info.m_strFileName, "");
    // "Dogs.sbd" itself could be kept. The "?" comes from the folder, which shows that a relative
    // name is made a full path before it is judged.
    EXPECT_STREQ(info.m_unkeptFileName.text, (root + "/?/Dogs.sbd").c_str());
    ::rmdir(dog.c_str());
    ::rmdir(root.c_str());
}

TEST(CommandLineFlags, ForceMainWindowSizeAndBreedsSetTheirFlags)
{
    // Both flags start off, so a TRUE below can only come from this line. This test does not use
    // the fixture and clears them itself at the end.
    g_bForceMainWinSize = FALSE;
    g_bBreeds = FALSE;
    CKnCommandLineInfo info;
    Parse(info, {"-ForceMainWinSize", "/SX421BREEDS"});
    EXPECT_TRUE(g_bForceMainWinSize);
    EXPECT_TRUE(g_bBreeds);
    // Neither switch was taken for a file name, not even the one written with "/".
    EXPECT_EQ(info.m_nShellCommand, kNew);
    // Later windows of this process start as without the flags.
    g_bForceMainWinSize = FALSE;
    g_bBreeds = FALSE;
}

// The level "winver=" names is the one the choice of built-in forms reads: a form that
// asks for a later level is not offered.
TEST(CommandLineFlags, WinverDecidesWhichBuiltInFormsAreOffered)
{
    // This test stands outside the fixture, so it saves the level and puts it back after the loop.
    const int savedLevel = g_nWindowsVersionCode;
    const struct {
        const char* winver;
        bool level2, level5, level7; // forms that ask for these levels
    } cases[] = {
        {"-winver=1", false, false, false},
        {"-winver=4", true, false, false},
        {"-winver=6", true, true, false},
        {"-winver=9", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.winver);
        CKnCommandLineInfo info;
        Parse(info, {c.winver});
        // Each value passed here asks for the level of its column. With "-winver=6" the forms for
        // levels 2 and 5 are offered and the one for level 7 is not.
        EXPECT_EQ(CEntConfig::IsFormTemplateAvailable(0x100) != FALSE, c.level2);
        EXPECT_EQ(CEntConfig::IsFormTemplateAvailable(0x200) != FALSE, c.level5);
        EXPECT_EQ(CEntConfig::IsFormTemplateAvailable(0x400) != FALSE, c.level7);
    }
    g_nWindowsVersionCode = savedLevel;
    RefreshSystemColours();
}

TEST(CommandLineFlags, DataFolderMustBeAWritableFolder)
{
    const char* scratch = getenv("TMPDIR");
    // The test needs a folder that exists and can be written to: TMPDIR where it is set, otherwise
    // /tmp.
    const CString folder = scratch != nullptr ? scratch : "/tmp";
    // The program's data folder comes back for the tests after this one.
    const CString programDataFolder = g_strDataFolder;
    g_strDataFolder.Empty();
    CKnCommandLineInfo info;
    // Switch and folder are one parameter with a blank between, which is why the usage text shows
    // this switch in quotes.
    Parse(info, {std::string("-DATADIR ") + static_cast<LPCTSTR>(folder)});
    EXPECT_STREQ(g_strDataFolder, folder);
    Parse(info, {std::string("-datadir ") + static_cast<LPCTSTR>(folder) + "/no-such-folder"});
    // A folder that cannot be used empties the setting. The good folder from the parse before is
    // not kept.
    EXPECT_TRUE(g_strDataFolder.IsEmpty());
    g_strDataFolder = programDataFolder;
}

// "--help" lists each switch the program reads, written as it is to be typed, and each
// reads as the text says.
TEST_F(CommandLineTest, TheUsageShowsEachSwitchAsItIsRead)
{
    const char* scratch = getenv("TMPDIR");
    const std::string folder = scratch != nullptr ? scratch : "/tmp";
    // Each row ties a line of the usage text to a working example and to a check of its effect. A
    // new switch in the usage needs its row here to be covered.
    const struct {
        const char* shown; // in the usage text
        std::string arg;   // as the shell hands it over
        // Some switches leave their mark in info and others in a program-wide variable, so a check
        // may ignore its argument. The first one captures the local folder by reference.
        std::function<bool(const CKnCommandLineInfo&)> read;
    } switches[] = {
        {"-\"datadir <folder>\"", "-datadir " + folder,
         [&](const CKnCommandLineInfo&) { return std::string(g_strDataFolder.GetString()) == folder; }},
        {"-\"goto @<file>\"", "-goto @/tmp/jump.txt",
         [](const CKnCommandLineInfo& info) { return info.m_strGoto == "@/tmp/jump.txt"; }},
        {"-install", "-install", [](const CKnCommandLineInfo& info) { return info.m_bInstall != FALSE; }},
        {"-resetprinters", "-resetprinters",
         [](const CKnCommandLineInfo& info) { return info.m_bResetPrinters != FALSE; }},
        {"-disablecheck", "-disablecheck",
         [](const CKnCommandLineInfo& info) { return info.m_bDisableCheck != FALSE; }},
        {"-forcemainwinsize", "-forcemainwinsize",
         [](const CKnCommandLineInfo&) { return g_bForceMainWinSize != FALSE; }},
        {"-sx421breeds", "-sx421breeds", [](const CKnCommandLineInfo&) { return g_bBreeds != FALSE; }},
        {"-winver=<1..9>", "-winver=3", [](const CKnCommandLineInfo&) { return g_nWindowsVersionCode == 3; }},
    };
    const std::string usage = UsageText();
    for (const auto& one : switches) {
        SCOPED_TRACE(one.shown);
        // The two blanks before and the one after make the match a whole entry of the list, not a
        // piece of a longer word.
        EXPECT_NE(usage.find(std::string("  ") + one.shown + " "), std::string::npos) << usage;
        // A fresh object for each row, but the program-wide values carry over from row to row
        // until TearDown. That does no harm while each row looks at a different one.
        CKnCommandLineInfo info;
        Parse(info, {one.arg});
        EXPECT_TRUE(one.read(info));
        EXPECT_EQ(info.m_nShellCommand, kNew) << "a switch, not a file";
    }
}

// "help" and "version" are answered before the program starts, written as any switch is
// and whatever else the line holds; any other line starts it, and nothing is printed.
TEST(CommandLineAnswers, HelpAndVersionArePrintedWithoutStarting)
{
    const std::string usage = UsageText();
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the line.
    EXPECT_EQ(usage.rfind("Usage: stirpex [switch ...] [database]\n", 0), 0u) << usage;
    const std::string version = std::string(StirpexVersionText()) + "\n";
    // When a line holds both switches the first one wins: "kennel.gzk /Version -h" prints the
    // version, "--help --version" the usage. The word must match whole and carry its prefix, so
    // "--helpful" and a bare "help" start the program. "-goto @help.txt" is one parameter and
    // belongs to goto.
    const struct {
        std::vector<std::string> args;
        bool answered;
        std::string printed;
    } cases[] = {
        {{"--help"}, true, usage},
        {{"-h"}, true, usage},
        {{"-?"}, true, usage},
        {{"/?"}, true, usage},
        {{"--HELP"}, true, usage},
        {{"-help"}, true, usage},
        // Every spelling the usage promises: "-", "--" or "/", in any letter case.
        {{"/help"}, true, usage},
        {{"/h"}, true, usage},
        {{"--h"}, true, usage},
        {{"--?"}, true, usage},
        {{"/HeLp"}, true, usage},
        {{"-version"}, true, version},
        {{"/version"}, true, version},
        {{"--VERSION"}, true, version},
        {{"kennel.gzk", "/Version", "-h"}, true, version},
        {{"kennel.gzk", "-disablecheck", "--help"}, true, usage},
        {{"--version"}, true, version},
        {{"--version", "--help"}, true, version},
        {{"--help", "--version"}, true, usage},
        {{}, false, ""},
        {{"kennel.gzk"}, false, ""},
        {{"-install", "-goto @help.txt"}, false, ""},
        {{"help"}, false, ""},
        {{"version"}, false, ""},
        {{"--helpful"}, false, ""},
        {{"-versions"}, false, ""},
        // A path is no switch, whatever its last name.
        {{"/tmp/h"}, false, ""},
        {{"/tmp/version"}, false, ""},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& arg : c.args)
            line += arg + " ";
        // The joined line names the row in a failure message; the row without parameters gives an
        // empty trace.
        SCOPED_TRACE(line);
        std::string printed;
        EXPECT_EQ(Answer(c.args, printed), c.answered);
        // Compared for the lines that start the program as well, where nothing at all may be
        // printed.
        EXPECT_EQ(printed, c.printed);
    }
    EXPECT_EQ(usage.rfind("Usage: stirpex ", 0), 0u);
}

} // namespace
