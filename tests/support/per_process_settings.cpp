// Test programs run side by side (ctest -j, one process per test). Each keeps
// its settings in a file of its own, so that no test sees another's values.
// The file lies in a folder made for this process alone, never named by the
// process id: a process that ended without clearing up (killed at a timeout)
// leaves its settings behind, and a later process given the same id must not
// start from them.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct PerProcessSettings {
    PerProcessSettings()
    {
        const char* scratch = std::getenv("STIRPEX_TEST_SCRATCH");
        if (scratch == nullptr || std::getenv("STIRPEX_REGISTRY") != nullptr)
            return;
        std::string folder = std::string(scratch) + "/settings-XXXXXX";
        if (::mkdtemp(folder.data()) == nullptr)
            return;
        m_folder = folder;
        ::setenv("STIRPEX_REGISTRY", (m_folder + "/registry.txt").c_str(), 1);
    }
    ~PerProcessSettings()
    {
        // The settings file, its lock and whatever a save left beside it.
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }
    std::string m_folder;
};

PerProcessSettings g_perProcessSettings;

} // namespace
