/*
 * Drives an ExecuteFilter by accepting command lines and compares the text of the message pane
 * with the expected start, output and outcome lines. Each test gets a new filter, message manager
 * and host widget, while the plugin manager, action manager and macro variables last for the whole
 * run. The later tests steer the kill question, the queue behind a running command and the timer
 * that starts the next one. They arm a handler for the modal box before accepting the command that
 * opens it, because the box is answered inside that call.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/ioutputpane.h>
#include <core/locator/executefilter.h>
#include <core/messagemanager.h>
#include <core/outputwindow.h>

#include <extensionsystem/pluginmanager.h>

#include <testlib/modalbox.h>
#include <testlib/requiretool.h>
#include <testlib/shownplaintext.h>

#include <utils/macroexpander.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;

class tst_ExecuteFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void commandOutputAndOutcome_data();
    void commandOutputAndOutcome();
    void missingExecutable();
    void runsInDocumentOrProjectFolder_data();
    void runsInDocumentOrProjectFolder();
    void nextCommandWaitsForTheTimer();
    void splitCharacterDecodesWhole();
    void history_data();
    void history();
    void commandWhileRunningAsks_data();
    void commandWhileRunningAsks();
    void runningCommandChangesWhileAsking_data();
    void runningCommandChangesWhileAsking();
    void commandBetweenTwoCommands();

private:
    QString messages() const;
    void run(const QString &commandLine);
    QStringList completions(const QString &text);
    // Looks the process up among the filter's children; the result is null if there is none, so
    // callers check it before use.
    QProcess *process() const { return m_filter->findChild<QProcess *>(); }

    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<ActionManager> m_actionManager;
    // Handed to the output pane as the parent for its widget.
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<MessageManager> m_messageManager;
    std::unique_ptr<ExecuteFilter> m_filter;
    // Both folders are read when a macro is expanded, so a test sets them before it runs a
    // command.
    QString m_documentPath;
    QString m_projectPath;
};

void tst_ExecuteFilter::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // Fixes the locale codec, so that the non-ASCII output in splitCharacterDecodesWhole does not
    // depend on the machine's locale.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    m_pluginManager.reset(new PluginManager);
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_actionManager.reset(new ActionManager);
    // The variables are registered once, but the lambdas read the members at each expansion, so
    // every test can supply its own folders.
    Utils::globalMacroExpander()->registerVariable("CurrentDocument:Path", "Test document folder",
                                                   [this] { return m_documentPath; });
    Utils::globalMacroExpander()->registerVariable("CurrentProject:Path", "Test project folder",
                                                   [this] { return m_projectPath; });
}

void tst_ExecuteFilter::cleanupTestCase()
{
    // Reverse order of creation: the action manager goes while the plugin manager still exists.
    m_actionManager.reset();
    m_pluginManager.reset();
}

void tst_ExecuteFilter::init()
{
    m_host.reset(new QWidget);
    m_messageManager.reset(new MessageManager);
    MessageManager::init();
    m_filter.reset(new ExecuteFilter);
    m_documentPath.clear();
    m_projectPath.clear();
}

void tst_ExecuteFilter::cleanup()
{
    // Reverse order of init: the filter goes first, while the message manager it reports to still
    // exists, and the host widget goes last.
    m_filter.reset();
    m_messageManager.reset();
    m_host.reset();
}

QString tst_ExecuteFilter::messages() const
{
    const QList<IOutputPane *> panes = PluginManager::objectsOfType<IOutputPane>();
    // The pane is found through the plugin manager's object pool. With no pane or several, the
    // returned text matches no expectation, so the comparison fails readably instead of crashing
    // on first().
    if (panes.size() != 1)
        return "no pane";
    return qobject_cast<OutputWindow *>(panes.first()->outputWidget(m_host.get()))
        ->toPlainText();
}

void tst_ExecuteFilter::run(const QString &commandLine)
{
    // The command line travels as the entry's display name, the same field that completions reads
    // back.
    LocatorFilterEntry entry(m_filter.get(), commandLine, QVariant());
    m_filter->accept(entry);
}

QStringList tst_ExecuteFilter::completions(const QString &text)
{
    QFutureInterface<LocatorFilterEntry> future;
    QStringList names;
    // Calls the filter directly in this thread, so the result is complete on return and needs no
    // waiting.
    for (const LocatorFilterEntry &entry : m_filter->matchesFor(future, text))
        names.append(entry.displayName);
    return names;
}

void tst_ExecuteFilter::commandOutputAndOutcome_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");
    // The blanks around the typed command are gone from both messages, and the output stands on a
    // line of its own between them.
    QTest::newRow("echo") << " echo hi "
                          << "Starting command \"echo hi\".\nhi\nCommand \"echo hi\" finished.";
    // The quotes group the words for echo, so both inner blanks survive in the output, while the
    // messages show the command with its quotes.
    QTest::newRow("quoted-inner-blanks-kept")
        << "echo \"a  b\""
        << "Starting command \"echo \"a  b\"\".\na  b\nCommand \"echo \"a  b\"\" finished.";
    // A non-zero exit code is enough for the outcome to read "failed", and without output no empty
    // line appears between the messages.
    QTest::newRow("false") << "false" << "Starting command \"false\".\nCommand \"false\" failed.";
}

void tst_ExecuteFilter::commandOutputAndOutcome()
{
    QFETCH(QString, command);
    QFETCH(QString, expected);
    run(command);
    QTRY_COMPARE(messages(), expected);
}

void tst_ExecuteFilter::missingExecutable()
{
    run("nosuchtool --flag");
    // Compared without waiting: the failure is reported before accept returns. The message names
    // the program alone, not its arguments.
    QCOMPARE(messages(), QString("Could not find executable for \"nosuchtool\"."));
}

void tst_ExecuteFilter::runsInDocumentOrProjectFolder_data()
{
    QTest::addColumn<QString>("documentFolder");
    QTest::addColumn<QString>("projectFolder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("document") << "doc" << "project" << "doc";
    // With an empty document folder the project folder is used; the row above shows that the
    // document wins when both are set.
    QTest::newRow("no-document-project") << "" << "project" << "project";
}

void tst_ExecuteFilter::runsInDocumentOrProjectFolder()
{
    QFETCH(QString, documentFolder);
    QFETCH(QString, projectFolder);
    QFETCH(QString, expected);
    const QDir dir(m_dir.path());
    for (const QString &name : {documentFolder, projectFolder}) {
        if (!name.isEmpty())
            QVERIFY(dir.mkpath(name));
    }
    m_documentPath = documentFolder.isEmpty() ? QString() : dir.filePath(documentFolder);
    m_projectPath = dir.filePath(projectFolder);
    run("pwd");
    QTRY_VERIFY(messages().endsWith("finished."));
    QCOMPARE(messages().split('\n').value(1), QDir(dir.filePath(expected)).canonicalPath());
}

void tst_ExecuteFilter::splitCharacterDecodesWhole()
{
    // Octal 303 and 244 are the bytes C3 A4, the UTF-8 form of one letter. The pause makes them
    // arrive in separate reads, so decoding each read on its own would give two broken characters
    // instead of one.
    run("sh -c \"printf '\\303'; sleep 0.3; printf '\\244\\n'\"");
    QTRY_VERIFY(messages().endsWith("finished."));
    QCOMPARE(messages().split('\n').value(1), QString::fromUtf8("\xc3\xa4"));
}

// Programs that do not exist fail at once, so the history fills without waiting.
void tst_ExecuteFilter::history_data()
{
    QTest::addColumn<QStringList>("accepted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // The command accepted last comes first.
    QTest::newRow("empty-text-lists-history")
        << QStringList({"nosuch a", "nosuch b"}) << "" << QStringList({"nosuch b", "nosuch a"});
    // The typed text leads even though it was never accepted. Then come the items that begin with
    // it, newest first, and last the rest: "other" is newer than "nosuch x" but does not begin
    // with "no".
    QTest::newRow("text-first-then-begins-then-others")
        << QStringList({"nosuch x", "other", "nosuch y"}) << "no"
        << QStringList({"no", "nosuch y", "nosuch x", "other"});
    // The typed text equals a history item, so it is listed once, at the top.
    QTest::newRow("equal-item-not-repeated")
        << QStringList({"nosuch x", "other"}) << "other" << QStringList({"other", "nosuch x"});
    // The third command repeats the first, so the history holds two items rather than three, with
    // the repeated one in front.
    QTest::newRow("accepted-again-moves-to-front")
        << QStringList({"nosuch a", "nosuch b", "nosuch a"}) << ""
        << QStringList({"nosuch a", "nosuch b"});
    QTest::newRow("upper-case-text-case-sensitive")
        << QStringList({"nosuch x", "Nosuch y"}) << "N"
        << QStringList({"N", "Nosuch y", "nosuch x"});
}

void tst_ExecuteFilter::history()
{
    QFETCH(QStringList, accepted);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    for (const QString &command : accepted)
        run(command);
    QCOMPARE(completions(text), expected);
}

void tst_ExecuteFilter::commandWhileRunningAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("expected");
    // The sleep is far longer than the wait in the test, so this row can pass only if the process
    // is really killed. A killed command counts as failed.
    QTest::newRow("yes-kills")
        << "Yes" << "sleep 30"
        << "Starting command \"sleep 30\".\nCommand \"sleep 30\" failed.\n"
           "Starting command \"echo second\".\nsecond\nCommand \"echo second\" finished.";
    // The second command is kept and starts only after the first has ended by itself.
    QTest::newRow("no-waits")
        << "No" << "sleep 0.3"
        << "Starting command \"sleep 0.3\".\nCommand \"sleep 0.3\" finished.\n"
           "Starting command \"echo second\".\nsecond\nCommand \"echo second\" finished.";
    // Cancel drops the second command and leaves the first one running to its normal end.
    QTest::newRow("cancel-runs-nothing")
        << "Cancel" << "sleep 0.3"
        << "Starting command \"sleep 0.3\".\nCommand \"sleep 0.3\" finished.";
    // The markup is a variable that env sets; the box shows the command as typed.
    const QString markup = "env '<b>x</b>=1' sleep 0.3";
    QTest::newRow("markup-in-command")
        << "Cancel" << markup
        << QString("Starting command \"%1\".\nCommand \"%1\" finished.").arg(markup);
}

void tst_ExecuteFilter::commandWhileRunningAsks()
{
    QFETCH(QString, answer);
    QFETCH(QString, first);
    QFETCH(QString, expected);
    run(first);
    // The start line alone shows that the first command has not ended yet; otherwise no question
    // would be asked below.
    QCOMPARE(messages(), QString("Starting command \"%1\".").arg(first));
    // Has to be armed before the second command is accepted, because the question opens and is
    // answered within that call.
    const auto seen = TestLib::pressOnNextModalBox({answer});
    run("echo second");
    QVERIFY(seen->shown);
    QCOMPARE(seen->windowTitle, QString("Kill Previous Process?"));
    QCOMPARE(seen->text, QString("Previous command is still running (\"%1\").\n"
                                 "Do you want to kill it?").arg(first));
    // Renders the text in the box's own format and expects it unchanged. If the command's markup
    // were interpreted, the <b> tags would vanish from the rendered text.
    QCOMPARE(TestLib::shownPlainText(seen->text, seen->textFormat).text, seen->text);
    QTRY_VERIFY(messages().endsWith(expected.split('\n').last()));
    // Longer than the 500 ms of the run timer, so a command started too much, such as a cancelled
    // one, would show up in the comparison below.
    QTest::qWait(700);
    QCOMPARE(messages(), expected);
    // The command enters the history whatever the answer was, even after Cancel.
    QCOMPARE(completions("").first(), QString("echo second"));
}

// Runs once, on the next emission of the signal, after the slots connected before it.
template <typename Signal, typename Function>
static void onNext(QProcess *process, Signal signal, Function function)
{
    // The lambda needs its own connection to disconnect it, but that exists only once connect has
    // returned. The shared object is captured first and filled in afterwards, and it lives as long
    // as the lambda.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(process, signal, [connection, function] {
        // Disconnects before the call, so that a further emission caused by the function cannot
        // run it again.
        QObject::disconnect(*connection);
        function();
    });
}

// The next queued command is started by the run timer, not by the finished handler itself.
void tst_ExecuteFilter::nextCommandWaitsForTheTimer()
{
    // The first command ends only once the second is queued.
    const QString go = m_dir.filePath("go");
    // Polls for a file that the test creates later, so the first command cannot end early on a
    // slow machine.
    run(QString("sh -c \"while [ ! -e '%1' ]; do sleep 0.05; done\"").arg(go));
    const auto seen = TestLib::pressOnNextModalBox({"No"});
    run("echo second");
    QVERIFY(seen->shown);
    QProcess *running = process();
    QVERIFY(running);
    // Creating the file ends the loop of the first command; the temporary QFile closes it at once.
    QVERIFY(QFile(go).open(QIODevice::WriteOnly));
    // Direct children only, so that a timer deeper in the object tree is not taken for the run
    // timer.
    QTimer *timer = m_filter->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(timer);
    bool checked = false;
    onNext(running, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), [&] {
        // Queued, so the checks run after all slots of the finished signal are done and the event
        // loop is back in control. By then the timer must be running and the second command not
        // yet started.
        QMetaObject::invokeMethod(this, [&] {
            QVERIFY(timer->isActive());
            QCOMPARE(timer->interval(), 500);
            QCOMPARE(running->state(), QProcess::NotRunning);
            QVERIFY(!messages().contains("Starting command \"echo second\""));
            checked = true;
        }, Qt::QueuedConnection);
    });
    QTRY_VERIFY_WITH_TIMEOUT(messages().endsWith("Command \"echo second\" finished."), 15000);
    // A failed check inside the lambda leaves only the lambda, and this flag then stays false. It
    // also catches the case that the lambda never ran.
    QVERIFY(checked);
}

// Presses the button with the given text, compared without its mnemonic mark, so that "&Yes"
// matches "Yes". If no button matches, the dialog is rejected, because an open one would block the
// test.
static void clickButton(QDialog *dialog, const QString &text)
{
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (TestLib::withoutMnemonic(button->text()) == text) {
            button->click();
            return;
        }
    }
    dialog->reject();
}

// The kill question runs its own event loop: the command it asks about can
// end, and the next queued one start, before it is answered.
void tst_ExecuteFilter::runningCommandChangesWhileAsking_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("queued"); // waits behind the first before the question
    QTest::addColumn<bool>("answerOnStart"); // else once the first has finished
    QTest::addColumn<QString>("expected");
    QTest::newRow("no-after-it-ended")
        << "No" << QString() << false
        << "Starting command \"sleep 1\".\nCommand \"sleep 1\" finished.\n"
           "Starting command \"echo last\".\nlast\nCommand \"echo last\" finished.";
    // Yes comes too late to kill anything: the first command has already finished, and the new one
    // runs as usual.
    QTest::newRow("yes-after-it-ended")
        << "Yes" << QString() << false
        << "Starting command \"sleep 1\".\nCommand \"sleep 1\" finished.\n"
           "Starting command \"echo last\".\nlast\nCommand \"echo last\" finished.";
    // The question was about "sleep 1", but "sleep 2" is running when Yes is pressed. The answer
    // must not hit that other command, so it finishes instead of failing.
    QTest::newRow("yes-after-the-next-started-keeps-it")
        << "Yes" << "sleep 2" << true
        << "Starting command \"sleep 1\".\nCommand \"sleep 1\" finished.\n"
           "Starting command \"sleep 2\".\nCommand \"sleep 2\" finished.\n"
           "Starting command \"echo last\".\nlast\nCommand \"echo last\" finished.";
}

void tst_ExecuteFilter::runningCommandChangesWhileAsking()
{
    QFETCH(QString, answer);
    QFETCH(QString, queued);
    QFETCH(bool, answerOnStart);
    QFETCH(QString, expected);
    run("sleep 1");
    // This first question is answered No at once, which puts the command in the queue behind
    // "sleep 1".
    if (!queued.isEmpty()) {
        const auto seen = TestLib::pressOnNextModalBox({"No"});
        run(queued);
        QVERIFY(seen->shown);
    }
    QProcess *running = process();
    QVERIFY(running);
    // Shared and captured by value, as the handler could still be called after a failed check has
    // left this function.
    const auto shown = std::make_shared<bool>(false);
    TestLib::onNextModalDialog([shown, running, answer, answerOnStart](QDialog *dialog) {
        *shown = true;
        const auto press = [dialog, answer] { clickButton(dialog, answer); };
        // The filter uses one process object for successive commands, so its next started signal
        // belongs to the queued command. Without a queued command the answer waits for the end; if
        // the process has already stopped, no finished signal would follow and the button is
        // pressed directly.
        if (answerOnStart)
            onNext(running, &QProcess::started, press);
        else if (running->state() == QProcess::NotRunning)
            press();
        else
            onNext(running, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), press);
    });
    run("echo last");
    QVERIFY(*shown);
    // In the longest row the sleeps take 1 s and 2 s, with 0.5 s of timer before each following
    // start. That makes 4 s, too close to the usual limit of 5 s.
    QTRY_VERIFY_WITH_TIMEOUT(messages().endsWith(expected.split('\n').last()), 15000);
    QTest::qWait(700);
    QCOMPARE(messages(), expected);
}

// A command accepted after one ended and before the next starts waits its
// turn: the next one starts once, when its time comes, and is not started
// again while it runs.
void tst_ExecuteFilter::commandBetweenTwoCommands()
{
    run("sleep 0.3");
    const auto seen = TestLib::pressOnNextModalBox({"No"});
    run("sleep 1");
    QVERIFY(seen->shown);
    QProcess *running = process();
    QVERIFY(running);
    bool accepted = false;
    // Connected after the filter's own slot, so the filter has already dealt with the end of the
    // first command when the third is accepted. The process is idle but "sleep 1" is still queued.
    onNext(running, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), [&] {
        QCOMPARE(running->state(), QProcess::NotRunning);
        run("echo third");
        accepted = true;
    });
    // The third command neither overtakes "sleep 1" nor causes it to be started twice, which would
    // show as a repeated start line.
    const QString expected
        = "Starting command \"sleep 0.3\".\nCommand \"sleep 0.3\" finished.\n"
          "Starting command \"sleep 1\".\nCommand \"sleep 1\" finished.\n"
          "Starting command \"echo third\".\nthird\nCommand \"echo third\" finished.";
    QTRY_VERIFY_WITH_TIMEOUT(messages().endsWith(expected.split('\n').last()), 15000);
    QVERIFY(accepted);
    QTest::qWait(700);
    QCOMPARE(messages(), expected);
}

QTEST_MAIN(tst_ExecuteFilter)

#include "tst_executefilter.moc"
