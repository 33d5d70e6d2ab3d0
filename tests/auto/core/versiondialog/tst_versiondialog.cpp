/*
 * Checks the text, layout and closing behaviour of the version dialog, and which key presses it
 * claims from shortcuts. The text is tested first through the static aboutText() alone; dialog()
 * then uses that same function as the reference for what the label shows, so the dialog test
 * relies on the text test. Each test builds its own dialog without a parent, and no state passes
 * between tests.
 */
#include <core/icore.h>
#include <core/versiondialog.h>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QtTest>

using namespace Core;
using namespace Core::Internal;

class tst_VersionDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aboutText_data();
    void aboutText();
    void dialog();
    void escapeOverridesShortcuts_data();
    void escapeOverridesShortcuts();
};

void tst_VersionDialog::initTestCase()
{
    // Test mode sends the writable standard locations to separate test directories, so a run
    // leaves the user's own settings alone.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_VersionDialog::aboutText_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("additional");

    // An empty list adds nothing at all, not even the leading break that opens a non-empty block.
    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("one") << QStringList("From revision 42") << "<br/>From revision 42<br/>";
    // One break opens the block and one follows each line, so two lines give three breaks in
    // total.
    QTest::newRow("two") << QStringList({"first", "second"}) << "<br/>first<br/>second<br/>";
    QTest::newRow("markup-escaped") << QStringList("<b>bold</b> & \"quoted\"")
                                    << "<br/>&lt;b&gt;bold&lt;/b&gt; &amp; &quot;quoted&quot;<br/>";
}

void tst_VersionDialog::aboutText()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, additional);

    const QString expected = "<h3>" + ICore::versionString() + "</h3>"
            + ICore::buildCompatibilityString() + "<br/>" + additional;
    QCOMPARE(VersionDialog::aboutText(lines), expected);
}

void tst_VersionDialog::dialog()
{
    VersionDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QString("About Vortane"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);

    const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
    QCOMPARE(labels.size(), 2);
    // The labels carry no names to search for, so the text label is told apart by its non-empty
    // text and the logo by its non-null pixmap.
    const auto text = std::find_if(labels.cbegin(), labels.cend(),
                                   [](QLabel *label) { return !label->text().isEmpty(); });
    QVERIFY(text != labels.cend());
    // Without a main window there are no extra lines.
    QCOMPARE((*text)->text(), VersionDialog::aboutText(QStringList()));
    QVERIFY((*text)->wordWrap());
    QVERIFY((*text)->openExternalLinks());
    QCOMPARE((*text)->textInteractionFlags(), Qt::TextBrowserInteraction);
    const auto logo = std::find_if(labels.cbegin(), labels.cend(),
                                   [](QLabel *label) {
                                       return !label->pixmap(Qt::ReturnByValue).isNull();
                                   });
    QVERIFY(logo != labels.cend());
    QCOMPARE((*logo)->pixmap(Qt::ReturnByValue).width(), 128);

    auto box = dialog.findChild<QDialogButtonBox *>();
    QVERIFY(box);

    // Logo left of the text, the button row across the whole width below.
    auto grid = qobject_cast<QGridLayout *>(dialog.layout());
    QVERIFY(grid);
    const auto position = [grid](QWidget *widget) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
        return QVector<int>{row, column, rowSpan, columnSpan};
    };
    QCOMPARE(position(*logo), QVector<int>({0, 0, 1, 1}));
    // Row 0, column 1, spanning 4 by 4 covers rows 0 to 3 and columns 1 to 4; the buttons then
    // take row 4 across columns 0 to 4.
    QCOMPARE(position(*text), QVector<int>({0, 1, 4, 4}));
    QCOMPARE(position(box), QVector<int>({4, 0, 1, 5}));
    QCOMPARE(box->buttons().size(), 1);
    QAbstractButton *close = box->buttons().first();
    QCOMPARE(close->text(), QString("Close"));
    QCOMPARE(box->buttonRole(close), QDialogButtonBox::RejectRole);
    // The spy has to exist before the click, since it records only signals emitted after its
    // creation.
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    close->click();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
}

void tst_VersionDialog::escapeOverridesShortcuts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    QTest::newRow("shift-escape") << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << false;
    QTest::newRow("other-key") << int(Qt::Key_A) << int(Qt::NoModifier) << false;
}

void tst_VersionDialog::escapeOverridesShortcuts()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, accepted);

    VersionDialog dialog(nullptr);
    // Qt sends ShortcutOverride before it looks for a matching shortcut; a widget that accepts it
    // gets the key as an ordinary key press instead.
    QKeyEvent event(QEvent::ShortcutOverride, key, Qt::KeyboardModifiers(modifiers));
    // Key events start out accepted, so without this the rows that expect false could not tell an
    // untouched event from a claimed one.
    event.ignore();
    // The return value is true for every row; only the accepted flag separates plain Escape from
    // the rest.
    QVERIFY(dialog.event(&event));
    QCOMPARE(event.isAccepted(), accepted);
}

QTEST_MAIN(tst_VersionDialog)

#include "tst_versiondialog.moc"
