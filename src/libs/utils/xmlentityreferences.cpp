/*
 * Counts the general entity references in text or raw bytes and refuses input that has more than
 * maxReferences. Bytes are decoded first, by their opening bytes and, where one is declared, a
 * second time by the named encoding. The check functions share one limit and one message, and
 * differ in what they count and when.
 */
#include "xmlentityreferences.h"

#include <QDir>
#include <QRegularExpression>
#include <QTextCodec>

#include <algorithm>

namespace Utils {

namespace {

// What an XML reader starts with before it reads a declared encoding: a byte
// order mark, or the first character '<' in UTF-16 or UTF-32, else UTF-8.
QTextCodec *initialCodec(const QByteArray &document)
{
    // The four-byte patterns are tested before the two-byte ones because they overlap: FF FE 00 00
    // also begins with the UTF-16 mark FF FE, and 3C 00 00 00 also looks like UTF-16LE. Input
    // shorter than four bytes stays UTF-8.
    int mib = 106; // UTF-8
    if (document.size() >= 4) {
        const auto ch1 = uchar(document.at(0));
        const auto ch2 = uchar(document.at(1));
        const auto ch3 = uchar(document.at(2));
        const auto ch4 = uchar(document.at(3));
        if ((ch1 == 0 && ch2 == 0 && ch3 == 0xfe && ch4 == 0xff)
            || (ch1 == 0xff && ch2 == 0xfe && ch3 == 0 && ch4 == 0)) {
            mib = 1017; // UTF-32 with byte order mark
        } else if (ch1 == 0x3c && ch2 == 0 && ch3 == 0 && ch4 == 0) {
            mib = 1019; // UTF-32LE
        } else if (ch1 == 0 && ch2 == 0 && ch3 == 0 && ch4 == 0x3c) {
            mib = 1018; // UTF-32BE
        } else if ((ch1 == 0xfe && ch2 == 0xff) || (ch1 == 0xff && ch2 == 0xfe)) {
            mib = 1015; // UTF-16 with byte order mark
        } else if (ch1 == 0x3c && ch2 == 0) {
            mib = 1014; // UTF-16LE
        } else if (ch1 == 0 && ch2 == 0x3c) {
            mib = 1013; // UTF-16BE
        }
    }
    return QTextCodec::codecForMib(mib);
}

QString declaredEncoding(const QString &start)
{
    // Anchored at the start, with an optional byte order mark left over from decoding. [^>]* keeps
    // the search inside the declaration. Without a match captured(1) is empty, which the caller
    // takes as no declared encoding.
    static const QRegularExpression declaration(QString::fromLatin1(
        "^\\x{feff}?<\\?xml\\s[^>]*?encoding\\s*=\\s*[\"']([A-Za-z][A-Za-z0-9._-]*)[\"']"));
    return declaration.match(start).captured(1);
}

} // namespace

bool XmlEntityReferences::isPredefined(QStringView name)
{
    return name == QLatin1String("lt") || name == QLatin1String("gt")
           || name == QLatin1String("amp") || name == QLatin1String("apos")
           || name == QLatin1String("quot");
}

int XmlEntityReferences::count(QStringView text)
{
    int count = 0;
    // The search resumes right after the ampersand, not after the name, so a broken reference
    // cannot hide the next one: "&a&b;" counts 1, for b. "&x; &lt; &#13; &;" also counts 1, for x.
    for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0;
         at = text.indexOf(QLatin1Char('&'), at + 1)) {
        qsizetype end = at + 1;
        while (end < text.size() && text.at(end) != QLatin1Char(';')
               && text.at(end) != QLatin1Char('&') && !text.at(end).isSpace()) {
            ++end;
        }
        if (end >= text.size() || text.at(end) != QLatin1Char(';') || end == at + 1)
            continue;
        const QStringView name = text.mid(at + 1, end - at - 1);
        if (!name.startsWith(QLatin1Char('#')) && !isPredefined(name))
            ++count;
    }
    return count;
}

// The readers differ in how far they follow a declared encoding; the larger
// count of both decodings holds for each.
int XmlEntityReferences::countInDocument(const QByteArray &document)
{
    QTextCodec *const initial = initialCodec(document);
    const QString text = initial->toUnicode(document);
    int result = count(text);
    // The declaration can only stand at the very start, so the first 1024 characters are enough to
    // look at.
    const QString encoding = declaredEncoding(text.left(1024));
    if (encoding.isEmpty())
        return result;
    QTextCodec *const declared = QTextCodec::codecForName(encoding.toLatin1());
    // An unknown encoding name gives a null codec, and the first count then stands. The same codec
    // would only repeat that count.
    if (declared && declared != initial)
        result = std::max(result, count(declared->toUnicode(document)));
    return result;
}

bool XmlEntityReferences::check(const QByteArray &document, const QString &fileName,
                                QString *errorString)
{
    // Exactly 4096 references still pass; 4097 are refused. errorString may be null and is left
    // untouched on success.
    if (countInDocument(document) <= maxReferences)
        return true;
    if (errorString)
        *errorString = refusal(fileName);
    return false;
}

bool XmlEntityReferences::checkPicture(const QByteArray &picture, const QByteArray &format,
                                       const QString &fileName, QString *errorString)
{
    // Either sign is enough for a count: the format "SVG" in any letter case, or a first byte '<'
    // under another format such as "png".
    if (format.compare("svg", Qt::CaseInsensitive) != 0 && !picture.startsWith('<'))
        return true;
    return check(picture, fileName, errorString);
}

bool XmlEntityReferences::checkText(QStringView text, const QString &fileName,
                                    QString *errorString)
{
    if (count(text) <= maxReferences)
        return true;
    if (errorString)
        *errorString = refusal(fileName);
    return false;
}

QString XmlEntityReferences::refusal(const QString &fileName)
{
    // Both values go into one arg() call, so a "%2" within the file name is not replaced.
    return tr("%1 refers to entities more than %2 times.")
        .arg(QDir::toNativeSeparators(fileName), QString::number(maxReferences));
}

} // namespace Utils
