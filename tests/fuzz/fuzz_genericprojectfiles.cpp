// The generic project's list reading, "$$(NAME)" expansion and folder keys
// over any bytes: no crash, no endless loop, lines without line feeds, used
// entries absolute, clean, existing and listed once, every path in exactly
// one folder group whose key is relative and without a final "/". A hostile
// input (hostileinput.h) is read as a list file instead: it is refused, never
// waited on, and no more than the limit is read.

#include "fuzzapplication.h"
#include "hostileinput.h"

#include <genericprojectmanager/genericproject.h>
#include <genericprojectmanager/genericprojectnode.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using GenericProjectManager::Internal::GenericProject;
using GenericProjectManager::Internal::groupFilesByFolder;

namespace {

// A project folder with a few files and folders for lines to find.
const QString &projectFolder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        for (const char *path : {"src/a.cpp", "src/gui/b.cpp", "c.h", "res.qrc"}) {
            const QString file = dir.filePath(QLatin1String(path));
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile(file).open(QIODevice::WriteOnly);
        }
    }
    static const QString path = QDir::cleanPath(dir.path() + QLatin1String("/src"));
    return path;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void readHostile(TestLib::HostileFile kind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String("p.files"));
    TestLib::HostileFileMaker maker(kind, path, GenericProject::maxListSize + (4 << 20));
    check(maker.ok());
    QString error;
    const QByteArray bytes = GenericProject::readList(path, &error);
    if (kind == TestLib::HostileFile::Growing && error.isEmpty())
        check(bytes.size() <= GenericProject::maxListSize);
    else
        check(bytes.isEmpty()
              && error == FuzzSupport::hostileRefusal(kind, path, GenericProject::maxListSize));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 14)
        return 0;
    FuzzSupport::ensureApplication();
    TestLib::HostileFile kind;
    if (FuzzSupport::isHostileInput(data, size, &kind)) {
        readHostile(kind);
        return 0;
    }
    const QString base = projectFolder();
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("A"), QStringLiteral("$$(A)"));
    environment.insert(QStringLiteral("B"), QStringLiteral(".."));
    environment.insert(QStringLiteral("C"), base + QStringLiteral("/gui"));

    const QStringList lines = GenericProject::decodeLines(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    QStringList candidates;
    for (const QString &line : lines) {
        check(!line.contains(QLatin1Char('\n')));
        const QString expanded = GenericProject::expandReferences(line, environment);
        if (!line.contains(QLatin1String("$$(")))
            check(expanded == line);
        QString path = expanded.trimmed();
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // As the project reads it: a leading ':' is a file name, not Qt's resources.
        const bool absolute = !path.startsWith(QLatin1Char(':')) && QDir::isAbsolutePath(path);
        if (!path.isEmpty())
            candidates << QDir::cleanPath(absolute ? path : base + QLatin1Char('/') + path);
    }

    QHash<QString, QList<int>> indexes;
    const QStringList used = GenericProject::resolveEntries(lines, base, environment, &indexes);
    check(QSet<QString>(used.cbegin(), used.cend()).size() == used.size());
    check(indexes.size() == used.size());
    for (const QString &path : used) {
        check(QFileInfo(path).isAbsolute() && QDir::cleanPath(path) == path);
        check(QFileInfo::exists(path));
        for (int index : indexes.value(path))
            check(index >= 0 && index < lines.size() && !lines.at(index).trimmed().isEmpty());
    }

    const QSet<QString> paths = QSet<QString>(candidates.cbegin(), candidates.cend())
                                + QSet<QString>(used.cbegin(), used.cend());
    const QHash<QString, QStringList> groups = groupFilesByFolder(base, paths);
    int grouped = 0;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        grouped += it.value().size();
        check(!it.key().endsWith(QLatin1Char('/')) && !it.key().startsWith(QLatin1Char('/')));
        if (!it.key().contains(QLatin1String("..")) && !it.key().isEmpty()) {
            for (const QString &path : it.value())
                check(path.startsWith(base + QLatin1Char('/') + it.key() + QLatin1Char('/')));
        }
    }
    check(grouped == paths.size());
    return 0;
}
