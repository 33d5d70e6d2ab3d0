/*
 * Starts the program in this process with a fake editor factory registered, switches to Edit mode
 * and records how the empty editor view looks. It then drops a file of unknown type on that view
 * and catches the message box that refuses it. The steps are chained by timers after coreOpened
 * and end with the program's own exit command, and the checks run on the recorded values once the
 * program has ended.
 */
#include "startup.h"

#include <testlib/fakeeditorkit.h>
#include <testlib/modalbox.h>
#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editortoolbar.h>
#include <core/editormanager/editormanager_p.h>
#include <core/editormanager/editorview.h>
#include <core/icore.h>
#include <core/imode.h>
#include <core/modemanager.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/dropsupport.h>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;

// Starts the whole program in this process with a pretend editor plugin,
// looks at the Edit mode and drops a file that no editor takes.
class tst_EditorAreaShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editModeShowsEmptyViewAndRefusesUnknownDrop();

private:
    QTemporaryDir m_root;
};

void tst_EditorAreaShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

// The defaults are chosen to fail the checks, so a run that ends before the look is taken cannot
// pass.
struct EditModeLook
{
    QString mode;
    bool viewShown = false;
    bool toolBarShown = false;
    int toolBarHeight = 0;
    QSize shotSize;
};

static void dropFile(QWidget *target, const QString &path)
{
    // The data can live on the stack because sendEvent() delivers each event before it returns.
    Utils::DropMimeData data;
    data.addFile(path);
    // The application delivers a drop only to the widget that took the drag's entry.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

void tst_EditorAreaShot::editModeShowsEmptyViewAndRefusesUnknownDrop()
{
    const QString settingsPath = m_root.filePath("settings");
    const QString shotPath = m_root.filePath("editmode.png");
    const QString dropped = m_root.filePath("blob.nbunknown");
    {
        QFile file(dropped);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given explicitly because the bytes start with a zero; without it
        // QByteArray would stop there and be empty. The zero and the other non-text bytes, with an
        // unknown suffix, lead to the "application/octet-stream" named in the expected message.
        file.write(QByteArray("\x00\x01\x02\x03\xff\xfe", 6));
    }
    // Declared outside the callback so that createdCount can still be read after the program has
    // ended.
    std::unique_ptr<TestLib::FakeEditorFactory> factory;
    EditModeLook look;
    QSharedPointer<TestLib::ModalBoxSeen> box;

    const int exitCode = TestLib::runVortaneWith(
        // Without the binary editor, which takes any file.
        "tst_editorareashot", {"-settingspath", settingsPath, "-noload", "BinEditor"}, [&] {
            factory = std::make_unique<TestLib::FakeEditorFactory>();
            PluginManager::addObject(factory.get());
            // The plugin manager does not own the factory, so it is taken out again as the program
            // closes and the unique_ptr deletes it later.
            QObject::connect(ICore::instance(), &ICore::coreAboutToClose, qApp,
                             [&] { PluginManager::removeObject(factory.get()); });
            QObject::connect(ICore::instance(), &ICore::coreOpened, qApp, [&] {
                QTimer::singleShot(200, qApp, [&] {
                    QWidget *window = ICore::mainWindow();
                    ModeManager::activateMode("Edit");
                    // Handles the events the mode switch has queued, so that visibility and
                    // heights are read from a finished layout.
                    QCoreApplication::processEvents();
                    IMode *mode = ModeManager::currentMode();
                    look.mode = mode ? mode->id().toString() : QString();
                    Internal::EditorView *view = Internal::EditorManagerPrivate::currentEditorView();
                    if (view) {
                        // The view has to sit in the main window itself; a visible view in a
                        // separate editor window would not count.
                        look.viewShown = view->isVisible() && view->window() == window;
                        look.toolBarShown = view->toolBar()->isVisible();
                        look.toolBarHeight = view->toolBar()->height();
                    }
                    const QPixmap shot = window->grab();
                    look.shotSize = shot.size();
                    shot.save(shotPath);

                    if (view) {
                        // Armed before the drop, so that the box is answered when it appears. If
                        // there was no view, the pointer stays null and the check on it fails.
                        box = TestLib::pressOnNextModalBox({"OK"});
                        dropFile(view, dropped);
                    }
                    // The dropped files arrive 100 ms later; their message box
                    // runs its own loop before the exit is handled.
                    QTimer::singleShot(400, qApp, [] {
                        // Leaving through the command takes the normal way out, on which
                        // coreAboutToClose removes the factory.
                        ActionManager::command("Vortane.Exit")->action()->trigger();
                    });
                });
            });
            // A run that has not ended after 30 seconds stops with code 2, which the comparison
            // with 0 reports.
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Edit mode picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QCOMPARE(look.mode, QString("Edit"));
    QVERIFY(look.viewShown);
    QVERIFY(look.toolBarShown);
    QVERIFY(look.toolBarHeight > 0);
    // Nothing here resizes the window, so this is the size the program opens with on an empty
    // settings folder.
    QCOMPARE(look.shotSize, QSize(1008, 700));
    QVERIFY(box);
    QVERIFY(box->shown);
    QCOMPARE(box->windowTitle, QString("File Error"));
    QCOMPARE(box->text, QString("Could not open \"%1\": Cannot open files of type \"%2\".")
                            .arg(QDir::toNativeSeparators(dropped), "application/octet-stream"));
    // The refusal came before any editor was made: the fake factory was not asked for one.
    QCOMPARE(factory->createdCount, 0);
}

QTEST_APPLESS_MAIN(tst_EditorAreaShot)

#include "tst_editorareashot.moc"
