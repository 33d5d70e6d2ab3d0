/*
 * Tests the debugger aspect of a run configuration: the map it is stored in, the languages it
 * picks on its own, and the widget that edits it. Every test function starts with a fresh
 * temporary directory and kit environment from init(). Tests that need a project build one with
 * makeRunConfiguration(), which leaves it in m_project so that cleanup() can destroy it before the
 * kits. Whether the subprocess box shows depends on an environment variable, so that test starts
 * this binary again for each value and finds the answer in the printed output.
 */
#include <debugger/debuggerrunconfigurationaspect.h>

#include <projectexplorer/buildconfiguration.h>
#include <projectexplorer/buildstep.h>
#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/devicekitinformation.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/target.h>

#include <testlib/fakebuildfactory.h>
#include <testlib/fakeproject.h>
#include <testlib/fakerunconfiguration.h>
#include <testlib/kitenvironment.h>
#include <testlib/rerunself.h>

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using namespace ProjectExplorer;

namespace {

// The using declaration for addProjectLanguage() makes it callable from the test class, so a test
// decides which languages the project reports. The automatic choices of the aspect are derived
// from them.
class LanguageProject : public TestLib::FakeProject
{
public:
    using TestLib::FakeProject::FakeProject;
    using ProjectExplorer::Project::addProjectLanguage;
};

// A build step that may say whether the QML debugging library is linked.
class QmlLinkStep : public BuildStep
{
public:
    // The link argument is a QVariant rather than a bool because it has three cases: true, false,
    // and invalid for a step that says nothing about the library.
    QmlLinkStep(BuildStepList *list, const QVariant &link)
        : BuildStep(list, Core::Id("Test.QmlLinkStep"))
    {
        // Setting false would count as an answer, so a step without an opinion must end up with no
        // property at all.
        if (link.isValid())
            setProperty("linkQmlDebuggingLibrary", link);
    }
    bool init() override { return true; }
    void run(QFutureInterface<bool> &fi) override { fi.reportResult(true); }
    BuildStepConfigWidget *createConfigWidget() override { return nullptr; }
};

} // namespace

class tst_DebuggerRunConfigurationAspect : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void storedForms();
    void mapRoundTrip_data();
    void mapRoundTrip();
    void automaticChoices_data();
    void automaticChoices();
    void widgetEditsTheAspect();
    void portRowFollowsTheDevice();
    void subprocessBoxFollowsVariable_data();
    void subprocessBoxFollowsVariable();
    void subprocessBoxInThisRun();

private:
    RunConfiguration *makeRunConfiguration(const QStringList &languages);

    // Members are destroyed in reverse order of declaration, so even without cleanup() the project
    // would go first, then the kits, then the directory. Keep that order when adding one.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestLib::KitEnvironment> m_kits;
    std::unique_ptr<LanguageProject> m_project;
};

void tst_DebuggerRunConfigurationAspect::initTestCase()
{
    // Test mode moves the QStandardPaths locations away from the user's own settings and data. It
    // has to be on before init() starts the first kit manager.
    QStandardPaths::setTestModeEnabled(true);
}

// QTest calls this before each test function and each data row. If the QVERIFY fails, the test
// function for that row is not run.
void tst_DebuggerRunConfigurationAspect::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The environment is given a path inside the temporary directory, so the directory must exist
    // first and outlive it.
    m_kits.reset(new TestLib::KitEnvironment(m_dir->path()));
    m_kits->startKitManager();
}

void tst_DebuggerRunConfigurationAspect::cleanup()
{
    // Reverse order of creation: the project's target was built with a kit, and the kit
    // environment works in the directory. Resetting m_project is harmless in tests that never made
    // a project.
    m_project.reset();
    m_kits.reset();
    m_dir.reset();
}

// Chains kit, project, target and run configuration, each needing the one before. The target is
// handed the result, so callers do not delete it; it is usable until m_project is reset, which a
// second call does too.
RunConfiguration *tst_DebuggerRunConfigurationAspect::makeRunConfiguration(
    const QStringList &languages)
{
    Kit *kit = TestLib::KitEnvironment::addKit(QLatin1String("Kit"));
    m_project.reset(new LanguageProject(QLatin1String("p")));
    // An empty list leaves the project without languages, which is a case of its own in
    // automaticChoices_data().
    for (const QString &language : languages)
        m_project->addProjectLanguage(Core::Id::fromString(language));
    auto target = new Target(m_project.get(), kit);
    m_project->addTarget(target);
    auto rc = new TestLib::FakeRunConfiguration(target, QLatin1String("run"));
    target->addRunConfiguration(rc);
    return rc;
}

// Looks at the stored status, which has three values, not at the yes or no of useCppDebugger(). No
// project is involved, so a null run configuration is enough here.
void tst_DebuggerRunConfigurationAspect::storedForms()
{
    // New: both languages automatic; restored without keys: both off.
    DebuggerRunConfigurationAspect fresh(nullptr);
    QCOMPARE(fresh.cppDebuggerStatus(), AutoEnabledLanguage);
    QCOMPARE(fresh.qmlDebuggerStatus(), AutoEnabledLanguage);
    QCOMPARE(fresh.qmlDebugServerPort(), 3768u);
    QCOMPARE(fresh.id(), Core::Id("DebuggerAspect"));
    QCOMPARE(fresh.displayName(), QLatin1String("Debugger settings"));

    DebuggerRunConfigurationAspect restored(nullptr);
    // Values other than the defaults are set first, so that the checks below prove a reset. On an
    // untouched aspect, port 3768 would pass even if fromMap() ignored missing keys.
    restored.setUseMultiProcess(true);
    restored.setQmlDebugServerPort(1234);
    restored.fromMap(QVariantMap());
    QCOMPARE(restored.cppDebuggerStatus(), DisabledLanguage);
    QCOMPARE(restored.qmlDebuggerStatus(), DisabledLanguage);
    QVERIFY(!restored.useMultiProcess());
    QCOMPARE(restored.qmlDebugServerPort(), 3768u);

    // The map starts with a key that belongs to someone else and with a wrong value under one of
    // the aspect's own keys. The first must survive toMap(), the second must be overwritten.
    QVariantMap map{{QLatin1String("Other.Key"), 5},
                    {QLatin1String("RunConfiguration.UseCppDebugger"), QLatin1String("x")}};
    fresh.toMap(map);
    // Three statuses need two booleans per language: automatic is stored as false under the plain
    // key and true under the one ending in Auto.
    const QVariantMap expected{{QLatin1String("Other.Key"), 5},
                               {QLatin1String("RunConfiguration.UseCppDebugger"), false},
                               {QLatin1String("RunConfiguration.UseCppDebuggerAuto"), true},
                               {QLatin1String("RunConfiguration.UseQmlDebugger"), false},
                               {QLatin1String("RunConfiguration.UseQmlDebuggerAuto"), true},
                               {QLatin1String("RunConfiguration.QmlDebugServerPort"), 3768u},
                               {QLatin1String("RunConfiguration.UseMultiProcess"), false}};
    QCOMPARE(map, expected);
}

// The ints are DebuggerLanguageStatus values: 0 is off, 1 is on, 2 is automatic. Across the three
// rows each language takes each status once, and ports 1 and 65535 are the ends of the range the
// widget allows.
void tst_DebuggerRunConfigurationAspect::mapRoundTrip_data()
{
    QTest::addColumn<int>("cpp");
    QTest::addColumn<int>("qml");
    QTest::addColumn<uint>("port");
    QTest::addColumn<bool>("multiProcess");

    QTest::newRow("off, on") << 0 << 1 << 4000u << true;
    QTest::newRow("on, automatic") << 1 << 2 << 1u << false;
    QTest::newRow("automatic, off") << 2 << 0 << 65535u << true;
}

void tst_DebuggerRunConfigurationAspect::mapRoundTrip()
{
    QFETCH(int, cpp);
    QFETCH(int, qml);
    QFETCH(uint, port);
    QFETCH(bool, multiProcess);

    DebuggerRunConfigurationAspect aspect(nullptr);
    aspect.setUseCppDebugger(DebuggerLanguageStatus(cpp));
    aspect.setUseQmlDebugger(DebuggerLanguageStatus(qml));
    aspect.setQmlDebugServerPort(port);
    aspect.setUseMultiProcess(multiProcess);
    QVariantMap map;
    aspect.toMap(map);

    DebuggerRunConfigurationAspect restored(nullptr);
    restored.fromMap(map);
    QCOMPARE(int(restored.cppDebuggerStatus()), cpp);
    QCOMPARE(int(restored.qmlDebuggerStatus()), qml);
    // The port is read back rather than reset to the default.
    QCOMPARE(restored.qmlDebugServerPort(), port);
    QCOMPARE(restored.useMultiProcess(), multiProcess);

    // clone() returns an object the caller owns. Comparing the two maps covers every stored
    // setting at once, so a setting added to toMap() later is checked here without further work.
    std::unique_ptr<DebuggerRunConfigurationAspect> copy(aspect.clone(nullptr));
    QVariantMap copied;
    copy->toMap(copied);
    QCOMPARE(copied, map);
}

// The cpp and qml columns are the answers expected while both statuses are automatic. An invalid
// link means that no build configuration is made at all.
void tst_DebuggerRunConfigurationAspect::automaticChoices_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QVariant>("link");
    QTest::addColumn<bool>("cpp");
    QTest::addColumn<bool>("qml");

    const QVariant none;
    QTest::newRow("none") << QStringList() << none << false << false;
    QTest::newRow("C++") << QStringList{"CXX"} << none << true << false;
    QTest::newRow("QML") << QStringList{"QMLJS"} << none << false << true;
    // With both languages and no word about the library only C++ is chosen, while QML alone, in
    // the row above, turns QML debugging on.
    QTest::newRow("QML and C++") << QStringList{"QMLJS", "CXX"} << none << true << false;
    QTest::newRow("QML and C++, library linked")
        << QStringList{"QMLJS", "CXX"} << QVariant(true) << true << true;
    // The step's answer outweighs the language: the same project without a step gives true for
    // QML.
    QTest::newRow("QML, library not linked")
        << QStringList{"QMLJS"} << QVariant(false) << false << false;
    // A linked library does not turn QML debugging on when the project has no QML language.
    QTest::newRow("C++ only, linked step") << QStringList{"CXX"} << QVariant(true) << true << false;
}

void tst_DebuggerRunConfigurationAspect::automaticChoices()
{
    QFETCH(QStringList, languages);
    QFETCH(QVariant, link);

    RunConfiguration *rc = makeRunConfiguration(languages);
    if (link.isValid()) {
        auto bc = new TestLib::FakeBuildConfiguration(rc->target(), QLatin1String("Debug"));
        BuildStepList *steps = bc->stepList(Core::Id(Constants::BUILDSTEPS_BUILD));
        QVERIFY(steps);
        // A step without the property is passed over; the first that has it decides.
        steps->insertStep(0, new QmlLinkStep(steps, QVariant()));
        steps->insertStep(1, new QmlLinkStep(steps, link));
        // The third step gives the opposite answer, so taking the last step instead of the first
        // would show. With link true the steps say nothing, true, false, and the QML answer would
        // turn to false.
        steps->insertStep(2, new QmlLinkStep(steps, !link.toBool()));
        rc->target()->addBuildConfiguration(bc);
        rc->target()->setActiveBuildConfiguration(bc);
    }
    DebuggerRunConfigurationAspect aspect(rc);
    QTEST(aspect.useCppDebugger(), "cpp");
    QTEST(aspect.useQmlDebugger(), "qml");
    // A choice made by hand ignores the project.
    aspect.setUseCppDebugger(DisabledLanguage);
    // In the C++ row the automatic answers were true and false; after these two calls they must be
    // false and true, so both directions of the override are seen there.
    aspect.setUseQmlDebugger(EnabledLanguage);
    QVERIFY(!aspect.useCppDebugger());
    QVERIFY(aspect.useQmlDebugger());
}

// Follows values both ways: showing the widget copies the aspect into the boxes, and editing a box
// writes to the aspect at once, with no apply step.
void tst_DebuggerRunConfigurationAspect::widgetEditsTheAspect()
{
    RunConfiguration *rc = makeRunConfiguration({"CXX"});
    DebuggerRunConfigurationAspect aspect(rc);
    // Differs from the default of 3768, so the spin box can have this number only from the aspect.
    aspect.setQmlDebugServerPort(4711);
    // The caller owns the widget, and the base pointer keeps it; the pointer from qobject_cast is
    // only borrowed for access to the boxes.
    std::unique_ptr<RunConfigWidget> base(aspect.createConfigurationWidget());
    auto widget = qobject_cast<DebuggerRunConfigWidget *>(base.get());
    QVERIFY(widget);
    QCOMPARE(widget->displayName(), QLatin1String("Debugger Settings"));
    // A label's buddy gets the keyboard focus when the label's shortcut is pressed.
    QCOMPARE(widget->debugServerPortLabel()->buddy(), widget->debugServerPortBox());
    QCOMPARE(widget->debugServerPortBox()->minimum(), 1);
    QCOMPARE(widget->debugServerPortBox()->maximum(), 65535);

    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    // Automatic C++ for a C++ project shows checked; showing changes nothing.
    QVERIFY(widget->useCppDebuggerBox()->isChecked());
    QCOMPARE(widget->debugServerPortBox()->value(), 4711);
    QCOMPARE(aspect.cppDebuggerStatus(), AutoEnabledLanguage);

    // The box starts checked because automatic resolves to on. The first click therefore stores
    // disabled and the second stores enabled, not automatic: a click leaves a definite choice
    // behind.
    QTest::mouseClick(widget->useCppDebuggerBox(), Qt::LeftButton);
    QCOMPARE(aspect.cppDebuggerStatus(), DisabledLanguage);
    QTest::mouseClick(widget->useCppDebuggerBox(), Qt::LeftButton);
    QCOMPARE(aspect.cppDebuggerStatus(), EnabledLanguage);

    // QSpinBox signals a change made from code like one made by the user, so setValue() is enough
    // to reach the aspect.
    widget->debugServerPortBox()->setValue(5000);
    QCOMPARE(aspect.qmlDebugServerPort(), 5000u);
    widget->multiProcessBox()->setChecked(true);
    QVERIFY(aspect.useMultiProcess());

    // Shown again, the widget reads what the aspect holds now.
    widget->hide();
    // Both values are changed while the widget is hidden and differ from what its boxes last
    // showed: C++ was enabled and multi-process was on.
    aspect.setUseCppDebugger(DisabledLanguage);
    aspect.setUseMultiProcess(false);
    widget->show();
    QVERIFY(!widget->useCppDebuggerBox()->isChecked());
    QVERIFY(!widget->multiProcessBox()->isChecked());
}

// The device belongs to the kit, so the test changes the kit's device id and shows the widget anew
// to have the port row decided again.
void tst_DebuggerRunConfigurationAspect::portRowFollowsTheDevice()
{
    // Without a device the port row is shown; the desktop device finds ports itself.
    RunConfiguration *rc = makeRunConfiguration({});
    // An id that no device has makes the lookup return null. The next check makes sure of that
    // before the widget relies on it.
    DeviceKitInformation::setDeviceId(rc->target()->kit(), Core::Id("Test.NoSuchDevice"));
    QVERIFY(!DeviceKitInformation::device(rc->target()->kit()));
    DebuggerRunConfigurationAspect aspect(rc);
    DebuggerRunConfigWidget widget(&aspect);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QVERIFY(widget.debugServerPortBox()->isVisible());
    QVERIFY(widget.debugServerPortLabel()->isVisible());
    // geometry() is relative to the parent widget, so this overlap check means something only
    // while the port row and the C++ box share a parent.
    for (QWidget *part : {static_cast<QWidget *>(widget.debugServerPortBox()),
                          static_cast<QWidget *>(widget.debugServerPortLabel())}) {
        QVERIFY(!part->geometry().intersects(widget.useCppDebuggerBox()->geometry()));
    }
    // The run settings' debugger box as a user sees it, for a look by eye.
    QVERIFY(widget.grab().save(QCoreApplication::applicationDirPath()
                               + QLatin1String("/debuggerrunsettings.png")));

    widget.hide();
    DeviceKitInformation::setDeviceId(rc->target()->kit(), Core::Id(Constants::DESKTOP_DEVICE_ID));
    QVERIFY(DeviceKitInformation::device(rc->target()->kit()));
    // Checks the condition that hides the row, so a failure here points at the device and not at
    // the widget.
    QVERIFY(DeviceKitInformation::device(rc->target()->kit())->canAutoDetectPorts());
    widget.show();
    // isVisible() is also false for children of a hidden window; only after the show() above does
    // this say anything about the row itself.
    QVERIFY(!widget.debugServerPortBox()->isVisible());
    QVERIFY(!widget.debugServerPortLabel()->isVisible());
}

// The box is wanted when the value reads as a whole number other than zero: "-3" counts, while "0"
// and "yes" do not.
void tst_DebuggerRunConfigurationAspect::subprocessBoxFollowsVariable_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("shown");

    QTest::newRow("1") << "1" << true;
    QTest::newRow("-3") << "-3" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("not a number") << "yes" << false;
}

void tst_DebuggerRunConfigurationAspect::subprocessBoxFollowsVariable()
{
    QFETCH(QString, value);
    QFETCH(bool, shown);

    // The rule is first checked directly in this process; the run below then proves that the
    // widget obeys it.
    QCOMPARE(DebuggerRunConfigWidget::multiProcessBoxWanted(value.toLatin1()), shown);
    // The variable is read once per program run, so a fresh run shows the box.
    const TestLib::SelfRun run = TestLib::rerunSelf({QLatin1String("subprocessBoxInThisRun")},
                                                    QLatin1String("ORB_DEBUGGER_MULTIPROCESS"),
                                                    value);
    // An exit code means something only once the process has ended, hence this order. The later
    // checks print the child's output when they fail.
    QVERIFY(run.finished);
    QVERIFY2(run.exitCode == 0, run.output.constData());
    // The text must match what subprocessBoxInThisRun() prints with qInfo(), character for
    // character, as it is the only way the child reports what it saw.
    QVERIFY2(run.output.contains(shown ? "subprocess box: shown" : "subprocess box: hidden"),
             run.output.constData());
}

// Also runs as an ordinary test in the parent process. It works out the expected answer from the
// environment instead of assuming one, so it holds with the variable set or unset.
void tst_DebuggerRunConfigurationAspect::subprocessBoxInThisRun()
{
    DebuggerRunConfigurationAspect aspect(nullptr);
    aspect.setUseMultiProcess(true);
    DebuggerRunConfigWidget widget(&aspect);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const bool shown = widget.multiProcessBox()->isVisible();
    QCOMPARE(shown, DebuggerRunConfigWidget::multiProcessBoxWanted(
                        qgetenv("ORB_DEBUGGER_MULTIPROCESS")));
    // Hidden or not, the stored choice stays.
    QVERIFY(aspect.useMultiProcess());
    QVERIFY(widget.multiProcessBox()->isChecked());
    qInfo("subprocess box: %s", shown ? "shown" : "hidden");
}

// The generated main() passes the command line to QTest, where naming a test function runs just
// that one. The rerun above depends on it.
QTEST_MAIN(tst_DebuggerRunConfigurationAspect)

#include "tst_debuggerrunconfigurationaspect.moc"
