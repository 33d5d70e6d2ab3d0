// The Help mode and its central widget: what the widget stores for the next
// run when it goes, and the one instance.

#include <auto/help/helpwidgetenvironment.h>
#include <core/icore.h>
#include <help/centralwidget.h>
#include <help/helpmode.h>
#include <help/helpviewer.h>
#include <help/localhelpmanager.h>
#include <help/openpagesmanager.h>

#include <testlib/requiretool.h>

#include <QtTest>

#include <memory>

using namespace Help::Internal;

// The tests share one help environment: it is set up once, its open pages are started afresh
// before each test and data row, and it is torn down at the end. Each test makes its own mode or
// central widget.
class tst_CentralWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void mode();
    void storesPages_data();
    void storesPages();
    void secondCentralWidget();

private:
    HelpWidgetEnvironment m_environment;
};

void tst_CentralWidget::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
    QString error;
    // setUp() tells the reason through the string, so a failure here names its cause instead of
    // only a false condition.
    QVERIFY2(m_environment.setUp(&error), qPrintable(error));
}

void tst_CentralWidget::cleanupTestCase()
{
    m_environment.tearDown();
}

void tst_CentralWidget::init()
{
    m_environment.startOpenPages();
}

void tst_CentralWidget::mode()
{
    HelpMode mode;
    QCOMPARE(mode.objectName(), QString("HelpMode"));
    QCOMPARE(mode.context(), Core::Context("Help Mode"));
    QCOMPARE(mode.displayName(), QString("Help"));
    QCOMPARE(mode.priority(), 70);
    QCOMPARE(mode.id(), Core::Id("Help"));
    QVERIFY(!mode.icon().isNull());
    // Constructing the mode alone gives it no widget.
    QVERIFY(!mode.widget());
}

void tst_CentralWidget::storesPages_data()
{
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("storedPages");
    QTest::addColumn<QString>("storedZoom");

    // An empty entry is a page that never got a URL.
    const QString index = HelpFixture::url("index.html");
    const QString a = HelpFixture::url("a.html");
    // The pages get the zooms 1, 2 and 3 in order. The second has no URL and is dropped together
    // with its zoom, which leaves two pages and "1|3". The current index stays 2, though only two
    // pages are stored.
    QTest::newRow("third-current") << QStringList{index, QString(), a} << 2
                                   << QStringList{index, a} << "1|3";
    // The tab counts the skipped page, which is current here.
    QTest::newRow("skipped-current") << QStringList{index, QString(), a} << 1
                                     << QStringList{index, a} << "1|3";
    // Unlike an empty entry, about:blank is a URL, so this page is stored.
    QTest::newRow("blank") << QStringList{"about:blank"} << 0 << QStringList{"about:blank"}
                           << "1";
}

void tst_CentralWidget::storesPages()
{
    QFETCH(QStringList, pages);
    QFETCH(int, current);
    QFETCH(QStringList, storedPages);
    QFETCH(QString, storedZoom);

    auto central = std::make_unique<CentralWidget>(Core::Context("Help Mode"));
    int zoom = 1;
    for (const QString &page : qAsConst(pages)) {
        HelpViewer *viewer = OpenPagesManager::instance().createPage(QUrl(page));
        QVERIFY(viewer);
        // A different scale for each page shows which zoom was dropped with a skipped page.
        viewer->setScale(zoom++);
    }
    OpenPagesManager::instance().setCurrentPage(current);
    // Destroying the widget is what stores the pages, so the comparisons have to come after it.
    central.reset();

    QCOMPARE(LocalHelpManager::lastShownPages(), storedPages);
    QCOMPARE(Core::ICore::settings()->value("Help/LastShownPagesZoom").toString(), storedZoom);
    QCOMPARE(LocalHelpManager::lastSelectedTab(), current);
}

void tst_CentralWidget::secondCentralWidget()
{
    auto first = std::make_unique<CentralWidget>(Core::Context("Help Mode"));
    QCOMPARE(CentralWidget::instance(), first.get());

    // This has to be announced before the second widget is constructed. QTest also fails the test
    // if the message never comes.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("SOFT ASSERT: \"!gStaticCentralWidget\""));
    // Another context, so that the two do not share their commands' entries.
    auto second = std::make_unique<CentralWidget>(Core::Context("Test.Second"));
    QCOMPARE(CentralWidget::instance(), second.get());

    // The first widget is no longer the instance, so its destruction must leave the pointer to the
    // second alone. Only when the second goes is the instance null.
    first.reset();
    QCOMPARE(CentralWidget::instance(), second.get());
    second.reset();
    QVERIFY(!CentralWidget::instance());
}

QTEST_MAIN(tst_CentralWidget)

#include "tst_centralwidget.moc"
