/*
 * Finds the MIME type of a file from its name, its content or both. The public handle locks the
 * mutex of one process-wide record and forwards to that record's methods, which call one another
 * without locking. By default name patterns come first: a single valid candidate settles the
 * matter, otherwise a sample is peeked and its type is weighed against the candidates. What stays
 * undecided becomes application/octet-stream. The static functions reach the same record and take
 * the same lock before they touch the provider.
 */
#include "mimedatabase.h"

#include "mimedatabase_p.h"
#include "mimeprovider_p.h"
#include "mimetype_p.h"

#include <utils/filereader.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>
#include <QStack>

namespace Utils {

using namespace Internal;

// The content sample of every lookup; read by peeking, so that the caller's
// position stays where it was.
static const int sampleSize = 16384;

Q_GLOBAL_STATIC(MimeDatabasePrivate, staticMimeDatabase)

MimeDatabasePrivate::MimeDatabasePrivate()
    : defaultMimeTypeName(QStringLiteral("application/octet-stream"))
{
}

MimeDatabasePrivate::~MimeDatabasePrivate()
{
    delete mimeProvider;
}

MimeDatabasePrivate *MimeDatabasePrivate::instance()
{
    return staticMimeDatabase();
}

// Creates the store at first use. The null test and the assignment are two steps, so the caller's
// lock is what stops two threads from building a store each.
MimeXMLProvider *MimeDatabasePrivate::provider()
{
    if (!mimeProvider)
        mimeProvider = new MimeXMLProvider;
    return mimeProvider;
}

MimeType MimeDatabasePrivate::mimeTypeForName(const QString &nameOrAlias)
{
    return provider()->mimeTypeForName(provider()->resolveAlias(nameOrAlias));
}

QStringList MimeDatabasePrivate::mimeTypeForFileName(const QString &fileName, QString *foundSuffix)
{
    // QFileInfo gives an empty file name for a path that ends in a slash, so this case is answered
    // before the patterns are tried: "src/" yields inode/directory, and foundSuffix stays
    // untouched.
    if (fileName.endsWith(QLatin1Char('/')))
        return QStringList(QStringLiteral("inode/directory"));
    // The name alone; the file system is not asked.
    return provider()->findByFileName(QFileInfo(fileName).fileName(), foundSuffix);
}

// Sorting makes a tie between patterns give the same type whatever order they were registered in.
// The list must not be empty, since first() needs an element.
static MimeType firstByName(MimeXMLProvider *provider, QStringList names)
{
    names.sort(Qt::CaseSensitive);
    return provider->mimeTypeForName(names.first());
}

MimeType MimeDatabasePrivate::mimeTypeForFileExtension(const QString &fileName)
{
    const QStringList matches = mimeTypeForFileName(fileName);
    if (matches.isEmpty())
        return provider()->mimeTypeForName(defaultMimeType());
    return firstByName(provider(), matches);
}

// A UTF-16 byte-order mark, or no control characters but tab, line feed and
// carriage return among the first 32 bytes.
static bool isTextFile(const QByteArray &data)
{
    if (data.startsWith("\xFE\xFF") || data.startsWith("\xFF\xFE"))
        return true;
    const int count = qMin(32, data.size());
    for (int i = 0; i < count; ++i) {
        // The unsigned type matters where char is signed: a byte such as 0xE9 would turn negative
        // there, fall below 0x20 and make UTF-8 text look binary.
        const uchar c = uchar(data.at(i));
        if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D)
            return false;
    }
    // An empty sample gets here too and counts as text.
    return true;
}

// Asks the magic rules, then the text test, then settles for the default type. *accuracy ends as
// the value findByMagic() stored, as 5 for plain text, or as 0, which mimeTypeForFileNameAndData()
// reads as no answer from the content.
MimeType MimeDatabasePrivate::findByData(const QByteArray &data, int *accuracy)
{
    *accuracy = 0;
    const MimeType candidate = provider()->findByMagic(data, accuracy);
    if (candidate.isValid())
        return candidate;
    // A group of a type that was never completed decides nothing.
    *accuracy = 0;
    if (isTextFile(data)) {
        *accuracy = 5;
        return provider()->mimeTypeForName(QStringLiteral("text/plain"));
    }
    return provider()->mimeTypeForName(defaultMimeType());
}

// Reads the sample, opening and closing the device when it is not open yet.
static bool readSample(QIODevice *device, QByteArray *sample)
{
    const bool openedHere = !device->isOpen() && device->open(QIODevice::ReadOnly);
    if (!device->isOpen())
        return false;
    *sample = device->peek(sampleSize);
    if (openedHere)
        device->close();
    return true;
}

MimeType MimeDatabasePrivate::mimeTypeForData(QIODevice *device)
{
    QByteArray sample;
    if (!readSample(device, &sample))
        return provider()->mimeTypeForName(defaultMimeType());
    int accuracy = 0;
    return findByData(sample, &accuracy);
}

// Reports the certainty in *accuracy: 100 for a lone pattern match or a candidate that the content
// supports, the magic value where the content overrules the names, 20 for a pick among several
// names.
MimeType MimeDatabasePrivate::mimeTypeForFileNameAndData(const QString &fileName,
                                                         QIODevice *device, int *accuracy)
{
    *accuracy = 0;
    QStringList candidates = mimeTypeForFileName(fileName);

    // One pattern match decides without reading the file.
    if (candidates.size() == 1) {
        const MimeType result = provider()->mimeTypeForName(candidates.first());
        if (result.isValid()) {
            *accuracy = 100;
            return result;
        }
        // The one match names a type the store cannot deliver; dropping it leaves the decision to
        // the content.
        candidates.clear();
    }

    QByteArray sample;
    if (readSample(device, &sample)) {
        int magicAccuracy = 0;
        const MimeType byData = findByData(sample, &magicAccuracy);
        if (byData.isValid() && magicAccuracy > 0) {
            // The content may pick one of the name's candidates.
            const QString contentName = byData.name();
            if (candidates.contains(contentName)) {
                *accuracy = 100;
                return byData;
            }
            // The content may show just a general type: when it gives text/plain and a candidate
            // descends from text/plain, the candidate is the more precise answer and wins.
            for (const QString &candidate : qAsConst(candidates)) {
                if (inherits(candidate, contentName)) {
                    *accuracy = 100;
                    return provider()->mimeTypeForName(candidate);
                }
            }
            *accuracy = magicAccuracy;
            return byData;
        }
    }

    if (candidates.size() > 1) {
        *accuracy = 20;
        const MimeType result = firstByName(provider(), candidates);
        if (result.isValid())
            return result;
    }
    return provider()->mimeTypeForName(defaultMimeType());
}

// Walks the parent graph depth-first, starting with mime itself, so a type inherits itself. Only
// the parent argument goes through resolveAlias(); mime is compared as passed in.
bool MimeDatabasePrivate::inherits(const QString &mime, const QString &parent)
{
    const QString resolvedParent = provider()->resolveAlias(parent);
    QStack<QString> toCheck;
    toCheck.push(mime);
    // Cyclic declarations end here.
    QSet<QString> seen{mime};
    while (!toCheck.isEmpty()) {
        const QString current = toCheck.pop();
        if (current == resolvedParent)
            return true;
        const QStringList parents = provider()->parents(current);
        for (const QString &next : parents) {
            if (!seen.contains(next)) {
                seen.insert(next);
                toCheck.push(next);
            }
        }
    }
    return false;
}

QString MimeDatabasePrivate::filterString(const MimeType &mimeType)
{
    provider()->loadMimeTypePrivate(*mimeType.d);
    return mimeType.d->filterString();
}

MimeDatabase::MimeDatabase()
    : d(MimeDatabasePrivate::instance())
{
}

MimeDatabase::~MimeDatabase()
{
    d = nullptr;
}

MimeType MimeDatabase::mimeTypeForName(const QString &nameOrAlias) const
{
    ORB_ASSERT(d, return MimeType());
    QMutexLocker locker(&d->mutex);
    return d->mimeTypeForName(nameOrAlias);
}

MimeType MimeDatabase::mimeTypeForFile(const QString &fileName, MatchMode mode) const
{
    // Handed on before the lock is taken, because the other overload locks the same non-recursive
    // mutex and would deadlock. Name-only lookups stay here and skip its isDir() query, so a
    // directory given without a trailing slash is judged by its name.
    if (mode != MatchExtension)
        return mimeTypeForFile(QFileInfo(fileName), mode);
    ORB_ASSERT(d, return MimeType());
    QMutexLocker locker(&d->mutex);
    return d->mimeTypeForFileExtension(fileName);
}

MimeType MimeDatabase::mimeTypeForFile(const QFileInfo &fileInfo, MatchMode mode) const
{
    ORB_ASSERT(d, return MimeType());
    QMutexLocker locker(&d->mutex);

    if (fileInfo.isDir())
        return d->provider()->mimeTypeForName(QStringLiteral("inode/directory"));

    const QString path = fileInfo.absoluteFilePath();
    if (mode == MatchExtension)
        return d->mimeTypeForFileExtension(path);
    // Only a regular file's content is read: a FIFO would keep open() waiting
    // for a writer. Anything else reads as a file that cannot be opened.
    QFile file(path);
    // Having no file name, this one fails to open, so readSample() returns false and the lookup
    // falls back on the name or the default type.
    QFile unopenable;
    QIODevice *device = FileReader::openRegularFile(&file, QIODevice::ReadOnly, nullptr)
            ? static_cast<QIODevice *>(&file) : &unopenable;
    int accuracy = 0;
    switch (mode) {
    case MatchExtension:
        break;
    case MatchContent:
        return d->mimeTypeForData(device);
    case MatchDefault:
        return d->mimeTypeForFileNameAndData(path, device, &accuracy);
    }
    ORB_ASSERT(false, return d->provider()->mimeTypeForName(d->defaultMimeType()));
}

QList<MimeType> MimeDatabase::allMimeTypes() const
{
    ORB_ASSERT(d, return QList<MimeType>());
    QMutexLocker locker(&d->mutex);
    return d->provider()->allMimeTypes();
}

// Runs f on the store with the database's lock held.
template <typename F>
static auto withProvider(F f)
{
    MimeDatabasePrivate *db = MimeDatabasePrivate::instance();
    using Result = decltype(f(nullptr));
    // Result() is valid for void as well, so one helper serves lambdas with and without a result.
    // f runs under the lock and must not call a MimeDatabase function that locks again.
    ORB_ASSERT(db, return Result());
    QMutexLocker locker(&db->mutex);
    return f(db->provider());
}

void MimeDatabase::addMimeTypes(const QString &fileName)
{
    withProvider([&fileName](MimeXMLProvider *provider) { provider->addFile(fileName); });
}

void MimeDatabase::readAhead()
{
    withProvider([](MimeXMLProvider *provider) { provider->readAhead(); });
}

QString MimeDatabase::allFiltersString(QString *allFilesFilter)
{
    MimeDatabasePrivate *db = MimeDatabasePrivate::instance();
    ORB_ASSERT(db, return QString());

    // Several types may produce the same filter text; the set keeps one of each. Its order is
    // unspecified, hence the sort below.
    QSet<QString> uniqueFilters;
    {
        QMutexLocker locker(&db->mutex);
        const QList<MimeType> types = db->provider()->allMimeTypes();
        for (const MimeType &type : types) {
            const QString filter = db->filterString(type);
            if (!filter.isEmpty())
                uniqueFilters.insert(filter);
        }
    }
    QStringList filters(uniqueFilters.cbegin(), uniqueFilters.cend());
    filters.sort(Qt::CaseSensitive);

    static const QString allFiles = QCoreApplication::translate("Core", "All Files (*)");
    if (allFilesFilter)
        *allFilesFilter = allFiles;
    // Put in front after sorting, so that it stays the first entry. The ";;" is what Qt's file
    // dialogs expect between filters.
    filters.prepend(allFiles);
    return filters.join(QLatin1String(";;"));
}

QMap<int, QList<MimeMagicRule>> MimeDatabase::magicRulesForMimeType(const MimeType &mimeType)
{
    return withProvider([&mimeType](MimeXMLProvider *provider) {
        return provider->magicRulesForMimeType(mimeType);
    });
}

void MimeDatabase::setGlobPatternsForMimeType(const MimeType &mimeType, const QStringList &patterns)
{
    withProvider([&](MimeXMLProvider *provider) {
        provider->setGlobPatternsForMimeType(mimeType, patterns);
    });
}

void MimeDatabase::setMagicRulesForMimeType(const MimeType &mimeType,
                                            const QMap<int, QList<MimeMagicRule>> &rules)
{
    withProvider([&](MimeXMLProvider *provider) {
        provider->setMagicRulesForMimeType(mimeType, rules);
    });
}

} // namespace Utils
