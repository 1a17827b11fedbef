// The Qt application of a benchmark that draws or opens windows: on the
// offscreen platform unless the caller names another. A program declares it
// first, sets up what its benchmarks need, then calls Run.
#pragma once

#include <QApplication>
#include <QByteArray>

#include <benchmark/benchmark.h>

class BenchmarkApplication {
public:
    BenchmarkApplication(int& argc, char** argv) : m_app(ChoosePlatform(argc), argv), m_argc(argc), m_argv(argv) {}

    int Run()
    {
        benchmark::Initialize(&m_argc, m_argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }

private:
    // Before the application starts: it reads the platform's name once.
    static int& ChoosePlatform(int& argc)
    {
        if (qgetenv("QT_QPA_PLATFORM").isEmpty())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }

    QApplication m_app;
    int& m_argc;
    char** m_argv;
};
