/*
 * Checks the wizard classes from the progress model up to the dialog that lists field values. The
 * first tests link WizardProgress items by hand and read back the rows that LinearProgressWidget
 * shows for them. The next ones add and remove pages on a Wizard and expect its automatic progress
 * to keep the items linked in id order. The rest covers the Escape key, the HTML table of field
 * values and fields registered before and after their page joins a wizard.
 */
#include <testlib/messagelog.h>
#include <testlib/wizardpanelrows.h>

#include <utils/linearprogresswidget.h>
#include <utils/progressitemwidget.h>
#include <utils/theme.h>
#include <utils/wizard.h>
#include <utils/wizardpage.h>
#include <utils/wizardprogress.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace Utils;

using ItemList = QList<WizardProgressItem *>;

using TestLib::wizardPanelRows;

// Joins the titles met on the way from the start item through nextShownItem(), such as "Page
// 0->Page 2". Without a start item the result is empty.
static QString chain(const WizardProgress *progress)
{
    QStringList titles;
    for (WizardProgressItem *item = progress->startItem(); item; item = item->nextShownItem())
        titles << item->title();
    return titles.join("->");
}

// Adds the pages in the order given, which need not be the id order. The title is set first, so it
// is already there when the wizard makes an item for the page. The wizard takes ownership of the
// pages.
static void addPages(Wizard *wizard, const QList<int> &ids)
{
    for (int id : ids) {
        auto page = new QWizardPage;
        page->setTitle(QString("Page %1").arg(id));
        wizard->setPage(id, page);
    }
}

// A regular expression, hence the escaped parentheses and the open end for file and line. The Qt
// warning below is compared as plain text.
static const char *const duplicateFieldAssert = "SOFT ASSERT: \"!hasField\\(name\\)\" in file .*";
static const char *const duplicateQtField = "QWizardPage::addField: Duplicate field 'Name'";

class tst_Wizard : public QObject
{
    Q_OBJECT

private slots:
    void construction_data();
    void construction();
    void emptyPanel();
    void panelFollowsChain();
    void panelShowsOpenRoute();
    void pagesLinkInIdOrder();
    void pageRemovalRelinks();
    void removalKeepsSharedItem();
    void removalMergesLinks();
    void unmappedStartPage();
    void withoutAutomaticProgress();
    void escapeShortcutOverride_data();
    void escapeShortcutOverride();
    void fieldValuesTable();
    void fieldValueTypes();
    void fieldValuesShownAsText();
    void duplicateFieldNames();
};

void tst_Wizard::construction_data()
{
    QTest::addColumn<QString>("preferredStyles");
    QTest::addColumn<bool>("modern");
    QTest::newRow("no preferred style") << QString() << false;
    QTest::newRow("preferred style") << QString("Fusion") << true;
}

void tst_Wizard::construction()
{
    QFETCH(QString, preferredStyles);
    QFETCH(bool, modern);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        // The block ends the life of this QSettings, whose destructor writes the value to disk
        // before the theme is read from the file.
        QSettings themeFile(dir.filePath("test.orbelintheme"), QSettings::IniFormat);
        themeFile.setValue("PreferredStyles", preferredStyles);
    }
    auto theme = new Theme("test");
    QSettings settings(dir.filePath("test.orbelintheme"), QSettings::IniFormat);
    theme->readSettings(settings);
    setGlobalTheme(theme);
    // A plain QWizard gives the platform's default style to compare with.
    const QWizard plain;
    Wizard wizard;
    // The wizard has been built under the theme by now. The theme is reset before the checks
    // because a failing one returns at once and would leave it set for the tests that follow.
    setGlobalTheme(nullptr);

    // Without a preferred style the platform default decides, and that may itself be ModernStyle.
    QCOMPARE(wizard.wizardStyle() == QWizard::ModernStyle,
             modern || plain.wizardStyle() == QWizard::ModernStyle);
    QVERIFY(wizard.testOption(QWizard::NoBackButtonOnStartPage));
    QVERIFY(!wizard.testOption(QWizard::NoCancelButton));
    QVERIFY(!wizard.testOption(QWizard::NoDefaultButton));
    QVERIFY(!(wizard.windowFlags() & Qt::WindowContextHelpButtonHint));
}

void tst_Wizard::emptyPanel()
{
    WizardProgress progress;
    LinearProgressWidget panel(&progress);
    // In the row texts "> " marks the current item and "(off)" an item not yet reached. A row
    // "..." stands for a route that is not known.
    QCOMPARE(wizardPanelRows(&panel), QStringList({"... (off)"}));
}

void tst_Wizard::panelFollowsChain()
{
    WizardProgress progress;
    LinearProgressWidget panel(&progress);
    ItemList items;
    for (int i = 0; i < 3; ++i) {
        items << progress.addItem(QString(QChar('A' + i)));
        items.last()->addPage(i);
    }
    // Items alone give no route: the panel needs a start page before it can list them.
    QCOMPARE(wizardPanelRows(&panel), QStringList({"... (off)"}));

    items[0]->setNextItems({items[1]});
    items[1]->setNextItems({items[2]});
    progress.setStartPage(0);
    QCOMPARE(wizardPanelRows(&panel), QStringList({"A (off)", "B (off)", "C (off)"}));

    progress.setCurrentPage(0);
    QCOMPARE(wizardPanelRows(&panel), QStringList({"> A", "B (off)", "C (off)"}));

    // Moving along the listed route only moves the marks.
    auto rowLayout = panel.layout()->itemAt(0)->layout();
    // Kept only to compare its address later. Rows built anew would put another layout item in
    // first place.
    QLayoutItem *firstLayoutItem = rowLayout->itemAt(0);
    // Jumping from A to C also marks B, which lies between them, as passed.
    progress.setCurrentPage(2);
    QCOMPARE(wizardPanelRows(&panel), QStringList({"A", "B", "> C"}));
    QCOMPARE(rowLayout->itemAt(0), firstLayoutItem);

    progress.setCurrentPage(0);
    QCOMPARE(wizardPanelRows(&panel), QStringList({"> A", "B (off)", "C (off)"}));

    // A new item gets a row that is listed only once it is reachable.
    WizardProgressItem *d = progress.addItem("D");
    QCOMPARE(wizardPanelRows(&panel), QStringList({"> A", "B (off)", "C (off)"}));
    items[2]->setNextItems({d});
    QCOMPARE(wizardPanelRows(&panel), QStringList({"> A", "B (off)", "C (off)", "D (off)"}));

    // WizardProgress does not join the neighbours of a removed item. A loses its only next item,
    // so C and D leave the panel although they still exist.
    progress.removeItem(items[1]);
    QCOMPARE(wizardPanelRows(&panel), QStringList({"> A"}));
    // With two possible next items the route is open again, and one "..." row takes the place of
    // whatever may follow.
    items[0]->setNextItems({items[2], d});
    QCOMPARE(wizardPanelRows(&panel), QStringList({"> A", "... (off)"}));
}

void tst_Wizard::panelShowsOpenRoute()
{
    WizardProgress progress;
    LinearProgressWidget panel(&progress);
    WizardProgressItem *a = progress.addItem("A");
    a->addPage(0);
    WizardProgressItem *b = progress.addItem("B");
    WizardProgressItem *c = progress.addItem("C");
    WizardProgressItem *other = progress.addItem("Other");
    progress.setStartPage(0);
    progress.setCurrentPage(0);
    // The links come after the current page is set, so the panel has to follow a change of links
    // by itself.
    a->setNextItems({b, c});
    QCOMPARE(wizardPanelRows(&panel), QStringList({"> A", "... (off)"}));

    // A link change of an item that is not listed leaves the rows alone.
    auto rowLayout = panel.layout()->itemAt(0)->layout();
    QLayoutItem *firstLayoutItem = rowLayout->itemAt(0);
    // B is a possible successor of A, but neither it nor "Other" has a row while the route is
    // open, so there is nothing to rebuild.
    other->setNextItems({b});
    QCOMPARE(rowLayout->itemAt(0), firstLayoutItem);
}

void tst_Wizard::pagesLinkInIdOrder()
{
    Wizard wizard;
    addPages(&wizard, {0, 1, 2});
    WizardProgress *progress = wizard.wizardProgress();
    QCOMPARE(progress->items().size(), 3);
    QCOMPARE(progress->startItem(), progress->itemForPage(0));
    QCOMPARE(chain(progress), QString("Page 0->Page 1->Page 2"));

    auto panel = qobject_cast<LinearProgressWidget *>(wizard.sideWidget());
    QVERIFY(panel);
    // No page is current before restart(), so even the start page counts as not reached.
    QCOMPARE(wizardPanelRows(panel), QStringList({"Page 0 (off)", "Page 1 (off)", "Page 2 (off)"}));
    wizard.restart();
    QCOMPARE(wizardPanelRows(panel), QStringList({"> Page 0", "Page 1 (off)", "Page 2 (off)"}));
    wizard.next();
    QCOMPARE(wizardPanelRows(panel), QStringList({"Page 0", "> Page 1", "Page 2 (off)"}));

    auto five = new QWizardPage;
    five->setTitle("Page 5");
    // This property takes precedence over the page title: the item is called "Five", not "Page 5".
    five->setProperty("shortTitle", "Five");
    wizard.setPage(5, five);
    auto three = new QWizardPage;
    three->setTitle("Page 3");
    // Page 3 is added after page 5 but belongs before it. The link from 2 to 5 has to be split
    // into 2 to 3 and 3 to 5.
    wizard.setPage(3, three);
    QCOMPARE(chain(progress), QString("Page 0->Page 1->Page 2->Page 3->Five"));
    QCOMPARE(progress->itemForPage(2)->nextItems(), ItemList({progress->itemForPage(3)}));
}

void tst_Wizard::pageRemovalRelinks()
{
    Wizard wizard;
    addPages(&wizard, {0, 1, 2});
    WizardProgress *progress = wizard.wizardProgress();
    // Fetched before the removal, as the page id no longer leads to the item afterwards. Only the
    // pointer is compared, the item is not used.
    WizardProgressItem *removed = progress->itemForPage(1);
    wizard.removePage(1);
    QCOMPARE(progress->items().size(), 2);
    QVERIFY(!progress->items().contains(removed));
    // Unlike WizardProgress::removeItem() on its own, removing a page from the wizard passes the
    // item's next items on to the one before it.
    QCOMPARE(progress->itemForPage(0)->nextItems(), ItemList({progress->itemForPage(2)}));
    QCOMPARE(chain(progress), QString("Page 0->Page 2"));

    // The lowest remaining id becomes the start page of a QWizard, so the start item moves from
    // page 0 to page 2.
    wizard.removePage(0);
    QCOMPARE(progress->startItem(), progress->itemForPage(2));
    QCOMPARE(chain(progress), QString("Page 2"));
}

void tst_Wizard::removalKeepsSharedItem()
{
    Wizard wizard;
    addPages(&wizard, {0, 1, 2});
    WizardProgress *progress = wizard.wizardProgress();
    WizardProgressItem *shared = progress->itemForPage(1);
    // Maps a second id to the item of page 1. The id needs no page in the wizard for this.
    shared->addPage(7);
    wizard.removePage(1);
    // An item goes only with its last page. Page 7 still uses this one, so it keeps its place and
    // the link from page 0.
    QCOMPARE(progress->items().size(), 3);
    QCOMPARE(progress->itemForPage(7), shared);
    QCOMPARE(progress->itemForPage(0)->nextItems(), ItemList({shared}));
}

void tst_Wizard::removalMergesLinks()
{
    Wizard wizard;
    addPages(&wizard, {0, 1, 2});
    WizardProgress *progress = wizard.wizardProgress();
    WizardProgressItem *first = progress->itemForPage(0);
    WizardProgressItem *last = progress->itemForPage(2);
    // The first item now leads to page 2 both directly and by way of page 1. When page 1 goes, its
    // link is merged into the existing one, so page 2 must be listed once and not twice.
    first->setNextItems({progress->itemForPage(1), last});
    wizard.removePage(1);
    QCOMPARE(first->nextItems(), ItemList({last}));

    // Switched off, a removal leaves the progress alone.
    wizard.setAutomaticProgressCreationEnabled(false);
    wizard.removePage(2);
    // Pages 0 and 2 had items left, and both items stay although page 2 has gone from the wizard.
    QCOMPARE(progress->items().size(), 2);
    QCOMPARE(progress->itemForPage(2), last);
}

void tst_Wizard::unmappedStartPage()
{
    // Without an item on the start page the new items stay unlinked.
    Wizard wizard;
    wizard.setAutomaticProgressCreationEnabled(false);
    // Page 0 gets no item here, yet as the lowest id it remains the start page for all that
    // follows.
    addPages(&wizard, {0});
    wizard.setAutomaticProgressCreationEnabled(true);
    const char *warning = "WizardProgress::setStartPage: page is not mapped to any wizard "
                          "progress item";
    // Each call covers one message and has to come before the code that prints it. A message that
    // never arrives fails the test, so this also proves that the warning is given once per added
    // page.
    QTest::ignoreMessage(QtWarningMsg, warning);
    addPages(&wizard, {2});
    QTest::ignoreMessage(QtWarningMsg, warning);
    addPages(&wizard, {1});
    WizardProgress *progress = wizard.wizardProgress();
    QCOMPARE(progress->items().size(), 2);
    // With a mapped start page, page 1 would have been linked to page 2.
    QCOMPARE(progress->itemForPage(1)->nextItems(), ItemList());
    QCOMPARE(progress->startItem(), nullptr);
}

void tst_Wizard::withoutAutomaticProgress()
{
    Wizard wizard;
    QVERIFY(wizard.property("automaticProgressCreationEnabled").toBool());
    wizard.setAutomaticProgressCreationEnabled(false);
    auto page = new WizardPage;
    page->registerNamedField("Name", new QLineEdit(page));
    // A field registered on a page outside any wizard waits in the page until addPage() makes its
    // name known to the wizard.
    QCOMPARE(wizard.fieldNames(), QSet<QString>());
    wizard.addPage(page);
    QCOMPARE(wizard.fieldNames(), QSet<QString>({"Name"}));
    QCOMPARE(wizard.wizardProgress()->items().size(), 0);

    // Page 0 becomes current without an item to mark, which is reported but does no more than
    // that.
    QTest::ignoreMessage(QtWarningMsg, "WizardProgress::setCurrentPage: page is not mapped to "
                                       "any wizard progress item");
    wizard.restart();
}

void tst_Wizard::escapeShortcutOverride_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("handled");
    // Only Escape without modifiers is claimed. Accepting a ShortcutOverride makes Qt deliver the
    // key to the widget as a normal key press instead of triggering a shortcut.
    QTest::newRow("plain") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << true;
    QTest::newRow("shift") << int(Qt::Key_Escape) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                           << false;
    QTest::newRow("other key") << int(Qt::Key_A) << Qt::KeyboardModifiers() << false;
}

void tst_Wizard::escapeShortcutOverride()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, handled);
    Wizard wizard;
    QKeyEvent event(QEvent::ShortcutOverride, key, modifiers);
    // A new event starts out as accepted. Without this the rows that expect no handling could not
    // tell an untouched event from one that the wizard took.
    event.ignore();
    const bool result = QCoreApplication::sendEvent(&wizard, &event);
    QCOMPARE(result && event.isAccepted(), handled);
}

void tst_Wizard::fieldValuesTable()
{
    const QString heading = "<table>\n"
                            "  <tr><td>Key</td><td>Type</td><td>Value</td><td>Eval</td></tr>\n";
    Wizard wizard;
    QCOMPARE(wizard.fieldValuesHtml(), heading + "</table>");

    auto page = new WizardPage;
    // Registered out of order, as the table must be sorted by name: A, a, b. The angle brackets in
    // the values check the escaping.
    for (const char *name : {"b", "A", "a"}) {
        auto edit = new QLineEdit(QString("<%1>").arg(name), page);
        page->registerNamedField(name, edit);
    }
    wizard.addPage(page);
    QCOMPARE(wizard.fieldValuesHtml(),
             heading
             + "  <tr><td>A</td><td>QString</td><td>&lt;A&gt;</td><td>&lt;A&gt;</td></tr>\n"
               "  <tr><td>a</td><td>QString</td><td>&lt;a&gt;</td><td>&lt;a&gt;</td></tr>\n"
               "  <tr><td>b</td><td>QString</td><td>&lt;b&gt;</td><td>&lt;b&gt;</td></tr>\n"
               "</table>");

    wizard.showFieldValues();
    auto dialog = wizard.findChild<QDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->minimumSize(), QSize(800, 600));
    QCOMPARE(dialog->findChild<QLabel *>("fieldValuesLabel")->text(), wizard.fieldValuesHtml());
    dialog->accept();
    // The dialog need not be gone when accept() returns, so events are processed until the wizard
    // has no such child.
    QTRY_VERIFY(!wizard.findChild<QDialog *>());
}

// Supplies values of kinds that the line edits in the other tests do not produce: a map, an
// invalid variant and a number.
class ValuesWizard : public Wizard
{
public:
    QVariantHash fieldValues() override
    {
        // A hash has no fixed order, so the sorted rows expected below must come from
        // fieldValuesHtml().
        return {{"map", QVariantMap({{"k", 1}})}, {"none", QVariant()}, {"number", 7}};
    }
};

// A map is shown as "Object" with empty value cells, and an invalid variant keeps its row with
// just the key.
void tst_Wizard::fieldValueTypes()
{
    ValuesWizard wizard;
    QCOMPARE(wizard.fieldValuesHtml(),
             "<table>\n"
             "  <tr><td>Key</td><td>Type</td><td>Value</td><td>Eval</td></tr>\n"
             "  <tr><td>map</td><td>Object</td><td></td><td></td></tr>\n"
             "  <tr><td>none</td><td></td><td></td><td></td></tr>\n"
             "  <tr><td>number</td><td>int</td><td>7</td><td>7</td></tr>\n"
             "</table>");
}

// Returns the number of bytes this process has read so far, from the "rchar:" line that Linux
// keeps for it. Reads served from the page cache count too. The result is -1 if the file cannot be
// opened or has no such line.
static qint64 bytesRead()
{
    QFile io("/proc/self/io");
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// A path from a project may hold markup; the dialog shows it as text and
// never loads what an image tag in it names.
void tst_Wizard::fieldValuesShownAsText()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bigFile = dir.filePath("big");
    {
        QFile file(bigFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sets the size without writing any content, so the file is cheap to make but costs 32 MiB
        // to read.
        QVERIFY(file.resize(32 * 1024 * 1024));
    }
    // Holds a tag, quotes and an ampersand, so each of them has to be escaped to appear as typed.
    const QString value = QString("/p/<img src=\"%1\">/&").arg(bigFile);
    Wizard wizard;
    auto page = new WizardPage;
    page->registerNamedField("Path", new QLineEdit(value, page));
    wizard.addPage(page);
    const qint64 before = bytesRead();
    QVERIFY(before >= 0);
    wizard.showFieldValues();
    auto dialog = wizard.findChild<QDialog *>();
    QVERIFY(dialog);
    auto label = dialog->findChild<QLabel *>("fieldValuesLabel");
    // Rendering the label forces its text to be laid out, which is when an image in rich text
    // would be loaded.
    label->grab();
    // The limit leaves room for other reads, such as fonts, and still lies far below the 32 MiB
    // that loading the image file would add.
    QVERIFY(bytesRead() - before < 4 * 1024 * 1024);
    QVERIFY(wizard.fieldValuesHtml().contains("<td>" + value.toHtmlEscaped() + "</td>"));
}

void tst_Wizard::duplicateFieldNames()
{
    Wizard wizard;
    auto first = new WizardPage;
    first->registerNamedField("Name", new QLineEdit(first));
    first->registerNamedField("Name", new QLineEdit(first)); // held once, no report
    // Qt's own check still sees two fields of that name when the page joins. No soft assertion is
    // expected, since the page's list of pending names holds "Name" once.
    QTest::ignoreMessage(QtWarningMsg, duplicateQtField);
    wizard.addPage(first);
    QCOMPARE(wizard.fieldNames(), QSet<QString>({"Name"}));
    {
        // The pending names were handed over once.
        TestLib::MessageLog log;
        // Called a second time by hand. If the names were still pending, "Name" would now be
        // reported as a duplicate.
        first->addedToWizard();
        QCOMPARE(log.softAssertions(), QStringList());
    }

    auto second = new WizardPage;
    second->registerNamedField("Name", new QLineEdit(second));
    // The name comes from another page this time, so the wizard already has it and both reports
    // are expected when the page is added.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(duplicateFieldAssert));
    QTest::ignoreMessage(QtWarningMsg, duplicateQtField);
    wizard.addPage(second);

    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(duplicateFieldAssert));
    QTest::ignoreMessage(QtWarningMsg, duplicateQtField);
    // The page is already in the wizard, so nothing is held back: the registration itself gives
    // both reports, and the set of names stays the same.
    first->registerNamedField("Name", new QLineEdit(first));
    QCOMPARE(wizard.fieldNames(), QSet<QString>({"Name"}));
}

QTEST_MAIN(tst_Wizard)

#include "tst_wizard.moc"
