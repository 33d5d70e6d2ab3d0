/*
 * Exercises a two-column Qt table model that lays a list of user changes over a base environment
 * and shows the merged, sorted result. Before a test function or data row runs, init() builds a
 * new model with three Linux variables, so the tests can address rows by number or look them up by
 * name. They edit through setData() or the variable methods and then compare the cells, the list
 * of user changes and the signals. A model tester attached in init() watches the model's structure
 * while they do so.
 */
#include <utils/environment.h>
#include <utils/environmentmodel.h>

#include <QAbstractItemModelTester>
#include <QFont>
#include <QSignalSpy>
#include <QtTest>

using namespace Utils;

// One object serves the whole run: QtTest calls the private slots in the order declared and runs
// init() before them, once per data row where there is a _data() function.
class tst_EnvironmentModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void headerAndFlags();
    void unsetAndResetBaseVariable();
    void unsetAndResetAddedVariable();
    void valueBackToBaseRemovesChange();
    void rename_data();
    void rename();
    void renameOfChangedVariableResetsIt();
    void renameUpperCasesOnWindows();
    void addPlaceholderTwice();
    void setUserChangesNormalisesNames();
    void equalInputsCauseNoReset();
    void toolTipWrapsLongValues_data();
    void toolTipWrapsLongValues();
    void namesAndValuesAsGiven();
    void editsOfUnsetAndUnknownVariables();
    void manyVariables();

private:
    // Goes from the name to its row and reads column 1 there, because indexOfVariable() gives an
    // index in the name column. The name must have a row; an invalid index reports row -1.
    QString valueOf(const QString &name) const
    {
        return model->data(model->index(model->indexOfVariable(name).row(), 1)).toString();
    }
    // Asks the name cell for its font. The tests expect bold for a row that carries a user change
    // and normal weight once that change is gone.
    bool isBold(const QString &name) const
    {
        return model->data(model->indexOfVariable(name), Qt::FontRole).value<QFont>().bold();
    }

    // Declared before the tester because members are destroyed in reverse order: the tester goes
    // first, while the model it points to still exists.
    QScopedPointer<EnvironmentModel> model;
    // Checks every row insertion, removal and reset the model announces.
    QScopedPointer<QAbstractItemModelTester> tester;
};

void tst_EnvironmentModel::init()
{
    // The old tester has to go before the next line deletes the model it observes.
    tester.reset();
    model.reset(new EnvironmentModel);
    // Attached before the base environment is set, so that change is checked too. In QtTest mode
    // an inconsistency makes the running test fail.
    tester.reset(new QAbstractItemModelTester(model.data(),
                                              QAbstractItemModelTester::FailureReportingMode::QtTest));
    // These names are already in sort order: BETA gets row 0, DELTA row 1 and PATH row 2. Several
    // tests below rely on these numbers.
    model->setBaseEnvironment(Environment({"BETA=b", "DELTA=d", "PATH=/bin"}, OsTypeLinux));
}

void tst_EnvironmentModel::headerAndFlags()
{
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->columnCount(), 2);
    // A table has no child items, so a valid parent has no rows.
    QCOMPARE(model->rowCount(model->index(0, 0)), 0);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("Variable"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("Value"));
    QVERIFY(!model->headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    QCOMPARE(model->flags(model->index(1, 1)),
             Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    QCOMPARE(model->variableName(model->index(1, 0)), QString("DELTA"));
    // An invalid index gets an empty answer: no data here and no flags below.
    QVERIFY(!model->data(QModelIndex()).isValid());
    QCOMPARE(model->flags(QModelIndex()), Qt::NoItemFlags);
}

// A base variable keeps its row when it is unset, and the change is kept as a mark on it.
// Resetting drops the mark, so the base value "d" shows through again. Both steps emit
// userChangesChanged once, hence the counts 1 and 2.
void tst_EnvironmentModel::unsetAndResetBaseVariable()
{
    QSignalSpy changes(model.data(), &EnvironmentModel::userChangesChanged);
    model->unsetVariable("DELTA");
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(valueOf("DELTA"), QString("<UNSET>"));
    QVERIFY(isBold("DELTA"));
    QVERIFY(model->isUnset("DELTA"));
    // Edited from the stored, empty value rather than the placeholder.
    QCOMPARE(model->data(model->index(1, 1), Qt::EditRole).toString(), QString());
    QCOMPARE(changes.count(), 1);

    model->resetVariable("DELTA");
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(valueOf("DELTA"), QString("d"));
    QVERIFY(!isBold("DELTA"));
    QVERIFY(model->userChanges().isEmpty());
    QCOMPARE(changes.count(), 2);
}

// GAMMA exists as a user change with nothing behind it in the base. Unsetting still keeps its row,
// but resetting has no base value to return to and removes the row.
void tst_EnvironmentModel::unsetAndResetAddedVariable()
{
    model->addVariable(EnvironmentItem("GAMMA", "g"));
    QCOMPARE(model->rowCount(), 4);
    // GAMMA sorts between DELTA in row 1 and PATH, so it takes row 2 and PATH moves to row 3.
    QCOMPARE(model->indexOfVariable("GAMMA").row(), 2);
    model->unsetVariable("GAMMA");
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(valueOf("GAMMA"), QString("<UNSET>"));

    // The row has to leave through a rowsRemoved signal; a model reset would not emit one.
    QSignalSpy removed(model.data(), &QAbstractItemModel::rowsRemoved);
    model->resetVariable("GAMMA");
    QCOMPARE(removed.count(), 1);
    QCOMPARE(model->rowCount(), 3);
    QVERIFY(!model->indexOfVariable("GAMMA").isValid());
    QVERIFY(model->userChanges().isEmpty());
}

void tst_EnvironmentModel::valueBackToBaseRemovesChange()
{
    // The index can be reused below because editing a value neither inserts nor removes rows.
    const QModelIndex value = model->index(model->indexOfVariable("BETA").row(), 1);
    QVERIFY(model->setData(value, "other"));
    QVERIFY(isBold("BETA"));
    QCOMPARE(model->userChanges(), QList<EnvironmentItem>{EnvironmentItem("BETA", "other")});

    // Writing the base value is not stored as a change to "b"; it deletes the recorded change, and
    // the bold font goes with it.
    QVERIFY(model->setData(value, "b"));
    QVERIFY(!isBold("BETA"));
    QVERIFY(model->userChanges().isEmpty());
    // setData() defaults to the edit role, which the calls above use; a write with the display
    // role is refused.
    QVERIFY(!model->setData(value, "x", Qt::DisplayRole));
}

void tst_EnvironmentModel::rename_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("accepted");
    // A name that already has a row is refused, as the rename would otherwise give two rows for
    // PATH.
    QTest::newRow("existing") << "PATH" << false;
    QTest::newRow("empty") << "" << false;
    // The base environment is a Linux one, where the case of a name counts and is kept.
    QTest::newRow("new-keeps-case") << "Zeta" << true;
}

void tst_EnvironmentModel::rename()
{
    QFETCH(QString, newName);
    QFETCH(bool, accepted);
    QSignalSpy focus(model.data(), &EnvironmentModel::focusIndex);
    const QModelIndex name = model->indexOfVariable("BETA");
    // Writing to the name cell is a rename; the return value tells whether it was accepted.
    QCOMPARE(model->setData(name, newName), accepted);
    QCOMPARE(focus.count(), accepted ? 1 : 0);
    if (!accepted) {
        QCOMPARE(model->rowCount(), 3);
        return;
    }
    // The base variable stays; the new one carries its value.
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(valueOf(newName), QString("b"));
    QCOMPARE(valueOf("BETA"), QString("b"));
    // The signal's argument is the value cell of the new row, which lets a view move on to editing
    // the value. The expected index is looked up after the rename, when the new row has its final
    // place.
    const QModelIndex hint = focus.first().first().value<QModelIndex>();
    QCOMPARE(hint, model->index(model->indexOfVariable(newName).row(), 1));
}

// Renaming a changed base variable moves the changed value to the new name and drops the change on
// the old one. DELTA falls back to "d" and the list holds one item, EPSILON.
void tst_EnvironmentModel::renameOfChangedVariableResetsIt()
{
    const QModelIndex value = model->index(model->indexOfVariable("DELTA").row(), 1);
    QVERIFY(model->setData(value, "changed"));
    QVERIFY(model->setData(model->indexOfVariable("DELTA"), "EPSILON"));
    QCOMPARE(valueOf("DELTA"), QString("d"));
    QCOMPARE(valueOf("EPSILON"), QString("changed"));
    QCOMPARE(model->userChanges(), QList<EnvironmentItem>{EnvironmentItem("EPSILON", "changed")});
}

void tst_EnvironmentModel::renameUpperCasesOnWindows()
{
    // With a Windows environment new names are stored in upper case. "zeta" becomes ZETA, and
    // "beta" then collides with BETA, which is part of the base and still has its row after the
    // first rename.
    model->setBaseEnvironment(Environment({"BETA=b"}, OsTypeWindows));
    QVERIFY(model->setData(model->indexOfVariable("BETA"), "zeta"));
    QVERIFY(model->indexOfVariable("ZETA").isValid());
    QVERIFY(!model->setData(model->indexOfVariable("ZETA"), "beta"));
}

void tst_EnvironmentModel::addPlaceholderTwice()
{
    QSignalSpy inserted(model.data(), &QAbstractItemModel::rowsInserted);
    // Without an argument addVariable() inserts a row with placeholder texts. The second call
    // finds that row and returns its index instead of inserting another.
    const QModelIndex first = model->addVariable();
    const QModelIndex second = model->addVariable();
    QCOMPARE(first, second);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(model->data(first).toString(), QString("<VARIABLE>"));
    QCOMPARE(model->data(model->index(first.row(), 1)).toString(), QString("<VALUE>"));
}

void tst_EnvironmentModel::setUserChangesNormalisesNames()
{
    QSignalSpy changes(model.data(), &EnvironmentModel::userChangesChanged);
    // Outer blanks and a leading word "export" are stripped, so "  export  FOO " becomes FOO.
    // "Export X" stays because the match is case-sensitive, and "exporter" because the word must
    // end there.
    model->setUserChanges({EnvironmentItem("  export  FOO ", "1"), EnvironmentItem(" BAR\t", "2"),
                           EnvironmentItem("Export X", "3"), EnvironmentItem("exporter", "4")});
    QCOMPARE(changes.count(), 1);
    const QList<EnvironmentItem> expected{EnvironmentItem("FOO", "1"), EnvironmentItem("BAR", "2"),
                                          EnvironmentItem("Export X", "3"),
                                          EnvironmentItem("exporter", "4")};
    QCOMPARE(model->userChanges(), expected);
    QCOMPARE(valueOf("FOO"), QString("1"));
}

void tst_EnvironmentModel::equalInputsCauseNoReset()
{
    // Done before the spies exist, so their counts start from zero.
    model->setUserChanges({EnvironmentItem("FOO", "1")});
    QSignalSpy reset(model.data(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(model.data(), &EnvironmentModel::userChangesChanged);
    model->setBaseEnvironment(Environment({"BETA=b", "DELTA=d", "PATH=/bin"}, OsTypeLinux));
    model->setUserChanges({EnvironmentItem("FOO", "1")});
    QCOMPARE(reset.count(), 0);
    QCOMPARE(changes.count(), 0);

    // The same names with another value are another list.
    model->setUserChanges({EnvironmentItem("FOO", "2")});
    QCOMPARE(reset.count(), 1);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(valueOf("FOO"), QString("2"));

    // Same variables, other kind of system: a different environment.
    model->setBaseEnvironment(Environment({"BETA=b", "DELTA=d", "PATH=/bin"}, OsTypeMac));
    QCOMPARE(reset.count(), 2);
    // Replacing the base resets the rows but leaves the user's list alone, so this count stays at
    // 1.
    QCOMPARE(changes.count(), 1);
}

void tst_EnvironmentModel::toolTipWrapsLongValues_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("html");
    // 80 characters is the longest value shown as it is; 81 is the first to be turned into HTML.
    QTest::newRow("80") << 80 << false;
    QTest::newRow("81") << 81 << true;
}

void tst_EnvironmentModel::toolTipWrapsLongValues()
{
    QFETCH(int, length);
    QFETCH(bool, html);
    // One "<" plus length - 1 letters gives exactly the wanted length. The "<" shows whether the
    // text is escaped: it becomes "&lt;" in HTML and stays as it is in the plain tool tip.
    const QString value = "<" + QString(length - 1, 'a');
    model->setUserChanges({EnvironmentItem("LONG", value)});
    const QModelIndex index = model->index(model->indexOfVariable("LONG").row(), 1);
    const QString expected = html ? "<html><body>&lt;" + QString(length - 1, 'a') + "</body></html>"
                                  : value;
    QCOMPARE(model->data(index, Qt::ToolTipRole).toString(), expected);
    QCOMPARE(model->data(model->indexOfVariable("LONG"), Qt::ToolTipRole).toString(), QString("LONG"));
}

void tst_EnvironmentModel::editsOfUnsetAndUnknownVariables()
{
    QSignalSpy changes(model.data(), &EnvironmentModel::userChangesChanged);
    // Not a row: nothing to unset.
    model->unsetVariable("NOPE");
    QVERIFY(model->userChanges().isEmpty());
    QCOMPARE(model->rowCount(), 3);

    // The same value again is no change.
    const QModelIndex beta = model->index(model->indexOfVariable("BETA").row(), 1);
    // setData() still returns true, although nothing is recorded and no signal is sent.
    QVERIFY(model->setData(beta, "b"));
    QVERIFY(model->setData(model->indexOfVariable("BETA"), "BETA"));
    QVERIFY(model->userChanges().isEmpty());
    QCOMPARE(changes.count(), 0);

    // Unsetting a changed variable drops its value; a new value sets it again.
    const QModelIndex delta = model->index(model->indexOfVariable("DELTA").row(), 1);
    QVERIFY(model->setData(delta, "x"));
    QCOMPARE(changes.count(), 1);
    model->unsetVariable("DELTA");
    QCOMPARE(model->userChanges().size(), 1);
    QVERIFY(model->userChanges().at(0).unset);
    QCOMPARE(model->userChanges().at(0).value, QString());
    QVERIFY(model->setData(delta, "y"));
    QVERIFY(!model->isUnset("DELTA"));
    QCOMPARE(valueOf("DELTA"), QString("y"));
    // Three steps changed the list: "x", the unset and "y".
    QCOMPARE(changes.count(), 3);
}

// Values keep their '=' and names outside ASCII take the row of their sort order.
void tst_EnvironmentModel::namesAndValuesAsGiven()
{
    // The first "=" ends the name and the rest is value: "OPTS=a=b=" gives OPTS with "a=b=".
    model->setBaseEnvironment(Environment({"OPTS=a=b=", "PATH=/bin", "\u00c4RGER=x"}, OsTypeLinux));
    QCOMPARE(valueOf("OPTS"), QString("a=b="));
    // Order follows the character codes. U+00C5 comes after U+00C4, so this name goes last, to row
    // 3; U+00C1 comes before U+00C4 and takes row 2.
    QCOMPARE(model->addVariable(EnvironmentItem("\u00c5SA", "v=w")).row(), 3);
    QCOMPARE(model->addVariable(EnvironmentItem("\u00c1", "")).row(), 2);
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->variableName(model->index(row, 0)));
    QCOMPARE(names, QStringList({"OPTS", "PATH", "\u00c1", "\u00c4RGER", "\u00c5SA"}));
    QCOMPARE(valueOf("\u00c5SA"), QString("v=w"));
    // Set to empty, not unset.
    QCOMPARE(valueOf("\u00c1"), QString());
    QVERIFY(!model->isUnset("\u00c1"));
    QVERIFY(model->setData(model->index(0, 1), "c=d"));
    // Changes are listed in the order they were made: the two added variables at 0 and 1, then
    // OPTS at 2.
    QCOMPARE(model->userChanges().at(2).value, QString("c=d"));
}

// A pass over all rows stays linear in their number.
void tst_EnvironmentModel::manyVariables()
{
    const int count = 100000;
    QStringList variables;
    // Six digits with leading zeros make text order equal number order, so variable i lands in row
    // i. Without them "V10" would sort before "V2".
    for (int i = 0; i < count; ++i)
        variables.append(QString("V%1=%2").arg(i, 6, 10, QChar('0')).arg(i));
    model->setBaseEnvironment(Environment(variables, OsTypeLinux));
    QCOMPARE(model->rowCount(), count);
    // If a cell or name lookup walked the list, 100000 rows would cost about 100000 * 50000 = 5
    // billion steps.
    for (int row = 0; row < count; ++row) {
        const QString name = QString("V%1").arg(row, 6, 10, QChar('0'));
        if (model->data(model->index(row, 0)).toString() != name
                || model->data(model->index(row, 1)).toString() != QString::number(row)
                || model->indexOfVariable(name).row() != row) {
            QFAIL(qPrintable(QString("row %1").arg(row)));
        }
    }
    // "V050000X" sorts directly after "V050000" in row 50000 and before "V050001".
    QCOMPARE(model->addVariable(EnvironmentItem("V050000X", "")).row(), 50001);
    QCOMPARE(model->rowCount(), count + 1);
}

QTEST_MAIN(tst_EnvironmentModel)

#include "tst_environmentmodel.moc"
