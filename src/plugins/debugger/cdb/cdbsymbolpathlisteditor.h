#pragma once

#include <utils/pathlisteditor.h>

#include <QStringList>

namespace Debugger::Internal {

// The two entries of a CDB symbol path that are no plain folders.
enum SymbolEntryKind { SymbolServerEntry, SymbolCacheEntry };

// The symbol path list of the "CDB Paths" page, with buttons that insert a
// symbol server entry ("srv*[folder*]address") and a symbol cache entry
// ("cache*folder"), or both after asking.
class CdbSymbolPathListEditor : public Utils::PathListEditor
{
    Q_OBJECT

public:
    explicit CdbSymbolPathListEditor(QWidget *parent = nullptr);

    // The one address of the public symbol server, used to build the server
    // entries and to recognise them.
    static QString symbolServerAddress();
    // A per-user folder: a shared temporary folder could be filled by others.
    static QString defaultSymbolCache();

    static QString symbolPathEntry(const QString &folder, SymbolEntryKind kind);
    // Case-sensitive; the folder of the entry, when it names one, goes to `folder`.
    static bool isSymbolPathEntry(const QString &entry, SymbolEntryKind kind,
                                  QString *folder = nullptr);
    // The first entry of that kind, -1 when there is none.
    static int indexOfSymbolPathEntry(const QStringList &paths, SymbolEntryKind kind,
                                      QString *folder = nullptr);

    // Asks for a cache folder, creating it; false when cancelled, and then
    // `folder` stays as it was.
    static bool askForCacheDirectory(QWidget *parent, QString *folder);

    void insertSymbolPathEntry(SymbolEntryKind kind);
    void offerSymbolPathSetup();
};

} // namespace Debugger::Internal
