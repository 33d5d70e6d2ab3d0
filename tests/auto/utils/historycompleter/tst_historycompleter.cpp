/*
 * Checks a completer that keeps a history of entered lines per key and stores it in settings
 * shared by all completers. Adding an entry trims it, puts it in front and writes the list at
 * once; a new completer for the same key starts from what was stored. The tests compare three
 * views of this: the completer's model, the raw settings values and, for the icon that removes a
 * row, the popup on screen. The settings pointer is static state, so init() must install it before
 * a completer is made and cleanup() must withdraw it.
 */
#include <utils/historycompleter.h>

#include <QAbstractItemView>
#include <QImage>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace Utils;

class tst_HistoryCompleter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void trimsAndMovesToFront();
    void capSharedByOneKey();
    void emptyLineKeepsListButEmptiesLastItem();
    void clearHistoryKeepsSettings();
    void removeRowWritesAtOnce();
    void clickOnClearIconRemovesEntry();
    void clearIconAtRowEnd_data();
    void clearIconAtRowEnd();
    void popupListsAllEntries();
    void unknownKey();
    void emptyKeyStoresNothing();
    void entriesHaveNoChildren();

private:
    static QStringList entries(const HistoryCompleter &completer);
    QStringList stored(const QString &key) const;

    QTemporaryDir m_dir;
    QSettings *m_settings = nullptr;
};

void tst_HistoryCompleter::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

void tst_HistoryCompleter::init()
{
    // The file goes before QSettings opens it, so that no test sees entries left by the one
    // before.
    QFile::remove(m_dir.filePath("settings.ini"));
    m_settings = new QSettings(m_dir.filePath("settings.ini"), QSettings::IniFormat);
    HistoryCompleter::setSettings(m_settings);
}

void tst_HistoryCompleter::cleanup()
{
    // The pointer is withdrawn before the object is deleted, or the static state would keep a
    // dangling pointer between tests.
    HistoryCompleter::setSettings(nullptr);
    delete m_settings;
    m_settings = nullptr;
}

QStringList tst_HistoryCompleter::entries(const HistoryCompleter &completer)
{
    QStringList result;
    // This is the completer's source model, so the result does not depend on what the popup shows.
    const QAbstractItemModel *model = completer.model();
    for (int row = 0; row < model->rowCount(); ++row)
        result << model->index(row, 0).data().toString();
    return result;
}

QStringList tst_HistoryCompleter::stored(const QString &key) const
{
    // The list for the key "words" lies under "CompleterHistory/words", and a companion value with
    // the suffix ".IsLastItemEmpty" holds the flag for an empty last line.
    return m_settings->value("CompleterHistory/" + key).toStringList();
}

void tst_HistoryCompleter::trimsAndMovesToFront()
{
    HistoryCompleter completer("words");
    completer.addEntry("  one \t");
    completer.addEntry("two");
    completer.addEntry("three");
    QCOMPARE(entries(completer), QStringList({"three", "two", "one"}));
    QCOMPARE(completer.lastItem(), QString("three"));

    // An entry already in the list moves instead of appearing twice: three, two, one becomes one,
    // three, two.
    completer.addEntry("one");
    QCOMPARE(entries(completer), QStringList({"one", "three", "two"}));
    QCOMPARE(stored("words"), QStringList({"one", "three", "two"}));
    QCOMPARE(m_settings->value("CompleterHistory/words.IsLastItemEmpty").toBool(), false);

    // Exact comparison: another case is another entry.
    completer.addEntry("One");
    QCOMPARE(entries(completer), QStringList({"One", "one", "three", "two"}));
}

void tst_HistoryCompleter::capSharedByOneKey()
{
    HistoryCompleter first("shared");
    // Exactly 29 entries fill the list to its limit without dropping any, with entry29 in front
    // and entry1 at the end.
    for (int i = 1; i <= 29; ++i)
        first.addEntry(QString("entry%1").arg(i));
    QCOMPARE(stored("shared").size(), 29);

    // A second completer of the key starts from the stored list.
    HistoryCompleter second("shared");
    QCOMPARE(entries(second), entries(first));
    // The thirtieth entry pushes out the oldest, so the stored list now runs from entry30 down to
    // entry2.
    second.addEntry("entry30");
    const QStringList list = stored("shared");
    QCOMPARE(list.size(), 29);
    QCOMPARE(list.first(), QString("entry30"));
    QCOMPARE(list.last(), QString("entry2"));
    QVERIFY(!list.contains("entry1"));
}

void tst_HistoryCompleter::emptyLineKeepsListButEmptiesLastItem()
{
    HistoryCompleter completer("empty");
    completer.addEntry("a");
    // Blanks trim to an empty line, which is not listed but is remembered through the flag, so
    // lastItem() is empty although "a" is still the first entry.
    completer.addEntry("   ");
    QCOMPARE(entries(completer), QStringList({"a"}));
    QCOMPARE(completer.lastItem(), QString());
    QCOMPARE(m_settings->value("CompleterHistory/empty.IsLastItemEmpty").toBool(), true);

    // The flag is read back by a new completer of the key.
    HistoryCompleter restored("empty");
    QCOMPARE(restored.lastItem(), QString());

    completer.addEntry("b");
    QCOMPARE(completer.lastItem(), QString("b"));
    QCOMPARE(m_settings->value("CompleterHistory/empty.IsLastItemEmpty").toBool(), false);
}

void tst_HistoryCompleter::clearHistoryKeepsSettings()
{
    HistoryCompleter completer("clear");
    completer.addEntry("x");
    completer.addEntry("y");
    // Clearing affects this completer's model alone. The stored list stays, as the second
    // completer shows by reading y and x back.
    completer.clearHistory();
    QCOMPARE(completer.model()->rowCount(), 0);
    QCOMPARE(completer.lastItem(), QString());

    HistoryCompleter another("clear");
    QCOMPARE(entries(another), QStringList({"y", "x"}));
}

void tst_HistoryCompleter::removeRowWritesAtOnce()
{
    HistoryCompleter completer("remove");
    // Newest comes first, so adding c, b, a gives the rows a, b, c.
    for (const char *word : {"c", "b", "a"})
        completer.addEntry(word);
    QAbstractItemModel *model = completer.model();
    // Rows 2 and 3 are asked for but the last row is 2, so the call must refuse the whole range
    // rather than remove a part of it.
    QVERIFY(!model->removeRows(2, 2));
    QVERIFY(model->removeRows(1, 1));
    QCOMPARE(entries(completer), QStringList({"a", "c"}));
    QCOMPARE(stored("remove"), QStringList({"a", "c"}));
}

void tst_HistoryCompleter::clickOnClearIconRemovesEntry()
{
    QLineEdit edit;
    auto completer = new HistoryCompleter("clicks", &edit);
    for (const char *word : {"third", "second", "first"})
        completer->addEntry(word);
    edit.setCompleter(completer);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    completer->complete();
    QAbstractItemView *view = completer->popup();
    QTRY_VERIFY(view->isVisible());

    const QRect second = view->visualRect(view->model()->index(1, 0));
    QVERIFY(second.isValid());
    // Beside the icon the press selects the row.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(5, second.center().y()));
    QCOMPARE(completer->model()->rowCount(), 3);

    // The popup is opened again because choosing a row closes it, and the row's rectangle is read
    // anew in case the layout changed.
    completer->complete();
    QTRY_VERIFY(view->isVisible());
    const QRect row = view->visualRect(view->model()->index(1, 0));
    // A press without a release is enough, so the entry is removed on the press, 3 pixels in from
    // the right edge where the icon lies.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {},
                      QPoint(view->viewport()->width() - 3, row.center().y()));
    QCOMPARE(entries(*completer), QStringList({"first", "third"}));
    QCOMPARE(stored("clicks"), QStringList({"first", "third"}));
}

void tst_HistoryCompleter::clearIconAtRowEnd_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left-to-right") << Qt::LeftToRight;
    QTest::newRow("right-to-left") << Qt::RightToLeft;
}

// The icon is drawn, and clicked, at the end of the row in reading order.
void tst_HistoryCompleter::clearIconAtRowEnd()
{
    QFETCH(Qt::LayoutDirection, direction);

    QLineEdit edit;
    auto completer = new HistoryCompleter("ends", &edit);
    for (const char *word : {"third", "second", "first"})
        completer->addEntry(word);
    edit.setCompleter(completer);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QAbstractItemView *view = completer->popup();
    // The direction is set on the popup itself, before it opens, so that both painting and hit
    // testing use it.
    view->setLayoutDirection(direction);
    completer->complete();
    QTRY_VERIFY(view->isVisible());

    const QImage icon = QImage(":/core/images/editclear.png").convertToFormat(QImage::Format_ARGB32);
    QPoint opaque(-1, -1);
    // Looks for the first fully opaque pixel of the icon. A translucent one would be blended with
    // the row's background and could not be compared by colour.
    for (int y = 0; y < icon.height() && opaque.x() < 0; ++y) {
        for (int x = 0; x < icon.width() && opaque.x() < 0; ++x) {
            if (qAlpha(icon.pixel(x, y)) == 255)
                opaque = QPoint(x, y);
        }
    }
    QVERIFY(opaque.x() >= 0);

    const QRect row = view->visualRect(view->model()->index(1, 0));
    // QRect::right() is the last column inside the rectangle, hence the added 1. With a row from 0
    // to 199 and an icon 16 wide, the icon starts at 184. From right to left it starts at the
    // row's left edge.
    const int left = direction == Qt::LeftToRight ? row.right() + 1 - icon.width() : row.left();
    const int top = row.top() + (row.height() - icon.height()) / 2;
    const QImage shown = view->viewport()->grab().toImage();
    QCOMPARE(QColor(shown.pixel(left + opaque.x(), top + opaque.y())),
             QColor(icon.pixel(opaque)));

    const int x = direction == Qt::LeftToRight ? view->viewport()->width() - 3 : 3;
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(x, row.center().y()));
    QCOMPARE(entries(*completer), QStringList({"first", "third"}));
}

// Whatever the field holds, the popup offers the whole history.
void tst_HistoryCompleter::popupListsAllEntries()
{
    QLineEdit edit;
    auto completer = new HistoryCompleter("unfiltered", &edit);
    completer->addEntry("beta");
    completer->addEntry("alpha");
    edit.setCompleter(completer);
    edit.setText("zzz");
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // The prefix "zzz" matches neither entry, so a filtering completer would offer no rows here.
    completer->setCompletionPrefix(edit.text());
    completer->complete();
    QTRY_VERIFY(completer->popup()->isVisible());
    QCOMPARE(completer->popup()->model()->rowCount(), 2);
}

void tst_HistoryCompleter::unknownKey()
{
    HistoryCompleter completer("never-written");
    QCOMPARE(completer.model()->rowCount(), 0);
    QCOMPARE(completer.lastItem(), QString());
}

void tst_HistoryCompleter::emptyKeyStoresNothing()
{
    // The message has to be announced before the constructor triggers it. The pattern stops after
    // the condition, so whatever text follows it may vary.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"!historyKey.isEmpty\\(\\)\""));
    HistoryCompleter completer("");
    completer.addEntry("x");
    completer.addEntry(" ");
    m_settings->sync();
    // An empty key list shows that neither the entries nor the flag for the blank line were
    // written.
    QCOMPARE(m_settings->allKeys(), QStringList());
}

void tst_HistoryCompleter::entriesHaveNoChildren()
{
    HistoryCompleter completer("flat");
    completer.addEntry("a");
    const QAbstractItemModel *model = completer.model();
    QCOMPARE(model->rowCount(), 1);
    // A list model must report no rows below a valid index, or views could take its entries for
    // branches of a tree.
    QCOMPARE(model->rowCount(model->index(0, 0)), 0);
}

QTEST_MAIN(tst_HistoryCompleter)

#include "tst_historycompleter.moc"
