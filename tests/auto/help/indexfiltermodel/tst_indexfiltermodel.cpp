/*
 * Checks the model that narrows the keyword list of the help index to what the user typed and
 * names the row to select. Each test puts an IndexFilterModel over a QStringListModel, calls
 * filter() with a text and a wildcard pattern, and compares the rows left and the index returned.
 * The table in filter_data() sets out the order of preference for the selected row: exact case,
 * then same length, then first prefix, then first match. The other tests cover changes in the
 * source after a filter was set, and the mapping of rows between the two models.
 */
#include <help/indexfiltermodel.h>

#include <QSignalSpy>
#include <QStringListModel>
#include <QtTest>

using Help::Internal::IndexFilterModel;

namespace {

// Reads the rows through the public model interface, in order, so a comparison covers the count,
// the order and the text at once.
QStringList shown(const QAbstractItemModel &model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.index(row, 0).data().toString();
    return result;
}

} // namespace

class tst_IndexFilterModel : public QObject
{
    Q_OBJECT

private slots:
    void filter_data();
    void filter();
    void followsSource();
    void mapsBothWays();
};

void tst_IndexFilterModel::filter_data()
{
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("selected");

    // All three contain "string", so the rows stay the same; only the selection tells how the best
    // row is found.
    const QStringList strings = {"QString", "String", "StringList"};
    QTest::newRow("same-length-ignoring-case") << strings << "string" << strings << "String";
    // The two rows differ only in the order of the keywords. The exact match must win both when a
    // row equal but for case comes before it and when it comes after.
    QTest::newRow("exact-after-folded")
        << QStringList({"QString", "qstring"}) << "qstring"
        << QStringList({"QString", "qstring"}) << "qstring";
    QTest::newRow("exact-before-folded")
        << QStringList({"qstring", "QString"}) << "qstring"
        << QStringList({"qstring", "QString"}) << "qstring";
    QTest::newRow("first-prefix")
        << QStringList({"QString", "QStringList"}) << "qstr"
        << QStringList({"QString", "QStringList"}) << "QString";
    // "AQStr" comes first but only contains the text, so a row that begins with it is preferred.
    QTest::newRow("prefix-over-contains")
        << QStringList({"AQStr", "QStr", "QStrings"}) << "qstr"
        << QStringList({"AQStr", "QStr", "QStrings"}) << "QStr";
    // No row begins with the text, so the first one that contains it is taken.
    QTest::newRow("contains-only")
        << QStringList({"AQStr", "BQStr", "Other"}) << "qstr"
        << QStringList({"AQStr", "BQStr"}) << "AQStr";
    QTest::newRow("wildcard-star")
        << QStringList({"QList", "QString", "QStringList"}) << "*list"
        << QStringList({"QList", "QStringList"}) << "QList";
    // The set takes one character, l or m, after a q. The pattern is not tied to the start of the
    // keyword: XQMapper matches through its "QM", while QString has an S after the Q.
    QTest::newRow("wildcard-anywhere-with-set")
        << QStringList({"QList", "QMap", "QString", "XQMapper"}) << "q[lm]*"
        << QStringList({"QList", "QMap", "XQMapper"}) << "QList";
    // The question mark stands for exactly one character, here i, a and o.
    QTest::newRow("wildcard-one-character")
        << QStringList({"QList", "QLast", "QLost"}) << "*l?st"
        << QStringList({"QList", "QLast", "QLost"}) << "QList";
    // The text and the keywords differ in the case of a letter outside ASCII, so comparing without
    // case must cover more than a to z.
    QTest::newRow("beyond-ascii")
        << QStringList({QString::fromUtf8("\xc3\x84rger"), QString::fromUtf8("\xc3\xa4rgerlich")})
        << QString::fromUtf8("\xc3\xa4RGER")
        << QStringList({QString::fromUtf8("\xc3\x84rger"), QString::fromUtf8("\xc3\xa4rgerlich")})
        << QString::fromUtf8("\xc3\x84rger");
    // The Kelvin sign folds to an ASCII k.
    const QString kelvinSign = QChar(0x212a) + QString("elvin");
    // The first two keywords are equal to the text once case is folded, and the earlier one is
    // selected.
    QTest::newRow("folds-into-ascii")
        << QStringList({"Kelvin", kelvinSign, "kelvins"}) << "kelvin"
        << QStringList({"Kelvin", kelvinSign, "kelvins"}) << "Kelvin";
    // A search in plain ASCII must find this keyword although its first character is not ASCII.
    QTest::newRow("folds-into-ascii-only")
        << QStringList({kelvinSign, "Celsius"}) << "kelvin"
        << QStringList({kelvinSign})
        << kelvinSign;
    QTest::newRow("no-match") << strings << "vector" << QStringList() << QString();
    // Without a text every row is shown and the first one selected.
    QTest::newRow("empty-text") << strings << QString() << strings << "QString";
    QTest::newRow("empty-list") << QStringList() << QString() << QStringList() << QString();
}

void tst_IndexFilterModel::filter()
{
    QFETCH(QStringList, keywords);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(QString, selected);

    QStringListModel source(keywords);
    IndexFilterModel model(nullptr);
    model.setSourceModel(&source);

    // Only a star makes a text a pattern here, so rows that use ? or [ ] need a star as well. The
    // others pass an empty pattern.
    const QString wildcard = text.contains('*') ? text : QString();
    const QModelIndex best = model.filter(text, wildcard);
    QCOMPARE(shown(model), expected);
    QCOMPARE(best.data().toString(), selected);
    // No row to select shows as an invalid index, not as a valid one with empty text.
    QCOMPARE(best.isValid(), !selected.isEmpty());
}

// A new keyword list is shown through the text and pattern filtered last,
// never with rows of the old one.
void tst_IndexFilterModel::followsSource()
{
    QStringListModel source(QStringList({"QList", "QString"}));
    IndexFilterModel model(nullptr);
    model.setSourceModel(&source);
    QCOMPARE(shown(model), QStringList({"QList", "QString"}));

    // Both keywords contain "st" if case is ignored, so the rows look unfiltered; the new list
    // below shows that the pattern is still in force.
    model.filter("*st*", "*st*");
    QCOMPARE(shown(model), QStringList({"QList", "QString"}));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // The whole list is replaced, which must reach the views as one reset. QVector has no "st" and
    // stays out.
    source.setStringList({"QStack", "QStringList", "QVector"});
    QCOMPARE(resets.count(), 1);
    QCOMPARE(shown(model), QStringList({"QStack", "QStringList"}));

    // Removes QStack. The rows must follow though filter() is not called again.
    source.removeRows(0, 1);
    QCOMPARE(shown(model), QStringList({"QStringList"}));
    model.filter(QString(), QString());
    // With the filter cleared, the inserted row shows at once. A QStringListModel fills it with an
    // empty string.
    source.insertRows(1, 1);
    QCOMPARE(shown(model), QStringList({"QStringList", "", "QVector"}));

    QStringListModel other(QStringList({"first", "last"}));
    model.setSourceModel(&other);
    QCOMPARE(shown(model), QStringList({"first", "last"}));
    // The model has let go of its first source, so a change there must not alter the rows of the
    // new one.
    source.setStringList({"Stale"});
    QCOMPARE(shown(model), QStringList({"first", "last"}));
}

void tst_IndexFilterModel::mapsBothWays()
{
    QStringListModel source(QStringList({"QList", "QMap", "QString", "QStringList"}));
    IndexFilterModel model(nullptr);
    model.setSourceModel(&source);
    // Keeps QString and QStringList: rows 0 and 1 here are rows 2 and 3 of the source.
    model.filter("qstr", QString());

    QCOMPARE(model.mapToSource(model.index(1, 0)), source.index(3));
    QCOMPARE(model.mapFromSource(source.index(2)), model.index(0, 0));
    // QMap is filtered out, so it has no row here. The next two lines ask for rows just outside
    // the two that exist.
    QVERIFY(!model.mapFromSource(source.index(1)).isValid());
    QVERIFY(!model.mapToSource(model.index(2, 0)).isValid());
    QVERIFY(!model.index(-1, 0).isValid());
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    // The source's items can be edited; the filtered ones can only be selected.
    QCOMPARE(model.flags(model.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The new text still matches, so the row stays and the change is passed on with its own row
    // number: 3 in the source is 1 here.
    source.setData(source.index(3), "QStringView");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, 0));
    QCOMPARE(model.index(1, 0).data().toString(), QString("QStringView"));
}

// The models need no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(tst_IndexFilterModel)

#include "tst_indexfiltermodel.moc"
