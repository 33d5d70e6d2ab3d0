#pragma once

#include <QHash>
#include <QMultiMap>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariant>

namespace Core {

class HelpManagerPrivate;

// The shell's registry of documentation files. Registration requests made
// before the delayed set-up are queued and carried out by it.
class HelpManager : public QObject
{
    Q_OBJECT

public:
    using Filters = QHash<QString, QStringList>;

    enum HelpViewerLocation {
        SideBySideIfRoom = 0,
        RightPaneAlways = 1,
        HelpModeAlways = 2,
        ExternalWindowAlways = 3
    };
    Q_ENUM(HelpViewerLocation)

    explicit HelpManager(QObject *parent = nullptr);
    ~HelpManager() override;

    static HelpManager *instance();
    static QString collectionFilePath();

    static void registerDocumentation(const QStringList &fileNames);
    static void unregisterDocumentation(const QStringList &nameSpaces);
    static void registerUserDocumentation(const QStringList &filePaths);
    static QSet<QString> userDocumentationPaths();

    static QStringList registeredNamespaces();
    static QString namespaceFromFile(const QString &file);
    static QString fileFromNamespace(const QString &nameSpace);

    static QMultiMap<QString, QUrl> linksForKeyword(const QString &keyword);
    static QMultiMap<QString, QUrl> linksForIdentifier(const QString &id);
    static QUrl findFile(const QUrl &url);
    static QByteArray fileData(const QUrl &url);
    static QVariant customValue(const QString &key, const QVariant &value = QVariant());

    static Filters filters();
    static Filters fixedFilters();
    static Filters userDefinedFilters();
    static void addUserDefinedFilter(const QString &filter, const QStringList &attr);
    static void removeUserDefinedFilter(const QString &filter);

    // Run once from the Core plugin's delayed initialisation.
    static void setupHelpManager();

public slots:
    static void handleHelpRequest(const QUrl &url, Core::HelpManager::HelpViewerLocation location);
    static void handleHelpRequest(const QUrl &url);
    static void handleHelpRequest(const QString &url,
                                  Core::HelpManager::HelpViewerLocation location);
    static void handleHelpRequest(const QString &url);

signals:
    void setupFinished();
    void documentationChanged();
    void collectionFileChanged();
    void helpRequested(const QUrl &url, Core::HelpManager::HelpViewerLocation location);
};

} // namespace Core
