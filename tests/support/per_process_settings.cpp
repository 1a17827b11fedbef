// Test programs run side by side (ctest -j, one process per test). Each keeps
// its settings in a file of its own, so that no test sees another's values.
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

struct PerProcessSettings {
    PerProcessSettings()
    {
        const char* scratch = std::getenv("STIRPEX_TEST_SCRATCH");
        if (scratch == nullptr || std::getenv("STIRPEX_REGISTRY") != nullptr)
            return;
        m_path = std::string(scratch) + "/registry-" + std::to_string(::getpid()) + ".txt";
        ::setenv("STIRPEX_REGISTRY", m_path.c_str(), 1);
    }
    ~PerProcessSettings()
    {
        if (!m_path.empty())
            std::remove(m_path.c_str());
    }
    std::string m_path;
};

PerProcessSettings g_perProcessSettings;

} // namespace
