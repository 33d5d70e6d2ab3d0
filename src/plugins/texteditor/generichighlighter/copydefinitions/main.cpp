// Copies the syntax definitions that a shared library carries as Qt resources
// into definition folders, at build time. Loading the library is enough: its
// static initialisers register the resources; nothing in it is called.
//
//   vortane-copydefinitions <library> <folder>...

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QSaveFile>
#include <QSet>

#include <cstdio>

static const char resourceFolder[] = ":/org.kde.syntax-highlighting/syntax";
// Far fewer than the distribution ships means the wrong library or a broken one.
static const int minimumDefinitions = 300;

static int fail(const QString &message)
{
    std::fprintf(stderr, "vortane-copydefinitions: %s\n", qPrintable(message));
    return 1;
}

// Rewrites only what differs, so that unchanged files keep their times.
static bool copyIfChanged(const QString &source, const QString &target, QString *errorMessage)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *errorMessage = QString::fromLatin1("cannot read %1").arg(source);
        return false;
    }
    const QByteArray contents = in.readAll();
    QFile existing(target);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == contents)
        return true;
    existing.close();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(contents) != contents.size() || !out.commit()) {
        *errorMessage = QString::fromLatin1("cannot write %1: %2").arg(target, out.errorString());
        return false;
    }
    return true;
}

// Brings one folder to exactly the given definitions; stale ones from an
// older library go.
static bool fillFolder(const QString &folder, const QStringList &names, QString *errorMessage)
{
    QDir dir(folder);
    if (!dir.mkpath(QString::fromLatin1("."))) {
        *errorMessage = QString::fromLatin1("cannot create %1").arg(folder);
        return false;
    }
    const QSet<QString> wanted(names.cbegin(), names.cend());
    const QStringList present = dir.entryList({QString::fromLatin1("*.xml")}, QDir::Files);
    for (const QString &name : present) {
        if (!wanted.contains(name))
            dir.remove(name);
    }
    const QString source = QString::fromLatin1(resourceFolder) + QLatin1Char('/');
    for (const QString &name : names) {
        if (!copyIfChanged(source + name, dir.filePath(name), errorMessage))
            return false;
    }
    return true;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return fail(QString::fromLatin1("usage: vortane-copydefinitions <library> <folder>..."));

    QLibrary library(args.first());
    if (!library.load()) {
        return fail(QString::fromLatin1("%1 is missing: the syntax definitions come from the "
                                        "Debian package libkf5syntaxhighlighting5 (%2)")
                        .arg(args.first(), library.errorString()));
    }

    const QStringList names = QDir(QString::fromLatin1(resourceFolder))
                                  .entryList({QString::fromLatin1("*.xml")}, QDir::Files, QDir::Name);
    if (names.size() < minimumDefinitions) {
        return fail(QString::fromLatin1("%1 holds %2 syntax definitions below %3, expected at "
                                        "least %4")
                        .arg(library.fileName())
                        .arg(names.size())
                        .arg(QString::fromLatin1(resourceFolder))
                        .arg(minimumDefinitions));
    }

    for (const QString &folder : args.mid(1)) {
        QString errorMessage;
        if (!fillFolder(folder, names, &errorMessage))
            return fail(errorMessage);
    }
    std::printf("Copied %d syntax definitions.\n", int(names.size()));
    return 0;
}
