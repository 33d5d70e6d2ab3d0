#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace TestLib {

struct SelfRun
{
    bool finished = false;
    int exitCode = -1;
    QByteArray output; // standard output and error, merged
};

// Runs this test executable again with one more environment variable, for
// switches the code reads once at start-up.
inline SelfRun rerunSelf(const QStringList &arguments, const QString &variable,
                         const QString &value = QStringLiteral("1"))
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variable, value);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    SelfRun run;
    run.finished = child.waitForFinished(120000);
    run.output = child.readAll();
    run.exitCode = child.exitCode();
    return run;
}

} // namespace TestLib
