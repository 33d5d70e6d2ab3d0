#include "commandsfile.h"

#include "command.h"

#include <core/dialogs/shortcutsettings.h>

#include <utils/filereader.h>
#include <utils/filesaver.h>
#include <utils/orbassert.h>

#include <QDateTime>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Core::Internal {

namespace {

struct XmlNames
{
    const QString mappingElement = QLatin1String("mapping");
    const QString shortcutElement = QLatin1String("shortcut");
    const QString idAttribute = QLatin1String("id");
    const QString keyElement = QLatin1String("key");
    const QString valueAttribute = QLatin1String("value");
};

// Files are written in portable text; native text is accepted from files
// written by hand or by older versions.
QKeySequence keySequenceFromValue(const QString &value, bool *ok)
{
    *ok = true;
    if (value.isEmpty())
        return QKeySequence();
    const QKeySequence portable = QKeySequence::fromString(value, QKeySequence::PortableText);
    if (isUsableKeySequence(portable))
        return portable;
    const QKeySequence native = QKeySequence::fromString(value, QKeySequence::NativeText);
    if (isUsableKeySequence(native))
        return native;
    *ok = false;
    return QKeySequence();
}

} // namespace

CommandsFile::CommandsFile(const QString &fileName)
    : m_fileName(fileName)
{
}

QMap<QString, QKeySequence> CommandsFile::readScheme() const
{
    QMap<QString, QKeySequence> result;
    Utils::FileReader file;
    QString errorString;
    if (!file.fetch(m_fileName, QIODevice::Text, maxFileSize, &errorString)) {
        // A missing file is an empty scheme; anything else is worth a word.
        if (QFileInfo::exists(m_fileName))
            qWarning("Keyboard mapping scheme: %s", qPrintable(errorString));
        return result;
    }

    const XmlNames ctx;
    QXmlStreamReader reader(file.data());
    QString currentId;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringRef name = reader.name();
        if (name == ctx.shortcutElement) {
            // The previous shortcut had no key.
            if (!currentId.isEmpty())
                result.insert(currentId, QKeySequence());
            currentId = reader.attributes().value(ctx.idAttribute).toString();
        } else if (name == ctx.keyElement) {
            ORB_ASSERT(!currentId.isEmpty(), return result);
            const QString value = reader.attributes().value(ctx.valueAttribute).toString();
            bool ok = false;
            const QKeySequence keys = keySequenceFromValue(value, &ok);
            if (ok)
                result.insert(currentId, keys);
            else
                qWarning("Keyboard mapping scheme %s: skipping \"%s\" for %s, it names no key.",
                         qPrintable(m_fileName), qPrintable(value), qPrintable(currentId));
            currentId.clear();
        }
    }
    if (!currentId.isEmpty())
        result.insert(currentId, QKeySequence());
    return result;
}

bool CommandsFile::writeScheme(const QList<ShortcutItem *> &items, QString *errorMessage) const
{
    Utils::FileSaver saver(m_fileName, QIODevice::Text);
    if (!saver.hasError()) {
        const XmlNames ctx;
        QXmlStreamWriter w(saver.file());
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(1);
        w.writeStartDocument();
        w.writeDTD(QLatin1String("<!DOCTYPE KeyboardMappingScheme>"));
        w.writeComment(QString::fromLatin1(" Written by Vortane %1, %2. ")
                           .arg(QLatin1String("3.6.1"),
                                QDateTime::currentDateTime().toString(Qt::ISODate)));
        w.writeStartElement(ctx.mappingElement);
        for (const ShortcutItem *item : items) {
            const QString id = item->command->id().toString();
            if (item->keySequence.isEmpty()) {
                w.writeEmptyElement(ctx.shortcutElement);
                w.writeAttribute(ctx.idAttribute, id);
            } else {
                w.writeStartElement(ctx.shortcutElement);
                w.writeAttribute(ctx.idAttribute, id);
                w.writeEmptyElement(ctx.keyElement);
                w.writeAttribute(ctx.valueAttribute,
                                 item->keySequence.toString(QKeySequence::PortableText));
                w.writeEndElement();
            }
        }
        w.writeEndElement();
        w.writeEndDocument();
        saver.setResult(&w);
    }
    return saver.finalize(errorMessage);
}

} // namespace Core::Internal
