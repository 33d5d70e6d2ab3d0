#pragma once

#include <utils/utils_global.h>

#include <QExplicitlySharedDataPointer>
#include <QString>
#include <QStringList>

namespace Utils {

namespace Internal {
class MimeDatabasePrivate;
class MimeTypePrivate;
class MimeXMLProvider;
} // namespace Internal

// One MIME type as the definitions declare it. Copies share one record, so a
// change through one of them is seen by all, the database's own entry included.
class ORBELIN_UTILS_EXPORT MimeType
{
public:
    MimeType();
    MimeType(const MimeType &other);
    MimeType &operator=(const MimeType &other);
    explicit MimeType(const Internal::MimeTypePrivate &record);
    ~MimeType();

    bool isValid() const;
    QString name() const;
    // The description in the user's language; the name when there is none.
    QString comment() const;
    QStringList globPatterns() const;
    QStringList suffixes() const;
    static QString suffixFromPattern(const QString &pattern);
    // Puts "*.suffix" first; file-name lookups are not affected.
    void setPreferredSuffix(const QString &suffix);
    QString filterString() const;

    QStringList parentMimeTypes() const;
    bool inherits(const QString &mimeTypeName) const;
    bool matchesName(const QString &nameOrAlias) const;

private:
    friend class Internal::MimeDatabasePrivate;
    friend class Internal::MimeXMLProvider;

    QExplicitlySharedDataPointer<Internal::MimeTypePrivate> d;
};

} // namespace Utils
