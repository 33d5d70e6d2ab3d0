/*
 * Drives a TopicChooser as a user would, with key clicks in its line edit, button clicks and the
 * list's activated signal, and checks which rows it shows and which link it hands back. The two
 * table-driven slots read by name the columns that their _data functions fill just before them.
 * Child widgets are found by object name, so renaming one in the dialog breaks these tests. Each
 * test builds its own dialog on the stack, so no filter text or selection carries over between
 * rows.
 */
#include <help/topicchooser.h>
#include <utils/fancylineedit.h>

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QtTest>

class tst_TopicChooser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void choice_data();
    void choice();
    void stepKeysStayInList_data();
    void stepKeysStayInList();
    void rowsAndLabel();

private:
    static QMap<QString, QUrl> threeLinks();
};

void tst_TopicChooser::initTestCase()
{
    // Test mode moves the writable standard paths to separate locations, so a run leaves the
    // user's own settings alone.
    QStandardPaths::setTestModeEnabled(true);
}

QMap<QString, QUrl> tst_TopicChooser::threeLinks()
{
    // The mix of capital and small initials matters: QMap compares case-sensitively, which puts
    // beta last, and the filter rows need letters whose case differs. The #g fragment shows that a
    // link comes back whole.
    return {{"Alpha", QUrl("qthelp://org.example/doc/alpha.html")},
            {"beta", QUrl("qthelp://org.example/doc/beta.html")},
            {"Gamma", QUrl("qthelp://org.example/doc/gamma.html#g")}};
}

void tst_TopicChooser::choice_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("link");

    // Map order: capitals sort first.
    const QStringList all{"Alpha", "Gamma", "beta"};
    // Nothing is typed, so all three rows stay and the first one, Alpha, is already current when
    // Return arrives.
    QTest::newRow("return-at-once") << "" << "return" << all << true
        << "qthelp://org.example/doc/alpha.html";
    QTest::newRow("narrowed-to-beta") << "bet" << "return" << QStringList{"beta"} << true
        << "qthelp://org.example/doc/beta.html";
    QTest::newRow("case-ignored") << "GAM" << "display" << QStringList{"Gamma"} << true
        << "qthelp://org.example/doc/gamma.html#g";
    // Display accepts even with no row left, so a caller has to look at the link as well as at the
    // result.
    QTest::newRow("no-match") << "zzz" << "display" << QStringList() << true << "";
    QTest::newRow("escape") << "bet" << "escape" << QStringList{"beta"} << false << "";
    QTest::newRow("close") << "" << "close" << all << false << "";
    // An "a" occurs somewhere in all three titles, so the filter keeps them all; the last row, 2,
    // is beta.
    QTest::newRow("activated-row") << "a" << "activate-last" << all << true
        << "qthelp://org.example/doc/beta.html";
}

void tst_TopicChooser::choice()
{
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(QStringList, shown);
    QFETCH(bool, accepted);
    QFETCH(QString, link);

    TopicChooser chooser(nullptr, "kw", threeLinks());
    chooser.show();
    auto edit = chooser.findChild<Utils::FancyLineEdit *>("lineEdit");
    auto list = chooser.findChild<QListView *>("listWidget");
    QVERIFY(edit && list);
    QTest::keyClicks(edit, typed);

    QStringList rows;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        rows << list->model()->index(row, 0).data().toString();
    QCOMPARE(rows, shown);
    // With no rows there is nothing to compare, and first() on an empty list would assert.
    if (!shown.isEmpty())
        QCOMPARE(list->currentIndex().data().toString(), shown.first());

    // The signal is emitted directly for activate-last because the mouse gesture that activates a
    // row depends on the platform's style.
    if (how == "return")
        QTest::keyClick(edit, Qt::Key_Return);
    else if (how == "escape")
        QTest::keyClick(edit, Qt::Key_Escape);
    else if (how == "display")
        chooser.findChild<QPushButton *>("buttonDisplay")->click();
    else if (how == "close")
        chooser.findChild<QPushButton *>("buttonCancel")->click();
    else if (how == "activate-last")
        emit list->activated(list->model()->index(rows.size() - 1, 0));

    QVERIFY(!chooser.isVisible());
    QCOMPARE(chooser.result(), int(accepted ? QDialog::Accepted : QDialog::Rejected));
    // A rejected dialog must give an empty link although a row was current: the escape row leaves
    // beta selected.
    QCOMPARE(chooser.link(), QUrl(link));
}

void tst_TopicChooser::stepKeysStayInList_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("startWithoutCurrent");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("rows");

    QTest::newRow("page-down-clamps-then-page-up")
        << "" << false << QList<int>{Qt::Key_PageDown, Qt::Key_PageUp} << QList<int>{2, 0};
    // From row 0 the keys lead to 1 and 2, the third Down stays on 2, and Up returns to 1.
    QTest::newRow("down-up") << "" << false
        << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << QList<int>{1, 2, 2, 1};
    QTest::newRow("up-at-top") << "" << false << QList<int>{Qt::Key_Up} << QList<int>{0};
    // Without a current row the index is -1; both Down and Page Up must land on row 0.
    QTest::newRow("down-without-current") << "" << true << QList<int>{Qt::Key_Down}
        << QList<int>{0};
    QTest::newRow("page-up-without-current") << "" << true << QList<int>{Qt::Key_PageUp}
        << QList<int>{0};
    // The filter removes every row, and row() of an invalid index is -1, which must hold after
    // both keys.
    QTest::newRow("empty-list") << "zzz" << true << QList<int>{Qt::Key_Down, Qt::Key_PageDown}
        << QList<int>{-1, -1};
}

void tst_TopicChooser::stepKeysStayInList()
{
    QFETCH(QString, typed);
    QFETCH(bool, startWithoutCurrent);
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, rows);

    TopicChooser chooser(nullptr, "kw", threeLinks());
    chooser.show();
    auto edit = chooser.findChild<Utils::FancyLineEdit *>("lineEdit");
    auto list = chooser.findChild<QListView *>("listWidget");
    QTest::keyClicks(edit, typed);
    if (startWithoutCurrent)
        list->setCurrentIndex(QModelIndex());

    // keys and rows run in parallel, and the position is checked after each key so that a wrong
    // step in between is not hidden by a right end.
    for (int i = 0; i < keys.size(); ++i) {
        QTest::keyClick(edit, Qt::Key(keys.at(i)));
        QCOMPARE(list->currentIndex().row(), rows.at(i));
    }
    // The keys move in the list and never reach the filter text.
    QCOMPARE(edit->text(), typed);
    QVERIFY(chooser.isVisible());
}

void tst_TopicChooser::rowsAndLabel()
{
    // Titles come from help files: a repeated one is offered twice, markup is shown as text.
    QMultiMap<QString, QUrl> links;
    links.insert("Same", QUrl("qthelp://org.example/doc/one.html"));
    links.insert("Same", QUrl("qthelp://org.example/doc/two.html"));
    TopicChooser chooser(nullptr, "<i>a&b</i>", links);

    auto label = chooser.findChild<QLabel *>("label");
    // The keyword is escaped while the dialog's own bold tag stays markup.
    QCOMPARE(label->text(), QString("Choose a topic for <b>&lt;i&gt;a&amp;b&lt;/i&gt;</b>:"));
    QCOMPARE(chooser.windowTitle(), QString("Choose Topic"));

    auto list = chooser.findChild<QListView *>("listWidget");
    QCOMPARE(list->model()->rowCount(), 2);
    // A set, because this test does not fix the order of two links under one title.
    QSet<QString> tips;
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(list->model()->index(row, 0).data().toString(), QString("Same"));
        tips << list->model()->index(row, 0).data(Qt::ToolTipRole).toString();
    }
    QCOMPARE(tips, (QSet<QString>{"qthelp://org.example/doc/one.html",
                                  "qthelp://org.example/doc/two.html"}));

    // The titles are equal, so only the row can tell the links apart; the tool tip of that same
    // row says which one to expect.
    list->setCurrentIndex(list->model()->index(1, 0));
    chooser.findChild<QPushButton *>("buttonDisplay")->click();
    QCOMPARE(chooser.link().toString(), list->model()->index(1, 0).data(Qt::ToolTipRole).toString());
}

QTEST_MAIN(tst_TopicChooser)

#include "tst_topicchooser.moc"
