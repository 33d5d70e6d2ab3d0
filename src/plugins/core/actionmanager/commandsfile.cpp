/*
 * Converts between keyboard mapping scheme files and lists of key sequences per command id.
 * Reading checks the whole content first, then goes through the start elements once, remembering
 * which shortcut still waits for its key and which one may receive alternate keys. Writing
 * produces the element order that this single pass depends on: shortcut, key, then alternate keys.
 */
#include "commandsfile.h"

#include "command.h"

#include <core/dialogs/shortcutsettings.h>

#include <utils/filereader.h>
#include <utils/filesaver.h>
#include <utils/orbassert.h>
#include <utils/xmlentityreferences.h>
#include <utils/xmltextwriter.h>

#include <QDateTime>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Core::Internal {

namespace {

// Shared by reader and writer, so a renamed element or attribute changes on both sides at once.
// Schemes already on disk keep the old names.
struct XmlNames
{
    const QString mappingElement = QLatin1String("mapping");
    const QString shortcutElement = QLatin1String("shortcut");
    const QString idAttribute = QLatin1String("id");
    const QString keyElement = QLatin1String("key");
    // After the key: readers that know one key per command skip these.
    const QString alternateKeyElement = QLatin1String("alternateKey");
    const QString valueAttribute = QLatin1String("value");
};

// Files are written in portable text; native text is accepted from files
// written by hand or by older versions.
QKeySequence keySequenceFromValue(const QString &value, bool *ok)
{
    *ok = true;
    // An empty value is valid and means that the command has no key, so ok stays true.
    if (value.isEmpty())
        return QKeySequence();
    // Portable text goes first because writeScheme() produces it; native key names depend on
    // platform and translation.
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
    const QMap<QString, QList<QKeySequence>> keys = readSchemeKeys();
    // value(0) yields an empty sequence for an empty list, so commands without a key stay in the
    // result.
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        result.insert(it.key(), it.value().value(0));
    return result;
}

QMap<QString, QList<QKeySequence>> CommandsFile::readSchemeKeys() const
{
    QMap<QString, QList<QKeySequence>> result;
    Utils::FileReader file;
    QString errorString;
    const bool fetched = file.fetch(m_fileName, QIODevice::Text, maxFileSize, &errorString);
    // The content check runs only after a successful fetch, so errorString comes from whichever of
    // the two failed.
    if (!fetched || !Utils::XmlEntityReferences::check(file.data(), m_fileName, &errorString)) {
        // A missing file is an empty scheme; anything else is worth a word.
        if (fetched || QFileInfo::exists(m_fileName))
            qWarning("Keyboard mapping scheme: %s", qPrintable(errorString));
        return result;
    }

    const XmlNames ctx;
    QXmlStreamReader reader(file.data());
    // The shortcut still waiting for its key, or empty. If A has no key and B has Ctrl+B, B's
    // shortcut element first stores A with an empty list; B's key element then stores B and clears
    // this.
    QString currentId;
    // The shortcut whose key was read, for the alternate keys after it.
    QString keyedId;
    // Malformed XML also ends the loop, because atEnd() turns true on an error.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringRef name = reader.name();
        if (name == ctx.shortcutElement) {
            // The previous shortcut had no key.
            if (!currentId.isEmpty())
                result.insert(currentId, {});
            currentId = reader.attributes().value(ctx.idAttribute).toString();
            keyedId.clear();
        } else if (name == ctx.keyElement) {
            // A key without a pending shortcut, such as a second key element in the same shortcut,
            // ends the reading; what was collected so far is returned.
            ORB_ASSERT(!currentId.isEmpty(), return result);
            const QString value = reader.attributes().value(ctx.valueAttribute).toString();
            bool ok = false;
            const QKeySequence keys = keySequenceFromValue(value, &ok);
            if (ok) {
                // A repeated id replaces the earlier entry along with its alternate keys.
                result.insert(currentId, keys.isEmpty() ? QList<QKeySequence>() : QList<QKeySequence>{keys});
                keyedId = currentId;
            } else {
                // Nothing is stored for this shortcut, which differs from an empty list, the sign
                // of a command deliberately without a key. keyedId stays empty, so its alternate
                // keys are ignored as well.
                qWarning("Keyboard mapping scheme %s: skipping \"%s\" for %s, it names no key.",
                         qPrintable(m_fileName), qPrintable(value), qPrintable(currentId));
            }
            currentId.clear();
        } else if (name == ctx.alternateKeyElement) {
            // Alternate keys need a non-empty first key; otherwise one of them would move up to
            // the first position, which readScheme() reports as the command's key.
            const auto it = result.find(keyedId);
            if (keyedId.isEmpty() || it == result.end() || it->isEmpty())
                continue;
            const QString value = reader.attributes().value(ctx.valueAttribute).toString();
            bool ok = false;
            const QKeySequence keys = keySequenceFromValue(value, &ok);
            if (ok && !keys.isEmpty() && !it->contains(keys))
                it->append(keys);
            else if (!ok)
                qWarning("Keyboard mapping scheme %s: skipping \"%s\" for %s, it names no key.",
                         qPrintable(m_fileName), qPrintable(value), qPrintable(keyedId));
        }
    }
    // The last shortcut has no successor whose start element would store it.
    if (!currentId.isEmpty())
        result.insert(currentId, {});
    return result;
}

// Each item needs a valid command, since its id is read unconditionally. finalize() runs whether
// or not the file could be opened, and its result is the return value.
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
            // Written without a key element, which readSchemeKeys() turns back into an empty list.
            // Leaving the item out would lose the fact that it has no key.
            if (item->keySequences.isEmpty()) {
                w.writeEmptyElement(ctx.shortcutElement);
                Utils::XmlTextWriter::writeAttribute(w, ctx.idAttribute, id);
            } else {
                w.writeStartElement(ctx.shortcutElement);
                Utils::XmlTextWriter::writeAttribute(w, ctx.idAttribute, id);
                w.writeEmptyElement(ctx.keyElement);
                Utils::XmlTextWriter::writeAttribute(
                    w, ctx.valueAttribute,
                    item->keySequences.first().toString(QKeySequence::PortableText));
                // Starts at 1 because the first sequence is already in the key element: Ctrl+S and
                // Ctrl+Alt+S give one key and one alternateKey.
                for (int i = 1; i < item->keySequences.size(); ++i) {
                    w.writeEmptyElement(ctx.alternateKeyElement);
                    Utils::XmlTextWriter::writeAttribute(
                        w, ctx.valueAttribute,
                        item->keySequences.at(i).toString(QKeySequence::PortableText));
                }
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
