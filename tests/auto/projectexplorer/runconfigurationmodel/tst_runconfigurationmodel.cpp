/*
 * Checks that a RunConfigurationModel lists a target's run configurations sorted by display name
 * and stays sorted while they are added, renamed and removed. Each test fills the fixture's target
 * through add(), builds a model on it and reads the rows back with names(), while signal spies
 * record which row signals the model sent. The spies are made after the model, so they count only
 * what happens later. The fixture is built anew for each test function; the temporary directory is
 * shared.
 */
#include <projectexplorer/runconfiguration.h>
#include <projectexplorer/runconfigurationmodel.h>
#include <projectexplorer/target.h>

#include <testlib/buildfixture.h>
#include <testlib/fakerunconfiguration.h>

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;

namespace {

// Reads through the base class with the default display role, so it sees the rows as a view would
// show them.
QStringList names(const QAbstractItemModel &model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.index(row, 0).data().toString();
    return result;
}

} // namespace

class tst_RunConfigurationModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sorted_data();
    void sorted();
    void rename_data();
    void rename();
    void lookups();
    void equalNameComesAfter();

private:
    RunConfiguration *add(const QString &name, Target *target = nullptr);

    QTemporaryDir m_dir;
    // Lives from init() to cleanup(). Models are locals of the test functions, so they are gone
    // before the target they watch.
    std::unique_ptr<TestLib::TargetFixture> m_fixture;
};

void tst_RunConfigurationModel::initTestCase()
{
    // Redirects the standard paths to test locations, which must happen before anything asks for
    // one of them.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

void tst_RunConfigurationModel::init()
{
    m_fixture = std::make_unique<TestLib::TargetFixture>(m_dir.path());
}

void tst_RunConfigurationModel::cleanup()
{
    m_fixture.reset();
}

// Without a target the fixture's own is used. The configuration is built on the target first and
// registered second; the tests never delete what they get back.
RunConfiguration *tst_RunConfigurationModel::add(const QString &name, Target *target)
{
    if (!target)
        target = m_fixture->target;
    auto rc = new TestLib::FakeRunConfiguration(target, name);
    target->addRunConfiguration(rc);
    return rc;
}

void tst_RunConfigurationModel::sorted_data()
{
    QTest::addColumn<int>("beforeModel");  // how many exist when the model is made

    // The three rows split the same names differently: 3 are all there before the model is made, 0
    // all arrive by signal, and with 1 only "b" is copied while "A" and "a" must be put in front
    // of it.
    QTest::newRow("copied-by-constructor") << 3;
    QTest::newRow("added-later") << 0;
    QTest::newRow("mixed") << 1;
}

void tst_RunConfigurationModel::sorted()
{
    QFETCH(int, beforeModel);

    // Neither sorted nor reversed, so a model that merely appends or prepends fails.
    const QStringList order{"b", "A", "a"};
    for (int i = 0; i < beforeModel; ++i)
        add(order.at(i));
    RunConfigurationModel model(m_fixture->target);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    for (int i = beforeModel; i < order.size(); ++i)
        add(order.at(i));

    QCOMPARE(names(model), QStringList({"A", "a", "b"}));
    // One signal for each late name: 0, 3 and 2 for the three rows. A model that reset itself
    // instead would leave the spy empty.
    QCOMPARE(inserted.size(), order.size() - beforeModel);
    // columnCount() is called through the base class, where it is public; QAbstractListModel makes
    // its override private.
    const QAbstractItemModel &itemModel = model;
    QCOMPARE(itemModel.columnCount(), 1);
    // The rows of a flat list have no children, so a valid parent must give 0 columns and 0 rows.
    QCOMPARE(itemModel.columnCount(model.index(0, 0)), 0);
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    QCOMPARE(model.index(0, 0).data(Qt::EditRole), QVariant());
}

void tst_RunConfigurationModel::rename_data()
{
    QTest::addColumn<QString>("renamed");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("destination");  // the move's destination row, -1: no move
    QTest::addColumn<int>("changedRow");

    // The destination is counted while the row is still in its old place, as in beginMoveRows():
    // "Alpha" goes from row 0 behind three rows, so it is 3, yet the row ends up at 2.
    QTest::newRow("first-to-last") << "Alpha" << "Zulu"
                                   << QStringList({"Beta", "Gamma", "Zulu"}) << 3 << 2;
    QTest::newRow("last-to-first") << "Gamma" << "Aaa"
                                   << QStringList({"Aaa", "Alpha", "Beta"}) << 0 << 0;
    QTest::newRow("order-kept") << "Beta" << "Bravo"
                                << QStringList({"Alpha", "Bravo", "Gamma"}) << -1 << 1;
    QTest::newRow("up-to-the-middle") << "Gamma" << "Alz"
                                      << QStringList({"Alpha", "Alz", "Beta"}) << 1 << 1;
    QTest::newRow("down-to-the-middle") << "Alpha" << "Bz"
                                        << QStringList({"Beta", "Bz", "Gamma"}) << 2 << 1;
    // An equal neighbour is already in order, so there is no move, only the data change.
    QTest::newRow("equal-to-next-stays") << "Alpha" << "Beta"
                                         << QStringList({"Beta", "Beta", "Gamma"}) << -1 << 0;
    QTest::newRow("equal-to-previous-stays") << "Gamma" << "Beta"
                                             << QStringList({"Alpha", "Beta", "Beta"}) << -1 << 2;
    // When a move is needed, it stops at the first place that restores the order: going up, behind
    // the equal name; going down (next row), in front of it.
    QTest::newRow("up-after-an-equal-name") << "Gamma" << "Alpha"
                                            << QStringList({"Alpha", "Alpha", "Beta"}) << 1 << 1;
    QTest::newRow("down-before-an-equal-name") << "Alpha" << "Gamma"
                                               << QStringList({"Beta", "Gamma", "Gamma"}) << 2 << 1;
    QTest::newRow("prefix-first") << "Gamma" << "Al"
                                  << QStringList({"Al", "Alpha", "Beta"}) << 0 << 0;
}

void tst_RunConfigurationModel::rename()
{
    QFETCH(QString, renamed);
    QFETCH(QString, newName);
    QFETCH(QStringList, expected);
    QFETCH(int, destination);
    QFETCH(int, changedRow);

    // Keyed by the original names, so the renamed configuration can still be found after the
    // rename.
    QHash<QString, RunConfiguration *> byName;
    for (const char *name : {"Gamma", "Alpha", "Beta"})
        byName.insert(name, add(name));
    RunConfigurationModel model(m_fixture->target);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    byName.value(renamed)->setDisplayName(newName);

    QCOMPARE(names(model), expected);
    QCOMPARE(moved.size(), destination < 0 ? 0 : 1);
    // Argument 4 of rowsMoved is the destination row, after the source parent, the first and last
    // row and the destination parent.
    if (destination >= 0)
        QCOMPARE(moved.first().at(4).toInt(), destination);
    QCOMPARE(changed.size(), 1);
    // The index must carry the row after the move, so the data change has to be sent once the row
    // is in its new place.
    QCOMPARE(changed.first().at(0).toModelIndex(), model.index(changedRow, 0));
    QCOMPARE(changed.first().at(1).toModelIndex(), model.index(changedRow, 0));
    // An empty role list tells views that any role may have changed.
    QCOMPARE(changed.first().at(2).value<QVector<int>>(), QVector<int>());
    QCOMPARE(model.indexFor(byName.value(renamed)), model.index(changedRow, 0));
    QCOMPARE(model.runConfigurationAt(changedRow), byName.value(renamed));
}

void tst_RunConfigurationModel::lookups()
{
    RunConfiguration *a = add("A");
    RunConfiguration *b = add("B");
    RunConfigurationModel model(m_fixture->target);
    QCOMPARE(model.runConfigurationAt(-1), nullptr);
    QCOMPARE(model.runConfigurationAt(model.rowCount()), nullptr);

    auto other = new Target(m_fixture->project.get(), m_fixture->kit);
    // Has the same name as a listed configuration, so indexFor() must compare pointers and not
    // names.
    RunConfiguration *stranger = add("A", other);
    QVERIFY(!model.indexFor(stranger).isValid());
    QVERIFY(!model.indexFor(nullptr).isValid());

    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    m_fixture->target->removeRunConfiguration(a);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(names(model), QStringList({"B"}));
    QCOMPARE(model.indexFor(b).row(), 0);
    // Goes before cleanup() takes down the project it was built on.
    delete other;
}

// The target makes added names unique; the model still places an equal name
// after the one it already lists, and follows renames of what was added later.
void tst_RunConfigurationModel::equalNameComesAfter()
{
    RunConfiguration *first = add("B");
    add("C");
    RunConfigurationModel model(m_fixture->target);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    auto second = new TestLib::FakeRunConfiguration(m_fixture->target, "B");
    // Sends the target's signal directly, because addRunConfiguration() would make the name
    // unique. The type is spelled with its namespace because the call matches the signature as
    // text.
    QVERIFY(QMetaObject::invokeMethod(m_fixture->target, "addedRunConfiguration",
                                      Q_ARG(ProjectExplorer::RunConfiguration *, second)));
    QCOMPARE(inserted.size(), 1);
    // Arguments 1 and 2 are the first and last new row: between the first "B" at 0 and "C", which
    // moves to 2.
    QCOMPARE(inserted.first().at(1).toInt(), 1);
    QCOMPARE(inserted.first().at(2).toInt(), 1);
    QCOMPARE(model.indexFor(first).row(), 0);
    QCOMPARE(model.indexFor(second).row(), 1);
    QCOMPARE(model.runConfigurationAt(2)->displayName(), QString("C"));

    RunConfiguration *late = add("A");
    QCOMPARE(model.indexFor(late).row(), 0);
    // The move from row 0 past "B", "B" and "C" to row 3 shows that the model also listens to
    // configurations it did not copy in its constructor.
    late->setDisplayName("D");
    QCOMPARE(model.indexFor(late).row(), 3);
}

QTEST_MAIN(tst_RunConfigurationModel)

#include "tst_runconfigurationmodel.moc"
