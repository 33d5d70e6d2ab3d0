#pragma once

// C++ that Debian ships and nobody here wrote or tuned to: googletest's
// sources and its gtest and gmock headers, each compiled as it stands, and
// our own small programs over the standard library and two header-only
// libraries (nlohmann-json3-dev, libcli11-dev). Every file is one that
// `g++ -std=gnu++17 -fPIC -fsyntax-only` takes with the options below.
// The agreement benchmark measures the code model on it; the Debian corpus
// test pins answers recorded there.

#include <cppmodelindexrun.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace DebianCorpus {

const char googletestRoot[] = "/usr/src/googletest";
const char gtestHeaders[] = "/usr/include/gtest";
const char gmockHeaders[] = "/usr/include/gmock";
const char jsonHeader[] = "/usr/include/nlohmann/json.hpp";
const char cliHeader[] = "/usr/include/CLI/CLI.hpp";

// Where our programs are: the benchmark's folder, which users define as
// DEBIAN_CORPUS_PROGRAMS.
inline QString programsRoot()
{
    return QStringLiteral(DEBIAN_CORPUS_PROGRAMS);
}

// What is not there when the packages are not installed; empty when all are.
inline QString missingPackage()
{
    if (!QFileInfo(QLatin1String(googletestRoot) + "/googletest/src/gtest.cc").isFile())
        return QStringLiteral("googletest");
    if (!QFileInfo(QLatin1String(gtestHeaders) + "/gtest.h").isFile()
        || !QFileInfo(QLatin1String(gmockHeaders) + "/gmock.h").isFile()) {
        return QStringLiteral("libgtest-dev libgmock-dev");
    }
    if (!QFileInfo(QLatin1String(jsonHeader)).isFile())
        return QStringLiteral("nlohmann-json3-dev");
    if (!QFileInfo(QLatin1String(cliHeader)).isFile())
        return QStringLiteral("libcli11-dev");
    return QString();
}

inline QStringList filesIn(const QString &folder, const QStringList &patterns)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(patterns, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

// Sorted; the two *-all.cc files only include the others.
inline QStringList files()
{
    const QString root = QLatin1String(googletestRoot);
    QStringList all;
    for (const QString &folder : {root + "/googletest/src", root + "/googlemock/src"}) {
        for (const QString &file : filesIn(folder, {"*.cc", "*.h"})) {
            if (!file.endsWith(QLatin1String("-all.cc")))
                all << file;
        }
    }
    all << filesIn(QLatin1String(gtestHeaders), {"*.h"})
        << filesIn(QLatin1String(gmockHeaders), {"*.h"})
        << filesIn(programsRoot(), {"*.cpp"});
    return all;
}

// The files the Debian corpus test pins answers in: two gtest sources, a
// gmock header and three of our programs. Every position where the model
// disagreed is pinned, and this many of the others in each file.
inline QStringList pinnedFiles()
{
    const QString sources = QLatin1String(googletestRoot) + "/googletest/src/";
    return {sources + "gtest-filepath.cc", sources + "gtest-printers.cc",
            QLatin1String(gmockHeaders) + "/gmock-cardinalities.h",
            programsRoot() + "/containers.cpp", programsRoot() + "/vocabulary.cpp",
            programsRoot() + "/json.cpp"};
}
const int pinnedIdentifiers = 40;
const int pinnedCompletions = 12;

// googletest's sources include their private headers from the source
// folder; everything else needs only the compiler's own list.
inline CppModelIndex::Options options(const QString &file)
{
    CppModelIndex::Options options;
    options.flags = QStringList{QStringLiteral("-std=gnu++17"), QStringLiteral("-fPIC")};
    const QString root = QLatin1String(googletestRoot);
    if (file.startsWith(root + "/googlemock/"))
        options.includePaths << root + "/googlemock";
    if (file.startsWith(root + '/'))
        options.includePaths << root + "/googletest";
    return options;
}

// Shorter names in reports: our programs by their name in the tree.
inline QString shortName(const QString &path)
{
    const QString programs = programsRoot() + '/';
    if (path.startsWith(programs))
        return QStringLiteral("programs/") + path.mid(programs.size());
    return path;
}

} // namespace DebianCorpus
