// The field families' dialogs are windows: the tests run inside one Qt application on
// the offscreen platform, with settings in a scratch file, and answer every window
// through the scripted answers.
#include <QApplication>

#include "foundation/registry_key.h"
#include "platform/gui/win_app.h"
#include "ui/ui_globals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    if (getenv("STIRPEX_REGISTRY") == nullptr) {
        const char* tmp = getenv("TMPDIR");
        std::string path =
            std::string(tmp != nullptr ? tmp : "/tmp") + "/stirpex-fields-tests-" + std::to_string(getpid()) + ".reg";
        setenv("STIRPEX_REGISTRY", path.c_str(), 1);
    }
    SetAppRegistryPath("Software\\Dralec Technologies Ltd\\Stirpex Tests\\", HKEY_CURRENT_USER);
    QApplication app(argc, argv);
    CWinApp program("Stirpex");
    InitUiGlobals();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
