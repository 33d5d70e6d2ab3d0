// Helpers shared by the tests of the Tarn build tools.
#pragma once

#include <tarntools/engine.h>
#include <tarntools/tarnapi.h>

#include <QStringList>

namespace TarnToolsTest {

// Keeps what the engine sends: warnings as tasks, the rest as
// "level|prefix text" lines.
class RecordingSink : public tarn::ILogSink
{
public:
    void reportTasks(const QList<tarn::Message> &messages) override { tasks += messages; }
    void log(int level, const QString &message, const QString &prefix) override
    {
        lines.append(QStringLiteral("%1|%2%3").arg(level).arg(prefix, message));
    }

    QList<tarn::Message> tasks;
    QStringList lines;
};

// A desktop kit with the system's gcc.
inline tarn::Project::ParseParams gccParams(const QString &buildDir)
{
    tarn::Project::ParseParams p;
    p.buildDir = buildDir;
    p.buildMode = QStringLiteral("debug");
    p.compilerPath = QStringLiteral("/usr/bin/gcc");
    p.toolchain = QStringLiteral("gcc");
    p.toolchainVersion = QStringLiteral("12.2");
    p.cpu = 1;
    p.os = 1;
    p.wordWidth = 64;
    p.env = QProcessEnvironment::systemEnvironment();
    return p;
}

// The same for the engine itself.
inline tarn::Engine::ParseParams engineParams(const QString &sourceDir, const QString &buildDir)
{
    tarn::Engine::ParseParams p;
    p.rootSourceDir = sourceDir.toUtf8();
    p.buildDir = buildDir.toUtf8();
    p.buildMode = "optimized";
    p.toolchainPath = "/usr/bin";
    p.os = "linux";
    p.toolchain = "gcc";
    p.toolchainVer = 1200;
    p.cpu = "x86";
    p.wordSize = "64";
    return p;
}

} // namespace TarnToolsTest
