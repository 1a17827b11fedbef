// The program's place on the desktop: the menu entry, the database file type
// and the icon, installed for the user by run.sh without root.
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
    const std::string command = "XDG_DATA_HOME='" + data + "' bash '" + std::string(TestSourceDir()) +
                                "/scripts/install-desktop-entry.sh' '/opt/my progs/stirpex'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const std::string entry = ReadText(data + "/applications/stirpex.desktop");
    EXPECT_NE(entry.find("[Desktop Entry]\nType=Application\nName=Stirpex\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nExec=\"/opt/my progs/stirpex\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=stirpex\n"), std::string::npos);
    EXPECT_NE(entry.find("\nMimeType=application/x-stirpex-database;\n"), std::string::npos);

    const std::string type = ReadText(data + "/mime/packages/stirpex.xml");
    EXPECT_NE(type.find("<mime-type type=\"application/x-stirpex-database\">"), std::string::npos) << type;
    EXPECT_NE(type.find("<glob pattern=\"*.gzk\"/>"), std::string::npos);

    const std::string icon = ReadText(data + "/icons/hicolor/32x32/apps/stirpex.png");
    ASSERT_GE(icon.size(), 8u);
    EXPECT_EQ(icon.substr(1, 3), "PNG");
    std::system(("rm -rf '" + data + "'").c_str());
}

} // namespace
