#pragma once

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace TextEditor {
namespace Internal {

class DefinitionDownloader;

// Runs one download for the parallel map.
struct DownloaderStarter
{
    void operator()(DefinitionDownloader *downloader) const;
};

// Downloads the chosen definitions in parallel, then in further passes the
// definitions they refer to that are neither installed nor fetched yet.
class MultiDefinitionDownloader : public QObject
{
    Q_OBJECT

public:
    MultiDefinitionDownloader(const QString &targetDirectory, const QStringList &knownNames);
    ~MultiDefinitionDownloader() override;

    void start(const QList<QUrl> &urls);

    // Shows the error of a pass; a message box without parent unless replaced
    // (tests answer it here). An empty function restores the box.
    using ErrorPresenter = std::function<void(const QString &title, const QString &text)>;
    static void setErrorPresenter(const ErrorPresenter &presenter);

signals:
    void finished();

private slots:
    void downloadReferencedDefinition(const QString &name);
    void downloadDefinitionsFinished();

private:
    QFutureWatcher<void> m_watcher;
    QList<DefinitionDownloader *> m_downloaders;
    // Looked up once per reference found; a file may hold many.
    QSet<QString> m_knownNames;
    QSet<QString> m_pendingReferences;
    QString m_targetDirectory;
};

} // namespace Internal
} // namespace TextEditor
