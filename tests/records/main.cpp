// The record tests open the record sheets and their pages: they run inside one Qt
// application on the offscreen platform, with the program's terminology and settings in
// a scratch file.
#include <QApplication>

#include "foundation/registry_key.h"
#include "foundation/term_definitions.h"
#include "platform/gui/gdi_object.h"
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
            std::string(tmp != nullptr ? tmp : "/tmp") + "/stirpex-records-tests-" + std::to_string(getpid()) + ".reg";
        setenv("STIRPEX_REGISTRY", path.c_str(), 1);
    }
    SetAppRegistryPath("Software\\Dralec Technologies Ltd\\Stirpex Tests\\", HKEY_CURRENT_USER);
    QApplication app(argc, argv);
    CWinApp program("Stirpex");
    InitUiGlobals();
    if (GetDefaultTerminologyMap() == nullptr) {
        InitTerminology();
        SetProductTerms();
    }
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    CGdiObject::DeleteTempMap();
    return result;
}
