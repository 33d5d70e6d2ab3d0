#pragma once

#include "utils_global.h"

#include <QNetworkAccessManager>

namespace Utils {

// The application's one network access manager; every request it creates
// carries the application's own User-Agent.
class ORBELIN_UTILS_EXPORT NetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    // Created on first use, deleted when the application object shuts down.
    static NetworkAccessManager *instance();

    static QString userAgent();
    // The system part of the User-Agent for a Windows NT version.
    static QString windowsVersionText(int majorVersion, int minorVersion);

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override;

private:
    NetworkAccessManager() = default;
};

} // namespace Utils
