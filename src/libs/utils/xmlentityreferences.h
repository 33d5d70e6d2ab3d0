#pragma once

#include "utils_global.h"

#include <QCoreApplication>
#include <QString>
#include <QStringView>

namespace Utils {

// Qt bounds what one entity reference expands into (4096 characters, nested
// references included), not how often a document refers to entities: a few
// kilobytes of references to a long entity become millions of characters.
// Readers of outside files count the references before they parse.
class ORBELIN_UTILS_EXPORT XmlEntityReferences
{
    Q_DECLARE_TR_FUNCTIONS(Utils::XmlEntityReferences)

public:
    // Real files refer to their entities a few hundred times.
    static constexpr int maxReferences = 4096;

    // lt, gt, amp, apos and quot, which expand into one character.
    static bool isPredefined(QStringView name);
    // The "&name;" in the text, except the predefined entities and character
    // references; those in comments and CDATA sections count as well.
    static int count(QStringView text);
    // The same in a document of bytes decoded as an XML reader decodes it:
    // by its byte order mark or first bytes, or by its declared encoding.
    static int countInDocument(const QByteArray &document);

    // False with "<file> refers to entities more than 4096 times." in
    // *errorString when the document refers to them more than maxReferences
    // times.
    static bool check(const QByteArray &document, const QString &fileName,
                      QString *errorString);
    static bool checkText(QStringView text, const QString &fileName, QString *errorString);
    // A picture: the SVG decoder expands entities as the XML reader does, and
    // markup reaches it under another suffix when that suffix's decoder fails.
    static bool checkPicture(const QByteArray &picture, const QByteArray &format,
                             const QString &fileName, QString *errorString);
    static QString refusal(const QString &fileName);
};

} // namespace Utils
