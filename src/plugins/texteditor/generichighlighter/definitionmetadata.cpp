#include "definitionmetadata.h"

#include "../filesizelimits.h"

#include <utils/filereader.h>

#include <QFile>
#include <QFileInfo>
#include <QRegExp>
#include <QXmlStreamReader>

namespace TextEditor {
namespace Internal {

static QStringList splitList(const QStringRef &text)
{
    return text.toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

DefinitionMetaDataPtr DefinitionMetaData::read(const QFileInfo &fileInfo)
{
    QFile file(fileInfo.absoluteFilePath());
    if (!Utils::FileReader::openRegularFile(&file, QIODevice::Text, nullptr)
        || file.size() > MaxDefinitionFileSize) {
        return {};
    }

    auto metaData = DefinitionMetaDataPtr::create();
    // Fed a piece at a time: the language element is near the start, and a
    // file that grows meanwhile is read no further than the limit.
    QXmlStreamReader reader;
    qint64 fed = 0;
    while (!reader.atEnd() || reader.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Invalid) {
            if (reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                break;
            const QByteArray piece = file.read(65536);
            if (piece.isEmpty())
                break;
            fed += piece.size();
            if (fed > MaxDefinitionFileSize)
                return {};
            reader.addData(piece);
            continue;
        }
        if (token != QXmlStreamReader::StartElement
            || reader.name() != QLatin1String("language")) {
            continue;
        }
        const QXmlStreamAttributes atts = reader.attributes();
        metaData->fileName = fileInfo.fileName();
        metaData->id = fileInfo.absoluteFilePath();
        metaData->name = atts.value(QLatin1String("name")).toString();
        metaData->version = atts.value(QLatin1String("version")).toString();
        metaData->priority = atts.value(QLatin1String("priority")).toInt();
        metaData->patterns = splitList(atts.value(QLatin1String("extensions")));
        metaData->mimeTypes = splitList(atts.value(QLatin1String("mimetype")));
        break;
    }
    return metaData;
}

QList<DefinitionMetaDataPtr> DefinitionMetaData::readDownloadList(QIODevice *device)
{
    QList<DefinitionMetaDataPtr> entries;
    QXmlStreamReader reader(device);
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement
            || reader.name() != QLatin1String("Definition")) {
            continue;
        }
        const QXmlStreamAttributes atts = reader.attributes();
        auto entry = DefinitionMetaDataPtr::create();
        entry->name = atts.value(QLatin1String("name")).toString();
        entry->version = atts.value(QLatin1String("version")).toString();
        const QString url = atts.value(QLatin1String("url")).toString();
        entry->url = QUrl(url, QUrl::TolerantMode);
        const int slash = url.lastIndexOf(QLatin1Char('/'));
        if (slash != -1)
            entry->fileName = url.mid(slash + 1);
        entries.append(entry);
    }
    return entries;
}

bool DefinitionMetaData::matchesFileName(const QString &fileName) const
{
    for (const QString &pattern : patterns) {
        if (QRegExp(pattern, Qt::CaseSensitive, QRegExp::Wildcard).exactMatch(fileName))
            return true;
    }
    return false;
}

} // namespace Internal
} // namespace TextEditor
