/*
 * Checks the environment text editor widget and the modal dialog around it. The widget tests feed
 * it either items or raw text and compare what comes back, with describe() flattening an item list
 * into one string so that a failed comparison is readable. The dialog tests call a function that
 * blocks until the dialog closes, so whatever answers the dialog has to be set up before the call.
 * The theme set in initTestCase() is shared by all tests.
 */
#include <projectexplorer/environmentitemswidget.h>

#include <texteditor/snippets/snippeteditor.h>

#include <testlib/dialoganswerer.h>

#include <utils/theme.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLayout>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

using namespace ProjectExplorer;
using Utils::EnvironmentItem;

namespace {

// "NAME=value" for a set, "-NAME" for an unset, joined by ";".
QString describe(const QList<EnvironmentItem> &items)
{
    QStringList parts;
    // An unset item shows no value, and a set item with an empty value keeps its equals sign: the
    // two read -A and A=.
    for (const EnvironmentItem &item : items)
        parts << (item.unset ? QLatin1Char('-') + item.name : item.name + QLatin1Char('=') + item.value);
    return parts.join(QLatin1Char(';'));
}

EnvironmentItem unset(const QString &name)
{
    EnvironmentItem item(name);
    item.unset = true;
    return item;
}

} // namespace

// QtTest calls initTestCase() once before the tests. A slot with the suffix _data fills the table
// whose rows the slot of the same name then runs through one by one.
class tst_EnvironmentItemsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsSortedText();
    void parsesText_data();
    void parsesText();
    void roundTrip_data();
    void roundTrip();
    void cancelReturnsNothing();
    void acceptReturnsEditedText();
};

void tst_EnvironmentItemsDialog::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    Utils::setGlobalTheme(new Utils::Theme("test"));
}

void tst_EnvironmentItemsDialog::showsSortedText()
{
    EnvironmentItemsWidget widget(nullptr, Utils::OsTypeLinux);
    // The text sorts by name with upper case before lower case, so B, C, A, a comes out as A, B,
    // C, a. Only the first equals sign splits, so a has the value x=y.
    widget.setEnvironmentItems({EnvironmentItem("B", "2"), unset("C"), EnvironmentItem("A", ""),
                                EnvironmentItem("a", "x=y")});
    QCOMPARE(widget.editor()->toPlainText(), QString("A=\nB=2\nC\na=x=y"));
    // Reading the text back is a round trip and leaves the text alone.
    QCOMPARE(describe(widget.environmentItems()), QString("A=;B=2;-C;a=x=y"));
    QCOMPARE(widget.editor()->toPlainText(), QString("A=\nB=2\nC\na=x=y"));

    widget.setEnvironmentItems({});
    QCOMPARE(widget.editor()->toPlainText(), QString());
    QVERIFY(widget.environmentItems().isEmpty());
}

void tst_EnvironmentItemsDialog::parsesText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("osType");
    QTest::addColumn<QString>("expected");

    const int onLinux = Utils::OsTypeLinux;
    const int onWindows = Utils::OsTypeWindows;
    QTest::newRow("text order kept") << "B=2\nA=1" << onLinux << "B=2;A=1";
    QTest::newRow("blank and empty lines dropped") << "\n   \nA=1\n\n" << onLinux << "A=1";
    // The surviving item stands where the last duplicate stood: A=1 goes, and A=3 follows B=2.
    QTest::newRow("later duplicate wins") << "A=1\nB=2\nA=3" << onLinux << "B=2;A=3";
    QTest::newRow("equals alone unsets equals") << "=" << onLinux << "-=";
    QTest::newRow("leading equals is part of the name") << "=A=1" << onLinux << "=A=1";
    QTest::newRow("value keeps all after first equals") << "A= b=c d " << onLinux << "A= b=c d ";
    QTest::newRow("line without equals unsets") << "SOME THING" << onLinux << "-SOME THING";
    QTest::newRow("export stripped") << "export A=1" << onLinux << "A=1";
    QTest::newRow("export without blank kept") << "exportA=1" << onLinux << "exportA=1";
    QTest::newRow("inner blanks kept") << " A B =1" << onLinux << " A B =1";
    QTest::newRow("linux keeps case") << "path=x" << onLinux << "path=x";
    QTest::newRow("linux case differs") << "path=x\nPATH=y" << onLinux << "path=x;PATH=y";
    QTest::newRow("windows upper-cases") << "path=x" << onWindows << "PATH=x";
    // All three names become PATH before duplicates are looked for, so one item is left, with the
    // last value.
    QTest::newRow("windows duplicates ignore case") << "path=x\nPATH=y\nPath=z" << onWindows << "PATH=z";
    // Upper-casing first would give EXPORT PATH, which no longer starts with the lower-case
    // prefix.
    QTest::newRow("windows export before case") << "export path=1" << onWindows << "PATH=1";
}

void tst_EnvironmentItemsDialog::parsesText()
{
    QFETCH(QString, text);
    QFETCH(int, osType);
    QFETCH(QString, expected);

    EnvironmentItemsWidget widget(nullptr, Utils::OsType(osType));
    widget.editor()->setPlainText(text);
    QCOMPARE(describe(widget.environmentItems()), expected);
}

// Accepting the text as shown gives back the changes as they were.
void tst_EnvironmentItemsDialog::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    // QTextDocument::toPlainText() turns U+00A0 into a blank and U+2028 into a newline, so text
    // read that way would change the first value and split the second into two lines.
    QTest::newRow("no-break space") << "A" << QString::fromUtf8("x\u00a0y");
    QTest::newRow("line separator") << "A" << QString::fromUtf8("x\u2028y");
    QTest::newRow("non-ASCII name") << QString::fromUtf8("\u00c4\u00df") << QString::fromUtf8("\u00e9");
    QTest::newRow("tab and blanks") << "A" << " x\t y ";
    QTest::newRow("name starting with equals") << "=C:" << "C:\\dir";
}

void tst_EnvironmentItemsDialog::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(QString, value);

    EnvironmentItemsWidget widget(nullptr, Utils::OsTypeLinux);
    const QList<EnvironmentItem> items{EnvironmentItem(name, value), unset("Z")};
    widget.setEnvironmentItems(items);
    // The editor lists items by name, so the expected list is sorted too before the comparison.
    QList<EnvironmentItem> sorted = items;
    EnvironmentItem::sortByName(&sorted);
    QCOMPARE(describe(widget.environmentItems()), describe(sorted));
}

void tst_EnvironmentItemsDialog::cancelReturnsNothing()
{
    TestLib::DialogAnswerer answerer({"Cancel"});
    // Starts as true so that only a write by the call can make it false.
    bool ok = true;
    const QList<EnvironmentItem> result = EnvironmentItemsDialog::askForEnvironmentItems(
        nullptr, {EnvironmentItem("A", "1")}, &ok);
    QVERIFY(!ok);
    QVERIFY(result.isEmpty());
    QCOMPARE(answerer.titles, QStringList("Edit Environment"));
}

void tst_EnvironmentItemsDialog::acceptReturnsEditedText()
{
    QString shownText;
    QSize shownSize;
    QStringList layoutOrder;
    QTimer timer;
    // The dialog runs its own event loop inside the call below, and the timer fires there. Until a
    // modal dialog is up, each timeout returns and the next one tries again.
    connect(&timer, &QTimer::timeout, [&] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer.stop();
        auto editor = dialog->findChild<TextEditor::SnippetEditorWidget *>();
        // Values are copied out and compared after the call, because QVERIFY and QCOMPARE in the
        // lambda would return from the lambda alone.
        shownText = editor->toPlainText();
        shownSize = dialog->size();
        for (int i = 0; i < dialog->layout()->count(); ++i)
            layoutOrder << dialog->layout()->itemAt(i)->widget()->metaObject()->className();
        editor->setPlainText("Z=26\nexport Y=25\n");
        auto box = dialog->findChild<QDialogButtonBox *>();
        box->button(QDialogButtonBox::Ok)->click();
    });
    timer.start(5);

    bool ok = false;
    const QList<EnvironmentItem> result = EnvironmentItemsDialog::askForEnvironmentItems(
        nullptr, {EnvironmentItem("B", "2"), EnvironmentItem("A", "1")}, &ok, Utils::OsTypeLinux);
    QVERIFY(ok);
    QCOMPARE(shownText, QString("A=1\nB=2"));
    QCOMPARE(shownSize, QSize(640, 480));
    QCOMPARE(layoutOrder, QStringList({"ProjectExplorer::EnvironmentItemsWidget", "QDialogButtonBox"}));
    // The result keeps the order of the text, Z before Y, with export and the trailing empty line
    // gone.
    QCOMPARE(describe(result), QString("Z=26;Y=25"));
}

QTEST_MAIN(tst_EnvironmentItemsDialog)

#include "tst_environmentitemsdialog.moc"
