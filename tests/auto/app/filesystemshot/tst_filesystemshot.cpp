/*
 * Runs the whole program, opens a file from the "File System" side bar and then checks the
 * settings that the program wrote. Before the start the test puts a file and a folder where the
 * side bar begins. After the core has opened, lookAtSideBar shows the bar, polls until the file is
 * listed, double-clicks it and calls done, which exits the program. The SideBarLook and the
 * settings file are read only after the run.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <projectexplorer/foldernavigationwidget.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/modemanager.h>

#include <utils/elidinglabel.h>
#include <utils/pathchooser.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Core;
using ProjectExplorer::Internal::FolderNavigationWidget;

// Starts the whole program, shows the "File System" side bar through its
// shortcut in the documents folder, double-clicks a file there and exits.
class tst_FileSystemShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sideBarOpensAFile();

private:
    QTemporaryDir m_root;
};

void tst_FileSystemShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

// title is the text of the bar's label and rows the names listed, sorted. openedFile stays empty
// if no document was current after the double click.
struct SideBarLook
{
    QString shortcut;
    bool shown = false;
    QString directory;
    QString title;
    QStringList rows;
    QString openedFile;
};

// Looks only at the rows directly below the list's root index, which is the folder shown. Gives an
// invalid index if the name is not there, which the caller takes as "not listed yet".
static QModelIndex rowNamed(QListView *list, const QString &name)
{
    QAbstractItemModel *model = list->model();
    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, list->rootIndex());
        if (index.data().toString() == name)
            return index;
    }
    return QModelIndex();
}

// done has to be called on each way out, since it ends the program; a path without it would run
// into the 30 second timeout. The function can return before the work is finished, as the rest
// happens in the timer.
static void lookAtSideBar(SideBarLook *look, const QString &shotPath,
                          const std::function<void()> &done)
{
    ModeManager::activateMode("Edit");
    Command *command = ActionManager::command("Vortane.Sidebar.File System");
    if (!command) {
        done();
        return;
    }
    look->shortcut = command->keySequence().toString();
    command->action()->trigger();
    // Handles the events caused by showing the side bar before the widget is looked up.
    QCoreApplication::processEvents();
    QWidget *window = ICore::mainWindow();
    auto widget = window->findChild<FolderNavigationWidget *>();
    if (!widget) {
        done();
        return;
    }
    look->shown = widget->isVisible();
    look->directory = widget->currentDirectory();
    look->title = widget->findChild<Utils::ElidingLabel *>()->text();
    auto list = widget->findChild<QListView *>();
    // The file system model lists in the background.
    auto poll = new QTimer(qApp);
    // Shared because the lambda holds copies, which it may not change; the count lives outside it.
    auto tries = std::make_shared<int>(0);
    // Capturing by value copies done and shotPath themselves, though they came as references, so
    // they stay usable after this function has returned.
    QObject::connect(poll, &QTimer::timeout, qApp, [=] {
        const QModelIndex notes = rowNamed(list, "notes.txt");
        // Only failed lookups are counted. The hundredth one, after about 5 seconds at 50 ms each,
        // goes on without the file, so that the rows and a picture are still noted.
        if (!notes.isValid() && ++*tries < 100)
            return;
        // The timer is sending its signal right now, so it must not be deleted directly.
        poll->deleteLater();
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
            look->rows << list->model()->index(row, 0, list->rootIndex()).data().toString();
        // Makes the comparison independent of the order in which the model lists the names.
        look->rows.sort();
        if (notes.isValid()) {
            // visualRect is only useful for clicking when the row is in view.
            list->scrollTo(notes);
            const QRect rect = list->visualRect(notes);
            // A widget double click event comes after the press of the first click.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        }
        if (IDocument *document = EditorManager::currentDocument())
            look->openedFile = document->filePath().toString();
        window->grab().save(shotPath);
        done();
    });
    poll->start(50);
}

void tst_FileSystemShot::sideBarOpensAFile()
{
    const QString settingsPath = m_root.filePath("settings");
    const QString shotPath = m_root.filePath("filesystem.png");
    const QString documents = Utils::PathChooser::homePath();
    QVERIFY(QDir().mkpath(documents));
    const QString notes = documents + "/notes.txt";
    QFile file(notes);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("notes\n");
    // The object lives on through the run, so the file is closed by hand to write the text out
    // first.
    file.close();
    QVERIFY(QDir(documents).mkpath("letters"));
    SideBarLook look;

    const int exitCode = TestLib::runVortaneWith(
        "tst_filesystemshot", {"-settingspath", settingsPath}, [&] {
            QObject::connect(ICore::instance(), &ICore::coreOpened, qApp, [&] {
                QTimer::singleShot(200, qApp, [&] {
                    lookAtSideBar(&look, shotPath, [] {
                        ActionManager::command("Vortane.Exit")->action()->trigger();
                    });
                });
            });
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "File System picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QCOMPARE(look.shortcut, QKeySequence("Alt+Y").toString());
    QVERIFY(look.shown);
    QCOMPARE(look.directory, QDir::cleanPath(documents));
    QCOMPARE(look.title, QFileInfo(documents).fileName());
    QCOMPARE(look.rows, QStringList({"..", "letters", "notes.txt"}));
    QCOMPARE(look.openedFile, notes);

    // Read after the program has ended, when its settings have been written.
    QSettings settings(settingsPath + "/SkelbProject/Vortane.ini", QSettings::IniFormat);
    QStringList keys;
    for (const QString &key : settings.allKeys()) {
        if (key.startsWith("FolderNavigationWidget."))
            keys << key;
    }
    keys.sort();
    // Compares the complete list, so a further key with this prefix also fails the test.
    QCOMPARE(keys, QStringList({"FolderNavigationWidget.0.HiddenFilesFilter",
                                "FolderNavigationWidget.0.SyncWithEditor"}));
    QCOMPARE(settings.value("FolderNavigationWidget.0.HiddenFilesFilter").toBool(), false);
    QCOMPARE(settings.value("FolderNavigationWidget.0.SyncWithEditor").toBool(), true);
}

QTEST_APPLESS_MAIN(tst_FileSystemShot)

#include "tst_filesystemshot.moc"
