/*
 * Builds small help files from keyword lists, registers them in a collection in a temporary folder
 * and checks what the engine's index model makes of them. The tests share one path: helpFile()
 * makes the files, QchBuilder::registerFiles() enters them in the collection, and a QHelpEngine is
 * then created on it and set up. The index is ready only some time after setupData() returns, so
 * the tests listen for indexCreated first and then wait. init() runs before each data row too, so
 * no collection carries over.
 */
#include <auto/help/qchbuilder.h>
#include <help/qhelpengine.h>
#include <help/qhelpindexwidget.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <testlib/requiretool.h>

#include <algorithm>

// Names that differ only in case are equal here, so std::is_sorted accepts "QString" and "qstring"
// in either order.
static bool caseInsensitiveLess(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

class tst_HelpIndexModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void keywords_data();
    void keywords();
    void linksOfAKeywordInTwoFiles();
    void invalidateEmptiesAtOnce();
    void setUpDuringARun();

private:
    QString collection() const { return m_dir->filePath(QStringLiteral("collection.qhc")); }
    QString helpFile(const QString &name, const QStringList &keywords);

    // Null until init() runs; each reset() deletes the previous folder together with its
    // collection and help files.
    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_HelpIndexModel::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
}

void tst_HelpIndexModel::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

QString tst_HelpIndexModel::helpFile(const QString &name, const QStringList &keywords)
{
    // The name also ends the namespace: "a" gives org.example.a, the host that
    // linksOfAKeywordInTwoFiles() expects in its links. Files of one test need different names to
    // stay apart.
    return QchBuilder::build(m_dir->path(), name, QStringLiteral("org.example.") + name,
                             QString(), keywords);
}

void tst_HelpIndexModel::keywords_data()
{
    QTest::addColumn<QList<QStringList>>("files");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("none") << QList<QStringList>() << QStringList();
    // "y" stands three times in two files and still makes one row.
    QTest::newRow("duplicates-once")
        << QList<QStringList>{{"x", "y", "y"}, {"y", "z"}} << QStringList{"x", "y", "z"};
    QTest::newRow("case-folded-order")
        << QList<QStringList>{{"beta", "Alpha", "alpha2"}} << QStringList{"Alpha", "alpha2", "beta"};
    // Differing in case only: two rows, next to each other in either order.
    QTest::newRow("case-differs")
        << QList<QStringList>{{"QString", "a"}, {"qstring", "z"}}
        << QStringList{"a", "QString", "qstring", "z"};
}

void tst_HelpIndexModel::keywords()
{
    QFETCH(QList<QStringList>, files);
    QFETCH(QStringList, expected);

    QStringList qchs;
    for (const QStringList &keywords : qAsConst(files)) {
        // The size is read before the append, so the first file is named "a" (0) and the second
        // "b" (1).
        qchs.append(helpFile(QString(QChar('a' + qchs.size())), keywords));
        QVERIFY(!qchs.last().isEmpty());
    }
    QVERIFY(QchBuilder::registerFiles(collection(), qchs));

    QHelpEngine engine(collection());
    // Has to exist before setupData(), or an early signal would go unrecorded.
    QSignalSpy created(engine.indexModel(), &QHelpIndexModel::indexCreated);
    QVERIFY(engine.setupData());
    QVERIFY(created.wait(30000));

    QStringList rows = engine.indexModel()->stringList();
    // Checks the model's own order, so it must come before the sort below, which would hide a
    // wrong one.
    QVERIFY2(std::is_sorted(rows.cbegin(), rows.cend(), caseInsensitiveLess),
             qPrintable(rows.join(QLatin1Char(','))));
    // Only ties ignoring case may stand in any order.
    std::sort(rows.begin(), rows.end(), [](const QString &a, const QString &b) {
        // Case decides only between equal names: "a" stays before "QString", while "QString" goes
        // before "qstring" because 'Q' has the lower code. This gives the one order the expected
        // list is written in.
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    QCOMPARE(rows, expected);
}

void tst_HelpIndexModel::linksOfAKeywordInTwoFiles()
{
    const QString a = helpFile(QStringLiteral("a"), {"shared", "only-a"});
    const QString b = helpFile(QStringLiteral("b"), {"shared"});
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    QVERIFY(QchBuilder::registerFiles(collection(), {a, b}));

    QHelpEngine engine(collection());
    QSignalSpy created(engine.indexModel(), &QHelpIndexModel::indexCreated);
    QVERIFY(engine.setupData());
    QVERIFY(created.wait(30000));

    // Both pages carry the same title; neither link may hide the other.
    const QMultiMap<QString, QUrl> links
            = engine.indexModel()->linksForKeyword(QStringLiteral("shared"));
    QCOMPARE(links.uniqueKeys(), QStringList("Index Page"));
    QList<QUrl> urls = links.values();
    // Values under one key come in an order that depends on insertion; sorting makes the
    // comparison independent of it.
    std::sort(urls.begin(), urls.end());
    QCOMPARE(urls, (QList<QUrl>{QUrl("qthelp://org.example.a/doc/index.html#k0"),
                                QUrl("qthelp://org.example.b/doc/index.html#k0")}));
    QCOMPARE(engine.indexModel()->linksForKeyword(QStringLiteral("none")).size(), 0);
}

void tst_HelpIndexModel::invalidateEmptiesAtOnce()
{
    const QString a = helpFile(QStringLiteral("a"), {"k"});
    QVERIFY(!a.isEmpty());
    QVERIFY(QchBuilder::registerFiles(collection(), {a}));

    QHelpEngine engine(collection());
    QSignalSpy created(engine.indexModel(), &QHelpIndexModel::indexCreated);
    QVERIFY(engine.setupData());
    QVERIFY(created.wait(30000));
    QCOMPARE(engine.indexModel()->rowCount(), 1);

    // There is no wait after this call: rows and links must be gone when it returns.
    engine.indexModel()->invalidateIndex();
    QCOMPARE(engine.indexModel()->rowCount(), 0);
    QCOMPARE(engine.indexModel()->linksForKeyword(QStringLiteral("k")).size(), 0);
}

// A set-up while keywords are collected drops the readers the run records;
// neither the aborted run's end nor a lookup may reach them, and the list is
// only ever shown whole.
void tst_HelpIndexModel::setUpDuringARun()
{
    QStringList qchs;
    QStringList all;
    for (int i = 0; i < 6; ++i) {
        QStringList keywords;
        for (int k = 0; k < 50; ++k)
            keywords.append(QStringLiteral("key%1-%2").arg(i).arg(k));
        // Taken before "shared" is added, which goes into the expected list just once: 6 * 50 + 1
        // = 301 rows.
        all += keywords;
        keywords.append(QStringLiteral("shared"));
        qchs.append(helpFile(QString(QChar('a' + i)), keywords));
        QVERIFY(!qchs.last().isEmpty());
    }
    all.append(QStringLiteral("shared"));
    // The sixth file is held back and registered only on the running engine.
    const QString late = qchs.takeLast();
    QVERIFY(QchBuilder::registerFiles(collection(), qchs));

    QHelpEngine engine(collection());
    QHelpIndexModel *model = engine.indexModel();
    QList<int> shownRows;
    connect(model, &QHelpIndexModel::indexCreated, [&] { shownRows.append(model->rowCount()); });

    QVERIFY(engine.setupData());
    QVERIFY(engine.registerDocumentation(late));
    // The lookup sets up again, with the run still going.
    QCOMPARE(model->linksForKeyword(QStringLiteral("shared")).size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), all.size(), 30000);
    QCOMPARE(model->linksForKeyword(QStringLiteral("shared")).size(), 6);
    // Without this the loop below would pass on an empty list. A signal sent with just the first
    // five files indexed would have recorded 5 * 50 + 1 = 251 rows and fail there.
    QVERIFY(!shownRows.isEmpty());
    for (int rows : qAsConst(shownRows))
        QCOMPARE(rows, all.size());
}

QTEST_GUILESS_MAIN(tst_HelpIndexModel)

#include "tst_helpindexmodel.moc"
