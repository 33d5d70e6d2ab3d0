/*
 * Checks the item model in which tool categories are top-level rows and tools are their children.
 * Each test fills a fresh model through setToolsByCategory() with tools built in memory, works on
 * it through indexes, and compares the result by way of toolsByCategory(), mostly as the text
 * lines made by layout(). Categories follow the sorted map keys, so the uncategorized group, whose
 * key is empty, is row 0 wherever a test includes it. Signal spies check what a view would be told
 * about insertions, moves and changes.
 */
#include <core/dialogs/externaltoolmodel.h>
#include <core/externaltool.h>

#include <QDataStream>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Core::Internal;

// A slot ending in _data fills a table for the slot of the same name, which then runs once per row
// with a new model.
class tst_ExternalToolModel : public QObject
{
    Q_OBJECT

private slots:
    void flagsAndData();
    void insertCategory();
    void renameCategory_data();
    void renameCategory();
    void renameTool();
    void insertTool();
    void dragAndDrop_data();
    void dragAndDrop();
    void badPayloadChangesNothing_data();
    void badPayloadChangesNothing();
    void deleteAndRestore();
};

// Uses one text as id and display name, so renameTool() can show that only the name changes. The
// object has no parent; the tests hand it to a model and do not delete it themselves.
static ExternalTool *tool(const QString &name)
{
    auto t = new ExternalTool;
    t->setId(name);
    t->setDisplayName(name);
    return t;
}

// Categories as "Name: tool tool".
static QStringList layout(const ExternalToolModel &model)
{
    QStringList lines;
    const QMap<QString, QList<ExternalTool *>> map = model.toolsByCategory();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QStringList names;
        for (const ExternalTool *t : it.value())
            names << t->displayName();
        // The uncategorized key is empty, so its line starts with the colon, as in ": a b". A
        // category without tools gives "T:" with no trailing space.
        lines << it.key() + ':' + (names.isEmpty() ? QString() : ' ' + names.join(' '));
    }
    return lines;
}

// Builds a drag payload by hand, so positions that no real drag would produce can be tested. The
// category as QString and the position as int must be streamed in the order and types the model
// reads. The caller owns the result.
static QMimeData *payload(const QString &category, int pos)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << category << pos;
    auto data = new QMimeData;
    data->setData("application/vortane-externaltool-config", bytes);
    return data;
}

void tst_ExternalToolModel::flagsAndData()
{
    ExternalToolModel model;
    model.setToolsByCategory({{QString(), {tool("a")}}, {"B", {}}});
    const QModelIndex empty = model.index(0, 0);
    const QModelIndex b = model.index(1, 0);
    const QModelIndex a = model.index(0, 0, empty);
    // Qt's item flags add up: selectable 1, editable 2, drag 4, drop 8, enabled 32. A tool has 1 +
    // 2 + 4 + 32 = 39, so it can be dragged but takes no drops.
    QCOMPARE(int(model.flags(a)), 39);
    // 1 + 8 + 32: the uncategorized group takes drops but cannot be renamed. A named category adds
    // editable and gets 43.
    QCOMPARE(int(model.flags(empty)), 41);
    QCOMPARE(int(model.flags(b)), 43);
    QCOMPARE(int(model.flags(QModelIndex())), 0);
    QCOMPARE(model.data(empty).toString(), QString("Uncategorized"));
    QCOMPARE(model.data(empty, Qt::ToolTipRole).toString(),
             QString("Tools that will appear directly under the External Tools menu."));
    QVERIFY(!model.data(b, Qt::ToolTipRole).isValid());
    QCOMPARE(model.data(a, Qt::EditRole).toString(), QString("a"));
    QCOMPARE(model.parent(a), empty);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.rowCount(empty), 1);
    QCOMPARE(model.rowCount(a), 0);
    // The group holds one tool, so row 1 is just past the end and must give an invalid index.
    QVERIFY(!model.index(1, 0, empty).isValid());
    QCOMPARE(model.mimeTypes(), QStringList("application/vortane-externaltool-config"));
}

// New categories get the first free name, counting up from "New Category1", and are inserted at
// their sorted place, not at the end.
void tst_ExternalToolModel::insertCategory()
{
    ExternalToolModel model;
    model.setToolsByCategory({{QString(), {}}, {"Z", {}}});
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QCOMPARE(model.data(model.insertCategory()).toString(), QString("New Category"));
    QCOMPARE(model.data(model.insertCategory()).toString(), QString("New Category1"));
    const QModelIndex third = model.insertCategory();
    // The rows are now the empty key, New Category, New Category1, New Category2 and Z, so the
    // third insertion lands on row 3.
    QCOMPARE(third.row(), 3);
    QCOMPARE(model.data(third).toString(), QString("New Category2"));
    QCOMPARE(inserted.count(), 3);
    // Argument 1 of rowsInserted is the first new row; the second insertion went between New
    // Category and Z, at row 2.
    QCOMPARE(inserted.at(1).at(1).toInt(), 2);
}

// A move of -1 to -1 means that no rows are expected to move.
void tst_ExternalToolModel::renameCategory_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("moveFrom");
    QTest::addColumn<int>("moveTo");
    QTest::addColumn<QStringList>("categories");

    // Qt counts the target of a downward move before the row is taken out: B becomes Z and ends on
    // row 2, but the signal must say 3.
    QTest::newRow("down") << 1 << "Z" << true << 1 << 3 << QStringList({"A", "C", "Z"});
    QTest::newRow("up") << 2 << "Ab" << true << 2 << 1 << QStringList({"A", "Ab", "B"});
    // Bb still sorts between A and C, so the rename is accepted without a move.
    QTest::newRow("same-row") << 1 << "Bb" << true << -1 << -1
                              << QStringList({"A", "Bb", "C"});
    QTest::newRow("empty-refused") << 1 << "" << false << -1 << -1
                                   << QStringList({"A", "B", "C"});
    QTest::newRow("taken-refused") << 1 << "C" << false << -1 << -1
                                   << QStringList({"A", "B", "C"});
}

void tst_ExternalToolModel::renameCategory()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QFETCH(int, moveFrom);
    QFETCH(int, moveTo);
    QFETCH(QStringList, categories);

    ExternalToolModel model;
    model.setToolsByCategory({{"A", {}}, {"B", {tool("b")}}, {"C", {}}});
    QSignalSpy moved(&model, &QAbstractItemModel::rowsAboutToBeMoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QCOMPARE(model.setData(model.index(row, 0), name), accepted);
    QCOMPARE(model.toolsByCategory().keys(), categories);
    // Category renames are expected to send no dataChanged, whether or not the row moves.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(moved.count(), moveFrom < 0 ? 0 : 1);
    if (moveFrom >= 0) {
        // In rowsAboutToBeMoved, argument 1 is the first source row and argument 4 the destination
        // row.
        QCOMPARE(moved.first().at(1).toInt(), moveFrom);
        QCOMPARE(moved.first().at(4).toInt(), moveTo);
    }
}

// An empty name, the unchanged name and a role other than the edit role are refused without a
// signal; a real rename sends exactly one and leaves the id alone.
void tst_ExternalToolModel::renameTool()
{
    ExternalToolModel model;
    model.setToolsByCategory({{QString(), {tool("a")}}});
    const QModelIndex a = model.index(0, 0, model.index(0, 0));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(!model.setData(a, QString()));
    QVERIFY(!model.setData(a, "a"));
    QVERIFY(!model.setData(a, "x", Qt::DisplayRole));
    QCOMPARE(changed.count(), 0);
    QVERIFY(model.setData(a, "renamed"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.toolOfIndex(a)->displayName(), QString("renamed"));
    QCOMPARE(model.toolOfIndex(a)->id(), QString("a"));
}

// The index decides the place: given a tool, the new one goes right after it; given a category, it
// goes to the end of that category.
void tst_ExternalToolModel::insertTool()
{
    ExternalToolModel model;
    model.setToolsByCategory({{QString(), {tool("a"), tool("b")}}, {"T", {tool("c")}}});
    const QModelIndex empty = model.index(0, 0);
    const QModelIndex afterA = model.insertTool(model.index(0, 0, empty));
    QCOMPARE(afterA.row(), 1);
    const QModelIndex atEnd = model.insertTool(model.index(1, 0));
    QCOMPARE(atEnd.row(), 1);
    QCOMPARE(atEnd.parent(), model.index(1, 0));
    QCOMPARE(layout(model), QStringList({": a New Tool b", "T: c New Tool"}));

    const ExternalTool *added = model.toolOfIndex(atEnd);
    QCOMPARE(added->category(), QString("T"));
    QCOMPARE(added->description(), QString("This tool prints a line of useful text"));
    QCOMPARE(added->executables(), QStringList("echo"));
    QCOMPARE(added->arguments(), QString("Useful text"));
    // A newly added tool has no id, file or preset yet; it exists only in the model.
    QVERIFY(added->id().isEmpty() && added->fileName().isEmpty() && !added->preset());

    // Inserted after a tool, the new tool takes that tool's category.
    const QModelIndex afterC = model.insertTool(model.index(0, 0, model.index(1, 0)));
    // Row 1 is directly after c, so the tool added to T earlier moves on to row 2.
    QCOMPARE(afterC.row(), 1);
    QCOMPARE(model.toolOfIndex(afterC)->category(), QString("T"));
    QCOMPARE(layout(model), QStringList({": a New Tool b", "T: c New Tool New Tool"}));
}

void tst_ExternalToolModel::dragAndDrop_data()
{
    QTest::addColumn<int>("fromCategory");
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<int>("toCategory");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<QStringList>("result");

    // Row -1 with a category as parent is how Qt reports a drop onto the item itself; the tool is
    // then appended.
    QTest::newRow("onto-category-appends") << 0 << 0 << 1 << -1
                                           << QStringList({": b c", "T: d a"});
    QTest::newRow("between-tools") << 0 << 2 << 1 << 0 << QStringList({": a b", "T: c d"});
    // The target row counts after the tool has been taken out: removing a leaves b c, and
    // inserting at 2 gives b c a.
    QTest::newRow("down-in-own-category") << 0 << 0 << 0 << 2
                                          << QStringList({": b c a", "T: d"});
}

void tst_ExternalToolModel::dragAndDrop()
{
    QFETCH(int, fromCategory);
    QFETCH(int, fromRow);
    QFETCH(int, toCategory);
    QFETCH(int, toRow);
    QFETCH(QStringList, result);

    ExternalToolModel model;
    model.setToolsByCategory({{QString(), {tool("a"), tool("b"), tool("c")}},
                              {"T", {tool("d")}}});
    // mimeData() returns a new object that the caller has to delete.
    std::unique_ptr<QMimeData> data(
                model.mimeData({model.index(fromRow, 0, model.index(fromCategory, 0))}));
    QVERIFY(data);
    QVERIFY(model.dropMimeData(data.get(), Qt::MoveAction, toRow, 0,
                               model.index(toCategory, 0)));
    QCOMPARE(layout(model), result);
    QVERIFY(!model.dropMimeData(data.get(), Qt::CopyAction, 0, 0, model.index(0, 0)));
}

void tst_ExternalToolModel::badPayloadChangesNothing_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("pos");
    QTest::newRow("missing-category") << "Nope" << 0;
    // T holds one tool, so 0 is its only valid position and 1 is the first one past the end.
    QTest::newRow("position-past-end") << "T" << 1;
    QTest::newRow("negative-position") << "T" << -1;
}

void tst_ExternalToolModel::badPayloadChangesNothing()
{
    QFETCH(QString, category);
    QFETCH(int, pos);
    ExternalToolModel model;
    model.setToolsByCategory({{QString(), {tool("a")}}, {"T", {tool("d")}}});
    std::unique_ptr<QMimeData> data(payload(category, pos));
    // The action and the target are valid here, so only the payload can be the reason for the
    // refusal.
    QVERIFY(!model.dropMimeData(data.get(), Qt::MoveAction, -1, 0, model.index(0, 0)));
    QCOMPARE(layout(model), QStringList({": a", "T: d"}));
}

void tst_ExternalToolModel::deleteAndRestore()
{
    ExternalTool *user = tool("user");
    ExternalTool *shipped = tool("shipped");
    shipped->setFileName("/share/shipped.xml");
    // The preset is copied after the file name is set and before the arguments change, so the
    // changed arguments are what restorePreset() has to undo.
    shipped->setPreset(QSharedPointer<ExternalTool>(new ExternalTool(shipped)));
    shipped->setArguments("changed");
    ExternalToolModel model;
    model.setToolsByCategory({{QString(), {user, shipped}}});
    const QModelIndex empty = model.index(0, 0);

    model.deleteTool(model.index(1, 0, empty)); // refused: a preset
    QCOMPARE(layout(model), QStringList(": user shipped"));
    model.restorePreset(model.index(1, 0, empty));
    // The local pointer is still used here: restoring has to change the tool in place and not swap
    // in another object.
    QVERIFY(*shipped == *shipped->preset());
    // This tool has no preset, so deleting it is allowed; the pointer must not be used afterwards.
    model.deleteTool(model.index(0, 0, empty));
    QCOMPARE(layout(model), QStringList(": shipped"));
}

// The model is tested without a view, so a core application without GUI is enough.
QTEST_GUILESS_MAIN(tst_ExternalToolModel)

#include "tst_externaltoolmodel.moc"
