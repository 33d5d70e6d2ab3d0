#include "autosaverecords.h"

#include <core/icore.h>

#include <utils/filereader.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace Core::Internal {

namespace {

const char recordsKey[] = "EditorManager/AutoSaveCopies";
const char pathKey[] = "Path";
const char sizeKey[] = "Size";
const char hashKey[] = "Sha256";
// Far more than the documents open at once; the oldest record goes first.
const int maxRecords = 100;

QString recordPath(const QString &copyName)
{
    return QDir::cleanPath(QFileInfo(copyName).absoluteFilePath());
}

// A copy's name can be taken by any file beside a document: only a regular
// file is read, and no further than the size it has when opened.
QByteArray contentHash(const QString &fileName)
{
    QFile file(fileName);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!Utils::FileReader::openRegularFile(&file, QIODevice::NotOpen, nullptr))
        return QByteArray();
    const qint64 size = file.size();
    QByteArray buffer(int(qMin<qint64>(size + 1, 65536)), Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        const qint64 got = file.read(buffer.data(), buffer.size());
        if (got < 0)
            return QByteArray();
        if (got == 0)
            break;
        done += got;
        // A file that grew since is no copy recorded at that size.
        if (done > size)
            return QByteArray();
        hash.addData(buffer.constData(), int(got));
    }
    return hash.result().toHex();
}

// The records but the one of path, and those whose copies are gone.
QVariantList otherRecords(QSettings *settings, const QString &path)
{
    QVariantList kept;
    for (const QVariant &record : settings->value(QLatin1String(recordsKey)).toList()) {
        const QString recorded = record.toMap().value(QLatin1String(pathKey)).toString();
        if (recorded != path && QFileInfo::exists(recorded))
            kept.append(record);
    }
    return kept;
}

void storeRecords(QSettings *settings, const QVariantList &records)
{
    if (records.isEmpty())
        settings->remove(QLatin1String(recordsKey));
    else
        settings->setValue(QLatin1String(recordsKey), records);
}

} // namespace

void AutoSaveRecords::add(const QString &copyName)
{
    QSettings *settings = ICore::settings();
    if (!settings)
        return;
    const QString path = recordPath(copyName);
    QVariantList records = otherRecords(settings, path);
    const QByteArray hash = contentHash(path);
    if (!hash.isEmpty()) {
        records.append(QVariantMap{{QLatin1String(pathKey), path},
                                   {QLatin1String(sizeKey), QFileInfo(path).size()},
                                   {QLatin1String(hashKey), hash}});
    }
    while (records.size() > maxRecords)
        records.removeFirst();
    storeRecords(settings, records);
}

void AutoSaveRecords::remove(const QString &copyName)
{
    if (QSettings *settings = ICore::settings())
        storeRecords(settings, otherRecords(settings, recordPath(copyName)));
}

bool AutoSaveRecords::contains(const QString &copyName)
{
    QSettings *settings = ICore::settings();
    const QString path = recordPath(copyName);
    const QFileInfo info(path);
    if (!settings || info.isSymLink() || !info.isFile())
        return false;
    for (const QVariant &record : settings->value(QLatin1String(recordsKey)).toList()) {
        const QVariantMap map = record.toMap();
        if (map.value(QLatin1String(pathKey)).toString() != path)
            continue;
        // The size is compared first, so that a changed copy is rarely read.
        return map.value(QLatin1String(sizeKey)).toLongLong() == info.size()
               && map.value(QLatin1String(hashKey)).toByteArray() == contentHash(path);
    }
    return false;
}

} // namespace Core::Internal
