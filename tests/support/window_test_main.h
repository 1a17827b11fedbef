// The main of a test program whose tests open windows and draw: one Qt
// application on the offscreen platform (unless the caller names another),
// the program object, the toolkit's globals and settings in a scratch file of
// the process's own, under the key the program's start-up uses. Header only:
// each such program links the toolkit, which the shared test support does not.
#pragma once

#include "foundation/registry_key.h"
#include "foundation/term_definitions.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/win_app.h"
#include "ui/ui_globals.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

// `programName` names the scratch settings file when the test runner has not
// given one ("ui" keeps them in $TMPDIR/stirpex-ui-tests-<pid>.reg).
// `withTerminology` sets up the program's terms for tests whose texts use them.
inline int RunWindowTests(int argc, char** argv, const char* programName, bool withTerminology = false)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (std::getenv("STIRPEX_REGISTRY") == nullptr) {
        const char* tmp = std::getenv("TMPDIR");
        const std::string path = std::string(tmp != nullptr ? tmp : "/tmp") + "/stirpex-" + programName + "-tests-" +
                                 std::to_string(::getpid()) + ".reg";
        ::setenv("STIRPEX_REGISTRY", path.c_str(), 1);
    }
    SetAppRegistryPath("Software\\Dralec Technologies Ltd\\Stirpex Tests\\", HKEY_CURRENT_USER);
    QApplication app(argc, argv);
    CWinApp program("Stirpex");
    InitUiGlobals();
    if (withTerminology && GetDefaultTerminologyMap() == nullptr) {
        InitTerminology();
        SetProductTerms();
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Temporary drawing objects only wrap handles that others own.
    CGdiObject::DeleteTempMap();
    return result;
}
