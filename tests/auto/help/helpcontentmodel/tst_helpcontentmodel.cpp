/*
 * Turns short depth-and-title strings into contents blobs, stores them in generated help files and
 * checks the tree QHelpContentModel makes of them. blob() encodes the input and tree() prints the
 * model in a bracket notation, so a whole tree compares as one string. The model fills while the
 * event loop runs, so a test starts the engine with setupData() and then waits or polls before it
 * reads. init() gives each test and data row a new directory, and with it a new collection.
 */
#include <auto/help/qchbuilder.h>
#include <help/qhelpcontentwidget.h>
#include <help/qhelpengine.h>
#include <help/qhelpindexwidget.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <testlib/requiretool.h>

using QchBuilder::ContentsRecord;

// "0A 1B 2C": a depth and a title per record; the link is the title's page.
static QByteArray blob(const QString &records)
{
    QList<ContentsRecord> list;
    const QStringList tokens = records.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        // A minus sign belongs to the depth, so "-1B" splits into -1 and "B". A token of digits
        // alone, such as "0", gives an empty title.
        int titleStart = token.startsWith(QLatin1Char('-')) ? 1 : 0;
        while (titleStart < token.size() && token.at(titleStart).isDigit())
            ++titleStart;
        const QString title = token.mid(titleStart);
        list.append({token.left(titleStart).toInt(), title + QStringLiteral(".html"), title});
    }
    return QchBuilder::contentsBlob(list);
}

// "A(B(C D) E) F", read through the model's index API; every child's
// parent() must lead back to where it was found.
static QString tree(const QAbstractItemModel &model, const QModelIndex &parent = QModelIndex())
{
    QStringList entries;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex child = model.index(row, 0, parent);
        // The message takes the place of the entries at this level, so the caller's comparison
        // fails and shows which item had the wrong parent.
        if (model.parent(child) != parent)
            return QStringLiteral("<bad parent of %1>").arg(child.data().toString());
        QString entry = child.data().toString();
        if (model.rowCount(child) > 0)
            entry += QLatin1Char('(') + tree(model, child) + QLatin1Char(')');
        entries.append(entry);
    }
    return entries.join(QLatin1Char(' '));
}

class tst_HelpContentModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void nesting_data();
    void nesting();
    void filesInRegistrationOrder();
    void noDocumentation();
    void quickRebuildsEndWithTheLast();
    void engineDestroyedDuringRun();

private:
    QString collection() const { return m_dir->filePath(QStringLiteral("collection.qhc")); }
    // Returns the path of the new help file, or an empty string on failure, which callers check
    // before they register it.
    QString helpFile(const QString &name, const QList<QPair<QByteArray, QString>> &blobs);

    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_HelpContentModel::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
}

void tst_HelpContentModel::init()
{
    // Replacing the old directory object deletes its files, so no collection from an earlier row
    // is left under the same name.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

QString tst_HelpContentModel::helpFile(const QString &name,
                                       const QList<QPair<QByteArray, QString>> &blobs)
{
    const QString qch = QchBuilder::build(m_dir->path(), name,
                                          QStringLiteral("org.example.") + name);
    if (qch.isEmpty() || !QchBuilder::writeContents(qch, blobs))
        return QString();
    return qch;
}

void tst_HelpContentModel::nesting_data()
{
    QTest::addColumn<QStringList>("blobs");
    QTest::addColumn<QString>("expected");

    QTest::newRow("up-and-down") << QStringList{"0A 1B 2C 2D 1E 0F"} << "A(B(C D) E) F";
    // X and Y come before the first record of depth 0, have no parent to hang from and are
    // dropped.
    QTest::newRow("leading-depth-1") << QStringList{"1X 2Y 0A 1B"} << "A(B)";
    QTest::newRow("skipped-level") << QStringList{"0A 2B 2C"} << "A(B C)";
    // B claims depth 3 but becomes a child of A, the deepest item there is. C and D at depth 1 are
    // then its siblings.
    QTest::newRow("falls-past-the-stack") << QStringList{"0A 3B 1C 1D"} << "A(B C D)";
    QTest::newRow("below-zero") << QStringList{"0A -1B"} << "A(B)";
    // The lone "0" is a record without a title. It ends the blob, so C is not read.
    QTest::newRow("empty-title-ends") << QStringList{"0A 1B 0 0C"} << "A(B)";
    // The depth does not carry over between blobs: X is dropped and not placed under A or B.
    QTest::newRow("blobs-start-afresh") << QStringList{"0A 1B", "1X 0C 1D"} << "A(B) C(D)";
    QTest::newRow("empty-blob") << QStringList{"", "0A"} << "A";
}

void tst_HelpContentModel::nesting()
{
    QFETCH(QStringList, blobs);
    QFETCH(QString, expected);

    QList<QPair<QByteArray, QString>> contents;
    for (const QString &records : qAsConst(blobs))
        contents.append({records.isEmpty() ? QByteArray() : blob(records), QString()});
    const QString qch = helpFile(QStringLiteral("a"), contents);
    QVERIFY(!qch.isEmpty());
    QVERIFY(QchBuilder::registerFiles(collection(), {qch}));

    QHelpEngine engine(collection());
    // The spy has to exist before setupData(). wait() counts only signals that arrive after it is
    // called, so the test relies on contentsCreated coming through the event loop.
    QSignalSpy created(engine.contentModel(), &QHelpContentModel::contentsCreated);
    QVERIFY(engine.setupData());
    QVERIFY(created.wait(30000));
    QCOMPARE(tree(*engine.contentModel()), expected);
}

void tst_HelpContentModel::filesInRegistrationOrder()
{
    const QString b = helpFile(QStringLiteral("b"), {{blob("0B1 1B2 0B3"), QString()}});
    const QString a = helpFile(QStringLiteral("a"), {{blob("0A1"), QString()}});
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    // "b" is registered before "a", so an alphabetical order would fail the comparison below.
    QVERIFY(QchBuilder::registerFiles(collection(), {b, a}));

    QHelpEngine engine(collection());
    QSignalSpy created(engine.contentModel(), &QHelpContentModel::contentsCreated);
    QVERIFY(engine.setupData());
    QVERIFY(created.wait(30000));
    QHelpContentModel *model = engine.contentModel();
    QCOMPARE(tree(*model), QStringLiteral("B1(B2) B3 A1"));

    // An invalid index still yields an item, whose URL is empty, and not a null pointer.
    QCOMPARE(model->contentItemAt(QModelIndex())->url(), QUrl());
    const QModelIndex nested = model->index(0, 0, model->index(0, 0));
    QCOMPARE(model->contentItemAt(nested)->url(),
             QUrl(QStringLiteral("qthelp://org.example.b/doc/B2.html")));
    QCOMPARE(model->contentItemAt(model->index(2, 0))->url(),
             QUrl(QStringLiteral("qthelp://org.example.a/doc/A1.html")));
    QCOMPARE(model->columnCount(nested), 1);
    QCOMPARE(model->data(nested, Qt::ToolTipRole), QVariant());
}

void tst_HelpContentModel::noDocumentation()
{
    // Nothing was registered, so init()'s new directory holds no collection file yet.
    // contentsCreated must still arrive, with an empty model.
    QHelpEngine engine(collection());
    QSignalSpy created(engine.contentModel(), &QHelpContentModel::contentsCreated);
    QVERIFY(engine.setupData());
    QVERIFY(created.wait(30000));
    QCOMPARE(engine.contentModel()->rowCount(), 0);
    QVERIFY(!engine.contentModel()->index(0, 0).isValid());
}

void tst_HelpContentModel::quickRebuildsEndWithTheLast()
{
    // Each blob carries one attribute, so the title in the tree tells which filter built it.
    const QString qch = helpFile(QStringLiteral("a"), {{blob("0Filtered"), QStringLiteral("example")},
                                                       {blob("0Plain"), QStringLiteral("other")}});
    QVERIFY(!qch.isEmpty());
    QVERIFY(QchBuilder::registerFiles(collection(), {qch}));

    QHelpEngine engine(collection());
    QVERIFY(engine.setupData());
    QHelpContentModel *model = engine.contentModel();
    QVERIFY(engine.addCustomFilter(QStringLiteral("Other"), {QStringLiteral("other")}));
    QVERIFY(engine.setupData());
    model->createContents(QStringLiteral("Other"));
    // No event loop runs between the two requests, so the second comes while the first may still
    // be under way, and its result must be the one that stays.
    model->createContents(QStringLiteral("Example 1.0"));
    QTRY_COMPARE_WITH_TIMEOUT(tree(*model), QStringLiteral("Filtered"), 30000);
    // Nothing older may still be on its way.
    QTest::qWait(200);
    QCOMPARE(tree(*model), QStringLiteral("Filtered"));
}

void tst_HelpContentModel::engineDestroyedDuringRun()
{
    QStringList qchs;
    for (const char *name : {"a", "b", "c", "d", "e", "f"}) {
        qchs.append(helpFile(QLatin1String(name), {{blob("0A 1B 2C"), QString()}}));
        QVERIFY(!qchs.last().isEmpty());
    }
    QVERIFY(QchBuilder::registerFiles(collection(), qchs));

    // The engine is on the heap so that it can be deleted while the spies live on to record late
    // signals.
    auto engine = new QHelpEngine(collection());
    QSignalSpy created(engine->contentModel(), &QHelpContentModel::contentsCreated);
    QSignalSpy reset(engine->contentModel(), &QAbstractItemModel::modelReset);
    QSignalSpy indexCreated(engine->indexModel(), &QHelpIndexModel::indexCreated);
    QVERIFY(engine->setupData());
    // setupData() may reset the model itself; only resets after this point count.
    reset.clear();
    delete engine;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(created.count(), 0);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(indexCreated.count(), 0);
}

QTEST_GUILESS_MAIN(tst_HelpContentModel)

#include "tst_helpcontentmodel.moc"
