// The program's place on the desktop: the menu entry, the database file type,
// the icon and the guides, installed for the user by run.sh without root.
#include "tests/support/source_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string ReadText(const std::string& path)
{
    // A file that can't be opened gives an empty string, so a file the script failed to install
    // shows up as a failed check in the caller.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DesktopEntry, InstallsTheEntryTheFileTypeAndTheIcon)
{
    const char* tmp = getenv("TMPDIR");
    const std::string data =
        std::string(tmp != nullptr ? tmp : "/tmp") + "/stirpex-desktop-" + std::to_string(getpid());
    // Setting XDG_DATA_HOME for this one command sends the installation to the scratch folder
    // instead of the user's own data folder. The program path has a space in it to try the
    // quoting; the single quotes keep it one argument for the shell.
    const std::string command = "XDG_DATA_HOME='" + data + "' bash '" + std::string(TestSourceDir()) +
                                "/scripts/install-desktop-entry.sh' '/opt/my progs/stirpex'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const std::string entry = ReadText(data + "/applications/stirpex.desktop");
    EXPECT_NE(entry.find("[Desktop Entry]\nType=Application\nName=Stirpex\n"), std::string::npos) << entry;
    // The Exec line is split at spaces, so the path has to stand in double quotes; %f is where the
    // desktop puts the file to open.
    EXPECT_NE(entry.find("\nExec=\"/opt/my progs/stirpex\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=stirpex\n"), std::string::npos);
    // This must be the same type name that the XML below declares for *.gzk, or the desktop could
    // not link such a file to the program.
    EXPECT_NE(entry.find("\nMimeType=application/x-stirpex-database;\n"), std::string::npos);

    const std::string type = ReadText(data + "/mime/packages/stirpex.xml");
    EXPECT_NE(type.find("<mime-type type=\"application/x-stirpex-database\">"), std::string::npos) << type;
    EXPECT_NE(type.find("<glob pattern=\"*.gzk\"/>"), std::string::npos);

    // The icon in each size the icon theme keeps.
    for (const char* side : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"}) {
        SCOPED_TRACE(side);
        const std::string icon = ReadText(data + "/icons/hicolor/" + side + "/apps/stirpex.png");
        // The first 24 bytes of a PNG run through the width and height, so this guards the
        // indexing below; a missing icon reads as 0 bytes and stops here.
        ASSERT_GE(icon.size(), 24u);
        EXPECT_EQ(icon.substr(1, 3), "PNG");
        // The picture's width, in the header's first field.
        const unsigned width = static_cast<unsigned char>(icon[18]) << 8 | static_cast<unsigned char>(icon[19]);
        // Only the low two of the width's four big-endian bytes are read: for 256 they are 1 and
        // 0, and 1 << 8 | 0 gives "256x256".
        EXPECT_EQ(std::to_string(width) + "x" + std::to_string(width), side);
    }
    std::system(("rm -rf '" + data + "'").c_str());
}

// The guides written beside the program go to the program's data folder, where its Help
// menu finds them too; a program without guides installs without them.
TEST(DesktopEntry, InstallsTheGuidesFoundBesideTheProgram)
{
    const char* tmp = getenv("TMPDIR");
    const std::string base =
        std::string(tmp != nullptr ? tmp : "/tmp") + "/stirpex-desktop-guides-" + std::to_string(getpid());
    const std::string data = base + "/data";
    const std::string program = base + "/my build";
    ASSERT_EQ(std::system(("mkdir -p '" + program + "/Tutorial/BritishEnglish' '" + data + "/stirpex'").c_str()), 0);
    std::ofstream(program + "/Tutorial/BritishEnglish/1-First-Steps.pdf") << "%PDF tutorial";
    std::ofstream(program + "/User-Guide-BritishEnglish.pdf") << "%PDF guide";
    // A file already in the data folder before the first installation, to show that the script
    // adds to the folder and does not replace it.
    std::ofstream(data + "/stirpex/stirpex.err") << "the program's own log";
    const std::string install = "XDG_DATA_HOME='" + data + "' bash '" + std::string(TestSourceDir()) +
                                "/scripts/install-desktop-entry.sh' '" + program + "/stirpex'";
    ASSERT_EQ(std::system(install.c_str()), 0);
    EXPECT_EQ(ReadText(data + "/stirpex/Tutorial/BritishEnglish/1-First-Steps.pdf"), "%PDF tutorial");
    EXPECT_EQ(ReadText(data + "/stirpex/User-Guide-BritishEnglish.pdf"), "%PDF guide");
    EXPECT_EQ(ReadText(data + "/stirpex/stirpex.err"), "the program's own log") << "the data folder is kept";
    // Installed again, over the earlier copies.
    std::ofstream(program + "/User-Guide-BritishEnglish.pdf") << "%PDF newer guide";
    ASSERT_EQ(std::system(install.c_str()), 0);
    EXPECT_EQ(ReadText(data + "/stirpex/User-Guide-BritishEnglish.pdf"), "%PDF newer guide");

    const std::string bare = base + "/bare";
    ASSERT_EQ(std::system(("mkdir -p '" + bare + "'").c_str()), 0);
    // A fresh data folder is used, and only the exit status counts: finding no guides must not
    // make the script fail.
    EXPECT_EQ(std::system(("XDG_DATA_HOME='" + base + "/data2' bash '" + std::string(TestSourceDir()) +
                           "/scripts/install-desktop-entry.sh' '" + bare + "/stirpex'")
                              .c_str()),
              0);
    std::system(("rm -rf '" + base + "'").c_str());
}

} // namespace
