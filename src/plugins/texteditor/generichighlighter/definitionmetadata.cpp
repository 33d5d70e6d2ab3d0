/*
 * Pulls descriptive attributes out of syntax definition XML without building the definition
 * itself. One reader takes the first "language" element of an installed file, the other takes each
 * "Definition" element of a downloaded list. Both count entity references in the raw bytes before
 * the XML parser sees them, because the parser would expand them. Patterns come only from
 * installed files, so an entry from the list matches no file name.
 */
#include "definitionmetadata.h"

#include "../filesizelimits.h"

#include <utils/filereader.h>
#include <utils/xmlentityreferences.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegExp>
#include <QXmlStreamReader>

namespace TextEditor {
namespace Internal {

static QStringList splitList(const QStringRef &text)
{
    // Skipping empty parts lets "*.c;*.h;" give two entries and an absent attribute none.
    return text.toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

DefinitionMetaDataPtr DefinitionMetaData::read(const QFileInfo &fileInfo, QString *errorMessage)
{
    const QString fileName = fileInfo.absoluteFilePath();
    Utils::FileReader file;
    // The order matters: the size limit applies while fetching, and the entity check runs only on
    // data that was fetched.
    if (!file.fetch(fileName, QIODevice::Text, MaxDefinitionFileSize, errorMessage)
        || !Utils::XmlEntityReferences::check(file.data(), fileName, errorMessage)) {
        return {};
    }

    auto metaData = DefinitionMetaDataPtr::create();
    QXmlStreamReader reader(file.data());
    while (!reader.atEnd()) {
        // Malformed XML also ends this loop, as atEnd() turns true after an error; the fields then
        // keep their defaults.
        if (reader.readNext() != QXmlStreamReader::StartElement
            || reader.name() != QLatin1String("language")) {
            continue;
        }
        const QXmlStreamAttributes atts = reader.attributes();
        metaData->fileName = fileInfo.fileName();
        metaData->id = fileInfo.absoluteFilePath();
        metaData->name = atts.value(QLatin1String("name")).toString();
        metaData->version = atts.value(QLatin1String("version")).toString();
        // An absent or non-numeric priority becomes 0, the same as the field's default.
        metaData->priority = atts.value(QLatin1String("priority")).toInt();
        metaData->patterns = splitList(atts.value(QLatin1String("extensions")));
        metaData->mimeTypes = splitList(atts.value(QLatin1String("mimetype")));
        // The rest of the file is not parsed, so an error further down goes unnoticed here.
        break;
    }
    return metaData;
}

QList<DefinitionMetaDataPtr> DefinitionMetaData::readDownloadList(QIODevice *device,
                                                                   QString *errorMessage)
{
    QList<DefinitionMetaDataPtr> entries;
    // The caller bounds what the server sent.
    const QByteArray list = device->readAll();
    const QString name = QCoreApplication::translate("GenericHighlighter",
                                                     "The list of definitions");
    // Kept locally so that the reason can still be logged when the caller passed no errorMessage.
    QString refusal;
    if (!Utils::XmlEntityReferences::check(list, name, &refusal)) {
        if (errorMessage)
            *errorMessage = refusal;
        else
            qWarning("%s", qPrintable(refusal));
        return entries;
    }
    QXmlStreamReader reader(list);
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
        // Works on the attribute text as written: "a/b/c.xml" gives "c.xml", while text without a
        // slash leaves fileName empty.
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
        // exactMatch ties the pattern to both ends: "*.c" accepts "main.c" but not "main.cpp".
        if (QRegExp(pattern, Qt::CaseSensitive, QRegExp::Wildcard).exactMatch(fileName))
            return true;
    }
    return false;
}

} // namespace Internal
} // namespace TextEditor
