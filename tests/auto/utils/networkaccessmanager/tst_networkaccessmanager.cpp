/*
 * Checks the user agent text that NetworkAccessManager builds and sends, and how the
 * CursorOverride guard nests. The expected text is composed from Qt's version, the host system and
 * the locale, under an application name that initTestCase sets for the whole process. A local TCP
 * server then reads the same text from a real request. The cursor test works on the
 * application-wide override stack, so it has to leave that stack empty again.
 */
#include <utils/cursoroverride.h>
#include <utils/hostosinfo.h>
#include <utils/networkaccessmanager.h>

#include <QGuiApplication>
#include <QNetworkReply>
#include <QOperatingSystemVersion>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace Utils;

// Reads the top of the override stack. The tests push no BlankCursor themselves, so the fallback
// can't be mistaken for one of their levels.
static Qt::CursorShape overrideShape()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::BlankCursor; // BlankCursor: no override
}

class tst_NetworkAccessManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void userAgent();
    void windowsVersionText_data();
    void windowsVersionText();
    void requestCarriesUserAgent();
    void cursorOverride();
};

void tst_NetworkAccessManager::initTestCase()
{
    QCoreApplication::setApplicationName("Vortane");
    QCoreApplication::setApplicationVersion(QString());
}

void tst_NetworkAccessManager::userAgent()
{
    if (!HostOsInfo::isWindowsHost() && !HostOsInfo::isLinuxHost())
        QSKIP("The system part is only known here for Windows and Linux.");
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    // On Windows this takes the text from the tested class, so here the composition is checked;
    // the exact texts are pinned by the windowsVersionText rows.
    const QString system = HostOsInfo::isWindowsHost()
            ? NetworkAccessManager::windowsVersionText(os.majorVersion(), os.minorVersion())
            : QString("Linux");

    // The slash is followed directly by a blank because initTestCase sets no version.
    const QString expected = QString("Vortane/ (QNetworkAccessManager %1; %2; %3; 64 bit)")
                                 .arg(qVersion(), system, QLocale::system().name());
    QCOMPARE(NetworkAccessManager::userAgent(), expected);
}

void tst_NetworkAccessManager::windowsVersionText_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nt4") << 4 << 0 << "WinNT4.0";
    QTest::newRow("2000") << 5 << 0 << "Windows NT 5.0";
    QTest::newRow("xp") << 5 << 1 << "Windows NT 5.1";
    QTest::newRow("server-2003") << 5 << 2 << "Windows NT 5.2";
    QTest::newRow("vista") << 6 << 0 << "Windows NT 6.0";
    QTest::newRow("7") << 6 << 1 << "Windows NT 6.1";
    // Named versions end at 6.1: both 6.2 and 10.0 give the unknown text.
    QTest::newRow("8") << 6 << 2 << "Windows NT (Unknown)";
    QTest::newRow("10") << 10 << 0 << "Windows NT (Unknown)";
}

void tst_NetworkAccessManager::windowsVersionText()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, expected);
    QCOMPARE(NetworkAccessManager::windowsVersionText(major, minor), expected);
}

// What reaches the wire, not just the request object.
void tst_NetworkAccessManager::requestCarriesUserAgent()
{
    QTcpServer server;
    // No port is given, so the system picks a free one and serverPort() reports it for the URL.
    QVERIFY(server.listen(QHostAddress::LocalHost));

    NetworkAccessManager *manager = NetworkAccessManager::instance();
    QCOMPARE(NetworkAccessManager::instance(), manager);
    QVERIFY(!manager->parent());

    QNetworkRequest request(QUrl(QString("http://127.0.0.1:%1/x").arg(server.serverPort())));
    // The manager must replace a header the caller has set, not add a second one; the count of 1
    // below checks that.
    request.setRawHeader("User-Agent", "Other/1.0");
    QScopedPointer<QNetworkReply> reply(manager->get(request));

    QVERIFY(server.waitForNewConnection(10000));
    QTcpSocket *socket = server.nextPendingConnection();
    QByteArray received;
    // The macro evaluates its expression repeatedly, so each try appends what has arrived since.
    // The empty line marks the end of the request headers.
    QTRY_VERIFY_WITH_TIMEOUT((received += socket->readAll()).contains("\r\n\r\n"), 10000);

    const QByteArray expected = "User-Agent: " + NetworkAccessManager::userAgent().toLatin1()
                                + "\r\n";
    QVERIFY2(received.contains(expected), received.constData());
    QCOMPARE(received.count("User-Agent:"), 1);
    // The server never answers, so the reply would not finish by itself.
    reply->abort();
}

void tst_NetworkAccessManager::cursorOverride()
{
    // An outer override shows whether the guard pops more than its own level.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    {
        CursorOverride guard(Qt::WaitCursor);
        QCOMPARE(overrideShape(), Qt::WaitCursor);
        guard.restore();
        QCOMPARE(overrideShape(), Qt::CrossCursor);
        // A second restore must do nothing; another pop would remove the CrossCursor level.
        guard.restore();
        QCOMPARE(overrideShape(), Qt::CrossCursor);
        // Two calls may push one level at most, or WaitCursor would remain after the guard's
        // destructor.
        guard.reapply();
        guard.reapply();
        QCOMPARE(overrideShape(), Qt::WaitCursor);
    }
    QCOMPARE(overrideShape(), Qt::CrossCursor);
    {
        CursorOverride guard(Qt::BusyCursor);
        guard.restore();
    }
    QCOMPARE(overrideShape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
    QVERIFY(!QGuiApplication::overrideCursor());
}

QTEST_MAIN(tst_NetworkAccessManager)

#include "tst_networkaccessmanager.moc"
