#pragma once

#include "mimemagicrule_p.h"
#include "mimetype.h"

#include <utils/utils_global.h>

#include <QList>
#include <QMap>
#include <QString>

QT_BEGIN_NAMESPACE
class QFileInfo;
QT_END_NAMESPACE

namespace Utils {

namespace Internal { class MimeDatabasePrivate; }

// A handle to the one MIME database of the process; cheap to create, usable
// from any thread. Types come only from definition files: those added here,
// the "mime/packages" folders of the generic data locations, and a built-in
// copy of the shared database (resource bundle "utils_mimetypes", registered
// on first use).
class ORBELIN_UTILS_EXPORT MimeDatabase
{
    Q_DISABLE_COPY(MimeDatabase)

public:
    enum MatchMode {
        MatchDefault = 0x0,   // by name, then by content where the name does not decide
        MatchExtension = 0x1, // by name only; the file is never opened
        MatchContent = 0x2    // by content only
    };

    MimeDatabase();
    ~MimeDatabase();

    MimeType mimeTypeForName(const QString &nameOrAlias) const;
    MimeType mimeTypeForFile(const QString &fileName, MatchMode mode = MatchDefault) const;
    MimeType mimeTypeForFile(const QFileInfo &fileInfo, MatchMode mode = MatchDefault) const;
    QList<MimeType> allMimeTypes() const;

    // Read with all other definition files at the next query.
    static void addMimeTypes(const QString &fileName);
    // Starts reading the system's definition files in the background, so
    // that the first query finds most of the work done.
    static void readAhead();
    static QString allFiltersString(QString *allFilesFilter = nullptr);

    // For the settings page; a later rebuild discards the replacements.
    static QMap<int, QList<Internal::MimeMagicRule>> magicRulesForMimeType(
        const MimeType &mimeType);
    static void setGlobPatternsForMimeType(const MimeType &mimeType, const QStringList &patterns);
    static void setMagicRulesForMimeType(const MimeType &mimeType,
                                         const QMap<int, QList<Internal::MimeMagicRule>> &rules);

private:
    Internal::MimeDatabasePrivate *d;
};

} // namespace Utils
