#pragma once

#include <testlib/astdump.h>
#include <testlib/astrangecheck.h>
#include <testlib/goldenfile.h>

#include <cplusplus/translationunit.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QtTest>

// Golden cases of the parser tests: <dir>/<case>.<suffix> holds the text,
// <case>.expected the tree, whether the text parsed and the messages.

namespace TestLib {

// One row "name" per case of the folder.
inline void addParserGoldenRows(const QString &dir, const QString &suffix)
{
    QTest::addColumn<QString>("name");
    const QStringList cases = QDir(dir).entryList({QStringLiteral("*.") + suffix}, QDir::Files);
    for (const QString &file : cases)
        QTest::newRow(file.toUtf8().constData()) << QFileInfo(file).completeBaseName();
}

inline QByteArray parserReport(CPlusPlus::TranslationUnit *unit, bool parsed,
                               const QStringList &messages)
{
    QByteArray report = AstDumper::dump(unit->ast(), unit);
    report += parsed ? "parsed\n" : "not parsed\n";
    for (const QString &message : messages)
        report += message.toUtf8() + '\n';
    return report;
}

} // namespace TestLib

// Compares a parse with <base>.expected, then checks the tree's token ranges.
#define TESTLIB_COMPARE_PARSE(unit, parsed, messages, base)                              \
    do {                                                                                 \
        TESTLIB_COMPARE_GOLDEN(TestLib::parserReport((unit), (parsed), (messages)),      \
                               (base) + QStringLiteral(".expected"));                    \
        const QByteArray rangeFaults_ = TestLib::AstRangeCheck::check((unit)->ast(), (unit)); \
        QVERIFY2(rangeFaults_.isEmpty(), rangeFaults_.constData());                      \
    } while (false)
