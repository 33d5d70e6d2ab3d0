/*
 * Starts a helper program through LocalApplicationRunControl and checks the messages, signals,
 * process handle and stop dialog that come back. The kits are set up once for the whole run, while
 * init() and cleanup() give every test row a fresh project and target. A test either lets the
 * factory build the run control from a HelperRunConfiguration, or constructs one without a
 * configuration and sets the command by hand. Messages and the signal spies are attached before
 * start(), since they record only what is sent while they are connected. The helper is a separate
 * process, so the tests that launch it keep the event loop turning until finished arrives.
 */
#include <projectexplorer/localapplicationrunconfiguration.h>
#include <projectexplorer/localapplicationruncontrol.h>
#include <projectexplorer/localenvironmentaspect.h>
#include <projectexplorer/target.h>

#include <testlib/fakeproject.h>
#include <testlib/kitenvironment.h>

#include <utils/outputformatter.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;

namespace {

// Upper bound for each wait. The waits return as soon as their condition holds, so a passing run
// does not spend this time.
const int timeoutMs = 10000;
const char NORMAL_RUN[] = "RunConfiguration.NormalRunMode";

// The argument string picks what the helper does: "exit3" ends with code 3, "abort" crashes, "env"
// and "cwd" print what the process received, and "sleep" keeps it running until it is stopped.
class HelperRunConfiguration : public LocalApplicationRunConfiguration
{
public:
    HelperRunConfiguration(Target *target, const QString &arguments)
        : LocalApplicationRunConfiguration(target, "Test.Helper"), m_arguments(arguments)
    {
        // Markup characters in the name let promptToStop() check the escaping: the dialog has to
        // show "&lt;b&gt;Helper&lt;/b&gt;", not a bold word.
        setDisplayName("<b>Helper</b>");
        addExtraAspect(new LocalEnvironmentAspect(this));
        addExtraAspects();
        // Looks the aspect up by type, so it must come after the aspect was added above.
        // takesAspectEnvironment() expects the helper to see this value.
        extraAspect<LocalEnvironmentAspect>()->setUserEnvironmentChanges(
            {Utils::EnvironmentItem("FOO", "from aspect")});
    }

    QWidget *createConfigurationWidget() override { return nullptr; }
    QString executable() const override { return RUN_HELPER; }
    ApplicationLauncher::Mode runMode() const override { return ApplicationLauncher::Gui; }
    QString workingDirectory() const override { return QDir::tempPath(); }
    QString commandLineArguments() const override { return m_arguments; }
    Utils::OutputFormatter *createOutputFormatter() const override
    {
        auto formatter = new Utils::OutputFormatter;
        // A recognisable name, so that reportsStartAndEnd() can tell this formatter from one the
        // run control might supply itself.
        formatter->setObjectName("helper formatter");
        return formatter;
    }

private:
    QString m_arguments;
};

// Derives from RunConfiguration directly, which gives canRun() a configuration that is not a local
// application.
class PlainRunConfiguration : public RunConfiguration
{
public:
    explicit PlainRunConfiguration(Target *target) : RunConfiguration(target, "Test.Plain") {}
    QWidget *createConfigurationWidget() override { return nullptr; }
};

// Records what a run control appends, with its format. The connected lambda stores the address of
// this object, so it has to stay in place for as long as the run control may still send messages.
struct Messages
{
    explicit Messages(RunControl *rc)
    {
        // A message whose sender argument is another run control gets a "(foreign) " prefix, which
        // makes the exact text comparisons in the tests fail.
        QObject::connect(rc, QOverload<RunControl *, const QString &, Utils::OutputFormat>::of(
                                 &RunControl::appendMessage),
                         [this, rc](RunControl *sender, const QString &text,
                                    Utils::OutputFormat format) {
                             // The pane tells runs apart by this argument.
                             list.append({sender == rc ? text : "(foreign) " + text, format});
                         });
    }
    // What the program wrote to its standard output, in order.
    QString standardOutput() const
    {
        // A process's output can arrive in pieces: "FOO=from" and " aspect\n" join to the same
        // text as a single message. Other formats, such as that of the "Starting" line, are left
        // out.
        QString out;
        for (const auto &message : list) {
            if (message.second == Utils::StandardOutputInline)
                out += message.first;
        }
        return out;
    }
    // The helper's first line: it runs its own code, so a stop reaches it, not the fork.
    bool waitForReady() const
    {
        // qWaitFor() processes events between checks, which is how new messages get into the list
        // during the wait. The result is false if no message contains "ready" in time, so callers
        // must verify it.
        return QTest::qWaitFor([this] {
            for (const auto &message : list) {
                if (message.first.contains("ready"))
                    return true;
            }
            return false;
        }, timeoutMs);
    }

    QList<QPair<QString, Utils::OutputFormat>> list;
};

} // namespace

// Qt Test calls the private slots by name. A slot ending in _data fills the table for the test it
// is named after, and init() and cleanup() run around each row.
class tst_LocalApplicationRunControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void canRun();
    void missingExecutable_data();
    void missingExecutable();
    void reportsStartAndEnd_data();
    void reportsStartAndEnd();
    void pathWithPlaceholders_data();
    void pathWithPlaceholders();
    void takesAspectEnvironment();
    void takesWorkingDirectory();
    void processHandle();
    void withoutRunConfiguration();
    void promptToStop_data();
    void promptToStop();

private:
    // Declared before m_environment, which is given its path, so the directory is destroyed after
    // it.
    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::KitEnvironment> m_environment;
    Internal::LocalApplicationRunControlFactory m_factory;
    // Both are valid only between init() and cleanup().
    TestLib::FakeProject *m_project = nullptr;
    Target *m_target = nullptr;
};

void tst_LocalApplicationRunControl::initTestCase()
{
    // Sends QStandardPaths to test locations. It comes before the kits are loaded, so that paths
    // looked up from then on are not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_environment = std::make_unique<TestLib::KitEnvironment>(m_dir.path());
    m_environment->startKitManager();
    m_environment->loadKits();
}

void tst_LocalApplicationRunControl::init()
{
    m_project = new TestLib::FakeProject("Proj");
    m_project->ownsTree = true;
    m_target = new Target(m_project, TestLib::KitEnvironment::addKit("Run Kit"));
}

void tst_LocalApplicationRunControl::cleanup()
{
    // The target was built on the project and goes first. Configurations and run controls are
    // locals of the test functions, so they are already gone here.
    delete m_target;
    delete m_project;
}

void tst_LocalApplicationRunControl::cleanupTestCase()
{
    m_environment.reset();
}

void tst_LocalApplicationRunControl::canRun()
{
    HelperRunConfiguration local(m_target, QString());
    PlainRunConfiguration plain(m_target);
    // The factory has to check both the mode and the type: the same configuration is refused in
    // the debug modes, and the same mode is refused for the plain configuration.
    QVERIFY(m_factory.canRun(&local, NORMAL_RUN));
    QVERIFY(!m_factory.canRun(&local, "RunConfiguration.DebugRunMode"));
    QVERIFY(!m_factory.canRun(&local, "RunConfiguration.DebugRunModeWithBreakOnMain"));
    QVERIFY(!m_factory.canRun(&plain, NORMAL_RUN));
}

void tst_LocalApplicationRunControl::missingExecutable_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "No executable specified.\n";
    QTest::newRow("absent") << "/no/such/program" << "Executable /no/such/program does not exist.\n";
}

void tst_LocalApplicationRunControl::missingExecutable()
{
    QFETCH(QString, executable);
    QFETCH(QString, message);
    LocalApplicationRunControl rc(nullptr, NORMAL_RUN);
    rc.setCommand(executable, QString());
    Messages messages(&rc);
    QStringList signalOrder;
    connect(&rc, &RunControl::started, this, [&] { signalOrder << "started"; });
    connect(&rc, &RunControl::finished, this, [&] { signalOrder << "finished"; });
    rc.start();
    // No events are processed after start(), so both signals must be sent before it returns. Even
    // a run that cannot begin reports started, then finished.
    QCOMPARE(signalOrder, QStringList({"started", "finished"}));
    // The error is the only message: no "Starting" line comes before it.
    QCOMPARE(messages.list.size(), 1);
    QCOMPARE(messages.list.at(0).first, message);
    QCOMPARE(messages.list.at(0).second, Utils::ErrorMessage);
    QVERIFY(!rc.isRunning());
}

void tst_LocalApplicationRunControl::reportsStartAndEnd_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("last");
    // The test replaces %1 with the helper's path, which is not part of the table.
    QTest::newRow("exit-code") << "exit3" << "%1 exited with code 3\n";
    QTest::newRow("crash") << "abort" << "%1 crashed\n";
}

void tst_LocalApplicationRunControl::reportsStartAndEnd()
{
    QFETCH(QString, arguments);
    QFETCH(QString, last);
    HelperRunConfiguration config(m_target, arguments);
    std::unique_ptr<RunControl> rc(m_factory.create(&config, NORMAL_RUN, nullptr));
    QVERIFY(rc);
    QCOMPARE(rc->project(), m_project);
    QCOMPARE(rc->outputFormatter()->objectName(), QString("helper formatter"));
    Messages messages(rc.get());
    QSignalSpy finished(rc.get(), &RunControl::finished);
    rc->start();
    // True as soon as start() returns, without waiting for the event loop.
    QVERIFY(rc->isRunning());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, timeoutMs);
    QVERIFY(!rc->isRunning());
    // The helper's own output may fall between the two lines, so only the first and last messages
    // are compared and the total is left open.
    QVERIFY(messages.list.size() >= 2);
    QCOMPARE(messages.list.first().first, QString("Starting %1...\n").arg(RUN_HELPER));
    QCOMPARE(messages.list.first().second, Utils::NormalMessage);
    QCOMPARE(messages.list.last().first, last.arg(RUN_HELPER));
    QCOMPARE(messages.list.last().second, Utils::NormalMessage);
}

void tst_LocalApplicationRunControl::pathWithPlaceholders_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("last");
    // Only the ending is listed, because the path is made in the test and joined with +, which
    // leaves its percent signs alone.
    QTest::newRow("exit-code") << "exit3" << " exited with code 3\n";
    QTest::newRow("crash") << "abort" << " crashed\n";
}

// A path is text: a "%2" in it must not take the exit code.
void tst_LocalApplicationRunControl::pathWithPlaceholders()
{
    QFETCH(QString, arguments);
    QFETCH(QString, last);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Chained arg() calls would go wrong on this name. After "%1 exited with code %2" takes the
    // path, the next arg(3) fills the lowest marker left, the %1 inside the path, giving
    // "a%2b3/helper exited with code %2".
    QVERIFY(QDir(dir.path()).mkdir("a%2b%1"));
    const QString program = dir.path() + "/a%2b%1/helper";
    QVERIFY(QFile::copy(RUN_HELPER, program));
    LocalApplicationRunControl rc(nullptr, NORMAL_RUN);
    rc.setCommand(program, arguments);
    rc.setApplicationLauncherMode(ApplicationLauncher::Gui);
    Messages messages(&rc);
    QSignalSpy finished(&rc, &RunControl::finished);
    rc.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, timeoutMs);
    QVERIFY(messages.list.size() >= 2);
    QCOMPARE(messages.list.first().first, "Starting " + program + "...\n");
    QCOMPARE(messages.list.last().first, program + last);
}

void tst_LocalApplicationRunControl::takesAspectEnvironment()
{
    HelperRunConfiguration config(m_target, "env");
    std::unique_ptr<RunControl> rc(m_factory.create(&config, NORMAL_RUN, nullptr));
    // Changes after creation do not reach the run control.
    config.extraAspect<LocalEnvironmentAspect>()->setUserEnvironmentChanges(
        {Utils::EnvironmentItem("FOO", "too late")});
    Messages messages(rc.get());
    QSignalSpy finished(rc.get(), &RunControl::finished);
    rc->start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, timeoutMs);
    const QString out = messages.standardOutput();
    // A run control that read the aspect only at start() would give "FOO=too late\n" here.
    QCOMPARE(out, QString("FOO=from aspect\n"));
}

void tst_LocalApplicationRunControl::takesWorkingDirectory()
{
    HelperRunConfiguration config(m_target, "cwd");
    std::unique_ptr<RunControl> rc(m_factory.create(&config, NORMAL_RUN, nullptr));
    Messages messages(rc.get());
    QSignalSpy finished(rc.get(), &RunControl::finished);
    rc->start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, timeoutMs);
    const QString out = messages.standardOutput();
    // Both sides are resolved because the temporary path may contain a symbolic link, while the
    // helper may print the real directory. trimmed() drops the line end, which would otherwise
    // count as part of the file name.
    QCOMPARE(QFileInfo(out.trimmed()).canonicalFilePath(),
             QFileInfo(QDir::tempPath()).canonicalFilePath());
}

void tst_LocalApplicationRunControl::processHandle()
{
    QCOMPARE(ProcessHandle(0).toString(), QString("Invalid"));
    QCOMPARE(ProcessHandle(4711).toString(), QString("PID 4711"));

    LocalApplicationRunControl rc(nullptr, NORMAL_RUN);
    QSignalSpy changed(&rc, &RunControl::applicationProcessHandleChanged);
    rc.setApplicationProcessHandle(ProcessHandle(12));
    // Setting an equal handle again must stay silent, hence one signal for two calls.
    rc.setApplicationProcessHandle(ProcessHandle(12));
    QCOMPARE(changed.count(), 1);

    rc.setCommand(RUN_HELPER, "sleep");
    rc.setApplicationLauncherMode(ApplicationLauncher::Gui);
    QSignalSpy finished(&rc, &RunControl::finished);
    Messages messages(&rc);
    rc.start();
    // Known at once after the fork, before the started notification arrives.
    QVERIFY(rc.applicationProcessHandle().isValid());
    // The handle set by hand above is still stored when start() is called, so a valid handle alone
    // would prove nothing; it must also differ from 12.
    QVERIFY(rc.applicationProcessHandle().pid() != 12);
    QTRY_VERIFY_WITH_TIMEOUT(rc.applicationProcessHandle().pid() > 12, timeoutMs);
    QVERIFY(messages.waitForReady());
    rc.stop();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, timeoutMs);
    // The handle is cleared by the time the run has finished.
    QVERIFY(!rc.applicationProcessHandle().isValid());
}

void tst_LocalApplicationRunControl::withoutRunConfiguration()
{
    LocalApplicationRunControl rc(nullptr, NORMAL_RUN);
    // Without a configuration the getters still need usable answers: a formatter that is not null
    // and a default Abi of word width 0. Two such run controls count as having the same
    // configuration.
    QVERIFY(rc.outputFormatter());
    QCOMPARE(rc.abi(), Abi());
    QCOMPARE(rc.abi().wordWidth(), 0);
    LocalApplicationRunControl other(nullptr, NORMAL_RUN);
    QVERIFY(rc.sameRunConfiguration(&other));
    QCOMPARE(rc.icon(), QString(":/projectexplorer/images/run_small.png"));
}

void tst_LocalApplicationRunControl::promptToStop_data()
{
    QTest::addColumn<bool>("promptBefore");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("promptAfter");
    QTest::addColumn<int>("dialogs");
    // With the prompt already switched off, the answer is true at once and no dialog opens.
    QTest::newRow("not-asked-again") << false << "" << false << true << false << 0;
    // The tick counts only together with "Force Quit": here the box is ticked, yet the prompt
    // stays on for the next time.
    QTest::newRow("keep-running") << true << "Keep Running" << true << false << true << 1;
    QTest::newRow("force-quit") << true << "Force Quit" << false << true << true << 1;
    QTest::newRow("force-quit-ticked") << true << "Force Quit" << true << true << false << 1;
}

void tst_LocalApplicationRunControl::promptToStop()
{
    QFETCH(bool, promptBefore);
    QFETCH(QString, button);
    QFETCH(bool, tick);
    QFETCH(bool, result);
    QFETCH(bool, promptAfter);
    QFETCH(int, dialogs);
    HelperRunConfiguration config(m_target, "sleep");
    std::unique_ptr<RunControl> rc(m_factory.create(&config, NORMAL_RUN, nullptr));
    QSignalSpy finished(rc.get(), &RunControl::finished);
    Messages messages(rc.get());
    rc->start();
    QVERIFY(messages.waitForReady());

    QStringList texts;
    int seen = 0;
    QTimer answerer;
    // promptToStop() does not return until its dialog is answered, so the answer has to come from
    // a timer that fires inside the dialog's own event loop.
    connect(&answerer, &QTimer::timeout, this, [&] {
        auto box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The click closes the dialog, so later timeouts find no modal widget and each dialog is
        // counted once.
        ++seen;
        for (QLabel *label : box->findChildren<QLabel *>())
            texts << label->text();
        // Ticked before the click, since the click ends the dialog and its state is read then.
        if (tick)
            box->findChild<QCheckBox *>()->setChecked(true);
        for (QPushButton *pushButton : box->findChildren<QPushButton *>()) {
            if (pushButton->text() == button)
                pushButton->click();
        }
    });
    answerer.start(20);
    // Passed by pointer and used both ways: it says whether to ask, and comes back false if the
    // user no longer wants to be asked.
    bool prompt = promptBefore;
    QCOMPARE(rc->promptToStop(&prompt), result);
    answerer.stop();
    QCOMPARE(prompt, promptAfter);
    QCOMPARE(seen, dialogs);
    if (dialogs) {
        // The display name is shown as text, not as markup.
        QVERIFY(texts.contains("<html><head/><body><center><i>&lt;b&gt;Helper&lt;/b&gt;</i> is "
                               "still running.<center/><center>Force it to quit?</center>"
                               "</body></html>"));
    }
    // promptToStop() only returns the decision. The helper is still running in every row, so the
    // test stops it here and expects a single finished.
    rc->stop();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, timeoutMs);
}

// With widgets in use this macro creates a QApplication, which the dialog in promptToStop() needs.
QTEST_MAIN(tst_LocalApplicationRunControl)

#include "tst_localapplicationruncontrol.moc"
