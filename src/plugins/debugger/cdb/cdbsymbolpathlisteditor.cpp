#include "cdbsymbolpathlisteditor.h"

#include "cachedirectorydialog.h"
#include "symbolpathsdialog.h"

#include <QDir>
#include <QPushButton>
#include <QStandardPaths>

namespace Debugger::Internal {

namespace {

const char symbolServerPrefix[] = "srv*";
const char symbolCachePrefix[] = "cache*";
const char symbolServerAddressText[] = "https://msdl.microsoft.com/download/symbols";

} // namespace

CdbSymbolPathListEditor::CdbSymbolPathListEditor(QWidget *parent)
    : Utils::PathListEditor(parent)
{
    // Each goes right below "Insert...", so the last one made comes first.
    QPushButton *button = insertButton(1, tr("Insert Symbol Server..."), this,
                                       [this] { insertSymbolPathEntry(SymbolServerEntry); });
    button->setToolTip(tr("Adds the Microsoft symbol server providing symbols for operating "
                          "system libraries. Requires specifying a local cache directory."));
    button = insertButton(1, tr("Insert Symbol Cache..."), this,
                          [this] { insertSymbolPathEntry(SymbolCacheEntry); });
    button->setToolTip(tr("Uses a directory to cache symbols used by the debugger."));
    button = insertButton(1, tr("Set up Symbol Paths..."), this,
                          [this] { offerSymbolPathSetup(); });
    button->setToolTip(tr("Configure Symbol paths that are used to locate debug symbol files."));
}

QString CdbSymbolPathListEditor::symbolServerAddress()
{
    return QLatin1String(symbolServerAddressText);
}

QString CdbSymbolPathListEditor::defaultSymbolCache()
{
    return QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
        + QLatin1String("/symbolcache"));
}

QString CdbSymbolPathListEditor::symbolPathEntry(const QString &folder, SymbolEntryKind kind)
{
    const QString nativeFolder = QDir::toNativeSeparators(folder);
    if (kind == SymbolCacheEntry)
        return QLatin1String(symbolCachePrefix) + nativeFolder;
    QString entry = QLatin1String(symbolServerPrefix);
    if (!nativeFolder.isEmpty())
        entry += nativeFolder + QLatin1Char('*');
    return entry + symbolServerAddress();
}

bool CdbSymbolPathListEditor::isSymbolPathEntry(const QString &entry, SymbolEntryKind kind,
                                                QString *folder)
{
    if (kind == SymbolCacheEntry) {
        if (!entry.startsWith(QLatin1String(symbolCachePrefix)))
            return false;
        if (folder)
            *folder = entry.mid(int(sizeof(symbolCachePrefix)) - 1);
        return true;
    }
    if (!entry.startsWith(QLatin1String(symbolServerPrefix))
            || !entry.endsWith(symbolServerAddress()))
        return false;
    if (folder) {
        // "srv*folder*address": what lies between the prefix and "*address".
        const int start = int(sizeof(symbolServerPrefix)) - 1;
        const int end = entry.size() - symbolServerAddress().size() - 1;
        *folder = end > start ? entry.mid(start, end - start) : QString();
    }
    return true;
}

int CdbSymbolPathListEditor::indexOfSymbolPathEntry(const QStringList &paths,
                                                    SymbolEntryKind kind, QString *folder)
{
    for (int i = 0; i < paths.size(); ++i) {
        if (isSymbolPathEntry(paths.at(i), kind, folder))
            return i;
    }
    return -1;
}

bool CdbSymbolPathListEditor::askForCacheDirectory(QWidget *parent, QString *folder)
{
    CacheDirectoryDialog dialog(parent);
    dialog.setPath(defaultSymbolCache());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *folder = dialog.path();
    return true;
}

void CdbSymbolPathListEditor::insertSymbolPathEntry(SymbolEntryKind kind)
{
    QString folder;
    if (askForCacheDirectory(this, &folder))
        insertPath(symbolPathEntry(folder, kind));
}

void CdbSymbolPathListEditor::offerSymbolPathSetup()
{
    const QStringList paths = pathList();
    // The folder of an entry already there, the server's first.
    QString serverFolder;
    QString cacheFolder;
    indexOfSymbolPathEntry(paths, SymbolServerEntry, &serverFolder);
    indexOfSymbolPathEntry(paths, SymbolCacheEntry, &cacheFolder);
    QString folder = !serverFolder.isEmpty() ? serverFolder : cacheFolder;
    if (folder.isEmpty())
        folder = defaultSymbolCache();

    bool useSymbolCache = true;
    bool useSymbolServer = true;
    if (!SymbolPathsDialog::askForSymbolPathSetup(&useSymbolCache, &useSymbolServer, &folder))
        return;
    QStringList entries;
    if (useSymbolCache) {
        entries << symbolPathEntry(folder, SymbolCacheEntry);
        if (useSymbolServer)
            entries << symbolPathEntry(QString(), SymbolServerEntry);
    } else if (useSymbolServer) {
        entries << symbolPathEntry(folder, SymbolServerEntry);
    }
    // One insertion keeps them in this order: CDB caches what the entries
    // after "cache*" deliver.
    if (!entries.isEmpty())
        insertPath(entries.join(QLatin1Char('\n')));
}

} // namespace Debugger::Internal
