/*
 * Runs the whole program with a fake editor factory in the object pool, opens three files, returns
 * to the second and triggers the side bar command for the list of open documents. What the list
 * then shows is copied into a ListLook and compared after the program has ended. The factory
 * belongs to the test function and outlives the run, but it leaves the pool as soon as the core is
 * about to close.
 */
#include "startup.h"

#include <testlib/fakeeditorkit.h>
#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/openeditorsview.h>
#include <core/icore.h>
#include <core/modemanager.h>

#include <extensionsystem/pluginmanager.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;

// Starts the whole program with a pretend editor plugin, opens three files
// and shows the side bar's list of open documents through its shortcut.
class tst_OpenDocumentsShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sideBarListsOpenDocuments();

private:
    QTemporaryDir m_root;
};

void tst_OpenDocumentsShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

// The defaults are values the test rejects, so an early return from lookAtList() shows up as a
// failed check.
struct ListLook
{
    QString shortcut;
    bool listShown = false;
    bool inMainWindow = false;
    QString title;
    QStringList rows;
    int selectedRow = -1;
    QSize shotSize;
};

static ListLook lookAtList(const QString &shotPath)
{
    ListLook look;
    // The mode switch is finished, pending events included, before the command is triggered.
    ModeManager::activateMode("Edit");
    QCoreApplication::processEvents();
    Command *command = ActionManager::command("Vortane.Sidebar.Open Documents");
    if (!command)
        return look;
    look.shortcut = command->keySequence().toString();
    command->action()->trigger();
    QCoreApplication::processEvents();

    QWidget *window = ICore::mainWindow();
    auto list = window->findChild<Internal::OpenEditorsWidget *>();
    if (!list)
        return look;
    look.listShown = list->isVisible();
    // A dock or dialog can be a child of the main window and still be a window of its own, so
    // finding the list is not enough.
    look.inMainWindow = list->window() == window;
    look.title = list->windowTitle();
    QAbstractItemModel *model = list->model();
    for (int row = 0; row < model->rowCount(); ++row)
        look.rows << model->index(row, 0).data().toString();
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    // None or several selected rows both give -1, which no valid row equals.
    look.selectedRow = selected.size() == 1 ? selected.first().row() : -1;

    const QPixmap shot = list->grab();
    look.shotSize = shot.size();
    window->grab().save(shotPath);
    return look;
}

void tst_OpenDocumentsShot::sideBarListsOpenDocuments()
{
    const QString settingsPath = m_root.filePath("settings");
    const QString shotPath = m_root.filePath("opendocuments.png");
    const QDir files(m_root.path());
    // Written and opened in the order main, alpha, zeta. The expected rows start with alpha, so a
    // list in opening order would fail.
    const QStringList paths = {TestLib::writeEditorFile(files, "main.cpp.txt"),
                               TestLib::writeEditorFile(files, "alpha.txt"),
                               TestLib::writeEditorFile(files, "zeta.txt")};
    // An empty path among the results counts as a file that could not be written.
    QVERIFY(!paths.contains(QString()));
    std::unique_ptr<TestLib::FakeEditorFactory> factory;
    ListLook look;

    const int exitCode = TestLib::runVortaneWith(
        "tst_opendocumentsshot", {"-settingspath", settingsPath}, [&] {
            factory = std::make_unique<TestLib::FakeEditorFactory>();
            PluginManager::addObject(factory.get());
            // The pool must let go of the factory while the program can still react; the object
            // itself lives until the test function returns.
            QObject::connect(ICore::instance(), &ICore::coreAboutToClose, qApp,
                             [&] { PluginManager::removeObject(factory.get()); });
            QObject::connect(ICore::instance(), &ICore::coreOpened, qApp, [&] {
                QTimer::singleShot(200, qApp, [&] {
                    for (const QString &path : paths)
                        EditorManager::openEditor(path);
                    // Makes alpha.txt current again. It must not add a fourth row, and as
                    // alpha.txt sorts first, the selected row has to be 0.
                    EditorManager::openEditor(paths.at(1));
                    look = lookAtList(shotPath);
                    ActionManager::command("Vortane.Exit")->action()->trigger();
                });
            });
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Open documents picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QCOMPARE(look.shortcut, QKeySequence("Alt+O").toString());
    QVERIFY(look.listShown);
    QVERIFY(look.inMainWindow);
    QCOMPARE(look.title, QString("Open Documents"));
    QCOMPARE(look.rows, QStringList({"alpha.txt", "main.cpp.txt", "zeta.txt"}));
    QCOMPARE(look.selectedRow, 0);
    QVERIFY(look.shotSize.width() > 0 && look.shotSize.height() > 0);
}

QTEST_APPLESS_MAIN(tst_OpenDocumentsShot)

#include "tst_opendocumentsshot.moc"
