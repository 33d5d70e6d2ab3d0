#pragma once

#include "runvortane.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <vector>

namespace TestLib {

// Starts the whole program in this process with fresh settings and runs the
// test object's functions inside it once the start-up is done, with the
// event loop running; the program then quits and its result is the tests'.
// Test options (function names, -o ...) are passed through to QTest.
inline int runTestsInsideVortane(QObject *test, int argc, char **argv,
                                 const QStringList &extraArguments = {})
{
    QTemporaryDir settings;
    if (!settings.isValid())
        return 3;
    std::vector<char *> testArguments(argv, argv + argc);
    int testResult = 4;
    const int exitCode = runVortaneWith(
        argv[0], QStringList({"-settingspath", settings.path()}) + extraArguments, [&] {
            afterStartUp(0, [&] {
                testResult = QTest::qExec(test, int(testArguments.size()),
                                          testArguments.data());
                QCoreApplication::exit(0);
            });
        });
    return exitCode != 0 ? exitCode : testResult;
}

} // namespace TestLib
