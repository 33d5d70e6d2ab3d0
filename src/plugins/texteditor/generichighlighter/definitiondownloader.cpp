#include "definitiondownloader.h"

#include <utils/filesaver.h>
#include <utils/networkaccessmanager.h>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

namespace TextEditor {
namespace Internal {

static const int maximumRequests = 5;
// No definition file comes near this; a larger reply is not one.
static const qint64 maximumReplySize = 16 * 1024 * 1024;
// A server that stops answering must not hold a worker of the shared pool for ever.
static const int transferTimeoutMs = 60 * 1000;

static bool isWebScheme(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0
           || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

DefinitionDownloader::DefinitionDownloader(const QUrl &url, const QString &targetDirectory)
    : m_url(url)
    , m_targetDirectory(targetDirectory)
{}

QUrl DefinitionDownloader::redirectTarget(const QUrl &current, const QUrl &target)
{
    const QUrl next = current.resolved(target);
    if (!next.isValid() || !isWebScheme(next) || next.host().isEmpty())
        return QUrl();
    const bool downgrade
        = current.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
          && next.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
    return downgrade ? QUrl() : next;
}

bool DefinitionDownloader::isAcceptableFileName(const QString &fileName)
{
    return !fileName.isEmpty() && !fileName.contains(QLatin1Char('/'))
           && !fileName.contains(QLatin1Char('\\')) && fileName != QLatin1String(".")
           && fileName != QLatin1String("..")
           && fileName.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
}

void DefinitionDownloader::download()
{
    // Network objects serve only the thread they belong to: this task's own.
    QNetworkAccessManager manager;
    if (!isWebScheme(m_url)) {
        m_outcome = NetworkFailure;
        return;
    }
    for (int requests = 1; ; ++requests) {
        if (m_cancelled) {
            m_outcome = NetworkFailure;
            return;
        }
        const std::unique_ptr<QNetworkReply> reply(fetchBlocking(&manager));
        // A reply that arrived whole before the size check could abort it is refused here.
        if (reply->error() != QNetworkReply::NoError
            || reply->bytesAvailable() > maximumReplySize) {
            m_outcome = NetworkFailure;
            return;
        }
        const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
        if (!target.isValid()) {
            saveReply(reply->readAll());
            return;
        }
        if (requests == maximumRequests)
            return;
        const QUrl next = redirectTarget(m_url, target.toUrl());
        if (!next.isValid()) {
            m_outcome = NetworkFailure;
            return;
        }
        m_url = next;
    }
}

QNetworkReply *DefinitionDownloader::fetchBlocking(QNetworkAccessManager *manager) const
{
    QNetworkRequest request(m_url);
    request.setRawHeader("User-Agent", Utils::NetworkAccessManager::userAgent().toLatin1());
    // Redirections are checked and followed here, one at a time.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(transferTimeoutMs);
    QNetworkReply *reply = manager->get(request);
    QEventLoop loop;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > maximumReplySize)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A server that trickles bytes never hits the transfer timeout; quitting
    // waits for this thread, so a cancel has to end the request.
    QTimer cancelCheck;
    cancelCheck.setInterval(100);
    connect(&cancelCheck, &QTimer::timeout, reply, [this, reply] {
        if (m_cancelled)
            reply->abort();
    });
    cancelCheck.start();
    if (!reply->isFinished())
        loop.exec();
    return reply;
}

void DefinitionDownloader::saveReply(const QByteArray &bytes)
{
    const QString path = m_url.path(QUrl::FullyDecoded);
    const QString fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    m_outcome = WriteFailure;
    if (isAcceptableFileName(fileName)) {
        Utils::FileSaver saver(m_targetDirectory + fileName, QIODevice::Text);
        saver.write(bytes);
        if (saver.finalize())
            m_outcome = Saved;
    }

    // The look-ahead gives up at once on a value without its closing quote;
    // without it every "##" in such a value would be tried to the end of the file.
    static const QRegularExpression reference(
        QLatin1String("context\\s*=\\s*\"(?=[^\"]*\")[^\"]*##([^\"]+)\""));
    const QString text = QString::fromUtf8(bytes);
    // Decoded text is valid UTF-16; checking all of it again for every match
    // would cost the whole file per reference.
    const auto match = [&](int offset) {
        return reference.match(text, offset, QRegularExpression::NormalMatch,
                               QRegularExpression::DontCheckSubjectStringMatchOption);
    };
    for (QRegularExpressionMatch found = match(0); found.hasMatch();
         found = match(found.capturedStart() + 1)) {
        emit foundReferencedDefinition(found.captured(1));
    }
}

} // namespace Internal
} // namespace TextEditor
