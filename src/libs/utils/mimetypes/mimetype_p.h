#pragma once

#include <utils/utils_global.h>

#include <QHash>
#include <QSet>
#include <QSharedData>
#include <QString>
#include <QStringList>

namespace Utils::Internal {

// The record that all copies of a MimeType share. The operations here are
// plain computations on the record; the caller holds the database's lock.
class ORBELIN_UTILS_EXPORT MimeTypePrivate : public QSharedData
{
public:
    using LocaleHash = QHash<QString, QString>;

    void clear();
    void addGlobPattern(const QString &pattern);

    // The system locale's name, then its user-interface languages.
    static QStringList systemLanguages();
    // The description for the first language that has one, else the name.
    QString comment(const QStringList &languages) const;
    // The languages comment() may look up for the system languages.
    static QSet<QString> commentLanguages();
    QString filterString() const;
    QStringList suffixes() const;
    void setPreferredSuffix(const QString &suffix);

    QString name;
    LocaleHash localeComments;
    QString genericIconName;
    QString iconName;
    QStringList globPatterns;
    bool loaded = false;
};

} // namespace Utils::Internal
