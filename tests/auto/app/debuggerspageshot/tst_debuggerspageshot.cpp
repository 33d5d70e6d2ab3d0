/*
 * Registers one manual debugger with a missing command and one auto-detected debugger, then visits
 * two pages of the options dialog in the running program. The Debuggers page must tell the two
 * kinds apart and drop an added row on Cancel; the Kits page must explain the chosen debugger's
 * state in the kit's tool tip. Both visits go through onPage and fill structs that are checked
 * after the program ends. Registration has to come first, because both pages are expected to list
 * these items.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <core/icore.h>
#include <debugger/debuggeritem.h>
#include <debugger/debuggeritemmanager.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace Core;
using namespace Debugger;

namespace {

// The name contains markup, so it shows whether lists and combo boxes pass it on unchanged.
const char brokenName[] = "Broken <b>Debugger</b>";
const char brokenCommand[] = "/nonexistent/gdb";

struct PageLook
{
    QStringList autoRows;
    QStringList manualRows;
    QStringList boldRows;
    // These flags start opposite to the expected values, so a page that was never examined fails
    // the test.
    bool autoRemovable = true;
    bool autoNameEditable = true;
    bool manualRemovable = false;
    QString manualPath;
    QString shotPath;
};

struct KitLook
{
    QStringList entries;
    QString toolTipBefore;
    QString toolTipAfter;
    QString shotPath;
};

QTreeView *viewWithHeader(QWidget *dialog, const QString &secondHeader)
{
    for (QTreeView *view : dialog->findChildren<QTreeView *>()) {
        // Several pages have a tree that begins with "Auto-detected"; the second column's header
        // tells them apart. An empty secondHeader accepts the first visible one.
        if (view->isVisible() && view->model()
                && view->model()->index(0, 0).data().toString() == "Auto-detected"
                && (secondHeader.isEmpty()
                    || view->model()->headerData(1, Qt::Horizontal).toString() == secondHeader))
            return view;
    }
    return nullptr;
}

QStringList groupRows(QAbstractItemModel *model, int group, QStringList *bold = nullptr)
{
    QStringList rows;
    const QModelIndex parent = model->index(group, 0);
    // Group 0 is auto-detected and group 1 manual. With bold given, the names drawn in a bold font
    // are also collected there.
    for (int i = 0; i < model->rowCount(parent); ++i) {
        const QModelIndex index = model->index(i, 0, parent);
        rows << index.data().toString();
        if (bold && index.data(Qt::FontRole).value<QFont>().bold())
            *bold << index.data().toString();
    }
    return rows;
}

void onPage(const char *page, const std::function<void(QDialog *)> &act)
{
    // The action is copied into the timer, so it does not depend on the caller's temporary
    // function object. If no dialog is active after 300 ms, nothing is run.
    QTimer::singleShot(300, qApp, [act] {
        if (auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            act(dialog);
    });
    ICore::showOptionsDialog(page);
}

void lookAtDebuggersPage(PageLook *look)
{
    onPage("N.ProjectExplorer.DebuggerOptions", [look](QDialog *dialog) {
        QTreeView *view = viewWithHeader(dialog, "Location");
        if (!view) {
            dialog->reject();
            return;
        }
        QAbstractItemModel *model = view->model();
        // Other pages of the dialog have buttons of the same names.
        QWidget *page = view->parentWidget();
        auto remove = page->findChild<QPushButton *>("removeButton");
        auto name = page->findChild<QLineEdit *>("nameEdit");
        look->autoRows = groupRows(model, 0);
        if (!look->autoRows.isEmpty()) {
            // The inner index is the group, the outer one its first child. Making it current is
            // what lets the buttons and the name field show the state for that row.
            view->setCurrentIndex(model->index(0, 0, model->index(0, 0)));
            look->autoRemovable = remove->isEnabled();
            look->autoNameEditable = name->isEnabled();
        }
        // The first manual row is the broken debugger, the only manual one registered by the test.
        // Its state and path are read before Add brings in a second row.
        view->setCurrentIndex(model->index(0, 0, model->index(1, 0)));
        look->manualRemovable = remove->isEnabled();
        look->manualPath = model->index(0, 1, model->index(1, 0)).data().toString();
        page->findChild<QPushButton *>("addButton")->click();
        // Taken after the click: both manual rows are listed, but only the new one, not yet
        // applied, should be bold.
        look->manualRows = groupRows(model, 1, &look->boldRows);
        // The picture has to be taken before Cancel closes the page.
        dialog->grab().save(look->shotPath);
        // Cancel: the added row must not reach the manager.
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    });
}

void lookAtKitRow(KitLook *look)
{
    onPage("D.ProjectExplorer.KitsOptions", [look](QDialog *dialog) {
        QTreeView *view = viewWithHeader(dialog, QString());
        if (!view) {
            dialog->reject();
            return;
        }
        QAbstractItemModel *model = view->model();
        // The Desktop kit is expected as the first child of the manual group.
        const QModelIndex desktop = model->index(0, 0, model->index(1, 0));
        // Sets both the selection and the current index, so the page shows this kit whichever of
        // the two it follows.
        view->selectionModel()->select(desktop, QItemSelectionModel::ClearAndSelect
                                                    | QItemSelectionModel::Rows);
        view->setCurrentIndex(desktop);
        QComboBox *debuggers = nullptr;
        for (QComboBox *combo : dialog->findChildren<QComboBox *>()) {
            // Found by its full tool tip, because the kit page has other visible combo boxes too.
            if (combo->isVisible() && combo->toolTip() == "The debugger to use for this kit.")
                debuggers = combo;
        }
        if (!debuggers) {
            dialog->reject();
            return;
        }
        for (int i = 0; i < debuggers->count(); ++i)
            look->entries << debuggers->itemText(i);
        // Entry 0 is "None". The tool tip is read for it first and then for the broken debugger,
        // so the two texts show the effect of the choice alone.
        debuggers->setCurrentIndex(0);
        look->toolTipBefore = desktop.data(Qt::ToolTipRole).toString();
        debuggers->setCurrentIndex(debuggers->findText(QLatin1String(brokenName)));
        look->toolTipAfter = desktop.data(Qt::ToolTipRole).toString();
        dialog->grab().save(look->shotPath);
        // Drops the changed debugger, so the kit stays as it was.
        dialog->reject();
    });
}

} // namespace

// Starts the whole program in this process and looks at the Debuggers page
// and at the Debugger row of the Desktop kit.
class tst_DebuggersPageShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageAndKitRow();

private:
    QTemporaryDir m_root;
};

void tst_DebuggersPageShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_DebuggersPageShot::pageAndKitRow()
{
    PageLook page;
    page.shotPath = m_root.filePath("debuggerspage.png");
    KitLook kit;
    kit.shotPath = m_root.filePath("debuggerkitrow.png");
    int debuggersBefore = -1;
    int debuggersAfter = -1;

    const int exitCode = TestLib::runVortaneUntilOpened(
        "tst_debuggerspageshot", m_root.filePath("settings"), [&] {
            // Left without the auto-detected flag, so it belongs to the manual group, where it can
            // be removed.
            DebuggerItem broken;
            broken.createId();
            broken.setUnexpandedDisplayName(QLatin1String(brokenName));
            broken.setCommand(Utils::FileName::fromString(QLatin1String(brokenCommand)));
            broken.setEngineType(GdbEngineType);
            broken.setVersion(QLatin1String("12.1"));
            DebuggerItemManager::registerDebugger(broken);
            DebuggerItem system;
            system.createId();
            system.setUnexpandedDisplayName(QLatin1String("System GDB"));
            system.setCommand(Utils::FileName::fromString(QLatin1String("/usr/bin/gdb")));
            system.setEngineType(GdbEngineType);
            // This flag alone puts the item into the other group, whose entries can be neither
            // removed nor renamed.
            system.setAutoDetected(true);
            DebuggerItemManager::registerDebugger(system);
            // Counted after both registrations, so a different number later can only come from the
            // visit to the page.
            debuggersBefore = DebuggerItemManager::debuggers().size();
            lookAtDebuggersPage(&page);
            debuggersAfter = DebuggerItemManager::debuggers().size();
            lookAtKitRow(&kit);
        });

    qInfo().noquote() << "Debuggers page picture:" << page.shotPath;
    qInfo().noquote() << "Kit row picture:" << kit.shotPath;
    QCOMPARE(exitCode, 0);
    QVERIFY(QFileInfo::exists(page.shotPath));
    QVERIFY(QFileInfo::exists(kit.shotPath));

    // Existing row first, added row last, and the name with its markup untouched.
    QCOMPARE(page.manualRows, QStringList({brokenName, "New Debugger"}));
    QCOMPARE(page.boldRows, QStringList({"New Debugger"}));
    QCOMPARE(page.manualPath, QLatin1String(brokenCommand));
    QVERIFY(page.manualRemovable);
    QVERIFY2(page.autoRows.contains("System GDB"), qPrintable(page.autoRows.join(',')));
    QVERIFY(!page.autoRemovable);
    QVERIFY(!page.autoNameEditable);
    // Equal numbers show that the cancelled "New Debugger" did not reach the manager.
    QCOMPARE(debuggersAfter, debuggersBefore);

    // value(0) gives an empty string for an empty list, so a combo box that was not found fails
    // here instead of stopping the test run.
    QCOMPARE(kit.entries.value(0), QLatin1String("None"));
    QVERIFY2(kit.entries.contains(brokenName), qPrintable(kit.entries.join(',')));
    QVERIFY2(kit.toolTipBefore.contains("No debugger set up."), qPrintable(kit.toolTipBefore));
    // The name is shown as given, the path escaped inside the issue.
    const QString notFound = QString("Debugger &quot;%1&quot; not found.").arg(brokenCommand);
    QVERIFY2(kit.toolTipAfter.contains(notFound), qPrintable(kit.toolTipAfter));
    // The two issues exclude each other: a debugger that is set but missing must not also be
    // reported as not set up.
    QVERIFY2(!kit.toolTipAfter.contains("No debugger set up."), qPrintable(kit.toolTipAfter));
}

// The started program brings its own application object, so this main makes none.
QTEST_APPLESS_MAIN(tst_DebuggersPageShot)

#include "tst_debuggerspageshot.moc"
