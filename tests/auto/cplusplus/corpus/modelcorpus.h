#pragma once

// The code model's reading of code nobody here wrote, as a project would
// hand it over: every header of the standard library included on its own
// and every source of the Qt examples, read as GNU C++17 with the Qt words,
// with the compiler's macros and include list for -std=gnu++17 and the Qt
// include folders. The driver's model and members modes, the model corpus
// test and bench_cppcorpus share these.

#include "corpusclient.h"

#include <cplusplus/token.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace CorpusSupport {

// Where qtbase5-examples puts its sources.
const char examplesRoot[] = "/usr/lib/x86_64-linux-gnu/qt5/examples";

inline QString modelStandard()
{
    return QStringLiteral("-std=gnu++17");
}

// A Tarn or generic project's part for C++17 with Qt.
inline CPlusPlus::LanguageFeatures modelFeatures()
{
    CPlusPlus::LanguageFeatures features;
    features.cxx11 = true;
    features.cxx14 = true;
    features.cxx17 = true;
    features.qtMacros = true;
    features.qtPrivateMacros = true;
    features.qtKeywords = true;
    return features;
}

// A source is read as itself; a header through a file that includes it.
inline bool isSource(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix == QLatin1String("cpp") || suffix == QLatin1String("cc")
           || suffix == QLatin1String("cxx");
}

// The text of the file that includes a header on its own: by its name in
// the library's tree, so that #include_next finds what the compiler finds.
inline QByteArray includingText(const QString &header)
{
    const QString root = QLatin1String(stdRoot) + QLatin1Char('/');
    if (header.startsWith(root))
        return "#include <" + QFile::encodeName(header.mid(root.size())) + ">\n";
    return "#include \"" + QFile::encodeName(header) + "\"\n";
}

// The name of that including file; nothing is written there.
inline QString includingPath(const QString &header)
{
    return header + QLatin1String(".include.cpp");
}

// A source's own folder and the Qt folders; a header needs nothing beyond
// the compiler's list.
inline QStringList modelArguments(const QString &path)
{
    if (!isSource(path))
        return QStringList();
    return QStringList{QStringLiteral("-I"), QFileInfo(path).absolutePath()} + qtArguments();
}

inline QStringList modelCorpus()
{
    QStringList files = filesBelow(QLatin1String(stdRoot));
    for (const QString &path : filesBelow(QLatin1String(examplesRoot))) {
        if (isSource(path))
            files << path;
    }
    return files;
}

// Whether `g++ -std=gnu++17 -fsyntax-only` takes the file (a header
// through its including text) with the arguments the model gets.
inline bool compilerAccepts(const QString &path, QString *problem)
{
    QStringList arguments{modelStandard(), QStringLiteral("-fsyntax-only")};
    arguments << modelArguments(path);
    const bool source = isSource(path);
    if (source)
        arguments << path;
    else
        arguments << QStringLiteral("-x") << QStringLiteral("c++") << QStringLiteral("-");
    QProcess gcc;
    gcc.setProcessChannelMode(QProcess::MergedChannels);
    gcc.start(gccProgram(), arguments);
    if (!gcc.waitForStarted(60000)) {
        *problem = QStringLiteral("cannot start %1: %2").arg(gccProgram(), gcc.errorString());
        return false;
    }
    if (!source)
        gcc.write(includingText(path));
    gcc.closeWriteChannel();
    if (!gcc.waitForFinished(300000)) {
        gcc.kill();
        gcc.waitForFinished();
        *problem = QStringLiteral("%1 did not finish on %2").arg(gccProgram(), path);
        return false;
    }
    gcc.readAll();
    return gcc.exitStatus() == QProcess::NormalExit && gcc.exitCode() == 0;
}

} // namespace CorpusSupport
