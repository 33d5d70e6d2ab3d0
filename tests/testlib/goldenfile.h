#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace TestLib {

// Set VORTANE_UPDATE_EXPECTED to a non-empty value to rewrite the expected
// files from the actual output, for review with git diff.
inline bool updatingGoldenFiles()
{
    return !qEnvironmentVariableIsEmpty("VORTANE_UPDATE_EXPECTED");
}

inline bool writeGoldenFile(const QString &path, const QByteArray &text)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

inline QByteArray unifiedDiff(const QString &expectedPath, const QByteArray &actual)
{
    QTemporaryDir tmp;
    const QString actualPath = tmp.filePath(QStringLiteral("actual"));
    if (!writeGoldenFile(actualPath, actual))
        return "cannot write the actual output for diff";
    QProcess diff;
    diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), expectedPath, actualPath});
    if (!diff.waitForFinished())
        return "diff did not run";
    return diff.readAllStandardOutput();
}

// Compares actual with the file at expectedPath; on a mismatch fills
// *message with a unified diff. In update mode writes the file instead.
inline bool matchesGoldenFile(const QByteArray &actual, const QString &expectedPath,
                              QByteArray *message)
{
    if (updatingGoldenFiles()) {
        if (writeGoldenFile(expectedPath, actual))
            return true;
        *message = "cannot write " + expectedPath.toUtf8();
        return false;
    }
    QFile f(expectedPath);
    if (!f.open(QIODevice::ReadOnly)) {
        *message = "cannot read " + expectedPath.toUtf8();
        return false;
    }
    if (f.readAll() == actual)
        return true;
    *message = expectedPath.toUtf8() + " differs:\n" + unifiedDiff(expectedPath, actual);
    return false;
}

// The words of a leading «//» line of a golden case's input: its options.
inline QList<QByteArray> leadingCommentWords(const QByteArray &text)
{
    if (!text.startsWith("//"))
        return QList<QByteArray>();
    return text.left(text.indexOf('\n')).mid(2).simplified().split(' ');
}

// The files below dir by path relative to it.
inline QMap<QString, QByteArray> readFileTree(const QString &dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            files.insert(QDir(dir).relativeFilePath(f.fileName()), f.readAll());
    }
    return files;
}

// The same for a whole folder of expected files: the file lists must agree
// and each file must match. Update mode replaces the folder.
inline bool matchesGoldenTree(const QMap<QString, QByteArray> &actual, const QString &expectedDir,
                              QByteArray *message)
{
    if (updatingGoldenFiles()) {
        QDir(expectedDir).removeRecursively();
        for (auto it = actual.cbegin(); it != actual.cend(); ++it) {
            if (!matchesGoldenFile(it.value(), expectedDir + QLatin1Char('/') + it.key(), message))
                return false;
        }
        return true;
    }
    const QMap<QString, QByteArray> expected = readFileTree(expectedDir);
    if (expected.keys() != actual.keys()) {
        *message = "files differ: expected " + QStringList(expected.keys()).join(' ').toUtf8()
                   + "; actual " + QStringList(actual.keys()).join(' ').toUtf8();
        return false;
    }
    for (auto it = actual.cbegin(); it != actual.cend(); ++it) {
        if (!matchesGoldenFile(it.value(), expectedDir + QLatin1Char('/') + it.key(), message))
            return false;
    }
    return true;
}

} // namespace TestLib

#define TESTLIB_COMPARE_GOLDEN(actual, expectedPath)                                     \
    do {                                                                                 \
        const QString goldenPath_ = (expectedPath);                                      \
        QByteArray goldenMessage_;                                                       \
        QVERIFY2(TestLib::matchesGoldenFile((actual), goldenPath_, &goldenMessage_),     \
                 goldenMessage_.constData());                                            \
    } while (false)

#define TESTLIB_COMPARE_GOLDEN_TREE(actual, expectedDir)                                 \
    do {                                                                                 \
        const QString goldenDir_ = (expectedDir);                                        \
        QByteArray goldenMessage_;                                                       \
        QVERIFY2(TestLib::matchesGoldenTree((actual), goldenDir_, &goldenMessage_),      \
                 goldenMessage_.constData());                                            \
    } while (false)
