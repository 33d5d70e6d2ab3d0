#pragma once

#include "definitionlookup.h"
#include "definitionmetadata.h"

#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

QT_BEGIN_NAMESPACE
class QFileInfo;
class QIODevice;
QT_END_NAMESPACE

namespace Utils { class MimeType; }

namespace TextEditor {
class HighlighterSettings;

namespace Internal {

class HighlightDefinition;
class MultiDefinitionDownloader;

// The one object that knows the installed syntax definitions: it scans the
// definition folders in the background, picks the definition of a document
// and reads each definition once. Lookups are for the GUI thread only.
class Manager : public QObject, public DefinitionLookup
{
    Q_OBJECT

public:
    // The tables of one registration.
    struct RegisterData
    {
        QHash<QString, QString> idsByName;
        QHash<QString, QString> idsByMimeType;
        QHash<QString, DefinitionMetaDataPtr> metaDataById;
    };

    static Manager *instance();
    ~Manager() override;

    QString definitionIdForName(const QString &name) const override;
    // The type itself, then its parents breadth first.
    QString definitionIdForMimeType(const Utils::MimeType &mimeType) const;
    QString definitionIdForFileName(const QString &filePath) const;
    QString definitionIdForDocument(const Utils::MimeType &mimeType,
                                    const QString &filePath) const;
    // Read on first use and cached, also when null (a file that failed to read).
    QSharedPointer<HighlightDefinition> highlightDefinition(const QString &id) override;
    bool isLoadingDefinition(const QString &id) const override;

    // Safe on any thread.
    static DefinitionMetaDataPtr readDefinitionMetaData(const QFileInfo &fileInfo);

    // The downloadable definitions, as the last list named them.
    DefinitionMetaDataPtr availableDefinition(const QString &name) const;
    void requestAvailableDefinitions();
    QList<DefinitionMetaDataPtr> readAvailableDefinitions(QIODevice *device);
    // Callers check isDownloading() first.
    void startDownloads(const QList<QUrl> &urls, const QString &targetDirectory);
    bool isDownloading() const;

    // Where the list of downloadable definitions is fetched from: the user
    // setting "TextHighlighterSettings/DefinitionsRepository" (a scheme and a
    // host), by default the definition repository over HTTPS.
    static QUrl availableDefinitionsUrl();

signals:
    void highlightingFilesRegistered();
    void definitionsMetaDataReady(const QList<Internal::DefinitionMetaDataPtr> &metaData);
    void errorDownloadingDefinitionsMetaData();

public slots:
    // A request while a scan runs cancels it and queues one more.
    void registerHighlightingFiles();

private slots:
    void registerHighlightingFilesFinished();
    void downloadAvailableDefinitionsListFinished();
    void downloadDefinitionsFinished();

private:
    Manager();
    Q_DISABLE_COPY(Manager)

    MultiDefinitionDownloader *m_downloader = nullptr;
    QSet<QString> m_definitionsBeingLoaded;
    QHash<QString, QSharedPointer<HighlightDefinition>> m_loadedDefinitions;
    QHash<QString, DefinitionMetaDataPtr> m_availableDefinitions;
    RegisterData m_registration;
    bool m_registrationQueued = false;
    QFutureWatcher<RegisterData> m_registrationWatcher;
};

// The scan of one registration, on a worker thread. It sees only the search
// paths copied at its construction on the GUI thread.
class ManagerProcessor
{
public:
    ManagerProcessor();
    explicit ManagerProcessor(const QStringList &searchPaths) : m_searchPaths(searchPaths) {}

    const QStringList &searchPaths() const { return m_searchPaths; }
    // The folders to scan, the user's first; the fallback one only when it is used.
    static QStringList searchPaths(const HighlighterSettings &settings);
    // Reports nothing when cancelled.
    void collect(QFutureInterface<Manager::RegisterData> &future) const;

private:
    QStringList m_searchPaths;
};

} // namespace Internal
} // namespace TextEditor
