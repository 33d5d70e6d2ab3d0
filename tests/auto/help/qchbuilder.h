#pragma once

#include <help/qhelpenginecore.h>
#include <utils/sqlitedatabase.h>
#include <utils/sqlitestatement.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QPair>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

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

// The project of build(): its namespace, then the keywords' XML.
inline QString project(const QString &nameSpace, const QString &keywords)
{
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<QtHelpProject version=\"1.0\">\n"
        "  <namespace>%1</namespace>\n"
        "  <virtualFolder>doc</virtualFolder>\n"
        "  <customFilter name=\"Example 1.0\"><filterAttribute>example</filterAttribute></customFilter>\n"
        "  <filterSection>\n"
        "    <filterAttribute>example</filterAttribute>\n"
        "    <toc><section title=\"Index\" ref=\"index.html\"/></toc>\n"
        "    <keywords>\n%2"
        "    </keywords>\n"
        "    <files><file>index.html</file><file>page.html</file></files>\n"
        "  </filterSection>\n"
        "</QtHelpProject>\n").arg(nameSpace, keywords);
}

// Returns the help file's path, or an empty string when building failed. The
// page "page.html" gets an empty title; a non-empty date is stored as "CreationDate".
// Without keyword names the file has three keywords of its own.
inline QString build(const QString &dir, const QString &name, const QString &nameSpace,
                     const QString &creationDate = QString(),
                     const QStringList &keywordNames = QStringList())
{
    QString keywords;
    for (int i = 0; i < keywordNames.size(); ++i) {
        keywords += QStringLiteral("      <keyword name=\"%1\" ref=\"index.html#k%2\"/>\n")
                .arg(keywordNames.at(i).toHtmlEscaped(), QString::number(i));
    }
    if (keywordNames.isEmpty()) {
        keywords = QStringLiteral(
            "      <keyword name=\"say &quot;hi&quot;\" id=\"Say::hi\" ref=\"index.html#hi\"/>\n"
            "      <keyword name=\"it&apos;s\" ref=\"index.html#its\"/>\n"
            "      <keyword name=\"no title\" ref=\"page.html\"/>\n");
    }
    const QString project = QchBuilder::project(nameSpace, keywords);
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

struct ContentsRecord
{
    qint32 depth;
    QString link;
    QString title;
};

// A contents blob as the reader hands it out: depth, link and title per
// record, ended by a record with an empty title.
inline QByteArray contentsBlob(const QList<ContentsRecord> &records)
{
    QByteArray blob;
    QDataStream stream(&blob, QIODevice::WriteOnly);
    for (const ContentsRecord &record : records)
        stream << record.depth << record.link << record.title;
    stream << qint32(0) << QString() << QString();
    return blob;
}

// Replaces the contents of the help file by the blobs, for nestings a
// project cannot state. A blob with an attribute is seen only by filters
// that have it; without one, only by the unfiltered view.
inline bool writeContents(const QString &qch, const QList<QPair<QByteArray, QString>> &blobs)
{
    Utils::SqliteDatabase db;
    if (!db.open(qch, false)
            || !db.exec("DELETE FROM ContentsTable") || !db.exec("DELETE FROM ContentsFilterTable"))
        return false;
    for (const auto &blob : blobs) {
        Utils::SqliteStatement insert(db, "INSERT INTO ContentsTable VALUES(NULL, 1, ?)");
        insert.bindBlob(0, blob.first);
        if (!insert.stepDone())
            return false;
        if (blob.second.isEmpty())
            continue;
        const qint64 id = db.lastInsertRowId();
        Utils::SqliteStatement attribute(db, "INSERT OR IGNORE INTO FilterAttributeTable "
                                             "SELECT NULL, ? WHERE NOT EXISTS (SELECT 1 FROM "
                                             "FilterAttributeTable WHERE Name=?)");
        attribute.bindText(0, blob.second);
        attribute.bindText(1, blob.second);
        Utils::SqliteStatement filter(db, "INSERT INTO ContentsFilterTable SELECT Id, ? FROM "
                                          "FilterAttributeTable WHERE Name=?");
        filter.bindInt(0, int(id));
        filter.bindText(1, blob.second);
        if (!attribute.stepDone() || !filter.stepDone())
            return false;
    }
    return true;
}

// Registers the help files in the collection, in this order, through an
// engine of its own, so that the caller's engine sets up only once.
inline bool registerFiles(const QString &collection, const QStringList &qchs)
{
    QHelpEngineCore engine(collection);
    if (!engine.setupData())
        return false;
    for (const QString &qch : qchs) {
        if (!engine.registerDocumentation(qch))
            return false;
    }
    return true;
}

} // namespace QchBuilder
