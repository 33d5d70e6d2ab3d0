/*
 * Checks three static functions of HelpPlugin: the reset of the help filters to a plain
 * "Unfiltered", the choice of the viewer back end and the pick of one link among several. The
 * filter test works on the shared help engine, which initTestCase() brings up through the fixture,
 * and reads the outcome from both the engine and the filter model. The other two get their input
 * from an environment variable and from a map of links. A data table with one row per case drives
 * each of them.
 */
#include <auto/help/helpfixture.h>
#include <help/helpplugin.h>
#include <help/helpviewer.h>
#include <help/localhelpmanager.h>
#include <help/qhelpengine.h>
#include <help/textbrowserhelpviewer.h>

#include <QStandardItemModel>
#include <QtTest>

#include <testlib/environmentvalue.h>
#include <testlib/messagelog.h>
#include <testlib/requiretool.h>

#include <memory>

using namespace Help::Internal;

class tst_HelpPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void installUnfilteredFilter_data();
    void installUnfilteredFilter();
    void viewerBackend_data();
    void viewerBackend();
    void pickBestLink_data();
    void pickBestLink();

private:
    HelpFixture::Environment m_environment;
};

void tst_HelpPlugin::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
    QString error;
    // A failed set-up returns here with the error text, before the help manager is started.
    QVERIFY2(m_environment.setUp({}, &error), qPrintable(error));
    m_environment.startHelpManager();
}

void tst_HelpPlugin::cleanupTestCase()
{
    m_environment.stopHelpManager();
}

void tst_HelpPlugin::installUnfilteredFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("inserted"); // "UnfilteredFilterInserted" was 1
    // Whether the filter survives, both in the engine and in the model that shows the filters.
    QTest::addColumn<bool>("kept");

    QTest::newRow("older-version") << "Orbelin 2.8.0" << false << false;
    // Has the same form as the row above but is kept, so the text must name the version the
    // program reports and change along with it.
    QTest::newRow("this-version") << "Orbelin 3.6.1" << false << true;
    QTest::newRow("two-numbers") << "Orbelin 2.8" << false << true;
    QTest::newRow("more-after-version") << "Orbelin 2.8.0 Beta" << false << true;
    QTest::newRow("lower-case") << "orbelin 2.8.0" << false << true;
    QTest::newRow("user-filter") << "Mine" << false << true;
    // The name alone does not mark a filter for removal. "Alles" goes only when the stored flag
    // and name record it as inserted earlier; the next row has the same name without that record
    // and keeps it.
    QTest::newRow("earlier-unfiltered-name") << "Alles" << true << false;
    QTest::newRow("name-without-inserted-flag") << "Alles" << false << true;
}

// Every run starts with an "Unfiltered" without attributes, current, whatever
// an older version or the user left in the collection.
void tst_HelpPlugin::installUnfilteredFilter()
{
    QFETCH(QString, filter);
    QFETCH(bool, inserted);
    QFETCH(bool, kept);

    QHelpEngine &engine = LocalHelpManager::sharedHelpEngine();
    // All rows share one engine, so filters left by the row before are cleared first.
    for (const QString &name : engine.customFilters())
        engine.removeCustomFilter(name);
    QVERIFY(engine.addCustomFilter(filter, {"qt", "5.15"}));
    // The attribute makes the later check meaningful: an existing "Unfiltered" must lose it, not
    // just be found.
    QVERIFY(engine.addCustomFilter("Unfiltered", {"attribute-given-by-the-user"}));
    engine.setCustomValue("UnfilteredFilterInserted", inserted ? 1 : 0);
    engine.setCustomValue("UnfilteredFilterName", inserted ? filter : QString());
    // Makes the filter current, so that rows with kept set to false also cover removing the filter
    // in use.
    engine.setCurrentFilter(filter);

    HelpPlugin::installUnfilteredFilter();

    QCOMPARE(engine.customFilters().contains(filter), kept);
    QVERIFY(engine.customFilters().contains("Unfiltered"));
    QCOMPARE(engine.filterAttributes("Unfiltered"), QStringList());
    QCOMPARE(engine.currentFilter(), QString("Unfiltered"));
    QCOMPARE(engine.customValue("UnfilteredFilterInserted").toInt(), 1);
    QCOMPARE(engine.customValue("UnfilteredFilterName").toString(), QString("Unfiltered"));

    QStringList shown;
    // The same pointer is read again after setupData() below, so the model has to be refilled and
    // not replaced.
    QStandardItemModel *model = LocalHelpManager::filterModel();
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->item(row)->text();
    QVERIFY2(shown.contains("Unfiltered"), qPrintable(shown.join(',')));
    QCOMPARE(shown.contains(filter), kept);

    // Later set-ups refresh the list too.
    QVERIFY(engine.addCustomFilter("Added Later", {}));
    QVERIFY(engine.setupData());
    shown.clear();
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->item(row)->text();
    QVERIFY2(shown.contains("Added Later"), qPrintable(shown.join(',')));
}

void tst_HelpPlugin::viewerBackend_data()
{
    QTest::addColumn<QByteArray>("backend");
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("unset") << QByteArray() << QStringList();
    QTest::newRow("textbrowser") << QByteArray("textbrowser") << QStringList();
    QTest::newRow("unknown")
            << QByteArray("webengine")
            << QStringList{"Help viewer backend \"webengine\" not found, using default.",
                           "Help viewer backend \"webengine\" not found, using default."};
}

// An unknown back end warns for every viewer and still gives one.
void tst_HelpPlugin::viewerBackend()
{
    QFETCH(QByteArray, backend);
    QFETCH(QStringList, warnings);
    // The variable and the log must both be in place before the first viewer is created, as
    // creation is what gives the warning.
    TestLib::EnvironmentValue variable("ORB_HELPVIEWER_BACKEND", backend);
    TestLib::MessageLog log;
    std::unique_ptr<HelpViewer> first(HelpPlugin::createHelpViewer(2));
    std::unique_ptr<HelpViewer> second(HelpPlugin::createHelpViewer(0));
    QCOMPARE(log.warnings(), warnings);
    // Holds for every row, so the text browser is also the default for an unset or unknown name.
    QVERIFY(qobject_cast<TextBrowserHelpViewer *>(first.get()));
    QCOMPARE(first->scale(), 2.0);
}

using Links = QMap<QString, QUrl>;

static QUrl link(const QString &nameSpace, const QString &fragment)
{
    // The namespace becomes the host of the URL, and its last dotted part, such as 562, is the
    // version that gets compared.
    return QUrl(QString("qthelp://%1/doc/page.html#%2").arg(nameSpace, fragment));
}

void tst_HelpPlugin::pickBestLink_data()
{
    QTest::addColumn<Links>("links");
    QTest::addColumn<QUrl>("best");
    QTest::addColumn<QString>("highlight");

    const QUrl qt562 = link("org.qt-project.qtcore.562", "a");
    const QUrl qt570 = link("org.qt-project.qtcore.570", "b");
    // The number is higher than both Qt ones, so a pick by number alone would wrongly prefer this
    // link.
    const QUrl other = link("org.example.tool.900", "o");
    QTest::newRow("none") << Links() << QUrl() << "";
    QTest::newRow("newest-qt") << Links{{"A", qt570}, {"B", qt562}} << qt570 << "b";
    QTest::newRow("newest-qt-later") << Links{{"A", qt562}, {"B", qt570}} << qt570 << "b";
    // On equal versions the first link in key order stays, here "A".
    QTest::newRow("equal-versions-first")
            << Links{{"A", qt562}, {"B", link("org.qt-project.qtgui.562", "g")}} << qt562 << "a";
    QTest::newRow("other-only") << Links{{"A", other}} << other << "";
    QTest::newRow("qt-beats-other-first") << Links{{"A", other}, {"B", qt562}} << qt562 << "a";
    QTest::newRow("historic-prefix")
            << Links{{"A", link("com.trolltech.qt.470", "h")}, {"B", other}}
            << link("com.trolltech.qt.470", "h") << "h";
    // Compared as text, "5150" would sort before "570" and lose; as numbers 5150 wins.
    QTest::newRow("number-by-value")
            << Links{{"A", link("org.qt-project.qtcore.5150", "n")}, {"B", qt570}}
            << link("org.qt-project.qtcore.5150", "n") << "n";
    // A Qt namespace without a version does not count as Qt documentation, so the first link wins
    // and nothing is highlighted.
    QTest::newRow("qt-without-number")
            << Links{{"A", other}, {"B", link("org.qt-project.qtcore", "q")}} << other << "";
    QTest::newRow("oldest-prefix-is-other")
            << Links{{"A", other}, {"B", link("com.nokia.qt.480", "k")}} << other << "";
}

// The Qt documentation of the highest version, else the first link; only a
// winning Qt link names a fragment to highlight.
void tst_HelpPlugin::pickBestLink()
{
    QFETCH(Links, links);
    QFETCH(QUrl, best);
    QFETCH(QString, highlight);
    // Filled beforehand to show that the function clears the old text when no Qt link wins.
    QString highlightId("left from before");
    QCOMPARE(HelpPlugin::pickBestLink(links, &highlightId), best);
    QCOMPARE(highlightId, highlight);
}

// The viewers are widgets, so this test needs a full QApplication.
QTEST_MAIN(tst_HelpPlugin)

#include "tst_helpplugin.moc"
