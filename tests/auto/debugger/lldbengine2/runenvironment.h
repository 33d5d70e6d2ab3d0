#pragma once

// The run environments both LLDB engines must keep from LLDB itself and hand
// to the program, and what the tests read of a process's environment.

#include <utils/environment.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace LldbTest {

inline void addRunEnvironmentRows()
{
    QTest::addColumn<QString>("change");     // "-NAME" removes, "NAME=VALUE" sets
    QTest::addColumn<QByteArray>("command"); // what gives the change to the program

    QTest::newRow("marker") << "VORTANE_TEST_MARKER=1"
                            << QByteArray("settings set target.env-vars VORTANE_TEST_MARKER=1");
    QTest::newRow("preload")
        << "LD_PRELOAD=/nonexistent/vortane-preload-marker.so"
        << QByteArray("settings set target.env-vars "
                      "LD_PRELOAD=/nonexistent/vortane-preload-marker.so");
    QTest::newRow("program's PYTHONPATH")
        << "PYTHONPATH=/program/python"
        << QByteArray("settings set target.env-vars PYTHONPATH=/program/python");
    QTest::newRow("removed") << "-HOME"
                             << QByteArray("settings append target.unset-env-vars HOME");
}

inline void applyChange(Utils::Environment *environment, const QString &change)
{
    if (change.startsWith(QLatin1Char('-')))
        environment->unset(change.mid(1));
    else if (!change.isEmpty())
        environment->set(change.section(QLatin1Char('='), 0, 0),
                         change.section(QLatin1Char('='), 1));
}

// The system environment with the changes.
inline Utils::Environment runEnvironment(const QStringList &changes)
{
    Utils::Environment environment = Utils::Environment::systemEnvironment();
    for (const QString &change : changes)
        applyChange(&environment, change);
    return environment;
}

// What LLDB must run with: the IDE's environment, LLDB's Python folder first
// on PYTHONPATH; sorted.
inline QStringList lldbEnvironment(const QString &pythonFolder)
{
    Utils::Environment environment = Utils::Environment::systemEnvironment();
    environment.prependWithSeparator(QLatin1String("PYTHONPATH"), pythonFolder,
                                     QLatin1String(":"));
    QStringList entries = environment.toStringList();
    entries.sort();
    return entries;
}

// A block of NUL-terminated entries, as /proc/PID/environ holds them; sorted.
inline QStringList environmentFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QLatin1String("<unreadable ") + path + QLatin1Char('>')};
    QStringList entries;
    for (const QByteArray &entry : file.readAll().split('\0')) {
        if (!entry.isEmpty())
            entries << QString::fromLocal8Bit(entry);
    }
    entries.sort();
    return entries;
}

inline QStringList processEnvironment(qint64 pid)
{
    return environmentFile(QString::fromLatin1("/proc/%1/environ").arg(pid));
}

// The parent's id from /proc/PID/stat: "pid (comm) state ppid ...", where
// the command name may hold blanks and parentheses.
inline qint64 parentProcess(qint64 pid)
{
    QFile file(QString::fromLatin1("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = file.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.value(1).toLongLong();
}

} // namespace LldbTest
