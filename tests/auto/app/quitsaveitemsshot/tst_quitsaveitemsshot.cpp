/*
 * Runs the program in this process, modifies a document held by a fake editor and exits, so that
 * the save question appears. A handler set up before the exit records the dialog and declines to
 * save. Once the run has returned, the checks compare that record and confirm that the file on
 * disk kept its old text.
 */
#include "startup.h"

#include <testlib/fakeeditorkit.h>
#include <testlib/modalbox.h>
#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>

#include <extensionsystem/pluginmanager.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;

// Starts the whole program in this process with a pretend editor plugin,
// changes a document and quits: the save question lists the document.
class tst_QuitSaveItemsShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void quitWithModifiedDocumentAsksToSave();

private:
    QTemporaryDir m_root;
};

void tst_QuitSaveItemsShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

// Filled by the dialog handler. If no dialog appears, shown stays false and shotSize stays at its
// invalid default, which counts as empty.
struct SaveQuestionLook
{
    bool shown = false;
    QString title;
    QStringList listed;
    QSize shotSize;
};

void tst_QuitSaveItemsShot::quitWithModifiedDocumentAsksToSave()
{
    const QString settingsPath = m_root.filePath("settings");
    const QString shotPath = m_root.filePath("savequestion.png");
    const QString fileName = TestLib::writeEditorFile(QDir(m_root.path()), "changed.txt");
    QVERIFY(!fileName.isEmpty());
    // Declared outside the callbacks so that the factory outlives the run; the plugin manager is
    // only given the raw pointer.
    std::unique_ptr<TestLib::FakeEditorFactory> factory;
    SaveQuestionLook look;
    bool opened = false;

    const int exitCode = TestLib::runVortaneWith(
        "tst_quitsaveitemsshot", {"-settingspath", settingsPath}, [&] {
            factory = std::make_unique<TestLib::FakeEditorFactory>();
            PluginManager::addObject(factory.get());
            // Takes the factory out of the object pool while the program is closing, before the
            // unique_ptr deletes it at the end of the test.
            QObject::connect(ICore::instance(), &ICore::coreAboutToClose, qApp,
                             [&] { PluginManager::removeObject(factory.get()); });
            QObject::connect(ICore::instance(), &ICore::coreOpened, qApp, [&] {
                QTimer::singleShot(200, qApp, [&] {
                    // By id: the plain text editor also takes .txt files.
                    auto editor = static_cast<TestLib::FakeEditor *>(
                        EditorManager::openEditor(fileName, factory->id()));
                    // Stores whether the pointer is non-null, so a failed open shows up as its own
                    // check after the run.
                    opened = editor;
                    if (editor) {
                        // The new text differs from what is on disk, so the last check can tell
                        // whether quitting wrote it.
                        editor->fakeDocument()->contents = "edited\n";
                        editor->fakeDocument()->setModified(true);
                    }
                    // Must be registered before the exit is triggered, because the modal question
                    // holds up the quit until it is answered.
                    TestLib::onNextModalDialog([&](QDialog *dialog) {
                        look.shown = true;
                        look.title = dialog->windowTitle();
                        if (auto tree = dialog->findChild<QTreeWidget *>()) {
                            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                                look.listed << tree->topLevelItem(i)->text(0);
                        }
                        // Grabbed before a button is clicked, as the click closes the dialog.
                        const QPixmap shot = dialog->grab();
                        look.shotSize = shot.size();
                        shot.save(shotPath);
                        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
                            // The mnemonic marker is stripped first, so the match does not depend
                            // on which letter carries it. The return keeps reject() below from
                            // running as well.
                            if (TestLib::withoutMnemonic(button->text()) == "Do not Save")
                                return button->click();
                        }
                        // Reached only when no button has that text; the dialog is still closed
                        // rather than left waiting.
                        dialog->reject();
                    });
                    ActionManager::command("Vortane.Exit")->action()->trigger();
                });
            });
            // Ends a stuck run with code 2, which the exit code check reports.
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Save question picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QVERIFY(opened);
    QVERIFY(look.shown);
    QCOMPARE(look.title, QString("Save Changes"));
    QCOMPARE(look.listed, QStringList{"changed.txt"});
    QVERIFY(!look.shotSize.isEmpty());
    QVERIFY(QFile::exists(shotPath));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // "edited\n" here would mean that the document was saved despite the answer given.
    QCOMPARE(file.readAll(), QByteArray("contents\n"));
}

QTEST_APPLESS_MAIN(tst_QuitSaveItemsShot)

#include "tst_quitsaveitemsshot.moc"
