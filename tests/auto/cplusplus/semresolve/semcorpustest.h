#pragma once

// What the semantic corpus tests share: the Qt examples and their
// compile_commands.json, written by compilecommands.py.

#include "corpustest.h"
#include "snapshotclient.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace SemCorpus {

inline QString python()
{
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// Writes the examples' compile_commands.json into the folder; answers the
// problem, empty when it went well.
inline QString writeCompileCommands(const QString &folder)
{
    QProcess writer;
    QString problem;
    if (!CorpusSupport::runProcess(writer, python(),
                                   {QStringLiteral(SCRIPTS_DIR "/compilecommands.py"),
                                    folder + QLatin1String("/compile_commands.json")},
                                   120000, &problem)) {
        return problem;
    }
    return writer.exitCode() == 0 ? QString() : QString::fromLocal8Bit(writer.readAllStandardError());
}

} // namespace SemCorpus

// Skips the calling test, or fails it where tools are required, when the
// corpus trees, the examples or python3 are missing.
#define SEMCORPUS_REQUIRE_EXAMPLES() \
    do { \
        CORPUS_REQUIRE_TREES(); \
        VORTANE_REQUIRE_TOOL(QFileInfo(QLatin1String(SemCorpus::examplesRoot)).isDir(), \
                             "qtbase5-examples"); \
        VORTANE_REQUIRE_TOOL(!SemCorpus::python().isEmpty(), "python3"); \
    } while (false)
