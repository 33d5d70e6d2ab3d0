/*
 * Tests the debugger options page by driving its real widgets, found by object name, and comparing
 * the result with the page's tree model and with the items held by the manager. Edits show up in
 * the tree at once but reach the manager only through apply(), so most tests look at both sides.
 * Before each test a fresh manager gets one auto-detected and one manual item, and a page object
 * is created without its widget. A test calls openPage() before it looks up a widget, a row or a
 * selection, because those helpers work on the widget that openPage() stores.
 */
#include <debugger/debuggeritem.h>
#include <debugger/debuggeritemmanager.h>
#include <debugger/debuggeroptionspage.h>

#include <utils/pathchooser.h>

#include "../../../testlib/kitenvironment.h"
#include "../../../testlib/messagelog.h"
#include "../../../testlib/requiretool.h"

#include <QFont>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

// The smart pointers are declared in the order they are filled, so even without cleanup() the page
// would be destroyed before the manager, and the manager before its environment and directory.
class tst_DebuggersPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void groupsAndRows();
    void buttonsAndEditability();
    void boldOnlyForNameOrPath_data();
    void boldOnlyForNameOrPath();
    void addNamesAgainstAppliedItems();
    void cancelDiscards();
    void applyTakesEditorTexts();
    void applyKeepsDetectionSource();
    void pathChangeProbes();
    void misuseIsSoft();

private:
    QWidget *openPage();
    // Group 0 holds the auto-detected items and group 1 the manual ones; row counts from 0 inside
    // the group.
    QModelIndex rowIndex(int group, int row) const;
    void select(int group, int row);
    template <class T> T *child(const char *name) const
    {
        // Needs openPage() first, since m_widget is null until then. A missing widget ends the
        // whole run through qFatal(), so callers use the result without a null check.
        T *w = m_widget->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no widget %s", name);
        return w;
    }
    // Reads the applied items, not what the page currently shows.
    static QStringList managerNames();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestLib::KitEnvironment> m_env;
    std::unique_ptr<DebuggerItemManager> m_manager;
    std::unique_ptr<DebuggerOptionsPage> m_page;
    // Borrowed from m_page and not deleted here. It is fetched again by each openPage() call,
    // because finish() ends the use of the earlier widget.
    QWidget *m_widget = nullptr;
    QVariant m_autoId;
    // Finds the manual item again by identity, which still works after a test has renamed it.
    QVariant m_manualId;
};

// Version and ABIs are filled in by hand, so the items look complete although their commands need
// not exist on the machine.
static DebuggerItem makeItem(const QString &name, const QString &command, bool autoDetected,
                             DebuggerEngineType type = GdbEngineType)
{
    DebuggerItem item;
    // Each call makes a new id, so two items built from the same arguments still count as
    // different debuggers.
    item.createId();
    item.setUnexpandedDisplayName(name);
    item.setCommand(Utils::FileName::fromString(command));
    item.setAutoDetected(autoDetected);
    item.setEngineType(type);
    item.setVersion(QLatin1String("12.1.0"));
    item.setAbis({ProjectExplorer::Abi::hostAbi()});
    return item;
}

void tst_DebuggersPage::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_env.reset(new TestLib::KitEnvironment(m_dir->path()));
    // Must exist before the static registerDebugger() calls below, which add to it.
    m_manager.reset(new DebuggerItemManager);
    m_autoId = DebuggerItemManager::registerDebugger(
        makeItem("System GDB", "/usr/bin/gdb", true));
    m_manualId = DebuggerItemManager::registerDebugger(
        makeItem("Mine", "/opt/mine/gdb", false));
    // The widget is not requested yet, so a test can still register further items and have them on
    // the page when it opens.
    m_page.reset(new DebuggerOptionsPage);
}

void tst_DebuggersPage::cleanup()
{
    // Teardown runs against the order of init(): the page goes while the manager still exists.
    m_page.reset();
    m_widget = nullptr;
    m_manager.reset();
    m_env.reset();
    m_dir.reset();
}

QWidget *tst_DebuggersPage::openPage()
{
    m_widget = m_page->widget();
    // The widget is sized but not shown. Tests therefore ask isHidden(), because isVisible() would
    // be false for every child here.
    m_widget->resize(800, 600);
    return m_widget;
}

QModelIndex tst_DebuggersPage::rowIndex(int group, int row) const
{
    QAbstractItemModel *model = child<QTreeView>("debuggerView")->model();
    // Goes through the group's index as parent. A row that does not exist gives an invalid index,
    // which cancelDiscards() uses to prove that a row is gone.
    return model->index(row, 0, model->index(group, 0));
}

void tst_DebuggersPage::select(int group, int row)
{
    // Changing the current index is what makes the page load the item into its editors, as a click
    // on the row would.
    child<QTreeView>("debuggerView")->setCurrentIndex(rowIndex(group, row));
}

QStringList tst_DebuggersPage::managerNames()
{
    QStringList names;
    for (const DebuggerItem &item : DebuggerItemManager::debuggers())
        names << item.unexpandedDisplayName();
    return names;
}

void tst_DebuggersPage::groupsAndRows()
{
    // Registered before the page opens so that it is part of the initial rows. NoEngineType is how
    // a failed probe looks in an item.
    DebuggerItemManager::registerDebugger(
        makeItem("Broken", "/opt/broken/gdb", false, NoEngineType));
    openPage();
    QAbstractItemModel *model = child<QTreeView>("debuggerView")->model();
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QLatin1String("Location"));
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(0, 0).data().toString(), QLatin1String("Auto-detected"));
    QCOMPARE(model->index(1, 0).data().toString(), QLatin1String("Manual"));
    // Enabled but not selectable: a group is a heading, not an item.
    QCOMPARE(model->flags(model->index(1, 0)), Qt::ItemIsEnabled);
    QCOMPARE(model->rowCount(model->index(0, 0)), 1);
    // "Mine" from init() comes first, then "Broken", which is why the latter is read as row 1
    // below.
    QCOMPARE(model->rowCount(model->index(1, 0)), 2);

    const QModelIndex gdb = rowIndex(0, 0);
    QCOMPARE(gdb.data().toString(), QLatin1String("System GDB"));
    QCOMPARE(gdb.sibling(0, 1).data().toString(), QLatin1String("/usr/bin/gdb"));
    QCOMPARE(gdb.sibling(0, 2).data().toString(), QLatin1String("GDB"));
    QVERIFY(gdb.data(Qt::DecorationRole).isNull());
    QVERIFY(gdb.data(Qt::ToolTipRole).toString().isEmpty());

    // A failed probe: error icon in the name column, the reason on every column.
    const QModelIndex broken = rowIndex(1, 1);
    QVERIFY(!broken.data(Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(broken.sibling(1, 1).data(Qt::DecorationRole).isNull());
    QCOMPARE(broken.sibling(1, 2).data(Qt::ToolTipRole).toString(),
             QLatin1String("Could not determine debugger type"));
    QCOMPARE(broken.sibling(1, 2).data().toString(), QLatin1String("Not recognized"));
}

void tst_DebuggersPage::buttonsAndEditability()
{
    openPage();
    auto clone = child<QPushButton>("cloneButton");
    auto remove = child<QPushButton>("removeButton");
    auto name = child<QLineEdit>("nameEdit");
    auto chooser = child<Utils::PathChooser>("pathChooser");
    // Nothing is current right after opening, so there is nothing to clone, remove or show.
    QVERIFY(!clone->isEnabled());
    QVERIFY(!remove->isEnabled());
    QVERIFY(child<QWidget>("debuggerDetails")->isHidden());

    struct Row { int group; bool removable; };
    // Going auto-detected, manual, auto-detected checks that the state switches in both
    // directions. It also leaves "System GDB" current for the text checks after the loop.
    for (const Row row : {Row{0, false}, Row{1, true}, Row{0, false}}) {
        select(row.group, 0);
        QVERIFY(!child<QWidget>("debuggerDetails")->isHidden());
        QVERIFY(clone->isEnabled());
        QCOMPARE(remove->isEnabled(), row.removable);
        QCOMPARE(name->isEnabled(), row.removable);
        QCOMPARE(chooser->isReadOnly(), !row.removable);
        // These three come from the probe and stay locked even for a manual item, whose name and
        // path can be edited.
        for (const char *fixed : {"typeEdit", "abisEdit", "versionEdit"})
            QVERIFY(!child<QLineEdit>(fixed)->isEnabled());
    }
    QCOMPARE(name->text(), QLatin1String("System GDB"));
    QCOMPARE(child<QLineEdit>("versionEdit")->text(), QLatin1String("12.1.0"));
    QCOMPARE(child<QLineEdit>("abisEdit")->text(), ProjectExplorer::Abi::hostAbi().toString());

    // A group row is no item.
    child<QTreeView>("debuggerView")->setCurrentIndex(
        child<QTreeView>("debuggerView")->model()->index(1, 0));
    // The last selected item must not stay the target of the buttons once a group heading is
    // current.
    QVERIFY(!clone->isEnabled());
    QVERIFY(!remove->isEnabled());
    QVERIFY(child<QWidget>("debuggerDetails")->isHidden());
}

void tst_DebuggersPage::boldOnlyForNameOrPath_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("bold");
    QTest::newRow("name") << "name" << true;
    // Bold means "differs from the applied item", not "was touched": going from "Mine" to
    // "Renamed" and back to "Mine" ends up plain.
    QTest::newRow("name typed back") << "name back" << false;
    QTest::newRow("path") << "path" << true;
    QTest::newRow("version") << "version" << false;
    QTest::newRow("abis") << "abis" << false;
    QTest::newRow("type") << "type" << false;
}

void tst_DebuggersPage::boldOnlyForNameOrPath()
{
    QFETCH(QString, field);
    QFETCH(bool, bold);
    openPage();
    // updateDebugger() belongs to the concrete model, not to the interface that the view returns.
    // Calling it directly changes one field at a time without the editors.
    auto model = static_cast<DebuggerItemModel *>(child<QTreeView>("debuggerView")->model());
    // A copy, so the changes below leave the applied item alone as the basis for comparison.
    DebuggerItem item = *DebuggerItemManager::findById(m_manualId);
    // Matches both "name" and "name back"; the second case continues in the next block.
    if (field.startsWith("name"))
        item.setUnexpandedDisplayName(QLatin1String("Renamed"));
    if (field == "name back") {
        // The row has to turn bold first, otherwise the plain font expected at the end would prove
        // nothing.
        model->updateDebugger(item);
        QVERIFY(rowIndex(1, 0).data(Qt::FontRole).value<QFont>().bold());
        item.setUnexpandedDisplayName(QLatin1String("Mine"));
    }
    if (field == "path")
        item.setCommand(Utils::FileName::fromString("/opt/other/gdb"));
    if (field == "version")
        item.setVersion(QLatin1String("13.0.0"));
    if (field == "abis")
        item.setAbis({});
    if (field == "type")
        item.setEngineType(LldbEngineType);
    model->updateDebugger(item);
    // The font applies to the whole row, whichever field was changed.
    for (int column = 0; column < 3; ++column)
        QCOMPARE(rowIndex(1, 0).sibling(0, column).data(Qt::FontRole).value<QFont>().bold(),
                 bold);
}

void tst_DebuggersPage::addNamesAgainstAppliedItems()
{
    openPage();
    auto add = child<QPushButton>("addButton");
    // Both clicks give the same name, because after the first one the new item exists only on the
    // page and the manager still knows just the two items from init().
    add->click();
    add->click();
    // Only applied items count for uniqueness.
    QCOMPARE(rowIndex(1, 1).data().toString(), QLatin1String("New Debugger"));
    QCOMPARE(rowIndex(1, 2).data().toString(), QLatin1String("New Debugger"));
    QVERIFY(rowIndex(1, 2).data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(child<QTreeView>("debuggerView")->currentIndex(), rowIndex(1, 2));
    QCOMPARE(child<QLineEdit>("nameEdit")->text(), QLatin1String("New Debugger"));
    QVERIFY(child<QPushButton>("removeButton")->isEnabled());

    m_page->apply();
    // Auto-detected items come first, then the manual ones in row order. Applying does not rename
    // duplicates.
    QCOMPARE(managerNames(), QStringList({"System GDB", "Mine", "New Debugger", "New Debugger"}));
    QVERIFY(!rowIndex(1, 2).data(Qt::FontRole).value<QFont>().bold());
    // The second new row is still current, so this renames row 2 and leaves row 1 as "New
    // Debugger".
    child<QLineEdit>("nameEdit")->setText(QLatin1String("New Debugger (1)"));
    m_page->apply();
    add->click();
    // The suffix is appended to the last candidate instead of being counted up: "New Debugger" is
    // taken, "New Debugger (1)" is taken too, so the result is "New Debugger (1) (1)".
    QCOMPARE(rowIndex(1, 3).data().toString(), QLatin1String("New Debugger (1) (1)"));

    // Removing selects the last manual row; with the group empty, none.
    child<QPushButton>("removeButton")->click();
    QCOMPARE(child<QTreeView>("debuggerView")->currentIndex(), rowIndex(1, 2));
    // Three manual rows are left, "Mine" and the two applied additions. Each removal makes another
    // one current, so no selection is needed in between.
    for (int i = 0; i < 3; ++i)
        child<QPushButton>("removeButton")->click();
    QVERIFY(!child<QTreeView>("debuggerView")->currentIndex().isValid());
    QVERIFY(!child<QPushButton>("removeButton")->isEnabled());
    m_page->apply();
    // The removals reach the manager only with this apply(); the auto-detected item is untouched.
    QCOMPARE(managerNames(), QStringList({"System GDB"}));
}

void tst_DebuggersPage::cancelDiscards()
{
    // A copy of the list taken before the page opens, to compare whole items and not just names.
    const QList<DebuggerItem> before = DebuggerItemManager::debuggers();
    openPage();
    select(1, 0);
    // Rename, remove and add are all left pending, so every kind of edit has to be dropped.
    child<QLineEdit>("nameEdit")->setText(QLatin1String("Renamed"));
    child<QPushButton>("removeButton")->click();
    child<QPushButton>("addButton")->click();
    m_page->finish(); // the dialog's Cancel
    QCOMPARE(DebuggerItemManager::debuggers(), before);

    openPage();
    // A reopened page starts from the manager again: the removed item is back under its old name
    // and the added one is gone.
    QCOMPARE(rowIndex(1, 0).data().toString(), QLatin1String("Mine"));
    QVERIFY(!rowIndex(1, 1).isValid());
}

void tst_DebuggersPage::applyTakesEditorTexts()
{
    openPage();
    select(1, 0);
    auto name = child<QLineEdit>("nameEdit");
    {
        // No change signal reaches the page.
        const QSignalBlocker blocker(name);
        name->setText(QLatin1String("Quiet"));
    }
    // The tree still has the old name, so apply() can learn the new one only by reading the editor
    // itself.
    QCOMPARE(rowIndex(1, 0).data().toString(), QLatin1String("Mine"));
    m_page->apply();
    const DebuggerItem *applied = DebuggerItemManager::findById(m_manualId);
    QVERIFY(applied);
    QCOMPARE(applied->unexpandedDisplayName(), QLatin1String("Quiet"));
    // The other fields make the same trip through the editors and must come back unchanged,
    // including the ABIs, which are shown as text.
    QCOMPARE(applied->command().toString(), QLatin1String("/opt/mine/gdb"));
    QCOMPARE(applied->abis(), QList<ProjectExplorer::Abi>{ProjectExplorer::Abi::hostAbi()});
    QCOMPARE(applied->version(), QLatin1String("12.1.0"));
    QCOMPARE(applied->engineType(), GdbEngineType);
    QVERIFY(!applied->isAutoDetected());

    // An item without ABIs stays without.
    child<QPushButton>("addButton")->click();
    m_page->apply();
    const DebuggerItem added = DebuggerItemManager::debuggers().last();
    QCOMPARE(added.unexpandedDisplayName(), QLatin1String("New Debugger"));
    // An empty ABI field has to be read back as an empty list, not as a list with one invalid
    // entry.
    QVERIFY(added.abis().isEmpty());
    QCOMPARE(added.engineType(), NoEngineType);
}

void tst_DebuggersPage::applyKeepsDetectionSource()
{
    // What another tool registered stays its own, whichever rows the page showed.
    DebuggerItem sdk = makeItem("SDK GDB", "/opt/sdk/gdb", true);
    // apply() rebuilds the current item from the editors, so the source has to be carried over
    // from the existing item.
    sdk.setAutoDetectionSource(QLatin1String("sdk.arm"));
    const QVariant sdkId = DebuggerItemManager::registerDebugger(sdk);
    DebuggerItem mine = *DebuggerItemManager::findById(m_manualId);
    mine.setAutoDetectionSource(QLatin1String("imported"));
    // Done before openPage(), so the page loads the item with its source already set.
    DebuggerItemManager::updateOrAddDebugger(mine);

    openPage();
    select(0, 1);
    QCOMPARE(child<QLineEdit>("nameEdit")->text(), QLatin1String("SDK GDB"));
    // First case: an auto-detected item is current and nothing was edited.
    m_page->apply();
    QCOMPARE(DebuggerItemManager::findById(sdkId)->autoDetectionSource(),
             QLatin1String("sdk.arm"));

    select(1, 0);
    child<QLineEdit>("nameEdit")->setText(QLatin1String("Renamed"));
    // Second case: a manual item with a real change, while the SDK item is not current.
    m_page->apply();
    const DebuggerItem *applied = DebuggerItemManager::findById(m_manualId);
    QCOMPARE(applied->unexpandedDisplayName(), QLatin1String("Renamed"));
    QCOMPARE(applied->autoDetectionSource(), QLatin1String("imported"));
    QCOMPARE(DebuggerItemManager::findById(sdkId)->autoDetectionSource(),
             QLatin1String("sdk.arm"));
}

void tst_DebuggersPage::pathChangeProbes()
{
    const QString gdb = QLatin1String("/usr/bin/gdb");
    // The values expected below come from running the real tool, so the test depends on it.
    VORTANE_REQUIRE_TOOL(QFileInfo(gdb).isExecutable(), "gdb");
    openPage();
    child<QPushButton>("addButton")->click();
    auto chooser = child<Utils::PathChooser>("pathChooser");

    chooser->setPath(gdb);
    // Checked without waiting: the probe has finished by the time setPath() returns.
    QCOMPARE(child<QLineEdit>("typeEdit")->text(), QLatin1String("GDB"));
    // Version and ABIs depend on the installed tool, so only their presence is checked.
    QVERIFY(!child<QLineEdit>("versionEdit")->text().isEmpty());
    QVERIFY(!child<QLineEdit>("abisEdit")->text().isEmpty());
    QCOMPARE(rowIndex(1, 1).sibling(1, 2).data().toString(), QLatin1String("GDB"));

    // Not an executable file: ABIs and version go, the type is unknown.
    chooser->setPath(m_dir->path());
    QCOMPARE(child<QLineEdit>("typeEdit")->text(), QLatin1String("Not recognized"));
    QVERIFY(child<QLineEdit>("versionEdit")->text().isEmpty());
    QVERIFY(child<QLineEdit>("abisEdit")->text().isEmpty());
    QVERIFY(!rowIndex(1, 1).data(Qt::DecorationRole).value<QIcon>().isNull());

    // A clone is probed and manual, even of an auto-detected item.
    select(0, 0);
    child<QPushButton>("cloneButton")->click();
    // Row 2 of the manual group, after "Mine" and the item added above.
    QCOMPARE(rowIndex(1, 2).data().toString(), QLatin1String("Clone of System GDB"));
    QCOMPARE(rowIndex(1, 2).sibling(2, 1).data().toString(), gdb);
    QCOMPARE(rowIndex(1, 2).sibling(2, 2).data().toString(), QLatin1String("GDB"));
    QVERIFY(child<QLineEdit>("nameEdit")->isEnabled());
}

void tst_DebuggersPage::misuseIsSoft()
{
    // Created before the first misuse so that it catches all three messages.
    TestLib::MessageLog log;
    m_page->apply(); // no widget yet
    openPage();
    auto model = static_cast<DebuggerItemModel *>(child<QTreeView>("debuggerView")->model());
    model->removeCurrentDebugger();
    // makeItem() gives this item a new id, so no row matches it.
    model->updateDebugger(makeItem("Stranger", "/opt/x/gdb", false));
    // One entry per call, in call order: apply() without a widget, removal without a current item,
    // update of an unknown item. Each call returns without changing anything.
    QCOMPARE(log.softAssertions(),
             QStringList({"m_configWidget", "m_currentTreeItem", "treeItem"}));
    QCOMPARE(DebuggerItemManager::debuggers().size(), 2);
}

// The test class is declared in a .cpp file, so its moc output has to be included below for the
// slots to be found.
QTEST_MAIN(tst_DebuggersPage)

#include "tst_debuggerspage.moc"
