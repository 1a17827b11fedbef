// Work that a user meets first in a new process (opening a database, the first edit or
// search after opening it, the first printed page) costs what no later round does: files
// read for the first time, lists and caches filled, fonts set up. A benchmark of such
// work starts its own program again for every round, with the name of the work: the new
// process does the work once and writes its timings to its standard output, and the
// benchmark takes the first of them as the round's time (manual time) and reports each
// as a counter in milliseconds, averaged over the rounds, with the processor time of the
// whole process (start-up included), which a busy machine disturbs less than the clock.
// Figures that are not times (Note: a count, the peak of memory) are reported as they
// are, averaged over the rounds.
//
// The program's main calls RunFreshWorkIfAsked first, once it has set up what its work
// needs (the Qt application, the program object).
#pragma once

#include "platform/core/process_heap.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

// The timings of one piece of work, in seconds, in the order they were taken.
class CFreshTimings {
public:
    CFreshTimings() : m_last(std::chrono::steady_clock::now()) {}

    // Starts the next lap now (leaving out what came before).
    void Restart() { m_last = std::chrono::steady_clock::now(); }
    // The time since the last lap (or restart) under the name; the next lap starts.
    void Lap(const char* pszName)
    {
        const auto now = std::chrono::steady_clock::now();
        Add(pszName, std::chrono::duration<double>(now - m_last).count());
        m_last = now;
    }
    void Add(const char* pszName, double dSeconds) { m_timings.emplace_back(pszName, dSeconds); }
    // A figure that is not a time (a count, a peak of memory): reported under its name as
    // it is, averaged over the rounds.
    void Note(const char* pszName, double dValue) { m_figures.emplace_back(pszName, dValue); }
    // The processor time the process has used, in seconds (all its threads, user and
    // system): a busy machine disturbs it less than the clock.
    static double ProcessorSeconds()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    }
    // The most memory the process has held so far, in MB: the high-water mark of its own
    // memory since it started this program (the resource usage's maximum would carry the
    // starting process's over the start).
    static double PeakMegabytes()
    {
        std::ifstream status("/proc/self/status");
        std::string strLine;
        while (std::getline(status, strLine)) {
            if (strLine.rfind("VmHWM:", 0) == 0)
                return std::atof(strLine.c_str() + 6) / 1024;
        }
        return 0;
    }
    // The work failed: the benchmark skips with this message.
    void Fail(const std::string& strMessage) { m_strError = strMessage; }

    const std::vector<std::pair<std::string, double>>& GetTimings() const { return m_timings; }
    const std::vector<std::pair<std::string, double>>& GetFigures() const { return m_figures; }
    const std::string& GetError() const { return m_strError; }

private:
    std::chrono::steady_clock::time_point m_last;
    std::vector<std::pair<std::string, double>> m_timings;
    std::vector<std::pair<std::string, double>> m_figures;
    std::string m_strError;
};

using FreshWork = std::function<void(const std::vector<std::string>& args, CFreshTimings& timings)>;

inline std::map<std::string, FreshWork>& FreshWorks()
{
    static std::map<std::string, FreshWork> s_works;
    return s_works;
}

// Names work that a round in a new process does; answers true, for a static initialiser.
inline bool RegisterFreshWork(const char* pszName, FreshWork work)
{
    FreshWorks()[pszName] = std::move(work);
    return true;
}

namespace fresh_process {

constexpr const char* kSwitch = "--fresh-work";
constexpr const char* kTimingPrefix = "fresh-timing ";
constexpr const char* kFigurePrefix = "fresh-figure ";
constexpr const char* kErrorPrefix = "fresh-error ";

} // namespace fresh_process

// When the program was started to do one piece of work: does it, writes its timings and
// answers true with the exit code in nExitCode.
inline bool RunFreshWorkIfAsked(int argc, char** argv, int& nExitCode)
{
    if (argc < 3 || std::strcmp(argv[1], fresh_process::kSwitch) != 0)
        return false;
    nExitCode = 1;
    const auto found = FreshWorks().find(argv[2]);
    if (found == FreshWorks().end()) {
        std::printf("%sno work named %s\n", fresh_process::kErrorPrefix, argv[2]);
        return true;
    }
    // The work runs in the heap the program starts with.
    SetProcessHeapPolicy();
    std::vector<std::string> args(argv + 3, argv + argc);
    CFreshTimings timings;
    found->second(args, timings);
    for (const auto& [strName, dSeconds] : timings.GetTimings())
        std::printf("%s%s %.9f\n", fresh_process::kTimingPrefix, strName.c_str(), dSeconds);
    for (const auto& [strName, dValue] : timings.GetFigures())
        std::printf("%s%s %.9f\n", fresh_process::kFigurePrefix, strName.c_str(), dValue);
    if (!timings.GetError().empty())
        std::printf("%s%s\n", fresh_process::kErrorPrefix, timings.GetError().c_str());
    std::fflush(stdout);
    nExitCode = timings.GetError().empty() && !timings.GetTimings().empty() ? 0 : 1;
    return true;
}

// Rounds of work, each in a new process of this program.
class CFreshRounds {
public:
    explicit CFreshRounds(benchmark::State& state) : m_state(state) {}
    CFreshRounds(const CFreshRounds&) = delete;
    CFreshRounds& operator=(const CFreshRounds&) = delete;
    ~CFreshRounds()
    {
        for (const auto& [strName, dSeconds] : m_totals)
            m_state.counters[strName + "_ms"] = benchmark::Counter(1000 * dSeconds, benchmark::Counter::kAvgIterations);
        for (const auto& [strName, dValue] : m_figures)
            m_state.counters[strName] = benchmark::Counter(dValue, benchmark::Counter::kAvgIterations);
    }

    // One round: its first timing is the iteration's time. False (the benchmark skipped)
    // when the process failed.
    bool Run(const char* pszWork, const std::vector<std::string>& args)
    {
        std::string strOutput;
        double dProcessorSeconds = 0;
        const int nStatus = RunProcess(pszWork, args, strOutput, dProcessorSeconds);
        std::istringstream lines(strOutput);
        std::string strLine;
        std::string strError;
        std::vector<std::pair<std::string, double>> timings;
        std::vector<std::pair<std::string, double>> figures;
        while (std::getline(lines, strLine)) {
            if (strLine.rfind(fresh_process::kFigurePrefix, 0) == 0) {
                std::istringstream fields(strLine.substr(std::strlen(fresh_process::kFigurePrefix)));
                std::string strName;
                double dValue = 0;
                if (fields >> strName >> dValue)
                    figures.emplace_back(strName, dValue);
                continue;
            }
            if (strLine.rfind(fresh_process::kTimingPrefix, 0) == 0) {
                std::istringstream fields(strLine.substr(std::strlen(fresh_process::kTimingPrefix)));
                std::string strName;
                double dSeconds = 0;
                if (fields >> strName >> dSeconds)
                    timings.emplace_back(strName, dSeconds);
            } else if (strLine.rfind(fresh_process::kErrorPrefix, 0) == 0)
                strError = strLine.substr(std::strlen(fresh_process::kErrorPrefix));
        }
        if (nStatus != 0 || timings.empty() || !strError.empty()) {
            m_state.SkipWithError(("the new process failed: " + (strError.empty() ? "no timings" : strError)).c_str());
            return false;
        }
        m_state.SetIterationTime(timings.front().second);
        for (const auto& [strName, dSeconds] : timings)
            m_totals[strName] += dSeconds;
        m_totals["process_cpu"] += dProcessorSeconds;
        for (const auto& [strName, dValue] : figures)
            m_figures[strName] += dValue;
        return true;
    }

private:
    // Runs this program with the work's name and arguments (no shell between), its
    // standard output read into strOutput and the processor time it used (user and
    // system) into dProcessorSeconds; answers its exit status (-1 when it did not end
    // normally).
    static int RunProcess(const char* pszWork, const std::vector<std::string>& args, std::string& strOutput,
                          double& dProcessorSeconds)
    {
        std::vector<std::string> words = {"/proc/self/exe", fresh_process::kSwitch, pszWork};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& strWord : words)
            argv.push_back(strWord.data());
        argv.push_back(nullptr);
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
        pid_t nChild = 0;
        const int nSpawned = posix_spawn(&nChild, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        if (nSpawned != 0) {
            close(pipeEnds[0]);
            return -1;
        }
        char buffer[4096];
        for (ssize_t nRead; (nRead = read(pipeEnds[0], buffer, sizeof(buffer))) != 0;) {
            if (nRead > 0)
                strOutput.append(buffer, size_t(nRead));
            else if (errno != EINTR)
                break;
        }
        close(pipeEnds[0]);
        int nStatus = 0;
        rusage usage{};
        while (wait4(nChild, &nStatus, 0, &usage) < 0 && errno == EINTR) {
        }
        auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
        dProcessorSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }

    benchmark::State& m_state;
    std::map<std::string, double> m_totals;
    std::map<std::string, double> m_figures;
};
