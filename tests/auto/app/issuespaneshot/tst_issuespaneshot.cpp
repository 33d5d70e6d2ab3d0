/*
 * Runs the whole program in this process, feeds three issues to the Issues pane and checks its
 * rows, tool bar and filters. Once the core has opened, lookAtIssues fills a PaneLook from the
 * live widgets, saves a picture and then has lookAtSessionRoundTrip switch sessions. The widgets
 * are read while the program runs, and the test compares the copied values after it has exited. A
 * step that can't go on returns early and leaves defaults behind that the later checks reject.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/icore.h>
#include <core/ioutputpane.h>
#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/taskhub.h>
#include <projectexplorer/taskmodel.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace ProjectExplorer;

namespace {

// Plain copies of what the pane showed, so they stay usable after the program and its widgets are
// gone. The defaults are values the checks don't accept, such as -1 rows.
struct PaneLook
{
    bool commandRegistered = false;
    bool paneShown = false;
    QStringList toolTips;
    int rows = -1;
    int currentRow = -1;
    int currentHeight = 0;
    int otherHeight = 0;
    QStringList descriptions;
    // Shown rows after each session step: filtered, other session, filtered one again.
    QList<int> sessionRows;
    // Starts as true, the value the test rejects, so a round trip that stops half way can't pass
    // as a restored filter.
    bool warningsCheckedAfterReload = true;
};

// Finds the pane by its shown name among the registered output panes, so it needs the plugins to
// be loaded. Gives null if no pane has that name.
Core::IOutputPane *issuesPane()
{
    for (Core::IOutputPane *pane : ExtensionSystem::PluginManager::objectsOfType<Core::IOutputPane>()) {
        if (pane->displayName() == "Issues")
            return pane;
    }
    return nullptr;
}

// The tool tip is the sole key. Null means either that no widget carries it or that the first one
// that does is no QToolButton.
QToolButton *toolButton(Core::IOutputPane *pane, const QString &toolTip)
{
    for (QWidget *widget : pane->toolBarWidgets()) {
        if (widget->toolTip() == toolTip)
            return qobject_cast<QToolButton *>(widget);
    }
    return nullptr;
}

// Hides warnings and the category, saves the session, goes to another
// session and back: the filters come back with the first session.
void lookAtSessionRoundTrip(Core::IOutputPane *pane, QAbstractItemView *view, PaneLook *look)
{
    QToolButton *warnings = toolButton(pane, "Show Warnings");
    QToolButton *categories = toolButton(pane, "Filter by categories");
    // Returning here leaves sessionRows empty, which the comparison with {2, 3, 2} reports.
    if (!warnings || !categories || !categories->menu())
        return;
    // Switches warnings off: of the two errors and one warning, two rows stay.
    warnings->click();
    look->sessionRows << view->model()->rowCount();
    // The save comes first, while warnings are hidden, so that the state is stored with the first
    // session before the second one is loaded.
    if (!SessionManager::save() || !SessionManager::createSession("second")
            || !SessionManager::loadSession("second")) {
        return;
    }
    // Shows warnings again, giving three rows in the second session. Without this change the
    // filter would still be off on return, and the test could not tell a restored filter from one
    // that was never touched.
    warnings->click();
    look->sessionRows << view->model()->rowCount();
    if (!SessionManager::loadSession("default"))
        return;
    // Two rows again, because loading the session has put the hidden warnings back without a
    // click.
    look->sessionRows << view->model()->rowCount();
    look->warningsCheckedAfterReload = warnings->isChecked();
}

// Adds three issues through the hub, shows the pane with the error selected
// and takes a picture.
PaneLook lookAtIssues(const QString &goneFile, const QString &shotPath)
{
    PaneLook look;
    look.commandRegistered = Core::ActionManager::command("Vortane.Pane.Issues") != nullptr;
    Core::IOutputPane *pane = issuesPane();
    if (!pane)
        return look;
    for (QWidget *widget : pane->toolBarWidgets())
        look.toolTips << widget->toolTip();

    // The category comes before the tasks, which refer to it by its id.
    TaskHub::addCategory("IssuesShot.Category", "Compile");
    // Three lines of text on purpose: this task becomes row 0 and is selected, and its height is
    // later compared with that of a one-line row.
    TaskHub::addTask(Task::Error, "expected ';' before '}' token\n"
                                  "    in expansion of macro 'CHECK'\n"
                                  "    required from here",
                     "IssuesShot.Category", Utils::FileName::fromString("/src/main.cpp"), 12);
    TaskHub::addTask(Task::Warning, "unused variable 'count'", "IssuesShot.Category",
                     Utils::FileName::fromString("/src/util.cpp"), 40);
    TaskHub::addTask(Task::Error, "no such file or folder", "IssuesShot.Category",
                     Utils::FileName::fromString(goneFile), 3);
    Core::ICore::mainWindow()->resize(1000, 1000);
    pane->popup(Core::IOutputPane::ModeSwitch | Core::IOutputPane::EnsureSizeHint);

    auto view = qobject_cast<QAbstractItemView *>(pane->outputWidget(nullptr));
    if (!view)
        return look;
    QAbstractItemModel *model = view->model();
    // Makes the error current before the wait, so its row has taken on its selected height when
    // the rectangles are read.
    view->setCurrentIndex(model->index(0, 0));
    // Runs the event loop so that the popup, the resize and the selection take effect before sizes
    // and picture are taken.
    QTest::qWait(200);

    look.paneShown = view->isVisible();
    look.rows = model->rowCount();
    look.currentRow = view->currentIndex().row();
    look.currentHeight = view->visualRect(model->index(0, 0)).height();
    look.otherHeight = view->visualRect(model->index(1, 0)).height();
    for (int row = 0; row < model->rowCount(); ++row)
        look.descriptions << model->index(row, 0).data(Internal::TaskModel::DescriptionRole).toString();
    view->grab().save(shotPath);
    // Comes last because it changes the filters and so the rows; the counts, heights and picture
    // above belong to the unfiltered list.
    lookAtSessionRoundTrip(pane, view, &look);
    return look;
}

} // namespace

// Starts the whole program in this process and looks at the Issues pane.
class tst_IssuesPaneShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void testIssuesPane();

private:
    QTemporaryDir m_root;
};

void tst_IssuesPaneShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_IssuesPaneShot::testIssuesPane()
{
    const QString shotPath = m_root.filePath("issues.png");
    // The file existed once; the task outlives it.
    const QString goneFile = m_root.filePath("gone.cpp");
    {
        // Creating the file and removing it again gives a path in an existing folder that is
        // certain to name no file.
        QFile file(goneFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::remove(goneFile));

    PaneLook look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_issuespaneshot", {"-settingspath", m_root.filePath("settings")}, [&] {
            // Waits for the core to open and then another 200 ms, so the look happens in a running
            // event loop with the main window up. exit(0) ends that loop, and its code becomes the
            // one compared below.
            QObject::connect(Core::ICore::instance(), &Core::ICore::coreOpened, qApp, [&] {
                QTimer::singleShot(200, qApp, [&] {
                    look = lookAtIssues(goneFile, shotPath);
                    QCoreApplication::exit(0);
                });
            });
            // Ends a run that hangs before or during the look; code 2 then fails the first
            // comparison.
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Issues pane picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QVERIFY(look.commandRegistered);
    QCOMPARE(look.toolTips, QStringList({"Show Warnings", "Filter by categories"}));
    QVERIFY(look.paneShown);
    // Must stay ahead of the access to descriptions.at(1), which needs at least two rows.
    QCOMPARE(look.rows, 3);
    QCOMPARE(look.currentRow, 0);
    // The selected error shows its three lines, the others one.
    QVERIFY2(look.currentHeight > 2 * look.otherHeight,
             qPrintable(QString("%1 %2").arg(look.currentHeight).arg(look.otherHeight)));
    QCOMPARE(look.descriptions.at(1), QString("unused variable 'count'"));
    QVERIFY(QFileInfo::exists(shotPath));
    // Warnings hidden, shown in the second session, hidden again by the reload.
    QCOMPARE(look.sessionRows, QList<int>({2, 3, 2}));
    QVERIFY(!look.warningsCheckedAfterReload);
}

QTEST_APPLESS_MAIN(tst_IssuesPaneShot)

#include "tst_issuespaneshot.moc"
