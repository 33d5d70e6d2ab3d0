// The help file reader over a file of the input's bytes: every query must
// answer, empty or not, without reading outside what the database holds, and
// no stored file may unpack past the limit. A hostile input (hostileinput.h)
// puts its file in the help file's place: it is refused, never waited on.

#include "fuzzapplication.h"
#include "hostileinput.h"

#include <help/qhelpdbreader.h>

#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

static void queryAll(QHelpDBReader &reader, const QStringList &attributes)
{
    const QStringList keywords = reader.indicesForFilter(attributes);
    for (const QString &keyword : keywords) {
        if (keyword.isEmpty())
            std::abort();
    }
    const QSet<int> ids = reader.indexIds(attributes);
    if (attributes.isEmpty() && !ids.isEmpty())
        std::abort();
    if (!reader.createAttributesCache(attributes, ids))
        std::abort();
    reader.contentsForFilter(attributes);

    QMultiMap<QString, QUrl> links;
    for (const QString &keyword : keywords.mid(0, 8)) {
        reader.linksForKeyword(keyword, attributes, links);
        reader.linksForIdentifier(keyword, attributes, links);
    }
    const QString folder = reader.virtualFolder();
    for (const QUrl &url : qAsConst(links)) {
        const QString path = url.path(QUrl::FullyDecoded).section(QLatin1Char('/'), 2);
        reader.fileExists(folder, path, attributes);
        // Whatever a file claims, it unpacks within the limit or is refused.
        QString refusal;
        const QByteArray data = reader.fileData(folder, path, &refusal);
        if (data.size() > QHelpDBReader::maxUnpackedSize
                || (!refusal.isEmpty() && !data.isEmpty())) {
            std::abort();
        }
        reader.urlOfPath(path + QLatin1Char('#') + url.fragment());
    }
}

static void openHostile(TestLib::HostileFile kind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.qch"));
    // A growing file stays under the limit: it is read, and is no database.
    const bool growing = kind == TestLib::HostileFile::Growing;
    const qint64 size = growing ? 8 << 20 : QHelpDBReader::maxFileSize + (4 << 20);
    TestLib::HostileFileMaker maker(kind, path, size, 4096);
    if (!maker.ok())
        std::abort();
    QHelpDBReader reader(path, QStringLiteral("fuzz"));
    if (reader.init())
        std::abort();
    if (growing)
        return;
    const QString refusal = FuzzSupport::hostileRefusal(kind, path, QHelpDBReader::maxFileSize);
    Utils::SqliteDatabase db;
    QString error;
    if (reader.errorMessage() != refusal || QHelpDBReader::openHelpFile(&db, path, &error)
            || error != refusal) {
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    TestLib::HostileFile kind;
    if (FuzzSupport::isHostileInput(data, size, &kind)) {
        openHostile(kind);
        return 0;
    }
    const QString path = FuzzSupport::writeInputFile("input.qch", data, size);
    QHelpDBReader reader(path, QStringLiteral("fuzz"));
    if (!reader.init())
        return 0;
    reader.namespaceName();
    reader.metaData(QStringLiteral("CreationDate"));

    const QStringList all = reader.filterAttributes();
    queryAll(reader, {});
    queryAll(reader, all.mid(0, 1));
    queryAll(reader, all.mid(0, 3));
    const QStringList filters = reader.customFilters();
    for (const QString &filter : filters.mid(0, 4))
        queryAll(reader, reader.filterAttributes(filter));
    return 0;
}
