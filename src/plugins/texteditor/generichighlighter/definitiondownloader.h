#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>

QT_BEGIN_NAMESPACE
class QNetworkAccessManager;
class QNetworkReply;
QT_END_NAMESPACE

namespace TextEditor {
namespace Internal {

// Downloads one definition file into a folder, following up to four
// redirections. Runs on a worker thread with a network manager of its own.
class DefinitionDownloader : public QObject
{
    Q_OBJECT

public:
    enum Outcome {
        NetworkFailure,
        WriteFailure,
        Saved,
        NotRun
    };

    DefinitionDownloader(const QUrl &url, const QString &targetDirectory);

    void download();
    // Thread-safe: ends a running download at its next check, within a fraction of a second.
    void cancel() { m_cancelled = true; }
    Outcome outcome() const { return m_outcome; }

    // The URL a redirection from current to target leads to: relative
    // targets resolved, only HTTP and HTTPS, never from HTTPS to HTTP.
    // Invalid when the redirection is refused.
    static QUrl redirectTarget(const QUrl &current, const QUrl &target);
    // Whether a downloaded file may be saved under this name.
    static bool isAcceptableFileName(const QString &fileName);

signals:
    void foundReferencedDefinition(const QString &name);

private:
    QNetworkReply *fetchBlocking(QNetworkAccessManager *manager) const;
    void saveReply(const QByteArray &bytes);

    QUrl m_url;
    QString m_targetDirectory;
    Outcome m_outcome = NotRun;
    std::atomic_bool m_cancelled{false};
};

} // namespace Internal
} // namespace TextEditor
