#pragma once

#include "utils_global.h"

#include <QString>

QT_BEGIN_NAMESPACE
class QXmlStreamWriter;
QT_END_NAMESPACE

namespace Utils {

// Writes outside text through QXmlStreamWriter so that the document stays
// readable: the writer drops what XML cannot hold except a surrogate without
// its partner, which makes it write broken tags, so that is dropped here.
class ORBELIN_UTILS_EXPORT XmlTextWriter
{
public:
    static QString withoutLoneSurrogates(const QString &text);

    // A carriage return in text comes back as a line feed unless it is
    // written as a character reference.
    static void writeCharacters(QXmlStreamWriter &writer, const QString &text);
    static void writeTextElement(QXmlStreamWriter &writer, const QString &name,
                                 const QString &text);
    // The writer itself escapes a carriage return in an attribute.
    static void writeAttribute(QXmlStreamWriter &writer, const QString &name,
                               const QString &value);
};

} // namespace Utils
