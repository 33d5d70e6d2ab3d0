/*
 * Checks the help viewer's manager against a real collection and help file: how it reads and
 * writes settings, what data and type it returns for an address, and how the list of filters
 * follows the collection. A shared environment sets up the settings, the collection and the
 * manager once, and most tests then go through the manager's static functions. init() empties the
 * user's help settings before each test, so what is read then comes from the collection or a
 * default. The tests share one collection, and secondManager() runs last because it puts a new
 * manager in place of the one the others use.
 */
#include <auto/help/helpfixture.h>
#include <help/localhelpmanager.h>
#include <help/qhelpengine.h>

#include <core/icore.h>

#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include <testlib/requiretool.h>

using namespace Help::Internal;

class tst_LocalHelpManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void readSettings_data();
    void readSettings();
    void writeSettings();
    void helpData_data();
    void helpData();
    void errorPage();
    void refusedPage();
    void mimeTypeForUrl_data();
    void mimeTypeForUrl();
    void isSupportedUrl_data();
    void isSupportedUrl();
    void filterModel();
    void secondManager(); // last: replaces the manager

private:
    // Starts and stops the manager, so m_manager is a borrowed pointer that is valid only between
    // the two calls.
    HelpFixture::Environment m_environment;
    LocalHelpManager *m_manager = nullptr;
};

void tst_LocalHelpManager::initTestCase()
{
    // Sends the standard locations to test folders, away from the user's own files. It comes
    // before the environment, which may already ask for them.
    QStandardPaths::setTestModeEnabled(true);
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
    QString error;
    // These two values are stored in the collection, not in the user's settings. The rows
    // "start-from-collection" and "pages-from-collection" expect to read them when the user has
    // set nothing.
    QVERIFY2(m_environment.setUp({{"StartOption", 1}, {"LastShownPages", "old.html"}}, &error),
             qPrintable(error));
    m_manager = m_environment.startHelpManager();
}

void tst_LocalHelpManager::cleanupTestCase()
{
    m_environment.stopHelpManager();
}

void tst_LocalHelpManager::init()
{
    // Runs before every data row as well, so a value stored by one row is not seen by the next.
    // The collection's values stay.
    Core::ICore::settings()->remove("Help");
}

// The reader's answer as text; lists joined by ",".
static QString readSetting(const QString &key)
{
    // Each key is read through its own typed getter, so the table can cover all of them with plain
    // strings.
    if (key == "Help/StartOption")
        return QString::number(LocalHelpManager::startOption());
    if (key == "Help/ContextHelpOption")
        return QString::number(LocalHelpManager::contextHelpOption());
    if (key == "Help/LastSelectedTab")
        return QString::number(LocalHelpManager::lastSelectedTab());
    if (key == "Help/ReturnOnClose")
        return LocalHelpManager::returnOnClose() ? "true" : "false";
    if (key == "Help/LastShownPages")
        return LocalHelpManager::lastShownPages().join(',');
    if (key == "Help/LastShownPagesZoom") {
        QStringList items;
        for (float value : LocalHelpManager::lastShownPagesZoom())
            items << QString::number(value);
        return items.join(',');
    }
    // Equals no expected value in the table, so a misspelled key fails.
    return "<unknown key>";
}

void tst_LocalHelpManager::readSettings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored"); // invalid: not in the user settings
    QTest::addColumn<QString>("expected");

    // 2 is the default: text that is no number and numbers out of range, like 5 below, both fall
    // back to it, while 0 and 1 are taken as stored.
    QTest::newRow("start-text") << "Help/StartOption" << QVariant("abc") << "2";
    QTest::newRow("start-1") << "Help/StartOption" << QVariant(1) << "1";
    QTest::newRow("start-0") << "Help/StartOption" << QVariant(0) << "0";
    QTest::newRow("start-5") << "Help/StartOption" << QVariant(5) << "2";
    // Nothing is stored by the user, so the 1 given to the collection in initTestCase() comes
    // through instead of the default 2.
    QTest::newRow("start-from-collection") << "Help/StartOption" << QVariant() << "1";
    QTest::newRow("context-3") << "Help/ContextHelpOption" << QVariant(3) << "3";
    // 3 is the highest value accepted. 4 and -1 lie just outside the range and give the default 0.
    QTest::newRow("context-4") << "Help/ContextHelpOption" << QVariant(4) << "0";
    QTest::newRow("context-minus-1") << "Help/ContextHelpOption" << QVariant(-1) << "0";
    QTest::newRow("context-absent-everywhere") << "Help/ContextHelpOption" << QVariant() << "0";
    QTest::newRow("tab-text") << "Help/LastSelectedTab" << QVariant("x") << "0";
    QTest::newRow("return-absent") << "Help/ReturnOnClose" << QVariant() << "false";
    // The list is stored as one string with | between the parts. Empty parts are dropped, so two
    // pages remain.
    QTest::newRow("pages-empty-parts") << "Help/LastShownPages" << QVariant("a.html||b.html|")
                                       << "a.html,b.html";
    QTest::newRow("pages-from-collection") << "Help/LastShownPages" << QVariant() << "old.html";
    // An empty string is still a stored value, so the collection's "old.html" must not come back.
    QTest::newRow("pages-user-hides-collection") << "Help/LastShownPages" << QVariant("")
                                                 << "";
    // Empty parts are dropped, but a part that is no number stays in the list as 0.
    QTest::newRow("zoom-mixed") << "Help/LastShownPagesZoom" << QVariant("1.5||abc|")
                                << "1.5,0";
    // Text that reads as a float but is not finite becomes 0 as well, and the order of the list is
    // kept.
    QTest::newRow("zoom-not-finite") << "Help/LastShownPagesZoom" << QVariant("nan|inf|-inf|2")
                                     << "0,0,0,2";
}

void tst_LocalHelpManager::readSettings()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QString, expected);

    // An invalid value stands for a key that is not there, so nothing is written.
    if (stored.isValid())
        Core::ICore::settings()->setValue(key, stored);
    QCOMPARE(readSetting(key), expected);
}

void tst_LocalHelpManager::writeSettings()
{
    QSettings *settings = Core::ICore::settings();

    // Each factor is written with six significant digits, so a third is stored as 0.333333.
    LocalHelpManager::setLastShownPagesZoom({1.25f, 2.f, 1.f / 3});
    QCOMPARE(settings->value("Help/LastShownPagesZoom").toString(), QString("1.25|2|0.333333"));
    LocalHelpManager::setLastShownPages({"qthelp://a/b.html", "about:blank"});
    QCOMPARE(settings->value("Help/LastShownPages").toString(),
             QString("qthelp://a/b.html|about:blank"));
    QCOMPARE(LocalHelpManager::lastShownPages(),
             QStringList({"qthelp://a/b.html", "about:blank"}));

    // The setters signal every time, changed or not.
    QSignalSpy returnSpy(m_manager, &LocalHelpManager::returnOnCloseChanged);
    LocalHelpManager::setReturnOnClose(true);
    LocalHelpManager::setReturnOnClose(true);
    QCOMPARE(returnSpy.count(), 2);
    QVERIFY(LocalHelpManager::returnOnClose());

    QSignalSpy fontSpy(m_manager, &LocalHelpManager::fallbackFontChanged);
    const QFont font("Serif", 17);
    LocalHelpManager::setFallbackFont(font);
    LocalHelpManager::setFallbackFont(font);
    QCOMPARE(fontSpy.count(), 2);
    // The second signal carries the font too, although the value had not changed.
    QCOMPARE(fontSpy.at(1).at(0).value<QFont>(), font);
    QCOMPARE(LocalHelpManager::fallbackFont(), font);
    // A stored value that cannot be turned into a font gives the default font.
    settings->setValue("Help/Font", QStringList({"no", "font"}));
    QCOMPARE(LocalHelpManager::fallbackFont(), QFont());

    // Writers leave the collection alone.
    QCOMPARE(LocalHelpManager::sharedHelpEngine().customValue("ReturnOnClose"), QVariant());
}

// A marker takes the place of an empty result, so a resource that cannot be opened fails the
// comparison and does not pass as empty data.
static QByteArray resource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void tst_LocalHelpManager::helpData_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("mimeType");

    const auto sources = HelpFixture::sourceFiles();
    // Looks up the content that went into the help file. An unknown name gives an empty array,
    // which the last check in helpData() rejects.
    auto source = [&sources](const QString &name) {
        for (const auto &file : sources) {
            if (file.first == name)
                return file.second;
        }
        return QByteArray();
    };
    QTest::newRow("page") << HelpFixture::url("a.html") << source("a.html") << "text/html";
    QTest::newRow("image") << HelpFixture::url("img.png") << source("img.png") << "image/png";
    // The content expected here is the program's own resource, not a file from the help file's
    // sources.
    QTest::newRow("own-style-sheet") << HelpFixture::url("style/offline.css")
                                     << resource(":/help/offline.css") << "text/css";
    // A type must always be given with the data, so endings without a known one get the general
    // binary type. mimeTypeForUrl() itself gives an empty string for such endings.
    QTest::newRow("unknown-extension") << HelpFixture::url("archive.zip")
                                       << source("archive.zip") << "application/octet-stream";
    QTest::newRow("double-extension") << HelpFixture::url("archive.tar.gz")
                                      << source("archive.tar.gz") << "application/octet-stream";
}

void tst_LocalHelpManager::helpData()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, data);
    QFETCH(QString, mimeType);

    // Viewers call it through the object system.
    LocalHelpManager::HelpData result;
    // The function is found by its name at run time, so it must stay callable through the
    // meta-object. Q_RETURN_ARG passes the type as written, hence the full name. The direct
    // connection runs the call at once, so the result is filled when it returns.
    QVERIFY(QMetaObject::invokeMethod(m_manager, "helpData", Qt::DirectConnection,
                                      Q_RETURN_ARG(Help::Internal::LocalHelpManager::HelpData,
                                                   result),
                                      Q_ARG(QUrl, QUrl(url))));
    QCOMPARE(result.resolvedUrl, QUrl(url));
    QCOMPARE(result.data, data);
    QCOMPARE(result.mimeType, mimeType);
    // Keeps a row with a misspelled source name from passing by comparing empty with empty.
    QVERIFY(!data.isEmpty());
}

void tst_LocalHelpManager::errorPage()
{
    // The namespace is not registered, so there is no such page. The address contains <, > and &,
    // which must not reach the page as markup.
    const QUrl url("qthelp://org.example.none/doc/<b>x.html?a=%251&b=2");
    const LocalHelpManager::HelpData result = LocalHelpManager::helpData(url);
    // An invalid address is how the caller can tell a missing page from a found one, as both come
    // back as HTML.
    QVERIFY(!result.resolvedUrl.isValid());
    QCOMPARE(result.mimeType, QString("text/html"));

    const QString page = QString::fromUtf8(result.data);
    QVERIFY2(page.contains("<title>Error loading page</title>"), qPrintable(page));
    QVERIFY(page.contains("<h1>The page could not be found</h1>"));
    // The address is escaped as a whole, so <b> shows as text.
    const QString heading = "<h2>" + ("Error loading: " + url.toString()).toHtmlEscaped() + "</h2>";
    QVERIFY2(page.contains(heading), qPrintable(heading));
    // The bare & must be gone; escaped, it reads &amp;b=2.
    QVERIFY(!page.contains("&b=2"));
    QVERIFY(page.contains("<p>Check that you have the corresponding documentation set "
                          "installed.</p></div>"));

    // The picture is part of the page itself as base64 data, so the page needs no further request.
    // The pattern follows the page's exact text, without a space before width.
    const QRegularExpression picture("src=\"data:image/png;base64,([^\"]*)\"width=\"32\"");
    const QRegularExpressionMatch match = picture.match(page);
    QVERIFY(match.hasMatch());
    // Decoding the data shows that it is a complete PNG and not just text in the right place.
    const QImage image = QImage::fromData(QByteArray::fromBase64(match.captured(1).toLatin1()),
                                          "PNG");
    QCOMPARE(image.size(), QSize(32, 32));
}

// A page that unpacks past its limits shows why, as the missing one does.
void tst_LocalHelpManager::refusedPage()
{
    QVERIFY(HelpFixture::addRefusedFile(m_environment.helpFile(), "big.html"));
    const QUrl url(HelpFixture::url("big.html"));
    const LocalHelpManager::HelpData result = LocalHelpManager::helpData(url);
    // Unlike a missing page, this one exists, so the address stays valid and only the content is
    // replaced by the reason.
    QCOMPARE(result.resolvedUrl, url);
    QCOMPARE(result.mimeType, QString("text/html"));
    const QString page = QString::fromUtf8(result.data);
    QVERIFY2(page.contains("<h1>" + HelpFixture::refusedFileError() + "</h1>"), qPrintable(page));
    QVERIFY(page.contains("<h2>" + ("Error loading: " + url.toString()).toHtmlEscaped() + "</h2>"));
}

void tst_LocalHelpManager::mimeTypeForUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("mimeType");

    // The ending is compared without case.
    QTest::newRow("upper-case") << "qthelp://n/doc/PAGE.HTML" << "text/html";
    // An encoded dot counts as a dot, so the ending is svgz.
    QTest::newRow("encoded-dot") << "qthelp://n/doc/page%2Esvgz" << "image/svg+xml";
    // An empty string means that no type is known. helpData() turns that into
    // application/octet-stream.
    QTest::newRow("double-extension") << "qthelp://n/doc/a.tar.gz" << "";
    QTest::newRow("no-dot") << "qthelp://n/doc/README" << "";
    // The dot belongs to a folder; only the file name is searched for an ending.
    QTest::newRow("dot-in-folder") << "file:///a.d/README" << "";
    // The ending is png from the path, not zip from the query.
    QTest::newRow("query-ignored") << "http://host/a.png?x=y.zip" << "image/png";
}

void tst_LocalHelpManager::mimeTypeForUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, mimeType);
    QCOMPARE(LocalHelpManager::mimeTypeForUrl(QUrl(url)), mimeType);
}

void tst_LocalHelpManager::isSupportedUrl_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("supported");

    QTest::newRow("qthelp") << "qthelp://org.example.help/doc/a.html" << true;
    QTest::newRow("about") << "about:blank" << true;
    QTest::newRow("file") << "file:///tmp/a.html" << true;
    QTest::newRow("https") << "https://example.org/" << true;
    QTest::newRow("mail") << "mailto:someone@example.org" << false;
    // QUrl turns the scheme into lower case when it parses the address, so it matches.
    QTest::newRow("upper-case-scheme-normalised") << "HTTP://example.org/" << true;
    // The bracket is never closed, so the host is not valid and neither is the address.
    QTest::newRow("not-a-url") << "http://[broken" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_LocalHelpManager::isSupportedUrl()
{
    QFETCH(QString, link);
    QFETCH(bool, supported);
    QCOMPARE(LocalHelpManager::isSupportedUrl(link), supported);
}

void tst_LocalHelpManager::filterModel()
{
    // A second engine on the same collection file plays the part of the program's other help code:
    // the filters change behind the shared engine's back.
    QHelpEngineCore collection(Core::HelpManager::collectionFilePath());
    QVERIFY(collection.setupData());
    QVERIFY(collection.addCustomFilter("Alpha", {}));
    QVERIFY(collection.addCustomFilter("Beta", {"b"}));
    QVERIFY(collection.addCustomFilter("Gamma", {"g"}));
    // The name remembered as the current filter. The manager reads it when it prepares its engine.
    QVERIFY(collection.setCustomValue("CurrentFilter", "Beta"));

    QHelpEngine &engine = LocalHelpManager::sharedHelpEngine();
    // The shared engine does not notice changes made in the file by another one. It is marked
    // stale and then prepared again, and this pair has to follow each change to the collection
    // below.
    LocalHelpManager::markEngineStale();
    LocalHelpManager::prepareHelpEngine();
    QCOMPARE(engine.currentFilter(), QString("Beta"));
    const QStringList filters = engine.customFilters();
    // The row is looked up rather than assumed, as the order is the engine's.
    const int beta = filters.indexOf("Beta");
    QVERIFY(beta >= 0);

    QSignalSpy spy(m_manager, &LocalHelpManager::filterIndexChanged);
    QStandardItemModel *model = LocalHelpManager::filterModel();
    // A rebuild fills the model and selects the row of the remembered filter, with a single
    // signal.
    LocalHelpManager::rebuildFilterModel();
    QCOMPARE(model->rowCount(), filters.size());
    QCOMPARE(model->item(beta)->text(), QString("Beta"));
    QCOMPARE(LocalHelpManager::filterIndex(), beta);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toInt(), beta);

    const int gamma = filters.indexOf("Gamma");
    // Sets the engine's filter to the name in that row and signals once; the same row again is no
    // change and stays silent.
    LocalHelpManager::setFilterIndex(gamma);
    QCOMPARE(engine.currentFilter(), QString("Gamma"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toInt(), gamma);
    LocalHelpManager::setFilterIndex(gamma);
    QCOMPARE(spy.count(), 0);

    // Beyond the model: no filter, no signal.
    QSignalSpy engineSpy(&engine, &QHelpEngineCore::currentFilterChanged);
    // The index is kept as given even though no such row exists. The engine's filter becomes
    // empty, which it reports once, while the manager sends nothing.
    LocalHelpManager::setFilterIndex(filters.size() + 3);
    QCOMPARE(LocalHelpManager::filterIndex(), filters.size() + 3);
    QCOMPARE(engineSpy.count(), 1);
    QCOMPARE(engineSpy.at(0).at(0).toString(), QString());
    QCOMPARE(spy.count(), 0);

    // The remembered name comes back while it exists...
    LocalHelpManager::rebuildFilterModel();
    // The row is Beta's and not Gamma's: choosing rows changed the engine's filter but not the
    // remembered name.
    QCOMPARE(LocalHelpManager::filterIndex(), beta);
    QCOMPARE(spy.takeFirst().at(0).toInt(), beta);

    // ...and once it is gone, the first row takes its place.
    QVERIFY(collection.removeCustomFilter("Beta"));
    LocalHelpManager::markEngineStale();
    LocalHelpManager::prepareHelpEngine();
    LocalHelpManager::rebuildFilterModel();
    QCOMPARE(LocalHelpManager::filterIndex(), 0);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 0);
    // Whatever name is first once Beta is gone. It is now the remembered one, so Beta's return
    // below must not take the selection back.
    const QString first = model->item(0)->text();
    QVERIFY(collection.addCustomFilter("Beta", {"b"}));
    LocalHelpManager::markEngineStale();
    LocalHelpManager::prepareHelpEngine();
    LocalHelpManager::rebuildFilterModel();
    QCOMPARE(model->item(LocalHelpManager::filterIndex())->text(), first);
    spy.clear();

    // The loop runs over a list of names fetched once, so removing filters does not disturb it.
    for (const QString &name : collection.customFilters())
        QVERIFY(collection.removeCustomFilter(name));
    LocalHelpManager::markEngineStale();
    LocalHelpManager::prepareHelpEngine();
    LocalHelpManager::rebuildFilterModel();
    QCOMPARE(model->rowCount(), 0);
    // With no rows there is nothing to select: the index is -1, and no signal is sent. The
    // collection is also left without filters for the test that follows.
    QCOMPARE(LocalHelpManager::filterIndex(), -1);
    QCOMPARE(spy.count(), 0);
}

// A manager made after another one ended gets a new engine on the collection.
void tst_LocalHelpManager::secondManager()
{
    // The old manager has to end before the new one starts. The pointer is replaced at once, as
    // the old one no longer points to a live object.
    m_environment.stopHelpManager();
    m_manager = m_environment.startHelpManager();
    // Fetched again here, because a reference from before the restart would belong to the old
    // engine.
    QHelpEngine &engine = LocalHelpManager::sharedHelpEngine();
    QCOMPARE(engine.collectionFile(), Core::HelpManager::collectionFilePath());
    // The help file is registered exactly once after the restart, neither lost nor doubled.
    QCOMPARE(engine.registeredDocumentations(), QStringList(HelpFixture::nameSpace()));
    const LocalHelpManager::HelpData data
            = LocalHelpManager::helpData(QUrl(HelpFixture::url("a.html")));
    QCOMPARE(data.resolvedUrl, QUrl(HelpFixture::url("a.html")));
    // Reading a page shows that the new engine is ready for use and not merely pointed at the
    // right file.
    QVERIFY(data.data.contains("a text"));
}

// The fonts and the picture on the error page need a GUI application.
QTEST_MAIN(tst_LocalHelpManager)

#include "tst_localhelpmanager.moc"
