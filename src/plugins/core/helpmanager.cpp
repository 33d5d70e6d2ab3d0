#include "helpmanager.h"

#include "icore.h"

#include <help/qhelpdbreader.h>
#include <help/qhelpenginecore.h>
#include <utils/orbassert.h>
#include <utils/sqlitedatabase.h>
#include <utils/sqlitestatement.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace Core {

static const char installedDocumentationKey[] = "Help/InstalledDocumentation";
static const char userDocumentationKey[] = "Help/UserDocumentation";

class HelpManagerPrivate
{
public:
    bool m_needsSetup = true;
    QHelpEngineCore *m_helpEngine = nullptr;
    QSet<QString> m_filesToRegister;
    QSet<QString> m_nameSpacesToUnregister;
    QSet<QString> m_userRegisteredFiles;
};

static HelpManager *m_instance = nullptr;
static HelpManagerPrivate *d = nullptr;

// Everything but queueing needs the engine, which the delayed set-up creates.
#define NEEDS_SETUP(action) \
    ORB_ASSERT(d, action); \
    ORB_ASSERT(!d->m_needsSetup, action)

HelpManager::HelpManager(QObject *parent)
    : QObject(parent)
{
    ORB_CHECK(!m_instance);
    m_instance = this;
    // Receivers may sit behind queued connections.
    qRegisterMetaType<Core::HelpManager::HelpViewerLocation>();
    // The engine of a replaced manager stays its child and goes with it.
    delete d;
    d = new HelpManagerPrivate;
}

HelpManager::~HelpManager()
{
    // A manager that another one replaced has nothing left to save.
    if (m_instance != this)
        return;
    // Before the set-up the stored list was never read; writing the set would lose it.
    QSettings *settings = ICore::settings();
    if (settings && !d->m_needsSetup) {
        QStringList paths = d->m_userRegisteredFiles.values();
        paths.sort();
        settings->setValue(QLatin1String(userDocumentationKey), paths);
    }
    delete d->m_helpEngine;
    m_instance = nullptr;
    delete d;
    d = nullptr;
}

HelpManager *HelpManager::instance()
{
    return m_instance;
}

QString HelpManager::collectionFilePath()
{
    return QDir::cleanPath(ICore::userResourcePath() + QLatin1String("/helpcollection.qhc"));
}

// Before the set-up, requests wait in a set, which also drops repeats.
static bool queuedForSetup(QSet<QString> *queue, const QStringList &items)
{
    ORB_ASSERT(d, return true);
    if (!d->m_needsSetup)
        return false;
    for (const QString &item : items)
        queue->insert(item);
    return true;
}

static void warnFailure(const char *what, const QString &nameSpace, const QString &file,
                        const QString &error)
{
    qWarning("%s", qPrintable(QLatin1String(what) + nameSpace + QLatin1String("' from file '")
                              + file + QLatin1String("': ") + error));
}

static bool registerFile(QHelpEngineCore *engine, const QString &nameSpace, const QString &file)
{
    if (engine->registerDocumentation(file))
        return true;
    warnFailure("Error registering namespace '", nameSpace, file, engine->error());
    return false;
}

void HelpManager::registerDocumentation(const QStringList &files)
{
    if (queuedForSetup(d ? &d->m_filesToRegister : nullptr, files))
        return;

    bool docsChanged = false;
    QHelpEngineCore *engine = d->m_helpEngine;
    for (const QString &file : files) {
        const QString nameSpace = QHelpEngineCore::namespaceName(file);
        if (nameSpace.isEmpty())
            continue;
        if (!engine->registeredDocumentations().contains(nameSpace)) {
            if (registerFile(engine, nameSpace, file))
                docsChanged = true;
            continue;
        }

        const QString creationDate = QLatin1String("CreationDate");
        const QString registeredFile = engine->documentationFileName(nameSpace);
        const QDateTime oldDate = QDateTime::fromString(
                    QHelpEngineCore::metaData(registeredFile, creationDate).toString(),
                    Qt::ISODate);
        const QDateTime newDate = QDateTime::fromString(
                    QHelpEngineCore::metaData(file, creationDate).toString(), Qt::ISODate);
        // The old registration is gone once unregistered, whether or not the new one takes.
        if (newDate > oldDate && engine->unregisterDocumentation(nameSpace)) {
            docsChanged = true;
            registerFile(engine, nameSpace, file);
        }
    }
    if (docsChanged)
        emit m_instance->documentationChanged();
}

void HelpManager::unregisterDocumentation(const QStringList &nameSpaces)
{
    if (queuedForSetup(d ? &d->m_nameSpacesToUnregister : nullptr, nameSpaces))
        return;

    bool docsChanged = false;
    QHelpEngineCore *engine = d->m_helpEngine;
    for (const QString &nameSpace : nameSpaces) {
        const QString file = engine->documentationFileName(nameSpace);
        if (engine->unregisterDocumentation(nameSpace)) {
            docsChanged = true;
            d->m_userRegisteredFiles.remove(file);
        } else {
            warnFailure("Error unregistering namespace '", nameSpace, file, engine->error());
        }
    }
    if (docsChanged)
        emit m_instance->documentationChanged();
}

void HelpManager::registerUserDocumentation(const QStringList &filePaths)
{
    ORB_ASSERT(d, return);
    for (const QString &filePath : filePaths)
        d->m_userRegisteredFiles.insert(filePath);
    registerDocumentation(filePaths);
}

QSet<QString> HelpManager::userDocumentationPaths()
{
    ORB_ASSERT(d, return {});
    return d->m_userRegisteredFiles;
}

QStringList HelpManager::registeredNamespaces()
{
    NEEDS_SETUP(return {});
    return d->m_helpEngine->registeredDocumentations();
}

QString HelpManager::namespaceFromFile(const QString &file)
{
    NEEDS_SETUP(return {});
    return QHelpEngineCore::namespaceName(file);
}

QString HelpManager::fileFromNamespace(const QString &nameSpace)
{
    NEEDS_SETUP(return {});
    return d->m_helpEngine->documentationFileName(nameSpace);
}

QMultiMap<QString, QUrl> HelpManager::linksForKeyword(const QString &keyword)
{
    QMultiMap<QString, QUrl> links;
    NEEDS_SETUP(return links);
    QHelpEngineCore *engine = d->m_helpEngine;
    const QStringList nameSpaces = engine->registeredDocumentations();
    for (const QString &nameSpace : nameSpaces) {
        Utils::SqliteDatabase db;
        if (!QHelpDBReader::openHelpFile(&db, engine->documentationFileName(nameSpace), nullptr))
            continue;
        // The keyword is bound, never pasted into the statement.
        Utils::SqliteStatement q(db, "SELECT d.Title, f.Name, e.Name, d.Name, a.Anchor "
                                     "FROM IndexTable a, FileNameTable d, FolderTable e, "
                                     "NamespaceTable f WHERE a.FileId=d.FileId AND "
                                     "d.FolderId=e.Id AND a.NamespaceId=f.Id AND a.Name=?");
        q.bindText(0, keyword);
        while (q.stepRow()) {
            const QString fileName = q.columnText(3);
            QString title = q.columnText(0);
            if (title.isEmpty())
                title = keyword + QLatin1String(" : ") + fileName;
            QUrl url;
            url.setScheme(QLatin1String("qthelp"));
            url.setAuthority(q.columnText(1));
            url.setPath(QLatin1Char('/') + q.columnText(2) + QLatin1Char('/') + fileName,
                        QUrl::DecodedMode);
            const QString anchor = q.columnText(4);
            if (!anchor.isNull())
                url.setFragment(anchor);
            links.insert(title, url);
        }
    }
    return links;
}

QMultiMap<QString, QUrl> HelpManager::linksForIdentifier(const QString &id)
{
    NEEDS_SETUP(return {});
    return d->m_helpEngine->linksForIdentifier(id);
}

QUrl HelpManager::findFile(const QUrl &url)
{
    NEEDS_SETUP(return {});
    return d->m_helpEngine->findFile(url);
}

QByteArray HelpManager::fileData(const QUrl &url)
{
    NEEDS_SETUP(return {});
    return d->m_helpEngine->fileData(url);
}

QVariant HelpManager::customValue(const QString &key, const QVariant &value)
{
    NEEDS_SETUP(return {});
    return d->m_helpEngine->customValue(key, value);
}

HelpManager::Filters HelpManager::filters()
{
    Filters result;
    NEEDS_SETUP(return result);
    QHelpEngineCore *engine = d->m_helpEngine;
    const QStringList names = engine->customFilters();
    for (const QString &name : names)
        result.insert(name, engine->filterAttributes(name));
    return result;
}

HelpManager::Filters HelpManager::fixedFilters()
{
    Filters result;
    NEEDS_SETUP(return result);
    QHelpEngineCore *engine = d->m_helpEngine;
    const QStringList nameSpaces = engine->registeredDocumentations();
    for (const QString &nameSpace : nameSpaces) {
        Utils::SqliteDatabase db;
        if (!QHelpDBReader::openHelpFile(&db, engine->documentationFileName(nameSpace), nullptr))
            continue;
        Utils::SqliteStatement q(db, "SELECT Name FROM FilterNameTable");
        while (q.stepRow()) {
            const QString name = q.columnText(0);
            result.insert(name, engine->filterAttributes(name));
        }
    }
    return result;
}

HelpManager::Filters HelpManager::userDefinedFilters()
{
    NEEDS_SETUP(return {});
    Filters all = filters();
    const Filters fixed = fixedFilters();
    for (auto it = fixed.cbegin(); it != fixed.cend(); ++it)
        all.remove(it.key());
    return all;
}

void HelpManager::addUserDefinedFilter(const QString &filter, const QStringList &attr)
{
    NEEDS_SETUP(return);
    if (d->m_helpEngine->addCustomFilter(filter, attr))
        emit m_instance->collectionFileChanged();
}

void HelpManager::removeUserDefinedFilter(const QString &filter)
{
    NEEDS_SETUP(return);
    if (d->m_helpEngine->removeCustomFilter(filter))
        emit m_instance->collectionFileChanged();
}

// Files of the installation: single files, or every *.qch directly in a folder.
static QSet<QString> installedDocumentation()
{
    QSet<QString> files;
    QSettings *settings = ICore::settings();
    if (!settings)
        return files;
    const QStringList entries = settings->value(QLatin1String(installedDocumentationKey))
            .toStringList();
    for (const QString &entry : entries) {
        const QFileInfo info(entry);
        if (info.isFile() && info.isReadable()) {
            files.insert(info.absoluteFilePath());
        } else if (info.isDir()) {
            const QFileInfoList qchFiles = QDir(entry).entryInfoList(
                        {QLatin1String("*.qch")}, QDir::Files | QDir::Readable);
            for (const QFileInfo &qch : qchFiles)
                files.insert(qch.absoluteFilePath());
        }
    }
    return files;
}

void HelpManager::setupHelpManager()
{
    ORB_ASSERT(d, return);
    if (!d->m_needsSetup)
        return;
    d->m_needsSetup = false;

    if (QSettings *settings = ICore::settings()) {
        const QStringList paths = settings->value(QLatin1String(userDocumentationKey))
                .toStringList();
        d->m_userRegisteredFiles = QSet<QString>(paths.cbegin(), paths.cend());
    } else {
        d->m_userRegisteredFiles.clear();
    }

    d->m_helpEngine = new QHelpEngineCore(collectionFilePath(), m_instance);
    d->m_helpEngine->setAutoSaveFilter(false);
    d->m_helpEngine->setCurrentFilter(tr("Unfiltered"));
    d->m_helpEngine->setupData();

    d->m_filesToRegister.unite(installedDocumentation());

    const QStringList registered = d->m_helpEngine->registeredDocumentations();
    for (const QString &nameSpace : registered) {
        const QString file = d->m_helpEngine->documentationFileName(nameSpace);
        if (!QFileInfo::exists(file)
                || (!d->m_filesToRegister.contains(file)
                    && !d->m_userRegisteredFiles.contains(file))) {
            d->m_nameSpacesToUnregister.insert(nameSpace);
        }
    }

    if (!d->m_nameSpacesToUnregister.isEmpty()) {
        const QStringList nameSpaces = d->m_nameSpacesToUnregister.values();
        d->m_nameSpacesToUnregister.clear();
        unregisterDocumentation(nameSpaces);
    }
    if (!d->m_filesToRegister.isEmpty()) {
        const QStringList files = d->m_filesToRegister.values();
        d->m_filesToRegister.clear();
        registerDocumentation(files);
    }
    emit m_instance->setupFinished();
}

void HelpManager::handleHelpRequest(const QUrl &url, HelpViewerLocation location)
{
    if (m_instance)
        emit m_instance->helpRequested(url, location);
}

void HelpManager::handleHelpRequest(const QUrl &url)
{
    handleHelpRequest(url, HelpModeAlways);
}

void HelpManager::handleHelpRequest(const QString &url, HelpViewerLocation location)
{
    handleHelpRequest(QUrl(url, QUrl::TolerantMode), location);
}

void HelpManager::handleHelpRequest(const QString &url)
{
    handleHelpRequest(url, HelpModeAlways);
}

} // namespace Core
