// One test of the running test program run again in a new process, for what a process
// meets only once (fonts, glyphs, memory no one has touched yet): the child test skips
// unless its environment names the file of its answer, which the parent then reads.
#pragma once

#include "platform/core/win_types.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>

#include <cstdlib>
#include <utility>
#include <vector>

// Runs the test (a --gtest_filter pattern) in a new process with the environment's
// additions; answers whether it passed.
inline bool RunTestInNewProcess(const char* test, const std::vector<std::pair<QString, QString>>& environment)
{
    QProcess child;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : environment)
        variables.insert(name, value);
    child.setProcessEnvironment(variables);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    return child.waitForFinished(120000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

// The child's answer written to the file the environment variable names.
inline bool WriteAnswerBytes(const char* variable, const std::vector<BYTE>& bytes)
{
    QFile file(QString::fromLocal8Bit(std::getenv(variable)));
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
}

inline std::vector<BYTE> ReadAnswerBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}
