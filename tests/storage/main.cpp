// The storage engine is headless, but its questions (deleting records, the paging
// file's failures) and its progress windows are the program's own windows: the tests
// run inside one Qt application on the offscreen platform, with settings in a scratch
// file, and answer the questions through the scripted answers.
#include <QApplication>

#include "platform/gui/win_app.h"
#include "ui/ui_globals.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    CWinApp program("Stirpex");
    InitUiGlobals();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
