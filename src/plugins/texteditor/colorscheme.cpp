/*
 * Stores a colour scheme as XML and reads it back. Saving writes one style element per stored
 * format and leaves out unset properties; loading takes a missing attribute as unset, so the two
 * match. Parsing runs from read to readStyleScheme to readStyle, and the reader's error state
 * helps decide the result of load. Given no scheme, the same reader stops at the root element and
 * yields just the name.
 */
#include "colorscheme.h"

#include "filesizelimits.h"

#include <utils/filereader.h>
#include <utils/filesaver.h>
#include <utils/xmlentityreferences.h>
#include <utils/xmltextwriter.h>

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace TextEditor {

// Gives #rrggbb, for example #ff8000 for red 255, green 128, blue 0. Alpha is dropped, and an
// invalid colour would read as black, so save tests isValid first.
static QString colorToString(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

bool ColorScheme::save(const QString &fileName, QWidget *parent) const
{
    Utils::FileSaver saver(fileName);
    if (!saver.hasError()) {
        QXmlStreamWriter w(saver.file());
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(2);

        w.writeStartDocument();
        w.writeStartElement(QLatin1String("style-scheme"));
        w.writeAttribute(QLatin1String("version"), QLatin1String("1.0"));
        if (!m_displayName.isEmpty())
            Utils::XmlTextWriter::writeAttribute(w, QLatin1String("name"), m_displayName);

        for (auto it = m_formats.cbegin(), end = m_formats.cend(); it != end; ++it) {
            const Format &format = it.value();
            w.writeStartElement(QLatin1String("style"));
            w.writeAttribute(QLatin1String("name"),
                             QString::fromLatin1(Constants::nameForStyle(it.key())));
            if (format.foreground().isValid())
                w.writeAttribute(QLatin1String("foreground"), colorToString(format.foreground()));
            if (format.background().isValid())
                w.writeAttribute(QLatin1String("background"), colorToString(format.background()));
            if (format.bold())
                w.writeAttribute(QLatin1String("bold"), QLatin1String("true"));
            if (format.italic())
                w.writeAttribute(QLatin1String("italic"), QLatin1String("true"));
            if (format.underlineColor().isValid()) {
                w.writeAttribute(QLatin1String("underlineColor"),
                                 colorToString(format.underlineColor()));
            }
            if (format.underlineStyle() != QTextCharFormat::NoUnderline) {
                w.writeAttribute(QLatin1String("underlineStyle"),
                                 underlineStyleToString(format.underlineStyle()));
            }
            w.writeEndElement();
        }

        w.writeEndElement();
        w.writeEndDocument();

        // The saver gets the writer before finalize, which also runs when the saver started with
        // an error and supplies the return value.
        saver.setResult(&w);
    }
    return saver.finalize(parent);
}

namespace {

// Reads a style file into a scheme, or only its name when there is none.
class ColorSchemeReader : public QXmlStreamReader
{
    Q_DECLARE_TR_FUNCTIONS(TextEditor::Internal::ColorScheme)

public:
    bool read(const QString &fileName, ColorScheme *scheme);
    QString schemeName() const { return m_name; }

private:
    void readStyleScheme();
    void readStyle();

    ColorScheme *m_scheme = nullptr;
    QString m_name;
};

// Returns false only when fetching the file or the entity check fails. Malformed XML and a wrong
// root element still return true, so load asks hasError as well.
bool ColorSchemeReader::read(const QString &fileName, ColorScheme *scheme)
{
    m_scheme = scheme;
    // The formats go before the file is fetched, so a caller that needs them after a failed load
    // has to keep a copy.
    if (m_scheme)
        m_scheme->clear();

    Utils::FileReader reader;
    QString error;
    if (!reader.fetch(fileName, QIODevice::Text, Internal::MaxStyleFileSize, &error)
        || !Utils::XmlEntityReferences::check(reader.data(), fileName, &error)) {
        raiseError(error);
        return false;
    }
    addData(reader.data());

    if (readNextStartElement() && name() == QLatin1String("style-scheme"))
        readStyleScheme();
    else
        raiseError(tr("Not a color scheme file."));

    return true;
}

void ColorSchemeReader::readStyleScheme()
{
    const QXmlStreamAttributes attr = attributes();
    m_name = attr.value(QLatin1String("name")).toString();
    // Reading only the name: the error ends the reader's loops at once.
    if (!m_scheme) {
        raiseError(QLatin1String("name loaded"));
        return;
    }
    m_scheme->setDisplayName(m_name);

    while (readNextStartElement()) {
        if (name() == QLatin1String("style"))
            readStyle();
        else
            skipCurrentElement();
    }
}

// A missing attribute gives empty text, which names no colour, so absent and unreadable values
// both become an invalid QColor, meaning unset.
static QColor colorAttribute(const QXmlStreamAttributes &attr, const char *name)
{
    const QString text = attr.value(QLatin1String(name)).toString();
    if (!QColor::isValidColor(text))
        return QColor();
    return QColor(text);
}

void ColorSchemeReader::readStyle()
{
    const QXmlStreamAttributes attr = attributes();
    // Held in a local variable because constData below points into it. It hides the reader's own
    // name() in this method.
    const QByteArray name = attr.value(QLatin1String("name")).toString().toLatin1();

    Format format;
    format.setForeground(colorAttribute(attr, "foreground"));
    format.setBackground(colorAttribute(attr, "background"));
    // Only the exact text "true" counts; "True", "1" or a missing attribute give false.
    format.setBold(attr.value(QLatin1String("bold")) == QLatin1String("true"));
    format.setItalic(attr.value(QLatin1String("italic")) == QLatin1String("true"));
    format.setUnderlineColor(colorAttribute(attr, "underlineColor"));
    format.setUnderlineStyle(
        underlineStyleFromString(attr.value(QLatin1String("underlineStyle")).toString()));

    m_scheme->setFormatFor(Constants::styleFromName(name.constData()), format);

    // Moves on to the end tag of this style. Otherwise readNextStartElement in readStyleScheme
    // would meet that end tag, return false and end the loop after the first style.
    skipCurrentElement();
}

} // namespace

bool ColorScheme::load(const QString &fileName, QString *errorString)
{
    ColorSchemeReader reader;
    if (reader.read(fileName, this) && !reader.hasError())
        return true;
    if (errorString)
        *errorString = reader.errorString();
    return false;
}

// The error that stops the reader after the name is expected and ignored. An unreadable file or
// another root element gives an empty name.
QString ColorScheme::readNameOfScheme(const QString &fileName)
{
    ColorSchemeReader reader;
    reader.read(fileName, nullptr);
    return reader.schemeName();
}

QStringList ColorScheme::builtInSchemeFiles()
{
    QFile list(QLatin1String(":/styles/stylelist.txt"));
    if (!list.open(QIODevice::ReadOnly))
        return {};
    QStringList files;
    // The file is opened without text mode, so trimming also removes carriage returns: "a\r\n\nb"
    // splits into "a\r", "" and "b" and gives the two paths "a" and "b".
    const QList<QByteArray> lines = list.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QString path = QString::fromUtf8(line).trimmed();
        if (!path.isEmpty())
            files.append(path);
    }
    return files;
}

// The maps compare keys as well as values, so a style stored with a default format differs from a
// style that is absent.
bool ColorScheme::operator==(const ColorScheme &other) const
{
    return m_formats == other.m_formats && m_displayName == other.m_displayName;
}

} // namespace TextEditor
