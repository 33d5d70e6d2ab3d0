#pragma once

#include <utils/sqlitedatabase.h>
#include <utils/sqlitestatement.h>

#include <QDir>
#include <QFile>
#include <QPair>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// Builds small help files with the real help generator, from a project with
// one filter, three keywords and two pages in the virtual folder "doc".
namespace QchBuilder {

inline QString generator()
{
    const QString name = QStringLiteral("qhelpgenerator");
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty())
        return found;
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/lib/qt5/bin")});
}

using SourceFiles = QList<QPair<QString, QByteArray>>;

// Writes the files, among them the project "doc.qhp", and runs the generator
// on them. Returns the help file's path, or an empty string on failure.
inline QString generate(const QString &dir, const QString &name, const SourceFiles &files)
{
    const QString source = dir + QStringLiteral("/src-") + name;
    QDir().mkpath(source);
    for (const auto &file : files) {
        QFile out(source + QLatin1Char('/') + file.first);
        if (!out.open(QIODevice::WriteOnly))
            return QString();
        out.write(file.second);
    }

    const QString qch = dir + QLatin1Char('/') + name + QStringLiteral(".qch");
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(generator(), {source + QStringLiteral("/doc.qhp"), QStringLiteral("-o"), qch});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning("%s", process.readAll().constData());
        return QString();
    }
    return qch;
}

// Returns the help file's path, or an empty string when building failed. The
// page "page.html" gets an empty title; a non-empty date is stored as "CreationDate".
inline QString build(const QString &dir, const QString &name, const QString &nameSpace,
                     const QString &creationDate = QString())
{
    const QString project = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<QtHelpProject version=\"1.0\">\n"
        "  <namespace>%1</namespace>\n"
        "  <virtualFolder>doc</virtualFolder>\n"
        "  <customFilter name=\"Example 1.0\"><filterAttribute>example</filterAttribute></customFilter>\n"
        "  <filterSection>\n"
        "    <filterAttribute>example</filterAttribute>\n"
        "    <toc><section title=\"Index\" ref=\"index.html\"/></toc>\n"
        "    <keywords>\n"
        "      <keyword name=\"say &quot;hi&quot;\" id=\"Say::hi\" ref=\"index.html#hi\"/>\n"
        "      <keyword name=\"it&apos;s\" ref=\"index.html#its\"/>\n"
        "      <keyword name=\"no title\" ref=\"page.html\"/>\n"
        "    </keywords>\n"
        "    <files><file>index.html</file><file>page.html</file></files>\n"
        "  </filterSection>\n"
        "</QtHelpProject>\n").arg(nameSpace);
    const SourceFiles files = {
        {QStringLiteral("doc.qhp"), project.toUtf8()},
        {QStringLiteral("index.html"),
         "<html><head><title>Index Page</title></head><body>hi there</body></html>"},
        {QStringLiteral("page.html"), "<html><body>plain page</body></html>"}
    };
    const QString qch = generate(dir, name, files);
    if (qch.isEmpty())
        return QString();

    // The generator writes neither empty titles nor a creation date.
    Utils::SqliteDatabase db;
    if (!db.open(qch, false))
        return QString();
    db.exec("UPDATE FileNameTable SET Title='' WHERE Name='page.html'");
    if (!creationDate.isEmpty()) {
        Utils::SqliteStatement q(db, "INSERT INTO MetaDataTable VALUES('CreationDate', ?)");
        q.bindText(0, creationDate);
        if (!q.stepDone())
            return QString();
    }
    return qch;
}

} // namespace QchBuilder
