// The application's tests start it as the program does, inside one Qt
// application on the offscreen platform, with settings in a scratch file.
#include <QApplication>

#include "app/kn_app.h"
#include "fields_ui/field_editor_table.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/window_api.h"
#include "platform/gui/wnd.h"
#include "tests/app/program_end_listener.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    if (getenv("STIRPEX_REGISTRY") == nullptr) {
        const char* tmp = getenv("TMPDIR");
        std::string path =
            std::string(tmp != nullptr ? tmp : "/tmp") + "/stirpex-app-tests-" + std::to_string(getpid()) + ".reg";
        setenv("STIRPEX_REGISTRY", path.c_str(), 1);
    }
    // Saved sessions and other data-folder files of one test process must not be
    // found and answered by another test process running at the same time.
    {
        const char* data = getenv("XDG_DATA_HOME");
        const char* tmp = getenv("TMPDIR");
        std::string folder = std::string(data != nullptr ? data : (tmp != nullptr ? tmp : "/tmp")) +
                             "/stirpex-app-tests-" + std::to_string(getpid());
        mkdir(folder.c_str(), 0700);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    QApplication qtApplication(argc, argv);
    CKnApp program;
    program.__argc = 1;
    program.__argv = argv;
    // A box no test answers ends at once instead of waiting for a user.
    AfxSetUnansweredModalResult(TRUE, IDOK);
    // The field families' windows, for the tests that do not start the program.
    InstallFieldEditors();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CProgramEndListener);
    int result = RUN_ALL_TESTS();
    // The program ends with its main window closed: a window a test left open
    // goes, with all it holds, as it would have then.
    if (program.m_pMainWnd != nullptr && ::IsWindow(program.m_pMainWnd->GetSafeHwnd()))
        program.m_pMainWnd->DestroyWindow();
    CGdiObject::DeleteTempMap();
    return result;
}
