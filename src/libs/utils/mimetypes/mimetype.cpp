/*
 * Implements the record behind a MIME type and the public handle to it. Handle methods that need
 * the record's texts or patterns go through withRecord(), which takes the database lock, lets the
 * store complete the record and then runs the record's own method. Questions about other types or
 * aliases go through withDatabase() to the database or its store. name() and isValid() take no
 * lock, so the store can call them while the lock is held.
 */
#include "mimetype.h"

#include "mimedatabase_p.h"
#include "mimeprovider_p.h"
#include "mimetype_p.h"

#include <QLocale>
#include <QMutexLocker>

namespace Utils {

using namespace Internal;

void MimeTypePrivate::clear()
{
    name.clear();
    localeComments.clear();
    genericIconName.clear();
    iconName.clear();
    globPatterns.clear();
    loaded = false;
}

void MimeTypePrivate::addGlobPattern(const QString &pattern)
{
    globPatterns.append(pattern);
}

QStringList MimeTypePrivate::systemLanguages()
{
    const QLocale locale = QLocale::system();
    // The locale's own name leads, so its text is preferred. A language listed twice costs only a
    // second lookup.
    return QStringList(locale.name()) + locale.uiLanguages();
}

// The keys to try for one language, in order: itself, then the language
// without its country.
static QStringList commentKeys(QString language)
{
    // The "C" locale names no language, so it is treated as American English and yields "en_US",
    // then "en".
    if (language == QLatin1String("C"))
        language = QLatin1String("en_US");
    const int underscore = language.indexOf(QLatin1Char('_'));
    if (underscore == -1)
        return {language};
    // "de_CH" yields "de_CH", then "de". As comment() finishes one language before the next, a
    // general German text beats a French one when French comes second.
    return {language, language.left(underscore)};
}

QString MimeTypePrivate::comment(const QStringList &languages) const
{
    for (const QString &language : languages) {
        for (const QString &key : commentKeys(language)) {
            // A missing text and an empty one are treated alike: the search goes on.
            const QString text = localeComments.value(key);
            if (!text.isEmpty())
                return text;
        }
    }
    return name;
}

// The system locale stays for the process: made once, by the first caller.
QSet<QString> MimeTypePrivate::commentLanguages()
{
    // Initialisation of a local static is thread-safe. Using commentKeys() here as well keeps the
    // set equal to the keys that comment() tries for these languages.
    static const QSet<QString> keys = [] {
        QSet<QString> result;
        for (const QString &language : systemLanguages()) {
            for (const QString &key : commentKeys(language))
                result.insert(key);
        }
        return result;
    }();
    return keys;
}

QString MimeTypePrivate::filterString() const
{
    if (globPatterns.isEmpty())
        return QString();
    // A type described as "Foo source" with the patterns "*.foo" and "*.fo" gives "Foo source
    // (*.foo *.fo)".
    return comment(systemLanguages()) + QLatin1String(" (")
           + globPatterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QStringList MimeTypePrivate::suffixes() const
{
    QStringList result;
    for (const QString &pattern : globPatterns) {
        // Patterns that are no plain suffix are left out, so the result can be shorter than the
        // pattern list.
        const QString suffix = MimeType::suffixFromPattern(pattern);
        if (!suffix.isEmpty())
            result.append(suffix);
    }
    return result;
}

void MimeTypePrivate::setPreferredSuffix(const QString &suffix)
{
    // Removing the old entry first avoids a duplicate: "*.jpg", "*.jpeg" with "jpeg" becomes
    // "*.jpeg", "*.jpg". An unlisted suffix is simply added in front.
    const auto it = std::find_if(globPatterns.begin(), globPatterns.end(),
                                 [&suffix](const QString &pattern) {
                                     return MimeType::suffixFromPattern(pattern) == suffix;
                                 });
    if (it != globPatterns.end())
        globPatterns.erase(it);
    globPatterns.prepend(QLatin1String("*.") + suffix);
}

// Runs f on the database with its lock held; the record shares its data with
// the store, which a rebuild on another thread would otherwise race with.
// Without a database (after its destruction at exit) f gets null.
template <typename F>
static auto withDatabase(F f)
{
    MimeDatabasePrivate *db = MimeDatabasePrivate::instance();
    if (!db)
        return f(nullptr);
    // Held until f's result has been made, so whatever f copies out of a record is copied under
    // the lock.
    QMutexLocker locker(&db->mutex);
    return f(db);
}

// Runs f on the record after the store has completed it, under the lock.
template <typename F>
static auto withRecord(MimeTypePrivate &record, F f)
{
    return withDatabase([&record, &f](MimeDatabasePrivate *db) {
        if (db)
            db->provider()->loadMimeTypePrivate(record);
        return f(record);
    });
}

// Even an invalid type has a record, so the methods use d without a null check.
MimeType::MimeType()
    : d(new MimeTypePrivate)
{
}

// Defaulted here and not in the header, where the record is only a forward declaration.
MimeType::MimeType(const MimeType &other) = default;

MimeType &MimeType::operator=(const MimeType &other) = default;

// Copies the record, so later changes to the one passed in do not reach this type.
MimeType::MimeType(const MimeTypePrivate &record)
    : d(new MimeTypePrivate(record))
{
}

MimeType::~MimeType() = default;

bool MimeType::isValid() const
{
    return !d->name.isEmpty();
}

QString MimeType::name() const
{
    return d->name;
}

QString MimeType::comment() const
{
    return withRecord(*d, [](const MimeTypePrivate &record) {
        return record.comment(MimeTypePrivate::systemLanguages());
    });
}

QStringList MimeType::globPatterns() const
{
    return withRecord(*d, [](const MimeTypePrivate &record) { return record.globPatterns; });
}

QStringList MimeType::suffixes() const
{
    return withRecord(*d, [](const MimeTypePrivate &record) { return record.suffixes(); });
}

QString MimeType::suffixFromPattern(const QString &pattern)
{
    // "*.tar.gz" gives "tar.gz", while "*.", "*.foo*" and "README" give an empty string. No lock
    // is taken, as suffixes() and setPreferredSuffix() of the record call this with it held.
    if (pattern.startsWith(QLatin1String("*.")) && pattern.length() > 2
        && pattern.indexOf(QLatin1Char('*'), 2) < 0 && pattern.indexOf(QLatin1Char('?'), 2) < 0) {
        return pattern.mid(2);
    }
    return QString();
}

void MimeType::setPreferredSuffix(const QString &suffix)
{
    withRecord(*d, [&suffix](MimeTypePrivate &record) { record.setPreferredSuffix(suffix); });
}

QString MimeType::filterString() const
{
    return withRecord(*d, [](const MimeTypePrivate &record) { return record.filterString(); });
}

QStringList MimeType::parentMimeTypes() const
{
    return withDatabase([this](MimeDatabasePrivate *db) {
        return db ? db->provider()->parents(d->name) : QStringList();
    });
}

bool MimeType::inherits(const QString &mimeTypeName) const
{
    // Answered without the lock, and so even when the database is gone.
    if (d->name == mimeTypeName)
        return true;
    return withDatabase([this, &mimeTypeName](MimeDatabasePrivate *db) {
        return db && db->inherits(d->name, mimeTypeName);
    });
}

bool MimeType::matchesName(const QString &nameOrAlias) const
{
    if (d->name == nameOrAlias)
        return true;
    return withDatabase([this, &nameOrAlias](MimeDatabasePrivate *db) {
        // An unknown name resolves to itself, which the test above has already found to differ, so
        // the result is false.
        return db && db->provider()->resolveAlias(nameOrAlias) == d->name;
    });
}

} // namespace Utils
