/*
 * Filters text before it reaches the stream writer. Element text passes through writeCharacters,
 * which also splits it at carriage returns, while attribute values only lose their lone
 * surrogates.
 */
#include "xmltextwriter.h"

#include <QXmlStreamWriter>

#include <algorithm>

namespace Utils {

QString XmlTextWriter::withoutLoneSurrogates(const QString &text)
{
    // Text without surrogates is returned as it is, sharing its data.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); }))
        return text;
    QString result;
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        // A full pair is copied at once and ++i steps over its low half. D83D DE00 stays whole,
        // while D83D followed by 'a' leaves just 'a'.
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            result.append(c).append(text.at(++i));
        else if (!c.isSurrogate())
            result.append(c);
    }
    return result;
}

void XmlTextWriter::writeCharacters(QXmlStreamWriter &writer, const QString &text)
{
    const QString safe = withoutLoneSurrogates(text);
    int start = 0;
    // "a\rb" is written as "a", then the reference &#13;, then "b".
    for (int cr = safe.indexOf(QLatin1Char('\r')); cr >= 0;
         start = cr + 1, cr = safe.indexOf(QLatin1Char('\r'), start)) {
        writer.writeCharacters(safe.mid(start, cr - start));
        writer.writeEntityReference(QLatin1String("#13"));
    }
    writer.writeCharacters(safe.mid(start));
}

void XmlTextWriter::writeTextElement(QXmlStreamWriter &writer, const QString &name,
                                     const QString &text)
{
    writer.writeStartElement(name);
    writeCharacters(writer, text);
    writer.writeEndElement();
}

void XmlTextWriter::writeAttribute(QXmlStreamWriter &writer, const QString &name,
                                   const QString &value)
{
    writer.writeAttribute(name, withoutLoneSurrogates(value));
}

} // namespace Utils
