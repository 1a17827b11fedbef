// Most foundation tests need nothing but the core; the data-exchange tests
// need windows, so all run inside one Qt application on the offscreen
// platform, with settings in a scratch file unless one is named.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    std::string scratch;
    if (getenv("STIRPEX_REGISTRY") == nullptr) {
        const char* tmp = getenv("TMPDIR");
        scratch = std::string(tmp != nullptr ? tmp : "/tmp") + "/stirpex-foundation-tests-" + std::to_string(getpid()) +
                  ".reg";
        setenv("STIRPEX_REGISTRY", scratch.c_str(), 1);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    if (!scratch.empty())
        std::remove(scratch.c_str());
    return result;
}
