/*
 * Checks when a help engine starts to rebuild its content and index models and what they hold
 * afterwards. Before each test, init() makes a new temporary folder with one help file registered
 * in a collection, and the test opens its own engine on that collection. One test counts the
 * signals that announce a rebuild, the other waits for the row counts the last filter should lead
 * to.
 */
#include <auto/help/qchbuilder.h>
#include <help/qhelpcontentwidget.h>
#include <help/qhelpengine.h>
#include <help/qhelpindexwidget.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <testlib/requiretool.h>

class tst_HelpEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void modelsRebuild_data();
    void modelsRebuild();
    void filterChangeRebuildsForTheNewFilter();

private:
    QString collection() const { return m_dir->filePath(QStringLiteral("collection.qhc")); }

    // Resetting it deletes the former folder with its collection, so no filter or registration
    // carries over into the next data row.
    QScopedPointer<QTemporaryDir> m_dir;
    QString m_qch;
};

void tst_HelpEngine::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
}

void tst_HelpEngine::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_qch = QchBuilder::build(m_dir->path(), QStringLiteral("a"), QStringLiteral("org.example.a"));
    QVERIFY(!m_qch.isEmpty());
    QVERIFY(QchBuilder::registerFiles(collection(), {m_qch}));
}

void tst_HelpEngine::modelsRebuild_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("rebuilds");

    QTest::newRow("setup") << "setup" << 1;
    // Stands for one rebuild caused by the filter change alone; the set-up needed before it is not
    // counted.
    QTest::newRow("filter-change") << "filter" << 1;
    QTest::newRow("same-filter") << "same-filter" << 0;
    QTest::newRow("failed-setup") << "unopenable" << 0;
}

void tst_HelpEngine::modelsRebuild()
{
    QFETCH(QString, action);
    QFETCH(int, rebuilds);

    // A collection below a plain file cannot be opened, so set-up fails.
    const QString blocker = m_dir->filePath(QStringLiteral("file"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QHelpEngine engine(action == "unopenable" ? blocker + QStringLiteral("/c.qhc") : collection());
    QVERIFY(engine.contentModel());
    QVERIFY(engine.indexModel());
    // The models exist before the set-up, but hold no rows yet.
    QCOMPARE(engine.contentModel()->rowCount(), 0);
    QCOMPARE(engine.indexModel()->rowCount(), 0);

    // Set up before the spies exist, so this first rebuild stays out of their counts.
    if (action == "filter" || action == "same-filter")
        QVERIFY(engine.setupData());
    QSignalSpy contents(engine.contentModel(), &QHelpContentModel::contentsCreationStarted);
    QSignalSpy index(engine.indexModel(), &QHelpIndexModel::indexCreationStarted);

    if (action == "setup")
        QVERIFY(engine.setupData());
    else if (action == "filter")
        engine.setCurrentFilter(QStringLiteral("Example 1.0"));
    else if (action == "same-filter")
        engine.setCurrentFilter(QString());
    else
        QVERIFY(!engine.setupData());
    // Compared without waiting, so a rebuild has to be announced within the call that causes it.
    QCOMPARE(contents.count(), rebuilds);
    QCOMPARE(index.count(), rebuilds);
    if (action == "unopenable")
        QVERIFY(!engine.error().isEmpty());
}

void tst_HelpEngine::filterChangeRebuildsForTheNewFilter()
{
    QHelpEngine engine(collection());
    QVERIFY(engine.setupData());
    QVERIFY(engine.addCustomFilter(QStringLiteral("Other"), {QStringLiteral("other")}));
    QVERIFY(engine.setupData());
    // The time limit is 30000 ms; the wait ends as soon as the count is right.
    QTRY_COMPARE_WITH_TIMEOUT(engine.indexModel()->rowCount(), 3, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(engine.contentModel()->rowCount(), 1, 30000);

    // No file has the attribute "other": both models end up empty.
    engine.setCurrentFilter(QStringLiteral("Other"));
    // No events are handled between the three changes, so a rebuild for one filter can be
    // overtaken by the next. The last one, "Other", has to win: 0 rows, not the 3 of "Example
    // 1.0".
    engine.setCurrentFilter(QStringLiteral("Example 1.0"));
    engine.setCurrentFilter(QStringLiteral("Other"));
    QTRY_COMPARE_WITH_TIMEOUT(engine.indexModel()->rowCount(), 0, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(engine.contentModel()->rowCount(), 0, 30000);

    // Going back shows that the models fill again after having been emptied.
    engine.setCurrentFilter(QStringLiteral("Example 1.0"));
    QTRY_COMPARE_WITH_TIMEOUT(engine.indexModel()->rowCount(), 3, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(engine.contentModel()->rowCount(), 1, 30000);
    QCOMPARE(engine.contentModel()->index(0, 0).data().toString(), QStringLiteral("Index"));
}

QTEST_GUILESS_MAIN(tst_HelpEngine)

#include "tst_helpengine.moc"
