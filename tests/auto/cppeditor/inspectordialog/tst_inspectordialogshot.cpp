/*
 * Runs the whole program inside the test process on a small source file, opens the inspector
 * through its command and saves a picture of it. The test function writes the file and schedules
 * lookAtInspector for after start-up; that function only records what it sees in a Look, and the
 * checks follow once the program has exited. initTestCase must come first, as it points settings,
 * runtime and temporary files at a folder of the test's own.
 */
#include "startup.h"

#include <cppeditor/cppcodemodelinspectordialog.h>
#include <cppeditor/cppeditorwidget.h>

#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <texteditor/basetexteditor.h>

#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Its single include cannot be resolved but is still counted, hence "&Includes (1)" below.
const char sample[] = "#include \"missing.h\"\n"
                      "\n"
                      "class Shape\n"
                      "{\n"
                      "public:\n"
                      "    int area() const { return 0; }\n"
                      "};\n";

// What the inspector showed over the whole program.
struct Look
{
    // Empty when each step was reached; otherwise names the step that stopped the look, and later
    // fields keep their defaults.
    QString failure;
    QString shot;
    QStringList chooserItems;
    int chosen = -1;
    QString includesTab;
    int dialogs = 0;
    bool closed = false;
};

// Keeps the event loop running between checks, without which parsing and deletion could not
// progress. The condition is tested before the deadline, so it gets at least one try.
bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// Returns a failure text because the Qt Test check macros return without a value and do not fit
// here. The caller can then still shut the program down.
Look lookAtInspector(const QString &shotPath)
{
    Look look;
    auto editor = TextEditor::BaseTextEditor::currentTextEditor();
    auto widget = editor ? qobject_cast<CppEditor::Internal::CppEditorWidget *>(
                               editor->editorWidget())
                         : nullptr;
    if (!widget) {
        look.failure = "no C++ editor";
        return look;
    }
    if (!waitFor([widget] { return widget->isSemanticInfoValidExceptLocalUses(); }, 60000)) {
        look.failure = "the editor was not parsed";
        return look;
    }

    QAction *inspect = Core::ActionManager::command("CppEditor.InspectCppCodeModel")->action();
    inspect->trigger();
    inspect->trigger();
    const auto dialogs = Core::ICore::mainWindow()
                             ->findChildren<CppEditor::Internal::CppCodeModelInspectorDialog *>();
    look.dialogs = dialogs.size();
    if (dialogs.isEmpty()) {
        look.failure = "no inspector";
        return look;
    }
    // Clears itself when the dialog is deleted; the wait at the end watches a copy of it.
    QPointer<QDialog> dialog = dialogs.first();
    if (!QTest::qWaitForWindowExposed(dialog)) {
        look.failure = "the inspector was not shown";
        return look;
    }
    const auto chooser = dialog->findChild<QComboBox *>("snapshotSelector");
    for (int i = 0; i < chooser->count(); ++i)
        look.chooserItems << chooser->itemText(i);
    look.chosen = chooser->currentIndex();
    look.includesTab = dialog->findChild<QTabWidget *>("docTab")->tabText(1);
    // An empty path tells the test that the picture could not be saved.
    look.shot = dialog->grab().save(shotPath) ? shotPath : QString();

    dialog->close();
    look.closed = waitFor([dialog] { return dialog.isNull(); }, 10000);
    return look;
}

} // namespace

// Starts the whole program on a C++ file and opens the code-model
// inspector from its command.
class tst_InspectorDialogShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void inspectorOverTheWholeProgram();

private:
    QTemporaryDir m_root;
};

void tst_InspectorDialogShot::initTestCase()
{
    // Comes before the program starts, so that standard paths it looks up are already the test
    // ones.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
    // The inspection logs stay private to the test.
    QVERIFY(QDir().mkpath(m_root.filePath("tmp")));
    qputenv("TMPDIR", m_root.filePath("tmp").toLocal8Bit());
}

void tst_InspectorDialogShot::inspectorOverTheWholeProgram()
{
    const QString fileName = m_root.filePath("a.cpp");
    {
        // The inner block closes the file, and so writes it out, before the program opens it.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sample);
    }
    Look look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_inspectordialogshot", {"-settingspath", m_root.filePath("settings"), fileName}, [&] {
            TestLib::afterStartUp(200, [&] {
                look = lookAtInspector(m_root.filePath("inspector.png"));
                Core::EditorManager::closeAllEditors(false);
                Core::ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            // Ends a hung run with code 2, which fails the exit code check. The waits in
            // lookAtInspector add up to about 75 seconds at most, well within the 120.
            QTimer::singleShot(120000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "inspector picture:" << look.shot;
    // Exit code and failure text come first, as they explain any mismatch in the fields below.
    QCOMPARE(exitCode, 0);
    QVERIFY2(look.failure.isEmpty(), qPrintable(look.failure));
    QCOMPARE(look.dialogs, 1);
    QVERIFY(!look.shot.isEmpty());
    QCOMPARE(look.chooserItems.size(), 4);
    QVERIFY(look.chooserItems.first().startsWith("Global/Indexing Snapshot ("));
    QCOMPARE(look.chosen, 1);
    QCOMPARE(look.includesTab, QString("&Includes (1)"));
    QVERIFY(look.closed);
    // One log for the one refresh.
    QCOMPARE(QDir(m_root.filePath("tmp"))
                 .entryList({"orb-codemodelinspection_*.txt"}, QDir::Files).size(), 1);
}

// Creates no application object, since the program started by the test brings its own and only one
// may exist.
QTEST_APPLESS_MAIN(tst_InspectorDialogShot)

#include "tst_inspectordialogshot.moc"
