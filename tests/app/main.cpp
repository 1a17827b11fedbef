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

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// A folder of this process alone, with everything in it removed when the process ends.
// Never named by the process id: one that ended without clearing up (killed at a
// timeout) leaves its folder behind, and a later process given the same id must not
// find its saved sessions or settings.
class CProcessFolder {
public:
    explicit CProcessFolder(const std::string& parent) : m_path(parent + "/stirpex-app-tests-XXXXXX")
    {
        if (mkdtemp(m_path.data()) == nullptr)
            m_path.clear();
    }
    ~CProcessFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    CProcessFolder(const CProcessFolder&) = delete;
    CProcessFolder& operator=(const CProcessFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // Saved sessions and other data-folder files of one test process must not be
    // found and answered by another test process, at the same time or later.
    const char* data = getenv("XDG_DATA_HOME");
    const char* tmp = getenv("TMPDIR");
    const CProcessFolder folder(data != nullptr ? data : (tmp != nullptr ? tmp : "/tmp"));
    if (folder.Path().empty()) {
        perror("tests_app: no folder of its own");
        return 1;
    }
    if (getenv("STIRPEX_REGISTRY") == nullptr)
        setenv("STIRPEX_REGISTRY", (folder.Path() + "/settings.reg").c_str(), 1);
    setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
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
