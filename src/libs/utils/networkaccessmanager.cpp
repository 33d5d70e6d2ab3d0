/*
 * Provides one shared network access manager and puts the program's user agent on the requests it
 * sends. instance() creates the manager on first use and ties its end to that of the application
 * object. createRequest() is the hook through which Qt passes each request, and there the text
 * built by userAgent() is added.
 */
#include "networkaccessmanager.h"

#include "hostosinfo.h"

#include <QCoreApplication>
#include <QLocale>
#include <QNetworkRequest>
#include <QOperatingSystemVersion>
#include <QSysInfo>

namespace Utils {

static NetworkAccessManager *s_instance = nullptr;

static void cleanupNetworkAccessManager()
{
    delete s_instance;
    // Lets a later instance() create a new manager and register this routine again.
    s_instance = nullptr;
}

NetworkAccessManager *NetworkAccessManager::instance()
{
    if (!s_instance) {
        s_instance = new NetworkAccessManager;
        qAddPostRoutine(cleanupNetworkAccessManager);
    }
    return s_instance;
}

QString NetworkAccessManager::windowsVersionText(int majorVersion, int minorVersion)
{
    // Joins both numbers into one key: 6.1 becomes 61.
    switch (majorVersion * 10 + minorVersion) {
    case 40: return QLatin1String("WinNT4.0");
    case 50: return QLatin1String("Windows NT 5.0");
    case 51: return QLatin1String("Windows NT 5.1");
    case 52: return QLatin1String("Windows NT 5.2");
    case 60: return QLatin1String("Windows NT 6.0");
    case 61: return QLatin1String("Windows NT 6.1");
    }
    return QLatin1String("Windows NT (Unknown)");
}

static QString systemText()
{
    if (HostOsInfo::isWindowsHost()) {
        const QOperatingSystemVersion version = QOperatingSystemVersion::current();
        return NetworkAccessManager::windowsVersionText(version.majorVersion(),
                                                        version.minorVersion());
    }
    const QString kernel = QSysInfo::kernelType();
    return kernel.left(1).toUpper() + kernel.mid(1);
}

QString NetworkAccessManager::userAgent()
{
    // One arg() call fills all places in a single pass, so a "%2" within the application name
    // stays as it is. The word size is that of the program, not of the system.
    return QString::fromLatin1("%1/%2 (QNetworkAccessManager %3; %4; %5; %6 bit)")
        .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
             QLatin1String(qVersion()), systemText(), QLocale::system().name(),
             QString::number(QSysInfo::WordSize));
}

QNetworkReply *NetworkAccessManager::createRequest(Operation op, const QNetworkRequest &request,
                                                   QIODevice *outgoingData)
{
    // The request is const, so a copy takes the header, replacing any user agent the caller had
    // set.
    QNetworkRequest stamped(request);
    stamped.setRawHeader("User-Agent", userAgent().toLatin1());
    return QNetworkAccessManager::createRequest(op, stamped, outgoingData);
}

} // namespace Utils
