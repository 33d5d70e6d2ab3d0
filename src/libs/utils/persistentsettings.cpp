#include "persistentsettings.h"

#include "filereader.h"
#include "filesaver.h"
#include "orbassert.h"
#include "plaintext.h"
#include "xmlentityreferences.h"
#include "xmltextwriter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRect>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <limits>

namespace Utils {

// The element and attribute names of the format.
struct SettingsXmlTags
{
    const QString rootElement = QStringLiteral("vortane");
    const QString dataElement = QStringLiteral("data");
    const QString variableElement = QStringLiteral("variable");
    const QString typeAttribute = QStringLiteral("type");
    const QString valueElement = QStringLiteral("value");
    const QString valueListElement = QStringLiteral("valuelist");
    const QString valueMapElement = QStringLiteral("valuemap");
    const QString keyAttribute = QStringLiteral("key");
};

// One open value while parsing: a list or map collecting its members, or a
// simple value.
struct ParseValueStackEntry
{
    explicit ParseValueStackEntry(int aType = QMetaType::UnknownType, const QString &k = QString())
        : type(aType), key(k) {}
    ParseValueStackEntry(const QVariant &aSimpleValue, const QString &k)
        : type(aSimpleValue.userType()), key(k), simpleValue(aSimpleValue) {}

    QVariant value() const;
    void addChild(const QString &key, const QVariant &v);

    int type;
    QString key;
    QVariant simpleValue;
    QVariantList listValue;
    QVariantMap mapValue;
};

QVariant ParseValueStackEntry::value() const
{
    switch (type) {
    case QMetaType::QVariantMap:
        return QVariant(mapValue);
    case QMetaType::QVariantList:
        return QVariant(listValue);
    default:
        return simpleValue;
    }
}

void ParseValueStackEntry::addChild(const QString &key, const QVariant &v)
{
    switch (type) {
    case QMetaType::QVariantMap:
        mapValue.insert(key, v);
        break;
    case QMetaType::QVariantList:
        listValue.push_back(v);
        break;
    default:
        qWarning() << "ParseValueStackEntry::Internal error adding " << key << v << " to "
                   << QMetaType::typeName(type) << value();
        break;
    }
}

class ParseContext : public SettingsXmlTags
{
public:
    // False when the document is not well-formed.
    bool parse(const QByteArray &document, const QString &fileName, QVariantMap *result);
    QString errorString() const { return m_errorString; }

private:
    enum Element { RootElement, DataElement, VariableElement, ValueElement,
                   ValueListElement, ValueMapElement, UnknownElement };

    Element element(const QStringRef &r) const;
    // Each returns true when parsing stops.
    bool handleStartElement(QXmlStreamReader &r, const QString &fileName);
    bool handleEndElement(Element e);
    static QVariant readSimpleValue(const QString &type, const QString &text);

    QVector<ParseValueStackEntry> m_valueStack;
    QVariantMap m_result;
    QString m_currentVariableName;
    QString m_errorString;
};

bool ParseContext::parse(const QByteArray &document, const QString &fileName,
                         QVariantMap *result)
{
    m_result.clear();
    m_currentVariableName.clear();

    QXmlStreamReader r(document);
    bool stopped = false;
    while (!stopped && !r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            stopped = handleStartElement(r, fileName);
            break;
        case QXmlStreamReader::EndElement:
            stopped = handleEndElement(element(r.name()));
            break;
        default:
            break;
        }
    }
    // Reading the text of an element can meet the error, too.
    if (r.hasError()) {
        qWarning("Error reading %s:%d: %s", qPrintable(fileName), int(r.lineNumber()),
                 qPrintable(r.errorString()));
        m_errorString = QString::fromLatin1("%1:%2: %3")
                                .arg(QDir::toNativeSeparators(fileName),
                                     QString::number(r.lineNumber()), r.errorString());
        result->clear();
        return false;
    }
    *result = m_result;
    return true;
}

ParseContext::Element ParseContext::element(const QStringRef &r) const
{
    if (r == valueElement)
        return ValueElement;
    if (r == variableElement)
        return VariableElement;
    if (r == rootElement)
        return RootElement;
    if (r == dataElement)
        return DataElement;
    if (r == valueListElement)
        return ValueListElement;
    if (r == valueMapElement)
        return ValueMapElement;
    return UnknownElement;
}

bool ParseContext::handleStartElement(QXmlStreamReader &r, const QString &fileName)
{
    const Element e = element(r.name());
    if (e == VariableElement) {
        m_currentVariableName = r.readElementText();
        return false;
    }
    if (e != ValueElement && e != ValueListElement && e != ValueMapElement)
        return false;

    const QXmlStreamAttributes attributes = r.attributes();
    const QString key = attributes.hasAttribute(keyAttribute)
                            ? attributes.value(keyAttribute).toString() : QString();
    switch (e) {
    case ValueElement: {
        const QString elementName = r.name().toString();
        const QString type = attributes.value(typeAttribute).toString();
        const QString text = r.readElementText();
        const QVariant value = readSimpleValue(type, text);
        if (!value.isValid()) {
            qWarning().noquote() << QString::fromLatin1("Warning reading %1:%2: %3")
                                        .arg(QDir::toNativeSeparators(fileName),
                                             QString::number(r.lineNumber()),
                                             QString::fromLatin1("Failed to read element \"%1\".")
                                                 .arg(elementName));
            return false;
        }
        m_valueStack.push_back(ParseValueStackEntry(value, key));
        return handleEndElement(e);
    }
    case ValueListElement:
    case ValueMapElement:
        // Everything that walks or frees a value tree recurses, so a deeper
        // file is refused whole.
        if (m_valueStack.size() >= PersistentSettingsReader::maxNestingDepth) {
            r.raiseError(QCoreApplication::translate("Utils::PersistentSettingsReader",
                                                     "Values are nested deeper than %1 levels.")
                             .arg(PersistentSettingsReader::maxNestingDepth));
            return true;
        }
        m_valueStack.push_back(ParseValueStackEntry(e == ValueListElement
                                                        ? QMetaType::QVariantList
                                                        : QMetaType::QVariantMap, key));
        return false;
    default:
        return false;
    }
}

bool ParseContext::handleEndElement(Element e)
{
    if (e == RootElement)
        return true;
    if (e != ValueElement && e != ValueListElement && e != ValueMapElement)
        return false;

    ORB_ASSERT(!m_valueStack.isEmpty(), return true);
    const ParseValueStackEntry top = m_valueStack.takeLast();
    if (m_valueStack.isEmpty()) {
        // A whole value of the current variable.
        ORB_ASSERT(!m_currentVariableName.isEmpty(), return true);
        m_result.insert(m_currentVariableName, top.value());
        m_currentVariableName.clear();
        return false;
    }
    m_valueStack.last().addChild(top.key, top.value());
    return false;
}

QVariant ParseContext::readSimpleValue(const QString &type, const QString &text)
{
    if (type == QLatin1String("QChar")) {
        ORB_ASSERT(text.size() == 1, return QVariant());
        return QVariant(QChar(text.at(0)));
    }
    if (type == QLatin1String("QRect")) {
        static const QRegularExpression rectRE(QRegularExpression::anchoredPattern(
                QLatin1String("(\\d+)x(\\d+)([-+]\\d+)([-+]\\d+)")));
        const QRegularExpressionMatch match = rectRE.match(text);
        if (!match.hasMatch())
            return QVariant();
        bool ok[4];
        const int width = match.captured(1).toInt(&ok[0]);
        const int height = match.captured(2).toInt(&ok[1]);
        const int x = match.captured(3).toInt(&ok[2]);
        const int y = match.captured(4).toInt(&ok[3]);
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3])
            return QVariant();
        // QRect computes its edges in int: refuse a rectangle whose edges
        // do not fit rather than let them wrap.
        if (qint64(x) + width > std::numeric_limits<int>::max()
                || qint64(y) + height > std::numeric_limits<int>::max()) {
            return QVariant();
        }
        const QRect rect(QPoint(x, y), QSize(width, height));
        if (!rect.isValid())
            return QVariant();
        return QVariant(rect);
    }
    const int metaType = QMetaType::type(type.toLatin1().constData());
    if (metaType == QMetaType::UnknownType)
        return QVariant();
    // The writer never stores enumerations, and converting a number to one
    // does not check its range: such a value would hold no valid enumerator.
    if (QMetaType::typeFlags(metaType) & QMetaType::IsEnumeration)
        return QVariant();
    // A text the type rejects gives a null value of that type, which is kept.
    QVariant value(text);
    value.convert(metaType);
    return value;
}

PersistentSettingsReader::PersistentSettingsReader() = default;

QVariant PersistentSettingsReader::restoreValue(const QString &variable, const QVariant &defaultValue) const
{
    return m_valueMap.value(variable, defaultValue);
}

QVariantMap PersistentSettingsReader::restoreValues() const
{
    return m_valueMap;
}

QString PersistentSettingsReader::errorString() const
{
    return m_errorString;
}

bool PersistentSettingsReader::load(const FileName &fileName)
{
    m_valueMap.clear();
    m_errorString.clear();

    FileReader reader;
    if (!reader.fetch(fileName.toString(), QIODevice::Text, maxFileSize, &m_errorString)
        || !XmlEntityReferences::check(reader.data(), fileName.toString(), &m_errorString)) {
        return false;
    }
    ParseContext ctx;
    const bool ok = ctx.parse(reader.data(), fileName.toString(), &m_valueMap);
    m_errorString = ctx.errorString();
    return ok;
}

static void writeKey(QXmlStreamWriter &w, const SettingsXmlTags &tags, const QString &key)
{
    if (!key.isEmpty())
        XmlTextWriter::writeAttribute(w, tags.keyAttribute, key);
}

static void writeVariantValue(QXmlStreamWriter &w, const SettingsXmlTags &tags,
                              const QVariant &variant, const QString &key = QString())
{
    switch (variant.userType()) {
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        w.writeStartElement(tags.valueListElement);
        w.writeAttribute(tags.typeAttribute, QLatin1String("QVariantList"));
        writeKey(w, tags, key);
        const QVariantList list = variant.toList();
        for (const QVariant &member : list)
            writeVariantValue(w, tags, member);
        w.writeEndElement();
        break;
    }
    case QMetaType::QVariantMap: {
        w.writeStartElement(tags.valueMapElement);
        w.writeAttribute(tags.typeAttribute, QLatin1String("QVariantMap"));
        writeKey(w, tags, key);
        const QVariantMap map = variant.toMap();
        for (auto i = map.cbegin(), end = map.cend(); i != end; ++i)
            writeVariantValue(w, tags, i.value(), i.key());
        w.writeEndElement();
        break;
    }
    case QMetaType::QObjectStar:
    case QMetaType::VoidStar:
        // Pointers mean nothing in a file.
        break;
    case QMetaType::QRect: {
        const QRect r = variant.toRect();
        w.writeStartElement(tags.valueElement);
        w.writeAttribute(tags.typeAttribute, QLatin1String("QRect"));
        writeKey(w, tags, key);
        w.writeCharacters(QString::asprintf("%dx%d%+d%+d", r.width(), r.height(), r.x(), r.y()));
        w.writeEndElement();
        break;
    }
    default:
        w.writeStartElement(tags.valueElement);
        w.writeAttribute(tags.typeAttribute, QLatin1String(variant.typeName()));
        writeKey(w, tags, key);
        XmlTextWriter::writeCharacters(w, variant.toString());
        w.writeEndElement();
        break;
    }
}

PersistentSettingsWriter::PersistentSettingsWriter(const FileName &fileName, const QString &docType,
                                                   SymLinks links)
    : m_fileName(fileName), m_docType(docType), m_links(links)
{
}

PersistentSettingsWriter::~PersistentSettingsWriter()
{
    // A writer that never saved holds no data and must not replace the
    // document with an empty one.
    if (m_hasSaved)
        write(m_savedData, nullptr);
}

bool PersistentSettingsWriter::save(const QVariantMap &data, QWidget *parent)
{
    if (m_hasSaved && data == m_savedData)
        return true;
    return write(data, parent);
}

static bool holdsReadableSettings(const QByteArray &document, const QString &fileName)
{
    if (document.trimmed().isEmpty())
        return true;
    QString error;
    if (!XmlEntityReferences::check(document, fileName, &error))
        return false;
    QVariantMap values;
    return ParseContext().parse(document, fileName, &values);
}

// The document without the comment that dates it.
static QByteArray undatedDocument(const QByteArray &document)
{
    const int start = document.indexOf("<!-- Written by ");
    const int end = start < 0 ? -1 : document.indexOf("-->", start);
    return end < 0 ? document : document.left(start) + document.mid(end + 3);
}

bool PersistentSettingsWriter::write(const QVariantMap &data, QWidget *parent)
{
    QDir().mkpath(m_fileName.toFileInfo().path());
    QByteArray document;
    {
        const SettingsXmlTags tags;
        QXmlStreamWriter w(&document);
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(1);
        w.writeStartDocument();
        w.writeDTD(QLatin1String("<!DOCTYPE ") + m_docType + QLatin1Char('>'));
        w.writeComment(QString::fromLatin1(" Written by %1 %2, %3. ")
                           .arg(QCoreApplication::applicationName(),
                                QCoreApplication::applicationVersion(),
                                QDateTime::currentDateTime().toString(Qt::ISODate)));
        w.writeStartElement(tags.rootElement);
        for (auto i = data.cbegin(), end = data.cend(); i != end; ++i) {
            w.writeStartElement(tags.dataElement);
            XmlTextWriter::writeTextElement(w, tags.variableElement, i.key());
            writeVariantValue(w, tags, i.value());
            w.writeEndElement();
        }
        w.writeEndDocument();
    }
    // A link that is refused stays refused, whatever it points at.
    const QFileInfo info = m_fileName.toFileInfo();
    const bool refusedLink = m_links == SymLinks::Refuse && info.isSymLink();
    FileReader current;
    const bool fetched = !refusedLink
            && current.fetch(m_fileName.toString(), QIODevice::Text,
                             PersistentSettingsReader::maxFileSize, nullptr);
    bool ok = fetched && undatedDocument(current.data()) == undatedDocument(document);
    // Before the first save the file is the one its owner read: what did not
    // read would be gone with it. A blank file holds nothing to lose.
    if (!ok && !m_hasSaved && !refusedLink && info.exists()
        && (!fetched || !holdsReadableSettings(current.data(), m_fileName.toString()))) {
        showPlainMessageBox(QMessageBox::Critical, parent, FileSaverBase::tr("File Error"),
                            QCoreApplication::translate(
                                "Utils::PersistentSettingsWriter",
                                "Cannot save settings over %1: the file could not be read "
                                "completely, and saving would lose the settings it holds. "
                                "Repair or move the file and try again.")
                                .arg(m_fileName.toUserOutput()));
        return false;
    }
    if (!ok) {
        FileSaver saver(m_fileName.toString(), QIODevice::Text, m_links);
        if (!saver.hasError())
            saver.write(document);
        ok = saver.finalize(parent);
    }
    if (ok) {
        m_savedData = data;
        m_hasSaved = true;
    }
    return ok;
}

} // namespace Utils
