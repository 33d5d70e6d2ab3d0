#include <testlib/insidevortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <debugger/unstartedappwatcherdialog.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QtTest>

namespace {

QString shotPath(const QString &name)
{
    // Beside the test program, in the build tree, for a person to look at.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name);
}

QStringList labelTexts(QWidget *widget)
{
    QStringList texts;
    for (QLabel *label : widget->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

QAction *commandAction(const char *id)
{
    Core::Command *command = Core::ActionManager::command(Core::Id(id));
    return command ? command->action() : nullptr;
}

// The watcher is not modal: a window of its own beside the main window.
Debugger::Internal::UnstartedAppWatcherDialog *visibleWatcher()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto dialog = qobject_cast<Debugger::Internal::UnstartedAppWatcherDialog *>(widget);
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

// What a user sees of starting and attaching in the running program: the
// start dialog with its recent starts and the watcher for a program that is
// not started yet.
class tst_DebuggerStartShot : public QObject
{
    Q_OBJECT

private slots:
    void startDialog();
    void unstartedApplicationWatcher();
};

void tst_DebuggerStartShot::startDialog()
{
    QAction *action = commandAction("Debugger.StartAndDebugApplication");
    QVERIFY(action);
    QString title;
    QStringList labels;
    bool saved = false;
    QTimer watcher;
    watcher.setInterval(10);
    connect(&watcher, &QTimer::timeout, this, [&] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        watcher.stop();
        title = dialog->windowTitle();
        labels = labelTexts(dialog);
        saved = dialog->grab().save(shotPath("debuggerstart.png"));
        dialog->reject();
    });
    watcher.start();
    action->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!title.isEmpty(), 10000);
    QCOMPARE(title, QString("Start Debugger"));
    QVERIFY2(labels.contains("&Recent:"), qPrintable(labels.join('|')));
    QVERIFY(saved);
    qInfo().noquote() << "Start dialog picture:" << shotPath("debuggerstart.png");
}

void tst_DebuggerStartShot::unstartedApplicationWatcher()
{
    QAction *action = commandAction("Debugger.AttachToUnstartedProcess");
    QVERIFY(action);
    action->trigger();
    Debugger::Internal::UnstartedAppWatcherDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = visibleWatcher()) != nullptr);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QString("Attach to Process Not Yet Started"));
    QVERIFY(dialog->grab().save(shotPath("debuggerunstarted.png")));
    dialog->close();
    qInfo().noquote() << "Watcher picture:" << shotPath("debuggerunstarted.png");
}

int main(int argc, char **argv)
{
    tst_DebuggerStartShot test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_debuggerstartshot.moc"
